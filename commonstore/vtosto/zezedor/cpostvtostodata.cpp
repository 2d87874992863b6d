/*
 * Adds a named entry by posting a JSON body, and gives the create base the hooks to tell whether
 * an attempt took effect. newLookup builds a read of the same recordset, listedIds and findOwn
 * interpret its entries by name, and ownerKey identifies what is being created.
 */
#include "cpostvtostodata.h"

#include "vtosto/zezedor/cgetvtostodata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPostVTOSTOData::CPostVTOSTOData(kprestclient::IHttpClient* client)
    : CCreateBase(client, ePost)
{
}

CPostVTOSTOData::~CPostVTOSTOData() = default;

void CPostVTOSTOData::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/vtostodata"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("createdDate"), createdDate);
    body.insert(QStringLiteral("seqNo"), seqNo);
    body.insert(QStringLiteral("dataName"), dataName);
    if (!createdDateTime.isEmpty())
        body.insert(QStringLiteral("createdDateTime"), createdDateTime);
    if (!updatedDateTime.isEmpty())
        body.insert(QStringLiteral("updatedDateTime"), updatedDateTime);
    setRequestJson(QJsonDocument(body));
}

void CPostVTOSTOData::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

// The lookup carries the recordset's key without dataName, so it lists every entry there and the
// name is compared afterwards.
CApiBase* CPostVTOSTOData::newLookup()
{
    auto* lookup = new CGetVTOSTOData(m_client); // the create base takes it over
    lookup->chartNo = chartNo;
    lookup->createdDate = createdDate;
    lookup->seqNo = seqNo;
    return lookup;
}

QStringList CPostVTOSTOData::listedIds(CApiBase* lookup) const
{
    QStringList ids;
    // The cast is unchecked: lookup must be of the type newLookup creates.
    for (const CGetVTOSTOData::SEntry& entry : static_cast<CGetVTOSTOData*>(lookup)->entries)
        ids << entry.name;
    return ids;
}

// The name comes from the attempt's JSON, under the key buildRequest writes, not from the member.
// With known {A} and a list {A, B}, an attempt for B is found, one for A is not.
bool CPostVTOSTOData::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt)
{
    const QString dataName = attempt.value(QStringLiteral("dataName")).toString();
    for (const CGetVTOSTOData::SEntry& entry : static_cast<CGetVTOSTOData*>(lookup)->entries) {
        if (entry.name == dataName && !known.contains(entry.name))
            return true;
    }
    return false;
}

CCreateOwner CPostVTOSTOData::ownerKey() const
{
    return CCreateOwner::of({chartNo, createdDate, QString::number(seqNo), dataName});
}

} // namespace zezedor
} // namespace kpquellarclient
