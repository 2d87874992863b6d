/*
 * Keeps the checkable tree and offers its checked rows and current row to the rest of the program.
 * The list must be filled by updateSimulationDataList before queries return anything, and the
 * signals tell when the checked set or the current row changes.
 */
#pragma once
// The SIMULATION DATA item: the patient's recordsets with a lateral
// cephalogram and their saved simulation entries, of which up to nine are
// checked for superimposition.

#include "cuifxcontrolpanelitem.h"
#include "data/recordset/srecordsetkey.h"
#include "vtosto/srecordsetvtosto.h"
#include "vtosto/ssimulationdataitem.h"

#include <QVector>

class QTreeWidget;
class QTreeWidgetItem;

class CControlitemSimulationData : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    // Top rows and child rows count together towards this limit.
    static constexpr int kMaximumChecked = 9;

    explicit CControlitemSimulationData(QWidget* parent = nullptr);
    ~CControlitemSimulationData() override;

    void updateSimulationDataList();
    void clearSimulationDataList();
    QVector<SSimulationDataItem> getCheckedSimulationDataList(bool bTopLevelOnly) const;
    QString getCurrentSimulationDataName() const;
    void setListEnabled(bool bEnabled);
    void setPhotoOpacity(const kalvora::SRecordsetKey& key, float fValue);
    void setXRayOpacity(const kalvora::SRecordsetKey& key, float fValue);
    bool hasRecordsets() const { return m_bHasRecordsets; }

    QTreeWidget* getTree() const { return m_pTree; }

signals:
    void signalSelectionChanged();
    // Carries the row's key, the same text getCurrentSimulationDataName returns.
    void signalCurrentSimulationDataChanged(QString strName);

public slots:
    void slotItemChanged(QTreeWidgetItem* pItem, int nColumn);
    void currentItemChanged(QTreeWidgetItem* pCurrent, QTreeWidgetItem* pPrevious);
    void selectPrevious();

private:
    static QString itemKey(const QTreeWidgetItem* pItem);
    int countChecked() const;
    QTreeWidgetItem* firstChecked() const;
    void setOpacity(const kalvora::SRecordsetKey& key, float fValue, bool bPhoto);

    QTreeWidget* m_pTree = nullptr;
    // Set only between a move to an unchecked row and the deferred selectPrevious; not owned, and
    // reset whenever the rows are deleted.
    QTreeWidgetItem* m_pPrevious = nullptr;
    bool m_bHasRecordsets = false;
};
