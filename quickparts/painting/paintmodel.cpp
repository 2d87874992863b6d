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
    copy->m_hasStrokes = m_hasStrokes;
    return copy;
}

void PaintModel::setImage(const QImage& image)
{
    m_image = image;
    bool painted = false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height() && !painted; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width() && !painted; ++x)
            painted = qAlpha(line[x]) != 0;
    }
    setHasStrokes(painted);
}

void PaintModel::markPainted()
{
    setHasStrokes(true);
}

void PaintModel::setHasStrokes(bool hasStrokes)
{
    if (hasStrokes == m_hasStrokes)
        return;
    m_hasStrokes = hasStrokes;
    emit strokesChanged(hasStrokes);
}

void PaintModel::clear()
{
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(m_image.rect(), QColor(0, 0, 0, 0));
    painter.end();
    setHasStrokes(false);
    emit modelCleared();
}

} // namespace Painting
