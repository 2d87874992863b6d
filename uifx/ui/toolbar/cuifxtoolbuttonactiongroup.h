#pragma once
// An action group that reports every checked-state change of its items and
// releases its auto-release items by the framework's rules.

#include "uifxtypes.h"

#include <QActionGroup>
#include <QVector>

class CUIFXToolButtonActionGroup : public QActionGroup
{
    Q_OBJECT
public:
    CUIFXToolButtonActionGroup(int nActionGroupId, QObject* parent);

    int getGroupId() const { return m_nActionGroupId; }
    int getLastActivatedItemId() const { return m_nLastActivatedItemId; }

    void actionTriggered(QAction* pAction);
    void updateLastActivatedAction();
    void checkAction(QAction* pAction);
    void uncheckAction(QAction* pAction);
    void uncheckOthers(QAction* pExcept);
    void uncheckAllExcept(const QVector<QAction*>& keep);

signals:
    void signalToolBarItemChanged(VINT nActionGroupId, VINT idAction, VBOOL bChecked);

private:
    void release(QAction* pAction);

    int m_nActionGroupId = 0;
    int m_nLastActivatedItemId = -1;
};
