// XML form of the tag file: the document written by the save and read by the
// ciphered load.
#include "ctagbridge.h"
#include "ctagbridge_p.h"

#include "logsink.h"
#include "realtext.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

namespace {

// Converts the tag content held in m_content to a QDomDocument and back. buildXmlDocument hands
// the root element to paired write helpers, while readXmlContent checks the root name and version
// and then lets matching read helpers fill m_content. The two directions share no table of names,
// so an element or attribute renamed on one side must be renamed on the other, and also in the
// name lists given to CExtraXMLElement::collect. That call gathers what the readers do not handle
// into an extra object, and mergeExtra puts it back on the next save. Drawings and memos are
// stored twice over, once directly below the root and once below Trellic, and the group number on
// each item tells which half it came from.
const char* const kComponent = "TagManager";

// Puts the component name on each message, so the code below passes just a level and a text to the
// shared log sink.
void logLine(Logsink::Level level, const QString& message)
{
    Logsink::GetInstance().Log(kComponent, level, message);
}

// The file's spelling of a boolean. flagText writes these two words and flagOf compares against
// the first, so changing either one makes stored flags read differently.
const QString kTrue = QStringLiteral("VTRUE");
const QString kFalse = QStringLiteral("VFALSE");

// The attributes that writeShapeAttributes and readShapeAttributes handle, passed to collect so
// that they are not also gathered as extra content. A new shape attribute has to be added in all
// three places. The line width is absent because it is not stored on the shape element.
const QStringList kShapeAttributes = {QStringLiteral("NumOfPoint"), QStringLiteral("Type"),
                                      QStringLiteral("Color"), QStringLiteral("LineType")};
// The child element handled by the shape readers themselves, passed to collect for the same reason
// as the attribute list.
const QStringList kPointChild = {QStringLiteral("Point")};

// Names the root may hold; never kept as unknown content.
const QStringList& knownRootElementNames()
{
    // Built on the first call and shared afterwards. The list also holds names that the readers
    // below do not look up, such as TagKvMa or TagBodies, and the content of those elements is
    // therefore not carried into the next save. A new element read from the root needs its name
    // here, or it would be both parsed and collected as extra.
    static const QStringList names = {
        QStringLiteral("TagDrawingGroup"), QStringLiteral("TagMeasureGroup"), QStringLiteral("TagCalibration"),
        QStringLiteral("TagComment"), QStringLiteral("TagImplants"), QStringLiteral("TagBodies"),
        QStringLiteral("TagNBodies"), QStringLiteral("TagAdjustment"), QStringLiteral("TagWhiteningGroup"),
        QStringLiteral("TagCommentS"), QStringLiteral("TagKvMa"), QStringLiteral("TagDAP"),
        QStringLiteral("TagDrawingWidth"), QStringLiteral("TagMeasureWidth"), QStringLiteral("TagCanalWidth"),
        QStringLiteral("TagCanalOpacity"), QStringLiteral("TagMemoGroup"), QStringLiteral("TagInfoBoxGroup"),
        QStringLiteral("TagNImplantGroup"), QStringLiteral("TagCrownGroup"), QStringLiteral("TagInitial"),
        QStringLiteral("TagPreInitial"), QStringLiteral("Trellic")};
    return names;
}

// "[Measure]" -> "TagMeasure", or "TagMeasureGroup" for the group element.
QString sectionElementName(const QString& marker, bool group)
{
    // Each bracket is stripped on its own, so a marker without brackets works too: "[DAP]" without
    // the group flag gives "TagDAP", and "[NImplant]" with it gives "TagNImplantGroup". The
    // readers use the finished names as literals, so the result has to match them exactly.
    QString name = marker;
    if (name.startsWith(QLatin1Char('[')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char(']')))
        name.chop(1);
    name.prepend(QLatin1String("Tag"));
    if (group)
        name.append(QLatin1String("Group"));
    return name;
}

// Looks at direct children only and compares names exactly, returning the first match or a null
// element. Staying on one level matters because the root and its Trellic child hold groups of the
// same name: a deeper search from the root could pick up the Trellic drawings when the root has
// none of its own.
QDomElement findChildElement(const QDomElement& parent, const QString& name)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == name)
            return child;
    }
    return QDomElement();
}

// Every element of that name below the parent, in document order.
QVector<QDomElement> elementsBelow(const QDomElement& parent, const QString& name)
{
    // The search goes through all levels below the parent, not just its children. Copying into a
    // vector gives callers a plain list, whereas a QDomNodeList is live and follows changes to the
    // tree. A null parent yields no nodes, which readGroupOverlays relies on when the width list
    // is absent.
    QVector<QDomElement> result;
    const QDomNodeList nodes = parent.elementsByTagName(name);
    result.reserve(nodes.count());
    for (int i = 0; i < nodes.count(); ++i)
        result.append(nodes.at(i).toElement());
    return result;
}

// Reads a decimal integer and gives 0 for text that is empty, malformed or outside the range of
// int: "12" gives 12, while "12.5", "0x10" and "3000000000" all give 0. An absent attribute
// arrives as an empty string and so also becomes 0. Callers that must tell "absent" from "zero"
// have to test the text first.
int intOf(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

double realOf(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

// The match is exact and case-sensitive, so "vtrue", "1" and an empty text all count as false.
// Callers that want to keep a default on empty text test for that before calling.
bool flagOf(const QString& text)
{
    return text == kTrue;
}

QString intText(int value)
{
    return QString::number(value);
}

// Text form for the real numbers other than the calibration spacings: the DAP value, canal widths
// and opacities, degrees, lengths and diameters.
QString realText(double value)
{
    return kalvora::shortestRealText(value);
}

// Used for Cal_X and Cal_Y, with at most 15 significant digits, so the sum 0.1 + 0.2 is written as
// "0.3" and not with its binary tail. A double can need 17 digits to be restored bit for bit, so a
// value read back may differ in its last bits. Very small values come out in exponent form, which
// realOf can read.
QString spacingText(double value)
{
    return QString::number(value, 'g', 15);
}

QString flagText(bool value)
{
    return value ? kTrue : kFalse;
}

bool sameName(const QDomElement& element, const QString& name, Qt::CaseSensitivity cs)
{
    return element.tagName().compare(name, cs) == 0;
}

// A QDomElement is a handle to a shared node, so the returned copy refers to the element that now
// sits in the tree. Callers can go on adding attributes and children after the append and they
// land in the document.
QDomElement appendElement(QDomDocument& document, QDomElement& parent, const QString& name)
{
    QDomElement element = document.createElement(name);
    parent.appendChild(element);
    return element;
}

// Empty text adds no text node and leaves an empty element. On reading, text() of such an element
// is an empty string, so an empty memo or tooth code survives the round trip.
QDomElement appendTextElement(QDomDocument& document, QDomElement& parent, const QString& name, const QString& text)
{
    QDomElement element = appendElement(document, parent, name);
    if (!text.isEmpty())
        element.appendChild(document.createTextNode(text));
    return element;
}

// A null extra means that there is nothing to put back, and the element is left as it is.
void mergeExtra(QDomDocument& document, QDomElement& element, const ExtraPointer& extra)
{
    if (extra)
        extra->mergeInto(document, element);
}

// The line width is left out here: writeDrawings stores it in a separate list, and measures have
// their own width list in the content. The point count comes from the shape and is not recomputed
// from the points.
void writeShapeAttributes(QDomElement& element, const STagShape& shape)
{
    element.setAttribute(QStringLiteral("NumOfPoint"), QString::number(shape.numOfPoint));
    element.setAttribute(QStringLiteral("Type"), intText(shape.type));
    element.setAttribute(QStringLiteral("Color"), intText(shape.color));
    element.setAttribute(QStringLiteral("LineType"), intText(shape.lineType));
}

// Each attribute that is absent sets its field to 0 instead of leaving it alone. The count is
// taken from the attribute, not from the Point children, so code that walks the points should go
// by the size of the vector.
void readShapeAttributes(const QDomElement& element, STagShape& shape)
{
    shape.numOfPoint = static_cast<unsigned int>(intOf(element.attribute(QStringLiteral("NumOfPoint"))));
    shape.type = intOf(element.attribute(QStringLiteral("Type")));
    shape.color = intOf(element.attribute(QStringLiteral("Color")));
    shape.lineType = intOf(element.attribute(QStringLiteral("LineType")));
}

void writePoints(QDomDocument& document, QDomElement& element, const QVector<STagPoint>& points)
{
    for (const STagPoint& point : points) {
        QDomElement child = appendElement(document, element, QStringLiteral("Point"));
        child.setAttribute(QStringLiteral("X"), intText(point.x));
        child.setAttribute(QStringLiteral("Y"), intText(point.y));
    }
}

// Points of drawings and whitenings; their names are matched in any case.
QVector<STagPoint> readPoints(const QDomElement& element)
{
    // Children with another name are skipped without ending the loop, so points keep their
    // document order even with unknown elements between them. Only the element name is matched
    // loosely; X and Y must be in capitals, and an absent coordinate becomes 0.
    QVector<STagPoint> points;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!sameName(child, QStringLiteral("Point"), Qt::CaseInsensitive))
            continue;
        STagPoint point;
        point.x = intOf(child.attribute(QStringLiteral("X")));
        point.y = intOf(child.attribute(QStringLiteral("Y")));
        points.append(point);
    }
    return points;
}

// Stores the size and not the right and bottom edges, because QRect counts its edges inclusively:
// a box from left 10 to right 14 has width 5. readBox does the reverse step.
void writeBox(QDomDocument& document, QDomElement& parent, const QRect& box)
{
    QDomElement element = appendElement(document, parent, QStringLiteral("Box"));
    element.setAttribute(QStringLiteral("Left"), intText(box.left()));
    element.setAttribute(QStringLiteral("Top"), intText(box.top()));
    element.setAttribute(QStringLiteral("Width"), intText(box.width()));
    element.setAttribute(QStringLiteral("Height"), intText(box.height()));
}

// Turns the stored size back into inclusive edges: Left 10 and Width 5 give a right edge of 10 + 5
// - 1 = 14. A width of 0 gives a right edge one less than the left, which is how QRect describes
// an empty box. The sums are done in 64 bits because two int values near their maximum would
// overflow an int before clampedBox could limit them.
QRect readBox(const QDomElement& element)
{
    const qint64 left = intOf(element.attribute(QStringLiteral("Left")));
    const qint64 top = intOf(element.attribute(QStringLiteral("Top")));
    const qint64 width = intOf(element.attribute(QStringLiteral("Width")));
    const qint64 height = intOf(element.attribute(QStringLiteral("Height")));
    return CTagbridgePrivate::clampedBox(left, top, left + width - 1, top + height - 1);
}

void writeCentre(QDomDocument& document, QDomElement& parent, const STagPoint& centre)
{
    QDomElement element = appendElement(document, parent, QStringLiteral("Center"));
    element.setAttribute(QStringLiteral("X"), intText(centre.x));
    element.setAttribute(QStringLiteral("Y"), intText(centre.y));
}

// Shared by the centres of implants and crowns, by memo points and by measure points, which all
// keep their position in X and Y attributes. An absent attribute gives 0.
STagPoint readPointAttributes(const QDomElement& element)
{
    STagPoint point;
    point.x = intOf(element.attribute(QStringLiteral("X")));
    point.y = intOf(element.attribute(QStringLiteral("Y")));
    return point;
}

void writeOrientation(QDomDocument& document, QDomElement& root, const QString& name,
                      const STagOrientation& orientation)
{
    QDomElement element = appendElement(document, root, name);
    appendTextElement(document, element, QStringLiteral("Rotation"), intText(orientation.rotation));
    appendTextElement(document, element, QStringLiteral("Horizontal"), intText(orientation.horizontal));
    appendTextElement(document, element, QStringLiteral("Vertical"), intText(orientation.vertical));
    mergeExtra(document, element, orientation.extra);
}

// A child that is absent leaves the matching field as the caller passed it in, and when one is
// repeated the last wins. The names given to collect repeat the three handled here and must be
// extended together with them.
void readOrientation(const QDomElement& element, STagOrientation& orientation)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("Rotation"))
            orientation.rotation = intOf(child.text());
        else if (name == QLatin1String("Horizontal"))
            orientation.horizontal = intOf(child.text());
        else if (name == QLatin1String("Vertical"))
            orientation.vertical = intOf(child.text());
    }
    CExtraXMLElement::collect(element, orientation.extra, QStringList(),
                              {QStringLiteral("Rotation"), QStringLiteral("Horizontal"), QStringLiteral("Vertical")});
}

// Writes two parallel lists, the drawings in a group element and their line widths in
// TagDrawingWidth beside it. They are matched by position: for widths 3 and 5, the first Width
// belongs to the first TagDrawing and the second to the second. One Width must therefore be added
// per drawing in the same loop, since readGroupOverlays drops all widths when the counts differ.
void writeDrawings(QDomDocument& document, QDomElement& parent, const QVector<STagDrawing>& drawings)
{
    QDomElement group = appendElement(document, parent, sectionElementName(QStringLiteral("[Drawing]"), true));
    // Created detached and appended after the loop. It is not a child of the group, and this order
    // puts it behind the group in the document.
    QDomElement widths = document.createElement(QStringLiteral("TagDrawingWidth"));
    for (const STagDrawing& drawing : drawings) {
        QDomElement element = appendElement(document, group, QStringLiteral("TagDrawing"));
        writeShapeAttributes(element, drawing.shape);
        writePoints(document, element, drawing.points);
        mergeExtra(document, element, drawing.extra);
        QDomElement width = appendElement(document, widths, QStringLiteral("Width"));
        width.setAttribute(QStringLiteral("Value"), intText(drawing.shape.width));
    }
    parent.appendChild(widths);
}

// Called for the root and for the Trellic element with the memos of that half. With an empty list
// it still writes the empty group element.
void writeMemos(QDomDocument& document, QDomElement& parent, const QVector<STagMemo>& memos)
{
    QDomElement group = appendElement(document, parent, sectionElementName(QStringLiteral("[Memo]"), true));
    for (const STagMemo& memo : memos) {
        QDomElement element = appendElement(document, group, QStringLiteral("TagMemo"));
        QDomElement point = appendElement(document, element, QStringLiteral("Point"));
        point.setAttribute(QStringLiteral("X"), intText(memo.point.x));
        point.setAttribute(QStringLiteral("Y"), intText(memo.point.y));
        appendTextElement(document, element, QStringLiteral("Memo"), memo.memo);
        writeBox(document, element, memo.box);
        QDomElement font = appendElement(document, element, QStringLiteral("Font"));
        font.setAttribute(QStringLiteral("Size"), intText(memo.fontSize));
        // A negative index marks a memo without an owner, and then no OwnerObject is written.
        // Index 0 is a valid owner, hence the comparison with >=. On loading, the absent element
        // leaves the owner fields of a new STagMemo at their defaults.
        if (memo.ownerIndex >= 0) {
            QDomElement owner = appendElement(document, element, QStringLiteral("OwnerObject"));
            owner.setAttribute(QStringLiteral("Type"), intText(memo.ownerType));
            owner.setAttribute(QStringLiteral("Index"), intText(memo.ownerIndex));
        }
        mergeExtra(document, element, memo.extra);
    }
}

// Either sign is enough, so a drawing of the Trellic type is stored below Trellic even if its
// group says common. After a load it then carries the Trellic group, because readGroupOverlays
// sets the group from the place where the drawing was found.
bool isTrellicDrawing(const STagDrawing& drawing)
{
    return drawing.shape.type == eDrawingTrellic || drawing.group == eTagGroupTrellic;
}

} // namespace

// Edges beyond this are clamped to it: within it QRect's own edge and size
// arithmetic cannot overflow.
constexpr qint64 kEdgeLimit = (qint64(1) << 30) - 1;

// Takes 64-bit edges so that callers can pass sums that do not fit an int. The limit is 1073741823
// on either side, so the widest possible box has 1073741823 + 1073741823 + 1 = 2147483647 columns,
// exactly the largest int. Edges are limited one by one and are not sorted, so a box whose right
// edge lies left of its left edge stays that way.
QRect CTagbridgePrivate::clampedBox(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    const auto clamped = [](qint64 edge) { return int(qBound(-kEdgeLimit, edge, kEdgeLimit)); };
    const QRect box(QPoint(clamped(left), clamped(top)), QPoint(clamped(right), clamped(bottom)));
    // Comparing the finished box with the 64-bit input shows whether any edge was changed, and one
    // warning covers all four.
    if (box.left() != left || box.top() != top || box.right() != right || box.bottom() != bottom)
        logLine(Logsink::Warning, QStringLiteral("A box's edges lie out of range and were clamped."));
    return box;
}

namespace {

// The picture adjustment, the measures, the whitening areas and the width lists.
void writeAdjustmentAndShapes(QDomDocument& document, QDomElement& root, const STagContent& content)
{
    {
        // The adjustment is written on every save, unlike the measures and whitenings below, whose
        // groups appear only when there is something in them.
        const STagAdjustment& adjustment = content.adjustment;
        QDomElement element = appendElement(document, root, QStringLiteral("TagAdjustment"));
        appendTextElement(document, element, QStringLiteral("Brightness"), intText(adjustment.brightness));
        appendTextElement(document, element, QStringLiteral("Contrast"), intText(adjustment.contrast));
        appendTextElement(document, element, QStringLiteral("Gamma"), intText(adjustment.gamma));
        const STagApplyFilter& filter = adjustment.applyFilter;
        QDomElement filterElement = appendElement(document, element, QStringLiteral("ApplyFilter"));
        // The filter flags are stored as 1 and 0, not as the VTRUE and VFALSE words used
        // elsewhere. readAdjustment tests for a nonzero number, so a word written here would be
        // read back as off.
        appendTextElement(document, filterElement, QStringLiteral("Sharpen"), intText(filter.sharpen ? 1 : 0));
        appendTextElement(document, filterElement, QStringLiteral("MaxSharpen"), intText(filter.maxSharpen ? 1 : 0));
        appendTextElement(document, filterElement, QStringLiteral("Inverse"), intText(filter.inverse ? 1 : 0));
        appendTextElement(document, filterElement, QStringLiteral("FilmEffect"), intText(filter.filmEffect ? 1 : 0));
        mergeExtra(document, filterElement, filter.extra);
        mergeExtra(document, element, adjustment.extra);
    }
    // An empty list writes no group at all, and readMeasures then leaves the list it was given
    // untouched. The whitenings, information boxes, implants and crowns follow the same pattern.
    if (!content.measures.isEmpty()) {
        QDomElement group = appendElement(document, root, sectionElementName(QStringLiteral("[Measure]"), true));
        for (const STagMeasure& measure : content.measures) {
            QDomElement element = appendElement(document, group, QStringLiteral("TagMeasure"));
            writeShapeAttributes(element, measure.shape);
            for (const STagMeasurePoint& point : measure.points) {
                QDomElement child = appendElement(document, element, QStringLiteral("Point"));
                child.setAttribute(QStringLiteral("X"), intText(point.point.x));
                child.setAttribute(QStringLiteral("Y"), intText(point.point.y));
                // The text position is stored just for points whose text is pinned. For other
                // points textPosition is not saved, so it comes back as 0, 0 after a load.
                if (point.fixedTextPos) {
                    child.setAttribute(QStringLiteral("FixedTextPos"), kTrue);
                    child.setAttribute(QStringLiteral("Text_X"), intText(point.textPosition.x));
                    child.setAttribute(QStringLiteral("Text_Y"), intText(point.textPosition.y));
                }
                mergeExtra(document, child, point.extra);
            }
            mergeExtra(document, element, measure.extra);
        }
    }
    if (!content.whitenings.isEmpty()) {
        QDomElement group = appendElement(document, root, sectionElementName(QStringLiteral("[Whitening]"), true));
        for (const STagWhitening& whitening : content.whitenings) {
            QDomElement element = appendElement(document, group, QStringLiteral("TagWhitening"));
            writeShapeAttributes(element, whitening.shape);
            writePoints(document, element, whitening.points);
            mergeExtra(document, element, whitening.extra);
        }
    }
    {
        // The three width and opacity lists are written even when empty. That differs on loading:
        // an empty element clears the list, while an absent one leaves it as it was, so skipping
        // empty lists here would change what readWidthLists produces.
        QDomElement element = appendElement(document, root, QStringLiteral("TagMeasureWidth"));
        // Each value gets its own Width element. Setting the attribute on the temporary returned
        // by appendElement works because that handle shares the node already placed in the tree.
        for (int width : content.measureWidths)
            appendElement(document, element, QStringLiteral("Width")).setAttribute(QStringLiteral("Value"), intText(width));
    }
    {
        QDomElement element = appendElement(document, root, QStringLiteral("TagCanalWidth"));
        for (double width : content.canalWidths)
            appendElement(document, element, QStringLiteral("Width")).setAttribute(QStringLiteral("Value"), realText(width));
    }
    {
        QDomElement element = appendElement(document, root, QStringLiteral("TagCanalOpacity"));
        for (double opacity : content.canalOpacities)
            appendElement(document, element, QStringLiteral("Opacity"))
                .setAttribute(QStringLiteral("Value"), realText(opacity));
    }
}

// The information boxes, implants and crowns.
void writePlacedItems(QDomDocument& document, QDomElement& root, const STagContent& content)
{
    if (!content.infoBoxes.isEmpty()) {
        QDomElement group = appendElement(document, root, sectionElementName(QStringLiteral("[InfoBox]"), true));
        for (const STagInfoBox& box : content.infoBoxes) {
            QDomElement element = appendElement(document, group, QStringLiteral("TagInfoBox"));
            element.setAttribute(QStringLiteral("Type"), intText(box.type));
            writeBox(document, element, box.box);
            QDomElement font = appendElement(document, element, QStringLiteral("Font"));
            font.setAttribute(QStringLiteral("Size"), intText(box.fontSize));
            // The colour of an information box is kept as text and written unchanged, whereas the
            // colour in the shape attributes is an integer. The crown colour is text as well.
            font.setAttribute(QStringLiteral("Color"), box.color);
            appendTextElement(document, element, QStringLiteral("Text"), box.text);
            const QString visible = flagText(box.visible);
            appendTextElement(document, element, QStringLiteral("Visible"), visible);
            // Logs the word that was put into the document, one entry for each information box.
            logLine(Logsink::Info, QStringLiteral("Save bVisible : %1").arg(visible));
            mergeExtra(document, element, box.extra);
        }
    }
    if (!content.implants.isEmpty()) {
        QDomElement group = appendElement(document, root, sectionElementName(QStringLiteral("[NImplant]"), true));
        for (const STagImplant& implant : content.implants) {
            QDomElement element = appendElement(document, group, QStringLiteral("TagNImplant"));
            writeCentre(document, element, implant.center);
            appendTextElement(document, element, QStringLiteral("Degree"), realText(implant.degree));
            appendTextElement(document, element, QStringLiteral("Length"), realText(implant.length));
            appendTextElement(document, element, QStringLiteral("NameOfImplant"), implant.nameOfImplant);
            appendTextElement(document, element, QStringLiteral("ToothCode"), implant.toothCode);
            appendTextElement(document, element, QStringLiteral("RotationPoint"), intText(implant.rotationPoint));
            appendTextElement(document, element, QStringLiteral("ShowInformation"), flagText(implant.showInformation));
            mergeExtra(document, element, implant.extra);
        }
    }
    if (!content.crowns.isEmpty()) {
        QDomElement group = appendElement(document, root, sectionElementName(QStringLiteral("[Crown]"), true));
        for (const STagCrown& crown : content.crowns) {
            QDomElement element = appendElement(document, group, QStringLiteral("TagCrown"));
            writeCentre(document, element, crown.center);
            appendTextElement(document, element, QStringLiteral("Degree"), realText(crown.degree));
            appendTextElement(document, element, QStringLiteral("Diameter"), realText(crown.diameter));
            appendTextElement(document, element, QStringLiteral("Width"), intText(crown.width));
            appendTextElement(document, element, QStringLiteral("Height"), intText(crown.height));
            appendTextElement(document, element, QStringLiteral("ToothCode"), crown.toothCode);
            appendTextElement(document, element, QStringLiteral("Color"), crown.color);
            mergeExtra(document, element, crown.extra);
        }
    }
}

} // namespace

// Adds the declaration and one root to the given document and returns 0, the single result it has.
// It removes nothing first, so the caller should pass an empty document. The content itself is not
// changed; drawings and memos are copied into separate lists for the two halves of the file.
int CTagbridgePrivate::buildXmlDocument(QDomDocument& document)
{
    // An XML declaration has to stand at the very start of a document, so it is appended ahead of
    // the root.
    document.appendChild(
        document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement root = document.createElement(QStringLiteral("X9Tag"));
    // The version is taken from the content as it stands. readXmlContent refuses anything below
    // 11, so content with a smaller number gives a document that cannot be loaded again by it.
    root.setAttribute(QStringLiteral("version"), intText(m_content.version));
    document.appendChild(root);

    {
        const STagCalibration& calibration = m_content.calibration;
        QDomElement element = appendElement(document, root, QStringLiteral("TagCalibration"));
        appendTextElement(document, element, QStringLiteral("Calibrated"), flagText(calibration.calibrated));
        appendTextElement(document, element, QStringLiteral("Cal_X"), spacingText(calibration.calX));
        appendTextElement(document, element, QStringLiteral("Cal_Y"), spacingText(calibration.calY));
        appendTextElement(document, element, QStringLiteral("CalibrationState"),
                          calibrationStateText(calibration.calibrationState));
        mergeExtra(document, element, calibration.extra);
    }
    {
        QDomElement element = appendElement(document, root, sectionElementName(QStringLiteral("[DAP]"), false));
        appendTextElement(document, element, QStringLiteral("DAP"), realText(m_content.dap));
    }
    writeOrientation(document, root, QStringLiteral("TagInitial"), m_content.initial);
    writeOrientation(document, root, QStringLiteral("TagPreInitial"), m_content.preInitial);
    logLine(Logsink::Debug, QStringLiteral("Succeeded to convert 'common' information of 'X9Tag' to xml."));

    writeAdjustmentAndShapes(document, root, m_content);
    writePlacedItems(document, root, m_content);
    logLine(Logsink::Debug, QStringLiteral("Succeeded to convert 'overlay' information of 'X9Tag' to xml."));

    // Splits the drawings into two halves, keeping the order within each. As the common half is
    // read first on loading, a list in the order Trellic, common, Trellic comes back as common,
    // Trellic, Trellic, so positions in the combined list are not stable across a save and load.
    QVector<STagDrawing> commonDrawings;
    QVector<STagDrawing> trellicDrawings;
    for (const STagDrawing& drawing : m_content.drawings)
        (isTrellicDrawing(drawing) ? trellicDrawings : commonDrawings).append(drawing);
    // Memos are split by their group alone; there is no second test on a type as there is for
    // drawings.
    QVector<STagMemo> commonMemos;
    QVector<STagMemo> trellicMemos;
    for (const STagMemo& memo : m_content.memos)
        (memo.group == eTagGroupTrellic ? trellicMemos : commonMemos).append(memo);

    // Containers are written whenever the whole list is not empty.
    if (!m_content.drawings.isEmpty())
        writeDrawings(document, root, commonDrawings);
    // The test looks at the full memo list, not at the half being written. With two common memos
    // and no Trellic ones, the Trellic element still receives an empty TagMemoGroup, which reads
    // back as no memos.
    if (!m_content.memos.isEmpty())
        writeMemos(document, root, commonMemos);
    logLine(Logsink::Debug, QStringLiteral("Succeeded to convert common 'overlay' information of 'X9Tag' to xml."));

    // The extra content of the root goes in before the Trellic element is created, so Trellic
    // follows it in the document.
    mergeExtra(document, root, m_content.extra);
    logLine(Logsink::Debug, QStringLiteral("Succeeded to convert extra information of 'X9Tag' to xml."));

    // Written on every save, even without drawings or memos, because it also carries the Detected
    // flag.
    QDomElement trellic = appendElement(document, root, QStringLiteral("Trellic"));
    trellic.setAttribute(QStringLiteral("Detected"), flagText(m_content.detected));
    if (!m_content.drawings.isEmpty())
        writeDrawings(document, trellic, trellicDrawings);
    if (!m_content.memos.isEmpty())
        writeMemos(document, trellic, trellicMemos);
    logLine(Logsink::Debug, QStringLiteral("Succeeded to convert common 'overlay' information of 'Trellic' to xml."));
    return 0;
}

// Returns 0 on success and -1 when the root name or the version does not fit. Both checks come
// before the first write to m_content, so a refused document leaves the content as it was. The
// root name is matched in any case, unlike most names further down.
int CTagbridgePrivate::readXmlContent(const QDomDocument& document)
{
    const QDomElement root = document.documentElement();
    if (root.tagName().compare(QLatin1String("X9Tag"), Qt::CaseInsensitive) != 0) {
        logLine(Logsink::Warning, QStringLiteral("Tag file root is different."));
        return -1;
    }
    // Attribute names in XML are case-sensitive, so the capitalised spelling is tried separately
    // when the first one is absent or empty.
    QString versionText = root.attribute(QStringLiteral("version"));
    if (versionText.isEmpty())
        versionText = root.attribute(QStringLiteral("Version"));
    const int version = intOf(versionText);
    // The lowest accepted version is 11. An absent or unreadable version becomes 0 through intOf
    // and is refused here too, as is "11.0", which is not an integer.
    if (version < 11) {
        logLine(Logsink::Warning, QStringLiteral("Tag file version is different."));
        return -1;
    }
    m_content.version = version;

    readCommonElements(root);
    readOverlayElements(root);
    // Runs before the Trellic half, so common drawings and memos come first in the lists.
    readGroupOverlays(root, eTagGroupCommon);

    // A document without this element simply means that nothing was detected. The flag is then set
    // to false explicitly, so that a value from earlier content does not remain.
    const QDomElement trellic = findChildElement(root, QStringLiteral("Trellic"));
    if (trellic.isNull()) {
        m_content.detected = false;
    } else {
        // Compared in any case, unlike flagOf, so "vtrue" is accepted here. An absent attribute
        // falls back to VFALSE.
        m_content.detected = trellic.attribute(QStringLiteral("Detected"), kFalse)
                                 .compare(kTrue, Qt::CaseInsensitive) == 0;
        readGroupOverlays(trellic, eTagGroupTrellic);
    }
    // Gathers what the readers above do not handle, so that buildXmlDocument can put it back. It
    // relies on knownRootElementNames to leave out the elements that have their own fields.
    CExtraXMLElement::collect(root, m_content.extra, {QStringLiteral("version")}, knownRootElementNames());
    return 0;
}

// Reads the parts that occur once per file: calibration, DAP value and the two orientations. An
// absent element or child leaves the matching field at its earlier value.
void CTagbridgePrivate::readCommonElements(const QDomElement& root)
{
    const QDomElement calibrationElement = findChildElement(root, QStringLiteral("TagCalibration"));
    if (!calibrationElement.isNull()) {
        STagCalibration& calibration = m_content.calibration;
        for (QDomElement child = calibrationElement.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            if (name == QLatin1String("Calibrated"))
                calibration.calibrated = flagOf(child.text());
            else if (name == QLatin1String("Cal_X"))
                calibration.calX = realOf(child.text());
            else if (name == QLatin1String("Cal_Y"))
                calibration.calY = realOf(child.text());
            else if (name == QLatin1String("CalibrationState"))
                calibration.calibrationState = calibrationStateFromText(child.text());
        }
        CExtraXMLElement::collect(calibrationElement, calibration.extra, QStringList(),
                                  {QStringLiteral("Calibrated"), QStringLiteral("Cal_X"), QStringLiteral("Cal_Y"),
                                   QStringLiteral("CalibrationState")});
    }
    // No null check is needed: a null element has no first child, so the loop does not run and the
    // DAP value stays as it was.
    const QDomElement dapElement = findChildElement(root, QStringLiteral("TagDAP"));
    for (QDomElement child = dapElement.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("DAP"))
            m_content.dap = realOf(child.text());
    }
    const QDomElement initial = findChildElement(root, QStringLiteral("TagInitial"));
    if (!initial.isNull())
        readOrientation(initial, m_content.initial);
    const QDomElement preInitial = findChildElement(root, QStringLiteral("TagPreInitial"));
    if (!preInitial.isNull())
        readOrientation(preInitial, m_content.preInitial);
}

namespace {

// The picture adjustment: brightness, contrast, gamma and the filters.
void readAdjustment(const QDomElement& root, STagContent& content)
{
    // Without a TagAdjustment element nothing is changed, including the extra content. With one,
    // brightness, contrast and gamma are replaced one by one, and those without a child element
    // keep their earlier value.
    const QDomElement adjustmentElement = findChildElement(root, QStringLiteral("TagAdjustment"));
    if (!adjustmentElement.isNull()) {
        STagAdjustment& adjustment = content.adjustment;
        for (QDomElement child = adjustmentElement.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            if (name == QLatin1String("Brightness")) {
                adjustment.brightness = intOf(child.text());
            } else if (name == QLatin1String("Contrast")) {
                adjustment.contrast = intOf(child.text());
            } else if (name == QLatin1String("Gamma")) {
                adjustment.gamma = intOf(child.text());
            } else if (name == QLatin1String("ApplyFilter")) {
                // The filter starts from a fresh object and replaces the stored one as a whole. A
                // flag without an element therefore gets the default of STagApplyFilter and not
                // its earlier value, and if ApplyFilter occurs twice the last one counts in full.
                STagApplyFilter filter;
                for (QDomElement flag = child.firstChildElement(); !flag.isNull(); flag = flag.nextSiblingElement()) {
                    const QString flagName = flag.tagName();
                    // Any nonzero number switches the filter on, so "1" and "2" both do, while
                    // "0", an empty text and "VTRUE" leave it off.
                    const bool on = intOf(flag.text()) != 0;
                    if (flagName == QLatin1String("Sharpen"))
                        filter.sharpen = on;
                    else if (flagName == QLatin1String("MaxSharpen"))
                        filter.maxSharpen = on;
                    else if (flagName == QLatin1String("Inverse"))
                        filter.inverse = on;
                    else if (flagName == QLatin1String("FilmEffect"))
                        filter.filmEffect = on;
                }
                CExtraXMLElement::collect(child, filter.extra, QStringList(),
                                          {QStringLiteral("Sharpen"), QStringLiteral("MaxSharpen"),
                                           QStringLiteral("Inverse"), QStringLiteral("FilmEffect")});
                adjustment.applyFilter = filter;
            }
        }
        CExtraXMLElement::collect(adjustmentElement, adjustment.extra, QStringList(),
                                  {QStringLiteral("Brightness"), QStringLiteral("Contrast"), QStringLiteral("Gamma"),
                                   QStringLiteral("ApplyFilter")});
    }
}

// The measures, each with its points and their text positions.
void readMeasures(const QDomElement& root, STagContent& content)
{
    // The list is emptied only when the group element exists, so a load without the group leaves
    // earlier measures in place, while an empty group clears them.
    const QDomElement measureGroup = findChildElement(root, QStringLiteral("TagMeasureGroup"));
    if (!measureGroup.isNull()) {
        content.measures.clear();
        for (const QDomElement& element : elementsBelow(measureGroup, QStringLiteral("TagMeasure"))) {
            STagMeasure measure;
            readShapeAttributes(element, measure.shape);
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                if (child.tagName() != QLatin1String("Point"))
                    continue;
                STagMeasurePoint point;
                point.point = readPointAttributes(child);
                // The texts are kept beside the parsed numbers because intOf turns an absent
                // attribute into 0, which is also a valid position.
                const QString textX = child.attribute(QStringLiteral("Text_X"));
                const QString textY = child.attribute(QStringLiteral("Text_Y"));
                point.textPosition.x = intOf(textX);
                point.textPosition.y = intOf(textY);
                // The text counts as pinned when the flag is exactly VTRUE and both coordinates
                // are present. Text_X "0" with Text_Y "0" is accepted, but a flag with Text_Y
                // absent is not, which keeps the label from being pinned to a made-up coordinate.
                point.fixedTextPos = child.attribute(QStringLiteral("FixedTextPos")) == kTrue && !textX.isEmpty()
                                     && !textY.isEmpty();
                // Each measure point has its own extra content. Here the known names are
                // attributes, so they go into the attribute list and the list of child elements
                // stays empty.
                CExtraXMLElement::collect(child, point.extra,
                                          {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("FixedTextPos"),
                                           QStringLiteral("Text_X"), QStringLiteral("Text_Y")},
                                          QStringList());
                measure.points.append(point);
            }
            CExtraXMLElement::collect(element, measure.extra, kShapeAttributes, kPointChild);
            content.measures.append(measure);
        }
    }
}

// The whitening areas.
void readWhitenings(const QDomElement& root, STagContent& content)
{
    // Follows the same clearing rule as the measures. The points come through readPoints, so their
    // element name is matched in any case, while readMeasures insists on "Point".
    const QDomElement whiteningGroup = findChildElement(root, QStringLiteral("TagWhiteningGroup"));
    if (!whiteningGroup.isNull()) {
        content.whitenings.clear();
        for (const QDomElement& element : elementsBelow(whiteningGroup, QStringLiteral("TagWhitening"))) {
            STagWhitening whitening;
            readShapeAttributes(element, whitening.shape);
            whitening.points = readPoints(element);
            CExtraXMLElement::collect(element, whitening.extra, kShapeAttributes, kPointChild);
            content.whitenings.append(whitening);
        }
    }
}

// The measure widths, canal widths and canal opacities.
void readWidthLists(const QDomElement& root, STagContent& content)
{
    // Each of the three lists is replaced only if its element exists, and an existing empty
    // element clears it. Measure widths are integers; the canal lists are real numbers, so "1.5"
    // is kept there but would become 0 among the measure widths. An entry without Value still
    // takes its place as 0, so later entries do not shift.
    const QDomElement measureWidths = findChildElement(root, QStringLiteral("TagMeasureWidth"));
    if (!measureWidths.isNull()) {
        content.measureWidths.clear();
        for (const QDomElement& element : elementsBelow(measureWidths, QStringLiteral("Width")))
            content.measureWidths.append(intOf(element.attribute(QStringLiteral("Value"))));
    }
    const QDomElement canalWidths = findChildElement(root, QStringLiteral("TagCanalWidth"));
    if (!canalWidths.isNull()) {
        content.canalWidths.clear();
        for (const QDomElement& element : elementsBelow(canalWidths, QStringLiteral("Width")))
            content.canalWidths.append(realOf(element.attribute(QStringLiteral("Value"))));
    }
    const QDomElement canalOpacities = findChildElement(root, QStringLiteral("TagCanalOpacity"));
    if (!canalOpacities.isNull()) {
        content.canalOpacities.clear();
        for (const QDomElement& element : elementsBelow(canalOpacities, QStringLiteral("Opacity")))
            content.canalOpacities.append(realOf(element.attribute(QStringLiteral("Value"))));
    }
}

// The implants.
void readImplants(const QDomElement& root, STagContent& content)
{
    // Each implant starts from a default object, so children that are absent leave the defaults of
    // STagImplant. Text fields are taken over unchanged, and the numbers go through intOf and
    // realOf with their fallback to 0.
    const QDomElement implantGroup = findChildElement(root, QStringLiteral("TagNImplantGroup"));
    if (!implantGroup.isNull()) {
        content.implants.clear();
        for (const QDomElement& element : elementsBelow(implantGroup, QStringLiteral("TagNImplant"))) {
            STagImplant implant;
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                const QString name = child.tagName();
                if (name == QLatin1String("Center"))
                    implant.center = readPointAttributes(child);
                else if (name == QLatin1String("Degree"))
                    implant.degree = realOf(child.text());
                else if (name == QLatin1String("Length"))
                    implant.length = realOf(child.text());
                else if (name == QLatin1String("NameOfImplant"))
                    implant.nameOfImplant = child.text();
                else if (name == QLatin1String("ToothCode"))
                    implant.toothCode = child.text();
                else if (name == QLatin1String("RotationPoint"))
                    implant.rotationPoint = intOf(child.text());
                else if (name == QLatin1String("ShowInformation") && !child.text().isEmpty())
                    implant.showInformation = flagOf(child.text());
            }
            CExtraXMLElement::collect(element, implant.extra, QStringList(),
                                      {QStringLiteral("Center"), QStringLiteral("Degree"), QStringLiteral("Length"),
                                       QStringLiteral("NameOfImplant"), QStringLiteral("ToothCode"),
                                       QStringLiteral("RotationPoint"), QStringLiteral("ShowInformation")});
            content.implants.append(implant);
        }
    }
}

// The crowns.
void readCrowns(const QDomElement& root, STagContent& content)
{
    // Width and height of a crown are whole numbers, while degree and diameter are real. A width
    // stored as "7.5" would therefore be read as 0. The child names are matched exactly here.
    const QDomElement crownGroup = findChildElement(root, QStringLiteral("TagCrownGroup"));
    if (!crownGroup.isNull()) {
        content.crowns.clear();
        for (const QDomElement& element : elementsBelow(crownGroup, QStringLiteral("TagCrown"))) {
            STagCrown crown;
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                const QString name = child.tagName();
                if (name == QLatin1String("Center"))
                    crown.center = readPointAttributes(child);
                else if (name == QLatin1String("Degree"))
                    crown.degree = realOf(child.text());
                else if (name == QLatin1String("Diameter"))
                    crown.diameter = realOf(child.text());
                else if (name == QLatin1String("Width"))
                    crown.width = intOf(child.text());
                else if (name == QLatin1String("Height"))
                    crown.height = intOf(child.text());
                else if (name == QLatin1String("ToothCode"))
                    crown.toothCode = child.text();
                else if (name == QLatin1String("Color"))
                    crown.color = child.text();
            }
            CExtraXMLElement::collect(element, crown.extra, QStringList(),
                                      {QStringLiteral("Center"), QStringLiteral("Degree"), QStringLiteral("Diameter"),
                                       QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("ToothCode"),
                                       QStringLiteral("Color")});
            content.crowns.append(crown);
        }
    }
}

// The information boxes.
void readInfoBoxes(const QDomElement& root, STagContent& content)
{
    const QDomElement infoBoxGroup = findChildElement(root, QStringLiteral("TagInfoBoxGroup"));
    if (!infoBoxGroup.isNull()) {
        content.infoBoxes.clear();
        for (const QDomElement& element : elementsBelow(infoBoxGroup, QStringLiteral("TagInfoBox"))) {
            STagInfoBox box;
            box.type = intOf(element.attribute(QStringLiteral("Type")));
            // Children of an information box are matched in any case.
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                // A box is read through readBox and so passes the range limit. In the Font branch
                // both fields are overwritten together, so a Font without a Size gives a font size
                // of 0 and not the default.
                if (sameName(child, QStringLiteral("Box"), Qt::CaseInsensitive)) {
                    box.box = readBox(child);
                } else if (sameName(child, QStringLiteral("Font"), Qt::CaseInsensitive)) {
                    box.fontSize = intOf(child.attribute(QStringLiteral("Size")));
                    box.color = child.attribute(QStringLiteral("Color"));
                } else if (sameName(child, QStringLiteral("Text"), Qt::CaseInsensitive)) {
                    box.text = child.text();
                } else if (sameName(child, QStringLiteral("Visible"), Qt::CaseInsensitive)) {
                    // An empty Visible element leaves the default of the new box. Any other text
                    // decides the flag, and everything except VTRUE hides the box.
                    const QString text = child.text();
                    if (!text.isEmpty())
                        box.visible = flagOf(text);
                }
            }
            CExtraXMLElement::collect(element, box.extra, {QStringLiteral("Type")},
                                      {QStringLiteral("Text"), QStringLiteral("Visible"), QStringLiteral("Box"),
                                       QStringLiteral("Font")});
            content.infoBoxes.append(box);
        }
    }
}

} // namespace

// Covers the overlays that are stored once, directly below the root. Drawings and memos are left
// to readGroupOverlays because they occur in two places. Each step works on its own element and
// its own fields, so none depends on the result of another.
void CTagbridgePrivate::readOverlayElements(const QDomElement& root)
{
    readAdjustment(root, m_content);
    readMeasures(root, m_content);
    readWhitenings(root, m_content);
    readWidthLists(root, m_content);
    readImplants(root, m_content);
    readCrowns(root, m_content);
    readInfoBoxes(root, m_content);
}

// Called once for the root and once for the Trellic element, if there is one. Both calls append to
// the same lists in m_content, so the lists must not be cleared in here, or the second call would
// drop what the first one read. A caller that loads over existing content has to empty them
// beforehand.
void CTagbridgePrivate::readGroupOverlays(const QDomElement& parent, int group)
{
    // The widths are read before the drawings because the count comparison below needs them.
    // Without a TagDrawingWidth element the list stays empty.
    QVector<int> widths;
    const QDomElement widthElement = findChildElement(parent, QStringLiteral("TagDrawingWidth"));
    for (const QDomElement& element : elementsBelow(widthElement, QStringLiteral("Width")))
        widths.append(intOf(element.attribute(QStringLiteral("Value"))));

    const QDomElement drawingGroup = findChildElement(parent, QStringLiteral("TagDrawingGroup"));
    if (!drawingGroup.isNull()) {
        const QVector<QDomElement> elements = elementsBelow(drawingGroup, QStringLiteral("TagDrawing"));
        // Widths belong to drawings by position alone, so with 3 drawings and 2 widths there is no
        // way to tell which one lacks its entry. All three then get width 1. This also makes the
        // list exactly as long as the drawings, which the lookup by index below depends on. Two
        // empty lists match and cause no warning.
        if (elements.size() != widths.size()) {
            widths = QVector<int>(elements.size(), 1);
            logLine(Logsink::Warning,
                    QStringLiteral("Converted all 'Drawing line width' value to default value('1') because the "
                                   "quantity of 'Drawing overlay' and 'Drawing overlay line width' is not the same."));
        }
        for (int i = 0; i < elements.size(); ++i) {
            const QDomElement& element = elements.at(i);
            STagDrawing drawing;
            readShapeAttributes(element, drawing.shape);
            drawing.shape.width = widths.at(i);
            drawing.points = readPoints(element);
            // The group is not stored on the element; it follows from the parent being read, and
            // the next save uses it to put the drawing back into the same half.
            drawing.group = group;
            CExtraXMLElement::collect(element, drawing.extra, kShapeAttributes, kPointChild);
            m_content.drawings.append(drawing);
        }
    }

    const QDomElement memoGroup = findChildElement(parent, QStringLiteral("TagMemoGroup"));
    // Leaves the method when this half has no memos, so any step added after the memo loop would
    // be skipped in that case.
    if (memoGroup.isNull())
        return;
    for (const QDomElement& element : elementsBelow(memoGroup, QStringLiteral("TagMemo"))) {
        STagMemo memo;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            if (name == QLatin1String("Point")) {
                memo.point = readPointAttributes(child);
            } else if (name == QLatin1String("Memo")) {
                memo.memo = child.text();
            } else if (name == QLatin1String("Box")) {
                memo.box = readBox(child);
            } else if (name == QLatin1String("Font")) {
                memo.fontSize = intOf(child.attribute(QStringLiteral("Size")));
            } else if (name == QLatin1String("OwnerObject")) {
                // The owner is taken in two stages: without a Type the Index is ignored, and with
                // a Type but no Index the default index stays. Testing the texts for emptiness
                // keeps an absent Index from becoming 0, which the save would treat as a real
                // owner.
                const QString type = child.attribute(QStringLiteral("Type"));
                if (!type.isEmpty()) {
                    memo.ownerType = intOf(type);
                    const QString index = child.attribute(QStringLiteral("Index"));
                    if (!index.isEmpty())
                        memo.ownerIndex = intOf(index);
                }
            }
        }
        memo.group = group;
        CExtraXMLElement::collect(element, memo.extra, QStringList(),
                                  {QStringLiteral("Point"), QStringLiteral("Memo"), QStringLiteral("Box"),
                                   QStringLiteral("Font"), QStringLiteral("OwnerObject")});
        m_content.memos.append(memo);
    }
}
