/*
 * Keeps the list exactly as high as its laid out items and runs its own drag and drop. Changes to
 * the model start a zero timer, while a resize or signalCalcHeight fits at once; both paths end in
 * slotUpdateHeights. For drags, mousePressEvent records the item and position, draggedItem decides
 * on later moves whether a drag has begun, and mouseMoveEvent then runs it with the data from
 * createDragMimeData. Derived lists change the payload by overriding that method or the type by
 * setting m_mimeType.
 */
#include "cthumbnaillistwidget.h"

#include "cthumbnaillistwidgetitem.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

CThumbnailListWidget::CThumbnailListWidget(QWidget* parent)
    : QListWidget(parent)
    , m_mimeType(QString::fromLatin1(kThumbListMimeType))
{
    setObjectName(QStringLiteral("ThumbnailListWidget"));
    setWrapping(true);
    setSpacing(0);
    setFlow(QListView::LeftToRight);
    setResizeMode(QListView::Adjust);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(false);
    // The list filters its own events to notice resizes: a new width can wrap the items into a
    // different number of lines.
    installEventFilter(this);
    connect(this, &CThumbnailListWidget::signalCalcHeight, this, &CThumbnailListWidget::slotUpdateHeights);
    // Fitting lays the whole list out; a burst of insertions is fitted once,
    // when control returns to the event loop, so that filling stays linear.
    m_fitTimer.setSingleShot(true);
    m_fitTimer.setInterval(0);
    connect(&m_fitTimer, &QTimer::timeout, this, &CThumbnailListWidget::slotUpdateHeights);
    auto fitSoon = [this]() { m_fitTimer.start(); };
    connect(model(), &QAbstractItemModel::rowsInserted, this, fitSoon);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, fitSoon);
    connect(model(), &QAbstractItemModel::layoutChanged, this, fitSoon);
    slotUpdateHeights();
}

void CThumbnailListWidget::slotUpdateHeights()
{
    // This fit covers whatever change was waiting, so a pending one is dropped.
    m_fitTimer.stop();
    if (!isVisible())
        return;
    const int rows = model()->rowCount();
    int height = 0;
    if (rows > 0) {
        const QRect first = visualRect(model()->index(0, 0));
        const QRect last = visualRect(model()->index(rows - 1, 0));
        // Both rectangles are in viewport coordinates, so scrolling cancels out: a first top of
        // -20 and a last bottom of 179 give 200. The last row is the lowest because items run left
        // to right and wrap downwards.
        height = last.bottom() + 1 - first.top();
    }
    if (horizontalScrollBar()->isVisible())
        height += horizontalScrollBar()->height() + 2;
    // An empty list would otherwise shrink to nothing; it keeps m_minHeight, 10 px by default.
    height = qMax(height, m_minHeight);
    // A changed height causes another resize event and so another fit; this ends once the height
    // stays the same.
    setFixedHeight(height);
    emit signalHeightAdjusted(height);
}

bool CThumbnailListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Resize)
        slotUpdateHeights();
    return QListWidget::eventFilter(watched, event);
}

QMimeData* CThumbnailListWidget::createDragMimeData() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return nullptr;
    auto* mimeData = new QMimeData; // the caller's
    // A single thumbnail travels with its full data under the list's own type, several only as the
    // URLs of their local files. Lists of this class therefore do not take a drag of several, as
    // they look for their own type.
    if (selected.size() == 1) {
        if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(currentItem()))
            item->itemData().writeToMimeData(m_mimeType, mimeData);
        return mimeData;
    }
    QList<QUrl> files;
    for (QListWidgetItem* entry : selected) {
        if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(entry))
            files.append(QUrl::fromLocalFile(item->itemData().urlText(7)));
    }
    mimeData->setUrls(files);
    return mimeData;
}

void CThumbnailListWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        QListWidgetItem* pressed = itemAt(event->pos());
        // A persistent index follows the item when rows shift and turns invalid when its row is
        // removed, so a later move never meets a deleted item. A press on empty space clears it.
        m_pressed = pressed ? QPersistentModelIndex(indexFromItem(pressed)) : QPersistentModelIndex();
    }
    QListWidget::mousePressEvent(event);
}

QListWidgetItem* CThumbnailListWidget::draggedItem(const QMouseEvent* event) const
{
    // The distance is the sum of both axes: with a start distance of 10, a move by (6, 3) is too
    // short and one by (6, 4) starts the drag.
    if (!(event->buttons() & Qt::LeftButton) || !m_pressed.isValid()
        || (event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return nullptr;
    return itemFromIndex(m_pressed);
}

// Does not call the base handler, so the drag handling of QListWidget does not start beside this
// one.
void CThumbnailListWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!draggedItem(event))
        return;
    QMimeData* mimeData = createDragMimeData();
    if (!mimeData)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData); // the drag takes it over
    drag->exec(Qt::MoveAction);
}

void CThumbnailListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(m_mimeType))
        event->acceptProposedAction();
}

void CThumbnailListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(m_mimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CThumbnailListWidget::dropEvent(QDropEvent* event)
{
    insertDropped(event->source(), event->mimeData(), event->pos());
}

void CThumbnailListWidget::insertDropped(const QObject* source, const QMimeData* mimeData, const QPoint& pos)
{
    // A drag from this list ends here, so its thumbnail is not inserted a second time.
    if (source == this || !mimeData || !mimeData->hasFormat(m_mimeType))
        return;
    SThumbnailInfo info;
    info.readFromMimeData(m_mimeType, mimeData);
    QListWidgetItem* target = itemAt(pos);
    // Dropped on the item in row 3, the new one takes row 3 and the old one moves to row 4.
    insertItem(target ? row(target) : 0, new CThumbnailListWidgetItem(info)); // the list owns it
}
