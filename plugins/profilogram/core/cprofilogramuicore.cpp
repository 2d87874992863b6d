/*
 * Builds the profilogram tab and turns events into redraws. An image added to the view is analysed
 * and, if its landmarks suffice, drawn at once, while a change of option goes straight to the
 * redraw. The normal data is requested while the page is built and arrives later through a signal.
 * Activation, deactivation and patient changes can come before the page exists, so those paths
 * test the widget pointers first.
 */
#include "cprofilogramuicore.h"

#include "ccontrolitemimage.h"
#include "ccontrolitemprofilogram.h"
#include "ccontrolitemrecordset.h"
#include "chttpclient.h"
#include "controller/cviewcontroller2d.h"
#include "cshortcut.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "patient/cpatientdata.h"
#include "translation.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"
#include "zezedor/cgetprofilogramnormaldata.h"

namespace kalvora {

namespace {

// slotClickedXray looks up the recordset image by this modality to learn which file's opacity to
// switch.
const QString kModality = QStringLiteral("Cephalo_Lateral");

} // namespace

// The six age classes lie two years apart, from 8.5 to 18.5. The first equals the value
// ageClassValue gives a recordset without a stage.
CProfilogramUICore::CProfilogramUICore(QObject* plugin)
    : CSimulationUICore(plugin)
    , m_vecAgeClasses({8.5, 10.5, 12.5, 14.5, 16.5, 18.5})
{
    m_pszLogComponent = "Profilogram";
}

CProfilogramUICore::~CProfilogramUICore() = default;

const QStringList& CProfilogramUICore::profilogramLandmarks()
{
    // Built once, on the first call, and handed out by reference, so callers share one list of
    // twelve names.
    static const QStringList names = {
        QStringLiteral("Sella"),           QStringLiteral("Nasion"),           QStringLiteral("Orbitale"),
        QStringLiteral("Anterior Nasal Spine"), QStringLiteral("A-Point"),     QStringLiteral("Maxilla 1 crown"),
        QStringLiteral("Mandible 1 crown"), QStringLiteral("B-Point"),         QStringLiteral("Pogonion"),
        QStringLiteral("Menton"),          QStringLiteral("Constructed Gonion"), QStringLiteral("Articulare")};
    return names;
}

// Gives null both when no view is selected and when the selected one is not a 2D view, so callers
// must test the result.
viewdeck::CView2D* CProfilogramUICore::selectedView2D() const
{
    return qobject_cast<viewdeck::CView2D*>(selectedView());
}

// ---- the tab page ----

CUIFXTabPage* CProfilogramUICore::createTabPage()
{
    // Must come first: the workspace, the layout and the signal connections below all use
    // m_pViewWidget.
    createViewWidget();
    m_pTabPage = new CUIFXTabPage(nullptr);
    auto* panel = new CUIFXControlPanel(m_pTabPage);
    panel->addItem(createRecordsetItem());
    panel->addItem(createProfilogramOptionItem());
    panel->addItem(createImageItem());
    panel->addStretch();
    m_pTabPage->setControlPanel(panel);

    m_pToolBar = new CSimulationToolBar(this, m_pTabPage, 0x0FFFFFFF);
    m_pToolBar->initialize(this, 0x0FFFFFFF);
    // The tool bar is hidden but still belongs to the page; Escape and onDeactivate uncheck its
    // tools.
    m_pToolBar->hideToolBar();
    m_pTabPage->setToolBar(m_pToolBar);

    m_pWorkspace = new CUIFXWorkspace(nullptr);
    m_pWorkspace->setWidget(m_pViewWidget);
    // No side panel: the view takes the whole workspace.
    m_pWorkspace->setControlPanelVisible(false);
    m_pTabPage->setWorkspace(m_pWorkspace);

    // The layout has to be set before the views are touched, because selection and controllers are
    // reached through each view's layout tile. value(0) gives null for an empty list, so a layout
    // without views selects nothing.
    setDefaultLayout();
    // The one view of the tab is the selected one.
    if (viewdeck::CView* view = m_pViewWidget->views().value(0))
        if (Layout::Tile* tile = view->layoutTile())
            tile->setSelected(true);
    for (viewdeck::CView* view : m_pViewWidget->views()) {
        if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view)) {
            if (auto* controller = qobject_cast<viewdeck::CViewController2D*>(view2D->layoutTile()->controller())) {
                controller->setShortcutBrightnessEnabled(false);
                controller->setShortcutContrastEnabled(false);
            }
        }
    }

    connect(this, &CSimulationUICore::signalAddImageToView, this, &CProfilogramUICore::slotAddImageToView);
    // Queued, so the image is fitted from the event loop after the resize handling has returned,
    // not in the middle of it.
    connect(m_pTabPage, &CUIFXTabPage::signalResizeTabPage, this, &CProfilogramUICore::slotResizeTabpage, Qt::QueuedConnection);
    connect(m_pViewWidget, &viewdeck::CWidget::signalMouseEventOnView, this, &CSimulationUICore::slotMouseEventOnView);
    connect(m_pViewWidget, &viewdeck::CWidget::signalRequestOverlayContextMenu, this,
            &CSimulationUICore::slotRequestOverlayContextMenu);
    requestNormalData();
    auto* shortcut = new CShortcut(m_pTabPage);
    connect(shortcut, &CShortcut::signalShotcutActivated, this, &CProfilogramUICore::slotHandleShortCut);
    return m_pTabPage;
}

CUIFXControlPanelitemContainer* CProfilogramUICore::createRecordsetItem()
{
    auto* box = new CUIFXControlPanelitemContainer(msg("RECORDSET"), 1, nullptr);
    box->setObjectName(QStringLiteral("RecordsetItemContainer"));
    m_pRecordsetItem = new CControlitemRecordset(nullptr, 0);
    m_pRecordsetItem->setThumbnailAreaVisible(false);
    m_pRecordsetItem->setImportButtonVisible(false);
    connect(m_pRecordsetItem, &CControlitemRecordset::signalRecordsetSelected, this,
            &CProfilogramUICore::slotRecordsetSelected);
    box->addItem(m_pRecordsetItem);
    return box;
}

CUIFXControlPanelitemContainer* CProfilogramUICore::createProfilogramOptionItem()
{
    auto* box = new CUIFXControlPanelitemContainer(msg("PROFILOGRAM OPTION"), 1, nullptr);
    box->setObjectName(QStringLiteral("ProfilogramItemContainer"));
    m_pOptionsItem = new CControlitemProfilogram(nullptr);
    using Item = CControlitemProfilogram;
    // The list deduces one element type, so all eight signals must have the same signature; one
    // with other parameters has to be connected separately. slotUpdate takes no arguments and
    // reads none from the signal.
    for (auto signal : {&Item::signalNasion, &Item::signalSella, &Item::signalFHLine, &Item::signalSNLine,
                        &Item::signalMale, &Item::signalFemale, &Item::signalCurrentAge, &Item::signalAllAge})
        connect(m_pOptionsItem, signal, this, &CProfilogramUICore::slotUpdate);
    box->addItem(m_pOptionsItem);
    // Has to follow the creation of m_pOptionsItem, since it returns without effect while that
    // pointer is null.
    updateGenderFromPatient();
    return box;
}

CUIFXControlPanelitemContainer* CProfilogramUICore::createImageItem()
{
    auto* box = new CUIFXControlPanelitemContainer(msg("IMAGE"), 1, nullptr);
    box->setObjectName(QStringLiteral("ImageItemContainer"));
    // The lines below use m_pImageItem, so the item must be registered through this call before
    // them.
    setImageItem(new CControlitemImage(box));
    box->addItem(m_pImageItem);
    m_pImageItem->setProfilogramMode();
    // Checked before the signal is connected, so setting the initial state does not run
    // slotClickedXray.
    m_pImageItem->setXrayChecked(true);
    connect(m_pImageItem, &CControlitemImage::signalClickedXray, this,
            &CProfilogramUICore::slotClickedXray);
    return box;
}

// ---- normal data of the server ----

void CProfilogramUICore::requestNormalData()
{
    // The request has no owner but this method. If sending fails, no handler is connected yet and
    // it is released right here; otherwise the signalFinished handler releases it.
    auto* request = new kpquellarclient::zezedor::CGetProfilogramNormalData(CCommonstore::getInstance().getHttpClient());
    if (request->send() != 0) {
        log(Logsink::Critical, QStringLiteral("Failed to load Profilogram normal data."));
        request->deleteLater();
        return;
    }
    // The error is passed on as its number, so a HostNotFoundError is logged as 3. This handler
    // only logs and does not release the request.
    connect(request, &kpquellarclient::CApiBase::signalError, this,
            [this](QNetworkReply::NetworkError error) { onNormalDataError(int(error)); });
    // On failure m_vecNormalData keeps what it held before. The request is released with
    // deleteLater because this handler runs inside the request's own signal, where a plain delete
    // would destroy the sender while it is still emitting.
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, [this, request](bool bNoError) {
        if (bNoError)
            m_vecNormalData = request->getNormalData();
        else
            log(Logsink::Warning,
                QStringLiteral("CGetProfilogramNormalData : QNetworkReply::NetworkError (%1), Quellar Response Error "
                               "Code (%2)")
                    .arg(request->getNetworkError())
                    .arg(request->getErrorCode()));
        request->deleteLater();
    });
}

void CProfilogramUICore::onNormalDataError(int code)
{
    log(Logsink::Critical, QStringLiteral("CGetProfilogramNormalData OnError : %1").arg(code));
}

// ---- activation ----

void CProfilogramUICore::onActivate()
{
    // Stays true through the race message, the list refresh and the image reload. An early return
    // added to this method must reset it, or later events would still count as part of an
    // activation.
    m_bActivating = true;
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    const CPatientInfo patient = patients ? patients->getPatientInfo() : CPatientInfo();
    // An empty chart number means no patient. A missing patient store gives a default
    // CPatientInfo, which is meant to take the same path.
    const bool hasPatient = !patient.getChartNo().isEmpty();
    if (m_pTabPage)
        m_pTabPage->setEnabled(hasPatient);
    // A missing race only warns, and activation goes on. Without a patient the recordset data is
    // emptied, which has to happen before updateRecordsetList below so that the list is refreshed
    // after the clearing.
    if (hasPatient) {
        if (patient.getRace().isEmpty())
            showMessageBox(msg("WARNING"),
                           msg("No race has been set for the selected patient. Race-related function may not work "
                               "properly."),
                           2, mainWidget());
    } else if (CRecordsetData* data = CCommonstore::getInstance().getRecordsetData()) {
        data->clear();
    }
    if (m_pRecordsetItem)
        m_pRecordsetItem->updateRecordsetList();
    reloadShownImage();
    m_bActivating = false;
}

void CProfilogramUICore::onDeactivate()
{
    if (m_pToolBar)
        m_pToolBar->uncheckAllToolBars();
    savePatientInfoOverlay();
}

void CProfilogramUICore::updateGenderFromPatient()
{
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    if (!patients || !m_pOptionsItem)
        return;
    const CPatientInfo patient = patients->getPatientInfo();
    // Without a patient the options keep the gender they last had.
    if (!patient.getChartNo().isEmpty())
        m_pOptionsItem->setGenderFromPatient(patient.getGender());
}

// ---- slots ----

void CProfilogramUICore::slotRecordsetSelectionChanged(bool bFromActive)
{
    // During activation nothing is done here, as onActivate refreshes the recordset list itself.
    if (!bFromActive && m_pRecordsetItem)
        m_pRecordsetItem->syncWithSelectedRecordset();
}

void CProfilogramUICore::slotUpdate()
{
    log(Logsink::Info, QStringLiteral("Refresh Profilogram"));
    // No landmark check is made here; slotAddImageToView disables the options when the landmarks
    // are not all found.
    refreshProfilogram();
}

void CProfilogramUICore::slotAddImageToView(viewdeck::CView* view, QString modality)
{
    // The analysis runs before the landmark check, which is to judge the new image and not the
    // previous one. If the check fails, the options are disabled and nothing is redrawn.
    setupImageAnalysis(view, modality);
    const bool found = hasProfilogramLandmarks();
    if (m_pOptionsItem)
        m_pOptionsItem->setEnabled(found);
    if (found)
        refreshProfilogram();
}

void CProfilogramUICore::slotResizeTabpage()
{
    if (viewdeck::CView2D* view = selectedView2D())
        view->transformImageToFit(QString());
}

void CProfilogramUICore::slotClickedXray(bool bChecked)
{
    // The image is hidden through its opacity, 1 or 0, and stays loaded, so checking the box again
    // needs no reload. The file name limits the change to that one image.
    if (viewdeck::CView2D* view = selectedView2D())
        view->setOpacity(bChecked ? 1.0f : 0.0f, findRecordsetImage(view, kModality).getFileName());
}

void CProfilogramUICore::slotHandleShortCut(const QKeySequence& key)
{
    log(Logsink::Info, QStringLiteral("slotHandleShortCut: %1").arg(key.toString(QKeySequence::PortableText)));
    // Key sequences match only when equal, modifiers included, so Ctrl+Space does not toggle the
    // overlays.
    if (key == QKeySequence(Qt::Key_Escape)) {
        if (m_pToolBar)
            m_pToolBar->uncheckAllToolBars();
    } else if (key == QKeySequence(Qt::Key_Space)) {
        // Uses selectedView, not selectedView2D, so the toggle works on a view of any kind.
        if (viewdeck::CView* view = selectedView())
            view->toggleAllOverllayVisible();
    }
}

} // namespace kalvora
