/*
 * Shows search hits in a sortable table and turns the chosen table row back into a position in the
 * caller's list. setPatients stores that position with each row, because sorting changes the row
 * numbers, and hitOfRow reads it back. The hits should be in the model before the dialog is shown:
 * showEvent then makes the top row current, which sets the pick, so OK works without a click.
 */
#include "cpatientselectdialog.h"

#include "hub/ccommonstore.h"
#include "patient/spatientdisplayinfo.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvora {

namespace {

// Set on the chart number item in column 0 only, so a look-up has to go through that column.
constexpr int kHitRole = Qt::UserRole + 1;

} // namespace

CPatientSelectDialog::CPatientSelectDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CPatientSelectDialog"));
    resize(400, 300);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    auto* grid = new QGridLayout(widget);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pTable = new QTableView(widget);
    m_pTable->setObjectName(QStringLiteral("tableView"));
    m_pTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setShowGrid(false);
    m_pTable->setSortingEnabled(true);
    grid->addWidget(m_pTable, 0, 0);
    m_pLblNoResult = new QLabel(widget);
    m_pLblNoResult->setObjectName(QStringLiteral("lblNoResult"));
    // The label is in no layout; it lies over the table at this fixed place, hence the raise
    // below.
    m_pLblNoResult->setGeometry(0, 0, 382, 250);
    m_pLblNoResult->setAlignment(Qt::AlignCenter);
    m_pLblNoResult->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pLblNoResult->raise();
    column->addWidget(widget);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    column->addWidget(m_pButtonBox);

    m_pLblNoResult->setText(msg("No search results"));
    translateButtonBox(m_pButtonBox);
    setWindowTitle(msg("PATIENT SEARCH"));
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The selection model connected below exists only once the model is set. Setting another model
    // later would replace it and lose that connection.
    m_pTable->setModel(&m_model);
    m_model.setHorizontalHeaderLabels({msg("Chart No."), msg("Name"),
                                       msg("Date of Birth")});
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setColumnWidth(0, 150);
    connect(m_pTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { m_nSelectedRow = hitOfRow(current.row()); });
    // A double click picks and closes in one step. If it leaves nothing selected, the pick is
    // cleared and the dialog stays open.
    connect(m_pTable, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        const QModelIndexList selected = m_pTable->selectionModel()->selectedIndexes();
        if (selected.isEmpty()) {
            m_nSelectedRow = -1;
            return;
        }
        m_nSelectedRow = hitOfRow(selected.first().row());
        accept();
    });
}

int CPatientSelectDialog::hitOfRow(int row) const
{
    // The row is -1 when the table has no current index. That gives -1, the same as a row without
    // an item.
    const QStandardItem* item = row >= 0 ? m_model.item(row, 0) : nullptr;
    return item ? item->data(kHitRole).toInt() : -1;
}

void CPatientSelectDialog::setPatients(const QVector<SPatientSearchItem>& patients)
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    const CSharingSettingData::CPrivacyPolicy* policy =
        settings ? settings->getSharingSettingData()->getPrivacyPolicy() : nullptr;
    // The single masking flags count only while the policy as a whole is switched on; without
    // settings or a policy the values are shown as they are.
    const bool usePolicy = policy && policy->isUsePrivacyPolicySetting();
    const bool maskName = usePolicy && policy->isUseAnonymizeName();
    const bool maskBirth = usePolicy && policy->isUseAnonymizeDateOfBirth();
    // Rows go in as handed in; each remembers its position for after sorting.
    const int base = m_model.rowCount();
    // A further call appends to the rows already there: with 3 rows present, its first hit gets
    // position 3.
    for (int i = 0; i < patients.size(); ++i) {
        const SPatientSearchItem& hit = patients.at(i);
        const QString first = maskText(hit.strFirstName, maskName, false);
        const QString last = maskText(hit.strLastName, maskName, false);
        auto* chart = new QStandardItem(hit.strChartNo);
        chart->setData(base + i, kHitRole);
        // The mask has a fixed length and also replaces an empty date, so it does not tell whether
        // a date is known.
        m_model.appendRow({chart, new QStandardItem(formatPatientName(first, last)),
                           new QStandardItem(maskBirth ? QStringLiteral("********") : hit.strDateOfBirth)});
    }
    m_pLblNoResult->setVisible(patients.isEmpty());
}

void CPatientSelectDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    if (m_model.rowCount() > 0)
        m_pTable->selectRow(0);
}

} // namespace kalvora
