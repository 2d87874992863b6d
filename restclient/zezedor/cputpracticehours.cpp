#include "cputpracticehours.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutPracticeHours::CPutPracticeHours(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePut)
{
}

QString CPutPracticeHours::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/practicehours");
}

// Both members stand at the top level, not inside "practiceHour".
bool CPutPracticeHours::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("clockType"), practiceHour.clockType);
    body.insert(QStringLiteral("practiceTimes"), practiceHour.timesJson());
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
