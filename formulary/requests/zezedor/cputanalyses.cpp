/*
 * Sends an analysis change by PUT as differences, not as the full definition. Measurements and
 * guidelines are each split into separate lists, so callers work out beforehand what was removed,
 * added or changed. Lists left empty are still sent, as empty arrays.
 */
#include "cputanalyses.h"

#include "editorbodies.h"

#include <QJsonArray>

namespace kpquellarclient {
namespace zezedor {

CPutAnalyses::CPutAnalyses(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePut)
{
}

QString CPutAnalyses::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/analyses");
}

bool CPutAnalyses::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("label"), label);
    body.insert(QStringLiteral("userAdded"), userAdded);
    putModality(body, modalityIndex);
    // Shared by added and changed measurements, whose entries have the same shape: the group and
    // measurement names plus display order and info.
    const auto placed = [](const QVector<SGroupMeasurementInfo>& list) {
        QJsonArray array;
        for (const auto& info : list) {
            QJsonObject entry;
            entry.insert(QStringLiteral("groupName"), info.groupName);
            entry.insert(QStringLiteral("measurementName"), info.measurementName);
            entry.insert(QStringLiteral("displayedOrder"), info.displayedOrder);
            entry.insert(QStringLiteral("displayInfo"), info.displayInfo);
            array.append(entry);
        }
        return array;
    };
    QJsonArray deleted;
    // A removal needs only the pair of names, because a measurement is addressed within its group.
    for (const auto& pair : deletedMeasurements) {
        QJsonObject entry;
        entry.insert(QStringLiteral("groupName"), pair.groupName);
        entry.insert(QStringLiteral("measurementName"), pair.measurementName);
        deleted.append(entry);
    }
    // Here "measureGroups" is an object of three lists, whereas CPostAnalyses sends an array of
    // groups under the same key.
    QJsonObject groups;
    groups.insert(QStringLiteral("deletedMeasurements"), deleted);
    groups.insert(QStringLiteral("addedMeasurements"), placed(addedMeasurements));
    // The key says groups, but each entry is one measurement within a group.
    groups.insert(QStringLiteral("changedGroups"), placed(changedMeasurements));
    body.insert(QStringLiteral("measureGroups"), groups);
    QJsonObject guidelines;
    guidelines.insert(QStringLiteral("deleted"), QJsonArray::fromStringList(QStringList(deletedGuidelineNames.toList())));
    guidelines.insert(QStringLiteral("added"), QJsonArray::fromStringList(QStringList(addedGuidelineNames.toList())));
    body.insert(QStringLiteral("guidelinesNames"), guidelines);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
