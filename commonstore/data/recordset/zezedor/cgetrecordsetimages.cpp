#include "cgetrecordsetimages.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

namespace {
// More images than any visit holds: such a reply is refused, not shown.
constexpr int kMaxRecordsetImages = 1000;
} // namespace

CGetRecordsetImages::CGetRecordsetImages(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    // A patient switch reads it once for every part that asks.
    setShareable(true);
}

CGetRecordsetImages::~CGetRecordsetImages() = default;

void CGetRecordsetImages::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/") + encodeValue(chartNo)
               + QStringLiteral("/createddate/") + encodeValue(createdDate)
               + QStringLiteral("/seqno/") + QString::number(seqNo));
}

void CGetRecordsetImages::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray items = reply.value(QStringLiteral("recordsetImages")).toArray();
    // A reply without the list is no empty list: the visit's images could not be read.
    if (refuseUnlessList(reply.value(QStringLiteral("recordsetImages")), QStringLiteral("recordset images"))
        || refuseLongList(items.size(), kMaxRecordsetImages, QStringLiteral("recordset images"))) {
        errorCode = -1;
        return;
    }
    for (const QJsonValue& item : items)
        images.append(SRecordsetImageInfo::fromJson(item.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
