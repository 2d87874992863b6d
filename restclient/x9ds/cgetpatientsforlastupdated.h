#pragma once
// When a patient's record was last changed on the server.

#include "capibase.h"

namespace kpquellarclient {
namespace x9ds {

class CGetPatientsForLastUpdated : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPatientsForLastUpdated(kprestclient::IHttpClient* client);

    // input
    QString chartNo;
    // outputs
    int errorCode = 0;
    QString lastUpdated;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
