#pragma once
// The comparing dialog's tools: panning and zoom (full set only), capture of the view frame and the pointer.

#include "cuifxtoolbarcontainer.h"

class CComparingToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    CComparingToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    // Takes effect when the bar is (re)built.
    void setFullSet(bool bFullSet) { m_bFullSet = bFullSet; }
    bool isFullSet() const { return m_bFullSet; }

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }

private:
    bool m_bFullSet = true;
};
