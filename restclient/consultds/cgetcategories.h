#pragma once
// Every category of the consultation catalogue.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CGetCategories : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetCategories(kprestclient::IHttpClient* client);

    // outputs
    int errorCode = 0;
    QVector<SConsultCategory> vecCategoryList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
