/*
 * Extends the shared chart reading with the modality attribute and with the labels and canvases of
 * the page content. The base read() drives the work: it checks the root name set in the
 * constructor, then calls the two overrides at the matching points. Both fill the same info object
 * as the base.
 */
#include "canalysischartinforeader.h"

#include "logsink.h"

namespace kalvora {

namespace {
const QString ATT_MODALITY = QStringLiteral("Modality");
const QString ATT_NAME = QStringLiteral("Name");
const QString ATT_SHOWHEADERONTOP = QStringLiteral("ShowHeaderOnTop");
} // namespace

CAnalysisChartReader::CAnalysisChartReader(CAnalysisChartInfo* pInfo)
    : CPatientChartReader(pInfo)
    , m_pAnalysisChartInfo(pInfo)
{
    m_rootName = ELE_ANALYSISCHART;
}

void CAnalysisChartReader::readChartAttributes()
{
    // readPatientChart() returns on a null info object before it gets to this call.
    m_pAnalysisChartInfo->setModality(text(m_xmlReader.attributes(), ATT_MODALITY));
    CPatientChartReader::readChartAttributes();
}

void CAnalysisChartReader::readPageContent()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_PAGECONTENT),
                       "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_PAGECONTENT");
    SChartPageContent* content = m_pAnalysisChartInfo->getPageContent();
    readBandAttributes(&content->fontFamily, &content->fontSize, &content->horizontalAlignment,
                       &content->verticalAlignment);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_LABEL)
            content->labels.append(readLabel());
        else if (m_xmlReader.name() == ELE_CANVAS)
            content->canvases.append(readCanvas());
        // readLabel() and readCanvas() read attributes only and leave the reader on the start tag.
        // Without this skip the next call would meet a childless element's own end tag and end the
        // loop after one item.
        m_xmlReader.skipCurrentElement();
    }
}

SChartCanvasRecord CAnalysisChartReader::readCanvas()
{
    LOGSINK_ASSERT_MSG(isStartOf(ELE_CANVAS), "m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_CANVAS");
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    SChartCanvasRecord record;
    readBoundingBox(&record, attributes);
    readBoxProperty(&record, attributes);
    record.content = text(attributes, QStringLiteral("Content"));
    record.itemType = number(attributes, QStringLiteral("ItemType"));
    record.align = text(attributes, QStringLiteral("Align"));
    record.fontSize = text(attributes, QStringLiteral("FontSize"));
    record.fontStyle = text(attributes, QStringLiteral("FontStyle"));
    record.horizontalAlignment = text(attributes, QStringLiteral("HorizontalAlignment"));
    record.name = text(attributes, ATT_NAME);
    // "True" and "TRUE" count as well; "1" or a missing attribute gives false.
    record.showHeaderOnTop = text(attributes, ATT_SHOWHEADERONTOP).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return record;
}

} // namespace kalvora
