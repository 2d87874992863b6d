/*
 * Draws the parts of one data set's tracing in that data set's style. The draw functions choose
 * outlines, profiles and tooth figures, and what they choose ends in addDataSetOverlay, which
 * styles, adds and locks it. They take no image key, so the image to draw on has to be selected in
 * the view before they are called.
 */
#include "superimpositionoverlays.h"

#include "ctoothfigure.h"
#include "cvtostooverlay.h"
#include "view/cview2d.h"

namespace kalvora {

namespace {

// A figure without points is skipped, so a tooth that yields no figure adds no empty overlay to
// the view.
void addFigure(viewdeck::CView2D* view, const viewdeck::SOverlayInfo& figure, const viewdeck::SOverlayStyleInfo& style)
{
    if (!figure.points.isEmpty())
        addDataSetOverlay(view, figure, style);
}

} // namespace

void addDataSetOverlay(viewdeck::CView2D* view, viewdeck::SOverlayInfo overlay,
                       const viewdeck::SOverlayStyleInfo& style)
{
    if (!view)
        return;
    // The overlay came in by value, so the style replaces the one on this copy and the tracing's
    // own overlay stays unchanged.
    overlay.style = style;
    view->addOverlay(overlay, QString());
    // Locking finds the overlay by type and name, so it has to follow the adding.
    view->setOverlayInTypeEnabled(overlay.type, overlay.strName, false, QString(), true);
}

void drawRegion(viewdeck::CView2D* view, CVtoStoOverlay& tracing, const QString& name,
                const viewdeck::SOverlayStyleInfo& style)
{
    const SVtoStoOutline& part = tracing.findOutline(name);
    for (const viewdeck::SOverlayInfo& piece : part.firstPartPieces)
        addDataSetOverlay(view, piece, style);
    for (const viewdeck::SOverlayInfo& piece : part.secondPartPieces)
        addDataSetOverlay(view, piece, style);
    const QVector<QVector2D>& a = part.firstPartCutPoints;
    const QVector<QVector2D>& b = part.secondPartCutPoints;
    if (a.size() == 2 && b.size() == 2) {
        viewdeck::SOverlayInfo hidden;
        hidden.type = viewdeck::OverlayPolygon;
        hidden.strName = QStringLiteral("%1.hidden").arg(name);
        // The polygon runs along the first cut line and back along the second. With both lines
        // running the same way, the order a0, a1, b1, b0 keeps its sides from crossing; a0, a1,
        // b0, b1 would give a bow tie.
        hidden.points = {a.at(0), a.at(1), b.at(1), b.at(0)};
        addDataSetOverlay(view, hidden, style);
    }
}

void drawProfileOutline(viewdeck::CView2D* view, CVtoStoOverlay& tracing, const QString& name,
                        const viewdeck::SOverlayStyleInfo& style, bool rebuild)
{
    const viewdeck::SOverlayInfo& profile = rebuild ? tracing.getSoftTissueOutline(name) : tracing.findOverlay(name);
    if (!profile.points.isEmpty())
        addDataSetOverlay(view, profile, style);
}

void drawToothFigures(viewdeck::CView2D* view, const QVector<viewdeck::SOverlayInfo>& analysis,
                      const viewdeck::SOverlayStyleInfo& style)
{
    const CToothFigure& figures = sharedToothFigure();
    addFigure(view, figures.maxilla1Figure(analysis), style);
    addFigure(view, figures.maxilla6Figure(analysis), style);
    addFigure(view, figures.mandible1Figure(analysis), style);
    addFigure(view, figures.mandible6Figure(analysis), style);
}

void drawRegionToothFigures(viewdeck::CView2D* view, const QVector<viewdeck::SOverlayInfo>& analysis,
                            const QString& region, const viewdeck::SOverlayStyleInfo& style)
{
    const CToothFigure& figures = sharedToothFigure();
    if (region == QLatin1String("Maxilla")) {
        addFigure(view, figures.maxilla1Figure(analysis), style);
        addFigure(view, figures.maxilla6Figure(analysis), style);
    } else if (region == QLatin1String("Mandible")) {
        addFigure(view, figures.mandible1Figure(analysis), style);
        addFigure(view, figures.mandible6Figure(analysis), style);
    } else if (region == QLatin1String("Symphysis")) {
        addFigure(view, figures.mandible1Figure(analysis), style);
    }
}

void drawDefinitionRegions(viewdeck::CView2D* view, CVtoStoOverlay& tracing, const QVector<QString>& names,
                           const viewdeck::SOverlayStyleInfo& style, bool rebuildProfiles)
{
    // The lower teeth wait until the loop is over, because "Mandible" and "Symphysis" share the
    // lower incisor. For the names "Symphysis", "Mandible" the first sets symphysis, the second
    // sets mandible and clears it, and the incisor and molar are drawn once. In the reverse order
    // the later "Symphysis" is ignored for the teeth. Its outline is drawn in both cases.
    bool mandible = false;
    bool symphysis = false;
    for (const QString& name : names) {
        if (name == QLatin1String("Upper profile") || name == QLatin1String("Lower profile")) {
            drawProfileOutline(view, tracing, name, style, rebuildProfiles);
            continue;
        }
        drawRegion(view, tracing, name, style);
        if (name == QLatin1String("Maxilla")) {
            drawRegionToothFigures(view, tracing.getOverlays(), name, style);
        } else if (name == QLatin1String("Mandible")) {
            mandible = true;
            symphysis = false;
        } else if (name == QLatin1String("Symphysis") && !mandible) {
            symphysis = true;
        }
    }
    if (mandible)
        drawRegionToothFigures(view, tracing.getOverlays(), QStringLiteral("Mandible"), style);
    else if (symphysis)
        drawRegionToothFigures(view, tracing.getOverlays(), QStringLiteral("Symphysis"), style);
}

} // namespace kalvora
