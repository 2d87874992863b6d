#pragma once
// The clinic (practice) record.

#include "capibase.h"
#include "spracticeinfo.h"

namespace kpquellarclient {
namespace zezedor {

class CGetPractices : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPractices(kprestclient::IHttpClient* client);

    // outputs
    int errorCode = 0;
    SPracticeInfo practice;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
