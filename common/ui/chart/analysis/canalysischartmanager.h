#pragma once
// The analysis chart: loads the template of the chart type (downloading it
// when it is missing), runs the chart maker over the results the chart dialog
// hands in, and outputs the chart as PDF, page images, print or CSV.

#include "cchartmanager.h"
#include "ianalysischartsource.h"
#include "smeasurementvalue.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace kalvora {
class CAnalysisChartInfo;
class CModelAnalyzing;
} // namespace kalvora

// The analysed image printed at its physical size (only for printing).
struct SImagePrintSize
{
    bool realSize = false;
    double widthMm = 0;
    double heightMm = 0;
};

class CAnalysisChartManager : public CChartManager, public kalvora::IAnalysisChartSource
{
    Q_OBJECT
public:
    // Dialog seams: tests answer the file and print dialogs without running them.
    using FSaveFileDialog = std::function<QString(QWidget* parent, const QString& caption, const QString& proposal,
                                                  const QString& filter)>;
    static void setSaveFileDialog(FSaveFileDialog dialog);
    using FPrintDialog = std::function<bool(QPrinter* printer, QWidget* parent)>;
    static void setPrintDialog(FPrintDialog dialog);

    explicit CAnalysisChartManager(QObject* parent = nullptr);
    ~CAnalysisChartManager() override;

    void makeAnalysisChart(int nType, const QString& templateName, const QString& modality,
                           const QString& analysisName, const QList<kalvora::SMeasurementValueList>& values,
                           const QStringList& titles, const QString& recordsetImageFileName);
    void makeModelAnalysisChart(int nType, const QString& templateName, const QString& modality,
                                const QString& analysisName, const QList<kalvora::SMeasurementValueList>& values,
                                const QStringList& titles, kalvora::CModelAnalyzing* modelAnalysis);
    void runChartMaker();

    void loadChart(int nType) override;
    void buildChart(int nType) override;
    CChartPage* createPage() override;

    bool getMeasurementValues(const QString& name, QList<kalvora::SMeasurementValue>& out) const override;

    // Each returns true only when the output was written; the user has been told otherwise.
    bool exportChart(bool withChart, bool withImage, const QString& imageFileName);
    bool exportChartToDefaultFile(bool withChart, bool withImage, QString& filePath, const QString& imageFileName);
    bool exportChartToFile(bool withChart, bool withImage, const QString& filePath, const QString& imageFileName);
    bool printChart(bool withChart, bool withImage, const SImagePrintSize& size, const QString& imageFileName);
    bool exportToCSV();
    void updateChartImage(const QString& newFileName);
    // Draws the analysed image into the painter's viewport; false when nothing could be drawn.
    bool drawAnalysisImage(QPainter* painter, const QString& imageFileName, const SImagePrintSize& size);

    QString templateName() const { return m_templateName; }
    QString modality() const override { return m_modality; }
    QString analysisName() const override { return m_analysisName; }
    const QList<kalvora::SMeasurementValueList>& valueLists() const { return m_valueLists; }
    QStringList resultTitles() const override { return m_resultTitles; }
    QString recordsetImageFileName() const override { return m_recordsetImageFileName; }
    kalvora::CModelAnalyzing* modelAnalysis() const override { return m_modelAnalysis; }
    kalvora::CAnalysisChartInfo* analysisChartInfo() const { return m_analysisChartInfo.get(); }
    // The template folder: <app data>/Layouts/AnalysisChart.
    static QString templateFolder();
    // A template name stays inside its folder: no separator, "..", drive or absolute path.
    static bool isSafeTemplateName(const QString& name);

public slots:
    void slotItemDoubleClicked(CChartItem* pItem) override;
    void slotItemContextMenu(CChartItem* pItem, QPoint pos) override;

private:
    bool outputToFile(bool withChart, bool withImage, const QString& filePath, const QString& imageFileName);
    bool outputImages(bool withChart, const QString& filePath, const QString& imageFileName, QString* failure);
    bool outputPdf(bool withChart, const QString& filePath, const QString& imageFileName, QString* failure);
    void beginBusy();
    void endBusy();
    void resetAnonymize(bool refreshLabels);
    QString proposedFile(const QString& suffix) const;
    void rememberExportFolder(const QString& filePath);
    void showFailure(const QString& text);

    QString m_templateName;
    QString m_modality;
    QString m_analysisName;
    QList<kalvora::SMeasurementValueList> m_valueLists;
    QStringList m_resultTitles;
    QString m_recordsetImageFileName;
    kalvora::CModelAnalyzing* m_modelAnalysis = nullptr;
    QString m_reserved;
    std::unique_ptr<kalvora::CAnalysisChartInfo> m_analysisChartInfo;
};
