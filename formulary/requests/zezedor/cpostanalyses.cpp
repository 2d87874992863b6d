/*
 * Creates an analysis by POST, nesting its measurement groups in the body, and supplies the hooks
 * that recognise an earlier create of the same one. lookupPath() addresses the definition by name
 * and modality, ownerKey() keys the create by the same pair, and listedIds() and findOwn() read
 * names out of the lookup reply.
 */
#include "cpostanalyses.h"

#include "clookuprequest.h"
#include "editorbodies.h"

#include <QJsonArray>

namespace kpquellarclient {
namespace zezedor {

CPostAnalyses::CPostAnalyses(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePost)
{
}

QString CPostAnalyses::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/analyses");
}

bool CPostAnalyses::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("label"), label);
    QJsonArray groups;
    // Groups and their measurements keep vector order; a group without measurements is still sent,
    // with an empty array.
    for (const auto& group : measurementGroups) {
        QJsonArray measurements;
        for (const auto& item : group.measurements) {
            QJsonObject entry;
            entry.insert(QStringLiteral("name"), item.name);
            entry.insert(QStringLiteral("userAdded"), item.userAdded);
            entry.insert(QStringLiteral("displayedOrder"), item.displayedOrder);
            entry.insert(QStringLiteral("displayInfo"), item.displayInfo);
            measurements.append(entry);
        }
        QJsonObject groupObject;
        groupObject.insert(QStringLiteral("name"), group.name);
        groupObject.insert(QStringLiteral("measurements"), measurements);
        groups.append(groupObject);
    }
    body.insert(QStringLiteral("measureGroups"), groups);
    body.insert(QStringLiteral("guidelinesNames"), QJsonArray::fromStringList(QStringList(guidelineNames.toList())));
    body.insert(QStringLiteral("userAdded"), userAdded);
    putModality(body, modalityIndex);
    return true;
}

QString CPostAnalyses::lookupPath() const
{
    return namedModalityPath(QStringLiteral("/api/v1/zezedor/analyses/name/"), name, modalityIndex);
}

CCreateOwner CPostAnalyses::ownerKey() const { return definitionOwner(name, modalityIndex); }

// Gathers names under "analysisName" as well as the default key, the same two places findOwn()
// searches. The cast is unchecked, so the lookup has to be a CLookupRequest.
QStringList CPostAnalyses::listedIds(CApiBase* lookup) const
{
    auto* listed = static_cast<CLookupRequest*>(lookup);
    return listed->recordNames(QStringLiteral("analysisName")) + listed->recordNames();
}

// Sent whole with no attempt id: every attempt of the key is this one's content.
bool CPostAnalyses::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject&)
{
    // An analysis is listed under its "analysisName".
    auto* listed = static_cast<CLookupRequest*>(lookup);
    // A name already in known is never claimed, even if the lookup holds it; otherwise a record
    // under either key is enough.
    return !known.contains(name)
           && (listed->holdsRecordNamed(name, QStringLiteral("analysisName")) || listed->holdsRecordNamed(name));
}

} // namespace zezedor
} // namespace kpquellarclient
