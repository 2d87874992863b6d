#include "cpostschedulesr3.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPostSchedulesR3::CPostSchedulesR3(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePost)
{
}

QString CPostSchedulesR3::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/schedulesr3");
}

bool CPostSchedulesR3::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("schedule"), schedule.toJson());
    return true;
}

void CPostSchedulesR3::parseReply()
{
    CZezedorWriteBase::parseReply();
    id = m_replyJson.object().value(QStringLiteral("id")).toInt();
}

} // namespace zezedor
} // namespace kpquellarclient
