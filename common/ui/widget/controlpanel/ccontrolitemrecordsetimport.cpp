#include "ccontrolitemrecordsetimport.h"

#include "crecordsetadddialog.h"
#include "crecordsetlistwidgetitem.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "logsink.h"
#include "translation.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }

kalvora::CRecordset recordsetOf(const QListWidgetItem* item)
{
    const auto* row = dynamic_cast<const CRecordsetListWidgetItem*>(item);
    return row ? row->getRecordset() : kalvora::CRecordset();
}

} // namespace

CControlitemRecordsetImport::CControlitemRecordsetImport(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemRecordsetImport"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 222);
    m_pLstRecordset = new QListWidget;
    m_pLstRecordset->setObjectName(QStringLiteral("lstControlRecordset"));
    m_pLstRecordset->setMinimumHeight(172);
    m_pLstRecordset->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pLstRecordset->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(m_pLstRecordset, 0, 0);
    m_pBtnAdd = new QPushButton(kalvora::msg("Add Recordset"));
    m_pBtnAdd->setObjectName(QStringLiteral("btnControlRecordsetAdd"));
    m_pBtnAdd->setFixedHeight(26);
    grid->addWidget(m_pBtnAdd, 1, 0);

    connect(m_pBtnAdd, &QPushButton::clicked, this, &CControlitemRecordsetImport::signalRecordsetAdd);
    connect(m_pLstRecordset, &QListWidget::itemSelectionChanged, this,
            &CControlitemRecordsetImport::signalRecordsetSelected);
    connect(m_pLstRecordset, &QListWidget::currentItemChanged, this,
            &CControlitemRecordsetImport::signalCurrentItemChanged);
    connect(m_pLstRecordset, &QListWidget::customContextMenuRequested, this,
            &CControlitemRecordsetImport::slotCustomContextMenuRequested);
}

CControlitemRecordsetImport::~CControlitemRecordsetImport() = default;

void CControlitemRecordsetImport::addRecordset(const kalvora::CRecordset& recordset)
{
    const QSignalBlocker blocker(m_pLstRecordset);
    m_pLstRecordset->addItem(new CRecordsetListWidgetItem(recordset)); // the list owns it
}

void CControlitemRecordsetImport::clearRecordsets() { m_pLstRecordset->clear(); }

int CControlitemRecordsetImport::rowOf(const kalvora::SRecordsetKey& key) const
{
    for (int row = 0; row < m_pLstRecordset->count(); ++row) {
        if (recordsetOf(m_pLstRecordset->item(row)).getRecordsetKey() == key)
            return row;
    }
    return -1;
}

void CControlitemRecordsetImport::selectCurrentRecordset()
{
    int row = -1;
    if (kalvora::CRecordsetData* data = hubRecordsets()) {
        const QVector<kalvora::CRecordset> recordsets = data->getRecordsets();
        const int index = data->getSelectedRecordsetIdx();
        if (index >= 0 && index < recordsets.size())
            row = rowOf(recordsets.at(index).getRecordsetKey());
    }
    m_pLstRecordset->setCurrentRow(row >= 0 ? row : 0);
}

kalvora::CRecordset CControlitemRecordsetImport::getCurrentRecordset() const
{
    return recordsetOf(m_pLstRecordset->currentItem());
}

void CControlitemRecordsetImport::selectItem(QListWidgetItem* item)
{
    if (!item)
        return;
    const QSignalBlocker blocker(m_pLstRecordset);
    item->setSelected(true);
    m_pLstRecordset->setCurrentItem(item);
}

void CControlitemRecordsetImport::slotCustomContextMenuRequested(const QPoint& point)
{
    QListWidgetItem* item = m_pLstRecordset->itemAt(point);
    if (!item)
        return;
    const kalvora::CRecordset recordset = recordsetOf(item);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* edit = menu.addAction(kalvora::msg("Edit Recordset"));
    QAction* remove = menu.addAction(kalvora::msg("Delete Recordset"));
    edit->setShortcut(QKeySequence());
    remove->setShortcut(QKeySequence());
    QAction* chosen = menu.exec(m_pLstRecordset->viewport()->mapToGlobal(point));
    if (chosen == edit) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("Edit Recordset"));
        emit signalRecordsetEdit(recordset);
    } else if (chosen == remove) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("Delete Recordset"));
        if (kalvora::showMessageBox(QStringLiteral("WARNING"),
                                    kalvora::msg("Are you sure you want to delete it?"), 2, this,
                                    true, true) == 1)
            emit signalRecordsetDelete(recordset);
    }
}

void CControlitemRecordsetImport::reloadHubRecordsets()
{
    kalvora::CRecordsetData* data = hubRecordsets();
    const QString chartNo = data->getChartNo();
    data->clear();
    data->setChartNo(chartNo);
    data->loadRecordsetsFromServer();
}

int CControlitemRecordsetImport::deleteRecordset(const kalvora::CRecordset& recordset)
{
    kalvora::CRecordsetData* data = hubRecordsets();
    const int result = data ? data->removeRecordsetOnServer(recordset.getRecordsetKey()) : -1;
    if (result != 0) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                   QStringLiteral("The recordset could not be deleted (%1).").arg(result));
        kalvora::showMessageBox(QStringLiteral("WARNING"),
                                kalvora::msg("The recordset could not be deleted."), 2, this);
        return result;
    }
    reloadHubRecordsets();
    const int row = rowOf(recordset.getRecordsetKey());
    if (row >= 0)
        delete m_pLstRecordset->takeItem(row);
    return 0;
}

bool CControlitemRecordsetImport::editRecordset(const kalvora::CRecordset& recordset)
{
    CRecordsetAddDialog dialog(1, this);
    dialog.setOwner(getOwner());
    dialog.setRecordset(recordset);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    kalvora::CRecordsetData* data = hubRecordsets();
    if (!data)
        return true;
    const int selected = data->getSelectedRecordsetIdx();
    data->loadRecordsetsFromServer();
    for (const kalvora::CRecordset& each : data->getRecordsets()) {
        data->loadRecordsetImagesFromServer(each.getRecordsetKey());
        data->loadRecordsetVTOSTODataListFromServer(each.getRecordsetKey());
    }
    data->setSelectedRecordsetIdx(selected);
    // The row shows the changed recordset in its place.
    const int row = rowOf(recordset.getRecordsetKey());
    const kalvora::CRecordset changed = dialog.getRecordset();
    if (row >= 0)
        if (auto* item = dynamic_cast<CRecordsetListWidgetItem*>(m_pLstRecordset->item(row)))
            item->setRecordset(data->getRecordset(changed.getRecordsetKey()).isEmpty()
                                   ? changed
                                   : data->getRecordset(changed.getRecordsetKey()));
    return true;
}
