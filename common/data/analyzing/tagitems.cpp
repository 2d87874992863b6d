/*
 * Turns view overlays into the tag items that are saved with an image. Annotation overlays are
 * dispatched by type to one builder each, and most builders start from a shared base that copies
 * id, stroke and points. Landmarks and splines take a separate path into a tracing group, where
 * the type code looked up in the store's analysis data decides how each is written. Without that
 * analysis data the lookups give empty codes. Points and font sizes are written as text that the
 * overlay readers parse again.
 */
#include "tagitems.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "hub/ccommonstore.h"
#include "tagoverlays.h"

namespace kalvora {

namespace {

const viewdeck::SOverlayLineStyle& normalLine(const viewdeck::SOverlayInfo& overlay)
{
    return overlay.style.lineStyles.at(viewdeck::UINormal);
}

const viewdeck::SOverlayLabelStyle& normalLabel(const viewdeck::SOverlayInfo& overlay)
{
    return overlay.style.labelStyles.at(viewdeck::UINormal);
}

// Reads the normal state only, so the hover width, which the readers make one wider, does not
// reach the saved item.
void setStroke(CTagLineStyle& item, const viewdeck::SOverlayInfo& overlay)
{
    const viewdeck::SOverlayLineStyle& line = normalLine(overlay);
    item.setStroke(line.strColor);
    item.setLineStyle(line.penStyle);
    item.setStrokeOpacity(line.alpha);
    item.setStrokeThickness(line.width);
}

CTagText labelItem(const viewdeck::SOverlayInfo& overlay)
{
    const viewdeck::SOverlayLabelStyle& label = normalLabel(overlay);
    CTagText item;
    item.setFill(label.strColor);
    item.setFillOpacity(label.alpha);
    // The unit is part of the stored text: size 12 becomes "12pt", and fontSizeFromText takes the
    // leading 12 back.
    item.setFontSize(QStringLiteral("%1pt").arg(label.fontSize));
    return item;
}

void setPosition(CTagText& item, const QVector2D& position)
{
    item.setLeft(position.x());
    item.setTop(position.y());
}

// Stroke and all points, the start of every line item.
template <class Item> Item lineItemBase(const viewdeck::SOverlayInfo& overlay)
{
    Item item;
    item.setId(overlay.strId);
    setStroke(item, overlay);
    item.setPoints(pointsToTexts(overlay));
    return item;
}

// Length and angle keep one label item, without its text.
template <class Item> Item measuredItem(const viewdeck::SOverlayInfo& overlay)
{
    // The item is valid without a label, so an overlay with no label position just yields stroke
    // and points. Further positions after the first are ignored.
    Item item = lineItemBase<Item>(overlay);
    if (!overlay.labelPositions.isEmpty()) {
        CTagText label = labelItem(overlay);
        setPosition(label, overlay.labelPositions.first());
        item.addText(label);
    }
    return item;
}

} // namespace

// Items keep the order of the overlays within their type. Patient info is set rather than added,
// so a later text info overlay replaces an earlier one. Landmarks and splines fall to the default
// case and are left to tracingGroupFromOverlays.
CTagAnnotations annotationsFromOverlays(const QVector<viewdeck::SOverlayInfo>& overlays)
{
    CTagAnnotations annotations;
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        switch (overlay.type) {
        case viewdeck::OverlaySingleLength: annotations.addLength(lengthItem(overlay)); break;
        case viewdeck::OverlayMultiLength: annotations.addMultiLength(multiLengthItem(overlay)); break;
        case viewdeck::OverlayAngle: annotations.addAngle(angleItem(overlay)); break;
        case viewdeck::OverlayEllipse: annotations.addEllipse(ellipseItem(overlay)); break;
        case viewdeck::OverlayMemo: annotations.addMemo(memoItem(overlay)); break;
        case viewdeck::OverlayRectangle: annotations.addRectangle(rectangleItem(overlay)); break;
        case viewdeck::OverlayLine: annotations.addLines(lineItem(overlay)); break;
        case viewdeck::OverlayFreeDraw: annotations.addFreeDraw(freeDrawItem(overlay)); break;
        case viewdeck::OverlayTextInfo: annotations.setPatientInfo(patientInfoItem(overlay)); break;
        default: break;
        }
    }
    return annotations;
}

CTagLength lengthItem(const viewdeck::SOverlayInfo& overlay) { return measuredItem<CTagLength>(overlay); }

CTagAngle angleItem(const viewdeck::SOverlayInfo& overlay) { return measuredItem<CTagAngle>(overlay); }

CTagMultiLength multiLengthItem(const viewdeck::SOverlayInfo& overlay)
{
    CTagMultiLength item = lineItemBase<CTagMultiLength>(overlay);
    // One label is written per position, each with the same style and an empty text, so the number
    // of labels follows the positions and not the overlay's texts.
    for (const QVector2D& position : overlay.labelPositions) {
        CTagText label = labelItem(overlay);
        label.setText(QString());
        setPosition(label, position);
        item.addText(label);
    }
    return item;
}

CTagMemo memoItem(const viewdeck::SOverlayInfo& overlay)
{
    CTagMemo item = lineItemBase<CTagMemo>(overlay);
    // A memo without a text or a position keeps an empty label at (0, 0).
    CTagText label = labelItem(overlay);
    label.setText(overlay.texts.isEmpty() ? QString() : overlay.texts.first());
    setPosition(label, overlay.labelPositions.isEmpty() ? QVector2D() : overlay.labelPositions.first());
    item.addText(label);
    return item;
}

CTagEllipse ellipseItem(const viewdeck::SOverlayInfo& overlay)
{
    CTagEllipse item;
    item.setId(overlay.strId);
    setStroke(item, overlay);
    // The first overlay point goes to the points field and the second to the radius field.
    // ellipseOverlays joins the two fields in this order, so swapping them would exchange the
    // points on reload. A missing point leaves its field as an empty list.
    item.setPoints(pointTextAt(overlay, 0));
    item.setRadius(pointTextAt(overlay, 1));
    return item;
}

CTagRectangle rectangleItem(const viewdeck::SOverlayInfo& overlay)
{
    CTagRectangle item;
    item.setId(overlay.strId);
    setStroke(item, overlay);
    // A missing corner is taken as the other one: the box is then empty.
    const QVector2D first = overlay.points.value(0);
    const QVector2D second = overlay.points.value(1, first);
    item.setLeft(first.x());
    item.setTop(first.y());
    // Sizes are signed differences: corners (10, 20) and (50, 80) give width 40 and height 60,
    // while a second corner further left gives a negative width. rectangleOverlays adds them back
    // to left and top, which restores the same two corners either way.
    item.setWidth(second.x() - first.x());
    item.setHeight(second.y() - first.y());
    return item;
}

CTagLines lineItem(const viewdeck::SOverlayInfo& overlay) { return lineItemBase<CTagLines>(overlay); }

CTagFreeDraw freeDrawItem(const viewdeck::SOverlayInfo& overlay) { return lineItemBase<CTagFreeDraw>(overlay); }

CTagText patientInfoItem(const viewdeck::SOverlayInfo& overlay)
{
    CTagText item;
    // An overlay of another type, or one lacking its point or text, gives a default item with
    // nothing set.
    if (overlay.type != viewdeck::OverlayTextInfo || overlay.points.isEmpty() || overlay.texts.isEmpty())
        return item;
    setPosition(item, overlay.points.first());
    item.setText(overlay.texts.first());
    return item;
}

// Place and text are judged separately. If only the text was edited, the stored left and top
// survive; if either coordinate moved, both are taken from the shown box so that the place stays
// one consistent pair.
CTagText keptPatientInfo(const CTagText& stored, const CTagText& shown, const CTagText& given)
{
    CTagText kept = stored;
    if (shown.getLeft() != given.getLeft() || shown.getTop() != given.getTop()) {
        kept.setLeft(shown.getLeft());
        kept.setTop(shown.getTop());
    }
    if (shown.getText() != given.getText())
        kept.setText(shown.getText());
    return kept;
}

bool isEmptyPatientBox(const CTagText& box)
{
    return box.getText().isEmpty() && box.getLeft() == 0.0f && box.getTop() == 0.0f;
}

CTagLandmarkList tracingGroupFromOverlays(const QVector<viewdeck::SOverlayInfo>& overlays, const QString& modality,
                                         bool fromNimbrel)
{
    CTagLandmarkList group;
    group.setFromNIMBREL(fromNimbrel);
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        if (overlay.type != viewdeck::OverlayLandmark && overlay.type != viewdeck::OverlaySpline)
            continue;
        // The test uses the overlay's own name, so a constructed landmark is dropped before any
        // item is made for it.
        if (landmarkTypeCode(overlay.strName, modality) == QLatin1String("CL"))
            continue;
        const QVector<CTagLandmark> items = landmarkItemsFromOverlay(overlay, modality);
        for (const CTagLandmark& item : items)
            group.addLandmark(item);
    }
    return group;
}

// A landmark gives one item and a spline either one path item or one item per point. Any other
// overlay type, or a spline whose points and texts differ in number, gives an empty list.
QVector<CTagLandmark> landmarkItemsFromOverlay(const viewdeck::SOverlayInfo& overlay, const QString& modality)
{
    QVector<CTagLandmark> items;
    if (overlay.type == viewdeck::OverlayLandmark) {
        CTagLandmark item;
        item.setName(overlay.strName);
        // A landmark overlay without points is written at (0, 0), since value() returns a default
        // vector.
        const QVector2D point = overlay.points.value(0);
        item.setX(point.x());
        item.setY(point.y());
        item.setType(landmarkTypeCode(overlay.strName, modality));
        items.append(item);
        return items;
    }
    if (overlay.type != viewdeck::OverlaySpline)
        return items;
    const QString code = landmarkTypeCode(overlay.strName, modality);
    // A skeleton outline is kept whole, with all its points in the path of a single item, which
    // pathOverlay reads back. Other splines are split into landmarks below.
    if (code.compare(QLatin1String("KO"), Qt::CaseInsensitive) == 0) {
        CTagLandmark item;
        item.setName(overlay.strName);
        item.setPath(pointsToTexts(overlay));
        item.setSpline(true);
        item.setType(code);
        items.append(item);
        return items;
    }
    // Points and texts are parallel lists, with text i naming point i; without equal lengths the
    // names could not be assigned.
    if (overlay.points.size() != overlay.texts.size())
        return items;
    items.reserve(overlay.points.size());
    for (int i = 0; i < overlay.points.size(); ++i) {
        const QString& key = overlay.texts.at(i);
        CTagLandmark item;
        // Keys have the form "name|short name", so "A|B" yields "A". Without a bar indexOf gives
        // -1, and left(-1) returns the whole key as the name.
        item.setName(key.left(key.indexOf(QLatin1Char('|'))));
        item.setX(overlay.points.at(i).x());
        item.setY(overlay.points.at(i).y());
        item.setSpline(false);
        const QString pointCode = landmarkTypeCode(key, modality);
        // The fallback matters on reload: tracingOverlays collects points coded "SL" into outlines
        // and skips items with an empty code.
        item.setType(pointCode.isEmpty() ? QStringLiteral("SL") : pointCode);
        items.append(item);
    }
    return items;
}

// Missing analysis data, an unknown name and a kind outside the switch all give an empty code, so
// callers need just one test for "no code".
QString landmarkTypeCode(const QString& landmarkName, const QString& modality)
{
    const CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    const CLandmark* landmark = data ? data->getLandmarkByModalityAndName(modality, landmarkName) : nullptr;
    if (!landmark)
        return QString();
    switch (landmark->getType()) {
    case CLandmark::eHardTissue: return QStringLiteral("HL");
    case CLandmark::eSoftTissue: return QStringLiteral("SL");
    case CLandmark::eSkeletonOutline: return QStringLiteral("KO");
    case CLandmark::eSoftTissueOutline: return QStringLiteral("SO");
    case CLandmark::eConstructed: return QStringLiteral("CL");
    }
    return QString();
}

} // namespace kalvora
