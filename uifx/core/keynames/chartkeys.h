/*
 * Declares the attribute and element names as shared string constants, so that code reading and
 * code writing a chart can use the same spelling. The values are in chartkeys.cpp, and changing
 * one there needs no recompiling of the files that include this header. A new name needs both a
 * declaration here and a definition there.
 */
#pragma once
// Names of the chart XML files (history and treatment charts, analysis
// chart templates).

#include <QString>

namespace kalvora {
namespace chartkeys {

// Attribute names.
extern const QString ATTR_ALIGN;
// Without extern, each including file would define its own empty QString.
extern const QString ATTR_CONTENT;
extern const QString ATTR_FILL;
extern const QString ATTR_FILLOPACITY;
extern const QString ATTR_FONTCOLOR;
extern const QString ATTR_FONTFAMILY;
extern const QString ATTR_FONTSIZE;
extern const QString ATTR_FONTSTYLE;
extern const QString ATTR_FOOTERHEIGHT;
extern const QString ATTR_HEADERHEIGHT;
extern const QString ATTR_HEIGHT;
extern const QString ATTR_HORIZONTALALIGNMENT;
extern const QString ATTR_ITEMTYPE;
extern const QString ATTR_LEFT;
extern const QString ATTR_LINESTYLE;
extern const QString ATTR_LOCALE;
extern const QString ATTR_MARGINBOTTOM;
extern const QString ATTR_MARGINLEFT;
extern const QString ATTR_MARGINRIGHT;
extern const QString ATTR_MARGINTOP;
extern const QString ATTR_NAME;
extern const QString ATTR_ORIENTATION;
extern const QString ATTR_PAPERSIZE;
extern const QString ATTR_SHOWHEADERONTOP;
extern const QString ATTR_SOURCE;
extern const QString ATTR_STROKE;
extern const QString ATTR_STROKEOPACITY;
extern const QString ATTR_STROKETHICKNESS;
extern const QString ATTR_TEXTBACKCOLOR;
extern const QString ATTR_TOP;
extern const QString ATTR_VERSION;
extern const QString ATTR_VERTICALALIGNMENT;
extern const QString ATTR_WIDTH;
extern const QString ATTR_X1;
extern const QString ATTR_X2;
extern const QString ATTR_Y1;
extern const QString ATTR_Y2;

// Element names.
extern const QString ELE_FOOTER;
// These are run-time objects, not constant expressions: compare with ==, as they cannot be case
// labels.
extern const QString ELE_FREEDRAW;
extern const QString ELE_HEADER;
extern const QString ELE_HISTORYCHART;
extern const QString ELE_LABEL;
extern const QString ELE_LINE;
extern const QString ELE_PAGECONTENT;
extern const QString ELE_PAPERSETTING;
extern const QString ELE_POINTS;
extern const QString ELE_TREATMENTCHART;

// Analysis chart templates: root element ELE_ANALYSISCHART with the attribute
// ATTR_MODALITY, and the element ELE_CANVAS.
extern const QString ATTR_MODALITY;
// A declaration whose definition is missing still compiles; the link fails once the constant is
// used.
extern const QString ELE_ANALYSISCHART;
extern const QString ELE_CANVAS;

} // namespace chartkeys
} // namespace kalvora
