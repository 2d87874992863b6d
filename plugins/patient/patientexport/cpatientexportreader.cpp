/*
 * Reads the package index by recursive descent over one shared stream reader. Each read method is
 * entered on its own start element and leaves at the matching end, so the caller's loop carries on
 * with the next sibling. Simple fields go through readField with the key list of the record being
 * filled, and finished records are copied into the data object given to the constructor. An error
 * raised at any depth ends all the loops, and read reports it once at the end.
 */
#include "cpatientexportreader.h"

#include "logsink.h"
#include "patientexportkeys.h"
#include "xmlnesting.h"

#include <QIODevice>

namespace kalvora {

const QString CPatientExportReader::ELE_PATIENT = QStringLiteral("Patient");
const QString CPatientExportReader::ELE_CHARTS = QStringLiteral("Charts");
const QString CPatientExportReader::ELE_CHART = QStringLiteral("Chart");
const QString CPatientExportReader::ELE_RECORDSETS = QStringLiteral("Recordsets");
const QString CPatientExportReader::ELE_RECORDSET = QStringLiteral("Recordset");

namespace {

const QString kDoctors = QStringLiteral("Doctors");
const QString kDoctor = QStringLiteral("Doctor");

} // namespace

CPatientExportReader::CPatientExportReader(CPatientExportData* pPatientExportData)
    : m_pPatientExportData(pPatientExportData)
{
}

// The data object is filled while parsing, so after a false return it may already hold the charts
// or recordsets read before the error. Records are also appended, not reset, so pass a fresh
// object for each read.
bool CPatientExportReader::read(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pPatientExportData);
    if (!pDevice || !m_pPatientExportData)
        return false;
    if (!startXmlReader(m_xmlReader, pDevice, "Patient", QStringLiteral("The patient export index")))
        return false;
    if (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == patientexport::elePatientInfo())
            readPatientInfo();
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Patient export file format"));
    }
    return !m_xmlReader.hasError();
}

void CPatientExportReader::readPatientInfo()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == patientexport::elePatientInfo());
    // The attributes belong to the current start element and must be fetched before the loop moves
    // the reader on. A missing one becomes empty text.
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    m_pPatientExportData->setName(attributes.value(QStringLiteral("Name")).toString());
    m_pPatientExportData->setVersion(attributes.value(QStringLiteral("Version")).toString());
    m_pPatientExportData->setLocale(attributes.value(QStringLiteral("Locale")).toString());
    // raiseError does not leave the loop itself; it makes the next readNextStartElement return
    // false, which ends this loop and those of the callers.
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_PATIENT)
            readPatient();
        else if (m_xmlReader.name() == ELE_CHARTS)
            readCharts();
        else if (m_xmlReader.name() == ELE_RECORDSETS)
            readRecordSets();
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Patient export format"));
    }
}

// False means that nothing was consumed, so the caller can still test the same element against
// other names. True means that the element was read up to its end tag.
bool CPatientExportReader::readField(CPatientExportItem& item, const QStringList& keys)
{
    // Copied to a QString because the reader's own name is tied to the current token, and
    // readElementText moves on from it.
    const QString name = m_xmlReader.name().toString();
    if (!keys.contains(name))
        return false;
    // Fails the whole read when the field contains a child element, since that is the default
    // behaviour of readElementText.
    const QString text = m_xmlReader.readElementText();
    // The key decides the stored type: for an integer key "12" gives 12 and empty text gives 0;
    // for a boolean key " TRUE " gives true, and anything but the word true gives false.
    if (patientexport::isIntKey(name))
        item.setValue(name, text.toInt(nullptr, 10));
    else if (patientexport::isBoolKey(name))
        item.setValue(name, text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    else
        item.setValue(name, text);
    return true;
}

void CPatientExportReader::readPatient()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_PATIENT);
    CPatientExportItem patient;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    // An absent attribute leaves its key unset, so contains() can tell it from one that is present
    // but empty.
    for (const QString& key : patientexport::patientAttributeKeys())
        if (attributes.hasAttribute(key))
            patient.setValue(key, attributes.value(key).toString());
    while (m_xmlReader.readNextStartElement()) {
        // After a successful readField the reader stands on an end tag, so the name tests below
        // must be skipped; otherwise a valid field would end in raiseError.
        if (readField(patient, patientexport::patientKeys()))
            continue;
        if (m_xmlReader.name() == kDoctors) {
            QStringList doctors;
            // Names are kept in file order, with empty and duplicate ones included. Unlike the
            // patient element around it, this list skips foreign elements.
            while (m_xmlReader.readNextStartElement()) {
                if (m_xmlReader.name() == kDoctor)
                    doctors << m_xmlReader.readElementText();
                else
                    m_xmlReader.skipCurrentElement();
            }
            patient.setDoctors(doctors);
        } else {
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Patient export readPatient"));
        }
    }
    // Replaces the stored patient, so with repeated patient elements the last one wins, whereas
    // charts and recordsets accumulate.
    m_pPatientExportData->setPatient(patient);
}

void CPatientExportReader::readCharts()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_CHARTS);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_CHART)
            readSingleChart();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CPatientExportReader::readSingleChart()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_CHART);
    CPatientExportItem chart;
    while (m_xmlReader.readNextStartElement()) {
        if (!readField(chart, patientexport::chartKeys()))
            m_xmlReader.skipCurrentElement();
    }
    // An empty chart element still adds a chart, one with no keys set.
    m_pPatientExportData->addChart(chart);
}

void CPatientExportReader::readRecordSets()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_RECORDSETS);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_RECORDSET)
            readSingleRecodeSet();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CPatientExportReader::readSingleRecodeSet()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == ELE_RECORDSET);
    CPatientExportRecordSet recordSet;
    while (m_xmlReader.readNextStartElement()) {
        if (readField(recordSet, patientexport::recordSetKeys()))
            continue;
        if (m_xmlReader.name() == CPatientExportRecordSet::ELE_IMAGES)
            readImages(recordSet);
        else
            m_xmlReader.skipCurrentElement();
    }
    // Added only once the loop is done, because the list stores a copy; images read later would
    // not reach it. Several Images elements in one recordset all add to the same local record.
    m_pPatientExportData->addRecordSet(recordSet);
}

void CPatientExportReader::readImages(CPatientExportRecordSet& recordSet)
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CPatientExportRecordSet::ELE_IMAGES);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == CPatientExportImage::ELE_IMAGE)
            recordSet.addImage(readSingleImage());
        else
            m_xmlReader.skipCurrentElement();
    }
}

CPatientExportImage CPatientExportReader::readSingleImage()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CPatientExportImage::ELE_IMAGE);
    CPatientExportImage image;
    // Modality is an attribute, so it is taken before the loop moves on. Unlike the patient's
    // attributes it is set even when absent, as empty text.
    image.setModality(m_xmlReader.attributes().value(QStringLiteral("Modality")).toString());
    while (m_xmlReader.readNextStartElement()) {
        if (readField(image, patientexport::imageKeys()))
            continue;
        if (m_xmlReader.name() == CPatientExportImage::ELE_VTOSTO)
            readVTOSTO(image);
        else
            m_xmlReader.skipCurrentElement();
    }
    return image;
}

void CPatientExportReader::readVTOSTO(CPatientExportImage& image)
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CPatientExportImage::ELE_VTOSTO);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == CPatientExportImage::ELE_DATA)
            image.addVTOSTO(readVTOSTOData());
        else
            m_xmlReader.skipCurrentElement();
    }
}

// Returns the entry by value for readVTOSTO to append; an empty Data element gives an entry with
// no keys set.
CPatientExportItem CPatientExportReader::readVTOSTOData()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CPatientExportImage::ELE_DATA);
    CPatientExportItem entry;
    while (m_xmlReader.readNextStartElement()) {
        if (!readField(entry, patientexport::vtostoKeys()))
            m_xmlReader.skipCurrentElement();
    }
    return entry;
}

} // namespace kalvora
