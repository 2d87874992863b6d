#pragma once
// The patient charts on the chart framework: the manager that knows the two
// chart kinds (0 treatment, 1 history), keeps one template document of each,
// loads, saves and starts charts, inserts the items of a treatment chart,
// runs the item menus and applies text formatting; the page on which the user
// draws annotations with the mouse; and the view.

#include "cchartmanager.h"
#include "cchartpage.h"
#include "cchartview.h"
#include "ckeptchart.h"

#include <QPainterPath>
#include <QPointF>

#include <functional>

class CChartItemEllipseDraw;
class CChartItemFreeDraw;
class CChartItemImageBox;
class CChartItemLabel;
class CChartItemLineDraw;
class CChartItemRectDraw;
class CChartItemTextBox;
class CChartItemToothCode;
class CChartItemTreatmentCategory;
class QPrinter;

namespace kalvora {
class CHistoryInfo;
class CTreatmentInfo;
} // namespace kalvora

class CPatientChartManager;

class CPatientChartView : public CChartView
{
    Q_OBJECT
public:
    CPatientChartView(CChartManager* manager, QWidget* parent = nullptr);
    ~CPatientChartView() override;
};

class CPatientChartPage : public CChartPage
{
    Q_OBJECT
public:
    static constexpr double kNoPoint = -99999.0;

    CPatientChartPage(IChartContext* context, QObject* parent);

    CChartItemImageBox* insertImageBox();
    CChartItemLabel* insertLabel();
    CChartItemTextBox* insertTextBox();
    CChartItemToothCode* insertToothCode();
    CChartItemTreatmentCategory* insertTreatmentCategory();
    // Where a new item of the kind goes: below everything but the footer.
    QRectF insertionRect(int kind) const;
    // A point on a signature block dates the block; true when it lies on one.
    bool stampSignatureDate(const QPointF& point);
    QPointF clampToPage(const QPointF& point) const;
    // The drawing under way of the mode is taken off the page.
    void cancelDrawing(IChartContext::EMode mode);
    QGraphicsItem* drawingInProgress() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    double mmX(double mm) const;
    double mmY(double mm) const;
    void placeNewItem(QGraphicsItem* item, CChartItem* chartItem, int kind, const QSizeF& minimum);
    void forgetDrawing();

    QPointF m_ptDrawStart {kNoPoint, kNoPoint};
    CChartItemFreeDraw* m_pFreeDrawItem = nullptr;
    // The stroke under way in scene coordinates: the item cannot hold a lone press point.
    QPainterPath m_freeDrawPath;
    CChartItemLineDraw* m_pLineItem = nullptr;
    CChartItemEllipseDraw* m_pEllipseItem = nullptr;
    CChartItemRectDraw* m_pRectItem = nullptr;
};

class CPatientChartManager : public CChartManager
{
    Q_OBJECT
public:
    enum EKind { eTreatment = 0, eHistory = 1 };

    // Seams of the modal dialogs that tests answer without running them.
    // Empty: the real dialog.
    using FPrintDialog = std::function<bool(QPrinter* printer, QWidget* parent)>;
    static void setPrintDialog(FPrintDialog dialog);
    using FSaveFileDialog = std::function<QString(QWidget* parent, const QString& caption, const QString& proposal,
                                                  const QString& filter)>;
    static void setSaveFileDialog(FSaveFileDialog dialog);

    explicit CPatientChartManager(QObject* parent = nullptr);
    ~CPatientChartManager() override;

    // Sets the kind, prepares its template and starts the chart (a stored
    // one for a name, else a new one); false when the user kept the old one.
    bool newChart(int nType, QString strName) override;
    // A stored chart of the current kind.
    bool openChart(QString strName) override;
    // The window made anew from the chart `name` as stored (the server's copy,
    // or the one kept unsent here), on `page`, nothing modified: what every
    // answer of a save (kept the other's, replaced, merged) shows. False, the
    // pages left as they are, when it cannot be read.
    bool showStoredChart(const QString& name, int page);
    // Stores the chart: a new one as the items give it, a stored one with only
    // what changed written into the file as read. A stored chart that did not
    // change is not sent again.
    void saveChart() override;
    // A new chart from the kind's template.
    void createChart(int nType) override;
    // Reads and translates the kind's template once and makes it current.
    void loadChart(int nType) override;
    // Translates the fixed texts of the kind's template.
    void buildChart(int nType) override;
    CChartPage* createPage() override;

    bool insertImageBox();
    CChartItemLabel* insertLabel();
    CChartItemTextBox* insertTextBox();
    void insertToothCode();
    void insertTreatmentCategory();
    bool editImageBox(CChartItem* item);
    bool editLabel(CChartItem* item, bool existing);
    bool editToothCode(CChartItem* item);
    bool editTreatmentCategory(CChartItem* item);
    void deleteSelectedItem();
    void cancelDrawing();

    void setTextAlignment(int alignment);
    void setTextBackgroundColor(const QColor& color);
    void setTextForegroundColor(const QColor& color);
    void setTextBold(bool on);
    void setTextItalic(bool on);
    void setTextUnderline(bool on);
    void setTextStrikeOut(bool on);
    void setTextFontFamily(const QString& family);
    void setTextFontSize(double size);
    void changeTextIndent(bool increase);
    void setTextLineSpacing(double factor);
    void setTextListFormat(int style, const QString& prefix, const QString& suffix);

    // Output of the whole chart, anonymised where the privacy policy asks.
    void printChart();
    void exportChartToPdf();

    kalvora::CTreatmentInfo* treatmentInfo() const { return m_pTreatmentInfo; }
    kalvora::CHistoryInfo* historyInfo() const { return m_pHistoryInfo; }
    void setChartTimes(const QDateTime& created, const QDateTime& updated);

public slots:
    void slotItemDoubleClicked(CChartItem* pItem) override;
    void slotItemContextMenu(CChartItem* pItem, QPoint pos) override;

private:
    CPatientChartPage* currentPatientPage() const;
    CChartItemTextBox* selectedTextBox();
    void removeFromPage(CChartItem* item);
    // Step 2 of the output flows: false when the user cancelled the question.
    bool chooseAnonymize(bool printSwitch);
    void resetAnonymize();
    void beginBusy();
    void endBusy();

    kalvora::CTreatmentInfo* m_pTreatmentInfo = nullptr;
    kalvora::CHistoryInfo* m_pHistoryInfo = nullptr;
    bool m_bPrepared = false;
    // The chart file as read or last stored; empty for a chart never stored.
    kalvora::CKeptChart m_kept;
    // The server copy the pages were opened from or last stored as (a digest).
    QByteArray m_base;
    // Kept unsent by this window's last save: the outbox may have sent it since.
    bool m_sentByOutbox = false;
    // This window's name for the new chart in hand, carried on each send.
    QString m_attempt;
};
