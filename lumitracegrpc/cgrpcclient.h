#pragma once
// The calls of the tracing engine protocol on the generated stub. Not
// exported: CLumitraceGRPC is its only user.

#include "ai_kalvora.grpc.pb.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace grpc {
class ClientContext;
}

class CGrpcClient : public QObject
{
    Q_OBJECT
public:
    CGrpcClient();
    ~CGrpcClient() override;

    void createChannel(const QString& host, const QString& port);
    int getVersion(aiengine::AIEngineType engineType, int& major, int& minor);
    int runDoviDadaTracing(const QString& imagePath, const QStringList& landmarkNames,
                           const QString& resultPath);
    int getStatus();
    int abort();

    void cancelStatus();
    // Cancels a running status stream and waits until getStatus has returned.
    void finishStatus();

signals:
    void signalProgress(int progress);
    void signalCompleteTracing();

private:
    // The stub with the channel it holds; shared with calls in flight on other
    // threads, so a new channel never pulls one out from under a running call.
    std::shared_ptr<aiengine::AIEngine::Stub> stub() const;
    int failed(const grpc::Status& status) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_statusDone;
    std::shared_ptr<aiengine::AIEngine::Stub> m_stub;
    int m_instanceId = -1;
    grpc::ClientContext* m_statusContext = nullptr; // the running stream's context
    int m_runningStatus = 0;
    bool m_statusCancelled = false;
};
