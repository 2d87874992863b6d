#include "cgetvtostodata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetVTOSTOData::CGetVTOSTOData(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    // A patient switch reads it once for every part that asks.
    setShareable(true);
}

CGetVTOSTOData::~CGetVTOSTOData() = default;

void CGetVTOSTOData::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/vtostodata/chartno/") + encodeValue(chartNo)
               + QStringLiteral("/createddate/") + encodeValue(createdDate)
               + QStringLiteral("/seqno/") + QString::number(seqNo));
}

void CGetVTOSTOData::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A reply without the list is no empty list: the visit's simulations could not be read.
    if (refuseUnlessList(reply.value(QStringLiteral("vtostoData")), QStringLiteral("simulations"))) {
        errorCode = getErrorCode();
        return;
    }
    const QJsonArray items = reply.value(QStringLiteral("vtostoData")).toArray();
    for (const QJsonValue& item : items) {
        const QJsonObject entry = item.toObject();
        entries.append({entry.value(QStringLiteral("name")).toString(),
                        entry.value(QStringLiteral("createdDateTime")).toString(),
                        entry.value(QStringLiteral("updatedDateTime")).toString()});
    }
}

} // namespace zezedor
} // namespace kpquellarclient
