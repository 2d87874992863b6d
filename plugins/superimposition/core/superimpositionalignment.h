#pragma once
// Laying the tracings of several data sets over one another in one 2D view:
// the first complete tracing is the reference and stays; every later one is
// turned so that its pointA-pointB line runs as the reference's does on
// screen, and moved so that its origin lands on the reference's origin. The
// X-ray under a tracing and its lateral photo follow it.

#include <QPointF>
#include <QString>
#include <QVector>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

// An angle in [0, 360): the IEEE remainder by 360 (halves to even), plus 360 when negative.
float normalizeAngle(float angle);

// One data set as the alignment sees it: its view keys and its three
// landmark points in the tracing's image pixels.
struct SAlignmentTarget
{
    QString imageKey;
    QString photoKey;      // empty: no photo
    QString backgroundKey; // "background_" + imageKey
    bool complete = false; // cephalogram, tag, tracing and the three landmarks found
    QPointF origin;
    QPointF pointA;
    QPointF pointB;
};

// Aligns the complete targets on the first complete one (incomplete ones are
// neither moved nor can they be the reference). The index of the reference,
// -1 when none is complete or there is no view.
int alignTracings(viewdeck::CView2D* view, const QVector<SAlignmentTarget>& targets);

} // namespace kalvora
