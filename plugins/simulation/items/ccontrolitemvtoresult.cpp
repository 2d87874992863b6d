/*
 * Lets the user pick a lateral cephalogram analysis and shows its measurements in a table fed by a
 * model from outside. The selector is filled once, during construction, from the shared analysis
 * data. A later choice leaves as signalAnalysisChanged with the analysis name, and the table's
 * enter and leave signals are passed straight on, so the panel computes nothing itself.
 */
#include "ccontrolitemvtoresult.h"

#include "cmeasurementtablemodel.h"
#include "cmeasurementtableview.h"
#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "translation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>

CControlitemVTOResult::CControlitemVTOResult(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemVTOResult"));
    setFixedWidth(320);
    resize(320, 300);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(10, 8, 10, 8);
    auto* label = new QLabel(kalvora::msg("Analysis"), this);
    label->setObjectName(QStringLiteral("lblControlVTOAnalysis"));
    label->setFixedHeight(24);
    grid->addWidget(label, 0, 0);
    m_pCmbAnalysis = new QComboBox(this);
    m_pCmbAnalysis->setObjectName(QStringLiteral("cmbControlVTOAnalysis"));
    m_pCmbAnalysis->setFixedHeight(26);
    // A styled delegate makes the pop-up list follow style-sheet rules for its items.
    m_pCmbAnalysis->setItemDelegate(new QStyledItemDelegate(m_pCmbAnalysis));
    grid->addWidget(m_pCmbAnalysis, 1, 0);
    grid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    m_pTable = new CMeasurementTableView(this);
    m_pTable->setObjectName(QStringLiteral("tbvControlVTOAnalysisList"));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setShowGrid(false);
    m_pTable->setWordWrap(false);
    m_pTable->setCornerButtonEnabled(false);
    grid->addWidget(m_pTable, 3, 0);

    // Filled before the connection below, so the initial choice is not announced; the owner reads
    // it with getAnalysisName().
    fillAnalyses();
    connect(m_pCmbAnalysis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemVTOResult::slotAnalysisChagned);
    connect(m_pTable, &CMeasurementTableView::signalEnter, this, &CControlitemVTOResult::signalEnterMeasurement);
    connect(m_pTable, &CMeasurementTableView::signalLeave, this, &CControlitemVTOResult::signalLeaveMeasurement);
}

void CControlitemVTOResult::fillAnalyses()
{
    // Clearing the box and adding the first entry both change the current index, which would
    // otherwise emit signals halfway through the refill.
    const QSignalBlocker blocker(m_pCmbAnalysis);
    m_pCmbAnalysis->clear();
    // Without analysis data the box stays empty and getAnalysisName() returns an empty string.
    if (kalvora::CAnalysisData* data = kalvora::CCommonstore::getInstance().getAnalysisData()) {
        for (const kalvora::CAnalysis* analysis : data->getAnalysesByModality(QStringLiteral("Cephalo_Lateral")))
            m_pCmbAnalysis->addItem(analysis->getName());
    }
    if (m_pCmbAnalysis->count() > 0)
        m_pCmbAnalysis->setCurrentIndex(0);
}

QString CControlitemVTOResult::getAnalysisName() const
{
    return m_pCmbAnalysis->currentText();
}

void CControlitemVTOResult::setModel(CMeasurementTableModel* model)
{
    // The view does not take ownership of the model. Column modes need existing sections, so they
    // are set after it.
    m_pTable->setModel(model);
    resizeColumns();
}

void CControlitemVTOResult::resizeColumns()
{
    QAbstractItemModel* model = m_pTable->model();
    if (!model)
        return;
    QHeaderView* header = m_pTable->horizontalHeader();
    if (model->columnCount() > 0)
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Columns 1 and 2 take 60 px each and column 0 stretches over the rest. The second bound skips
    // absent sections: with two columns only column 1 is set.
    for (int column = 1; column <= 2 && column < model->columnCount(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, 60);
    }
}

void CControlitemVTOResult::slotAnalysisChagned()
{
    emit signalAnalysisChanged(m_pCmbAnalysis->currentText());
}
