/*
 * Fetches the list of modalities with a fixed path, accepting the reply only if the list is an
 * array made up of objects.
 */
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
    const QJsonValue list = reply.value(QStringLiteral("modalities"));
    // An empty array passes as a valid empty list, while a missing key fails at once. One item
    // that is no object, as in [{}, 5], turns the flag false, since records() would otherwise make
    // an empty record of it.
    bool read = list.isArray();
    for (const QJsonValue& item : list.toArray())
        read = read && item.isObject();
    if (refuseUnreadable(read, QStringLiteral("modality list"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    modalities += CReplyJson::records<SRecordsetModality>(reply.value(QStringLiteral("modalities")));
}

} // namespace zezedor
} // namespace kpquellarclient
