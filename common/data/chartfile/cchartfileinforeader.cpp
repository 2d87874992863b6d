/*
 * Loads a chart file from a device into the info object given to the constructor. read() bounds
 * and checks the bytes and matches the root element, then readPatientChart() hands each known
 * child element to its section method. The methods share one stream reader and depend on its
 * position: attributes are read while it stands on a start tag, and a section method must leave it
 * on that section's end tag. Subclasses can set the root name and override the attribute and page
 * content steps.
 */
#include "cchartfileinforeader.h"

#include "logsink.h"
#include "xmlnesting.h"

#include <QIODevice>

#include <cmath>

namespace kalvora {

// Subclasses use these element names too, so they are class members, while the attribute names
// below are visible in this file alone.
const QString CPatientChartReader::ELE_PAPERSETTING = QStringLiteral("PaperSetting");
const QString CPatientChartReader::ELE_HEADER = QStringLiteral("Header");
const QString CPatientChartReader::ELE_FOOTER = QStringLiteral("Footer");
const QString CPatientChartReader::ELE_LINE = QStringLiteral("Line");
const QString CPatientChartReader::ELE_LABEL = QStringLiteral("Label");
const QString CPatientChartReader::ELE_PAGECONTENT = QStringLiteral("PageContent");
const QString CPatientChartReader::ELE_CANVAS = QStringLiteral("Canvas");
const QString CPatientChartReader::ELE_TREATMENTCHART = QStringLiteral("TreatmentChart");
const QString CPatientChartReader::ELE_HISTORYCHART = QStringLiteral("HistoryChart");
const QString CPatientChartReader::ELE_ANALYSISCHART = QStringLiteral("AnalysisChart");
const QString CPatientChartReader::ERR_INVALID_FORMAT = QStringLiteral("Invalid Kalvora Patient chart file format");

namespace {
const QString ATT_NAME = QStringLiteral("Name");
const QString ATT_VERSION = QStringLiteral("Version");
const QString ATT_LOCALE = QStringLiteral("Locale");
const QString ATT_PAPERSIZE = QStringLiteral("PaperSize");
const QString ATT_ORIENTATION = QStringLiteral("Orientation");
const QString ATT_MARGINTOP = QStringLiteral("MarginTop");
const QString ATT_MARGINBOTTOM = QStringLiteral("MarginBottom");
const QString ATT_MARGINLEFT = QStringLiteral("MarginLeft");
const QString ATT_MARGINRIGHT = QStringLiteral("MarginRight");
const QString ATT_HEADERHEIGHT = QStringLiteral("HeaderHeight");
const QString ATT_FOOTERHEIGHT = QStringLiteral("FooterHeight");
const QString ATT_FONTFAMILY = QStringLiteral("FontFamily");
const QString ATT_FONTSIZE = QStringLiteral("FontSize");
const QString ATT_HALIGN = QStringLiteral("HorizontalAlignment");
const QString ATT_VALIGN = QStringLiteral("VerticalAlignment");
const QString ATT_LINESTYLE = QStringLiteral("LineStyle");
const QString ATT_STROKE = QStringLiteral("Stroke");
const QString ATT_STROKEOPACITY = QStringLiteral("StrokeOpacity");
const QString ATT_STROKETHICKNESS = QStringLiteral("StrokeThickness");
const QString ATT_X1 = QStringLiteral("X1");
const QString ATT_Y1 = QStringLiteral("Y1");
const QString ATT_X2 = QStringLiteral("X2");
const QString ATT_Y2 = QStringLiteral("Y2");
const QString ATT_LEFT = QStringLiteral("Left");
const QString ATT_TOP = QStringLiteral("Top");
const QString ATT_WIDTH = QStringLiteral("Width");
const QString ATT_HEIGHT = QStringLiteral("Height");
const QString ATT_FILL = QStringLiteral("Fill");
const QString ATT_FILLOPACITY = QStringLiteral("FillOpacity");
const QString ATT_CONTENT = QStringLiteral("Content");
const QString ATT_ITEMTYPE = QStringLiteral("ItemType");
const QString ATT_ALIGN = QStringLiteral("Align");
const QString ATT_FONTSTYLE = QStringLiteral("FontStyle");
const QString ATT_FONTCOLOR = QStringLiteral("FontColor");
const QString ATT_TEXTBACKCOLOR = QStringLiteral("TextBackColor");
} // namespace

CPatientChartReader::CPatientChartReader(CPatientChartInfo* pInfo)
    : m_pPatientChartInfo(pInfo)
{
}

CPatientChartReader::~CPatientChartReader() = default;

// Returns false on a null device, an oversized or too deeply nested document, a foreign root or an
// XML error met on the way. Values are stored as they are parsed, so a failed read can leave the
// info object partly filled. Labels are appended, not replaced.
bool CPatientChartReader::read(QIODevice* pDevice)
{
    LOGSINK_ASSERT_MSG(pDevice, "pDevice");
    if (!pDevice)
        return false;
    // Chart files come from the server and from exchanged packages: the
    // nesting guard sees them before the reader does.
    QByteArray document;
    const bool fits = readBoundedDocument(pDevice, &document, "Patient", QStringLiteral("The chart file"));
    // clear() drops the data and error of an earlier read. It has to come before the raiseError()
    // calls below, whose error it would otherwise wipe out.
    m_xmlReader.clear();
    // addData() only buffers the bytes; parsing starts with readNextStartElement(), after the
    // nesting check.
    m_xmlReader.addData(document);
    if (!fits) {
        m_xmlReader.raiseError(QStringLiteral("The chart file is too large."));
        return false;
    }
    if (!checkXmlNesting(document, "Patient", QStringLiteral("chart file"))) {
        m_xmlReader.raiseError(QStringLiteral("The chart file is nested too deeply."));
        return false;
    }
    if (m_xmlReader.readNextStartElement()) {
        // This is a prefix match: with the root name "AnalysisChart", a root "AnalysisChartV2" is
        // accepted and "analysisChart" is refused.
        if (!m_xmlReader.name().startsWith(m_rootName, Qt::CaseSensitive))
            m_xmlReader.raiseError(ERR_INVALID_FORMAT);
        else
            readPatientChart();
    }
    // An empty document also gives false, because the reader reports a premature end as an error.
    return !m_xmlReader.hasError();
}

bool CPatientChartReader::isStartOf(const QString& element) const
{
    return m_xmlReader.isStartElement() && m_xmlReader.name() == element;
}

QString CPatientChartReader::text(const QXmlStreamAttributes& attributes, const QString& name)
{
    return attributes.value(name).toString();
}

float CPatientChartReader::number(const QXmlStreamAttributes& attributes, const QString& name)
{
    // NaN, infinity and values beyond any page read as a malformed number does.
    constexpr float kMaxNumber = 1e7f;
    bool ok = false;
    const float value = attributes.value(name).toFloat(&ok);
    // "12.5" gives 12.5 and "1e7" just passes, while "2e7", "nan", "12mm" and a missing attribute
    // give 0. Callers cannot tell that 0 from a written one.
    return ok && std::isfinite(value) && std::abs(value) <= kMaxNumber ? value : 0.0f;
}

int CPatientChartReader::integer(const QXmlStreamAttributes& attributes, const QString& name)
{
    bool ok = false;
    // Base 10 is fixed, so "010" is 10, while "0x10", "1.5" and a missing attribute give 0.
    const int value = attributes.value(name).toInt(&ok, 10);
    return ok ? value : 0;
}

void CPatientChartReader::readPatientChart()
{
    LOGSINK_ASSERT_MSG(m_pPatientChartInfo, "m_pPatientChartInfo");
    LOGSINK_ASSERT_MSG(m_xmlReader.isStartElement(), "m_xmlReader.isStartElement()");
    if (!m_pPatientChartInfo)
        return;
    // Attributes belong to the current start tag, so they must be read before the loop moves on to
    // the first child. The call is virtual, which lets a subclass add its own.
    readChartAttributes();
    // Sections may come in any order. The loop ends at the root's end tag, so each handler must
    // consume its whole element; if one stopped early, its children would be taken for sections or
    // the loop would end too soon.
    while (m_xmlReader.readNextStartElement()) {
        // This refers to text held by the reader and goes stale once a handler advances it, so it
        // may only be used to pick the branch.
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_PAPERSETTING)
            readPaperSetting();
        else if (name == ELE_HEADER)
            readHeader();
        else if (name == ELE_FOOTER)
            readFooter();
        else if (name == ELE_PAGECONTENT)
            readPageContent();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CPatientChartReader::readChartAttributes()
{
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    m_pPatientChartInfo->setName(text(attributes, ATT_NAME));
    m_pPatientChartInfo->setVersion(text(attributes, ATT_VERSION));
    m_pPatientChartInfo->setLocale(text(attributes, ATT_LOCALE));
}

void CPatientChartReader::readPaperSetting()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_PAPERSETTING), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_PAPERSETTING");
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    // A fresh record replaces the whole setting, so margins missing from the file become 0 and
    // nothing of an earlier setting remains.
    SChartPaperSetting paper;
    paper.paperSize = text(attributes, ATT_PAPERSIZE);
    paper.orientation = text(attributes, ATT_ORIENTATION);
    paper.marginTop = number(attributes, ATT_MARGINTOP);
    paper.marginLeft = number(attributes, ATT_MARGINLEFT);
    paper.marginBottom = number(attributes, ATT_MARGINBOTTOM);
    paper.marginRight = number(attributes, ATT_MARGINRIGHT);
    paper.headerHeight = number(attributes, ATT_HEADERHEIGHT);
    paper.footerHeight = number(attributes, ATT_FOOTERHEIGHT);
    m_pPatientChartInfo->setPaperSetting(paper);
    m_xmlReader.skipCurrentElement();
}

// Serves header, footer and page content alike, since it reads whichever element the reader stands
// on. It must run before the caller's child loop, and it overwrites all four strings, with an
// empty one where the attribute is missing.
void CPatientChartReader::readBandAttributes(QString* fontFamily, QString* fontSize, QString* horizontal,
                                             QString* vertical)
{
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    *fontFamily = text(attributes, ATT_FONTFAMILY);
    *fontSize = text(attributes, ATT_FONTSIZE);
    *horizontal = text(attributes, ATT_HALIGN);
    *vertical = text(attributes, ATT_VALIGN);
}

void CPatientChartReader::readHeader()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_HEADER), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_HEADER");
    SChartHeader* header = m_pPatientChartInfo->getHeader();
    readBandAttributes(&header->fontFamily, &header->fontSize, &header->horizontalAlignment,
                       &header->verticalAlignment);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_LABEL)
            header->labels.append(readLabel());
        // readLabel() does not advance the reader, so this skip finishes the label just read as
        // well as an unknown element. Without it the next readNextStartElement() would hit a
        // childless label's end tag, return false and lose the labels after it.
        m_xmlReader.skipCurrentElement();
    }
}

void CPatientChartReader::readFooter()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_FOOTER), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_FOOTER");
    SChartFooter* footer = m_pPatientChartInfo->getFooter();
    readBandAttributes(&footer->fontFamily, &footer->fontSize, &footer->horizontalAlignment,
                       &footer->verticalAlignment);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_LABEL)
            footer->labels.append(readLabel());
        else if (m_xmlReader.name() == ELE_LINE)
            readFooterLine();
        m_xmlReader.skipCurrentElement();
    }
}

void CPatientChartReader::readFooterLine()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_LINE), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_LINE");
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    SChartFooterLine line;
    line.lineStyle = integer(attributes, ATT_LINESTYLE);
    line.stroke = text(attributes, ATT_STROKE);
    line.strokeOpacity = number(attributes, ATT_STROKEOPACITY);
    line.strokeThickness = number(attributes, ATT_STROKETHICKNESS);
    line.x1 = number(attributes, ATT_X1);
    line.y1 = number(attributes, ATT_Y1);
    line.x2 = number(attributes, ATT_X2);
    line.y2 = number(attributes, ATT_Y2);
    // A footer holds one line, so a second Line element overwrites the first, whereas labels
    // accumulate.
    m_pPatientChartInfo->getFooter()->line = line;
}

SChartItemRecord CPatientChartReader::readLabel()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_LABEL), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_LABEL");
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    SChartItemRecord record;
    readBoundingBox(&record, attributes);
    readBoxProperty(&record, attributes);
    record.content = text(attributes, ATT_CONTENT);
    record.itemType = number(attributes, ATT_ITEMTYPE);
    record.align = text(attributes, ATT_ALIGN);
    record.fontSize = text(attributes, ATT_FONTSIZE);
    record.fontStyle = text(attributes, ATT_FONTSTYLE);
    record.fontColor = text(attributes, ATT_FONTCOLOR);
    record.textBackColor = text(attributes, ATT_TEXTBACKCOLOR);
    record.horizontalAlignment = text(attributes, ATT_HALIGN);
    return record;
}

void CPatientChartReader::readBoundingBox(SChartBox* pRect, const QXmlStreamAttributes& attributes)
{
    LOGSINK_ASSERT_MSG(pRect, "pRect");
    if (!pRect)
        return;
    pRect->left = number(attributes, ATT_LEFT);
    pRect->top = number(attributes, ATT_TOP);
    pRect->width = number(attributes, ATT_WIDTH);
    pRect->height = number(attributes, ATT_HEIGHT);
}

void CPatientChartReader::readBoxProperty(SChartBox* pRect, const QXmlStreamAttributes& attributes)
{
    LOGSINK_ASSERT_MSG(pRect, "pRect");
    if (!pRect)
        return;
    pRect->fill = text(attributes, ATT_FILL);
    pRect->stroke = text(attributes, ATT_STROKE);
    // A missing opacity or thickness reads as 0, not as opaque or some default width.
    pRect->fillOpacity = number(attributes, ATT_FILLOPACITY);
    pRect->strokeOpacity = number(attributes, ATT_STROKEOPACITY);
    pRect->strokeThickness = number(attributes, ATT_STROKETHICKNESS);
    pRect->lineStyle = integer(attributes, ATT_LINESTYLE);
}

void CPatientChartReader::readPageContent()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_PAGECONTENT),
                       "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_PAGECONTENT");
    // Page content is ignored here but still has to be consumed: otherwise the loop in
    // readPatientChart() would take its children for sections. An override has to finish on the
    // same end tag.
    m_xmlReader.skipCurrentElement();
}

} // namespace kalvora
