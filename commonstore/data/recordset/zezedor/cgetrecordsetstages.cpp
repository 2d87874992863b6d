/*
 * Reads the stage names with a GET that takes no inputs and copies the reply's strings one by one,
 * so their order is the reply's.
 */
#include "cgetrecordsetstages.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetRecordsetStages::CGetRecordsetStages(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetRecordsetStages::~CGetRecordsetStages() = default;

void CGetRecordsetStages::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsetstages"));
}

void CGetRecordsetStages::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray items = reply.value(QStringLiteral("recordsetStageNames")).toArray();
    // An entry that is no string is added as an empty name, so the positions still match the
    // reply's.
    for (const QJsonValue& item : items)
        recordsetStageNames.append(item.toString());
}

} // namespace zezedor
} // namespace kpquellarclient
