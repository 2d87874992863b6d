// The superimposition UI core's view work: manual adjustment of one tracing
// kept in its cephalogram's tag, the calibration fitting with pans and zooms
// carried along, and the tab's commands.

#include "csuperimpositionuicore.h"
#include "cstorequestion.h"

#include "ccontrolitemimage.h"
#include "ccontrolitemsimulationdata.h"
#include "ccontrolitemsimulationfunction.h"
#include "ccontrolitemsimulationtype.h"
#include "ccontrolitemsuperimpositionsetting.h"
#include "layout/clayout.h"
#include "ccomparingdialog.h"
#include "cmorphingdialog.h"
#include "superimpositionstyles.h"
#include "cplugin.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "superimpositionchecks.h"
#include "superimpositionfitting.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

// Modality that marks a view image as a cephalogram; saving, removing and restoring an adjustment
// all pick their image by it, because the adjustment is kept in that image's tag.
const QString kCephalo = QStringLiteral("Cephalo_Lateral");

// Bundles the view keys that have to move together for one data set. The background key is derived
// from the image key, so callers pass only two; photoKey may be empty when the data set has no
// photo.
SAlignmentTarget targetOf(const QString& imageKey, const QString& photoKey)
{
    SAlignmentTarget target;
    target.imageKey = imageKey;
    target.photoKey = photoKey;
    target.backgroundKey = CSuperimpositionUICore::backgroundKey(imageKey);
    return target;
}

} // namespace

// ---- manual adjustment ----

void CSuperimpositionUICore::slotPanRotateClicked(bool bOn)
{
    // The manipulator is switched before the data sets are checked, so a failed check has to take
    // back both the view's manipulator and the button. Switching off skips the check and therefore
    // cannot be refused.
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    connectViewController(view);
    view->setManipulatorEnabled(bOn);
    if (bOn && !checkTwoDataSets(true)) {
        view->setManipulatorEnabled(false);
        if (m_pSimulationTypeItem)
            m_pSimulationTypeItem->setPanRotateChecked(false);
        return;
    }
    // The highlight goes to the photo only if photos are shown and the current data set has one;
    // otherwise it goes to the X-ray's background image.
    const bool photo = m_pImageItemSI && m_pImageItemSI->isPhotoChecked() && !m_currentDataSet.photoKey.isEmpty();
    view->setHighlight(bOn, photo ? m_currentDataSet.photoKey : backgroundKey(m_currentDataSet.imageKey));
}

// Drops the stored connections before making new ones, so switching on twice does not deliver each
// drag twice. Keeping the handles means only these three connections are cut and others on the
// same widget signals survive.
void CSuperimpositionUICore::setManipulationConnections(bool connected)
{
    for (const QMetaObject::Connection& connection : qAsConst(m_manipulationConnections))
        disconnect(connection);
    m_manipulationConnections.clear();
    if (!connected)
        return;
    m_manipulationConnections << connect(m_pViewWidget, &viewdeck::CWidget::signalSelectedImageMoved, this,
                                         &CSuperimpositionUICore::slotManipulatorImageMoved);
    m_manipulationConnections << connect(m_pViewWidget, &viewdeck::CWidget::signalSelectedImageZoomed, this,
                                         &CSuperimpositionUICore::slotManipulatorImageZoomed);
    m_manipulationConnections << connect(m_pViewWidget, &viewdeck::CWidget::signalSelectedImageRotated, this,
                                         &CSuperimpositionUICore::slotManipulatorImageRotated);
}

void CSuperimpositionUICore::slotManipulatorEnabledChanged(bool bEnabled)
{
    // This flag splits the work between two sets of slots: while it is set, the manipulator slots
    // adjust the current data set alone and the slots for ordinary pans and zooms return at once,
    // so a drag is not counted as both.
    m_manipulating = bEnabled;
    if (m_pToolBar)
        m_pToolBar->setEnabled(!bEnabled);
    for (QWidget* item : {static_cast<QWidget*>(m_pSimulationDataItem),
                          static_cast<QWidget*>(m_pSimulationFunctionItem), static_cast<QWidget*>(m_pSettingItem)}) {
        if (item)
            item->setEnabled(!bEnabled);
    }
    // The type item is not disabled as a whole like the others: its pan/rotate button must stay
    // usable to end the manipulation, and its reset is enabled only while one is running.
    if (m_pSimulationTypeItem) {
        m_pSimulationTypeItem->setTypeSelectionEnabled(!bEnabled);
        m_pSimulationTypeItem->setResetEnabled(bEnabled);
    }
    if (bEnabled) {
        setManipulationConnections(true);
    } else {
        // Drags only change the view and m_adjustments; the tag is written and uploaded once,
        // here, when the manipulation ends.
        saveAdjustmentToTag();
        setManipulationConnections(false);
    }
}

void CSuperimpositionUICore::slotManipulatorImageMoved(viewdeck::CView2D* view, QVector2D delta)
{
    if (!m_manipulating || !view)
        return;
    log(Logsink::Warning, QStringLiteral("ManipulatorImageMoved."));
    // Indexing the map creates a default entry on the first drag. That entry is what later makes
    // saveAdjustmentToTag upload and undoAdjustment act, so the lookup must not be replaced by
    // value().
    followMove(view, targetOf(m_currentDataSet.imageKey, m_currentDataSet.photoKey), delta,
               m_adjustments[m_currentDataSet.imageKey]);
}

void CSuperimpositionUICore::slotManipulatorImageRotated(viewdeck::CView2D* view, float angle)
{
    if (!m_manipulating || !view)
        return;
    log(Logsink::Warning, QStringLiteral("ManipulatorImageRotated."));
    followRotation(view, targetOf(m_currentDataSet.imageKey, m_currentDataSet.photoKey), angle,
                   m_adjustments[m_currentDataSet.imageKey]);
}

void CSuperimpositionUICore::slotManipulatorImageZoomed(viewdeck::CView2D* view, float delta)
{
    if (!m_manipulating || !view)
        return;
    log(Logsink::Warning, QStringLiteral("ManipulatorImageZoomed."));
    followZoom(view, targetOf(m_currentDataSet.imageKey, m_currentDataSet.photoKey), delta,
               m_adjustments[m_currentDataSet.imageKey]);
}

// Stores the image's tag under its real file name, which is taken from the view key, and then puts
// the view key back so that lookups by key keep working. Any result other than eStored counts as a
// failure.
bool CSuperimpositionUICore::uploadOwnTag(CRecordsetImage image, const QString& imageKey)
{
    const QString fileName = getImageKeyFileName(imageKey);
    image.setFileName(fileName);
    // The name is set before the store begins, so it can already be read while the upload runs.
    // The timer clears it only if it is still the same: with A uploaded at 0 ms and B at 400 ms,
    // A's timer finds B at 1000 ms and leaves it, and B's own timer clears it at 1400 ms.
    m_lastUploadedFile = fileName;
    QTimer::singleShot(1000, this, [this, fileName] {
        if (m_lastUploadedFile == fileName)
            m_lastUploadedFile.clear();
    });
    const bool uploaded = storeTagAsking(image, true, nullptr) == EStoreResult::eStored;
    image.setFileName(imageKey);
    return uploaded;
}

// Writes the selected image's adjustment into its cephalogram's tag. It quietly does nothing if
// there is no view, no selection, no matching cephalogram or no tag.
void CSuperimpositionUICore::saveAdjustmentToTag()
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    const QString key = view->getSelectedImage();
    if (key.isEmpty())
        return;
    CRecordsetImage ceph = findViewImage(view, kCephalo, key);
    if (ceph.getFileName().isEmpty())
        return;
    const QSharedPointer<CTagInfo> tag = ceph.getKVATag(SRecordsetKey(), false);
    if (!tag)
        return;
    const auto found = m_adjustments.constFind(key);
    if (found == m_adjustments.constEnd()) {
        // A tracing never adjusted uploads nothing; the removal stays in memory.
        storeAdjustment(*tag, adjustmentGroupName(key), nullptr);
        return;
    }
    storeAdjustment(*tag, adjustmentGroupName(key), &found.value());
    // A failed upload is told; the adjustment stays in the tag and goes with its next upload.
    if (!uploadOwnTag(ceph, key))
        showMessageBox(msg("WARNING"), msg("Failed to save the superimposition adjustment."), 2, mainWidget());
}

// Reads each cephalogram's stored adjustment and applies it to the X-ray, its background and its
// photo. Position and scale are added to what the view has now, so this must run once on a freshly
// reset or aligned view; a second run would shift and scale everything again.
void CSuperimpositionUICore::restoreAdjustmentsFromTags()
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    QList<CRecordsetImage> images = imagesOfView(view);
    std::reverse(images.begin(), images.end());
    for (CRecordsetImage image : qAsConst(images)) {
        if (image.getModality() != kCephalo)
            continue;
        const QString key = image.getFileName();
        const QString photoKey = m_photoKeys.value(key);
        const QString background = backgroundKey(key);
        const QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
        if (!tag)
            continue;
        const float initial = initialRotation(*tag);
        SImageAdjustment adjustment;
        if (!readAdjustment(*tag, adjustmentGroupName(key), &adjustment))
            continue;
        view->fillModeChanged(false);
        QStringList keys = {key, background};
        if (!photoKey.isEmpty())
            keys << photoKey;
        if (adjustment.rotation != 0.0f) {
            // The stored rotation counts from the tag's initial rotation, not from the present
            // one. With initial 5, present 8 and stored 2, d is -1: the X-ray goes from 8 to 7,
            // which is 5 + 2, and a photo at 10 goes to 9. The value is worked out before the loop
            // because the loop turns the X-ray first and would change it.
            const float d = initial - view->rotation(key, false) + adjustment.rotation;
            for (const QString& k : qAsConst(keys))
                view->setRotation(normalizeAngle(view->rotation(k, false) + d), k);
        }
        // The stored scale is a difference, not a factor: 0.05 takes an image from 0.40 to 0.45,
        // and 0 means no change.
        if (adjustment.scale != 0.0f) {
            for (const QString& k : qAsConst(keys))
                view->setScale(view->scale(k) + adjustment.scale, k);
        }
        if (adjustment.dx != 0.0f || adjustment.dy != 0.0f) {
            for (const QString& k : qAsConst(keys))
                view->setPos(view->pos(k) + QVector2D(adjustment.dx, adjustment.dy), k);
        }
        // Remembered so that undoAdjustment can later take back exactly what was applied here.
        m_adjustments.insert(key, adjustment);
    }
}

// Takes the adjustment back in the view first, while its values are still in the map, then forgets
// it and removes it from the tag. The free function needs its namespace prefix because this
// method's name hides it.
void CSuperimpositionUICore::undoAdjustment(const QString& imageKey, const QString& photoKey)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view || !m_adjustments.contains(imageKey))
        return;
    ::kalvora::undoAdjustment(view, targetOf(imageKey, photoKey), m_adjustments.value(imageKey));
    m_adjustments.remove(imageKey);
    removeStoredAdjustment(view, imageKey);
}

// Passing a null adjustment to storeAdjustment removes the entry. Unlike the save of a tracing
// that was never adjusted, this removal is uploaded, since a stored one may exist.
void CSuperimpositionUICore::removeStoredAdjustment(viewdeck::CView* view, const QString& imageKey)
{
    CRecordsetImage ceph = findViewImage(view, kCephalo, imageKey);
    if (ceph.getFileName().isEmpty())
        return;
    const QSharedPointer<CTagInfo> tag = ceph.getKVATag(SRecordsetKey(), false);
    if (!tag)
        return;
    storeAdjustment(*tag, adjustmentGroupName(imageKey), nullptr);
    if (!uploadOwnTag(ceph, imageKey))
        showMessageBox(msg("WARNING"), msg("Failed to save the superimposition adjustment."), 2, mainWidget());
}

// Works in the middle of a manipulation: the map entry is gone afterwards, the next drag starts a
// new one, and ending without another drag uploads nothing more.
void CSuperimpositionUICore::slotManipulatorResetClicked()
{
    if (selectedView2D() && m_adjustments.contains(m_currentDataSet.imageKey))
        undoAdjustment(m_currentDataSet.imageKey, m_currentDataSet.photoKey);
}

// ---- fitting and following ----

int CSuperimpositionUICore::fitViewImage(viewdeck::CView2D* view)
{
    // The base class fits the images first; the calibration scaling then works on that result,
    // with the earliest data set as reference. Data sets without an X-ray key are left out.
    CSimulationUICore::fitViewImage(view);
    if (!view)
        return 0;
    QVector<SAlignmentTarget> targets;
    for (const SSimulationDataEntry& dataSet : qAsConst(m_dataSets)) {
        if (!dataSet.imageKey.isEmpty())
            targets.append(targetOf(dataSet.imageKey, dataSet.photoKey));
    }
    scaleToCalibration(view, earliestDataSetKey(), targets);
    return 0;
}

void CSuperimpositionUICore::slotResetView(bool bChecked)
{
    if (!selectedView2D())
        return;
    if (!bChecked) {
        // Loops over a copy, because an undo uploads a tag and may show a message box, during
        // which m_dataSets could change under the iterator. The copy is cheap, as QVector shares
        // its data.
        const QVector<SSimulationDataEntry> dataSets = m_dataSets;
        for (const SSimulationDataEntry& dataSet : dataSets)
            undoAdjustment(dataSet.imageKey, dataSet.photoKey);
    }
    CSimulationUICore::slotResetView(bChecked);
}

// Second half of a view reset. When keeping, it puts the user's gathered pan and zoom back on the
// reset images; otherwise it forgets both and aligns the data sets again, if there are at least
// two and the chosen definition is cached with an origin.
void CSuperimpositionUICore::slotResetViewCompleted(bool bKeep)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    if (bKeep) {
        if (!m_panOffset.isNull()) {
            for (const QString& key : view->getImages())
                view->setPos(view->pos(key) + m_panOffset, key);
        }
        if (m_zoomDelta != 0.0f) {
            for (const SSimulationDataEntry& dataSet : qAsConst(m_dataSets)) {
                const QString background = backgroundKey(dataSet.imageKey);
                view->setScale(view->scale(dataSet.imageKey) + m_zoomDelta, dataSet.imageKey);
                view->setScale(view->scale(background) + m_zoomDelta, background);
                // Read after the X-ray's own step, and checked for zero because it is the divisor.
                // With an X-ray at 0.4, a photo at 1.0 and a zoom of 0.1, the X-ray becomes 0.5
                // and the photo gains 0.1 * 1.0 / 0.5 = 0.2, ending at 1.2.
                const float scale = view->scale(dataSet.imageKey);
                if (!dataSet.photoKey.isEmpty() && scale != 0.0f)
                    view->setScale(view->scale(dataSet.photoKey)
                                       + m_zoomDelta * view->scale(dataSet.photoKey) / scale,
                                   dataSet.photoKey);
            }
        }
    } else {
        m_panOffset = QVector2D(0.0f, 0.0f);
        m_zoomDelta = 0.0f;
        if (m_dataSets.size() > 1 && m_pSimulationTypeItem) {
            const QString name = m_pSimulationTypeItem->getCurrentItemName();
            if (m_definitions.contains(name) && m_definitions.value(name).origin)
                alignDataSets(view, m_definitions.value(name));
        }
    }
    if (m_pSimulationTypeItem && m_pSimulationTypeItem->isAnalysisType()) {
        // Cleared first because the restore only inserts entries for tags that hold an adjustment;
        // a stale one would let a later undo take back a move the view no longer has.
        m_adjustments.clear();
        restoreAdjustmentsFromTags();
    }
}

void CSuperimpositionUICore::slotSelectedImageMoved(QVector2D delta)
{
    if (m_manipulating)
        return;
    log(Logsink::Warning, QStringLiteral("Selected Image Moved."));
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    // Summed over all pans so that slotResetViewCompleted can apply the total again after a reset
    // that keeps the view.
    m_panOffset += delta;
    view->fillModeChanged(false);
    followSelectedPan(view, delta);
}

void CSuperimpositionUICore::slotSelectedImageZoomed(float delta)
{
    if (m_manipulating)
        return;
    log(Logsink::Warning, QStringLiteral("Selected Image Zoomed."));
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    // tryLock(0) never waits, so a zoom step arriving while another is being handled is dropped
    // instead of blocking. The view has already scaled by delta, so it is subtracted again, for
    // instance 0.55 back to 0.50 for 0.05, and m_zoomDelta does not count it.
    if (!m_zoomMutex.tryLock(0)) {
        log(Logsink::Warning, QStringLiteral("slotSelectedImageZoomed lock failed. cancel zoom delta."));
        view->setScale(view->scale(QString()) - delta, QString());
        return;
    }
    m_zoomDelta += delta;
    view->fillModeChanged(false);
    QVector<SAlignmentTarget> targets;
    for (const SSimulationDataEntry& dataSet : qAsConst(m_dataSets)) {
        if (!dataSet.imageKey.isEmpty())
            targets.append(targetOf(dataSet.imageKey, dataSet.photoKey));
    }
    followSelectedZoom(view, delta, targets);
    // Runs after the scales are final and still under the lock, so a zoom signal raised from
    // inside it is cancelled rather than handled recursively.
    slotTypeCurrentItemChanged();
    m_zoomMutex.unlock();
}

void CSuperimpositionUICore::slotResizeTabpage(QResizeEvent* event)
{
    Q_UNUSED(event)
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    if (view->fillMode() == 0)
        fitViewImage(view);
    if (m_pSimulationTypeItem && !m_pSimulationTypeItem->isAnalysisType())
        slotTypeCurrentItemChanged();
}

// ---- commands ----

bool CSuperimpositionUICore::checkTwoDataSets(bool showMessage)
{
    return ::kalvora::checkTwoDataSets(m_dataSets, showMessage, m_pTabPage);
}

bool CSuperimpositionUICore::checkLateralPhotos(bool showMessage)
{
    return ::kalvora::checkLateralPhotos(m_dataSets, showMessage, m_pTabPage);
}

// Shared body of the two dialog commands; Dialog must offer the setters used below. The conditions
// stop at the first failure, so the photo check is not reached when the data set check fails.
template <class Dialog>
void CSuperimpositionUICore::runDataSetDialog(const QString& name)
{
    log(Logsink::Info, name);
    if (!selectedView2D() || !checkTwoDataSets(true) || !checkLateralPhotos(true))
        return;
    viewdeck::CView2D* view = selectedView2D();
    // The view's images in the order they were loaded; the dialog looks them up
    // by their view keys (their file names) and keeps pointers into this list.
    QList<CRecordsetImage> images = imagesOfView(view);
    std::reverse(images.begin(), images.end());
    QVector<CRecordsetImage*> imagePointers;
    imagePointers.reserve(images.size());
    // Taken by reference, so the pointers refer to the list's own elements. The list must not
    // change from here on, and it is declared before the dialog so that it outlives it.
    for (CRecordsetImage& image : images)
        imagePointers.append(&image);

    Dialog dialog(0, m_pTabPage);
    dialog.setDimensionChoiceVisible(false);
    dialog.setSimulationDataList(m_dataSets);
    dialog.setAnalysisName(m_analysisName);
    dialog.setRecordsetImageList(imagePointers);
    dialog.setControlPointList(controlPoints());
    dialog.setSimulationSettingList(vtoStoSettings());
    // Image-list changes made while the dialog is open do not reload the tab.
    auto* plugin = qobject_cast<CPlugin*>(parent());
    if (plugin)
        disconnect(plugin, &CPlugin::signalRecordsetImageListUpdated, this,
                   &CUIFXPluginUICore::slotRecordsetImageListUpdated);
    dialog.exec();
    // Restores the connection cut before exec(). A return added between the two would leave the
    // tab without image-list updates. The base class slot is virtual, so this class's override is
    // the one called.
    if (plugin)
        connect(plugin, &CPlugin::signalRecordsetImageListUpdated, this,
                &CUIFXPluginUICore::slotRecordsetImageListUpdated);
}

void CSuperimpositionUICore::slotMorphing()
{
    runDataSetDialog<CMorphingDialog>(QStringLiteral("Morphing"));
}

void CSuperimpositionUICore::slotComparing()
{
    runDataSetDialog<CComparingDialog>(QStringLiteral("Comparing"));
}

void CSuperimpositionUICore::slotHandleShortCut(const QKeySequence& key)
{
    log(Logsink::Info, QStringLiteral("slotHandleShortCut: %1").arg(key.toString(QKeySequence::PortableText)));
    if (key == QKeySequence(Qt::Key_Escape)) {
        if (m_pToolBar)
            m_pToolBar->uncheckAllToolBars();
        if (m_manipulating && m_pSimulationTypeItem)
            m_pSimulationTypeItem->setPanRotateChecked(false);
        return;
    }
    if (key == QKeySequence(Qt::Key_Space)) {
        auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
        if (!view)
            return;
        // The top centre text alone decides, and all four items follow it, so they end up in the
        // same state even if they differed before.
        const bool visible = !view->getInfoTextVisible(viewdeck::CView::InfoTopCenter);
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, visible);
        view->setInfoVisible(viewdeck::CView::InfoTopRight, visible);
        view->setInfoVisible(viewdeck::CView::InfoBottomLeft, visible);
        view->setOverlayVisible(QStringLiteral("PatientInfoOverlay"), visible);
    }
}

void CSuperimpositionUICore::slotMouseEventOnView(viewdeck::CView* view, viewdeck::SMouseEventData mouse)
{
    Q_UNUSED(view)
    if (mouse.button == 2 && mouse.eventType == 2) {
        cancelViewTool();
        return;
    }
    if (mouse.button == 1 && mouse.eventType == 4 && m_manipulating && m_pSimulationTypeItem)
        m_pSimulationTypeItem->setPanRotateChecked(false);
}

// An empty chart number, or no patient store at all, counts as no patient: the tab is disabled and
// the record sets are cleared before slotSelectionChanged runs, so it meets an empty store. A
// missing race only warns; the settings are still loaded.
void CSuperimpositionUICore::refreshForPatient()
{
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    const CPatientInfo patient = patients ? patients->getPatientInfo() : CPatientInfo();
    const bool hasPatient = !patient.getChartNo().isEmpty();
    if (m_pTabPage)
        m_pTabPage->setEnabled(hasPatient);
    if (hasPatient) {
        if (patient.getRace().isEmpty())
            showMessageBox(msg("WARNING"),
                           msg("No race has been set for the selected patient. Race-related function may not work "
                               "properly."),
                           2, mainWidget());
        loadVtoStoSettings();
        return;
    }
    if (CRecordsetData* data = CCommonstore::getInstance().getRecordsetData())
        data->clear();
    slotSelectionChanged();
}

} // namespace kalvora
