/*
 * Declares a panel around one table view whose clicks and buttons leave as signals, so the owner
 * decides what they do. Until setModel has been called, getSelectedRow returns -1.
 */
#pragma once
// The "HISTORY LIST": the warping history and the data-set buttons.

#include "cuifxcontrolpanelitem.h"

#include <QModelIndex>
#include <QPoint>

class QTableView;
class CWarpingHistoryTableModel;

class CControlitemHistoryVTO : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemHistoryVTO(QWidget* parent = nullptr);

    void setModel(CWarpingHistoryTableModel* model);
    int getSelectedRow() const;
    void clearSelection();
    void setCurrentIndex(const QModelIndex& index);
    QTableView* table() const { return m_pTable; }

signals:
    void signalSaveVTO();
    void signalEditVTO();
    void signalItemClicked(QModelIndex index);
    void signalCustomContextMenuRequest(QPoint point);

public slots:
    void slotCustomContextMenuRequest(const QPoint& position);

private:
    // Child of the panel, so Qt deletes it along with the panel.
    QTableView* m_pTable = nullptr;
};
