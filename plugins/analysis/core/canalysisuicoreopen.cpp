// Jobs, activation, the images of a recordset reaching the view, the analysis
// lists of the image's modality and the evaluation of the chosen analysis.

#include "canalysisuicore.h"

#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "analysis/imagetypes.h"
#include "canalysischartdialog.h"
#include "ccontrolitemanalysis.h"
#include "ccontrolitemanalysischart.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemlandmarklist.h"
#include "ccontrolitemrecordset.h"
#include "ccontrolitemtracing.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "imagefiles.h"
#include "informationbox.h"
#include "initialtag.h"
#include "overlaystyles.h"
#include "patient/cpatientdata.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "standardvalue.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "controller/cviewtitle.h"
#include "layout/clayout.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QPointer>
#include <QTimer>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace kalvora {

namespace {

// Definitions the server's replies could not give (refused as malformed, no
// answer) leave the registry empty and the analysis list at "None": the
// view says why.
void tellUnreadDefinitions(viewdeck::CView2D* view)
{
    const CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    if (!view || !data)
        return;
    const QString unread = msg("The server's analysis definitions could not be read.");
    // The notice is taken back only if the box still holds exactly this text. The same box also
    // carries the calibration warning, which must not be wiped here.
    if (data->getState() == AData::eLoaded) {
        // Read since: the notice goes.
        if (view->getInfoText(viewdeck::CView::InfoTopCenter) == unread) {
            view->setInfoText(viewdeck::CView::InfoTopCenter, QString());
            view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
        }
        return;
    }
    styleInformationBox(view, viewdeck::CView::InfoTopCenter);
    view->setInfoText(viewdeck::CView::InfoTopCenter, unread);
    view->setInfoVisible(viewdeck::CView::InfoTopCenter, true);
}

// Malformed text and JSON that is not an object, such as an array, both give false and leave the
// output object as it was.
bool parseObject(const QString& parameter, QJsonObject* object)
{
    const QJsonDocument document = QJsonDocument::fromJson(parameter.toUtf8());
    if (!document.isObject())
        return false;
    *object = document.object();
    return true;
}

// The number is read as a JSON string: "3" gives 3, while a missing entry gives 0. A missing or
// unreadable date gives an invalid QDate. The key is not checked here, so that is left to those
// who use it.
SRecordsetKey keyFromJson(const QJsonObject& object)
{
    SRecordsetKey key;
    key.createdDate = QDate::fromString(object.value(QStringLiteral("created_date")).toString(), Qt::ISODate);
    key.number = object.value(QStringLiteral("seq_no")).toString().toInt();
    return key;
}

CRecordsetData* recordsetData()
{
    return CCommonstore::getInstance().getRecordsetData();
}

// May be null while there are no settings, so callers have to check it.
CLocalSettingData* localSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData() : nullptr;
}

// Counterpart of rememberAnalysis(), with one stored name for each of the four modalities. An
// empty result means no settings, another modality or nothing stored yet, and
// selectRememberedAnalysis() then leaves the list's selection alone. A new modality has to be
// added to both functions.
QString rememberedAnalysis(const QString& modality)
{
    CLocalSettingData* local = localSettings();
    if (!local)
        return QString();
    if (modality == QLatin1String("Cephalo_Lateral"))
        return local->getLastSelectedAnalysisLateral();
    if (modality == QLatin1String("Cephalo_PA"))
        return local->getLastSelectedAnalysisPA();
    if (modality == QLatin1String("Cephalo_SMV"))
        return local->getLastSelectedAnalysisSMV();
    if (modality == QLatin1String("ModelPhoto"))
        return local->getLastSelectedAnalysisModel();
    return QString();
}

void rememberAnalysis(const QString& modality, const QString& name)
{
    CLocalSettingData* local = localSettings();
    // An emptied analysis list (a patient without that image) is no choice of the user's.
    if (!local || name.isEmpty())
        return;
    if (modality == QLatin1String("Cephalo_Lateral"))
        local->setLastSelectedAnalysisLateral(name);
    else if (modality == QLatin1String("Cephalo_PA"))
        local->setLastSelectedAnalysisPA(name);
    else if (modality == QLatin1String("Cephalo_SMV"))
        local->setLastSelectedAnalysisSMV(name);
    else if (modality == QLatin1String("ModelPhoto"))
        local->setLastSelectedAnalysisModel(name);
}

// Two keys are the same recordset when both creation date and number match; the number alone is
// not enough.
bool sameKey(const SRecordsetKey& a, const SRecordsetKey& b)
{
    return a.createdDate == b.createdDate && a.number == b.number;
}

} // namespace

// ---- jobs ----

void CAnalysisUICore::slotJobRequested(SJobItem jobItem)
{
    // Each known command reads its own JSON parameter into this object; other commands pass
    // without effect. The first two commands give up silently on a parameter that does not parse.
    QJsonObject object;
    if (jobItem.strCommand == QLatin1String("open_recordset_item")) {
        // The parse must come first, since the item type is read from its result. Items of another
        // type are not for this tab.
        if (!parseObject(jobItem.strParameter, &object)
            || object.value(QStringLiteral("item_type")).toString() != QLatin1String("analysis"))
            return;
        const SRecordsetKey key = keyFromJson(object.value(QStringLiteral("recordset_key")).toObject());
        const QString fileName =
            object.value(QStringLiteral("item_info")).toObject().value(QStringLiteral("image")).toString();
        CRecordsetData* data = recordsetData();
        if (!data)
            return;
        doRecordsetImageAction(key, data->getRecordsetImageByFileName(key, fileName));
    } else if (jobItem.strCommand == QLatin1String("start_tracing")) {
        if (!parseObject(jobItem.strParameter, &object))
            return;
        doStartTracingAction(keyFromJson(object.value(QStringLiteral("recordset_key")).toObject()),
                             object.value(QStringLiteral("modality")).toString());
    } else if (jobItem.strCommand == QLatin1String("get_brightmoor_info")) {
        // The whole condition is assigned, not just a positive outcome, so a reply that does not
        // parse or lacks one of the parts switches the flag off again. slotAnalysisChart() hands
        // the flag to the chart dialog.
        m_bPartnerTightlyIntegrated =
            parseObject(jobItem.strParameter, &object) && object.value(QStringLiteral("is_integrated")).toBool()
            && object.value(QStringLiteral("integrate_mode"))
                       .toString()
                       .compare(QLatin1String("tightlyIntegrated"), Qt::CaseInsensitive)
                   == 0
            && object.value(QStringLiteral("pms_name"))
                       .toString()
                       .compare(QLatin1String("Brightmoor Dental"), Qt::CaseInsensitive)
                   == 0;
    }
}

void CAnalysisUICore::onActivated()
{
    // The tab entered again reads the server's tags once.
    const CTagFileManager::CReadRound round;
    CPatientInfo patient;
    if (CPatientData* patients = CCommonstore::getInstance().getPatientData())
        patient = patients->getPatientInfo();
    // The chart number decides whether there is a patient: without it the tab page is disabled and
    // the recordsets are emptied.
    const bool hasPatient = !patient.getChartNo().isEmpty();
    if (m_pTabPage)
        m_pTabPage->setEnabled(hasPatient);
    if (hasPatient) {
        if (patient.getRace().isEmpty())
            showMessageBox(msg("WARNING"),
                           msg("No race has been set for the selected patient. Race-related function may not work "
                               "properly."),
                           2, workspaceWidget());
        // Another workstation may have stored the shown image's tag meanwhile.
        showServersNewerTag();
    } else {
        // The data is cleared before the reload, so the list is rebuilt without the previous
        // patient's recordsets.
        if (CRecordsetData* data = recordsetData())
            data->clear();
        reloadRecordsets();
        setControlsEnabled(false);
    }
    // Sent at each activation, with or without a patient. slotJobRequested() takes in the reply
    // under the same command name.
    sendPluginJob(QStringLiteral("get_brightmoor_info"), QStringLiteral("Analysis"));
}

bool CAnalysisUICore::doRecordsetImageAction(const SRecordsetKey& key, CRecordsetImage image)
{
    log(Logsink::Debug, QStringLiteral("doRecordsetImageAction()"));
    // Looks at the state anew at each call, which matters because selecting the recordset below
    // can change what is shown.
    auto isCurrent = [&]() {
        return currentFileName() == image.getFileName() && sameKey(currentRecordsetKey(), key);
    };
    if (isCurrent())
        return true;
    // An image opened here wins over an initial one still waiting.
    dropInitialImageWait();
    // Selecting the recordset may bring up the wanted image by itself. The check after it then
    // also asks whether the view really holds a picture and whether its tag key is this
    // recordset's, since the same file name may occur in another recordset.
    CRecordsetData* data = recordsetData();
    if (data && m_pRecordsetItem)
        m_pRecordsetItem->selectRecordset(data->getRecordset(key));
    if (isCurrent() && m_pCurrentView && !viewImage(m_pCurrentView).getFileName().isEmpty()
        && sameKey(viewImage(m_pCurrentView).getKVATagKey(), key))
        return true;
    // Dropped a second time, for a wait that began while the recordset was being selected.
    // Otherwise its late image could replace the one opened here.
    dropInitialImageWait();
    // The tabs stay locked while the image loads, so the user cannot leave the tab halfway
    // through.
    setTabBarEnabled(false);
    // The selected view is preferred, then the first one; value(0) gives null instead of failing
    // when the layout has none.
    addImageToView(m_widget->selectedView() ? m_widget->selectedView() : m_widget->views().value(0), image);
    setControlsEnabled(true);
    setTabBarEnabled(true);
    log(Logsink::Debug, QStringLiteral("doRecordsetImageAction() finished"));
    return true;
}

bool CAnalysisUICore::doStartTracingAction(const SRecordsetKey& key, const QString& modality)
{
    // Brings the recordset's first image of the given modality into view and emits
    // signalStartTracing() only once that image is really shown. False means there was no view, no
    // data or no such image, and then no tracing starts.
    log(Logsink::Debug, QStringLiteral("doStartTracingAction()"));
    if (m_widget->views().isEmpty())
        return false;
    CRecordsetData* data = recordsetData();
    if (!data)
        return false;
    dropInitialImageWait();
    if (m_pRecordsetItem)
        m_pRecordsetItem->selectRecordset(data->getRecordset(key));
    // Modality, a loaded picture and the tag key must all agree. The modality alone could belong
    // to an image left over from another recordset.
    auto shownHere = [&]() {
        return modality == currentModality() && m_pCurrentView
            && !viewImage(m_pCurrentView).getFileName().isEmpty()
            && sameKey(viewImage(m_pCurrentView).getKVATagKey(), key);
    };
    // Loading the image waits for the server in local event loops, where the
    // changes still pending for this tab (the patient's recordset list after
    // the tab change) may replace the layout's views; then the recordset is
    // selected again and its image goes into the new view.
    auto loadInto = [&](viewdeck::CView* view) {
        // Takes the first image of the modality. True says only that one was found and handed
        // over; whether it arrived in a view is asked again through shownHere().
        for (const CRecordsetImage& image : data->getRecordsetImages(key)) {
            if (image.getModality() == modality) {
                addImageToView(view, image);
                return true;
            }
        }
        return false;
    };
    dropInitialImageWait();
    // The QPointer turns null when the view is deleted during loading. That is how the lines below
    // learn that the layout was replaced.
    QPointer<viewdeck::CView> first = m_widget->views().first();
    if (!shownHere() && loadInto(first)) {
        // One second try, only if the view vanished and the image is not shown elsewhere already.
        if (!first && !shownHere()) {
            if (m_pRecordsetItem)
                m_pRecordsetItem->selectRecordset(data->getRecordset(key));
            first = m_widget->views().value(0);
            if (first)
                loadInto(first);
        }
        // Controls are enabled only with a view still there to work on.
        if (first)
            setControlsEnabled(true);
    }
    // The final word on success: it looks at the real state, however the loading above went.
    if (!shownHere())
        return false;
    emit signalStartTracing();
    return true;
}

void CAnalysisUICore::setInitialImage()
{
    log(Logsink::Warning, QStringLiteral("setInitialImage(%1)").arg(m_bInitialImageEnabled ? 1 : 0));
    if (!m_bInitialImageEnabled)
        return;
    // Ends any earlier wait before the views are emptied, so two initial images never compete for
    // the first view.
    dropInitialImageWait();
    clearViewImages();
    if (m_widget->views().isEmpty())
        return;
    const CRecordset recordset = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
    const SRecordsetKey key = recordset.getRecordsetKey();
    CRecordsetData* data = recordsetData();
    // Without a selected recordset there is nothing to wait for, so the tab settles in its empty
    // state.
    if (!key.isValid() || !data) {
        showNoAnalysisImage();
        setControlsEnabled(false);
        return;
    }
    // With the images already there no signal is needed, and the image is shown within this call.
    if (data->readyRecordsetImages(key)) {
        showInitialImage(key);
        return;
    }
    // No image until the recordset's images come; then the rest runs once,
    // from the event loop, if the tab still shows this patient's recordset
    // and nothing else was opened meanwhile.
    showNoAnalysisImage();
    setControlsEnabled(false);
    // Taken after dropInitialImageWait() has raised the counter. If 5 is noted here and another
    // image is opened later, the counter becomes 6 and the delayed part, still holding 5, gives
    // up.
    const int run = m_nInitialImageRun;
    const QString chartNo = data->getChartNo();
    // The connection is kept so dropInitialImageWait() can cut it before the list arrives.
    m_initialImageWait = connect(
        data, &CRecordsetData::signalRecordsetImageListUpdated, this,
        [this, run, chartNo, key](const QString& chart, const SRecordsetKey& listed) {
            // The signal also reports lists of other patients and recordsets; those must not end
            // this wait.
            if (chart != chartNo || !sameKey(listed, key))
                return;
            // Cut at the first matching list, so further updates do not queue the image again.
            disconnect(m_initialImageWait);
            QTimer::singleShot(0, this, [this, run, chartNo, key]() {
                // It may run inside another wait: only while nothing has
                // changed since, and the first view still shows nothing.
                CRecordsetData* now = recordsetData();
                const CRecordset selected = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
                const QPointer<viewdeck::CView> first = m_widget->views().value(0);
                if (run != m_nInitialImageRun || !now || now->getChartNo() != chartNo
                    || !now->readyRecordsetImages(key) || !sameKey(selected.getRecordsetKey(), key) || !first
                    || !viewImage(first).getFileName().isEmpty())
                    return;
                dropInitialImageWait();
                showInitialImage(key);
            });
        });
}

void CAnalysisUICore::dropInitialImageWait()
{
    // Two locks, both needed: the disconnect stops an update signal still to come, while the
    // raised counter voids a delayed call that is already queued and can no longer be
    // disconnected. It is harmless to call when nothing is waiting.
    ++m_nInitialImageRun;
    disconnect(m_initialImageWait);
}

void CAnalysisUICore::showInitialImage(const SRecordsetKey& key)
{
    // Chooses the image in two passes: first one of the modality shown last, then the first match
    // in the configured order. If neither finds one, the analysis lists are emptied and the
    // controls disabled.
    CRecordsetData* data = recordsetData();
    if (!data)
        return;
    // The tag fetches below may replace the layout's views.
    const QPointer<viewdeck::CView> target = m_widget->views().value(0);
    if (!target)
        return;
    QVector<CRecordsetImage> images = data->getRecordsetImages(key);
    // Keeps the user on the same kind of image when the recordset changes. Without a match the
    // search goes on below.
    if (!currentModality().isEmpty()) {
        for (CRecordsetImage& image : images) {
            if (image.getModality() == currentModality()) {
                image.getKVATag(key, true);
                if (!target)
                    return;
                addImageToView(target, image);
                setControlsEnabled(true);
                return;
            }
        }
    }
    QStringList order;
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        order = settings->getSharingSettingData()->getView()->getImageModalityBox();
    // The analysis modalities the box setting leaves out follow in their own
    // order, so an empty setting (a new installation) still opens an image.
    for (const QString& modality : analysisModalities()) {
        // If the setting names just one analysis modality, that one is tried first and the
        // remaining ones follow. Case is ignored, so a different spelling adds no second entry.
        if (!order.contains(modality, Qt::CaseInsensitive))
            order.append(modality);
    }
    for (const QString& modality : order) {
        // The setting may also list modalities this tab cannot analyse.
        if (!analysisModalities().contains(modality, Qt::CaseInsensitive))
            continue;
        for (CRecordsetImage& image : images) {
            image.getKVATag(key, false);
            if (!target)
                return;
            if (image.getModality() == modality) {
                log(Logsink::Info,
                    QStringLiteral("setInitialImage : addImage(%1:%2)").arg(modality, image.getFileName()));
                addImageToView(target, image);
                setControlsEnabled(true);
                return;
            }
        }
    }
    // Reached only when no image of the recordset has an analysis modality.
    showNoAnalysisImage();
    setControlsEnabled(false);
}

void CAnalysisUICore::showNoAnalysisImage()
{
    for (CControlitemAnalysis* item : {m_pMainAnalysisItem, m_pSubAnalysisItem}) {
        if (!item)
            continue;
        // Emptying a list would otherwise count as a change of the chosen analysis. The earlier
        // blocking state is put back rather than simply switched off, because a caller may have
        // blocked the signals itself.
        const bool blocked = item->blockComboSignals(true);
        item->setAnalysisList({}, {}, QString());
        item->blockComboSignals(blocked);
    }
}

// ---- an image reaches the view ----

void CAnalysisUICore::slotAddImageToView(viewdeck::CView* pView, QString strModality)
{
    // Sets the tab up for an image that has just reached a view: analysis list, remembered choice,
    // geometry, overlays, then notices. Without a modality or a picture it stops before the
    // current view changes.
    log(Logsink::Info, QStringLiteral("change analysis list(modality: %1)").arg(strModality));
    if (strModality.isEmpty() || !pView)
        return;
    styleInformationBox(pView, viewdeck::CView::InfoTopCenter);
    if (!hasViewImage(pView))
        return;
    m_pCurrentView = pView;
    // Blocked until the image is fully set up. Filling the list and choosing the remembered
    // analysis would otherwise reach slotChangedAnalysisMain(), which stores the choice and
    // evaluates too early. Both ways out below have to restore the state.
    const bool blocked = m_pMainAnalysisItem && m_pMainAnalysisItem->blockComboSignals(true);
    m_imageFileInfo.strModality = strModality;
    if (!isModelPhoto(strModality)) {
        setModelPhotoMode(false);
        if (m_pMainAnalysisItem)
            m_pMainAnalysisItem->setModality(strModality);
        if (m_pSubAnalysisItem)
            m_pSubAnalysisItem->setModality(strModality);
        const int type = imageTypeFromString(strModality);
        if (type >= 11 && type <= 16 && m_pImageItem) {
            m_pImageItem->setXrayChecked(true);
            m_pImageItem->setXrayAdjustEnabled(true);
        }
        updateAutoTracingButton();
    } else {
        setModelPhotoMode(true);
        // Model photos have one fixed entry, whose text is name and label at once;
        // selectRememberedAnalysis() then finds it by that text.
        if (m_pMainAnalysisItem)
            m_pMainAnalysisItem->setAnalysisList({msg("Model Analysis")}, {msg("Model Analysis")}, QString());
        m_modelAnalyzing.clear();
    }
    // Must come after the lists were filled for this modality, since only an entry already in the
    // list can be selected.
    selectRememberedAnalysis();
    updateImageGeometry();
    // Showing the picture may wait for the server; a patient switch meanwhile
    // takes the view away.
    const QPointer<viewdeck::CView> shown(pView);
    showImageForAnalysis(pView, strModality);
    // pView is dangling if the view went away during the wait, so nothing below may run; only the
    // signal blocking is undone.
    if (!shown) {
        if (m_pMainAnalysisItem)
            m_pMainAnalysisItem->blockComboSignals(blocked);
        return;
    }
    reapplyTools(pView);
    if (auto* view = currentView2D())
        view->updateLabel(QString());
    // Without a toolbar, or without the image controls in the next line, there is no switch that
    // could hide the overlays, and they are shown.
    setOverlayVisibility(pView, !m_pToolBar || m_pToolBar->isButtonChecked(eBtnOverlay), false);
    setOverlayVisibility(pView, !m_pImageItem || m_pImageItem->isAnalysisChecked(), true);
    if (m_pMainAnalysisItem)
        m_pMainAnalysisItem->blockComboSignals(blocked);
    checkCalibrationWarning();
    tellTagReadWithoutServer();
    if (!isModelPhoto(strModality))
        tellUnreadDefinitions(currentView2D());
}

void CAnalysisUICore::selectRememberedAnalysis()
{
    // Run by slotAddImageToView() with the combo signals blocked, so the selection does not start
    // an evaluation by itself. The name is therefore also given to m_cephAnalyzing directly.
    const QString remembered = rememberedAnalysis(currentModality());
    if (isModelPhoto(currentModality())) {
        if (m_pMainAnalysisItem)
            m_pMainAnalysisItem->selectAnalysisByText(msg("Model Analysis"));
        return;
    }
    // Nothing remembered: the list keeps its own selection.
    if (remembered.isEmpty())
        return;
    m_cephAnalyzing.setAnalysisName(remembered);
    if (m_pMainAnalysisItem)
        m_pMainAnalysisItem->selectAnalysisByName(remembered);
}

void CAnalysisUICore::showImageForAnalysis(viewdeck::CView* view, const QString& modality)
{
    Q_UNUSED(view)
    auto* view2D = currentView2D();
    // Overlays of the image shown before are removed first; loadTagOverlays() brings in those of
    // the new one.
    if (view2D)
        view2D->deleteOverlays(viewdeck::OverlayAll, QString());
    if (view2D && isModelPhoto(modality)) {
        view2D->setDefaultLengthStyle(makeDefaultOverlayStyle());
        view2D->setDefaultSplineStyle(makeGuideOverlayStyle());
    }
    CRecordsetData* data = recordsetData();
    CRecordsetImage image = data ? data->getRecordsetImageByFileName(currentRecordsetKey(), currentFileName())
                                 : CRecordsetImage();
    // Has to run before the test of m_bBackgroundImage just below, which decides between an X-ray
    // laid over a photo and a plain image.
    detectBackgroundImage(image);
    if (m_bBackgroundImage && view2D) {
        // The photo goes into the view before the X-ray is added, and the X-ray is made the
        // selected image afterwards, so that tools and calibration work on it and not on the
        // photo.
        loadFusedPhoto(view2D);
        if (m_pImageItem) {
            m_pImageItem->setPhotoEnabled(true);
            m_pImageItem->setOpacity(0.5f);
        }
        const QImage decoded = loadImageFile(image.getLocalFileName());
        if (decoded.isNull()) {
            log(Logsink::Warning, QStringLiteral("Failed to decode image file: %1").arg(image.getLocalFileName()));
            return;
        }
        view2D->addImage(SImageFileInfo {image.getModality(), currentFileName(), image.getLocalFileName()}, decoded,
                         viewdeck::CView2D::FitToTile);
        // The stored transform and the calibration come before the geometry update, and the
        // overlays last, so they meet an image whose place and scale are settled.
        applyStoredImageTransform(view2D);
        view2D->setOpacity(0.0f, currentFileName());
        view2D->setSelectedImage(currentFileName());
        loadCalibrationValue(view2D, image);
        updateImageGeometry();
        loadTagOverlays();
    } else {
        if (m_pImageItem) {
            m_pImageItem->setPhotoEnabled(false);
            m_pImageItem->setOpacity(0.5f);
        }
        loadTagOverlays();
    }
    // Loaded overlays start out locked on both paths; an image just opened is for viewing until
    // tracing begins.
    setTracingOverlaysEnabled(false);
}

void CAnalysisUICore::loadFusedPhoto(viewdeck::CView* view)
{
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    CRecordsetData* data = recordsetData();
    if (!data || !view2D)
        return;
    const SRecordsetKey key = currentRecordsetKey();
    const CRecordsetImage xray = data->getRecordsetImageByFileName(key, currentFileName());
    // The X-ray names its photo by file name. An empty name or its own name, whatever the case,
    // means that there is no photo, and a name not found in the recordset counts the same.
    const QString registered = xray.getRegisteredFileName();
    CRecordsetImage photo;
    bool found = false;
    if (!registered.isEmpty() && registered.compare(xray.getFileName(), Qt::CaseInsensitive) != 0) {
        for (const CRecordsetImage& other : data->getRecordsetImages(key)) {
            if (other.getFileName().compare(registered, Qt::CaseInsensitive) == 0) {
                photo = other;
                found = true;
                break;
            }
        }
    }
    // The photo of an earlier image must not stay under this one, so it leaves the view and its
    // record is reset. slotRecordsetImageUpdated() relies on the empty name.
    if (!found) {
        if (!m_fusedPhoto.strFileName.isEmpty())
            view2D->removeImage(m_fusedPhoto);
        m_fusedPhoto = SImageFileInfo();
        return;
    }
    const QImage decoded = photo.getImage(false);
    // The old photo is removed only after this check, so a file that cannot be decoded leaves the
    // view as it was.
    if (decoded.isNull()) {
        log(Logsink::Warning, QStringLiteral("Failed to decode image file: %1").arg(photo.getLocalFileName()));
        return;
    }
    if (!m_fusedPhoto.strFileName.isEmpty())
        view2D->removeImage(m_fusedPhoto);
    // The title is kept and put back, so adding the photo does not leave the photo's title on the
    // X-ray's view.
    const QString title = view2D->title() ? view2D->title()->text() : QString();
    m_fusedPhoto = SImageFileInfo {photo.getModality(), photo.getFileName(), photo.getLocalFileName()};
    view2D->addImage(m_fusedPhoto, decoded, viewdeck::CView2D::FitToTile);
    if (view2D->title())
        view2D->title()->setText(title);
    // The photo stays invisible until its stored adjustments are applied; the last line then sets
    // the opacity that is really wanted.
    view2D->setOpacity(0.0f, m_fusedPhoto.strFileName);
    if (QSharedPointer<CTagInfo> tag = photo.getKVATag(key, false))
        applyInitialTagToView(view2D, tag->getImageInitial(), m_fusedPhoto.strFileName);
    // The photo follows the image controls: their opacity when its box is checked, otherwise 0,
    // also when there are no controls.
    const bool photoOn = m_pImageItem && m_pImageItem->isPhotoChecked();
    view2D->setOpacity(photoOn ? m_pImageItem->getOpacity() : 0.0f, m_fusedPhoto.strFileName);
}

void CAnalysisUICore::checkCalibrationWarning()
{
    // Does nothing when the values agree; it does not take back a notice already in the box.
    auto* view = currentView2D();
    if (!view || !calibrationDiffersFromDicom(view))
        return;
    styleInformationBox(view, viewdeck::CView::InfoTopCenter);
    view->setInfoText(viewdeck::CView::InfoTopCenter, msg("The current calibration and DICOM header do not match."));
    view->setInfoVisible(viewdeck::CView::InfoTopCenter, true);
}

void CAnalysisUICore::slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename)
{
    auto* selected = qobject_cast<viewdeck::CView2D*>(m_widget->selectedView());
    // Only an update of the laid-in photo is handled here; everything else goes to the base class.
    // The test for an empty name is needed because, without a photo, an update with an empty name
    // would match.
    if (strImageFilename != m_fusedPhoto.strFileName || m_fusedPhoto.strFileName.isEmpty() || !selected) {
        CViewerAnalysisUICore::slotRecordsetImageUpdated(strChartNo, key, strImageFilename);
        return;
    }
    if (strImageFilename == m_strIgnoredImageFileName)
        return;
    loadFusedPhoto(selected);
    // Adding the photo again may move the selection, so it is put back on the analysed image.
    selected->setSelectedImage(currentFileName());
}

// ---- choosing and evaluating analyses ----

void CAnalysisUICore::slotChangedAnalysisMain(const QString& strAnalysis)
{
    log(Logsink::Info, QStringLiteral("changed analysis - main panel : %1").arg(strAnalysis));
    // Only the main panel's choice is remembered for the modality; the sub panel's is just
    // evaluated.
    rememberAnalysis(currentModality(), strAnalysis);
    applyAnalysis(strAnalysis);
    // applyAnalysis() has just put new results into the view, so a display that is switched off
    // has to be applied once more.
    if (m_pImageItem && !m_pImageItem->isAnalysisChecked())
        slotClickedAnalysis(false);
}

void CAnalysisUICore::slotChangedAnalysisSub(const QString& strAnalysis)
{
    // The sub panel counts only while the landmark list is visible. Otherwise a change in its
    // hidden list would replace the results of the main analysis.
    if (!m_pLandmarkListItem || !m_pLandmarkListItem->isVisible())
        return;
    log(Logsink::Info, QStringLiteral("changed analysis - sub panel : %1").arg(strAnalysis));
    if (m_pLandmarkListItem->isSimpleLandmarkMode()) {
        // The traced landmarks are refreshed before the list is rebuilt for the newly chosen
        // analysis, so its entries start from the current state.
        refreshTracedLandmarks();
        m_pLandmarkListItem->setSimpleLandmarkList(currentModality(),
                                                   m_pSubAnalysisItem ? m_pSubAnalysisItem->getSelectedAnalysis()
                                                                      : QString());
    }
    applyAnalysis(strAnalysis);
    if (m_pImageItem && !m_pImageItem->isAnalysisChecked())
        slotClickedAnalysis(false);
}

void CAnalysisUICore::applyAnalysis(const QString& analysisName)
{
    // Removes the old results, feeds the placed landmarks to m_cephAnalyzing one by one and shows
    // what it computes from them. An empty name stops after the removal, which makes it the way to
    // clear the results.
    auto* view = currentView2D();
    if (!view)
        return;
    const QString key = currentFileName();
    // The previous results leave the view.
    for (const OverlayInfoPtr& result : m_cephAnalyzing.measurementOverlays()) {
        if (result && result->type == viewdeck::OverlaySimpleText)
            view->deleteOverlaysInType(viewdeck::OverlaySimpleText, result->strName, key);
    }
    for (const QString& name : m_cephAnalyzing.getConstructedLandmarkNames())
        view->deleteOverlaysInType(viewdeck::OverlayLandmark, name, key);
    view->deleteOverlays(viewdeck::OverlaySimpleLine, key);
    view->deleteOverlays(viewdeck::OverlaySimpleArc, key);
    showMissingLandmarks(view, QString());
    if (analysisName.isEmpty())
        return;
    if (isModelPhoto(currentModality())) {
        qDebug() << "CAnalysisUICore::analyzeModelPhoto";
        return;
    }
    // The order counts: cleared, then modality and analysis name, and only then the landmarks,
    // which are judged against that analysis.
    m_cephAnalyzing.clear();
    m_cephAnalyzing.setModality(currentModality());
    m_cephAnalyzing.setAnalysisName(analysisName);
    updateImageGeometry();

    auto showPreviews = [&](const OverlayInfoList& overlays) {
        for (const OverlayInfoPtr& computed : overlays) {
            if (!computed)
                continue;
            // A copy is styled, so the overlay held by m_cephAnalyzing keeps its own look. The
            // preview is then locked, because a computed point is not for the user to move.
            viewdeck::SOverlayInfo shown = *computed;
            applyTracingStyle(shown);
            view->addPreviewOverlay(shown);
            view->setOverlayInTypeEnabled(shown.type, shown.strName, false, QString(), true);
        }
    };
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(key)) {
        if (overlay.type == viewdeck::OverlayLandmark && !overlay.points.isEmpty()) {
            // A constructed landmark is a result of others. Fed back in, it would count as placed
            // by hand.
            if (m_cephAnalyzing.getConstructedLandmarkNames().contains(overlay.strName))
                continue;
            showPreviews(m_cephAnalyzing.setLandmark(overlay.strName, overlay.points.first()));
        } else if (overlay.type == viewdeck::OverlaySpline && isOutlineDefinition(overlay.strName)) {
            // The points of an outline are landmarks too, named by the text beside each. "A|B"
            // yields the name A, "A" stays A, and a text with two or more bars is used whole.
            // texts.value(i) stays in range when there are fewer texts than points.
            for (int i = 0; i < overlay.points.size(); ++i) {
                const QString text = overlay.texts.value(i);
                const QStringList parts = text.split(QLatin1Char('|'));
                const QString name = parts.size() == 2 ? parts.first() : text;
                if (m_pLandmarkListItem)
                    m_pLandmarkListItem->addTracedLandmark(name);
                showPreviews(m_cephAnalyzing.setLandmark(name, overlay.points.at(i)));
            }
        }
    }
    // The measurements come last, when every landmark is in.
    refreshMeasurementTexts();
    // While tracing, the landmark list tells what is still to place.
    showMissingLandmarks(view, m_bTracingMode ? QString() : analysisName);
}

void CAnalysisUICore::showMissingLandmarks(viewdeck::CView2D* view, const QString& analysisName)
{
    // An untraced image lacks everything; a traced one names what the analysis still needs.
    QStringList missing;
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    const QString modality = currentModality();
    QSet<QString> placed;
    // Collects the names that have a position; an overlay without points does not count as placed.
    for (const OverlayInfoPtr& landmark : m_cephAnalyzing.landmarkOverlays()) {
        if (landmark && !landmark->points.isEmpty())
            placed.insert(landmark->strName);
    }
    // With no analysis name, or nothing placed yet, the list stays empty and the box is hidden. If
    // an analysis needs three landmarks and two are placed, the box names the third, by its label
    // if it has one.
    if (data && !analysisName.isEmpty() && !placed.isEmpty()) {
        for (const QString& name : data->getSimpleLandmarkListByAnalysis(modality, analysisName)) {
            if (placed.contains(name))
                continue;
            const CLandmark* landmark = data->getLandmarkByModalityAndName(modality, name);
            missing << (landmark && !landmark->getLabel().isEmpty() ? landmark->getLabel() : name);
        }
    }
    // Past this return data is set, because missing is filled only when it is; the lookup below
    // needs no check of its own.
    if (missing.isEmpty()) {
        view->setInfoText(viewdeck::CView::InfoBottomCenter, QString());
        view->setInfoVisible(viewdeck::CView::InfoBottomCenter, false);
        return;
    }
    const CAnalysis* analysis = data->getAnalysisByModalityAndName(modality, analysisName);
    const QString label = analysis && !analysis->getLabel().isEmpty() ? analysis->getLabel() : analysisName;
    styleInformationBox(view, viewdeck::CView::InfoBottomCenter);
    view->setInfoText(viewdeck::CView::InfoBottomCenter,
                      msg("Not traced for %1: %2").arg(label, missing.join(QStringLiteral(", "))));
    view->setInfoVisible(viewdeck::CView::InfoBottomCenter, true);
}

void CAnalysisUICore::refreshMeasurementTexts(bool bShownOnly)
{
    auto* view = currentView2D();
    if (!view)
        return;
    const QString key = currentFileName();
    // With bShownOnly just the texts already in the view are brought up to date. Their names are
    // gathered before the evaluation, and no new text appears.
    QSet<QString> shownNames;
    if (bShownOnly) {
        for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(key)) {
            if (overlay.type == viewdeck::OverlaySimpleText)
                shownNames.insert(overlay.strName);
        }
    }
    m_cephAnalyzing.analyze();

    const CRecordset recordset = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
    // Norms are looked up for the selected recordset; without a valid one the values appear
    // unmarked.
    const bool lookUpNorms = recordset.getRecordsetKey().isValid();
    // The norms follow the main panel's analysis even when the sub panel's was evaluated. The
    // evaluated name serves only when there is no main panel.
    const QString mainAnalysis =
        m_pMainAnalysisItem ? m_pMainAnalysisItem->getSelectedAnalysis() : m_cephAnalyzing.getAnalysisName();
    // A value already shown takes its new text, place and look in the same
    // item (an unchanged one is left as it is); others are added.
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    const bool unit = settings && settings->getSharingSettingData()->getTools()->isShowMeasurementUnit();
    // updateOverlay() returning false means the item could not be updated in place; any leftover
    // of that name is removed before the new one is added, so it does not appear twice.
    auto show = [&](const viewdeck::SOverlayInfo& shown) {
        if (view->updateOverlay(shown, key))
            return;
        view->deleteOverlaysInType(shown.type, shown.strName, key);
        view->addPreviewOverlay(shown);
    };
    for (const OverlayInfoPtr& result : m_cephAnalyzing.measurementOverlays()) {
        if (!result || (bShownOnly && !shownNames.contains(result->strName)))
            continue;
        viewdeck::SOverlayInfo shown = *result;
        // Results other than texts have no value to compare and are shown as they are.
        if (shown.type != viewdeck::OverlaySimpleText) {
            show(shown);
            continue;
        }
        // A measurement without exactly one text has no usable value, so a text left from an
        // earlier evaluation is taken away.
        if (shown.texts.size() != 1) {
            view->deleteOverlaysInType(viewdeck::OverlaySimpleText, shown.strName, key);
            continue;
        }
        // The number must be read before the unit or a mark is appended: "78mm" would not parse
        // and would give 0.
        const float value = shown.texts.first().toFloat();
        float deviation = 0.0f;
        float mean = 0.0f;
        const bool found = lookUpNorms
            && findStandardValue(shown.strName, currentModality(), mainAnalysis, &deviation, &mean, recordset);
        shown.style = makeChartTextStyle(0);
        // A length shows its unit as the length tool's labels do, before the norm mark.
        if (unit && m_cephAnalyzing.isLengthMeasurement(shown.strName))
            shown.texts[0] += QStringLiteral("mm");
        // A mean or deviation of -999999 counts as no norm, and the value stays unmarked.
        if (found && mean != -999999.0f && deviation != -999999.0f) {
            // The mark needs a distance larger than the deviation. With mean 82 and deviation 3, a
            // value of 78 is 4 below and reads "78-", 86 reads "86+", and 85 is exactly 3 away and
            // stays plain. With the unit shown, the first reads "78mm-".
            if (mean > value && deviation < mean - value) {
                shown.texts[0] += QLatin1Char('-');
                shown.style = makeChartTextStyle(2);
            } else if (mean < value && deviation < value - mean) {
                shown.texts[0] += QLatin1Char('+');
                shown.style = makeChartTextStyle(1);
            }
        }
        show(shown);
    }
}

void CAnalysisUICore::slotAnalysisChart()
{
    log(Logsink::Info, QStringLiteral("analysis chart"));
    // The widget that sent the signal is disabled while the dialog is open, so it cannot open a
    // second one. For a call without a sending widget the chart item takes its place.
    QWidget* sender = qobject_cast<QWidget*>(QObject::sender());
    if (!sender)
        sender = m_pAnalysisChartItem;
    // The earlier state is noted and restored at the end, so a control that was already disabled
    // does not come back enabled.
    const bool senderEnabled = sender && sender->isEnabled();
    if (sender)
        sender->setEnabled(false);
    // A tracing in progress is stored only by the answer at its end.
    if (!m_bTracingMode)
        saveTagFile(false, false);
    const QString modality = currentModality();
    int kind = -1; // not offered by the dialog: nothing is preselected
    if (modality == QLatin1String("Cephalo_Lateral"))
        kind = 0;
    else if (modality == QLatin1String("Cephalo_PA"))
        kind = 1;
    else if (modality == QLatin1String("Cephalo_SMV"))
        kind = 2;
    else if (modality == QLatin1String("ModelPhoto"))
        kind = 3;
    auto* view = currentView2D();
    // The dialog starts with the patient information shown or hidden as it is in the view; without
    // a view it counts as hidden.
    const bool patientInfo = view && view->getOverlayVisible(QStringLiteral("PatientInfoOverlay"));
    const CRecordset recordset = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
    {
        // The inner block destroys the dialog before the sending widget is enabled again.
        CAnalysisChartDialog dialog(kind, m_pMainAnalysisItem ? m_pMainAnalysisItem->getSelectedAnalysis() : QString(),
                                    recordset.toString(CRecordset::eDetailFormat), QString(), patientInfo,
                                    m_bPartnerTightlyIntegrated, workspaceWidget());
        // A hook that is set receives the finished dialog instead of exec(), so the chart can be
        // handled without blocking in a modal loop. The dialog is gone once the block ends, so the
        // hook must not keep the pointer.
        if (analysisChartHook())
            analysisChartHook()(&dialog);
        else
            dialog.exec();
    }
    if (sender)
        sender->setEnabled(senderEnabled);
}

CAnalysisUICore::FAnalysisChartHook& CAnalysisUICore::analysisChartHook()
{
    // One hook for the whole program, created empty at the first call. It is returned by
    // reference, so a caller sets it by assignment, and it stays set until it is assigned again.
    static FAnalysisChartHook hook;
    return hook;
}

} // namespace kalvora
