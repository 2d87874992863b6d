#include "overlays/splineoverlayimpl.h"

#include "overlays/geometry.h"
#include "overlays/label.h"
#include "overlays/splinekeypoints.h"
#include "shapes/shapesrenderer.h"

using namespace Overlays;

SplineOverlayImpl::SplineOverlayImpl(const QSharedPointer<SplineOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_overlay(data)
{
    const QVector<QVector2D> positions = m_overlay->labelPositions();
    const QVector<QString> texts = m_overlay->texts();
    for (int i = 0; i < positions.size(); ++i) {
        // The painter is the label's parent; the shared pointer only shares it.
        QSharedPointer<Label> label(new Label(this), [](Label*) {});
        const QStringList parts = texts.value(i).split(QLatin1Char('|'));
        if (parts.size() > 1)
            label->setText(parts[1]);
        label->setPosition(positions[i]);
        m_keypointLabels << label;
    }
    watchEnabled(m_overlay.data());
}

SplineOverlayImpl::SplineOverlayImpl(const QString& name, QObject* parent)
    : OverlayImpl(parent)
    , m_overlay(QSharedPointer<SplineOverlay>::create())
{
    m_overlay->setName(name);
    watchEnabled(m_overlay.data());
}

SplineOverlayImpl::SplineOverlayImpl(const QString& name, const QVector<QString>& keypointNames, QObject* parent)
    : SplineOverlayImpl(name, parent)
{
    m_overlay->setTexts(keypointNames);
    connect(m_overlay.data(), &SplineOverlay::keypointsSizeChanged, this, &SplineOverlayImpl::announceKeypointSelection);
}

void SplineOverlayImpl::announceKeypointSelection(int count, bool deleted)
{
    if (count >= 1 && m_overlay->texts().size() >= count)
        emit keypointSelected(m_overlay->name(), m_overlay->texts()[count - 1], deleted);
}

QVector2D SplineOverlayImpl::catmullRomMidpoint(const QVector2D& p0, const QVector2D& p1, const QVector2D& p2,
                                                const QVector2D& p3)
{
    return (-p0 + 9.0f * p1 + 9.0f * p2 - p3) / 16.0f;
}

int SplineOverlayImpl::keypointAt(const QVector2D& p) const
{
    return splinekeypoints::nearest(m_overlay->keypoints(), p);
}

float SplineOverlayImpl::spanDistance(const QVector<QVector2D>& k, int i, const QVector2D& p) const
{
    const int n = k.size();
    return distanceToSplineSpan(k[qMax(i - 1, 0)], k[i], k[i + 1], k[qMin(i + 2, n - 1)], p);
}

int SplineOverlayImpl::hitTest(const QVector2D& p)
{
    if (keypointAt(p) >= 0)
        return HitHandle;
    const QVector<QVector2D> k = m_overlay->keypoints();
    for (int i = 0; i + 1 < k.size(); ++i)
        if (spanDistance(k, i, p) < 10.0f)
            return HitBody;
    return HitNone;
}

void SplineOverlayImpl::creationStarted()
{
    m_creationComplete = false;
    m_overlay->setKeypoints({QVector2D(0, 0)});
}

bool SplineOverlayImpl::creationFinished()
{
    QVector<QVector2D> k = m_overlay->keypoints();
    if (k.size() < 3)
        return false;
    k.removeLast();
    m_overlay->setKeypoints(k);
    return true;
}

void SplineOverlayImpl::mousePress(const QVector2D& p, bool doubleClick)
{
    if (isCreating()) {
        QVector<QVector2D> k = m_overlay->keypoints();
        if (doubleClick && k.size() > 2) {
            m_creationComplete = true;
            return;
        }
        const int n = k.size();
        const QVector<QString> texts = m_overlay->texts();
        // Named key points may lie together; a free curve gets no second point where its last one lies.
        if (texts.isEmpty() && n >= 2 && atSamePoint(k[n - 2], p))
            return;
        k.append(p);
        m_overlay->setKeypoints(k);
        if (texts.isEmpty())
            emit keypointAdded(QVector2D(0, 0), QString());
        else if (n < texts.size())
            emit keypointAdded(k[n - 1], texts[n - 1]);
        else
            m_creationComplete = true;
        return;
    }
    m_hoveredIndex = -1;
    m_draggedIndex = keypointAt(p);
}

void SplineOverlayImpl::hoverMove(const QVector2D& p, const QVector2D&)
{
    if (isCreating())
        return;
    m_hoveredIndex = keypointAt(p);
    setHovered(true);
}

void SplineOverlayImpl::hoverLeave()
{
    m_hoveredIndex = -1;
    setHovered(false);
}

void SplineOverlayImpl::mouseMove(const QVector2D& p, const QVector2D& delta)
{
    QVector<QVector2D> k = m_overlay->keypoints();
    if (isCreating()) {
        if (k.isEmpty())
            return;
        k.last() = p;
        m_overlay->setKeypoints(k);
        return;
    }
    if (m_draggedIndex < 0) {
        splinekeypoints::translate(*m_overlay, m_keypointLabels, delta);
        emit splineMoved(m_overlay->name());
        return;
    }
    const int d = m_draggedIndex;
    k = splinekeypoints::moved(*m_overlay, m_keypointLabels, d, delta);
    if (k.isEmpty())
        return;
    emit keypointMoved(k[d], m_overlay->texts().value(d));
    m_overlay->setKeypoints(k);
}

void SplineOverlayImpl::mouseRelease(const QVector2D& p)
{
    if (isCreating())
        return;
    m_draggedIndex = -1;
    hoverMove(p, QVector2D());
}

QVector<Label*> SplineOverlayImpl::labels()
{
    return splinekeypoints::pointers(m_keypointLabels);
}

void SplineOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    Shapes::Spline spline;
    spline.color = strokeColor(s);
    spline.points = m_overlay->keypoints();
    spline.z = m_overlay->z();
    spline.width = m_overlay->lineWidth(s);
    renderer->addSpline(spline);
    for (int i = 0; i < spline.points.size(); ++i)
        drawHandle(renderer, spline.points[i], isSelected(), i == m_hoveredIndex, i == m_draggedIndex,
                   m_overlay->alpha(s), spline.z + 1, QColor(0, 234, 255), 0);
}

void SplineOverlayImpl::requestSkeletonContextMenu(const QPointF& position, int hitPart)
{
    if (!m_skeletonMode)
        return;
    const QPoint whole = position.toPoint();
    m_contextPoint = QVector2D(whole);
    if (hitPart == HitHandle && keypointAt(m_contextPoint) >= 0)
        emit requestShowContextMenu(m_overlay->name(), QStringLiteral("deleteSplinePoint"), whole);
    else if (hitPart == HitBody)
        emit requestShowContextMenu(m_overlay->name(), QStringLiteral("addSplinePoint"), whole);
}

void SplineOverlayImpl::editCurrentSkeletonPoint(bool add)
{
    if (!m_skeletonMode || m_contextPoint == QVector2D(0, 0))
        return;
    QVector<QVector2D> k = m_overlay->keypoints();
    if (add) {
        for (int i = 0; i + 1 < k.size(); ++i) {
            if (spanDistance(k, i, m_contextPoint) < 10.0f) {
                k.insert(i + 1, m_contextPoint);
                m_overlay->setKeypoints(k);
                return;
            }
        }
        return;
    }
    const int index = keypointAt(m_contextPoint);
    if (index < 0)
        return;
    k.remove(index);
    m_overlay->setKeypoints(k);
}

void SplineOverlayImpl::setNamedKeypointPosition(const QString& name, const QVector2D& position)
{
    const QVector<QString> texts = m_overlay->texts();
    if (texts.isEmpty())
        return;
    QVector<QVector2D> k = m_overlay->keypoints();
    const int n = k.size();
    const int e = texts.indexOf(name);
    const QVector2D last = k.isEmpty() ? QVector2D() : k.last();
    if (e >= 0 && e < n) {
        k[e] = position;
        m_overlay->setKeypoints(k);
    }
    if (n < texts.size()) {
        k.append(last);
        m_overlay->setKeypoints(k);
    } else if (isCreating()) {
        m_creationComplete = true;
        emit signalCreationDone();
    }
}

bool SplineOverlayImpl::removeLastKeypoint()
{
    QVector<QVector2D> k = m_overlay->keypoints();
    if (k.isEmpty())
        return false;
    k.removeLast();
    if (k.isEmpty())
        return false;
    m_overlay->setKeypoints(k);
    return true;
}
