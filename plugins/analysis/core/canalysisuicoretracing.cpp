// Tooth figures on the traced landmarks, and the tracing slots of the tab.

#include "canalysisuicore.h"
#include "showntext.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "analysis/cmeasurement.h"
#include "standardvalue.h"
#include "ccontrolitemanalysis.h"
#include "ccontrolitemanalysischart.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemlandmarkguide.h"
#include "ccontrolitemlandmarklist.h"
#include "ccontrolitemmeasurementguide.h"
#include "ccontrolitemmeasurementlist.h"
#include "ccontrolitemrecordset.h"
#include "ccontrolitemtracing.h"
#include "ctagbridge.h"
#include "ctoothfigure.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "tagoverlays.h"
#include "translation.h"
#include "controller/cviewtitle.h"
#include "layout/clayout.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPixmap>
#include <QRegularExpression>

#include <cmath>
#include <QToolTip>

namespace kalvora {

namespace {

// One row ties a root landmark to its partner at the other end of the tooth, to the name of the
// figure overlay drawn between them, and to two ways of building that figure. The row order
// matters as well: rebuildToothFigures picks its rows by index.
struct SToothRow
{
    const char* root = nullptr;
    const char* partner = nullptr;
    const char* figure = nullptr;
    // Both pointers name the same overloaded CToothFigure member in a row; the pointer's type
    // picks the overload. This one finds the two landmarks itself in a list of overlays and serves
    // rebuildToothFigures.
    viewdeck::SOverlayInfo (CToothFigure::*fromOverlays)(const QVector<viewdeck::SOverlayInfo>&) const = nullptr;
    // Takes the root point first and the partner point second. previewToothFigure uses it because
    // the moving end is then at the cursor and not yet at the place its overlay holds.
    viewdeck::SOverlayInfo (CToothFigure::*fromPoints)(const QVector2D&, const QVector2D&) const = nullptr;
};

// Lateral rows first (in rebuild order), then the eight frontal ones.
const SToothRow kToothRows[] = {
    {"Maxilla 1 root", "Maxilla 1 crown", "tooth.figure.maxilla.1", &CToothFigure::maxilla1Figure,
     &CToothFigure::maxilla1Figure},
    {"Maxilla 6 root", "Maxilla 6 distal", "tooth.figure.maxilla.6", &CToothFigure::maxilla6Figure,
     &CToothFigure::maxilla6Figure},
    {"Mandible 1 root", "Mandible 1 crown", "tooth.figure.mandible.1", &CToothFigure::mandible1Figure,
     &CToothFigure::mandible1Figure},
    {"Mandible 6 root", "Mandible 6 distal", "tooth.figure.mandible.6", &CToothFigure::mandible6Figure,
     &CToothFigure::mandible6Figure},
    {"Right Maxillary 1 Root", "Right Maxillary 1 Crown", "tooth.figure.fr.maxilla.1",
     &CToothFigure::placeRightMaxillaryIncisor, &CToothFigure::placeRightMaxillaryIncisor},
    {"Right Maxillary 6 Root", "Right Maxillary 6 Buccal", "tooth.figure.fr.maxilla.6",
     &CToothFigure::placeRightMaxillaryMolar, &CToothFigure::placeRightMaxillaryMolar},
    {"Right Mandibular 1 Root", "Right Mandibular 1 Crown", "tooth.figure.fr.mandible.1",
     &CToothFigure::placeRightMandibularIncisor, &CToothFigure::placeRightMandibularIncisor},
    {"Right Mandibular 6 Root", "Right Mandibular 6 Buccal", "tooth.figure.fr.mandible.6",
     &CToothFigure::placeRightMandibularMolar, &CToothFigure::placeRightMandibularMolar},
    {"Left Maxillary 1 Root", "Left Maxillary 1 Crown", "tooth.figure.fl.maxilla.1",
     &CToothFigure::placeLeftMaxillaryIncisor, &CToothFigure::placeLeftMaxillaryIncisor},
    {"Left Maxillary 6 Root", "Left Maxillary 6 Buccal", "tooth.figure.fl.maxilla.6",
     &CToothFigure::placeLeftMaxillaryMolar, &CToothFigure::placeLeftMaxillaryMolar},
    {"Left Mandibular 1 Root", "Left Mandibular 1 Crown", "tooth.figure.fl.mandible.1",
     &CToothFigure::placeLeftMandibularIncisor, &CToothFigure::placeLeftMandibularIncisor},
    {"Left Mandibular 6 Root", "Left Mandibular 6 Buccal", "tooth.figure.fl.mandible.6",
     &CToothFigure::placeLeftMandibularMolar, &CToothFigure::placeLeftMandibularMolar},
};

// Matches root names and not partners, so a caller holding a partner must turn it into its root
// first. The result points into the static table and stays valid; null means the name is not a
// root.
const SToothRow* rowOfRoot(const QString& root)
{
    for (const SToothRow& row : kToothRows) {
        if (root == QLatin1String(row.root))
            return &row;
    }
    return nullptr;
}

} // namespace

// Either end of a tooth leads to the same figure: "Maxilla 1 root" and "Maxilla 1 crown" both give
// "tooth.figure.maxilla.1". An empty result means the landmark belongs to no tooth, which
// slotLandmarkDragged uses to stop early.
QString CAnalysisUICore::toothFigureName(const QString& landmarkName)
{
    for (const SToothRow& row : kToothRows) {
        if (landmarkName == QLatin1String(row.root) || landmarkName == QLatin1String(row.partner))
            return QLatin1String(row.figure);
    }
    return QString();
}

// Fills the root to partner map from the table once. Later calls return at the first check, so a
// method that needs the map can call this without knowing whether another did so before.
void CAnalysisUICore::initToothPairs()
{
    if (!m_toothLandmarkPairs.isEmpty())
        return;
    for (const SToothRow& row : kToothRows)
        m_toothLandmarkPairs.insert(QLatin1String(row.root), QLatin1String(row.partner));
}

// A non-empty name in m_toothPreview is the sign that a preview is on the view. The name is
// cleared even when there is no current view, so that the next drag step starts as if none were
// shown.
void CAnalysisUICore::deleteToothPreview()
{
    if (m_toothPreview.strName.isEmpty())
        return;
    if (auto* view = currentView2D())
        view->deleteOverlay(m_toothPreview.strName);
    m_toothPreview.strName.clear();
}

// Draws a tooth figure while one of its two landmarks is moving. The moving end comes from pos,
// the resting end is read from its overlay, and nothing is drawn until that resting end has been
// placed.
void CAnalysisUICore::previewToothFigure(const QString& name, const QVector2D& pos)
{
    auto* view = currentView2D();
    if (!view)
        return;
    // The old preview goes before the checks below, so that returning early from one of them
    // leaves no figure at an outdated place.
    deleteToothPreview();
    initToothPairs();
    QString root;
    QString partner;
    bool movingIsRoot = false;
    if (m_toothLandmarkPairs.contains(name)) {
        root = name;
        partner = m_toothLandmarkPairs.value(name);
        movingIsRoot = true;
    } else {
        // The moving landmark is no root, so the map is searched backwards. For "Maxilla 1 crown"
        // this yields "Maxilla 1 root". A name found on neither side gives an empty root and ends
        // the preview.
        root = m_toothLandmarkPairs.key(name);
        // From here on partner means the end that rests, whichever side of the pair it is. When
        // the crown moves, that is the root.
        partner = root;
        if (root.isEmpty())
            return;
    }
    const viewdeck::SOverlayInfo other = CToothFigure::findOverlayByName(view->getOverlays(currentFileName()), partner);
    if (other.strName.isEmpty() || other.points.size() != 1)
        return;
    const SToothRow* row = rowOfRoot(root);
    if (!row)
        return;
    // The builders expect root first and partner second, so the two ends are put back into that
    // order whichever of them is moving.
    const QVector2D rootPoint = movingIsRoot ? pos : other.points.first();
    const QVector2D partnerPoint = movingIsRoot ? other.points.first() : pos;
    viewdeck::SOverlayInfo figure = (sharedToothFigure().*(row->fromPoints))(rootPoint, partnerPoint);
    // Stored before the check on purpose: a figure that could not be built has an empty name, and
    // that leaves m_toothPreview in its "nothing shown" state.
    m_toothPreview = figure;
    if (m_toothPreview.strName.isEmpty())
        return;
    // The suffix keeps the preview apart from the final figure of the same tooth, so
    // deleteToothPreview removes the one without touching the other.
    m_toothPreview.strName += QStringLiteral(".preview");
    view->addPreviewOverlay(m_toothPreview);
}

// Draws the tooth figures anew from the landmarks as they now stand. It is called once a tooth
// landmark has been placed, dropped, undone or restored; while one is moving, previewToothFigure
// does the work.
void CAnalysisUICore::rebuildToothFigures()
{
    auto* view = currentView2D();
    if (!view)
        return;
    const QVector<viewdeck::SOverlayInfo> overlays = view->getOverlays(currentFileName());
    const bool frontal = currentModality().compare(QLatin1String("Cephalo_PA"), Qt::CaseInsensitive) == 0;
    // Rows 0 to 3 of kToothRows are the lateral teeth and rows 4 to 11 the frontal ones. A row
    // added to the table or moved within it needs these bounds changed too.
    const int first = frontal ? 4 : 0;
    const int last = frontal ? 12 : 4;
    for (int i = first; i < last; ++i)
        view->deleteOverlay(QLatin1String(kToothRows[i].figure));
    for (int i = first; i < last; ++i) {
        const viewdeck::SOverlayInfo figure = (sharedToothFigure().*(kToothRows[i].fromOverlays))(overlays);
        // An empty name means the figure could not be built from the overlays, for instance with
        // an end not yet placed. Its old drawing is already deleted, so the tooth then simply
        // shows no figure.
        if (!figure.strName.isEmpty())
            view->addPreviewOverlay(figure);
    }
}

// ---- manual tracing ----

bool CAnalysisUICore::sameKeypointName(const QString& a, const QString& b)
{
    // Two empty names do not count as the same point; otherwise unnamed keypoints would all be
    // tied together.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // What follows the first bar is ignored, so "A|B" matches both "A|C" and plain "A". This is
    // how one point shared by two outlines, or by an outline and a landmark, is recognised.
    return a.section(QLatin1Char('|'), 0, 0) == b.section(QLatin1Char('|'), 0, 0);
}

// A dependant already shown takes its new place in its own painter, which
// a drag step does for each of them; others are drawn anew.
void CAnalysisUICore::showEnginePreviews(viewdeck::CView2D* view, const OverlayInfoList& overlays, bool inert)
{
    bool moved = false;
    for (const OverlayInfoPtr& computed : overlays) {
        if (!computed)
            continue;
        // The style is applied to a copy, so the overlay the engine handed out keeps its own look.
        viewdeck::SOverlayInfo shown = *computed;
        applyTracingStyle(shown);
        if (view->replacePreviewOverlay(shown)) {
            view->setOverlayEnabled(shown.strName, !inert);
            moved = true;
            continue;
        }
        // Nothing could be replaced in place, so an overlay of the same kind and name is removed
        // before the new one is added. Without this, two of them could end up on the view.
        view->deleteOverlaysInType(shown.type, shown.strName, QString());
        view->addPreviewOverlay(shown);
        if (inert)
            view->setOverlayEnabled(shown.strName, false);
    }
    // One repaint serves the whole batch, and it is needed just when an overlay was changed in
    // place.
    if (moved)
        view->repaintOverlay();
}

// Tells the engine where a landmark was put and shows what it computes from that. The dependants
// are shown disabled here; the drag and keypoint-move slots call showEnginePreviews themselves and
// leave them enabled.
void CAnalysisUICore::placeInEngine(viewdeck::CView2D* view, const QString& name, const QVector2D& point)
{
    showEnginePreviews(view, m_cephAnalyzing.setLandmark(name, point), true);
}

// Takes the tab from viewing to tracing. The questions come first, and Cancel leaves before the
// tag is saved or a drawing is cleared. Then the old tracing is saved and, for a new start, wiped;
// the lists are filled, and the mode flag is set just before applyTracingMode reads it.
void CAnalysisUICore::slotStartTracing()
{
    log(Logsink::Info, QStringLiteral("start tracing"));
    // Nothing to trace without a shown image.
    if (!currentView2D() || currentFileName().isEmpty() || !hasViewImage(m_pCurrentView))
        return;
    for (viewdeck::CView* view : m_widget->views()) {
        auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
        // checkImageCalibration returning true means there is nothing to warn about for this view.
        // The break further down ends the loop at the first view without calibration, so the user
        // sees one warning however many views lack it.
        if (!view2D || checkImageCalibration(view2D, nullptr, true))
            continue;
        showMessageBox(msg("WARNING"),
                       msg("This image does not have a calibration value. Set the calibration value to see the "
                           "correct length."),
                       2, workspaceWidget());
        if (!isModelPhoto(currentModality()))
            editImageForCalibration(view2D, nullptr);
        break;
    }
    // 0 leaves without tracing, 1 starts with an empty tracing, and another answer keeps the
    // existing one for editing.
    const int mode = askTracingMode();
    if (mode == 0)
        return;
    // A recalibration belongs to the tracing it was made in.
    m_bPixelSpacingChanged = false;
    // Must stay ahead of clearTracing: the save has to happen while the previous tracing is still
    // on the view and in the engine.
    saveTagFile(false, false);
    if (mode == 1)
        clearTracing();
    if (m_pWorkspace)
        m_pWorkspace->setControlPanelVisible(true);
    if (auto* view = currentView2D()) {
        const QStringList hints {msg("Undo: Mouse Right Click/Ctrl + 'Z'Key"),
                                 msg("Zoom In/Out: Ctrl + Mouse Wheel Scroll Up/Down"),
                                 msg("Panning: Shift + Mouse Right Click + Drag"), msg("Magnifier On/Off: 'Z'Key"),
                                 msg("Information Show/Hide: 'Space'Key")};
        view->setInfoText(viewdeck::CView::InfoTopCenter, hints.join(QLatin1Char('\n')));
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, true);
        // While tracing, the landmark list tells what is still to place.
        showMissingLandmarks(view, QString());
        m_bTracingInfoVisible = true;
        setTracingOverlaysEnabled(true);
    }
    if (m_pTracingItem)
        m_pTracingItem->setTracingWithNIMBRELEnabled(false);
    if (m_pLandmarkGuideItem)
        m_pLandmarkGuideItem->setGuidePixmap(QPixmap());
    if (isModelPhoto(currentModality())) {
        if (m_pMeasurementListItem)
            m_pMeasurementListItem->setMeasurementList(currentModality());
    } else {
        // The panel used while tracing begins with the analysis chosen outside it. finishTracing
        // copies the choice back the other way, so a change made while tracing survives.
        if (m_pSubAnalysisItem && m_pMainAnalysisItem)
            m_pSubAnalysisItem->selectAnalysisByName(m_pMainAnalysisItem->getSelectedAnalysis());
        if (m_pLandmarkListItem) {
            m_pLandmarkListItem->setLandmarkMode(true);
            m_pLandmarkListItem->setAllLandmarkList(currentModality());
            m_pLandmarkListItem->setExtraLandmarkGroupVisible(
                currentModality().compare(QLatin1String("Cephalo_Lateral"), Qt::CaseInsensitive) == 0);
        }
    }
    slotResizeTabpage();
    // Slots such as slotCreateOverlay ignore what is drawn until this flag is set, and
    // applyTracingMode takes its direction from it, so it is set before that call and before the
    // first landmark is selected.
    m_bTracingMode = true;
    // The analysis chosen again in the panel above showed what it still
    // lacks; while tracing, the landmark list tells that.
    if (auto* view = currentView2D())
        showMissingLandmarks(view, QString());
    applyTracingMode();
    initToothPairs();
    if (!isModelPhoto(currentModality()) && m_pLandmarkListItem)
        m_pLandmarkListItem->selectFirstUnmarkedLandmark();
}

// Asks just when there is something to lose: earlier landmarks or measurements, or a warping
// history on a lateral image. With neither it answers 1, a new tracing, without showing a box.
int CAnalysisUICore::askTracingMode()
{
    const MessageButtons buttons {{msg("Start Tracing"), QDialogButtonBox::YesRole},
                                  {msg("Edit Tracing"), QDialogButtonBox::ActionRole},
                                  {msg("Cancel"), QDialogButtonBox::RejectRole}};
    QStringList names;
    if (!isModelPhoto(currentModality())) {
        // The traced list is brought up to date before it is read, since its content decides
        // whether the user is asked at all.
        refreshTracedLandmarks();
        if (m_pLandmarkListItem)
            names = m_pLandmarkListItem->getTracedLandmarks();
    } else {
        loadModelAnalysisValues();
        if (m_pMeasurementListItem)
            names = m_pMeasurementListItem->getMeasuredMeasurements();
    }
    QString text;
    if (!names.isEmpty())
        text = msg("Previous tracing information exists. Do you want to start a new tracing?");
    if (hasWarpingHistory() && currentModality().compare(QLatin1String("Cephalo_Lateral"), Qt::CaseInsensitive) == 0) {
        // The warping warning can stand alone or follow the first text. The line break is added
        // just in the second case.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += msg("Warping history exists. Modifying the tracing information will delete the warping history.");
    }
    if (text.isEmpty())
        return 1;
    // The box's answer is passed on unchanged; slotStartTracing gives the numbers their meaning.
    return showMessageBoxEx(msg("WARNING"), text, 1, buttons, workspaceWidget(), true);
}

// Empties the tracing in three places that must agree: the analysing engine, the list in the panel
// and the overlays on the view. Clearing one alone would leave landmarks listed that are not
// drawn, or drawn ones the engine does not know.
void CAnalysisUICore::clearTracing()
{
    if (!isModelPhoto(currentModality())) {
        m_cephAnalyzing.clear();
        // Modality and analysis are set again right after the clear, so that the next landmark is
        // worked out for the image and the analysis now chosen.
        m_cephAnalyzing.setModality(currentModality());
        m_cephAnalyzing.setAnalysisName(m_pMainAnalysisItem ? m_pMainAnalysisItem->getSelectedAnalysis() : QString());
        if (m_pLandmarkListItem)
            m_pLandmarkListItem->clearTracedLandmarks();
    } else {
        m_modelAnalyzing.clearValues();
        if (m_pMeasurementListItem)
            m_pMeasurementListItem->clearMeasuredMeasurements();
    }
    auto* view = currentView2D();
    if (!view)
        return;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(currentFileName())) {
        if (!isAnalysisOverlay(overlay))
            continue;
        // Deleting by kind leaves polygons: the tooth figures go by name.
        if (overlay.type == viewdeck::OverlayPolygon)
            view->deleteOverlay(overlay.strName);
        else
            view->deleteOverlaysInType(overlay.type, overlay.strName, currentFileName());
    }
    // The visibility switches are applied again once the overlays are gone. A toolbar or image
    // panel that does not exist counts as switched on, so overlays are not hidden for want of a
    // control.
    if (auto* selected = qobject_cast<viewdeck::CView2D*>(m_pCurrentView))
        setOverlayVisibility(selected, !m_pToolBar || m_pToolBar->isButtonChecked(eBtnOverlay), false);
    setOverlayVisibility(m_pCurrentView, !m_pImageItem || m_pImageItem->isAnalysisChecked(), true);
}

// Brings the controls in line with m_bTracingMode, in both directions. It reads the flag and does
// not change it, so callers set the flag first and then call this.
void CAnalysisUICore::applyTracingMode()
{
    const bool on = m_bTracingMode;
    if (m_pTracingItem) {
        m_pTracingItem->setStartTracingEnabled(!on);
        m_pTracingItem->setEndTracingEnabled(on);
    }
    // The chart reads the stored tag: it waits until the tracing is saved or dropped.
    for (QWidget* w : {static_cast<QWidget*>(m_pRecordsetItem), static_cast<QWidget*>(m_pMainAnalysisItem),
                       static_cast<QWidget*>(m_pAnalysisChartItem)}) {
        if (w)
            w->setEnabled(!on);
    }
    if (m_pImageItem) {
        // Checked before the panel is disabled below; otherwise the user could be tracing with the
        // analysis hidden and no way to switch it on.
        if (on)
            m_pImageItem->setAnalysisChecked(true);
        m_pImageItem->setEnabled(!on);
    }
    if (m_pToolBar) {
        // The active tool is released before its button is disabled, so that no tool stays on that
        // the user cannot turn off.
        if (on)
            m_pToolBar->clearCheckedButton();
        // While tracing these buttons are off without exception. Afterwards a button comes back
        // just if isToolAvailable allows it, so leaving the mode does not enable a tool that does
        // not suit the image.
        for (int id : {int(eBtnPanning), int(eBtnZoom), int(eBtnLength), int(eBtnFreeDraw), int(eBtnPointer),
                       int(eBtnMagnifier), int(eBtnReferenceLine), int(eBtnOverlay), int(eBtnResetAll)})
            m_pToolBar->setButtonEnabled(id, !on && isToolAvailable(id));
        for (int group : {4, 8, 16, 32})
            m_pToolBar->setToolBarEnabled(group, !on);
        if (!on)
            m_pToolBar->setButtonEnabled(eBtnCaptureSelected, false);
    }
    if (on) {
        // Qt keeps override cursors on a stack and one restore removes just the top one, so the
        // loop runs until the stack is empty.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        m_bTracingMagnifier = false;
    } else if (m_bTracingMagnifier) {
        // A magnifier switched on during tracing is turned off on leaving. Entering the mode
        // resets the flag, so one from before does not count.
        slotMagnifier(false);
    }
}

// Selects the landmark if it is already on the view, otherwise starts placing it. The finished
// placement comes back through slotCreateOverlay.
void CAnalysisUICore::slotSelectLandmark(const QString& strName, const QString& strShortName)
{
    if (strName.isEmpty())
        return;
    log(Logsink::Info, QStringLiteral("selected landmark : %1").arg(strName));
    if (m_pLandmarkGuideItem)
        m_pLandmarkGuideItem->showGuide(currentModality(), strName);
    auto* view = currentView2D();
    if (!view)
        return;
    deleteToothPreview();
    if (m_bOutlineInserting) {
        const viewdeck::SOverlayInfo selected = view->getSelectedOverlay();
        if (selected.type == viewdeck::OverlaySpline && !selected.strName.isEmpty())
            view->deleteOverlay(selected.strName);
    }
    // getOverlay answers with an empty name when there is no such overlay; the same test is used
    // throughout these slots. Selecting instead of adding keeps a landmark from being placed
    // twice.
    if (!view->getOverlay(strName, currentFileName()).strName.isEmpty()) {
        view->setOverlaySelected(strName, true);
        return;
    }
    viewdeck::SOverlayStyleInfo style = makeTracingLandmarkStyle();
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    // The name is shown at its normal size just when the settings can be read and ask for it.
    // Without settings the label is made minimal.
    if (!settings || !settings->getSharingSettingData()->getAnalysis()->getTracingLandmarkNameOnOff())
        setMinimalLabelSize(style);
    // The style has to be in place before addLandmark, which takes a name and a shape but no
    // style.
    view->setDefaultLandmarkStyle(style);
    view->addLandmark(strName, strShortName, viewdeck::LandmarkShapeCross);
}

// Receives a finished drawing and books it according to its kind: a landmark goes to the engine, a
// model photo line or curve becomes a measurement, and an outline is listed together with its
// named points. Outside tracing mode it does nothing, so ordinary drawings are not taken for
// landmarks.
void CAnalysisUICore::slotCreateOverlay(viewdeck::CView2D* pView, viewdeck::SOverlayInfo overlayInfo)
{
    if (!m_bTracingMode || !pView)
        return;
    if (overlayInfo.type == viewdeck::OverlayLandmark) {
        deleteToothPreview();
        // The engine gets the point before the list moves on, so the dependants are on the view by
        // the time the next landmark is selected.
        if (!overlayInfo.points.isEmpty())
            placeInEngine(pView, overlayInfo.strName, overlayInfo.points.first());
        if (toothAxisLandmarks().contains(overlayInfo.strName))
            rebuildToothFigures();
        if (m_pLandmarkListItem) {
            m_pLandmarkListItem->addTracedLandmark(overlayInfo.strName);
            // Moves the selection on, so this comes after the landmark has been added to the
            // traced ones.
            m_pLandmarkListItem->markCurrentAndMoveNext();
        }
        return;
    }
    if (isModelPhoto(currentModality())) {
        if (overlayInfo.type == viewdeck::OverlaySpline || overlayInfo.type == viewdeck::OverlaySingleLength)
            finishModelMeasurement(pView, overlayInfo);
        return;
    }
    if (overlayInfo.type != viewdeck::OverlaySpline && overlayInfo.type != viewdeck::OverlayIncisedSpline)
        return;
    const bool softTissue = isOutlineDefinition(overlayInfo.strName);
    // A soft tissue outline has a fixed list of point names in texts. Ended early, say with 3
    // points for 5 names, the points could not be matched to their names by index, so the whole
    // outline is refused and removed.
    if (softTissue && overlayInfo.points.size() != overlayInfo.texts.size()) {
        showMessageBox(msg("WARNING"),
                       msg("This landmark cannot be terminated by double-click. Please insert all the landmarks."), 2,
                       workspaceWidget());
        pView->deleteOverlay(overlayInfo.strName);
        if (m_pLandmarkListItem) {
            m_pLandmarkListItem->removeTracedLandmark(overlayInfo.strName);
            if (overlayInfo.strName == QLatin1String("Upper profile")
                || overlayInfo.strName == QLatin1String("Lower profile"))
                m_pLandmarkListItem->selectLandmark(QString());
        }
        return;
    }
    if (softTissue) {
        for (int i = 0; i < overlayInfo.points.size(); ++i) {
            const QString text = overlayInfo.texts.value(i);
            const QStringList parts = text.split(QLatin1Char('|'));
            // A text with exactly one bar, such as "A|B", gives the landmark name "A". Text
            // without a bar, or with more than one, is taken as it stands.
            const QString name = parts.size() == 2 ? parts.first() : text;
            if (m_pLandmarkListItem)
                m_pLandmarkListItem->addTracedLandmark(name);
            // The named points of the outline count as landmarks in their own right, so the engine
            // can compute from them just as if they had been placed one by one.
            placeInEngine(pView, name, overlayInfo.points.at(i));
        }
    }
    if (m_pLandmarkListItem) {
        m_pLandmarkListItem->addTracedLandmark(overlayInfo.strName);
        m_pLandmarkListItem->markCurrentAndMoveNext();
    }
    m_bOutlineInserting = false;
}

// Selects a skeleton outline that is already drawn or begins a new one. Unlike a soft tissue
// outline, it gets no list of named points, so the user draws it freely.
void CAnalysisUICore::slotSelectSkeletonOutlineLandmark(const QString& strName)
{
    log(Logsink::Info, QStringLiteral("selected skeleton outline landmark : %1 - inserting: %2")
                           .arg(strName)
                           .arg(m_bOutlineInserting ? 1 : 0));
    if (strName.isEmpty())
        return;
    auto* view = currentView2D();
    if (!view)
        return;
    // Another outline is still half drawn. It is dropped and the flag reset, so that the new one
    // starts from a clean state.
    if (m_bOutlineInserting) {
        view->deleteSelectedOverlay();
        m_bOutlineInserting = false;
    }
    if (m_pLandmarkGuideItem)
        m_pLandmarkGuideItem->showGuide(currentModality(), strName);
    if (!view->getOverlay(strName, currentFileName()).strName.isEmpty()) {
        view->setOverlaySelected(strName, true);
        view->setSplineSkeletonType(strName, true);
        return;
    }
    view->setDefaultSplineStyle(makeTracingOutlineStyle());
    view->addSpline(strName, true);
    view->repaintOverlay();
}

// Selects or begins an outline whose points have a fixed list of names. The names are kept in
// m_outlineNames, because the keypoint slots below need them to tell which guide picture to show.
void CAnalysisUICore::slotSelectSoftTissueOutlineLandmark(const QString& strName)
{
    log(Logsink::Info, QStringLiteral("selected soft tissue outline landmark : %1").arg(strName));
    auto* view = currentView2D();
    if (strName.isEmpty() || !view || isModelPhoto(currentModality()))
        return;
    if (m_bOutlineInserting) {
        view->deleteSelectedOverlay();
        m_bOutlineInserting = false;
    }
    const QStringList names = outlinePointNames(currentModality(), strName);
    m_outlineNames = names.toVector();
    // An outline without defined points is logged, but it can still be selected or started; there
    // is just no guide and no first point to take over.
    if (names.isEmpty())
        log(Logsink::Warning, QStringLiteral("Empty soft tissue outline : %1 (%2)").arg(strName).arg(0));
    else if (m_pLandmarkGuideItem)
        m_pLandmarkGuideItem->showGuide(currentModality(), names.first());
    if (!view->getOverlay(strName, currentFileName()).strName.isEmpty()) {
        view->setOverlaySelected(strName, true);
        return;
    }
    view->setDefaultSplineStyle(makeTracingSoftTissueStyle());
    view->addSpline(strName, names.toVector(), false);
    view->repaintOverlay();
    // Comes after addSpline because it sets a point on that spline. If the first point was already
    // placed elsewhere, the outline starts there and the user need not place it again.
    if (!names.isEmpty())
        placeKeypointFromExisting(view, strName, names.first());
}

// Looks for a point of the same name already on the view and moves the outline's keypoint to it,
// so that shared points coincide.
void CAnalysisUICore::placeKeypointFromExisting(viewdeck::CView2D* view, const QString& spline, const QString& keypoint)
{
    if (!view)
        return;
    QVector2D point;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(currentFileName())) {
        // A landmark ends the search and overrides a match found earlier in an outline. Among
        // outlines there is no such stop, so the last match in the list counts.
        if (overlay.type == viewdeck::OverlayLandmark && sameKeypointName(overlay.strName, keypoint)) {
            point = overlay.points.value(0);
            break;
        }
        // Equal sizes mean that names and points can be paired by index. An outline still being
        // drawn has more names than points and is passed over.
        if (overlay.type == viewdeck::OverlaySpline && overlay.points.size() == overlay.texts.size()) {
            for (int i = 0; i < overlay.texts.size(); ++i) {
                if (sameKeypointName(overlay.texts.at(i), keypoint))
                    point = overlay.points.at(i);
            }
        }
    }
    // The point starts out as (0, 0), which isNull reports as null, so that value means nothing
    // was found and the keypoint is left alone.
    if (!point.isNull())
        view->setSplineKeypointPos(spline, keypoint, point);
}

// The flag goes up with a new keypoint, not with the choice of the outline. From then on, choosing
// another outline discards this one, and the right button no longer undoes a whole step.
void CAnalysisUICore::slotSplineKeypointAdded(viewdeck::CView*, QVector2D, QString)
{
    m_bOutlineInserting = true;
}

void CAnalysisUICore::slotSplineKeypointSelected(viewdeck::CView* pView, QString strLandmark, QString strPtName,
                                                 bool bDeleted)
{
    log(Logsink::Debug, QStringLiteral("spline keypoint selected : %1 - %2").arg(strLandmark, strPtName));
    if (strLandmark.isEmpty() || strPtName.isEmpty())
        return;
    if (m_outlineNames.contains(strPtName) && m_pLandmarkGuideItem)
        m_pLandmarkGuideItem->showGuide(currentModality(), strPtName);
    // A keypoint that was just deleted is not placed again from an existing point; otherwise it
    // would come straight back.
    if (!bDeleted)
        placeKeypointFromExisting(qobject_cast<viewdeck::CView2D*>(pView), strLandmark, strPtName);
}

// Keeps one shared point in step everywhere: in the outlines that carry its name, in the engine
// and in the measurement texts shown.
void CAnalysisUICore::slotSplineKeypointMoved(viewdeck::CView* pView, QVector2D pos, QString strName)
{
    auto* view = qobject_cast<viewdeck::CView2D*>(pView);
    if (!view)
        return;
    // The engine and the guide know the point by the part before the bar, while the outlines keep
    // the full text.
    const QString keypoint = strName.section(QLatin1Char('|'), 0, 0);
    if (!strName.isEmpty() && !m_outlineNames.isEmpty() && m_outlineNames.contains(keypoint) && m_pLandmarkGuideItem)
        m_pLandmarkGuideItem->showGuide(currentModality(), keypoint);
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(currentFileName())) {
        if (overlay.type != viewdeck::OverlaySpline)
            continue;
        for (const QString& text : overlay.texts) {
            // The outline's own text is passed on, not strName, because the part after the bar can
            // differ from one outline to the next.
            if (sameKeypointName(text, strName))
                view->setSplineKeypointPos(overlay.strName, text, pos);
        }
    }
    showEnginePreviews(view, m_cephAnalyzing.moveLandmark(keypoint, pos), false);
    // The measurement texts belong to the current view, so a move in another view does not refresh
    // them.
    if (view == currentView2D())
        refreshMeasurementTexts(true);
}

// Runs when an outline as a whole is dragged. Its points are then copied to the other outlines
// that share a name with them, so that touching outlines do not come apart.
void CAnalysisUICore::slotSplineKeypointDragged(viewdeck::CView* pView, QString strLandmark)
{
    auto* view = qobject_cast<viewdeck::CView2D*>(pView);
    if (!view)
        return;
    const QVector<viewdeck::SOverlayInfo> overlays = view->getOverlays(currentFileName());
    viewdeck::SOverlayInfo dragged;
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        if (overlay.type == viewdeck::OverlaySpline && overlay.strName == strLandmark) {
            dragged = overlay;
            break;
        }
    }
    // A freely drawn outline has no names to match, and an unfinished one cannot be matched by
    // index. Both are left out.
    if (dragged.texts.isEmpty() || dragged.texts.size() != dragged.points.size())
        return;
    for (int i = 0; i < dragged.texts.size(); ++i) {
        for (const viewdeck::SOverlayInfo& other : overlays) {
            if (other.type != viewdeck::OverlaySpline || other.strName == strLandmark)
                continue;
            for (const QString& text : other.texts) {
                if (sameKeypointName(text, dragged.texts.at(i)))
                    view->setSplineKeypointPos(other.strName, text, dragged.points.at(i));
            }
        }
    }
}

// Runs on each step of a drag. The engine's dependants and the measurement values follow the
// landmark, and for a tooth landmark the final figure gives way to a preview until
// slotLandmarkTranslated puts it back.
void CAnalysisUICore::slotLandmarkDragged(viewdeck::CView2D* pView, Qt::MouseButton btn, QVector2D pos,
                                          QString strName, QSizeF)
{
    if (!pView || btn != Qt::LeftButton)
        return;
    showEnginePreviews(pView, m_cephAnalyzing.moveLandmark(strName, pos), false);
    // The values shown follow the landmark as its guidelines do.
    if (pView == currentView2D())
        refreshMeasurementTexts(true);
    const QString figure = toothFigureName(strName);
    if (figure.isEmpty())
        return;
    // No preview yet means this is the first step of the drag, so the final figure is still shown
    // and has to go. On later steps it is already gone.
    if (m_toothPreview.strName.isEmpty())
        pView->deleteOverlay(figure);
    previewToothFigure(strName, pos);
}

// Ends what slotLandmarkDragged began: the preview is removed and the final figures are built from
// the places the landmarks now have.
void CAnalysisUICore::slotLandmarkTranslated(viewdeck::CView2D* pView, Qt::MouseButton btn, QVector2D, QString strName,
                                             QSizeF)
{
    if (!pView || btn != Qt::LeftButton)
        return;
    deleteToothPreview();
    if (toothAxisLandmarks().contains(strName))
        rebuildToothFigures();
}

// Called while a new landmark still follows the mouse. A tooth landmark shows its figure already
// now, provided the other end of the tooth has been placed.
void CAnalysisUICore::slotCreatingLandmarkMoving(viewdeck::CView2D* pView, QVector2D pos, QString strName)
{
    if (pView && toothAxisLandmarks().contains(strName))
        previewToothFigure(strName, pos);
}

// Outside tracing a cancelled drawing just releases the tool button. While tracing it steps back
// to the previous landmark or measurement, so repeated cancelling walks back through the list.
void CAnalysisUICore::slotOverlayCreatingCanceled(viewdeck::CView*)
{
    if (!m_bTracingMode) {
        if (m_pToolBar)
            m_pToolBar->clearCheckedButton();
        return;
    }
    deleteToothPreview();
    if (!isModelPhoto(currentModality())) {
        if (m_pLandmarkListItem)
            m_pLandmarkListItem->selectPreviousLandmark();
    } else if (m_pMeasurementListItem) {
        m_pMeasurementListItem->selectPrevMeasurementLater();
    }
    m_bOutlineInserting = false;
}

void CAnalysisUICore::slotMouseEventOnView(viewdeck::CView* pView, viewdeck::SMouseEventData mouse)
{
    if (mouse.button != 2)
        return;
    if (m_bTracingMode) {
        auto* view = qobject_cast<viewdeck::CView2D*>(pView);
        // While an outline is being drawn no step is undone here, since undoTracingStep would
        // delete the selected outline as a whole.
        if (view && m_bOutlineInserting && view->getSelectedOverlay().type == viewdeck::OverlaySpline)
            return;
        undoTracingStep();
        return;
    }
    // Leaving an active tool uses up the click. The context menu comes just when there was no tool
    // to leave.
    if (exitCurrentTool())
        return;
    showViewContextMenu(pView, QPoint(qRound(mouse.x), qRound(mouse.y)));
}

// Takes back the selected item, or with nothing selected moves the selection one entry back. What
// is removed is kept for redoTracingStep if the landmark list knew it.
void CAnalysisUICore::undoTracingStep()
{
    auto* view = currentView2D();
    if (!view)
        return;
    const viewdeck::SOverlayInfo selected = view->getSelectedOverlay();
    // A type of -1 stands for no overlay, the same sign slotHoveredOverlayChanged tests. Both
    // checks are needed before the name may be used for deleting.
    const bool named = !selected.strName.isEmpty() && int(selected.type) != -1;
    if (named && m_pLandmarkListItem && m_pLandmarkListItem->getTracedLandmarks().contains(selected.strName)) {
        if (!m_pDeletedLandmarks)
            m_pDeletedLandmarks = new QVector<viewdeck::SOverlayInfo>;
        // The whole overlay is kept, with its points and style, and redo takes the last one first.
        // Two undos of A and then B are therefore restored as B and then A.
        m_pDeletedLandmarks->append(selected);
    }
    if (!isModelPhoto(currentModality())) {
        if (named) {
            // Deleted before the list selects the landmark again below. With the overlay still
            // there, slotSelectLandmark would just select it instead of starting a new placement.
            view->deleteOverlay(selected.strName);
            if (m_pLandmarkListItem) {
                m_pLandmarkListItem->removeTracedLandmark(selected.strName);
                m_pLandmarkListItem->unmarkCurrentLandmark();
                m_pLandmarkListItem->selectLandmark(selected.strName);
            }
            if (toothAxisLandmarks().contains(selected.strName))
                rebuildToothFigures();
            // Lines and points computed from this landmark have lost their basis and are removed
            // with it. Redo brings them back by giving the landmark to the engine again.
            removeDependants(view, selected.strName);
        } else if (m_pLandmarkListItem) {
            m_pLandmarkListItem->selectPreviousLandmark();
        }
    } else if (named) {
        view->deleteOverlay(selected.strName);
        m_modelAnalyzing.removeValue(selected.strName);
        if (m_pMeasurementListItem) {
            m_pMeasurementListItem->removeMeasuredMeasurement(selected.strName);
            m_pMeasurementListItem->unmarkCurrentMeasurement();
            m_pMeasurementListItem->selectMeasurement(selected.strName);
        }
    } else if (m_pMeasurementListItem) {
        m_pMeasurementListItem->selectPrevMeasurementLater();
    }
    view->repaintOverlay();
}

// Puts back the overlay removed last by undoTracingStep, and with it the list entry, the engine's
// landmark and the tooth figures.
void CAnalysisUICore::redoTracingStep()
{
    auto* view = currentView2D();
    if (!view || !m_pDeletedLandmarks || m_pDeletedLandmarks->isEmpty())
        return;
    const viewdeck::SOverlayInfo restored = m_pDeletedLandmarks->takeLast();
    // The landmark may have been placed anew since the undo. That one gives way to the restored
    // one, so the name stays unique on the view.
    if (m_pLandmarkListItem && m_pLandmarkListItem->getTracedLandmarks().contains(restored.strName))
        view->deleteOverlay(restored.strName);
    // Placing the landmark again: a restore in the middle of a placement ends it.
    view->cancelCreatingOverlay();
    view->addOverlay(restored, QString());
    view->setOverlaySelected(restored.strName, true);
    if (m_pLandmarkListItem) {
        m_pLandmarkListItem->addTracedLandmark(restored.strName);
        m_pLandmarkListItem->markLandmark(restored.strName);
    }
    // The engine takes the landmark back and its dependants show again.
    if (restored.type == viewdeck::OverlayLandmark && !restored.points.isEmpty())
        placeInEngine(view, restored.strName, restored.points.first());
    if (toothAxisLandmarks().contains(restored.strName))
        rebuildToothFigures();
}

// While tracing, the list in the panel follows the selection on the view. Outside tracing a
// selection matters just for the eraser, which deletes what was selected but spares the overlays
// of the analysis.
void CAnalysisUICore::slotSelectedOverlayChanged(viewdeck::CView* pView, viewdeck::SOverlayInfo overlayInfo)
{
    if (m_bTracingMode) {
        if (isModelPhoto(currentModality())) {
            if (m_pMeasurementListItem)
                m_pMeasurementListItem->setCurrentMeasurement(overlayInfo.strName);
        } else if (m_pLandmarkListItem) {
            m_pLandmarkListItem->setCurrentLandmark(overlayInfo.strName);
        }
        return;
    }
    auto* view = qobject_cast<viewdeck::CView2D*>(pView);
    if (view && m_pToolBar && m_pToolBar->isButtonChecked(eBtnEraser) && !isAnalysisOverlay(overlayInfo))
        view->deleteSelectedOverlay();
}

// Where several landmarks lie under the cursor, a menu lets the user pick one. Names unknown to
// the analysis data are left out, and without a known one no menu appears.
void CAnalysisUICore::slotLandmarksUnderCursor(viewdeck::CView2D* pView, QStringList strlNames, QPoint globalPos)
{
    if (!pView || strlNames.isEmpty())
        return;
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    if (!data)
        return;
    QMenu menu(m_pTabPage);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    menu.setToolTipsVisible(true);
    const QFontMetrics metrics(menu.font());
    for (const QString& name : strlNames) {
        const CLandmark* landmark = data->getLandmarkByModalityAndName(currentModality(), name);
        if (!landmark)
            continue;
        const QString label = landmark->getLabel();
        QAction* action = menu.addAction(metrics.elidedText(label, Qt::ElideRight, 190));
        // The menu entry is cut at 190 pixels, so the tooltip carries the full label.
        action->setToolTip(kalvora::plainToolTip(label));
        // The landmark is looked up again by its label when the entry is used, so no pointer into
        // the analysis data is held while the menu is open.
        auto select = [this, pView, label]() {
            CAnalysisData* d = CCommonstore::getInstance().getAnalysisData();
            const CLandmark* found = d ? d->getLandmarkByModalityAndLabel(currentModality(), label) : nullptr;
            if (found)
                pView->setOverlaySelected(found->getName(), true);
        };
        // Hovering selects as well, so the user sees on the view which landmark an entry means
        // before clicking it.
        connect(action, &QAction::hovered, this, select);
        connect(action, &QAction::triggered, this, select);
    }
    // exec returns once the menu is closed, so the local menu outlives the use of its actions.
    if (!menu.actions().isEmpty())
        menu.exec(globalPos + QPoint(1, 1));
}

void CAnalysisUICore::slotLandmarkAll()
{
    log(Logsink::Info, QStringLiteral("all landmark"));
    refreshTracedLandmarks();
    if (m_pLandmarkListItem)
        m_pLandmarkListItem->setAllLandmarkList(currentModality());
}

void CAnalysisUICore::slotSimpleLandmark()
{
    log(Logsink::Info, QStringLiteral("simple landmark"));
    if (!m_pLandmarkListItem)
        return;
    const QString sub = m_pSubAnalysisItem ? m_pSubAnalysisItem->getSelectedAnalysis() : QString();
    // The simple list holds what the chosen analysis needs, so it cannot be built without one. In
    // that case the user is told, and the list goes back to the mode slotStartTracing sets.
    if (!sub.isEmpty()) {
        m_pLandmarkListItem->setExtraLandmarkChecksEnabled(true);
        refreshTracedLandmarks();
        m_pLandmarkListItem->setSimpleLandmarkList(currentModality(), sub);
        return;
    }
    showMessageBox(msg("WARNING"), msg("Analysis must be selected first in order to select Simple Landmark."), 2,
                   workspaceWidget());
    m_pLandmarkListItem->setLandmarkMode(true);
    m_pLandmarkListItem->setExtraLandmarkChecksEnabled(false);
}

void CAnalysisUICore::slotDeleteAllLandmark()
{
    log(Logsink::Info, QStringLiteral("delete all landmark"));
    if (!m_pLandmarkListItem)
        return;
    if (showMessageBox(msg("WARNING"), msg("Delete all landmark and measure value?"), 2, workspaceWidget(), true,
                       true)
        != 1)
        return;
    auto* view = currentView2D();
    if (view) {
        for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(currentFileName())) {
            if (!isAnalysisOverlay(overlay))
                continue;
            view->deleteOverlaysInType(overlay.type, overlay.strName, currentFileName());
            m_pLandmarkListItem->clearTracedLandmarks();
            m_cephAnalyzing.clear();
        }
        m_cephAnalyzing.setModality(currentModality());
        m_cephAnalyzing.setAnalysisName(m_pMainAnalysisItem ? m_pMainAnalysisItem->getSelectedAnalysis() : QString());
    }
    m_pLandmarkListItem->resetLandmarkMarks();
}

void CAnalysisUICore::slotEndTracing()
{
    log(Logsink::Info, QStringLiteral("end tracing"));
    finishTracing(true);
    slotChangedAnalysisMain(m_pMainAnalysisItem ? m_pMainAnalysisItem->getSelectedAnalysis() : QString());
    checkCalibrationWarning();
}

// Leaves tracing by saving the changes or by dropping them and showing the stored tracing again.
// It returns false just when the user cancels, and tracing then goes on with the flag still set.
bool CAnalysisUICore::finishTracing(bool bWithCancel)
{
    // Read at the start, since it is given to the main panel near the end, after the overlays and
    // the tag have been saved or loaded again.
    const QString subAnalysis = m_pSubAnalysisItem ? m_pSubAnalysisItem->getSelectedAnalysis() : QString();
    cancelOverlayCreation(m_pCurrentView);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    MessageButtons buttons {{msg("Yes"), QDialogButtonBox::YesRole}, {msg("No"), QDialogButtonBox::ActionRole}};
    if (bWithCancel)
        buttons.append({msg("Cancel"), QDialogButtonBox::RejectRole});
    // Nothing to save is nothing to ask about: the tag's tracing is shown again.
    const int answer = !viewDiffersFromTag()
                           ? 2
                           : showMessageBoxEx(msg("MESSAGE"), msg("Do you want to save your landmark changes?"), 1,
                                              buttons, workspaceWidget(), bWithCancel);
    // 0 can come from the box alone. With no changes the answer is set to 2, which takes the same
    // way as "No" and reloads the tag without asking.
    if (answer == 0)
        return false;
    const bool lateral = currentModality().compare(QLatin1String("Cephalo_Lateral"), Qt::CaseInsensitive) == 0;
    // The calls that follow can show further boxes and so run the event loop. QPointer turns null
    // if the view is destroyed meanwhile, which the checks below rely on.
    QPointer<viewdeck::CView2D> view = currentView2D();
    if (answer == 1) {
        saveTagFile(false, lateral, lateral, true);
        updateTracedState();
        if (CAnalysisData* data = CCommonstore::getInstance().getAnalysisData())
            emit data->signalNotify(AData::eLoaded);
    } else {
        // The view is emptied first, so that loadTagOverlays does not add the stored tracing on
        // top of the dropped one.
        if (view)
            view->deleteOverlays(viewdeck::OverlayAll, QString());
        // A recalibration is written to the tag and uploaded at once by recalibrateFromLength, so
        // dropping the tracing has to write the earlier spacing back and upload it again.
        if (m_bPixelSpacingChanged && m_pCurrentView) {
            CRecordsetImage image = viewImage(m_pCurrentView);
            if (QSharedPointer<CTagbridge> tag = image.getX9Tag(false)) {
                tag->setPixelSpacing(m_pixelSpacing);
                image.uploadX9Tag(currentRecordsetKey());
                if (view)
                    loadCalibrationValue(view, image);
                loadViewTags(m_pCurrentView, image, 2);
            }
        }
        m_bPixelSpacingChanged = false;
        if (isModelPhoto(currentModality())) {
            updateImageGeometry();
            m_modelAnalyzing.clearValues();
        }
        // The stored tracing shows again; one that cannot be read now is not emptied.
        if (!loadTagOverlays())
            showMessageBox(msg("WARNING"),
                           msg("The tracing of %1 could not be read again from the server. The changes were dropped; "
                               "the stored tracing shows once the server is back.")
                               .arg(currentFileName()),
                           2, workspaceWidget());
        if (view)
            view->updateLabel(QString());
    }
    if (m_pWorkspace)
        m_pWorkspace->setControlPanelVisible(false);
    // Asked for anew, since the current view may have changed since the pointer was taken.
    view = currentView2D();
    if (view) {
        const QString selected = view->getSelectedOverlay().strName;
        if (!selected.isEmpty())
            view->setOverlaySelected(selected, false);
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
        view->setInfoText(viewdeck::CView::InfoTopCenter, QString());
    }
    setTracingOverlaysEnabled(false);
    if (!isModelPhoto(currentModality())) {
        if (m_pMainAnalysisItem) {
            // The combo's signals are held back so that setting the choice here does not start an
            // analysis change halfway through. slotEndTracing calls slotChangedAnalysisMain itself
            // afterwards. The former blocking state is put back, not simply switched off.
            const bool blocked = m_pMainAnalysisItem->blockComboSignals(true);
            m_pMainAnalysisItem->selectAnalysisByName(subAnalysis);
            m_pMainAnalysisItem->blockComboSignals(blocked);
        }
    }
    slotResizeTabpage();
    // The control panel hidden above widens the view's tile only once the
    // layout has run: the pictures are fitted to that tile then.
    QMetaObject::invokeMethod(this, &CAnalysisUICore::slotResizeTabpage, Qt::QueuedConnection);
    // Cleared before applyTracingMode, which otherwise would lock the controls again instead of
    // releasing them.
    m_bTracingMode = false;
    applyTracingMode();
    updateAutoTracingButton();
    return true;
}

// Builds the text for a measurement value on the view: name, value, mean and deviation, then the
// description broken into lines. Other overlays give an empty text, which the hover slot takes as
// nothing to show.
QString CAnalysisUICore::measurementTooltip(const viewdeck::SOverlayInfo& overlay)
{
    if (overlay.type != viewdeck::OverlaySimpleText)
        return QString();
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    const CMeasurement* measurement =
        data ? data->getMeasurementsByModalityAndName(currentModality(), overlay.strName) : nullptr;
    if (!measurement)
        return QString();
    QString meanText = QStringLiteral("-");
    QString sdText = QStringLiteral("-");
    const CRecordset recordset = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
    float mean = 0.0f;
    float deviation = 0.0f;
    if (recordset.getRecordsetKey().isValid()
        && findStandardValue(overlay.strName, currentModality(),
                             m_pMainAnalysisItem ? m_pMainAnalysisItem->getSelectedAnalysis() : QString(), &deviation,
                             &mean, recordset)) {
        // -999999 marks a figure that is not known. The dash set above then stays, so the two can
        // be missing independently of each other.
        if (mean != -999999.0f)
            meanText = QString::number(double(mean), 'f', 2);
        if (deviation != -999999.0f)
            sdText = QString::number(double(deviation), 'f', 2);
    }
    QString text = QStringLiteral("%1\n\n").arg(measurement->getName());
    text += QStringLiteral("%1: %2\n").arg(msg("Value"), overlay.texts.value(0));
    text += QStringLiteral("%1: %2\n").arg(msg("Mean"), meanText);
    text += QStringLiteral("%1: %2\n").arg(QStringLiteral("S.D"), sdText);
    QFont font = QApplication::font();
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData()) {
        const QString family = settings->getSharingSettingData()->getEnvironment()->getFont();
        if (!family.isEmpty())
            font.setFamily(family);
    }
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& word : measurement->getDescription().split(QLatin1Char(' '))) {
        text += word + QLatin1Char(' ');
        width += metrics.horizontalAdvance(word);
        // Lines are broken by the summed width of the words, spaces not counted, and after the
        // word that passes the limit. With words of 120, 110 and 90 pixels the sum reaches 320, so
        // the break follows the third and counting starts again at 0.
        if (width > 299) {
            text += QLatin1Char('\n');
            width = 0;
        }
    }
    return text;
}

void CAnalysisUICore::slotHoveredOverlayChanged(viewdeck::CView*, viewdeck::SOverlayInfo overlayInfo,
                                                QVector2D globalPos)
{
    if (int(overlayInfo.type) == -1) {
        if (QToolTip::isVisible())
            QToolTip::hideText();
        return;
    }
    const QString text = measurementTooltip(overlayInfo);
    if (!text.isEmpty())
        QToolTip::showText(QPoint(int(globalPos.x()), int(globalPos.y())), kalvora::plainToolTip(text));
}

// ---- model-photo measurements ----

namespace {

// How a length is written on the view. The defaults hold when no settings can be read: one
// decimal, no scaling and no unit.
struct SDisplay
{
    int decimals = 1;
    float scale = 1.0f;
    bool unit = false;
};

SDisplay measurementDisplay()
{
    SDisplay display;
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData()) {
        const CSharingSettingData* sharing = settings->getSharingSettingData();
        display.decimals = sharing->getTools()->getMeasurementPlaceOfDecimal();
        // The image scale is kept in percent, so 150 becomes a factor of 1.5.
        display.scale = static_cast<float>(sharing->getEnvironment()->getImageScale()) * 0.01f;
        display.unit = sharing->getTools()->isShowMeasurementUnit();
    }
    return display;
}

} // namespace

QString CAnalysisUICore::modelLengthText(float value)
{
    // A value that is missing (-1) shows no text rather than 0.
    if (value < 0.0f)
        return QString();
    // Scaling applies to the text alone; the stored value stays unscaled. With a scale of 1.5, one
    // decimal and the unit on, 12.34 becomes 18.51 and is shown as "18.5mm".
    const SDisplay display = measurementDisplay();
    QString text = QString::number(double(value * display.scale), 'f', display.decimals);
    if (display.unit)
        text += QStringLiteral("mm");
    return text;
}

// The way back from modelLengthText: takes the first number in a label and removes the scale.
// "18.5mm" at a scale of 1.5 gives about 12.33, so the rounding of the label carries over into the
// value.
float CAnalysisUICore::modelValueFromLabel(const QString& label, float current)
{
    const QStringList parts = label.split(QRegularExpression(QStringLiteral("[^0-9.]+")), Qt::SkipEmptyParts);
    // A label without a digit or a dot tells nothing, so the value known so far is kept.
    if (parts.isEmpty())
        return current;
    const float scale = measurementDisplay().scale;
    // A scale of 0 would divide by zero; the number is then taken as it is written.
    return scale != 0.0f ? parts.first().toFloat() / scale : parts.first().toFloat();
}

// Writes a value onto a length line that is already drawn. Without such a line, or for a curve, it
// does nothing, so callers need not check first.
void CAnalysisUICore::showModelLengthValue(const QString& name, float value)
{
    auto* view = currentView2D();
    if (!view)
        return;
    const viewdeck::SOverlayInfo overlay = view->getOverlay(name, QString());
    if (overlay.strName != name || overlay.type != viewdeck::OverlaySingleLength)
        return;
    applyMeasurementSettings(view);
    // Automatic updating is turned off before the text is set, so that a value typed or rescaled
    // is not replaced by the measured one.
    view->setLengthAutoUpdate(name, false);
    view->setLengthValue(name, modelLengthText(value));
    view->updateLabel(name);
}

// Turns a finished line or curve into a stored measurement, shows it in the guide and moves the
// list on. An overlay the engine does not accept as a measurement is left as a plain drawing.
void CAnalysisUICore::finishModelMeasurement(viewdeck::CView2D* view, const viewdeck::SOverlayInfo& overlay)
{
    if (!m_modelAnalyzing.setValueFromOverlay(overlay))
        return;
    float value = m_modelAnalyzing.value(overlay.strName);
    // For a straight line the number in its label counts before the engine's own value, so that
    // what is stored matches what the user reads. A curve keeps the engine's value.
    if (overlay.type == viewdeck::OverlaySingleLength)
        value = modelValueFromLabel(overlay.texts.value(0), value);
    // A negative value stands for not measured, so it must not be stored for something that has
    // just been drawn.
    value = qMax(0.0f, value);
    if (m_pMeasurementGuideItem)
        m_pMeasurementGuideItem->setMeasurement(overlay.strName, value, true);
    m_modelAnalyzing.setValue(overlay.strName, value);
    if (m_pMeasurementListItem) {
        m_pMeasurementListItem->markMeasurement(overlay.strName);
        m_pMeasurementListItem->selectNextMeasurementLater();
    }
    if (overlay.type == viewdeck::OverlaySingleLength) {
        applyMeasurementSettings(view);
        view->setLengthAutoUpdate(overlay.strName, false);
        view->setLengthValue(overlay.strName, modelLengthText(value));
    }
}

// Brings up a measurement chosen in the list. One that is drawn gets selected, one without a value
// is started as a line or a curve, and one with a value but no drawing just becomes current in the
// list.
void CAnalysisUICore::slotSelectMeasurement(const QString& strName, int nType)
{
    if (strName.isEmpty())
        return;
    log(Logsink::Info, QStringLiteral("selected measurement : %1").arg(strName));
    auto* view = currentView2D();
    if (!view)
        return;
    applyMeasurementSettings(view);
    view->setDefaultLengthStyle(makeDefaultOverlayStyle());
    view->setDefaultSplineStyle(makeGuideOverlayStyle());
    view->setLengthEnabled(false);
    // The earlier selection is released first, so that the newly chosen measurement is the one
    // selected.
    const QString selected = view->getSelectedOverlay().strName;
    if (!selected.isEmpty())
        view->setOverlaySelected(selected, false);
    if (view->getOverlay(strName, currentFileName()).strName == strName) {
        view->setOverlaySelected(strName, true);
        return;
    }
    view->deleteOverlay(strName);
    // A value below 0 means not yet measured. A stored value without a drawing is kept rather than
    // drawn over.
    if (m_modelAnalyzing.value(strName) < 0.0f) {
        if (nType == viewdeck::OverlaySingleLength)
            view->addLength(strName);
        else if (nType == viewdeck::OverlaySpline)
            view->addSpline(strName, false);
    } else if (m_pMeasurementListItem) {
        m_pMeasurementListItem->setCurrentMeasurement(strName);
    }
}

void CAnalysisUICore::slotUpdateMeasurementGuideInfo(const QString& strName, bool bFirst, bool bLast)
{
    auto* view = currentView2D();
    if (!view || !m_pMeasurementGuideItem)
        return;
    m_pMeasurementGuideItem->showGuide(currentModality(), strName);
    m_pMeasurementGuideItem->setPrevEnabled(!bFirst);
    m_pMeasurementGuideItem->setNextEnabled(!bLast);
    // The guide is told whether the measurement is on the view, since a value can also exist
    // without a drawing.
    const bool drawn = view->getOverlay(strName, QString()).strName == strName;
    m_pMeasurementGuideItem->setMeasurement(strName, m_modelAnalyzing.value(strName), drawn);
}

void CAnalysisUICore::slotMeasurementPrev()
{
    if (m_pMeasurementListItem)
        m_pMeasurementListItem->selectPrevMeasurementLater();
}

void CAnalysisUICore::slotMeasurementNext()
{
    if (m_pMeasurementListItem)
        m_pMeasurementListItem->selectNextMeasurementLater();
}

void CAnalysisUICore::slotMeasurementValueChanged(VFLOAT fValue)
{
    if (!m_pMeasurementListItem)
        return;
    const QString name = m_pMeasurementListItem->getCurrentMeasurement();
    // A value the engine refuses changes neither the mark in the list nor the label on the view.
    if (!m_modelAnalyzing.setValue(name, fValue))
        return;
    m_pMeasurementListItem->markMeasurement(name);
    showModelLengthValue(name, fValue);
}

// Takes the real length of one drawn line and corrects the calibration by it. If a line measures
// 20 and is said to be 25, the ratio is 1.25; a spacing of 0.1 becomes 0.125 and another value of
// 8 becomes 10.
bool CAnalysisUICore::recalibrateFromLength(const QString& name, float length)
{
    auto* view = currentView2D();
    if (!view)
        return false;
    const viewdeck::SOverlayInfo chosen = view->getOverlay(name, QString());
    if (chosen.strName.isEmpty())
        return false;
    // Measured again from the drawing, because the stored value may be a typed one and would give
    // a wrong ratio.
    m_modelAnalyzing.setValueFromOverlay(chosen);
    const float measured = m_modelAnalyzing.value(name);
    const float spacing = view->calValue(QString());
    // No ratio without a measured length, and no calibration of 0 or less.
    if (!(measured > 0.0f) || !(length > 0.0f) || !(spacing * length / measured > 0.0f)
        || !std::isfinite(spacing * length / measured)) {
        // The conditions above are written as "not greater than 0", so a value that is not a
        // number also ends here, before a stored value or the spacing has been rescaled.
        showMessageBox(msg("WARNING"), msg("The calibration cannot be calculated from this measurement."), 2,
                       workspaceWidget());
        return false;
    }
    const float ratio = length / measured;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(currentFileName())) {
        // The values are taken from the drawings while the engine still has the old scale, and
        // then multiplied. Setting the new scale before this loop would apply the ratio twice.
        if (!CModelAnalyzing::isModelItem(overlay.strName) || !m_modelAnalyzing.setValueFromOverlay(overlay))
            continue;
        const float value = m_modelAnalyzing.value(overlay.strName);
        if (value > 0.0f) {
            m_modelAnalyzing.setValue(overlay.strName, value * ratio);
            showModelLengthValue(overlay.strName, value * ratio);
        }
    }
    const float calibrated = spacing * ratio;
    // View and engine get the same new spacing, so that lines drawn from now on agree with the
    // values just corrected.
    view->setCalValue(calibrated, QString());
    m_modelAnalyzing.setScale(calibrated, calibrated, false);
    if (m_pCurrentView) {
        CRecordsetImage image = viewImage(m_pCurrentView);
        if (QSharedPointer<CTagbridge> tag = image.getX9Tag(false)) {
            // The spacing kept for "No" is the one before this tracing's first recalibration.
            if (!m_bPixelSpacingChanged)
                m_pixelSpacing = tag->getPixelSpacing();
            m_bPixelSpacingChanged = true;
            // One length gives one factor, so the same spacing is stored for both directions.
            tag->setPixelSpacing(qMakePair(double(calibrated), double(calibrated)));
            image.uploadX9Tag(currentRecordsetKey());
            loadViewTags(m_pCurrentView, image, 2);
        }
    }
    return true;
}

void CAnalysisUICore::slotMeasurementUpdateCalibration(QString strMeasurement, VFLOAT fMeasurement)
{
    log(Logsink::Info, QStringLiteral("apply all measurement"));
    if (!m_pMeasurementListItem || strMeasurement.isEmpty())
        return;
    if (showMessageBox(msg("WARNING"),
                       msg("Do you want to apply the measured length to automatically calculate all other "
                           "measurements?"),
                       2, workspaceWidget(), true, true)
        != 1)
        return;
    recalibrateFromLength(strMeasurement, fMeasurement);
}

// Removes both the drawing and the value before selecting, because slotSelectMeasurement starts a
// new drawing just when neither is there.
void CAnalysisUICore::slotMeasurementAgain(QString strName)
{
    auto* view = currentView2D();
    if (!view)
        return;
    view->deleteOverlay(strName);
    m_modelAnalyzing.removeValue(strName);
    if (m_pMeasurementListItem)
        m_pMeasurementListItem->selectMeasurement(strName);
}

void CAnalysisUICore::slotDeleteAllMeasurement()
{
    log(Logsink::Info, QStringLiteral("delete all measurement"));
    if (!m_pMeasurementListItem)
        return;
    if (showMessageBox(msg("WARNING"), msg("Delete all measured values?"), 2, workspaceWidget(), true, true) != 1)
        return;
    auto* view = currentView2D();
    if (!view)
        return;
    // The overlays are read again after a pass that deleted something, and the loop ends at the
    // first pass that finds nothing more. Four passes are the limit, so an overlay that cannot be
    // deleted does not keep it running.
    for (int pass = 0; pass < 4; ++pass) {
        bool deleted = false;
        for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(currentFileName())) {
            if (overlay.strName.isEmpty() || !isAnalysisOverlay(overlay))
                continue;
            view->deleteOverlaysInType(overlay.type, overlay.strName, currentFileName());
            m_pMeasurementListItem->clearMeasuredMeasurements();
            deleted = true;
        }
        if (!deleted)
            break;
    }
    // Comes after the loop, so that values without a drawing are dropped too.
    m_modelAnalyzing.clearValues();
    m_pMeasurementListItem->resetMeasurementMarks();
}

} // namespace kalvora
