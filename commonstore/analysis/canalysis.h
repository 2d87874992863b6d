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

private slots:
    void slotDataArrived(bool bNoError);

private:
    bool m_disused = false;
    QStringList m_guidelineNames;
    QVector<SMeasurementsGroup> m_measurementGroups;
    QVector<QString> m_landmarkList;
};

} // namespace kalvora
