/*
 * Declares the dialog that lists the stored data sets of a chosen recordset beside a preview. Its
 * signals report save requests, updates and removals to whoever is connected, while its slots take
 * in saved and selected data. The save request carries just a name, whereas slotVtoDataSaved
 * receives a whole SRecordsetVTOSTO.
 */
#pragma once
// "Edit VTO/STO List": the data sets of any recordset of the patient, with
// add, rename and delete.

#include "cuifxdialogbase.h"
#include "swarpinghistoryitem.h"
#include "vtosto/srecordsetvtosto.h"
#include "svtostorecords.h"

#include <QVector>

namespace viewdeck {
// These types are incomplete here: pointers to them can be held and returned, but code that calls
// into them has to include their headers.
class CLayout;
class CView2D;
class CWidget;
}

class QComboBox;
class QPushButton;
class QTableView;
class CVtoDataTableModel;

class CVTODataListDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CVTODataListDialog(const kalvora::CRecordset& recordset, const QVector<SVtoStoControlPoint>* controlPoints,
                       const QVector<SVtoStoSetting>* settings, QWidget* parent = nullptr);

    // The inline getters hand out the member pointers themselves, which are null until they are
    // assigned.
    CVtoDataTableModel* model() const { return m_pModel; }
    QComboBox* recordsetBox() const { return m_pCmbRecordset; }
    QTableView* table() const { return m_pTable; }
    QPushButton* addButton() const { return m_pBtnAdd; }
    QPushButton* renameButton() const { return m_pBtnRename; }
    QPushButton* deleteButton() const { return m_pBtnDelete; }
    viewdeck::CWidget* previewWidget() const { return m_pPreview; }
    viewdeck::CView2D* previewView() const;

signals:
    void signalVtoDataSaveRequest(QString name);
    // Carries both states, so a receiver can look up the old data set even when its name has
    // changed.
    void signalVtoDataUpdated(SRecordsetVTOSTO oldData, SRecordsetVTOSTO newData);
    void signalVtoDataRemoved(SRecordsetVTOSTO data);

public slots:
    void slotSelectedRecordsetChanged();
    void slotVtoDataSaved(const SRecordsetVTOSTO& data);
    // Overloaded with the QModelIndex form below, so a connect by member pointer has to choose one
    // with QOverload.
    void slotVtoDataSelected(const SRecordsetVTOSTO& data);
    void slotVtoDataSelected(const QModelIndex& index);
    void slotSaveVtoData();
    void slotRenameVtoData();
    void slotDeleteVtoData();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void clearPreview();
    void showPreview(const SRecordsetVTOSTO& data);
    void fillRecordsets();
    kalvora::CRecordset currentRecordset() const;
    int selectedRow() const;

    kalvora::CRecordset m_recordset;
    // Plain pointers, not copies: the vectors they point to must stay alive for as long as they
    // are read through them.
    const QVector<SVtoStoControlPoint>* m_pControlPoints = nullptr;
    const QVector<SVtoStoSetting>* m_pSettings = nullptr;
    CVtoDataTableModel* m_pModel = nullptr;
    QComboBox* m_pCmbRecordset = nullptr;
    QTableView* m_pTable = nullptr;
    QPushButton* m_pBtnAdd = nullptr;
    QPushButton* m_pBtnRename = nullptr;
    QPushButton* m_pBtnDelete = nullptr;
    viewdeck::CWidget* m_pPreview = nullptr;
    viewdeck::CLayout* m_pPreviewLayout = nullptr;
    bool m_filled = false;
};
