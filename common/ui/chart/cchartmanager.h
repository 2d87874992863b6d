#pragma once
// Owner of a chart document's pages and of everything that concerns the
// document as a whole: current page, interaction mode and cursor, zoom and
// fitting, the attributes of the selected item, the save question, rendering
// to images and printers, and page capture. Chart kinds derive from it and
// build their documents through the virtual hooks.

#include "chartattributes.h"
#include "cuifxmessagedialog.h"
#include "ichartcontext.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSizeF>

#include <functional>

class CChartItem;
class CChartPage;
class CChartView;
class QIODevice;
class QPainter;
class QPrinter;

namespace kalvora {
class CPatientChartInfo;
struct SChartPaperSetting;
} // namespace kalvora

class CChartManager : public QObject, public IChartContext
{
    Q_OBJECT
public:
    // Modal questions go through here, so that tests answer them without a
    // running dialog. Empty: the framework's message box.
    using FMessageBox = std::function<int(const QString& title, const QString& text, int iconType,
                                          const kalvora::MessageButtons& buttons, QWidget* parent)>;
    static void setMessageBoxHandler(FMessageBox handler);
    // Shows the image-select dialog in capture mode for a captured page file
    // while the file exists. Tests put another in its place; empty restores it.
    using FCaptureDialog = std::function<void(const QString& capturedFile, QWidget* parent)>;
    static void setCaptureDialog(FCaptureDialog dialog);

    explicit CChartManager(QObject* parent = nullptr);
    ~CChartManager() override;

    virtual bool newChart(int nType, QString strName);
    virtual bool openChart(QString strName);
    virtual void saveChart();
    virtual void createChart(int nType);
    virtual void loadChart(int nType);
    virtual void buildChart(int nType);
    virtual QString translateText(QString text);
    virtual CChartPage* createPage();
    virtual void updateLabels();
    virtual QString getPaperSize() const;
    virtual QString getOrientation() const;

    void setView(CChartView* view);
    CChartView* view() const;
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }

    CChartPage* getCurrentPage() const;
    void setCurrentPage(int index);
    int currentPageIndex() const { return m_currentPage; }
    int pageIndex(const CChartPage* page) const override;
    int pageCount() const override { return m_pages.size(); }
    CChartPage* page(int index) const { return m_pages.value(index); }

    EMode mode() const override { return m_mode; }
    void setMode(EMode mode);
    void resetMode() { setMode(EMode::eNone); }
    void setZoomMode(bool on);

    double zoom() const override;
    void setZoom(double scale);
    double requestedZoom() const { return m_zoom; }
    void fitPage();
    void fitWidth();
    void fitHeight();

    bool isGridVisible() const;
    void setGridVisible(bool visible);
    void setGridForNewPages(bool visible) { m_gridForNewPages = visible; }

    int chartType() const override { return m_chartType; }
    void setChartType(int type) { m_chartType = type; }
    QString chartName() const { return m_chartName; }
    // The stored chart the last newChart was asked for and could not read
    // (no pages then); empty otherwise.
    QString unreadChartName() const { return m_unreadChart; }
    void setAnonymize(bool anonymize) { m_anonymize = anonymize; }
    bool isAnonymized() const override { return m_anonymize; }
    void setDentalAgeText(const QString& text) { m_dentalAgeText = text; }
    QString dentalAgeText() const override { return m_dentalAgeText; }
    QDateTime createDate() const override { return m_createDate; }
    QDateTime modifiedDate() const override { return m_modifiedDate; }
    void setModifiedDate(const QDateTime& value) { m_modifiedDate = value; }
    bool isRendering() const override { return m_renderingOutput; }
    bool isRenderingImage() const override { return m_renderingImage; }

    void setTextAttribute(const SChartTextAttribute& attribute, bool isLabel);
    void setParaAttribute(const SChartParaAttribute& attribute, bool isLabel);
    void setBoxAttribute(const SChartBoxAttribute& attribute);
    SChartTextAttribute textAttribute() const { return m_textAttribute; }
    SChartParaAttribute paraAttribute() const { return m_paraAttribute; }
    SChartBoxAttribute boxAttribute() const { return m_boxAttribute; }

    bool askSaveChanges();
    void clearModified();

    static QSizeF pageSize(const QString& paperSize);
    QSizeF currentPaperSizeMm() const { return pageSize(getPaperSize()); }
    kalvora::SChartPaperSetting paperSetting() const;
    QRectF mmToPixels(const QRectF& rectMm) const;

    QPixmap renderPage(int index, QSize size, bool refreshLabels);
    bool renderPageToDevice(QIODevice* device, int index, QSize size, QString format, bool refreshLabels);
    bool captureChart();
    bool print(QPrinter* printer, QPainter* painter);
    // print with the shown page's grid (an editing aid) hidden, the painter ended.
    bool printWithoutGrid(QPrinter* printer);
    // Pages first (from 0) while below last, as print takes them from the
    // printer; QPrinter itself refuses a from-page above the to-page.
    bool printPages(QPrinter* printer, QPainter* painter, int first, int last);

    // Output and editing commands of the patient charts.
    // Every page into a PDF at 1200 dpi, without the grid; true when it was written.
    bool writeChartPdf(const QString& path);
    // Page 0 within 160 x 160 pixels in the given image format.
    bool saveThumbnail(const QString& path, const QString& format);
    bool isModified() const;
    void setAllPagesModified(bool modified);
    // On sets the mode; off returns to normal only from that same mode.
    void setFreeDrawMode(bool on) { toggleMode(EMode::eFreeDraw, on); }
    void setLineDrawMode(bool on) { toggleMode(EMode::eFigure1, on); }
    void setEllipseDrawMode(bool on) { toggleMode(EMode::eFigure2, on); }
    void setRectDrawMode(bool on) { toggleMode(EMode::eFigure3, on); }
    void setSelectedBoxBackground(const QColor& color);
    void setSelectedBoxLineColor(const QColor& color);
    void setSelectedBoxLineThickness(double thickness);
    void setSelectedBoxLineType(int style);
    void orderUp();
    void orderDown();
    // Hides, removes and deletes the item of the current page.
    bool removeItem(CChartItem* item);
    QRectF sceneRectToMillimetres(const QRectF& rect) const;

    kalvora::CPatientChartInfo* chartInfo() const { return m_chartInfo; }

public slots:
    virtual void slotItemDoubleClicked(CChartItem* pItem);
    virtual void slotItemContextMenu(CChartItem* pItem, QPoint pos);

signals:
    void signalModeChanged();
    void signalZoomChanged(double dScale);
    void signalTextAttrChanged(SChartTextAttribute sAttr, bool isLabel);
    void signalParaAttrChanged(SChartParaAttribute sAttr, bool isLabel);
    void signalBoxAttrChanged(SChartBoxAttribute sAttr);
    void signalChartSaved(QString strFilename);
    void signalCurrentPageChanged(int nCurrentPage, int nPageCount);
    void signalExportingToPDF(bool bPreparing);
    void signalModified();

protected:
    void toggleMode(EMode mode, bool on);
    CChartItem* firstSelectedItem() const;
    // The message box seam, with the framework's box as its default.
    static int messageBox(const QString& title, const QString& text, int iconType,
                          const kalvora::MessageButtons& buttons, QWidget* parent);
    // Appends a page made by the chart kind's createPage, set up from the
    // chart info; the manager answers the page's zoom, mode and attribute requests.
    void appendPage(CChartPage* page);
    void deletePages();
    void setChartInfo(kalvora::CPatientChartInfo* info) { m_chartInfo = info; }

    // Guarded: a view destroyed before its manager leaves no dangling pointer.
    QPointer<CChartView> m_view;
    int m_dpiX = 96;
    int m_dpiY = 96;
    double m_zoom = 1.0;
    bool m_gridForNewPages = false;
    EMode m_mode = EMode::eNone;
    QList<CChartPage*> m_pages;
    int m_currentPage = 0;
    bool m_textAttrIsLabel = false;
    bool m_paraAttrIsLabel = false;
    SChartTextAttribute m_textAttribute;
    SChartParaAttribute m_paraAttribute;
    SChartBoxAttribute m_boxAttribute;
    QString m_chartName;
    QString m_unreadChart;
    int m_chartType = -1;
    bool m_anonymize = false;
    QString m_dentalAgeText;
    QDateTime m_createDate;
    QDateTime m_modifiedDate;
    kalvora::CPatientChartInfo* m_chartInfo = nullptr;
    bool m_renderingOutput = false;
    bool m_renderingImage = false;
};
