#include "cbusyindicator.h"

#include "canimationprogress.h"
#include "cwaits.h"

#include <QWidget>

CBusyIndicator::CBusyIndicator(QWidget* widget)
    : m_pWindow(widget ? widget->window() : nullptr)
{
    if (!m_pWindow)
        return;
    m_timer.setSingleShot(true);
    // The wait runs in a local event loop, which delivers the timer.
    connect(&m_timer, &QTimer::timeout, this, &CBusyIndicator::show);
    m_timer.start(kalvora::CWaits::get("BUSYINDICATOR", 1000));
}

CBusyIndicator::~CBusyIndicator()
{
    stop();
}

void CBusyIndicator::show()
{
    if (!m_pWindow || !m_pWindow->isVisible() || m_pProgress)
        return;
    m_pProgress = new CAnimationProgress(busyAnimationFrames(), m_pWindow);
    m_pProgress->setDuration(2000);
    m_pProgress->setDimOpacity(0.7);
    // Input is blocked already; modal windows would take the activation and
    // the focus from the window, and stand in front of its message boxes.
    for (QWidget* shown : {static_cast<QWidget*>(m_pProgress.data()), static_cast<QWidget*>(m_pProgress->dimWidget())}) {
        if (!shown)
            continue;
        shown->setWindowModality(Qt::NonModal);
        shown->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_pProgress->start();
}

void CBusyIndicator::stop()
{
    m_timer.stop();
    delete m_pProgress.data();
}
