/*
 * Shows a history model in a table and passes table clicks, context menu requests and two button
 * presses on as signals. No history is kept here: the owner supplies the model through setModel,
 * and the row methods then work on the table's own selection. Selection is one whole row at a
 * time, so a single row number describes it.
 */
#include "ccontrolitemhistoryvto.h"

#include "controlitemform.h"
#include "cwarpinghistorytablemodel.h"
#include "translation.h"

#include <QHeaderView>
#include <QTableView>

CControlitemHistoryVTO::CControlitemHistoryVTO(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemHistoryVTO"));
    setFixedWidth(282);
    resize(282, 282);
    QVBoxLayout* layout = simulationform::column(this);
    m_pTable = new QTableView(this);
    m_pTable->setObjectName(QStringLiteral("tbvControlHistoryList"));
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setShowGrid(false);
    m_pTable->setWordWrap(false);
    m_pTable->setCornerButtonEnabled(false);
    m_pTable->verticalHeader()->hide();
    // Without this policy the table would not emit customContextMenuRequested.
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_pTable);
    connect(simulationform::button(this, layout, kalvora::msg("Save VTO/STO Data"), "btnControlHistorySaveVTO"),
            &QPushButton::clicked, this, &CControlitemHistoryVTO::signalSaveVTO);
    connect(simulationform::button(this, layout, kalvora::msg("Edit VTO/STO List"), "btnControlHistoryEditVTO"),
            &QPushButton::clicked, this, &CControlitemHistoryVTO::signalEditVTO);
    connect(m_pTable, &QTableView::clicked, this, &CControlitemHistoryVTO::signalItemClicked);
    connect(m_pTable, &QTableView::customContextMenuRequested, this,
            &CControlitemHistoryVTO::slotCustomContextMenuRequest);
}

// The model goes in first because header sections 0 to 3 must exist before their modes are set, so
// it needs at least four columns. The fixed columns take 3 * 56 = 168 of the panel's 282 px and
// column 0 stretches over the rest. The view does not take ownership of the model.
void CControlitemHistoryVTO::setModel(CWarpingHistoryTableModel* model)
{
    m_pTable->setModel(model);
    QHeaderView* header = m_pTable->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column <= 3; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, 56);
    }
}

int CControlitemHistoryVTO::getSelectedRow() const
{
    // A view has no selection model until a model is set.
    if (!m_pTable->selectionModel())
        return -1;
    const QModelIndexList rows = m_pTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CControlitemHistoryVTO::clearSelection()
{
    m_pTable->clearSelection();
}

// Selects the row as well, but does not emit clicked, so signalItemClicked is not sent.
void CControlitemHistoryVTO::setCurrentIndex(const QModelIndex& index)
{
    m_pTable->setCurrentIndex(index);
}

void CControlitemHistoryVTO::slotCustomContextMenuRequest(const QPoint& position)
{
    emit signalCustomContextMenuRequest(m_pTable->mapToGlobal(position));
}
