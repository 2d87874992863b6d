#pragma once
// The simulation tab's view tools: panning, zoom, reset, captures, the soft-tissue realignment pair (full set only), print and the patient information.

#include "cuifxtoolbarcontainer.h"

class CSimulationToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    CSimulationToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    // Takes effect when the bar is (re)built.
    void setFullSet(bool bFullSet) { m_bFullSet = bFullSet; }
    bool isFullSet() const { return m_bFullSet; }

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }

private:
    bool m_bFullSet = false;
};
