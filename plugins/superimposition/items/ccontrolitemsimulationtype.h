/*
 * Declares a panel item whose state is the active tab, the current row of each list and the manual
 * adjustment flag. Its signals mostly say only that something changed, and the receiver then reads
 * the choice through the getters; the Pan & Rotate signal alone carries its new value.
 */
#pragma once
// The SIMULATION TYPE item: the tracings are superimposed on a guide-line
// definition (tab 0) or drawn with an analysis (tab 1); "Pan && Rotate"
// switches the manual adjustment, "Reset" undoes it.

#include "cuifxcontrolpanelitem.h"

#include <QPointer>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

class CControlitemSimulationType : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemSimulationType(QWidget* parent = nullptr);
    ~CControlitemSimulationType() override;

    QListWidgetItem* getCurrentListItem() const;
    QString getCurrentItemData(int nRole) const;
    // The text shown in the row, while getCurrentItemName() reads the name that the loaders stored
    // under Qt::UserRole. Both are empty without a current row.
    QString getCurrentItemLabel() const { return getCurrentItemData(Qt::DisplayRole); }
    QString getCurrentItemName() const { return getCurrentItemData(Qt::UserRole); }
    bool isAnalysisType() const { return m_bAnalysisType; }
    bool isPanRotateChecked() const { return m_bPanRotate; }
    void setPanRotateChecked(bool bChecked);
    void setResetEnabled(bool bEnabled);
    void setTypeSelectionEnabled(bool bEnabled);
    void resetSelection();
    // Returns before the new rows are there; they come with the server's reply.
    void loadGuidelineList();

    // Changing the current row through this pointer emits signalTypeCurrentItemChanged(), just as
    // a click does.
    QListWidget* getGuidelineList() const { return m_pLstGuide; }
    QListWidget* getAnalysisList() const { return m_pLstAnalysis; }

signals:
    void signalTypeGuideline();
    void signalTypeAnalysis();
    // Sent for both lists, including a change in the one on the hidden tab.
    void signalTypeCurrentItemChanged();
    void signalPanRotateClicked(bool bChecked);
    void signalResetClicked();

public slots:
    void slotTypeTabCurrentChanged(int nIndex);
    void slotGuideLineListCurrentItemChanged(QListWidgetItem* pCurrent, QListWidgetItem* pPrevious);
    void slotAnalysisListCurrentItemChanged(QListWidgetItem* pCurrent, QListWidgetItem* pPrevious);
    void slotCurrentItemChanged(QListWidgetItem* pCurrent, QListWidgetItem* pPrevious);
    void slotPanRotateClicked();
    void slotResetClicked();

private:
    void loadAnalysisList();
    void selectFirstGuideline();

    QTabWidget* m_pTab = nullptr;
    QListWidget* m_pLstGuide = nullptr;
    QListWidget* m_pLstAnalysis = nullptr;
    QPushButton* m_pBtnPanRotate = nullptr;
    QPushButton* m_pBtnReset = nullptr;
    bool m_bAnalysisType = false;
    bool m_bPanRotate = false;
};
