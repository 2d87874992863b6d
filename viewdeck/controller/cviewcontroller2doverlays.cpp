// Overlay records of the 2D controller: conversion both ways, default looks,
// drawing tools, and the overlays of each picture by record, name and kind.
#include "controller/cviewcontroller2d.h"

#include "overlays/overlaykinds.h"
#include "overlays/overlayitem.h"
#include "translation.h"

namespace viewdeck {

using namespace Overlays;

namespace {

// Null for null and for an overlay of another class. It accepts derived classes too, so code that
// must tell a class from its base tests the derived one first or compares metaObject.
template <class T> T* as(Overlay* overlay) { return qobject_cast<T*>(overlay); }

// The answer for "no overlay": the type is outside the enum, so kindMatches finds nothing for it
// and convertOverlayInfoToOverlay gives null.
SOverlayInfo noOverlay()
{
    SOverlayInfo info;
    info.type = EOverlayType(-1);
    return info;
}

} // namespace

// ---- conversion -----------------------------------------------------------

QColor CViewController2D::combineColor(float alpha, const QString& colorName)
{
    QColor color;
    color.setNamedColor(colorName);
    // The alpha in the colour name and the separate one multiply, and the result is truncated. An
    // opaque colour at 0.5 gets 127; "#80ff0000", which has alpha 128, gets 64.
    color.setAlpha(int(float(color.alpha()) * alpha));
    return color;
}

CViewController2D::Styles CViewController2D::getOverlayStyle(SOverlayStyleInfo style) const
{
    // A status for which the record has no line or label entry keeps the values a fresh Styles
    // has. Short style lists are therefore accepted and simply leave the later statuses at their
    // defaults.
    Styles out{};
    for (int i = 0; i < SOverlayStyleInfo::StatusCount; ++i) {
        Overlay::StatusStyle& s = out[size_t(i)];
        if (i < style.lineStyles.size()) {
            const SOverlayLineStyle& l = style.lineStyles.at(i);
            s.lineColor = combineColor(l.alpha, l.strColor);
            s.lineWidth = l.width;
            s.lineType = Qt::PenStyle(l.penStyle);
        }
        if (i < style.labelStyles.size()) {
            const SOverlayLabelStyle& b = style.labelStyles.at(i);
            s.fontSize = float(b.fontSize);
            s.fillColor = combineColor(b.alpha, b.strColor);
        }
    }
    return out;
}

void CViewController2D::getStyleInfo(Styles styles, SOverlayStyleInfo& info) const
{
    // Starting from a fresh record drops what the caller had in it. The loop then writes by index,
    // so a default SOverlayStyleInfo must already hold a line and a label entry for each status.
    info = SOverlayStyleInfo();
    for (int i = 0; i < SOverlayStyleInfo::StatusCount; ++i) {
        const Overlay::StatusStyle& s = styles[size_t(i)];
        SOverlayLineStyle& l = info.lineStyles[i];
        // QColor::name() leaves the alpha out, so it travels in its own field. A colour that came
        // in as "#80ff0000" with alpha 0.5 goes back as "#ff0000" with about 0.25, which gives the
        // same colour when it is converted again.
        l.strColor = s.lineColor.name();
        l.width = s.lineWidth;
        l.alpha = float(s.lineColor.alphaF());
        l.penStyle = int(s.lineType);
        SOverlayLabelStyle& b = info.labelStyles[i];
        b.alpha = float(s.fillColor.alphaF());
        // Cuts off a fraction: 10.5 comes back as 10.
        b.fontSize = int(s.fontSize);
        b.strColor = s.fillColor.name();
    }
}

void CViewController2D::applyLengthSettings(Overlay* overlay)
{
    // Looking the factor up also records -1 for a selected picture that has none yet. With -1,
    // whether no picture is selected or it was never calibrated, the tests below leave the
    // length's own factor as it is.
    const float factor = millimetersToPixels(m_images->selectedImage());
    if (auto* single = as<SingleLengthOverlay>(overlay)) {
        single->setDecimalPlaces(m_decimalPlaces);
        single->setScaleFactor(m_scaleFactor);
        single->setVisibleUnit(m_visibleUnit);
        if (factor > 0)
            single->setMillimetersToPixels(factor);
    } else if (auto* multi = as<MultiLengthOverlay>(overlay)) {
        multi->setDecimalPlaces(m_decimalPlaces);
        multi->setScaleFactor(m_scaleFactor);
        multi->setVisibleUnit(m_visibleUnit);
        if (factor > 0)
            multi->setMillimetersToPixels(factor);
    } else if (auto* angle = as<AngleOverlay>(overlay)) {
        // An angle does not change with the scale of the picture, so it takes neither the
        // calibration nor the scale factor, just the number format.
        angle->setDecimalPlaces(m_decimalPlaces);
        angle->setVisibleUnit(m_visibleUnit);
    }
}

namespace {

// Landmarks draw in their own colours whatever the record says.
void colourLandmark(Overlay::Styles& style)
{
    // Only the line colours of these three statuses are replaced; widths, fills and font sizes
    // still come from the record.
    style[Overlay::Normal].lineColor = QColor(QStringLiteral("#00ff00"));
    style[Overlay::Hover].lineColor = QColor(QStringLiteral("#ffff00"));
    style[Overlay::Selected].lineColor = QColor(QStringLiteral("#ff00ff"));
}

// The record's geometry and text on an overlay of the class the record makes
// (landmarks, lines and arcs); false when it is another class or the record
// has another number of points.
bool takeGeometry(Overlay* overlay, const SOverlayInfo& record)
{
    const QVector<QVector2D>& p = record.points;
    const QString text = record.texts.isEmpty() ? QString() : record.texts.first();
    // The exact class is compared, not tested with a cast, because a simple line is also an
    // editable line and would pass for one. In each case the class and point count are checked
    // before the first setter, so an overlay that is refused stays untouched.
    const QMetaObject* kind = overlay->metaObject();
    switch (record.type) {
    case OverlayLandmark: {
        if (kind != &LandmarkOverlay::staticMetaObject || p.size() != 1)
            return false;
        auto* o = static_cast<LandmarkOverlay*>(overlay);
        o->setAnchor(p[0]);
        o->setText(text);
        // A record without a label position resets it to the origin; an overlay that is reused
        // does not keep its old one.
        o->setLabelPosition(record.labelPositions.isEmpty() ? QVector2D(0, 0) : record.labelPositions.first());
        // The record has no shape to give, so the landmark goes back to a cross. The addLandmark
        // that takes a record sets its shape after this.
        o->setShape(LandmarkOverlay::Cross);
        return true;
    }
    case OverlayLine:
    case OverlaySimpleLine: {
        // Both line kinds share this case, since a simple line is an editable line with a text.
        // The wanted class follows from the record type.
        const QMetaObject* wanted = record.type == OverlayLine ? &EditableLineOverlay::staticMetaObject
                                                               : &SimpleLineOverlay::staticMetaObject;
        if (kind != wanted || p.size() != 2)
            return false;
        auto* o = static_cast<EditableLineOverlay*>(overlay);
        o->setPoint1(p[0]);
        o->setPoint2(p[1]);
        if (record.type == OverlaySimpleLine)
            static_cast<SimpleLineOverlay*>(overlay)->setText(text);
        return true;
    }
    case OverlaySimpleArc: {
        if (kind != &SimpleArcOverlay::staticMetaObject || p.size() != 3)
            return false;
        auto* o = static_cast<SimpleArcOverlay*>(overlay);
        // The three points are not all positions: the second holds the radius per axis and the
        // third the start angle in x and the end angle in y.
        o->setCenter(p[0]);
        o->setRadius(p[1]);
        o->setStartAngle(p[2].x());
        o->setEndAngle(p[2].y());
        o->setText(text);
        return true;
    }
    default:
        return false;
    }
}

// A new overlay holding the record's geometry; null (and deleted) when the record does not fit it.
Overlay* made(Overlay* overlay, const SOverlayInfo& record)
{
    // Takes over the overlay passed in. It fits just the classes takeGeometry handles; an overlay
    // of another class would be deleted and null returned.
    if (takeGeometry(overlay, record))
        return overlay;
    delete overlay;
    return nullptr;
}

} // namespace

Overlay* CViewController2D::convertOverlayInfoToOverlay(SOverlayInfo& record)
{
    const QVector<QVector2D>& p = record.points;
    const QVector<QString>& t = record.texts;
    const QVector<QVector2D>& l = record.labelPositions;
    const int P = p.size(), T = t.size(), L = l.size();
    // A working copy, so the landmark case can change the colours before the style is set and the
    // record keeps its own.
    Styles style = getOverlayStyle(record.style);
    Overlay* overlay = nullptr;

    // Each case checks the number of points, and of texts where they matter, before it builds
    // anything. A record that does not fit leaves overlay null, which ends the conversion below.
    switch (record.type) {
    case OverlaySingleLength:
        if (P == 2) {
            auto* o = new SingleLengthOverlay;
            o->setPoint1(p[0]);
            o->setPoint2(p[1]);
            // The label position counts only when the record also has a text.
            if (T > 0 && L > 0)
                o->setLabelPosition(l[0]);
            overlay = o;
        }
        break;
    case OverlayMultiLength:
        if (P >= 2) {
            auto* o = new MultiLengthOverlay;
            o->setPoints(p);
            o->setTranslatedTotal(kalvora::msg("Total"));
            // The last label position belongs to the total and those before it to the segments.
            // With three positions, two go to segments and the third to the total; a single one is
            // the total's. convertOverlayToOverlayInfo writes them in the same order.
            if (L > 0) {
                o->setLabelPositions(l.mid(0, L - 1));
                o->setResultLabelPosition(l.last());
            }
            overlay = o;
        }
        break;
    case OverlayAngle:
        // The vertex is the middle point, between the ends of the two arms.
        if (P == 3) {
            auto* o = new AngleOverlay;
            o->setPoint1(p[0]);
            o->setPointCenter(p[1]);
            o->setPoint2(p[2]);
            if (L > 0)
                o->setLabelPosition(l[0]);
            overlay = o;
        }
        break;
    case OverlayEllipse:
        if (P == 2) {
            auto* o = new EllipseOverlay;
            o->setCenter(p[0]);
            // The second point is the radius along x and y, not a place on the picture.
            o->setRadius(p[1]);
            overlay = o;
        }
        break;
    case OverlayMemo:
        if (P == 1 && T == 1) {
            auto* o = new MemoOverlay;
            o->setAnchor(p[0]);
            o->setText(t[0]);
            if (L > 0)
                o->setLabelPosition(l[0]);
            overlay = o;
        }
        break;
    case OverlayRectangle:
        if (P == 2) {
            auto* o = new RectangleOverlay;
            o->setLeftTop(p[0]);
            o->setRightBottom(p[1]);
            overlay = o;
        }
        break;
    case OverlayLine:
        overlay = made(new EditableLineOverlay, record);
        break;
    case OverlayFreeDraw: {
        // Takes any number of points, including none, so this kind is not refused for its
        // geometry.
        auto* o = new FreeDrawOverlay;
        o->setPoints(p);
        overlay = o;
        break;
    }
    case OverlayLandmark:
        overlay = made(new LandmarkOverlay, record);
        // Done after the landmark is made and before setStyle below, so the fixed colours win over
        // those of the record.
        if (overlay)
            colourLandmark(style);
        break;
    case OverlaySimpleLine:
        overlay = made(new SimpleLineOverlay, record);
        break;
    case OverlaySimpleArc:
        overlay = made(new SimpleArcOverlay, record);
        break;
    case OverlaySpline:
    case OverlayIncisedSpline:
        if (P >= 1) {
            // An incised spline is a spline, so one pointer type serves both and the shared
            // setters are called once.
            SplineOverlay* o = record.type == OverlaySpline ? new SplineOverlay : new IncisedSplineOverlay;
            o->setKeypoints(p);
            o->setTexts(t);
            o->setLabelPositions(l);
            overlay = o;
        }
        break;
    case OverlaySimpleText:
    case OverlayTextInfo:
        if (P >= 1 && T >= 1) {
            // A text info is a simple text with a text style of its own. The name line is switched
            // by the flag for the plain kind alone, where 1 means shown.
            SimpleTextOverlay* o = record.type == OverlaySimpleText ? new SimpleTextOverlay : new TextInfoOverlay;
            o->setLabelPosition(p[0]);
            o->setText(t[0]);
            if (record.type == OverlaySimpleText)
                o->setNameEnable(record.flag == 1);
            overlay = o;
        }
        break;
    case OverlayPolygon:
        if (P >= 3) {
            auto* o = new PolygonOverlay;
            o->setOutline(p);
            overlay = o;
        }
        break;
    default:
        break;
    }
    if (!overlay)
        return nullptr;
    overlay->setName(record.strName);
    overlay->setId(record.strId);
    overlay->setStyle(style);
    // The text style and its colour travel in the entries at index 1 of the two style lists, as
    // convertOverlayToOverlayInfo writes them. A shorter list leaves the overlay's own setting.
    if (auto* info = as<TextInfoOverlay>(overlay)) {
        if (record.style.lineStyles.size() > 1)
            info->setTextStyle(record.style.lineStyles.at(1).penStyle);
        if (record.style.labelStyles.size() > 1)
            info->setTextStyleColor(QColor(record.style.labelStyles.at(1).strStyleColor));
    }
    // Does nothing for kinds other than lengths and angles, so it can be called for each overlay.
    applyLengthSettings(overlay);
    return overlay;
}

SOverlayInfo CViewController2D::convertOverlayToOverlayInfo(Overlay* overlay)
{
    // Callers may pass the item's selected overlay straight in, even when there is none.
    if (!overlay)
        return noOverlay();
    SOverlayInfo r;
    r.strName = overlay->name();
    r.strId = overlay->id();
    // Cleared for the plain text alone, whose record keeps the default style. A caller that sends
    // such a record back to updateOverlay would therefore apply default looks, not the ones on
    // screen.
    bool styled = true;
    if (auto* o = as<AngleOverlay>(overlay)) {
        r.type = OverlayAngle;
        r.points = {o->point1(), o->pointCenter(), o->point2()};
        r.labelPositions = {o->labelPosition()};
    } else if (auto* o = as<SingleLengthOverlay>(overlay)) {
        r.type = OverlaySingleLength;
        r.points = {o->point1(), o->point2()};
        r.texts = {o->labelText()};
        r.labelPositions = {o->labelPosition()};
    } else if (auto* o = as<MultiLengthOverlay>(overlay)) {
        r.type = OverlayMultiLength;
        r.points = o->points();
        r.texts = o->labelTexts();
        // The total's text and label position go last, after those of the segments, where the
        // conversion back expects the position.
        r.texts.append(o->resultLabelText());
        r.labelPositions = o->labelPositions();
        r.labelPositions.append(o->resultLabelPosition());
    } else if (auto* o = as<EllipseOverlay>(overlay)) {
        r.type = OverlayEllipse;
        r.points = {o->center(), o->radius()};
    } else if (auto* o = as<MemoOverlay>(overlay)) {
        r.type = OverlayMemo;
        r.points = {o->anchor()};
        r.texts = {o->text()};
        r.labelPositions = {o->labelPosition()};
    } else if (auto* o = as<RectangleOverlay>(overlay)) {
        r.type = OverlayRectangle;
        r.points = {o->leftTop(), o->rightBottom()};
    } else if (auto* o = as<SimpleLineOverlay>(overlay)) {
        // Must be tested before the editable line, which a simple line also is; in the other order
        // its record would say OverlayLine.
        r.type = OverlaySimpleLine;
        r.points = {o->point1(), o->point2()};
    } else if (auto* o = as<EditableLineOverlay>(overlay)) {
        r.type = OverlayLine;
        r.points = {o->point1(), o->point2()};
    } else if (auto* o = as<LandmarkOverlay>(overlay)) {
        r.type = OverlayLandmark;
        r.points = {o->anchor()};
        r.texts = {o->text()};
        r.labelPositions = {o->labelPosition()};
    } else if (auto* o = as<SplineOverlay>(overlay)) {
        // The incised kind is picked out here because the cast to the base accepts both. The cut
        // points are not part of the record.
        r.type = as<IncisedSplineOverlay>(overlay) ? OverlayIncisedSpline : OverlaySpline;
        r.points = o->keypoints();
        r.texts = o->texts();
        r.labelPositions = o->labelPositions();
    } else if (auto* o = as<PolygonOverlay>(overlay)) {
        r.type = OverlayPolygon;
        r.points = o->outline();
    } else if (auto* o = as<SimpleArcOverlay>(overlay)) {
        r.type = OverlaySimpleArc;
        const float s = o->startAngle(), e = o->endAngle();
        // The angles are written as differences from 180, or from 540 when the start is above 180,
        // so that a start from 0 to 360 does not give a negative first value. Start 30 and end 60
        // give 150 and 90; start 200 and end 50 give 340 and 290. The second value subtracts the
        // sum of both.
        const float c = s <= 180.0f ? 180.0f : 540.0f;
        r.points = {o->center(), o->radius(), QVector2D(c - s, c - (s + e))};
    } else if (auto* o = as<FreeDrawOverlay>(overlay)) {
        r.type = OverlayFreeDraw;
        r.points = o->points();
    } else if (auto* o = as<SimpleTextOverlay>(overlay)) {
        r.type = as<TextInfoOverlay>(overlay) ? OverlayTextInfo : OverlaySimpleText;
        r.points = {o->labelPosition()};
        r.texts = {o->text()};
        styled = r.type == OverlayTextInfo;
    } else {
        // A fresh record, so the name and id filled in above are not passed on for a class that
        // has no record type.
        return noOverlay();
    }
    if (styled)
        getStyleInfo(overlay->style(), r.style);
    // Has to follow getStyleInfo, which resets the style and would wipe both fields. Index 1 is
    // where the conversion to an overlay reads them.
    if (auto* info = as<TextInfoOverlay>(overlay)) {
        r.style.lineStyles[1].penStyle = info->textStyle();
        r.style.labelStyles[1].strStyleColor = info->textStyleColor().name();
    }
    return r;
}

void CViewController2D::setDefaultLengthStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleLength] = getOverlayStyle(s); }
void CViewController2D::setDefaultMultiLengthStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleMultiLength] = getOverlayStyle(s); }
void CViewController2D::setDefaultAngleStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleAngle] = getOverlayStyle(s); }
void CViewController2D::setDefaultMemoStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleMemo] = getOverlayStyle(s); }
void CViewController2D::setDefaultEllipseStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleEllipse] = getOverlayStyle(s); }
void CViewController2D::setDefaultSplineStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleSpline] = getOverlayStyle(s); }
void CViewController2D::setDefaultRectangleStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleRectangle] = getOverlayStyle(s); }
void CViewController2D::setDefaultLineStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleLine] = getOverlayStyle(s); }
void CViewController2D::setDefaultLandmarkStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleLandmark] = getOverlayStyle(s); }
void CViewController2D::setDefaultFreeDrawStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleFreeDraw] = getOverlayStyle(s); }
void CViewController2D::setDefaultSimpleLineStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleSimpleLine] = getOverlayStyle(s); }
void CViewController2D::setDefaultSimpleArcStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleSimpleArc] = getOverlayStyle(s); }
void CViewController2D::setDefaultSimpleTextStyle(SOverlayStyleInfo s) { m_defaultStyles[StyleSimpleText] = getOverlayStyle(s); }

void CViewController2D::changeStyle(SOverlayStyleInfo style)
{
    // Replaces the style for all statuses at once. It changes the overlay alone; the default style
    // of its kind stays as it was.
    if (OverlayItem* item = selectedItem())
        if (Overlay* selected = item->selectedOverlay())
            selected->setStyle(getOverlayStyle(style));
}

// ---- the overlay host items -------------------------------------------------

OverlayItem* CViewController2D::overlayItem(Images::Image* image) const { return m_overlayItems.value(image).data(); }

// Null in two cases that callers treat alike: no picture is selected, or the selected one has no
// item at present.
OverlayItem* CViewController2D::selectedItem() const
{
    Images::Image* image = m_images->selectedImage();
    return image ? overlayItem(image) : nullptr;
}

Overlay* CViewController2D::namedOverlay(const QString& name) const
{
    Images::Image* image = m_images->selectedImage();
    if (!image)
        return nullptr;
    // With duplicate names the first in list order is taken. The pointer is owned by the shared
    // list, so it is for use within the call and not for keeping.
    for (const QSharedPointer<Overlay>& overlay : m_overlays.value(image))
        if (overlay->name() == name)
            return overlay.data();
    return nullptr;
}

void CViewController2D::updateOverlays(Images::Image* image, OverlayItem* item)
{
    // Overwrites the list with the item's, so overlays drawn or removed in the item become known
    // here. An overlay added to the map without being handed to the item would be lost at this
    // point.
    if (image && item)
        m_overlays[image] = item->getOverlays();
}

void CViewController2D::loadOverlays(Images::Image* image, OverlayItem* item)
{
    if (!image || !item)
        return;
    // The list kept for the picture goes to the item before connectItem, so the handlers are not
    // yet attached to a new item while it takes its first list.
    item->setOverlays(m_overlays.value(image));
    // An item that has been replaced must stop reporting, or its overlaysChanged would put its old
    // list over the new one. One that is already destroyed reads as null and needs no disconnect.
    if (OverlayItem* previous = overlayItem(image))
        if (previous != item)
            disconnect(previous, nullptr, this, nullptr);
    m_overlayItems.insert(image, item);
    connectItem(image, item);
    // A picture shown again (after an edit, say) takes the tool that is on.
    if (image == m_images->selectedImage())
        restartTools();
}

void CViewController2D::connectItem(Images::Image* image, OverlayItem* item)
{
    // Loading the same item twice would otherwise connect it twice, and each overlay drawn would
    // be announced twice. This drops all connections from the item to the controller, so a handler
    // added elsewhere has to be put back.
    disconnect(item, nullptr, this, nullptr);
    connect(item, &OverlayItem::overlayCreated, this, [this](Overlay* created) {
        // The finished overlay is announced first; only then does the tool start the next one,
        // which may change the item's selection.
        emit overlayCreated(convertOverlayToOverlayInfo(created));
        restartTools();
    });
    connect(item, &OverlayItem::requestOverlayContextMenu, this,
            [this](Overlay* o, QVector2D pos) { emit requestOverlayContextMenu(convertOverlayToOverlayInfo(o), pos); });
    connect(item, &OverlayItem::splineKeypointAdded, this, &CViewController2D::splineKeypointAdded);
    connect(item, &OverlayItem::splineKeypointMoved, this, &CViewController2D::splineKeypointMoved);
    connect(item, &OverlayItem::splineDragged, this, &CViewController2D::splineDragged);
    connect(item, &OverlayItem::splineKeypointSelected, this, &CViewController2D::splineKeypointSelected);
    connect(item, &OverlayItem::overlayCreatingCanceled, this, &CViewController2D::overlayCreatingCanceled);
    connect(item, &OverlayItem::landmarkDraggedNotChangePos, this, &CViewController2D::landmarkDraggedNotChangePos);
    connect(item, &OverlayItem::overlaysUnderCursor, this, &CViewController2D::overlaysUnderCursor);
    connect(item, &OverlayItem::landmarksUnderCursor, this, &CViewController2D::landmarksUnderCursor);
    connect(item, &OverlayItem::requestShowContextMenu, this, &CViewController2D::requestShowContextMenu);
    connect(item, &OverlayItem::creatingLandmarkMoving, this, &CViewController2D::creatingLandmarkMoving);
    // The overlay may be null when the selection is cleared; the conversion turns that into a
    // record of type -1.
    connect(item, &OverlayItem::selectedOverlayChanged, this,
            [this](Overlay* o) { emit selectedOverlayChanged(convertOverlayToOverlayInfo(o)); });
    connect(item, &OverlayItem::hoveredOverlayChanged, this,
            [this](Overlay* o, QVector2D pos) { emit hoveredOverlayChanged(convertOverlayToOverlayInfo(o), pos); });
    // The item's size is read when the signal arrives, so listeners get the size that goes with
    // this position.
    connect(item, &OverlayItem::landmarkDragged, this, [this, item](Qt::MouseButton b, QVector2D pt, QString name) {
        emit landmarkDragged(b, pt, name, item->size());
    });
    connect(item, &OverlayItem::landmarkDraggingFinished, this, [this, item](Qt::MouseButton b, QVector2D pt, QString name) {
        emit landmarkDraggingFinished(b, pt, name, item->size());
    });
    connect(item, &OverlayItem::overlaysChanged, this, [this, image, item] { updateOverlays(image, item); });
    // Both entries go with the picture, or a later picture at the same address would find foreign
    // overlays and an item under its key. The pointer is used as a key and not dereferenced.
    connect(image, &QObject::destroyed, this, [this, image] {
        m_overlayItems.remove(image);
        m_overlays.remove(image);
    }, Qt::UniqueConnection);
}

// ---- tools -------------------------------------------------------------------

void CViewController2D::setTool(ETool tool, bool enabled, bool needsItem)
{
    // Without a selected picture the call is dropped and not remembered. Asking for the state a
    // tool already has does nothing either, so a drawing under way is not restarted.
    if (!m_images->selectedImage() || m_tools[tool] == enabled)
        return;
    OverlayItem* item = selectedItem();
    if (needsItem && !item)
        return;
    // Set even when there is no item and startCreating does nothing: restartTools reads the flag
    // when the item arrives. The flags of other tools are left as they are.
    m_tools[tool] = enabled;
    if (enabled)
        startCreating(tool);
    else if (item)
        item->finishOverlayCreation();
}

// False for needsItem lets this tool be switched on before the picture's item exists.
void CViewController2D::setLengthEnabled(bool v) { setTool(ToolLength, v, false); }
void CViewController2D::setMultiLengthEnabled(bool v) { setTool(ToolMultiLength, v, false); }
void CViewController2D::setAngleEnabled(bool v) { setTool(ToolAngle, v, false); }
void CViewController2D::setMemoEnabled(bool v) { setTool(ToolMemo, v, false); }
void CViewController2D::setEllipseEnabled(bool v) { setTool(ToolEllipse, v, false); }
void CViewController2D::setRectangleEnabled(bool v) { setTool(ToolRectangle, v, true); }
void CViewController2D::setLineEnabled(bool v) { setTool(ToolLine, v, true); }
void CViewController2D::setFreeDrawEnabled(bool v) { setTool(ToolFreeDraw, v, true); }

void CViewController2D::startCreating(ETool tool, const QString& name)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    // StyleLength is the right value for the length tool, which is why its case does not set one.
    // Each other tool names its own style.
    EDefaultStyle style = StyleLength;
    const QMetaObject* kind = nullptr;
    switch (tool) {
    case ToolLength:
        item->addLength(name);
        kind = &SingleLengthOverlay::staticMetaObject;
        break;
    case ToolMultiLength:
        // The name passed in is not used here; among the tools only the single length takes one.
        item->addMultiLength(QString(), kalvora::msg("Total"));
        style = StyleMultiLength;
        kind = &MultiLengthOverlay::staticMetaObject;
        break;
    case ToolAngle:
        item->addAngle();
        style = StyleAngle;
        kind = &AngleOverlay::staticMetaObject;
        break;
    case ToolEllipse:
        item->addEllipse();
        style = StyleEllipse;
        kind = &EllipseOverlay::staticMetaObject;
        break;
    case ToolRectangle:
        item->addRectangle();
        style = StyleRectangle;
        kind = &RectangleOverlay::staticMetaObject;
        break;
    case ToolLine:
        item->addLine();
        style = StyleLine;
        kind = &EditableLineOverlay::staticMetaObject;
        break;
    case ToolMemo:
        item->addMemo();
        style = StyleMemo;
        kind = &MemoOverlay::staticMetaObject;
        break;
    case ToolFreeDraw:
        item->addFreeDraw();
        style = StyleFreeDraw;
        kind = &FreeDrawOverlay::staticMetaObject;
        break;
    // Not a tool but the array length, so there is nothing to start.
    case ToolCount:
        return;
    }
    // The item keeps the overlay it has just begun as its selected one. The exact class is
    // compared, so a selected overlay of another kind does not get this tool's look by mistake.
    Overlay* created = item->selectedOverlay();
    if (!created || created->metaObject() != kind)
        return;
    created->setStyle(m_defaultStyles[style]);
    // A length being drawn needs the calibration and number format from its start, as it shows its
    // value before it is finished and stored.
    applyLengthSettings(created);
}

void CViewController2D::restartTools()
{
    // A fixed order that differs from ETool. A tool missing here could be switched on but would
    // not start again after an overlay is finished or another picture selected.
    static const ETool order[] = {ToolEllipse, ToolLength, ToolMultiLength, ToolAngle, ToolMemo, ToolRectangle, ToolLine, ToolFreeDraw};
    for (ETool tool : order)
        if (m_tools[tool])
            startCreating(tool);
}

void CViewController2D::cancelCreatingOverlay() { if (OverlayItem* i = selectedItem()) i->cancelCreatingOverlay(); }
void CViewController2D::setCurrentEditingMemoText(const QString& text) { if (OverlayItem* i = selectedItem()) i->setCurrentEditingMemoText(text); }
void CViewController2D::setEraserOverlayEnabled(bool v) { if (OverlayItem* i = selectedItem()) i->setEraserOverlayEnabled(v); }
void CViewController2D::setLandmarkRotateCursorEnable(bool v) { if (OverlayItem* i = selectedItem()) i->setLandmarkRotateCursorEnable(v); }
// The flag stays off, so this length is not followed by another unless the length tool is on as
// well.
void CViewController2D::addLength(QString name) { startCreating(ToolLength, name); }

void CViewController2D::addLandmark(QString name, QString text, ELandmarkShape shape)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    item->addLandmark(name);
    Overlay* created = item->selectedOverlay();
    if (!created)
        return;
    // The look is the default landmark style with its own colours; the fixed ones of
    // colourLandmark apply to landmarks built from records.
    created->setStyle(m_defaultStyles[StyleLandmark]);
    if (auto* landmark = as<LandmarkOverlay>(created)) {
        landmark->setText(text);
        // The cast keeps the number, so ELandmarkShape and LandmarkOverlay::Shape must give each
        // shape the same value.
        landmark->setShape(LandmarkOverlay::Shape(shape));
    }
}

void CViewController2D::addSpline(QString name, QVector<QString> pointNames, bool skeleton)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    item->addSpline(name, pointNames, skeleton);
    // Styled after addSpline, when the new spline is the item's selected overlay.
    if (Overlay* created = item->selectedOverlay())
        created->setStyle(m_defaultStyles[StyleSpline]);
}

// ---- records -------------------------------------------------------------------

void CViewController2D::setOverlays(Images::Image* image, const QVector<SOverlayInfo>& records)
{
    if (!image)
        return;
    // The list is created if the picture has none, and the old overlays are released even when no
    // record converts.
    OverlayList& list = m_overlays[image];
    list.clear();
    // A copy per record, since the conversion takes a reference that is not const.
    for (SOverlayInfo record : records)
        if (Overlay* overlay = convertOverlayInfoToOverlay(record))
            list.append(QSharedPointer<Overlay>(overlay));
    // Without an item the list waits here until loadOverlays hands it over.
    if (OverlayItem* item = overlayItem(image))
        item->setOverlays(list);
}

QVector<SOverlayInfo> CViewController2D::overlays(Images::Image* image)
{
    QVector<SOverlayInfo> records;
    if (!image)
        return records;
    for (const QSharedPointer<Overlay>& overlay : m_overlays.value(image))
        records.append(convertOverlayToOverlayInfo(overlay.data()));
    return records;
}

Overlay* CViewController2D::addOverlay(SOverlayInfo record, Images::Image* image)
{
    if (!image)
        return nullptr;
    Overlay* overlay = convertOverlayInfoToOverlay(record);
    if (!overlay)
        return nullptr;
    OverlayList& list = m_overlays[image];
    list.append(QSharedPointer<Overlay>(overlay));
    OverlayItem* item = overlayItem(image);
    // The overlay stays in the list and reaches the screen with loadOverlays. Null here means not
    // shown yet, so adding the record again would give the picture two of them.
    if (!item)
        return nullptr;
    item->setOverlays(list);
    return overlay;
}

Overlay* CViewController2D::addPreviewOverlay(SOverlayInfo record)
{
    OverlayItem* item = selectedItem();
    // Tested before the conversion, so nothing is built or added to the list for a picture that is
    // not shown.
    if (!item)
        return nullptr;
    Overlay* overlay = convertOverlayInfoToOverlay(record);
    if (!overlay)
        return nullptr;
    QSharedPointer<Overlay> shared(overlay);
    // The list and the item hold the same shared pointer. Wrapping the raw pointer a second time
    // would make two owners and delete the overlay twice.
    m_overlays[m_images->selectedImage()].append(shared);
    item->addPreviewOverlay(shared);
    return overlay;
}

namespace {

bool sameStyles(const Overlay::Styles& a, const Overlay::Styles& b)
{
    // Compares each status field by field and without tolerance. It lets callers skip setStyle
    // when a record repeats the look the overlay already has.
    for (size_t i = 0; i < a.size(); ++i) {
        const Overlay::StatusStyle& x = a[i];
        const Overlay::StatusStyle& y = b[i];
        if (x.lineColor != y.lineColor || x.fillColor != y.fillColor || x.lineWidth != y.lineWidth
            || x.lineType != y.lineType || x.alpha != y.alpha || x.fontSize != y.fontSize)
            return false;
    }
    return true;
}

} // namespace

bool CViewController2D::updateOverlay(Images::Image* image, const SOverlayInfo& record)
{
    if (!image || record.type != OverlaySimpleText || record.points.isEmpty() || record.texts.isEmpty())
        return false;
    // constFind adds no empty entry for a picture that has no overlays, as the index operator
    // would.
    const auto list = m_overlays.constFind(image);
    if (list == m_overlays.constEnd())
        return false;
    for (const QSharedPointer<Overlay>& overlay : *list) {
        auto* text = as<SimpleTextOverlay>(overlay.data());
        // A text info passes the cast to its base class, so it is excluded by name; its own text
        // style is not handled here.
        if (!text || as<TextInfoOverlay>(text) || text->name() != record.strName)
            continue;
        // Its painter takes the name line only when it is made.
        if (text->nameEnable() != (record.flag == 1))
            return false;
        // The painter follows each of them; the list stays as it is.
        text->setText(record.texts.first());
        text->setLabelPosition(record.points.first());
        // The style is compared first, so a record that just moves or rewords the text does not
        // set the look again.
        const Styles style = getOverlayStyle(record.style);
        if (!sameStyles(style, text->style()))
            text->setStyle(style);
        return true;
    }
    return false;
}

void CViewController2D::addLandmark(SOverlayInfo record, ELandmarkShape shape)
{
    Images::Image* image = m_images->selectedImage();
    if (!image)
        return;
    // The record builds a cross, and the shape asked for replaces it here. The cast gives null for
    // a null overlay and for a record of another kind, and nothing more is done.
    if (auto* landmark = as<LandmarkOverlay>(addOverlay(record, image)))
        landmark->setShape(LandmarkOverlay::Shape(shape));
}

SOverlayInfo CViewController2D::getSelectedOverlay()
{
    OverlayItem* item = selectedItem();
    // An item with nothing selected gives type -1 too, through the null test in the conversion.
    return item ? convertOverlayToOverlayInfo(item->selectedOverlay()) : noOverlay();
}

// ---- by name, on the selected picture ---------------------------------------------

void CViewController2D::deleteOverlay(QString name) { if (OverlayItem* i = selectedItem()) i->removeOverlay(name); }
void CViewController2D::deleteSelectedOverlay() { if (OverlayItem* i = selectedItem()) i->removeSelectedOverlay(); }

void CViewController2D::deleteLastOverlay()
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    // A copy of the list keeps the overlay alive during removeOverlay, even if the item's
    // overlaysChanged puts a new list in the map meanwhile.
    const OverlayList list = m_overlays.value(m_images->selectedImage());
    if (!list.isEmpty())
        item->removeOverlay(list.last().data());
}

void CViewController2D::setOverlayVisible(QString name, bool v) { if (OverlayItem* i = selectedItem()) i->setVisible(name, v); }
// The test for null comes first, so a picture without an item answers false.
bool CViewController2D::getOverlayVisible(QString name) { OverlayItem* i = selectedItem(); return i && i->getVisible(name); }
void CViewController2D::setOverlayEnabled(QString name, bool v) { if (OverlayItem* i = selectedItem()) i->setEnabled(name, v); }
void CViewController2D::setOverlaySelected(QString name, bool v) { if (OverlayItem* i = selectedItem()) i->setSelected(name, v); }
void CViewController2D::repaintOverlay() { if (OverlayItem* i = selectedItem()) i->repaint(); }

void CViewController2D::setLengthValue(QString name, QString text)
{
    // Does nothing when the name is unknown or belongs to another kind, as the cast gives null in
    // both cases.
    if (auto* length = as<SingleLengthOverlay>(namedOverlay(name)))
        length->setLabelText(text);
}

void CViewController2D::setLengthAutoUpdate(QString name, bool update)
{
    if (auto* length = as<SingleLengthOverlay>(namedOverlay(name)))
        length->setLabelAutoUpdate(update);
}

void CViewController2D::setSplineKeypoints(QString name, QVector<QVector2D> points, QVector<QString> names)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    if (auto* spline = as<SplineOverlay>(namedOverlay(name))) {
        // Points and names are both replaced as a whole, so the caller passes the full lists and
        // not just what changed.
        spline->setKeypoints(points);
        spline->setTexts(names);
    }
    item->repaint();
}

void CViewController2D::setSplineKeypointPos(const QString& spline, const QString& point, const QVector2D& position)
{
    if (OverlayItem* i = selectedItem())
        i->setSplineKeypointPos(spline, point, position);
}
void CViewController2D::setSplineSkeletonType(const QString& name, bool v) { if (OverlayItem* i = selectedItem()) i->setSplineSkeletonType(name, v); }
void CViewController2D::editCurrentSkeletonPoint(const QString& name, bool v) { if (OverlayItem* i = selectedItem()) i->editCurrentSkeletonPoint(name, v); }

void CViewController2D::inciseSpline(QString name, QVector2D a, QVector2D b)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    // The spline must already be of the incised kind; a plain spline of this name is not turned
    // into one. The two points replace the cut points it had.
    if (auto* spline = as<IncisedSplineOverlay>(namedOverlay(name)))
        spline->setCutpoints({a, b});
    item->repaint();
}

QVector<QVector2D> CViewController2D::keypointsInIncisedSplineGroup(QString name, int group)
{
    QVector<QVector2D> points;
    if (auto* spline = as<IncisedSplineOverlay>(namedOverlay(name))) {
        const QVector<QVector2D> keypoints = spline->keypoints();
        // The group gives indexes into the keypoints. One outside the list is skipped, so the
        // result can be shorter than the group.
        for (int index : spline->keypointsInGrp(group))
            if (index >= 0 && index < keypoints.size())
                points.append(keypoints.at(index));
    }
    return points;
}

void CViewController2D::translateGroupInIncisedSpline(QString name, int group, QVector2D offset)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    if (auto* spline = as<IncisedSplineOverlay>(namedOverlay(name)))
        spline->translateGroup(group, offset);
    item->repaint();
}

void CViewController2D::rotateGroupInIncisedSpline(QString name, int group, QVector2D centre, float angle)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    if (auto* spline = as<IncisedSplineOverlay>(namedOverlay(name)))
        spline->rotateGroup(group, centre, angle);
    item->repaint();
}

void CViewController2D::translateOverlay(EOverlayType type, QString name, QVector2D offset)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    Overlay* overlay = namedOverlay(name);
    if (type == OverlayLandmark) {
        if (auto* o = as<LandmarkOverlay>(overlay))
            o->translate(offset);
    } else if (type == OverlaySpline || type == OverlayIncisedSpline) {
        // The cast follows the type: OverlaySpline reaches an incised spline as well, while
        // OverlayIncisedSpline does not reach a plain one.
        auto* o = type == OverlaySpline ? as<SplineOverlay>(overlay) : as<IncisedSplineOverlay>(overlay);
        if (o)
            o->translate(offset);
    }
    item->repaint();
}

void CViewController2D::rotateOverlay(EOverlayType type, QString name, QVector2D centre, float angle)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    Overlay* overlay = namedOverlay(name);
    // The same choice of class as in translateOverlay, so a name whose overlay is of another kind
    // is left alone.
    if (type == OverlayLandmark) {
        if (auto* o = as<LandmarkOverlay>(overlay))
            o->rotate(centre, angle);
    } else if (type == OverlaySpline || type == OverlayIncisedSpline) {
        auto* o = type == OverlaySpline ? as<SplineOverlay>(overlay) : as<IncisedSplineOverlay>(overlay);
        if (o)
            o->rotate(centre, angle);
    }
    item->repaint();
}

void CViewController2D::setPolygonKeypoints(QString name, QVector<QVector2D> points)
{
    OverlayItem* item = selectedItem();
    if (!item)
        return;
    // Only the outline changes; the polygon keeps its place in the list and its style.
    if (auto* polygon = as<PolygonOverlay>(namedOverlay(name)))
        polygon->setOutline(points);
    item->repaint();
}

// ---- by kind, on one picture ---------------------------------------------------------

namespace {

// The casts accept derived classes: OverlaySpline also matches incised splines and
// OverlaySimpleText also matches text infos.
bool kindMatches(Overlay* o, EOverlayType type, bool forDelete)
{
    switch (type) {
    case OverlaySingleLength: return as<SingleLengthOverlay>(o);
    case OverlayMultiLength: return as<MultiLengthOverlay>(o);
    case OverlayAngle: return as<AngleOverlay>(o);
    case OverlayEllipse: return as<EllipseOverlay>(o);
    case OverlayMemo: return as<MemoOverlay>(o);
    case OverlayRectangle: return as<RectangleOverlay>(o);
    // A simple line is an editable line too. Deleting lines must leave simple lines in place,
    // while enabling or disabling lines covers both.
    case OverlayLine: return as<EditableLineOverlay>(o) && !(forDelete && as<SimpleLineOverlay>(o));
    case OverlayFreeDraw: return as<FreeDrawOverlay>(o);
    case OverlayLandmark: return as<LandmarkOverlay>(o);
    case OverlaySimpleLine: return as<SimpleLineOverlay>(o);
    case OverlaySimpleArc: return as<SimpleArcOverlay>(o);
    case OverlaySpline: return as<SplineOverlay>(o);
    case OverlayIncisedSpline: return as<IncisedSplineOverlay>(o);
    case OverlaySimpleText: return as<SimpleTextOverlay>(o);
    case OverlayTextInfo: return as<TextInfoOverlay>(o);
    case OverlayPolygon: return false;
    case OverlayAll: return true;
    }
    // Reached by a value outside the enum, such as the -1 of a record for no overlay.
    return false;
}

} // namespace

bool CViewController2D::replacePreviewOverlay(const SOverlayInfo& record)
{
    OverlayItem* item = selectedItem();
    Images::Image* image = m_images->selectedImage();
    if (!item || !image)
        return false;
    Overlay* found = nullptr;
    for (const QSharedPointer<Overlay>& overlay : m_overlays.value(image)) {
        if (overlay->name() != record.strName || !kindMatches(overlay.data(), record.type, true))
            continue;
        // With two overlays of the same name and kind it is not clear which one is meant, so
        // neither is touched and the caller hears false.
        if (found)
            return false;
        found = overlay.data();
    }
    // Kinds other than landmark, line and arc fail here, as does a wrong number of points. Nothing
    // has been changed up to this test, so after false the caller can still delete and add.
    if (!found || !takeGeometry(found, record))
        return false;
    Styles style = getOverlayStyle(record.style);
    // The overlay carries the fixed landmark colours from its making. Without them here the
    // comparison below would see a change each time, and the record's colours would take over.
    if (record.type == OverlayLandmark)
        colourLandmark(style);
    if (!sameStyles(style, found->style()))
        found->setStyle(style);
    // Moving it last gives the order that deleting and adding again would have given.
    item->moveToEnd(found);
    return true;
}

void CViewController2D::deleteOverlays(Images::Image* image, EOverlayType type, QString name, bool matchName)
{
    if (!image)
        return;
    OverlayItem* item = overlayItem(image);
    // A copy, because removing an overlay can make the item report overlaysChanged, which replaces
    // the list in the map while this loop runs. It also keeps each overlay alive until the loop
    // ends.
    const OverlayList list = m_overlays.value(image);
    for (const QSharedPointer<Overlay>& overlay : list) {
        if (matchName && overlay->name() != name)
            continue;
        // Removal goes through the item; without one the list stays as it is.
        if (kindMatches(overlay.data(), type, true) && item)
            item->removeOverlay(overlay.data());
    }
}

void CViewController2D::setOverlayInTypeEnable(Images::Image* image, EOverlayType type, bool enable, const QString& name, bool matchName)
{
    if (!image)
        return;
    for (const QSharedPointer<Overlay>& overlay : m_overlays.value(image)) {
        if (matchName && overlay->name() != name)
            continue;
        // Passing false for forDelete makes OverlayLine take in the simple lines.
        if (kindMatches(overlay.data(), type, false))
            overlay->setEnabled(enable);
    }
}

void CViewController2D::setOverlaysVisible(Images::Image* image, EOverlayType type, bool visible)
{
    OverlayItem* item = image ? overlayItem(image) : nullptr;
    if (!item)
        return;
    // Visibility is set per kind on the item and not overlay by overlay, so this does nothing for
    // a picture without an item.
    switch (type) {
    case OverlaySingleLength: item->setLengthVisible(visible); break;
    case OverlayMultiLength: item->setMultiLengthVisible(visible); break;
    case OverlayAngle: item->setAngleVisible(visible); break;
    case OverlayEllipse: item->setEllipseVisible(visible); break;
    case OverlayRectangle: item->setRectangleVisible(visible); break;
    case OverlayLine: item->setLineVisible(visible); break;
    case OverlayLandmark: item->setLandmarkVisible(visible); break;
    case OverlaySimpleLine: item->setSimpleLineVisible(visible); break;
    case OverlaySimpleArc: item->setSimpleArcVisible(visible); break;
    case OverlaySpline: item->setSplineVisible(visible); break;
    case OverlayAll:
        item->setAllVisible(visible);
        // The flag stands for the whole controller. With several pictures, one of them being shown
        // or hidden says nothing about the rest, so the flag is left alone.
        if (m_images->rowCount() == 1)
            m_allOverlaysVisible = visible;
        break;
    case OverlayMemo: item->setMemoVisible(visible); break;
    case OverlayFreeDraw: item->setFreeDrawVisible(visible); break;
    case OverlayIncisedSpline: item->setIncisedSplineVisible(visible); break;
    case OverlaySimpleText: item->setSimpleTextVisible(visible); break;
    case OverlayTextInfo: item->setTextInfoVisible(visible); break;
    case OverlayPolygon: item->setPolygonVisible(visible); break;
    }
}

void CViewController2D::setOverlayItemEnable(Images::Image* image, bool enabled)
{
    // A null picture and one without an item end the same way, with no call.
    if (OverlayItem* item = image ? overlayItem(image) : nullptr)
        item->setItemEnabled(enabled);
}

void CViewController2D::resetPatientInfoPos(Images::Image* image, QVector2D position)
{
    if (OverlayItem* item = image ? overlayItem(image) : nullptr)
        item->resetPatientInfoPos(position);
}

void CViewController2D::adjustOverlayPosition(Images::Image* image, EOverlayType type)
{
    if (!image)
        return;
    OverlayList collected;
    for (const QSharedPointer<Overlay>& overlay : m_overlays.value(image)) {
        // Overlays without a name are left out whatever their kind.
        if (overlay->name().isEmpty())
            continue;
        // Text infos are collected under OverlaySimpleText, since they are simple texts too. For a
        // type other than these two the list stays empty and is still passed to the item.
        if ((type == OverlayLandmark && as<LandmarkOverlay>(overlay.data()))
            || (type == OverlaySimpleText && as<SimpleTextOverlay>(overlay.data())))
            collected.append(overlay);
    }
    if (OverlayItem* item = overlayItem(image))
        item->adjustOverlayLabelPosition(collected);
}

} // namespace viewdeck
