/*
 * Declares a painter that caches what it draws, so that the two pieces can be moved without
 * sampling the curve again. The overlay is shared with the host and holds the keypoints and cut
 * points, while samples, groups and cut edges are kept here and change together. The group lists
 * hold indexes into the samples, so they are valid only for the sample list they were made with.
 */
#pragma once
// Painter of an incised spline: its own sampled copy of the curve, split by a
// cut line into two pieces that move and turn on their own.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"

#include <functional>

namespace Overlays {

class QUICKPARTS_EXPORT IncisedSplineOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    explicit IncisedSplineOverlayImpl(const QSharedPointer<IncisedSplineOverlay>& data, QObject* parent = nullptr);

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
    void creationStarted() override { m_creationComplete = false; }
    // Creation by pointer does not finish here: the mouse handlers return at once while
    // isCreating().
    bool creationFinished() override { return false; }

    void resampleCurve();
    void incise(const QVector<QVector2D>& cutpoints);

    const QVector<QVector2D>& samples() const { return m_samples; }
    const QVector<QVector<int>>& sampleGroups() const { return m_sampleGroups; }
    const QVector<QVector2D>& cutEdges() const { return m_cutEdges; }

signals:
    void keypointAdded(QVector2D pt, QString name);
    // Sent for each step of a single keypoint's drag, not when the whole curve is dragged. The
    // name is the overlay's full text at that index, empty if there is none.
    void keypointMoved(QVector2D pt, QString name);

private:
    struct SCut
    {
        // The samples with the crossing points inserted; sampleGroups indexes this list, not the
        // one before the cut.
        QVector<QVector2D> samples;
        QVector<QVector<int>> sampleGroups;
        // Per piece, indexes into the overlay's keypoints.
        QVector<QVector<int>> keypointGroups;
    };
    // The cut of the current samples; the painter's own state is not touched.
    SCut cut(const QVector<QVector2D>& cutpoints) const;
    int keypointAt(const QVector2D& p) const;
    void moveGroup(int idx, const std::function<QVector2D(const QVector2D&)>& f);

    QSharedPointer<IncisedSplineOverlay> m_overlay;
    QVector<QVector2D> m_samples;
    QVector<QVector<int>> m_sampleGroups;
    // Empty until a cut is made, then four points, two for each piece.
    QVector<QVector2D> m_cutEdges;
    QVector<QSharedPointer<Label>> m_keypointLabels;
    int m_hoveredIndex = -1;
    int m_draggedIndex = -1;
    bool m_creationComplete = false;
};

} // namespace Overlays
