/*
 * Draws a spline as short straight lines, optionally split in two by a cut line, and lets the
 * pointer drag one keypoint or the whole curve. Signals of the overlay keep the cached drawing
 * state in step: changed keypoints run resampleCurve(), new cut points run incise(), and moves or
 * turns are applied to the cached points in place. cut() splits whatever m_samples holds, so
 * sampling has to come before any cut. Pointer drags go to the overlay, while paint() takes its
 * lines from the samples, their groups and the cut edges.
 */
#include "overlays/incisedsplineoverlayimpl.h"

#include "overlays/geometry.h"
#include "overlays/label.h"
#include "overlays/splinekeypoints.h"
#include "shapes/shapesrenderer.h"

#include <QLineF>

using namespace Overlays;

IncisedSplineOverlayImpl::IncisedSplineOverlayImpl(const QSharedPointer<IncisedSplineOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_overlay(data)
{
    const QVector<QVector2D> positions = m_overlay->labelPositions();
    const QVector<QString> texts = m_overlay->texts();
    for (int i = 0; i < positions.size(); ++i) {
        // The painter is the label's parent; the shared pointer only shares it.
        QSharedPointer<Label> label(new Label(this), [](Label*) {});
        // The label shows the second field of the text: "a|b" gives "b". A text without a bar, or
        // a position that has no text, leaves the label empty.
        const QStringList parts = texts.value(i).split(QLatin1Char('|'));
        if (parts.size() > 1)
            label->setText(parts[1]);
        label->setPosition(positions[i]);
        m_keypointLabels << label;
    }
    watchEnabled(m_overlay.data());
    IncisedSplineOverlay* o = m_overlay.data();
    connect(o, &SplineOverlay::keypointsChanged, this, &IncisedSplineOverlayImpl::resampleCurve);
    connect(o, &IncisedSplineOverlay::cutpointsChanged, this, &IncisedSplineOverlayImpl::incise);
    // The cached points are shifted rather than resampled: resampleCurve() would start again from
    // the keypoints and lose the crossing points that cut() inserted.
    connect(o, &SplineOverlay::translated, this, [this](QVector2D delta) {
        for (QVector2D& p : m_samples)
            p += delta;
        for (QVector2D& p : m_cutEdges)
            p += delta;
    });
    connect(o, &SplineOverlay::rotated, this, [this](QVector2D centre, float angle) {
        for (QVector2D& p : m_samples)
            p = rotatePoint(p, centre, angle);
        for (QVector2D& p : m_cutEdges)
            p = rotatePoint(p, centre, angle);
    });
    connect(o, &IncisedSplineOverlay::groupTranslated, this,
            [this](int idx, QVector2D delta) { moveGroup(idx, [delta](const QVector2D& p) { return p + delta; }); });
    connect(o, &IncisedSplineOverlay::groupRotated, this, [this](int idx, QVector2D centre, float angle) {
        moveGroup(idx, [centre, angle](const QVector2D& p) { return rotatePoint(p, centre, angle); });
    });
    // Has to run before the rebuild below, because cut() splits m_samples.
    resampleCurve();
    // An object cut before this painter existed (a capture copy shares the
    // objects on screen) gets its pieces back from the stored cut points,
    // without rewriting its groups; pieces that no longer match the stored
    // groups leave the whole curve drawn.
    if (m_overlay->isIncised() && m_overlay->cutpoints().size() >= 2) {
        const QVector<QVector2D> cutpoints = m_overlay->cutpoints();
        SCut c = cut(cutpoints);
        const QVector<QVector<int>> stored = m_overlay->keypointsInGrp();
        if (stored.isEmpty() || stored == c.keypointGroups) {
            m_samples = c.samples;
            m_sampleGroups = c.sampleGroups;
            m_cutEdges = {cutpoints[0], cutpoints[1], cutpoints[1], cutpoints[0]};
        }
    }
}

void IncisedSplineOverlayImpl::resampleCurve()
{
    const QVector<QVector2D> k = m_overlay->keypoints();
    m_samples.clear();
    if (k.isEmpty())
        return;
    m_samples << k.first();
    const int n = k.size();
    for (int i = 0; i + 1 < n; ++i) {
        // The end spans repeat the end keypoint as their missing neighbour. With 3 keypoints, span
        // 0 uses 0, 0, 1, 2 and span 1 uses 0, 1, 2, 2.
        const QVector2D p0 = k[qMax(i - 1, 0)], p1 = k[i], p2 = k[i + 1], p3 = k[qMin(i + 2, n - 1)];
        // Starts at 1 because u = 0 is the point that ended the span before. n keypoints so give
        // 16 * (n - 1) + 1 samples, 33 for 3 keypoints.
        for (int l = 1; l <= 16; ++l)
            m_samples << catmullRomPoint(p0, p1, p2, p3, float(l) / 16.0f);
    }
}

// Needs at least two cut points, which both callers check first. It inserts each crossing into a
// copy of the samples, then walks that copy and changes group at every crossing.
IncisedSplineOverlayImpl::SCut IncisedSplineOverlayImpl::cut(const QVector<QVector2D>& c) const
{
    SCut result;
    result.samples = m_samples;
    QVector<QVector2D>& s = result.samples;
    const QLineF cutLine(c[0].toPointF(), c[1].toPointF());
    QVector<int> cutIndices;
    for (int i = 0; i < s.size() - 1;) {
        QPointF crossing;
        if (QLineF(s[i].toPointF(), s[i + 1].toPointF()).intersects(cutLine, &crossing) == QLineF::BoundedIntersection) {
            // The crossing becomes a sample, so that both pieces can end exactly on the cut line.
            // Later insertions land at higher indexes, which keeps the ones already in cutIndices
            // valid.
            s.insert(i + 1, QVector2D(crossing));
            cutIndices << i + 1;
            // Steps over the new point to the old next sample. The remainder of the split segment
            // starts on the cut line and would be found as a crossing again.
            i += 2;
        } else {
            ++i;
        }
    }
    const QVector<QVector2D> k = m_overlay->keypoints();
    result.sampleGroups = {{}, {}};
    result.keypointGroups = {{}, {}};
    if (s.isEmpty())
        return result;
    int g = 0;
    for (int e = 0; e < s.size() - 1; ++e) {
        result.sampleGroups[g] << e;
        const int key = k.indexOf(s[e]);
        if (key >= 0)
            result.keypointGroups[g] << key;
        // The crossing goes into both groups. Samples 0 to 4 with a crossing at 2 give {0, 1, 2}
        // and {2, 3, 4}; samples 0 to 7 with crossings at 2 and 5 give {0, 1, 2, 5, 6, 7} and {2,
        // 3, 4, 5}.
        if (cutIndices.contains(e)) {
            g = (g + 1) % 2;
            result.sampleGroups[g] << e;
        }
    }
    // The loop stops before the last sample, which starts no segment, so it is added to the
    // current group here.
    result.sampleGroups[g] << s.size() - 1;
    const int key = k.indexOf(s.last());
    if (key >= 0)
        result.keypointGroups[g] << key;
    return result;
}

void IncisedSplineOverlayImpl::incise(const QVector<QVector2D>& cutpoints)
{
    if (cutpoints.size() < 2)
        return;
    SCut c = cut(cutpoints);
    m_samples = c.samples;
    m_sampleGroups = c.sampleGroups;
    m_overlay->setKeypointsInGrp(c.keypointGroups);
    // The first two points belong to piece 0 and the last two to piece 1. They coincide until a
    // piece moves, so the outline begins as the cut line itself.
    m_cutEdges = {cutpoints[0], cutpoints[1], cutpoints[1], cutpoints[0]};
}

// Applies f to the samples of one piece and to its side of the cut. With cut points (0, 0) and (0,
// 10), moving group 1 by (5, 0) leaves the edges (0, 0), (0, 10), (5, 10), (5, 0), the gap between
// the pieces.
void IncisedSplineOverlayImpl::moveGroup(int idx, const std::function<QVector2D(const QVector2D&)>& f)
{
    if (idx >= 0 && idx < m_sampleGroups.size()) {
        for (int i : qAsConst(m_sampleGroups[idx]))
            if (i >= 0 && i < m_samples.size())
                m_samples[i] = f(m_samples[i]);
    }
    if (m_cutEdges.size() == 4) {
        const int first = idx == 0 ? 0 : 2;
        m_cutEdges[first] = f(m_cutEdges[first]);
        m_cutEdges[first + 1] = f(m_cutEdges[first + 1]);
    }
}

int IncisedSplineOverlayImpl::keypointAt(const QVector2D& p) const
{
    return splinekeypoints::nearest(m_overlay->keypoints(), p);
}

int IncisedSplineOverlayImpl::hitTest(const QVector2D& p)
{
    // Keypoints are tested first: they lie on the curve, and the body test would otherwise claim
    // them.
    if (keypointAt(p) >= 0)
        return HitHandle;
    const QVector<QVector2D> k = m_overlay->keypoints();
    const int n = k.size();
    for (int i = 0; i + 1 < n; ++i)
        if (distanceToSplineSpan(k[qMax(i - 1, 0)], k[i], k[i + 1], k[qMin(i + 2, n - 1)], p) < 10.0f)
            return HitBody;
    return HitNone;
}

void IncisedSplineOverlayImpl::mousePress(const QVector2D& p, bool)
{
    // The host never creates this kind interactively.
    if (isCreating())
        return;
    m_hoveredIndex = -1;
    // A negative index stands for no keypoint under the pointer, and mouseMove() then drags the
    // whole curve.
    m_draggedIndex = keypointAt(p);
}

void IncisedSplineOverlayImpl::hoverMove(const QVector2D& p, const QVector2D&)
{
    if (isCreating())
        return;
    m_hoveredIndex = keypointAt(p);
    setHovered(true);
}

void IncisedSplineOverlayImpl::hoverLeave()
{
    m_hoveredIndex = -1;
    setHovered(false);
}

void IncisedSplineOverlayImpl::mouseMove(const QVector2D&, const QVector2D& delta)
{
    if (isCreating())
        return;
    if (m_draggedIndex < 0) {
        splinekeypoints::translate(*m_overlay, m_keypointLabels, delta);
        return;
    }
    const int d = m_draggedIndex;
    const QVector<QVector2D> k = splinekeypoints::moved(*m_overlay, m_keypointLabels, d, delta);
    if (k.isEmpty())
        return;
    // Sent with the new position before setKeypoints() is called with the list.
    emit keypointMoved(k[d], m_overlay->texts().value(d));
    m_overlay->setKeypoints(k);
}

void IncisedSplineOverlayImpl::mouseRelease(const QVector2D& p)
{
    if (isCreating())
        return;
    m_draggedIndex = -1;
    hoverMove(p, QVector2D());
}

QVector<Label*> IncisedSplineOverlayImpl::labels()
{
    return splinekeypoints::pointers(m_keypointLabels);
}

void IncisedSplineOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    Shapes::Line line;
    line.color = strokeColor(s);
    line.z = m_overlay->z();
    line.width = m_overlay->lineWidth(s);
    const auto add = [&line, renderer](const QVector2D& a, const QVector2D& b) {
        line.p1 = a;
        line.p2 = b;
        renderer->addLine(line);
    };
    const int n = m_samples.size();
    if (!m_overlay->isIncised() || m_sampleGroups.isEmpty()) {
        // Not cut, or a cut that could not be rebuilt: the whole curve.
        for (int i = 0; i + 1 < n; ++i)
            add(m_samples[i], m_samples[i + 1]);
        return;
    }
    for (const QVector<int>& group : qAsConst(m_sampleGroups)) {
        for (int i = 0; i + 1 < group.size(); ++i) {
            const int a = group[i], b = group[i + 1];
            // Indexes outside the current samples are skipped, so a group list that does not fit
            // them cannot read past the end.
            if (a >= 0 && a < n && b >= 0 && b < n)
                add(m_samples[a], m_samples[b]);
        }
    }
    if (m_cutEdges.size() == 4) {
        // The modulo closes the outline, joining the last edge point to the first.
        for (int i = 0; i < 4; ++i)
            add(m_cutEdges[i], m_cutEdges[(i + 1) % 4]);
    }
}
