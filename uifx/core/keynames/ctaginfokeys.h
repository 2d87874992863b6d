/*
 * Declares the names used in the tag file as static members of one struct without data of its own,
 * so a class can inherit it and use them unqualified. The prefix tells the role: ATTR_ for
 * attributes, ELE_ for elements, TRANSFORM_TYPE_ for attribute values. These are declarations
 * only, so each constant needs exactly one definition in a source file, where its text is set.
 */
#pragma once
// Names of the per-image XML tag file and of its items' property maps.
// The tag information class takes them as its own static members.

#include <QString>

namespace kalvora {

// No object is needed to use the names. Code that runs while another source file's statics are
// being constructed must not count on them, as the order of construction between source files is
// not fixed.
struct CTagInfoKeys
{
    // Attribute names.
    static const QString ATTR_ANGLE;
    static const QString ATTR_CONTROLPOINT;
    static const QString ATTR_CREATED;
    static const QString ATTR_CROPANGLE;
    static const QString ATTR_FILL;
    static const QString ATTR_FILLOPACITY;
    static const QString ATTR_FONTSIZE;
    static const QString ATTR_FROMNIMBREL;
    static const QString ATTR_HEIGHT;
    static const QString ATTR_HORIZONTAL;
    static const QString ATTR_ID;
    static const QString ATTR_LASTVIEWSIZE;
    static const QString ATTR_LEFT;
    static const QString ATTR_LINESTYLE;
    static const QString ATTR_LOCALE;
    static const QString ATTR_NAME;
    static const QString ATTR_PATH;
    static const QString ATTR_POSITION;
    static const QString ATTR_SPLINE;
    static const QString ATTR_STROKE;
    static const QString ATTR_STROKEOPACITY;
    static const QString ATTR_STROKETHICKNESS;
    static const QString ATTR_TOP;
    static const QString ATTR_TYPE;
    static const QString ATTR_VALUE;
    static const QString ATTR_VERSION;
    static const QString ATTR_VERTICAL;
    static const QString ATTR_WIDTH;
    static const QString ATTR_X;
    static const QString ATTR_XSCALE;
    static const QString ATTR_Y;
    static const QString ATTR_YSCALE;
    // "Version" of a newly created tag information.
    static const QString DATA_VERSION;

    // Element names; the root is ELE_KALVORATAG.
    static const QString ELE_ANGLE;
    // ATTR_ and ELE_ names share one type, so a mix-up such as ATTR_ANGLE for ELE_ANGLE still
    // compiles.
    static const QString ELE_ANNOTATIONS;
    static const QString ELE_BRIGHTNESS;
    static const QString ELE_CONTRAST;
    static const QString ELE_CROP;
    static const QString ELE_ELLIPSE;
    static const QString ELE_KALVORATAG;
    static const QString ELE_FILMEFFECT;
    static const QString ELE_FLIP;
    static const QString ELE_FREEDRAW;
    static const QString ELE_IMAGEEDIT;
    static const QString ELE_IMAGEFILTERING;
    static const QString ELE_INITIAL;
    static const QString ELE_INVERSE;
    // One letter separates this from ELE_LANDMARKS, and both are distinct keys.
    static const QString ELE_LANDMARK;
    static const QString ELE_LANDMARKS;
    static const QString ELE_LAYOUT;
    static const QString ELE_LENGTH;
    static const QString ELE_LINES;
    static const QString ELE_MAXSHARPEN;
    static const QString ELE_MEASUREMENT;
    static const QString ELE_MEMO;
    static const QString ELE_MODELANALYSIS;
    static const QString ELE_MULTILENGTH;
    static const QString ELE_PATIENTINFO;
    static const QString ELE_POINTS;
    static const QString ELE_RADIUS;
    static const QString ELE_REALIGNEDLANDMARKS;
    static const QString ELE_RECTANGLE;
    static const QString ELE_SHARPEN;
    static const QString ELE_SIMULATION;
    static const QString ELE_TAB;
    static const QString ELE_TEXT;
    static const QString ELE_TRANSFORM;
    static const QString ELE_TRANSFORMATIONS;
    static const QString ELE_VTOSTO;
    static const QString ELE_WARPINGHISTORY;
    static const QString ELE_WARPINGHISTORYLIST;
    static const QString ELE_WINDOWING;

    // Values of a transform item's "Type".
    static const QString TRANSFORM_TYPE_ROTATE;
    // Changing the text of a type, or of a name above, means that files already saved with the old
    // text no longer match it.
    static const QString TRANSFORM_TYPE_SCALE;
    static const QString TRANSFORM_TYPE_TRANSLATE;
};

} // namespace kalvora
