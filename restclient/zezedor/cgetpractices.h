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
    // The reply held a "practice" object of the record's types; the server
    // without a clinic record answers 404 (readState() "none").
    bool practiceFound = false;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
