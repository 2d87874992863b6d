#pragma once
// The category of a name; an empty record when there is none.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CGetCategoriesByName : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetCategoriesByName(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    // outputs
    int errorCode = 0;
    SConsultCategory vecCategoryPassInfo;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
