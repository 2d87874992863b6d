#pragma once
// The appointments of a period.

#include "capibase.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

enum ERecurrenceType : int { NoRecurrence = 0, Daily, Weekly, Monthly, Yearly };

// Position of the word (exact), -1 when it is not in the list.
int recurrenceTypeFromName(const QString& name);

struct SScheduleInfo
{
    int id = -1;
    QString startTimestamp;
    QString endTimestamp;
    int type = 0;
    QString docName;
    QString chartNo;
    QString patLastName;
    QString patFirstName;
    QString chairName;
    QString description;
    int recurrenceType = NoRecurrence;
    QString recurrenceStartTime;
    QString recurrenceEndTime;
};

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
