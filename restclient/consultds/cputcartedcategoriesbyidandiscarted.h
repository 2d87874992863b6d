#pragma once
// Puts a category into the consult cart or takes it out.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPutCartedCategoriesByIDAndIsCarted : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutCartedCategoriesByIDAndIsCarted(kprestclient::IHttpClient* client);

    // inputs
    int nCategoryId = 0;
    bool bIsCarted = false;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
