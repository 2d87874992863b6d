#pragma once
// The grid a layout tile lies on, as the tiles see their scene: snapping, the
// bounds, and the box attributes a tile hands back. The scene implements it.

#include <QPointF>
#include <QRectF>

struct SChartBoxAttribute;

namespace kalvora {

class ICLCGrid
{
public:
    virtual ~ICLCGrid() = default;

    virtual QPointF snapToGrid(const QPointF& point) const = 0;
    virtual QPointF clampToGrid(const QPointF& topLeft, const QRectF& rect) const = 0;
    virtual bool isEditable() const = 0;
    virtual QRectF gridRect() const = 0;
    virtual QRectF boundsRect() const = 0;
    virtual void applyBoxAttributes(const SChartBoxAttribute& attributes) = 0;
};

} // namespace kalvora
