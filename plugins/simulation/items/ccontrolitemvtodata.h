#pragma once
// The "SIMULATION DATA" selector: every recordset that can be simulated,
// each followed by its saved data sets.

#include "cuifxcontrolpanelitem.h"
#include "swarpinghistoryitem.h"
#include "vtosto/srecordsetvtosto.h"

class QComboBox;

class CControlItemVTOData : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlItemVTOData(QWidget* parent = nullptr);

    void reloadVtoDataList();
    // The list read again with the shown row kept, without a selection change.
    void reloadKeepingSelection();
    void selectVtoData(const SRecordsetVTOSTO& data);
    void removeVtoData(const SRecordsetVTOSTO& data);
    void updateVtoData(const SRecordsetVTOSTO& oldData, const SRecordsetVTOSTO& newData);
    SRecordsetVTOSTO getCurrentVtoData() const;
    SRecordsetVTOSTO findVtoData(const kalvora::SRecordsetKey& key, const QString& name) const;
    QComboBox* comboBox() const { return m_pCmbRecordset; }

    // "name (created date)".
    static QString getVtoDataText(const SRecordsetVTOSTO& data);

signals:
    void signalCurrentIndexChanged(int nIndex);

public slots:
    void slotSelectedRecordset(int nIndex);

private:
    int findItem(const kalvora::SRecordsetKey& key, const QString& name) const;
    int findRecordsetItem(const kalvora::SRecordsetKey& key) const;
    SRecordsetVTOSTO itemData(int index) const;

    QComboBox* m_pCmbRecordset = nullptr;
};
