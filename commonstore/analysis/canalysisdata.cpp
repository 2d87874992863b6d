/*
 * Keeps the registry of analyses, landmarks, guidelines and measurements per modality, with the
 * formulas and the simulation landmark lists beside it. A full load clears the registry, waits for
 * one reply per kind of definition and builds owned objects from the records; formulas and
 * simulation lists are only requested then and arrive later by signal. The load by modality
 * fetches a list of bare definitions and has each one load itself. Queries hand out pointers the
 * registry still owns, so a reload or clear() ends their life. The landmark queries follow formula
 * parameters from one definition to the next.
 */
#include "canalysisdata.h"

#include "chttpclient.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "logsink.h"
#include "requestsupport.h"
#include "zezedor/canalysiscodes.h"
#include "zezedor/cgetanalysesbyallmodalities.h"
#include "zezedor/cgetanalysesp2.h"
#include "zezedor/cgetformulas.h"
#include "zezedor/cgetguidelinesbyallmodalities.h"
#include "zezedor/cgetguidelinesp2.h"
#include "zezedor/cgetlandmarksbyallmodalities.h"
#include "zezedor/cgetlandmarksp2.h"
#include "zezedor/cgetlandmarksp4.h"
#include "zezedor/cgetmeasurementsbyallmodalities.h"
#include "zezedor/cgetmeasurementsp2.h"
#include "zezedor/cgetrecordsetmodalitiesp2.h"
#include "zezedor/creplyjson.h"
#include "zezedor/sanalysisinfo.h"
#include "zezedor/slandmarkinfo.h"

#ifdef KALVORA_FORMULARY_EDITOR
#include "zezedor/cgetraces.h"

#include <algorithm>
#endif

#include <QJsonArray>

namespace kalvora {

using namespace kpquellarclient::zezedor;

namespace {
// The two values of SFormulaParam::kind that the landmark walks below act on. A parameter of
// another kind is passed over without an error.
const QString kLandmarkKind = QStringLiteral("landmark");
const QString kMeasurementKind = QStringLiteral("measurement");

const char* const kMain = "Main";

#ifndef KALVORA_FORMULARY_EDITOR
void logLoad(Logsink::Level level, const char* suffix)
{
    Logsink::GetInstance().Log(kMain, level, QStringLiteral("loadAllAnalysisDataFromServer()") + QLatin1String(suffix));
}

// A step's line with the step's result in its place.
void logLoad(Logsink::Level level, const char* suffix, int result)
{
    // The suffix has to contain %1, which arg() replaces by the result: "landmarks(%1)" with -1 is
    // logged as "landmarks(-1)".
    Logsink::GetInstance().Log(kMain, level,
                               QStringLiteral("loadAllAnalysisDataFromServer()") + QString::fromLatin1(suffix).arg(result));
}
#endif

// Deletes every definition of every modality; a modify may have put one
// object in several places, and it is deleted once.
template <typename Definitions>
void deleteByModality(QMap<QString, Definitions>& byModality)
{
    // The set is what removes the repeats: an object listed under two names or two modalities
    // enters it once. It holds QObject pointers, so one set type serves every kind of definition,
    // and deletion goes through the virtual destructor.
    QSet<QObject*> objects;
    for (const Definitions& definitions : qAsConst(byModality)) {
        for (auto* definition : definitions)
            objects.insert(definition);
    }
    qDeleteAll(objects);
    // The maps still hold the deleted pointers at this point, so they are emptied before anything
    // can look a definition up.
    byModality.clear();
}

// Puts `definition` in the place of `name`; the one there is deleted.
template <typename Definition>
void putByName(QMap<QString, Definition*>& map, const QString& name, Definition* definition)
{
    // A name not yet in the map gives nullptr, and deleting that does nothing. The new definition
    // must not be the object already stored under the name, because that one is gone before the
    // insert.
    delete map.value(name, nullptr);
    map.insert(name, definition);
}

// constFind is used instead of operator[], so asking for an unknown modality does not add an empty
// entry to the registry. An unknown modality and an unknown name both give nullptr.
template <typename Definition>
Definition* findByName(const QMap<QString, QMap<QString, Definition*>>& byModality, const QString& modality,
                       const QString& name)
{
    const auto it = byModality.constFind(modality);
    return it == byModality.constEnd() ? nullptr : it.value().value(name, nullptr);
}

// The first definition of the modality's list with that name.
template <typename Definition>
Definition* findByName(const QMap<QString, QList<Definition*>>& byModality, const QString& modality,
                       const QString& name)
{
    const auto it = byModality.constFind(modality);
    if (it == byModality.constEnd())
        return nullptr;
    for (Definition* definition : it.value()) {
        if (definition && definition->getName() == name)
            return definition;
    }
    return nullptr;
}

// Adds full records per modality; a later record takes the name's place.
// `names`, when given, gets every record's name in order.
template <typename Definition, typename Info>
void addRecords(kprestclient::CHttpClient* client, const QVector<QPair<QString, Info>>& records,
                QMap<QString, QMap<QString, Definition*>>& byModality, QMap<QString, QStringList>* names)
{
    // With records A, B, A the map ends up with two definitions, the second A having replaced and
    // deleted the first, while `names` gets A, B, A.
    for (const auto& record : records) {
        const Info& info = record.second;
        auto* definition = new Definition(client, record.first, info.name, info.label, info.userAdded);
        if (names)
            (*names)[record.first].append(info.name);
        // The constructor sets only name, label and the user-added flag; the rest of the record
        // comes in here, before the definition can be found in the map.
        definition->setFromReply(info);
        putByName(byModality[record.first], info.name, definition);
    }
}

// Replaces the definitions of `modality` by bare ones of the listed items;
// `names`, when given, becomes the items' names in order.
template <typename Definition, typename Items>
void replaceListed(kprestclient::CHttpClient* client, const QString& modality, const Items& items,
                   QMap<QString, QMap<QString, Definition*>>& byModality, QStringList* names)
{
    // take() removes the modality's entry before its objects are deleted, so no deleted pointer
    // stays reachable. The operator[] below then makes a fresh entry, which means that an empty
    // list leaves the modality present but without definitions.
    qDeleteAll(byModality.take(modality));
    QMap<QString, Definition*>& map = byModality[modality];
    if (names)
        names->clear();
    for (const auto& item : items) {
        // A bare definition knows its modality, name, label and user-added flag. Its other fields
        // keep their defaults until it loads itself from the server.
        putByName(map, item.name, new Definition(client, modality, item.name, item.label, item.userAdded));
        if (names)
            names->append(item.name);
    }
}

// Listed items of `modality` replace its definitions, in list order.
template <typename Definition, typename Items>
void replaceListed(kprestclient::CHttpClient* client, const QString& modality, const Items& items,
                   QMap<QString, QList<Definition*>>& byModality)
{
    // Here too the entry leaves the map before its objects are deleted. Unlike the map version
    // above, the list keeps two items of the same name as two definitions, and findByName then
    // returns the first.
    qDeleteAll(byModality.take(modality));
    QList<Definition*>& list = byModality[modality];
    for (const auto& item : items)
        list.append(new Definition(client, modality, item.name, item.label, item.userAdded));
}

#ifndef KALVORA_FORMULARY_EDITOR
void appendNew(QVector<QString>& result, const QString& name)
{
    // Keeps the order of first appearance. The search is linear, so the cost grows with the length
    // of the result.
    if (!result.contains(name))
        result.append(name);
}
#endif
} // namespace

CAnalysisData::CAnalysisData(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CAnalysisData::~CAnalysisData()
{
    // The requests are given up first, so that no reply is taken in while the registry is being
    // torn down. clearDefinitions() is called instead of clear() because clear() would also set
    // the load state.
    releaseLater(m_formulaRequest, this);
    releaseLater(m_simulationRequest, this);
    clearDefinitions();
}

// --- contents -------------------------------------------------------------

void CAnalysisData::clear()
{
    // Formulas and simulation landmark lists are not touched here. Each of them is replaced as a
    // whole when its next reply arrives, so until then the queries still answer from the previous
    // one.
    m_modalities.clear();
    clearDefinitions();
#ifndef KALVORA_FORMULARY_EDITOR
    m_landmarkNames.clear();
#endif
    setState(eNotLoaded, true);
}

void CAnalysisData::clearDefinitions()
{
    deleteByModality(m_analyses);
    deleteByModality(m_measurements);
    deleteByModality(m_guidelines);
    deleteByModality(m_landmarks);
#ifdef KALVORA_FORMULARY_EDITOR
    // The label lookups are filled from the same records as the definitions, so they have to go
    // with them; otherwise they would name definitions that no longer exist.
    clearLabels();
#endif
}

void CAnalysisData::takeModalitiesReply(const QJsonObject& root)
{
    // The list is built aside and assigned at the end, replacing the old one. A reply without a
    // "modalities" array gives an empty list, and an entry without a name gives an empty string.
    QStringList names;
    const QJsonArray modalities = root.value(QStringLiteral("modalities")).toArray();
    for (const QJsonValue& entry : modalities)
        names.append(entry.toObject().value(QStringLiteral("name")).toString());
    m_modalities = names;
}

void CAnalysisData::takeAnalysesReply(const QJsonObject& root)
{
    // The records are added to what the registry already holds. Nothing is cleared on this path,
    // which also goes for the landmark, guideline and measurement replies below.
    addAnalyses(CReplyJson::byAllModalities<SAnalysisInfo>(root, QStringLiteral("analyses")));
}

void CAnalysisData::takeLandmarksReply(const QJsonObject& root)
{
    addLandmarks(CReplyJson::byAllModalities<SLandmarkInfo>(root, QStringLiteral("landmarks")));
}

void CAnalysisData::takeGuidelinesReply(const QJsonObject& root)
{
    addGuidelines(CReplyJson::byAllModalities<SGuidelineInfo>(root, QStringLiteral("guidelines")));
}

void CAnalysisData::takeMeasurementsReply(const QJsonObject& root)
{
    addMeasurements(CReplyJson::byAllModalities<SMeasurementInfo>(root, QStringLiteral("measurements")));
}

void CAnalysisData::takeFormulasReply(const QJsonObject& root)
{
    QVector<CFormula> formulas;
    const QJsonArray items = root.value(QStringLiteral("formulas")).toArray();
    for (const QJsonValue& item : items)
        formulas.append(formulaFromJson(item.toObject()));
    // Formulas are replaced as a whole, not added, so a reply with an empty or absent "formulas"
    // array leaves none.
    setFormulas(formulas);
}

void CAnalysisData::takeSimulationLandmarksReply(const QJsonObject& root)
{
    setSimulationLandmarks(CReplyJson::records<SSimulationLandmarkItem>(root.value(QStringLiteral("landmarks"))));
}

void CAnalysisData::addAnalyses(const QVector<QPair<QString, SAnalysisInfo>>& records)
{
    for (const auto& record : records) {
        const SAnalysisInfo& info = record.second;
#ifdef KALVORA_FORMULARY_EDITOR
        // The editor keeps disused analyses, with their groups as edited and as stored.
        auto* analysis = new CAnalysis(getHttpClient(), record.first, info.name, info.label, info.userAdded,
                                       info.disused);
        // Fills the groups in their plain display form. The two setters further down replace them
        // with the fuller editor form, so they have to come after this call.
        analysis->setFromReply(info);
        QVector<SMeasurementsGroup> stored;
        QVector<SEditedMeasurementsGroup> edited;
        for (const auto& groupInfo : info.measurementGroups) {
            SMeasurementsGroup group;
            group.name = groupInfo.name;
            // Groups of the same name are merged on the edited side only. For groups A, B, A the
            // stored list has three entries and the edited list two, where the edited A holds the
            // measurement names of both its parts in order.
            auto it = std::find_if(edited.begin(), edited.end(),
                                   [&](const SEditedMeasurementsGroup& e) { return e.name == groupInfo.name; });
            if (it == edited.end()) {
                edited.append(SEditedMeasurementsGroup{groupInfo.name, {}, {}});
                // append() may move the vector's memory, which would leave the old iterator
                // dangling, so it is taken anew. Nothing is appended to `edited` while the loop
                // below uses it.
                it = edited.end() - 1;
            }
            for (const auto& entry : groupInfo.measurements) {
                SMeasurementsGroupItem item;
                item.name = entry.name;
                item.label = entry.label;
                item.userAdded = entry.userAdded;
                item.displayedOrder = entry.displayedOrder;
                // The display information is kept as received and is also read into the item's own
                // fields by the next call.
                item.displayInfo = entry.displayInfo;
                item.readDisplayInfo(entry.displayInfo);
                group.measurements.append(item);
                it->measurementNames.append(entry.name);
            }
            stored.append(group);
        }
        // Stored and edited groups start out with the same content. putAnalysis() later works out
        // the changes from the difference between the two, so both have to be set from the same
        // record.
        analysis->setMeasurementGroups(stored);
        analysis->setEditedMeasurementGroups(edited);
        analysis->setStoredGuidelineNames(analysis->getGuidelineNames());
        // The label lookups span all modalities. When two records share a label, the later one
        // takes the entry, even if they belong to different modalities.
        m_analysisNameByLabel.insert(info.label, info.name);
        m_analysisLabelByName.insert(info.name, info.label);
#else
        // Outside the editor a disused analysis never becomes an object, so the queries cannot
        // return one that came with this reply.
        if (info.disused)
            continue;
        auto* analysis = new CAnalysis(getHttpClient(), record.first, info.name, info.label, info.userAdded, false);
        analysis->setFromReply(info);
        analysis->setDisused(false);
#endif
        // Analyses are kept in a list in reply order and duplicates are not removed; a lookup by
        // name finds the first one.
        m_analyses[record.first].append(analysis);
    }
}

void CAnalysisData::addLandmarks(const QVector<QPair<QString, SLandmarkInfo>>& records)
{
#ifdef KALVORA_FORMULARY_EDITOR
    for (const auto& record : records) {
        const SLandmarkInfo& info = record.second;
        auto* landmark = new CLandmark(getHttpClient(), record.first, info.name, info.label, info.userAdded);
        landmark->setFromReply(info);
        // Description and using analyses are set apart from setFromReply because only the editor
        // build needs them in the registry.
        landmark->setDescription(info.description);
        landmark->setUsingAnalysisList(info.usingAnalysisList.toVector());
        m_landmarks[record.first].append(landmark);
        m_landmarkNameByLabel.insert(info.label, info.name);
        m_landmarkLabelByName.insert(info.name, info.label);
    }
#else
    // m_landmarkNames keeps the names in reply order, which the landmark map cannot do because it
    // is sorted by name.
    addRecords(getHttpClient(), records, m_landmarks, &m_landmarkNames);
#endif
}

void CAnalysisData::addGuidelines(const QVector<QPair<QString, SGuidelineInfo>>& records)
{
    addRecords(getHttpClient(), records, m_guidelines, nullptr);
#ifdef KALVORA_FORMULARY_EDITOR
    for (const auto& record : records) {
        m_guidelineNameByLabel.insert(record.second.label, record.second.name);
        m_guidelineLabelByName.insert(record.second.name, record.second.label);
        // The definition is looked up again because addRecords may have replaced it. If a name
        // comes twice, both rounds reach the surviving object and the later record sets the final
        // values, in line with the rest of its fields.
        if (CGuideline* guideline = findByName(m_guidelines, record.first, record.second.name)) {
            guideline->setDescription(record.second.description);
            guideline->setDescriptionImage(descriptionImageFromBytes(record.second.descriptionImage));
            guideline->setUsingAnalysisList(record.second.usingAnalysisList.toVector());
        }
    }
#endif
}

void CAnalysisData::addMeasurements(const QVector<QPair<QString, SMeasurementInfo>>& records)
{
    addRecords(getHttpClient(), records, m_measurements, nullptr);
#ifdef KALVORA_FORMULARY_EDITOR
    for (const auto& record : records) {
        m_measurementNameByLabel.insert(record.second.label, record.second.name);
        m_measurementLabelByName.insert(record.second.name, record.second.label);
        if (CMeasurement* measurement = findByName(m_measurements, record.first, record.second.name)) {
            measurement->setShortName(record.second.shortName);
            measurement->setUsingAnalysisList(record.second.usingAnalysisList.toVector());
        }
    }
#endif
}

void CAnalysisData::setFormulas(const QVector<CFormula>& formulas)
{
    // Copies six fields of each formula one by one. A field added to CFormula does not reach the
    // registry until it is copied here as well.
    m_formulas.clear();
    for (const CFormula& formula : formulas) {
        CFormula copy;
        copy.setName(formula.getName());
        copy.setFuncName(formula.getFuncName());
        copy.setInputNum(formula.getInputNum());
        copy.setInputType(formula.getInputType());
        copy.setOutputType(formula.getOutputType());
        copy.setOutputUnitType(formula.getOutputUnitType());
        m_formulas.append(copy);
    }
}

void CAnalysisData::setSimulationLandmarks(const QVector<SSimulationLandmarkItem>& items)
{
    // Groups the flat reply by simulation and keeps the order within each one. Items (s1, A), (s2,
    // B), (s1, C) become s1 with A, C and s2 with B. The finished map replaces the old one, so a
    // simulation missing from the reply loses its list.
    QMap<QString, QVector<QString>> lists;
    for (const SSimulationLandmarkItem& item : items)
        lists[item.simulationName].append(item.name);
    m_simulationLandmarks = lists;
}

// --- loading --------------------------------------------------------------

#ifdef KALVORA_FORMULARY_EDITOR
// The editor's load stops at the first step that fails and keeps what came
// before; the load state is left alone.
int CAnalysisData::loadAllAnalysisDataFromServer(bool bForced)
{
    const auto log = [](Logsink::Level level, const char* suffix) {
        Logsink::GetInstance().Log("Formulary", level,
                                   QStringLiteral("loadAllAnalysisDataFromServer()") + QLatin1String(suffix));
    };
    // A registry that is loading or loaded is refused with -1 and stays unchanged. bForced skips
    // this check and goes on to clear and load again.
    if ((getState() == eLoading || getState() == eLoaded) && !bForced) {
        log(Logsink::Info, " : Should call clear() before loading or set bForced VTRUE.");
        return -1;
    }
    clear();
    const int modalities = loadAnalysisModalitiesFromServer();
    for (const QString& modality : qAsConst(m_modalities)) {
        m_landmarks[modality];
        m_guidelines[modality];
        m_measurements[modality];
        m_analyses[modality];
    }
    if (modalities != 0) {
        log(Logsink::Warning, " : Failed to retrieve analysis modalities. Stop proceeding.");
        return -1;
    }
    // The modality list goes on without this entry; removeOne() does nothing when the server did
    // not send it.
    m_modalities.removeOne(QStringLiteral("ModelPhoto"));
    if (loadAllAnalyses() != 0) {
        log(Logsink::Warning, " : Failed to retrieve analyses. Stop proceeding.");
        return -1;
    }
    if (loadAllLandmarks() != 0) {
        log(Logsink::Warning, " : Failed to retrieve landmarks. Stop proceeding.");
        return -1;
    }
    if (loadAllGuidelines() != 0) {
        log(Logsink::Warning, " : Failed to retrieve guidelines. Stop proceeding.");
        return -1;
    }
    if (loadAllMeasurements() != 0) {
        log(Logsink::Warning, " : Failed to retrieve measurements). Stop proceeding.");
        return -1;
    }
    // This step and the simulation lists below only send their request. A 0 means that it went
    // out, so the data may still be missing when the function returns, and a failed reply is
    // logged later by its handler.
    if (loadFormulasFromServer() != 0) {
        log(Logsink::Warning, " : Failed to retrieve formulas. Stop proceeding.");
        return -1;
    }
    if (loadLandmarkListBySimulationFromServer(eAll) != 0) {
        log(Logsink::Warning, " : Failed to retrieve simulation landmark lists. Stop proceeding.");
        return -1;
    }
    if (loadRacesFromServer() != 0) {
        log(Logsink::Warning, " : Failed to retrieve races. Stop proceeding.");
        return -1;
    }
    return 0;
}

int CAnalysisData::loadRacesFromServer()
{
    // Unlike the two steps before it, this one waits for the reply, and the races are replaced
    // only when it came without an error.
    return runBlockingStep(new CGetRaces(getHttpClient()), QStringLiteral("CGetRaces"),
                           [this](const CGetRaces& request) { m_raceInfos = request.races; });
}

void CAnalysisData::clearAnalyses()
{
    // Definitions and their two label lookups are dropped together, because the lookups are filled
    // again from the same reply. The three functions after this one do the same for their own
    // kind.
    deleteByModality(m_analyses);
    m_analysisNameByLabel.clear();
    m_analysisLabelByName.clear();
}

void CAnalysisData::clearLandmarks()
{
    deleteByModality(m_landmarks);
    m_landmarkNameByLabel.clear();
    m_landmarkLabelByName.clear();
}

void CAnalysisData::clearGuidelines()
{
    deleteByModality(m_guidelines);
    m_guidelineNameByLabel.clear();
    m_guidelineLabelByName.clear();
}

void CAnalysisData::clearMeasurements()
{
    deleteByModality(m_measurements);
    m_measurementNameByLabel.clear();
    m_measurementLabelByName.clear();
}

void CAnalysisData::clearLabels()
{
    // The braces form an initializer list of pointers to one map type, so name-by-label and
    // label-by-name maps can share the loop. A new lookup map has to be entered here, or clear()
    // will leave its old labels behind.
    for (auto* map : {&m_landmarkNameByLabel, &m_measurementNameByLabel, &m_guidelineNameByLabel,
                      &m_analysisNameByLabel, &m_landmarkLabelByName, &m_measurementLabelByName,
                      &m_guidelineLabelByName, &m_analysisLabelByName})
        map->clear();
}
#else
int CAnalysisData::loadAllAnalysisDataFromServer(bool bForced)
{
    if ((getState() == eLoading || getState() == eLoaded) && !bForced) {
        logLoad(Logsink::Info, " : Should call clear() before loading or set bForced VTRUE.");
        return -1;
    }
    // Sets the state to not loaded. If the modalities then fail, the function returns with that
    // state, because eLoading is set only after they have arrived.
    clear();
    if (loadAnalysisModalitiesFromServer() != 0) {
        logLoad(Logsink::Warning, " : Failed to retrieve analysis modalities. Stop proceeding.");
        return -1;
    }
    setState(eLoading, true);

    // The four kinds of definition are all tried even if one fails, so a single run logs every
    // kind that is failing. The flag remembers the failure for the check further down.
    bool complete = true;
    if (loadAllAnalyses() != 0) {
        logLoad(Logsink::Warning, " : Failed to retrieve analyses. Stop proceeding.");
        complete = false;
    }
    const int landmarkResult = loadAllLandmarks();
    if (landmarkResult != 0) {
        logLoad(Logsink::Warning, " : Failed to retrieve landmarks(%1). Stop proceeding.", landmarkResult);
        complete = false;
    }
    const int guidelineResult = loadAllGuidelines();
    if (guidelineResult != 0) {
        logLoad(Logsink::Warning, " : Failed to retrieve guidelines(%1). Stop proceeding.", guidelineResult);
        complete = false;
    }
    const int measurementResult = loadAllMeasurements();
    if (measurementResult != 0) {
        logLoad(Logsink::Warning, " : Failed to retrieve measurements(%1). Stop proceeding.", measurementResult);
        complete = false;
    }
    // A 0 here says that the request was sent, not that formulas have arrived; the reply is
    // handled by slotFormulaDataArrived. Only a failed send stops the load at this point, and the
    // same holds for the simulation lists below.
    if (loadFormulasFromServer() != 0) {
        logLoad(Logsink::Warning, " : Failed to retrieve formulas. Stop proceeding.");
        // clear() also puts the state back from eLoading to eNotLoaded. Without it the check at
        // the top would refuse the next load that is not forced.
        clear();
        return -1;
    }
    if (loadLandmarkListBySimulationFromServer(eAll) != 0) {
        logLoad(Logsink::Warning, " : Failed to retrieve simulation landmark lists. Stop proceeding.");
        clear();
        return -1;
    }
    if (!complete) {
        // A registry missing a kind of definition is not a loaded one.
        clear();
        return -1;
    }
    // Set last, so that code reacting to the state finds all four kinds of definition in the
    // registry. Formulas and simulation lists may still be on their way.
    setState(eLoaded, true);
    return 0;
}
#endif

// Sends a request and waits for its outcome. onReply gets the request with its reply only when
// there was no error; a failure is logged here under `name`. The result is 0 only for a good reply
// as far as wait.result() reports it, and -1 when the request was not sent or timed out. Callers
// therefore change the registry inside onReply and just pass the number on.
template <typename Request, typename Handler>
int CAnalysisData::runBlockingStep(Request* request, const QString& name, Handler onReply)
{
    const SServerWait wait = CBlockingCall::wait(request, CWaits::list(), [] {}, [&](bool bNoError, int networkError, int errorCode) {
        if (bNoError)
            onReply(*request);
        else
            Logsink::GetInstance().Log(kMain, Logsink::Info, requestFailureLine(name, networkError, errorCode));
    });
    // Checked before the timeout, because a request that was not sent has nothing to wait for.
    if (!wait.sent)
        return -1;
    if (wait.timedOut()) {
        Logsink::GetInstance().Log(kMain, Logsink::Debug, name + QStringLiteral(" : Not responding"));
        return -1;
    }
    return wait.result();
}

int CAnalysisData::loadAnalysisModalitiesFromServer()
{
    return runBlockingStep(new CGetRecordsetModalitiesP2(getHttpClient()), QStringLiteral("CGetRecordsetModalitiesP2"),
                           [this](const CGetRecordsetModalitiesP2& request) {
                               // Clearing happens inside the handler, so a failed request leaves
                               // the known modalities in place.
                               m_modalities.clear();
                               for (const auto& modality : request.modalities)
                                   m_modalities.append(modality.name);
                           });
}

int CAnalysisData::loadAllAnalyses()
{
    return runBlockingStep(new CGetAnalysesByAllModalities(getHttpClient()),
                           QStringLiteral("CGetAnalysesByAllModalities"),
                           [this](const CGetAnalysesByAllModalities& request) {
#ifdef KALVORA_FORMULARY_EDITOR
                               // The old analyses are deleted only once the new ones are here, so
                               // a failed reload keeps the registry usable. The signal follows
                               // after both steps, when pointers to the old objects are already
                               // invalid; receivers have to fetch the analyses again.
                               clearAnalyses();
                               addAnalyses(request.analyses);
                               emit signalAnalysesUpdated();
#else
                               // Adds without clearing and relies on the clear() at the start of
                               // the full load. On a filled registry this would put every analysis
                               // into its list a second time.
                               addAnalyses(request.analyses);
#endif
                           });
}

int CAnalysisData::loadAllLandmarks()
{
    return runBlockingStep(new CGetLandmarksByAllModalities(getHttpClient()),
                           QStringLiteral("CGetLandmarksByAllModalities"),
                           [this](const CGetLandmarksByAllModalities& request) {
#ifdef KALVORA_FORMULARY_EDITOR
                               clearLandmarks();
                               addLandmarks(request.landmarks);
                               emit signalLandmarksUpdated();
#else
                               // As with the analyses, the full load has to have cleared the
                               // registry. A repeated reply would replace the landmarks by name
                               // but append their names to m_landmarkNames once more.
                               addLandmarks(request.landmarks);
#endif
                           });
}

int CAnalysisData::loadAllGuidelines()
{
    return runBlockingStep(new CGetGuidelinesByAllModalities(getHttpClient()),
                           QStringLiteral("CGetGuidelinesByAllModalities"),
                           [this](const CGetGuidelinesByAllModalities& request) {
#ifdef KALVORA_FORMULARY_EDITOR
                               clearGuidelines();
                               // Guidelines are added after clearGuidelines() has also emptied
                               // their label lookups, so a label that was renamed on the server
                               // does not survive the reload.
                               addGuidelines(request.guidelines);
                               emit signalGuidelinesUpdated();
#else
                               addGuidelines(request.guidelines);
#endif
                           });
}

int CAnalysisData::loadAllMeasurements()
{
    return runBlockingStep(new CGetMeasurementsByAllModalities(getHttpClient()),
                           QStringLiteral("CGetMeasurementsByAllModalities"),
                           [this](const CGetMeasurementsByAllModalities& request) {
#ifdef KALVORA_FORMULARY_EDITOR
                               clearMeasurements();
                               addMeasurements(request.measurements);
                               emit signalMeasurementsUpdated();
#else
                               addMeasurements(request.measurements);
#endif
                           });
}

int CAnalysisData::loadFormulasFromServer()
{
    releaseLater(m_formulaRequest, this); // a newer list supersedes one still on its way
    m_formulaRequest = new CGetFormulas(getHttpClient());
    // Connected before sending, so that the finished signal has a receiver whenever it comes.
    connect(m_formulaRequest, &kpquellarclient::CApiBase::signalFinished, this, &CAnalysisData::slotFormulaDataArrived);
    if (m_formulaRequest->send() != 0) {
        delete m_formulaRequest;
        m_formulaRequest = nullptr;
        return -1;
    }
    return 0;
}

void CAnalysisData::slotFormulaDataArrived(bool bNoError)
{
    // The reply of a superseded request is ignored: only the request now held in m_formulaRequest
    // may change the formulas. A direct call without a sender is ignored too, as sender() is then
    // null.
    auto* request = qobject_cast<CGetFormulas*>(sender());
    if (!request || request != m_formulaRequest)
        return;
    if (bNoError) {
        setFormulas(request->formulas);
    } else {
        // A failed request leaves the formulas of an earlier reply in place.
        Logsink::GetInstance().Log(kMain, Logsink::Info,
                                   requestFailureLine(QStringLiteral("CGetFormulas"), request->getNetworkError(),
                                                      request->getErrorCode()));
    }
    // Released instead of deleted at once, because the request is the sender of the signal still
    // being handled. It comes last, as the code above still reads the request.
    releaseLater(m_formulaRequest, this);
}

int CAnalysisData::loadLandmarkListBySimulationFromServer(ESimulationName simulationName)
{
    // Only one simulation request is current, whatever simulation it asks for. Asking for a second
    // one before the first has answered gives up the first.
    releaseLater(m_simulationRequest, this);
    auto* request = new CGetLandmarksP4(getHttpClient());
    request->simulationName = simulationName;
    // The request is compared before it is used, so a superseded one is left alone. `this` is the
    // context object of the connection, so Qt drops the connection when the registry is destroyed.
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, [this, request](bool bNoError) {
        if (request != m_simulationRequest)
            return;
        if (bNoError) {
            setSimulationLandmarks(request->landmarks);
        } else {
            Logsink::GetInstance().Log(kMain, Logsink::Info,
                                       requestFailureLine(QStringLiteral("CGetLandmarksP4"), request->getNetworkError(),
                                                          request->getErrorCode()));
        }
        releaseLater(m_simulationRequest, this);
    });
    if (request->send() != 0) {
        // The connection goes away with the request, and m_simulationRequest was not set to it
        // yet.
        delete request;
        return -1;
    }
    m_simulationRequest = request;
    return 0;
}

// Per-modality reload: the list of one modality, then each definition loads itself.

int CAnalysisData::loadAnalysisListByModalityFromServer(const QString& modality)
{
    auto* request = new CGetAnalysesP2(getHttpClient());
    request->modalityIndex = CAnalysisCodes::modalityIndex(modality);
    // The handler borrows `modality` by reference, so it must not be kept beyond this call. The
    // other list loads below do the same.
    return runBlockingStep(request, QStringLiteral("CGetAnalysesP2"), [this, &modality](const CGetAnalysesP2& reply) {
        // The old analyses are deleted only when the new list has arrived; on an error the
        // modality keeps what it had.
        QList<CAnalysis*> old = m_analyses.take(modality);
        qDeleteAll(old);
        QList<CAnalysis*>& list = m_analyses[modality];
        // Disused items are left out, so with items A, B (disused), C the list becomes A, C.
        for (const SAnalysisItem& item : reply.analyses) {
            if (!item.disused)
                list.append(new CAnalysis(getHttpClient(), modality, item.name, item.label, item.userAdded, false));
        }
    });
}

int CAnalysisData::loadLandmarkListByModalityFromServer(const QString& modality)
{
    auto* request = new CGetLandmarksP2(getHttpClient());
    request->modalityIndex = CAnalysisCodes::modalityIndex(modality);
    return runBlockingStep(request, QStringLiteral("CGetLandmarksP2"), [this, &modality](const CGetLandmarksP2& reply) {
#ifdef KALVORA_FORMULARY_EDITOR
        replaceListed(getHttpClient(), modality, reply.landmarks, m_landmarks);
#else
        // m_landmarkNames[modality] is rewritten together with the definitions, so
        // getLandmarkNames() follows the new list and its order.
        replaceListed(getHttpClient(), modality, reply.landmarks, m_landmarks, &m_landmarkNames[modality]);
#endif
    });
}

int CAnalysisData::loadGuidelineListByModalityFromServer(const QString& modality)
{
    auto* request = new CGetGuidelinesP2(getHttpClient());
    request->modalityIndex = CAnalysisCodes::modalityIndex(modality);
    return runBlockingStep(request, QStringLiteral("CGetGuidelinesP2"), [this, &modality](const CGetGuidelinesP2& reply) {
        // No name list is passed, since the order of guidelines is not kept apart from the map.
        replaceListed(getHttpClient(), modality, reply.guidelines, m_guidelines, nullptr);
    });
}

int CAnalysisData::loadMeasurementListByModalityFromServer(const QString& modality)
{
    auto* request = new CGetMeasurementsP2(getHttpClient());
    request->modalityIndex = CAnalysisCodes::modalityIndex(modality);
    request->searchJson = false;
    return runBlockingStep(request, QStringLiteral("CGetMeasurementsP2"),
                           [this, &modality](const CGetMeasurementsP2& reply) {
                               replaceListed(getHttpClient(), modality, reply.measurements, m_measurements, nullptr);
                           });
}

namespace {
template <typename Objects>
int loadEach(const Objects& objects, const QString& modality, const char* operation, const char* dataMessage)
{
    // Starts the load of each definition and stops at the first one that cannot be sent. A 0 means
    // that every request went out, or that there was nothing to load; whether the data came is
    // seen later in the state of each definition. Definitions after a failed one stay bare.
    int result = 0;
    for (auto* object : objects) {
        result = object->loadDataFromServer(modality, object->getName());
        if (result != 0) {
            // Both values go into one arg() call, so a "%2" inside the modality is left as it is.
            Logsink::GetInstance().Log(kMain, Logsink::Warning,
                                       (QLatin1String(operation) + QLatin1String(dataMessage)).arg(modality, object->getName()));
            break;
        }
    }
    return result;
}

int listFailed(const char* operation, const char* listMessage, const QString& modality)
{
    // Returns -1 every time, so that a caller can log and leave in one statement.
    Logsink::GetInstance().Log(kMain, Logsink::Warning,
                               (QLatin1String(operation) + QLatin1String(listMessage)).arg(modality));
    return -1;
}
} // namespace

int CAnalysisData::loadAnalysesByModality(const QString& modality)
{
    // The list has to come first: it creates the definitions that loadEach then asks to load
    // themselves. If it fails, the previous definitions remain and none of them is reloaded.
    if (loadAnalysisListByModalityFromServer(modality) != 0)
        return listFailed("loadAnalysesByModality()", " : Failed to retrieve analysis list(%1). Stop proceeding.", modality);
    // value() gives loadEach a container of its own, so the loop does not run over the registry's
    // list. The definitions in it are still the registry's objects.
    return loadEach(m_analyses.value(modality), modality, "loadAnalysesByModality()",
                    " : Failed to retrieve analysis data (%1) (%2). Stop proceeding.");
}

int CAnalysisData::loadLandmarksByModality(const QString& modality)
{
    if (loadLandmarkListByModalityFromServer(modality) != 0)
        return listFailed("loadLandmarksByModality()", " : Failed to retrieve landmark list(%1). Stop proceeding.", modality);
    // Depending on the build this is a list or a map; iterating a QMap yields its values, so
    // loadEach works with both.
    return loadEach(m_landmarks.value(modality), modality, "loadLandmarksByModality()",
                    " : Failed to retrieve landmark data (%1) (%2). Stop proceeding.");
}

int CAnalysisData::loadGuidelinesByModality(const QString& modality)
{
    if (loadGuidelineListByModalityFromServer(modality) != 0)
        return listFailed("loadGuidelinesByModality()", " : Failed to retrieve guideline list(%1). Stop proceeding.", modality);
    return loadEach(m_guidelines.value(modality), modality, "loadGuidelinesByModality()",
                    " : Failed to retrieve guideline data (%1) (%2). Stop proceeding.");
}

int CAnalysisData::loadMeasurementsByModality(const QString& modality)
{
    if (loadMeasurementListByModalityFromServer(modality) != 0)
        return listFailed("loadMeasurementsByModality()", " : Failed to retrieve measurement list(%1). Stop proceeding.",
                          modality);
    return loadEach(m_measurements.value(modality), modality, "loadMeasurementsByModality()",
                    " : Failed to retrieve measurement data (%1) (%2). Stop proceeding.");
}

// --- queries --------------------------------------------------------------

QStringList CAnalysisData::getAnalysisModalities() const
{
    return m_modalities;
}

QList<CAnalysis*> CAnalysisData::getAnalysesByModality(const QString& modality) const
{
    // A copy of the list in reply order, empty for an unknown modality. Deleting an analysis from
    // it is not the caller's business, as the registry owns it.
    return m_analyses.value(modality);
}

CAnalysis* CAnalysisData::getAnalysisByModalityAndName(const QString& modality, const QString& name) const
{
    const auto it = m_analyses.constFind(modality);
    if (it == m_analyses.constEnd())
        return nullptr;
    for (CAnalysis* analysis : it.value()) {
        if (analysis->getName() == name)
            return analysis;
    }
    return nullptr;
}

QList<CLandmark*> CAnalysisData::getLandmarksByModality(const QString& modality, LandmarkTypes types) const
{
    QList<CLandmark*> result;
    const auto it = m_landmarks.constFind(modality);
    if (it == m_landmarks.constEnd())
        return result;
    // The loop fits both builds, but the order differs: reply order for the editor's list, name
    // order for the map.
    for (CLandmark* landmark : it.value()) {
        if (landmark && types.testFlag(landmark->getType()))
            result.append(landmark);
    }
    return result;
}

CLandmark* CAnalysisData::getLandmarkByModalityAndName(const QString& modality, const QString& name) const
{
    return findByName(m_landmarks, modality, name);
}

CLandmark* CAnalysisData::getLandmarkByModalityAndLabel(const QString& modality, const QString& label) const
{
    const auto it = m_landmarks.constFind(modality);
    if (it == m_landmarks.constEnd())
        return nullptr;
    // Labels are no keys, so this is a linear search, and of several landmarks with the same label
    // the first in container order is returned.
    for (CLandmark* landmark : it.value()) {
        if (landmark && landmark->getLabel() == label)
            return landmark;
    }
    return nullptr;
}

QStringList CAnalysisData::getLandmarkNames(const QString& modality) const
{
#ifdef KALVORA_FORMULARY_EDITOR
    QStringList names;
    for (const CLandmark* landmark : m_landmarks.value(modality)) {
        if (landmark)
            names.append(landmark->getName());
    }
    return names;
#else
    // Names in the order the server sent them, including a name it sent twice, so this list can be
    // longer than the set of landmarks.
    return m_landmarkNames.value(modality);
#endif
}

#ifdef KALVORA_FORMULARY_EDITOR
QList<CLandmark*> CAnalysisData::getLandmarksByModality(const QString& modality) const
{
    // Goes by the modality stored in each landmark and not by the map key, so a landmark filed
    // under another key is still found. One that is filed in two places appears twice.
    QList<CLandmark*> result;
    for (const QList<CLandmark*>& list : m_landmarks) {
        for (CLandmark* landmark : list) {
            if (landmark && landmark->getModality() == modality)
                result.append(landmark);
        }
    }
    return result;
}
#endif

QList<CGuideline*> CAnalysisData::getGuidelinesByModality(const QString& modality) const
{
    // The values of a QMap come sorted by key, so guidelines are in name order and not in the
    // order of the reply. Measurements below behave the same way.
    return m_guidelines.value(modality).values();
}

CGuideline* CAnalysisData::getGuidelineByModalityAndName(const QString& modality, const QString& name) const
{
    return findByName(m_guidelines, modality, name);
}

QList<CMeasurement*> CAnalysisData::getMeasurementsByModality(const QString& modality) const
{
    return m_measurements.value(modality).values();
}

CMeasurement* CAnalysisData::getMeasurementsByModalityAndName(const QString& modality, const QString& name) const
{
    return findByName(m_measurements, modality, name);
}

QVector<CFormula> CAnalysisData::getFormulas() const
{
    return m_formulas;
}

CFormula CAnalysisData::getFormulaByName(const QString& name) const
{
    // Searches from the end, so the last of several formulas with one name wins: with the name at
    // positions 0 and 3, the one at 3 is returned. No match gives a default CFormula, which the
    // caller has to recognise.
    for (int i = m_formulas.size() - 1; i >= 0; --i) {
        if (m_formulas.at(i).getName() == name)
            return m_formulas.at(i);
    }
    return CFormula();
}

QVector<QString> CAnalysisData::getLandmarkListBySimulation(const QString& simulationName) const
{
    return m_simulationLandmarks.value(simulationName);
}

QVector<QString> CAnalysisData::getLandmarkListByAnalysis(const QString& modality, const QString& analysisName,
                                                          LandmarkTypes types) const
{
    QVector<QString> result;
    const CAnalysis* analysis = getAnalysisByModalityAndName(modality, analysisName);
    if (!analysis)
        return result;
    // The analysis holds only names, so each is looked up for its type. Names without a landmark
    // in this modality are dropped silently; the order of the analysis is kept, and so are
    // repeated names.
    const QVector<QString> names = analysis->getLandmarkList();
    for (const QString& name : names) {
        const CLandmark* landmark = getLandmarkByModalityAndName(modality, name);
        if (landmark && types.testFlag(landmark->getType()))
            result.append(name);
    }
    return result;
}

QVector<QString> CAnalysisData::getLandmarkListFromParams(const QString& modality, SFormulaParam param,
                                                          LandmarkTypes types) const
{
    QVector<QString> result;
    // Walks depth first with its own stack in place of recursion. Parameters are taken from the
    // end, so a measurement with the landmarks A, B gives B, A. Landmarks are not opened up here:
    // a constructed one is returned by its own name if its type is asked for.
    QVector<SFormulaParam> stack {param};
    QSet<QString> expanded; // measurements already pushed, so circles end
    while (!stack.isEmpty()) {
        const SFormulaParam top = stack.takeLast();
        if (top.kind == kLandmarkKind) {
            // Checked before the lookup, which also keeps each name in the result only once.
            if (result.contains(top.value))
                continue;
            const CLandmark* landmark = getLandmarkByModalityAndName(modality, top.value);
            if (landmark && types.testFlag(landmark->getType()))
                result.append(top.value);
        } else if (top.kind == kMeasurementKind) {
            const CMeasurement* measurement = getMeasurementsByModalityAndName(modality, top.value);
            // Without the check on `expanded`, two measurements that refer to each other would
            // push their parameters forever.
            if (!measurement || expanded.contains(top.value))
                continue;
            expanded.insert(top.value);
            stack += measurement->getFormulaParams();
        }
    }
    return result;
}

#ifndef KALVORA_FORMULARY_EDITOR
// Collects the hard tissue landmarks that a constructed one is built from, going through other
// constructed ones on the way. Take C1 built from A and C2, and C2 built from A, B and C1: A is
// added, C2 is opened, B is added, and C1 ends there because it is already expanded. The result is
// A, B; constructed names do not appear in it.
void CAnalysisData::resolveConstructed(const QString& modality, const QString& landmarkName,
                                       QVector<QString>& result, QSet<QString>& expanded) const
{
    if (expanded.contains(landmarkName))
        return;
    // Entered before the parameters are followed, so a landmark that leads back to itself ends the
    // recursion. The set is shared by all levels of one call.
    expanded.insert(landmarkName);
    const CLandmark* landmark = getLandmarkByModalityAndName(modality, landmarkName);
    if (!landmark)
        return;
    const QVector<SFormulaParam> params = landmark->getParams();
    for (const SFormulaParam& param : params) {
        // Each parameter is walked twice, once for each landmark type: the first walk gives names
        // that belong in the result, the second gives names that still have to be opened.
        const QVector<QString> simple = getLandmarkListFromParams(modality, param, CLandmark::eHardTissue);
        for (const QString& name : simple)
            appendNew(result, name);
        const QVector<QString> constructed = getLandmarkListFromParams(modality, param, CLandmark::eConstructed);
        for (const QString& name : constructed)
            resolveConstructed(modality, name, result, expanded);
    }
}

QVector<QString> CAnalysisData::getLandmarNameFromConstructed(const QString& modality,
                                                              const QString& landmarkName) const
{
    QVector<QString> result;
    // A fresh set for each call, so one resolution does not hide landmarks from the next. The
    // given landmark's own name is not added, and an unknown name gives an empty list.
    QSet<QString> expanded;
    resolveConstructed(modality, landmarkName, result, expanded);
    return result;
}

void CAnalysisData::walkForAnalysis(const QString& modality, const SFormulaParam& param,
                                    QVector<QString>& result) const
{
    // The same stack walk as getLandmarkListFromParams, except that a constructed landmark is
    // opened at once and its hard tissue landmarks are added in its place. `result` is shared with
    // the caller and may already hold names.
    QVector<SFormulaParam> stack {param};
    QSet<QString> expanded;
    while (!stack.isEmpty()) {
        const SFormulaParam top = stack.takeLast();
        if (top.kind == kLandmarkKind) {
            const CLandmark* landmark = getLandmarkByModalityAndName(modality, top.value);
            if (!landmark)
                continue;
            // Only hard tissue and constructed landmarks contribute; one of another type is passed
            // over.
            if (landmark->getType() == CLandmark::eHardTissue) {
                appendNew(result, top.value);
            } else if (landmark->getType() == CLandmark::eConstructed) {
                const QVector<QString> resolved = getLandmarNameFromConstructed(modality, top.value);
                for (const QString& name : resolved)
                    appendNew(result, name);
            }
        } else if (top.kind == kMeasurementKind) {
            const CMeasurement* measurement = getMeasurementsByModalityAndName(modality, top.value);
            // The set lives for one call only. A measurement reached again from another parameter
            // is walked once more, and appendNew keeps its landmarks from being added twice.
            if (!measurement || expanded.contains(top.value))
                continue;
            expanded.insert(top.value);
            stack += measurement->getFormulaParams();
        }
    }
}

QVector<QString> CAnalysisData::getSimpleLandmarkListByAnalysis(const QString& modality,
                                                                const QString& analysisName) const
{
    // Gathers the hard tissue landmarks an analysis depends on, directly or through its
    // definitions. The order of the result follows the steps: its own landmarks, those behind its
    // constructed landmarks, then those of its guidelines and of its measurements.
    QVector<QString> result = getLandmarkListByAnalysis(modality, analysisName, CLandmark::eHardTissue);
    const QVector<QString> constructed = getLandmarkListByAnalysis(modality, analysisName, CLandmark::eConstructed);
    for (const QString& name : constructed) {
        const QVector<QString> resolved = getLandmarNameFromConstructed(modality, name);
        for (const QString& simple : resolved)
            appendNew(result, simple);
    }
    const CAnalysis* analysis = getAnalysisByModalityAndName(modality, analysisName);
    // For an unknown analysis the two calls above have found nothing either, so the result is
    // empty.
    if (!analysis)
        return result;
    const QStringList guidelineNames = analysis->getGuidelineNames();
    for (const QString& guidelineName : guidelineNames) {
        const CGuideline* guideline = getGuidelineByModalityAndName(modality, guidelineName);
        // A guideline name without a definition in this modality is skipped, so the list may lack
        // its landmarks without any sign of it.
        if (!guideline)
            continue;
        const QVector<SFormulaParam> params = guideline->getParams();
        for (const SFormulaParam& param : params)
            walkForAnalysis(modality, param, result);
    }
    const QVector<SMeasurementsGroup> groups = analysis->getMeasurementGroups();
    for (const SMeasurementsGroup& group : groups) {
        for (const SMeasurementDisplayInfo& entry : group.measurements) {
            // The entry carries only a name and display data; the formula parameters are in the
            // measurement definition, which has to be loaded for its landmarks to count.
            const CMeasurement* measurement = getMeasurementsByModalityAndName(modality, entry.name);
            if (!measurement)
                continue;
            const QVector<SFormulaParam> params = measurement->getFormulaParams();
            for (const SFormulaParam& param : params)
                walkForAnalysis(modality, param, result);
        }
    }
    return result;
}

#endif

} // namespace kalvora
