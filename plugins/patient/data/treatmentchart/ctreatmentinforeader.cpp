/*
 * Fills the CTreatmentContent of a document from the XML stream, going forward once through the
 * children of PageContent. readPageContent picks a method by element name, and that method appends
 * a finished box to the content; annotations take a second level of the same kind. All methods
 * share the position of m_xmlReader and must be entered on their own start element. Some read on
 * to the matching end element, others read attributes only and leave the caller to skip the rest,
 * so each branch has to suit the method it calls.
 */
#include "ctreatmentinforeader.h"

#include "logsink.h"
#include "patientkeys.h"

namespace kalvora {

namespace keys = patientkeys::treatmentkeys;

// These literals repeat names from patientkeys.h. Copying those constants here would depend on the
// initialisation order of two source files, which C++ does not fix.
const QString CTreatmentInfoReader::ELE_TEXTBOX = QStringLiteral("TextBox");
const QString CTreatmentInfoReader::ELE_IMAGEBOX = QStringLiteral("ImageBox");
const QString CTreatmentInfoReader::ELE_TOOTHBOX = QStringLiteral("ToothBox");
const QString CTreatmentInfoReader::ELE_TREATMENTCATEGORY = QStringLiteral("TreatmentCategory");
const QString CTreatmentInfoReader::ELE_ANNOTATIONS = QStringLiteral("Annotations");
// Has no counterpart in treatmentkeys, so this is the only constant for it on the treatment side.
const QString CTreatmentInfoReader::ELE_FREEDRAW = QStringLiteral("FreeDraw");
const QString CTreatmentInfoReader::ELE_LINES = QStringLiteral("Lines");
const QString CTreatmentInfoReader::ELE_ELLIPSE = QStringLiteral("Ellipse");
const QString CTreatmentInfoReader::ELE_RECTANGLE = QStringLiteral("Rectangle");

// The pointer is kept and not deleted by this class, so the document must live as long as the
// reader. The root name is a base class member and is therefore assigned in the body.
CTreatmentInfoReader::CTreatmentInfoReader(CTreatmentInfo* pInfo)
    : CPatientChartReader(pInfo)
    , m_pTreatmentInfo(pInfo)
{
    m_rootName = ELE_TREATMENTCHART;
}

CTreatmentInfoReader::~CTreatmentInfoReader() = default;

// Expects the stream on the PageContent start element and a non-null content. Boxes are appended
// and this method clears no list, so what the lists already hold stays in front. Unknown elements
// are skipped with everything inside them.
void CTreatmentInfoReader::readPageContent()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_PAGECONTENT),
                       "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_PAGECONTENT");
    CTreatmentContent* content = m_pTreatmentInfo->getContent();
    // Taken before the loop, because the first read that follows moves the stream on and the
    // attributes of PageContent are gone.
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    content->m_strFontFamily = text(attributes, QStringLiteral("FontFamily"));
    content->m_strFontSize = text(attributes, QStringLiteral("FontSize"));
    content->m_strHorizontalAlignment = text(attributes, QStringLiteral("HorizontalAlignment"));
    content->m_strVerticalAlignment = text(attributes, QStringLiteral("VerticalAlignment"));
    while (m_xmlReader.readNextStartElement()) {
        // Refers to the reader's own buffer and is valid only until the next read. The comparisons
        // come before any helper moves the stream; don't use it after one has run.
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LABEL) {
            content->m_vecLabel.append(readLabel());
            // readLabel leaves the stream inside the label element, so the rest is skipped here.
            // Without this, readNextStartElement would meet the label's end tag, return false and
            // end the loop, losing all later items.
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_TEXTBOX) {
            // No skip afterwards: readTextBox already stops at its end tag, and a further skip
            // would swallow the remaining children of PageContent.
            readTextBox();
        } else if (name == ELE_IMAGEBOX) {
            readImageBox();
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_TOOTHBOX) {
            readToothBox();
        } else if (name == ELE_TREATMENTCATEGORY) {
            readTreatmentCategory();
        } else if (name == ELE_ANNOTATIONS) {
            readTreatmentAnno();
        } else {
            m_xmlReader.skipCurrentElement();
        }
    }
}

// The attributes are fetched first, since readElementText moves to the end tag. The content is the
// element's text with outer white space cut off, so a text indented on its own line arrives
// without the indentation. A child element inside the text box raises a stream error, as
// readElementText accepts text only.
void CTreatmentInfoReader::readTextBox()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_TEXTBOX), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_TEXTBOX");
    STreatmentTextBox box;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    readBoundingBox(&box, attributes);
    readBoxProperty(&box, attributes);
    box.m_strPlaceholderText = text(attributes, keys::ATTR_PLACEHOLDERTEXT);
    box.m_strContent = m_xmlReader.readElementText().trimmed();
    m_pTreatmentInfo->getContent()->m_vecTextBox.append(box);
}

// Reads attributes only and stays on the start tag; the caller has to skip the element.
void CTreatmentInfoReader::readImageBox()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_IMAGEBOX), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_IMAGEBOX");
    STreatmentImageBox box;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    box.m_strSource = text(attributes, keys::ATTR_SOURCE);
    readBoundingBox(&box, attributes);
    readBoxProperty(&box, attributes);
    m_pTreatmentInfo->getContent()->m_vecImageBox.append(box);
}

// Collects any number of selected codes in document order and adds the box once its end tag is
// reached, so no skip is needed after it.
void CTreatmentInfoReader::readToothBox()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_TOOTHBOX), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_TOOTHBOX");
    SToothBox box;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    readBoundingBox(&box, attributes);
    readBoxProperty(&box, attributes);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == keys::ELE_SELECTEDTOOTHCODE) {
            bool ok = false;
            const float code = m_xmlReader.readElementText().toFloat(&ok);
            // A text that is not a number is stored as 0 and not dropped, so the list has one
            // entry per element: "11", "x", "12" gives 11, 0, 12.
            box.m_vecSelectedToothCode.append(ok ? code : 0.0f);
        } else if (m_xmlReader.name() == keys::ELE_SELECTEDOCCLUSIONTOOTHCODE) {
            // Kept as text just as it stands, with no conversion or trimming.
            box.m_vecSelectedOcclusionToothCode.append(m_xmlReader.readElementText());
        } else {
            m_xmlReader.skipCurrentElement();
        }
    }
    m_pTreatmentInfo->getContent()->m_vecToothBox.append(box);
}

// The three categories are matched by name, so their order in the file does not matter. A missing
// one leaves its field as the box was created, and a repeated one overwrites the earlier text.
// Unlike the text box content, these texts are not trimmed.
void CTreatmentInfoReader::readTreatmentCategory()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_TREATMENTCATEGORY),
                       "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_TREATMENTCATEGORY");
    STreatmentCategoryBox box;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    readBoundingBox(&box, attributes);
    readBoxProperty(&box, attributes);
    box.m_strPlaceholderText = text(attributes, keys::ATTR_PLACEHOLDERTEXT);
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == keys::ELE_CATEGORY1)
            box.m_strCategory1 = m_xmlReader.readElementText();
        else if (name == keys::ELE_CATEGORY2)
            box.m_strCategory2 = m_xmlReader.readElementText();
        else if (name == keys::ELE_CATEGORY3)
            box.m_strCategory3 = m_xmlReader.readElementText();
        else
            m_xmlReader.skipCurrentElement();
    }
    m_pTreatmentInfo->getContent()->m_vecTreatmentCategory.append(box);
}

void CTreatmentInfoReader::readTreatmentAnno()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_ANNOTATIONS),
                       "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_ANNOTATIONS");
    // Starts from an empty set, so a second Annotations element replaces the first one and does
    // not add to it, in contrast to the box lists.
    m_pTreatmentInfo->getContent()->m_annotations = STreatmentAnnotations();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_FREEDRAW) {
            readAnnoFreeDraw();
        } else if (name == ELE_LINES) {
            readAnnoLine();
        } else if (name == ELE_ELLIPSE) {
            readAnnoEllipse();
            // The ellipse and rectangle methods read attributes only, so the skip is done here;
            // the two path methods above run to their end tag and must not be followed by one.
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_RECTANGLE) {
            readAnnoRectangle();
            m_xmlReader.skipCurrentElement();
        } else {
            m_xmlReader.skipCurrentElement();
        }
    }
}

// Shared by free drawings and lines. It reads the pen from the attributes, then the children up to
// the end tag, and leaves it to the caller to choose the list. If Points occurs more than once,
// the last one counts.
SAnnoPath CTreatmentInfoReader::readAnnoPath()
{
    SAnnoPath path;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    path.lineStyle = integer(attributes, QStringLiteral("LineStyle"));
    path.strokeThickness = number(attributes, QStringLiteral("StrokeThickness"));
    path.stroke = text(attributes, QStringLiteral("Stroke"));
    path.strokeOpacity = number(attributes, QStringLiteral("StrokeOpacity"));
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == QLatin1String("Points")) {
            const QString points = m_xmlReader.readElementText();
            // An empty text has no points (a lone empty point would be no point at all).
            path.m_listPoints = points.isEmpty() ? QStringList() : points.split(QLatin1Char(' '));
        } else {
            m_xmlReader.skipCurrentElement();
        }
    }
    return path;
}

void CTreatmentInfoReader::readAnnoFreeDraw()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_FREEDRAW), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_FREEDRAW");
    m_pTreatmentInfo->getContent()->m_annotations.m_vecFreeDraw.append(readAnnoPath());
}

// Same form as a free drawing; only the target list differs.
void CTreatmentInfoReader::readAnnoLine()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_LINES), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_LINES");
    m_pTreatmentInfo->getContent()->m_annotations.m_vecLine.append(readAnnoPath());
}

// An ellipse is described by its bounding box and box properties alone, in the same type as a
// rectangle, so only the list it is in tells which shape it is.
void CTreatmentInfoReader::readAnnoEllipse()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_ELLIPSE), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_ELLIPSE");
    SChartBox box;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    readBoundingBox(&box, attributes);
    readBoxProperty(&box, attributes);
    m_pTreatmentInfo->getContent()->m_annotations.m_vecEllipse.append(box);
}

// Stays on the start tag like readAnnoEllipse, which is why the caller skips afterwards.
void CTreatmentInfoReader::readAnnoRectangle()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_RECTANGLE), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_RECTANGLE");
    SChartBox box;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    readBoundingBox(&box, attributes);
    readBoxProperty(&box, attributes);
    m_pTreatmentInfo->getContent()->m_annotations.m_vecRectangle.append(box);
}

} // namespace kalvora
