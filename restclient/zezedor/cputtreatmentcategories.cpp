/*
 * Builds a PUT carrying the whole category tree and reads the error pair from the reply. It
 * derives from CApiBase directly, so it sets path, body type and JSON itself.
 */
#include "cputtreatmentcategories.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutTreatmentCategories::CPutTreatmentCategories(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutTreatmentCategories::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/treatmentcategories"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("categories"), treatmentCategoriesToJson(categories));
    setRequestJson(QJsonDocument(body));
}

void CPutTreatmentCategories::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    // A missing key gives 0 here and an empty message below, the same as the fields' initial
    // values.
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
