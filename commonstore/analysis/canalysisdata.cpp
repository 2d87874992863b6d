#include "canalysisdata.h"

#include "zezedor/canalysiscodes.h"
#include "zezedor/creplyjson.h"
#include "zezedor/sanalysisinfo.h"
#include "zezedor/slandmarkinfo.h"

#include <QJsonArray>

namespace kalvora {

using namespace kpquellarclient::zezedor;

namespace {
const QString kLandmarkKind = QStringLiteral("landmark");
const QString kMeasurementKind = QStringLiteral("measurement");

void appendNew(QVector<QString>& result, const QString& name)
{
    if (!result.contains(name))
        result.append(name);
}
} // namespace

CAnalysisData::CAnalysisData(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CAnalysisData::~CAnalysisData()
{
    clearAnalyses();
    clearMeasurements();
    clearGuidelines();
    clearLandmarks();
}

// --- contents -------------------------------------------------------------

void CAnalysisData::clear()
{
    m_modalities.clear();
    clearAnalyses();
    clearMeasurements();
    clearGuidelines();
    clearLandmarks();
    m_landmarkNames.clear();
    setState(eNotLoaded, true);
}

void CAnalysisData::clearAnalyses()
{
    for (const QList<CAnalysis*>& list : qAsConst(m_analyses))
        qDeleteAll(list);
    m_analyses.clear();
}

void CAnalysisData::clearMeasurements()
{
    for (const auto& map : qAsConst(m_measurements))
        qDeleteAll(map);
    m_measurements.clear();
}

void CAnalysisData::clearGuidelines()
{
    for (const auto& map : qAsConst(m_guidelines))
        qDeleteAll(map);
    m_guidelines.clear();
}

void CAnalysisData::clearLandmarks()
{
    for (const auto& map : qAsConst(m_landmarks))
        qDeleteAll(map);
    m_landmarks.clear();
}

void CAnalysisData::takeModalitiesReply(const QJsonObject& root)
{
    QStringList names;
    const QJsonArray modalities = root.value(QStringLiteral("modalities")).toArray();
    for (const QJsonValue& entry : modalities)
        names.append(entry.toObject().value(QStringLiteral("name")).toString());
    m_modalities = names;
}

void CAnalysisData::takeAnalysesReply(const QJsonObject& root)
{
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
        if (info.disused)
            continue;
        auto* analysis = new CAnalysis(getHttpClient(), record.first, info.name, info.label, info.userAdded, false);
        analysis->setFromReply(info);
        analysis->setDisused(false);
        m_analyses[record.first].append(analysis);
    }
}

void CAnalysisData::addLandmarks(const QVector<QPair<QString, SLandmarkInfo>>& records)
{
    for (const auto& record : records) {
        const SLandmarkInfo& info = record.second;
        auto* landmark = new CLandmark(getHttpClient(), record.first, info.name, info.label, info.userAdded);
        m_landmarkNames[record.first].append(info.name);
        landmark->setFromReply(info);
        QMap<QString, CLandmark*>& map = m_landmarks[record.first];
        delete map.value(info.name, nullptr); // a later record takes the name's place
        map.insert(info.name, landmark);
    }
}

void CAnalysisData::addGuidelines(const QVector<QPair<QString, SGuidelineInfo>>& records)
{
    for (const auto& record : records) {
        const SGuidelineInfo& info = record.second;
        auto* guideline = new CGuideline(getHttpClient(), record.first, info.name, info.label, info.userAdded);
        guideline->setFromReply(info);
        QMap<QString, CGuideline*>& map = m_guidelines[record.first];
        delete map.value(info.name, nullptr);
        map.insert(info.name, guideline);
    }
}

void CAnalysisData::addMeasurements(const QVector<QPair<QString, SMeasurementInfo>>& records)
{
    for (const auto& record : records) {
        const SMeasurementInfo& info = record.second;
        auto* measurement = new CMeasurement(getHttpClient(), record.first, info.name, info.label, info.userAdded);
        measurement->setFromReply(info);
        QMap<QString, CMeasurement*>& map = m_measurements[record.first];
        delete map.value(info.name, nullptr);
        map.insert(info.name, measurement);
    }
}

void CAnalysisData::setFormulas(const QVector<CFormula>& formulas)
{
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
    QMap<QString, QVector<QString>> lists;
    for (const SSimulationLandmarkItem& item : items)
        lists[item.simulationName].append(item.name);
    m_simulationLandmarks = lists;
}

// --- queries --------------------------------------------------------------

QStringList CAnalysisData::getAnalysisModalities() const
{
    return m_modalities;
}

QList<CAnalysis*> CAnalysisData::getAnalysesByModality(const QString& modality) const
{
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
    for (CLandmark* landmark : it.value()) {
        if (types.testFlag(landmark->getType()))
            result.append(landmark);
    }
    return result;
}

CLandmark* CAnalysisData::getLandmarkByModalityAndName(const QString& modality, const QString& name) const
{
    const auto it = m_landmarks.constFind(modality);
    return it == m_landmarks.constEnd() ? nullptr : it.value().value(name, nullptr);
}

CLandmark* CAnalysisData::getLandmarkByModalityAndLabel(const QString& modality, const QString& label) const
{
    const auto it = m_landmarks.constFind(modality);
    if (it == m_landmarks.constEnd())
        return nullptr;
    for (CLandmark* landmark : it.value()) {
        if (landmark->getLabel() == label)
            return landmark;
    }
    return nullptr;
}

QStringList CAnalysisData::getLandmarkNames(const QString& modality) const
{
    return m_landmarkNames.value(modality);
}

QList<CGuideline*> CAnalysisData::getGuidelinesByModality(const QString& modality) const
{
    return m_guidelines.value(modality).values();
}

CGuideline* CAnalysisData::getGuidelineByModalityAndName(const QString& modality, const QString& name) const
{
    const auto it = m_guidelines.constFind(modality);
    return it == m_guidelines.constEnd() ? nullptr : it.value().value(name, nullptr);
}

QList<CMeasurement*> CAnalysisData::getMeasurementsByModality(const QString& modality) const
{
    return m_measurements.value(modality).values();
}

CMeasurement* CAnalysisData::getMeasurementsByModalityAndName(const QString& modality, const QString& name) const
{
    const auto it = m_measurements.constFind(modality);
    return it == m_measurements.constEnd() ? nullptr : it.value().value(name, nullptr);
}

QVector<CFormula> CAnalysisData::getFormulas() const
{
    return m_formulas;
}

CFormula CAnalysisData::getFormulaByName(const QString& name) const
{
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
    QVector<SFormulaParam> stack {param};
    QSet<QString> expanded; // measurements already pushed, so circles end
    while (!stack.isEmpty()) {
        const SFormulaParam top = stack.takeLast();
        if (top.kind == kLandmarkKind) {
            if (result.contains(top.value))
                continue;
            const CLandmark* landmark = getLandmarkByModalityAndName(modality, top.value);
            if (landmark && types.testFlag(landmark->getType()))
                result.append(top.value);
        } else if (top.kind == kMeasurementKind) {
            const CMeasurement* measurement = getMeasurementsByModalityAndName(modality, top.value);
            if (!measurement || expanded.contains(top.value))
                continue;
            expanded.insert(top.value);
            stack += measurement->getFormulaParams();
        }
    }
    return result;
}

void CAnalysisData::resolveConstructed(const QString& modality, const QString& landmarkName,
                                       QVector<QString>& result, QSet<QString>& expanded) const
{
    if (expanded.contains(landmarkName))
        return;
    expanded.insert(landmarkName);
    const CLandmark* landmark = getLandmarkByModalityAndName(modality, landmarkName);
    if (!landmark)
        return;
    const QVector<SFormulaParam> params = landmark->getParams();
    for (const SFormulaParam& param : params) {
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
    QSet<QString> expanded;
    resolveConstructed(modality, landmarkName, result, expanded);
    return result;
}

void CAnalysisData::walkForAnalysis(const QString& modality, const SFormulaParam& param,
                                    QVector<QString>& result) const
{
    QVector<SFormulaParam> stack {param};
    QSet<QString> expanded;
    while (!stack.isEmpty()) {
        const SFormulaParam top = stack.takeLast();
        if (top.kind == kLandmarkKind) {
            const CLandmark* landmark = getLandmarkByModalityAndName(modality, top.value);
            if (!landmark)
                continue;
            if (landmark->getType() == CLandmark::eHardTissue) {
                appendNew(result, top.value);
            } else if (landmark->getType() == CLandmark::eConstructed) {
                const QVector<QString> resolved = getLandmarNameFromConstructed(modality, top.value);
                for (const QString& name : resolved)
                    appendNew(result, name);
            }
        } else if (top.kind == kMeasurementKind) {
            const CMeasurement* measurement = getMeasurementsByModalityAndName(modality, top.value);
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
    QVector<QString> result = getLandmarkListByAnalysis(modality, analysisName, CLandmark::eHardTissue);
    const QVector<QString> constructed = getLandmarkListByAnalysis(modality, analysisName, CLandmark::eConstructed);
    for (const QString& name : constructed) {
        const QVector<QString> resolved = getLandmarNameFromConstructed(modality, name);
        for (const QString& simple : resolved)
            appendNew(result, simple);
    }
    const CAnalysis* analysis = getAnalysisByModalityAndName(modality, analysisName);
    if (!analysis)
        return result;
    const QStringList guidelineNames = analysis->getGuidelineNames();
    for (const QString& guidelineName : guidelineNames) {
        const CGuideline* guideline = getGuidelineByModalityAndName(modality, guidelineName);
        if (!guideline)
            continue;
        const QVector<SFormulaParam> params = guideline->getParams();
        for (const SFormulaParam& param : params)
            walkForAnalysis(modality, param, result);
    }
    const QVector<SMeasurementsGroup> groups = analysis->getMeasurementGroups();
    for (const SMeasurementsGroup& group : groups) {
        for (const SMeasurementDisplayInfo& entry : group.measurements) {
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

} // namespace kalvora
