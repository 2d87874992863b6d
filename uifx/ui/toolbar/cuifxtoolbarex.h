/*
 * Declares the base of the tool bars and the interface through which they report. A bar is filled
 * with addActionGroup() and then appendToolBarItem(), and receives its handler and tool-bar id
 * through setters. The handler call carries the bar itself, so one handler can serve several bars.
 */
#pragma once
// A tool bar whose buttons carry item ids and belong to numbered action
// groups; every change of a button's checked state reaches one handler.

#include "uifxtypes.h"

#include <QMap>
#include <QToolBar>
#include <QVariant>
#include <QVector>

#include <list>

class CUIFXToolButtonActionGroup;

class CUIFXToolBarEx : public QToolBar
{
    Q_OBJECT
public:
    class IEventHandler
    {
    public:
        // Called directly while the change is being made. An item that isn't checkable passes
        // false on each click.
        virtual void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId,
                                          bool bChecked) = 0;

    protected:
        // Protected, so a handler can't be deleted through this interface; the bar doesn't own it.
        virtual ~IEventHandler() = default;
    };

    explicit CUIFXToolBarEx(QWidget* parent = nullptr);
    ~CUIFXToolBarEx() override;

    virtual void setItemEnabled(int nItemId, bool bEnable);
    virtual void setItemsEnabled(bool bEnable);
    // A plain state change: no handler call.
    virtual void setItemChecked(int nItemId, bool bChecked);
    virtual void setItemVisible(int nItemId, bool bVisible);
    virtual void getItemIds(std::list<int>& ids);

    bool addActionGroup(int nGroupId, bool bExclusive);
    bool appendToolBarItem(int nItemId, const QIcon& icon, const QString& strText, const QString& strToolTip,
                           int nGroupId, bool bCheckable, bool bAutoRelease);
    QAction* findAction(int nItemId) const;
    void checkItem(int nItemId);
    void uncheckItem(int nItemId);
    bool isItemChecked(int nItemId) const;
    bool isItemEnabled(int nItemId) const;
    void releaseAllItemsBut(int nItemId);
    void releaseAllItems();
    void releaseItemsExcept(const QVector<int>& ids);

    // Null turns reporting off. The handler has to outlive the bar or be reset first.
    void setEventHandler(IEventHandler* pHandler) { m_pEventHandler = pHandler; }
    IEventHandler* getEventHandler() const { return m_pEventHandler; }
    void setTitle(const QString& title) { m_strTitle = title; }
    QString getTitle() const { return m_strTitle; }
    void setToolBarId(int nToolBarId) { m_varToolBarId = QVariant(nToolBarId); }
    // An invalid QVariant until setToolBarId() is called.
    QVariant getToolBarId() const { return m_varToolBarId; }

protected slots:
    void slotToolBarItemTriggered(QAction* pAction);
    void slotToolBarItemChanged(VINT nActionGroupId, VINT nItemId, VBOOL bChecked);

private:
    CUIFXToolButtonActionGroup* groupOf(QAction* pAction) const;

    // The groups are children of the bar, which deletes them.
    QMap<int, CUIFXToolButtonActionGroup*> m_mapGroups;
    QString m_strTitle;
    IEventHandler* m_pEventHandler = nullptr;
    QVariant m_varToolBarId;
};
