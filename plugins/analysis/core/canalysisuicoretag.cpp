// The analysed image's tag file: what the tab writes into it and reads back,
// its upload, the image's traced state and the simulation's warping history.

#include "canalysisuicore.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "ccontrolitemanalysis.h"
#include "ccontrolitemlandmarklist.h"
#include "ccontrolitemmeasurementlist.h"
#include "ccontrolitemrecordset.h"
#include "ctaginfowriter.h"
#include "cstorequestion.h"
#include "cuifxmessagedialog.h"
#include "cuifxworkspace.h"
#include "cvtostooverlay.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimagesteps.h"
#include "hub/ccommonstore.h"
#include "appfolders.h"
#include "imagefile/imagefileloading.h"
#include "overlaystyles.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "tag/tagmerge.h"
#include "transfer/cservercopyguard.h"
#include "tagitems.h"
#include "tagoverlays.h"
#include "translation.h"
#include "controller/cviewtitle.h"
#include "layout/clayout.h"
#include "view/cview2d.h"

#include <QBuffer>
#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace kalvora {

namespace {

CRecordsetData* recordsetData()
{
    return CCommonstore::getInstance().getRecordsetData();
}

// The tracing shown is this computer's copy: the server could not be asked.
void showReadWithoutServer(const QString& imageFileName, QWidget* parent)
{
    showMessageBox(msg("WARNING"),
                   msg("The tracing of %1 could not be read from the server. The tracing shown may not be the "
                       "latest one.")
                       .arg(imageFileName),
                   2, parent);
}

// One line per landmark as the tag file writes it, in name order.
QStringList tracingTexts(const CTagLandmarkList& group)
{
    QStringList lines;
    for (const CTagLandmark& item : group.getLandmarks()) {
        lines << QStringList {item.getName(), item.getType(), item.getSpline() ? QStringLiteral("1") : QString(),
                              CTagWriter::realToText(item.getX()), CTagWriter::realToText(item.getY()),
                              item.getPath().join(QLatin1Char(';'))}
                     .join(QLatin1Char('\t'));
    }
    lines.sort();
    return lines;
}

// True when the tag holds exactly this tracing, made by the tracing service.
bool isStoredAutomaticTracing(const QVector<CTagLandmarkList>& stored, const CTagLandmarkList& group)
{
    return stored.size() == 1 && stored.first().getFromNIMBREL()
           && tracingTexts(stored.first()) == tracingTexts(group);
}

// The landmarks of `group` in the order the stored tracing has them, those it
// lacks after them: rebuilding from the view must not shuffle the file.
// A path's "x,y" texts as the view gives them back: each value read as a float.
QStringList asShown(const QStringList& path)
{
    QStringList out;
    out.reserve(path.size());
    for (const QString& point : path) {
        const QStringList xy = point.split(QLatin1Char(','));
        if (xy.size() != 2)
            return {};
        out.append(QStringLiteral("%1,%2").arg(CTagWriter::realToText(xy.at(0).toFloat()),
                                               CTagWriter::realToText(xy.at(1).toFloat())));
    }
    return out;
}

CTagLandmarkList inStoredOrder(const CTagLandmarkList& group, const QVector<CTagLandmarkList>& stored)
{
    if (stored.isEmpty())
        return group;
    QVector<CTagLandmark> rest = group.getLandmarks();
    CTagLandmarkList ordered;
    ordered.setFromNIMBREL(group.getFromNIMBREL());
    for (const CTagLandmark& old : stored.first().getLandmarks()) {
        const auto same = std::find_if(rest.begin(), rest.end(),
                                       [&old](const CTagLandmark& item) { return item.getName() == old.getName(); });
        if (same == rest.end())
            continue;
        // An outline the view shows as read keeps the text it was read with:
        // the view holds its points as floats, at fewer digits.
        CTagLandmark kept = *same;
        if (!old.getPath().isEmpty() && asShown(old.getPath()) == same->getPath())
            kept.setPath(old.getPath());
        ordered.addLandmark(kept);
        rest.erase(same);
    }
    for (const CTagLandmark& item : rest)
        ordered.addLandmark(item);
    return ordered;
}

QByteArray writtenTag(CTagInfo tag)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CTagWriter writer(&tag);
    return writer.write(&buffer) ? buffer.data() : QByteArray();
}

// The text of a tag as it was read, or as the writer writes it when it was
// never read.
QByteArray tagText(const CTagInfo& tag)
{
    return tag.readText().isEmpty() ? writtenTag(tag) : tag.readText();
}

// The simulation part without its entries; the realigned landmarks stay.
void emptySimulation(CTagInfo& tag)
{
    CTagSimulation emptied;
    emptied.setRealignedLandmarks(tag.getSimulation()->getRealignedLandmarks());
    tag.setSimulation(emptied);
}

} // namespace

void CAnalysisUICore::slotSaveTagFile(viewdeck::CView* pView, kalvora::CRecordsetImage rsImage)
{
    Q_UNUSED(rsImage)
    if (m_pWorkspace && pView)
        saveTagFile(false, false);
}

void CAnalysisUICore::fillTagFromView(CTagInfo& tag, viewdeck::CView2D* view, bool bFromNimbrel)
{
    const QString key = currentFileName();
    const QVector<viewdeck::SOverlayInfo> overlays = view->getOverlays(key);

    // The display adjustments go into the filtering map; the initial edit stays.
    CTagImageFiltering filtering = tag.getImageFiltering();
    filtering.setBrightness(view->brightness(QString()));
    filtering.setContrast(view->contrast(QString()));
    filtering.setSharpen(view->sharpening(QString()));
    filtering.setMaxSharpen(view->maxSharpening(QString()));
    filtering.setInverse(view->invert(QString()));
    filtering.setFilmEffect(view->filmEffect(QString()));
    tag.setImageFiltering(filtering);

    tag.clearMeasurements();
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
            tag.addMeasurement(measurement);
        }
    }

    QVector<viewdeck::SOverlayInfo> annotations;
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        if (!CModelAnalyzing::isModelItem(overlay.strName))
            annotations.append(overlay);
    }
    CTagAnnotations written = annotationsFromOverlays(annotations);
    if (!tag.getAnnotations()->hasPatientInfo()) {
        // The view shows an empty patient box for a tag without one: it is not stored.
        if (isEmptyPatientBox(written.getPatientInfo()))
            written.clearPatientInfo();
    } else {
        // The tab shows the stored box with today's patient text (loadTagOverlays).
        QVector<viewdeck::SOverlayInfo> given = overlaysFromTagInfo(QSharedPointer<CTagInfo>::create(tag),
                                                                    currentModality());
        refreshPatientInfoText(given);
        written.setPatientInfo(keptPatientInfo(tag.getAnnotations()->getPatientInfo(), written.getPatientInfo(),
                                               annotationsFromOverlays(given).getPatientInfo()));
    }
    tag.setAnnotations(written);

    const QVector<CTagLandmarkList> stored = tag.getLandmarksList();
    CTagLandmarkList group = inStoredOrder(tracingGroupFromOverlays(overlays, currentModality(), bFromNimbrel), stored);
    // The automatic mark goes only with a change of the tracing.
    if (!bFromNimbrel && isStoredAutomaticTracing(stored, group))
        group.setFromNIMBREL(true);
    tag.clearLandmarksList();
    // A tag without a tracing gets none from an empty view.
    if (!stored.isEmpty() || !group.getLandmarks().isEmpty())
        tag.addLandmarks(group);
}

bool CAnalysisUICore::viewDiffersFromTag()
{
    auto* view = currentView2D();
    if (!view || !hasViewImage(view) || currentFileName().isEmpty())
        return false;
    if (m_bPixelSpacingChanged)
        return true;
    CRecordsetImage image = viewImage(view);
    const QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    if (!tag)
        return false;
    // Against the copy the view was drawn from: a copy read since (another
    // workstation's save) is no change made here.
    const auto drawn = m_drawnTags.constFind(view);
    const CTagInfo base = drawn != m_drawnTags.cend() ? *drawn : *tag;
    CTagInfo shown = base;
    fillTagFromView(shown, view, false);
    return writtenTag(shown) != writtenTag(base);
}

void CAnalysisUICore::saveTagFile(bool bFromNimbrel, bool bClearBrokenWarpingHistory, bool bDropSimulation,
                                  bool bWithTracedState)
{
    m_bTracedStateStored = false;
    auto* view = currentView2D();
    if (!view || !hasViewImage(view) || viewImageState(view) != 2 || currentFileName().isEmpty())
        return;
    CRecordsetImage image = viewImage(view);
    if (image.getFileName().isEmpty())
        return;
    // A view that could not read its tag shows none of it: stored, it would empty the tag.
    if (m_pViewWithoutTag && m_pViewWithoutTag.data() == view) {
        log(Logsink::Info, QStringLiteral("saveTagFile - the tag of %1 was not read: nothing stored").arg(image.getFileName()));
        return;
    }
    QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    if (!tag)
        return;
    const CTagInfo read = *tag;
    const auto drawn = m_drawnTags.constFind(view);
    if (drawn != m_drawnTags.cend() && !bFromNimbrel && !bClearBrokenWarpingHistory && !bDropSimulation) {
        // Nothing changed here since the view was drawn: nothing to store,
        // least of all the older copy over one read since.
        CTagInfo shown = *drawn;
        fillTagFromView(shown, view, false);
        if (writtenTag(shown) == writtenTag(*drawn)) {
            log(Logsink::Info, QStringLiteral("saveTagFile - %1 unchanged here: nothing stored").arg(image.getFileName()));
            return;
        }
    }
    // The server's copy as it is now: one stored since the view was drawn
    // keeps the marks this view did not change.
    CTagInfo current = read;
    const QString name = CRecordsetImage::getKVATagFileName(image.getKVATagKey(), image.getFileName());
    if (drawn != m_drawnTags.cend() && image.getKVATagKey().isValid() && !CTagFileManager::holdsEdit(name)
        && CTagFileManager::downloadTagFile(name) == 0) {
        if (const QSharedPointer<CTagInfo> server = CTagFileManager::readTagFile(name))
            current = *server;
    }
    fillTagFromView(*tag, view, bFromNimbrel);
    // Another copy stored since the view was drawn: what the view changed
    // goes onto it, and only what both changed asks.
    bool merged = drawn != m_drawnTags.cend() && tagText(*drawn) != tagText(current);
    // What it holds now is what the view shows, made on the copy the view was drawn from.
    image.setTagBase(viewShownBase(view));
    if (merged) {
        CTagInfo shown = *drawn;
        fillTagFromView(shown, view, bFromNimbrel);
        if (!mergeOntoServersTag(*tag, *drawn, shown, current, image.getFileName()))
            return;
        image.setTagBase(CTagFileManager::serverCopyRead(name));
    }
    const QVector<viewdeck::SOverlayInfo> overlays = view->getOverlays(currentFileName());

    bool removeServerEntries = false;
    if (bDropSimulation) {
        emptySimulation(*tag);
        removeServerEntries = true;
    } else if (bClearBrokenWarpingHistory && hasWarpingHistory() && !hasRequiredVtoStoLandmark(overlays)) {
        clearWarpingHistory(tag);
        removeServerEntries = true;
    }

    m_bLastUploadOk = false;
    if (!image.getKVATagKey().isValid()) {
        log(Logsink::Info, QStringLiteral("saveTagFile - recordset key is null"));
        reportTagUploadFailure(image);
    } else {
        m_strIgnoredImageFileName = image.getFileName();
        QTimer::singleShot(1000, this, [this]() { m_strIgnoredImageFileName.clear(); });
        const QPointer<viewdeck::CView2D> guard(view);
        // What follows the tag (the simulation rows made on the old
        // tracing, the traced state) is kept with it before it goes.
        CRecordsetData* data = recordsetData();
        const SRecordsetKey key = currentRecordsetKey();
        QStringList plans;
        if (removeServerEntries && data)
            for (const CRecordsetVTOSTO& entry : data->getRecordsetVTOSTODataList(key))
                plans << entry.getName();
        const CRecordsetImage listed = data ? data->getRecordsetImageByFileName(key, currentFileName()) : CRecordsetImage();
        const bool withTraced = bWithTracedState && !listed.getFileName().isEmpty();
        const bool traced = withTraced ? isTracedTag(*tag) : false;
        const CRecordsetImageSteps::SSave after =
            CRecordsetImageSteps::tracing(data ? data->getChartNo() : QString(), key, image.getFileName(), name, plans,
                                          traced, withTraced ? listed.isTraced() : traced, QDateTime::currentDateTime());
        const QString steps = CRecordsetImageSteps::keep(after);
        const EStoreResult result = storeTagAsking(image, true, workspaceWidget());
        const bool stepsDone = CRecordsetImageSteps::afterTag(after, steps, result, data) == 0;
        m_bTracedStateStored = withTraced && traced != listed.isTraced() && stepsDone;
        if (!guard)
            return;
        if (result == EStoreResult::eKeptOther) {
            // The other workstation's tag stays on the server and shows here.
            showServersTag(view, image);
            return;
        }
        // Merged onto a copy a third workstation stored meanwhile: shown as stored.
        if (result == EStoreResult::eMerged)
            merged = true;
        m_bLastUploadOk = result == EStoreResult::eStored || result == EStoreResult::eMerged;
        if (m_bLastUploadOk) {
            setViewShownBase(view, image.tagBase());
            m_drawnTags.insert(view, *tag);
        }
        else
            reportTagUploadFailure(image);
    }
    loadViewTags(view, image, 2);
    // The stored tracing holds the other workstation's marks too: drawn as stored.
    if (merged && m_bLastUploadOk && view == m_pCurrentView) {
        view->deleteOverlays(viewdeck::OverlayAll, QString());
        loadTagOverlays();
    }
}

bool CAnalysisUICore::mergeOntoServersTag(CTagInfo& tag, const CTagInfo& drawn, const CTagInfo& shown,
                                          const CTagInfo& server, const QString& imageFileName)
{
    const QByteArray base = writtenTag(drawn);
    const QByteArray mine = writtenTag(shown);
    const QByteArray theirs = tagText(server);
    SXmlMerge merge = mergeThreeWay(base, mine, theirs, tagElementIdentity, EMergeWinner::eMine, tagChangeWords);
    if (merge.ok && !merge.conflicts.isEmpty()
        && !CServerCopyGuard::askReplace(workspaceWidget(), CServerCopyGuard::eTracing, imageFileName,
                                         conflictLines(merge)))
        merge = mergeThreeWay(base, mine, theirs, tagElementIdentity, EMergeWinner::eTheirs, tagChangeWords);
    CTagInfo merged;
    if (!merge.ok || !tagFromText(merge.document, &merged)) {
        log(Logsink::Warning, QStringLiteral("The tracing of %1 could not be merged with the server's: %2")
                                  .arg(imageFileName, merge.error));
        reportTagUploadFailure(viewImage(currentView2D()));
        return false;
    }
    log(Logsink::Info, QStringLiteral("Tag of %1 merged: here %2; there %3")
                           .arg(imageFileName, merge.mineChanges.join(QLatin1String(", ")),
                                merge.theirChanges.join(QLatin1String(", "))));
    merged.setServerBase(tag.serverBase());
    tag = merged;
    return true;
}

void CAnalysisUICore::showServersTag(viewdeck::CView2D* view, CRecordsetImage image)
{
    const QPointer<viewdeck::CView2D> guard(view);
    const SRecordsetKey key = image.getKVATagKey();
    CTagFileManager::setUnsent(CRecordsetImage::getKVATagFileName(key, image.getFileName()), false);
    const QSharedPointer<CTagInfo> tag = loadViewTags(view, image, 2);
    if (!guard)
        return;
    // The image lists' copies, which other pages read, hold it too.
    if (CRecordsetData* data = recordsetData(); data && tag)
        data->updateRecordsetImageTag(key, image.getFileName(), QSharedPointer<CTagbridge>(), tag, false);
    view->deleteOverlays(viewdeck::OverlayAll, QString());
    loadTagOverlays();
    if (guard)
        guard->updateLabel(QString());
}

void CAnalysisUICore::showServersNewerTag()
{
    auto* view = currentView2D();
    if (!view || m_bTracingMode || !hasViewImage(view) || viewImageState(view) != 2 || currentFileName().isEmpty())
        return;
    CRecordsetImage image = viewImage(view);
    const SRecordsetKey key = image.getKVATagKey();
    const CRecordsetData* held = recordsetData();
    // An image of a patient or recordset left meanwhile goes with the view's next load.
    if (image.getFileName().isEmpty() || !key.isValid() || !held
        || held->getRecordsetImageByFileName(key, image.getFileName()).getFileName().isEmpty())
        return;
    const QString name = CRecordsetImage::getKVATagFileName(key, image.getFileName());
    if (CTagFileManager::isUnsent(name))
        return;
    const QPointer<viewdeck::CView2D> guard(view);
    const QSharedPointer<CTagInfo> tag = loadViewTags(view, image, 2);
    if (!guard)
        return;
    if (!tag || CTagFileManager::isReadWithoutServer(name)) {
        // What shows may no longer be the server's: the user is told.
        log(Logsink::Warning, QStringLiteral("Tag file %1 could not be read again").arg(name));
        // Told once while the copy shown stays unread from the server.
        if (!m_toldReadWithoutServer.contains(name)) {
            m_toldReadWithoutServer.insert(name);
            showReadWithoutServer(image.getFileName(), workspaceWidget());
        }
        return;
    }
    // The tag read since the view was drawn (also by a save that found nothing to store) is shown.
    if (!viewShowsOlderTag(view))
        return;
    log(Logsink::Info, QStringLiteral("Tag file %1 changed on the server: shown anew").arg(name));
    // The image lists' copies, which other pages read, hold it too.
    if (CRecordsetData* data = recordsetData())
        data->updateRecordsetImageTag(key, image.getFileName(), QSharedPointer<CTagbridge>(), tag, false);
    view->deleteOverlays(viewdeck::OverlayAll, QString());
    loadTagOverlays();
    if (guard)
        guard->updateLabel(QString());
}

void CAnalysisUICore::noteTagReadWithoutServer(const CRecordsetImage& image)
{
    const QString name = CRecordsetImage::getKVATagFileName(image.getKVATagKey(), image.getFileName());
    if (!CTagFileManager::isReadWithoutServer(name) || CTagFileManager::isUnsent(name)) {
        m_toldReadWithoutServer.remove(name);
        return;
    }
    if (m_toldReadWithoutServer.contains(name))
        return;
    m_toldReadWithoutServer.insert(name);
    m_strUntoldReadWithoutServer = image.getFileName();
}

void CAnalysisUICore::tellTagReadWithoutServer()
{
    const QString fileName = std::exchange(m_strUntoldReadWithoutServer, QString());
    // Told while its image shows.
    if (!fileName.isEmpty() && fileName == currentFileName())
        showReadWithoutServer(fileName, workspaceWidget());
}

void CAnalysisUICore::reportTagUploadFailure(const CRecordsetImage& image)
{
    // A tag in the outbox is kept on this computer and goes again; one not even written is not.
    const bool kept = image.isKVATagKeptUnsent();
    log(Logsink::Warning, QStringLiteral("The tag of %1 was not stored on the server (%2)")
                              .arg(image.getFileName(), kept ? QStringLiteral("kept unsent") : QStringLiteral("not written")));
    // Told once while it waits: the main window's sign shows it until the server took it.
    if (kept && !COutbox::tellOnce(COutbox::eTag, CRecordsetImage::getKVATagFileName(image.getKVATagKey(), image.getFileName())))
        return;
    showKeptUnsent(workspaceWidget(), msg("The tracing of %1").arg(image.getFileName()), kept, getImagesFolder());
}

bool CAnalysisUICore::isTracedTag(const CTagInfo& tag)
{
    if (isModelPhoto(currentModality()))
        return !tag.getMeasurements().isEmpty();
    for (const CTagLandmarkList& list : tag.getLandmarksList())
        if (!list.getLandmarks().isEmpty())
            return true;
    return false;
}

void CAnalysisUICore::updateTracedState()
{
    auto* view = currentView2D();
    CRecordsetData* data = recordsetData();
    if (!view || !data)
        return;
    // Only a tracing the server holds makes the image traced.
    if (!m_bLastUploadOk || !hasViewImage(view))
        return;
    const SRecordsetKey key = currentRecordsetKey();
    CRecordsetImage image = data->getRecordsetImageByFileName(key, currentFileName());
    if (image.getFileName().isEmpty())
        return;
    // Traced is what the saved tag holds, not what the view shows beside it.
    QSharedPointer<CTagInfo> tag = viewImage(view).getKVATag(SRecordsetKey(), false);
    if (!tag)
        return;
    const bool traced = isTracedTag(*tag);
    if (traced == image.isTraced())
        return;
    image.setTraced(traced);
    image.setTracedDateTime(QDateTime::currentDateTime());
    // Stored with the tag's save where it kept it; else sent now.
    if (m_bTracedStateStored)
        data->updateLoadedRecordsetImage(key, image, true);
    else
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

bool CAnalysisUICore::loadTagOverlays()
{
    if (!m_pCurrentView)
        return false;
    CRecordsetImage image = viewImage(m_pCurrentView);
    QSharedPointer<CTagInfo> tag = image.getKVATag(currentRecordsetKey(), true);
    if (!tag) {
        log(Logsink::Warning, QStringLiteral("Loaded Tag info null!"));
        m_pViewWithoutTag = m_pCurrentView;
        return false;
    }
    if (m_pViewWithoutTag == m_pCurrentView)
        m_pViewWithoutTag.clear();
    noteTagReadWithoutServer(image);
    setViewShownBase(m_pCurrentView, image.tagBase());
    m_drawnTags.insert(m_pCurrentView.data(), *tag);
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
    // Outside tracing the tracing's marks are not edited: they draw in their own colours.
    if (!m_bTracingMode)
        setTracingOverlaysEnabled(false);
    if (auto* view = currentView2D())
        applyImageAdjustments(view, tag->getImageFiltering());
    return true;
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
    const QSize size = readPictureFileSize(m_imageFileInfo.strFilePath);
    if (size.isValid())
        m_cephAnalyzing.setImageSize(size.width(), size.height());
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
    if (!tag)
        return;
    const QVector<CTagWarpingHistoryList> lists = tag->getSimulation()->getWarpingHistoryLists();
    log(Logsink::Debug, QStringLiteral("clearWarpingHistory taginfo: %1").arg(lists.size()));
    for (const CTagWarpingHistoryList& list : lists) {
        log(Logsink::Debug, QStringLiteral("remove warping history from tag: %1").arg(list.getName()));
        tag->removeSimulationByName(list.getName());
    }
}

void CAnalysisUICore::clearTagSimulationData()
{
    if (currentFileName().isEmpty() || !m_pCurrentView)
        return;
    CRecordsetImage image = viewImage(m_pCurrentView);
    QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    if (tag)
        emptySimulation(*tag);
}

bool CAnalysisUICore::hasWarpingHistory()
{
    CRecordsetData* data = recordsetData();
    const int count = data ? data->getRecordsetVTOSTODataList(currentRecordsetKey()).size() : 0;
    log(Logsink::Debug, QStringLiteral("warping history count: %1").arg(count));
    return count > 0;
}

bool CAnalysisUICore::hasRequiredVtoStoLandmark(const QVector<viewdeck::SOverlayInfo>& overlays)
{
    CVtoStoOverlay simulation;
    simulation.setSimulationOverlays(overlays);
    const bool answer = simulation.hasAllLandmarks();
    log(Logsink::Debug, QStringLiteral("hasRequiredVtoStoLandmark: %1").arg(answer ? 1 : 0));
    return answer;
}

} // namespace kalvora
