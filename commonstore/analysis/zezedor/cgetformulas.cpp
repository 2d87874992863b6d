/*
 * Fetches the formula functions with a fixed request path and converts the reply's array, item by
 * item, into formulas.
 */
#include "cgetformulas.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetFormulas::CGetFormulas(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetFormulas::~CGetFormulas() = default;

void CGetFormulas::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/formulas"));
}

void CGetFormulas::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    // A missing or non-array value gives an empty array, so the loop adds nothing; a non-object
    // item reaches formulaFromJson as an empty object.
    const QJsonArray items = reply.value(QStringLiteral("formulas")).toArray();
    for (const QJsonValue& item : items)
        formulas.append(formulaFromJson(item.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
