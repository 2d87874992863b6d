#pragma once
// Holds a tab's tool bars in a row (first bar, optional main bar, grouped
// bars, last bar) and routes button ids to the bar that owns them.

#include "cuifxtoolbarex.h"

#include <QVector>
#include <QWidget>

#include <map>
#include <vector>

class CUIFXGroupedToolBar;

class CUIFXToolBarContainer : public QWidget
{
    Q_OBJECT
public:
    CUIFXToolBarContainer(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent, int nToolBarIds);
    ~CUIFXToolBarContainer() override;

    virtual void uncheckButton(int nToolBarId, int nButtonId);
    virtual void checkButton(int nToolBarId, int nButtonId);
    virtual void uncheckOtherToolBars(QWidget* pSourceBar, QVector<int> keepIds);
    virtual void uncheckOtherToolBarsExcept(QWidget* pSourceBar, int nButtonId);
    virtual void uncheckAllToolBars();
    virtual void reinitialize();
    virtual void initialize(CUIFXToolBarEx::IEventHandler* pHandler, int nToolBarIds);
    virtual void setButtonEnabled(int nToolBarId, int nButtonId, bool bEnabled);
    virtual CUIFXToolBarEx* createToolBar(int nToolBarId) = 0;
    virtual void getToolBarIds(std::vector<int>& ids) = 0;
    virtual int firstToolBarId() = 0;
    virtual int lastToolBarId() = 0;
    virtual int mainToolBarId() = 0;
    virtual void setGroupedToolBarsEnabled(bool bEnabled);
    virtual void setToolBarEnabled(int nToolBarId, bool bEnabled);
    virtual void setButtonVisible(int nButtonId, bool bVisible);
    virtual void setButtonVisible(int nToolBarId, int nButtonId, bool bVisible);
    virtual bool isButtonEnabled(int nButtonId);

    void checkButton(int nButtonId);
    void uncheckButton(int nButtonId);
    void setButtonChecked(int nButtonId, bool bChecked);
    void setButtonEnabled(int nButtonId, bool bEnabled);
    bool isButtonChecked(int nButtonId);
    int getCheckedButton() const { return m_nCheckedButtonId; }
    void setCheckedButton(int nButtonId) { m_nCheckedButtonId = nButtonId; }
    void clearCheckedButton();
    void hideToolBar();

    CUIFXGroupedToolBar* getGroupedToolBar() const { return m_pGroupedToolBar; }
    CUIFXToolBarEx* getFirstToolBar() const { return m_pFirstToolBar; }
    CUIFXToolBarEx* getMainToolBar() const { return m_pMainToolBar; }
    CUIFXToolBarEx* getLastToolBar() const { return m_pLastToolBar; }
    // The tool-bar id of a button, -1 when no bar has it.
    int toolBarIdOf(int nButtonId) const;

protected:
    // The fixed bar of the id, or null with `grouped` set when the grouped bar routes it.
    CUIFXToolBarEx* fixedBar(int nToolBarId, bool* grouped);

    CUIFXGroupedToolBar* m_pGroupedToolBar = nullptr;
    CUIFXToolBarEx* m_pFirstToolBar = nullptr;
    CUIFXToolBarEx* m_pMainToolBar = nullptr;
    CUIFXToolBarEx* m_pLastToolBar = nullptr;
    std::map<int, int> m_mapButtons;
    CUIFXToolBarEx::IEventHandler* m_pEventHandler = nullptr;
    int m_nToolBarIds = 0;
    int m_nCheckedButtonId = -1;
};
