#pragma once
// The local tracing engine's runner: the engine's client with its channel,
// one run at a time with the status stream followed in a pool thread, and
// the busy animation over the workspace while the engine works.

#include "canimationprogress.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class CLumitraceGRPC;
class QWidget;

class CDoviDadaTracingBuiltIn : public QObject
{
    Q_OBJECT
public:
    explicit CDoviDadaTracingBuiltIn(QWidget* parent);
    // Cancels a status stream still being read and waits for its pool task.
    ~CDoviDadaTracingBuiltIn() override;

    // The engine's address: "DoviDadaConfig.ini" [grpc_config] address, or
    // "127.0.0.1"; its port: the toolkit's "ServerPort" (local machine, then
    // current user), or "44105".
    static QString engineAddress();
    static QString enginePort();
    // The 16 frames of the busy animation.
    static const QStringList& animationFrames();

    // "major.minor", or empty when the engine does not answer.
    QString engineVersion();
    // Shows the animation and returns; the engine is asked from the event
    // loop right after.
    void run(const QString& imagePath, const QStringList& landmarkNames, const QString& resultFolder);
    void stopProgress();

    bool isRunning() const { return m_status.isRunning(); }
    CAnimationProgress* progress() const { return m_pProgress; }

signals:
    void signalCompleteTracing();

private:
    void openChannel();
    void startEngine(const QString& imagePath, const QStringList& landmarkNames, const QString& resultFolder);

    CLumitraceGRPC* m_pClient = nullptr;
    // A child of the parent widget too, which may delete it first.
    QPointer<CAnimationProgress> m_pProgress;
    QWidget* m_pParent = nullptr;
    QFuture<void> m_status;
};
