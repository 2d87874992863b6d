/*
 * Turns the pages of a CHistoryInfo into XML through the m_xmlWriter stream used by all the
 * methods here. Control runs downwards: writePageContent opens the outer element and calls
 * writePage per page, writePage hands its items to the item writers, and writeBlock does the same
 * for the items grouped in a block. Each item writer opens one element, writes its attributes,
 * then any children, and closes it. That order is fixed, since QXmlStreamWriter takes attributes
 * only directly after a start or empty element.
 */
#include "chistoryinfowriter.h"

#include "logsink.h"
#include "patientkeys.h"
#include "valuetext.h"

namespace kalvora {

using namespace patientkeys::historykeys;

namespace {
// Carries the text of text boxes, check boxes, buttons, radio buttons, combo boxes and combo box
// items alike, so a change of this spelling alters all six.
const QString ATT_CONTENT = QStringLiteral("Content");
} // namespace

// The same pointer goes to the base class and into a typed member, which gives access to the
// history content without a cast. This class does not delete it, so the document has to outlive
// the writer. The root name is set in the body because a base class member can't stand in this
// initializer list.
CHistoryInfoWriter::CHistoryInfoWriter(CHistoryInfo* pInfo)
    : CPatientChartWriter(pInfo)
    , m_pHistoryInfo(pInfo)
{
    m_strRootName = QStringLiteral("HistoryChart");
}

CHistoryInfoWriter::~CHistoryInfoWriter() = default;

// Neither the document nor its content is tested for null, so both must exist before the call. The
// four font and alignment attributes are written even when their strings are empty, and they must
// come before the first page, whose items would close the start tag. With no pages the result is a
// PageContent element that has attributes and no children.
void CHistoryInfoWriter::writePageContent()
{
    const CHistoryContent* content = m_pHistoryInfo->getContent();
    m_xmlWriter.writeStartElement(QStringLiteral("PageContent"));
    m_xmlWriter.writeAttribute(QStringLiteral("FontFamily"), content->m_strFontFamily);
    m_xmlWriter.writeAttribute(QStringLiteral("FontSize"), content->m_strFontSize);
    m_xmlWriter.writeAttribute(QStringLiteral("HorizontalAlignment"), content->m_strHorizontalAlignment);
    m_xmlWriter.writeAttribute(QStringLiteral("VerticalAlignment"), content->m_strVerticalAlignment);
    for (int i = 0; i < content->m_vecPage.size(); ++i) {
        writePage(&content->m_vecPage.at(i));
        // Breaks go between pages and not after the last one: three pages give two PageBreak
        // elements, one page gives none. An empty page still gets its break, so the page count can
        // be worked out as breaks plus one.
        if (i + 1 < content->m_vecPage.size())
            m_xmlWriter.writeEmptyElement(ELE_PAGEBREAK);
    }
    m_xmlWriter.writeEndElement();
}

// A page has no element of its own; its items become direct children of PageContent, and only the
// breaks tell which page they belong to. Items come out grouped by kind, labels first and blocks
// last, so the order among items of one kind is kept but not the order between different kinds.
void CHistoryInfoWriter::writePage(const SHistoryPage* pCPage)
{
    LOGSINK_ASSERT_MSG(pCPage, "pCPage");
    if (!pCPage)
        return;
    // The callees' own null checks make the analyzer take each &element for null.
    // NOLINTBEGIN(clang-analyzer-core.NullDereference)
    for (const SChartLabel& label : pCPage->m_vecLabel)
        writeLabel(&label);
    for (const SHistoryLine& line : pCPage->m_vecLine)
        writeLine(&line);
    for (const SAnnoPath& path : pCPage->m_vecFreeDraw)
        writeAnnoFreeDraw(&path);
    for (const SHistoryTextBox& box : pCPage->m_vecTextBox)
        writeTextBox(&box);
    for (const SHistoryBlock& block : pCPage->m_vecBlock)
        writeBlock(&block);
    // NOLINTEND(clang-analyzer-core.NullDereference)
}

// Unlike a page, a block is a real element with a name, a visibility flag and a position, and its
// items are nested inside it. It holds the form controls and images that a page does not hold
// directly, while free drawings exist only at page level.
void CHistoryInfoWriter::writeBlock(const SHistoryBlock* pCBlock)
{
    LOGSINK_ASSERT_MSG(pCBlock, "pCBlock");
    // Returning before writeStartElement leaves the whole element out, so start and end tags stay
    // paired. The other item writers keep the same order.
    if (!pCBlock)
        return;
    m_xmlWriter.writeStartElement(ELE_BLOCK);
    m_xmlWriter.writeAttribute(ATTR_NAME, pCBlock->m_strName);
    m_xmlWriter.writeAttribute(ATTR_ISVISIBLE, boolToString(pCBlock->m_bVisible));
    // Left and Top are written one by one here, without writeBoundingBox, so a block has a
    // position but no size.
    writeNumber(QStringLiteral("Left"), pCBlock->m_fLeft);
    writeNumber(QStringLiteral("Top"), pCBlock->m_fTop);
    // NOLINTBEGIN(clang-analyzer-core.NullDereference)
    for (const SChartLabel& label : pCBlock->m_vecLabel)
        writeLabel(&label);
    for (const SHistoryLine& line : pCBlock->m_vecLine)
        writeLine(&line);
    for (const SHistoryCheckBox& box : pCBlock->m_vecCheckBox)
        writeCheckbox(&box);
    for (const SHistoryButton& button : pCBlock->m_vecButton)
        writeButtonbox(&button);
    for (const SHistoryRadioButton& radio : pCBlock->m_vecRadioButton)
        writeRadioBtn(&radio);
    for (const SHistoryComboBox& combo : pCBlock->m_vecComboBox)
        writeComboBox(&combo);
    for (const SHistoryTextBox& box : pCBlock->m_vecTextBox)
        writeTextBox(&box);
    for (const SHistoryImage& image : pCBlock->m_vecImage)
        writeImage(&image);
    // NOLINTEND(clang-analyzer-core.NullDereference)
    m_xmlWriter.writeEndElement();
}

// Adds the four stroke attributes shared by lines and free drawings to the element that is open.
// Call it straight after writeStartElement and before the first Points child.
void CHistoryInfoWriter::writePen(int lineStyle, const QString& stroke, float opacity, float thickness)
{
    m_xmlWriter.writeAttribute(QStringLiteral("LineStyle"), QString::number(lineStyle));
    m_xmlWriter.writeAttribute(QStringLiteral("Stroke"), stroke);
    writeNumber(QStringLiteral("StrokeOpacity"), opacity);
    writeNumber(QStringLiteral("StrokeThickness"), thickness);
}

// One line item can hold several point lists, and each becomes its own Points child. The lists
// "1,2", "3,4" and "5,6", "7,8" give two elements with the texts "1,2 3,4" and "5,6 7,8". The
// space is the separator, so a single point text must not contain one.
void CHistoryInfoWriter::writeLine(const SHistoryLine* pCLine)
{
    LOGSINK_ASSERT_MSG(pCLine, "pCLine");
    if (!pCLine)
        return;
    m_xmlWriter.writeStartElement(ELE_LINES);
    writePen(pCLine->m_nLineStyle, pCLine->m_strStroke, pCLine->m_fStrokeOpacity, pCLine->m_fStrokeThickness);
    for (const QStringList& points : pCLine->m_vecPoints)
        m_xmlWriter.writeTextElement(ELE_POINTS, points.join(QLatin1Char(' ')));
    m_xmlWriter.writeEndElement();
}

// A free drawing has a single point list and so always gets exactly one Points child, which is
// empty when there are no points.
void CHistoryInfoWriter::writeAnnoFreeDraw(const SAnnoPath* pCFreeDraw)
{
    LOGSINK_ASSERT_MSG(pCFreeDraw, "pCFreeDraw");
    if (!pCFreeDraw)
        return;
    m_xmlWriter.writeStartElement(QStringLiteral("FreeDraw"));
    writePen(pCFreeDraw->lineStyle, pCFreeDraw->stroke, pCFreeDraw->strokeOpacity, pCFreeDraw->strokeThickness);
    m_xmlWriter.writeTextElement(ELE_POINTS, pCFreeDraw->m_listPoints.join(QLatin1Char(' ')));
    m_xmlWriter.writeEndElement();
}

// The text goes into an attribute, not into the element body, so the element has no text of its
// own.
void CHistoryInfoWriter::writeTextBox(const SHistoryTextBox* pTextBox)
{
    LOGSINK_ASSERT_MSG(pTextBox, "pTextBox");
    if (!pTextBox)
        return;
    m_xmlWriter.writeStartElement(ELE_TEXTBOX);
    m_xmlWriter.writeAttribute(ATTR_NAME, pTextBox->m_strName);
    m_xmlWriter.writeAttribute(ATT_CONTENT, pTextBox->m_strContent);
    writeBoundingBox(pTextBox);
    m_xmlWriter.writeEndElement();
}

void CHistoryInfoWriter::writeCheckbox(const SHistoryCheckBox* pCheckbox)
{
    LOGSINK_ASSERT_MSG(pCheckbox, "pCheckbox");
    if (!pCheckbox)
        return;
    m_xmlWriter.writeStartElement(ELE_CHECKBOX);
    m_xmlWriter.writeAttribute(ATT_CONTENT, pCheckbox->m_strContent);
    m_xmlWriter.writeAttribute(ATTR_ISCHECKED, boolToString(pCheckbox->m_bChecked));
    writeBoundingBox(pCheckbox);
    m_xmlWriter.writeEndElement();
}

void CHistoryInfoWriter::writeButtonbox(const SHistoryButton* pButtonbox)
{
    LOGSINK_ASSERT_MSG(pButtonbox, "pButtonbox");
    if (!pButtonbox)
        return;
    m_xmlWriter.writeStartElement(ELE_BUTTON);
    m_xmlWriter.writeAttribute(ATT_CONTENT, pButtonbox->m_strContent);
    writeBoundingBox(pButtonbox);
    m_xmlWriter.writeEndElement();
}

// The group name is written on every button, as there is no enclosing group element that could
// hold it.
void CHistoryInfoWriter::writeRadioBtn(const SHistoryRadioButton* pRadioBtn)
{
    LOGSINK_ASSERT_MSG(pRadioBtn, "pRadioBtn");
    if (!pRadioBtn)
        return;
    m_xmlWriter.writeStartElement(ELE_RADIOBUTTON);
    m_xmlWriter.writeAttribute(ATTR_GROUPNAME, pRadioBtn->m_strGroupName);
    m_xmlWriter.writeAttribute(ATT_CONTENT, pRadioBtn->m_strContent);
    m_xmlWriter.writeAttribute(ATTR_ISCHECKED, boolToString(pRadioBtn->m_bChecked));
    writeBoundingBox(pRadioBtn);
    m_xmlWriter.writeEndElement();
}

// The Content attribute of the box itself is separate from the Content of its items; nothing here
// checks that it matches one of them.
void CHistoryInfoWriter::writeComboBox(const SHistoryComboBox* pComboBox)
{
    LOGSINK_ASSERT_MSG(pComboBox, "pComboBox");
    if (!pComboBox)
        return;
    m_xmlWriter.writeStartElement(ELE_COMBOBOX);
    m_xmlWriter.writeAttribute(ATTR_NAME, pComboBox->m_strName);
    m_xmlWriter.writeAttribute(ATT_CONTENT, pComboBox->m_strContent);
    // Has to stay ahead of the items, while the ComboBox start tag is still open for attributes.
    writeBoundingBox(pComboBox);
    for (const QString& item : pComboBox->m_listItems) {
        // An empty element needs no writeEndElement, yet still accepts the attribute that follows.
        // The end call after the loop therefore closes the ComboBox, also when the item list is
        // empty.
        m_xmlWriter.writeEmptyElement(ELE_COMBOBOXITEM);
        m_xmlWriter.writeAttribute(ATT_CONTENT, item);
    }
    m_xmlWriter.writeEndElement();
}

// The only item here that passes through writeBoxProperty as well as writeBoundingBox.
void CHistoryInfoWriter::writeImage(const SHistoryImage* pImage)
{
    LOGSINK_ASSERT_MSG(pImage, "pImage");
    if (!pImage)
        return;
    m_xmlWriter.writeStartElement(ELE_IMAGE);
    m_xmlWriter.writeAttribute(QStringLiteral("Source"), pImage->m_strSource);
    writeBoundingBox(pImage);
    writeBoxProperty(pImage);
    m_xmlWriter.writeEndElement();
}

} // namespace kalvora
