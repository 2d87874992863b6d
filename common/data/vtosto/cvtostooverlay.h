#pragma once
// The tracing of one lateral cephalogram as the treatment simulation sees it:
// its overlay records (landmarks, skeleton outlines, soft-tissue profiles),
// the constructed landmarks of the set's analysis, the soft-tissue landmarks
// the profile splines carry, and the maxilla, symphysis and mandible outlines
// split at their cut lines into two movable parts.

#include "ccephanalyzing.h"
#include "soverlayinfo.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector2D>
#include <QVector>

namespace kalvora {

struct SVtoStoOutline
{
    QString name;
    QVector<viewdeck::SOverlayInfo> firstPartPieces;
    QVector<viewdeck::SOverlayInfo> secondPartPieces;
    QVector<QVector2D> firstPartCutPoints;
    QVector<QVector2D> secondPartCutPoints;
};

class CVtoStoOverlay : public CCephAnalyzing
{
public:
    CVtoStoOverlay();

    void setImageSize(const QSize& size);
    QSize getImageSize() const { return m_imageSize; }
    QSize imageSize() const { return m_imageSize; }
    void setPixelSpacing(float x, float y);

    void setOverlays(const QVector<viewdeck::SOverlayInfo>& overlays, const QString& analysisName);
    // With the analysis "Ricketts".
    void setSimulationOverlays(const QVector<viewdeck::SOverlayInfo>& overlays);
    // Replaces whole records of the same names; records without a counterpart are ignored.
    void applyOverlays(const QVector<viewdeck::SOverlayInfo>& overlays);
    void extractProfileLandmarks();
    // True when every simulation landmark is present or computable; computed ones are added.
    bool hasAllLandmarks();
    // Builds the "Maxilla", "Symphysis" and "Mandible" outlines, in that order.
    void buildOverlays();

    QVector<viewdeck::SOverlayInfo>& getOverlays() { return m_overlays; }
    const QVector<viewdeck::SOverlayInfo>& getOverlays() const { return m_overlays; }
    QVector<SVtoStoOutline>& getOutlines() { return m_outlines; }
    // Names ignore letter case; the shared empty record or outline when none matches.
    viewdeck::SOverlayInfo& findOverlay(const QString& name);
    SVtoStoOutline& findOutline(const QString& name);
    // Rebuilds "Upper profile" or "Lower profile" from the current landmark positions.
    viewdeck::SOverlayInfo& getSoftTissueOutline(const QString& profileName);

    static QRectF extractBoundingBox(const QVector<QVector2D>& points);

    QVector<QString> simulationLandmarkNames() const { return m_simulationLandmarks; }
    static const QVector<QString>& upperProfileLandmarkNames();
    static const QVector<QString>& lowerProfileLandmarkNames();

    // Jaw outline splitting; public for the geometry's own tests.
    static QList<QPointF> sampleSpline(const QVector<QVector2D>& keyPoints);
    static QVector<QPointF> splineControlPoints(const QVector<QVector2D>& keyPoints);
    QLineF verticalCutLine(const QVector<QVector2D>& keyPoints) const;
    QLineF cutLineThrough(const QVector2D& centre, const QVector2D& direction) const;
    static SVtoStoOutline splitOutline(const QString& name, const QList<QPointF>& polyline, const QLineF& cutLine,
                                       int kind);
    static QString pieceName(const QString& name, bool anterior, int count);

private:
    bool addComputedLandmark(const QString& name);
    void buildMaxillaOutline();
    void buildSymphysisOutline();
    void buildMandibleOutline();
    // A found outline overlay with at least two key points, else null.
    const viewdeck::SOverlayInfo* outlineOverlay(const QString& name);

    QVector<viewdeck::SOverlayInfo> m_overlays;
    QVector<SVtoStoOutline> m_outlines;
    QSize m_imageSize;
    QVector<QString> m_simulationLandmarks;
};

} // namespace kalvora
