/*
 * Turns a chart info object into indented UTF-8 XML through one stream writer member. write()
 * drives the whole pass: it sets up the stream, opens the root, runs the section writers in a
 * fixed order and closes the document. Root attributes and page content are virtual hooks for the
 * chart kinds. The section writers return nothing; a failed device write stays recorded in the
 * stream and is asked for once, at the end of write().
 */
#include "cchartfileinfowriter.h"

#include "logsink.h"
#include "realtext.h"

#include <QIODevice>

#include <cmath>

namespace kalvora {

namespace {
const QString ATT_NAME = QStringLiteral("Name");
const QString ATT_VERSION = QStringLiteral("Version");
const QString ATT_LOCALE = QStringLiteral("Locale");
const QString ATT_FONTFAMILY = QStringLiteral("FontFamily");
const QString ATT_FONTSIZE = QStringLiteral("FontSize");
const QString ATT_HALIGN = QStringLiteral("HorizontalAlignment");
const QString ATT_VALIGN = QStringLiteral("VerticalAlignment");
} // namespace

// Only the pointer is kept and the destructor does not delete it, so the info object must outlive
// the writer. The root name stays empty here; a derived kind has to set it before write() is
// called.
CPatientChartWriter::CPatientChartWriter(CPatientChartInfo* pInfo)
    : m_pPatientChart(pInfo)
{
}

CPatientChartWriter::~CPatientChartWriter() = default;

bool CPatientChartWriter::write(QIODevice* pDevice)
{
    LOGSINK_ASSERT_MSG(pDevice, "pDevice");
    LOGSINK_ASSERT_MSG(m_pPatientChart, "m_pPatientChart");
    // Leaves before the stream is touched, so a refused call writes nothing to the device.
    if (!pDevice || !m_pPatientChart)
        return false;
    m_xmlWriter.setAutoFormatting(true);
    // A negative indent means tabs in QXmlStreamWriter: -1 is one tab per nesting level.
    m_xmlWriter.setAutoFormattingIndent(-1);
    // Has to come before writeStartDocument(), because the XML declaration names the encoding.
    m_xmlWriter.setCodec("UTF-8");
    m_xmlWriter.setDevice(pDevice);
    m_xmlWriter.writeStartDocument();
    m_xmlWriter.writeStartElement(m_strRootName);
    // Must directly follow the root's start tag: once a child element has been started, the stream
    // no longer accepts attributes for the root.
    writeAttributes();
    writePaperSetting();
    writeHeader();
    writeFooter();
    writePageContent();
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeEndDocument();
    // A device that refused bytes leaves a truncated file: that is no chart.
    return !m_xmlWriter.hasError();
}

// With the default precision, 12.5 becomes "12.500", -2.5 becomes "-2.500" and 0.0004 becomes
// "0.000". A NaN is unequal to itself and so takes the fixed branch.
QString CPatientChartWriter::formatNumber(float value) const
{
    // Every float fits a double exactly and its floor fits a float again, so the equality test
    // below needs no tolerance.
    const float whole = float(std::floor(double(value)));
    if (whole == value)
        return shortestRealText(value);
    return QString::number(double(value), 'f', m_nPrecision);
}

// Usable only between writeStartElement() and the first child or end of that element, since it
// adds an attribute to the open start tag.
void CPatientChartWriter::writeNumber(const QString& name, float value)
{
    m_xmlWriter.writeAttribute(name, formatNumber(value));
}

void CPatientChartWriter::writeAttributes()
{
    m_xmlWriter.writeAttribute(ATT_NAME, m_pPatientChart->getName());
    m_xmlWriter.writeAttribute(ATT_VERSION, m_pPatientChart->getVersion());
    m_xmlWriter.writeAttribute(ATT_LOCALE, m_pPatientChart->getLocale());
}

// Empty by default: a kind that does not override it gets a file without page content.
void CPatientChartWriter::writePageContent()
{
}

void CPatientChartWriter::writePaperSetting()
{
    const SPaperSetting paper = m_pPatientChart->getPaperSetting();
    m_xmlWriter.writeStartElement(QStringLiteral("PaperSetting"));
    m_xmlWriter.writeAttribute(QStringLiteral("PaperSize"), paper.paperSize);
    m_xmlWriter.writeAttribute(QStringLiteral("Orientation"), paper.orientation);
    writeNumber(QStringLiteral("MarginTop"), paper.marginTop);
    writeNumber(QStringLiteral("MarginBottom"), paper.marginBottom);
    writeNumber(QStringLiteral("MarginLeft"), paper.marginLeft);
    writeNumber(QStringLiteral("MarginRight"), paper.marginRight);
    writeNumber(QStringLiteral("HeaderHeight"), paper.headerHeight);
    writeNumber(QStringLiteral("FooterHeight"), paper.footerHeight);
    m_xmlWriter.writeEndElement();
}

void CPatientChartWriter::writeHeader()
{
    // Points into the info object, not to a copy, and is never null because the header is a plain
    // member there.
    const SChartSection* header = m_pPatientChart->getHeader();
    m_xmlWriter.writeStartElement(QStringLiteral("Header"));
    // The band's text attributes are written even when empty, unlike those of a label. All four
    // must precede the first label, which closes the start tag.
    m_xmlWriter.writeAttribute(ATT_FONTFAMILY, header->fontFamily);
    m_xmlWriter.writeAttribute(ATT_FONTSIZE, header->fontSize);
    m_xmlWriter.writeAttribute(ATT_HALIGN, header->horizontalAlignment);
    m_xmlWriter.writeAttribute(ATT_VALIGN, header->verticalAlignment);
    for (const SChartLabel& label : header->labels)
        writeLabel(&label);
    m_xmlWriter.writeEndElement();
}

void CPatientChartWriter::writeFooter()
{
    const SChartFooter* footer = m_pPatientChart->getFooter();
    m_xmlWriter.writeStartElement(QStringLiteral("Footer"));
    m_xmlWriter.writeAttribute(ATT_FONTFAMILY, footer->fontFamily);
    m_xmlWriter.writeAttribute(ATT_FONTSIZE, footer->fontSize);
    m_xmlWriter.writeAttribute(ATT_HALIGN, footer->horizontalAlignment);
    m_xmlWriter.writeAttribute(ATT_VALIGN, footer->verticalAlignment);
    // Written exactly once per footer, ahead of the labels; a line that was never set goes out
    // with zeros and an empty stroke.
    writeFooterLine();
    // writeLabel's own null check makes the analyzer take &label for null.
    for (const SChartLabel& label : footer->labels) // NOLINT(clang-analyzer-core.NullDereference)
        writeLabel(&label);
    m_xmlWriter.writeEndElement();
}

void CPatientChartWriter::writeFooterLine()
{
    const SFooterLine& line = m_pPatientChart->getFooter()->line;
    m_xmlWriter.writeStartElement(QStringLiteral("Line"));
    m_xmlWriter.writeAttribute(QStringLiteral("LineStyle"), QString::number(line.lineStyle));
    m_xmlWriter.writeAttribute(QStringLiteral("Stroke"), line.stroke);
    writeNumber(QStringLiteral("StrokeOpacity"), line.strokeOpacity);
    writeNumber(QStringLiteral("StrokeThickness"), line.strokeThickness);
    writeNumber(QStringLiteral("X1"), line.x1);
    writeNumber(QStringLiteral("Y1"), line.y1);
    writeNumber(QStringLiteral("X2"), line.x2);
    writeNumber(QStringLiteral("Y2"), line.y2);
    m_xmlWriter.writeEndElement();
}

void CPatientChartWriter::writeLabel(const SChartLabel* pLabel)
{
    LOGSINK_ASSERT_MSG(pLabel, "pLabel");
    if (!pLabel)
        return;
    m_xmlWriter.writeStartElement(QStringLiteral("Label"));
    // Pairs each attribute name with the address of its field, so the loop copies no strings. The
    // array order is the order in the file.
    const std::pair<const char*, const QString*> texts[] = {
        {"Content", &pLabel->content},         {"Align", &pLabel->align},
        {"FontSize", &pLabel->fontSize},       {"FontStyle", &pLabel->fontStyle},
        {"FontColor", &pLabel->fontColor},     {"TextBackColor", &pLabel->textBackColor},
        {"HorizontalAlignment", &pLabel->horizontalAlignment}};
    for (const auto& text : texts) {
        // An empty text is left out. The document records treat a missing string attribute as
        // empty, so nothing is lost.
        if (!text.second->isEmpty())
            m_xmlWriter.writeAttribute(QString::fromLatin1(text.first), *text.second);
    }
    writeNumber(QStringLiteral("ItemType"), pLabel->itemType);
    // Both box writers add to the Label tag opened above and create no element of their own, so
    // they must run before writeEndElement().
    writeBoundingBox(pLabel);
    writeBoxProperty(pLabel);
    m_xmlWriter.writeEndElement();
}

void CPatientChartWriter::writeBoundingBox(const SChartBox* pRect)
{
    LOGSINK_ASSERT_MSG(pRect, "pRect");
    if (!pRect)
        return;
    writeNumber(QStringLiteral("Left"), pRect->left);
    writeNumber(QStringLiteral("Top"), pRect->top);
    writeNumber(QStringLiteral("Width"), pRect->width);
    writeNumber(QStringLiteral("Height"), pRect->height);
}

void CPatientChartWriter::writeBoxProperty(const SChartBox* pRect)
{
    LOGSINK_ASSERT_MSG(pRect, "pRect");
    if (!pRect)
        return;
    m_xmlWriter.writeAttribute(QStringLiteral("Fill"), pRect->fill);
    writeNumber(QStringLiteral("FillOpacity"), pRect->fillOpacity);
    // The cast lets the integer pass through writeNumber(); a small style number stays whole and
    // gets no decimals.
    writeNumber(QStringLiteral("LineStyle"), float(pRect->lineStyle));
    m_xmlWriter.writeAttribute(QStringLiteral("Stroke"), pRect->stroke);
    writeNumber(QStringLiteral("StrokeOpacity"), pRect->strokeOpacity);
    writeNumber(QStringLiteral("StrokeThickness"), pRect->strokeThickness);
}

} // namespace kalvora
