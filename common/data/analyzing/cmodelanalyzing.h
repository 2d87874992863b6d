#pragma once
// Values of the model analysis of study-model photographs: tooth widths per
// jaw and side, the space along the arches and two arch widths, measured from
// the line and spline overlays named by item keys and kept by key, in
// millimetres when a calibration is known, else in pixels.

#include "soverlayinfo.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <QVector>

namespace kalvora {

// One row of the model analysis's item table.
struct SModelItem
{
    QString name;
    QString group;
    int overlayType = 0;   // 0 single length, 11 spline

    QString key() const;
};

class CModelAnalyzing
{
public:
    CModelAnalyzing();

    // The 30 rows, built once per process on first use (on the GUI thread).
    static const QVector<SModelItem>& modelItems();
    // The name alone when the group is empty, else the group, a blank and the name.
    static QString makeItemKey(const QString& name, const QString& group);
    static bool isModelItem(const QString& key);
    static bool isModelItem(const viewdeck::SOverlayInfo& overlay);

    // The stored value, or -1 when the key has none.
    float value(const QString& key) const;
    bool setValue(const QString& key, float value);
    // Measures a length or spline overlay and stores it under its name.
    bool setValueFromOverlay(const viewdeck::SOverlayInfo& overlay);
    int removeValue(const QString& key);
    void clearValues();
    void clear();
    // Stores a changed scale; a named analysis then drops its values when asked.
    void setScale(float x, float y, bool clearWhenChanged);

    float sumMolarToMolar(const QString& jaw) const;
    float sumPremolarToPremolar(const QString& jaw) const;
    float sumCanineToCanine(const QString& jaw) const;
    float sumIncisors(const QString& jaw) const;
    float sumRightCanineToMolar(const QString& jaw) const;
    float sumRightCanineToPremolar(const QString& jaw) const;

    // Two control points per segment of the smooth spline through the points.
    static QVector<QPointF> bezierControlPoints(const QVector<QPointF>& points);
    static QVector<float> solveControlPoints(const QVector<float>& rhs);

    QString name;
    QHash<QString, float> values;
    float scaleX = -1.0f;
    float scaleY = -1.0f;

private:
    float toothSum(const QString& jaw, bool bothSides, int firstTooth, int lastTooth) const;
};

} // namespace kalvora
