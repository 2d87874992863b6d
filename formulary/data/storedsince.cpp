/*
 * Reads a definition's record again from the server and, by the mode asked for, compares it, takes
 * it over or remembers it as the new base. The storedSinceRead() overloads only choose the request
 * and its record member; readAgain() does the work for the four kinds, and the takeRecord()
 * overloads copy a record into the definition. Comparison looks at digests, not at fields: the
 * definition's server base is set against the digest of the record just read.
 */
#include "storedsince.h"

#include "canalysis.h"
#include "cblockingrequest.h"
#include "chttpclient.h"
#include "cguideline.h"
#include "clandmark.h"
#include "cmeasurement.h"
#include "descriptionimage.h"
#include "imagetypes.h"
#include "transfer/cservercopyguard.h"
#include "zezedor/cgetanalyses.h"
#include "zezedor/cgetguidelines.h"
#include "zezedor/cgetlandmarks.h"
#include "zezedor/cgetmeasurements.h"

#include <algorithm>

namespace kalvora {

using namespace kpquellarclient::zezedor;

namespace {

// The server's record into the definition, with the fields only the editor
// holds, as the editor's load takes them.
void takeRecord(CLandmark& landmark, const SLandmarkInfo& record)
{
    landmark.setFromReply(record);
    landmark.setDescription(record.description);
    landmark.setUsingAnalysisList(record.usingAnalysisList.toVector());
}

void takeRecord(CGuideline& guideline, const SGuidelineInfo& record)
{
    guideline.setFromReply(record);
    guideline.setDescription(record.description);
    guideline.setDescriptionImage(descriptionImageFromBytes(record.descriptionImage));
    guideline.setUsingAnalysisList(record.usingAnalysisList.toVector());
}

void takeRecord(CMeasurement& measurement, const SMeasurementInfo& record)
{
    measurement.setFromReply(record);
    measurement.setShortName(record.shortName);
    measurement.setUsingAnalysisList(record.usingAnalysisList.toVector());
}

// The editor's groups and guideline list become the record's too, as the
// registry's load makes them: what an update is compared with.
void takeRecord(CAnalysis& analysis, const SAnalysisInfo& record)
{
    // The reply must go in first, since the groups and guideline names used below are read back
    // from the definition.
    analysis.setFromReply(record);
    // Each item's display information as the server sent it, which an
    // update sends back for every measurement it does not change.
    QVector<SMeasurementsGroup> groups = analysis.getMeasurementGroups();
    // Groups and their items are paired by position, and both loops stop at the shorter side, so
    // unequal counts do not index past the end.
    for (int g = 0; g < groups.size() && g < record.measurementGroups.size(); ++g) {
        const auto& sent = record.measurementGroups.at(g).measurements;
        for (int m = 0; m < groups[g].measurements.size() && m < sent.size(); ++m) {
            SMeasurementsGroupItem& item = groups[g].measurements[m];
            item.label = sent.at(m).label;
            item.userAdded = sent.at(m).userAdded;
            item.displayInfo = sent.at(m).displayInfo;
        }
    }
    // `groups` is a changed copy, so it has to be set back before the editor's groups are built
    // from the definition.
    analysis.setMeasurementGroups(groups);
    QVector<SEditedMeasurementsGroup> edited;
    for (const SMeasurementsGroup& group : analysis.getMeasurementGroups()) {
        // Groups of the same name become one, in order of first appearance: A with x, B with y,
        // then A with z gives A with x and z, and B with y.
        auto it = std::find_if(edited.begin(), edited.end(),
                               [&](const SEditedMeasurementsGroup& e) { return e.name == group.name; });
        if (it == edited.end()) {
            edited.append(SEditedMeasurementsGroup {group.name, {}, {}});
            // append() may move the elements, so the iterator is taken anew.
            it = edited.end() - 1;
        }
        for (const SMeasurementDisplayInfo& item : group.measurements)
            it->measurementNames.append(item.name);
    }
    analysis.setEditedMeasurementGroups(edited);
    analysis.setStoredGuidelineNames(analysis.getGuidelineNames());
}

// `info` points to the request's member that holds the record, which lets one body serve four
// request types. eTake and eRebase report eAsRead once the record is handled, as the definition
// then follows it.
template <typename Request, typename Definition, typename Info>
EStoredSince readAgain(const QString& requestName, Definition& definition, Info Request::*info, EStoredRead read)
{
    auto* request = new Request(definition.getHttpClient());
    request->name = definition.getName();
    request->modalityIndex = modalityIndexFromName(definition.getModality());
    // Stays eUnread unless the callback gets a record of the right name, so a reply about another
    // definition ends as unread and not as another copy.
    EStoredSince result = EStoredSince::eUnread;
    const int finished = runBlockingRequest(requestName, request, QString(), true, [&] {
        const Info& record = request->*info;
        // A reply naming another definition says nothing of this one.
        if (record.name != definition.getName())
            return;
        const QByteArray digest = record.digest;
        switch (read) {
        case EStoredRead::eTake:
            takeRecord(definition, record);
            result = EStoredSince::eAsRead;
            break;
        case EStoredRead::eRebase:
            definition.setServerBase(digest);
            result = EStoredSince::eAsRead;
            break;
        case EStoredRead::eCompare:
            result = CServerCopyGuard::differs(definition.serverBase(), digest) ? EStoredSince::eOtherCopy
                                                                                 : EStoredSince::eAsRead;
            break;
        }
    });
    // A run that did not end with 0 counts as unread, whatever the callback had set.
    if (finished != 0)
        result = EStoredSince::eUnread;
    // A store whose record cannot be read back leaves nothing to compare with.
    if (read == EStoredRead::eRebase && result == EStoredSince::eUnread)
        definition.setServerBase(QByteArray());
    return result;
}

} // namespace

EStoredSince storedSinceRead(CLandmark& landmark, EStoredRead read)
{
    return readAgain(QStringLiteral("CGetLandmarks"), landmark, &CGetLandmarks::landmarkInfo, read);
}

EStoredSince storedSinceRead(CGuideline& guideline, EStoredRead read)
{
    return readAgain(QStringLiteral("CGetGuidelines"), guideline, &CGetGuidelines::guidelineInfo, read);
}

EStoredSince storedSinceRead(CMeasurement& measurement, EStoredRead read)
{
    return readAgain(QStringLiteral("CGetMeasurements"), measurement, &CGetMeasurements::measurementInfo, read);
}

EStoredSince storedSinceRead(CAnalysis& analysis, EStoredRead read)
{
    return readAgain(QStringLiteral("CGetAnalyses"), analysis, &CGetAnalyses::analysisInfo, read);
}

} // namespace kalvora
