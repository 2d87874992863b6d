/*
 * Declares passive QObjects: a painter or other caller writes through a setter, the object stores
 * the value, and a signal tells whoever shows it. Three kinds derive from another drawable kind,
 * so a cast to the parent kind accepts them too, and code that sorts objects by kind has to test
 * the derived one first. The values of one object are not tied together: lists and texts that
 * belong to each other change one setter at a time, and a slot may meet them half updated. A
 * setter marked as stored only has no signal, so its new value is seen when somebody next reads
 * it.
 */
#pragma once
// The data objects of the sixteen overlay kinds. They hold geometry, texts
// and a few display options in host item units (image pixels); the painters
// draw them and change them through these setters.

#include "overlays/overlay.h"

#include <QStringList>
#include <QVector2D>
#include <QVector>

namespace Overlays {

// Common base of the line-based kinds; no painter serves it directly.
class QUICKPARTS_EXPORT LineOverlay : public Overlay
{
    Q_OBJECT
public:
    // A parent deletes its children, while OverlayItem holds overlays by QSharedPointer. An object
    // handed to it therefore needs a null parent, or it would be deleted twice.
    explicit LineOverlay(QObject* parent = nullptr);
};

// One measured length: two end points, the label and the options for writing its number. The class
// computes nothing. Moving a point leaves labelText as it was, so whoever measures the length has
// to write the new text with setLabelText.
class QUICKPARTS_EXPORT SingleLengthOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector2D point1 READ point1 WRITE setPoint1 NOTIFY point1Changed)
    Q_PROPERTY(QVector2D point2 READ point2 WRITE setPoint2 NOTIFY point2Changed)
    Q_PROPERTY(QVector2D labelPosition READ labelPosition WRITE setLabelPosition NOTIFY labelPositionChanged)
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText NOTIFY labelTextChanged)
public:
    explicit SingleLengthOverlay(QObject* parent = nullptr);
    QVector2D point1() const { return m_point1; }
    QVector2D point2() const { return m_point2; }
    QVector2D labelPosition() const { return m_labelPosition; }
    QString labelText() const { return m_labelText; }
    // This and the following options are not Q_PROPERTYs, so QML cannot read or bind them; their
    // setters are slots and can be called from there.
    float millimetersToPixels() const { return m_millimetersToPixels; }
    int decimalPlaces() const { return m_decimalPlaces; }
    float scaleFactor() const { return m_scaleFactor; }
    bool visibleUnit() const { return m_visibleUnit; }
    bool labelAutoUpdate() const { return m_labelAutoUpdate; }

public slots:
    void setPoint1(const QVector2D& point);
    void setPoint2(const QVector2D& point);
    void setLabelPosition(const QVector2D& position);
    void setLabelText(const QString& text);
    void setMillimetersToPixels(float factor);
    // These three always emit.
    void setDecimalPlaces(int places);
    void setScaleFactor(float factor);
    void setVisibleUnit(bool visible);
    // The flag is stored and announced, but no setter here consults it. Whoever rewrites the label
    // text has to ask labelAutoUpdate() first.
    void setLabelAutoUpdate(bool update);

signals:
    void point1Changed(QVector2D point1);
    void point2Changed(QVector2D point2);
    void labelPositionChanged(QVector2D labelPosition);
    void labelTextChanged(QString labelText);
    void millimetersToPixelsChanged(float factor);
    void decimalPlacesChanged(int places);
    void scaleFactorChanged(float factor);
    void visibleUnitChanged(bool visible);
    void labelAutoUpdateChanged(bool update);

private:
    QVector2D m_point1;
    QVector2D m_point2;
    QVector2D m_labelPosition;
    QString m_labelText;
    // Stays 0 until a caller supplies the factor. A product with it is then 0 and a quotient by it
    // is not finite, so test it before computing.
    float m_millimetersToPixels = 0.0f;
    int m_decimalPlaces = 2;
    float m_scaleFactor = 1.0f;
    bool m_visibleUnit = true;
    bool m_labelAutoUpdate = true;
};

// A chain of points with a label for its parts and one more for the result. Points, label
// positions and label texts are three separate lists whose lengths are not checked against each
// other: after going from 3 points to 4, the label lists keep their old length until they are set
// too. Check the size of each list before using one index for all.
class QUICKPARTS_EXPORT MultiLengthOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector<QVector2D> points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(QVector<QVector2D> labelPositions READ labelPositions WRITE setLabelPositions NOTIFY labelPositionsChanged)
    Q_PROPERTY(QVector2D resultLabelPosition READ resultLabelPosition WRITE setResultLabelPosition NOTIFY resultLabelPositionChanged)
    Q_PROPERTY(QVector<QString> labelTexts READ labelTexts WRITE setLabelTexts NOTIFY labelTextsChanged)
    Q_PROPERTY(QString resultLabelText READ resultLabelText WRITE setResultLabelText NOTIFY resultLabelTextChanged)
public:
    explicit MultiLengthOverlay(QObject* parent = nullptr);
    // Returns a copy, cheap because QVector shares its data until one side writes. Changing the
    // returned list does not change the overlay; it has to go back through setPoints, which also
    // tells the listeners.
    QVector<QVector2D> points() const { return m_points; }
    QVector<QVector2D> labelPositions() const { return m_labelPositions; }
    QVector2D resultLabelPosition() const { return m_resultLabelPosition; }
    QVector<QString> labelTexts() const { return m_labelTexts; }
    QString resultLabelText() const { return m_resultLabelText; }
    QString translatedTotal() const { return m_translatedTotal; }
    float millimetersToPixels() const { return m_millimetersToPixels; }
    int decimalPlaces() const { return m_decimalPlaces; }
    float scaleFactor() const { return m_scaleFactor; }
    bool visibleUnit() const { return m_visibleUnit; }
    bool labelAutoUpdate() const { return m_labelAutoUpdate; }
    // The word before the sum in the result label; stored only.
    void setTranslatedTotal(const QString& total) { m_translatedTotal = total; }

public slots:
    void setPoints(const QVector<QVector2D>& points);
    void setLabelPositions(const QVector<QVector2D>& positions);
    void setResultLabelPosition(const QVector2D& position);
    void setLabelTexts(const QVector<QString>& texts);
    void setResultLabelText(const QString& text);
    void setMillimetersToPixels(float factor);
    // Stored only.
    void setDecimalPlaces(int places) { m_decimalPlaces = places; }
    // Unlike the setter of the same name in SingleLengthOverlay, this emits nothing, so label
    // texts already written stay as they are until somebody writes them again.
    void setScaleFactor(float factor) { m_scaleFactor = factor; }
    void setVisibleUnit(bool visible) { m_visibleUnit = visible; }
    void setLabelAutoUpdate(bool update);

signals:
    void pointsChanged(QVector<QVector2D> points);
    void labelPositionsChanged(QVector<QVector2D> labelPositions);
    void resultLabelPositionChanged(QVector2D resultLabelPosition);
    void labelTextsChanged(QVector<QString> labelTexts);
    void resultLabelTextChanged(QString resultLabelText);
    void millimetersToPixelsChanged(float factor);
    void labelAutoUpdateChanged(bool update);

private:
    QVector<QVector2D> m_points;
    QVector<QVector2D> m_labelPositions;
    QVector2D m_resultLabelPosition;
    QVector<QString> m_labelTexts;
    QString m_resultLabelText;
    QString m_translatedTotal;
    float m_millimetersToPixels = 0.0f;
    int m_decimalPlaces = 2;
    float m_scaleFactor = 1.0f;
    bool m_visibleUnit = true;
    bool m_labelAutoUpdate = true;
};

// Three points and the place of the label. Neither the angle nor its text is kept, so a reader
// works them out from the points each time.
class QUICKPARTS_EXPORT AngleOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector2D point1 READ point1 WRITE setPoint1 NOTIFY point1Changed)
    Q_PROPERTY(QVector2D pointCenter READ pointCenter WRITE setPointCenter NOTIFY pointCenterChanged)
    Q_PROPERTY(QVector2D point2 READ point2 WRITE setPoint2 NOTIFY point2Changed)
    Q_PROPERTY(QVector2D labelPosition READ labelPosition WRITE setLabelPosition NOTIFY labelPositionChanged)
public:
    explicit AngleOverlay(QObject* parent = nullptr);
    QVector2D point1() const { return m_point1; }
    QVector2D pointCenter() const { return m_pointCenter; }
    QVector2D point2() const { return m_point2; }
    QVector2D labelPosition() const { return m_labelPosition; }
    int decimalPlaces() const { return m_decimalPlaces; }
    bool visibleUnit() const { return m_visibleUnit; }

public slots:
    // Each point has its own setter and signal. When all three are replaced, a slot on the first
    // signal still reads the other two old points, and the figure is right only after the last
    // one.
    void setPoint1(const QVector2D& point);
    void setPointCenter(const QVector2D& point);
    void setPoint2(const QVector2D& point);
    void setLabelPosition(const QVector2D& position);
    // Stored only.
    void setDecimalPlaces(int places) { m_decimalPlaces = places; }
    void setVisibleUnit(bool visible) { m_visibleUnit = visible; }

signals:
    void point1Changed(QVector2D point1);
    void pointCenterChanged(QVector2D pointCenter);
    void point2Changed(QVector2D point2);
    void labelPositionChanged(QVector2D labelPosition);

private:
    QVector2D m_point1;
    QVector2D m_pointCenter;
    QVector2D m_point2;
    QVector2D m_labelPosition;
    int m_decimalPlaces = 2;
    bool m_visibleUnit = true;
};

// Centre and half-axes rather than a bounding box, so moving the centre carries the whole ellipse
// along. Use the absolute half-axes for the extent: centre (10, 10) with radius (-4, 3) covers x
// from 6 to 14 and y from 7 to 13.
class QUICKPARTS_EXPORT EllipseOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector2D center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(QVector2D radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit EllipseOverlay(QObject* parent = nullptr);
    QVector2D center() const { return m_center; }
    // Half-axes; negative after a drag across the centre.
    QVector2D radius() const { return m_radius; }

public slots:
    void setCenter(const QVector2D& center);
    void setRadius(const QVector2D& radius);

signals:
    void centerChanged(QVector2D center);
    void radiusChanged(QVector2D radius);

private:
    QVector2D m_center;
    QVector2D m_radius;
};

// Two opposite corners, stored as given and not put in order. With leftTop (50, 20) and
// rightBottom (10, 60) a QRectF made from them has width -40, so normalize it before testing what
// it contains.
class QUICKPARTS_EXPORT RectangleOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector2D leftTop READ leftTop WRITE setLeftTop NOTIFY leftTopChanged)
    Q_PROPERTY(QVector2D rightBottom READ rightBottom WRITE setRightBottom NOTIFY rightBottomChanged)
public:
    explicit RectangleOverlay(QObject* parent = nullptr);
    QVector2D leftTop() const { return m_leftTop; }
    QVector2D rightBottom() const { return m_rightBottom; }

public slots:
    void setLeftTop(const QVector2D& point);
    void setRightBottom(const QVector2D& point);

signals:
    void leftTopChanged(QVector2D leftTop);
    void rightBottomChanged(QVector2D rightBottom);

private:
    QVector2D m_leftTop;
    QVector2D m_rightBottom;
};

// A straight line given by its two end points, without a label or a measured value.
class QUICKPARTS_EXPORT EditableLineOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector2D point1 READ point1 WRITE setPoint1 NOTIFY point1Changed)
    Q_PROPERTY(QVector2D point2 READ point2 WRITE setPoint2 NOTIFY point2Changed)
public:
    explicit EditableLineOverlay(QObject* parent = nullptr);
    QVector2D point1() const { return m_point1; }
    QVector2D point2() const { return m_point2; }

public slots:
    void setPoint1(const QVector2D& point);
    void setPoint2(const QVector2D& point);

signals:
    void point1Changed(QVector2D point1);
    void point2Changed(QVector2D point2);

private:
    QVector2D m_point1;
    QVector2D m_point2;
};

// Same geometry as its base, but a kind of its own: Q_OBJECT gives it a separate QMetaObject,
// which is what OverlayItem keys its painter factory by. Without the macro, metaObject() would
// answer with that of EditableLineOverlay.
class QUICKPARTS_EXPORT SimpleLineOverlay : public EditableLineOverlay
{
    Q_OBJECT
public:
    explicit SimpleLineOverlay(QObject* parent = nullptr);
    QString text() const { return m_text; }

public slots:
    // Stored only; no painter shows it.
    void setText(const QString& text) { m_text = text; }

signals:
    void textChanged(QString text);

private:
    QString m_text;
};

// A stroke as a list of points, in the order they are given.
class QUICKPARTS_EXPORT FreeDrawOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector<QVector2D> points READ points WRITE setPoints NOTIFY pointsChanged)
public:
    explicit FreeDrawOverlay(QObject* parent = nullptr);
    QVector<QVector2D> points() const { return m_points; }

public slots:
    // Takes the whole stroke each time, also when one point was added. Lists of different length
    // are told apart by their size, so the comparison costs a walk through the points only when
    // the lengths match.
    void setPoints(const QVector<QVector2D>& points);

signals:
    void pointsChanged(QVector<QVector2D> points);

private:
    QVector<QVector2D> m_points;
};

// Angles in degrees, measured as the shape renderer measures arcs (0 along +y).
class QUICKPARTS_EXPORT SimpleArcOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector2D center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(QVector2D radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(float startAngle READ startAngle WRITE setStartAngle NOTIFY startAngleChanged)
    Q_PROPERTY(float endAngle READ endAngle WRITE setEndAngle NOTIFY endAngleChanged)
public:
    explicit SimpleArcOverlay(QObject* parent = nullptr);
    QString text() const { return m_text; }
    QVector2D center() const { return m_center; }
    QVector2D radius() const { return m_radius; }
    float startAngle() const { return m_startAngle; }
    float endAngle() const { return m_endAngle; }

public slots:
    // Stored without a signal, and not a property, so nobody is told of a new text.
    void setText(const QString& text) { m_text = text; }
    void setCenter(const QVector2D& center);
    void setRadius(const QVector2D& radius);
    // Start and end are set one after the other, each with its own signal, so a slot on the first
    // one sees the new start with the old end. Neither is ordered or limited against the other.
    void setStartAngle(float angle);
    void setEndAngle(float angle);

signals:
    void centerChanged(QVector2D center);
    void radiusChanged(QVector2D radius);
    void startAngleChanged(float angle);
    void endAngleChanged(float angle);

private:
    QString m_text;
    QVector2D m_center;
    QVector2D m_radius;
    // Both angles start at 0, so a new arc has no sweep until at least one of them is set.
    float m_startAngle = 0.0f;
    float m_endAngle = 0.0f;
};

// A curve through or along key points, with texts and label positions in lists of their own. The
// key points can change in three ways, each with its own signal: keypointsChanged for a new list,
// translated and rotated for a move of the whole. A listener that mirrors the points has to
// connect to all three, since a move does not emit keypointsChanged and a binding on keypoints is
// not refreshed by it.
class QUICKPARTS_EXPORT SplineOverlay : public LineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector<QVector2D> keypoints READ keypoints WRITE setKeypoints NOTIFY keypointsChanged)
    Q_PROPERTY(QVector<QString> texts READ texts WRITE setTexts NOTIFY textsChanged)
    Q_PROPERTY(QVector<QVector2D> labelPositions READ labelPositions WRITE setLabelPositions NOTIFY labelPositionsChanged)
public:
    explicit SplineOverlay(QObject* parent = nullptr);
    QVector<QVector2D> keypoints() const { return m_keypoints; }
    QVector<QString> texts() const { return m_texts; }
    QVector<QVector2D> labelPositions() const { return m_labelPositions; }

public slots:
    // Emits keypointsChanged, then keypointsSizeChanged when the count changed.
    void setKeypoints(const QVector<QVector2D>& keypoints);
    // Not checked against the number of key points. After a point is added or removed, the texts
    // and label positions keep their old length until they are set again.
    void setTexts(const QVector<QString>& texts);
    void setLabelPositions(const QVector<QVector2D>& positions);
    void translate(QVector2D delta);
    void rotate(QVector2D center, float angle);

signals:
    void keypointsChanged(QVector<QVector2D> keypoints);
    void textsChanged(QVector<QString> texts);
    void labelPositionsChanged(QVector<QVector2D> labelPositions);
    void translated(QVector2D delta);
    void rotated(QVector2D center, float angle);
    // nSize is the new count, and bDeleted is true when it went down. The signal does not say
    // which point came or went; a listener that needs to know has to compare the lists itself.
    void keypointsSizeChanged(int nSize, bool bDeleted);

protected:
    // Protected so that IncisedSplineOverlay can move part of the points in place. Code that
    // writes here directly has to emit a fitting signal itself.
    QVector<QVector2D> m_keypoints;

private:
    QVector<QString> m_texts;
    QVector<QVector2D> m_labelPositions;
};

// A spline that can be cut and then moved in groups of key points. It starts whole; the first
// accepted setCutpoints makes it incised, and no method here makes it whole again. A listener that
// mirrors the key points needs groupTranslated and groupRotated besides the signals of
// SplineOverlay.
class QUICKPARTS_EXPORT IncisedSplineOverlay : public SplineOverlay
{
    Q_OBJECT
    Q_PROPERTY(QVector<QVector2D> cutpoints READ cutpoints WRITE setCutpoints NOTIFY cutpointsChanged)
public:
    explicit IncisedSplineOverlay(QObject* parent = nullptr);
    bool isIncised() const { return m_isIncised; }
    QVector<QVector2D> cutpoints() const { return m_cutpoints; }
    QVector<QVector<int>> keypointsInGrp() const { return m_keypointsInGrp; }
    // The key point indices of one group; empty for a group that does not exist.
    QVector<int> keypointsInGrp(int idx) const;
    // Stored only.
    void setKeypointsInGrp(const QVector<QVector<int>>& groups) { m_keypointsInGrp = groups; }
    // Only while incised; a group that does not exist, or an index beyond the
    // key points, is ignored.
    void translateGroup(int idx, QVector2D delta);
    // Angle 0 is not filtered out as it is in rotate: groupRotated is emitted for it too.
    void rotateGroup(int idx, QVector2D center, float angle);

public slots:
    // Needs at least two points; a shorter list changes nothing, so an empty list does not undo a
    // cut. An accepted new cut empties the groups, and group moves are then ignored until
    // setKeypointsInGrp has been called again.
    void setCutpoints(const QVector<QVector2D>& cutpoints);

signals:
    void cutpointsChanged(QVector<QVector2D> cutpoints);
    void groupTranslated(int idx, QVector2D delta);
    void groupRotated(int idx, QVector2D center, float angle);

private:
    // Asked at each group move and not when the groups are stored, because setKeypoints can
    // shorten the list later and leave a stored index beyond its end.
    bool validGroup(int idx) const;

    bool m_isIncised = false;
    QVector<QVector2D> m_cutpoints;
    // Indices into m_keypoints, not coordinates, so a group stays right when points move but not
    // when they are renumbered. After key point 0 is removed, the group {2, 3} means the former
    // points 3 and 4, and the groups have to be supplied anew.
    QVector<QVector<int>> m_keypointsInGrp;
};

// A marked point with a text. The label position is a point of its own, not an offset from the
// anchor: setAnchor leaves the label behind, while translate takes it along. With anchor (10, 10)
// and label (14, 6), translating by (5, 0) gives (15, 10) and (19, 6). Neither translate nor
// rotate emits anchorChanged, so a listener that follows the anchor also needs translated and
// rotated.
class QUICKPARTS_EXPORT LandmarkOverlay : public Overlay
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVector2D anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(QVector2D labelPosition READ labelPosition WRITE setLabelPosition NOTIFY labelPositionChanged)
public:
    // The view library's landmark-shape numbers pass through unchanged; any
    // other value draws no marker.
    enum Shape : int { Cross = 0, CrossCircle = 1, Dot = 2 };

    explicit LandmarkOverlay(QObject* parent = nullptr);
    QString text() const { return m_text; }
    QVector2D anchor() const { return m_anchor; }
    QVector2D labelPosition() const { return m_labelPosition; }
    Shape shape() const { return m_shape; }

public slots:
    void setText(const QString& text);
    void setAnchor(const QVector2D& anchor);
    void setLabelPosition(const QVector2D& position);
    // No signal goes out, so a marker already shown is not told of the new shape. The type is
    // written with its full name because moc keeps parameter types as text, and connections made
    // by name compare that text.
    void setShape(Overlays::LandmarkOverlay::Shape shape) { m_shape = shape; }
    // Moves anchor and label together; only translated is emitted.
    void translate(QVector2D delta);
    // Turns the anchor; only rotated is emitted.
    void rotate(QVector2D center, float angle);

signals:
    void textChanged(QString text);
    void anchorChanged(QVector2D anchor);
    void labelPositionChanged(QVector2D labelPosition);
    void translated(QVector2D delta);
    void rotated(QVector2D center, float angle);

private:
    QString m_text;
    QVector2D m_anchor;
    QVector2D m_labelPosition;
    // A landmark whose shape is never set is a cross.
    Shape m_shape = Cross;
};

// A free text with an anchor and a label position. Both are set separately and there is no
// translate as in LandmarkOverlay, so whoever moves the memo as a whole has to set both.
class QUICKPARTS_EXPORT MemoOverlay : public Overlay
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVector2D anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(QVector2D labelPosition READ labelPosition WRITE setLabelPosition NOTIFY labelPositionChanged)
    Q_PROPERTY(QStringList defaultEntries READ defaultEntries WRITE setDefaultEntries NOTIFY defaultEntriesChanged)
public:
    explicit MemoOverlay(QObject* parent = nullptr);
    QString text() const { return m_text; }
    QVector2D anchor() const { return m_anchor; }
    QVector2D labelPosition() const { return m_labelPosition; }
    QStringList defaultEntries() const { return m_defaultEntries; }

public slots:
    void setText(const QString& text);
    void setAnchor(const QVector2D& anchor);
    void setLabelPosition(const QVector2D& position);
    // Replaces the list of entries; the present text is neither checked against it nor changed.
    void setDefaultEntries(const QStringList& entries);

signals:
    void textChanged(QString text);
    void anchorChanged(QVector2D anchor);
    void labelPositionChanged(QVector2D labelPosition);
    void defaultEntriesChanged(QStringList defaultEntries);

private:
    QString m_text;
    QVector2D m_anchor;
    QVector2D m_labelPosition;
    QStringList m_defaultEntries;
};

// A shape given by its corner points alone; it derives straight from Overlay, so code that
// collects LineOverlay objects does not meet it.
class QUICKPARTS_EXPORT PolygonOverlay : public Overlay
{
    Q_OBJECT
    Q_PROPERTY(QVector<QVector2D> outline READ outline WRITE setOutline NOTIFY outlineChanged)
public:
    explicit PolygonOverlay(QObject* parent = nullptr);
    QVector<QVector2D> outline() const { return m_outline; }
    // The outline is stored as given: no closing point is added, and an empty list or one with
    // fewer than three points is accepted. It is no slot, but QML can still assign it through the
    // outline property.
    void setOutline(const QVector<QVector2D>& outline);

signals:
    void outlineChanged(QVector<QVector2D> outline);

private:
    QVector<QVector2D> m_outline;
};

// A text at a position, without an anchor. TextInfoOverlay derives from it, so a cast to this
// class accepts both kinds.
class QUICKPARTS_EXPORT SimpleTextOverlay : public Overlay
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVector2D labelPosition READ labelPosition WRITE setLabelPosition NOTIFY labelPositionChanged)
    Q_PROPERTY(bool nameEnable READ nameEnable WRITE setNameEnable NOTIFY nameEnableChanged)
public:
    explicit SimpleTextOverlay(QObject* parent = nullptr);
    QString text() const { return m_text; }
    QVector2D labelPosition() const { return m_labelPosition; }
    bool nameEnable() const { return m_nameEnable; }

public slots:
    void setText(const QString& text);
    void setLabelPosition(const QVector2D& position);
    void setNameEnable(bool enable);

signals:
    void textChanged(QString text);
    void labelPositionChanged(QVector2D labelPosition);
    void nameEnableChanged(bool nameEnable);

private:
    QString m_text;
    QVector2D m_labelPosition;
    // Off by default; setting it changes neither text() nor the label position.
    bool m_nameEnable = false;
};

// A text box that adds a style and a style colour to its base. The two are set independently, and
// changing one does not touch the other.
class QUICKPARTS_EXPORT TextInfoOverlay : public SimpleTextOverlay
{
    Q_OBJECT
    Q_PROPERTY(int textStyle READ textStyle WRITE setTextStyle NOTIFY textStyleChanged)
    Q_PROPERTY(QColor textStyleColor READ textStyleColor WRITE setTextStyleColor NOTIFY textStyleColorChanged)
public:
    explicit TextInfoOverlay(QObject* parent = nullptr);
    // A Qt Quick Text style: 0 normal, 1 outline, 2 raised, 3 sunken.
    int textStyle() const { return m_textStyle; }
    QColor textStyleColor() const { return m_textStyleColor; }

public slots:
    void setTextStyle(int style);
    void setTextStyleColor(const QColor& color);

signals:
    void textStyleChanged(int textStyle);
    void textStyleColorChanged(QColor textStyleColor);

private:
    int m_textStyle = 0;
    // An invalid QColor until it is set, so a reader can ask isValid() before using it.
    QColor m_textStyleColor;
};

} // namespace Overlays
