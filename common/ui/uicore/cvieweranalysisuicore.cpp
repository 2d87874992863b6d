/*
 * Fills a tab's views with pictures, tags and calibration, and runs the slots that keep them in
 * step with the chosen patient, recordset and layout. A load goes through prepareViewForImage,
 * beginViewLoad, the decode and showDecodedImageInView, either in one call or with the decode on a
 * worker thread. The per-view record holds the image and a state, 1 while its tags are being read
 * and 2 once it is shown. Many steps wait in local event loops, so a view may be deleted or
 * emptied in the middle of a load: a QPointer tells the first, a load number the second, and code
 * after such a step must check both. createViewWidget has to run before anything that touches the
 * views.
 */
#include "cvieweranalysisuicore.h"
#include "cdurablefile.h"

#include "boundedpicture.h"
#include "cziphelper.h"
#include "aplugin.h"
#include "analysis/imagetypes.h"
#include "analyticsevents.h"
#include "imagefile/imagefileloading.h"
#include "userfolders.h"
#include "ccapturehelper.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemrecordset.h"
#include "cfileinformationdialog.h"
#include "practice/cpracticeshelper.h"
#include "crecordsetimagelistwidgetitem.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cemailsenddialog.h"
#include "cimageexportdialog.h"
#include "cimageimportdialog.h"
#include "cuifxmessagedialog.h"
#include "cuifxworkspace.h"
#include "data/recordset/crecordsetdata.h"
#include "dicom/dicomimagefile.h"
#include "fuzzycompare.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "overlaystyles.h"
#include "patient/cpatientdata.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "tag/ctagfilemanager.h"
#include "stileinfo.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "view/cview.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "ctagbridge.h"
#include "widget/cwidget.h"
#include "controller/cviewtitle.h"

#include <QFileDialog>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <QDir>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace kalvora {

namespace {

// Views with a guard each, for loops whose steps wait for the server in local
// event loops, where a layout change may delete the views not yet visited.
QVector<std::pair<CView*, QPointer<CView>>> guardedViews(const QList<CView*>& views)
{
    // The raw pointer stays in the pair next to its guard because it is the key of the per-view
    // maps. It can still be used to look up or remove a record after the view is gone, but may be
    // dereferenced only while the guard is set.
    QVector<std::pair<CView*, QPointer<CView>>> out;
    for (CView* view : views)
        out.append({view, QPointer<CView>(view)});
    return out;
}

} // namespace

CViewerAnalysisUICore::CViewerAnalysisUICore(QObject* parent)
    : CUIFXPluginUICore(parent)
{
    // One decode at a time, in the order the loads began.
    m_imageDecodes.setMaxThreadCount(1);
}

void CViewerAnalysisUICore::createViewWidget()
{
    // The early return keeps a second call from replacing the widget and its connections.
    if (m_widget)
        return;
    // A Qt Quick widget with its own engine: made with the page, not with
    // the plug-in, so that a tab not shown yet costs the start-up nothing.
    m_widget = new viewdeck::CWidget;
    // The widget is created without a parent. The guard clears itself when whoever adopts the
    // widget destroys it, and the destructor relies on that to decide whether the widget is still
    // to be deleted here.
    m_widgetGuard = m_widget;
    m_widget->setObjectName(QStringLiteral("ViewDeckWidget"));
    connect(m_widget, &viewdeck::CWidget::signalViewToBeChanged, this, &CViewerAnalysisUICore::slotViewToBeChanged);
    connect(m_widget, &viewdeck::CWidget::signalRequestImage, this, &CViewerAnalysisUICore::slotRequestImage);
    connect(m_widget, &viewdeck::CWidget::signalRubberbandRegionSelected, this,
            &CViewerAnalysisUICore::slotRubberbandRegionSelected);
    connect(m_widget, &viewdeck::CWidget::signalSelectedViewChanged, this,
            &CViewerAnalysisUICore::slotSelectedViewChanged);
    connect(m_widget, &viewdeck::CWidget::signalRequestShowContextMenu, this,
            &CViewerAnalysisUICore::showQuickViewContextMenu);
    connect(m_widget, &viewdeck::CWidget::signalMagnifierViewerMoved, this,
            [this](viewdeck::CView2D* view, QRect rect) { slotMagnifierViewerMoved(view, rect); });
    // As a double click: a 3D model is no image for a 2D view. Told once the drop has returned.
    connect(m_widget, &viewdeck::CWidget::signalDropRefused, this, [this](CView*) {
        // A zero timer runs the box in a later pass of the event loop, so no modal loop starts
        // inside the signal. With this core as its context, the call is dropped if the core is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            showMessageBox(msg("WARNING"), msg("Cannot load an image in this view."), 2, workspaceWidget());
        });
    });
}

CViewerAnalysisUICore::~CViewerAnalysisUICore()
{
    // A decode still running ends before the views go; its result is dropped with its watcher.
    m_imageDecodes.clear();
    // clear() takes out only the decodes that have not started. The pool has one thread, so at
    // most one decode is waited for here, and the destructor may block for as long as that one
    // needs.
    m_imageDecodes.waitForDone();
    m_mapViewImages.clear();
    // Still ours when no workspace took it over, or the workspace is gone already.
    if (m_widgetGuard && !m_widgetGuard->parent())
        delete m_widgetGuard.data();
}

void CViewerAnalysisUICore::log(Logsink::Level level, const QString& text) const
{
    // The component name is the one also handed to the dialogs as their owner.
    Logsink::GetInstance().Log(m_pszLogComponent, level, text);
}

// Switches the handling of index changes on and off. The connection is not a unique one, so calls
// with true and false must alternate: two calls with true would run slotRecordsetSelected twice
// for one change.
void CViewerAnalysisUICore::setRecordsetSelectionConnected(bool bConnected)
{
    if (!m_pRecordsetItem)
        return;
    if (bConnected)
        connect(m_pRecordsetItem, &CControlitemRecordset::signalCurrentIndexChanged, this,
                &CViewerAnalysisUICore::slotRecordsetSelected);
    else
        disconnect(m_pRecordsetItem, &CControlitemRecordset::signalCurrentIndexChanged, this,
                   &CViewerAnalysisUICore::slotRecordsetSelected);
}

// Parent for dialogs and carrier of the wait cursor. Without a workspace it falls back to the view
// widget, which is null until createViewWidget has run, so callers that dereference the result
// test it first.
QWidget* CViewerAnalysisUICore::workspaceWidget() const
{
    if (m_pWorkspace)
        return m_pWorkspace;
    return m_widget;
}

// ---- control-panel items ----

CUIFXControlPanelitemContainer* CViewerAnalysisUICore::createRecordsetItem()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("RECORDSET"), 1, nullptr);
    container->setObjectName(QStringLiteral("RecordsetItemContainer"));
    m_pRecordsetItem = new CControlitemRecordset(nullptr, 1);
    container->addItem(m_pRecordsetItem);
    connect(m_pRecordsetItem, &CControlitemRecordset::signalImportRecordset, this,
            &CViewerAnalysisUICore::slotImportRecordset);
    setRecordsetSelectionConnected(true);
    connect(m_pRecordsetItem, &CControlitemRecordset::signalItemDoubleClicked, this,
            &CViewerAnalysisUICore::slotRecordsetImageDoubleClicked);
    return container;
}

CUIFXControlPanelitemContainer* CViewerAnalysisUICore::createImageItem()
{
    m_pImageItemContainer = new CUIFXControlPanelitemContainer(msg("IMAGE"), 1, nullptr);
    m_pImageItemContainer->setObjectName(QStringLiteral("ImageItemContainer"));
    // The refresh button shown here leads to slotResetImageItem, which puts the controls of the
    // image item back.
    m_pImageItemContainer->setRefreshVisible(true);
    connect(m_pImageItemContainer, &CUIFXControlPanelitemContainer::signalRefreshImageItem, this,
            &CViewerAnalysisUICore::slotResetImageItem);
    m_pImageItem = new CControlitemImage(nullptr);
    connect(m_pImageItem, &CControlitemImage::signalChangedBrightness, this,
            &CViewerAnalysisUICore::slotChangedBrightness);
    connect(m_pImageItem, &CControlitemImage::signalChangedContrast, this, &CViewerAnalysisUICore::slotChangedContrast);
    connect(m_pImageItem, &CControlitemImage::signalCheckedSharpen, this, &CViewerAnalysisUICore::slotCheckedSharpen);
    connect(m_pImageItem, &CControlitemImage::signalCheckedMaxSharpen, this,
            &CViewerAnalysisUICore::slotCheckedMaxSharpen);
    connect(m_pImageItem, &CControlitemImage::signalCheckedInverse, this, &CViewerAnalysisUICore::slotCheckedInverse);
    connect(m_pImageItem, &CControlitemImage::signalCheckedFilm, this, &CViewerAnalysisUICore::slotCheckedFilm);
    m_pImageItemContainer->addItem(m_pImageItem);
    return m_pImageItemContainer;
}

// ---- view records ----

SRecordsetKey CViewerAnalysisUICore::currentRecordsetKey() const
{
    // Without a recordset panel the key is a default one; callers that need a real recordset test
    // isValid().
    return m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset().getRecordsetKey() : SRecordsetKey();
}

namespace {

// Tells whether the recordset lists a file of the same name; nothing but the name is compared. An
// invalid key or missing recordset data counts as not listed.
bool inRecordset(const CRecordsetImage& image, const SRecordsetKey& key)
{
    const CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData();
    if (!recordsets || !key.isValid())
        return false;
    for (const CRecordsetImage& one : recordsets->getRecordsetImages(key))
        if (one.getFileName() == image.getFileName())
            return true;
    return false;
}

} // namespace

// Reads both tags of the image and, if the tracing tag came, records the image for the view. The
// result is null when that tag could not be had, and no record is made then. A load of 0 means the
// caller has no load number, so the record is made without checking whether a load has ended.
QSharedPointer<CTagInfo> CViewerAnalysisUICore::loadViewTags(CView* view, const CRecordsetImage& image, int state,
                                                             quint64 load)
{
    CRecordsetImage copy = image;
    // An image left while the recordset choice moved on is read again under
    // its own recordset, not under the newly chosen one's name.
    SRecordsetKey key = currentRecordsetKey();
    // Example: an image recorded under recordset A is read while B is chosen. If B does not list
    // the file, the tag is read under A; if B lists it, or the image has no valid key of its own,
    // it is read under B.
    if (image.getKVATagKey().isValid() && image.getKVATagKey() != key && !inRecordset(image, key))
        key = image.getKVATagKey();
    QSharedPointer<CTagInfo> tagInfo = copy.getKVATag(key, true);
    // This read also comes before the load check, as it may run an event loop too. Its result is
    // not tested here; loadCalibrationValue asks for the tag again and deals with its absence.
    copy.getX9Tag(true);
    // The reads wait for the server: a load that ended meanwhile records nothing.
    if (tagInfo && view && (load == 0 || m_viewLoads.value(view) == load)) {
        // A new read of the image the view shows leaves what it shows as it was.
        const auto shown = m_mapViewImages.constFind(view);
        // File name and recordset key must both match. The same file under another recordset is a
        // different image with its own tracing.
        const bool same = shown != m_mapViewImages.constEnd() && shown->image.getFileName() == copy.getFileName()
                          && shown->image.getKVATagKey() == copy.getKVATagKey();
        // For the same image the old base is kept although the tag may be newer. viewShowsOlderTag
        // finds out by that difference that the view still displays the earlier content. For
        // another image the base starts out equal to the tag's own.
        m_mapViewImages.insert(view, SViewImage {copy, state, same ? shown->shownBase : copy.tagBase()});
    }
    return tagInfo;
}

// To be called when a view has been brought up to a tag's content, so that viewShowsOlderTag
// compares against it from then on. A view without a record is left without one.
void CViewerAnalysisUICore::setViewShownBase(CView* view, const QByteArray& base)
{
    auto it = m_mapViewImages.find(view);
    if (it != m_mapViewImages.end())
        it->shownBase = base;
}

bool CViewerAnalysisUICore::viewShowsOlderTag(CView* view) const
{
    // A view without a record shows no tag, so the answer is false.
    const auto it = m_mapViewImages.constFind(view);
    return it != m_mapViewImages.constEnd() && it->image.tagBase() != it->shownBase;
}

void CViewerAnalysisUICore::setViewImageState(CView* view, int state)
{
    // Changes an existing record and never creates one, so a view emptied in the meantime does not
    // come back into the map through its state.
    auto it = m_mapViewImages.find(view);
    if (it != m_mapViewImages.end())
        it->state = state;
}

// For a view without a record this returns a default image. Callers recognise it by its empty file
// name, so that test has to come before the image is used.
CRecordsetImage CViewerAnalysisUICore::viewImage(CView* view) const
{
    return m_mapViewImages.value(view).image;
}

int CViewerAnalysisUICore::viewImageState(CView* view) const
{
    return m_mapViewImages.value(view).state;
}

QList<CRecordsetImage> CViewerAnalysisUICore::imagesOfView(CView* view)
{
    CRecordsetImage image = viewImage(view);
    if (image.getFileName().isEmpty())
        return {};
    // The returned picture is dropped here; the list carries the image object. A view holds one
    // image at most, so the list has zero or one entry.
    image.getImage(false);
    return {image};
}

// Modality, file name and recordset key must all agree. A file already on show is therefore loaded
// again when it is picked from another recordset.
bool CViewerAnalysisUICore::isSameImage(CView* view, const CRecordsetImage& image) const
{
    if (!hasViewImage(view))
        return false;
    const CRecordsetImage shown = viewImage(view);
    return shown.getModality() == image.getModality() && shown.getFileName() == image.getFileName()
        && shown.getKVATagKey() == image.getKVATagKey();
}

// Null when nothing is selected, which is an ordinary case: it is logged at debug level, and
// callers simply do nothing.
CView* CViewerAnalysisUICore::selectedView() const
{
    CView* view = m_widget->selectedView();
    if (!view)
        log(Logsink::Debug, QStringLiteral("No selected view"));
    return view;
}

bool CViewerAnalysisUICore::isClinicLogoView(CView* view) const
{
    // A view without a title does not count as a logo view, whatever its modality says. The
    // modality is compared without regard to case.
    return view && view->title()
        && view->dedicatedModality().compare(QLatin1String("Clinic Logo"), Qt::CaseInsensitive) == 0;
}

bool CViewerAnalysisUICore::recordsetHasModality(int nImageType) const
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return false;
    for (const CRecordsetImage& image : data->getRecordsetImages(currentRecordsetKey())) {
        if (imageTypeFromString(image.getModality()) == nImageType)
            return true;
    }
    return false;
}

// Builds the name under which a picture is added as a background: "ceph.jpg" becomes
// "ceph_background.jpg". A folder in the name is dropped.
QString CViewerAnalysisUICore::backgroundFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    return QStringLiteral("%1_background.%2").arg(info.completeBaseName(), info.completeSuffix());
}

void CViewerAnalysisUICore::detectBackgroundImage(const CRecordsetImage& image)
{
    // Cleared before any of the returns below, so the flag found for an earlier image cannot carry
    // over to this one.
    m_bBackgroundImage = false;
    const QString registered = image.getRegisteredFileName();
    // An image is never its own background.
    if (registered.isEmpty() || registered.compare(image.getFileName(), Qt::CaseInsensitive) == 0)
        return;
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    // The registered picture must be in the currently chosen recordset to count. File names are
    // compared without regard to case.
    for (const CRecordsetImage& other : data->getRecordsetImages(currentRecordsetKey())) {
        if (other.getFileName().compare(registered, Qt::CaseInsensitive) == 0) {
            m_bBackgroundImage = true;
            return;
        }
    }
}

// ---- loading ----

bool CViewerAnalysisUICore::viewWentAway(const QPointer<CView>& guard, CView* view, const CRecordsetImage& image)
{
    // The view pointer serves only as a map key and a log argument below this line. It must not be
    // dereferenced, as the object behind it no longer exists.
    if (guard)
        return false;
    // A record of the deleted view would be taken for a new view at its address.
    m_mapViewImages.remove(view);
    log(Logsink::Warning, QStringLiteral("The view of %1 was deleted meanwhile").arg(image.getFileName()));
    return true;
}

// Gives the view a new load number, which makes any earlier load of it out of date. Example: load
// 7 waits for the server and load 8 starts in the same view; at its next check load 7 finds 8
// recorded and stops.
quint64 CViewerAnalysisUICore::beginViewLoad(CView* view)
{
    // The older image's decode is of no use now: its helper is ended.
    if (m_viewDecodes.contains(view))
        m_viewDecodes.take(view).cancel();
    // Numbers are handed out across all views, so two loads do not share one even if a new view
    // gets the address of a deleted one.
    m_viewLoads.insert(view, ++m_lastViewLoad);
    return m_lastViewLoad;
}

bool CViewerAnalysisUICore::viewLoadEnded(CView* view, quint64 load, const CRecordsetImage& image)
{
    // A view emptied by removeImageFromView has no entry and reads as 0, which does not match the
    // number of a running load. A newer load is noticed the same way, by its different number.
    if (m_viewLoads.value(view) == load)
        return false;
    log(Logsink::Warning, QStringLiteral("The loading of %1 stopped: its view was emptied meanwhile").arg(image.getFileName()));
    return true;
}

// The blocking way to load: the decode runs in the calling thread, and on return the image is
// either shown or refused. The wait cursor covers the whole load.
void CViewerAnalysisUICore::addImageToView(CView* view, const CRecordsetImage& rsImage)
{
    CRecordsetImage image = rsImage;
    log(Logsink::Warning, QStringLiteral("addImageToView: %1").arg(image.getLocalFileName()));
    QWidget* cursorWidget = workspaceWidget();
    if (cursorWidget)
        cursorWidget->setCursor(Qt::WaitCursor);
    showImageInView(view, image);
    if (cursorWidget)
        cursorWidget->unsetCursor();
}

// The same load with the decode on the worker thread. Fetching the file still happens here and may
// run an event loop; the rest goes on in the watcher's finished handler. On return the view may
// therefore show only the loading text.
void CViewerAnalysisUICore::addImageToViewInBackground(CView* view, const CRecordsetImage& rsImage)
{
    CRecordsetImage image = rsImage;
    log(Logsink::Warning, QStringLiteral("addImageToView: %1").arg(image.getLocalFileName()));
    const QPointer<CView> guard(view);
    prepareViewForImage(view);
    if (viewWentAway(guard, view, image))
        return;
    const quint64 load = beginViewLoad(view);
    // The file is fetched as before; only its decode leaves the UI thread.
    const std::function<QImage()> decode = image.fetchImage(false);
    // An empty function means there is nothing to decode. The picture the image already holds,
    // possibly a null one, goes straight to the final step, and no watcher is made.
    if (!decode) {
        const QImage held = image.cachedImage();
        showDecodedImageInView(guard, view, image, held, load);
        return;
    }
    if (viewWentAway(guard, view, image) || viewLoadEnded(view, load, image))
        return;
    // This text is also a marker. The code that removes it first compares it with loadingText(),
    // so a message put there by someone else in the meantime is left alone.
    view->setInfoText(CView::InfoTopCenter, loadingText());
    view->setInfoVisible(CView::InfoTopCenter, true);
    // The map, the handler and the decode each get a copy of this token. A cancel through the
    // map's copy is what the handler later reads with isCancelled().
    const kalvora::CDecodeCancel cancel;
    m_viewDecodes.insert(view, cancel);
    // As a child of this core the watcher is destroyed with it, and the handler then does not run.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, guard, view, image, load, cancel]() mutable {
        watcher->deleteLater();
        // A newer load of the same view may have stored its own token here. Removing without the
        // comparison would leave that decode with nothing to cancel it by.
        if (m_viewDecodes.value(view) == cancel)
            m_viewDecodes.remove(view);
        // Another view may stand at a deleted one's address now: its record stays.
        if (!guard) {
            log(Logsink::Warning, QStringLiteral("The view of %1 was deleted meanwhile").arg(image.getFileName()));
            return;
        }
        // A decode that ended whole before its cancel is shown as any other.
        if (cancel.isCancelled() && watcher->result().isNull()) {
            // If a newer load has taken over, the loading text now belongs to that load and must
            // stay, so the handler leaves before touching it.
            if (viewWentAway(guard, view, image) || viewLoadEnded(view, load, image))
                return;
            log(Logsink::Warning, QStringLiteral("The loading of %1 was cancelled").arg(image.getFileName()));
            // Reached when the decode was cancelled but the load number still stands, as after
            // cancelImageDecodes. No other load will clear the text then, so it is done here.
            if (view->getInfoText(CView::InfoTopCenter) == loadingText()) {
                view->setInfoVisible(CView::InfoTopCenter, false);
                view->setInfoText(CView::InfoTopCenter, QString());
            }
            return;
        }
        // The worker's result has to be handed to the image before cachedImage() is read. A null
        // result without a cancel passes through as well, and the final step reports it as
        // unreadable.
        image.takeDecodedImage(watcher->result());
        const QImage decoded = image.cachedImage();
        showDecodedImageInView(guard, view, image, decoded, load);
    });
    // The future is set after the connection is made, so that a decode that ends at once still
    // reaches the handler.
    watcher->setFuture(QtConcurrent::run(&m_imageDecodes, kalvora::decodeCancellable(decode, cancel)));
}

// Stops the running and waiting decodes but leaves the load numbers as they are. The finished
// handlers still run and take the loading text off their views.
void CViewerAnalysisUICore::cancelImageDecodes()
{
    for (const kalvora::CDecodeCancel& cancel : qAsConst(m_viewDecodes))
        cancel.cancel();
    m_viewDecodes.clear();
}

void CViewerAnalysisUICore::loadImageIntoView(CView* view, const CRecordsetImage& image)
{
    // Callers must not count on the image being shown on return: with m_bDecodesAway set, the view
    // may still be loading.
    if (m_bDecodesAway)
        addImageToViewInBackground(view, image);
    else
        addImageToView(view, image);
}

QString CViewerAnalysisUICore::loadingText() { return msg("Loading..."); }

void CViewerAnalysisUICore::showImageInView(CView* view, CRecordsetImage& image)
{
    // Saving the previous tag and fetching the image and its tags wait for the
    // server in local event loops, where a layout change may delete the view.
    // A patient switch in those loops empties the view: the load then stops
    // at its next step, and shows nothing of the image it was filling in.
    const QPointer<CView> guard(view);
    prepareViewForImage(view);
    if (viewWentAway(guard, view, image))
        return;
    // The number is taken after prepareViewForImage, because emptying the view removes its number.
    // Taken earlier, it would be lost, and this load would stop at its first check.
    const quint64 load = beginViewLoad(view);
    // Fetches and decodes in one blocking call. The result is checked in the next step, after the
    // view and the load have been.
    const QImage decoded = image.getImage(false);
    showDecodedImageInView(guard, view, image, decoded, load);
}

// The common end of both loading ways, run in the UI thread. It reads the tags, adds the picture,
// sets the calibration and then marks the record as finished. Each step that may run an event loop
// is followed by a check that ends the load if the view was deleted, emptied or given to another
// load.
void CViewerAnalysisUICore::showDecodedImageInView(const QPointer<CView>& guard, CView* view, CRecordsetImage& image,
                                                   const QImage& decoded, quint64 load)
{
    // The guard is tested first; the load number is compared only for a view that still exists.
    // Both tests write a log line when they end the load.
    auto gone = [&]() { return viewWentAway(guard, view, image) || viewLoadEnded(view, load, image); };
    if (gone())
        return;
    if (view->getInfoText(CView::InfoTopCenter) == loadingText()) {
        view->setInfoVisible(CView::InfoTopCenter, false);
        view->setInfoText(CView::InfoTopCenter, QString());
    }
    auto* view2D = qobject_cast<CView2D*>(view);
    // No record has been made for the view at this point, so an unreadable image is not taken for
    // one on show and its tag is not saved later.
    if (decoded.isNull()) {
        log(Logsink::Warning, QStringLiteral("Failed to decode image file: %1").arg(image.getLocalFileName()));
        // The view says the image cannot be read; the other views go on.
        view->setInfoText(CView::InfoTopCenter, msg("Cannot read the image %1.").arg(image.getFileName()));
        view->setInfoVisible(CView::InfoTopCenter, true);
        return;
    }
    // The picture is for 2D views only. Any other view gets neither the picture nor a record,
    // though the patient still counts as viewed.
    if (!view2D) {
        updateRecentlyViewedPatient();
        return;
    }
    // The record starts in state 1, which keeps saveModifiedTagFiles from saving a view whose
    // content is not complete yet.
    const bool tagRead = !loadViewTags(view, image, 1, load).isNull();
    if (gone())
        return;
    // A tracing the server could not give, with no copy here, is not shown
    // as none: the view says so.
    const QString tagUnread = msg("The tracing of %1 could not be read from the server.").arg(image.getFileName());
    // Looks up whether the download of the tracing for a given recordset went unanswered. An
    // invalid key names no tracing file and counts as answered.
    const auto tracingUnanswered = [&](const SRecordsetKey& key) {
        return key.isValid()
               && CTagFileManager::isUnansweredDownload(CRecordsetImage::getKVATagFileName(key, image.getFileName()));
    };
    // Both keys are tried because loadViewTags may have read under either: the chosen recordset's
    // or the image's own.
    if (!tagRead && (tracingUnanswered(currentRecordsetKey()) || tracingUnanswered(image.getKVATagKey()))) {
        view->setInfoText(CView::InfoTopCenter, tagUnread);
        view->setInfoVisible(CView::InfoTopCenter, true);
    } else if (view->getInfoText(CView::InfoTopCenter) == tagUnread) {
        // Takes back the message of an earlier load of the same image now that the reason is gone.
        // Other texts in this place stay.
        view->setInfoVisible(CView::InfoTopCenter, false);
        view->setInfoText(CView::InfoTopCenter, QString());
    }
    m_imageFileInfo = SImageFileInfo {image.getModality(), image.getFileName(), image.getLocalFileName()};
    m_strBackgroundFileName = image.getFileName();
    // The copy may get the background name below, while m_imageFileInfo keeps the real file name.
    SImageFileInfo added = m_imageFileInfo;
    if (m_bAnalysisMode) {
        detectBackgroundImage(image);
        if (m_bBackgroundImage) {
            // In analysis mode an image whose registered picture is in the recordset goes into the
            // view under the derived name, so it can be told from the registered one.
            m_strBackgroundFileName = backgroundFileName(image.getFileName());
            added.strFileName = m_strBackgroundFileName;
        }
    }
    view2D->addImage(added, decoded, CView2D::FitToTile);
    applyStoredImageTransform(view);
    // False covers two cases: the server did not answer, or the tag could not be read. The next
    // lines separate them, as the picture stays in the first and leaves in the second.
    const bool calibrationRead = loadCalibrationValue(view2D, image);
    if (gone())
        return;
    // A tag the server could not give (no answer, a reply refused as larger
    // than any tag) leaves the picture shown, uncalibrated, and says so.
    const bool tagUnanswered =
        !calibrationRead && CTagFileManager::isUnansweredDownload(CTagFileManager::getX9TagFileName(image.getFileName()));
    if (tagUnanswered) {
        view->setInfoText(CView::InfoTopCenter,
                          msg("The image information of %1 could not be read from the server.").arg(image.getFileName()));
        view->setInfoVisible(CView::InfoTopCenter, true);
    } else if (!calibrationRead) {
        // The image leaves the view whatever its state (a view in state 1
        // would keep it), and the view says why, not only the log.
        m_mapViewImages.remove(view);
        removeImageFromView(view);
        // Set after the removal, because removeImageFromView clears every information text of the
        // view.
        view->setInfoText(CView::InfoTopCenter,
                          msg("Cannot read the image information of %1.").arg(image.getFileName()));
        view->setInfoVisible(CView::InfoTopCenter, true);
        return;
    }
    // Receivers run inside this call and may themselves wait for the server, so the view is
    // checked once more afterwards.
    emit signalAddImageToView(view, image.getModality());
    if (gone())
        return;
    // State 2 is set last, when picture, tags and calibration are in place and the receivers have
    // done their part. From here on saveModifiedTagFiles includes the view.
    setViewImageState(view, 2);
    updateRecentlyViewedPatient();
}

void CViewerAnalysisUICore::add3DPhotoToView(CView* view, const CRecordsetImage& rsImage)
{
    CRecordsetImage image = rsImage;
    // As for a 2D image, the view may go while the file and the tags are fetched.
    const QPointer<CView> guard(view);
    prepareViewForImage(view);
    if (viewWentAway(guard, view, image))
        return;
    const quint64 load = beginViewLoad(view);
    // Both the model and its texture are needed. An empty path for either one ends the load before
    // the view is given anything.
    const S3DPhotoFile files = image.get3DPFile(false);
    if (viewWentAway(guard, view, image) || viewLoadEnded(view, load, image))
        return;
    if (files.objFilePath.isEmpty() || files.texFilePath.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Failed to unzip 3dp file: %1").arg(image.getLocalFileName()));
        // A package refused for its contents is told in the view, as an
        // image that cannot be read is.
        QString reason = CZipHelper::refusalReason(files.refused);
        // The reason for refusing the whole package comes first; the texture is named only if
        // there is none. With neither, the failure goes to the log and the view stays without a
        // message.
        if (reason.isEmpty() && !files.textureRefusal.isEmpty())
            reason = msg("Its texture cannot be read.");
        if (!reason.isEmpty()) {
            view->setInfoText(CView::InfoTopCenter,
                              msg("The 3D photo %1 cannot be shown. %2").arg(image.getFileName(), reason));
            view->setInfoVisible(CView::InfoTopCenter, true);
        }
        return;
    }
    auto* view3D = qobject_cast<viewdeck::CView3D*>(view);
    if (!view3D)
        return;
    // The result is not tested: the model is shown even if its tracing tag could not be read. In
    // that case no record exists, and setting state 2 below has no effect.
    loadViewTags(view, image, 1, load);
    if (viewWentAway(guard, view, image) || viewLoadEnded(view, load, image))
        return;
    view3D->setMesh(files.objFilePath, files.texFilePath, QString());
    setViewImageState(view, 2);
}

// Makes a view ready for its next image: asks for the old image's tag to be saved, then empties
// the view. The order matters, since the removal takes away the record that names the image to
// save.
void CViewerAnalysisUICore::prepareViewForImage(CView* view)
{
    const CRecordsetImage image = viewImage(view);
    // Without a recorded image there is nothing to save, and the view is left untouched, including
    // any text it shows.
    if (image.getFileName().isEmpty())
        return;
    QWidget* workspace = workspaceWidget();
    const QPointer<CView> guard(view);
    // The save is asked for only while the workspace is visible; the view is emptied in either
    // case. Receivers may run an event loop, hence the guard.
    if (workspace && workspace->isVisible())
        emit signalSaveTagFile(view, image);
    if (viewWentAway(guard, view, image))
        return;
    removeImageFromView(view);
}

void CViewerAnalysisUICore::removeImageFromView(CView* view)
{
    // slotRequestImage may pass null, so this test is relied on.
    if (!view)
        return;
    // A view still being filled (state 1: its load waits for the server, and
    // a patient switch came meanwhile) is emptied as any other, so no picture
    // of the previous patient stays; its load ends at its next step.
    if (viewImageState(view) == 1)
        log(Logsink::Warning, QStringLiteral("view is not ready to remove image"));
    // Dropping the number is what ends a load still under way. A decode on the worker thread is
    // not stopped by this; its result is discarded when the handler finds the number gone.
    m_viewLoads.remove(view);
    if (auto* view2D = qobject_cast<CView2D*>(view))
        view2D->removeAllImage();
    if (view->title())
        view->title()->setText(QString());
    // Walks through all text places by value, so the enumerators from InfoTopLeft to InfoTopList
    // must stay contiguous.
    for (int pos = CView::InfoTopLeft; pos <= CView::InfoTopList; ++pos) {
        view->setInfoVisible(static_cast<CView::EInformationPos>(pos), false);
        view->setInfoText(static_cast<CView::EInformationPos>(pos), QString());
    }
    m_mapViewImages.remove(view);
}

// Empties the views without asking for a save; saveAndClearAllViews is the one that saves.
void CViewerAnalysisUICore::removeAllViewImages()
{
    for (CView* view : m_widget->views())
        removeImageFromView(view);
}

void CViewerAnalysisUICore::saveAndClearAllViews()
{
    // A save waits for the server, where a view may go.
    for (const auto& [view, guard] : guardedViews(viewsWithImages())) {
        // Reads the map by address only, which is allowed even if an earlier round of this loop
        // has let the view go. The guard is tested on the next line.
        const CRecordsetImage image = viewImage(view);
        if (viewWentAway(guard, view, image))
            continue;
        if (!image.getFileName().isEmpty())
            emit signalSaveTagFile(view, image);
        // Checked a second time because the save signal just before may have run an event loop.
        if (!viewWentAway(guard, view, image))
            removeImageFromView(view);
    }
}

// The result says whether the tag could be read, not whether the image is calibrated. A readable
// tag without calibration gives true with the default value set; pCalibrated tells the two apart.
bool CViewerAnalysisUICore::loadCalibrationValue(CView2D* view, CRecordsetImage image, bool* pCalibrated)
{
    bool calibrated = false;
    // Set before the early returns, so the caller gets a defined value on failure too.
    if (pCalibrated)
        *pCalibrated = false;
    QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (!view) {
        log(Logsink::Critical, QStringLiteral("loadCalibrationValue from null View"));
        return false;
    }
    if (!tag) {
        // The server not answering for the tag is the server's fault, told on the view.
        const bool unanswered =
            CTagFileManager::isUnansweredDownload(CTagFileManager::getX9TagFileName(image.getFileName()));
        log(unanswered ? Logsink::Warning : Logsink::Critical,
            QStringLiteral("Read Image information failed.(%1)").arg(image.getLocalFileName()));
        // The view goes back to the default so that measurements do not use the calibration of the
        // image before.
        view->setCalValue(kDefaultCalibration, QString());
        return false;
    }
    float value = kDefaultCalibration;
    if (tag->isCalibrated()) {
        calibrated = true;
        // One value serves both directions: the first of the tag's two spacings.
        value = static_cast<float>(tag->getPixelSpacing().first);
    }
    if (pCalibrated)
        *pCalibrated = calibrated;
    view->setCalValue(value, QString());
    return true;
}

// True only if the tag's pixel spacing disagrees with the one in the image file. A missing tag or
// a file without spacing gives false, so false does not prove agreement.
bool CViewerAnalysisUICore::calibrationDiffersFromDicom(CView* view)
{
    CRecordsetImage image = viewImage(view);
    QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (!tag)
        return false;
    QSizeF spacing;
    if (!readPixelSpacing(image.getLocalFileName(), &spacing))
        return false;
    // A tag that already has its calibration from the file needs no comparison.
    const ECalibrationState state = tag->getCalibrationState();
    if (state == DICOMTag)
        return false;
    // Compared also when calibrated by hand.
    const QPair<double, double> own = tag->getPixelSpacing();
    if (!kalvora::spacingAgrees(own.first, own.second, spacing))
        return true;
    // Matching spacing is recorded as coming from the file, so the next call returns early. A
    // calibration made by hand keeps its state, and is compared again each time.
    if (state != UserCalibration)
        tag->setCalibarationSate(DICOMTag);
    return false;
}

void CViewerAnalysisUICore::updateRecentlyViewedPatient()
{
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    if (!patients)
        return;
    const QString chartNo = patients->getPatientInfo().getChartNo();
    // Runs after every loaded image but adds a patient only on a change. Three images of chart A
    // give one entry; A, then B, then A again give three calls.
    if (chartNo.isEmpty() || chartNo == m_strLastChartNo)
        return;
    m_strLastChartNo = chartNo;
    patients->addPatientToRecentlyViewedList(chartNo);
}

// Rebuilds the views from the chosen layout and fills them from the chosen recordset. The old
// views are saved and emptied first, while they still exist; then the layout is replaced and the
// images are loaded.
void CViewerAnalysisUICore::updateLayout(bool bKeepWithoutModalities)
{
    log(Logsink::Warning, QStringLiteral("updateLayout"));
    if (m_layoutInfo.getName().isEmpty())
        return;
    QVector<viewdeck::STileInfo> tiles;
    bool allEmpty = true;
    for (int i = 0; i < m_layoutInfo.getItemCount(); ++i) {
        const SLayoutItem item = m_layoutInfo.getItemAt(i);
        tiles.append({item.getModality(), QRectF(item.getLeft(), item.getTop(), item.getWidth(), item.getHeight())});
        allEmpty = allEmpty && item.getModality().isEmpty();
    }
    // With no modality on any tile, another recordset brings no image into the layout by itself. A
    // caller passing true then keeps the views and what they show.
    if (allEmpty && bKeepWithoutModalities && !m_bAnalysisMode)
        return;
    saveAndClearAllViews();
    // The widget does not own layouts: the previous one goes with the next.
    viewdeck::CLayout* previous = m_widget->layout();
    auto* layout = new viewdeck::CLayout;
    // Parented to this core, so the last layout goes with it. Earlier ones are deleted below.
    layout->setParent(this);
    layout->createLayoutModel(tiles);
    m_widget->setLayout(layout);
    m_widget->createViewsByLayout();
    // Records are keyed by view address. Any that are left would be taken for the images of new
    // views that happen to get the same addresses.
    m_mapViewImages.clear();
    // Deleted only after the widget has the new layout and its views are made, so the widget does
    // not point to a deleted layout in between.
    delete previous;
    updateRecordsetImages();
    slotRefLineResetAllClicked();

    if (m_bAnalysisMode)
        return;
    // Fetched until it succeeds once, then kept. After a failure the next layout change tries
    // again, and the logo views stay empty until then.
    if (!m_bPracticeInfoLoaded) {
        kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
        if (client && CPracticesHelper::getPractices(client, &m_practiceInfo) == 0)
            m_bPracticeInfoLoaded = true;
    }
    if (!m_bPracticeInfoLoaded)
        return;
    for (CView* view : m_widget->views()) {
        if (!isClinicLogoView(view))
            continue;
        auto* view2D = qobject_cast<CView2D*>(view);
        // The logo is added without an entry in m_mapViewImages, so its view counts as having no
        // image and is passed over when tags are saved.
        if (!m_practiceInfo.imageLogo.isNull() && m_practiceInfo.preferredLogo != 0 && view2D)
            view2D->addImage(SImageFileInfo {view->dedicatedModality(), QString(), QString()},
                             kalvora::decodeBoundedPicture(m_practiceInfo.imageLogo, QStringLiteral("the practice logo"), m_pszLogComponent), CView2D::FitToTile);
    }
}

void CViewerAnalysisUICore::updateRecordsetImages()
{
    log(Logsink::Warning, QStringLiteral("updateRecordsetImages"));
    const CRecordset recordset = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
    const SRecordsetKey key = recordset.getRecordsetKey();
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    // Listeners are told even if there is nothing to load, so that whoever waits for the signal is
    // not left waiting.
    if (!key.isValid() || !data) {
        emit signalUpdateRecordsetImageComplete(false);
        return;
    }
    // The list is a copy. An update that arrives while a load waits for the server does not change
    // what this loop walks over.
    const QVector<CRecordsetImage> images = data->getRecordsetImages(key);
    const QString chartNo = data->getChartNo();
    // Tabs are locked for the whole loop, as its loads run event loops in which the user could
    // otherwise switch away.
    setTabBarEnabled(false);
    for (CRecordsetImage image : images) {
        // Only tiles reserved for a modality are filled here. Free tiles stay empty until the user
        // puts an image there.
        CView* view = m_widget->viewByDedicatedModality(image.getModality());
        if (!view || viewImage(view).getFileName() == image.getFileName())
            continue;
        // The tag's read waits for the server, where a layout change may delete the view.
        const QPointer<CView> guard(view);
        // Read under the chosen recordset's key before the load starts.
        image.getKVATag(key, false);
        if (!guard)
            continue;
        // Type 4 goes to a 3D view and needs its recordset key set first; everything else takes
        // the blocking 2D way.
        if (imageTypeFromString(image.getModality()) == 4) {
            image.setRecordsetKey(key);
            add3DPhotoToView(view, image);
        } else {
            addImageToView(view, image);
        }
        // The loads wait for the server: another patient or recordset chosen
        // meanwhile takes no more images of this one.
        if (!m_pRecordsetItem || m_pRecordsetItem->getSelectedRecordset().getRecordsetKey() != key
            || data != CCommonstore::getInstance().getRecordsetData() || data->getChartNo() != chartNo)
            break;
    }
    // Reached after a break as well, so the tabs are unlocked again. The signal then reports true
    // even though not every image was loaded.
    setTabBarEnabled(true);
    emit signalUpdateRecordsetImageComplete(true);
}

void CViewerAnalysisUICore::reloadRecordsets()
{
    if (m_pRecordsetItem)
        m_pRecordsetItem->updateRecordsetList();
}

void CViewerAnalysisUICore::setTabBarEnabled(bool bEnabled)
{
    // The tab bar belongs to the plug-in, which is expected to be this object's parent. With
    // another parent the call does nothing.
    if (auto* plugin = qobject_cast<APlugin*>(parent()))
        emit plugin->signalSetTabBarEnable(bEnabled);
}

void CViewerAnalysisUICore::saveModifiedTagFiles()
{
    if (m_pToolBar)
        m_pToolBar->clearCheckedButton();
    for (const auto& [view, guard] : guardedViews(viewsWithImages())) {
        // Copied before the signal, because a receiver may change the map while it saves.
        const SViewImage record = m_mapViewImages.value(view);
        // State 2 keeps out views still being loaded, whose tags are not complete. The guard test
        // comes first and also drops the record of a deleted view.
        if (!viewWentAway(guard, view, record.image) && record.state == 2 && !record.image.getFileName().isEmpty())
            emit signalSaveTagFile(view, record.image);
    }
}

void CViewerAnalysisUICore::fitToPage(CView* view)
{
    log(Logsink::Info, QStringLiteral("fit to page"));
    if (auto* view2D = qobject_cast<CView2D*>(view)) {
        view2D->fillModeChanged(true);
        view2D->transformImageToFit(QString());
    }
    // A 3D view has no camera reset in the view library yet.
}

// ---- overlays ----

namespace {

// Views that are not 2D have no such overlays, so they are passed over without a message.
void deleteOverlayTypes(CView* view, std::initializer_list<viewdeck::EOverlayType> types)
{
    auto* view2D = qobject_cast<CView2D*>(view);
    if (!view2D)
        return;
    for (viewdeck::EOverlayType type : types)
        view2D->deleteOverlays(type, QString());
}

// The name links slotImageInfo, which creates the box, with refreshPatientInfoText, which finds it
// again.
const QString kPatientInfoOverlay = QStringLiteral("PatientInfoOverlay");

} // namespace

void CViewerAnalysisUICore::deleteMeasurementOverlays(CView* view)
{
    log(Logsink::Info, QStringLiteral("delete measurement overlay"));
    deleteOverlayTypes(view, {viewdeck::OverlaySingleLength, viewdeck::OverlayMultiLength, viewdeck::OverlayAngle});
}

// The patient information box is of type OverlayTextInfo too, so this list covers it along with
// the annotations.
void CViewerAnalysisUICore::deleteAnnotationOverlays(CView* view)
{
    log(Logsink::Info, QStringLiteral("delete annotation overlay"));
    deleteOverlayTypes(view, {viewdeck::OverlayLine, viewdeck::OverlayRectangle, viewdeck::OverlayEllipse,
                              viewdeck::OverlayMemo, viewdeck::OverlayTextInfo});
}

void CViewerAnalysisUICore::deleteFreeDrawOverlays(CView* view)
{
    log(Logsink::Info, QStringLiteral("delete free draw overlay"));
    deleteOverlayTypes(view, {viewdeck::OverlayFreeDraw});
}

void CViewerAnalysisUICore::deleteAllOverlays(CView* view)
{
    log(Logsink::Info, QStringLiteral("delete all overlay"));
    deleteOverlayTypes(view, {viewdeck::OverlayAll});
}

void CViewerAnalysisUICore::slotImageInfo(bool bChecked)
{
    Q_UNUSED(bChecked)
    log(Logsink::Info, QStringLiteral("Show patient information"));
    auto* view = qobject_cast<CView2D*>(selectedView());
    if (!view)
        return;
    // The previous box is removed first, so repeated clicks do not stack several of them.
    view->deleteOverlaysInType(viewdeck::OverlayTextInfo, kPatientInfoOverlay, QString());
    SOverlayInfo info;
    info.type = viewdeck::OverlayTextInfo;
    info.strName = kPatientInfoOverlay;
    // A starting point only: resetPatientInfoPos below sets the position after the box has been
    // added.
    info.points = {QVector2D(100, 100)};
    info.style = makeReferenceLineStyle();
    info.texts = {getPatientInfoText(false, false)};
    view->addPreviewOverlay(info);
    view->resetPatientInfoPos(QString());
}

// Puts the current patient's text into a list of overlays while keeping the box's position and
// style. It stops at the first match, and a box with an empty text or several texts is left as it
// is.
void CViewerAnalysisUICore::refreshPatientInfoText(QVector<SOverlayInfo>& overlays) const
{
    for (SOverlayInfo& overlay : overlays) {
        if (overlay.type == viewdeck::OverlayTextInfo && overlay.strName == kPatientInfoOverlay
            && overlay.texts.size() == 1 && !overlay.texts.first().isEmpty()) {
            overlay.texts = {getPatientInfoText(false, false)};
            return;
        }
    }
}

void CViewerAnalysisUICore::resetAll(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotResetAll(%1)").arg(bChecked ? 1 : 0));
    // Any answer other than 1 leaves everything unchanged, including closing the box.
    if (showMessageBox(msg("WARNING"), msg("Are you sure you want to reset all of your works?"), 2, workspaceWidget(),
                       true, true)
        != 1)
        return;
    CView* view = selectedView();
    if (!view)
        return;
    // In analysis mode the work is left to the receivers of signalResetView; otherwise the image
    // edits are undone here. Fitting the picture to the page follows in both modes.
    if (m_bAnalysisMode)
        emit signalResetView();
    else
        resetImageEdits(view);
    fitToPage(view);
    emit signalResetAll();
    log(Logsink::Info, QStringLiteral("reset image item"));
    if (m_pImageItem)
        m_pImageItem->resetControls();
}

// ---- export and capture storage ----

void CViewerAnalysisUICore::exportImage(CView* view)
{
    if (imagesOfView(view).isEmpty())
        return;
    CImageExportDialog dialog(imagesOfView(view).toVector(), workspaceWidget());
    dialog.setOwner(m_pszLogComponent);
    execExportDialog(&dialog);
}

void CViewerAnalysisUICore::copyImageToClipboard(CView* view)
{
    CRecordsetImage image = viewImage(view);
    if (image.getFileName().isEmpty())
        return;
    // Done before the local file is read, and kept as the fallback for files Qt cannot read.
    const QImage decoded = image.getImage(false);
    QImage picture = readPictureFile(image.getLocalFileName());
    // A DICOM file is no Qt image: its decoded picture goes instead.
    if (picture.isNull())
        picture = decoded;
    if (picture.isNull())
        return;
    auto* data = new QMimeData;
    // The clipboard offers both forms: the picture for programs that paste images, the file for
    // those that paste files.
    data->setImageData(picture);
    data->setUrls({QUrl::fromLocalFile(image.getLocalFileName())});
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void CViewerAnalysisUICore::showFileInformation(CView* view)
{
    const CRecordsetImage image = viewImage(view);
    if (image.getFileName().isEmpty())
        return;
    CFileInformationDialog dialog(image, workspaceWidget());
    dialog.setOwner(m_pszLogComponent);
    dialog.exec();
}

void CViewerAnalysisUICore::sendImageByEmail(CView* view)
{
    QStringList files;
    for (const CRecordsetImage& image : imagesOfView(view))
        files << image.getLocalFileName();
    if (files.isEmpty())
        return;
    CEmailSendDialog dialog(workspaceWidget());
    dialog.setOwner(m_pszLogComponent);
    dialog.setAttachments(files);
    execExportDialog(&dialog);
}

void CViewerAnalysisUICore::auditExportWithOverlay(const QString& strImage, const QString& strTarget)
{
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    const QString chartNo = patients ? patients->getPatientInfo().getChartNo() : QString();
    // The three values go in with one arg() call. Chained calls would replace a "%2" contained in
    // a file name as if it were a placeholder.
    postAnalyticsEvent(2, QStringLiteral("Export image with overlay to local. ChartNo is %1. The image %2 is exported %3")
                              .arg(chartNo, strImage, strTarget));
}

// Asks for a target and writes the picture there. False means cancelled or failed; the user gets a
// message only for a failure, so callers need not show their own.
bool CViewerAnalysisUICore::saveExportedPicture(const QImage& picture, const QString& sourceFileName,
                                                const QString& proposedBaseName)
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    CLocalSettingData* local = settings ? settings->getLocalSettingData() : nullptr;
    const QString folder = getFileDialogStartFolder(local ? local->getLastImageImportdPath() : QString());
    const QString proposed = QDir::toNativeSeparators(folder + QLatin1Char('/') + proposedBaseName + QStringLiteral(".jpg"));
    const QString chosen = QFileDialog::getSaveFileName(workspaceWidget(), msg("Export File"), proposed,
                                                        QStringLiteral("JPEG (*.jpg);;PNG (*.png);;BMP (*.bmp)"),
                                                        nullptr, QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return false;
    const QFileInfo target(chosen);
    const QString suffix = target.suffix().toLower();
    // The suffix chosen by the user decides the format, in upper or lower case: "scan.PNG" is
    // written as PNG. Anything other than png or bmp, or no suffix at all, gives JPG.
    const char* format = suffix == QLatin1String("png") ? "PNG" : suffix == QLatin1String("bmp") ? "BMP" : "JPG";
    // The folder and the audit follow only a written file.
    if (!kalvora::CDurableFile::savePicture(picture, chosen, format)) {
        log(Logsink::Warning, QStringLiteral("Export with overlay: cannot write %1").arg(chosen));
        showMessageBox(msg("WARNING"), msg("The image could not be written to %1.").arg(chosen), 2, workspaceWidget());
        return false;
    }
    // The next export starts in this folder.
    if (local)
        local->setLastImageImportdPath(target.absolutePath());
    auditExportWithOverlay(sourceFileName, target.absoluteFilePath());
    return true;
}

// Stores a capture in the chosen recordset. With a view given, that view must have a recorded
// image; with null, one view with an image is enough.
void CViewerAnalysisUICore::uploadCaptureImageToServer(const QImage& image, CView* pView)
{
    // A view without a picture gives a blank capture: nothing is stored.
    const bool shown = pView ? m_mapViewImages.contains(pView) : !viewsWithImages().isEmpty();
    if (image.isNull() || !shown) {
        log(Logsink::Warning, QStringLiteral("uploadCaptureImageToServer : no image is shown"));
        showMessageBox(msg("WARNING"), msg("The capture was not stored: the view shows no image."), 2,
                       workspaceWidget());
        return;
    }
    // Without a recordset panel this is a default recordset.
    const CRecordset recordset = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
    if (recordset.getStage().isEmpty()) {
        log(Logsink::Warning, QStringLiteral("uploadCaptureImageToServer : recordset stage is empty"));
        // The user asked for the capture, so learns why nothing was stored.
        showMessageBox(msg("WARNING"), msg("The capture was not stored: the recordset has no stage."), 2,
                       workspaceWidget());
        return;
    }
    CCaptureHelper capture(workspaceWidget());
    capture.setOwner(m_pszLogComponent);
    capture.setRecordsetKey(recordset.getRecordsetKey());
    capture.saveCapture(image);
}

// ---- data changes ----

void CViewerAnalysisUICore::slotPatientChanged(QString strChartNo)
{
    // Emptying the views also drops their load numbers, so loads for the previous patient that
    // still wait for the server stop at their next check. No tag is saved here.
    Q_UNUSED(strChartNo)
    if (m_pRecordsetItem) {
        m_pRecordsetItem->setEnabled(true);
        m_pRecordsetItem->clearRecordsets();
    }
    m_imageFileInfo = SImageFileInfo();
    if (m_widget->layout())
        removeAllViewImages();
}

void CViewerAnalysisUICore::slotRecordsetListUpdated(QString strChartNo)
{
    Q_UNUSED(strChartNo)
    reloadRecordsets();
}

void CViewerAnalysisUICore::slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key)
{
    Q_UNUSED(strChartNo)
    Q_UNUSED(key)
    if (m_pRecordsetItem)
        m_pRecordsetItem->refreshImageList();
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    for (CView* view : m_widget->views()) {
        const CRecordsetImage image = viewImage(view);
        if (image.getFileName().isEmpty())
            continue;
        // Looked up under the image's own recordset key, not the one passed in, since a view may
        // show an image of another recordset. An empty result means the image is no longer listed,
        // and its view is emptied.
        if (data->getRecordsetImageByFileName(image.getKVATagKey(), image.getFileName()).getFileName().isEmpty())
            removeImageFromView(view);
    }
}

void CViewerAnalysisUICore::slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename)
{
    // The panel is brought up to date even for the ignored file name; only the views are left
    // alone in that case.
    if (m_pRecordsetItem)
        m_pRecordsetItem->onRecordsetImageListUpdated(strChartNo, key, strImageFilename);
    if (strImageFilename == m_strIgnoredImageFileName)
        return;
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    setTabBarEnabled(false);
    for (const auto& [view, guard] : guardedViews(m_widget->views())) {
        // Reloading one view may run an event loop in which a later one is deleted, so the guard
        // is tested in each round.
        if (!guard || viewImage(view).getFileName() != strImageFilename)
            continue;
        const CRecordsetImage image = data->getRecordsetImageByFileName(key, strImageFilename);
        // Emptied before the load so that prepareViewForImage finds no record and asks for no
        // save. Otherwise the tag of the outdated image would be saved in the middle of its own
        // update.
        removeImageFromView(view);
        loadImageIntoView(view, image);
    }
    setTabBarEnabled(true);
}

void CViewerAnalysisUICore::slotRecordsetSelectionChanged(bool bFromActive)
{
    if (!bFromActive && m_pRecordsetItem)
        m_pRecordsetItem->syncWithSelectedRecordset();
}

void CViewerAnalysisUICore::slotRecordsetSelected(int nIndex)
{
    // Every reader of the chosen visit's tags shares one download of each.
    const CTagFileManager::CReadRound round;
    log(Logsink::Warning, QStringLiteral("slotRecordsetSelected index %1").arg(nIndex));
    auto* sender = qobject_cast<QWidget*>(this->sender());
    // Keeps the user from choosing another recordset in the same control while the loads below run
    // event loops.
    if (sender)
        sender->setEnabled(false);
    // Index changes made during the update must not start this slot again from within itself.
    setRecordsetSelectionConnected(false);
    updateLayout(true);
    setRecordsetSelectionConnected(true);
    if (sender)
        sender->setEnabled(true);
}

void CViewerAnalysisUICore::slotRecordsetImageDoubleClicked(QListWidgetItem* pItem)
{
    // List items are not QObjects, so qobject_cast cannot be used. An item of another class is
    // ignored.
    auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(pItem);
    if (!item)
        return;
    CView* view = selectedView();
    if (!view)
        return;
    CRecordsetImage image = item->getRecordsetImage();
    if (isSameImage(view, image)) {
        log(Logsink::Info, QStringLiteral("Same Image already loaded"));
        return;
    }
    const int kind = imageTypeFromString(image.getModality());
    // A tile reserved for a modality is filled by the recordset, not by hand. Kinds 17 and 18 are
    // refused in every view.
    if (!view->dedicatedModality().isEmpty() || kind == 17 || kind == 18) {
        showMessageBox(msg("WARNING"), msg("Cannot load an image in this view."), 2, workspaceWidget());
        return;
    }
    const SRecordsetKey key = currentRecordsetKey();
    // The tag is fetched in a local event loop, where the view may be replaced.
    const QPointer<CView> guard(view);
    image.getKVATag(key, false);
    // If the view was replaced during the tag read, the one selected now takes the image.
    if (!guard)
        view = selectedView();
    if (!view)
        return;
    if (m_pRecordsetItem)
        m_pRecordsetItem->setEnabled(false);
    setTabBarEnabled(false);
    QPointer<CView> target;
    if (kind == 4) {
        // A view of the wrong type is exchanged for a 3D one; a suitable view is used as it is.
        // The 2D branch below does the same the other way round.
        target = qobject_cast<viewdeck::CView3D*>(view) ? view : m_widget->replaceSelectedView(viewdeck::ViewType3D);
        if (target) {
            image.setRecordsetKey(key);
            add3DPhotoToView(target, image);
        }
    } else {
        target = qobject_cast<CView2D*>(view) ? view : m_widget->replaceSelectedView(viewdeck::ViewType2D);
        if (target) {
            // In background mode this returns with the decode still running, so the panel and the
            // tabs are free again before the picture appears.
            loadImageIntoView(target, image);
            if (m_pToolBar)
                m_pToolBar->setEnabled(true);
        }
    }
    // The QPointer is null if the exchange gave no view or the view was deleted during the load;
    // no selection is reported then.
    if (target)
        emit signalSelectedViewChanged(target);
    setTabBarEnabled(true);
    if (m_pRecordsetItem)
        m_pRecordsetItem->setEnabled(true);
}

void CViewerAnalysisUICore::slotImportRecordset()
{
    log(Logsink::Info, QStringLiteral("image import"));
    for (CView* view : viewsWithImages()) {
        const CRecordsetImage image = viewImage(view);
        if (!image.getFileName().isEmpty())
            emit signalSaveTagFile(view, image);
    }
    CImageImportDialog dialog(workspaceWidget());
    dialog.setOwner(m_pszLogComponent);
    dialog.exec();
}

void CViewerAnalysisUICore::slotRequestImage(CView2D* pView, SImageFileInfo imageFileInfo)
{
    if (!pView)
        Logsink::GetInstance().Assert("pView", nullptr, Q_FUNC_INFO, __FILE__, __LINE__, QString());
    setTabBarEnabled(false);
    log(Logsink::Info, QStringLiteral("Request Image from QuickView"));
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    // Without recordset data, or for an unknown name, the image is a default one.
    const CRecordsetImage image =
        data ? data->getRecordsetImageByFileName(currentRecordsetKey(), imageFileInfo.strFileName) : CRecordsetImage();
    // As in slotRecordsetImageUpdated, the view is emptied first, so the load finds no record and
    // asks for no save. A null view is tolerated.
    removeImageFromView(pView);
    if (pView)
        loadImageIntoView(pView, image);
    setTabBarEnabled(true);
}

void CViewerAnalysisUICore::slotViewToBeChanged(CView* view)
{
    log(Logsink::Info, QStringLiteral("View to be changed from QuickView"));
    // An overlay still being drawn is given up before the save that prepareViewForImage asks for.
    if (CView* selected = selectedView())
        cancelOverlayCreation(selected);
    prepareViewForImage(view);
}

void CViewerAnalysisUICore::slotSelectedViewChanged(CView* view)
{
    // While the pointer dialog is open, a change of selection leaves the tools and the image panel
    // as they are.
    if (isPointerDialogVisible())
        return;
    if (m_pCaptureOverlay && m_pCaptureOverlay->isVisible())
        m_pCaptureOverlay->hide();
    // The capture tool for the selected window stays on, so it is started again for the newly
    // selected view.
    if (m_pToolBar && m_pToolBar->isButtonChecked(eBtnCaptureSelected))
        slotCaptureSelectedWindow(true);
    if (m_bAnalysisMode || !view || !view->title() || !m_pImageItemContainer || !m_pToolBar)
        return;
    if (m_pReferenceDialog && m_pReferenceDialog->isVisible())
        return;
    const bool logo = isClinicLogoView(view);
    // A clinic logo is not a patient image: its view gets neither image controls nor tools.
    // Selecting another view turns them on again.
    m_pImageItemContainer->setEnabled(!logo);
    m_pToolBar->setEnabled(!logo);
    if (logo)
        m_pToolBar->clearCheckedButton();
}

void CViewerAnalysisUICore::setControlsEnabled(bool bEnabled)
{
    // The casts give the four different pointer types one common type for the list. Parts of the
    // page that were not created are null and are skipped.
    for (QWidget* w : {static_cast<QWidget*>(m_pRecordsetItem), static_cast<QWidget*>(m_pImageItem),
                       static_cast<QWidget*>(m_pToolBar), static_cast<QWidget*>(m_pImageItemContainer)}) {
        if (w)
            w->setEnabled(bEnabled);
    }
}

void CViewerAnalysisUICore::slotPointerExit()
{
    setControlsEnabled(true);
    emit signalControlsEnable(true);
}

void CViewerAnalysisUICore::slotResetImageItem()
{
    log(Logsink::Info, QStringLiteral("reset image item"));
    if (m_pImageItem)
        m_pImageItem->resetControls();
}

// ---- shared helpers of the tools ----

void applyMeasurementSettings(viewdeck::CView2D* view)
{
    if (!view)
        return;
    // Without settings the view keeps the values it has.
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return;
    const CSharingSettingData* sharing = settings->getSharingSettingData();
    view->setDecimalPlaces(sharing->getTools()->getMeasurementPlaceOfDecimal());
    // The setting is a percentage and the view wants a factor: 100 gives 1.0 and 85 gives 0.85.
    view->setScaleFactor(static_cast<float>(sharing->getEnvironment()->getImageScale()) * 0.01f);
    view->setVisibleUnit(sharing->getTools()->isShowMeasurementUnit());
}

// Sets the style by overlay type: landmarks, and the guide lines and arcs. Any other type keeps
// the style it came with.
void applyTracingStyle(viewdeck::SOverlayInfo& overlay)
{
    switch (overlay.type) {
    case viewdeck::OverlayLandmark: {
        overlay.style = makeTracingLandmarkStyle();
        CSettingData* settings = CCommonstore::getInstance().getSettingData();
        // Names stay hidden unless the setting shows them while tracing.
        if (!settings || !settings->getSharingSettingData()->getAnalysis()->getTracingLandmarkNameOnOff()) {
            // A font size of 0 hides the name while the landmark itself stays visible. Missing
            // settings count as names switched off.
            for (viewdeck::SOverlayLabelStyle& label : overlay.style.labelStyles)
                label.fontSize = 0;
        }
        break;
    }
    case viewdeck::OverlaySimpleLine:
    case viewdeck::OverlaySimpleArc:
        overlay.style = makeGuideOverlayStyle();
        break;
    default:
        break;
    }
}

} // namespace kalvora
