#include "canalysis.h"

#include "chttpclient.h"
#include "logsink.h"
#include "zezedor/canalysiscodes.h"
#include "zezedor/cgetanalyses.h"

#include "zezedor/sanalysisinfo.h"

namespace kalvora {

CAnalysis::CAnalysis(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CAnalysis::CAnalysis(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                     const QString& label, bool userAdded, bool disused)
    : AData(client), m_modality(modality), m_name(name), m_label(label), m_userAdded(userAdded),
      m_disused(disused)
{
}

CAnalysis::~CAnalysis()
{
    releaseRequest();
}

void CAnalysis::releaseRequest()
{
    if (!m_pendingRequest)
        return;
    disconnect(m_pendingRequest, nullptr, this, nullptr);
    m_pendingRequest->deleteLater();
    m_pendingRequest = nullptr;
}

int CAnalysis::loadDataFromServer(const QString& modality, const QString& name)
{
    releaseRequest(); // a new load supersedes a pending one
    setState(eLoading, true);
    auto* request = new kpquellarclient::zezedor::CGetAnalyses(getHttpClient());
    request->modalityIndex = kpquellarclient::zezedor::CAnalysisCodes::modalityIndex(modality);
    request->name = name;
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, &CAnalysis::slotDataArrived);
    if (request->send() != 0) {
        delete request;
        setState(eNotLoaded, true);
        return -1;
    }
    m_pendingRequest = request;
    return 0;
}

void CAnalysis::slotDataArrived(bool bNoError)
{
    auto* request = m_pendingRequest;
    if (!request || sender() != request)
        return;
    if (!bNoError) {
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("CGetAnalyses : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                                       .arg(request->getNetworkError())
                                       .arg(request->getErrorCode()));
        setState(eNotLoaded, true);
    } else if (request->analysisInfo.name != m_name) {
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("CGetAnalyses : Analysis name does not match. request(%1) response(%2)")
                                       .arg(m_name, request->analysisInfo.name));
        // A reply for another definition is a failed load.
        setState(eNotLoaded, true);
    } else {
        setFromReply(request->analysisInfo);
        setState(eLoaded, true);
    }
    releaseRequest();
}

CAnalysis& CAnalysis::operator=(const CAnalysis& other)
{
    if (this == &other)
        return *this;
    AData::operator=(other);
    m_modality = other.m_modality;
    m_name = other.m_name;
    m_label = other.m_label;
    m_userAdded = other.m_userAdded;
    m_disused = other.m_disused;
    m_guidelineNames = other.m_guidelineNames;
    m_measurementGroups = other.m_measurementGroups;
    m_landmarkList = other.m_landmarkList;
    return *this;
}

void CAnalysis::setFromReply(const kpquellarclient::zezedor::SAnalysisInfo& info)
{
    m_label = info.label;
    m_userAdded = info.userAdded;
    m_disused = info.disused;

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
