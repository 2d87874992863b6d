#include "cmeasurement.h"

#include "chttpclient.h"
#include "logsink.h"
#include "zezedor/canalysiscodes.h"
#include "zezedor/cgetmeasurements.h"

#include "zezedor/slandmarkinfo.h"

namespace kalvora {

CMeasurement::CMeasurement(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CMeasurement::CMeasurement(kprestclient::CHttpClient* client, const QString& modality,
                           const QString& name, const QString& label, bool userAdded)
    : AData(client), m_modality(modality), m_name(name), m_label(label), m_userAdded(userAdded)
{
}

CMeasurement::~CMeasurement()
{
    releaseRequest();
}

void CMeasurement::releaseRequest()
{
    if (!m_pendingRequest)
        return;
    disconnect(m_pendingRequest, nullptr, this, nullptr);
    m_pendingRequest->deleteLater();
    m_pendingRequest = nullptr;
}

int CMeasurement::loadDataFromServer(const QString& modality, const QString& name)
{
    releaseRequest(); // a new load supersedes a pending one
    setState(eLoading, true);
    auto* request = new kpquellarclient::zezedor::CGetMeasurements(getHttpClient());
    request->modalityIndex = kpquellarclient::zezedor::CAnalysisCodes::modalityIndex(modality);
    request->name = name;
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, &CMeasurement::slotDataArrived);
    if (request->send() != 0) {
        delete request;
        setState(eNotLoaded, true);
        return -1;
    }
    m_pendingRequest = request;
    return 0;
}

void CMeasurement::slotDataArrived(bool bNoError)
{
    auto* request = m_pendingRequest;
    if (!request || sender() != request)
        return;
    if (!bNoError) {
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("CGetMeasurements : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                                       .arg(request->getNetworkError())
                                       .arg(request->getErrorCode()));
        setState(eNotLoaded, true);
    } else if (request->measurementInfo.name != m_name) {
        // A reply for another definition is a failed load.
        setState(eNotLoaded, true);
    } else {
        setFromReply(request->measurementInfo);
        setState(eLoaded, true);
    }
    releaseRequest();
}

CMeasurement& CMeasurement::operator=(const CMeasurement& other)
{
    if (this == &other)
        return *this;
    AData::operator=(other);
    m_modality = other.m_modality;
    m_name = other.m_name;
    m_label = other.m_label;
    m_userAdded = other.m_userAdded;
    m_formulaName = other.m_formulaName;
    m_description = other.m_description;
    m_descriptionImage = other.m_descriptionImage;
    m_formulaParams = other.m_formulaParams;
    m_standardData = other.m_standardData;
    return *this;
}

void CMeasurement::setFromReply(const kpquellarclient::zezedor::SMeasurementInfo& info)
{
    m_label = info.label;
    m_userAdded = info.userAdded;
    m_formulaName = info.formulaName;
    m_description = info.description;
    m_descriptionImage = info.descriptionImage;
    m_formulaParams = SFormulaParam::fromJsonArray(info.params, SFormulaParam::eTextOrNumber,
                                                   QStringLiteral("CGetMeasurements : Wrong params format"));
    m_standardData.clear();
    for (const auto& entry : info.standardData) {
        CStandardData data;
        data.setMeasurementName(m_name);
        data.setRace(entry.race);
        data.setAnalysisName(entry.analysisName);
        data.setUserUpdated(entry.userUpdated);
        if (entry.dentalAgeType == eChronologicAge || entry.dentalAgeType == eHellmanAge)
            data.setDentalAgeType(EDentalAgeType(entry.dentalAgeType));
        if (entry.gender >= eMale && entry.gender <= eOther)
            data.setGender(EGender(entry.gender));
        data.setMeanList(CStandardData::splitValues(entry.mean));
        data.setSDList(CStandardData::splitValues(entry.SD));
        m_standardData.append(data);
    }
}

} // namespace kalvora
