#pragma once
// The analyses of one analysis type in their stored order: shown or hidden,
// moved and stored in a new order, renamed (user-added ones), deleted, and
// edited in the three work tabs. Every change goes through the analysis data.

#include "editorworkspacesupport.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class CEditorWorkTabGuideline;
class CEditorWorkTabMeasure;
class CEditorWorkTabSimple;
class CUIProgressDialog;
class QGridLayout;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kalvora {
class CAnalysis;
class CAnalysisData;
}

class CEditorWorkspaceAnalysis : public QWidget
{
    Q_OBJECT
public:
    CEditorWorkspaceAnalysis(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent = nullptr);
    ~CEditorWorkspaceAnalysis() override;

    void setAnalysisType(const QString& type);
    void refreshList();
    void selectItem(const QString& label);
    bool checkName(const QString& name, bool rename);
    bool modifyItem();
    void deleteItem();
    bool isChanged() const { return m_bChanged; }
    // Set by the main window's copy-add.
    void setChanged() { m_bChanged = true; }

    QString analysisType() const { return m_strAnalysisType; }
    kalvora::CAnalysis* currentAnalysis() const { return m_pAnalysis; }

    // The form, for the main window and tests.
    QTableWidget* table() const { return m_pTable; }
    QPushButton* orderUpButton() const { return m_pBtnUp; }
    QPushButton* orderDownButton() const { return m_pBtnDown; }
    QPushButton* saveOrderButton() const { return m_pBtnSaveOrder; }
    QTabWidget* tabWidget() const { return m_pTabWidget; }
    CEditorWorkTabMeasure* measureTab() const { return m_pWorkTabMeasure; }
    CEditorWorkTabGuideline* guidelineTab() const { return m_pWorkTabGuideline; }
    CEditorWorkTabSimple* simpleTab() const { return m_pWorkTabSimple; }

signals:
    void signalFinishEdit();
    void signalSpecificEdit();

private slots:
    void slotListSelectionChanged();
    void slotSaveGuideline();
    void slotSaveMeasurement();
    void slotSetSepcificEdit(bool on);
    void slotCancel();
    void slotShowContextMenu(const QPoint& point);
    void slotRenameItem();
    void slotAnalysisUpdated();
    void slotCheckboxChecked();
    void slotAnalysisOrderUp();
    void slotAnalysisOrderDown();
    void slotSaveAnalysisOrder();
    void slotChagedTab(int index);

private:
    void buildForm();
    void setEditMode(bool on);
    void appendRow(const kalvora::CAnalysis* analysis);
    QWidget* makeCheckCell(int row, const QString& label, bool checked);
    void swapRows(int a, int b);
    void updateOrderButtons();
    void setOrderChanged(bool changed);
    void selectRow(int row);
    bool canEdit() const;
    void warn(const char* text);
    // The analysis as edited stored: when another workstation stored it since
    // it was shown, only the fields edited here go onto its record, asking
    // where both changed one; then the tabs show what is held.
    editorworkspace::EStoreOutcome storeAnalysis();
    // The current analysis as shown, the base of its next store.
    void openAnalysis(kalvora::CAnalysis* analysis);
    void showStoredAnalysis();

    QTableWidget* m_pTable = nullptr;
    // The creates whose answer was lost, under the list.
    CUnsettledStrip* m_pUnsettled = nullptr;
    QPushButton* m_pBtnUp = nullptr;
    QPushButton* m_pBtnDown = nullptr;
    QPushButton* m_pBtnSaveOrder = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    QGridLayout* m_pGridMeasurement = nullptr;
    QGridLayout* m_pGridGuideline = nullptr;
    QGridLayout* m_pGridSimple = nullptr;
    CEditorWorkTabMeasure* m_pWorkTabMeasure = nullptr;
    CEditorWorkTabGuideline* m_pWorkTabGuideline = nullptr;
    CEditorWorkTabSimple* m_pWorkTabSimple = nullptr;

    kalvora::CAnalysisData* m_pAnalysisData = nullptr;
    QString m_strAnalysisType;
    kalvora::CAnalysis* m_pAnalysis = nullptr;
    kalvora::CAnalysis m_opened {nullptr};
    bool m_bChanged = false;
    quint8 m_nEditMode = 0;
    CUIProgressDialog* m_pProgressDialog = nullptr;
    bool m_bOrderChanged = false;
};
