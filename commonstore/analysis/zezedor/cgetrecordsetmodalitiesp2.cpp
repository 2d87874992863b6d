#include "cgetrecordsetmodalitiesp2.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetRecordsetModalitiesP2::CGetRecordsetModalitiesP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetRecordsetModalitiesP2::~CGetRecordsetModalitiesP2() = default;

void CGetRecordsetModalitiesP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsetmodalitiesp2"));
}

void CGetRecordsetModalitiesP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    modalities += CReplyJson::records<SRecordsetModality>(reply.value(QStringLiteral("modalities")));
}

} // namespace zezedor
} // namespace kpquellarclient
