#include "cviewanalysistoolbar.h"

#include "toolbarbuttons.h"
#include "translation.h"


CViewAnalysisToolBar::CViewAnalysisToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

void CViewAnalysisToolBar::getToolBarIds(std::vector<int>& ids)
{
    ids = {eCommon, eView, eMeasurement, eAnnotation, eCapture, eEtc, eExtra};
}

CUIFXToolBarEx* CViewAnalysisToolBar::createToolBar(int nToolBarId)
{
    switch (nToolBarId) {
    case eCommon: {
        static const SToolBarButton buttons[] = {{0, "btn_panning", "Panning", true, true},
                                          {1, "btn_zoom", "Zoom", true, true},
                                          {2, "btn_length", "Length", true, true},
                                          {3, "btn_freedraw", "Free Draw", true, true},
                                          {4, "btn_resetview", "Reset View", false, true}};
        return buildToolBar(this, kalvora::translate("messages", "Common"), buttons, 5);
    }
    case eView: {
        static const SToolBarButton buttons[] = {{5, "btn_grid", "Grid On/Off", true, false},
                                          {6, "btn_magnifier", "Magnifier", true, true},
                                          {7, "btn_referenceline", "Reference Line", false, false}};
        return buildToolBar(this, kalvora::translate("messages", "View"), buttons, 3);
    }
    case eMeasurement: {
        static const SToolBarButton buttons[] = {{8, "btn_multilength", "Multi Length", true, true},
                                          {9, "btn_angle", "Angle", true, true}};
        return buildToolBar(this, kalvora::translate("messages", "Measurement"), buttons, 2);
    }
    case eAnnotation: {
        static const SToolBarButton buttons[] = {{10, "btn_line", "Line", true, true},
                                          {11, "btn_rectangle", "Rectangle", true, true},
                                          {12, "btn_ellipse", "Ellipse", true, true},
                                          {13, "btn_eraser", "Eraser", true, true},
                                          {14, "btn_memo", "Memo", true, true},
                                          {15, "btn_imageinfo", "Image Information", false, false}};
        return buildToolBar(this, kalvora::translate("messages", "Annotation"), buttons, 6);
    }
    case eCapture: {
        static const SToolBarButton buttons[] = {{16, "btn_captureregion", "Capture Region", true, true},
                                          {17, "btn_captureselected", "Capture Selected Window", true, true},
                                          {18, "btn_captureviewframe", "Capture View Frame", true, true}};
        return buildToolBar(this, kalvora::translate("messages", "Capture"), buttons, 3);
    }
    case eEtc: {
        static const SToolBarButton buttons[] = {{19, "btn_overlay", "Turn On/Off Overlay", true, false},
                                          {20, "btn_resetall", "Reset All", false, false}};
        return buildToolBar(this, kalvora::translate("messages", "Etc"), buttons, 2);
    }
    case eExtra: {
        static const SToolBarButton buttons[] = {{21, "btn_pointer", "Pointer", false, true}};
        return buildToolBar(this, QStringLiteral("Extra"), buttons, 1);
    }
    default:
        return nullptr;
    }
}
