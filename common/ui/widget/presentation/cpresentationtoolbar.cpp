/*
 * Stacks up to three bars and resets their items. createControls first runs the three creation
 * hooks, in which a subclass sets the bar pointers; a bar left null is skipped by the layout and
 * by every later call.
 */
#include "cpresentationtoolbar.h"

#include "cuifxtoolbar.h"

#include <QVBoxLayout>

namespace {

// Must equal the id that CPresentationView::onToolBarItemChanged turns into signalLength, or
// checking and cancelling would act on another item.
constexpr int kLengthItem = 2;

} // namespace

CPresentationToolBar::CPresentationToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent)
    : QWidget(parent)
    , m_pHandler(pHandler)
{
}

void CPresentationToolBar::createControls()
{
    createPinToolBar();
    createCommonToolBar();
    createPointerToolBar();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    for (CUIFXToolBar* bar : {m_pPinToolBar, m_pCommonToolBar, m_pPointerToolBar}) {
        if (bar)
            box->addWidget(bar);
    }
    setAutoFillBackground(true);
}

void CPresentationToolBar::resetTools()
{
    if (m_pPinToolBar)
        m_pPinToolBar->releaseAllItems();
    resetCommonTools();
    setLengthEnabled(true);
}

void CPresentationToolBar::resetCommonTools()
{
    if (m_pCommonToolBar)
        m_pCommonToolBar->releaseAllItems();
}

bool CPresentationToolBar::isLengthChecked() const
{
    return m_pCommonToolBar && m_pCommonToolBar->isItemChecked(kLengthItem);
}

void CPresentationToolBar::cancelLength()
{
    if (m_pCommonToolBar)
        m_pCommonToolBar->uncheckItem(kLengthItem);
}
