#include "cdeleteschedulesr2.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CDeleteSchedulesR2::CDeleteSchedulesR2(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, eDelete)
{
}

QString CDeleteSchedulesR2::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/schedulesr2/id/") + QString::number(scheduleId);
}

} // namespace zezedor
} // namespace kpquellarclient
