#include "ccoreblocker.h"

#include "cusereventeater.h"
#include "logsink.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {
const char* const kComponent = "Inputguard";

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kComponent, level, text);
}

bool isWidgetApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The windows on screen now, as widgets and as windows.
QVector<QPointer<QObject>> shownWindows()
{
    QVector<QPointer<QObject>> shown;
    if (isWidgetApplication()) {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget* widget : widgets)
            if (widget->isVisible())
                shown.append(widget);
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow* window : windows)
            if (window->isVisible())
                shown.append(window);
    }
    return shown;
}

// The widget or window an event for `target` is for: the nearest up its
// parents (the items of a Qt Quick window have their window there).
QObject* receiverOf(QObject* target)
{
    for (QObject* object = target; object; object = object->parent())
        if (object->isWidgetType() || object->isWindowType())
            return object;
    return nullptr;
}

} // namespace

namespace Inputguard {

CCoreBlocker& CCoreBlocker::instance()
{
    static CCoreBlocker blocker;
    return blocker;
}

CCoreBlocker::CCoreBlocker()
    // No parent: handed to deferred deletion in the destructor.
    : m_pEventEater(new CUserEventEater([this](QObject* target) { return takesInput(target); },
                                        [this] { windowsChanged(); }))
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
    info.shownWindows = shownWindows();
    disableUserEvent();
    m_blocks[id] = info;
    // A box that took input before holds it no more.
    windowsChanged();
    return id;
}

void CCoreBlocker::end(int blockNumber)
{
    log(Logsink::Info, QStringLiteral("end(#%1)").arg(blockNumber));
    endBlock(blockNumber, false);
}

bool CCoreBlocker::takesInput(QObject* target) const
{
    if (m_blocks.empty())
        return false;
    const auto shownBefore = [this](const QObject* window) {
        for (const auto& entry : m_blocks)
            for (const QPointer<QObject>& shown : entry.second.shownWindows)
                if (shown == window)
                    return true;
        return false;
    };
    QObject* receiver = receiverOf(target);
    if (receiver && receiver->isWidgetType()) {
        // Up through the windows' parents to the first modal one: a box's own
        // pop-ups go with it.
        for (QWidget* window = static_cast<QWidget*>(receiver)->window(); window;
             window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
            if (window->isModal())
                return window->isVisible() && !shownBefore(window);
        }
        return false;
    }
    for (auto* window = qobject_cast<QWindow*>(receiver); window; window = window->transientParent()) {
        if (window->modality() != Qt::NonModal)
            return window->isVisible() && !shownBefore(window);
    }
    return false;
}

void CCoreBlocker::windowsChanged()
{
    if (m_userEventEnabled || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QWindow* modal = QGuiApplication::modalWindow();
    const bool arrow = modal && takesInput(modal);
    if (arrow == m_arrowForBox)
        return;
    m_arrowForBox = arrow;
    QGuiApplication::changeOverrideCursor(QCursor(arrow ? Qt::ArrowCursor : Qt::WaitCursor));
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
    m_arrowForBox = false;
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
    m_arrowForBox = false;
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
    // A box held by the request that ended may take input again.
    windowsChanged();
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
