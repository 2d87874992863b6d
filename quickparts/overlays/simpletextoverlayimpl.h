#pragma once
// Painters of the plain text kinds: a draggable label at a position, with the
// overlay's name as an optional second line, and the bold, styled text that
// carries the patient information. The label follows its data object's text,
// position and look.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"

namespace Overlays {

class QUICKPARTS_EXPORT SimpleTextOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    explicit SimpleTextOverlayImpl(const QSharedPointer<SimpleTextOverlay>& data, QObject* parent = nullptr);

    bool isCreationComplete() override { return true; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D& position, bool doubleClick) override;
    void hoverMove(const QVector2D& position, const QVector2D& delta) override;
    void hoverLeave() override;
    void mouseMove(const QVector2D& position, const QVector2D& delta) override;
    void mouseRelease(const QVector2D& position) override { hoverMove(position, QVector2D()); }
    QVector<Label*> labels() override { return {m_label}; }
    QRectF labelRect() override;
    void paint(Shapes::ShapesRenderer*) override {}
    QSharedPointer<Overlay> overlay() override { return m_data; }
    void creationStarted() override {}
    bool creationFinished() override { return true; }
    Label* label() const { return m_label; }

protected:
    QSharedPointer<SimpleTextOverlay> m_data;
    Label* m_label = nullptr;
    bool m_movesFromDrawnPlace = false;

private:
    enum Mode { Idle = 0, Hovering = 1, Pressed = 2 };
    void restyle(Overlay::Status status);
    int m_mode = Idle;
    int m_part = 0;
    bool m_moving = false;
};

class QUICKPARTS_EXPORT TextInfoOverlayImpl : public SimpleTextOverlayImpl
{
    Q_OBJECT
public:
    explicit TextInfoOverlayImpl(const QSharedPointer<TextInfoOverlay>& data, QObject* parent = nullptr);
    // Puts the label's centre at position and stores it as the label position.
    void resetPosition(const QVector2D& position);
};

} // namespace Overlays
