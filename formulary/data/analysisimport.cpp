/*
 * Stores a parsed exchange file on the server as a chain of steps, each with its own undo, so that
 * a step that fails takes back those before it in reverse order. Definitions go first, landmarks,
 * then measurements, then guidelines, and the analysis that names them goes last. A definition the
 * server already has is filled up with the server's fields and updated, another is created. Around
 * this, a save keeps a copy of the file and the user's choices in the outbox until it ends; a copy
 * left there is read again by the registered sender and stored from the start against freshly
 * loaded data.
 */
#include "analysisimport.h"

#include "canalysisdata.h"
#include "ccreatebase.h"
#include "cdurablefile.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "transfer/coutbox.h"
#include "translation.h"
#include "unsettleddefinitions.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>

#include <QSet>

#include <algorithm>
#include <memory>

using kalvora::CAnalysis;
using kalvora::CAnalysisData;
using kalvora::CGuideline;
using kalvora::CLandmark;
using kalvora::CMeasurement;
using kalvora::CStandardData;
using kalvora::SFormulaParam;

namespace formulary {

namespace {

// Fills the eight means and eight deviations of the placeholder entry that settleStandardData
// makes for a new measurement without standard data.
const float kNoValue = -999999.0f;

void logImport(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Formulary", level, text);
}

bool isKind(const SFormulaParam& param, const char* kind)
{
    return param.kind.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

// The first of each name, in file order.
template <typename T>
std::vector<T*> firstOfEachName(const std::vector<std::unique_ptr<T>>& list)
{
    // The pointers are borrowed from the file's unique_ptrs, so the file must outlive the list and
    // all undo steps built from it. For the names S, N, S the result holds the first S and N; the
    // second S is neither sent nor merged.
    std::vector<T*> out;
    QSet<QString> seen;
    for (const auto& item : list) {
        if (seen.contains(item->getName()))
            continue;
        seen.insert(item->getName());
        out.push_back(item.get());
    }
    return out;
}

// Landmarks that rest on none of the file's constructed landmarks first;
// a constructed one only after the constructed ones it names.
std::vector<CLandmark*> landmarkOrder(const std::vector<CLandmark*>& landmarks)
{
    // Only constructed landmarks and soft tissue outlines of this file can make another one wait.
    // A parameter naming anything else, such as a plain landmark or one the file does not hold,
    // never blocks.
    QSet<QString> constructed;
    for (const CLandmark* landmark : landmarks)
        if (landmark->getType() == CLandmark::eConstructed || landmark->getType() == CLandmark::eSoftTissueOutline)
            constructed.insert(landmark->getName());
    std::vector<CLandmark*> out;
    std::vector<CLandmark*> waiting;
    for (CLandmark* landmark : landmarks)
        (constructed.contains(landmark->getName()) ? waiting : out).push_back(landmark);
    QSet<QString> placed;
    // Goes over the waiting list until it is empty or a whole pass places nothing, so it ends in
    // any case. With A built on B and B built on S, the first pass skips A and places B, the
    // second places A. A landmark placed early in a pass already counts for those after it in the
    // same pass.
    while (!waiting.empty()) {
        bool progress = false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            const QVector<SFormulaParam> params = (*it)->getParams();
            // Parameters are compared by value alone, whatever their kind. A landmark that names
            // itself does not wait for itself, and one without parameters is ready at once.
            const bool ready = std::all_of(params.begin(), params.end(), [&](const SFormulaParam& p) {
                return !constructed.contains(p.value) || placed.contains(p.value) || p.value == (*it)->getName();
            });
            if (ready) {
                // Placed and copied to the result before the erase, which invalidates the
                // iterator; erase returns the next element to look at.
                placed.insert((*it)->getName());
                out.push_back(*it);
                it = waiting.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
        if (!progress) {
            // A cycle among the file's constructed landmarks: file order.
            out.insert(out.end(), waiting.begin(), waiting.end());
            break;
        }
    }
    return out;
}

// Referenced measurements before those that refer to them.
void placeMeasurement(CMeasurement* measurement, const QMap<QString, CMeasurement*>& byName, QSet<QString>& visited,
                      std::vector<CMeasurement*>& out)
{
    if (visited.contains(measurement->getName()))
        return;
    // Marked before its references are followed, not after: if A refers to B and B back to A, the
    // second visit to A returns at once and the order is B, A. Marking later would recurse without
    // end.
    visited.insert(measurement->getName());
    // Parameters of other kinds, and measurements that are not in the file, add nothing to the
    // order. The measurement itself is appended only after this loop, which puts its references
    // ahead of it.
    for (const SFormulaParam& param : measurement->getFormulaParams())
        if (isKind(param, "measurement") && byName.contains(param.value))
            placeMeasurement(byName.value(param.value), byName, visited, out);
    out.push_back(measurement);
}

// A field the file does not carry is taken from the server's copy of the
// definition, so that the update leaves it as it was.
template <class D, class Get, class Set>
void keepUnlessCarried(unsigned carried, unsigned field, D* fromFile, const D& known, Get get, Set set)
{
    // With carried holding only eCarriesLabel (1), the test for eCarriesType (16) gives 0 and the
    // server's type is copied, while the label stays as the file has it. A definition with no
    // entry in the carried table has 0 here and takes every listed field from the server.
    if (!(carried & field))
        (fromFile->*set)((known.*get)());
}

// Changes the file's own object in place, since that object is what gets sent. The name is not in
// the list because the server's copy was found by it. A field added to ECarriedField needs a line
// in each overload whose type has it; without one, an update sends the file object's default in
// place of the server's value.
void keepServerFields(CLandmark* landmark, const CLandmark& known, unsigned carried)
{
    using namespace exchange;
    using L = CLandmark;
    keepUnlessCarried(carried, eCarriesLabel, landmark, known, &L::getLabel, &L::setLabel);
    keepUnlessCarried(carried, eCarriesUserAdded, landmark, known, &L::isUserAdded, &L::setUserAdded);
    keepUnlessCarried(carried, eCarriesShortName, landmark, known, &L::getShortName, &L::setShortName);
    keepUnlessCarried(carried, eCarriesBitmask, landmark, known, &L::getBitmask, &L::setBitmask);
    keepUnlessCarried(carried, eCarriesType, landmark, known, &L::getType, &L::setType);
    keepUnlessCarried(carried, eCarriesDescription, landmark, known, &L::getDescription, &L::setDescription);
    keepUnlessCarried(carried, eCarriesDescriptionImage, landmark, known, &L::getDescriptionImage,
                      &L::setDescriptionImage);
    keepUnlessCarried(carried, eCarriesFormulaName, landmark, known, &L::getFormulaName, &L::setFormulaName);
    keepUnlessCarried(carried, eCarriesParams, landmark, known, &L::getParams, &L::setParams);
}

// Starting and ending exist for guidelines only; short name, bitmask and formula name have no
// counterpart here.
void keepServerFields(CGuideline* guideline, const CGuideline& known, unsigned carried)
{
    using namespace exchange;
    using G = CGuideline;
    keepUnlessCarried(carried, eCarriesLabel, guideline, known, &G::getLabel, &G::setLabel);
    keepUnlessCarried(carried, eCarriesUserAdded, guideline, known, &G::isUserAdded, &G::setUserAdded);
    keepUnlessCarried(carried, eCarriesType, guideline, known, &G::getType, &G::setType);
    keepUnlessCarried(carried, eCarriesStarting, guideline, known, &G::getStarting, &G::setStarting);
    keepUnlessCarried(carried, eCarriesEnding, guideline, known, &G::getEnding, &G::setEnding);
    keepUnlessCarried(carried, eCarriesDescription, guideline, known, &G::getDescription, &G::setDescription);
    keepUnlessCarried(carried, eCarriesDescriptionImage, guideline, known, &G::getDescriptionImage,
                      &G::setDescriptionImage);
    keepUnlessCarried(carried, eCarriesParams, guideline, known, &G::getParams, &G::setParams);
}

// Standard data are settled on their own (settleStandardData).
void keepServerFields(CMeasurement* measurement, const CMeasurement& known, unsigned carried)
{
    using namespace exchange;
    using M = CMeasurement;
    keepUnlessCarried(carried, eCarriesLabel, measurement, known, &M::getLabel, &M::setLabel);
    keepUnlessCarried(carried, eCarriesUserAdded, measurement, known, &M::isUserAdded, &M::setUserAdded);
    keepUnlessCarried(carried, eCarriesShortName, measurement, known, &M::getShortName, &M::setShortName);
    keepUnlessCarried(carried, eCarriesDescription, measurement, known, &M::getDescription, &M::setDescription);
    keepUnlessCarried(carried, eCarriesDescriptionImage, measurement, known, &M::getDescriptionImage,
                      &M::setDescriptionImage);
    keepUnlessCarried(carried, eCarriesFormulaName, measurement, known, &M::getFormulaName, &M::setFormulaName);
    keepUnlessCarried(carried, eCarriesParams, measurement, known, &M::getFormulaParams, &M::setFormulaParams);
}

QVector<kalvora::SMeasurementsGroup> storedGroups(const QVector<exchange::SExchangeGroup>& groups)
{
    // Keeps the file's order of groups and members. A group is left out only when it has neither
    // name nor members; a named group without members is stored empty.
    QVector<kalvora::SMeasurementsGroup> out;
    for (const exchange::SExchangeGroup& group : groups) {
        // The nameless last group only carries referenced measurements: they
        // are stored as definitions, the group itself has nothing to hold.
        if (group.name.isEmpty() && group.members.isEmpty())
            continue;
        kalvora::SMeasurementsGroup stored {group.name, {}};
        // Display order counts from 1 and starts anew in each group: groups of three and two
        // members give 1, 2, 3 and 1, 2.
        int order = 0;
        for (const exchange::SExchangeMember& member : group.members) {
            kalvora::SMeasurementDisplayInfo item;
            item.name = member.name;
            item.displayedOrder = ++order;
            // The JSON is kept whole in displayInfo and also handed to readDisplayInfo of the same
            // item.
            item.displayInfo = member.dispInfo;
            item.readDisplayInfo(member.dispInfo);
            stored.measurements.append(item);
        }
        out.append(stored);
    }
    return out;
}

} // namespace

CAnalysisImport::CAnalysisImport(CAnalysisData* data, kprestclient::CHttpClient* client)
    : m_data(data)
    , m_client(client)
{
}

// Decides between update and creation for store. The import's own modality is searched first, so
// that its copy is preferred where several modalities have the name; after that the first modality
// that has it wins. The result belongs to m_data and serves as the original for the undo, so
// m_data must stay alive and loaded during the import. It needs m_modality, which store sets
// before its first lookup.
const CLandmark* CAnalysisImport::knownLandmark(const QString& name) const
{
    if (m_data->getLandmarkLabelByName(name).isEmpty())
        return nullptr;
    if (const CLandmark* here = m_data->getLandmarkByModalityAndName(m_modality, name))
        return here;
    for (const QString& modality : m_data->getAnalysisModalities())
        if (const CLandmark* there = m_data->getLandmarkByModalityAndName(modality, name))
            return there;
    return nullptr;
}

const CGuideline* CAnalysisImport::knownGuideline(const QString& name) const
{
    if (m_data->getGuidelineLabelByName(name).isEmpty())
        return nullptr;
    if (const CGuideline* here = m_data->getGuidelineByModalityAndName(m_modality, name))
        return here;
    for (const QString& modality : m_data->getAnalysisModalities())
        if (const CGuideline* there = m_data->getGuidelineByModalityAndName(modality, name))
            return there;
    return nullptr;
}

const CMeasurement* CAnalysisImport::knownMeasurement(const QString& name) const
{
    if (m_data->getMeasurementLabelByName(name).isEmpty())
        return nullptr;
    if (const CMeasurement* here = m_data->getMeasurementsByModalityAndName(m_modality, name))
        return here;
    for (const QString& modality : m_data->getAnalysisModalities())
        if (const CMeasurement* there = m_data->getMeasurementsByModalityAndName(modality, name))
            return there;
    return nullptr;
}

// A step succeeds only when it returns 0. Its undo is recorded after that, so a failed step is not
// itself undone, only those before it. The text of the failed step is kept in m_failure, which
// store hands to the caller. The callbacks hold raw pointers, so whatever they point to must live
// until m_done is emptied.
bool CAnalysisImport::run(const QString& text, const std::function<int()>& step, const std::function<int()>& undo)
{
    if (step() != 0) {
        m_failure = text;
        logImport(Logsink::Warning, QStringLiteral("Import: %1 failed").arg(text));
        return false;
    }
    logImport(Logsink::Info, QStringLiteral("Import: %1").arg(text));
    m_done.append(SStep {text, undo});
    // Set only while a kept import runs; it then records the finished step in the outbox entry.
    if (m_noted)
        m_noted(text);
    return true;
}

void CAnalysisImport::undoAll()
{
    while (!m_done.isEmpty()) {
        // Last done, first undone: an analysis is taken back before the guidelines and
        // measurements it names. The step leaves the list before its undo runs, and a failed undo
        // is logged without stopping the rest.
        const SStep step = m_done.takeLast();
        const int result = step.undo ? step.undo() : 0;
        logImport(result == 0 ? Logsink::Info : Logsink::Warning,
                  QStringLiteral("Import undo of %1: %2").arg(step.text, result == 0 ? QStringLiteral("done")
                                                                                       : QStringLiteral("failed")));
    }
}

// Merges in two layers: the server's entries first, the file's on top. Without standard data
// chosen, the file's layer is empty, so a known measurement keeps exactly what the server has and
// a new one gets none. Must run before the measurement is sent, as it replaces the list on the
// file's object.
void CAnalysisImport::settleStandardData(CMeasurement* measurement, const SChoice& choice) const
{
    const CMeasurement* known = knownMeasurement(measurement->getName());
    QVector<CStandardData> entries = measurement->getStandardData();
    if (choice.withStandardData) {
        // A measurement the server has keeps its entries: no placeholder is made for it.
        if (entries.isEmpty() && !known) {
            CStandardData general;
            general.setMeasurementName(measurement->getName());
            general.setRace(QStringLiteral("Asian"));
            general.setDentalAgeType(kalvora::eHellmanAge);
            general.setGender(kalvora::eMale);
            general.setMeanList(QVector<float>(8, kNoValue));
            general.setSDList(QVector<float>(8, kNoValue));
            entries.append(general);
        }
        // The file's own entries belong to the analysis as stored here.
        for (CStandardData& entry : entries)
            if (!entry.getAnalysisName().isEmpty())
                entry.setAnalysisName(m_analysisName);
    } else {
        entries.clear();
    }
    // What the server holds for a known measurement stays unless the file's
    // entry of the same key replaces it.
    CMeasurement settled(nullptr);
    if (known)
        settled.setStandardData(known->getStandardData());
    for (const CStandardData& entry : entries)
        settled.storeStandardData(entry);
    measurement->setStandardData(settled.getStandardData());
}

bool CAnalysisImport::store(exchange::SExchangeFile& file, const SChoice& choice, QString* failure)
{
    // Leftovers of an earlier run on the same object must go, or a failure now would undo steps
    // that do not belong to this import.
    m_done.clear();
    m_failure.clear();
    m_modality = file.modality;
    // The analysis the dialog matched keeps its server name.
    const CAnalysis* overwritten = nullptr;
    if (choice.overwrite) {
        // The typed text is tried as a label first and as a name second, the latter only when no
        // analysis has it as its label. If neither leads to an analysis of this modality, store
        // ends here, before anything was sent, and there is nothing to undo.
        QString name = m_data->getAnalysisNameByLabel(choice.typedName);
        if (name.isEmpty() && !m_data->getAnalysisLabelByName(choice.typedName).isEmpty())
            name = choice.typedName;
        overwritten = m_data->getAnalysisByModalityAndName(m_modality, name);
        if (!overwritten) {
            *failure = QStringLiteral("the analysis to overwrite is not one of %1").arg(m_modality);
            logImport(Logsink::Warning, QStringLiteral("Import: %1").arg(*failure));
            return false;
        }
        m_analysisName = overwritten->getName();
    } else {
        // For a new analysis the typed text becomes both its name and its label.
        m_analysisName = choice.typedName;
    }

    bool ok = true;
    // After a failure ok stays false and the later loops and blocks are passed over, so that the
    // undo happens in one place at the end.
    for (CLandmark* landmark : landmarkOrder(firstOfEachName(file.landmarks))) {
        if (!ok)
            break;
        const CLandmark* known = knownLandmark(landmark->getName());
        if (known) {
            // The file's object is completed before it is sent; the undo of the update sends the
            // copy loaded from the server earlier, which the merge has not touched.
            keepServerFields(landmark, *known, file.carried.value(landmark));
            auto* original = const_cast<CLandmark*>(known);
            ok = run(QStringLiteral("update of landmark %1").arg(landmark->getName()),
                     [landmark] { return landmark->putToServer(); }, [original] { return original->putToServer(); });
        } else {
            ok = run(QStringLiteral("creation of landmark %1").arg(landmark->getName()),
                     [landmark] { return landmark->postToServer(); },
                     [landmark] { return landmark->deleteDataFromServer(); });
        }
    }
    const std::vector<CMeasurement*> measurements = firstOfEachName(file.measurements);
    // Built from the list without duplicates, so each name stands for the very object that will be
    // sent.
    QMap<QString, CMeasurement*> byName;
    for (CMeasurement* measurement : measurements)
        byName.insert(measurement->getName(), measurement);
    std::vector<CMeasurement*> ordered;
    QSet<QString> visited;
    for (CMeasurement* measurement : measurements)
        placeMeasurement(measurement, byName, visited, ordered);
    for (CMeasurement* measurement : ordered) {
        if (!ok)
            break;
        settleStandardData(measurement, choice);
        const CMeasurement* known = knownMeasurement(measurement->getName());
        if (known) {
            keepServerFields(measurement, *known, file.carried.value(measurement));
            auto* original = const_cast<CMeasurement*>(known);
            ok = run(QStringLiteral("update of measurement %1").arg(measurement->getName()),
                     [measurement] { return measurement->putToServer(); },
                     [original] { return original->putToServer(); });
        } else {
            ok = run(QStringLiteral("creation of measurement %1").arg(measurement->getName()),
                     [measurement] { return measurement->postToServer(); },
                     [measurement] { return measurement->deleteDataFromServer(); });
        }
    }

    // Guidelines after the measurements an arc takes its radius from.
    for (CGuideline* guideline : firstOfEachName(file.guidelines)) {
        if (!ok)
            break;
        const CGuideline* known = knownGuideline(guideline->getName());
        if (known) {
            keepServerFields(guideline, *known, file.carried.value(guideline));
            auto* original = const_cast<CGuideline*>(known);
            ok = run(QStringLiteral("update of guideline %1").arg(guideline->getName()),
                     [guideline] { return guideline->putToServer(); }, [original] { return original->putToServer(); });
        } else {
            ok = run(QStringLiteral("creation of guideline %1").arg(guideline->getName()),
                     [guideline] { return guideline->postToServer(); },
                     [guideline] { return guideline->deleteDataFromServer(); });
        }
    }
    // The analysis last, with its groups and guidelines.
    QStringList guidelineNames;
    // Goes through the first of each name again, so a guideline the file carries twice is listed
    // once in the analysis.
    for (const CGuideline* guideline : firstOfEachName(file.guidelines))
        guidelineNames.append(guideline->getName());
    const QVector<kalvora::SMeasurementsGroup> groups = storedGroups(file.groups);
    std::unique_ptr<CAnalysis> analysis;
    // Declared out here together with the analysis because the steps keep raw pointers to both:
    // they must still exist when undoAll runs below.
    std::unique_ptr<CAnalysis> restore;
    if (ok && !overwritten) {
        analysis = std::make_unique<CAnalysis>(m_client, m_modality, m_analysisName, m_analysisName, true, false);
        analysis->clearGroupsAndGuidelines();
        analysis->setMeasurementGroups(groups);
        analysis->setStoredGuidelineNames(guidelineNames);
        CAnalysis* created = analysis.get();
        ok = run(QStringLiteral("creation of analysis %1").arg(m_analysisName), [created] { return created->postAnalysis(); },
                 [created] { return created->deleteAnalysis(); });
    } else if (ok) {
        analysis = std::make_unique<CAnalysis>(m_client, m_modality, m_analysisName, choice.typedName, file.userAdded,
                                               false);
        analysis->clearGroupsAndGuidelines();
        // The stored groups and names describe what the server has now, the edited ones what it
        // shall have. With G1 on the server and G2 in the file, the stored names are G1 and the
        // new ones G2.
        analysis->setMeasurementGroups(overwritten->getMeasurementGroups());
        analysis->setStoredGuidelineNames(overwritten->getStoredGuidelineNames());
        analysis->setGuidelineNames(guidelineNames);
        analysis->setEditedMeasurementGroups(CAnalysis::editedFrom(groups));
        restore = std::make_unique<CAnalysis>(m_client, m_modality, m_analysisName, overwritten->getLabel(),
                                              overwritten->isUserAdded(), overwritten->isDisused());
        restore->clearGroupsAndGuidelines();
        // The same with the sides exchanged, as the undo starts from the updated state: stored is
        // G2, wanted is G1. Label, user-added and disused flags come from the overwritten
        // analysis.
        restore->setMeasurementGroups(groups);
        restore->setStoredGuidelineNames(guidelineNames);
        restore->setGuidelineNames(overwritten->getStoredGuidelineNames());
        restore->setEditedMeasurementGroups(CAnalysis::editedFrom(overwritten->getMeasurementGroups()));
        CAnalysis* updated = analysis.get();
        CAnalysis* back = restore.get();
        ok = run(QStringLiteral("update of analysis %1").arg(m_analysisName), [updated] { return updated->putAnalysis(true); },
                 [back] { return back->putAnalysis(true); });
        // A step of its own after the update, so that a failure here also takes the update back.
        // If both are done and undone, the analysis is hidden again first and then restored.
        if (ok && overwritten->isDisused()) {
            ok = run(QStringLiteral("showing analysis %1").arg(m_analysisName),
                     [updated] { return updated->updateDisused(false); }, [back] { return back->updateDisused(true); });
        }
    }
    if (!ok) {
        undoAll();
        *failure = m_failure;
        return false;
    }
    // The recorded undo callbacks point to the two analyses that end with this function, so none
    // may stay behind.
    m_done.clear();
    return true;
}

namespace {

using kalvora::COutbox;

QString keptFolder() { return COutbox::folder() + QStringLiteral("/analysisimport"); }

// Appends the step to the "done" list of the held entry, for example "creation of landmark S". The
// list is a record only: sendKept does not skip what it names but runs the import again in full.
void noteStep(const QString& kept, const QString& text)
{
    COutbox::noteHeld(COutbox::eAnalysisImport, kept, [&text](QJsonObject& details) {
        QJsonArray done = details.value(QStringLiteral("done")).toArray();
        done.append(text);
        details.insert(QStringLiteral("done"), done);
    });
}

// Finishes a kept import: the editor's unsettled creates settled, the data
// read again, and the import stored again onto what the server holds.
int sendKept(const COutbox::SItem& item)
{
    // While a save still holds the entry, its own store is at work on the same import, and a
    // second one must not run beside it.
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    if (!client)
        return -1;
    QFile copy(item.path);
    if (!copy.open(QIODevice::ReadOnly))
        return -1;
    exchange::SExchangeFile file;
    QString reason;
    if (exchange::readAnalysisFile(&copy, client, &file, &reason) != exchange::eReadDone) {
        logImport(Logsink::Warning, QStringLiteral("Kept import %1 cannot be read: %2").arg(item.name, reason));
        return -1;
    }
    // Closed before the removal at the end, since some platforms refuse to delete an open file.
    // Until then each early return leaves the copy in place for another try.
    copy.close();
    using kalvora::EDefinitionKind;
    // A create with an unknown outcome may or may not have reached the server. One that stays
    // unchecked stops the import here, because the lookups below could then take an existing
    // definition for a new one.
    for (EDefinitionKind kind : {EDefinitionKind::eLandmark, EDefinitionKind::eGuideline,
                                 EDefinitionKind::eMeasurement, EDefinitionKind::eAnalysis})
        for (const kalvora::SUnsettledDefinition& definition : kalvora::unsettledDefinitions(kind, file.modality))
            if (kalvora::checkUnsettledDefinition(client, definition) == kpquellarclient::CCreateBase::eUnchecked)
                return -1;
    // Loaded only after the creates are settled, so that definitions an earlier try stored are
    // found and updated instead of being created twice.
    CAnalysisData data(client);
    if (data.loadAllAnalysisDataFromServer(false) != 0)
        return -1;
    CAnalysisImport::SChoice choice;
    const QJsonObject chosen = item.details.value(QStringLiteral("choice")).toObject();
    // The keys must match those storeKept writes. A missing one reads as empty text or false.
    choice.typedName = chosen.value(QStringLiteral("typedName")).toString();
    choice.overwrite = chosen.value(QStringLiteral("overwrite")).toBool();
    choice.withStandardData = chosen.value(QStringLiteral("withStandardData")).toBool();
    // The analysis an earlier try created is updated.
    if (!choice.overwrite && data.getAnalysisByModalityAndName(file.modality, choice.typedName))
        choice.overwrite = true;
    CAnalysisImport import(&data, client);
    import.setStepDone([&item](const QString& text) { noteStep(item.name, text); });
    QString failure;
    if (!import.store(file, choice, &failure)) {
        logImport(Logsink::Warning, QStringLiteral("Kept import %1 stopped at %2").arg(item.name, failure));
        return -1;
    }
    QFile::remove(item.path);
    return 0;
}

} // namespace

// The contents must be the bytes that `file` was read from, because a later try parses them afresh
// instead of using the objects here. The copy and the outbox entry are made before the first step
// is sent, so an import broken off midway can be finished by sendKept.
bool CAnalysisImport::storeKept(const QByteArray& contents, exchange::SExchangeFile& file, const SChoice& choice,
                                QString* failure)
{
    registerSender();
    COutbox::SItem item;
    item.kind = COutbox::eAnalysisImport;
    item.name = kpquellarclient::CCreateBase::newAttemptId();
    item.path = keptFolder() + QLatin1Char('/') + item.name + QStringLiteral(".xml");
    // The typed name is stored twice: under "analysis" for the description shown for the entry,
    // under "choice" for repeating the import.
    item.details = QJsonObject {{QStringLiteral("analysis"), choice.typedName},
                                {QStringLiteral("choice"),
                                 QJsonObject {{QStringLiteral("typedName"), choice.typedName},
                                              {QStringLiteral("overwrite"), choice.overwrite},
                                              {QStringLiteral("withStandardData"), choice.withStandardData}}},
                                {QStringLiteral("done"), QJsonArray()}};
    kalvora::CDurableFile copy(item.path);
    // The order matters: the folder must exist before the file can be opened, and only a complete
    // write is committed.
    const bool written = QDir().mkpath(keptFolder()) && copy.open(QIODevice::WriteOnly)
                         && copy.write(contents) == contents.size() && copy.commit();
    if (!written)
        copy.cancelWriting();
    // Failing to keep the import is logged and does not stop it; it then runs without a copy to
    // resume from.
    if (!written || !COutbox::keepHeld(item))
        logImport(Logsink::Warning, QStringLiteral("The import of %1 could not be kept").arg(choice.typedName));
    // Holds a reference to the local item, which is why it is reset right after store returns.
    m_noted = [&item](const QString& text) { noteStep(item.name, text); };
    const bool stored = store(file, choice, failure);
    m_noted = nullptr;
    // The save ended: stored, or every step undone and the user told.
    COutbox::takeHeld(COutbox::eAnalysisImport, item.name);
    QFile::remove(item.path);
    return stored;
}

void CAnalysisImport::registerSender()
{
    // The static makes the registration happen once, however often this is called. It has to be
    // done in each run of the program before a kept import left by an earlier one can be sent, not
    // only when a new import is stored.
    static const bool registered = COutbox::setSender(
        COutbox::eAnalysisImport,
        COutbox::SSender {&sendKept,
                          [](const COutbox::SItem& item) {
                              return describe(item.details.value(QStringLiteral("analysis")).toString());
                          },
                          {}, {}, {}});
    Q_UNUSED(registered)
}

QString CAnalysisImport::describe(const QString& analysis) { return kalvora::msg("Import of analysis %1").arg(analysis); }

} // namespace formulary
