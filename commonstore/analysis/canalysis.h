#pragma once
// One analysis of one modality as the server defines it: its landmarks,
// guidelines and grouped measurements.

#include "commonstore_global.h"
#include "data/adata.h"
#include "smeasurementsgroup.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {
struct SAnalysisInfo;
class CGetAnalyses;
} // namespace zezedor
} // namespace kpquellarclient

namespace kalvora {

class COMMONSTORE_EXPORT CAnalysis : public AData
{
    Q_OBJECT
public:
    explicit CAnalysis(kprestclient::CHttpClient* client);
    CAnalysis(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
              const QString& label, bool userAdded, bool disused);
    ~CAnalysis() override;

    // Copies the client, the load state and the definition; not the pending request.
    CAnalysis& operator=(const CAnalysis& other);

    QString getModality() const { return m_modality; }
    void setModality(const QString& value) { m_modality = value; }
    QString getName() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString getLabel() const { return m_label; }
    void setLabel(const QString& value) { m_label = value; }
    bool isUserAdded() const { return m_userAdded; }
    void setUserAdded(bool value) { m_userAdded = value; }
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

private slots:
    void slotDataArrived(bool bNoError);

private:
    void releaseRequest();

    kpquellarclient::zezedor::CGetAnalyses* m_pendingRequest = nullptr;
    QString m_modality;
    QString m_name;
    QString m_label;
    bool m_userAdded = false;
    bool m_disused = false;
    QStringList m_guidelineNames;
    QVector<SMeasurementsGroup> m_measurementGroups;
    QVector<QString> m_landmarkList;
};

} // namespace kalvora
