/*
 * Builds the simulation view's bar, id 1, and adds the soft-tissue pair only if m_bFullSet is set
 * at that moment. The button ids are fixed numbers, so print is 7 and image information is 8 with
 * or without the pair. Two dividers split the row, and the place of the second depends on the set.
 */
#include "csimulationtoolbar.h"

#include "toolbarbuttons.h"

#include <QLabel>

namespace {

// The divider goes before the button with this id, so that button should be on the bar already.
void insertDivider(CUIFXToolBar* bar, QWidget* parent, int nBeforeId)
{
    auto* divider = new QLabel(parent);
    divider->setPixmap(QPixmap(QStringLiteral(":/images/res/divider_toolbar.png")));
    bar->insertWidget(bar->findAction(nBeforeId), divider);
}

} // namespace

CSimulationToolBar::CSimulationToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

CUIFXToolBarEx* CSimulationToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    QVector<SToolBarButton> buttons = {
        {0, "btn_panning", QT_TRANSLATE_NOOP("messages", "Panning"), true, true},
        {1, "btn_zoom", QT_TRANSLATE_NOOP("messages", "Zoom"), true, true},
        {2, "btn_resetview", QT_TRANSLATE_NOOP("messages", "Reset View"), false, true},
        {3, "btn_captureregion", QT_TRANSLATE_NOOP("messages", "Capture Region"), true, true},
        {4, "btn_captureviewframe", QT_TRANSLATE_NOOP("messages", "Capture View Frame"), true, true},
    };
    if (m_bFullSet) {
        buttons.append({5, "btn_softtissuerealign", QT_TRANSLATE_NOOP("messages", "Realign Soft Tissue"), true, true});
        buttons.append({6, "btn_softtissuereset", QT_TRANSLATE_NOOP("messages", "Reset Soft Tissue"), false, true});
    }
    buttons.append({7, "btn_print", QT_TRANSLATE_NOOP("messages", "Print"), false, true});
    buttons.append({8, "btn_imageinfo", QT_TRANSLATE_NOOP("messages", "Image Information"), false, false});
    CUIFXToolBar* bar = buildToolBar(this, QStringLiteral("Simulation"), buttons.constData(), buttons.size());
    insertDivider(bar, this, 3);
    // Button 5 exists only in the full set, so the short row uses 7. The rows read 0 1 2 | 3 4 | 5
    // 6 7 8 and 0 1 2 | 3 4 | 7 8.
    insertDivider(bar, this, m_bFullSet ? 5 : 7);
    return bar;
}
