#pragma once
// The categories in the consult cart.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CGetCartedCategories : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetCartedCategories(kprestclient::IHttpClient* client);

    // outputs
    int errorCode = 0;
    QVector<SConsultCategory> vecCategoryList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
