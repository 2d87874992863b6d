/*
 * Writes the shared or the local settings as an indented XML document to a device the caller
 * supplies. Both public writers check their pointers, aim the one stream writer at the device and
 * hand over to writeDocument, which writes the root and lets the group's field table produce the
 * content.
 */
#include "csettingwriter.h"

#include "logsink.h"
#include "settings/csettingdata.h"
#include "settingfields.h"
#include "settingkeys.h"

#include <QIODevice>

namespace kalvora {

using namespace settingkeys;

namespace {

// Both documents carry the local document's version and locale on their root.
template <class G>
bool writeDocument(QXmlStreamWriter& writer, const QString& root, const CLocalSettingData& local, const G& group,
                   const QVector<settingfields::SField<G>>& rows)
{
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(root);
    writer.writeAttribute(ATTR_VERSION, local.getVersion());
    writer.writeAttribute(ATTR_LOCALE, local.getLocale());
    settingfields::writeFields(writer, group, rows);
    writer.writeEndElement();
    writer.writeEndDocument();
    // The writer remembers a failed device write, so one test at the end covers all the calls
    // above.
    return !writer.hasError();
}

} // namespace

CSettingWriter::CSettingWriter(CSettingData* pSettingData)
    : m_pSettingData(pSettingData)
{
    // Set once here; the formatting stays in force when setDevice changes the target.
    m_xmlWriter.setAutoFormatting(true);
    m_xmlWriter.setAutoFormattingIndent(4);
}

CSettingWriter::~CSettingWriter() = default;

QString CSettingWriter::boolToString(bool value)
{
    return settingfields::flagText(value);
}

bool CSettingWriter::writeSharingSetting(QIODevice* pDevice)
{
    LOGSINK_ASSERT(m_pSettingData);
    LOGSINK_ASSERT(pDevice);
    if (!m_pSettingData || !pDevice)
        return false;

    m_xmlWriter.setDevice(pDevice);
    return writeDocument(m_xmlWriter, ELE_SHARING_SETTING, m_pSettingData->refLocalSettingData(),
                         *m_pSettingData->getSharingSettingData(), settingfields::sharingSettingRows());
}

bool CSettingWriter::writeLocalSetting(QIODevice* pDevice)
{
    LOGSINK_ASSERT(m_pSettingData);
    LOGSINK_ASSERT(pDevice);
    if (!m_pSettingData || !pDevice)
        return false;

    const CLocalSettingData& local = m_pSettingData->refLocalSettingData();
    m_xmlWriter.setDevice(pDevice);
    // The local settings are passed twice: for the root's attributes and as the group to write.
    return writeDocument(m_xmlWriter, ELE_LOCAL_SETTING, local, local, settingfields::localSettingRows());
}

} // namespace kalvora
