#pragma once
// The measurement table; reports the row under the pointer.

#include <QPersistentModelIndex>
#include <QTableView>

class CMeasurementTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CMeasurementTableView(QWidget* parent = nullptr);

signals:
    // point: the pointer's x at the bottom of the row, in screen coordinates.
    void signalEnter(QModelIndex index, QPoint point, int nHeight);
    void signalLeave();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void leave();

    int m_hoveredRow = -1;
};
