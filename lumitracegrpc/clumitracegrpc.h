#pragma once
// Client of the local automatic tracing engine: opens the channel, asks the
// engine's version, starts the tracing of one image and follows the run.
//
// Every call that reaches the engine blocks its thread until the engine has
// answered. Results: 0 success, -1 no channel yet (nothing sent, nothing
// logged), otherwise the gRPC status code of the failed call (14 when no
// engine listens, 4 when a call ran past its deadline).

#include "lumitracegrpc_global.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CGrpcClient;

class LUMITRACEGRPC_EXPORT CLumitraceGRPC : public QObject
{
    Q_OBJECT
public:
    CLumitraceGRPC();
    // Cancels a running status stream and waits for getStatus to return.
    ~CLumitraceGRPC() override;

    // Never fails; the channel connects on its first call. A later call
    // replaces the channel, so later calls go to the new target.
    void createChannel(const QString& host, const QString& port);
    bool isCreatedChannel() const;

    int getVersionDoviDadaTracing(int& major, int& minor) const;
    // Returns once the engine has accepted the run.
    int runDoviDadaTracing(const QString& imagePath, const QStringList& landmarkNames,
                           const QString& resultPath) const;
    // Follows the run until the engine ends the status stream (or the stream
    // is cancelled); emits signalProgress per answer, then signalCompleteTracing
    // once. Meant for a pool thread; the signals reach this object's thread queued.
    int getStatus() const;
    int abort() const;

    // Ends a running getStatus promptly (it returns 1, CANCELLED, and still
    // emits signalCompleteTracing). A getStatus started after this and before
    // the next run returns at once the same way. Safe from any thread.
    void cancelStatus() const;

signals:
    void signalProgress(int progress);
    void signalCompleteTracing();

private:
    std::unique_ptr<CGrpcClient> m_client;
    bool m_createdChannel = false;
};
