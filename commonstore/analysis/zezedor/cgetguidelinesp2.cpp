/*
 * Lists the guidelines of one modality, sending the modality's text in the path and adding the
 * reply's records to guidelines.
 */
#include "cgetguidelinesp2.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetGuidelinesP2::CGetGuidelinesP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetGuidelinesP2::~CGetGuidelinesP2() = default;

void CGetGuidelinesP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/guidelinesp2/modality/")
               + encodeValue(CAnalysisCodes::modalityName(modalityIndex)));
}

void CGetGuidelinesP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    // Array order is kept and earlier entries stay in front; an item that is no object still
    // yields a record, read from an empty object.
    guidelines += CReplyJson::records<SGuidelineItem>(reply.value(QStringLiteral("guidelines")));
}

} // namespace zezedor
} // namespace kpquellarclient
