#pragma once
// One appointment of the clinic's schedule.

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

// -1 stands for no value; on the wire each is the text of its name.
enum ERecurrenceType : int { NoRecurrence = 0, Daily, Weekly, Monthly, Yearly };

// "NoRecurrence", "Daily", ...; empty for -1 (or any value outside the list).
QString recurrenceTypeName(int type);
// Position of the word (exact), -1 when it is not in the list.
int recurrenceTypeFromName(const QString& name);

struct SSchedule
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
    int recurrenceType = NoRecurrence; // an ERecurrenceType or -1
    QString recurrenceStartTime;
    QString recurrenceEndTime;

    // The twelve members the server takes, all but the id.
    QJsonObject toJson() const;
    // Reads those members and "id" when the object has it.
    static SSchedule fromJson(const QJsonObject& o);
};

using SScheduleInfo = SSchedule;

} // namespace zezedor
} // namespace kpquellarclient
