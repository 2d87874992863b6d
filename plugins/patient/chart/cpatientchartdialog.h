/*
 * Declares a dialog that owns one chart manager by value and surrounds it with two parallel sets
 * of widgets, one per chart kind. Kind 0 means treatment and a non-zero kind means history, and
 * the accessors that take a kind follow this rule. User actions come in through the tool bar
 * callback and the slots, while the private methods build the window and keep the list of chart
 * entries. The widgets are held as plain pointers that start out null, so an accessor can return
 * null before its widget has been created.
 */
#pragma once
// The editor window of the selected patient's charts: treatment charts and
// the history chart on two tabs, the stored charts as thumbnails by date, and
// the tool bar and control items that drive the chart manager.

#include "chartattributes.h"
#include "cpatientchartmanager.h"
#include "cpatientcharttoolbar.h"
#include "cuifxdialogbase.h"
#include "schartinfo.h"

#include <QComboBox>
#include <QHash>
#include <QKeySequence>
#include <QVector>

// Pointers are enough for these types here, so forward declarations do; code that calls into them
// needs their own headers.
class CChartThumbnailWidget;
class CControlitemBoxProperty;
class CControlitemChartFont;
class CControlitemParagraph;
class QTabWidget;
class QTreeWidgetItem;

namespace kalvora {
// Declared inside its namespace on purpose: the same line outside it would introduce a different
// type, and m_shortcut would no longer match.
class CShortcut;
}

// The dialog base must stay first in the list, because Qt's moc expects the QObject-derived class
// before other bases such as the event handler interface.
class CPatientChartDialog : public CUIFXDialogBase, public CPatientChartToolBar::IEventHandler
{
    Q_OBJECT
public:
    CPatientChartDialog(const QString& chartFileName, int chartKind, QWidget* parent = nullptr);
    ~CPatientChartDialog() override;

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    // Points into the dialog itself, so the result must not be deleted and is valid no longer than
    // the dialog.
    CPatientChartManager* manager() { return &m_chartManager; }
    CChartThumbnailWidget* thumbnailWidget() const { return m_thumbnailWidget; }
    QTabWidget* tabWidget() const { return m_tabWidget; }
    CPatientChartToolBar* toolBar(int kind) const { return kind == 0 ? m_treatmentToolBar : m_historyToolBar; }
    CPatientChartView* chartView(int kind) const { return kind == 0 ? m_treatmentView : m_historyView; }
    // One box panel serves both kinds and takes no kind, unlike the font and paragraph controls,
    // which exist once per kind.
    CControlitemBoxProperty* boxProperty() const { return m_boxProperty; }
    // Folding the kind to 0 or 1 keeps the index inside the two-element array, even for a kind
    // such as 5.
    CControlitemChartFont* chartFont(int kind) const { return m_chartFont[kind ? 1 : 0]; }
    CControlitemParagraph* paragraph(int kind) const { return m_paragraph[kind ? 1 : 0]; }
    int chartKind() const { return m_chartKind; }
    // A reference to the live list: copying it copies the pointers, not the SChartInfo records
    // behind them.
    const QVector<SChartInfo*>& chartInfos() const { return m_chartInfos; }

    bool openRequestedChart();
    void deleteChart(QTreeWidgetItem* item);

public slots:
    void slotAddNewChart();
    void slotSaveChart();
    void slotCapture();
    void slotPrint();
    void slotExportToPDF();
    void slotFitPage();
    void slotFitVertical();
    void slotFitHorizontal();
    void slotZoomMode(bool bChecked);
    void slotToolbarZoomChanged(double dScale);
    void slotNormal();
    void slotOrderUp();
    void slotOrderDown();
    void slotLabel();
    void slotTextBox();
    void slotImageBox();
    void slotToothCode();
    void slotTreatmentCategory();
    void slotFreeDraw(bool bEnable);
    void slotLineDraw(bool bEnable);
    void slotEllipseDraw(bool bEnable);
    void slotRectDraw(bool bEnable);
    void slotShowGrid(bool bEnable);
    void slotBoxBackground(QColor clrItem);
    void slotBoxLineColor(QColor clrItem);
    void slotBoxLineThickness(double dThick);
    void slotBoxLineType(int nType);
    void slotTextFontFamily(QString strFontFamily);
    void slotTextFontSize(double dSize);
    void slotTextBold(bool bSet);
    void slotTextItalic(bool bSet);
    void slotTextUnderline(bool bSet);
    void slotTextStrikeOut(bool bSet);
    void slotTextForegroundColor(QColor color);
    void slotTextBackgroundColor(QColor color);
    void slotTextAlignment(Qt::Alignment align);
    // Prefix and suffix default to null strings, so a caller that has only a style can leave them
    // out.
    void slotTextListFormat(int style, QString strNumberPrefix = QString(), QString strNumberSuffix = QString());
    void slotControlLineSpacing(double spacing);
    void slotControlDecrease();
    void slotControlIncrease();
    void slotTabIndexChanged(int nIndex);
    void slotManagerModeChanged();
    void slotViewZoomChanged(double dScale);
    void slotTextAttrChanged(SChartTextAttribute sAttr, bool isLabel);
    void slotParaAttrChanged(SChartParaAttribute sAttr, bool isLabel);
    void slotBoxAttrChanged(SChartBoxAttribute sAttr);
    void slotChartThumbnailSelectionChanged();
    void slotChartThumbnailContextMenuRequested(QPoint pt);
    void slotSelectionChanged(QList<CChartItem*> lstSelectedItems);
    void slotChartSaved(QString strFilename);
    void slotHandleShortCut(const QKeySequence& keyseq);
    void slotChartModified();

protected:
    void closeEvent(QCloseEvent* event) override;
    // By Qt's rule, returning true here stops the event before the watched object sees it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    QWidget* buildControlPanel(int kind);
    SChartInfo* findOrAddChartInfo(const QString& name);
    void loadChartList();
    // The chart lists read from the server this run, by patient.
    static QHash<QString, QVector<SChartInfo>>& lastChartLists();
    // The patient's charts kept unsent on this computer, added to the list.
    void addKeptCharts();
    void sendKeptCharts();
    void rebuildChartList();
    void refreshCurrentChartEntries();
    void selectChartEntry(const SChartInfo& entry);
    void removeEmptyGroupsAndSelectFirst();
    void uncheckGridButtons();
    void setKindControlsEnabled(bool enabled);
    static QImage placeholderThumbnail();

    // Members are destroyed before the base class deletes child widgets, so a view still parented
    // to the dialog outlives this manager and must not reach for it then.
    CPatientChartManager m_chartManager;
    CPatientChartView* m_treatmentView = nullptr;
    CPatientChartView* m_historyView = nullptr;
    CPatientChartToolBar* m_treatmentToolBar = nullptr;
    CPatientChartToolBar* m_historyToolBar = nullptr;
    CControlitemBoxProperty* m_boxProperty = nullptr;
    // Index 0 belongs to treatment and 1 to history, as the accessors above pick them.
    CControlitemChartFont* m_chartFont[2] = {nullptr, nullptr};
    CControlitemParagraph* m_paragraph[2] = {nullptr, nullptr};
    QString m_requestedChartName;
    CChartThumbnailWidget* m_thumbnailWidget = nullptr;
    int m_chartKind = 0;
    // The vector releases its pointers but not the records they point to, so removing an entry
    // does not free its SChartInfo.
    QVector<SChartInfo*> m_chartInfos;
    QString m_savedChartName;
    QTabWidget* m_tabWidget = nullptr;
    QWidget* m_toolBarHost[2] = {nullptr, nullptr};
    QWidget* m_chartHost[2] = {nullptr, nullptr};
    QWidget* m_controlHost[2] = {nullptr, nullptr};
    kalvora::CShortcut* m_shortcut = nullptr;
};
