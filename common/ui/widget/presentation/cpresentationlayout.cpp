/*
 * Keeps an owned list of layout items and gives each widget a rectangle chosen by a number stored
 * in a property on it. The property is read anew in each layout pass, so the order of adding does
 * not affect positions. Widgets may overlap, as each is placed without regard to the others.
 */
#include "cpresentationlayout.h"

#include <QVariant>
#include <QWidget>

const char* const CPresentationLayout::kWidgetTypeProperty = "presentation.widget.type";

// Deletes the layout items; the widgets they refer to belong to their parent.
CPresentationLayout::~CPresentationLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CPresentationLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

// Null past the end is how Qt's layout code knows to stop iterating.
QLayoutItem* CPresentationLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// Ownership of the item passes to the caller, and later items move down by one index.
QLayoutItem* CPresentationLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void CPresentationLayout::setReservedHeight(int height)
{
    m_reservedHeight = height;
    update();
}

void CPresentationLayout::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    for (QLayoutItem* item : qAsConst(m_items)) {
        QWidget* widget = item->widget();
        if (!widget)
            continue;
        const QSize hint = widget->sizeHint();
        const int w = hint.width();
        const int h = hint.height();
        bool ok = false;
        int type = widget->property(kWidgetTypeProperty).toInt(&ok);
        // A missing or non-numeric property counts as type 0, the main area.
        if (!ok)
            type = 0;
        QRect geometry;
        switch (type) {
        // In a 1000 by 600 area with 100 reserved, this gets 1000 by 500.
        case 0: geometry = QRect(r.x(), r.y(), r.width(), r.height() - m_reservedHeight); break;
        case 1: geometry = QRect(0, (r.height() - h) / 2, w, h); break;
        case 2: geometry = QRect((r.width() - w) / 2, r.height() - h, w, h); break;
        case 3: geometry = QRect(r.width() - w, r.y(), w, h); break;
        case 4: geometry = QRect(r.x(), (r.height() - h) / 2, w, h); break;
        case 5: geometry = QRect(r.x(), r.height() - h, r.width(), h); break;
        default: break;
        }
        widget->setGeometry(geometry);
    }
}

// The largest hint in each direction plus the spacing once per item: three items with spacing 6
// add 18 to both width and height.
QSize CPresentationLayout::sizeHint() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->sizeHint());
    const int extra = qRound(double(spacing()) * m_items.size());
    return size + QSize(extra, extra);
}

QSize CPresentationLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const int extra = qRound(double(spacing()) * m_items.size());
    return size + QSize(extra, extra);
}
