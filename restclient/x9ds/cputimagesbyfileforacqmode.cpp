#include "cputimagesbyfileforacqmode.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPutImagesByFileForAcqmode::CPutImagesByFileForAcqmode(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutImagesByFileForAcqmode::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/imagesbyfileforacqmode"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("strImgFileName"), imgFileName);
    body.insert(QStringLiteral("strAcqMode"), acqMode);
    setRequestJson(QJsonDocument(body));
}

void CPutImagesByFileForAcqmode::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace x9ds
} // namespace kpquellarclient
