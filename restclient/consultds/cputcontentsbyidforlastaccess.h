#pragma once
// Stamps a content's last access.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPutContentsByIDForLastAccess : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutContentsByIDForLastAccess(kprestclient::IHttpClient* client);

    // inputs
    int nContentId = 0;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
