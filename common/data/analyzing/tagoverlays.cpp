/*
 * Builds the overlay records a view draws from a stored tag, and converts points, labels and
 * strokes between the two forms. Annotations map item by item, with either the item's own stroke
 * or a style from the settings. Tracing needs more: soft-tissue landmarks are first gathered in a
 * table by outline, then each outline is put in the order of its definition and dropped if
 * incomplete. Names, short names and outline definitions come from the shared store's analysis
 * data, so outlines can't be formed without it.
 */
#include "tagoverlays.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "analysis/sformulaparam.h"
#include "ctaginfowriter.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"

#include <QRegularExpression>

namespace kalvora {

namespace {

constexpr int kStates = viewdeck::SOverlayStyleInfo::StatusCount;
// Serves both as the label size for items whose own size isn't used and as the result for a font
// size text that can't be read.
constexpr int kDefaultFontSize = 12;

const QString& hardTissueCode()
{
    static const QString code = QStringLiteral("HL");
    return code;
}

CAnalysisData* analysisData() { return CCommonstore::getInstance().getAnalysisData(); }

// Missing settings count as names switched off.
bool landmarkNamesShown()
{
    const CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings && settings->refSharingSettingData().getAnalysis()->getTracingLandmarkNameOnOff();
}

// A record of a line item's points, label texts and label positions; the label
// record comes back through `label`.
viewdeck::SOverlayInfo lineItemOverlay(const CTagLineItem& item, viewdeck::EOverlayType type,
                                       viewdeck::SOverlayLabelStyle& label)
{
    viewdeck::SOverlayInfo overlay;
    overlay.type = type;
    overlay.strId = item.getId();
    overlay.points = pointsFromTexts(item.getPoints());
    const QVector<CTagText> labels = item.getTexts();
    // Besides returning the texts, this call fills `label` from the first label item; the caller
    // decides whether to use it.
    overlay.texts = labelItemTexts(labels, label);
    overlay.labelPositions = labelItemPositions(labels);
    return overlay;
}

// Angle, length, multi-length, free draw: the item's own style when it has a
// line style, else the settings' style.
template <class Item>
OverlayList measuredOverlays(const QVector<Item>& items, viewdeck::EOverlayType type,
                             viewdeck::SOverlayStyleInfo (*settingsStyle)(), bool labelFontSize)
{
    OverlayList result;
    result.reserve(items.size());
    for (const Item& item : items) {
        viewdeck::SOverlayLabelStyle label;
        viewdeck::SOverlayInfo overlay = lineItemOverlay(item, type, label);
        // A line style of 0 means the item carries no style of its own, and the settings function
        // is called only then. Free draw passes labelFontSize as false, so its styled items get
        // size 12 whatever their labels say.
        if (item.getLineStyle() != 0)
            overlay.style = makeItemStyle(lineRecordOf(item), labelFontSize ? label.fontSize : kDefaultFontSize);
        else
            overlay.style = settingsStyle();
        result.append(overlay);
    }
    return result;
}

viewdeck::SOverlayInfo landmarkOverlay(const CTagLandmark& item, const QString& modality, bool namesShown)
{
    viewdeck::SOverlayInfo overlay;
    overlay.type = viewdeck::OverlayLandmark;
    overlay.strName = item.getName();
    overlay.points.append(QVector2D(item.getX(), item.getY()));
    overlay.texts.append(landmarkShortName(overlay.strName, modality));
    overlay.style = makeTracingLandmarkStyle();
    // The short name stays in the overlay's texts when names are off; only the style changes.
    if (!namesShown)
        setMinimalLabelSize(overlay.style);
    return overlay;
}

// The path is one item holding every point, so no texts are set here, unlike the outlines built
// from single landmarks, which carry one key per point.
viewdeck::SOverlayInfo pathOverlay(const CTagLandmark& item)
{
    viewdeck::SOverlayInfo overlay;
    overlay.type = viewdeck::OverlaySpline;
    overlay.strName = item.getName();
    overlay.points = pointsFromTexts(item.getPath());
    overlay.style = makeTracingOutlineStyle();
    return overlay;
}

// Adds a soft-tissue landmark's point to every outline that names it.
void collectOutlinePoint(const CTagLandmark& item, const QString& modality, OutlineTable& table)
{
    const QStringList outlines = outlinesOfLandmark(item.getName(), modality);
    // table[outline] creates an empty record the first time an outline is met. A landmark used by
    // two outlines is added to both, so neighbouring curves can share an end point.
    for (const QString& outline : outlines)
        addOutlinePoint(item, outline, modality, table[outline]);
}

bool isSoftTissueCode(const QString& type)
{
    return type.compare(QLatin1String("SL"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The tag info and its annotations must not be null, as both are dereferenced directly.
// Annotations come before tracings in the result.
OverlayList overlaysFromTagInfo(const QSharedPointer<CTagInfo>& tagInfo, const QString& modality)
{
    OverlayList result = annotationOverlays(*tagInfo->getAnnotations());
    result += tracingOverlays(tagInfo->getLandmarksList(), modality);
    return result;
}

OverlayList annotationOverlays(const CTagAnnotations& annotations)
{
    OverlayList result;
    result += angleOverlays(annotations.getAngles());
    result += ellipseOverlays(annotations.getEllipses());
    result += freeDrawOverlays(annotations.getFreeDraws());
    result += lengthOverlays(annotations.getLengths());
    result += lineOverlays(annotations.getLines());
    result += memoOverlays(annotations.getMemos());
    result += multiLengthOverlays(annotations.getMultiLengths());
    result += rectangleOverlays(annotations.getRectangles());
    // One patient info record is appended even when the stored box is empty; isEmptyPatientBox is
    // the test for that state once it has been turned back into an item.
    result.append(patientInfoOverlay(annotations.getPatientInfo()));
    return result;
}

OverlayList angleOverlays(const QVector<CTagAngle>& items)
{
    return measuredOverlays(items, viewdeck::OverlayAngle, &makeMeasurementAngleStyle, true);
}

OverlayList ellipseOverlays(const QVector<CTagEllipse>& items)
{
    OverlayList result;
    result.reserve(items.size());
    for (const CTagEllipse& item : items) {
        viewdeck::SOverlayInfo overlay;
        overlay.type = viewdeck::OverlayEllipse;
        overlay.strId = item.getId();
        // The order matters: ellipseItem writes overlay point 0 to the points field and point 1 to
        // the radius field.
        overlay.points = pointsFromTexts(item.getPoints()) + pointsFromTexts(item.getRadius());
        // There is no fallback to a settings style here, so a line style of 0 is passed on as it
        // is. Lines and rectangles work the same way.
        overlay.style = makeItemStyle(lineRecordOf(item), kDefaultFontSize);
        result.append(overlay);
    }
    return result;
}

OverlayList freeDrawOverlays(const QVector<CTagFreeDraw>& items)
{
    return measuredOverlays(items, viewdeck::OverlayFreeDraw, &makeAnnotationStyle, false);
}

OverlayList lengthOverlays(const QVector<CTagLength>& items)
{
    return measuredOverlays(items, viewdeck::OverlaySingleLength, &makeMeasurementLengthStyle, true);
}

OverlayList lineOverlays(const QVector<CTagLines>& items)
{
    OverlayList result;
    result.reserve(items.size());
    for (const CTagLines& item : items) {
        viewdeck::SOverlayLabelStyle label;
        viewdeck::SOverlayInfo overlay = lineItemOverlay(item, viewdeck::OverlayLine, label);
        overlay.style = makeItemStyle(lineRecordOf(item), kDefaultFontSize);
        result.append(overlay);
    }
    return result;
}

OverlayList memoOverlays(const QVector<CTagMemo>& items)
{
    OverlayList result;
    result.reserve(items.size());
    for (const CTagMemo& item : items) {
        viewdeck::SOverlayLabelStyle label;
        viewdeck::SOverlayInfo overlay = lineItemOverlay(item, viewdeck::OverlayMemo, label);
        // Memos keep the colour, opacity and font size of their first label, which makeItemStyle
        // would not carry over, so the states are filled here by hand.
        if (item.getLineStyle() != 0) {
            const viewdeck::SOverlayLineStyle line = lineRecordOf(item);
            label.strStyleColor = QStringLiteral("#000000");
            for (int i = 0; i < kStates; ++i) {
                overlay.style.labelStyles[i] = label;
                overlay.style.lineStyles[i] = line;
            }
            // Set after the loop, which would otherwise overwrite it. The width isn't cut to a
            // whole number here: 1.5 becomes 2.5 on hover, where makeItemStyle would give 1 and 2.
            overlay.style.lineStyles[viewdeck::UIHover].width = line.width + 1.0f;
        } else {
            overlay.style = makeMemoStyle();
        }
        result.append(overlay);
    }
    return result;
}

OverlayList multiLengthOverlays(const QVector<CTagMultiLength>& items)
{
    return measuredOverlays(items, viewdeck::OverlayMultiLength, &makeAnnotationStyle, true);
}

OverlayList rectangleOverlays(const QVector<CTagRectangle>& items)
{
    OverlayList result;
    result.reserve(items.size());
    for (const CTagRectangle& item : items) {
        viewdeck::SOverlayInfo overlay;
        overlay.type = viewdeck::OverlayRectangle;
        overlay.strId = item.getId();
        overlay.points.append(QVector2D(item.getLeft(), item.getTop()));
        // The second corner is stored as a size, so left 10 with width 40 gives x 50.
        overlay.points.append(QVector2D(item.getLeft() + item.getWidth(), item.getTop() + item.getHeight()));
        overlay.style = makeItemStyle(lineRecordOf(item), kDefaultFontSize);
        result.append(overlay);
    }
    return result;
}

// Produces exactly one point and one text, the pair patientInfoItem requires when it turns the
// overlay back into an item.
viewdeck::SOverlayInfo patientInfoOverlay(const CTagText& item)
{
    viewdeck::SOverlayInfo overlay;
    overlay.type = viewdeck::OverlayTextInfo;
    overlay.strName = QStringLiteral("PatientInfoOverlay");
    overlay.points.append(QVector2D(item.getLeft(), item.getTop()));
    overlay.texts.append(item.getText());
    overlay.style = makeReferenceLineStyle();
    return overlay;
}

// Hard-tissue landmarks and skeleton paths are appended in item order, and the group's soft-tissue
// outlines follow once all its items are read. Items with other codes, such as "SO", "CL" or an
// empty one, produce nothing.
OverlayList tracingOverlays(const QVector<CTagLandmarkList>& groups, const QString& modality)
{
    OverlayList result;
    const bool namesShown = landmarkNamesShown();
    for (const CTagLandmarkList& group : groups) {
        // A fresh table per group keeps points of different tracings apart; a shared one would mix
        // them, and the duplicate check would drop the second group's points.
        OutlineTable table;
        const QVector<CTagLandmark> items = group.getLandmarks();
        for (const CTagLandmark& item : items) {
            const QString type = item.getType();
            if (type.compare(hardTissueCode(), Qt::CaseInsensitive) == 0)
                result.append(landmarkOverlay(item, modality, namesShown));
            else if (isSoftTissueCode(type))
                collectOutlinePoint(item, modality, table);
            else if (type.compare(QLatin1String("KO"), Qt::CaseInsensitive) == 0)
                result.append(pathOverlay(item));
        }
        result += orderedOutlineOverlays(table, modality);
    }
    return result;
}

// Adds one point and its key together, keeping the two lists parallel. The first landmark with a
// given key wins, and a repeat changes nothing. The caller may pass an empty record, since name,
// type and style are set with each accepted point.
void addOutlinePoint(const CTagLandmark& item, const QString& outlineName, const QString& modality,
                     viewdeck::SOverlayInfo& outline)
{
    const QString name = item.getName();
    const QString key = QStringLiteral("%1|%2").arg(name, landmarkShortName(name, modality));
    if (outline.texts.contains(key))
        return;
    outline.strName = outlineName;
    outline.type = viewdeck::OverlaySpline;
    outline.points.append(QVector2D(item.getX(), item.getY()));
    outline.texts.append(key);
    outline.style = makeTracingSoftTissueStyle();
}

// Works backwards from the definitions: each soft-tissue outline lists its landmarks as parameter
// values, and the outlines listing this name, in any letter case, are returned. Each outline name
// appears once.
QStringList outlinesOfLandmark(const QString& landmarkName, const QString& modality)
{
    QStringList result;
    const CAnalysisData* data = analysisData();
    if (!data)
        return result;
    const QList<CLandmark*> outlines =
        data->getLandmarksByModality(modality, CAnalysisData::LandmarkTypes(CLandmark::eSoftTissueOutline));
    for (const CLandmark* outline : outlines) {
        const CLandmark* definition = data->getLandmarkByModalityAndName(modality, outline->getName());
        if (!definition)
            continue;
        const QVector<SFormulaParam> params = definition->getParams();
        for (const SFormulaParam& param : params) {
            if (param.value.compare(landmarkName, Qt::CaseInsensitive) == 0) {
                if (!result.contains(definition->getName()))
                    result.append(definition->getName());
                // One matching parameter is enough, so the remaining ones of this outline are not
                // looked at.
                break;
            }
        }
    }
    return result;
}

// The order of the parameters is the order in which the outline runs through its points, and
// orderedOutlineOverlays relies on it. An unknown outline gives an empty list.
QStringList outlinePointNames(const QString& modality, const QString& outlineName)
{
    QStringList names;
    const CAnalysisData* data = analysisData();
    const CLandmark* outline = data ? data->getLandmarkByModalityAndName(modality, outlineName) : nullptr;
    if (!outline)
        return names;
    const QVector<SFormulaParam> params = outline->getParams();
    names.reserve(params.size());
    for (const SFormulaParam& param : params)
        names.append(param.value);
    return names;
}

// Landmarks arrive in file order, which need not follow the curve. For a definition A, B, C and
// traced points C, A, B, the result holds A, B, C, with each key moved together with its point.
OverlayList orderedOutlineOverlays(const OutlineTable& table, const QString& modality)
{
    OverlayList result;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const viewdeck::SOverlayInfo& traced = it.value();
        const QStringList names = outlinePointNames(modality, it.key());
        const int count = names.size();
        // An outline shows only when complete: with five names defined and four points traced it
        // is skipped rather than drawn with a gap.
        if (traced.texts.size() != count || traced.points.size() != count)
            continue;
        viewdeck::SOverlayInfo overlay;
        overlay.type = traced.type;
        overlay.style = traced.style;
        overlay.strName = it.key();
        for (const QString& name : names) {
            for (int i = 0; i < traced.texts.size(); ++i) {
                const QString& key = traced.texts.at(i);
                // Compares the part before the bar, as definitions list plain names while keys
                // also hold the short name.
                if (key.leftRef(key.indexOf(QLatin1Char('|'))) == name) {
                    overlay.texts.append(key);
                    overlay.points.append(traced.points.at(i));
                }
            }
        }
        // Equal totals don't prove equal names. A defined name without a traced point leaves the
        // new list short, and the outline is dropped.
        if (overlay.texts.size() == count)
            result.append(overlay);
    }
    return result;
}

// Gives an empty text when the landmark or the analysis data is missing, in which case
// addOutlinePoint builds a key ending in the bar.
QString landmarkShortName(const QString& landmarkName, const QString& modality)
{
    const CAnalysisData* data = analysisData();
    const CLandmark* landmark = data ? data->getLandmarkByModalityAndName(modality, landmarkName) : nullptr;
    return landmark ? landmark->getShortName() : QString();
}

// Each measurement gives at most one overlay, taken from its first length. Those without a length,
// or with fewer than two point texts, are left out, so result indexes need not match the
// measurements.
OverlayList modelMeasurementOverlays(const QVector<CTagMeasurement>& measurements)
{
    OverlayList result;
    for (const CTagMeasurement& measurement : measurements) {
        const QVector<CTagLength> lengths = measurement.getLengths();
        if (lengths.isEmpty())
            continue;
        const CTagLength& length = lengths.first();
        const QStringList points = length.getPoints();
        if (points.size() < 2)
            continue;
        viewdeck::SOverlayInfo overlay;
        const QString position = measurement.getPosition();
        // A position is put before the name with a space, so position "P" and name "N" show as "P
        // N"; without one the name stands alone and has no leading space.
        overlay.strName = position.isEmpty() ? measurement.getName()
                                             : position + QLatin1Char(' ') + measurement.getName();
        // Two points make a straight length, and three or more make a spline through them.
        overlay.type = points.size() > 2 ? viewdeck::OverlaySpline : viewdeck::OverlaySingleLength;
        overlay.points = pointsFromTexts(points);
        viewdeck::SOverlayLabelStyle label;
        const QVector<CTagText> labels = length.getTexts();
        overlay.texts = labelItemTexts(labels, label);
        overlay.labelPositions = labelItemPositions(labels);
        label.strStyleColor = QStringLiteral("#000000");
        const viewdeck::SOverlayLineStyle line = lineRecordOf(length);
        // All states get the same line and label, so these overlays don't widen on hover as
        // makeItemStyle's do.
        for (int i = 0; i < kStates; ++i) {
            overlay.style.lineStyles[i] = line;
            overlay.style.labelStyles[i] = label;
        }
        result.append(overlay);
    }
    return result;
}

// Unlike overlaysFromTagInfo, accepts a null tag info and answers with an empty list.
OverlayList drawingOverlaysFromTagInfo(const QSharedPointer<CTagInfo>& tagInfo)
{
    return tagInfo ? modelMeasurementOverlays(tagInfo->getMeasurements()) : OverlayList();
}

// Uses the same gather-then-order steps as tracingOverlays on the realigned landmarks, but takes
// soft-tissue points alone. One table is enough because a simulation holds a single landmark list.
OverlayList outlineOverlays(const CTagSimulation& simulation, const QString& modality)
{
    OutlineTable table;
    const QVector<CTagLandmark> items = simulation.getRealignedLandmarks();
    for (const CTagLandmark& item : items) {
        if (isSoftTissueCode(item.getType()))
            collectOutlinePoint(item, modality, table);
    }
    return orderedOutlineOverlays(table, modality);
}

// Reads "x,y" texts: "10.5, 20" gives (10.5, 20). Parts after the second are ignored, and a text
// without a comma is skipped, so the result can be shorter than the input. A part that isn't a
// number becomes 0, as toFloat returns 0 on failure.
QVector<QVector2D> pointsFromTexts(const QStringList& texts)
{
    QVector<QVector2D> points;
    points.reserve(texts.size());
    for (const QString& text : texts) {
        const QVector<QStringRef> parts = text.splitRef(QLatin1Char(','), Qt::KeepEmptyParts);
        if (parts.size() < 2)
            continue;
        points.append(QVector2D(parts.at(0).trimmed().toFloat(), parts.at(1).trimmed().toFloat()));
    }
    return points;
}

// Writes the form pointsFromTexts reads, one text per point in the same order.
QStringList pointsToTexts(const viewdeck::SOverlayInfo& overlay)
{
    QStringList texts;
    texts.reserve(overlay.points.size());
    for (const QVector2D& p : overlay.points)
        texts.append(QStringLiteral("%1,%2").arg(CTagWriter::realToText(p.x()), CTagWriter::realToText(p.y())));
    return texts;
}

// Returns a list with one text, or an empty list for an index out of range, so callers can pass a
// fixed index without checking the number of points.
QStringList pointTextAt(const viewdeck::SOverlayInfo& overlay, int index)
{
    if (index < 0 || index >= overlay.points.size())
        return QStringList();
    const QVector2D& p = overlay.points.at(index);
    return QStringList(QStringLiteral("%1,%2").arg(CTagWriter::realToText(p.x()), CTagWriter::realToText(p.y())));
}

float fontSizeFromText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("(([0-9]*[.])?[0-9]+)(\\S+)?"));
    const QRegularExpressionMatch match = pattern.match(text);
    // The number must open the text: "10.5px" gives 10.5, while "pt12" matches at position 2 and
    // falls back to 12. An empty text falls back too.
    if (match.hasMatch() && match.capturedStart(0) == 0)
        return match.captured(1).toFloat();
    return float(kDefaultFontSize);
}

QVector<QString> labelItemTexts(const QVector<CTagText>& labels, viewdeck::SOverlayLabelStyle& label)
{
    QVector<QString> texts;
    texts.reserve(labels.size());
    for (const CTagText& item : labels)
        texts.append(item.getText());
    // The first label stands for all of them in `label`. With no labels the record keeps the
    // values the caller gave it. The int conversion cuts fractions, so 10.5 becomes 10.
    if (!labels.isEmpty()) {
        const CTagText& first = labels.first();
        label.fontSize = int(fontSizeFromText(first.getFontSize()));
        label.strColor = first.getFill();
        label.alpha = first.getFillOpacity();
    }
    return texts;
}

// Positions follow the label order, so entry i belongs to text i from labelItemTexts.
QVector<QVector2D> labelItemPositions(const QVector<CTagText>& labels)
{
    QVector<QVector2D> positions;
    positions.reserve(labels.size());
    for (const CTagText& item : labels)
        positions.append(QVector2D(item.getLeft(), item.getTop()));
    return positions;
}

// Copies the stroke unchanged, including a fractional width; any cutting to whole widths is left
// to makeItemStyle.
viewdeck::SOverlayLineStyle lineRecordOf(const CTagLineStyle& item)
{
    viewdeck::SOverlayLineStyle line;
    line.penStyle = item.getLineStyle();
    line.width = item.getStrokeThickness();
    line.alpha = item.getStrokeOpacity();
    line.strColor = item.getStroke();
    return line;
}

viewdeck::SOverlayStyleInfo makeItemStyle(const viewdeck::SOverlayLineStyle& line, int fontSize)
{
    viewdeck::SOverlayStyleInfo style;
    // The width is cut towards zero before use: 2.7 gives 2 in the ordinary states and 3 on hover,
    // and 0.5 gives 0 and 1.
    const float whole = float(int(line.width));
    for (int i = 0; i < kStates; ++i) {
        style.lineStyles[i].penStyle = line.penStyle;
        style.lineStyles[i].strColor = line.strColor;
        style.lineStyles[i].alpha = line.alpha;
        style.lineStyles[i].width = whole;
        style.labelStyles[i].fontSize = fontSize;
    }
    // Must follow the loop, which sets the plain width for the hover state as well.
    style.lineStyles[viewdeck::UIHover].width = whole + 1.0f;
    return style;
}

} // namespace kalvora
