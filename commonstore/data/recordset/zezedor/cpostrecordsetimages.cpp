#include "cpostrecordsetimages.h"
#include "analysis/zezedor/canalysiscodes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPostRecordsetImages::CPostRecordsetImages(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

CPostRecordsetImages::~CPostRecordsetImages() = default;

void CPostRecordsetImages::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsetimages"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("createdDate"), createdDate);
    body.insert(QStringLiteral("seqNo"), seqNo);
    if (modality != -1)
        body.insert(QStringLiteral("modality"), CAnalysisCodes::modalityName(modality));
    body.insert(QStringLiteral("fileName"), fileName);
    if (!importedDatetime.isEmpty())
        body.insert(QStringLiteral("importedDatetime"), importedDatetime);
    setRequestJson(QJsonDocument(body));
}

void CPostRecordsetImages::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
