/*
 * Parses a setting document and puts its values into the shared or the local part of the settings
 * holder. Both ways of reading start with openDocument, which buffers the content, checks its size
 * and nesting and stops at the root element, whose name then decides what happens. The fields
 * themselves are filled from the tables in settingfields. After a shared document, a scale or
 * annotation line that is still unset is replaced by a default. A refused document leaves its
 * message in the stream reader.
 */
#include "csettingreader.h"

#include "logsink.h"
#include "settings/csettingdata.h"
#include "settingkeys.h"
#include "settingfields.h"
#include "translation.h"
#include "xmlnesting.h"

#include <QFile>
#include <QIODevice>

namespace kalvora {

using namespace settingkeys;

namespace {
// The scale of a new installation.
constexpr int kDefaultImageScale = 100;

// Free draw, line, rectangle and ellipse draw with the annotation line. The
// program offers thin, middle and thick lines only; a file without the line
// (older installations kept no Tools group) would make every stroke invisible,
// so what it lacks comes from a new installation's settings.
void mendAnnotationLine(CSharingSettingData::CGraphicProps* annotation)
{
    if (annotation->getLineStyle() != 0 && !annotation->getStroke().isEmpty())
        return;
    // The fallback pointer leads into this local object, so its values must be copied before the
    // function ends.
    CSettingData defaults(nullptr);
    defaults.setDefaultSharingSettings();
    const CSharingSettingData::CGraphicProps* fallback = defaults.getSharingSettingData()->getTools()->getAnnotation();
    Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                               QStringLiteral("The shared settings hold no annotation line; a new installation's is used"));
    // Each half is mended alone: a file with a stroke but no line style keeps its stroke.
    if (annotation->getLineStyle() == 0)
        annotation->setLineStyle(fallback->getLineStyle());
    if (annotation->getStroke().isEmpty())
        annotation->setStroke(fallback->getStroke());
}
} // namespace

CSettingReader::CSettingReader(CSettingData* pSettingData)
    : m_pSettingData(pSettingData)
{
}

CSettingReader::~CSettingReader() = default;

bool CSettingReader::openDocument(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pSettingData);
    if (!pDevice || !m_pSettingData)
        return false;
    // A buffer that is still open does not take new data, so a second read with the same object
    // needs this close.
    m_document.close();
    // Only a file has a name to give in the log; other devices get the general words.
    const auto* file = qobject_cast<const QFile*>(pDevice);
    const QString source = file ? file->fileName() : QStringLiteral("The setting document");
    QByteArray content;
    const bool fits = readBoundedDocument(pDevice, &content, "CommonModule", source);
    // The buffer is a member because the stream reader keeps pointing to it after this method
    // returns.
    m_document.setData(content);
    m_document.open(QIODevice::ReadOnly);
    m_xmlReader.setDevice(&m_document);
    if (!fits || !checkXmlNesting(m_document.data(), "CommonModule", source)) {
        // Raised after setDevice, which resets the reader and would wipe an earlier error.
        m_xmlReader.raiseError(msg("Invalid Kalvora Setting format"));
        return false;
    }
    return m_xmlReader.readNextStartElement();
}

bool CSettingReader::read(QIODevice* pDevice)
{
    if (!openDocument(pDevice))
        return false;

    // This only refers to the reader's own text, so it must be compared before readFields moves
    // the reader on.
    const QStringRef root = m_xmlReader.name();
    if (root == ELE_SHARING_SETTING) {
        CSharingSettingData* sharing = m_pSettingData->getSharingSettingData();
        const QXmlStreamAttributes attributes = m_xmlReader.attributes();
        // An absent attribute gives an empty string, so version and locale are overwritten even
        // when the root lacks them.
        sharing->setVersion(attributes.value(ATTR_VERSION).toString());
        sharing->setLocale(attributes.value(ATTR_LOCALE).toString());
        settingfields::readFields(m_xmlReader, *sharing, settingfields::sharingSettingRows());
        // Every length is multiplied by the scale: a file without one must not
        // turn them all into 0.
        CSharingSettingData::CEnvironment* environment = sharing->getEnvironment();
        if (environment->getImageScale() == 0) {
            Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                       QStringLiteral("The shared settings hold no image scale; 100 is used"));
            environment->setImageScale(kDefaultImageScale);
        }
        mendAnnotationLine(sharing->getTools()->getAnnotation());
    } else if (root == ELE_LOCAL_SETTING) {
        // Local settings are held twice: the working set is filled here, then copied over the
        // stored set so that both agree.
        CLocalSettingData* local = m_pSettingData->getLocalSettingData();
        const QXmlStreamAttributes attributes = m_xmlReader.attributes();
        local->setVersion(attributes.value(ATTR_VERSION).toString());
        local->setLocale(attributes.value(ATTR_LOCALE).toString());
        settingfields::readFields(m_xmlReader, *local, settingfields::localSettingRows());
        *m_pSettingData->getStoredLocalSettingData() = *local;
    } else {
        m_xmlReader.raiseError(msg("Invalid Kalvora Setting format"));
        return false;
    }
    // Anything after the root must still be well-formed.
    while (!m_xmlReader.atEnd())
        m_xmlReader.readNext();
    // False does not undo anything: fields read before the error stay set.
    return !m_xmlReader.hasError();
}

bool CSettingReader::readAnalysisEditExpImpPath(QIODevice* pDevice)
{
    if (!openDocument(pDevice))
        return false;
    if (m_xmlReader.name() != ELE_LOCAL_SETTING) {
        m_xmlReader.raiseError(
            msg("Invalid Kalvora Local Setting format"));
        return false;
    }
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() != ELE_SELECTED_PATH) {
            // Without the skip the next call would step into this element's children and take them
            // for its siblings.
            m_xmlReader.skipCurrentElement();
            continue;
        }
        while (m_xmlReader.readNextStartElement()) {
            if (m_xmlReader.name() == ELE_LAST_SELECTED_ANALYSIS_EDIT_PATH) {
                // A child element inside the path raises an error, so a partly read path is not
                // stored.
                const QString path = m_xmlReader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (!m_xmlReader.hasError()) {
                    // Both sets get the new folder and keep their other values, so unsaved changes
                    // in the working set are not lost.
                    m_pSettingData->getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath(path);
                    m_pSettingData->getStoredLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath(
                        path);
                }
                // Returns at once, so unlike read this does not notice malformed text further on.
                return !m_xmlReader.hasError();
            }
            m_xmlReader.skipCurrentElement();
        }
        break;
    }
    // A document without the folder is still a success and leaves the setting as it was.
    return !m_xmlReader.hasError();
}

} // namespace kalvora
