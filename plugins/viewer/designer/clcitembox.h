#pragma once
// A rectangular canvas item: its box in scene coordinates, the tracker that
// moves and resizes it, and the grid cells the box covers.

#include "clcitem.h"
#include "clctracker.h"

#include <QRectF>

namespace kalvora {

class ICLCGrid;

class CLCItemBox : public CLCItem
{
public:
    explicit CLCItemBox(QGraphicsItem* item);

    QRectF boxRect() const { return m_boxRect; }
    CLCTracker& tracker() { return m_tracker; }
    const CLCTracker& tracker() const { return m_tracker; }
    // Stores the box (kept inside the grid when in a scene) and places the item and tracker there.
    void setBoxRect(const QRectF& rect);
    // The cells a box covers on the 12 x 12 grid, rounded half away from zero.
    static QRect computeGridRect(const QRectF& box, const QRectF& grid);
    // The grid of the scene the item is in, if any.
    ICLCGrid* getScene() const;

protected:
    // Called after the box moved: the item re-places itself.
    virtual void geometryChanged() {}

    bool m_boundsPending = true;
    QRectF m_boxRect;
    CLCTracker m_tracker;
};

} // namespace kalvora
