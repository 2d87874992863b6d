/*
 * Declares a widget that finds its tool bars in a map keyed by tool-bar id. Item calls name both a
 * tool-bar id and an item id, because the widget holds several bars at once. The container creates
 * one in initialize(), fills it through appendToolBar(), and sends it the ids that don't belong to
 * its first, main or last bar. The current id starts at -1.
 */
#pragma once
// Stacks several tool bars in one place; a drop-down button chooses the one shown.

#include <QMap>
#include <QVector>
#include <QWidget>

class CUIFXMenuEx;
class CUIFXToolBarEx;
class QHBoxLayout;
class QPushButton;

class CUIFXGroupedToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit CUIFXGroupedToolBar(QWidget* parent = nullptr);

    void appendToolBar(int nToolBarId, CUIFXToolBarEx* pToolBar);
    void setCurrentToolBar(int nToolBarId);
    int getCurrentToolBarId() const { return m_nCurrentToolBarId; }
    // An id that was never appended gives null; value() adds no map entry for it.
    CUIFXToolBarEx* getToolBar(int nToolBarId) const { return m_mapToolBar.value(nToolBarId, nullptr); }
    // The map is a copy, but its pointers lead to the same bars.
    QMap<int, CUIFXToolBarEx*> getToolBars() const { return m_mapToolBar; }
    QPushButton* getSelectorButton() const { return m_pBtnSelectToolBar; }
    CUIFXMenuEx* getSelectorMenu() const { return m_pMenuSelectToolBar; }

    bool checkItem(int nToolBarId, int nItemId);
    bool uncheckItem(int nToolBarId, int nItemId);
    void setItemEnabled(int nToolBarId, int nItemId, bool bEnable);
    void setItemVisible(int nToolBarId, int nItemId, bool bVisible);
    bool isItemChecked(int nToolBarId, int nItemId) const;
    bool isItemEnabled(int nToolBarId, int nItemId) const;
    void setToolBarEnabled(int nToolBarId, bool bEnable);
    void setAllEnabled(bool bEnable);
    void releaseItemsExcept(CUIFXToolBarEx* pSkip, const QVector<int>& ids);
    void releaseAllItemsBut(CUIFXToolBarEx* pSkip, int nItemId);

protected slots:
    void slotToolBarSelected(int nToolBarId);

private:
    QPushButton* m_pBtnSelectToolBar = nullptr;
    CUIFXMenuEx* m_pMenuSelectToolBar = nullptr;
    int m_nCurrentToolBarId = -1;
    QMap<int, CUIFXToolBarEx*> m_mapToolBar;
    QHBoxLayout* m_pLayout = nullptr;
};
