/*
 * Stores line positions and announces changes; the fixed models recompute both lists from their
 * settings whenever one changes. Their updatePositions() is silent, so the setters emit
 * positionsChanged after it, when both lists are complete.
 */
#include "gridlines/gridlinesmodel.h"

namespace GridLines {

GridLinesModel::GridLinesModel(QObject* parent)
    : QObject(parent)
{
}

void GridLinesModel::setHorizontalPositions(const QVector<float>& positions)
{
    // Vectors sharing one buffer have equal contents, so the copy is skipped; the signal still
    // goes out.
    if (!positions.isSharedWith(m_horizontal))
        m_horizontal = positions;
    emit positionsChanged();
}

void GridLinesModel::setVerticalPositions(const QVector<float>& positions)
{
    if (!positions.isSharedWith(m_vertical))
        m_vertical = positions;
    emit positionsChanged();
}

FixedCountGridLinesModel::FixedCountGridLinesModel(QObject* parent)
    : GridLinesModel(parent)
{
    updatePositions();
}

void FixedCountGridLinesModel::setSubdivisions(int subdivisions)
{
    if (subdivisions == m_subdivisions)
        return;
    m_subdivisions = subdivisions;
    updatePositions();
    emit subdivisionsChanged(subdivisions);
    emit positionsChanged();
}

void FixedCountGridLinesModel::updatePositions()
{
    m_horizontal.clear();
    m_vertical.clear();
    // Interior lines only: 4 subdivisions give 0.25, 0.5 and 0.75, and 1 or less gives none.
    for (int i = 1; i < m_subdivisions; ++i) {
        const float p = float(double(i) / double(m_subdivisions));
        m_horizontal.append(p);
        m_vertical.append(p);
    }
}

FixedWidthGridLinesModel::FixedWidthGridLinesModel(QObject* parent)
    : GridLinesModel(parent)
{
    updatePositions();
}

void FixedWidthGridLinesModel::setSide(int side)
{
    if (side == m_side)
        return;
    m_side = side;
    updatePositions();
    emit sideChanged(side);
    emit positionsChanged();
}

void FixedWidthGridLinesModel::setSize(const QSize& size)
{
    if (size == m_size)
        return;
    m_size = size;
    updatePositions();
    emit sizeChanged(size);
    emit positionsChanged();
}

namespace {
// 0.5, then 0.5 + t and 0.5 - t for each step that stays strictly inside.
void centred(QVector<float>& out, int side, int extent)
{
    // Side 100 in extent 1000 gives 5 steps. The fifth lands exactly on 0 and 1 and is dropped,
    // leaving 9 lines with the centre.
    const int steps = (extent / side) / 2;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(side) * i / double(extent);
        if (0.5 + t < 1.0)
            out.append(float(0.5 + t));
        if (0.5 - t > 0.0)
            out.append(float(0.5 - t));
    }
}
} // namespace

void FixedWidthGridLinesModel::updatePositions()
{
    m_horizontal = {0.5f};
    m_vertical = {0.5f};
    // Zero would be a divisor in centred(); the centre lines set above remain.
    if (m_side == 0 || m_size.height() == 0 || m_size.width() == 0)
        return;
    centred(m_horizontal, m_side, m_size.height());
    centred(m_vertical, m_side, m_size.width());
}

} // namespace GridLines
