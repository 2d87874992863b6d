/*
 * Turns the difference between the tracing before and after a movement into ten weighted offsets
 * for labelled points of the face model. An entry is first filled with its landmark, label, factor
 * and axes, then evaluated in place: the landmark is looked up in both overlays, its shift is
 * scaled to millimetres, weighted and stored on one model axis. Five entries have constant
 * factors; of the other five, two are also weighted by the mandible's rotation. Entries that can't
 * be evaluated stay in the list unapplied, so the result keeps its length and order.
 */
#include "facemodification.h"

#include "cvtostomovement.h"
#include "logsink.h"

#include <QTransform>
#include <QtGlobal>

namespace kalvora {

namespace {

void debug(const char* component, const QString& text)
{
    Logsink::GetInstance().Log(component, Logsink::Debug, text);
}

SSurfacePointChange change(const char* landmark, const char* label, float factor, int source, int target)
{
    SSurfacePointChange item;
    item.landmark = QString::fromLatin1(landmark);
    item.label = QString::fromLatin1(label);
    item.factor = factor;
    item.sourceAxis = source;
    item.targetAxis = target;
    return item;
}

void evaluate(SSurfacePointChange& item, CVtoStoMovement& movement, const char* component)
{
    debug(component, QStringLiteral("applySurfacePointModification:%1 - Surf Point Label(%2), %3, %4, %5")
                         .arg(item.landmark, item.label, QString::number(double(item.factor)),
                              QString::number(item.sourceAxis), QString::number(item.targetAxis)));
    // Only the first point of the landmark counts, and it has to exist in both overlays.
    const QVector<QVector2D> after = movement.overlay().findOverlay(item.landmark).points;
    const QVector<QVector2D> before = movement.getInitialOverlay().findOverlay(item.landmark).points;
    if (after.isEmpty() || before.isEmpty()) {
        debug(component, QStringLiteral("\t\tno point of %1").arg(item.landmark));
        return;
    }
    float d = 0.0f;
    if (item.sourceAxis == 0) {
        d = (after.first().x() - before.first().x()) * movement.analyzing().getPixelSpacingX();
    } else if (item.sourceAxis == 1) {
        d = (after.first().y() - before.first().y()) * movement.analyzing().getPixelSpacingY();
    } else if (item.sourceAxis == 2) {
        debug(component, QStringLiteral("\t\tsource value rotate type is not supported"));
        return;
    } else {
        debug(component, QStringLiteral("\t\tinvalid source value type."));
        return;
    }
    item.value = d * item.factor;
    // Compared with 0.0f this holds for an exact zero alone, so even a tiny shift is applied.
    if (qFuzzyCompare(item.value, 0.0f)) {
        debug(component, QStringLiteral("\t\tskip apply(%1) %2").arg(item.label, QString::number(double(item.value))));
        return;
    }
    if (item.targetAxis == 1)
        item.x = item.value;
    else if (item.targetAxis == 2)
        item.y = item.value;
    else
        item.z = item.value;
    item.applied = true;
    debug(component, QStringLiteral("\t\tapply(%1) %2").arg(item.label, QString::number(double(item.value))));
}

} // namespace

QPointF mandibleRotationFactors(double angleDegrees)
{
    // The turn gives (cos a + sin a, cos a − sin a): 0° yields (1, 1), 10° about (1.158, 0.811).
    // The chin factors then become 2.5 × 1.158 = 2.896 and 1.5 × 0.811 = 1.217.
    QTransform turn;
    turn.rotate(-angleDegrees, Qt::ZAxis);
    const QPointF mapped = turn.map(QPointF(1.0, 1.0));
    return QPointF(double(float(mapped.x())), double(float(mapped.y())));
}

QVector<SSurfacePointChange> faceModificationChanges(CVtoStoMovement& movement, const char* component)
{
    debug(component, QStringLiteral("faceModification"));
    QVector<SSurfacePointChange> changes {
        change("Subnasale", "NOSE_BASE", 1.0f, 1, 1),           change("Upper lip", "LIP_TIP_UPPER", 2.0f, 0, 3),
        change("Upper lip", "LIP_TIP_UPPER", 2.0f, 1, 1),       change("Lower lip", "LIP_TIP_LOWER", 2.0f, 0, 3),
        change("Lower lip", "LIP_TIP_LOWER", 2.0f, 1, 1),
    };
    for (SSurfacePointChange& item : changes)
        evaluate(item, movement, component);
    const QPointF r = mandibleRotationFactors(movement.getMandibleRotation());
    QVector<SSurfacePointChange> rest {
        change("Soft tissue pogonion", "CHIN_LOWER", 2.5f * float(r.x()), 0, 3),
        change("Soft tissue pogonion", "CHIN_LOWER", 1.5f * float(r.y()), 1, 1),
        change("Soft tissue gnathion", "CHIN", 1.5f, 0, 3),
        change("Soft tissue gnathion", "CHIN", 2.5f, 1, 1),
        change("Point 4", "THROAT_TOP", 1.0f, 1, 1),
    };
    for (SSurfacePointChange& item : rest)
        evaluate(item, movement, component);
    return changes + rest;
}

} // namespace kalvora
