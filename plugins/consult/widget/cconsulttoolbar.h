#pragma once
// The consultation tab's tool bar: one bar of view tools whose buttons report
// to the tab's handler.

#include "cuifxtoolbarcontainer.h"

class CConsultToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    enum EItem {
        ePanning = 0,
        eZoom = 1,
        eCaptureRegion = 2,
        eCaptureSelected = 3,
        eCaptureViewFrame = 4,
        ePointer = 5,
        eGrid = 6,
        eResetView = 7
    };

    CConsultToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }

    CUIFXToolBarEx* buildConsultBar();
};
