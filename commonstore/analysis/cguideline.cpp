#include "cguideline.h"

#include "chttpclient.h"
#include "logsink.h"
#include "zezedor/canalysiscodes.h"
#include "zezedor/cgetguidelines.h"

#include "zezedor/slandmarkinfo.h"

namespace kalvora {

CGuideline::CGuideline(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CGuideline::CGuideline(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                       const QString& label, bool userAdded)
    : AData(client), m_modality(modality), m_name(name), m_label(label), m_userAdded(userAdded)
{
}

CGuideline::~CGuideline()
{
    releaseRequest();
}

void CGuideline::releaseRequest()
{
    if (!m_pendingRequest)
        return;
    disconnect(m_pendingRequest, nullptr, this, nullptr);
    m_pendingRequest->deleteLater();
    m_pendingRequest = nullptr;
}

int CGuideline::loadDataFromServer(const QString& modality, const QString& name)
{
    releaseRequest(); // a new load supersedes a pending one
    setState(eLoading, true);
    auto* request = new kpquellarclient::zezedor::CGetGuidelines(getHttpClient());
    request->modalityIndex = kpquellarclient::zezedor::CAnalysisCodes::modalityIndex(modality);
    request->name = name;
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, &CGuideline::slotDataArrived);
    if (request->send() != 0) {
        delete request;
        setState(eNotLoaded, true);
        return -1;
    }
    m_pendingRequest = request;
    return 0;
}

void CGuideline::slotDataArrived(bool bNoError)
{
    auto* request = m_pendingRequest;
    if (!request || sender() != request)
        return;
    if (!bNoError) {
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("CGetGuidelines : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                                       .arg(request->getNetworkError())
                                       .arg(request->getErrorCode()));
        setState(eNotLoaded, true);
    } else if (request->guidelineInfo.name != m_name) {
        // A reply for another definition is a failed load.
        setState(eNotLoaded, true);
    } else {
        setFromReply(request->guidelineInfo);
        setState(eLoaded, true);
    }
    releaseRequest();
}

CGuideline& CGuideline::operator=(const CGuideline& other)
{
    if (this == &other)
        return *this;
    AData::operator=(other);
    m_modality = other.m_modality;
    m_name = other.m_name;
    m_label = other.m_label;
    m_type = other.m_type;
    m_params = other.m_params;
    m_starting = other.m_starting;
    m_ending = other.m_ending;
    m_userAdded = other.m_userAdded;
    return *this;
}

void CGuideline::setFromReply(const kpquellarclient::zezedor::SGuidelineInfo& info)
{
    m_label = info.label;
    m_userAdded = info.userAdded;
    if (info.type == eLine || info.type == eArc)
        m_type = EGuidelineType(info.type);
    m_starting = static_cast<float>(info.starting);
    m_ending = static_cast<float>(info.ending);
    m_params = SFormulaParam::fromJsonArray(info.params, SFormulaParam::eTextOnly,
                                            QStringLiteral("CGetMeasurements : Wrong params format"));
}

} // namespace kalvora
