#pragma once
// Turns a loaded analysis chart template and the results of its source into
// the chart items of the manager's pages: header and footer blocks, then the
// measurement tables with their result graphs and the recordset image.
// Everything is placed in millimetres relative to the origin of its block.

#include "cchartmaker.h"
#include "canalysischartinfo.h"
#include "ianalysischartsource.h"
#include "smeasurementvalue.h"

class CChartItemBox;
class CChartItemGraph;
class CChartItemImageBox;
class CChartItemLabel;
class CChartItemLineDraw;
class QGraphicsProxyWidget;

namespace kalvora {

class CAnalysis;

class CAnalysisChartMaker : public CChartMaker
{
    Q_OBJECT
public:
    CAnalysisChartMaker(CChartManager* manager, const IAnalysisChartSource* source);

    void makeChart(CAnalysisChartInfo* info);
    void addContinuationPage(CAnalysisChartInfo* info);

    CChartItemLabel* addLabel(const SChartCanvasRecord& element);
    CChartItemLabel* addTextLabel(int itemType, double x, double y, double width, double height, const QString& content,
                                  const QString& hAlign, const QString& fontSize, const QString& fontStyle);
    void drawGroupTitle(const SChartCanvasRecord& element, const QString& title, int* row);
    CChartItemLabel* drawColumnHeader(const SChartCanvasRecord& element, const QString& text, int row,
                                      const QString& colour, const QString& fontStyle);
    CChartItemLineDraw* addLine(const SChartFooterLine& line);
    CChartItemLineDraw* drawLine(double x1, double y1, double x2, double y2, double width, const QString& colour,
                                 int lineStyle, double opacity);
    // The analysis picture below the tables that end at row (mm), or on a page of its own.
    CChartItemImageBox* addImageBox(CAnalysisChartInfo* info, int row);
    CChartItemGraph* addGraphItem(const SChartCanvasRecord& element, const QList<SMeasurementValueList>& rows);
    void placeBoxItem(const SChartCanvasRecord& element, ::CChartItemBox* item);

    QGraphicsProxyWidget* addCheckBox(double x, double y, const QString& text, bool checked, int pointSize,
                                      bool enabled);

    // Model (cast) analyses: the tooth tables and arch length per arch, then
    // on a second page the Bolton, Howes, Seldon and Carey analyses.
    void drawModelAnalyses(CAnalysisChartInfo* info);
    void drawToothTableLeft(const SChartPageContent* page, const QString& arch, int* row);
    void drawToothTableRight(const SChartPageContent* page, const QString& arch, int* row);
    void drawArchLengthTable(const SChartPageContent* page, const QString& arch, int* row);
    void drawBoltonAnalysis(const SChartPageContent* page, int* row);
    void drawOverallRatio(const SChartPageContent* page, int* row);
    void drawAnteriorRatio(const SChartPageContent* page, int* row);
    void drawHowesAnalysis(const SChartPageContent* page, int* row);
    void drawSeldonsAnalysis(const SChartPageContent* page, int* row);
    void drawCareysAnalysis(const SChartPageContent* page, int* row);
    // A model value scaled by the image scale, clamped at 0 and rounded to two decimals.
    float prepareModelValue(float raw) const;

    void drawMeasurementTables(CAnalysisChartInfo* info);
    struct SMeasurementColumns;
    void findMeasurementColumns(const SChartPageContent& content, SMeasurementColumns* columns) const;
    void fitMeasurementColumns(const CAnalysis& analysis, const QStringList& titles, SMeasurementColumns* columns) const;
    int drawMeasurementHeaders(const SMeasurementColumns& columns, const QStringList& titles, int row);
    void drawMeasurementCells(const SMeasurementColumns& columns, const QString& name, const SMeasurementValueList& values,
                              int titleCount, int y);
    CChartItemLabel* drawValueCell(const SChartCanvasRecord& element, const SMeasurementValue& record);
    bool breakPageIfNeeded(CAnalysisChartInfo* info, SChartCanvasRecord& graph, QList<SMeasurementValueList>& pendingRows,
                           bool graphFound, int* row, int needed);

    QString underColor() const { return m_underColor; }
    QString meanColor() const { return m_meanColor; }
    QString overColor() const { return m_overColor; }
    QString fontSizeText() const { return m_fontSizeText; }
    float scale() const { return m_scale; }

private:
    void drawToothTable(const SChartPageContent* page, const QString& arch, QChar side, int* row);
    void drawRatioBlock(const SChartPageContent* page, bool overall, int* row);
    void drawVerdicts(int x0, int y, const char* const texts[3], const bool checks[3], bool present);
    QString modelLabelSize() const { return QString::number(m_fontSize); }
    void drawLabelBlock(const QVector<SChartItemRecord>& labels, const QString& fontFamily, const QString& fontSize,
                        const QString& hAlign, const QString& vAlign);
    void alignCaption(int type, CChartItemLabel* caption, CChartItemLabel* value);
    void drawFooter(CAnalysisChartInfo* info);
    void setContentOrigin(CAnalysisChartInfo* info, double headerHeight);
    void drawPageContent(CAnalysisChartInfo* info);
    void applyContentDefaults(CAnalysisChartInfo* info);
    QPointF mapPoint(double x, double y) const;
    double pointSize(const QString& fontSize) const;
    // The width in millimetres a one-line text takes in the cells' font.
    double textWidthMm(const QString& text, const QString& fontSize, const QString& fontStyle) const;
    const IAnalysisChartSource* source() const { return m_source; }

    const IAnalysisChartSource* m_source = nullptr;
    int m_fontSize = 0;
    int m_hAlign = 1;
    int m_vAlign = 32;
    double m_originY = 0;
    double m_originX = 0;
    int m_itemState = 0;
    QString m_underColor = QStringLiteral("#0000ff");
    QString m_meanColor = QStringLiteral("#008000");
    QString m_overColor = QStringLiteral("#ff0000");
    QString m_fontSizeText = QStringLiteral("9");
    float m_scale = 1.0f;
};

} // namespace kalvora
