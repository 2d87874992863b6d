/*
 * Builds the comparing dialog's single bar, id 1, from a button list whose length depends on
 * m_bFullSet at the time of the build.
 */
#include "ccomparingtoolbar.h"

#include "toolbarbuttons.h"

#include <QLabel>

namespace {

void insertDivider(CUIFXToolBar* bar, QWidget* parent, int nBeforeId)
{
    auto* divider = new QLabel(parent);
    divider->setPixmap(QPixmap(QStringLiteral(":/images/res/divider_toolbar.png")));
    bar->insertWidget(bar->findAction(nBeforeId), divider);
}

} // namespace

CComparingToolBar::CComparingToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

CUIFXToolBarEx* CComparingToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    QVector<SToolBarButton> buttons;
    // The full set gives 0, 1, 2 | 3 and the short one 2 | 3; the ids don't move up, so a button
    // keeps its number in both.
    if (m_bFullSet) {
        buttons.append({0, "btn_panning", QT_TRANSLATE_NOOP("messages", "Panning"), true, true});
        buttons.append({1, "btn_zoom", QT_TRANSLATE_NOOP("messages", "Zoom"), true, true});
    }
    buttons.append({2, "btn_captureviewframe", QT_TRANSLATE_NOOP("messages", "Capture View Frame"), true, true});
    buttons.append({3, "btn_pointer", QT_TRANSLATE_NOOP("messages", "Pointer"), false, true});
    CUIFXToolBar* bar = buildToolBar(this, QStringLiteral("Comparing"), buttons.constData(), buttons.size());
    // Button 3 is in both sets, so the divider has an action to stand before in either case.
    insertDivider(bar, this, 3);
    return bar;
}
