/*
 * Writes the page of a treatment chart as XML through the base class's stream writer.
 * writePageContent() opens the page element, puts the page-wide attributes on it and then calls
 * one helper per section, so the order of those calls is the order in the file. The helpers read
 * their lists from the content of the same m_pTreatmentInfo and open and close their own elements.
 * Annotations need just two shapes of output, which writeAnnoPath() and writeBox() provide under
 * different element names.
 */
#include "ctreatmentinfowriter.h"

#include "patientkeys.h"

namespace kalvora {

using namespace patientkeys::treatmentkeys;

// Base and member get the same pointer; the member keeps the treatment type, so getContent() needs
// no cast. The destructor does not free it, so the info has to outlive the writer.
CTreatmentInfoWriter::CTreatmentInfoWriter(CTreatmentInfo* pInfo)
    : CPatientChartWriter(pInfo)
    , m_pTreatmentInfo(pInfo)
{
    m_strRootName = QStringLiteral("TreatmentChart");
}

CTreatmentInfoWriter::~CTreatmentInfoWriter() = default;

// The titles bring their own blanks, since the stream writer adds none: " Annotation " becomes
// "<!-- Annotation -->". A title must not contain "--" or end in "-", which XML forbids in
// comments. The empty comment ahead of it sets the sections apart.
void CTreatmentInfoWriter::writeSectionComments(const QString& title)
{
    m_xmlWriter.writeComment(QString());
    m_xmlWriter.writeComment(title);
}

void CTreatmentInfoWriter::writePageContent()
{
    const CTreatmentContent* content = m_pTreatmentInfo->getContent();
    m_xmlWriter.writeStartElement(QStringLiteral("PageContent"));
    // The attributes have to precede the first section comment: content closes the start tag, and
    // the stream writer takes no attribute after that.
    m_xmlWriter.writeAttribute(QStringLiteral("FontFamily"), content->m_strFontFamily);
    m_xmlWriter.writeAttribute(QStringLiteral("FontSize"), content->m_strFontSize);
    m_xmlWriter.writeAttribute(QStringLiteral("HorizontalAlignment"), content->m_strHorizontalAlignment);
    m_xmlWriter.writeAttribute(QStringLiteral("VerticalAlignment"), content->m_strVerticalAlignment);
    writeSectionComments(QStringLiteral(" Patient Information "));
    for (const SChartLabel& label : content->m_vecLabel)
        writeLabel(&label);
    writeSectionComments(QStringLiteral(" Text Box Item "));
    writeTextBoxes();
    writeSectionComments(QStringLiteral(" Image Box Item "));
    writeImageBoxes();
    writeSectionComments(QStringLiteral(" Tooth Code Item "));
    writeToothBoxes();
    writeSectionComments(QStringLiteral(" Treatment Category Item "));
    writeTreatmentCategories();
    writeSectionComments(QStringLiteral(" Annotation "));
    // This element is written even when the four lists are empty. Shapes come out grouped by kind,
    // not in one common drawing order.
    m_xmlWriter.writeStartElement(ELE_ANNOTATIONS);
    writeAnnoFreeDraws();
    writeAnnoLines();
    writeAnnoEllipses();
    writeAnnoRectangles();
    m_xmlWriter.writeEndElement();
    // Closes PageContent; the call before it closed the annotations. Each helper must leave its
    // elements balanced, or these two calls would close the wrong ones.
    m_xmlWriter.writeEndElement();
}

void CTreatmentInfoWriter::writeTextBoxes()
{
    for (const STreatmentTextBox& box : m_pTreatmentInfo->getContent()->m_vecTextBox) {
        m_xmlWriter.writeStartElement(ELE_TEXTBOX);
        m_xmlWriter.writeAttribute(ATTR_PLACEHOLDERTEXT, box.m_strPlaceholderText);
        writeBoundingBox(&box);
        writeBoxProperty(&box);
        // The stream writer splits a content holding "]]>" into two sections.
        m_xmlWriter.writeCDATA(box.m_strContent);
        m_xmlWriter.writeEndElement();
    }
}

void CTreatmentInfoWriter::writeImageBoxes()
{
    for (const STreatmentImageBox& box : m_pTreatmentInfo->getContent()->m_vecImageBox) {
        m_xmlWriter.writeStartElement(ELE_IMAGEBOX);
        m_xmlWriter.writeAttribute(ATTR_SOURCE, box.m_strSource);
        writeBoundingBox(&box);
        writeBoxProperty(&box);
        m_xmlWriter.writeEndElement();
    }
}

void CTreatmentInfoWriter::writeToothBoxes()
{
    for (const SToothBox& box : m_pTreatmentInfo->getContent()->m_vecToothBox) {
        m_xmlWriter.writeStartElement(ELE_TOOTHBOX);
        writeBoundingBox(&box);
        writeBoxProperty(&box);
        // One child element per code, so three selected codes give three elements and an empty
        // list gives none. The occlusion codes are already text and go out unchanged.
        for (float code : box.m_vecSelectedToothCode)
            m_xmlWriter.writeTextElement(ELE_SELECTEDTOOTHCODE, formatNumber(code));
        for (const QString& code : box.m_vecSelectedOcclusionToothCode)
            m_xmlWriter.writeTextElement(ELE_SELECTEDOCCLUSIONTOOTHCODE, code);
        m_xmlWriter.writeEndElement();
    }
}

void CTreatmentInfoWriter::writeTreatmentCategories()
{
    for (const STreatmentCategoryBox& box : m_pTreatmentInfo->getContent()->m_vecTreatmentCategory) {
        m_xmlWriter.writeStartElement(ELE_TREATMENTCATEGORY);
        m_xmlWriter.writeAttribute(ATTR_PLACEHOLDERTEXT, box.m_strPlaceholderText);
        writeBoundingBox(&box);
        writeBoxProperty(&box);
        // The three category elements are written even for empty strings, so an unset category
        // shows as an empty element, not as a missing one.
        m_xmlWriter.writeTextElement(ELE_CATEGORY1, box.m_strCategory1);
        m_xmlWriter.writeTextElement(ELE_CATEGORY2, box.m_strCategory2);
        m_xmlWriter.writeTextElement(ELE_CATEGORY3, box.m_strCategory3);
        m_xmlWriter.writeEndElement();
    }
}

void CTreatmentInfoWriter::writeAnnoPath(const QString& element, const SAnnoPath& path)
{
    m_xmlWriter.writeStartElement(element);
    // The style goes out as its number, which makes the numbering part of the file format.
    m_xmlWriter.writeAttribute(QStringLiteral("LineStyle"), QString::number(path.lineStyle));
    m_xmlWriter.writeAttribute(QStringLiteral("Stroke"), path.stroke);
    writeNumber(QStringLiteral("StrokeOpacity"), path.strokeOpacity);
    writeNumber(QStringLiteral("StrokeThickness"), path.strokeThickness);
    // The points share one element: entries "A", "B" and "C" become "A B C". An entry with a blank
    // inside could not be told apart from two entries.
    m_xmlWriter.writeTextElement(QStringLiteral("Points"), path.m_listPoints.join(QLatin1Char(' ')));
    m_xmlWriter.writeEndElement();
}

void CTreatmentInfoWriter::writeBox(const QString& element, const SChartBox& box)
{
    m_xmlWriter.writeStartElement(element);
    writeBoundingBox(&box);
    writeBoxProperty(&box);
    m_xmlWriter.writeEndElement();
}

void CTreatmentInfoWriter::writeAnnoFreeDraws()
{
    for (const SAnnoPath& path : m_pTreatmentInfo->getContent()->m_annotations.m_vecFreeDraw)
        writeAnnoPath(QStringLiteral("FreeDraw"), path);
}

// ELE_LINES is the name of each single line's element, not of a wrapper around them.
void CTreatmentInfoWriter::writeAnnoLines()
{
    for (const SAnnoPath& path : m_pTreatmentInfo->getContent()->m_annotations.m_vecLine)
        writeAnnoPath(ELE_LINES, path);
}

void CTreatmentInfoWriter::writeAnnoEllipses()
{
    for (const SChartBox& box : m_pTreatmentInfo->getContent()->m_annotations.m_vecEllipse)
        writeBox(ELE_ELLIPSE, box);
}

void CTreatmentInfoWriter::writeAnnoRectangles()
{
    for (const SChartBox& box : m_pTreatmentInfo->getContent()->m_annotations.m_vecRectangle)
        writeBox(ELE_RECTANGLE, box);
}

} // namespace kalvora
