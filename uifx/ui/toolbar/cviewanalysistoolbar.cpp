/*
 * Supplies the container with seven tool bars and their 22 buttons. The container's initialize()
 * asks getToolBarIds() for the ids, filters them by its mask and calls createToolBar() for each
 * one left. Each case there passes a static table to buildToolBar(). Button ids run from 0 to 21
 * across all tables and must stay unique, because the container maps a button id to a single bar.
 */
#include "cviewanalysistoolbar.h"

#include "toolbarbuttons.h"
#include "translation.h"


// The bars don't exist yet after construction; initialize() or reinitialize() has to be called on
// the finished object.
CViewAnalysisToolBar::CViewAnalysisToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

void CViewAnalysisToolBar::getToolBarIds(std::vector<int>& ids)
{
    // Replaces whatever the vector held. Grouped bars are appended in this order, and if two bars
    // shared a button id, the earlier one would keep it.
    ids = {eCommon, eView, eMeasurement, eAnnotation, eCapture, eEtc, eExtra};
}

// The container skips a bar when this returns null, as it does for an unknown id.
// QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves the literal unchanged
// in the table, while the titles given to msg() are looked up on each call.
CUIFXToolBarEx* CViewAnalysisToolBar::createToolBar(int nToolBarId)
{
    switch (nToolBarId) {
    case eCommon: {
        static const SToolBarButton buttons[] = {
            {0, "btn_panning", QT_TRANSLATE_NOOP("messages", "Panning"), true, true},
            {1, "btn_zoom", QT_TRANSLATE_NOOP("messages", "Zoom"), true, true},
            {2, "btn_length", QT_TRANSLATE_NOOP("messages", "Length"), true, true},
            {3, "btn_freedraw", QT_TRANSLATE_NOOP("messages", "Free Draw"), true, true},
            {4, "btn_resetview", QT_TRANSLATE_NOOP("messages", "Reset View"), false, true},
        };
        // The last argument repeats the number of rows, here 5 for ids 0 to 4, and has to change
        // with the table. The same holds for the other cases.
        return buildToolBar(this, kalvora::msg("Common"), buttons, 5);
    }
    case eView: {
        static const SToolBarButton buttons[] = {
            {5, "btn_grid", QT_TRANSLATE_NOOP("messages", "Grid On/Off"), true, false},
            {6, "btn_magnifier", QT_TRANSLATE_NOOP("messages", "Magnifier"), true, true},
            {7, "btn_referenceline", QT_TRANSLATE_NOOP("messages", "Reference Line"), false, false},
        };
        return buildToolBar(this, kalvora::msg("View"), buttons, 3);
    }
    case eMeasurement: {
        static const SToolBarButton buttons[] = {
            {8, "btn_multilength", QT_TRANSLATE_NOOP("messages", "Multi Length"), true, true},
            {9, "btn_angle", QT_TRANSLATE_NOOP("messages", "Angle"), true, true},
        };
        return buildToolBar(this, kalvora::msg("Measurement"), buttons, 2);
    }
    case eAnnotation: {
        static const SToolBarButton buttons[] = {
            {10, "btn_line", QT_TRANSLATE_NOOP("messages", "Line"), true, true},
            {11, "btn_rectangle", QT_TRANSLATE_NOOP("messages", "Rectangle"), true, true},
            {12, "btn_ellipse", QT_TRANSLATE_NOOP("messages", "Ellipse"), true, true},
            {13, "btn_eraser", QT_TRANSLATE_NOOP("messages", "Eraser"), true, true},
            {14, "btn_memo", QT_TRANSLATE_NOOP("messages", "Memo"), true, true},
            {15, "btn_imageinfo", QT_TRANSLATE_NOOP("messages", "Image Information"), false, false},
        };
        return buildToolBar(this, kalvora::msg("Annotation"), buttons, 6);
    }
    case eCapture: {
        static const SToolBarButton buttons[] = {
            {16, "btn_captureregion", QT_TRANSLATE_NOOP("messages", "Capture Region"), true, true},
            {17, "btn_captureselected", QT_TRANSLATE_NOOP("messages", "Capture Selected Window"), true, true},
            {18, "btn_captureviewframe", QT_TRANSLATE_NOOP("messages", "Capture View Frame"), true, true},
        };
        return buildToolBar(this, kalvora::msg("Capture"), buttons, 3);
    }
    case eEtc: {
        static const SToolBarButton buttons[] = {
            {19, "btn_overlay", QT_TRANSLATE_NOOP("messages", "Turn On/Off Overlay"), true, false},
            {20, "btn_resetall", QT_TRANSLATE_NOOP("messages", "Reset All"), false, false},
        };
        return buildToolBar(this, kalvora::msg("Etc"), buttons, 2);
    }
    case eExtra: {
        static const SToolBarButton buttons[] = {
            {21, "btn_pointer", QT_TRANSLATE_NOOP("messages", "Pointer"), false, true},
        };
        return buildToolBar(this, QStringLiteral("Extra"), buttons, 1);
    }
    default:
        return nullptr;
    }
}
