/*
 * Makes the line and label looks of the image views, partly from fixed colours and partly from the
 * graphic properties in the shared settings. Each maker fills a fresh style and returns it by
 * value, so a changed setting shows only in styles made afterwards. Fields that a maker does not
 * write keep the defaults of the style type. Tracing lines pass through makeStyleFromGraphicProps,
 * measurements through makeMeasurementStyle, annotations and memos through makeStrokeStyle.
 * Information boxes work differently: their look is written straight into a view.
 */
#include "overlaystyles.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "view/cview.h"

#include <QColor>

namespace kalvora {

namespace {

// The four-entry colour lists are indexed by state up to this count, so it has to stay 4; a larger
// count would read past their end.
constexpr int kStates = viewdeck::SOverlayStyleInfo::StatusCount;

// Falls back to default-constructed settings when the hub has none, so the makers need no check
// for that. The fallback is static because a reference is returned and must outlive the call.
const CSharingSettingData& sharedSettings()
{
    static const CSharingSettingData empty;
    const CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->refSharingSettingData() : empty;
}

void setLineColours(viewdeck::SOverlayStyleInfo& style, const QString& colour)
{
    for (int i = 0; i < kStates; ++i)
        style.lineStyles[i].strColor = colour;
}

void setLabelSize(viewdeck::SOverlayStyleInfo& style, int size)
{
    for (int i = 0; i < kStates; ++i)
        style.labelStyles[i].fontSize = size;
}

// The default and guide looks differ only in their colours.
viewdeck::SOverlayStyleInfo makeStateStyle(const char* const (&colours)[4])
{
    // State 3 stands out with a wider, opaque line and an opaque label; states 0 to 2 share width
    // 2 and half opacity.
    static const float widths[kStates] = {2.0f, 2.0f, 2.0f, 3.0f};
    static const float alphas[kStates] = {0.5f, 0.5f, 0.5f, 1.0f};
    viewdeck::SOverlayStyleInfo style;
    for (int i = 0; i < kStates; ++i) {
        style.lineStyles[i].strColor = QString::fromLatin1(colours[i]);
        style.lineStyles[i].width = widths[i];
        style.lineStyles[i].alpha = alphas[i];
        style.lineStyles[i].penStyle = 1;
        style.labelStyles[i].fontSize = 11;
        style.labelStyles[i].strColor = QStringLiteral("#000000");
        style.labelStyles[i].alpha = alphas[i];
    }
    return style;
}

viewdeck::SOverlayStyleInfo makeTracingStyle(const CSharingSettingData::CGraphicProps& props, const char* state1,
                                             const char* state2, const char* state3)
{
    // State 0 gets a null colour, which is no valid colour name, so makeStyleFromGraphicProps puts
    // the configured stroke there. Another state whose text is not a valid colour gets the stroke
    // in the same way.
    const QString colours[4] = {QString(), QString::fromLatin1(state1), QString::fromLatin1(state2),
                                QString::fromLatin1(state3)};
    return makeStyleFromGraphicProps(props, colours);
}

} // namespace

// An unknown code returns before either output is written, so the caller must have set its
// fallback values first. A null output is skipped. The pens are Qt's pen style numbers: dotted
// code 4 gives pen 3, dashed code 5 gives pen 2.
void lineStyleToPen(int lineStyle, int* penStyle, float* width)
{
    int pen = 0;
    float w = 0.0f;
    switch (lineStyle) {
    case 0: pen = 0; w = 0.0f; break;
    case 1: pen = 1; w = 1.0f; break;
    case 2: pen = 1; w = 2.0f; break;
    case 3: pen = 1; w = 3.0f; break;
    case 4: pen = 3; w = 1.0f; break;
    case 5: pen = 2; w = 1.0f; break;
    default: return;
    }
    if (penStyle)
        *penStyle = pen;
    if (width)
        *width = w;
}

void setMinimalLabelSize(viewdeck::SOverlayStyleInfo& style)
{
    setLabelSize(style, 1);
}

viewdeck::SOverlayStyleInfo makeDefaultOverlayStyle()
{
    return makeStateStyle({"#ff0000", "#ff0000", "#ff0000", "#0066ff"});
}

viewdeck::SOverlayStyleInfo makeGuideOverlayStyle()
{
    // States 2 and 3 share their colour and are told apart by width, 2 against 3, and by opacity.
    return makeStateStyle({"#0066ff", "#0066ff", "#ffff00", "#ffff00"});
}

viewdeck::SOverlayStyleInfo makeReferenceLineStyle()
{
    static const float widths[kStates] = {0.0f, 0.0f, 1.0f, 1.0f};
    static const float labelAlphas[kStates] = {0.5f, 0.5f, 0.5f, 1.0f};
    viewdeck::SOverlayStyleInfo style;
    for (int i = 0; i < kStates; ++i) {
        style.lineStyles[i].strColor = QStringLiteral("#00ffff");
        style.lineStyles[i].width = widths[i];
        style.lineStyles[i].alpha = 1.0f;
        style.lineStyles[i].penStyle = 1;
        style.labelStyles[i].fontSize = 14;
        style.labelStyles[i].strColor = QStringLiteral("#00ffff");
        style.labelStyles[i].alpha = labelAlphas[i];
    }
    return style;
}

viewdeck::SOverlayStyleInfo makeStyleFromGraphicProps(const CSharingSettingData::CGraphicProps& props,
                                                      const QString (&colours)[4])
{
    viewdeck::SOverlayStyleInfo style;
    for (int i = 0; i < kStates; ++i) {
        // Each state is decided on its own, so a list may mix set and unset colours. Label colour
        // and alpha are not written here; a caller that needs them sets them on the result.
        style.lineStyles[i].strColor = QColor::isValidColor(colours[i]) ? colours[i] : props.getStroke();
        style.lineStyles[i].width = props.getStrokeThickness();
        style.lineStyles[i].alpha = 1.0f;
        style.lineStyles[i].penStyle = 1;
        style.labelStyles[i].fontSize = props.getFontSize();
    }
    return style;
}

viewdeck::SOverlayStyleInfo makeTracingGuidelineStyle()
{
    return makeTracingStyle(*sharedSettings().getAnalysis()->getTracingGuideline(), "", "", "");
}

viewdeck::SOverlayStyleInfo makeTracingLandmarkStyle()
{
    return makeTracingStyle(*sharedSettings().getAnalysis()->getTracingLandmark(), "#ffff00", "#ff00ff", "#ff00ff");
}

viewdeck::SOverlayStyleInfo makeTracingOutlineStyle()
{
    return makeTracingStyle(*sharedSettings().getAnalysis()->getTracingOutline(), "", "#ff00ff", "#ff00ff");
}

viewdeck::SOverlayStyleInfo makeTracingSoftTissueStyle()
{
    return makeTracingStyle(*sharedSettings().getAnalysis()->getTracingSoftTissue(), "", "#ff00ff", "#ff00ff");
}

// The label entries carry the tooth's fill colour and opacity, which makeStyleFromGraphicProps
// would not set. All states look alike; pen style and label size stay at the type's defaults.
viewdeck::SOverlayStyleInfo makeTracingToothStyle()
{
    const CSharingSettingData::CGraphicProps& props = *sharedSettings().getAnalysis()->getTracingTooth();
    viewdeck::SOverlayStyleInfo style;
    for (int i = 0; i < kStates; ++i) {
        style.lineStyles[i].strColor = props.getStroke();
        style.lineStyles[i].width = props.getStrokeThickness();
        style.lineStyles[i].alpha = 1.0f;
        style.labelStyles[i].strColor = props.getFill();
        style.labelStyles[i].alpha = props.getFillOpacity();
    }
    return style;
}

viewdeck::SOverlayStyleInfo makeMeasurementStyle(const CSharingSettingData::CGraphicProps& props, int fontSize,
                                                 float extraWidth)
{
    // The cut goes towards zero: a thickness of 2.7 gives width 2, and 3 in state 2 with the
    // default extra width. A thickness below 1 gives 0, so only state 2 keeps a width.
    const float whole = static_cast<float>(static_cast<int>(props.getStrokeThickness()));
    viewdeck::SOverlayStyleInfo style;
    setLineColours(style, props.getStroke());
    for (int i = 0; i < kStates; ++i) {
        style.lineStyles[i].width = i == 2 ? whole + extraWidth : whole;
        style.lineStyles[i].alpha = 1.0f;
        style.lineStyles[i].penStyle = 1;
    }
    setLabelSize(style, fontSize);
    return style;
}

// The stroke is the angle's own, but the font size is the one setting that
// makeMeasurementLengthStyle also reads, so both kinds of label change together.
viewdeck::SOverlayStyleInfo makeMeasurementAngleStyle()
{
    const CSharingSettingData::CTools* tools = sharedSettings().getTools();
    return makeMeasurementStyle(*tools->getMeasurementAngle(), tools->getMeasurementFontSize());
}

viewdeck::SOverlayStyleInfo makeMeasurementLengthStyle()
{
    const CSharingSettingData::CTools* tools = sharedSettings().getTools();
    return makeMeasurementStyle(*tools->getMeasurementLength(), tools->getMeasurementFontSize());
}

viewdeck::SOverlayStyleInfo makeStrokeStyle(const CSharingSettingData::CGraphicProps& props, float extraWidth,
                                            bool useThickness)
{
    viewdeck::SOverlayStyleInfo style;
    // The type's own pen and width are the starting values, because lineStyleToPen leaves both
    // alone for an unknown code.
    int pen = style.lineStyles[0].penStyle;
    float width = style.lineStyles[0].width;
    if (useThickness) {
        pen = 1;
        width = static_cast<float>(static_cast<int>(props.getStrokeThickness()));
    } else {
        lineStyleToPen(props.getLineStyle(), &pen, &width);
    }
    setLineColours(style, props.getStroke());
    for (int i = 0; i < kStates; ++i) {
        style.lineStyles[i].width = i == 2 ? width + extraWidth : width;
        style.lineStyles[i].alpha = 1.0f;
        style.lineStyles[i].penStyle = pen;
    }
    return style;
}

viewdeck::SOverlayStyleInfo makeAnnotationStyle()
{
    return makeStrokeStyle(*sharedSettings().getTools()->getAnnotation(), 1.0f, false);
}

viewdeck::SOverlayStyleInfo makeMemoStyle()
{
    const CSharingSettingData::CGraphicProps& props = *sharedSettings().getTools()->getMemoGraphicProps();
    viewdeck::SOverlayStyleInfo style = makeStrokeStyle(props, 1.0f, false);
    for (int i = 0; i < kStates; ++i) {
        style.labelStyles[i].fontSize = props.getFontSize();
        style.labelStyles[i].strColor = props.getFillColor();
        // State 3 ignores the configured opacity: a fill opacity of 0.4 gives 0.4 in states 0 to 2
        // and 1.0 in state 3.
        style.labelStyles[i].alpha = i == 3 ? 1.0f : props.getFillOpacity();
    }
    return style;
}

viewdeck::SOverlayStyleInfo makeSimulationHiddenStyle()
{
    const CSharingSettingData::CGraphicProps& props = *sharedSettings().getSimulation()->getVTOSTOHidden();
    viewdeck::SOverlayStyleInfo style;
    for (int i = 0; i < kStates; ++i) {
        style.lineStyles[i].strColor = props.getStroke();
        style.lineStyles[i].width = props.getStrokeThickness();
        style.lineStyles[i].alpha = 0.5f;
        style.lineStyles[i].penStyle = 3;
        style.labelStyles[i].strColor = props.getFill();
        style.labelStyles[i].alpha = 0.5f;
    }
    return style;
}

viewdeck::SOverlayStyleInfo makeChartTextStyle(int kind)
{
    const CSharingSettingData::CAnalysis* analysis = sharedSettings().getAnalysis();
    // Stays null for a kind outside 0 to 2, and is still written below, replacing the type's
    // default line colour.
    QString colour;
    if (kind == 0)
        colour = analysis->getChartMeanTextColor();
    else if (kind == 1)
        colour = analysis->getChartOverTextColor();
    else if (kind == 2)
        colour = analysis->getChartUnderTextColor();
    viewdeck::SOverlayStyleInfo style;
    // The text colour travels in the line entries and only the font size in the label entries, so
    // code that draws chart text must take the colour from the lines.
    setLineColours(style, colour);
    setLabelSize(style, analysis->getChartFontSize());
    return style;
}

namespace {

// Both callers of applyTextStyle fill this by position, so the order of the members must not
// change.
struct STextStyle
{
    const char* color = nullptr;
    viewdeck::EInfoTextStyle style {};
    const char* background = nullptr;
    const char* border = nullptr; // none: left as it is
    int borderWidth = 0;
    bool bold = false;
};

void applyTextStyle(viewdeck::CView* view, int position, const STextStyle& look)
{
    if (!view)
        return;
    // The cast checks no range; the position must already be a value of the enumeration.
    const auto pos = viewdeck::CView::EInformationPos(position);
    view->setInfoFontFamily(pos, sharedSettings().getEnvironment()->getFont());
    view->setInfoColor(pos, QString::fromLatin1(look.color));
    view->setInfoFontSize(pos, 14);
    view->setInfoHorizontalAlignment(pos, Qt::AlignLeft);
    view->setInfoTextStyle(pos, look.style);
    view->setInfoTextStyleColor(pos, QStringLiteral("#000000"));
    view->setInfoBackgroundColor(pos, QString::fromLatin1(look.background));
    // Without this call the view keeps its present border colour. The width below is written
    // either way, so a look without a border has to pass 0.
    if (look.border)
        view->setInfoBorderColor(pos, QString::fromLatin1(look.border));
    view->setInfoBorderWidth(pos, look.borderWidth);
    view->setInfoTextBold(pos, look.bold);
}

} // namespace

void makeInfoTextStyle(viewdeck::CView* view, int position)
{
    applyTextStyle(view, position, {"#ffff00", viewdeck::InfoTextOutline, "#00000000", nullptr, 0, true});
}

void makeOverlayTextStyle(viewdeck::CView* view, int position)
{
    applyTextStyle(view, position, {"#ffffff", viewdeck::InfoTextNormal, "#77000000", "#000000", 1, false});
}

} // namespace kalvora
