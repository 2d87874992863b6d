// The analysis editor's operations on an analysis.
#include "canalysis.h"

#include "cblockingrequest.h"
#include "chttpclient.h"
#include "ccreatebase.h"
#include "imagetypes.h"
#include "storedsince.h"
#include "unsettleddefinitions.h"
#include "zezedor/cdeleteanalyses.h"
#include "zezedor/cpostanalyses.h"
#include "zezedor/cpostanalysesformeasurementgroupsorder.h"
#include "zezedor/cpostanalysesfororder.h"
#include "zezedor/cputanalyses.h"
#include "zezedor/cputanalysesp6.h"

#include <QSet>

namespace kalvora {

using namespace kpquellarclient::zezedor;

namespace {

// Gives the names of `left` that are not in `right`, in the order of `left`. A QSet has no order,
// hence the second pass; remove() is true only the first time, so (A, B, A, C) without (B) gives
// A, C.
QVector<QString> setDifference(const QStringList& left, const QStringList& right)
{
    QSet<QString> difference(left.begin(), left.end());
    for (const QString& name : right)
        difference.remove(name);
    QVector<QString> result;
    for (const QString& name : left) {
        if (difference.remove(name))
            result.append(name);
    }
    return result;
}

// The stored group of the edited group's name when it holds the same
// measurements in the same order, else none.
const SMeasurementsGroup* unchangedStoredGroup(const QVector<SMeasurementsGroup>& stored,
                                               const SEditedMeasurementsGroup& edited)
{
    // The first group of that name decides. The size check comes before the loop so that at(i)
    // stays in range on both sides. The pointer returned leads into `stored` and is valid only
    // while that vector is not changed.
    for (const auto& group : stored) {
        if (group.name != edited.name)
            continue;
        if (group.measurements.size() != edited.measurementNames.size())
            return nullptr;
        for (int i = 0; i < group.measurements.size(); ++i)
            if (group.measurements.at(i).name != edited.measurementNames.at(i))
                return nullptr;
        return &group;
    }
    return nullptr;
}

} // namespace

// The edited groups are not touched. With the stored ones gone, findInStoredGroups() answers 3 for
// any name, so the next putAnalysis() without bAllChanged sends each edited measurement as added.
void CAnalysis::clearGroupsAndGuidelines()
{
    m_measurementGroups.clear();
    m_storedGuidelineNames.clear();
    m_guidelineNames.clear();
}

// Creates the analysis from the stored side, m_measurementGroups and m_storedGuidelineNames, not
// from the edited lists. Returns 0 on success.
int CAnalysis::postAnalysis()
{
    auto* request = new CPostAnalyses(getHttpClient());
    request->name = getName();
    request->label = getLabel();
    request->measurementGroups = m_measurementGroups;
    request->guidelineNames = m_storedGuidelineNames.toVector();
    request->userAdded = isUserAdded();
    request->modalityIndex = modalityIndexFromName(getModality());
    const int created =
        runDefinitionCreate(QStringLiteral("CPostAnalyses"), request, QStringLiteral(" : Analysis set complete."));
    // A failed create is returned as it is, and a plain success ends here as well. Only a create
    // that met an earlier one goes on to the change below.
    if (created != 0 || lastCreateOutcome() != kpquellarclient::CCreateBase::eFoundEarlier)
        return created;
    // An earlier press of this name was stored with other fields: this
    // press's go to it as a change, over the record the server holds.
    CAnalysis stored(getHttpClient(), getModality(), getName(), getLabel(), isUserAdded(), false);
    // The server's record has to be in `stored` before the put, because putAnalysis() works out
    // what to add, change and delete from the difference between the stored and the edited side.
    if (storedSinceRead(stored, EStoredRead::eTake) != EStoredSince::eAsRead)
        return -1;
    // The wanted values are set after the read, which fills this same object.
    stored.setLabel(getLabel());
    stored.setGuidelineNames(m_storedGuidelineNames);
    stored.setEditedMeasurementGroups(editedFrom(m_measurementGroups));
    return stored.putAnalysis(false);
}

// Adds one displayInfo for each name, so both lists have the same length, as putAnalysis()
// requires before it uses them. The order numbers are not carried over; the position in the list
// stands for them.
QVector<SEditedMeasurementsGroup> CAnalysis::editedFrom(const QVector<SMeasurementsGroup>& groups)
{
    QVector<SEditedMeasurementsGroup> out;
    for (const SMeasurementsGroup& group : groups) {
        SEditedMeasurementsGroup edited {group.name, {}, {}};
        for (const SMeasurementDisplayInfo& item : group.measurements) {
            edited.measurementNames.append(item.name);
            edited.displayInfos.append(item.displayInfo);
        }
        out.append(edited);
    }
    return out;
}

// Answers 0 when the measurement is stored in the same group with the same order number, 1 when
// only the number differs, 2 when it is stored in another group and 3 when it is not stored. The
// first stored item of that name decides.
int CAnalysis::findInStoredGroups(SGroupMeasurementInfo& info) const
{
    for (const auto& group : m_measurementGroups) {
        for (const auto& item : group.measurements) {
            if (item.name != info.measurementName)
                continue;
            if (group.name != info.groupName) {
                // Changes the caller's record: with M asked for in G2 but stored in G1, the answer
                // is 2 and groupName now reads G1. putAnalysis() uses this to know where to delete
                // it.
                info.groupName = group.name;
                return 2;
            }
            return item.displayedOrder != info.displayedOrder ? 1 : 0;
        }
    }
    return 3;
}

// Case is ignored here, while findInStoredGroups() compares names exactly.
bool CAnalysis::isAbsentFromEditedGroups(const QString& measurementName) const
{
    for (const auto& group : m_editedMeasurementGroups) {
        for (const QString& name : group.measurementNames) {
            if (name.compare(measurementName, Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    return true;
}

// Sends only the difference between the edited and the stored side. If G1 is stored as M1, M2 with
// numbers 1, 2 and edited to M2, M1, both get a new number and go out as changed; a measurement
// with its group and number kept is not sent, unless bAllChanged is set.
int CAnalysis::putAnalysis(bool bAllChanged)
{
    auto* request = new CPutAnalyses(getHttpClient());
    request->name = getName();
    request->label = getLabel();
    request->userAdded = isUserAdded();
    request->modalityIndex = modalityIndexFromName(getModality());
    // Added are the names only the edited list has; deleted, in the next line, those only the
    // stored list has.
    request->addedGuidelineNames = setDifference(m_guidelineNames, m_storedGuidelineNames);
    request->deletedGuidelineNames = setDifference(m_storedGuidelineNames, m_guidelineNames);

    for (const auto& edited : m_editedMeasurementGroups) {
        // The edited display information is matched by position, so it is used only when there is
        // exactly one for each name; otherwise at(i) could run out of range or hit the wrong
        // measurement.
        const bool displayComplete = edited.displayInfos.size() == edited.measurementNames.size();
        // A group whose measurements stay as stored keeps their stored order numbers.
        const SMeasurementsGroup* unchanged = unchangedStoredGroup(m_measurementGroups, edited);
        for (int i = 0; i < edited.measurementNames.size(); ++i) {
            SGroupMeasurementInfo record;
            record.groupName = edited.name;
            record.measurementName = edited.measurementNames.at(i);
            // Stored numbers need not run from 1. If an unchanged group has 3 and 7, they stay 3
            // and 7 and nothing is sent; counting anew would give 1 and 2 and report both as
            // changed.
            record.displayedOrder = unchanged ? unchanged->measurements.at(i).displayedOrder : i + 1;
            if (displayComplete)
                record.displayInfo = edited.displayInfos.at(i);
            // A measurement keeps the display information of its stored item,
            // also when it moves to another group.
            bool fromOwnGroup = false;
            for (const auto& stored : m_measurementGroups) {
                if (stored.name != edited.name)
                    continue;
                for (const auto& item : stored.measurements) {
                    if (item.name == record.measurementName) {
                        // The stored information takes precedence over what was set from
                        // edited.displayInfos above.
                        record.displayInfo = item.displayInfo;
                        fromOwnGroup = true;
                        break;
                    }
                }
            }
            // May replace record.groupName with the stored group's name, so the search in the
            // measurement's own group has to be done before this call, and the search below relies
            // on the new name.
            const int found = findInStoredGroups(record);
            if (found == 2 && !fromOwnGroup) {
                for (const auto& stored : m_measurementGroups) {
                    if (stored.name != record.groupName)
                        continue;
                    for (const auto& item : stored.measurements) {
                        if (item.name == record.measurementName) {
                            record.displayInfo = item.displayInfo;
                            break;
                        }
                    }
                    break;
                }
            }
            // Tested first, so with bAllChanged set each edited measurement goes into
            // changedMeasurements, whatever was found.
            if (found == 1 || bAllChanged) {
                request->changedMeasurements.append(record);
            } else if (found == 2) {
                // A move is sent as a delete and an add. For M moved from G1 to G2, groupName is
                // still G1 here, so the delete names G1; only then is it set back to G2 for the
                // add.
                request->deletedMeasurements.append({record.groupName, record.measurementName});
                record.groupName = edited.name;
                request->addedMeasurements.append(record);
            } else if (found == 3) {
                request->addedMeasurements.append(record);
            }
        }
    }
    // Finds measurements that were taken out of the analysis altogether. Moved ones are still in
    // an edited group, so their delete from above is not entered a second time.
    for (const auto& stored : m_measurementGroups) {
        for (const auto& item : stored.measurements) {
            if (isAbsentFromEditedGroups(item.name))
                request->deletedMeasurements.append({stored.name, item.name});
        }
    }
    return runBlockingRequest(QStringLiteral("CPutAnalyses"), request, QStringLiteral(" : Analyses Modify complete."),
                              true, [this] {
                                  // The edited state becomes the stored one, so that the next
                                  // putAnalysis() compares with what was just sent and does not
                                  // send it again.
                                  m_storedGuidelineNames = m_guidelineNames;
                                  rebuildStoredGroups();
                              });
}

void CAnalysis::rebuildStoredGroups()
{
    // A copy, because m_measurementGroups is cleared below while order numbers and display
    // information are still read from here, and `unchanged` points into it.
    const QVector<SMeasurementsGroup> old = m_measurementGroups;
    // Display information by measurement name: the item of an old group of
    // the same name first, else the item wherever it was stored.
    const auto displayOf = [&old](const QString& groupName, const QString& name) {
        QJsonObject sameGroup;
        QJsonObject anyGroup;
        // Flags are kept beside the objects because an item may be stored with an empty
        // displayInfo, which could not be told from one not found.
        bool inSameGroup = false;
        bool inAnyGroup = false;
        for (const auto& group : old) {
            for (const auto& item : group.measurements) {
                if (item.name != name)
                    continue;
                if (group.name == groupName) {
                    sameGroup = item.displayInfo;
                    // No early return for the other case: a later group may still be the one of
                    // the same name, which wins over anyGroup. A name found nowhere gets an empty
                    // object.
                    inSameGroup = true;
                } else if (!inAnyGroup) {
                    anyGroup = item.displayInfo;
                    inAnyGroup = true;
                }
                break;
            }
        }
        return inSameGroup ? sameGroup : anyGroup;
    };
    m_measurementGroups.clear();
    for (const auto& edited : m_editedMeasurementGroups) {
        SMeasurementsGroup group;
        group.name = edited.name;
        const SMeasurementsGroup* unchanged = unchangedStoredGroup(old, edited);
        for (int i = 0; i < edited.measurementNames.size(); ++i) {
            SMeasurementsGroupItem item;
            item.name = edited.measurementNames.at(i);
            // The edited groups hold names only, so the name stands in for the label.
            item.label = item.name;
            item.userAdded = false;
            // Has to follow the same numbering as putAnalysis(), or the next comparison would
            // report measurements as changed that were not touched.
            item.displayedOrder = unchanged ? unchanged->measurements.at(i).displayedOrder : i + 1;
            item.displayInfo = displayOf(edited.name, item.name);
            item.readDisplayInfo(item.displayInfo);
            group.measurements.append(item);
        }
        m_measurementGroups.append(group);
    }
}

// Identified by name and modality alone. The members of this object are not cleared.
int CAnalysis::deleteAnalysis()
{
    auto* request = new CDeleteAnalyses(getHttpClient());
    request->name = getName();
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CDeleteAnalyses"), request,
                              QStringLiteral(" : Analyses delete complete."));
}

int CAnalysis::putDisused()
{
    auto* request = new CPutAnalysesP6(getHttpClient());
    request->name = getName();
    request->disused = m_disused;
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CPutAnalyses6"), request, QStringLiteral(" : CPutAnalyses6 complete."));
}

int CAnalysis::updateDisused(bool disused)
{
    // Set before the call because putDisused() sends m_disused; the member keeps the new value
    // whatever the request returns.
    m_disused = disused;
    return putDisused();
}

// Of this object only the client and the modality are used; the analyses to order come from the
// list, in its sequence.
int CAnalysis::postAnalysesOrder(const QVector<QString>& analysisNames)
{
    auto* request = new CPostAnalysesForOrder(getHttpClient());
    request->analysisNames = analysisNames;
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CPostAnalysesForOrder"), request,
                              QStringLiteral(" : Analysis set complete."));
}

// The analysis is the one named by the parameter, which need not be this object; the modality is
// taken from this object.
int CAnalysis::postMeasurementGroupsOrder(const QVector<QString>& groupNames, const QString& analysisName)
{
    auto* request = new CPostAnalysesForMeasurementGroupsOrder(getHttpClient());
    request->groupNames = groupNames;
    request->analysisName = analysisName;
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CPostAnalysesForMeasurementGroupsOrder"), request,
                              QStringLiteral(" : Analysis set complete."));
}

} // namespace kalvora
