/*
 * Shows one chart page at a time and translates what the user does on it into signals about chart
 * items. Selected graphics items that belong to no chart item are filtered out on the way. The
 * view changes no mode itself, so whoever owns the document has to connect to the signals.
 */
#include "cchartview.h"

#include "cchartitem.h"
#include "cchartpage.h"

#include <QContextMenuEvent>
#include <QGraphicsItem>

CChartView::CChartView(QWidget* parent)
    : QGraphicsView(parent)
{
    setObjectName(QStringLiteral("chartView"));
}

void CChartView::setChartPage(CChartPage* page)
{
    // The old page may live on after the switch and must no longer report its selection here.
    // Setting the same page again also stays at one connection.
    if (scene())
        disconnect(scene(), &QGraphicsScene::selectionChanged, this, &CChartView::slotSelectionChanged);
    setScene(page);
    if (page)
        connect(page, &QGraphicsScene::selectionChanged, this, &CChartView::slotSelectionChanged);
}

QList<CChartItem*> CChartView::selectedChartItems() const
{
    QList<CChartItem*> result;
    if (!scene())
        return result;
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    for (QGraphicsItem* item : selected) {
        CChartItem* chartItem = chartItemFromGraphicsItem(item);
        if (!chartItem)
            continue;
        // This query has a side effect: each call raises the editable items, so selection changes
        // and double clicks both alter the stacking.
        if (chartItem->isEditable())
            chartItem->bringToFront();
        result.append(chartItem);
    }
    return result;
}

void CChartView::slotSelectionChanged()
{
    emit signalSelectionChanged(selectedChartItems());
}

void CChartView::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
}

void CChartView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
}

void CChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Sent before the scene sees the double click, so a directly connected receiver has already
    // left the drawing or zoom mode when the items handle it.
    emit signalModeResetRequested();
    QGraphicsView::mouseDoubleClickEvent(event);
    const QList<CChartItem*> items = selectedChartItems();
    // With several items selected the target would be ambiguous, so nothing is reported.
    if (items.size() == 1)
        emit signalItemDoubleClicked(items.first());
}

void CChartView::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
}

void CChartView::focusInEvent(QFocusEvent* event)
{
    emit signalFocusIn();
    QGraphicsView::focusInEvent(event);
}

void CChartView::focusOutEvent(QFocusEvent* event)
{
    emit signalFocusOut();
    QGraphicsView::focusOutEvent(event);
}

void CChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QGraphicsItem* item = itemAt(event->pos());
    CChartItem* chartItem = chartItemFromGraphicsItem(item);
    if (chartItem && scene()) {
        // The menu must concern exactly the item under the pointer, so any earlier multiple
        // selection is dropped first.
        scene()->clearSelection();
        item->setSelected(true);
        emit signalItemContextMenu(chartItem, mapToGlobal(event->pos()));
    }
    event->accept();
}

void CChartView::drawBackground(QPainter* painter, const QRectF& rect)
{
    const QColor color(QStringLiteral("#a5a8aa"));
    painter->setPen(color);
    painter->setBrush(color);
    painter->drawRect(rect);
    // The base class lets the scene paint its background over the grey, which puts the page's
    // paper on top.
    QGraphicsView::drawBackground(painter, rect);
}
