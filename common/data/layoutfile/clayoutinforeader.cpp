/*
 * Pulls a layout document through one QXmlStreamReader straight into the caller's model. read()
 * checks the root, readLayout() takes its attributes and walks its children, and readView() builds
 * a tile and appends it once complete. A handler leaves the stream at the end of its own element,
 * which lets the loop above go on with the next sibling. Errors stay in the stream: the loops then
 * end by themselves and read() turns the state into its result. A failed read can therefore leave
 * the model partly filled.
 */
#include "clayoutinforeader.h"

#include "layoutkeys.h"
#include "logsink.h"
#include "xmlnesting.h"
#include "translation.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>

namespace kalvora {

using namespace layoutkeys;

namespace {

// C-locale number; anything else, a missing attribute included, reads as 0.
float number(const QXmlStreamAttributes& attributes, const QString& name)
{
    bool ok = false;
    const float value = QLocale::c().toFloat(attributes.value(name).toString(), &ok);
    return ok ? value : 0.0f;
}

} // namespace

// The model is borrowed, not copied, so it has to outlive the reader.
CLayoutInfoReader::CLayoutInfoReader(CLayoutInfo* pLayoutInfo)
    : m_pLayoutInfo(pLayoutInfo)
{
}

bool CLayoutInfoReader::read(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pLayoutInfo);
    if (!pDevice || !m_pLayoutInfo)
        return false;
    if (!startXmlReader(m_xmlReader, pDevice, "Main", QStringLiteral("The layout")))
        return false;
    // Without a root element no message is raised here; the stream's own premature-end error makes
    // the result false.
    if (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_LAYOUT)
            readLayout();
        else
            m_xmlReader.raiseError(kalvora::msg("Invalid Kalvora Layout file format"));
    }
    return !m_xmlReader.error();
}

void CLayoutInfoReader::readLayout()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_LAYOUT);
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    // A missing attribute gives an empty string and replaces what the model held, whereas tiles
    // are added to the existing ones.
    m_pLayoutInfo->setName(attributes.value(ATTR_NAME).toString());
    m_pLayoutInfo->setVersion(attributes.value(ATTR_VERSION).toString());
    m_pLayoutInfo->setLocale(attributes.value(ATTR_LOCALE).toString());
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_VIEW)
            readView();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CLayoutInfoReader::readView()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_VIEW);
    SLayoutViewItem item;
    // Taken before the loop, since attributes() describes the current start element and the loop
    // moves the stream on.
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    item.setId(attributes.value(ATTR_ID).toString());
    item.setLeft(number(attributes, ATTR_LEFT));
    item.setTop(number(attributes, ATTR_TOP));
    item.setWidth(number(attributes, ATTR_WIDTH));
    item.setHeight(number(attributes, ATTR_HEIGHT));
    // With several "Modality" children the last one wins, as each overwrites the item's value.
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_MODALITY)
            readModality(&item);
        else
            m_xmlReader.skipCurrentElement();
    }
    if (!m_xmlReader.hasError()) // a tile broken off by an error is not one
        m_pLayoutInfo->appendItem(item);
}

void CLayoutInfoReader::readModality(SLayoutViewItem* pItem)
{
    LOGSINK_ASSERT(pItem);
    // A child element inside "Modality" is the reader's own error.
    const QString text = m_xmlReader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    // The text is consumed before this test, so the stream has passed the element even when there
    // is no item to fill.
    if (pItem)
        pItem->setModality(text);
}

} // namespace kalvora
