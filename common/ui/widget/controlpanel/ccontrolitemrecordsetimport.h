#pragma once
// The "RECORDSET" box of the image import dialog: the patient's recordsets
// with an "Add Recordset" button and a context menu that edits or deletes
// the recordset under the mouse. Choices are reported by signals; the dialog
// then calls deleteRecordset.

#include "cuifxcontrolpanelitem.h"
#include "data/recordset/crecordset.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

class CControlitemRecordsetImport : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemRecordsetImport(QWidget* parent = nullptr);
    ~CControlitemRecordsetImport() override;

    void addRecordset(const kalvora::CRecordset& recordset);
    void clearRecordsets();
    void selectCurrentRecordset();
    kalvora::CRecordset getCurrentRecordset() const;
    void selectItem(QListWidgetItem* item);
    // Removes the recordset on the server, reads the hub's list afresh and
    // drops its row; a refusal is shown and the row stays. 0 on success.
    int deleteRecordset(const kalvora::CRecordset& recordset);
    // Runs the recordset dialog in edit mode; when it is accepted, reads the
    // recordsets with their images and simulation entries afresh. True when accepted.
    bool editRecordset(const kalvora::CRecordset& recordset);

signals:
    void signalRecordsetAdd();
    void signalRecordsetEdit(kalvora::CRecordset recordset);
    void signalRecordsetDelete(kalvora::CRecordset recordset);
    void signalRecordsetSelected();
    void signalCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);

public slots:
    void slotCustomContextMenuRequested(const QPoint& point);

private:
    int rowOf(const kalvora::SRecordsetKey& key) const;
    void reloadHubRecordsets();

    QListWidget* m_pLstRecordset = nullptr;
    QPushButton* m_pBtnAdd = nullptr;
};
