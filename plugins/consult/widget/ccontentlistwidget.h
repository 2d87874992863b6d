#pragma once
// The thumbnail list of consultation contents. A picture or DICOM file is
// dragged out as a ready-made 2D view controller that the view tile taking
// the drop keeps; a double click hands the item to the tab.

#include "cthumbnaillistwidget.h"
#include "sconsultcontent.h"

namespace DragDrop {
class ObjectMimeData;
}

class CContentListWidget : public CThumbnailListWidget
{
    Q_OBJECT
public:
    explicit CContentListWidget(QWidget* parent = nullptr);

    // The drag data of a content: a view controller for it; null for a file
    // that is not dragged. The caller owns it.
    static DragDrop::ObjectMimeData* createContentMimeData(const consultds::SConsultContent& content);

signals:
    void signalDragContent(consultds::SConsultContent content);
    void signalItemDoubleClicked(QListWidgetItem* pItem);

public slots:
    void itemDoubleClicked(QListWidgetItem* pItem);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
