#pragma once
// Painter of a landmark: a marker at the anchor and its name label, placed
// by one click, dragged whole (anchor or leader) or label only.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"

namespace Overlays {

class QUICKPARTS_EXPORT LandmarkOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    LandmarkOverlayImpl(const QSharedPointer<LandmarkOverlay>& data, QObject* parent = nullptr);
    // Interactive placement of a new landmark of that name.
    LandmarkOverlayImpl(const QString& name, QObject* parent = nullptr);

    bool isCreationComplete() override { return m_placed; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D& position, bool doubleClick) override;
    void hoverMove(const QVector2D& position, const QVector2D& delta) override;
    void hoverLeave() override;
    void mouseMove(const QVector2D& position, const QVector2D& delta) override;
    void mouseRelease(const QVector2D& position) override;
    QVector<Label*> labels() override;
    QRectF labelRect() override;
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_data; }
    void creationStarted() override { m_placed = false; }
    bool creationFinished() override { return m_placed; }

    // The button that drags: the host sets the right one around a right press.
    Qt::MouseButton dragButton() const { return m_dragButton; }
    void setDragButton(Qt::MouseButton button) { m_dragButton = button; }
    bool labelOnlyDrag() const { return m_labelOnly; }
    void setLabelOnlyDrag(bool labelOnly) { m_labelOnly = labelOnly; }

signals:
    void translated(Qt::MouseButton btn, QVector2D pt, QString name);
    void creatingLandmarkMoving(QVector2D pt, QString name);

private:
    enum Mode { Idle = 0, Hovering = 1, Pressed = 2 };
    enum Part { PartNone = 0, PartLabel = 1, PartAnchor = 2 };
    int partAt(const QVector2D& p) const;
    void restyle(Overlay::Status status);

    QSharedPointer<LandmarkOverlay> m_data;
    Label* m_label = nullptr;
    int m_mode = Idle;
    int m_part = PartNone;
    bool m_placed = false;
    Qt::MouseButton m_dragButton = Qt::LeftButton;
    bool m_labelOnly = false;
    // The painter moves data and label itself (a drag, the first paint).
    bool m_movingLabel = false;
};

} // namespace Overlays
