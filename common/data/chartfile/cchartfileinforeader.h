#pragma once
// Reader of chart files: the root with its name, version and locale, the paper
// setting, the header and footer bands with their labels. The chart kinds
// derive from it, name their root and read their own page content.
//
// <AnalysisChart Name=".." Version=".." Locale=".." Modality="..">
//   <PaperSetting PaperSize="A4" Orientation="Portrait" MarginTop=".." .../>
//   <Header FontFamily=".." FontSize=".." ...><Label .../></Header>
//   <Footer ...><Line X1=".." .../><Label .../></Footer>
//   <PageContent ...><Label .../><Canvas Name=".." .../></PageContent>
// </AnalysisChart>

#include "cpatientchartinfo.h"

#include <QString>
#include <QXmlStreamReader>

class QIODevice;

namespace kalvora {

class CPatientChartReader
{
public:
    static const QString ELE_PAPERSETTING;
    static const QString ELE_HEADER;
    static const QString ELE_FOOTER;
    static const QString ELE_LINE;
    static const QString ELE_LABEL;
    static const QString ELE_PAGECONTENT;
    static const QString ELE_CANVAS;
    static const QString ELE_TREATMENTCHART;
    static const QString ELE_HISTORYCHART;
    static const QString ELE_ANALYSISCHART;
    // The message of a document whose root is not the expected chart kind.
    static const QString ERR_INVALID_FORMAT;

    explicit CPatientChartReader(CPatientChartInfo* pInfo);
    virtual ~CPatientChartReader();

    // Reads one chart file from an open device into the bound info; true when
    // the XML reader has no error at the end. Labels of a second read are
    // appended to those of the first.
    bool read(QIODevice* pDevice);
    QString errorString() const { return m_xmlReader.errorString(); }

protected:
    virtual void readPageContent();
    virtual void readChartAttributes();

    void readPatientChart();
    void readPaperSetting();
    void readHeader();
    void readFooter();
    void readFooterLine();
    SChartItemRecord readLabel();
    void readBoundingBox(SChartBox* pRect, const QXmlStreamAttributes& attributes);
    void readBoxProperty(SChartBox* pRect, const QXmlStreamAttributes& attributes);
    // The root attributes under the patient charts' name for them.
    void readAttributes() { readChartAttributes(); }
    void readBandAttributes(QString* fontFamily, QString* fontSize, QString* horizontal, QString* vertical);
    bool isStartOf(const QString& element) const;

    static QString text(const QXmlStreamAttributes& attributes, const QString& name);
    static float number(const QXmlStreamAttributes& attributes, const QString& name);
    static int integer(const QXmlStreamAttributes& attributes, const QString& name);

    QXmlStreamReader m_xmlReader;
    CPatientChartInfo* m_pPatientChartInfo = nullptr;
    QString m_rootName;
};

} // namespace kalvora
