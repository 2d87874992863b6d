#pragma once
// A data set's tracing drawn on the superimposition view in that data set's
// style: regional outlines with their hidden areas, the soft-tissue profiles
// and the tooth figures of a region. Everything goes to the view's selected
// image (the caller selects the data set's image first) and cannot be edited.

#include "soverlayinfo.h"
#include "soverlaystyleinfo.h"

#include <QString>
#include <QVector>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

class CVtoStoOverlay;

// Gives the overlay the style, adds it to the selected image and locks it.
void addDataSetOverlay(viewdeck::CView2D* view, viewdeck::SOverlayInfo overlay,
                       const viewdeck::SOverlayStyleInfo& style);

// The outline part of `name`; a "%1.hidden" polygon when both boundary lines have two points.
void drawRegion(viewdeck::CView2D* view, CVtoStoOverlay& tracing, const QString& name,
                const viewdeck::SOverlayStyleInfo& style);
// "Upper profile" or "Lower profile", when it has points; rebuilt from the
// landmarks first unless `rebuild` is false (the tracing's profiles were
// rebuilt before and its landmarks have not moved since).
void drawProfileOutline(viewdeck::CView2D* view, CVtoStoOverlay& tracing, const QString& name,
                        const viewdeck::SOverlayStyleInfo& style, bool rebuild = true);
// The four incisor and molar figures that have points.
void drawToothFigures(viewdeck::CView2D* view, const QVector<viewdeck::SOverlayInfo>& analysis,
                      const viewdeck::SOverlayStyleInfo& style);
// "Maxilla": upper incisor and molar; "Mandible": lower incisor and molar;
// "Symphysis": lower incisor; any other region nothing.
void drawRegionToothFigures(viewdeck::CView2D* view, const QVector<viewdeck::SOverlayInfo>& analysis,
                            const QString& region, const viewdeck::SOverlayStyleInfo& style);
// A definition's regional landmarks in order: profiles, regions and their
// tooth figures, the mandibular pair once when "Mandible" and "Symphysis" both appear.
void drawDefinitionRegions(viewdeck::CView2D* view, CVtoStoOverlay& tracing, const QVector<QString>& names,
                           const viewdeck::SOverlayStyleInfo& style, bool rebuildProfiles = true);

} // namespace kalvora
