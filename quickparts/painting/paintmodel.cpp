#include "painting/paintmodel.h"

#include <QPainter>

namespace Painting {

PaintModel::PaintModel(QObject* parent)
    : QObject(parent)
    , m_image(16, 16, QImage::Format_ARGB32)
{
    clear();
}

PaintModel* PaintModel::clone(QObject* parent) const
{
    auto* copy = new PaintModel(parent);
    copy->m_image = m_image;
    return copy;
}

void PaintModel::clear()
{
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(m_image.rect(), QColor(0, 0, 0, 0));
    painter.end();
    emit modelCleared();
}

} // namespace Painting
