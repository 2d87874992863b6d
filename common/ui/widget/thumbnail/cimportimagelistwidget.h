#pragma once
// The recordset-image slots of the image import dialog. Thumbnails, other
// slots and files can be dropped onto a slot under rules that keep 3D photos
// and 3D models apart; accepted drops are reported by signalDrop and change
// nothing in the list itself.

#include "cthumbnaillistwidget.h"

class CImportImageListWidget : public CThumbnailListWidget
{
    Q_OBJECT
public:
    explicit CImportImageListWidget(QWidget* parent = nullptr);

    // Whether the data may be dropped onto the item (null: refused).
    static bool acceptsDrop(const QListWidgetItem* target, const QMimeData* mimeData);

    // The slot payload of the current item; null without a current item or file.
    QMimeData* createDragMimeData() const override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
