/*
 * Builds the consultation tab's bar of view tools from a fixed table of buttons keyed by EItem.
 * The base container gets it through the createToolBar override, which knows just the id 1 that
 * getToolBarIds lists.
 */
#include "cconsulttoolbar.h"

#include "toolbarbuttons.h"

CConsultToolBar::CConsultToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

CUIFXToolBarEx* CConsultToolBar::createToolBar(int nToolBarId)
{
    // Another id gives null, so a caller has to be ready for no bar.
    return nToolBarId == 1 ? buildConsultBar() : nullptr;
}

CUIFXToolBarEx* CConsultToolBar::buildConsultBar()
{
    static const SToolBarButton buttons[] = {{ePanning, "btn_panning", "Panning", true, true},
                                             {eZoom, "btn_zoom", "Zoom", true, true},
                                             {eCaptureRegion, "btn_captureregion", "Capture Region", true, true},
                                             {eCaptureSelected, "btn_captureselected", "Capture Selected Window",
                                              true, true},
                                             {eCaptureViewFrame, "btn_captureviewframe", "Capture View Frame", true,
                                              true},
                                             {ePointer, "btn_pointer", "Pointer", false, true},
                                             {eGrid, "btn_grid", "Grid On/Off", true, false},
                                             {eResetView, "btn_resetview", "Reset View", false, true}};
    // The 8 is the number of rows in the table, ePanning to eResetView. A row added or removed has
    // to change it too, as the table's length is passed in no other way.
    return buildToolBar(this, QStringLiteral("Consult"), buttons, 8);
}
