/*
 * Implements a tool bar whose items are found by id and whose state changes end in one handler
 * call. A click travels from QActionGroup::triggered to slotToolBarItemTriggered(), into the
 * group's actionTriggered(), back through signalToolBarItemChanged and on to the handler.
 * checkItem(), uncheckItem() and the release methods enter the same path at the group. Groups must
 * be added before the items that name them.
 */
#include "cuifxtoolbarex.h"
#include "showntext.h"

#include "cuifxtoolbuttonaction.h"
#include "cuifxtoolbuttonactiongroup.h"
#include "logsink.h"

CUIFXToolBarEx::CUIFXToolBarEx(QWidget* parent)
    : QToolBar(parent)
{
    kalvoraInitUifxResources();
    setObjectName(QStringLiteral("MainToolBar"));
}

CUIFXToolBarEx::~CUIFXToolBarEx() = default;

void CUIFXToolBarEx::setItemEnabled(int nItemId, bool bEnable)
{
    if (QAction* action = findAction(nItemId))
        action->setEnabled(bEnable);
}

void CUIFXToolBarEx::setItemsEnabled(bool bEnable)
{
    // Includes the actions that carry inserted widgets.
    const QList<QAction*> list = actions();
    for (QAction* action : list)
        action->setEnabled(bEnable);
}

// Bypasses the group's reporting. In an exclusive group, checking one item still makes Qt uncheck
// the previous one, also without a report.
void CUIFXToolBarEx::setItemChecked(int nItemId, bool bChecked)
{
    QAction* action = findAction(nItemId);
    if (action && action->isCheckable())
        action->setChecked(bChecked);
}

void CUIFXToolBarEx::setItemVisible(int nItemId, bool bVisible)
{
    if (QAction* action = findAction(nItemId))
        action->setVisible(bVisible);
}

// Appends to the list without clearing it. Actions that carry inserted widgets have no item id and
// are skipped.
void CUIFXToolBarEx::getItemIds(std::list<int>& ids)
{
    const QList<QAction*> list = actions();
    for (QAction* action : list) {
        if (auto* item = qobject_cast<CUIFXToolButtonAction*>(action))
            ids.push_back(item->getItemId());
    }
}

// A repeated id returns false and leaves the first group as it was: adding group 0 as exclusive
// and then as non-exclusive keeps it exclusive.
bool CUIFXToolBarEx::addActionGroup(int nGroupId, bool bExclusive)
{
    if (m_mapGroups.contains(nGroupId))
        return false;
    auto* group = new CUIFXToolButtonActionGroup(nGroupId, this);
    m_mapGroups.insert(nGroupId, group);
    connect(group, &QActionGroup::triggered, this, &CUIFXToolBarEx::slotToolBarItemTriggered);
    connect(group, &CUIFXToolButtonActionGroup::signalToolBarItemChanged, this, &CUIFXToolBarEx::slotToolBarItemChanged);
    group->setExclusive(bExclusive);
    return true;
}

bool CUIFXToolBarEx::appendToolBarItem(int nItemId, const QIcon& icon, const QString& strText,
                                       const QString& strToolTip, int nGroupId, bool bCheckable, bool bAutoRelease)
{
    CUIFXToolButtonActionGroup* group = m_mapGroups.value(nGroupId, nullptr);
    if (!group)
        return false;
    LOGSINK_ASSERT(0 == findAction(nItemId));
    // The bar's parent widget at this moment owns the action; the bar does so only if it has no
    // parent.
    QObject* owner = parentWidget() ? static_cast<QObject*>(parentWidget()) : static_cast<QObject*>(this);
    auto* action = new CUIFXToolButtonAction(nItemId, icon, strText, owner);
    action->setData(QVariant(nItemId));
    action->setStatusTip(strToolTip);
    action->setToolTip(kalvora::plainToolTip(strToolTip));
    action->setCheckable(bCheckable);
    action->setAutoRelease(bAutoRelease);
    // The action connected its own slotTriggered() in its constructor, before the group connects
    // here. Slots run in connection order, so a second click has already released the button when
    // the group reads its state.
    group->addAction(action);
    addAction(action);
    return true;
}

// Linear search that returns the first match, or null when no item has the id.
QAction* CUIFXToolBarEx::findAction(int nItemId) const
{
    const QList<QAction*> list = actions();
    for (QAction* action : list) {
        auto* item = qobject_cast<CUIFXToolButtonAction*>(action);
        if (item && item->getItemId() == nItemId)
            return item;
    }
    return nullptr;
}

CUIFXToolButtonActionGroup* CUIFXToolBarEx::groupOf(QAction* pAction) const
{
    return pAction ? qobject_cast<CUIFXToolButtonActionGroup*>(pAction->actionGroup()) : nullptr;
}

// Reports to the handler only if the item was unchecked. An unknown id gives a null action, hence
// no group and no effect.
void CUIFXToolBarEx::checkItem(int nItemId)
{
    QAction* action = findAction(nItemId);
    if (CUIFXToolButtonActionGroup* group = groupOf(action))
        group->checkAction(action);
}

void CUIFXToolBarEx::uncheckItem(int nItemId)
{
    QAction* action = findAction(nItemId);
    if (CUIFXToolButtonActionGroup* group = groupOf(action))
        group->uncheckAction(action);
}

bool CUIFXToolBarEx::isItemChecked(int nItemId) const
{
    QAction* action = findAction(nItemId);
    return action && action->isChecked();
}

bool CUIFXToolBarEx::isItemEnabled(int nItemId) const
{
    QAction* action = findAction(nItemId);
    return action && action->isEnabled();
}

// An id that isn't in this bar gives a null exception, so the auto-release items of all groups are
// released.
void CUIFXToolBarEx::releaseAllItemsBut(int nItemId)
{
    QAction* action = findAction(nItemId);
    for (CUIFXToolButtonActionGroup* group : qAsConst(m_mapGroups))
        group->uncheckOthers(action);
}

void CUIFXToolBarEx::releaseAllItems()
{
    for (CUIFXToolButtonActionGroup* group : qAsConst(m_mapGroups))
        group->uncheckOthers(nullptr);
}

// Ids from other bars are dropped, so callers may pass one list to several bars. An empty list
// acts like releaseAllItems().
void CUIFXToolBarEx::releaseItemsExcept(const QVector<int>& ids)
{
    QVector<QAction*> keep;
    for (int id : ids) {
        if (QAction* action = findAction(id))
            keep.append(action);
    }
    for (CUIFXToolButtonActionGroup* group : qAsConst(m_mapGroups))
        group->uncheckAllExcept(keep);
}

void CUIFXToolBarEx::slotToolBarItemTriggered(QAction* pAction)
{
    CUIFXToolButtonActionGroup* pActionGroup = groupOf(pAction);
    LOGSINK_ASSERT(pActionGroup);
    if (pActionGroup)
        pActionGroup->actionTriggered(pAction);
}

void CUIFXToolBarEx::slotToolBarItemChanged(VINT nActionGroupId, VINT nItemId, VBOOL bChecked)
{
    if (m_pEventHandler)
        m_pEventHandler->onToolBarItemChanged(this, nActionGroupId, nItemId, bChecked);
}
