/*
 * Builds three groups of buttons and answers questions about their state. The item ids tie the two
 * halves together: the create methods hand out the numbers and the queries look buttons up by
 * them, so an id has to change in both places. Queries test the bar pointer first and answer false
 * while that bar does not exist.
 */
#include "cviewerpresentationtoolbar.h"

#include "cuifxtoolbar.h"
#include "translation.h"

namespace {

using kalvora::msg;

// The name becomes both object name and title. The handler is attached after the buttons are in.
CUIFXToolBar* makeBar(QWidget* parent, const char* name, CUIFXToolBarEx::IEventHandler* handler,
                      const QVector<SToolBarItemInfo>& items)
{
    auto* bar = new CUIFXToolBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setTitle(QLatin1String(name));
    bar->setOrientation(Qt::Vertical);
    bar->addButtons(items.constData(), items.size(), false);
    bar->setEventHandler(handler);
    return bar;
}

} // namespace

bool CViewerPresentationToolBar::isAnyToolActive()
{
    // The same four ids that createCommonToolBar() hands out; a tool added there and not here
    // would not count as active.
    for (int id : {0, 1, 2, 18}) {
        if (m_pCommonToolBar && m_pCommonToolBar->isItemChecked(id))
            return true;
    }
    return false;
}

bool CViewerPresentationToolBar::isPinned()
{
    return m_pPinToolBar && m_pPinToolBar->isItemChecked(23);
}

void CViewerPresentationToolBar::setLengthEnabled(bool bEnabled)
{
    // Without the common bar the request is dropped, not remembered.
    if (m_pCommonToolBar)
        m_pCommonToolBar->setItemEnabled(2, bEnabled);
}

void CViewerPresentationToolBar::createPinToolBar()
{
    m_pPinToolBar = makeBar(this, "Pin", m_pHandler,
                            {{23, QStringLiteral("btn_pindown"), QString(), msg("Pin"), true, true, 0,
                              QStringLiteral("btn_pinup")}});
}

void CViewerPresentationToolBar::createCommonToolBar()
{
    m_pCommonToolBar =
        makeBar(this, "Common", m_pHandler,
                {{0, QStringLiteral("btn_panning"), QString(), msg("Panning"), true, true, 0, QString()},
                 {1, QStringLiteral("btn_zoom"), QString(), msg("Zoom"), true, true, 0, QString()},
                 {2, QStringLiteral("btn_length"), QString(), msg("Length"), true, true, 0, QString()},
                 {18, QStringLiteral("btn_captureviewframe"), QString(), msg("Capture View Frame"), true, true, 0,
                  QString()}});
}

void CViewerPresentationToolBar::createPointerToolBar()
{
    m_pPointerToolBar = makeBar(this, "Pointer", m_pHandler,
                                {{21, QStringLiteral("btn_pointer"), QString(), msg("Pointer"), false, false, 0,
                                  QString()}});
}
