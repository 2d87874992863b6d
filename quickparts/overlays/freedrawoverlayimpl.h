/*
 * Declares a stroke painter that is created and dragged with the pointer, and a polygon painter
 * that has no creation phase and cannot be moved. Both share ownership of their data object. The
 * stroke tracks its drawing phase apart from its edit drags, and the polygon keeps a derived
 * geometry in step with its outline through a slot.
 */
#pragma once
// Painters of the many-point kinds: a free-hand stroke drawn with one
// press-drag-release and moved as a whole, and a filled closed outline that
// only reacts to hovering and selection.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"
#include "shapes/shapes.h"

namespace Overlays {

class QUICKPARTS_EXPORT FreeDrawOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    explicit FreeDrawOverlayImpl(const QSharedPointer<FreeDrawOverlay>& data, QObject* parent = nullptr);
    explicit FreeDrawOverlayImpl(QObject* parent = nullptr);

    bool isCreationComplete() override { return m_complete; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D& position, bool doubleClick) override;
    void hoverMove(const QVector2D& position, const QVector2D& delta) override;
    void hoverLeave() override;
    void mouseMove(const QVector2D& position, const QVector2D& delta) override;
    void mouseRelease(const QVector2D& position) override;
    QVector<Label*> labels() override { return {}; }
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_data; }
    void creationStarted() override { m_complete = false; }
    // Not a plain query: it may also shorten the stored stroke.
    bool creationFinished() override;

private:
    // Moves on from NotStarted at the first creating press and from Drawing at the release.
    enum { NotStarted = 0, Drawing = 1, Finished = 2 };
    QSharedPointer<FreeDrawOverlay> m_data;
    int m_stroke = NotStarted;
    // True between a press and the next release or hover outside creation; moves shift the stroke
    // only then.
    bool m_pressed = false;
    // Set by the release that ends the drawing, and what isCreationComplete reports.
    bool m_complete = false;
};

class QUICKPARTS_EXPORT PolygonOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    explicit PolygonOverlayImpl(const QSharedPointer<PolygonOverlay>& data, QObject* parent = nullptr);

    // The outline comes complete with the data, so there is nothing to create.
    bool isCreationComplete() override { return true; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D&, bool) override {}
    void hoverMove(const QVector2D&, const QVector2D&) override { setHovered(true); }
    void hoverLeave() override { setHovered(false); }
    void mouseMove(const QVector2D&, const QVector2D&) override {}
    // The pointer is still over the polygon when the button goes up, so it counts as hovered.
    void mouseRelease(const QVector2D&) override { setHovered(true); }
    QVector<Label*> labels() override { return {}; }
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_data; }
    void creationStarted() override {}
    bool creationFinished() override { return true; }
    // A reference to the cached copy; its contents change when the outline does.
    const Shapes::PolygonGeometry& geometry() const { return m_geometry; }

private slots:
    void onOutlineChanged(const QVector<QVector2D>& outline);

private:
    QSharedPointer<PolygonOverlay> m_data;
    // Derived from the outline in m_data and replaced as a whole, never edited in place.
    Shapes::PolygonGeometry m_geometry;
};

} // namespace Overlays
