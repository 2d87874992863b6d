/*
 * Carries out the setters and moves of the overlay data objects; nothing is drawn or measured
 * here. Most setters go through KP_SET: the value is stored first, then the listeners are told,
 * and a call with the value already held does nothing. Moves of a whole shape change the points in
 * place and announce the move itself instead of the new points, so a listener can shift what it
 * has already built. An incised spline also needs an order of calls: the cut points first, then
 * the groups, then the group moves.
 */
#include "overlays/overlaykinds.h"

#include "fuzzy.h"
#include "overlays/geometry.h"

// Compare, store and emit only on a change.
#define KP_SET(member, value, signal) \
    if (member == value)              \
        return;                       \
    member = value;                   \
    emit signal(member)

using namespace Overlays;

LineOverlay::LineOverlay(QObject* parent)
    : Overlay(parent)
{
}

SingleLengthOverlay::SingleLengthOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
// KP_SET expands to several statements, one of them a return, so it has to be the whole body of a
// setter or its last step: code after it would not run for an unchanged value. The member is
// assigned before the signal goes out, so a slot that reads point1() gets the new point.
void SingleLengthOverlay::setPoint1(const QVector2D& point) { KP_SET(m_point1, point, point1Changed); }
void SingleLengthOverlay::setPoint2(const QVector2D& point) { KP_SET(m_point2, point, point2Changed); }
// The test for a change also ends a loop between two objects whose setters and signals are
// connected to each other: the second round brings the value already held and stops.
void SingleLengthOverlay::setLabelPosition(const QVector2D& position)
{
    KP_SET(m_labelPosition, position, labelPositionChanged);
}
void SingleLengthOverlay::setLabelText(const QString& text) { KP_SET(m_labelText, text, labelTextChanged); }
// Compared with sameFloat rather than ==: a factor which that function takes for equal is dropped,
// and the old one stays.
void SingleLengthOverlay::setMillimetersToPixels(float factor)
{
    if (Quickparts::sameFloat(m_millimetersToPixels, factor))
        return;
    m_millimetersToPixels = factor;
    emit millimetersToPixelsChanged(factor);
}
// Emits even for the value already held, so a slot on decimalPlacesChanged must not call this
// setter without a test of its own, or the two would call each other without end.
void SingleLengthOverlay::setDecimalPlaces(int places)
{
    m_decimalPlaces = places;
    emit decimalPlacesChanged(places);
}
void SingleLengthOverlay::setScaleFactor(float factor)
{
    m_scaleFactor = factor;
    emit scaleFactorChanged(factor);
}
void SingleLengthOverlay::setVisibleUnit(bool visible)
{
    m_visibleUnit = visible;
    emit visibleUnitChanged(visible);
}
void SingleLengthOverlay::setLabelAutoUpdate(bool update) { KP_SET(m_labelAutoUpdate, update, labelAutoUpdateChanged); }

MultiLengthOverlay::MultiLengthOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
// Label positions and texts are not touched, so a slot on pointsChanged sees whatever labels were
// set before, possibly for another number of points.
void MultiLengthOverlay::setPoints(const QVector<QVector2D>& points) { KP_SET(m_points, points, pointsChanged); }
void MultiLengthOverlay::setLabelPositions(const QVector<QVector2D>& positions)
{
    KP_SET(m_labelPositions, positions, labelPositionsChanged);
}
void MultiLengthOverlay::setResultLabelPosition(const QVector2D& position)
{
    KP_SET(m_resultLabelPosition, position, resultLabelPositionChanged);
}
void MultiLengthOverlay::setLabelTexts(const QVector<QString>& texts) { KP_SET(m_labelTexts, texts, labelTextsChanged); }
void MultiLengthOverlay::setResultLabelText(const QString& text) { KP_SET(m_resultLabelText, text, resultLabelTextChanged); }
void MultiLengthOverlay::setMillimetersToPixels(float factor)
{
    if (Quickparts::sameFloat(m_millimetersToPixels, factor))
        return;
    m_millimetersToPixels = factor;
    emit millimetersToPixelsChanged(factor);
}
void MultiLengthOverlay::setLabelAutoUpdate(bool update) { KP_SET(m_labelAutoUpdate, update, labelAutoUpdateChanged); }

AngleOverlay::AngleOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
// Coordinates are compared exactly, so the smallest shift counts as a change. NaN equals nothing,
// so a point holding one is stored and announced at each call.
void AngleOverlay::setPoint1(const QVector2D& point) { KP_SET(m_point1, point, point1Changed); }
void AngleOverlay::setPointCenter(const QVector2D& point) { KP_SET(m_pointCenter, point, pointCenterChanged); }
void AngleOverlay::setPoint2(const QVector2D& point) { KP_SET(m_point2, point, point2Changed); }
void AngleOverlay::setLabelPosition(const QVector2D& position) { KP_SET(m_labelPosition, position, labelPositionChanged); }

EllipseOverlay::EllipseOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
void EllipseOverlay::setCenter(const QVector2D& center) { KP_SET(m_center, center, centerChanged); }
// The sign counts: (-4, 3) and (4, 3) span the same ellipse, yet going from one to the other emits
// radiusChanged.
void EllipseOverlay::setRadius(const QVector2D& radius) { KP_SET(m_radius, radius, radiusChanged); }

RectangleOverlay::RectangleOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
void RectangleOverlay::setLeftTop(const QVector2D& point) { KP_SET(m_leftTop, point, leftTopChanged); }
void RectangleOverlay::setRightBottom(const QVector2D& point) { KP_SET(m_rightBottom, point, rightBottomChanged); }

EditableLineOverlay::EditableLineOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
void EditableLineOverlay::setPoint1(const QVector2D& point) { KP_SET(m_point1, point, point1Changed); }
void EditableLineOverlay::setPoint2(const QVector2D& point) { KP_SET(m_point2, point, point2Changed); }

SimpleLineOverlay::SimpleLineOverlay(QObject* parent)
    : EditableLineOverlay(parent)
{
}

FreeDrawOverlay::FreeDrawOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
void FreeDrawOverlay::setPoints(const QVector<QVector2D>& points) { KP_SET(m_points, points, pointsChanged); }

SimpleArcOverlay::SimpleArcOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
void SimpleArcOverlay::setCenter(const QVector2D& center) { KP_SET(m_center, center, centerChanged); }
void SimpleArcOverlay::setRadius(const QVector2D& radius) { KP_SET(m_radius, radius, radiusChanged); }
// Angles are not wrapped: 370 set over 10 is a change, though both name the same direction.
void SimpleArcOverlay::setStartAngle(float angle) { KP_SET(m_startAngle, angle, startAngleChanged); }
void SimpleArcOverlay::setEndAngle(float angle) { KP_SET(m_endAngle, angle, endAngleChanged); }

SplineOverlay::SplineOverlay(QObject* parent)
    : LineOverlay(parent)
{
}
void SplineOverlay::setKeypoints(const QVector<QVector2D>& keypoints)
{
    if (m_keypoints == keypoints)
        return;
    // Read before the assignment, since the test and the deleted flag below both need the old
    // count. Going from 4 points to 3 emits keypointsSizeChanged(3, true), from 3 to 5 emits (5,
    // false); moving a point emits keypointsChanged alone.
    const int before = m_keypoints.size();
    m_keypoints = keypoints;
    emit keypointsChanged(m_keypoints);
    if (keypoints.size() != before)
        emit keypointsSizeChanged(keypoints.size(), keypoints.size() < before);
}
void SplineOverlay::setTexts(const QVector<QString>& texts) { KP_SET(m_texts, texts, textsChanged); }
void SplineOverlay::setLabelPositions(const QVector<QVector2D>& positions)
{
    KP_SET(m_labelPositions, positions, labelPositionsChanged);
}
// Label positions do not move along with the key points. A zero delta returns early, so no
// listener hears of a move that did not happen.
void SplineOverlay::translate(QVector2D delta)
{
    if (delta.x() == 0.0f && delta.y() == 0.0f)
        return;
    for (QVector2D& p : m_keypoints)
        p += delta;
    emit translated(delta);
}
void SplineOverlay::rotate(QVector2D center, float angle)
{
    if (angle == 0.0f)
        return;
    for (QVector2D& p : m_keypoints)
        p = rotatePoint(p, center, angle);
    // Carries the same center and angle that rotatePoint was given, so a listener can turn its own
    // copies alike.
    emit rotated(center, angle);
}

IncisedSplineOverlay::IncisedSplineOverlay(QObject* parent)
    : SplineOverlay(parent)
{
}
// Checks the whole group before its first point is moved, so a refused group leaves the points
// untouched. With 4 key points and the groups {0, 1} and {2, 5}, group 0 passes and group 1 fails,
// as 5 is beyond the last index 3.
bool IncisedSplineOverlay::validGroup(int idx) const
{
    if (idx < 0 || idx >= m_keypointsInGrp.size())
        return false;
    for (int k : m_keypointsInGrp[idx])
        if (k < 0 || k >= m_keypoints.size())
            return false;
    return true;
}
QVector<int> IncisedSplineOverlay::keypointsInGrp(int idx) const
{
    return idx >= 0 && idx < m_keypointsInGrp.size() ? m_keypointsInGrp[idx] : QVector<int>();
}
// An empty group passes the check and a zero delta is not filtered out, so groupTranslated can go
// out though nothing moved. An index listed twice in the group is shifted twice.
void IncisedSplineOverlay::translateGroup(int idx, QVector2D delta)
{
    if (!m_isIncised || !validGroup(idx))
        return;
    for (int k : qAsConst(m_keypointsInGrp[idx]))
        m_keypoints[k] += delta;
    emit groupTranslated(idx, delta);
}
void IncisedSplineOverlay::rotateGroup(int idx, QVector2D center, float angle)
{
    if (!m_isIncised || !validGroup(idx))
        return;
    for (int k : qAsConst(m_keypointsInGrp[idx]))
        m_keypoints[k] = rotatePoint(m_keypoints[k], center, angle);
    emit groupRotated(idx, center, angle);
}
void IncisedSplineOverlay::setCutpoints(const QVector<QVector2D>& cutpoints)
{
    // A list too short for a cut is ignored; the cut and the groups in force stay.
    if (cutpoints.size() < 2)
        return;
    // Compares the first two points, and only with a held pair; the size test also keeps the
    // indexing off the empty list before the first cut.
    if (m_cutpoints.size() == 2 && cutpoints[0] == m_cutpoints[0] && cutpoints[1] == m_cutpoints[1])
        return;
    m_cutpoints = cutpoints;
    m_isIncised = true;
    // The groups were made for the former cut. They go before the signal, so a slot on
    // cutpointsChanged finds none, and setKeypointsInGrp has to be called after setCutpoints.
    m_keypointsInGrp.clear();
    emit cutpointsChanged(m_cutpoints);
}

LandmarkOverlay::LandmarkOverlay(QObject* parent)
    : Overlay(parent)
{
}
void LandmarkOverlay::setText(const QString& text) { KP_SET(m_text, text, textChanged); }
void LandmarkOverlay::setAnchor(const QVector2D& anchor) { KP_SET(m_anchor, anchor, anchorChanged); }
void LandmarkOverlay::setLabelPosition(const QVector2D& position)
{
    KP_SET(m_labelPosition, position, labelPositionChanged);
}
void LandmarkOverlay::translate(QVector2D delta)
{
    if (delta.x() == 0.0f && delta.y() == 0.0f)
        return;
    // Both points are moved before the signal, so a slot never sees the anchor shifted and the
    // label left behind.
    m_anchor += delta;
    m_labelPosition += delta;
    emit translated(delta);
}
void LandmarkOverlay::rotate(QVector2D center, float angle)
{
    if (angle == 0.0f)
        return;
    // The label position is not turned with the anchor; it stays until setLabelPosition is called.
    m_anchor = rotatePoint(m_anchor, center, angle);
    emit rotated(center, angle);
}

MemoOverlay::MemoOverlay(QObject* parent)
    : Overlay(parent)
{
}
void MemoOverlay::setText(const QString& text) { KP_SET(m_text, text, textChanged); }
void MemoOverlay::setAnchor(const QVector2D& anchor) { KP_SET(m_anchor, anchor, anchorChanged); }
void MemoOverlay::setLabelPosition(const QVector2D& position) { KP_SET(m_labelPosition, position, labelPositionChanged); }
void MemoOverlay::setDefaultEntries(const QStringList& entries) { KP_SET(m_defaultEntries, entries, defaultEntriesChanged); }

PolygonOverlay::PolygonOverlay(QObject* parent)
    : Overlay(parent)
{
}
void PolygonOverlay::setOutline(const QVector<QVector2D>& outline) { KP_SET(m_outline, outline, outlineChanged); }

SimpleTextOverlay::SimpleTextOverlay(QObject* parent)
    : Overlay(parent)
{
}
void SimpleTextOverlay::setText(const QString& text) { KP_SET(m_text, text, textChanged); }
void SimpleTextOverlay::setLabelPosition(const QVector2D& position)
{
    KP_SET(m_labelPosition, position, labelPositionChanged);
}
void SimpleTextOverlay::setNameEnable(bool enable) { KP_SET(m_nameEnable, enable, nameEnableChanged); }

TextInfoOverlay::TextInfoOverlay(QObject* parent)
    : SimpleTextOverlay(parent)
{
}
// Any number is stored, also one outside 0 to 3; the caller keeps to the range.
void TextInfoOverlay::setTextStyle(int style) { KP_SET(m_textStyle, style, textStyleChanged); }
void TextInfoOverlay::setTextStyleColor(const QColor& color) { KP_SET(m_textStyleColor, color, textStyleColorChanged); }
