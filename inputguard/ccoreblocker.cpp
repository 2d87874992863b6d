#include "ccoreblocker.h"

#include "cusereventeater.h"
#include "logsink.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QCursor>
#include <QTimerEvent>

namespace {
const char* const kComponent = "Inputguard";

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kComponent, level, text);
}
} // namespace

namespace Inputguard {

CCoreBlocker& CCoreBlocker::instance()
{
    static CCoreBlocker blocker;
    return blocker;
}

CCoreBlocker::CCoreBlocker()
    : m_pEventEater(new CUserEventEater) // no parent: handed to deferred deletion in the destructor
{
    // The usage report is written while this object is destroyed at exit.
    // Taking the logger here finishes its construction before ours, so it is
    // destroyed after us and still writes the report.
    Logsink::GetInstance();
    m_clock.start();
}

CCoreBlocker::~CCoreBlocker()
{
    if (m_blocks.empty()) {
        log(Logsink::Info, QStringLiteral("Inputguard usage report : all block requests are closed"));
    } else {
        log(Logsink::Warning,
            QStringLiteral("Inputguard usage report : unclosed block requests = %1").arg(m_blocks.size()));
        for (const auto& [number, info] : m_blocks)
            log(Logsink::Info, QStringLiteral("  - #%1 : %2 : %3").arg(number).arg(info.timeout).arg(info.reason));
    }
    // After main has returned there is no event loop left to delete it later.
    if (QCoreApplication::instance())
        m_pEventEater->deleteLater();
    else
        delete m_pEventEater;
    m_pEventEater = nullptr;
    m_blocks.clear();
}

int CCoreBlocker::begin(int msec, const QString& reason)
{
    log(Logsink::Info, QStringLiteral("begin(%1 ms)").arg(msec));
    if (!QCoreApplication::instance()) {
        log(Logsink::Critical, QStringLiteral("  - No application instance found. ignored"));
        return 0;
    }
    if (msec < 100)
        log(Logsink::Warning, QStringLiteral("  - Given msec is too small."));
    BLOCKINFO info;
    info.reason = reason;
    const int id = startBlockTimer(info, msec);
    if (id == 0) {
        log(Logsink::Critical, QStringLiteral("  - Cannot start timer."));
        return 0;
    }
    log(Logsink::Info, QStringLiteral("  #%1").arg(id));
    disableUserEvent();
    m_blocks[id] = info;
    return id;
}

void CCoreBlocker::end(int blockNumber)
{
    log(Logsink::Info, QStringLiteral("end(#%1)").arg(blockNumber));
    endBlock(blockNumber, false);
}

void CCoreBlocker::pause()
{
    log(Logsink::Info, QStringLiteral("Event Blocker Paused"));
    enableUserEvent();
}

void CCoreBlocker::resume()
{
    if (m_blocks.empty()) {
        log(Logsink::Info, QStringLiteral("Event Blocker Resume - enabled"));
        enableUserEvent();
    } else {
        log(Logsink::Info, QStringLiteral("Event Blocker Resume - disabled"));
        disableUserEvent();
    }
}

void CCoreBlocker::disableUserEvent()
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        log(Logsink::Critical, QStringLiteral("No application instance. Can't disable user event."));
        return;
    }
    if (!m_userEventEnabled)
        return;
    log(Logsink::Info, QStringLiteral("user event disabled"));
    app->installEventFilter(m_pEventEater);
    // A core application has no cursor; only a GUI application shows one.
    if (qobject_cast<QGuiApplication*>(app))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_userEventEnabled = false;
}

void CCoreBlocker::enableUserEvent()
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        log(Logsink::Critical, QStringLiteral("No application instance. Can't enable user event."));
        return;
    }
    if (m_userEventEnabled)
        return;
    log(Logsink::Info, QStringLiteral("user event enabled"));
    app->removeEventFilter(m_pEventEater);
    if (qobject_cast<QGuiApplication*>(app))
        QGuiApplication::restoreOverrideCursor();
    m_userEventEnabled = true;
}

void CCoreBlocker::endBlock(int blockNumber, bool byTimer)
{
    log(Logsink::Info, QStringLiteral("end block user events #%1 %2")
                           .arg(blockNumber)
                           .arg(byTimer ? QStringLiteral("(by Timer)") : QStringLiteral(".")));
    const auto it = m_blocks.find(blockNumber);
    if (it != m_blocks.end()) {
        killTimer(blockNumber);
        m_blocks.erase(it);
    }
    resume();
}

void CCoreBlocker::endBlockTimer(int blockNumber)
{
    const auto it = m_blocks.find(blockNumber);
    if (it != m_blocks.end()) {
        killTimer(blockNumber);
        m_blocks.erase(it);
    }
}

int CCoreBlocker::startBlockTimer(BLOCKINFO& info, int msec)
{
    const int id = startTimer(msec, Qt::CoarseTimer);
    info.startTime = m_clock.elapsed();
    info.timeout = msec;
    return id;
}

void CCoreBlocker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() > 0)
        endBlock(event->timerId(), true);
    else
        log(Logsink::Warning, QStringLiteral("Unexpected timer event."));
}

} // namespace Inputguard
