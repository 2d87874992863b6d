/*
 * Declares two painters, each sharing ownership of the overlay data it draws. The angle painter is
 * driven through its press, hover and move handlers; m_creationState starts at 0 and both
 * completion queries answer true only at 3. The arc painter is never hit and never counts as
 * created, so of its pointer handlers only hoverLeave has an effect.
 */
#pragma once
// Painter of an angle measurement (three clicks: arm end, vertex, arm end;
// arc of radius 50 inside the angle, dotted leader, degrees label) and of
// the simple arc shown from descriptions only.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"

namespace Overlays {

class QUICKPARTS_EXPORT AngleOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    AngleOverlayImpl(const QSharedPointer<AngleOverlay>& data, QObject* parent = nullptr);
    explicit AngleOverlayImpl(QObject* parent = nullptr);

    bool isCreationComplete() override { return m_creationState == 3; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D& position, bool doubleClick) override;
    void hoverMove(const QVector2D& position, const QVector2D& delta) override;
    void hoverLeave() override;
    void mouseMove(const QVector2D& position, const QVector2D& delta) override;
    // A release is handled as a hover at the same point with a zero delta, so whatever hoverMove
    // does to the state also happens when the button goes up.
    void mouseRelease(const QVector2D& position) override { hoverMove(position, QVector2D()); }
    // One entry, the pointer as it stands now; it is null until m_label is assigned.
    QVector<Label*> labels() override { return {m_label}; }
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_data; }
    // Back to 0, so both completion queries answer false until the state is 3 again.
    void creationStarted() override { m_creationState = 0; }
    bool creationFinished() override { return m_creationState == 3; }

    // The angle at the vertex in degrees, 0 to 180.
    static double degrees(const QVector2D& point1, const QVector2D& centre, const QVector2D& point2);

private:
    enum Mode { Idle = 0, Hovering = 1, Pressed = 2 };
    enum Part { PartArms = 0, PartLabel = 1, PartPoint1 = 2, PartCenter = 3, PartPoint2 = 4 };
    int handleAt(const QVector2D& p) const;
    void updateText();

    QSharedPointer<AngleOverlay> m_data;
    Label* m_label = nullptr;
    int m_mode = Idle;
    int m_part = PartArms;
    int m_creationState = 0;
};

class QUICKPARTS_EXPORT SimpleArcOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    SimpleArcOverlayImpl(const QSharedPointer<SimpleArcOverlay>& data, QObject* parent = nullptr);
    // Constant, since no press or move builds this kind up and no creation state is kept.
    bool isCreationComplete() override { return false; }
    int hitTest(const QVector2D&) override { return HitNone; }
    void mousePress(const QVector2D&, bool) override {}
    void hoverMove(const QVector2D&, const QVector2D&) override {}
    // Clears the flag even though hoverMove never sets it here.
    void hoverLeave() override { setHovered(false); }
    void mouseMove(const QVector2D&, const QVector2D&) override {}
    void mouseRelease(const QVector2D&) override {}
    QVector<Label*> labels() override { return {}; }
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_data; }
    void creationStarted() override {}
    bool creationFinished() override { return false; }

private:
    QSharedPointer<SimpleArcOverlay> m_data;
};

} // namespace Overlays
