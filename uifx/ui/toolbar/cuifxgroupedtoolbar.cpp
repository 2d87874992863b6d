/*
 * Holds several tool bars in one row and shows one at a time, chosen from a menu on a button.
 * appendToolBar registers each bar under an id, in the map and as a menu entry; a menu click
 * brings that id back to setCurrentToolBar, which changes the button's text and the visible bar.
 * The item calls look a bar up by id and pass the work on to it, whether or not it is the visible
 * one. A current id of -1 stands for no bar chosen yet.
 */
#include "cuifxgroupedtoolbar.h"

#include "cuifxmenuex.h"
#include "cuifxtoolbarex.h"
#include "logsink.h"

#include <QHBoxLayout>
#include <QPushButton>

CUIFXGroupedToolBar::CUIFXGroupedToolBar(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setContentsMargins(0, 0, 0, 0);
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);

    m_pBtnSelectToolBar = new QPushButton(this);
    m_pBtnSelectToolBar->setObjectName(QStringLiteral("BtnSelectToolBar"));
    m_pBtnSelectToolBar->setFocusPolicy(Qt::NoFocus);
    m_pBtnSelectToolBar->setContentsMargins(0, 0, 0, 0);
    m_pBtnSelectToolBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pBtnSelectToolBar->setMinimumHeight(44);
    m_pBtnSelectToolBar->setMinimumWidth(145);
    m_pLayout->addWidget(m_pBtnSelectToolBar, 1);

    // setMenu doesn't take ownership, so the menu needs a parent that deletes it; this widget
    // serves if none was passed.
    m_pMenuSelectToolBar = new CUIFXMenuEx(parent ? parent : this);
    m_pMenuSelectToolBar->setObjectName(QStringLiteral("MenuSelectToolBar"));
    m_pBtnSelectToolBar->setMenu(m_pMenuSelectToolBar);
    connect(m_pMenuSelectToolBar, &CUIFXMenuEx::signalMenuItemClicked, this, &CUIFXGroupedToolBar::slotToolBarSelected);
}

void CUIFXGroupedToolBar::appendToolBar(int nToolBarId, CUIFXToolBarEx* pToolBar)
{
    if (!pToolBar)
        return;
    // Hidden before it joins the layout, so that it doesn't appear beside the current bar;
    // setCurrentToolBar shows it when it is chosen.
    pToolBar->hide();
    m_pMenuSelectToolBar->appendMenuItem(nToolBarId, pToolBar->getTitle());
    LOGSINK_ASSERT(m_mapToolBar.end() == m_mapToolBar.find(nToolBarId));
    if (!m_mapToolBar.contains(nToolBarId))
        m_mapToolBar.insert(nToolBarId, pToolBar);
    m_pLayout->addWidget(pToolBar);
    // Makes the first bar added the current one. With bars 5 and 2 added in that order, 5 stays
    // current, though 2 is then the first key.
    if (m_nCurrentToolBarId == -1)
        setCurrentToolBar(m_mapToolBar.firstKey());
}

void CUIFXGroupedToolBar::setCurrentToolBar(int nToolBarId)
{
    if (nToolBarId == m_nCurrentToolBarId)
        return;
    CUIFXToolBarEx* pToolBar = m_mapToolBar.value(nToolBarId, nullptr);
    LOGSINK_ASSERT(pToolBar);
    // An unknown id leaves the button's text, the current id and the visible bar as they were.
    if (!pToolBar)
        return;
    m_pBtnSelectToolBar->setText(pToolBar->getTitle());
    m_nCurrentToolBarId = nToolBarId;
    for (auto it = m_mapToolBar.cbegin(); it != m_mapToolBar.cend(); ++it)
        it.value()->setVisible(it.key() == nToolBarId);
}

void CUIFXGroupedToolBar::slotToolBarSelected(int nToolBarId)
{
    setCurrentToolBar(nToolBarId);
}

bool CUIFXGroupedToolBar::checkItem(int nToolBarId, int nItemId)
{
    CUIFXToolBarEx* bar = getToolBar(nToolBarId);
    if (bar)
        bar->checkItem(nItemId);
    // Tells whether the bar was found, not whether the item exists or got checked.
    return bar != nullptr;
}

bool CUIFXGroupedToolBar::uncheckItem(int nToolBarId, int nItemId)
{
    CUIFXToolBarEx* bar = getToolBar(nToolBarId);
    if (bar)
        bar->uncheckItem(nItemId);
    return bar != nullptr;
}

void CUIFXGroupedToolBar::setItemEnabled(int nToolBarId, int nItemId, bool bEnable)
{
    if (CUIFXToolBarEx* bar = getToolBar(nToolBarId))
        bar->setItemEnabled(nItemId, bEnable);
}

void CUIFXGroupedToolBar::setItemVisible(int nToolBarId, int nItemId, bool bVisible)
{
    if (CUIFXToolBarEx* bar = getToolBar(nToolBarId))
        bar->setItemVisible(nItemId, bVisible);
}

bool CUIFXGroupedToolBar::isItemChecked(int nToolBarId, int nItemId) const
{
    CUIFXToolBarEx* bar = getToolBar(nToolBarId);
    // False covers both a missing bar and an unchecked item.
    return bar && bar->isItemChecked(nItemId);
}

bool CUIFXGroupedToolBar::isItemEnabled(int nToolBarId, int nItemId) const
{
    CUIFXToolBarEx* bar = getToolBar(nToolBarId);
    return bar && bar->isItemEnabled(nItemId);
}

void CUIFXGroupedToolBar::setToolBarEnabled(int nToolBarId, bool bEnable)
{
    if (CUIFXToolBarEx* bar = getToolBar(nToolBarId))
        bar->setItemsEnabled(bEnable);
}

void CUIFXGroupedToolBar::setAllEnabled(bool bEnable)
{
    for (CUIFXToolBarEx* bar : qAsConst(m_mapToolBar))
        bar->setItemsEnabled(bEnable);
    // The select button goes along, so the user can't switch bars while all of them are disabled.
    m_pBtnSelectToolBar->setEnabled(bEnable);
}

void CUIFXGroupedToolBar::releaseItemsExcept(CUIFXToolBarEx* pSkip, const QVector<int>& ids)
{
    for (CUIFXToolBarEx* bar : qAsConst(m_mapToolBar)) {
        // Hidden bars are included. A null pSkip spares none, as appendToolBar keeps null out of
        // the map.
        if (bar != pSkip)
            bar->releaseItemsExcept(ids);
    }
}

void CUIFXGroupedToolBar::releaseAllItemsBut(CUIFXToolBarEx* pSkip, int nItemId)
{
    for (CUIFXToolBarEx* bar : qAsConst(m_mapToolBar)) {
        if (bar != pSkip)
            bar->releaseAllItemsBut(nItemId);
    }
}
