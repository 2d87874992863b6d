#pragma once
// The registry of every analysis definition: per modality the analyses,
// landmarks, guidelines and measurements, plus the formulas and the landmark
// lists of the treatment simulations.

#include "canalysis.h"
#include "cformula.h"
#include "cguideline.h"
#include "clandmark.h"
#include "cmeasurement.h"
#include "commonstore_global.h"
#include "data/adata.h"
#include "sformulaparam.h"
#ifdef KALVORA_FORMULARY_EDITOR
#include "zezedor/sraceinfo.h"
#endif

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {
class CGetFormulas;
class CGetLandmarksP4;
enum ESimulationName : qint32;
struct SAnalysisInfo;
struct SLandmarkInfo;
struct SGuidelineInfo;
struct SMeasurementInfo;
struct SSimulationLandmarkItem;
} // namespace zezedor
} // namespace kpquellarclient

namespace kalvora {

#ifdef KALVORA_FORMULARY_EDITOR
using SRaceInfo = kpquellarclient::zezedor::SRaceInfo;
#endif

class COMMONSTORE_EXPORT CAnalysisData : public AData
{
    Q_OBJECT
public:
    using LandmarkTypes = QFlags<CLandmark::ELandmarkType>;

    explicit CAnalysisData(kprestclient::CHttpClient* client);
    ~CAnalysisData() override;

    // Loads every definition from the server: 0 on success, -1 on failure
    // (then the registry is empty and not loaded). Refused while loading or
    // loaded unless forced. Formulas and simulation landmark lists arrive later.
    int loadAllAnalysisDataFromServer(bool bForced);

    // Empties the registry (formulas and simulation lists stay) and sets state 0.
    void clear();

    // Fill the registry from reply documents as the server sends them (the
    // root objects of the modality, by-all-modalities, formula and simulation
    // landmark replies), without a server.
    void takeModalitiesReply(const QJsonObject& root);
    void takeAnalysesReply(const QJsonObject& root);
    void takeLandmarksReply(const QJsonObject& root);
    void takeGuidelinesReply(const QJsonObject& root);
    void takeMeasurementsReply(const QJsonObject& root);
    void takeFormulasReply(const QJsonObject& root);
    void takeSimulationLandmarksReply(const QJsonObject& root);

    // Queries; pointers stay valid until the next clear().
    QStringList getAnalysisModalities() const;
    QList<CAnalysis*> getAnalysesByModality(const QString& modality) const;
    CAnalysis* getAnalysisByModalityAndName(const QString& modality, const QString& name) const;
    QList<CLandmark*> getLandmarksByModality(const QString& modality, LandmarkTypes types) const;
#ifdef KALVORA_FORMULARY_EDITOR
    // Every landmark of the modality in reply order, duplicate names included.
    QList<CLandmark*> getLandmarksByModality(const QString& modality) const;
#endif
    CLandmark* getLandmarkByModalityAndName(const QString& modality, const QString& name) const;
    CLandmark* getLandmarkByModalityAndLabel(const QString& modality, const QString& label) const;
    QStringList getLandmarkNames(const QString& modality) const;
    QList<CGuideline*> getGuidelinesByModality(const QString& modality) const;
    CGuideline* getGuidelineByModalityAndName(const QString& modality, const QString& name) const;
    QList<CMeasurement*> getMeasurementsByModality(const QString& modality) const;
    CMeasurement* getMeasurementsByModalityAndName(const QString& modality, const QString& name) const;
    QVector<CFormula> getFormulas() const;
    CFormula getFormulaByName(const QString& name) const;
    QVector<QString> getLandmarkListBySimulation(const QString& simulationName) const;
    QVector<QString> getLandmarkListByAnalysis(const QString& modality, const QString& analysisName,
                                               LandmarkTypes types) const;
    QVector<QString> getLandmarNameFromConstructed(const QString& modality, const QString& landmarkName) const;
    QVector<QString> getSimpleLandmarkListByAnalysis(const QString& modality, const QString& analysisName) const;

#ifdef KALVORA_FORMULARY_EDITOR
    // The analysis editor's changes: the server first, the registry only on success.
    bool addAnalysis(CAnalysis* analysis);
    bool addLandmark(CLandmark* landmark);
    bool addGuideline(CGuideline* guideline);
    bool addMeasurement(CMeasurement* measurement);
    bool modifyAnalysis(CAnalysis* analysis, bool bAllChanged);
    bool modifyLandmark(CLandmark* landmark);
    bool modifyGuideline(CGuideline* guideline);
    bool modifyMeasurement(CMeasurement* measurement);
    bool removeAnalysis(CAnalysis* analysis);
    bool removeLandmark(CLandmark* landmark);
    bool removeGuideline(CGuideline* guideline);
    bool removeMeasurement(CMeasurement* measurement);
    // The server's record taken into a definition whose edit the user gave
    // up for another workstation's; false when it cannot be read.
    bool keepStored(CAnalysis* analysis);
    bool keepStored(CLandmark* landmark);
    bool keepStored(CGuideline* guideline);
    bool keepStored(CMeasurement* measurement);

    QString getAnalysisLabelByName(const QString& name) const { return m_analysisLabelByName.value(name); }
    QString getAnalysisNameByLabel(const QString& label) const { return m_analysisNameByLabel.value(label); }
    QString getLandmarkLabelByName(const QString& name) const { return m_landmarkLabelByName.value(name); }
    QString getLandmarkNameByLabel(const QString& label) const { return m_landmarkNameByLabel.value(label); }
    QString getGuidelineLabelByName(const QString& name) const { return m_guidelineLabelByName.value(name); }
    QString getGuidelineNameByLabel(const QString& label) const { return m_guidelineNameByLabel.value(label); }
    QString getMeasurementLabelByName(const QString& name) const { return m_measurementLabelByName.value(name); }
    QString getMeasurementNameByLabel(const QString& label) const { return m_measurementNameByLabel.value(label); }
    QVector<SRaceInfo> getRaces() const { return m_raceInfos; }
    // How many of the editor's changes above the server took this session.
    int storedChanges() const { return m_storedChanges; }
    // The analysis last selected in the analysis workspace.
    void setCurrentAnalysisName(const QString& name) { m_currentAnalysisName = name; }
    QString getCurrentAnalysisName() const { return m_currentAnalysisName; }

    // Reloads of one kind over all modalities, and of the races; 0 or -1.
    int loadRacesFromServer();

    // Landmark queries of the editor: kinds are the index of "HL, SL, KO, SO, CL"
    // compared as whole values, kind words without regard to case; every walk
    // expands a measurement or constructed landmark once.
    QVector<QString> getLandmarkListByAnalysis(const QString& modality, const QString& analysisName, int kind) const;
    QVector<QString> getLandmarkListFromParams(const QString& modality, const SFormulaParam& param, int kind) const;
    bool isLandmarkInUse(const QString& landmarkName) const;
    void clearAnalyses();
    void clearLandmarks();
    void clearGuidelines();
    void clearMeasurements();
    int reloadAnalyses() { return loadAllAnalyses(); }
    int reloadLandmarks() { return loadAllLandmarks(); }
    int reloadGuidelines() { return loadAllGuidelines(); }
    int reloadMeasurements() { return loadAllMeasurements(); }
    int loadAllAnalysesFromServer() { return loadAllAnalyses(); }

    // The names the editor's workspaces and dialogs use.
    bool updateAnalysis(CAnalysis* analysis, bool bAllChanged) { return modifyAnalysis(analysis, bAllChanged); }
    bool updateLandmark(CLandmark* landmark) { return modifyLandmark(landmark); }
    bool updateGuideline(CGuideline* guideline) { return modifyGuideline(guideline); }
    bool updateMeasurement(CMeasurement* measurement, const QString& = QString()) { return modifyMeasurement(measurement); }
    bool deleteAnalysis(CAnalysis* analysis) { return removeAnalysis(analysis); }
    bool deleteLandmark(CLandmark* landmark) { return removeLandmark(landmark); }
    bool deleteGuideline(CGuideline* guideline) { return removeGuideline(guideline); }
    bool deleteMeasurement(CMeasurement* measurement) { return removeMeasurement(measurement); }

#endif

signals:
#ifdef KALVORA_FORMULARY_EDITOR
    // A reload of the kind has been taken over in full.
    void signalLandmarksUpdated();
    void signalGuidelinesUpdated();
    void signalMeasurementsUpdated();
    void signalAnalysesUpdated();
#else
    void signalLandmarksUpdated(const QString& modality);
    void signalGuidelinesUpdated(const QString& modality);
    void signalMeasurementsUpdated(const QString& modality);
    void signalAnalysesUpdated(const QString& modality);
#endif

public slots:
    void slotFormulaDataArrived(bool bNoError);

private:
    int loadAnalysisModalitiesFromServer();
    int loadAllAnalyses();
    int loadAllLandmarks();
    int loadAllGuidelines();
    int loadAllMeasurements();
    int loadFormulasFromServer();
    int loadLandmarkListBySimulationFromServer(kpquellarclient::zezedor::ESimulationName simulationName);

    int loadAnalysesByModality(const QString& modality);
    int loadGuidelinesByModality(const QString& modality);
    int loadLandmarksByModality(const QString& modality);
    int loadMeasurementsByModality(const QString& modality);
    int loadAnalysisListByModalityFromServer(const QString& modality);
    int loadGuidelineListByModalityFromServer(const QString& modality);
    int loadLandmarkListByModalityFromServer(const QString& modality);
    int loadMeasurementListByModalityFromServer(const QString& modality);

    // Sends `request`, waits for it and hands a successful reply to `onReply`.
    template <typename Request, typename Handler>
    int runBlockingStep(Request* request, const QString& name, Handler onReply);

    void addAnalyses(const QVector<QPair<QString, kpquellarclient::zezedor::SAnalysisInfo>>& records);
    void addLandmarks(const QVector<QPair<QString, kpquellarclient::zezedor::SLandmarkInfo>>& records);
    void addGuidelines(const QVector<QPair<QString, kpquellarclient::zezedor::SGuidelineInfo>>& records);
    void addMeasurements(const QVector<QPair<QString, kpquellarclient::zezedor::SMeasurementInfo>>& records);
    void setFormulas(const QVector<CFormula>& formulas);
    void setSimulationLandmarks(const QVector<kpquellarclient::zezedor::SSimulationLandmarkItem>& items);

    // Deletes the analyses, measurements, guidelines and landmarks.
    void clearDefinitions();

    QVector<QString> getLandmarkListFromParams(const QString& modality, SFormulaParam param,
                                               LandmarkTypes types) const;
    // Appends the kind-1 landmarks `landmarkName` is built from; each
    // constructed landmark and measurement is expanded once.
    void resolveConstructed(const QString& modality, const QString& landmarkName, QVector<QString>& result,
                            QSet<QString>& expanded) const;
    void walkForAnalysis(const QString& modality, const SFormulaParam& param, QVector<QString>& result) const;
#ifdef KALVORA_FORMULARY_EDITOR
    QVector<QString> paramsWalk(const QString& modality, const SFormulaParam& param, int kind,
                                QSet<QString>& expanded) const;
    void walkForAnalysis(const QString& modality, const SFormulaParam& param, QVector<QString>& result,
                         QSet<QString>& expanded) const;
#endif

    QStringList m_modalities;
    QVector<CFormula> m_formulas;
#ifdef KALVORA_FORMULARY_EDITOR
    // The editor keeps each modality's landmarks as the server lists them;
    // a name may occur twice, and look-ups find the first.
    QMap<QString, QList<CLandmark*>> m_landmarks;
#else
    QMap<QString, QMap<QString, CLandmark*>> m_landmarks;
#endif
    QMap<QString, QMap<QString, CGuideline*>> m_guidelines;
    QMap<QString, QMap<QString, CMeasurement*>> m_measurements;
    QMap<QString, QList<CAnalysis*>> m_analyses;
    QMap<QString, QVector<QString>> m_simulationLandmarks;
    kpquellarclient::zezedor::CGetFormulas* m_formulaRequest = nullptr;
#ifndef KALVORA_FORMULARY_EDITOR
    QMap<QString, QStringList> m_landmarkNames;
#endif
    kpquellarclient::zezedor::CGetLandmarksP4* m_simulationRequest = nullptr;
#ifdef KALVORA_FORMULARY_EDITOR
    void clearLabels();
    QMap<QString, QString> m_landmarkNameByLabel;
    QMap<QString, QString> m_measurementNameByLabel;
    QMap<QString, QString> m_guidelineNameByLabel;
    QMap<QString, QString> m_analysisNameByLabel;
    QMap<QString, QString> m_landmarkLabelByName;
    QMap<QString, QString> m_measurementLabelByName;
    QMap<QString, QString> m_guidelineLabelByName;
    QMap<QString, QString> m_analysisLabelByName;
    QVector<SRaceInfo> m_raceInfos;
    QString m_currentAnalysisName;
    int m_storedChanges = 0;
#endif
};

} // namespace kalvora
