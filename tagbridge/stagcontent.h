/*
 * Holds one image's tags as plain values, so that reading fills them and writing or the accessors
 * take them from there. STagContent is the root: vectors keep repeated records in order, while
 * calibration, adjustment and orientation exist once. The structs have no logic, so their default
 * initialisers define what a value is when a source doesn't supply it. The ExtraPointer members
 * start null and are shared pointers: copying a record makes both copies refer to the same
 * element. STagLegacy stands beside STagContent and is not reachable from it.
 */
#pragma once
// In-memory content of one image's tag file.

#include "cextraxmlelement.h"

#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QVector>

// Where the pixel spacing came from; the library stores it without meaning.
enum ECalibrationState { None = 0, UserCalibration = 1, DICOMTag = 2 };

using ExtraPointer = QSharedPointer<CExtraXMLElement>;

struct STagPoint
{
    int x = 0;
    int y = 0;
};

struct STagShape
{
    // Stored apart from the owner's points vector; adding or removing points leaves this number as
    // it was.
    unsigned int numOfPoint = 0;
    int type = 0;
    int color = 0;
    int lineType = 0;
    int width = 1;
};

// Overlay groups: the tag's own overlay and the "Trellic" overlay.
enum ETagGroup { eTagGroupCommon = 1, eTagGroupTrellic = 2 };

// Drawing kinds with a meaning of their own.
enum ETagDrawingType { eDrawingLength = 9, eDrawingTrellic = 16 };

struct STagDrawing
{
    STagShape shape;
    QVector<STagPoint> points;
    int group = eTagGroupCommon;
    ExtraPointer extra;
};

struct STagMeasurePoint
{
    STagPoint point;
    STagPoint textPosition;
    bool fixedTextPos = false;
    ExtraPointer extra;
};

struct STagMeasure
{
    STagShape shape;
    QVector<STagMeasurePoint> points;
    ExtraPointer extra;
};

struct STagWhitening
{
    STagShape shape;
    QVector<STagPoint> points;
    ExtraPointer extra;
};

struct STagMemo
{
    STagPoint point;
    QString memo;
    // QRect counts its right and bottom edges as inside, so edges 10 and 109 make a width of 109 -
    // 10 + 1 = 100.
    QRect box;
    int fontSize = 0;
    int ownerType = 0;
    // -1 can't index a vector, so a fresh memo refers to no owner, whereas 0 would mean a first
    // entry.
    int ownerIndex = -1;
    int group = eTagGroupCommon;
    ExtraPointer extra;
};

struct STagInfoBox
{
    int type = 0;
    QRect box;
    int fontSize = 0;
    QString color;
    QString text;
    bool visible = true;
    ExtraPointer extra;
};

struct STagImplant
{
    STagPoint center;
    double degree = 0.0;
    double length = 0.0;
    QString nameOfImplant;
    QString toothCode;
    int rotationPoint = 0;
    bool showInformation = false;
    ExtraPointer extra;
};

struct STagCrown
{
    STagPoint center;
    double degree = 0.0;
    double diameter = 0.0;
    int width = 0;
    int height = 0;
    QString toothCode;
    QString color;
    ExtraPointer extra;
};

struct STagCalibration
{
    bool calibrated = false;
    double calX = 0.0;
    double calY = 0.0;
    ECalibrationState calibrationState = None;
    ExtraPointer extra;
};

struct STagApplyFilter
{
    bool sharpen = false;
    bool maxSharpen = false;
    bool inverse = false;
    bool filmEffect = false;
    ExtraPointer extra;
};

struct STagAdjustment
{
    int brightness = 0;
    int contrast = 0;
    int gamma = 0;
    STagApplyFilter applyFilter;
    ExtraPointer extra;
};

struct STagOrientation
{
    int rotation = 0;
    int horizontal = 0;
    int vertical = 0;
    ExtraPointer extra;
};

struct STagKvMa
{
    double kVp = 0.0;
    double mA = 0.0;
};

struct STagContent
{
    // Not the version of the source: the sectioned tests read files of versions 1 to 10 and expect
    // 17 in the written root.
    int version = 17;
    QVector<STagDrawing> drawings;
    QVector<STagMeasure> measures;
    STagCalibration calibration;
    STagAdjustment adjustment;
    QVector<STagWhitening> whitenings;
    double dap = 0.0;
    QVector<int> measureWidths;
    QVector<double> canalWidths;
    QVector<double> canalOpacities;
    QVector<STagMemo> memos;
    QVector<STagInfoBox> infoBoxes;
    QVector<STagImplant> implants;
    QVector<STagCrown> crowns;
    STagOrientation initial;
    STagOrientation preInitial;
    bool detected = false;
    ExtraPointer extra;
};

// Content that only the sectioned form carries.
struct STagLegacy
{
    // A list separate from STagContent's implants; filling one does not change the other.
    QVector<STagImplant> implants;
    STagKvMa kvMa;
    QString comment;
    QString comments;
};

QString calibrationStateText(ECalibrationState state);
ECalibrationState calibrationStateFromText(const QString& text);
