#pragma once
// The item over one image that shows and edits its overlays: one painter per
// data object, all drawing into a child shape renderer, the model of all
// labels, interactive creation, selection, hover and pointer input.

#include "overlays/label.h"
#include "overlays/overlay.h"

#include <QElapsedTimer>
#include <QHash>
#include <QQuickItem>
#include <QSharedPointer>
#include <QVector2D>

#include <functional>

class OverrideCursor;

namespace Shapes {
class ShapesRenderer;
}

namespace Overlays {

class OverlayImpl;
class LandmarkOverlayImpl;

class QUICKPARTS_EXPORT OverlayItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(Overlays::LabelsModel* labels READ labels CONSTANT)
    Q_PROPERTY(Overlays::Overlay* selectedOverlay READ selectedOverlay NOTIFY selectedOverlayChanged)
    Q_PROPERTY(float pixelScale READ pixelScale WRITE setPixelScale NOTIFY pixelScaleChanged)
public:
    explicit OverlayItem(QQuickItem* parent = nullptr);
    ~OverlayItem() override;

    void setOverlays(const QVector<QSharedPointer<Overlay>>& overlays);
    // Leaves out the overlay under creation.
    QVector<QSharedPointer<Overlay>> getOverlays() const;
    void addPreviewOverlay(const QSharedPointer<Overlay>& overlay);
    // The overlay's painter goes last, where removing and adding it again
    // would put it; nothing is repainted.
    void moveToEnd(Overlay* overlay);

    Q_INVOKABLE void clear();
    void removeOverlay(Overlay* overlay);
    void removeOverlay(const QString& name);
    Q_INVOKABLE void removeSelectedOverlay();
    Q_INVOKABLE void addLength(const QString& name = QString());
    // strTotal is the word shown before the sum.
    Q_INVOKABLE void addMultiLength(const QString& name = QString(), const QString& strTotal = QString());
    Q_INVOKABLE void addEllipse();
    Q_INVOKABLE void addAngle();
    Q_INVOKABLE void addRectangle();
    Q_INVOKABLE void addLine();
    Q_INVOKABLE void addFreeDraw();
    Q_INVOKABLE void addMemo();
    Q_INVOKABLE void addLandmark(const QString& name);
    Q_INVOKABLE void addSpline(const QString& name);
    // Key points take the names in order; skeleton allows the insert/delete menu.
    void addSpline(const QString& name, const QVector<QString>& keypointNames, bool skeleton);
    void setSplineKeypointPos(const QString& splineName, const QString& keypointName, const QVector2D& position);
    void setSplineSkeletonType(const QString& name, bool skeleton);
    void editCurrentSkeletonPoint(const QString& name, bool add);
    Q_INVOKABLE void finishOverlayCreation();
    void cancelCreatingOverlay();

    void setAllVisible(bool visible);
    void setAngleVisible(bool visible);
    void setEllipseVisible(bool visible);
    void setFreeDrawVisible(bool visible);
    void setIncisedSplineVisible(bool visible);
    void setLandmarkVisible(bool visible);
    // Single lengths only; setMultiLengthVisible reaches them too.
    void setLengthVisible(bool visible);
    void setLineVisible(bool visible);
    void setMemoVisible(bool visible);
    void setMultiLengthVisible(bool visible);
    void setPolygonVisible(bool visible);
    void setRectangleVisible(bool visible);
    void setSimpleArcVisible(bool visible);
    void setSimpleLineVisible(bool visible);
    // Text information boxes too.
    void setSimpleTextVisible(bool visible);
    void setSplineVisible(bool visible);
    void setTextInfoVisible(bool visible);
    void setVisible(const QString& name, bool visible);
    bool getVisible(const QString& name) const;
    void setEnabled(const QString& name, bool enabled);
    void setSelected(const QString& name, bool selected);
    Overlay* selectedOverlay() const;
    Overlay* hoveredOverlay() const;
    LabelsModel* labels() const { return m_labels; }
    float pixelScale() const;
    void setPixelScale(float pixelScale);
    void repaint();
    void setItemEnabled(bool enabled) { QQuickItem::setEnabled(enabled); }
    void setLandmarkRotateCursorEnable(bool enable) { m_landmarkRotateCursorEnable = enable; }
    // Switching it off pops the application override cursor once.
    void setEraserOverlayEnabled(bool enable);
    // Moves the first text information box so that its top left is at position.
    void resetPatientInfoPos(const QVector2D& position);
    // Moves overlapping labels of these overlays apart.
    void adjustOverlayLabelPosition(const QVector<QSharedPointer<Overlay>>& overlays);
    Q_INVOKABLE void itemComponentCompleted();
    // With a memo selected: its text, as chosen from the preset menu.
    void setCurrentEditingMemoText(const QString& text);
    // With a memo selected: asks for its preset menu at that item point.
    Q_INVOKABLE void requestShowMemoPreset(float x, float y);

    Shapes::ShapesRenderer* renderer() const { return m_renderer; }
    // The segments one of its renderers draws (lines, curves and outlines as
    // polylines), in its units; empty for another item.
    Q_INVOKABLE QVariantList drawnLines(QQuickItem* renderer) const;

signals:
    void selectedOverlayChanged(Overlays::Overlay* selectedOverlay);
    void hoveredOverlayChanged(Overlays::Overlay* hoveredOverlay, QVector2D globalPos);
    void overlaysChanged();
    void pixelScaleChanged(float pixelScale);
    void overlayCreated(Overlays::Overlay* createdOverlay);
    void overlayCreatingCanceled();
    void requestOverlayContextMenu(Overlays::Overlay* overlay, QVector2D globalPos);
    void landmarkDragged(Qt::MouseButton mouseBtn, QVector2D pt, QString ptName);
    void landmarkDraggingFinished(Qt::MouseButton mouseBtn, QVector2D pt, QString ptName);
    void landmarkDraggedNotChangePos(Qt::MouseButton mouseBtn, QVector2D pt, QString ptName);
    void overlaysUnderCursor(QStringList strlNames);
    void landmarksUnderCursor(QStringList strlNames, QPoint globalPos);
    void creatingLandmarkMoving(QVector2D pt, QString ptName);
    void splineKeypointAdded(QVector2D pt, QString ptName);
    void splineKeypointMoved(QVector2D pt, QString ptName);
    void splineKeypointSelected(QString strLandmark, QString ptName, bool bDeleted);
    void splineDragged(QString strLandmark);
    void requestShowContextMenu(QString strName, QString strEvent, QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    // Label sizes are known only once the scene has laid the labels out; a
    // layout still asked for when the frame is drawn runs there.
    void updatePolish() override;

private slots:
    void slotBgMousePressEvent(QQuickItem* source, QMouseEvent* event);
    void slotBgMouseMoveEvent(QQuickItem* source, QMouseEvent* event);
    void slotBgMouseReleaseEvent(QQuickItem* source, QMouseEvent* event);
    void slotBgHoverMoveEvent(QQuickItem* source, QHoverEvent* event);
    void slotBgHoverEnterEvent(QQuickItem* source, QHoverEvent* event);
    void slotBgHoverLeaveEvent(QQuickItem* source, QHoverEvent* event);

private:
    using Creator = std::function<OverlayImpl*(const QSharedPointer<Overlay>&)>;
    struct SHit
    {
        OverlayImpl* painter = nullptr;
        int part = 0;
    };

    void onPress(QMouseEvent* event, const QVector2D& p);
    void onMove(QMouseEvent* event, const QVector2D& p);
    void onRelease(QMouseEvent* event, const QVector2D& p);
    void onHoverMove(QHoverEvent* event, const QVector2D& p);
    void onHoverEnter(QHoverEvent* event);
    void onHoverLeave(QHoverEvent* event);
    QVector2D mapped(QQuickItem* source, const QPointF& point) const;

    void addStep(OverlayImpl* painter);
    void removeStep(OverlayImpl* painter);
    void startCreating(OverlayImpl* painter);
    void select(OverlayImpl* painter);
    void changeHover(OverlayImpl* painter, const QVector2D& globalPos);
    void deleteAll();
    OverlayImpl* byName(const QString& name) const;
    QVector<SHit> hitTest(const QVector2D& p) const;
    // What a left press means: the overlay it goes to, or the hits to
    // choose from (nearest first) when it means none of them yet.
    struct SPressTarget
    {
        OverlayImpl* painter = nullptr;
        QVector<SHit> chooser;
    };
    SPressTarget pressTarget(const QVector<SHit>& hits, const QVector2D& p) const;
    // How far p is from the painter's mark (a landmark's anchor, a curve's
    // nearest key point); negative for an overlay without marks.
    float markDistance(OverlayImpl* painter, const QVector2D& p) const;
    // The hits, marks nearest p first, the others after them in list order.
    QVector<SHit> nearestFirst(QVector<SHit> hits, const QVector2D& p) const;
    // Whether the pointer at p has left the press far enough to drag.
    bool pastDragDistance(const QVector2D& p) const;
    template <class Painter> void setKindVisible(bool visible);
    void disperseOverlapedRect(const QVector<OverlayImpl*>& painters);
    bool hasOverlapped(const QVector<OverlayImpl*>& painters) const;
    QRectF overlapRect(OverlayImpl* painter) const;
    void watchTextLabel(OverlayImpl* painter);
    void disperseValueTexts();
    // Host units per screen pixel the value texts are laid out at.
    double layoutUnit() const;
    void placeValueTexts(const QVector<OverlayImpl*>& texts, const QVector<QVector2D>& anchors,
                         const QVector<int>& order);
    void keepOnPicture(Label* label);
    // Moves the label's box into room (item coordinates), centred on it when larger.
    void keepInside(Label* label, const QRectF& room);
    void keepLabelsInside();
    // The labels laid out again soon: right after the event that asked (so
    // that the frame draws them in place and asks no second frame), at the
    // latest when the scene is polished for its next frame or capture.
    void requestLayout();
    void layOutLabels();

    Shapes::ShapesRenderer* m_renderer = nullptr;
    // The landmark marks, drawn above the labels.
    Shapes::ShapesRenderer* m_markRenderer = nullptr;
    QVector<OverlayImpl*> m_overlays;
    OverlayImpl* m_selected = nullptr;
    OverlayImpl* m_hovered = nullptr;
    // A landmark still waiting for its click while another one is dragged.
    OverlayImpl* m_waitingCreation = nullptr;
    // A placed mark pressed while a landmark waits: a move drags it, a
    // release without one places the waiting landmark.
    OverlayImpl* m_pressedPlaced = nullptr;
    // The last left press met marks as near as each other: its release opens the chooser.
    bool m_pressChooser = false;
    bool m_pressDoubleClick = false;
    LabelsModel* m_labels = nullptr;
    QVector2D m_lastPos;
    QVector2D m_pressPos;
    QElapsedTimer m_pressTimer;
    QVector2D m_hoverGlobalPos;
    bool m_landmarkRotateCursorEnable = true;
    bool m_eraserOverlayEnabled = false;
    QHash<const QMetaObject*, Creator> m_factory;
    OverrideCursor* m_cursor = nullptr;
    // What the automatic dispersion moved each value text by.
    // A value text's shift by the last layout, and where that layout left it.
    struct STextShift
    {
        QVector2D shift;
        QVector2D left;
    };
    QHash<Label*, STextShift> m_textShifts;
    bool m_dispersing = false;
    bool m_layoutPending = false;
    bool m_layoutQueued = false;
};

// Rectangles overlap by more than 1 unit on both axes.
QUICKPARTS_EXPORT bool isRectOverlapped(const QRectF& a, const QRectF& b);
// The displacement that moves b clear of a.
QUICKPARTS_EXPORT QVector2D getRectIntersect(const QRectF& a, const QRectF& b);

} // namespace Overlays
