#include "cpostpatientsr2.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPostPatientsR2::CPostPatientsR2(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

CPostPatientsR2::~CPostPatientsR2() = default;

void CPostPatientsR2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/patientsr2"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(patientInfo.toJson()));
}

void CPostPatientsR2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace x9ds
} // namespace kpquellarclient
