/*
 * Writes a layout as an indented XML document: write() puts out the root with its attributes, and
 * writeItem() adds one element per tile in list order. Both share the stream writer, whose error
 * state is looked at once, at the end.
 */
#include "clayoutinfowriter.h"

#include "layoutkeys.h"
#include "logsink.h"
#include "realtext.h"

#include <QIODevice>

namespace kalvora {

using namespace layoutkeys;

namespace {

// The shortest text that reads back as the same value.
QString number(float value) { return shortestRealText(value); }

} // namespace

// The layout is borrowed and must stay alive until write() has returned.
CLayoutInfoWriter::CLayoutInfoWriter(const CLayoutInfo* pLayoutInfo)
    : m_pLayoutInfo(pLayoutInfo)
{
}

bool CLayoutInfoWriter::write(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pLayoutInfo);
    if (!pDevice || !m_pLayoutInfo)
        return false;
    m_xmlWriter.setAutoFormatting(true);
    m_xmlWriter.setAutoFormattingIndent(4);
    m_xmlWriter.setDevice(pDevice);
    m_xmlWriter.writeStartDocument(QStringLiteral("1.0"));
    m_xmlWriter.writeStartElement(ELE_LAYOUT);
    m_xmlWriter.writeAttribute(ATTR_NAME, m_pLayoutInfo->getName());
    m_xmlWriter.writeAttribute(ATTR_VERSION, m_pLayoutInfo->getVersion());
    m_xmlWriter.writeAttribute(ATTR_LOCALE, m_pLayoutInfo->getLocale());
    for (int i = 0; i < m_pLayoutInfo->getItemCount(); ++i) {
        // getItemAt() returns a copy; the named local keeps it alive while writeItem() uses its
        // address.
        const SLayoutViewItem item = m_pLayoutInfo->getItemAt(i);
        writeItem(&item);
    }
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeEndDocument();
    // The stream writer remembers a failed write, so this one test covers the calls above.
    return !m_xmlWriter.hasError();
}

void CLayoutInfoWriter::writeItem(const SLayoutViewItem* pItem)
{
    LOGSINK_ASSERT(pItem);
    if (!pItem)
        return;
    m_xmlWriter.writeStartElement(ELE_VIEW);
    m_xmlWriter.writeAttribute(ATTR_ID, pItem->getId());
    m_xmlWriter.writeAttribute(ATTR_LEFT, number(pItem->getLeft()));
    m_xmlWriter.writeAttribute(ATTR_TOP, number(pItem->getTop()));
    m_xmlWriter.writeAttribute(ATTR_WIDTH, number(pItem->getWidth()));
    m_xmlWriter.writeAttribute(ATTR_HEIGHT, number(pItem->getHeight()));
    const QString modality = pItem->getModality();
    // There are three cases: an empty modality writes no element, "None" writes an empty one, and
    // other names are written as text. The first two both read back as an empty modality.
    if (!modality.isEmpty())
        m_xmlWriter.writeTextElement(ELE_MODALITY, modality == QLatin1String("None") ? QString() : modality);
    m_xmlWriter.writeEndElement();
}

} // namespace kalvora
