/*
 * Fills a list with one row per measurement and reports which row is selected. Row changes by the
 * user or by code arrive in slotSelectMeasurement, which passes valid rows to emitSelection, the
 * source of signalSelectMeasurement. The measured state lives in two places that are not
 * synchronised here: the names in m_measured, read when the list is built, and the mark on each
 * row, changed by the mark and unmark methods. A caller has to update both.
 */
#include "ccontrolitemmeasurementlist.h"

#include "cmarkeditemdelegate.h"
#include "cmodelanalyzing.h"
#include "itemframe.h"

#include "analysis/canalysisdata.h"
#include "analysis/cmeasurement.h"
#include "hub/ccommonstore.h"
#include "translation.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

CControlitemMeasurementList::CControlitemMeasurementList(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    // A view does not take ownership of its delegate, so this widget is made its parent.
    m_pDelegate = new CMeasurementItemDelegate(this);
    auto* grid = analysisitems::buildItemFrame(this, "CControlitemMeasurementList", 240, 300);
    QWidget* panel = grid->parentWidget();
    m_pBtnDeleteAll = new QPushButton(panel);
    m_pBtnDeleteAll->setObjectName(QStringLiteral("btnControlMeasurementDeleteAll"));
    m_pBtnDeleteAll->setMinimumHeight(26);
    m_pBtnDeleteAll->setMaximumHeight(26);
    grid->addWidget(m_pBtnDeleteAll, 2, 0, 1, 2);
    m_pList = new QListWidget(panel);
    m_pList->setObjectName(QStringLiteral("lstControlMeasurement"));
    grid->addWidget(m_pList, 1, 0, 1, 2);
    auto* empty = new QWidget(panel);
    empty->setObjectName(QStringLiteral("wdgControlLandmarkType"));
    grid->addWidget(empty, 0, 0, 1, 2);
    auto* emptyLayout = new QHBoxLayout(empty);
    emptyLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    emptyLayout->setSpacing(8);
    emptyLayout->setContentsMargins(0, 0, 0, 0);

    m_pBtnDeleteAll->setText(kalvora::msg("Delete All Measurement"));
    m_pList->setItemDelegate(m_pDelegate);
    // Keeps the scroll bar's own scrolling menu from opening.
    m_pList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pList, &QListWidget::currentRowChanged, this, &CControlitemMeasurementList::slotSelectMeasurement);
    connect(m_pList, &QListWidget::customContextMenuRequested, this,
            &CControlitemMeasurementList::slotShowMeasurementContextMenu);
    connect(m_pBtnDeleteAll, &QPushButton::clicked, this, &CControlitemMeasurementList::signalDeleteAllMeasurement);
}

CControlitemMeasurementList::~CControlitemMeasurementList() = default;

// The names in m_measured must be set before this call, since the marks are taken from them only
// here. It ends by selecting a row, so selection signals go out before it returns if the list has
// rows.
void CControlitemMeasurementList::setMeasurementList(const QString& modality)
{
    m_pList->clear();
    const kalvora::CAnalysisData* data = kalvora::CCommonstore::getInstance().getAnalysisData();
    const QList<kalvora::CMeasurement*> measurements =
        data ? data->getMeasurementsByModality(modality) : QList<kalvora::CMeasurement*>();
    // The outer loop sets the row order. An item without a measurement in this modality gets no
    // row, and a measurement without an item is left out. Names are compared without regard to
    // case, but the row carries the measurement's own spelling, which later lookups by text must
    // match exactly.
    for (const kalvora::SModelItem& item : kalvora::CModelAnalyzing::modelItems()) {
        const QString key = item.key();
        for (const kalvora::CMeasurement* measurement : measurements) {
            if (measurement->getName().compare(key, Qt::CaseInsensitive) != 0)
                continue;
            auto* row = new QListWidgetItem(measurement->getName());
            row->setData(eRoleMarked, m_measured.contains(measurement->getName()) ? 1 : 0);
            row->setData(eRoleOverlayType, item.overlayType);
            m_pList->insertItem(m_pList->count(), row);   // the list takes it over
            break;
        }
    }
    selectFirstUnmarkedMeasurement();
}

// The row must exist, as the item is used unchecked. It is read again after the first signal, so a
// directly connected receiver must not rebuild the list. In a list of one row both the first and
// the last flag are true.
void CControlitemMeasurementList::emitSelection(int row)
{
    const QListWidgetItem* item = m_pList->item(row);
    emit signalSelectMeasurement(item->text(), item->data(eRoleOverlayType).toInt());
    emit signalMeasurementInfo(item->text(), row == 0, row == m_pList->count() - 1);
}

void CControlitemMeasurementList::markMeasurement(const QString& name)
{
    const QList<QListWidgetItem*> rows = m_pList->findItems(name, Qt::MatchExactly);
    if (!rows.isEmpty())
        rows.first()->setData(eRoleMarked, 1);
}

// Returns the name so that the caller can also take it out of m_measured, or an empty string
// without a current row. The row is already current, so setting it again does not trigger
// currentRowChanged.
QString CControlitemMeasurementList::unmarkCurrentMeasurement()
{
    QListWidgetItem* row = m_pList->currentItem();
    if (!row)
        return QString();
    row->setData(eRoleMarked, 0);
    m_pList->setCurrentItem(row);
    return row->text();
}

void CControlitemMeasurementList::resetMeasurementMarks()
{
    for (int i = 0; i < m_pList->count(); ++i)
        m_pList->item(i)->setData(eRoleMarked, 0);
    if (m_pList->count() == 0)
        return;
    m_pList->setCurrentRow(0);
    // Needed when row 0 was already current, because currentRowChanged then stays silent. Coming
    // from another row, the selection is reported twice, once by the row change and once here.
    emitSelection(0);
}

QString CControlitemMeasurementList::getCurrentMeasurement() const
{
    const QListWidgetItem* row = m_pList->currentItem();
    return row ? row->text() : QString();
}

// Reports a row without making it current. An empty name reports the current row again; without
// one, the index of -1 is dropped by slotSelectMeasurement.
void CControlitemMeasurementList::selectMeasurement(const QString& name)
{
    if (name.isEmpty()) {
        slotSelectMeasurement(m_pList->currentRow());
        return;
    }
    for (int i = 0; i < m_pList->count(); ++i) {
        if (m_pList->item(i)->text() == name)
            emitSelection(i);
    }
}

void CControlitemMeasurementList::setCurrentMeasurement(const QString& name)
{
    if (name.isEmpty())
        return;
    // Moves the row without signalSelectMeasurement, which the row change would otherwise set off.
    // Only the list's signals are blocked, so signalMeasurementInfo, sent by this object, still
    // goes out.
    const bool blocked = m_pList->blockSignals(true);
    int found = -1;
    for (int i = 0; i < m_pList->count() && found < 0; ++i) {
        if (m_pList->item(i)->text() == name)
            found = i;
    }
    // An unknown name leaves found at -1, which clears the current row.
    m_pList->setCurrentRow(found);
    if (found >= 0)
        emit signalMeasurementInfo(name, found == 0, found == m_pList->count() - 1);
    m_pList->blockSignals(blocked);
}

void CControlitemMeasurementList::selectFirstUnmarkedMeasurement()
{
    for (int i = 0; i < m_pList->count(); ++i) {
        if (m_pList->item(i)->data(eRoleMarked).toInt() == 0) {
            m_pList->item(i)->setSelected(true);
            m_pList->setCurrentRow(i);
            // Covers the case where this row was current before, as in resetMeasurementMarks.
            emitSelection(i);
            return;
        }
    }
    if (m_pList->count() == 0)
        return;
    // Every row measured: the row change alone reports row 0.
    m_pList->item(0)->setSelected(true);
    m_pList->setCurrentRow(0);
}

// Returns before anything is selected, so the caller can finish its own work first. The current
// row is read when the timer fires, not now, and the timer call is dropped if this object is
// destroyed before then.
void CControlitemMeasurementList::selectNextMeasurementLater()
{
    QTimer::singleShot(1, this, &CControlitemMeasurementList::slotSelectNextMeasurement);
}

void CControlitemMeasurementList::selectPrevMeasurementLater()
{
    QTimer::singleShot(1, this, &CControlitemMeasurementList::slotSelectPrevMeasurement);
}

void CControlitemMeasurementList::slotSelectMeasurement(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_pList->count())
        return;
    emitSelection(nIndex);
}

// Reports the following row but leaves the current row where it is, so a second call reports the
// same row unless something, such as setCurrentMeasurement, has moved it. On the last row nothing
// happens; with no current row, -1 + 1 gives row 0.
void CControlitemMeasurementList::slotSelectNextMeasurement()
{
    const int next = m_pList->currentRow() + 1;
    if (next < m_pList->count())
        slotSelectMeasurement(next);
}

void CControlitemMeasurementList::slotSelectPrevMeasurement()
{
    // On row 0, or with no current row, this reports row 0; in an empty list the range check drops
    // it.
    slotSelectMeasurement(qMax(0, m_pList->currentRow() - 1));
}

void CControlitemMeasurementList::slotShowMeasurementContextMenu(const QPoint& position)
{
    const QListWidgetItem* row = m_pList->itemAt(position);
    if (!row || row->data(eRoleMarked).toInt() != 1)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* action = menu.addAction(kalvora::msg("Measure Again"));
    action->setShortcut(QKeySequence());
    connect(action, &QAction::triggered, this, [this, position] {
        // The menu runs its own event loop, during which the list may change, so the row is looked
        // up afresh instead of keeping the pointer from above.
        const QListWidgetItem* clicked = m_pList->itemAt(position);
        if (!clicked)
            return;
        QListWidgetItem* first = m_pList->findItems(clicked->text(), Qt::MatchExactly).first();
        first->setData(eRoleMarked, 0);
        // If this changes the current row, the selection signals go out before
        // signalMeasurementAgain. The name stays in m_measured.
        m_pList->setCurrentItem(first);
        emit signalMeasurementAgain(first->text());
    });
    menu.exec(QCursor::pos());
}
