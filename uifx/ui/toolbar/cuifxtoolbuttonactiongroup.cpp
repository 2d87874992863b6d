/*
 * Changes the checked state of a group's items and emits signalToolBarItemChanged for clicks,
 * checks and releases. Exclusive groups leave the switching to Qt. In other groups, a click
 * releases the remaining auto-release items, and m_nLastActivatedItemId records which one counts
 * as active.
 */
#include "cuifxtoolbuttonactiongroup.h"

#include "cuifxtoolbuttonaction.h"
#include "logsink.h"

CUIFXToolButtonActionGroup::CUIFXToolButtonActionGroup(int nActionGroupId, QObject* parent)
    : QActionGroup(parent)
    , m_nActionGroupId(nActionGroupId)
{
}

// In a non-exclusive group the releases are reported before the click: with auto-release item 8
// checked, a click on 9 reports 8 as false, then 9 as true. In an exclusive group Qt unchecks the
// previous item and only the clicked one is reported.
void CUIFXToolButtonActionGroup::actionTriggered(QAction* pAction)
{
    auto* action = qobject_cast<CUIFXToolButtonAction*>(pAction);
    QActionGroup* pActionGroup = pAction ? pAction->actionGroup() : nullptr;
    LOGSINK_ASSERT(pActionGroup || this == pActionGroup);
    if (!action || pActionGroup != this)
        return;
    if (!isExclusive()) {
        uncheckOthers(action);
        updateLastActivatedAction();
    }
    emit signalToolBarItemChanged(m_nActionGroupId, action->getItemId(), action->isChecked());
}

// The last match in group order wins, not the latest click: with 8 and 9 both checked and
// auto-release, the result is 9. Without a match it is -1.
void CUIFXToolButtonActionGroup::updateLastActivatedAction()
{
    if (isExclusive())
        return;
    m_nLastActivatedItemId = -1;
    const QList<QAction*> list = actions();
    for (QAction* member : list) {
        auto* pButtonAction = qobject_cast<CUIFXToolButtonAction*>(member);
        LOGSINK_ASSERT(pButtonAction);
        if (pButtonAction && pButtonAction->isChecked() && pButtonAction->isAutoRelease())
            m_nLastActivatedItemId = pButtonAction->getItemId();
    }
}

void CUIFXToolButtonActionGroup::checkAction(QAction* pAction)
{
    auto* action = qobject_cast<CUIFXToolButtonAction*>(pAction);
    if (!action || action->isChecked())
        return;
    action->setChecked(true);
    emit signalToolBarItemChanged(m_nActionGroupId, action->getItemId(), action->isChecked());
}

void CUIFXToolButtonActionGroup::uncheckAction(QAction* pAction)
{
    auto* action = qobject_cast<CUIFXToolButtonAction*>(pAction);
    if (!action)
        return;
    if (isExclusive()) {
        if (!action->isChecked())
            return;
        action->setChecked(false);
    } else {
        // An item unchecked silently, as by setItemChecked(), can still be the recorded one. It
        // then gets its report here, and the update below clears the record.
        if (action->getItemId() != m_nLastActivatedItemId && !action->isChecked())
            return;
        action->setChecked(false);
        updateLastActivatedAction();
    }
    emit signalToolBarItemChanged(m_nActionGroupId, action->getItemId(), action->isChecked());
}

// Releases one auto-release item when it counts as active.
void CUIFXToolButtonActionGroup::release(QAction* pAction)
{
    auto* action = qobject_cast<CUIFXToolButtonAction*>(pAction);
    if (!action || !action->isAutoRelease())
        return;
    if (isExclusive()) {
        if (!action->isChecked())
            return;
        action->setChecked(false);
    } else {
        if (action->getItemId() != m_nLastActivatedItemId && !action->isChecked())
            return;
        action->setChecked(false);
        updateLastActivatedAction();
    }
    emit signalToolBarItemChanged(m_nActionGroupId, action->getItemId(), action->isChecked());
}

// Null matches no member, so every auto-release item is released. Items without that flag keep
// their state.
void CUIFXToolButtonActionGroup::uncheckOthers(QAction* pExcept)
{
    const QList<QAction*> list = actions();
    for (QAction* member : list) {
        if (member != pExcept)
            release(member);
    }
}

void CUIFXToolButtonActionGroup::uncheckAllExcept(const QVector<QAction*>& keep)
{
    const QList<QAction*> list = actions();
    for (QAction* member : list) {
        if (!keep.contains(member))
            release(member);
    }
}
