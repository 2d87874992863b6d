/*
 * Starts drags of recordset images when the list is in drag source mode. A mouse move asks the
 * base class which item is being dragged, builds the mime data with a new view controller in it,
 * announces the image by signalDragRecordsetImage and then runs the drag. The signal goes out
 * before exec, which returns only when the drag has ended.
 */
#include "crecordsetimagelistwidget.h"

#include "controller/cviewcontroller2d.h"
#include "controller/cviewcontroller3d.h"
#include "crecordsetimagelistwidgetitem.h"
#include "dragdrop/objectmimedata.h"
#include "folders/appfolders.h"

#include <QDrag>
#include <QMouseEvent>

CRecordsetImageListWidget::CRecordsetImageListWidget(QWidget* parent, int mode)
    : CThumbnailListWidget(parent)
    , m_mode(mode)
{
    // Other modes keep the drag settings of the base class; mouseMoveEvent and
    // createRecordsetImageMimeData check the mode themselves.
    if (mode == kDragSourceMode) {
        setDragEnabled(true);
        setAcceptDrops(false);
    }
}

DragDrop::ObjectMimeData* CRecordsetImageListWidget::createRecordsetImageMimeData(QListWidgetItem* item) const
{
    // A null item or one of another class fails this cast and ends in a null result, so callers
    // need not check the item first.
    auto* slot = dynamic_cast<CRecordsetImageListWidgetItem*>(item);
    if (m_mode != kDragSourceMode || !slot)
        return nullptr;
    const kalvora::CRecordsetImage image = slot->getRecordsetImage();
    auto* mimeData = new DragDrop::ObjectMimeData; // the caller's
    // The drop target takes the controller over.
    if (image.getModality() == QLatin1String("Photo_3D")) {
        mimeData->setObject(new viewdeck::CViewController3D(
            viewdeck::SMeshFileInfo {image.getModality(), image.getFileName(), QString(), QString()}));
        return mimeData;
    }
    viewdeck::SImageFileInfo info;
    info.strModality = image.getModality();
    info.strFileName = image.getFileName();
    info.strFilePath = kalvora::getImagesFolder() + QLatin1Char('/') + image.getFileName();
    mimeData->setObject(new viewdeck::CViewController2D(info));
    return mimeData;
}

void CRecordsetImageListWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mode != kDragSourceMode)
        return;
    QListWidgetItem* item = draggedItem(event);
    DragDrop::ObjectMimeData* mimeData = createRecordsetImageMimeData(item);
    // Also covers a null item from draggedItem, for instance while the pointer is still within the
    // start distance.
    if (!mimeData)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData); // the drag takes it over
    drag->setHotSpot(event->pos());
    // The static cast holds because mime data exists only if the dynamic cast of the same item
    // succeeded.
    emit signalDragRecordsetImage(static_cast<CRecordsetImageListWidgetItem*>(item)->getRecordsetImage());
    drag->exec(Qt::CopyAction);
    event->ignore();
}
