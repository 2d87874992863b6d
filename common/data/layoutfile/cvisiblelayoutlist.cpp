/*
 * Reads and writes the lists of layout names on offer, nested as root, viewer, then a default and
 * a custom group. The reader collects the names in two lists that keep growing if the same object
 * reads again, so a new reader is used for a new document. The writer holds its own copies of the
 * two lists and produces the same nesting; writeFile() wraps write() in a file that is replaced on
 * commit.
 */
#include "cvisiblelayoutlist.h"

#include "layoutkeys.h"
#include "logsink.h"
#include "xmlnesting.h"

#include <QCoreApplication>
#include "cdurablefile.h"
#include "translation.h"

namespace kalvora {

using namespace layoutkeys;

bool CVisibleLayoutListReader::read(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    if (!pDevice)
        return false;
    if (!startXmlReader(m_xmlReader, pDevice, "Main", QStringLiteral("The visible layout list")))
        return false;
    // A document without a root makes the first condition false; the stream's own error is then
    // caught by the test below.
    if (m_xmlReader.readNextStartElement() && m_xmlReader.name() != ELE_VISIBLELAYOUTLIST)
        m_xmlReader.raiseError(
            kalvora::msg("Invalid Kalvora VisibleLayoutList file format"));
    if (m_xmlReader.error())
        return false;
    if (!readVisibleLayoutList())
        return false;
    return !m_xmlReader.error();
}

bool CVisibleLayoutListReader::readVisibleLayoutList()
{
    // The viewer element must be the first child of the root. An element before it is not skipped
    // but makes the read fail, without an error being raised on the stream.
    if (!m_xmlReader.readNextStartElement() || m_xmlReader.name() != ELE_VIEWER)
        return false;
    // The two groups may come in either order and may repeat; their names are appended in document
    // order.
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_DEFAULT)
            readLayoutType(&m_defaultLayouts);
        else if (m_xmlReader.name() == ELE_CUSTOM)
            readLayoutType(&m_customLayouts);
        else
            m_xmlReader.skipCurrentElement();
    }
    return true;
}

void CVisibleLayoutListReader::readLayoutType(QStringList* pList)
{
    while (m_xmlReader.readNextStartElement()) {
        // A child element inside a name is an error here, while unknown siblings of the names are
        // skipped.
        if (m_xmlReader.name() == ELE_LAYOUT)
            pList->append(m_xmlReader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        else
            m_xmlReader.skipCurrentElement();
    }
}

CVisibleLayoutListWriter::CVisibleLayoutListWriter(const QStringList& defaultLayouts, const QStringList& customLayouts)
    : m_defaultLayouts(defaultLayouts)
    , m_customLayouts(customLayouts)
{
}

bool CVisibleLayoutListWriter::write(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    if (!pDevice)
        return false;
    m_xmlWriter.setAutoFormatting(true);
    m_xmlWriter.setAutoFormattingIndent(4);
    m_xmlWriter.setDevice(pDevice);
    m_xmlWriter.writeStartDocument(QStringLiteral("1.0"));
    m_xmlWriter.writeStartElement(ELE_VISIBLELAYOUTLIST);
    m_xmlWriter.writeStartElement(ELE_VIEWER);
    m_xmlWriter.writeStartElement(ELE_DEFAULT);
    // qAsConst keeps the range loop from detaching the list, which could copy it.
    for (const QString& name : qAsConst(m_defaultLayouts))
        writeItem(name);
    m_xmlWriter.writeEndElement();
    // Written even when the list is empty, so the document has both groups in any case.
    m_xmlWriter.writeStartElement(ELE_CUSTOM);
    for (const QString& name : qAsConst(m_customLayouts))
        writeItem(name);
    // The three end calls close the custom group, the viewer element and the root, in that order.
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeEndDocument();
    return !m_xmlWriter.hasError();
}

bool CVisibleLayoutListWriter::writeFile(const QString& path)
{
    kalvora::CDurableFile file(path);
    // The chain stops at the first failure, so commit() is not reached with a partly written
    // document. The folder has to exist already.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !write(&file) || !file.commit()) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

void CVisibleLayoutListWriter::writeItem(const QString& strLayout)
{
    // An empty name is reported but still written, as an empty element.
    LOGSINK_ASSERT(strLayout.length());
    m_xmlWriter.writeTextElement(ELE_LAYOUT, strLayout);
}

} // namespace kalvora
