/*
 * Updates one image of a recordset with a PUT: buildRequest writes the fields that name the image
 * and its new values into one JSON body, and parseReply takes over the error code and message.
 */
#include "cputrecordsetimages.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutRecordsetImages::CPutRecordsetImages(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

CPutRecordsetImages::~CPutRecordsetImages() = default;

void CPutRecordsetImages::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsetimages"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("createdDate"), createdDate);
    body.insert(QStringLiteral("seqNo"), seqNo);
    body.insert(QStringLiteral("fileName"), fileName);
    // The name and the flag go out in each request, even at their defaults of empty text and
    // false.
    body.insert(QStringLiteral("registeredFileName"), registeredFileName);
    body.insert(QStringLiteral("isTraced"), isTraced);
    // An empty time leaves the key out instead of sending an empty text.
    if (!tracedDateTime.isEmpty())
        body.insert(QStringLiteral("tracedDateTime"), tracedDateTime);
    setRequestJson(QJsonDocument(body));
}

void CPutRecordsetImages::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
