/*
 * Passes calls on to the CGrpcClient it owns and repeats that client's two signals as its own.
 * Until createChannel has run, the calls meant for the engine return -1 without reaching the
 * client, while cancelStatus is passed on regardless.
 */
#include "clumitracegrpc.h"

#include "cgrpcclient.h"

CLumitraceGRPC::CLumitraceGRPC()
    : QObject(nullptr)
    , m_client(std::make_unique<CGrpcClient>())
{
    // The default connection type compares threads at each emit: when getStatus runs on a pool
    // thread, the signal is queued to this object's thread.
    connect(m_client.get(), &CGrpcClient::signalProgress, this, &CLumitraceGRPC::signalProgress);
    connect(m_client.get(), &CGrpcClient::signalCompleteTracing, this, &CLumitraceGRPC::signalCompleteTracing);
}

CLumitraceGRPC::~CLumitraceGRPC()
{
    // The stream's thread must be out of the client before it goes.
    if (m_client)
        m_client->finishStatus();
}

void CLumitraceGRPC::createChannel(const QString& host, const QString& port)
{
    m_client->createChannel(host, port);
    // Nothing resets this flag; a later call just replaces the channel.
    m_createdChannel = true;
}

bool CLumitraceGRPC::isCreatedChannel() const
{
    return m_createdChannel;
}

int CLumitraceGRPC::getVersionDoviDadaTracing(int& major, int& minor) const
{
    if (!m_createdChannel || !m_client)
        return -1;
    return m_client->getVersion(aiengine::AI_ENGINE_AUTO_CEPH_TRACING, major, minor);
}

int CLumitraceGRPC::runDoviDadaTracing(const QString& imagePath, const QStringList& landmarkNames,
                                       const QString& resultPath) const
{
    if (!m_createdChannel || !m_client)
        return -1;
    return m_client->runDoviDadaTracing(imagePath, landmarkNames, resultPath);
}

int CLumitraceGRPC::getStatus() const
{
    if (!m_createdChannel || !m_client)
        return -1;
    return m_client->getStatus();
}

int CLumitraceGRPC::abort() const
{
    if (!m_createdChannel || !m_client)
        return -1;
    return m_client->abort();
}

void CLumitraceGRPC::cancelStatus() const
{
    if (m_client)
        m_client->cancelStatus();
}
