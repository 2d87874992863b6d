/*
 * Draws the moved tracing of a CVtoStoMovement into a 2D view: jaw outline pieces, soft-tissue
 * profiles, tooth figures, control points and analysis lines. Splines and polygons all pass
 * through draw, where m_collect decides their way: 0 adds or updates them in the view, 1 gathers
 * them in m_collected for the original photo layer. Control points go to the view directly. The
 * profiles of the initial and the moved set also supply the start and end points of the image
 * warp.
 */
#include "cvtostorenderer.h"

#include "ctoothfigure.h"
#include "cvtostomovement.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "view/cview2d.h"

namespace kalvora {

const QString CVtoStoRenderer::kForegroundImage = QStringLiteral("LAYER_CEPHALO_FOREGROUND");
const QString CVtoStoRenderer::kWarpTargetImage = QStringLiteral("LAYER_WAPPING_TARGET");
const QString CVtoStoRenderer::kOriginalPhotoImage = QStringLiteral("LAYER_ORIGINAL_PHOTO");
const QString CVtoStoRenderer::kBackgroundImage = QStringLiteral("LAYER_CEPHALO_BACKGROUND");

// Both pointers are kept as given and may be null; the public update methods check them before
// drawing.
CVtoStoRenderer::CVtoStoRenderer(viewdeck::CView2D* view, CVtoStoMovement* movement)
    : m_pView(view)
    , m_pMovement(movement)
{
}

void CVtoStoRenderer::update(bool warp, bool analysisLines)
{
    if (!m_pView || !m_pMovement || m_pView->getSelectedImage().isEmpty())
        return;
    // Collecting is switched off first, so that everything below goes straight to the view.
    m_collect = 0;
    CVtoStoOverlay& moved = m_pMovement->getMovedOverlay();
    drawOutline(moved, QStringLiteral("Maxilla"));
    drawOutline(moved, QStringLiteral("Symphysis"));
    drawOutline(moved, QStringLiteral("Mandible"));
    drawProfiles(moved);
    drawToothFigures(moved);
    drawControlPoints(moved);
    if (analysisLines)
        drawAnalysisLines(moved);
    if (warp)
        setWarpPoints(m_pMovement->getInitialOverlay(), moved, kWarpTargetImage, kForegroundImage);
}

void CVtoStoRenderer::updateOnOriginalImage()
{
    if (!m_pMovement)
        return;
    // While this is 1, draw adds nothing to the view. Each way out has to set it back to 0, or
    // later drawing would keep being collected.
    m_collect = 1;
    m_collected.clear();
    if (!m_pView) {
        Logsink::GetInstance().Assert("m_pView != nullptr", nullptr, "kalvora::CVtoStoRenderer::updateOnOriginalImage",
                                      "common/data/vtosto/cvtostorenderer", __LINE__,
                                      static_cast<const char*>(nullptr));
        m_collect = 0;
        return;
    }
    CVtoStoOverlay& moved = m_pMovement->getMovedOverlay();
    drawOutline(moved, QStringLiteral("Maxilla"));
    drawOutline(moved, QStringLiteral("Symphysis"));
    drawOutline(moved, QStringLiteral("Mandible"));
    drawProfiles(moved);
    // Control points are left out of this sequence, because drawControlPoints writes to the view
    // itself and would bypass the collected list.
    addGuidelineSplines();
    drawToothFigures(moved);
    m_collect = 0;
    // The photo layer receives the whole list in one call, after every piece has been mapped and
    // dimmed.
    m_pView->setOverlays(m_collected, kOriginalPhotoImage);
}

void CVtoStoRenderer::updateOnWarpingTarget()
{
    if (!m_pView || !m_pMovement)
        return;
    // Unlike update, this draws the analysis lines and sets the warp points on every call, and it
    // does not ask for a selected image.
    m_collect = 0;
    CVtoStoOverlay& moved = m_pMovement->getMovedOverlay();
    drawOutline(moved, QStringLiteral("Maxilla"));
    drawOutline(moved, QStringLiteral("Symphysis"));
    drawOutline(moved, QStringLiteral("Mandible"));
    drawProfiles(moved);
    addGuidelineSplines();
    drawToothFigures(moved);
    drawControlPoints(moved);
    warpLayer(kWarpTargetImage, kForegroundImage);
}

void CVtoStoRenderer::warpLayer(const QString& targetLayer, const QString& sourceLayer)
{
    if (!m_pView || !m_pMovement)
        return;
    setWarpPoints(m_pMovement->getInitialOverlay(), m_pMovement->getMovedOverlay(), targetLayer, sourceLayer);
}

void CVtoStoRenderer::setControlPointsEnabled(bool enabled)
{
    const QVector<SVtoStoControlPoint>* controlPoints = m_pMovement ? m_pMovement->getControlPoints() : nullptr;
    if (!m_pView || !controlPoints)
        return;
    for (const SVtoStoControlPoint& controlPoint : *controlPoints) {
        const viewdeck::SOverlayInfo shown = m_pView->getOverlay(controlPoint.controlPointLandmarkName);
        // Only control points that the view already shows are switched; the others are passed
        // over.
        if (!shown.strName.isEmpty())
            m_pView->setOverlayEnabled(shown.strName, enabled);
    }
}

void CVtoStoRenderer::addGuidelineSplines()
{
    if (m_pMovement)
        drawAnalysisLines(m_pMovement->getMovedOverlay());
}

void CVtoStoRenderer::drawPolygon(viewdeck::SOverlayInfo record) { draw(std::move(record), true); }

void CVtoStoRenderer::drawSpline(viewdeck::SOverlayInfo record) { draw(std::move(record), false); }

void CVtoStoRenderer::draw(viewdeck::SOverlayInfo record, bool polygon)
{
    if (!m_pView)
        return;
    if (m_collect == 1) {
        // Collected points are converted from the foreground layer to the warp target layer, while
        // direct drawing passes them on unchanged.
        const QVector<QVector2D> mapped = m_pView->mapPointsToImage(record.points, kForegroundImage, kWarpTargetImage);
        if (mapped != record.points)
            record.points = mapped;
        // Each line's opacity is halved on this copy, for example from 0.8 to 0.4; the caller's
        // record keeps its own.
        for (viewdeck::SOverlayLineStyle& line : record.style.lineStyles)
            line.alpha *= 0.5f;
        m_collected.append(record);
        return;
    }
    const viewdeck::SOverlayInfo shown = m_pView->getOverlay(record.strName);
    // The name is the key: the first drawing adds the whole record and disables it, later ones
    // replace only the points, and for splines the texts. A style changed afterwards therefore
    // does not reach an overlay that is already shown.
    if (shown.strName.isEmpty()) {
        m_pView->addOverlay(record);
        m_pView->setOverlayEnabled(record.strName, false);
    } else if (polygon) {
        m_pView->setPolygonKeypoints(record.strName, record.points);
    } else {
        m_pView->setSplineKeypoints(record.strName, record.points, record.texts);
    }
}

void CVtoStoRenderer::drawOutline(CVtoStoOverlay& set, const QString& name)
{
    const SVtoStoOutline outline = set.findOutline(name);
    for (const viewdeck::SOverlayInfo& piece : outline.secondPartPieces)
        drawSpline(piece);
    for (const viewdeck::SOverlayInfo& piece : outline.firstPartPieces)
        drawSpline(piece);
    // Two cut points per part are needed to form a four-sided gap. Before a movement the parts
    // share their cut points and the polygon has no area. If the first part's points (300, 310)
    // and (300, 350) move 20 to the right, it becomes a band from x 300 to 320.
    if (outline.firstPartCutPoints.size() == 2 && outline.secondPartCutPoints.size() == 2) {
        viewdeck::SOverlayInfo hidden;
        hidden.type = viewdeck::OverlayPolygon;
        hidden.strName = QStringLiteral("%1.hidden").arg(name);
        // Going down one edge and back up the other keeps the sides from crossing.
        hidden.points = {outline.firstPartCutPoints.at(0), outline.firstPartCutPoints.at(1),
                         outline.secondPartCutPoints.at(1), outline.secondPartCutPoints.at(0)};
        hidden.style = makeSimulationHiddenStyle();
        drawPolygon(hidden);
    }
}

void CVtoStoRenderer::drawProfiles(CVtoStoOverlay& set)
{
    for (const QString& name : {QStringLiteral("Upper profile"), QStringLiteral("Lower profile")}) {
        // The profile is rebuilt from the set's current landmarks at this call, so moved landmarks
        // show up without a separate step.
        const viewdeck::SOverlayInfo profile = set.getSoftTissueOutline(name);
        if (!profile.strName.isEmpty())
            drawSpline(profile);
    }
}

void CVtoStoRenderer::drawToothFigures(CVtoStoOverlay& set)
{
    const CToothFigure& figures = sharedToothFigure();
    const QVector<viewdeck::SOverlayInfo>& overlays = set.getOverlays();
    const viewdeck::SOverlayInfo placed[] = {figures.maxilla1Figure(overlays), figures.maxilla6Figure(overlays),
                                             figures.mandible1Figure(overlays), figures.mandible6Figure(overlays)};
    for (const viewdeck::SOverlayInfo& figure : placed) {
        // A figure without a name is not drawn.
        if (!figure.strName.isEmpty())
            drawPolygon(figure);
    }
}

void CVtoStoRenderer::drawControlPoints(CVtoStoOverlay& set)
{
    const QVector<SVtoStoControlPoint>* controlPoints = m_pMovement->getControlPoints();
    if (!controlPoints)
        return;
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    // Without setting data the landmark names count as switched off.
    const bool names = settings && settings->getSharingSettingData()->getAnalysis()->getTracingLandmarkNameOnOff();
    for (const SVtoStoControlPoint& controlPoint : *controlPoints) {
        viewdeck::SOverlayInfo record = set.findOverlay(controlPoint.controlPointLandmarkName);
        if (record.strName.isEmpty())
            continue;
        if (!names)
            setMinimalLabelSize(record.style);
        const viewdeck::SOverlayInfo shown = m_pView->getOverlay(record.strName);
        // A landmark already in the view is shifted by the difference of the first points: shown
        // at (100, 50) and now at (112, 47), it moves by (12, -3). The label size set above
        // therefore matters only for landmarks added here for the first time.
        if (!shown.strName.isEmpty() && !shown.points.isEmpty() && !record.points.isEmpty())
            m_pView->translateLandmark(record.strName, record.points.first() - shown.points.first());
        else if (shown.strName.isEmpty())
            m_pView->addLandmark(record, viewdeck::LandmarkShapeDot);
    }
}

void CVtoStoRenderer::drawAnalysisLines(CVtoStoOverlay& set)
{
    // Clearing resets the engine but not the set's own records, so the moved positions are fed in
    // again and the lines follow them. Modality and analysis name have to be set before the
    // landmarks, and analyze must run before the measurement overlays are read.
    set.clear();
    set.setModality(QStringLiteral("Cephalo_Lateral"));
    set.setAnalysisName(QStringLiteral("Ricketts"));
    OverlayInfoList computed = set.setLandmarks(set.getOverlays());
    set.analyze();
    computed += set.measurementOverlays();
    for (const OverlayInfoPtr& record : qAsConst(computed)) {
        if (record->type != viewdeck::OverlaySimpleArc && record->type != viewdeck::OverlaySimpleLine)
            continue;
        // The change of type and style is made on a copy, leaving the engine's record as it was.
        // As a spline, the line can be updated through draw like the outlines.
        viewdeck::SOverlayInfo line = *record;
        line.style = makeTracingGuidelineStyle();
        line.type = viewdeck::OverlaySpline;
        drawSpline(line);
    }
}

void CVtoStoRenderer::setWarpPoints(CVtoStoOverlay& initial, CVtoStoOverlay& moved, const QString& target,
                                    const QString& source)
{
    // Both sets are read in the same landmark order, upper profile first, so a start point and an
    // end point with the same index belong to one landmark as long as both sets contain the same
    // landmarks.
    auto profilePoints = [](CVtoStoOverlay& set) {
        QVector<QVector2D> points;
        for (const QString& name : {QStringLiteral("Upper profile"), QStringLiteral("Lower profile")}) {
            const viewdeck::SOverlayInfo profile = set.getSoftTissueOutline(name);
            if (!profile.strName.isEmpty())
                points += profile.points;
        }
        return points;
    };
    // Both lists are converted from the source to the target layer, so the warp compares positions
    // in one coordinate system.
    const QVector<QVector2D> from = m_pView->mapPointsToImage(profilePoints(initial), source, target);
    const QVector<QVector2D> to = m_pView->mapPointsToImage(profilePoints(moved), source, target);
    m_pView->setWarpOriginalKeypoints(from, target);
    m_pView->setWarpKeypoints(to, target);
}

} // namespace kalvora
