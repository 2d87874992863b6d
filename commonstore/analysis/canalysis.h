#pragma once
// One analysis of one modality as the server defines it: its landmarks,
// guidelines and grouped measurements.

#include "adefinition.h"
#include "commonstore_global.h"
#include "smeasurementsgroup.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {
struct SAnalysisInfo;
#ifdef KALVORA_FORMULARY_EDITOR
struct SGroupMeasurementInfo;
#endif
} // namespace zezedor
} // namespace kpquellarclient

namespace kalvora {

class COMMONSTORE_EXPORT CAnalysis : public ADefinition
{
    Q_OBJECT
public:
    explicit CAnalysis(kprestclient::CHttpClient* client);
    CAnalysis(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
              const QString& label, bool userAdded, bool disused);
    ~CAnalysis() override;

    // Copies the client, the load state and the definition; not the pending request.
    CAnalysis& operator=(const CAnalysis& other);

    bool isDisused() const { return m_disused; }
    void setDisused(bool value) { m_disused = value; }
    QStringList getGuidelineNames() const { return m_guidelineNames; }
    void setGuidelineNames(const QStringList& value) { m_guidelineNames = value; }
    QVector<QString> getLandmarkList() const { return m_landmarkList; }
    void setLandmarkList(const QVector<QString>& value) { m_landmarkList = value; }
    QVector<SMeasurementsGroup> getMeasurementGroups() const { return m_measurementGroups; }
    void setMeasurementGroups(const QVector<SMeasurementsGroup>& value) { m_measurementGroups = value; }

    // Takes label, flags, landmark and guideline names and the measurement
    // groups of a reply record (the name is not compared here).
    void setFromReply(const kpquellarclient::zezedor::SAnalysisInfo& info);

    // Starts loading this definition from the server; 0 when the request
    // was sent, -1 when it could not be. The outcome arrives as a state change.
    int loadDataFromServer(const QString& modality, const QString& name);

#ifdef KALVORA_FORMULARY_EDITOR
    // Editing on the server; each waits for the answer, 0 or -1.
    QVector<SEditedMeasurementsGroup> getEditedMeasurementGroups() const { return m_editedMeasurementGroups; }
    void setEditedMeasurementGroups(const QVector<SEditedMeasurementsGroup>& value) { m_editedMeasurementGroups = value; }
    QStringList getStoredGuidelineNames() const { return m_storedGuidelineNames; }
    void setStoredGuidelineNames(const QStringList& value) { m_storedGuidelineNames = value; }
    void clearGroupsAndGuidelines();

    // A create; when a lost earlier add of the name was stored with other
    // fields, this one's are brought to it as an update.
    int postAnalysis();
    // The groups as an edit that stores them whole.
    static QVector<SEditedMeasurementsGroup> editedFrom(const QVector<SMeasurementsGroup>& groups);
    // Sends what changed between the edited and the stored groups and guidelines.
    int putAnalysis(bool bAllChanged);
    int deleteAnalysis();
    int putDisused();
    int updateDisused(bool disused);
    int postAnalysesOrder(const QVector<QString>& analysisNames);
    int postMeasurementGroupsOrder(const QVector<QString>& groupNames, const QString& analysisName);

    // 0 unchanged, 1 other position, 2 stored in another group (whose name
    // `info` then takes), 3 not stored.
    int findInStoredGroups(kpquellarclient::zezedor::SGroupMeasurementInfo& info) const;
    bool isAbsentFromEditedGroups(const QString& measurementName) const;

    // The names the analysis workspace and the dialogs use.
    int saveDisused(bool disused) { return updateDisused(disused); }
    int saveOrder(const QVector<QString>& analysisNames) { return postAnalysesOrder(analysisNames); }
    int saveMeasurementGroupsOrder(const QVector<QString>& groupNames, const QString& analysisName)
    {
        return postMeasurementGroupsOrder(groupNames, analysisName);
    }
    QVector<SMeasurementsGroup> getMeasurementGroupEntries() const { return m_measurementGroups; }
    void setMeasurementGroupEntries(const QVector<SMeasurementsGroup>& value) { m_measurementGroups = value; }
#endif

private slots:
    void slotDataArrived(bool bNoError);

private:
#ifdef KALVORA_FORMULARY_EDITOR
    void rebuildStoredGroups();
    QVector<SEditedMeasurementsGroup> m_editedMeasurementGroups;
    QStringList m_storedGuidelineNames;
#endif
    bool m_disused = false;
    QStringList m_guidelineNames;
    QVector<SMeasurementsGroup> m_measurementGroups;
    QVector<QString> m_landmarkList;
};

} // namespace kalvora
