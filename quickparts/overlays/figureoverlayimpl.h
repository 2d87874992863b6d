/*
 * Splits figure painting into layers. The base handles pointer events, creation state and handle
 * drawing, and calls protected virtuals for whatever depends on the shape. A middle layer reduces
 * the rectangle and ellipse to box and setBox, while the line implements the virtuals itself. Each
 * concrete class shares ownership of its data object and reads and writes the geometry there.
 * creationStarted has to come before the creating press, since a press places points only in state
 * 1.
 */
#pragma once
// Painters of straight lines, rectangles and ellipses (drawn by press, drag
// and release; edited by body or corner handles; Shift constrains), and of
// the simple line shown from descriptions only.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"

namespace Overlays {

// What the three drawable figures share.
class QUICKPARTS_EXPORT FigureOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    // State 3 is reached only by a release that follows the creating press, so a press alone does
    // not complete the figure.
    bool isCreationComplete() override { return m_creationState == 3; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D& position, bool doubleClick) override;
    void hoverMove(const QVector2D& position, const QVector2D& delta) override;
    void hoverLeave() override;
    void mouseMove(const QVector2D& position, const QVector2D& delta) override;
    void mouseRelease(const QVector2D& position) override;
    QVector<Label*> labels() override { return {}; }
    void paint(Shapes::ShapesRenderer* renderer) override;
    // Now waiting for the press; mouse moves are ignored until it comes.
    void creationStarted() override { m_creationState = 1; }
    bool creationFinished() override { return m_creationState == 3; }

protected:
    explicit FigureOverlayImpl(QObject* parent);
    // Positions of the grab points, in an order that must stay fixed: the index found at the press
    // is used for every move of that drag.
    virtual QVector<QVector2D> handles() const = 0;
    // True when p is close enough to grab the figure by its line; the implementations here use a
    // reach of 10.
    virtual bool nearOutline(const QVector2D& p) const = 0;
    // The creating press: both defining points at p.
    virtual void place(const QVector2D& p) = 0;
    // The shape spanned from s to q while creating (q already constrained).
    virtual void span(const QVector2D& s, const QVector2D& q) = 0;
    // Called only while creating with Shift held. This default leaves the pointer as it is; the
    // line and the box kinds override it.
    virtual QVector2D constrain(const QVector2D& s, const QVector2D& p) const;
    // The index comes from handles(), and delta is the step since the last move, not since the
    // press.
    virtual void moveHandle(int index, const QVector2D& delta) = 0;
    virtual void moveBody(const QVector2D& delta) = 0;
    // Adds the figure alone; paint has already chosen colour, width and stipple (period, then
    // length) and draws the handles afterwards.
    virtual void addShape(Shapes::ShapesRenderer* renderer, const QColor& color, float width,
                          std::pair<float, float> stipple) = 0;
    // Index of the first handle closer than 15 to p, or -1 when there is none.
    int handleAt(const QVector2D& p) const;
    // Whether the shape shows before the creating press (only the line does).
    virtual bool drawsBeforePress() const { return false; }

private:
    // -1 means none. It only affects drawing and is cleared by a press or when the pointer leaves.
    int m_hoveredHandle = -1;
    // -1 means that a move shifts the whole body. Set by a press outside creation and cleared by
    // the release.
    int m_draggedHandle = -1;
    // 0 is not started, 1 waiting for the press, 2 dragging out the shape, 3 done.
    int m_creationState = 0;
    // The creating press, kept as the fixed end that every span starts from.
    QVector2D m_start;
    QVector2D m_lastPointer; // where the pointer was at the last move while creating
};

// Shared by the rectangle and the ellipse: a box (x1, y1, x2, y2), never normalised.
class QUICKPARTS_EXPORT BoxOverlayImpl : public FigureOverlayImpl
{
    Q_OBJECT
protected:
    using FigureOverlayImpl::FigureOverlayImpl;
    // Must hand back the corners exactly as setBox got them, crossed over or not. With sorted
    // corners, a handle dragged past its opposite would change index in mid-drag.
    virtual QRectF box() const = 0; // corners (left, top) = (x1, y1), (right, bottom) = (x2, y2)
    virtual void setBox(float x1, float y1, float x2, float y2) = 0;
    QVector<QVector2D> handles() const override;
    // A box without size; for the ellipse this means centre p and radius 0.
    void place(const QVector2D& p) override { setBox(p.x(), p.y(), p.x(), p.y()); }
    void span(const QVector2D& s, const QVector2D& q) override { setBox(s.x(), s.y(), q.x(), q.y()); }
    // Makes the sides equal, which gives a square or a circle.
    QVector2D constrain(const QVector2D& s, const QVector2D& p) const override;
    void moveHandle(int index, const QVector2D& delta) override;
    void moveBody(const QVector2D& delta) override;
};

class QUICKPARTS_EXPORT EditableLineOverlayImpl : public FigureOverlayImpl
{
    Q_OBJECT
public:
    EditableLineOverlayImpl(const QSharedPointer<EditableLineOverlay>& data, QObject* parent = nullptr);
    // Creates its own data object, which overlay() then hands out.
    explicit EditableLineOverlayImpl(QObject* parent = nullptr);
    QSharedPointer<Overlay> overlay() override { return m_data; }

protected:
    // The two ends, with point1 as index 0; moveHandle relies on this order.
    QVector<QVector2D> handles() const override { return {m_data->point1(), m_data->point2()}; }
    // Shows whatever points the data holds while creation still waits for the press.
    bool drawsBeforePress() const override { return true; }
    bool nearOutline(const QVector2D& p) const override;
    void place(const QVector2D& p) override;
    void span(const QVector2D& s, const QVector2D& q) override;
    // Snaps to the horizontal or vertical through s, whichever is closer to the drag direction.
    QVector2D constrain(const QVector2D& s, const QVector2D& p) const override;
    void moveHandle(int index, const QVector2D& delta) override;
    void moveBody(const QVector2D& delta) override;
    void addShape(Shapes::ShapesRenderer* renderer, const QColor& color, float width,
                  std::pair<float, float> stipple) override;

private:
    QSharedPointer<EditableLineOverlay> m_data;
};

class QUICKPARTS_EXPORT RectangleOverlayImpl : public BoxOverlayImpl
{
    Q_OBJECT
public:
    RectangleOverlayImpl(const QSharedPointer<RectangleOverlay>& data, QObject* parent = nullptr);
    explicit RectangleOverlayImpl(QObject* parent = nullptr);
    QSharedPointer<Overlay> overlay() override { return m_data; }

protected:
    QRectF box() const override;
    // Stores the corners as they come, so the point called left top can end up to the right of or
    // below the other.
    void setBox(float x1, float y1, float x2, float y2) override;
    bool nearOutline(const QVector2D& p) const override;
    void addShape(Shapes::ShapesRenderer* renderer, const QColor& color, float width,
                  std::pair<float, float> stipple) override;

private:
    QSharedPointer<RectangleOverlay> m_data;
};

class QUICKPARTS_EXPORT EllipseOverlayImpl : public BoxOverlayImpl
{
    Q_OBJECT
public:
    EllipseOverlayImpl(const QSharedPointer<EllipseOverlay>& data, QObject* parent = nullptr);
    explicit EllipseOverlayImpl(QObject* parent = nullptr);
    QSharedPointer<Overlay> overlay() override { return m_data; }

protected:
    QRectF box() const override;
    // Turns the corners into centre and half sizes, so corners that have crossed over give a
    // negative radius.
    void setBox(float x1, float y1, float x2, float y2) override;
    bool nearOutline(const QVector2D& p) const override;
    void addShape(Shapes::ShapesRenderer* renderer, const QColor& color, float width,
                  std::pair<float, float> stipple) override;

private:
    QSharedPointer<EllipseOverlay> m_data;
};

// Shown from a description only: never hit, never created, always solid.
class QUICKPARTS_EXPORT SimpleLineOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    SimpleLineOverlayImpl(const QSharedPointer<SimpleLineOverlay>& data, QObject* parent = nullptr);
    // Constant, as no pointer input ever builds this kind.
    bool isCreationComplete() override { return false; }
    int hitTest(const QVector2D&) override { return HitNone; }
    void mousePress(const QVector2D&, bool) override {}
    void hoverMove(const QVector2D&, const QVector2D&) override {}
    void hoverLeave() override {}
    void mouseMove(const QVector2D&, const QVector2D&) override {}
    void mouseRelease(const QVector2D&) override {}
    QVector<Label*> labels() override { return {}; }
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_data; }
    void creationStarted() override {}
    bool creationFinished() override { return false; }

private:
    QSharedPointer<SimpleLineOverlay> m_data;
};

} // namespace Overlays
