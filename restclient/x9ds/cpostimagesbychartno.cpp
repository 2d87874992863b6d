#include "cpostimagesbychartno.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPostImagesByChartNo::CPostImagesByChartNo(kprestclient::IHttpClient* client)
    : CPagedReadBase(client, ePost)
{
}

void CPostImagesByChartNo::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/imagesbychartno"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("strChartNo"), chartNo);
    body.insert(QStringLiteral("pageNum"), pageNum);
    body.insert(QStringLiteral("numItems"), numItems);
    setRequestJson(QJsonDocument(body));
}

void CPostImagesByChartNo::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A reply without the list is no empty list: the patient's images could not be read.
    if (refuseUnlessList(reply.value(QStringLiteral("vecImageInfo")), QStringLiteral("image list"))) {
        errorCode = getErrorCode();
        return;
    }
    const QJsonArray list = reply.value(QStringLiteral("vecImageInfo")).toArray();
    const QString first = list.isEmpty() ? QString() : list.first().toObject().value(QStringLiteral("strImgFileName")).toString();
    if (!takePage(list.size(), first))
        return;
    for (const QJsonValue& item : list)
        imageList.append(SImageInfo::fromJson(item.toObject()));
}

} // namespace x9ds
} // namespace kpquellarclient
