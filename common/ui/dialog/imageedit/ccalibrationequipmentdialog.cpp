/*
 * Shows the preset and user calibrations in a table beside the favourites kept on the server, and
 * lets the user pick one name from either. The two views act as one selection: a click in one
 * clears the other. Ticking a box changes only the favourites list on screen, which is posted on
 * OK or on a double click, while deleting a user calibration goes to the server at once. The two
 * maps are borrowed and must outlive the dialog. loadFavorites() has to come before any save,
 * because it sets the flag that saveFavorites() checks.
 */
#include "ccalibrationequipmentdialog.h"
#include "ui_ccalibrationequipmentdialog.h"

#include "calibrationsettings.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settingfile.h"
#include "appfolders.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

using kalvora::msg;

namespace {

// Reading and writing must use this same section and key. The value stored under them is one text
// with the names separated by "|", such as "A|B|C".
const QString kSection = QStringLiteral("Equipment");
const QString kKey = QStringLiteral("favorites");

} // namespace

CCalibrationEquipmentDialog::CCalibrationEquipmentDialog(const CalibrationMap* pPresets,
                                                         const CalibrationMap* pUserCalibrations, QWidget* parent,
                                                         bool sourcesComplete)
    : CUIFXDialogBase(parent)
    , m_pPresets(pPresets)
    , m_pUserCalibrations(pUserCalibrations)
    , m_pUi(new Ui::CCalibrationEquipmentDialog)
    , m_bSourcesComplete(sourcesComplete)
{
    m_pUi->setupUi(this);
    setWindowTitle(msg("CALIBRATION BY IMAGING EQUIPMENT"));
    translateButtonBox(m_pUi->buttonBox);
    m_pUi->lblFavoriteEquipment->setText(msg("Favorite Equipment"));

    // Loaded before the table is filled, because the check boxes get their first state from these
    // names. This blocks on the server and may already post a shortened list.
    const QStringList favorites = loadFavorites();
    m_pUi->lswFavoriteEquipment->addItems(favorites);
    fillTable(favorites);

    m_strSelected = kalvora::CCommonstore::getInstance().getSettingData()
        ? kalvora::CCommonstore::getInstance().getSettingData()->getLocalSettingData()->getLastSelectedCalEquipment()
        : QString();
    if (!m_strSelected.isEmpty()) {
        const QList<QListWidgetItem*> inFavorites =
            m_pUi->lswFavoriteEquipment->findItems(m_strSelected, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The favourites are searched first, in line with slotClickedButtonBox(), which also
        // prefers them. A name found in both views is therefore selected in the list only.
        if (!inFavorites.isEmpty()) {
            m_pUi->lswFavoriteEquipment->setCurrentItem(inFavorites.first());
        } else {
            // The search covers both columns, but the second holds cell widgets and no items, so
            // only names can match.
            const QList<QTableWidgetItem*> inTable =
                m_pUi->tblCalibrationEquipment->findItems(m_strSelected, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (!inTable.isEmpty())
                m_pUi->tblCalibrationEquipment->setCurrentItem(inTable.first());
        }
    }
    // Selecting an item in code emits no clicked signal, so the state of the OK button has to be
    // worked out here.
    updateOkButton();

    connect(m_pUi->buttonBox, &QDialogButtonBox::clicked, this, &CCalibrationEquipmentDialog::slotClickedButtonBox);
    connect(m_pUi->tblCalibrationEquipment, &QTableWidget::doubleClicked, this,
            &CCalibrationEquipmentDialog::slotEquipmentListDoubleClicked);
    connect(m_pUi->lswFavoriteEquipment, &QListWidget::doubleClicked, this,
            &CCalibrationEquipmentDialog::slotEquipmentListDoubleClicked);
    connect(m_pUi->tblCalibrationEquipment, &QTableWidget::clicked, this,
            &CCalibrationEquipmentDialog::slotEquipmentClicked);
    connect(m_pUi->lswFavoriteEquipment, &QListWidget::clicked, this,
            &CCalibrationEquipmentDialog::slotEquipmentClicked);
    connect(m_pUi->tblCalibrationEquipment, &QWidget::customContextMenuRequested, this,
            &CCalibrationEquipmentDialog::slotShowDeleteMenu);
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
CCalibrationEquipmentDialog::~CCalibrationEquipmentDialog() = default;

QStringList CCalibrationEquipmentDialog::loadFavorites()
{
    QStringList names;
    const kalvora::SCalibrationSettingCall call = kalvora::getSettingValue(
        kSection, kKey, QStringLiteral("get favorite equipment"), QStringLiteral("Failed to get favorite  equipment."));
    // Must be set before the clean-up below, whose saveFavorites() call refuses to write while
    // this is false.
    m_bFavoritesRead = call.ok;
    if (!call.ok)
        return names;
    // An empty value is an empty list, not one empty name.
    for (const kpquellarclient::settings::SSettingValue& setting : call.values) {
        if (!setting.value.isEmpty())
            names << setting.value.split(QLatin1Char('|'));
    }

    // A name that is neither a preset nor a user calibration is gone, but
    // only when both lists are known in full.
    if (!m_bSourcesComplete)
        return names;
    QStringList kept;
    for (const QString& name : qAsConst(names)) {
        if (m_pPresets->contains(name) || m_pUserCalibrations->contains(name))
            kept << name;
    }
    // Names are only ever left out, so an equal count means that nothing changed and no request is
    // needed. With A, B and C stored and B gone, 2 differs from 3 and "A|C" is posted.
    if (kept.size() != names.size())
        saveFavorites(kept);
    return kept;
}

void CCalibrationEquipmentDialog::saveFavorites(const QStringList& names)
{
    // Favourites never read are never written: that would wipe what every workstation shares.
    if (!m_bFavoritesRead) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Info,
                                   QStringLiteral("Favorite equipment not saved: it could not be read."));
        return;
    }
    // An empty list is posted as an empty text, which loadFavorites() reads back as no favourites.
    kalvora::postSettingValue(kSection, kKey, names.join(QLatin1Char('|')), QStringLiteral("Favorite equipment"),
                              QStringLiteral("post favorite equipment"));
}

// Takes the names from the list on screen, in their order there, so the ticks made since the
// dialog opened are included.
void CCalibrationEquipmentDialog::saveFavorites()
{
    QStringList names;
    for (int i = 0; i < m_pUi->lswFavoriteEquipment->count(); ++i)
        names << m_pUi->lswFavoriteEquipment->item(i)->text();
    saveFavorites(names);
}

void CCalibrationEquipmentDialog::fillTable(const QStringList& favorites)
{
    QTableWidget* table = m_pUi->tblCalibrationEquipment;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({msg("Equipment"), msg("Favorite")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without keyboard focus the arrow keys cannot move the selection, which would bypass
    // slotEquipmentClicked() and leave both views selected.
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setHighlightSections(false);
    // 245 and 60 px, the second wider where its header needs it in the skin,
    // taken from the first.
    table->horizontalHeader()->ensurePolished();
    // The header is polished first so that the hint includes the skin's font and padding. A hint
    // of 75 gives columns of 230 and 75, a hint of 50 gives 245 and 60; the sum stays 305.
    const int favorite = qMax(60, table->horizontalHeader()->sectionSizeHint(1));
    table->setColumnWidth(0, 245 - (favorite - 60));
    table->setColumnWidth(1, favorite);
    table->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    table->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // QMap runs in key order, so the presets come sorted by name, followed by the user
    // calibrations sorted likewise.
    for (auto it = m_pPresets->cbegin(); it != m_pPresets->cend(); ++it)
        addRow(it.key(), favorites.contains(it.key()));
    for (auto it = m_pUserCalibrations->cbegin(); it != m_pUserCalibrations->cend(); ++it)
        addRow(it.key(), favorites.contains(it.key()));
}

void CCalibrationEquipmentDialog::addRow(const QString& name, bool favorite)
{
    QTableWidget* table = m_pUi->tblCalibrationEquipment;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(name)); // the table owns its items
    // The box sits inside a container so that the layout can centre it. slotClickedCheckBox()
    // finds the row by asking which container holds the box, so this nesting must stay.
    auto* cell = new QWidget(); // the table takes the cell over
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(10, 0, 0, 0);
    auto* box = new QCheckBox(cell);
    box->setChecked(favorite);
    layout->addWidget(box);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    table->setCellWidget(row, 1, cell);
    table->setRowHeight(row, 24);
    table->resizeRowToContents(row);
    // clicked comes only from the user, unlike toggled, so a setChecked() call in code does not
    // start the slot.
    connect(box, &QCheckBox::clicked, this, &CCalibrationEquipmentDialog::slotClickedCheckBox);
}

void CCalibrationEquipmentDialog::updateOkButton()
{
    const bool selected = !m_pUi->tblCalibrationEquipment->selectedItems().isEmpty()
        || !m_pUi->lswFavoriteEquipment->selectedItems().isEmpty();
    m_pUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(selected);
}

// Finds the row at the time of the click and not from a stored number, since deleting a
// calibration moves the rows below it up.
void CCalibrationEquipmentDialog::slotClickedCheckBox(bool bChecked)
{
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    QListWidget* list = m_pUi->lswFavoriteEquipment;
    // Checked before adding: with 9 favourites the tenth is accepted, with 10 the next is refused.
    // The box is already ticked when this slot runs, so it has to be unticked again. Removing a
    // favourite is not limited.
    if (bChecked && list->count() >= kMaxFavorites) {
        kalvora::showMessageBox(msg("WARNING"),
                                msg("Cannot add more than 10 items to Favorites."), 2, this);
        box->setChecked(false);
        return;
    }
    QTableWidget* table = m_pUi->tblCalibrationEquipment;
    for (int row = 0; row < table->rowCount(); ++row) {
        QWidget* cell = table->cellWidget(row, 1);
        if (!cell)
            return;
        if (!cell->isAncestorOf(box))
            continue;
        const QString name = table->item(row, 0)->text();
        if (bChecked) {
            list->addItem(name);
        } else {
            const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // takeItem() hands the item over to the caller, so it must be deleted here.
            if (!found.isEmpty())
                delete list->takeItem(list->row(found.first()));
        }
        break;
    }
    // The removed favourite may have been the selected entry; with nothing selected in either
    // view, OK is disabled.
    updateOkButton();
}

void CCalibrationEquipmentDialog::slotEquipmentClicked(const QModelIndex& index)
{
    if (index.model() == m_pUi->tblCalibrationEquipment->model()) {
        m_pUi->lswFavoriteEquipment->clearSelection();
        // clearSelection() leaves the current item in place, and slotClickedButtonBox() asks for
        // the list's current item first. Without this line an earlier favourite would win over the
        // table row just clicked.
        m_pUi->lswFavoriteEquipment->setCurrentItem(nullptr);
        m_pUi->lswFavoriteEquipment->clearFocus();
    } else {
        m_pUi->tblCalibrationEquipment->clearSelection();
        m_pUi->tblCalibrationEquipment->clearFocus();
    }
    m_pUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
}

// Keeps the choice in memory and then writes the local settings file. A failed write is only
// logged, so the dialog still closes with the chosen name.
void CCalibrationEquipmentDialog::storeLastSelected()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    if (!settings)
        return;
    settings->getLocalSettingData()->setLastSelectedCalEquipment(m_strSelected);
    const QString path = kalvora::getSettingFolder() + QStringLiteral("/KalvoraLocalSetting.xml");
    if (!kalvora::storeLocalSettingDocument(path, settings))
        Logsink::GetInstance().Log(m_pOwner, Logsink::Warning,
                                   QStringLiteral("Failed to store the last calibration equipment in %1").arg(path));
}

void CCalibrationEquipmentDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    // Any button without the accept role counts as cancelling. The name is cleared first, so
    // text() is empty for the caller, and ticks made in the dialog are not posted.
    if (m_pUi->buttonBox->buttonRole(pButton) != QDialogButtonBox::AcceptRole) {
        m_strSelected.clear();
        reject();
        return;
    }
    if (QListWidgetItem* favorite = m_pUi->lswFavoriteEquipment->currentItem()) {
        m_strSelected = favorite->text();
    } else {
        // currentRow() is -1 when the table has no current row; the name is then empty.
        const int row = m_pUi->tblCalibrationEquipment->currentRow();
        QTableWidgetItem* item = row >= 0 ? m_pUi->tblCalibrationEquipment->item(row, 0) : nullptr;
        m_strSelected = item ? item->text() : QString();
    }
    saveFavorites();
    storeLastSelected();
    accept();
}

void CCalibrationEquipmentDialog::slotEquipmentListDoubleClicked(const QModelIndex& index)
{
    if (index.model() == m_pUi->tblCalibrationEquipment->model()) {
        // The double click may land in either column, so the name is read from column 0 of that
        // row.
        QTableWidgetItem* item = m_pUi->tblCalibrationEquipment->item(index.row(), 0);
        m_strSelected = item ? item->text() : QString();
    } else {
        QListWidgetItem* item = m_pUi->lswFavoriteEquipment->currentItem();
        m_strSelected = item ? item->text() : QString();
    }
    // With no name the dialog stays open and nothing is stored.
    if (m_strSelected.isEmpty())
        return;
    storeLastSelected();
    saveFavorites();
    accept();
}

void CCalibrationEquipmentDialog::slotShowDeleteMenu(const QPoint& pos)
{
    QTableWidgetItem* item = m_pUi->tblCalibrationEquipment->itemAt(pos);
    // There is no item under the check box column or below the last row, so the menu opens over
    // names only.
    if (!item)
        return;
    const QString name = m_pUi->tblCalibrationEquipment->item(item->row(), 0)->text();
    // Only names among the user calibrations can be deleted; a row that is only a preset gets no
    // menu.
    if (!m_pUserCalibrations->contains(name))
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* remove = menu.addAction(msg("Delete"));
    // The position is relative to the table's viewport, so it is mapped from there and not from
    // the table itself. exec() returns null when the menu is dismissed, which does not match the
    // action.
    if (menu.exec(m_pUi->tblCalibrationEquipment->viewport()->mapToGlobal(pos)) == remove)
        deleteUserCalibration(name);
}

void CCalibrationEquipmentDialog::deleteUserCalibration(const QString& name)
{
    QTableWidget* table = m_pUi->tblCalibrationEquipment;
    // Goes from the last row up, because removeRow() shifts the later rows and a forward loop
    // would skip the one after each removal.
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        if (table->item(row, 0) && table->item(row, 0)->text() == name)
            table->removeRow(row);
    }
    kalvora::deleteSettingValue(QStringLiteral("UserCalibration"), name, QStringLiteral("delete user calibration"));
    const QList<QListWidgetItem*> found =
        m_pUi->lswFavoriteEquipment->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // This changes only the list on screen. If the user then cancels, the server still holds the
    // name, and a later loadFavorites() drops it once neither complete map contains it.
    for (QListWidgetItem* entry : found)
        delete m_pUi->lswFavoriteEquipment->takeItem(m_pUi->lswFavoriteEquipment->row(entry));
    updateOkButton();
}
