#pragma once
// Writes "patientExport.xml" from a package record: no XML declaration, root
// "PatientInfo" with "Name", "Version" and "Locale", then the patient, the
// charts and the recordsets; every text element is written, also when empty.

#include <QXmlStreamWriter>

class QIODevice;

namespace kalvora {

class CPatientExportData;
class CPatientExportImage;
class CPatientExportRecordSet;

class CPatientExportWriter
{
public:
    explicit CPatientExportWriter(const CPatientExportData* pPatientExportData);

    // Writes the whole index to an open, writable device. False when the
    // device or the record is missing or the device refused the text.
    bool write(QIODevice* pDevice);

private:
    void writePatient();
    void writeCharts();
    void writeRecordSets();
    void writeImages(const CPatientExportRecordSet& recordSet);
    void writeVTOSTO(const CPatientExportImage& image);

    const CPatientExportData* m_pPatientExportData;
    QXmlStreamWriter m_xmlWriter;
};

} // namespace kalvora
