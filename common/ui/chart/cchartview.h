#pragma once
// The view that shows the current page of a chart document. It knows no
// manager: a double click asks by signal that the mode returns to normal.

#include <QGraphicsView>
#include <QList>

class CChartItem;
class CChartPage;

class CChartView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit CChartView(QWidget* parent = nullptr);

    void setChartPage(CChartPage* page);
    // The chart items of the selection; editable ones are raised first.
    QList<CChartItem*> selectedChartItems() const;

signals:
    void signalSelectionChanged(QList<CChartItem*> items);
    void signalItemDoubleClicked(CChartItem* pChartItem);
    void signalItemContextMenu(CChartItem* pChartItem, QPoint pos);
    void signalFocusIn();
    void signalFocusOut();
    void signalModeResetRequested();

public slots:
    void slotSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
};
