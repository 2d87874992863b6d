/*
 * Keeps the images of one view in a common scale and lets them follow the selected one.
 * scaleToCalibration does the central work: it derives a scale for a tracing from the reference's
 * calibration and passes the resulting ratio on to photo and X-ray. followSelectedZoom first
 * brings the selected tracing's own photo and X-ray along, then calls it for the other targets.
 */
#include "superimpositionfitting.h"

#include "view/cview2d.h"

#include <QDateTime>

#include <cmath>

namespace kalvora {

namespace {

QDateTime dataSetDate(const SSimulationDataItem& dataSet)
{
    // A named simulation counts by its own creation time; otherwise the recordset's date is used,
    // taken as midnight.
    if (!dataSet.vtosto.getName().isEmpty())
        return dataSet.vtosto.getCreatedDateTime();
    return QDateTime(dataSet.recordset.getCreatedDate(), QTime(0, 0));
}

} // namespace

QString earliestDataSetKey(const QVector<SSimulationDataItem>& dataSets)
{
    int earliest = -1;
    for (int i = 0; i < dataSets.size(); ++i) {
        if (earliest < 0 || dataSetDate(dataSets.at(i)) < dataSetDate(dataSets.at(earliest)))
            earliest = i;
    }
    return earliest < 0 ? QString() : dataSets.at(earliest).imageKey;
}

void scaleToCalibration(viewdeck::CView2D* view, const QString& referenceKey,
                        const QVector<SAlignmentTarget>& targets)
{
    if (!view)
        return;
    float referenceCalibration = -1.0f;
    float referenceScale = 1.0f;
    if (!referenceKey.isEmpty()) {
        referenceCalibration = view->calValue(referenceKey);
        referenceScale = view->scale(referenceKey);
    }
    for (const SAlignmentTarget& target : targets) {
        if (target.imageKey.isEmpty())
            continue;
        const float calibration = view->calValue(target.imageKey);
        // A negative calibration means that no reference is set yet, so the first target with an
        // image key becomes it and keeps its scale.
        if (referenceCalibration < 0.0f) {
            referenceCalibration = calibration;
            referenceScale = view->scale(target.imageKey);
            continue;
        }
        const float s = calibration / referenceCalibration * referenceScale;
        // With a reference calibrated at 0.1 and scaled 0.5, a tracing calibrated at 0.2 gets 0.2
        // / 0.1 * 0.5 = 1.0. If it stood at 0.8, the ratio 1.25 is applied to its photo and X-ray,
        // which keeps their sizes relative to the tracing.
        const float ratio = s / view->scale(target.imageKey);
        // An uncalibrated reference or image would give no scale or an infinite one.
        if (!(s > 0.0f) || !std::isfinite(s) || !(ratio > 0.0f) || !std::isfinite(ratio))
            continue;
        view->setScale(s, target.imageKey);
        if (!target.photoKey.isEmpty())
            view->setScale(view->scale(target.photoKey) * ratio, target.photoKey);
        view->setScale(view->scale(target.backgroundKey) * ratio, target.backgroundKey);
    }
}

void followSelectedPan(viewdeck::CView2D* view, QVector2D delta)
{
    if (!view)
        return;
    const QString selected = view->getSelectedImage();
    for (const QString& key : view->getImages()) {
        if (key != selected)
            view->setPos(view->pos(key) + delta, key);
    }
}

void followSelectedZoom(viewdeck::CView2D* view, float delta, const QVector<SAlignmentTarget>& targets)
{
    if (!view)
        return;
    const QString selected = view->getSelectedImage();
    QVector<SAlignmentTarget> others;
    for (const SAlignmentTarget& target : targets) {
        if (target.imageKey != selected) {
            others.append(target);
            continue;
        }
        // Still the X-ray's scale from before the zoom: the view has changed just the tracing so
        // far, and the photo's proportional step needs the old value.
        const float background = view->scale(target.backgroundKey);
        if (!target.photoKey.isEmpty() && background != 0.0f)
            view->setScale(view->scale(target.photoKey) + view->scale(target.photoKey) * delta / background,
                           target.photoKey);
        view->setScale(background + delta, target.backgroundKey);
    }
    // The selected tracing is left out of the list and serves as the reference at its new scale.
    scaleToCalibration(view, selected, others);
}

} // namespace kalvora
