#pragma once
// An icon-mode list of thumbnails that fits its own height to its content
// and drags thumbnails with its own MIME type. Drops from other lists insert
// the dropped thumbnail; drags within the list change nothing.

#include <QListWidget>
#include <QPersistentModelIndex>
#include <QTimer>

#include <QMimeData>

class CThumbnailListWidget : public QListWidget
{
    Q_OBJECT
public:
    // Item data role of the item kind.
    static constexpr int kKindRole = 5;

    explicit CThumbnailListWidget(QWidget* parent = nullptr);

    QString mimeType() const { return m_mimeType; }

    // The data a drag from the current selection carries; null when nothing
    // is selected. The caller owns it.
    virtual QMimeData* createDragMimeData() const;

signals:
    void signalCalcHeight();
    void signalHeightAdjusted(int height);
    void signalDrop(QListWidgetItem* item, const QMimeData* mimeData);

public slots:
    void slotUpdateHeights();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The item the left button was pressed on, once the pointer has moved the
    // platform's start distance from there with the button held; else null.
    // A quick drag's first move may already lie on a neighbour.
    QListWidgetItem* draggedItem(const QMouseEvent* event) const;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A drop from another source inserts its thumbnail at the item under
    // the position (row 0 without one); one from this list changes nothing.
    void insertDropped(const QObject* source, const QMimeData* mimeData, const QPoint& pos);

    QString m_mimeType;
    int m_minHeight = 10;

private:
    QTimer m_fitTimer;
    QPoint m_pressPos;
    QPersistentModelIndex m_pressed;
};
