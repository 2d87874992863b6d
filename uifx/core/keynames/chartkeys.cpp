/*
 * Defines the strings behind the names declared in chartkeys.h, with ATTR_ for attributes and ELE_
 * for elements. Each is one shared object for the whole program, built from a literal during
 * static initialisation. A static initialiser in another source file must not read them, since the
 * order between source files is not fixed.
 */
#include "chartkeys.h"

namespace kalvora {
namespace chartkeys {

// A const at namespace scope is local to its source file by default; the extern declarations in
// the included header give these external linkage, so a constant defined only here would stay
// invisible to other files.
const QString ATTR_ALIGN = QStringLiteral("Align");
const QString ATTR_CONTENT = QStringLiteral("Content");
const QString ATTR_FILL = QStringLiteral("Fill");
const QString ATTR_FILLOPACITY = QStringLiteral("FillOpacity");
const QString ATTR_FONTCOLOR = QStringLiteral("FontColor");
const QString ATTR_FONTFAMILY = QStringLiteral("FontFamily");
const QString ATTR_FONTSIZE = QStringLiteral("FontSize");
const QString ATTR_FONTSTYLE = QStringLiteral("FontStyle");
const QString ATTR_FOOTERHEIGHT = QStringLiteral("FooterHeight");
const QString ATTR_HEADERHEIGHT = QStringLiteral("HeaderHeight");
const QString ATTR_HEIGHT = QStringLiteral("Height");
const QString ATTR_HORIZONTALALIGNMENT = QStringLiteral("HorizontalAlignment");
const QString ATTR_ITEMTYPE = QStringLiteral("ItemType");
const QString ATTR_LEFT = QStringLiteral("Left");
const QString ATTR_LINESTYLE = QStringLiteral("LineStyle");
const QString ATTR_LOCALE = QStringLiteral("Locale");
const QString ATTR_MARGINBOTTOM = QStringLiteral("MarginBottom");
const QString ATTR_MARGINLEFT = QStringLiteral("MarginLeft");
const QString ATTR_MARGINRIGHT = QStringLiteral("MarginRight");
const QString ATTR_MARGINTOP = QStringLiteral("MarginTop");
const QString ATTR_NAME = QStringLiteral("Name");
const QString ATTR_ORIENTATION = QStringLiteral("Orientation");
const QString ATTR_PAPERSIZE = QStringLiteral("PaperSize");
// XML names are case-sensitive, so the inner capitals, which the constant's own name does not
// show, must stay as they are for existing files to match.
const QString ATTR_SHOWHEADERONTOP = QStringLiteral("ShowHeaderOnTop");
const QString ATTR_SOURCE = QStringLiteral("Source");
const QString ATTR_STROKE = QStringLiteral("Stroke");
const QString ATTR_STROKEOPACITY = QStringLiteral("StrokeOpacity");
const QString ATTR_STROKETHICKNESS = QStringLiteral("StrokeThickness");
const QString ATTR_TEXTBACKCOLOR = QStringLiteral("TextBackColor");
const QString ATTR_TOP = QStringLiteral("Top");
const QString ATTR_VERSION = QStringLiteral("Version");
const QString ATTR_VERTICALALIGNMENT = QStringLiteral("VerticalAlignment");
const QString ATTR_WIDTH = QStringLiteral("Width");
const QString ATTR_X1 = QStringLiteral("X1");
const QString ATTR_X2 = QStringLiteral("X2");
const QString ATTR_Y1 = QStringLiteral("Y1");
const QString ATTR_Y2 = QStringLiteral("Y2");
// XML keeps element and attribute names apart, so an ELE_ string may equal an ATTR_ one without a
// clash.
const QString ELE_FOOTER = QStringLiteral("Footer");
const QString ELE_FREEDRAW = QStringLiteral("FreeDraw");
const QString ELE_HEADER = QStringLiteral("Header");
const QString ELE_HISTORYCHART = QStringLiteral("HistoryChart");
const QString ELE_LABEL = QStringLiteral("Label");
const QString ELE_LINE = QStringLiteral("Line");
const QString ELE_PAGECONTENT = QStringLiteral("PageContent");
const QString ELE_PAPERSETTING = QStringLiteral("PaperSetting");
const QString ELE_POINTS = QStringLiteral("Points");
const QString ELE_TREATMENTCHART = QStringLiteral("TreatmentChart");
// The order of the definitions has no effect, as no string is built from another.
const QString ATTR_MODALITY = QStringLiteral("Modality");
const QString ELE_ANALYSISCHART = QStringLiteral("AnalysisChart");
const QString ELE_CANVAS = QStringLiteral("Canvas");

} // namespace chartkeys
} // namespace kalvora
