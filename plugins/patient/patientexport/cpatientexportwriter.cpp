/*
 * Writes the package record as nested XML in a fixed order, with each method opening and closing
 * its own element. The field names and their order come from the same key lists that the reader
 * uses, so a key added there is both written and read. Single writes are not checked: the stream
 * writer remembers a device failure, and write asks for it once at the end.
 */
#include "cpatientexportwriter.h"

#include "cpatientexportdata.h"
#include "logsink.h"
#include "patientexportkeys.h"

#include <QIODevice>

namespace kalvora {

namespace {

// The counterpart of the reader's readField. A key never set is written as "0", "false" or empty
// text, so after a round trip it exists in the map, and operator== then sees a difference from the
// original record.
QString valueText(const CPatientExportItem& item, const QString& key)
{
    if (patientexport::isIntKey(key))
        return QString::number(item.value(key).toInt());
    if (patientexport::isBoolKey(key))
        return item.value(key).toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return item.value(key).toString();
}

void writeFields(QXmlStreamWriter& writer, const CPatientExportItem& item, const QStringList& keys)
{
    for (const QString& key : keys)
        writer.writeTextElement(key, valueText(item, key));
}

} // namespace

CPatientExportWriter::CPatientExportWriter(const CPatientExportData* pPatientExportData)
    : m_pPatientExportData(pPatientExportData)
{
}

// After a failure the device may hold part of the document. The stream writer's error state is
// never reset, so use a new writer for another attempt.
bool CPatientExportWriter::write(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pPatientExportData);
    if (!pDevice || !m_pPatientExportData)
        return false;
    m_xmlWriter.setAutoFormatting(true);
    // A negative indent means tabs, here one per level.
    m_xmlWriter.setAutoFormattingIndent(-1);
    m_xmlWriter.setDevice(pDevice);

    m_xmlWriter.writeStartElement(patientexport::elePatientInfo());
    m_xmlWriter.writeAttribute(QStringLiteral("Name"), m_pPatientExportData->getName());
    m_xmlWriter.writeAttribute(QStringLiteral("Version"), m_pPatientExportData->getVersion());
    m_xmlWriter.writeAttribute(QStringLiteral("Locale"), m_pPatientExportData->getLocale());
    writePatient();
    writeCharts();
    writeRecordSets();
    m_xmlWriter.writeEndElement();
    // The stream writer notes a device that did not take the text.
    return !m_xmlWriter.hasError();
}

void CPatientExportWriter::writePatient()
{
    const CPatientExportItem patient = m_pPatientExportData->getPatient();
    const QStringList& keys = patientexport::patientKeys();
    // Doctors has to follow Race, so the key list is cut there: with Race at index 5, keys 0 to 5
    // come before Doctors and the rest after. Without Race the index is -1, the first part is
    // empty and the second holds all the keys, so none is lost.
    const int race = keys.indexOf(QStringLiteral("Race"));
    m_xmlWriter.writeStartElement(QStringLiteral("Patient"));
    // Attributes must be written before the first child element. Empty ones are left out, unlike
    // text elements, so the reader leaves their keys unset.
    for (const QString& key : patientexport::patientAttributeKeys())
        if (!patient.value(key).toString().isEmpty())
            m_xmlWriter.writeAttribute(key, patient.value(key).toString());
    writeFields(m_xmlWriter, patient, keys.mid(0, race + 1));
    m_xmlWriter.writeStartElement(QStringLiteral("Doctors"));
    for (const QString& doctor : patient.getDoctors())
        m_xmlWriter.writeTextElement(QStringLiteral("Doctor"), doctor);
    m_xmlWriter.writeEndElement();
    writeFields(m_xmlWriter, patient, keys.mid(race + 1));
    m_xmlWriter.writeEndElement();
}

void CPatientExportWriter::writeCharts()
{
    m_xmlWriter.writeStartElement(QStringLiteral("Charts"));
    for (const CPatientExportItem& chart : m_pPatientExportData->getCharts()) {
        m_xmlWriter.writeStartElement(QStringLiteral("Chart"));
        writeFields(m_xmlWriter, chart, patientexport::chartKeys());
        m_xmlWriter.writeEndElement();
    }
    m_xmlWriter.writeEndElement();
}

void CPatientExportWriter::writeRecordSets()
{
    m_xmlWriter.writeStartElement(QStringLiteral("Recordsets"));
    for (const CPatientExportRecordSet& recordSet : m_pPatientExportData->getRecordSets()) {
        m_xmlWriter.writeStartElement(QStringLiteral("Recordset"));
        writeFields(m_xmlWriter, recordSet, patientexport::recordSetKeys());
        writeImages(recordSet);
        m_xmlWriter.writeEndElement();
    }
    m_xmlWriter.writeEndElement();
}

void CPatientExportWriter::writeImages(const CPatientExportRecordSet& recordSet)
{
    // Written even when the recordset has no images, which gives an empty element that the reader
    // accepts.
    m_xmlWriter.writeStartElement(CPatientExportRecordSet::ELE_IMAGES);
    for (const CPatientExportImage& image : recordSet.getImages()) {
        m_xmlWriter.writeStartElement(CPatientExportImage::ELE_IMAGE);
        // Has to come directly after the start element, ahead of the fields; it is written even
        // when empty.
        m_xmlWriter.writeAttribute(QStringLiteral("Modality"), image.getModality());
        writeFields(m_xmlWriter, image, patientexport::imageKeys());
        writeVTOSTO(image);
        m_xmlWriter.writeEndElement();
    }
    m_xmlWriter.writeEndElement();
}

// Entries keep their list order, and an image without entries still gets the enclosing element.
void CPatientExportWriter::writeVTOSTO(const CPatientExportImage& image)
{
    m_xmlWriter.writeStartElement(CPatientExportImage::ELE_VTOSTO);
    for (const CPatientExportItem& entry : image.getVTOSTO()) {
        m_xmlWriter.writeStartElement(CPatientExportImage::ELE_DATA);
        writeFields(m_xmlWriter, entry, patientexport::vtostoKeys());
        m_xmlWriter.writeEndElement();
    }
    m_xmlWriter.writeEndElement();
}

} // namespace kalvora
