/*
 * Makes the engine's calls through one generated stub and turns each outcome into a number.
 * createChannel has to come first; each call then takes its own shared copy of the stub and sends
 * without holding the mutex. runDoviDadaTracing stores the instance id that abort sends later, and
 * getStatus reads the status stream and emits progress until it ends. cancelStatus reaches that
 * stream through a context pointer guarded by the mutex, and finishStatus also waits until no
 * getStatus is counted as running.
 */
#include "cgrpcclient.h"

#include "cgrpcchannel.h"
#include "cwaits.h"
#include "logsink.h"

#include <grpcpp/client_context.h>
#include <grpcpp/create_channel.h>

#include <chrono>

namespace {

const char* const kLogComponent = "aienginegrpc";

void logInfo(const QString& text)
{
    Logsink::GetInstance().Log(kLogComponent, Logsink::Info, text);
}

// Unary calls get a deadline, so an engine that takes a call and never
// answers cannot hold the caller's thread; the status stream lasts a whole run.
void setCallDeadline(grpc::ClientContext& context)
{
    context.set_deadline(std::chrono::system_clock::now()
                         + std::chrono::milliseconds(kalvora::CWaits::tracingCall()));
}

} // namespace

CGrpcClient::CGrpcClient() = default;

CGrpcClient::~CGrpcClient()
{
    finishStatus();
}

std::shared_ptr<aiengine::AIEngine::Stub> CGrpcClient::stub() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stub;
}

int CGrpcClient::failed(const grpc::Status& status) const
{
    logInfo(QStringLiteral("%1 : err_code(%2)")
                .arg(QString::fromStdString(status.error_message()), QString::number(static_cast<int>(status.error_code()))));
    return static_cast<int>(status.error_code());
}

void CGrpcClient::createChannel(const QString& host, const QString& port)
{
    logInfo(QStringLiteral("Create Channel. ip : %1, port : %2").arg(host, port));
    const std::string target = QStringLiteral("%1:%2").arg(host, port).toStdString();
    std::shared_ptr<grpc::Channel> channel = grpc::CreateChannel(target, lumitrace::channelCredentials(host));
    std::shared_ptr<aiengine::AIEngine::Stub> fresh(aiengine::AIEngine::NewStub(channel));
    // The new stub is built before locking, so the mutex is held just for the swap.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stub = std::move(fresh);
}

int CGrpcClient::getVersion(aiengine::AIEngineType engineType, int& major, int& minor)
{
    const auto current = stub();
    // Without a channel major and minor keep the caller's values; they become -1 only when a call
    // was sent and failed.
    if (!current)
        return -1;
    aiengine::VersionReq request;
    request.set_enginetype(engineType);
    aiengine::VersionData reply;
    grpc::ClientContext context;
    setCallDeadline(context);
    const grpc::Status status = current->GetVersion(&context, request, &reply);
    if (!status.ok()) {
        major = -1;
        minor = -1;
        return failed(status);
    }
    major = reply.major();
    minor = reply.minor();
    return 0;
}

int CGrpcClient::runDoviDadaTracing(const QString& imagePath, const QStringList& landmarkNames,
                                    const QString& resultPath)
{
    const auto current = stub();
    if (!current)
        return -1;
    logInfo(QStringLiteral("Image Path: %1").arg(imagePath));
    logInfo(QStringLiteral("Result Path: %1").arg(resultPath));
    aiengine::AIRunArgs request;
    request.set_enginetype(aiengine::AI_ENGINE_AUTO_CEPH_TRACING);
    aiengine::AIRunArgs_CephTraceRunArgs* args = request.mutable_cephtracearg();
    args->set_imagepath(imagePath.toStdString());
    args->set_resultpath(resultPath.toStdString());
    for (const QString& name : landmarkNames)
        args->add_cephnames(name.toStdString());
    {
        // A new run is followed again, whatever an earlier cancel said.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statusCancelled = false;
    }
    aiengine::AIInstance reply;
    grpc::ClientContext context;
    setCallDeadline(context);
    const grpc::Status status = current->Run(&context, request, &reply);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!status.ok()) {
        // Forgets the previous run, so a later abort does not send that run's id.
        m_instanceId = -1;
        return failed(status);
    }
    m_instanceId = reply.id();
    return 0;
}

int CGrpcClient::getStatus()
{
    const auto current = stub();
    if (!current)
        return -1;
    grpc::ClientContext context;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The count and the context are set under one lock, so another thread sees both or
        // neither.
        ++m_runningStatus;
        m_statusContext = &context;
        // Applies a cancel that came before this stream was opened.
        if (m_statusCancelled)
            context.TryCancel();
    }
    grpc::Status status;
    {
        std::unique_ptr<grpc::ClientReader<aiengine::AIEngineStatus>> reader(
            current->GetStatus(&context, aiengine::Empty()));
        aiengine::AIEngineStatus answer;
        // Read returns false for a normal end as well as for a broken or cancelled stream; Finish
        // tells which it was.
        while (reader->Read(&answer))
            emit signalProgress(answer.progress());
        status = reader->Finish();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Another getStatus may have stored its own context meanwhile, so only this call's pointer
        // is cleared. It has to be cleared before context goes out of scope, or cancelStatus would
        // use a dangling pointer.
        if (m_statusContext == &context)
            m_statusContext = nullptr;
    }
    // Sent after a failure or cancel too, and while this call still counts as running. A slot
    // called directly from here must not call finishStatus, which would wait for this very call.
    emit signalCompleteTracing();
    const int result = status.ok() ? 0 : failed(status);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_runningStatus;
    }
    m_statusDone.notify_all();
    return result;
}

int CGrpcClient::abort()
{
    const auto current = stub();
    if (!current)
        return -1;
    aiengine::AIInstance request;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        request.set_id(m_instanceId);
    }
    aiengine::AIEngineStatus reply;
    grpc::ClientContext context;
    setCallDeadline(context);
    const grpc::Status status = current->Abort(&context, request, &reply);
    return status.ok() ? 0 : failed(status);
}

void CGrpcClient::cancelStatus()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stays set until the next runDoviDadaTracing.
    m_statusCancelled = true;
    if (m_statusContext)
        m_statusContext->TryCancel();
}

void CGrpcClient::finishStatus()
{
    // cancelStatus locks the same non-recursive mutex, so it has to run before the lock is taken
    // here.
    cancelStatus();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_statusDone.wait(lock, [this] { return m_runningStatus == 0; });
}
