/*
 * Runs the single server load a definition can have pending. The startLoad and finishLoad
 * templates in the header drive these methods: beginLoad and sendLoad on the way out, acceptReply
 * when the finished signal comes back. Destroying the definition or starting another load gives up
 * the pending request first.
 */
#include "adefinition.h"

#include "logsink.h"
#include "requestsupport.h"

namespace kalvora {

ADefinition::ADefinition(kprestclient::CHttpClient* client)
    : AData(client)
{
}

ADefinition::ADefinition(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                         const QString& label, bool userAdded)
    : AData(client), m_modality(modality), m_name(name), m_label(label), m_userAdded(userAdded)
{
}

ADefinition::~ADefinition()
{
    releaseRequest();
}

ADefinition& ADefinition::operator=(const ADefinition& other)
{
    if (this == &other)
        return *this;
    AData::operator=(other);
    m_modality = other.m_modality;
    m_name = other.m_name;
    m_label = other.m_label;
    m_userAdded = other.m_userAdded;
    m_serverBase = other.m_serverBase;
    return *this;
}

void ADefinition::releaseRequest()
{
    releaseLater(m_pendingRequest, this);
}

void ADefinition::beginLoad()
{
    releaseRequest(); // a new load supersedes a pending one
    setState(eLoading, true);
}

int ADefinition::sendLoad(kpquellarclient::CApiBase* request)
{
    // The request becomes the pending one only once it is sent. After a failed send nothing else
    // holds it, so it is deleted here.
    if (request->send() != 0) {
        delete request;
        setState(eNotLoaded, true);
        return -1;
    }
    m_pendingRequest = request;
    return 0;
}

bool ADefinition::acceptReply(bool bNoError, const char* requestName, const QString& replyName,
                              const char* mismatchLine)
{
    // m_pendingRequest is read for its error codes, so finishLoad releases it only after this
    // call.
    if (!bNoError) {
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   requestFailureLine(QLatin1String(requestName), m_pendingRequest->getNetworkError(),
                                                      m_pendingRequest->getErrorCode()));
        setState(eNotLoaded, true);
        return false;
    }
    if (replyName != m_name) {
        // Both names go into one arg() call, so a "%2" inside m_name is not taken for a
        // placeholder.
        if (mismatchLine)
            Logsink::GetInstance().Log("Main", Logsink::Info, QString::fromLatin1(mismatchLine).arg(m_name, replyName));
        // A reply for another definition is a failed load.
        setState(eNotLoaded, true);
        return false;
    }
    return true;
}

} // namespace kalvora
