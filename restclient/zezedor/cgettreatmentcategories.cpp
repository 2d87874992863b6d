#include "cgettreatmentcategories.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetTreatmentCategories::CGetTreatmentCategories(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetTreatmentCategories::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/treatmentcategories"));
}

void CGetTreatmentCategories::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    categories += treatmentCategoriesFromJson(reply.value(QStringLiteral("categories")).toArray());
}

} // namespace zezedor
} // namespace kpquellarclient
