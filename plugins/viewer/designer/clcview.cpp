/*
 * Connects a layout's stored entries with the tiles on the canvas. showLayout fills the scene from
 * a layout, the tiles are edited there, and saveLayout writes them back; until then the changes
 * live only in the scene. checkLayout and the thumbnails read the tiles, so they describe the
 * canvas even before a save.
 */
#include "clcview.h"
#include "cdurablefile.h"

#include "clclayout.h"
#include "clclayoutitem.h"
#include "clcscene.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>

namespace kalvora {

CLCView::CLCView(QWidget* owner, QWidget* parent)
    : QGraphicsView(parent)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("CLCView"));
    // Scroll bars would take room from the viewport, whose size sets the grid.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScene = new CLCScene(this, owner, size());
    setScene(m_pScene);
    connect(m_pScene, &QGraphicsScene::selectionChanged, this, &CLCView::slotSelectionChanged);
}

void CLCView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    m_pScene->setViewSize(event->size());
}

bool CLCView::showLayout(CLCLayoutItem* layout)
{
    // Clears first, so a null layout or one without info leaves an empty canvas.
    m_pScene->clear();
    const CLayoutInfo* info = layout ? layout->getLayoutInfo() : nullptr;
    if (!info)
        return false;
    for (int i = 0; i < info->getItemCount(); ++i)
        m_pScene->addView(info->getItemAt(i));
    m_pScene->setEditable(layout->isCustom());
    return true;
}

bool CLCView::saveLayout(CLCLayoutItem* layout)
{
    CLayoutInfo* info = layout ? layout->getLayoutInfo() : nullptr;
    if (!info)
        return false;
    info->removeAllItems();
    for (const CLCLayout* tile : m_pScene->tiles())
        info->appendItem(tile->toViewEntry());
    return layout->saveLayoutInfo();
}

bool CLCView::holdsLayout(CLCLayoutItem* layout) const
{
    const CLayoutInfo* info = layout ? layout->getLayoutInfo() : nullptr;
    if (!info)
        return false;
    // Nine significant digits tell any two different floats apart. The tiles hold whole cells, so
    // a stored 0.33 is compared with 0.333333343 and counts as different.
    const auto text = [](const SLayoutViewItem& item) {
        return QStringList {item.id, QString::number(double(item.left), 'g', 9), QString::number(double(item.top), 'g', 9),
                            QString::number(double(item.width), 'g', 9), QString::number(double(item.height), 'g', 9),
                            item.modality}
            .join(QLatin1Char('|'));
    };
    QStringList stored;
    for (int i = 0; i < info->getItemCount(); ++i)
        stored << text(info->getItemAt(i));
    QStringList shown;
    for (const CLCLayout* tile : m_pScene->tiles())
        shown << text(tile->toViewEntry());
    // Sorting makes the order irrelevant: tiles run topmost first, while entries are added from
    // index 0 upwards.
    stored.sort();
    shown.sort();
    return stored == shown;
}

void CLCView::setEditMode(bool on)
{
    m_pScene->setEditMode(on);
    if (!on) {
        m_pScene->clearSelection();
        return;
    }
    const QList<CLCLayout*> tiles = m_pScene->tiles();
    // The list is topmost first, so this selects the lowest tile.
    if (!tiles.isEmpty())
        tiles.last()->setSelected(true);
}

bool CLCView::isEditMode() const
{
    return m_pScene->isEditMode();
}

void CLCView::addViewWindow(const QString& modality)
{
    int largest = 0;
    // Ids that are not numbers read as 0; with ids 1 and 4 the new one is 5.
    for (const CLCLayout* tile : m_pScene->tiles())
        largest = qMax(largest, tile->toViewEntry().getId().toInt());
    SLayoutViewItem entry;
    entry.setId(QString::number(largest + 1));
    entry.setLeft(0);
    entry.setTop(0);
    // Half of each side makes 6 x 6 cells in the top-left corner, over whatever lies there.
    entry.setWidth(0.5f);
    entry.setHeight(0.5f);
    entry.setModality(modality);
    m_pScene->addView(entry);
}

int CLCView::checkLayout() const
{
    // Counts the tiles over each cell. One 6 x 6 tile alone covers 36 cells and leaves 108 blank;
    // gaps and overlaps can be reported together.
    int counts[12][12] = {};
    for (const CLCLayout* tile : m_pScene->tiles()) {
        const QRect cells = tile->cellRect();
        for (int column = cells.x(); column < cells.x() + cells.width(); ++column) {
            for (int row = cells.y(); row < cells.y() + cells.height(); ++row) {
                if (column >= 0 && column < 12 && row >= 0 && row < 12)
                    ++counts[column][row];
            }
        }
    }
    int result = eValid;
    for (const auto& column : counts) {
        for (int count : column) {
            if (count == 0)
                result |= eBlank;
            else if (count > 1)
                result |= eOverlap;
        }
    }
    return result;
}

bool CLCView::createThumbnails(CLCLayoutItem* layout)
{
    // Both calls run before the results are combined, so a failure of the first does not skip the
    // second picture.
    const bool focused = createThumbnail(layout, true);
    const bool normal = createThumbnail(layout, false);
    return focused && normal;
}

bool CLCView::createThumbnail(CLCLayoutItem* layout, bool focused)
{
    if (!layout)
        return false;
    const QList<CLCLayout*> tiles = m_pScene->tiles();
    int fontSize = 10;
    for (const CLCLayout* tile : tiles) {
        const SLayoutViewItem entry = tile->toViewEntry();
        // A tile touching neither side edge leaves room for columns on both sides, so all labels
        // get the smaller font.
        if (entry.getLeft() > 0 && entry.getLeft() + entry.getWidth() < 1) {
            fontSize = 8;
            break;
        }
    }
    QImage canvas(134, 116, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is copied.
        QPainter painter(&canvas);
        const QPen frame(QColor(focused ? QStringLiteral("#007F4c") : QStringLiteral("#818283")), 2, Qt::SolidLine,
                         Qt::SquareCap, Qt::BevelJoin);
        const QPen text(QColor(focused ? QStringLiteral("#000000") : QStringLiteral("#333333")), 1, Qt::SolidLine,
                        Qt::SquareCap, Qt::BevelJoin);
        QFont font = painter.font();
        font.setPixelSize(fontSize);
        painter.setFont(font);
        for (const CLCLayout* tile : tiles) {
            const SLayoutViewItem entry = tile->toViewEntry();
            QRect rect(int(entry.getLeft() * 134), int(entry.getTop() * 116), int(entry.getWidth() * 134),
                       int(entry.getHeight() * 116));
            painter.setPen(frame);
            painter.drawRect(rect);
            rect.adjust(4, 4, -4, -4);
            painter.setPen(text);
            painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, entry.getModalityLabel());
        }
    }
    const QString path = layout->getPath();
    // Drops the last four characters, so the path must end in a dot and three letters: main.xml
    // becomes main_focused.png.
    const QString target = path.left(path.size() - 4) + (focused ? QStringLiteral("_focused.png") : QStringLiteral("_normal.png"));
    // The crop takes 2 pixels off each side, and with them the frame lines along the outer edge.
    return kalvora::CDurableFile::savePicture(canvas.copy(2, 2, 130, 112), target, "PNG");
}

void CLCView::slotSelectionChanged()
{
    QList<CLCItem*> items;
    for (QGraphicsItem* item : m_pScene->selectedItems()) {
        if (CLCItem* canvasItem = canvasItemFromGraphicsItem(item))
            items.append(canvasItem);
    }
    // An empty list goes out too, when the selection is cleared.
    emit signalSelectionChanged(items);
}

} // namespace kalvora
