/*
 * Loads one analysis from the server and copies its record into the object. loadDataFromServer
 * sends the request through the base class, and the finished signal reaches slotDataArrived, where
 * finishLoad checks the reply and hands a matching record to setFromReply. The loaded state is set
 * only after that copy, so whoever reacts to it finds the new fields in place.
 */
#include "canalysis.h"

#include "chttpclient.h"
#include "zezedor/cgetanalyses.h"

#include "zezedor/sanalysisinfo.h"

namespace kalvora {

CAnalysis::CAnalysis(kprestclient::CHttpClient* client)
    : ADefinition(client)
{
}

CAnalysis::CAnalysis(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                     const QString& label, bool userAdded, bool disused)
    : ADefinition(client, modality, name, label, userAdded), m_disused(disused)
{
}

CAnalysis::~CAnalysis() = default;

int CAnalysis::loadDataFromServer(const QString& modality, const QString& name)
{
    return startLoad<kpquellarclient::zezedor::CGetAnalyses>(modality, name, &CAnalysis::slotDataArrived);
}

void CAnalysis::slotDataArrived(bool bNoError)
{
    finishLoad(bNoError, "CGetAnalyses", &kpquellarclient::zezedor::CGetAnalyses::analysisInfo,
               &CAnalysis::setFromReply, "CGetAnalyses : Analysis name does not match. request(%1) response(%2)");
}

CAnalysis& CAnalysis::operator=(const CAnalysis& other)
{
    if (this == &other)
        return *this;
    // The base copies the client, load state and shared fields; a field added to this class has to
    // be added below as well.
    ADefinition::operator=(other);
    m_disused = other.m_disused;
    m_guidelineNames = other.m_guidelineNames;
    m_measurementGroups = other.m_measurementGroups;
    m_landmarkList = other.m_landmarkList;
#ifdef KALVORA_FORMULARY_EDITOR
    m_editedMeasurementGroups = other.m_editedMeasurementGroups;
    m_storedGuidelineNames = other.m_storedGuidelineNames;
#endif
    return *this;
}

// Leaves name, modality and load state alone, so it also serves records that came with a bulk
// reply and not through a load of this object.
void CAnalysis::setFromReply(const kpquellarclient::zezedor::SAnalysisInfo& info)
{
    setServerBase(info.digest);
    setLabel(info.label);
    setUserAdded(info.userAdded);
    m_disused = info.disused;

    // Each list is emptied before it is filled, so a repeated load replaces the old entries and a
    // record without landmarks leaves an empty list.
    m_landmarkList.clear();
    for (const auto& landmark : info.landmarks)
        m_landmarkList.append(landmark.name);

    m_guidelineNames.clear();
    for (const auto& guideline : info.guidelines)
        m_guidelineNames.append(guideline.name);

    m_measurementGroups.clear();
    for (const auto& groupInfo : info.measurementGroups) {
        SMeasurementsGroup group;
        group.name = groupInfo.name;
        for (const auto& entry : groupInfo.measurements) {
            SMeasurementDisplayInfo display;
            display.name = entry.name;
            display.displayedOrder = entry.displayedOrder;
            display.readDisplayInfo(entry.displayInfo);
            group.measurements.append(display);
        }
        m_measurementGroups.append(group);
    }
}

} // namespace kalvora
