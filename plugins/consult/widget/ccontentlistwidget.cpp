/*
 * Turns a left-button move over a thumbnail into a Qt drag whose data holds a view controller for
 * the file, and passes double clicks on as a signal. mouseMoveEvent reads the content record from
 * the item, lets createContentMimeData build the controller, announces the drag and runs it. A
 * file that is neither image nor video starts no drag.
 */
#include "ccontentlistwidget.h"

#include "ccontentlistwidgetitem.h"
#include "consultfiles.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewcontrollervideo.h"
#include "dragdrop/objectmimedata.h"
#include "translation.h"

#include <QDrag>
#include <QFileInfo>
#include <QMouseEvent>

CContentListWidget::CContentListWidget(QWidget* parent)
    : CThumbnailListWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The slot has the same name as the QListWidget signal, so the signal must be named through
    // its own class.
    connect(this, &QListWidget::itemDoubleClicked, this, &CContentListWidget::itemDoubleClicked);
}

DragDrop::ObjectMimeData* CContentListWidget::createContentMimeData(const consultds::SConsultContent& content)
{
    // The kind is checked before anything is allocated, so the null return leaves nothing to free.
    const int kind = kalvora::getConsultFileKind(QFileInfo(content.strContentFilePath).suffix());
    if (kind != consultds::SConsultContent::eImage && kind != consultds::SConsultContent::eVideo)
        return nullptr;
    viewdeck::SImageFileInfo info;
    info.strModality = kalvora::msg("Consult");
    info.strFileName = content.strContentFilePath;
    auto* mimeData = new DragDrop::ObjectMimeData;
    // The tile taking the drop takes the controller over.
    if (kind == consultds::SConsultContent::eVideo)
        mimeData->setObject(new viewdeck::CViewControllerVideo(info));
    else
        mimeData->setObject(new viewdeck::CViewController2D(info));
    return mimeData;
}

void CContentListWidget::mouseMoveEvent(QMouseEvent* event)
{
    // buttons() tells what is held down during the move; button() is always NoButton in a move
    // event.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    QListWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    const consultds::SConsultContent content = CContentListWidgetItem::contentOf(item);
    DragDrop::ObjectMimeData* mimeData = createContentMimeData(content);
    if (!mimeData)
        return;
    auto* drag = new QDrag(this);
    // From here the drag owns the mime data.
    drag->setMimeData(mimeData);
    drag->setHotSpot(event->pos());
    // Emitted first because exec returns only when the drag has ended.
    emit signalDragContent(content);
    drag->exec(Qt::CopyAction);
    // A controller no tile took goes with the drag's data.
    drag->deleteLater();
    event->ignore();
}

void CContentListWidget::itemDoubleClicked(QListWidgetItem* pItem)
{
    if (pItem)
        emit signalItemDoubleClicked(pItem);
}
