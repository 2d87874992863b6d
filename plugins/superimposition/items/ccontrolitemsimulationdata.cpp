/*
 * Fills a two-level check tree from the common store, with a top row for each recordset that has
 * lateral cephalogram images and a child row for each of its saved entries. A row carries its data
 * in the user role, so later queries read the tree and not the store. Checking a row and making it
 * current are separate states tied together by the slots: a checked row becomes current, and an
 * unchecked row that becomes current is replaced shortly after. Code that changes rows itself
 * blocks the tree's signals first, because the slots would otherwise treat the change as a user's
 * click.
 */
#include "ccontrolitemsimulationdata.h"

#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "spatientdisplayinfo.h"
#include "translation.h"

#include <QHeaderView>
#include <QLocale>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Recordsets without an image of this modality get no row.
const QString kLateralCephalogram = QStringLiteral("Cephalo_Lateral");

// Returns a copy, so a change to it reaches the row only when it is written back with setData, as
// setOpacity does.
SRecordsetVTOSTO itemData(const QTreeWidgetItem* pItem)
{
    return pItem->data(0, Qt::UserRole).value<SRecordsetVTOSTO>();
}

} // namespace

CControlitemSimulationData::CControlitemSimulationData(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemSimulationData"),
                                       QStringLiteral("wdgControlPanelItem"), 282, 208);
    setWindowTitle(QStringLiteral("Form"));
    m_pTree = new QTreeWidget;
    m_pTree->setObjectName(QStringLiteral("trvControlSimulationList"));
    m_pTree->setMinimumHeight(160);
    m_pTree->setFrameShadow(QFrame::Plain);
    m_pTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTree->setRootIsDecorated(false);
    m_pTree->header()->setVisible(false);
    m_pTree->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pTree->setColumnCount(1);
    grid->addWidget(m_pTree, 0, 0);

    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_pTree, &QTreeWidget::itemChanged, this, &CControlitemSimulationData::slotItemChanged);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, &CControlitemSimulationData::currentItemChanged);
}

CControlitemSimulationData::~CControlitemSimulationData() = default;

// Rebuilds all rows, which drops earlier check marks and opacities set on the rows. The first
// listed recordset starts out checked and selected, everything else unchecked.
void CControlitemSimulationData::updateSimulationDataList()
{
    m_pTree->blockSignals(true);
    // The rows are about to be deleted, so a selectPrevious still queued must not find the old
    // pointer.
    m_pPrevious = nullptr;
    m_pTree->clear();
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const QVector<kalvora::CRecordset> recordsets = data ? data->getRecordsets() : QVector<kalvora::CRecordset>();
    // Counts recordsets before the modality filter, so this can be true while the tree stays
    // empty.
    m_bHasRecordsets = !recordsets.isEmpty();
    const Qt::ItemFlags flags = QTreeWidgetItem().flags() | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    bool first = true;
    for (const kalvora::CRecordset& recordset : recordsets) {
        const kalvora::SRecordsetKey key = recordset.getRecordsetKey();
        if (!data || data->getRecordsetImagesByModality(key, kLateralCephalogram).isEmpty())
            continue;
        auto* top = new QTreeWidgetItem(m_pTree);
        top->setText(0, recordset.toString(1));
        top->setFlags(flags);
        // A top row stands for the recordset itself and carries a default-constructed entry, which
        // setOpacity later fills with the opacities.
        top->setData(0, Qt::UserRole, QVariant::fromValue(SRecordsetVTOSTO(recordset, kalvora::CRecordsetVTOSTO())));
        top->setCheckState(0, first ? Qt::Checked : Qt::Unchecked);
        if (first)
            top->setSelected(true);
        first = false;
        for (const kalvora::CRecordsetVTOSTO& entry : data->getRecordsetVTOSTODataList(key)) {
            auto* child = new QTreeWidgetItem(top);
            child->setText(0, QStringLiteral("%1 (%2)").arg(
                                  entry.getName(),
                                  kalvora::dateTimeToString(entry.getCreatedDateTime(), kalvora::getDateFormat())));
            child->setFlags(flags);
            child->setData(0, Qt::UserRole, QVariant::fromValue(SRecordsetVTOSTO(recordset, entry)));
            child->setCheckState(0, Qt::Unchecked);
        }
    }
    m_pTree->expandAll();
    m_pTree->blockSignals(false);
    // Listeners hear of the new check marks first. Making the row current afterwards, with signals
    // unblocked, runs currentItemChanged, which announces its name. An empty list sends only this
    // first signal.
    emit signalSelectionChanged();
    const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
    if (!selected.isEmpty())
        m_pTree->setCurrentItem(selected.first());
}

// Empties the tree without emitting anything, so the caller has to update whatever depends on the
// selection.
void CControlitemSimulationData::clearSimulationDataList()
{
    m_bHasRecordsets = false;
    m_pTree->blockSignals(true);
    m_pPrevious = nullptr;
    m_pTree->clear();
    m_pTree->blockSignals(false);
}

// A child's key is the parent's text directly followed by its own: "A" and "B (date)" give "AB
// (date)". Null gives an empty string. The key is made of display text, so changing a row's label
// changes its key too.
QString CControlitemSimulationData::itemKey(const QTreeWidgetItem* pItem)
{
    if (!pItem)
        return QString();
    return pItem->parent() ? pItem->parent()->text(0) + pItem->text(0) : pItem->text(0);
}

int CControlitemSimulationData::countChecked() const
{
    int count = 0;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = m_pTree->topLevelItem(i);
        if (top->checkState(0) == Qt::Checked)
            ++count;
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->checkState(0) == Qt::Checked)
                ++count;
        }
    }
    return count;
}

// Searches in display order, a top row before its children, and returns null when nothing is
// checked.
QTreeWidgetItem* CControlitemSimulationData::firstChecked() const
{
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_pTree->topLevelItem(i);
        if (top->checkState(0) == Qt::Checked)
            return top;
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->checkState(0) == Qt::Checked)
                return top->child(j);
        }
    }
    return nullptr;
}

// Runs after the check state has changed, and for any other change of a row's data that happens
// while signals are on.
void CControlitemSimulationData::slotItemChanged(QTreeWidgetItem* pItem, int)
{
    if (!pItem)
        return;
    const bool checked = pItem->checkState(0) == Qt::Checked;
    bool wasSelected = false;
    if (checked) {
        // The count already includes this row: the ninth check gives 9 and stays, the tenth gives
        // 10 and is taken back. Signals are blocked for that so the slot isn't entered again, and
        // listeners are told nothing because the checked set ends as it was.
        if (countChecked() > kMaximumChecked) {
            m_pTree->blockSignals(true);
            pItem->setCheckState(0, Qt::Unchecked);
            m_pTree->blockSignals(false);
            kalvora::showMessageBox(kalvora::msg("WARNING"),
                                    kalvora::msg("Maximum of 9 simulation data can be selected."),
                                    2, this, true, false);
            return;
        }
    } else if (pItem->isSelected()) {
        // An unchecked row may not stay selected. The fact is remembered because a replacement is
        // chosen only after listeners know the new checked set.
        pItem->setSelected(false);
        wasSelected = true;
    }
    emit signalSelectionChanged();
    if (checked) {
        m_pTree->setCurrentItem(pItem);
    } else if (wasSelected) {
        // With no checked row left, the current row stays where it is, and
        // getCurrentSimulationDataName returns an empty string for it because it is unchecked.
        if (QTreeWidgetItem* next = firstChecked())
            m_pTree->setCurrentItem(next);
    }
}

// Accepts a checked row and announces its key. For an unchecked row it announces nothing and
// arranges the return to an earlier one.
void CControlitemSimulationData::currentItemChanged(QTreeWidgetItem* pCurrent, QTreeWidgetItem* pPrevious)
{
    if (!pCurrent)
        return;
    if (pCurrent->checkState(0) == Qt::Checked) {
        const QString key = itemKey(pCurrent);
        const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
        // Current and selected are separate states in the tree, so the selection is moved by hand,
        // before the signal, and listeners see it settled.
        if (!selected.isEmpty())
            selected.first()->setSelected(false);
        pCurrent->setSelected(true);
        emit signalCurrentSimulationDataChanged(key);
        return;
    }
    m_pPrevious = pPrevious;
    // Deferred to the event loop, since the tree is still in the middle of changing its current
    // row here.
    QTimer::singleShot(0, this, &CControlitemSimulationData::selectPrevious);
}

// Goes back to the remembered row if it is still checked, else to the first checked one, else to
// no current row. Signals stay blocked, so no name is announced for the row chosen here.
void CControlitemSimulationData::selectPrevious()
{
    m_pTree->blockSignals(true);
    QTreeWidgetItem* target = m_pPrevious;
    // The remembered row may have gone with a refill; only rows still in the tree count.
    bool present = false;
    for (int i = 0; target && i < m_pTree->topLevelItemCount() && !present; ++i) {
        QTreeWidgetItem* top = m_pTree->topLevelItem(i);
        // Compares addresses only; the remembered pointer may not be dereferenced until it is
        // found among the live rows.
        present = top == target;
        for (int j = 0; j < top->childCount() && !present; ++j)
            present = top->child(j) == target;
    }
    // The order of the test matters: the check state is read only when the row is known to exist.
    if (!present || target->checkState(0) != Qt::Checked)
        target = firstChecked();
    m_pPrevious = nullptr;
    m_pTree->clearSelection();
    if (target) {
        m_pTree->setCurrentItem(target);
        target->setSelected(true);
    } else {
        m_pTree->setCurrentItem(nullptr);
    }
    m_pTree->blockSignals(false);
}

// Lists a checked top row before its checked children, whether or not the parent is checked. With
// bTopLevelOnly the children are skipped. The name in each item equals itemKey of its row, so it
// can be matched with the name from signalCurrentSimulationDataChanged.
QVector<SSimulationDataItem> CControlitemSimulationData::getCheckedSimulationDataList(bool bTopLevelOnly) const
{
    QVector<SSimulationDataItem> list;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = m_pTree->topLevelItem(i);
        if (top->checkState(0) == Qt::Checked) {
            const SRecordsetVTOSTO data = itemData(top);
            list.append({top->text(0), data.recordset, data.vtosto, QString(), QString()});
        }
        if (bTopLevelOnly)
            continue;
        for (int j = 0; j < top->childCount(); ++j) {
            const QTreeWidgetItem* child = top->child(j);
            if (child->checkState(0) != Qt::Checked)
                continue;
            const SRecordsetVTOSTO data = itemData(child);
            list.append({itemKey(child), data.recordset, data.vtosto, QString(), QString()});
        }
    }
    return list;
}

// Empty when no row is current or the current one is unchecked, which can happen until
// selectPrevious has run.
QString CControlitemSimulationData::getCurrentSimulationDataName() const
{
    const QTreeWidgetItem* current = m_pTree->currentItem();
    return current && current->checkState(0) == Qt::Checked ? itemKey(current) : QString();
}

void CControlitemSimulationData::setListEnabled(bool bEnabled)
{
    // The tree repaints on the next pass of the event loop; nothing pending
    // (a click on a row) is handled in here.
    m_pTree->setEnabled(bEnabled);
}

void CControlitemSimulationData::setPhotoOpacity(const kalvora::SRecordsetKey& key, float fValue)
{
    setOpacity(key, fValue, true);
}

void CControlitemSimulationData::setXRayOpacity(const kalvora::SRecordsetKey& key, float fValue)
{
    setOpacity(key, fValue, false);
}

// Stores the value in the top row of the given recordset, where getCheckedSimulationDataList picks
// it up; child rows keep the values of their own entries. A key without a row changes nothing.
void CControlitemSimulationData::setOpacity(const kalvora::SRecordsetKey& key, float fValue, bool bPhoto)
{
    // setData would otherwise raise itemChanged, and slotItemChanged would report a new selection
    // and make a checked row current.
    m_pTree->blockSignals(true);
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_pTree->topLevelItem(i);
        SRecordsetVTOSTO data = itemData(top);
        if (data.recordset.getRecordsetKey() != key)
            continue;
        if (bPhoto)
            data.vtosto.setPhotoOpacity(fValue);
        else
            data.vtosto.setXRayOpacity(fValue);
        top->setData(0, Qt::UserRole, QVariant::fromValue(data));
        break;
    }
    m_pTree->blockSignals(false);
}
