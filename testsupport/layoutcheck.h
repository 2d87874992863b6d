#pragma once
// Layout check over a shown widget tree: what a user cannot read or reach.
// Walks the visible widgets below a top widget and reports, one line each and
// by object name:
//  - text clipped in a label, button, check box, radio button, tool button,
//    group box title, tab or calendar header (text size against the rectangle
//    the style draws it in);
//  - a widget drawn outside its parent's area, unless the parent is a scroll
//    area's viewport that can scroll that way;
//  - a drop-down whose popup shows fewer rows than it has, up to its
//    maxVisibleItems (the popup is opened and closed again);
//  - a label whose text colour has a contrast ratio below 4.5:1 against the
//    background drawn behind it (taken from a grab of the window).
//  - a label text with characters no installed font draws (shown as boxes);
//  - with checkFieldTexts, a line edit whose text is wider than the field;
//  - a plain area at least 100 px wide and high whose layout shows no widget
//    (an empty side panel).
// A widget that elides its text on purpose shows the elided text, which fits;
// one that paints an elided text of its own is named in ignoredNames.
//
// overlayLabelFindings looks at the value texts Qt Quick views draw on their
// pictures (the measurement values of an analysis, the labels of drawn
// lengths and angles): two of one picture whose glyphs lie on one another or
// touch, two whose plates touch, and one that reaches outside its
// picture; given the picture's pixels (a grab of the view, a print, an
// exported picture), also one that does not stand at 4.5:1 against what lies
// under it (the ground a little beside its glyphs). On a shown view, also a
// value text whose glyphs a drawn figure crosses (a line or mark drawn above
// its plate).

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QStringList>

class QAbstractItemView;
class QImage;
class QMenu;
class QQuickItem;
class QWidget;

namespace ktest {

struct SLayoutCheckOptions
{
    // Object names of widgets (and their children) not to check.
    QStringList ignoredNames;
    bool openComboPopups = true;
    bool checkContrast = true;
    double minimumContrast = 4.5;
    // Also a line edit whose text is wider than the field (a value field
    // that shows only part of its number); free text fields may scroll.
    bool checkFieldTexts = false;
};

// Every finding below top (top included), sorted, without duplicates.
QStringList layoutFindings(QWidget* top, const SLayoutCheckOptions& options = SLayoutCheckOptions());

// The value texts of the Qt Quick views shown below top, as their last frame
// placed them: each "overlayLabel" delegate of an overlay host whose label
// belongs to a simple text painter (not the patient box), measured by the
// glyphs of its text lines in the view's pixels. Texts closer than minimumGap
// on both axes count as on one another. One finding a pair or a text, sorted.
QStringList overlayLabelFindings(QWidget* top, double minimumGap = 2.0);
// The texts of those value texts, so that a caller knows the check saw them.
QStringList overlayValueTexts(QWidget* top);
// The same below a scene's root item (an off-screen print), in its scene's
// pixels; where names the scene in the findings.
QStringList overlayLabelFindings(QQuickItem* root, const QString& where, double minimumGap = 2.0);
// One value text as a scene placed it, in the scene's pixels; taken from a
// shown view's root or while a print's scene is there (Layout::Tile's
// printed-scene inspector), and judged on the picture the scene gave.
struct SOverlayValueText
{
    QString text;
    QRectF glyphs;
    // The plate it stands on; empty without one.
    QRectF plate;
    QRectF picture;
    QColor color;
    const QQuickItem* host = nullptr;
};
QVector<SOverlayValueText> overlayValueTextsAt(QQuickItem* root);
// The value texts below root whose glyphs a drawn figure (a line, an
// outline, a landmark's mark) crosses: one of their overlay host's shapes
// through the glyphs, drawn above the text's plate (or under a text without one).
QStringList overlayCrossingFindings(QQuickItem* root, const QString& where);
// Their findings with the contrast judged on the picture the scene was
// rendered into at that scale (a grab of the view, a print, an exported
// picture).
QStringList overlayLabelFindings(const QVector<SOverlayValueText>& texts, const QImage& picture, double scale,
                                 const QString& where, double minimumGap = 2.0);
QStringList overlayValueTexts(QQuickItem* root);

// The texts a view's frame draws over its picture (its title tab and its
// information boxes: the patient line, the image's levels, the hints) in the
// Qt Quick views shown below top, as their last frame placed them: two whose
// drawn text lies on the other's. One finding a pair, sorted.
QStringList viewFrameTextFindings(QWidget* top);

// The buttons shown below top (top included): push and tool buttons, and
// check boxes and radio buttons that show no text. Each is grabbed in every
// state it can take (as shown, hovered, pressed, with the other check state,
// disabled), its picture and its text apart, and each part must draw a few
// pixels at minimumContrast or more against the commonest colour of the
// button's face (its own ground, or its parent's where it has none); a
// disabled one is spared the contrast (1.5:1 does), not the showing. A
// button scrolled out of sight or covered in part is left out. One
// finding a button, state and part, sorted. The buttons are left as found;
// signals are blocked while their check state is changed.
QStringList buttonFindings(QWidget* top, const QStringList& ignoredNames = QStringList(), double minimumContrast = 3.0);

// The items of a list, table or tree shown in part or whole whose text does
// not fit its cell: the delegate's own size hint against the item's rectangle.
QStringList itemTextFindings(const QAbstractItemView* view);

// An open menu (a right-click menu, say): each entry whose text was cut
// short ("…"), is wider than its row, or has characters no installed font
// draws, and the menu reaching outside its screen. One finding a line.
QStringList menuFindings(const QMenu* menu);

// WCAG 2 contrast ratio of two colours (1 … 21).
double contrastRatio(const QColor& a, const QColor& b);

// "QLabel lblName in frmPanel/pageAnalysis": the widget's class and name and
// up to four named ancestors, nearest first, for reports.
QString describeWidget(const QWidget* widget);

} // namespace ktest
