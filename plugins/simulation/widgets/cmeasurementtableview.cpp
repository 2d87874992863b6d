/*
 * Turns mouse movement over the table into one signalEnter per newly hovered row, and a
 * signalLeave when the pointer is over no row or leaves the widget. m_hoveredRow remembers the
 * last reported row, so moves within it stay silent.
 */
#include "cmeasurementtableview.h"

#include <QHeaderView>
#include <QMouseEvent>

CMeasurementTableView::CMeasurementTableView(QWidget* parent)
    : QTableView(parent)
{
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
}

void CMeasurementTableView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    if (!model() || model()->rowCount() == 0)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        leave();
        return;
    }
    if (index.row() == m_hoveredRow)
        return;
    m_hoveredRow = index.row();
    const int height = rowHeight(index.row());
    // The row position is relative to the viewport, so the header height is added to get the
    // view's own coordinate: header 24 and row at 60 give 84.
    const int top = horizontalHeader()->height() + rowViewportPosition(index.row());
    QPoint point = mapToGlobal(QPoint(event->pos().x(), top));
    point.ry() += height;
    emit signalEnter(index, point, height);
}

void CMeasurementTableView::leaveEvent(QEvent* event)
{
    QTableView::leaveEvent(event);
    leave();
}

void CMeasurementTableView::leave()
{
    m_hoveredRow = -1;
    emit signalLeave();
}
