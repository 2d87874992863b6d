#pragma once
// Reads "patientExport.xml" into a package record. A declaration is
// accepted; the top-level elements may come in any order and repeat (charts
// and recordsets append). Unknown elements under the root or inside the
// patient fail the read; elsewhere they are skipped.

#include "cpatientexportdata.h"

#include <QXmlStreamReader>

class QIODevice;

namespace kalvora {

class CPatientExportReader
{
public:
    static const QString ELE_PATIENT;
    static const QString ELE_CHARTS;
    static const QString ELE_CHART;
    static const QString ELE_RECORDSETS;
    static const QString ELE_RECORDSET;

    explicit CPatientExportReader(CPatientExportData* pPatientExportData);

    // True when the stream reader reports no error.
    bool read(QIODevice* pDevice);
    QString errorString() const { return m_xmlReader.errorString(); }

private:
    void readPatientInfo();
    void readPatient();
    void readCharts();
    void readSingleChart();
    void readRecordSets();
    void readSingleRecodeSet();
    void readImages(CPatientExportRecordSet& recordSet);
    CPatientExportImage readSingleImage();
    void readVTOSTO(CPatientExportImage& image);
    CPatientExportItem readVTOSTOData();
    // A known text element into the item, typed as its key; false for others.
    bool readField(CPatientExportItem& item, const QStringList& keys);

    CPatientExportData* m_pPatientExportData;
    QXmlStreamReader m_xmlReader;
};

} // namespace kalvora
