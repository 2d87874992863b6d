// The analysed image's tag file: what the tab writes into it and reads back,
// its upload, the image's traced state and the simulation's warping history.

#include "canalysisuicore.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "ccontrolitemanalysis.h"
#include "ccontrolitemlandmarklist.h"
#include "ccontrolitemmeasurementlist.h"
#include "ccontrolitemrecordset.h"
#include "cuifxmessagedialog.h"
#include "cuifxworkspace.h"
#include "cvtostooverlay.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "tag/ctaginfo.h"
#include "tagitems.h"
#include "tagoverlays.h"
#include "translation.h"
#include "controller/cviewtitle.h"
#include "layout/clayout.h"
#include "view/cview2d.h"

#include <QDateTime>
#include <QDebug>
#include <QImageReader>
#include <QTimer>

namespace kalvora {

namespace {

QString msg(const char* text) { return translate("messages", text); }

CRecordsetData* recordsetData()
{
    return CCommonstore::getInstance().getRecordsetData();
}

} // namespace

void CAnalysisUICore::slotSaveTagFile(viewdeck::CView* pView, kalvora::CRecordsetImage rsImage)
{
    Q_UNUSED(rsImage)
    if (m_pWorkspace && pView)
        saveTagFile(false, false);
}

void CAnalysisUICore::saveTagFile(bool bFromNimbrel, bool bClearBrokenWarpingHistory)
{
    auto* view = currentView2D();
    if (!view || !hasViewImage(view) || viewImageState(view) != 2 || currentFileName().isEmpty())
        return;
    CRecordsetImage image = viewImage(view);
    if (image.getFileName().isEmpty())
        return;
    QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    if (!tag)
        return;
    const QString key = currentFileName();
    const QVector<viewdeck::SOverlayInfo> overlays = view->getOverlays(key);

    // The display adjustments go into the filtering map; the initial edit stays.
    CTagImageFiltering filtering = tag->getImageFiltering();
    filtering.setBrightness(view->brightness(QString()));
    filtering.setContrast(view->contrast(QString()));
    filtering.setSharpen(view->sharpening(QString()));
    filtering.setMaxSharpen(view->maxSharpening(QString()));
    filtering.setInverse(view->invert(QString()));
    filtering.setFilmEffect(view->filmEffect(QString()));
    tag->setImageFiltering(filtering);

    tag->clearMeasurements();
    if (isModelPhoto(currentModality())) {
        for (const SModelItem& item : CModelAnalyzing::modelItems()) {
            const QString itemKey = item.key();
            const float value = m_modelAnalyzing.value(itemKey);
            if (value < 0.0f)
                continue;
            CTagMeasurement measurement;
            measurement.setName(item.name);
            measurement.setPosition(item.group);
            measurement.setValue(value);
            viewdeck::SOverlayInfo overlay = view->getOverlay(itemKey, key);
            if (overlay.strName == itemKey) {
                if (overlay.type == viewdeck::OverlaySpline && overlay.points.size() == 2)
                    overlay.points.insert(1, (overlay.points.first() + overlay.points.last()) / 2.0f);
                measurement.addLength(lengthItem(overlay));
            }
            tag->addMeasurement(measurement);
        }
    }

    QVector<viewdeck::SOverlayInfo> annotations;
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        if (!CModelAnalyzing::isModelItem(overlay.strName))
            annotations.append(overlay);
    }
    tag->setAnnotations(annotationsFromOverlays(annotations));

    tag->clearLandmarksList();
    tag->addLandmarks(tracingGroupFromOverlays(overlays, currentModality(), bFromNimbrel));

    if (bClearBrokenWarpingHistory && hasWarpingHistory() && !hasRequiredVtoStoLandmark(overlays))
        clearWarpingHistory(tag);

    m_bLastUploadOk = false;
    if (!image.getKVATagKey().isValid()) {
        log(Logsink::Info, QStringLiteral("saveTagFile - recordset key is null"));
        reportTagUploadFailure(image.getFileName());
    } else {
        m_strIgnoredImageFileName = image.getFileName();
        QTimer::singleShot(1000, this, [this]() { m_strIgnoredImageFileName.clear(); });
        m_bLastUploadOk = image.uploadKVATag(true);
        if (!m_bLastUploadOk)
            reportTagUploadFailure(image.getFileName());
    }
    loadViewTags(view, image, 2);
}

void CAnalysisUICore::reportTagUploadFailure(const QString& fileName)
{
    // The change stays in the local tag file and goes with the next upload.
    showMessageBox(msg("WARNING"),
                   msg("The tracing of %1 could not be saved to the server. It will be sent again with the next "
                       "save.")
                       .arg(fileName),
                   2, workspaceWidget());
}

void CAnalysisUICore::updateTracedState()
{
    auto* view = currentView2D();
    CRecordsetData* data = recordsetData();
    if (!view || !data)
        return;
    // Only a tracing the server holds makes the image traced.
    if (!m_bLastUploadOk)
        return;
    const QVector<viewdeck::SOverlayInfo> overlays = view->getOverlays(currentFileName());
    const SRecordsetKey key = currentRecordsetKey();
    CRecordsetImage image = data->getRecordsetImageByFileName(key, currentFileName());
    if (image.getFileName().isEmpty())
        return;
    bool traced = false;
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        if (isAnalysisOverlay(overlay)) {
            traced = true;
            break;
        }
    }
    if (traced == image.isTraced())
        return;
    image.setTraced(traced);
    image.setTracedDateTime(QDateTime::currentDateTime());
    data->updateRecordsetImageOnServer(key, image, true);
    clearViewImages();
    data->loadRecordsetImagesFromServer(key);
}

void CAnalysisUICore::refreshTracedLandmarks()
{
    auto* view = currentView2D();
    if (!view || !m_pLandmarkListItem)
        return;
    QStringList names;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(currentFileName())) {
        if (overlay.type == viewdeck::OverlayLandmark) {
            names.append(overlay.strName);
        } else if (overlay.type == viewdeck::OverlaySpline) {
            if (isOutlineDefinition(overlay.strName)) {
                for (const QString& text : overlay.texts) {
                    if (!text.isEmpty())
                        names.append(text.section(QLatin1Char('|'), 0, 0));
                }
            }
            names.append(overlay.strName);
        }
    }
    m_pLandmarkListItem->setTracedLandmarks(names);
}

void CAnalysisUICore::loadModelAnalysisValues()
{
    if (!m_pCurrentView)
        return;
    CRecordsetImage image = viewImage(m_pCurrentView);
    QSharedPointer<CTagInfo> tag = image.getKVATag(currentRecordsetKey(), true);
    if (!tag) {
        log(Logsink::Warning, QStringLiteral("Loaded Tag info null!"));
        return;
    }
    QStringList keys;
    for (const CTagMeasurement& item : tag->getMeasurements()) {
        const QString key = CModelAnalyzing::makeItemKey(item.getName(), item.getPosition());
        if (m_modelAnalyzing.setValue(key, item.getValue()))
            keys.append(key);
    }
    if (m_pMeasurementListItem)
        m_pMeasurementListItem->setMeasuredMeasurements(keys);
}

void CAnalysisUICore::loadTagOverlays()
{
    if (!m_pCurrentView)
        return;
    CRecordsetImage image = viewImage(m_pCurrentView);
    QSharedPointer<CTagInfo> tag = image.getKVATag(currentRecordsetKey(), true);
    if (!tag) {
        log(Logsink::Warning, QStringLiteral("Loaded Tag info null!"));
        return;
    }
    QVector<viewdeck::SOverlayInfo> overlays = overlaysFromTagInfo(tag, currentModality());
    for (const CTagMeasurement& item : tag->getMeasurements())
        m_modelAnalyzing.setValue(CModelAnalyzing::makeItemKey(item.getName(), item.getPosition()), item.getValue());
    for (viewdeck::SOverlayInfo overlay : modelMeasurementOverlays(tag->getMeasurements())) {
        overlay.style = overlay.type == viewdeck::OverlaySpline ? makeGuideOverlayStyle() : makeDefaultOverlayStyle();
        overlays.append(overlay);
    }
    if (!overlays.isEmpty()) {
        refreshPatientInfoText(overlays);
        setOverlaysFromTagInfo(overlays);
        rebuildToothFigures();
    }
    if (auto* view = currentView2D())
        applyImageAdjustments(view, tag->getImageFiltering());
}

void CAnalysisUICore::setOverlaysFromTagInfo(const QVector<viewdeck::SOverlayInfo>& overlays)
{
    auto* view = currentView2D();
    if (!view)
        return;
    applyMeasurementSettings(view);
    view->setOverlays(overlays, currentFileName());
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        if (!CModelAnalyzing::isModelItem(overlay.strName))
            continue;
        view->setLengthAutoUpdate(overlay.strName, false);
        view->setLengthValue(overlay.strName, modelLengthText(m_modelAnalyzing.value(overlay.strName)));
    }
    applyAnalysis(m_pMainAnalysisItem ? m_pMainAnalysisItem->getSelectedAnalysis() : QString());
    refreshTracedLandmarks();
    loadModelAnalysisValues();
}

void CAnalysisUICore::updateImageGeometry()
{
    QImageReader reader(m_imageFileInfo.strFilePath);
    if (reader.canRead()) {
        const QSize size = reader.size();
        m_cephAnalyzing.setImageSize(size.width(), size.height());
    }
    auto* view = currentView2D();
    if (!view)
        return;
    const float cal = view->calValue(currentFileName());
    if (cal <= 0.0f)
        return;
    if (isModelPhoto(currentModality()))
        m_modelAnalyzing.setScale(cal, cal, false);
    else
        m_cephAnalyzing.setPixelSpacing(cal, cal);
}

void CAnalysisUICore::clearWarpingHistory(QSharedPointer<CTagInfo> tag)
{
    if (tag) {
        const QVector<CTagWarpingHistoryList> lists = tag->getSimulation()->getWarpingHistoryLists();
        qDebug() << "clearWarpingHistory taginfo:" << lists.size();
        for (const CTagWarpingHistoryList& list : lists) {
            qDebug() << "remove warping history from tag:" << list.getName();
            tag->removeSimulationByName(list.getName());
        }
    }
    CRecordsetData* data = recordsetData();
    if (!data)
        return;
    const SRecordsetKey key = currentRecordsetKey();
    for (const CRecordsetVTOSTO& entry : data->getRecordsetVTOSTODataList(key))
        data->removeRecordsetVTOSTODataByNameFromServer(key, entry.getName());
}

void CAnalysisUICore::clearTagSimulationData()
{
    if (currentFileName().isEmpty() || !m_pCurrentView)
        return;
    CRecordsetImage image = viewImage(m_pCurrentView);
    QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    if (tag) {
        CTagSimulation emptied;
        emptied.setRealignedLandmarks(tag->getSimulation()->getRealignedLandmarks());
        tag->setSimulation(emptied);
    }
    clearWarpingHistory(tag);
}

bool CAnalysisUICore::hasWarpingHistory()
{
    CRecordsetData* data = recordsetData();
    const int count = data ? data->getRecordsetVTOSTODataList(currentRecordsetKey()).size() : 0;
    qDebug() << "warping history count:" << count;
    return count > 0;
}

bool CAnalysisUICore::hasRequiredVtoStoLandmark(const QVector<viewdeck::SOverlayInfo>& overlays)
{
    CVtoStoOverlay simulation;
    simulation.setSimulationOverlays(overlays);
    const bool answer = simulation.hasAllLandmarks();
    qDebug() << "hasRequiredVtoStoLandmark:" << answer;
    return answer;
}

} // namespace kalvora
