/*
 * Runs the page of a simulation tab: its view widget, tool bar actions, captures, printing, data
 * loading and layout. Tool bar changes arrive in onToolBarItemChanged and go on to slots, most of
 * which act on the selected view and do nothing when it is missing or not 2D. The captures share
 * one overlay widget, whose signal leads to the grab and then to saveCaptureImage. Loading is
 * asynchronous: loadVtoData fills a pending list, the reports of the recordsets empty it, and a
 * timer bounds the wait. createViewWidget has to run before captures and layouts, which use the
 * widget unchecked.
 */
#include "csimulationuicore.h"

#include "ccapturehelper.h"
#include "chttpclient.h"
#include "ccaptureoverlaywidget.h"
#include "ccontrolitemimage.h"
#include "cfeaturesecurity.h"
#include "controller/cviewtitle.h"
#include "cplugin.h"
#include "cuifxworkspace.h"
#include "cviewdeckhelperobj.h"
#include "cwaits.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "stileinfo.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "view/cview.h"
#include "view/cview2d.h"
#include "vtostoimagefunctions.h"
#include "widget/cwidget.h"
#include "zezedor/cgetvtostocontrolpoints.h"
#include "zezedor/cgetvtostosettings.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

// Built once on first use; findRecordsetImage passes over images whose file name is in this list.
const QStringList& layerNames()
{
    static const QStringList names = {QStringLiteral("LAYER_CEPHALO_BACKGROUND"), QStringLiteral("LAYER_ORIGINAL_PHOTO"),
                                      QStringLiteral("LAYER_WAPPING_TARGET"),
                                      QStringLiteral("LAYER_CEPHALO_FOREGROUND")};
    return names;
}

} // namespace

CSimulationUICore::CSimulationUICore(QObject* plugin)
    : CUIFXPluginUICore(plugin)
{
    m_loadingTimer.setSingleShot(true);
    connect(&m_loadingTimer, &QTimer::timeout, this, [this] {
        if (m_vecPendingRecordsets.isEmpty())
            return;
        // A list that never reports must not keep the wait cursor or the tab's start.
        log(Logsink::Warning, QStringLiteral("loadVtoData : %1 recordset(s) did not report in time")
                                  .arg(m_vecPendingRecordsets.size()));
        // Emptied before finishing, so that a report arriving late finds no pending entry and
        // cannot finish the same load again.
        m_vecPendingRecordsets.clear();
        finishVtoDataLoading();
    });
}

void CSimulationUICore::createViewWidget()
{
    if (m_pViewWidget)
        return;
    // A Qt Quick widget with its own engine: made with the page, not with
    // the plug-in, so that a tab not shown yet costs the start-up nothing.
    m_pViewWidget = new viewdeck::CWidget;
    // The guard turns null when the widget is deleted elsewhere, for instance by its parent, which
    // the raw pointer would not show.
    m_viewWidgetGuard = m_pViewWidget;
    m_pViewWidget->setObjectName(QStringLiteral("ViewDeckWidget"));
    connect(m_pViewWidget, &viewdeck::CWidget::signalRubberbandRegionSelected, this,
            &CSimulationUICore::slotRubberbandRegionSelected);
}

CSimulationUICore::~CSimulationUICore()
{
    m_mapViewImages.clear();
    // A parent deletes its children itself, so only a widget that was never given one, or has lost
    // it, is deleted here.
    if (m_viewWidgetGuard && !m_viewWidgetGuard->parent())
        delete m_viewWidgetGuard.data();
}

void CSimulationUICore::log(Logsink::Level level, const QString& text) const
{
    Logsink::GetInstance().Log(m_pszLogComponent, level, text);
}

// Parent of the dialogs, the menu and the capture overlay. It changes from the view widget to the
// workspace once there is one, and is null while neither exists.
QWidget* CSimulationUICore::mainWidget() const
{
    if (m_pWorkspace)
        return m_pWorkspace;
    return m_pViewWidget;
}

// Null before the widget is made as well as without a selection. Callers pass the result straight
// to qobject_cast, which gives null for null and for a view of another kind.
viewdeck::CView* CSimulationUICore::selectedView() const
{
    viewdeck::CView* view = m_pViewWidget ? m_pViewWidget->selectedView() : nullptr;
    if (!view)
        log(Logsink::Debug, QStringLiteral("No selected view"));
    return view;
}

// ---- tool bar ----

void CSimulationUICore::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked)
{
    Q_UNUSED(nActionGroupId)
    if (bChecked && m_pToolBar) {
        // Runs on checking only. Unchecking goes straight to the switch, where the slot gets false
        // and turns its tool off. Panning and zoom are also set as the checked button, which
        // cancelViewTool asks for later.
        m_pToolBar->uncheckOtherToolBars(pToolBar, {nItemId});
        if (pToolBar)
            pToolBar->releaseItemsExcept({nItemId});
        if (nItemId == eBtnPanning || nItemId == eBtnZoom)
            m_pToolBar->setCheckedButton(nItemId);
    }
    switch (nItemId) {
    case eBtnPanning:
        log(Logsink::Info, QStringLiteral("Panning"));
        slotPanning(bChecked);
        break;
    case eBtnZoom:
        log(Logsink::Info, QStringLiteral("Zoom"));
        slotZooming(bChecked);
        break;
    case eBtnResetView:
        log(Logsink::Info, QStringLiteral("Reset View"));
        slotResetView(bChecked);
        break;
    case eBtnCaptureRegion:
        log(Logsink::Info, QStringLiteral("Capture Region"));
        slotCaptureRegion(bChecked);
        break;
    case eBtnCaptureViewFrame:
        log(Logsink::Info, QStringLiteral("Capture View Frame"));
        slotCaptureViewFrame(bChecked);
        break;
    case eBtnPrint:
        log(Logsink::Info, QStringLiteral("Print"));
        slotPrint(bChecked);
        break;
    case eBtnImageInfo:
        log(Logsink::Info, QStringLiteral("Image Info"));
        // The checked state is not looked at: each change of this item places the text anew at its
        // default position.
        slotImageInfo(QVector2D(0, 0), false);
        break;
    default:
        break;
    }
}

void CSimulationUICore::slotPanning(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotPanning(%1)").arg(bChecked ? 1 : 0));
    if (auto* view = qobject_cast<viewdeck::CView2D*>(selectedView()))
        view->setPanningEnabled(bChecked);
}

void CSimulationUICore::slotZooming(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotZooming(%1)").arg(bChecked ? 1 : 0));
    if (auto* view = qobject_cast<viewdeck::CView2D*>(selectedView()))
        view->setZoomingEnabled(bChecked);
}

void CSimulationUICore::slotResetView(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotResetView(%1)").arg(bChecked ? 1 : 0));
    viewdeck::CView* view = selectedView();
    // The view library's 3D view has no camera reset yet; a 3D view only gets the signal.
    fitViewImage(qobject_cast<viewdeck::CView2D*>(view));
    emit signalResetViewCompleted(bChecked);
}

// Null is accepted, and slotResetView relies on that for a 3D or missing view. The result is 0 in
// both cases.
int CSimulationUICore::fitViewImage(viewdeck::CView2D* view)
{
    if (!view)
        return 0;
    view->fillModeChanged(true);
    for (const QString& name : view->getImages())
        view->transformImageToFit(name);
    return 0;
}

void CSimulationUICore::cancelViewTool()
{
    if (!m_pToolBar)
        return;
    if (auto* view = qobject_cast<viewdeck::CView2D*>(selectedView())) {
        const int checked = m_pToolBar->getCheckedButton();
        if (checked == eBtnPanning || checked == eBtnZoom) {
            m_pToolBar->clearCheckedButton();
            view->setPanningEnabled(false);
        }
    }
    // Tested outside the block above, so a capture tool is released even when no 2D view is
    // selected.
    if (m_pToolBar->isButtonChecked(eBtnCaptureRegion) || m_pToolBar->isButtonChecked(eBtnCaptureViewFrame))
        m_pToolBar->uncheckAllToolBars();
}

void CSimulationUICore::slotMouseEventOnView(viewdeck::CView* view, viewdeck::SMouseEventData mouse)
{
    Q_UNUSED(view)
    if (mouse.eventType == 2 && mouse.button == 2)
        cancelViewTool();
}

// ---- captures ----

CCaptureOverlayWidget* CSimulationUICore::prepareCaptureOverlay()
{
    if (!m_pCaptureOverlay)
        m_pCaptureOverlay = new CCaptureOverlayWidget(mainWidget()); // its parent owns it
    // The overlay is reused, so the connections of the previous capture have to go; otherwise one
    // signalCapture would run the earlier handlers too. Callers therefore connect after this call,
    // each time.
    disconnect(m_pCaptureOverlay, nullptr, nullptr, nullptr);
    return m_pCaptureOverlay;
}

void CSimulationUICore::slotCaptureRegion(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotCaptureRegion(%1)").arg(bChecked ? 1 : 0));
    if (!bChecked && m_pCaptureOverlay) {
        m_pCaptureOverlay->hide();
        return;
    }
    if (!bChecked)
        return;
    CCaptureOverlayWidget* overlay = prepareCaptureOverlay();
    // The main widget may have changed since the overlay was made. A change of parent hides a
    // widget, so this has to come before showing it.
    overlay->setParent(mainWidget());
    overlay->setWithOverlay(true);
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this, overlay](bool bIsCaptureOverlay) {
        // The button is released before the grab, so the tool is already off when the capture is
        // stored.
        if (m_pToolBar)
            m_pToolBar->uncheckButton(eBtnCaptureRegion);
        slotDoCaptureRegion(overlay->getCaptureRect(), bIsCaptureOverlay);
    });
    connect(overlay, &CCaptureOverlayWidget::signalCancelCapture, this, [this] { cancelViewTool(); });
    overlay->showForRegion(m_pViewWidget->geometry());
}

void CSimulationUICore::slotCaptureViewFrame(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotCaptureViewFrame(%1)").arg(bChecked ? 1 : 0));
    if (!bChecked && m_pCaptureOverlay) {
        m_pCaptureOverlay->hide();
        return;
    }
    if (!bChecked)
        return;
    CCaptureOverlayWidget* overlay = prepareCaptureOverlay();
    overlay->setWithOverlay(false);
    // The flag of the signal is ignored: the frame is grabbed just as it is shown, overlays
    // included.
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this](bool) {
        if (m_pToolBar)
            m_pToolBar->uncheckButton(eBtnCaptureViewFrame);
        slotDoCaptureViewFrame();
    });
    connect(overlay, &CCaptureOverlayWidget::signalCancelCapture, this, [this] { cancelViewTool(); });
    overlay->showCentered(m_pViewWidget->geometry());
}

void CSimulationUICore::slotDoCaptureRegion(QRect cropRect, bool bIsCaptureOverlay)
{
    const bool analysis = m_pImageItem && m_pImageItem->isAnalysisChecked();
    QList<QPair<viewdeck::CView*, bool>> remembered;
    for (viewdeck::CView* view : m_pViewWidget->views()) {
        // The state is noted before it is changed, for each view, because the views may differ and
        // are put back one by one after the grab.
        remembered.append({view, view->getAllOverlayVisibleState()});
        view->setAllOverllayVisible(bIsCaptureOverlay);
        slotClickedAnalysis(bIsCaptureOverlay && analysis);
    }
    // Grabbed between the switch and the restoring, so the picture has the overlays as chosen.
    // Parts of cropRect outside the frame come out as blank pixels, since QImage::copy does not
    // clip.
    const QImage image = m_pViewWidget->grabFramebuffer().copy(cropRect);
    for (const auto& entry : qAsConst(remembered)) {
        entry.first->setAllOverllayVisible(entry.second);
        slotClickedAnalysis(analysis);
    }
    saveCaptureImage(image, nullptr);
}

void CSimulationUICore::slotDoCaptureViewFrame()
{
    log(Logsink::Info, QStringLiteral("slotDoCaptureViewFrame"));
    saveCaptureImage(m_pViewWidget->grabFramebuffer(), nullptr);
}

void CSimulationUICore::slotRubberbandRegionSelected(viewdeck::CView2D* pView2D, QRect rect)
{
    if (!pView2D)
        return;
    const float s = pView2D->scale(QString());
    // The rubber band is scaled to the size shown: at a scale of 0.5, (100, 40, 200, 80) becomes
    // (50, 20, 100, 40).
    QRect crop(int(std::lround(float(rect.x()) * s)), int(std::lround(float(rect.y()) * s)),
               int(std::lround(float(rect.width()) * s)), int(std::lround(float(rect.height()) * s)));
    int ox = 0;
    int oy = 0;
    if (Layout::Tile* tile = pView2D->layoutTile()) {
        const QRect host = m_pViewWidget->geometry();
        // The tile's place is a fraction of the widget: with x 0, a width of 1000 and a leftNorm
        // of 0.5, ox is 500.
        ox = int(float(host.x()) + float(host.width()) * tile->leftNorm());
        oy = int(float(host.y()) + float(host.height()) * tile->topNorm());
        const QSize image = pView2D->imageSize(QString());
        if (!pView2D->getSelectedImage().isEmpty() && image.isValid()) {
            const double width = std::lround(float(image.width()) * s);
            const double height = std::lround(float(image.height()) * s);
            // Allows for an image centred in its tile: one 1000 wide at a scale of 0.5 takes 500
            // of a tile 800 wide, so the region moves right by 150.
            crop.translate(int((tile->width() - width) * 0.5), int((tile->height() - height) * 0.5));
        }
    }
    const float b = pView2D->borderThickness();
    CCaptureOverlayWidget* overlay = prepareCaptureOverlay();
    overlay->hide();
    // The user may take a while to confirm, and the view can be gone by then; the slot called
    // below returns on null.
    QPointer<viewdeck::CView2D> target(pView2D);
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this, target, crop](bool bIsCaptureOverlay) {
        if (m_pToolBar)
            m_pToolBar->uncheckButton(eBtnCaptureRegion);
        slotDoCaptureSelectedWindow(target, crop, bIsCaptureOverlay);
    });
    overlay->setWithOverlay(true);
    // Only the rectangle shown gets the tile's offset and the border. The lambda keeps crop
    // relative to the view, which is what captureImage's picture needs.
    overlay->showCentered(QRect(int(float(crop.x() + ox) + b), int(float(crop.y() + oy) + b), crop.width(),
                                crop.height()));
}

void CSimulationUICore::slotDoCaptureSelectedWindow(viewdeck::CView2D* pView, QRect cropRect, bool bIsCaptureOverlay)
{
    if (m_pCaptureOverlay)
        m_pCaptureOverlay->hide();
    if (!pView)
        return;
    const QImage captured = pView->captureImage(
        bIsCaptureOverlay ? viewdeck::CView2D::CaptureWithOverlays : viewdeck::CView2D::CaptureImageOnly, 2.0f);
    // The picture was captured at a scale of 2, so the region is doubled too: (50, 20, 100, 40) is
    // cut out as (100, 40, 200, 80). Changing one factor means changing the other.
    const QImage image = captured.copy(QRect(int(std::lround(2.0 * cropRect.x())), int(std::lround(2.0 * cropRect.y())),
                                             cropRect.width() * 2, cropRect.height() * 2));
    saveCaptureImage(image, pView);
}

void CSimulationUICore::saveCaptureImage(const QImage& image, viewdeck::CView2D* view)
{
    Q_UNUSED(view) // the captured view does not change what is stored
    CCaptureHelper capture(mainWidget());
    capture.setOwner(m_pszLogComponent);
    capture.setRecordsetKey(m_currentRecordsetKey);
    // The capture's own image-list report must not reload this tab meanwhile.
    auto* plugin = qobject_cast<CPlugin*>(parent());
    if (plugin)
        disconnect(plugin, &CPlugin::signalRecordsetImageListUpdated, this,
                   &CSimulationUICore::slotRecordsetImageListUpdated);
    capture.saveCapture(image);
    // Without this the tab would miss the image list updates that follow the first capture.
    if (plugin)
        connect(plugin, &CPlugin::signalRecordsetImageListUpdated, this,
                &CSimulationUICore::slotRecordsetImageListUpdated);
}

// ---- print ----

QRect CSimulationUICore::paintPrintPreview(QPaintDevice* device, const QImage& image)
{
    Logsink::GetInstance().Log("VTOSTO", Logsink::Info, QStringLiteral("QPrintPreviewDialog::paintRequested"));
    // Tested before a painter is opened; the empty rectangle tells the caller that nothing was
    // painted.
    if (!device || image.isNull())
        return QRect();
    QPainter painter(device);
    const QRect viewport = painter.viewport();
    QSize size = image.size();
    size.scale(viewport.size(), Qt::KeepAspectRatio);
    // Keeps the proportions and starts at the top left: an image of 2000 x 1000 in a viewport of
    // 800 x 1000 is painted as 800 x 400.
    const QRect target(viewport.x(), viewport.y(), size.width(), size.height());
    painter.setViewport(target);
    // With the image's own rectangle as the window, drawing at 0, 0 is in image pixels and the
    // painter does the scaling.
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
    return target;
}

void CSimulationUICore::slotPrint(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotPrint(%1)").arg(bChecked ? 1 : 0));
    auto* view = qobject_cast<viewdeck::CView2D*>(selectedView());
    if (!view)
        return;
    CFeatureSecurity security(mainWidget());
    // The right to export is asked for before any picture is taken, so a refusal leaves the
    // earlier print image as it was.
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return;
    log(Logsink::Info, QStringLiteral("Print with overlay: %1").arg(view->getAllOverlayVisibleState() ? 1 : 0));
    bool anonymise = false;
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData()) {
        const auto* policy = settings->getSharingSettingData()->getPrivacyPolicy();
        // Both the policy as a whole and its print switch must be on; without settings the print
        // is not anonymised.
        anonymise = policy->isUsePrivacyPolicySetting() && policy->isUseAnonymizePrint();
    }
    CViewdeckHelperObj helper(mainWidget());
    m_printImage = helper.captureImage(view, viewdeck::CView2D::CaptureWithOverlays, CViewdeckHelperObj::kPaperScale, anonymise);
    if (m_printImage.isNull())
        return;
    QPrintPreviewDialog dialog(mainWidget());
    dialog.setObjectName(QStringLiteral("SimulationPrintPreview"));
    // The preview may ask for painting several times, for instance after a change of paper. The
    // lambda's own copy gives the same picture each time, whatever happens to the member.
    const QImage image = m_printImage;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [image](QPrinter* printer) { paintPrintPreview(printer, image); });
    log(Logsink::Info, QStringLiteral("Start printer dialog"));
    const int result = dialog.exec();
    log(Logsink::Info, QStringLiteral("Print dialog exit code: %1").arg(result));
}

// ---- patient information ----

void CSimulationUICore::slotImageInfo() { slotImageInfo(QVector2D(0, 0), false); }

void CSimulationUICore::slotImageInfo(QVector2D oldPos) { slotImageInfo(oldPos, false); }

void CSimulationUICore::slotImageInfo(QVector2D oldPos, bool bForceUseOldPos)
{
    log(Logsink::Info, QStringLiteral("slot image info"));
    auto* view = qobject_cast<viewdeck::CView2D*>(selectedView());
    if (!view)
        return;
    const QString name = QStringLiteral("PatientInfoOverlay");
    // Text overlays of a former call are removed from each image first, so calling again replaces
    // the patient text instead of adding a second one.
    for (const QString& image : view->getImages())
        view->deleteOverlaysInType(viewdeck::OverlayTextInfo, name, image);
    viewdeck::SOverlayInfo info;
    info.type = viewdeck::OverlayTextInfo;
    info.strName = name;
    info.points = {bForceUseOldPos ? oldPos : QVector2D(100, 100)};
    info.texts = {getPatientInfoText(false, false)};
    info.style = makeReferenceLineStyle();
    m_strPatientInfoImage = view->getSelectedImage();
    view->addPreviewOverlay(info);
    // A position that was not forced is only a starting value; it is reset once the overlay is in
    // the view.
    if (!bForceUseOldPos)
        view->resetPatientInfoPos(QString());
}

void CSimulationUICore::slotRequestOverlayContextMenu(viewdeck::CView2D* pView2D, viewdeck::SOverlayInfo overlayInfo,
                                                      QVector2D pos)
{
    if (!pView2D)
        Logsink::GetInstance().Assert("pView2D", nullptr, "kalvora::CSimulationUICore::slotRequestOverlayContextMenu",
                                      "common/ui/uicore/csimulationuicore", __LINE__,
                                      static_cast<const char*>(nullptr));
    log(Logsink::Info, QStringLiteral("Request Overlay Context Menu from QuickView"));
    // The null test is repeated here, so the code does not depend on the assertion ending the
    // call. Overlays other than text get no menu.
    if (!pView2D || overlayInfo.type != viewdeck::OverlayTextInfo)
        return;
    QMenu menu(mainWidget());
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* remove = menu.addAction(msg("Delete"));
    remove->setShortcut(QKeySequence());
    // menu.exec runs an event loop, during which the view may be deleted.
    QPointer<viewdeck::CView2D> view(pView2D);
    connect(remove, &QAction::triggered, this, [this, view] {
        log(Logsink::Info, QStringLiteral("deleteSelectedOverlay"));
        if (view)
            view->deleteSelectedOverlay();
    });
    // QMenu::exec takes global screen coordinates, so pos has to be given in these.
    menu.exec(QPoint(int(pos.x()), int(pos.y())));
}

// ---- simulation entries of the recordsets ----

void CSimulationUICore::loadVtoData()
{
    // A call that finds the lock taken is dropped, not queued. The lock covers the sending alone:
    // a load started while answers are still due replaces the pending list and restarts the timer.
    if (!m_loadingLock.tryLock(0))
        return;
    mainWidget()->setCursor(Qt::WaitCursor);
    log(Logsink::Info, QStringLiteral("loadVtoData"));
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    m_vecPendingRecordsets = data ? data->getRecordsets() : QVector<CRecordset>();
    if (!data || m_vecPendingRecordsets.isEmpty()) {
        // Nothing to wait for: the tab starts at once.
        m_loadingLock.unlock();
        finishVtoDataLoading();
        return;
    }
    m_loadingTimer.start(CWaits::request());
    // The loop runs over its own copy: a report that arrives while requests are still being sent
    // removes entries from the member. For the same reason the list is filled and the timer
    // started before the first request.
    const QVector<CRecordset> recordsets = m_vecPendingRecordsets;
    for (const CRecordset& recordset : recordsets)
        data->loadRecordsetVTOSTODataListFromServer(recordset.getRecordsetKey());
    m_loadingLock.unlock();
}

void CSimulationUICore::finishVtoDataLoading()
{
    // Stopped first, so that the time-out cannot end a load that is already complete.
    m_loadingTimer.stop();
    emit signalVTODataListLoadingCompleted();
    mainWidget()->unsetCursor();
}

void CSimulationUICore::slotRecordsetListUpdated(QString strChartNo)
{
    Q_UNUSED(strChartNo)
    loadVtoData();
}

void CSimulationUICore::slotRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey rsKey)
{
    Q_UNUSED(strChartNo)
    log(Logsink::Debug, QStringLiteral("slotVTODataListUpdated"));
    // Reports outside a load, or after its time-out, are ignored.
    if (m_vecPendingRecordsets.isEmpty())
        return;
    for (int i = 0; i < m_vecPendingRecordsets.size(); ++i) {
        const SRecordsetKey key = m_vecPendingRecordsets.at(i).getRecordsetKey();
        // Date and number together identify a recordset; a report for one that is not in the list
        // changes nothing.
        if (key.createdDate == rsKey.createdDate && key.number == rsKey.number) {
            m_vecPendingRecordsets.removeAt(i);
            if (m_vecPendingRecordsets.isEmpty())
                finishVtoDataLoading();
            // One report clears one entry. Leaving here also matters because removeAt shifted the
            // indices and the completion signal may have started a new load that refilled the
            // list.
            return;
        }
    }
}

void CSimulationUICore::slotClickedAnalysis(bool bChecked) { Q_UNUSED(bChecked) }

// ---- control points and soft-tissue ratios ----

namespace {

// Sends a settings request whose reply the core keeps; failures are logged
// under the request's name as the other tabs' loads log them.
template <class Request, class Log, class Take>
void sendSettingsRequest(CSimulationUICore* core, Request* request, const QString& name, const QString& sendFailure,
                         Log log, Take take)
{
    // On a failed send nothing is connected yet, so no signal would clean up and the request is
    // released here. The connections follow the send, so a signal emitted during send itself would
    // not be seen.
    if (request->send() != 0) {
        log(Logsink::Critical, sendFailure);
        request->deleteLater();
        return;
    }
    // With the core as receiver, Qt drops the connection when the core is destroyed, so the
    // lambdas do not run on a dead object.
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, core, [log, name](QNetworkReply::NetworkError error) {
        log(Logsink::Critical, QStringLiteral("%1 OnError : %2").arg(name).arg(int(error)));
    });
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, core, [log, take, name, request](bool bNoError) {
        // The taker has to copy what it needs, since the request is released right after it.
        if (bNoError)
            take(request);
        else
            log(Logsink::Warning,
                QStringLiteral("%1 : QNetworkReply::NetworkError (%2), Quellar Response Error Code (%3)")
                    .arg(name)
                    .arg(request->getNetworkError())
                    .arg(request->getErrorCode()));
        // Deferred, because this still runs inside a signal of the request.
        request->deleteLater();
    });
}

} // namespace

// Returns before the reply is there. The points are replaced only on success; a failure is logged
// and leaves the former ones in place.
void CSimulationUICore::loadControlPoints()
{
    sendSettingsRequest(
        this, new kpquellarclient::zezedor::CGetVTOSTOControlPoints(CCommonstore::getInstance().getHttpClient()),
        QStringLiteral("CGetVTOSTOControlPoints"), QStringLiteral("Failed to load control points."),
        [this](Logsink::Level level, const QString& text) { log(level, text); },
        [this](kpquellarclient::zezedor::CGetVTOSTOControlPoints* request) { m_vecControlPoints = request->controlPoints; });
}

// Works like loadControlPoints: the former settings stay until a reply without error brings new
// ones.
void CSimulationUICore::loadVtoStoSettings()
{
    log(Logsink::Info, QStringLiteral("load VTOSTO Settings"));
    sendSettingsRequest(
        this, new kpquellarclient::zezedor::CGetVTOSTOSettings(CCommonstore::getInstance().getHttpClient()),
        QStringLiteral("CGetVTOSTOSettings"), QStringLiteral("Failed to load VTOSTO settings."),
        [this](Logsink::Level level, const QString& text) { log(level, text); },
        [this](kpquellarclient::zezedor::CGetVTOSTOSettings* request) { m_vecVTOSTOSettings = request->settings; });
}

// ---- layout and views ----

void CSimulationUICore::setDefaultLayout()
{
    CLayoutInfo layout;
    // applyLayout ignores a layout without a name, so one has to be set. The single item covers
    // the whole area, as positions and sizes are fractions from 0 to 1.
    layout.setName(QStringLiteral("Default"));
    SLayoutItem item;
    item.setLeft(0.0f);
    item.setTop(0.0f);
    item.setWidth(1.0f);
    item.setHeight(1.0f);
    layout.appendItem(item);
    m_layoutInfo = layout;
    applyLayout();
}

void CSimulationUICore::applyLayout()
{
    if (m_layoutInfo.getName().isEmpty())
        return;
    QVector<viewdeck::STileInfo> tiles;
    for (int i = 0; i < m_layoutInfo.getItemCount(); ++i) {
        const SLayoutItem item = m_layoutInfo.getItemAt(i);
        tiles.append({item.getModality(), QRectF(item.getLeft(), item.getTop(), item.getWidth(), item.getHeight())});
    }
    // The widget does not own layouts: the previous one goes with the next.
    viewdeck::CLayout* previous = m_pViewWidget->layout();
    auto* layout = new viewdeck::CLayout;
    // The core owns the current layout through this, so the last one goes with the core.
    layout->setParent(this);
    layout->createLayoutModel(tiles);
    m_pViewWidget->setLayout(layout);
    m_pViewWidget->createViewsByLayout();
    // The views have just been made anew, so entries kept under the former views would no longer
    // be found.
    m_mapViewImages.clear();
    // Deleted last, once the widget no longer uses it; on the first call there is none and
    // deleting null does nothing.
    delete previous;
}

QSharedPointer<CTagInfo> CSimulationUICore::getImageTag(viewdeck::CView* view, CRecordset recordset,
                                                         CRecordsetImage image)
{
    QSharedPointer<CTagInfo> tag = image.getKVATag(recordset.getRecordsetKey(), false);
    // Only an image with a tag is noted. An entry is added, not replaced, so one view can hold
    // several images, or the same one twice.
    if (tag)
        m_mapViewImages.insert(view, image);
    return tag;
}

CRecordsetImage CSimulationUICore::findRecordsetImage(viewdeck::CView* view, const QString& modality) const
{
    // QMultiMap hands out the newest value first; the order of insertion counts here.
    QList<CRecordsetImage> images = m_mapViewImages.values(view);
    std::reverse(images.begin(), images.end());
    for (const CRecordsetImage& image : qAsConst(images)) {
        // The earliest noted image of the modality wins and the layer images are skipped. Without
        // a match the caller gets a default-made image.
        if (!layerNames().contains(image.getFileName()) && image.getModality() == modality)
            return image;
    }
    return CRecordsetImage();
}

void CSimulationUICore::loadImageToView(viewdeck::CView* view, CRecordsetImage image)
{
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!view2D || image.getFileName().isEmpty())
        return;
    const QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    // Without a tag the view is left as it is.
    if (tag)
        applyImageEdit(view2D, tag->getImageInitial(), image.getFileName(), false);
}

void CSimulationUICore::clearView()
{
    if (auto* view = qobject_cast<viewdeck::CView2D*>(selectedView())) {
        makeInfoTextStyle(view, 1);
        view->setInfoText(viewdeck::CView::InfoTopRight, QString());
        view->setInfoVisible(viewdeck::CView::InfoTopRight, false);
        view->removeAllImage();
        if (viewdeck::CViewTitle* title = view->title()) {
            title->setText(QString());
            view->setTitle(title);
        }
    }
    // Both maps are emptied as a whole, for the other views too, and even when no 2D view is
    // selected.
    m_mapViewImages.clear();
    m_mapImageSize.clear();
}

} // namespace kalvora
