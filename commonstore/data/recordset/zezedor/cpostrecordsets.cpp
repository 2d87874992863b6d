/*
 * Creates a recordset with a POST and takes its number from the reply, or from the patient's
 * recordset list when an earlier attempt is found there. The lookup reads the recordsets of the
 * same chart number; listedIds names each by date and number, and findOwn picks one that equals
 * the attempt's values and is not among the known ids.
 */
#include "cpostrecordsets.h"

#include "data/recordset/zezedor/cgetrecordsets.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPostRecordsets::CPostRecordsets(kprestclient::IHttpClient* client)
    : CCreateBase(client, ePost)
{
}

CPostRecordsets::~CPostRecordsets() = default;

void CPostRecordsets::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsets"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("recordsetStage"), recordsetStage);
    body.insert(QStringLiteral("createdDate"), createdDate);
    body.insert(QStringLiteral("classification"), classification);
    body.insert(QStringLiteral("dentalAge"), dentalAge);
    body.insert(QStringLiteral("description"), description);
    setRequestJson(QJsonDocument(body));
}

void CPostRecordsets::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
    // A reply without a number gives 0 here; findOwn sets the number from the list instead.
    seqNo = reply.value(QStringLiteral("seqNo")).toInt();
}

CApiBase* CPostRecordsets::newLookup()
{
    auto* lookup = new CGetRecordsets(m_client); // the create base takes it over
    lookup->chartNo = chartNo;
    return lookup;
}

QStringList CPostRecordsets::listedIds(CApiBase* lookup) const
{
    // The id has to be built exactly as in findOwn, or a recordset listed before the send would
    // count as new.
    QStringList ids;
    for (const SRecordsetInfo& info : static_cast<CGetRecordsets*>(lookup)->recordsets)
        ids << info.createdDate + QLatin1Char('/') + QString::number(info.seqNo);
    return ids;
}

bool CPostRecordsets::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt)
{
    auto text = [&attempt](const char* key) { return attempt.value(QLatin1String(key)).toString(); };
    for (const SRecordsetInfo& info : static_cast<CGetRecordsets*>(lookup)->recordsets) {
        // The chart number is not compared, as it already chose the list. The stage has two keys:
        // "stage" in the list, "recordsetStage" in the body sent.
        if (info.createdDate != text("createdDate")
            || info.stage != text("recordsetStage") || info.classification != text("classification")
            || info.dentalAge != attempt.value(QStringLiteral("dentalAge")).toInt()
            || info.description != text("description"))
            continue;
        // Equal values alone prove nothing: if numbers 1 and 2 of a day both match and known holds
        // the id of 1, the loop passes over 1 and takes 2.
        if (known.contains(info.createdDate + QLatin1Char('/') + QString::number(info.seqNo)))
            continue;
        seqNo = info.seqNo;
        storedDate = info.createdDate;
        return true;
    }
    return false;
}

// The other values are no part of the key, so two creates for one patient and day have the same
// owner even if their stage or description differs.
CCreateOwner CPostRecordsets::ownerKey() const { return CCreateOwner::of({chartNo, createdDate}); }

} // namespace zezedor
} // namespace kpquellarclient
