#include "clandmark.h"

#include "chttpclient.h"
#include "logsink.h"
#include "zezedor/canalysiscodes.h"
#include "zezedor/cgetlandmarks.h"

#include "zezedor/slandmarkinfo.h"

namespace kalvora {

CLandmark::CLandmark(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CLandmark::CLandmark(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                     const QString& label, bool userAdded)
    : AData(client), m_modality(modality), m_name(name), m_label(label), m_userAdded(userAdded)
{
}

CLandmark::~CLandmark()
{
    releaseRequest();
}

void CLandmark::releaseRequest()
{
    if (!m_pendingRequest)
        return;
    disconnect(m_pendingRequest, nullptr, this, nullptr);
    m_pendingRequest->deleteLater();
    m_pendingRequest = nullptr;
}

int CLandmark::loadDataFromServer(const QString& modality, const QString& name)
{
    releaseRequest(); // a new load supersedes a pending one
    setState(eLoading, true);
    auto* request = new kpquellarclient::zezedor::CGetLandmarks(getHttpClient());
    request->modalityIndex = kpquellarclient::zezedor::CAnalysisCodes::modalityIndex(modality);
    request->name = name;
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, &CLandmark::slotDataArrived);
    if (request->send() != 0) {
        delete request;
        setState(eNotLoaded, true);
        return -1;
    }
    m_pendingRequest = request;
    return 0;
}

void CLandmark::slotDataArrived(bool bNoError)
{
    auto* request = m_pendingRequest;
    if (!request || sender() != request)
        return;
    if (!bNoError) {
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("CGetLandmarksP2 : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                                       .arg(request->getNetworkError())
                                       .arg(request->getErrorCode()));
        setState(eNotLoaded, true);
    } else if (request->landmarkInfo.name != m_name) {
        // A reply for another definition is a failed load.
        setState(eNotLoaded, true);
    } else {
        setFromReply(request->landmarkInfo);
        setState(eLoaded, true);
    }
    releaseRequest();
}

CLandmark& CLandmark::operator=(const CLandmark& other)
{
    if (this == &other)
        return *this;
    AData::operator=(other);
    m_modality = other.m_modality;
    m_name = other.m_name;
    m_label = other.m_label;
    m_shortName = other.m_shortName;
    m_bitmask = other.m_bitmask;
    m_descriptionImage = other.m_descriptionImage;
    m_type = other.m_type;
    m_userAdded = other.m_userAdded;
    m_formulaName = other.m_formulaName;
    m_params = other.m_params;
    return *this;
}

CLandmark::ELandmarkType CLandmark::typeFromIndex(int index)
{
    return index >= 0 && index <= 4 ? ELandmarkType(1 << index) : ELandmarkType(0);
}

void CLandmark::setFromReply(const kpquellarclient::zezedor::SLandmarkInfo& info)
{
    m_label = info.label;
    m_shortName = info.shortName;
    m_userAdded = info.userAdded;
    m_formulaName = info.formulaName;
    m_descriptionImage = info.descriptionImage;
    m_bitmask = static_cast<qint64>(info.bitmask);
    const ELandmarkType type = typeFromIndex(info.type);
    if (type != ELandmarkType(0))
        m_type = type;
    m_params.clear();
    if (m_type == eConstructed || m_type == eSoftTissueOutline) {
        m_params = SFormulaParam::fromJsonArray(info.params, SFormulaParam::eTextOnly,
                                                QStringLiteral("CGetLandmarksP2 : Wrong params format"));
    }
}

} // namespace kalvora
