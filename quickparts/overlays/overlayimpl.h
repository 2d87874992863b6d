#pragma once
// The painter and interaction object of one overlay on one host item: draws
// into the host's shape renderer, answers hit tests, takes the pointer events
// the host routes to it, runs interactive creation and owns the overlay's
// labels. One subclass per kind.

#include "overlays/overlay.h"

#include <QRectF>
#include <QSharedPointer>
#include <QVector2D>
#include <QVector>

namespace Shapes {
class ShapesRenderer;
}

namespace Overlays {

class Label;

class QUICKPARTS_EXPORT OverlayImpl : public QObject
{
    Q_OBJECT
public:
    enum HitPart { HitNone = 0, HitBody = 1, HitLabel = 2, HitHandle = 3 };

    explicit OverlayImpl(QObject* parent = nullptr);
    ~OverlayImpl() override;

    // Disabled when the data object is, else selected, hovered or normal.
    Overlay::Status status() const;
    void setHovered(bool hovered);
    void setSelected(bool selected);
    // Also writes the data object's visible flag.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    bool isCreating() const { return m_creating; }
    void startCreation();
    // False when not creating, else what the kind says of its result.
    bool finishCreation();

    virtual bool isCreationComplete() = 0;
    virtual int hitTest(const QVector2D& position) = 0;
    virtual void mousePress(const QVector2D& position, bool doubleClick) = 0;
    virtual void hoverMove(const QVector2D& position, const QVector2D& delta) = 0;
    virtual void hoverLeave() = 0;
    virtual void mouseMove(const QVector2D& position, const QVector2D& delta) = 0;
    virtual void mouseRelease(const QVector2D& position) = 0;
    virtual QVector<Label*> labels() = 0;
    // The single label that takes part in label dispersion; invalid by default.
    virtual QRectF labelRect();
    virtual void paint(Shapes::ShapesRenderer* renderer) = 0;
    virtual QSharedPointer<Overlay> overlay();
    virtual void creationStarted() = 0;
    virtual bool creationFinished() = 0;

signals:
    void addLabel(Overlays::Label* label);
    void removeLabel(Overlays::Label* label);
    void statusChanged(Overlays::Overlay::Status status);
    void visibleChanged(bool visible);

protected:
    // Connects the data object's enabled flag to statusChanged.
    void watchEnabled(Overlay* data);
    // Line colour of the status with the style's alpha multiplied in.
    QColor strokeColor(Overlay::Status status);

private:
    bool m_selected = false;
    bool m_creating = false;
    bool m_hovered = false;
    bool m_visible = true;
};

} // namespace Overlays
