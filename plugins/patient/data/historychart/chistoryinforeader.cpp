/*
 * Fills a CHistoryInfo from the XML of a history chart in one forward pass. readPageContent walks
 * the children of the page content and hands each known element to a read method, whose record
 * goes to the current page or, through readPageBlock, into a block. They all share the one stream
 * position in m_xmlReader, and each loop needs it on the end tag of a child before asking for the
 * next. Methods that read only attributes leave it on the start tag, so their caller skips the
 * rest; those that read children end on the end tag and must not be followed by a skip.
 */
#include "chistoryinforeader.h"

#include "logsink.h"
#include "patientkeys.h"
#include "valuetext.h"

namespace kalvora {

using namespace patientkeys::historykeys;

// Names are compared with their case, so an element "textbox" counts as unknown and is skipped.
const QString CHistoryInfoReader::ELE_LINES = QStringLiteral("Lines");
const QString CHistoryInfoReader::ELE_FREEDRAW = QStringLiteral("FreeDraw");
const QString CHistoryInfoReader::ELE_TEXTBOX = QStringLiteral("TextBox");
const QString CHistoryInfoReader::ELE_BLOCK = QStringLiteral("Block");
const QString CHistoryInfoReader::ELE_CHECKBOX = QStringLiteral("CheckBox");
const QString CHistoryInfoReader::ELE_BUTTONBOX = QStringLiteral("Button");
const QString CHistoryInfoReader::ELE_RADIOBTN = QStringLiteral("RadioButton");
const QString CHistoryInfoReader::ELE_COMBOBOX = QStringLiteral("ComboBox");
const QString CHistoryInfoReader::ELE_IMAGE = QStringLiteral("Image");

namespace {
const QString ATT_CONTENT = QStringLiteral("Content");
const QString ATT_SOURCE = QStringLiteral("Source");
} // namespace

// The document is kept under its own type as well, because readPageContent needs the history
// content. It must not be null and has to outlive the reading.
CHistoryInfoReader::CHistoryInfoReader(CHistoryInfo* pInfo)
    : CPatientChartReader(pInfo)
    , m_pHistoryInfo(pInfo)
{
    m_rootName = ELE_HISTORYCHART;
}

CHistoryInfoReader::~CHistoryInfoReader() = default;

// Reads up to the end tag, so callers do not skip afterwards. Only single spaces separate points:
// "1,2 3,4" gives two entries, and a doubled space gives an empty one between them. The test for
// empty text matters because splitting it would give a list with one empty entry.
QStringList CHistoryInfoReader::readPoints()
{
    const QString text = m_xmlReader.readElementText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(' '));
}

// Adds to the pages already there and clears nothing, so a document read into twice would hold the
// items of both.
void CHistoryInfoReader::readPageContent()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_PAGECONTENT),
                       "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_PAGECONTENT");
    CHistoryContent* content = m_pHistoryInfo->getContent();
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    content->m_strFontFamily = text(attributes, QStringLiteral("FontFamily"));
    content->m_strFontSize = text(attributes, QStringLiteral("FontSize"));
    content->m_strHorizontalAlignment = text(attributes, QStringLiteral("HorizontalAlignment"));
    content->m_strVerticalAlignment = text(attributes, QStringLiteral("VerticalAlignment"));
    while (m_xmlReader.readNextStartElement()) {
        // The name refers to the reader's present token and is valid only until the next read;
        // every comparison below comes before the branch that reads on.
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LABEL) {
            content->getCurrentPage()->m_vecLabel.append(readLabel());
            // Without this skip the next readNextStartElement would meet the label's own end tag,
            // return false and end the loop with the rest of the page unread.
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_LINES) {
            // No skip here, as readLine has already reached the end tag; another skip would run
            // through all following siblings to the end of the page content.
            content->getCurrentPage()->m_vecLine.append(readLine());
        } else if (name == ELE_FREEDRAW) {
            content->getCurrentPage()->m_vecFreeDraw.append(readAnnoFreeDraw());
        } else if (name == ELE_BLOCK) {
            readPageBlock();
        } else if (name == ELE_TEXTBOX) {
            content->getCurrentPage()->m_vecTextBox.append(readTextBox());
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_PAGEBREAK) {
            // Page and index move together, so later items land on the new page. Label, break,
            // label gives two pages with one label each; a break at the very end leaves an empty
            // last page.
            content->addPage();
            content->nextPage();
            m_xmlReader.skipCurrentElement();
        } else {
            // Drops an unknown element with everything inside it; the document keeps no trace of
            // it.
            m_xmlReader.skipCurrentElement();
        }
    }
}

// Collects the block in a local record and adds it to the page at the end. A page break or another
// block inside a block is skipped as unknown, so the current page stays the same throughout.
void CHistoryInfoReader::readPageBlock()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_BLOCK), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_BLOCK");
    SHistoryBlock block;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    block.m_strName = text(attributes, ATTR_NAME);
    block.m_bVisible = stringToBool(text(attributes, ATTR_ISVISIBLE));
    block.m_fLeft = number(attributes, QStringLiteral("Left"));
    block.m_fTop = number(attributes, QStringLiteral("Top"));
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LABEL) {
            block.m_vecLabel.append(readLabel());
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_LINES) {
            block.m_vecLine.append(readLine());
        } else if (name == ELE_CHECKBOX) {
            block.m_vecCheckBox.append(readCheckbox());
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_BUTTONBOX) {
            block.m_vecButton.append(readButtonbox());
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_RADIOBTN) {
            block.m_vecRadioButton.append(readRadioBtn());
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_COMBOBOX) {
            // The combo box reads its own items up to its end tag, so like the lines it needs no
            // skip.
            block.m_vecComboBox.append(readComboBox());
        } else if (name == ELE_TEXTBOX) {
            block.m_vecTextBox.append(readTextBox());
            m_xmlReader.skipCurrentElement();
        } else if (name == ELE_IMAGE) {
            block.m_vecImage.append(readImage());
            m_xmlReader.skipCurrentElement();
        } else {
            m_xmlReader.skipCurrentElement();
        }
    }
    // Also reached when the XML breaks off inside the block, since the loop then ends too; what
    // was read until then is kept.
    m_pHistoryInfo->getContent()->getCurrentPage()->m_vecBlock.append(block);
}

// Each "Points" element becomes a list of its own, so one line element can hold several separate
// strokes.
SHistoryLine CHistoryInfoReader::readLine()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_LINES), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_LINES");
    SHistoryLine line;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    line.m_nLineStyle = integer(attributes, QStringLiteral("LineStyle"));
    line.m_fStrokeThickness = number(attributes, QStringLiteral("StrokeThickness"));
    line.m_strStroke = text(attributes, QStringLiteral("Stroke"));
    line.m_fStrokeOpacity = number(attributes, QStringLiteral("StrokeOpacity"));
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_POINTS)
            line.m_vecPoints.append(readPoints());
        else
            m_xmlReader.skipCurrentElement();
    }
    return line;
}

// Unlike readLine it assigns the points, so of several "Points" elements the last one counts. The
// box's position and size are not read and keep their defaults.
SAnnoPath CHistoryInfoReader::readAnnoFreeDraw()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_FREEDRAW), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_FREEDRAW");
    SAnnoPath path;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    path.lineStyle = integer(attributes, QStringLiteral("LineStyle"));
    path.strokeThickness = number(attributes, QStringLiteral("StrokeThickness"));
    path.stroke = text(attributes, QStringLiteral("Stroke"));
    path.strokeOpacity = number(attributes, QStringLiteral("StrokeOpacity"));
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_POINTS)
            path.m_listPoints = readPoints();
        else
            m_xmlReader.skipCurrentElement();
    }
    return path;
}

// Serves text boxes on a page and in a block alike. It stays on the start tag, and both callers
// skip.
SHistoryTextBox CHistoryInfoReader::readTextBox()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_TEXTBOX), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_TEXTBOX");
    SHistoryTextBox box;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    box.m_strName = text(attributes, ATTR_NAME);
    box.m_strContent = text(attributes, ATT_CONTENT);
    readBoundingBox(&box, attributes);
    return box;
}

SHistoryCheckBox CHistoryInfoReader::readCheckbox()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_CHECKBOX), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_CHECKBOX");
    SHistoryCheckBox box;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    box.m_strContent = text(attributes, ATT_CONTENT);
    box.m_bChecked = stringToBool(text(attributes, ATTR_ISCHECKED));
    readBoundingBox(&box, attributes);
    return box;
}

SHistoryButton CHistoryInfoReader::readButtonbox()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_BUTTONBOX), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_BUTTONBOX");
    SHistoryButton button;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    button.m_strContent = text(attributes, ATT_CONTENT);
    readBoundingBox(&button, attributes);
    return button;
}

// Each button keeps its own state; nothing here checks the group, so two checked buttons with one
// group name are both stored as checked.
SHistoryRadioButton CHistoryInfoReader::readRadioBtn()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_RADIOBTN), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_RADIOBTN");
    SHistoryRadioButton radio;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    radio.m_strGroupName = text(attributes, ATTR_GROUPNAME);
    radio.m_strContent = text(attributes, ATT_CONTENT);
    radio.m_bChecked = stringToBool(text(attributes, ATTR_ISCHECKED));
    readBoundingBox(&radio, attributes);
    return radio;
}

// The content is stored as it stands in the file, whether or not it is among the items. Items keep
// their file order and duplicates.
SHistoryComboBox CHistoryInfoReader::readComboBox()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_COMBOBOX), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_COMBOBOX");
    SHistoryComboBox combo;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    combo.m_strName = text(attributes, ATTR_NAME);
    combo.m_strContent = text(attributes, ATT_CONTENT);
    readBoundingBox(&combo, attributes);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_COMBOBOXITEM)
            combo.m_listItems.append(text(m_xmlReader.attributes(), ATT_CONTENT));
        // Runs for items and other children alike: an item gives only its attribute above, so the
        // reader still stands on its start tag.
        m_xmlReader.skipCurrentElement();
    }
    return combo;
}

// The only item here that also goes through readBoxProperty; the other boxes call readBoundingBox
// alone.
SHistoryImage CHistoryInfoReader::readImage()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_IMAGE), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_IMAGE");
    SHistoryImage image;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    image.m_strSource = text(attributes, ATT_SOURCE);
    readBoundingBox(&image, attributes);
    readBoxProperty(&image, attributes);
    return image;
}

} // namespace kalvora
