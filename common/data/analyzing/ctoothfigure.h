#pragma once
// The incisor and first-molar outline figures of a tracing: twelve fixed
// templates (four lateral, eight frontal), each fitted to a root landmark and
// a crown, distal or buccal landmark by translation, uniform scale and
// rotation. One instance serves the process (sharedToothFigure).

#include "soverlayinfo.h"

#include <QMap>
#include <QString>
#include <QVector2D>
#include <QVector>

namespace kalvora {

struct SToothFigureTemplate
{
    float referenceAngle = 0.0f;   // degrees, of the root-to-crown axis
    QVector<QVector2D> points;     // the root at (0, 0), template y upwards
};

class CToothFigure
{
public:
    CToothFigure();

    // From overlays: the figure on the first points of the two landmark
    // overlays, or the empty record when either is missing or has no point.
    // From points: the figure on the root and the second point (pixels).
    viewdeck::SOverlayInfo maxilla1Figure(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo maxilla1Figure(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo maxilla6Figure(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo maxilla6Figure(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo mandible1Figure(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo mandible1Figure(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo mandible6Figure(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo mandible6Figure(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo placeRightMaxillaryIncisor(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo placeRightMaxillaryIncisor(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo placeRightMaxillaryMolar(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo placeRightMaxillaryMolar(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo placeRightMandibularIncisor(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo placeRightMandibularIncisor(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo placeRightMandibularMolar(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo placeRightMandibularMolar(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo placeLeftMaxillaryIncisor(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo placeLeftMaxillaryIncisor(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo placeLeftMaxillaryMolar(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo placeLeftMaxillaryMolar(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo placeLeftMandibularIncisor(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo placeLeftMandibularIncisor(const QVector2D& root, const QVector2D& second) const;
    viewdeck::SOverlayInfo placeLeftMandibularMolar(const QVector<viewdeck::SOverlayInfo>& overlays) const;
    viewdeck::SOverlayInfo placeLeftMandibularMolar(const QVector2D& root, const QVector2D& second) const;

    const QMap<QString, SToothFigureTemplate>& templates() const { return m_templates; }
    QVector<QVector2D> fitTemplate(const QString& key, const QVector2D& root, const QVector2D& second) const;
    // A copy of the first overlay of exactly that name, or the empty record.
    static viewdeck::SOverlayInfo findOverlayByName(const QVector<viewdeck::SOverlayInfo>& overlays,
                                                    const QString& name);

private:
    viewdeck::SOverlayInfo placeFromOverlays(const QVector<viewdeck::SOverlayInfo>& overlays, const QString& key,
                                             const QString& rootName, const QString& secondName) const;
    viewdeck::SOverlayInfo placeFromPoints(const QString& key, const QVector2D& root, const QVector2D& second) const;

    QMap<QString, SToothFigureTemplate> m_templates;
};

// The process-wide instance, made on first use.
CToothFigure& sharedToothFigure();

} // namespace kalvora
