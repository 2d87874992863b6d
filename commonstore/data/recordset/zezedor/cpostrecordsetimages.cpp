/*
 * Posts one image entry to a recordset and gives the create base the means to recognise an entry
 * that an earlier attempt already stored. The lookup from newLookup reads the same recordset's
 * images; listedIds turns them into file names in lower case, and findOwn looks for the attempt's
 * name among those not known before. Upper and lower case make no difference in the ids, the match
 * or the owner key.
 */
#include "cpostrecordsetimages.h"

#include "data/recordset/zezedor/cgetrecordsetimages.h"
#include "analysis/zezedor/canalysiscodes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPostRecordsetImages::CPostRecordsetImages(kprestclient::IHttpClient* client)
    : CCreateBase(client, ePost)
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
    // The body carries the modality as its name, not as the index held here; with -1 the key is
    // left out.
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

CApiBase* CPostRecordsetImages::newLookup()
{
    auto* lookup = new CGetRecordsetImages(m_client); // the create base takes it over
    lookup->chartNo = chartNo;
    lookup->createdDate = createdDate;
    lookup->seqNo = seqNo;
    return lookup;
}

QStringList CPostRecordsetImages::listedIds(CApiBase* lookup) const
{
    // The cast relies on newLookup making a CGetRecordsetImages. The names are lowered because
    // findOwn tests them against known in that form.
    QStringList ids;
    for (const SRecordsetImageInfo& image : static_cast<CGetRecordsetImages*>(lookup)->images)
        ids << image.fileName.toLower();
    return ids;
}

bool CPostRecordsetImages::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt)
{
    // The name comes from the attempt's own data, under the key buildRequest writes, and not from
    // the field, which may have changed since.
    const QString fileName = attempt.value(QStringLiteral("fileName")).toString();
    for (const SRecordsetImageInfo& image : static_cast<CGetRecordsetImages*>(lookup)->images) {
        // With "a.png" sent and "A.PNG" listed, the names match; it is the attempt's own entry
        // only if known does not hold "a.png".
        if (image.fileName.compare(fileName, Qt::CaseInsensitive) == 0 && !known.contains(image.fileName.toLower()))
            return true;
    }
    return false;
}

CCreateOwner CPostRecordsetImages::ownerKey() const
{
    return CCreateOwner::of({chartNo, createdDate, QString::number(seqNo), fileName.toLower()});
}

} // namespace zezedor
} // namespace kpquellarclient
