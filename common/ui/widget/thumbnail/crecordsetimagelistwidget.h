#pragma once
// A thumbnail list of recordset images. In mode 1 it is a drag source whose
// drags carry a ready-made view controller for the dragged image, which the
// view tile it is dropped on takes over; in other modes it never starts a drag.

#include "cthumbnaillistwidget.h"
#include "data/recordset/crecordsetimage.h"

namespace DragDrop {
class ObjectMimeData;
}

class CRecordsetImageListWidget : public CThumbnailListWidget
{
    Q_OBJECT
public:
    static constexpr int kDragSourceMode = 1;

    CRecordsetImageListWidget(QWidget* parent, int mode);

    int mode() const { return m_mode; }

    // The drag data of an item: a view controller for its image, a 3D one for
    // a 3D photo. Null without an item and outside mode 1. The caller owns it.
    DragDrop::ObjectMimeData* createRecordsetImageMimeData(QListWidgetItem* item) const;

signals:
    void signalDragRecordsetImage(kalvora::CRecordsetImage rsImage);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_mode = 0;
};
