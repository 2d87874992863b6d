#pragma once
// Deletes a content.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CDeleteContentsByID : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteContentsByID(kprestclient::IHttpClient* client);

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
