/*
 * Sends a PUT that pairs the id of an existing appointment with the full data of its successor.
 */
#include "cputschedulesr3.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutSchedulesR3::CPutSchedulesR3(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePut)
{
}

QString CPutSchedulesR3::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/schedulesr3");
}

bool CPutSchedulesR3::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("oldScheduleId"), oldScheduleId);
    // toJson leaves out the id, so newSchedule.id has no effect here; oldScheduleId alone points
    // at the appointment.
    body.insert(QStringLiteral("newSchedule"), newSchedule.toJson());
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
