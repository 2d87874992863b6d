#pragma once
// Painter of a spline: a Catmull-Rom curve through key points placed one by
// one (optionally by name), dragged singly or whole, and edited through a
// context menu in skeleton mode.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"

#include <QPoint>

namespace Overlays {

class QUICKPARTS_EXPORT SplineOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    SplineOverlayImpl(const QSharedPointer<SplineOverlay>& data, QObject* parent = nullptr);
    SplineOverlayImpl(const QString& name, QObject* parent = nullptr);
    SplineOverlayImpl(const QString& name, const QVector<QString>& keypointNames, QObject* parent = nullptr);

    bool isCreationComplete() override { return m_creationComplete; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D& position, bool doubleClick) override;
    void hoverMove(const QVector2D& position, const QVector2D& delta) override;
    void hoverLeave() override;
    void mouseMove(const QVector2D& position, const QVector2D& delta) override;
    void mouseRelease(const QVector2D& position) override;
    QVector<Label*> labels() override;
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_overlay; }
    void creationStarted() override;
    bool creationFinished() override;

    void setSkeletonMode(bool skeleton) { m_skeletonMode = skeleton; }
    bool skeletonMode() const { return m_skeletonMode; }
    void requestSkeletonContextMenu(const QPointF& position, int hitPart);
    // Inserts (add) or deletes the key point at the last context position.
    void editCurrentSkeletonPoint(bool add);
    void setNamedKeypointPosition(const QString& name, const QVector2D& position);
    // False when no key point is left.
    bool removeLastKeypoint();

    // The index of the first key point closer than 15, or -1.
    int keypointAt(const QVector2D& position) const;
    // The span midpoint of the Catmull-Rom curve.
    static QVector2D catmullRomMidpoint(const QVector2D& p0, const QVector2D& p1, const QVector2D& p2, const QVector2D& p3);

signals:
    void keypointAdded(QVector2D pt, QString name);
    void keypointMoved(QVector2D pt, QString name);
    void keypointSelected(QString strLandmark, QString ptName, bool bDeleted);
    void signalCreationDone();
    void splineMoved(QString strLandmark);
    void requestShowContextMenu(QString strName, QString strEvent, QPoint pos);

private:
    float spanDistance(const QVector<QVector2D>& k, int span, const QVector2D& p) const;
    void announceKeypointSelection(int count, bool deleted);

    QSharedPointer<SplineOverlay> m_overlay;
    QVector<QSharedPointer<Label>> m_keypointLabels;
    int m_hoveredIndex = -1;
    int m_draggedIndex = -1;
    bool m_creationComplete = false;
    bool m_skeletonMode = false;
    QVector2D m_contextPoint;
};

} // namespace Overlays
