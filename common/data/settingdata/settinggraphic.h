#pragma once
// Children a drawing style element of the setting files may carry, shared by
// the reader and the writer so both agree on each style's element set.

namespace kalvora {
namespace settinggraphic {

enum EGraphic : unsigned {
    gLineStyle = 1u << 0,
    gSpacing = 1u << 1,
    gStrokeThickness = 1u << 2,
    gStroke = 1u << 3,
    gStrokeOpacity = 1u << 4,
    gFill = 1u << 5,
    gFillColor = 1u << 6,
    gFillOpacity = 1u << 7,
    gFontSize = 1u << 8,
};
constexpr unsigned gStrokes = gStrokeThickness | gStroke | gStrokeOpacity;

} // namespace settinggraphic
} // namespace kalvora
