#pragma once
// The appointments of a period.

#include "capibase.h"
#include "sschedule.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetSchedulesR3 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSchedulesR3(kprestclient::IHttpClient* client);

    // inputs: ISO 8601 date-times
    QString startTimestamp;
    QString endTimestamp;
    // outputs
    int errorCode = 0;
    QVector<SScheduleInfo> schedules;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
