#pragma once
// The looks the image views draw overlays with, built from the shared
// settings of the data hub (installation defaults when it has none). States
// 0 to 3 are the view library's overlay states.

#include "settings/csharingsettingdata.h"
#include "soverlaystyleinfo.h"

#include <QString>

namespace viewdeck {
class CView;
}

namespace kalvora {

// Information-box text styles, written through the view's box setters at the
// position: the environment font at 14 pixels, left aligned, with
// - info: yellow outlined bold text on a transparent box without a border;
// - overlay: plain white text on a half-dark box with a 1-pixel black border.
void makeInfoTextStyle(viewdeck::CView* view, int position);
void makeOverlayTextStyle(viewdeck::CView* view, int position);

viewdeck::SOverlayStyleInfo makeDefaultOverlayStyle();
viewdeck::SOverlayStyleInfo makeGuideOverlayStyle();
viewdeck::SOverlayStyleInfo makeReferenceLineStyle();

viewdeck::SOverlayStyleInfo makeTracingGuidelineStyle();
viewdeck::SOverlayStyleInfo makeTracingLandmarkStyle();
viewdeck::SOverlayStyleInfo makeTracingOutlineStyle();
viewdeck::SOverlayStyleInfo makeTracingSoftTissueStyle();
viewdeck::SOverlayStyleInfo makeTracingToothStyle();
viewdeck::SOverlayStyleInfo makeMeasurementAngleStyle();
viewdeck::SOverlayStyleInfo makeMeasurementLengthStyle();
viewdeck::SOverlayStyleInfo makeAnnotationStyle();
viewdeck::SOverlayStyleInfo makeMemoStyle();
viewdeck::SOverlayStyleInfo makeSimulationHiddenStyle();
// kind 0 mean, 1 over, 2 under text colour; others leave the line colour empty.
viewdeck::SOverlayStyleInfo makeChartTextStyle(int kind);

// Line colour per state: the listed colour when it is a valid colour name,
// otherwise the properties' stroke colour; width the stroke thickness, label
// size the properties' font size.
viewdeck::SOverlayStyleInfo makeStyleFromGraphicProps(const CSharingSettingData::CGraphicProps& props,
                                                      const QString (&colours)[4]);
// Widths: the thickness cut to a whole number, plus extraWidth in state 2.
viewdeck::SOverlayStyleInfo makeMeasurementStyle(const CSharingSettingData::CGraphicProps& props, int fontSize,
                                                 float extraWidth = 1.0f);
// Pen and width from the properties' line style (or, with useThickness, the
// whole thickness and a solid pen), plus extraWidth in state 2.
viewdeck::SOverlayStyleInfo makeStrokeStyle(const CSharingSettingData::CGraphicProps& props, float extraWidth = 1.0f,
                                            bool useThickness = false);

// Line style code to pen style and width: 0 none, 1-3 solid 1-3, 4 dotted,
// 5 dashed; other codes leave the outputs unchanged.
void lineStyleToPen(int lineStyle, int* penStyle, float* width);

// Label font size 1 in every state (landmark names switched off).
void setMinimalLabelSize(viewdeck::SOverlayStyleInfo& style);

} // namespace kalvora
