/*
 * Runs a tracing on the engine and shows an animation meanwhile. The channel is opened in the
 * constructor and, if that did not succeed, tried again by engineVersion and run. run only shows
 * the animation and sets a zero timer; startEngine then sends the request on the calling thread
 * and leaves the status stream to a pool thread. That task uses the client directly, so the
 * destructor ends it before deleting the client. Completion does not hide the animation here:
 * stopProgress does.
 */
#include "cdovidadatracingbuiltin.h"

#include "canimationprogress.h"
#include "clumitracegrpc.h"
#include "folders/appfolders.h"
#include "registry/cregistryreader.h"

#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent>

namespace {
const char* const kToolkitKey = "Software\\Velmora\\Nimbrel Toolkit\\Ortho";
} // namespace

CDoviDadaTracingBuiltIn::CDoviDadaTracingBuiltIn(QWidget* parent)
    : QObject(parent)
    , m_pClient(new CLumitraceGRPC())
    , m_pParent(parent)
{
    openChannel();
    // Runs in the thread that emits: the pool thread of getStatus.
    connect(m_pClient, &CLumitraceGRPC::signalCompleteTracing, [this]() { emit signalCompleteTracing(); });
}

CDoviDadaTracingBuiltIn::~CDoviDadaTracingBuiltIn()
{
    if (m_status.isRunning()) {
        // Cancelled first, since waiting alone would last as long as the engine keeps its stream
        // open.
        m_pClient->cancelStatus();
        m_status.waitForFinished();
    }
    delete m_pClient;
    if (m_pProgress)
        stopProgress();
    delete m_pProgress.data();
}

QString CDoviDadaTracingBuiltIn::engineAddress()
{
    QSettings ini(kalvora::getSettingFolder() + QStringLiteral("/DoviDadaConfig.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("grpc_config/address"), QStringLiteral("127.0.0.1")).toString();
}

QString CDoviDadaTracingBuiltIn::enginePort()
{
    const QString key = QString::fromLatin1(kToolkitKey);
    // The machine's value wins, then the user's, then 44105.
    QString port = kalvora::ReadRegistryKey(kalvora::HKEY_LOCAL_MACHINE_ROOT, key, QStringLiteral("ServerPort"), false);
    if (port.isEmpty())
        port = kalvora::ReadRegistryKey(kalvora::HKEY_CURRENT_USER_ROOT, key, QStringLiteral("ServerPort"), false);
    return port.isEmpty() ? QStringLiteral("44105") : port;
}

const QStringList& CDoviDadaTracingBuiltIn::animationFrames()
{
    static const QStringList frames = busyAnimationFrames();
    return frames;
}

void CDoviDadaTracingBuiltIn::openChannel()
{
    m_pClient->createChannel(engineAddress(), enginePort());
}

QString CDoviDadaTracingBuiltIn::engineVersion()
{
    if (!m_pClient)
        return QString();
    if (!m_pClient->isCreatedChannel())
        openChannel();
    int major = 0;
    int minor = 0;
    // A nonzero return gives an empty string; 2 and 3 give "2.3".
    if (m_pClient->getVersionDoviDadaTracing(major, minor) != 0)
        return QString();
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

void CDoviDadaTracingBuiltIn::run(const QString& imagePath, const QStringList& landmarkNames,
                                  const QString& resultFolder)
{
    if (!m_pClient)
        return;
    if (!m_pClient->isCreatedChannel())
        openChannel();
    if (!m_pProgress) {
        m_pProgress = new CAnimationProgress(animationFrames(), m_pParent);
        m_pProgress->setDuration(2000);
        m_pProgress->setDimOpacity(0.7);
    }
    m_pProgress->start();
    // The engine is asked from the event loop once the animation is up:
    // nothing the user does meanwhile is handled inside this call.
    QTimer::singleShot(0, this, [this, imagePath, landmarkNames, resultFolder]() {
        // The arguments are captured by value because run has returned by now. With this object as
        // the timer's context, the call is dropped if the object is deleted first.
        startEngine(imagePath, landmarkNames, resultFolder);
    });
}

void CDoviDadaTracingBuiltIn::startEngine(const QString& imagePath, const QStringList& landmarkNames,
                                          const QString& resultFolder)
{
    // The engine's answer blocks this thread: the cover and the animation are
    // painted first.
    if (m_pProgress && m_pProgress->isVisible()) {
        // Painted at once with repaint, as an update would wait for the event loop that the next
        // call holds up.
        if (CDimWidget* dim = m_pProgress->dimWidget())
            dim->repaint();
        m_pProgress->repaint();
    }
    m_pClient->runDoviDadaTracing(imagePath, landmarkNames, resultFolder);
    // The task captures the client alone, and m_status keeps the future for the destructor to wait
    // on.
    CLumitraceGRPC* client = m_pClient;
    m_status = QtConcurrent::run(QThreadPool::globalInstance(), [client]() { client->getStatus(); });
}

void CDoviDadaTracingBuiltIn::stopProgress()
{
    if (!m_pProgress)
        return;
    if (CDimWidget* dim = m_pProgress->dimWidget())
        dim->close();
    m_pProgress->label()->animation()->stop();
    m_pProgress->close();
}
