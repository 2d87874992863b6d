#include "cgetrecordsets.h"

#include "creplyshape.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

namespace {
// More visits than any patient has: such a reply is refused, not shown.
constexpr int kMaxRecordsets = 2000;
// The errorCode of a reply refused here.
constexpr int kRefusedReply = -1;
} // namespace

CGetRecordsets::CGetRecordsets(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    // A patient switch reads it once for every part that asks.
    setShareable(true);
}

CGetRecordsets::~CGetRecordsets() = default;

void CGetRecordsets::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsets/chartno/") + encodeValue(chartNo));
}

void CGetRecordsets::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray items = reply.value(QStringLiteral("recordsets")).toArray();
    // A reply without the list is no empty list: the recordsets could not be read.
    if (refuseUnreadable(kprestclient::isListOf(reply.value(QStringLiteral("recordsets")),
                                                {{"description", QJsonValue::String},
                                                 {"classification", QJsonValue::String},
                                                 {"dentalAge", QJsonValue::Double}, {"seqNo", QJsonValue::Double},
                                                 {"createdDate", QJsonValue::String}, {"stage", QJsonValue::String}}),
                         QStringLiteral("recordsets"))
        || refuseMalformedList(reply.value(QStringLiteral("recordsets")), QStringLiteral("recordsets"))
        || refuseLongList(items.size(), kMaxRecordsets, QStringLiteral("recordsets"))) {
        errorCode = kRefusedReply;
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    for (const QJsonValue& item : items)
        recordsets.append(SRecordsetInfo::fromJson(item.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
