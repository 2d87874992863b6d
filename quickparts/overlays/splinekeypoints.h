#pragma once
// Key-point handling that the spline and incised-spline painters share: the
// key point under the pointer, the whole curve moved with its labels, one key
// point moved with its label.

#include "label.h"
#include "overlaykinds.h"

#include <QSharedPointer>
#include <QVector>

namespace Overlays {
namespace splinekeypoints {

// The key point nearest to p closer than 15 image pixels (the first of equally
// near ones), -1 when none: named points of a profile lie a few pixels apart,
// and a press means the one under the pointer.
inline int nearest(const QVector<QVector2D>& keypoints, const QVector2D& p)
{
    int found = -1;
    float best = 15.0f;
    for (int i = 0; i < keypoints.size(); ++i) {
        const float distance = (keypoints[i] - p).length();
        if (distance < best) {
            found = i;
            best = distance;
        }
    }
    return found;
}

// Moves every key point, the stored label positions and the key-point labels by delta.
inline void translate(SplineOverlay& overlay, const QVector<QSharedPointer<Label>>& labels, const QVector2D& delta)
{
    QVector<QVector2D> k = overlay.keypoints();
    for (QVector2D& point : k)
        point += delta;
    QVector<QVector2D> positions = overlay.labelPositions();
    for (QVector2D& position : positions)
        position += delta;
    overlay.setLabelPositions(positions);
    for (const QSharedPointer<Label>& label : labels)
        label->setPosition(label->position() + delta);
    overlay.setKeypoints(k);
}

// The key points with point `index` moved by delta, its label following (the
// caller stores them); empty when there is no such point.
inline QVector<QVector2D> moved(SplineOverlay& overlay, const QVector<QSharedPointer<Label>>& labels, int index,
                                const QVector2D& delta)
{
    QVector<QVector2D> k = overlay.keypoints();
    if (index < 0 || index >= k.size())
        return {};
    k[index] += delta;
    if (index < labels.size()) {
        labels[index]->setPosition(k[index] + QVector2D(50, 50));
        QVector<QVector2D> positions = overlay.labelPositions();
        if (index < positions.size()) {
            positions[index] = labels[index]->position();
            overlay.setLabelPositions(positions);
        }
    }
    return k;
}

inline QVector<Label*> pointers(const QVector<QSharedPointer<Label>>& labels)
{
    QVector<Label*> result;
    for (const QSharedPointer<Label>& label : labels)
        result << label.data();
    return result;
}

} // namespace splinekeypoints
} // namespace Overlays
