/*
 * Turns the hooks urlPath and writeBody into a request, and the reply into the error pair. For a
 * write with a lookupPath it also supplies the steps that match a create to its record: newLookup
 * makes the listing request, listedIds reads the names from it, findOwn checks for the body's
 * name, and ownerKey identifies the attempt.
 */
#include "czezedorwritebase.h"

#include "clookuprequest.h"

#include <QCryptographicHash>
#include <QJsonDocument>

namespace kpquellarclient {
namespace zezedor {

CZezedorWriteBase::CZezedorWriteBase(kprestclient::IHttpClient* client, EMethod method)
    : CCreateBase(client, method)
{
}

void CZezedorWriteBase::buildRequest()
{
    setUrlPath(urlPath());
    QJsonObject body;
    // On false neither body type nor JSON is set, even if the hook had put something in body.
    if (writeBody(body)) {
        setBodyType(eJsonBody);
        setRequestJson(QJsonDocument(body));
    }
}

void CZezedorWriteBase::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

bool CZezedorWriteBase::writeBody(QJsonObject&) const
{
    return false;
}

QString CZezedorWriteBase::lookupPath() const { return QString(); }

CApiBase* CZezedorWriteBase::newLookup()
{
    const QString path = lookupPath();
    // The create base takes it over.
    return path.isEmpty() ? nullptr : new CLookupRequest(m_client, path);
}

QStringList CZezedorWriteBase::listedIds(CApiBase* lookup) const
{
    // The static_cast holds only for an object made by newLookup.
    return static_cast<CLookupRequest*>(lookup)->recordNames();
}

bool CZezedorWriteBase::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt)
{
    const QString name = attempt.value(QStringLiteral("name")).toString();
    // Only a name that is new since known was taken counts: with "A" in known an attempt named "A"
    // gives false though it is listed, while a listed "B" gives true.
    return !name.isEmpty() && !known.contains(name) && static_cast<CLookupRequest*>(lookup)->holdsRecordNamed(name);
}

CCreateOwner CZezedorWriteBase::ownerKey() const
{
    return lookupPath().isEmpty() ? CCreateOwner::namesItsRecord() : nameOwner();
}

CCreateOwner CZezedorWriteBase::nameOwner() const
{
    // Reads m_requestJson, so buildRequest must have run. QJsonObject keeps its keys sorted, so
    // equal contents give the same digest whatever the order of insertion.
    const QByteArray body = m_requestJson.toJson(QJsonDocument::Compact);
    return CCreateOwner::of({m_requestJson.object().value(QStringLiteral("name")).toString(),
                             QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex())});
}

} // namespace zezedor
} // namespace kpquellarclient
