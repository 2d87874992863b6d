#pragma once
// The clinic's treatment chairs.

#include "capibase.h"
#include "spracticehour.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetPracticeChairs : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPracticeChairs(kprestclient::IHttpClient* client);

    // outputs
    int errorCode = 0;
    QVector<SPracticeChair> chairs;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
