#pragma once
// The document records of a chart file: paper, header and footer bands with
// their labels, and the page content of an analysis chart (labels and named
// canvases). Lengths are millimetres; a missing string attribute is read as
// empty and a missing or malformed number as 0.

#include <QString>
#include <QVector>

namespace kalvora {

// Chart kinds as the pages and managers number them.
enum EChartType { eTreatmentChart = 0, eHistoryChart = 1, eAnalysisChart = 2 };

struct SChartPaperSetting
{
    QString paperSize;
    QString orientation;
    float marginTop = 0;
    float marginLeft = 0;
    float marginBottom = 0;
    float marginRight = 0;
    float headerHeight = 0;
    float footerHeight = 0;
};

// The head of every box-shaped record: bounding box, fill and pen.
struct SChartBox
{
    // bounding box
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    // box property
    QString fill;
    float fillOpacity = 0;
    int lineStyle = 0;
    float strokeThickness = 0;
    QString stroke;
    float strokeOpacity = 0;
};

// One "Label" element; also the head of a canvas.
struct SChartItemRecord : SChartBox
{
    // text
    QString content;
    QString align;
    float itemType = 0;
    QString horizontalAlignment;
    QString fontSize;
    QString fontStyle;
    QString fontColor;
    QString textBackColor;
};

// One "Canvas" of an analysis chart page; font and back colour stay empty.
struct SChartCanvasRecord : SChartItemRecord
{
    QString name;
    bool showHeaderOnTop = false;
};

// A band of labels with its default text attributes (header or footer).
struct SChartHeader
{
    QString fontFamily;
    QString fontSize;
    QString horizontalAlignment;
    QString verticalAlignment;
    QVector<SChartItemRecord> labels;
};

struct SChartFooterLine
{
    int lineStyle = 0;
    QString stroke;
    float strokeOpacity = 0;
    float strokeThickness = 0;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

struct SChartFooter
{
    QString fontFamily;
    QString fontSize;
    QString horizontalAlignment;
    QString verticalAlignment;
    QVector<SChartItemRecord> labels;
    SChartFooterLine line;
};

struct SChartPageContent
{
    QString fontFamily;
    QString fontSize;
    QString horizontalAlignment;
    QString verticalAlignment;
    QVector<SChartItemRecord> labels;
    QVector<SChartCanvasRecord> canvases;

    // The first canvas named `name` (ignoring case) into `canvas`; false, and
    // `canvas` untouched, when there is none.
    bool findCanvas(const QString& name, SChartCanvasRecord& canvas) const;
};

// The names the patient charts use for the same records.
using SPaperSetting = SChartPaperSetting;
using SChartSection = SChartHeader;
using SFooterLine = SChartFooterLine;
using SChartLabel = SChartItemRecord;

// Font size of a template text in points: the first run of digits, times
// 2.83465 when the text ends in "mm"; 0 for a text without digits.
double chartFontPointSize(const QString& text);

class CPatientChartInfo
{
public:
    CPatientChartInfo() = default;
    virtual ~CPatientChartInfo();

    QString getName() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString getVersion() const { return m_version; }
    void setVersion(const QString& value) { m_version = value; }
    QString getLocale() const { return m_locale; }
    void setLocale(const QString& value) { m_locale = value; }

    SChartPaperSetting getPaperSetting() const { return m_paperSetting; }
    void setPaperSetting(const SChartPaperSetting& value) { m_paperSetting = value; }
    SChartHeader* getHeader() { return &m_header; }
    const SChartHeader* getHeader() const { return &m_header; }
    SChartFooter* getFooter() { return &m_footer; }
    const SChartFooter* getFooter() const { return &m_footer; }

private:
    QString m_name;
    QString m_version;
    QString m_locale;
    SChartPaperSetting m_paperSetting;
    SChartHeader m_header;
    SChartFooter m_footer;
};

} // namespace kalvora
