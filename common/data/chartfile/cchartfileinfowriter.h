#pragma once
// Writer of the outer part of a patient chart file: the root with its name,
// version and locale, the paper setting, the header and the footer with its
// line and labels. The chart kinds derive from it, name the root and write
// their own page content.

#include "cpatientchartinfo.h"

#include <QString>
#include <QXmlStreamWriter>

class QIODevice;

namespace kalvora {

class CPatientChartWriter
{
public:
    explicit CPatientChartWriter(CPatientChartInfo* pInfo);
    virtual ~CPatientChartWriter();

    // Writes the whole file to an open device; false when the device or the
    // document is missing, or when the device refused the bytes.
    bool write(QIODevice* pDevice);

    // A whole number in the shortest general form (six significant digits),
    // anything else fixed with three decimals; a full stop as the point.
    QString formatNumber(float value) const;

protected:
    virtual void writePageContent();
    virtual void writeAttributes();

    void writePaperSetting();
    void writeHeader();
    void writeFooter();
    void writeFooterLine();
    void writeLabel(const SChartLabel* pLabel);
    void writeBoundingBox(const SChartBox* pRect);
    void writeBoxProperty(const SChartBox* pRect);
    void writeNumber(const QString& name, float value);

    QXmlStreamWriter m_xmlWriter;
    CPatientChartInfo* m_pPatientChart = nullptr;
    QString m_strRootName;
    int m_nPrecision = 3;
};

} // namespace kalvora
