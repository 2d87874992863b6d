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
    const QJsonValue list = reply.value(QStringLiteral("categories"));
    // A reply without the tree is no empty tree: an edit on it would replace the clinic's.
    if (refuseUnreadable(list.isArray(), QStringLiteral("treatment categories"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    categories += treatmentCategoriesFromJson(list.toArray());
}

} // namespace zezedor
} // namespace kpquellarclient
