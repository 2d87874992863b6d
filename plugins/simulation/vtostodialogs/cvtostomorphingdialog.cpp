/*
 * Plays the change from the original to the simulated profile, as a warped photograph in 2D and as
 * a face model in 3D, and exports either as a video. The first show builds one view per mode and
 * queues the 2D preparation, which warps the photograph and ties a morpher to the movie bar. A
 * switch to 3D has a photo modifier create the target mesh. A 2D export hands the morpher to the
 * export helper, while a 3D export first has the view write numbered pictures, which the helper
 * encodes once the view reports its end.
 */
#include "cvtostomorphingdialog.h"

#include "c3dphotomodifier.h"
#include "cdialogviewtools.h"
#include "cmoviecontrolbar.h"
#include "cuiprogressdialog.h"
#include "controller/cviewtitle.h"
#include "cuifxmessagedialog.h"
#include "cvideoexporthelper.h"
#include "freedmemory.h"
#include "cvtostomorpher.h"
#include "cvtostorenderer.h"
#include "folders/appfolders.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "security/cfeaturesecurity.h"
#include "settings/csettingdata.h"
#include "translation/translation.h"
#include "userfolders.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "vtostodialogsupport.h"
#include "widget/cwidget.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

using kalvora::CVtoStoRenderer;
namespace support = kalvora::vtostodialog;

namespace {

using kalvora::msg;

kalvora::CLocalSettingData* localSettings()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData() : nullptr;
}

void setViewTitle(viewdeck::CView* view, const QString& text)
{
    if (view && view->title())
        view->title()->setText(text);
}

} // namespace

CVtoStoMorphingDialog::CVtoStoMorphingDialog(int nToolBarFlag, QWidget* parent)
    : CUIFXDialogBase(parent)
{
    // Registers the pointer type under its unqualified name too, so that queued connections whose
    // signal signature spells it that way can copy the argument.
    qRegisterMetaType<viewdeck::CView3D*>("CView3D*");
    const support::SFrame frame = support::buildFrame(this, QStringLiteral("CMorphingDialog"), msg("MORPHING"),
                                                      QStringLiteral("Morphing"), 1);
    m_pRadio2D = frame.dimension.radio2D;
    m_pRadio3D = frame.dimension.radio3D;
    m_pToolBar = support::addToolBar<CMorphingToolBar>(this, frame.toolBarArea, nToolBarFlag);

    m_pWidget2D = new viewdeck::CWidget();
    m_pWidget3D = new viewdeck::CWidget();
    m_pViewTools = support::addViewTools(this, m_pWidget2D, m_pToolBar);

    m_pRadio2D->setChecked(true);
    support::buildPages(frame.viewArea, m_pWidget2D, m_pWidget3D, m_pPage2D, m_pPage3D, [this](QWidget* page2D) {
        // The bar is a child of the 2D page and so disappears with it in 3D. It has to exist
        // before prepare2DMorphing, which sets its range and connects it.
        m_pMovieBar = new CMovieControlBar(page2D);
        return m_pMovieBar;
    });
}

// The morpher, the export helper and the progress dialog are also children of this dialog.
// Deleting them here takes them off the child list, so they are not deleted twice, and ends their
// work while the dialog's members still exist.
CVtoStoMorphingDialog::~CVtoStoMorphingDialog()
{
    m_pViewTools->endPointer();
    delete m_pMorpher;
    delete m_pModifier; // cancels and waits for a running export
    delete m_pExportHelper; // its destructor ends a running encode
    delete m_pProgress3D;
    // The morph frames and both views' scenes.
    kalvora::returnFreedMemoryLater();
}

void CVtoStoMorphingDialog::log(int level, const QString& text) const
{
    Logsink::GetInstance().Log(m_pComponent, Logsink::Level(level), text);
}

// The pointer is stored as it is, so the text has to live as long as the dialog. Null selects
// "VTOSTO".
void CVtoStoMorphingDialog::setComponentName(const char* component)
{
    m_pComponent = component ? component : "VTOSTO";
    setOwner(m_pComponent);
    m_pViewTools->setOwner(m_pComponent);
}

void CVtoStoMorphingDialog::setRecordsetData(const kalvora::CRecordset& recordset,
                                             const kalvora::CRecordsetVTOSTO& entry)
{
    m_recordset = recordset;
    m_entry = entry;
    m_title = support::entryTitle(entry, recordset.toString(0));
    m_pViewTools->setRecordsetKey(recordset.getRecordsetKey());
}

void CVtoStoMorphingDialog::setWarpingHistory(const QVector<SWarpingHistoryItem>& history)
{
    if (!m_history.isSharedWith(history))
        m_history = history;
}

viewdeck::CView2D* CVtoStoMorphingDialog::selectedView2D() const
{
    return qobject_cast<viewdeck::CView2D*>(m_pWidget2D->selectedView());
}

viewdeck::CWidget* CVtoStoMorphingDialog::currentWidget() const
{
    return m_pRadio3D->isChecked() ? m_pWidget3D : m_pWidget2D;
}

void CVtoStoMorphingDialog::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId,
                                                 bool bChecked)
{
    Q_UNUSED(pToolBar)
    Q_UNUSED(nActionGroupId)
    switch (nItemId) {
    case eBtnPanning: slotPanning(bChecked); break;
    case eBtnZoom: slotZooming(bChecked); break;
    case eBtnCaptureViewFrame: slotCaptureViewFrame(bChecked); break;
    case eBtnExportToVideo: slotExportToVideo(); break;
    case eBtnPointer: slotPointer(bChecked); break;
    default: break;
    }
}

void CVtoStoMorphingDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    // Later shows keep the views, the playback position and the connections; preparing again would
    // connect the radio buttons and the morphing signal twice.
    if (m_bPrepared || !m_pRadio2D->isChecked())
        return;
    m_bPrepared = true;
    m_layout2D.reset(new viewdeck::CLayout());
    m_layout2D->createLayoutModel({viewdeck::STileInfo {QString(), QRectF(0, 0, 1, 1)}});
    m_pWidget2D->setLayout(m_layout2D.get());
    m_pWidget2D->createViewsByLayout();
    m_layout3D.reset(new viewdeck::CLayout());
    m_layout3D->createLayoutModel({viewdeck::STileInfo {QStringLiteral("Photo_3D"), QRectF(0, 0, 1, 1)}});
    m_pWidget3D->setLayout(m_layout3D.get());
    m_pWidget3D->createViewsByLayout();
    setViewTitle(m_pWidget3D->selectedView(), m_title);
    connect(m_pRadio2D, &QRadioButton::clicked, this, &CVtoStoMorphingDialog::slotRadio2DClicked);
    connect(m_pRadio3D, &QRadioButton::clicked, this, &CVtoStoMorphingDialog::slotRadio3DClicked);
    connect(m_pWidget3D, &viewdeck::CWidget::signalMorphingRunningChanged, this,
            &CVtoStoMorphingDialog::slotMorphingRunningChanged);
    // The views take their scene once the window shows.
    QTimer::singleShot(0, this, [this] { prepare2DMorphing(); });
}

void CVtoStoMorphingDialog::resizeEvent(QResizeEvent* event)
{
    CUIFXDialogBase::resizeEvent(event);
    log(Logsink::Debug, QStringLiteral("resizeEvent"));
    viewdeck::CView2D* view = selectedView2D();
    if (m_pRadio2D->isChecked() && view && !view->getSelectedImage().isEmpty())
        fitImages();
}

// Stacks three layers in one view: the untouched photograph, the copy to be warped and the
// transparent cephalogram. The order matters: fit the pictures, rebuild the movement, warp, and
// only then create the morpher from the finished movement. When decoding fails, m_pMorpher stays
// null, which the export slots test for.
bool CVtoStoMorphingDialog::prepare2DMorphing()
{
    viewdeck::CView2D* view = selectedView2D();
    kalvora::CRecordsetImage ceph = support::recordsetImage(m_recordset, support::eKindCephaloLateral);
    kalvora::CRecordsetImage photo = support::recordsetImage(m_recordset, support::eKindPhotoLateral);
    QImage cephPixels;
    QImage photoPixels;
    if (!support::decodeImages(view, ceph, photo, cephPixels, photoPixels, this, m_pComponent))
        return false;
    const kalvora::SRecordsetKey key = m_recordset.getRecordsetKey();
    support::addLayer(view, CVtoStoRenderer::kOriginalPhotoImage, QStringLiteral("Photo_Lateral"), photo, photoPixels,
                      key);
    support::addLayer(view, CVtoStoRenderer::kWarpTargetImage, QStringLiteral("Photo_Lateral"), photo, photoPixels,
                      key);
    support::addLayer(view, CVtoStoRenderer::kForegroundImage, QStringLiteral("Cephalo_Lateral"), ceph, cephPixels,
                      key);
    view->setOpacity(0.0f, CVtoStoRenderer::kForegroundImage);

    // The warp key points are mapped from the cephalogram to the photograph as they lie now.
    fitImages();
    support::rebuildMovement(m_movement, m_original, m_history);
    m_warpedPhoto = support::warpAndSavePhoto(view, m_movement, photo);
    if (m_warpedPhoto.isEmpty())
        log(Logsink::Warning, QStringLiteral("Failed to save the warped photo: %1").arg(support::warpedPhotoPath(photo)));
    setViewTitle(view, m_title);
    view->setShortcutPanEnabled(false);
    view->setShortcutZoomEnabled(false);

    m_pMorpher = new kalvora::CVtoStoMorpher(view, m_original, m_movement, m_history, this);
    // Brought to its stopped state before the signals are connected, so the movie bar hears
    // nothing of this first stop.
    m_pMorpher->slotStop();
    m_pMovieBar->setRange(m_pMorpher->totalFrames());
    connect(m_pMovieBar, &CMovieControlBar::signalPlay, m_pMorpher, &kalvora::CVtoStoMorpher::slotPlay);
    connect(m_pMovieBar, &CMovieControlBar::signalPause, m_pMorpher, &kalvora::CVtoStoMorpher::slotPause);
    connect(m_pMovieBar, &CMovieControlBar::signalStop, m_pMorpher, &kalvora::CVtoStoMorpher::slotStop);
    connect(m_pMovieBar, &CMovieControlBar::signalRewind, m_pMorpher, &kalvora::CVtoStoMorpher::slotRewind);
    connect(m_pMovieBar, &CMovieControlBar::signalFastForward, m_pMorpher,
            &kalvora::CVtoStoMorpher::slotFastForward);
    connect(m_pMovieBar, &CMovieControlBar::signalSearch, m_pMorpher, &kalvora::CVtoStoMorpher::slotSearch);
    connect(m_pMovieBar, &CMovieControlBar::signalSetRepeat, m_pMorpher, &kalvora::CVtoStoMorpher::slotSetRepeat);
    connect(m_pMorpher, &kalvora::CVtoStoMorpher::signalOffsetMoved, m_pMovieBar, &CMovieControlBar::slotOffsetMoved);
    connect(m_pMorpher, &kalvora::CVtoStoMorpher::signalStopPlaying, m_pMovieBar, &CMovieControlBar::slotStopPlaying);
    fitImages();
    return true;
}

// The untouched photograph is fitted to the view first; the warp copy and the cephalogram are then
// placed by the shared helper with the scale set by the caller.
void CVtoStoMorphingDialog::fitImages()
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    view->fillModeChanged(true);
    view->transformImageToFit(CVtoStoRenderer::kOriginalPhotoImage);
    support::fitCephalogramToPhoto(view, CVtoStoRenderer::kWarpTargetImage, CVtoStoRenderer::kForegroundImage,
                                   m_cephalogramScale);
}

void CVtoStoMorphingDialog::slotRadio2DClicked(bool bChecked)
{
    if (!bChecked)
        return;
    m_pPage3D->hide();
    m_pPage2D->show();
    // resizeEvent does not fit while 3D is chosen, so a size change made there is caught up with
    // here.
    fitImages();
}

void CVtoStoMorphingDialog::slotRadio3DClicked(bool bChecked)
{
    if (!bChecked)
        return;
    if (!support::switchTo3D(m_b3DPhotoPrepared, m_pModifier, m_recordset, m_pPage2D, m_pPage3D, m_pRadio2D, this))
        return;
    prepare3DPhoto();
}

// The movement is rebuilt first, so the face model follows the whole history even if
// prepare2DMorphing stopped before its own rebuild. The signals are connected before start so that
// one raised during the call is not missed.
void CVtoStoMorphingDialog::prepare3DPhoto()
{
    support::rebuildMovement(m_movement, m_original, m_history);
    m_pModifier = support::create3DPhotoModifier(this, m_pComponent, m_recordset, &m_movement, morphBasePath(),
                                                 msg("Creating a 3D Photo for Morphing..."));
    connect(m_pModifier, &C3DPhotoModifier::signalFinished3DPhotoCreateThread, this,
            &CVtoStoMorphingDialog::slotFinished3DPhotoCreateThread);
    connect(m_pModifier, &C3DPhotoModifier::signalError3DPhotoCreateThread, this,
            &CVtoStoMorphingDialog::drop3DPreparation);
    if (!m_pModifier->start())
        drop3DPreparation();
}

// Can be called from the modifier's error signal, so the object is released with deleteLater and
// not destroyed while it is still emitting.
void CVtoStoMorphingDialog::drop3DPreparation()
{
    if (m_pModifier) {
        m_pModifier->deleteLater();
        m_pModifier = nullptr;
    }
    m_pRadio2D->setChecked(true);
    // Checking the button from code emits no clicked signal, so the page switch is made by a
    // direct call.
    slotRadio2DClicked(true);
}

// Only the part before the first dot is kept: "face.3dp" becomes "<images folder>/face_morph".
// Both prepare3DPhoto and the finish slot use this path.
QString CVtoStoMorphingDialog::morphBasePath() const
{
    const kalvora::CRecordsetImage photo3D = support::recordsetImage(m_recordset, support::eKind3DPhoto);
    return kalvora::getImagesFolder() + QLatin1Char('/') + QFileInfo(photo3D.getFileName()).baseName()
           + QStringLiteral("_morph");
}

void CVtoStoMorphingDialog::slotFinished3DPhotoCreateThread()
{
    m_b3DPhotoPrepared = true;
    auto* view = qobject_cast<viewdeck::CView3D*>(m_pWidget3D->selectedView());
    kalvora::CRecordsetImage photo3D = support::recordsetImage(m_recordset, support::eKind3DPhoto);
    const kalvora::S3DPhotoFile file = photo3D.get3DPFile(false);
    if (!view || file.objFilePath.isEmpty() || file.texFilePath.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Failed to unzip 3dp file: %1").arg(photo3D.getLocalFileName()));
        return;
    }
    const QString base = morphBasePath();
    // The first mesh is the patient's own and the last argument the changed one, for example
    // "face_morph.obj"; the comparing dialog leaves that argument empty. The texture is the
    // exported "face_morph1.png", while the patient's texture path is only tested for being
    // present.
    view->setMesh(file.objFilePath, base + QStringLiteral("1.png"), QStringLiteral("%1.obj").arg(base));
    setViewTitle(view, m_title);
}

// Reads "width x height : duration" written without spaces. "640x360:1000" splits into "640x360"
// and "1000", giving 640 by 360. An unset variable splits into one empty part, so first() is still
// valid and the default of 1920 by 1080 applies, as it does for text or numbers not above zero.
QSize CVtoStoMorphingDialog::morphFrameSize()
{
    const QStringList parts = qEnvironmentVariable("KALVORA_TEST_3DMORPH_EXPORT").split(QLatin1Char(':'));
    const QStringList size = parts.first().split(QLatin1Char('x'));
    if (parts.size() == 2 && size.size() == 2 && size.at(0).toInt() > 0 && size.at(1).toInt() > 0)
        return QSize(size.at(0).toInt(), size.at(1).toInt());
    return QSize(1920, 1080);
}

// Judged apart from the size: "640x360:abc" keeps that size but falls back to 4000 here, because
// toInt gives 0 for text.
int CVtoStoMorphingDialog::morphDuration()
{
    const QStringList parts = qEnvironmentVariable("KALVORA_TEST_3DMORPH_EXPORT").split(QLatin1Char(':'));
    if (parts.size() == 2 && parts.at(1).toInt() > 0)
        return parts.at(1).toInt();
    return 4000;
}

// Only starts the first of two stages. The view renders pictures into the "3dmorph" folder and
// reports through m_pWidget3D; the encoding begins in slotMorph3DExportFinished with the paths
// stored in the helper here.
void CVtoStoMorphingDialog::start3DExport(const QString& file)
{
    auto* view = qobject_cast<viewdeck::CView3D*>(m_pWidget3D->selectedView());
    if (!view)
        return;
    delete m_pExportHelper;
    m_pExportHelper = new kalvora::CVideoExportHelper(this, this);
    m_pExportHelper->setLogComponent(m_pComponent);
    // The progress dialog is kept for later exports, and the connections are made with it just
    // once. Made on each export, they would run the finish slot several times.
    if (!m_pProgress3D) {
        m_pProgress3D = new CUIProgressDialog(msg("Preparing a 3D video..."), 0, 100, true, this);
        connect(m_pProgress3D, &QDialog::rejected, this, [this] {
            // Set before the view is told to stop, so that an end signal raised inside
            // stopMorphExport already finds the flag and encodes nothing.
            m_b3DExportStopped = true;
            if (auto* shown = qobject_cast<viewdeck::CView3D*>(m_pWidget3D->selectedView()))
                shown->stopMorphExport();
        });
        connect(m_pWidget3D, &viewdeck::CWidget::signalMorph3DExportProgressUpdate, this,
                &CVtoStoMorphingDialog::slotMorph3DExportProgressUpdate);
        connect(m_pWidget3D, &viewdeck::CWidget::signalMorph3DExportFinished, this,
                &CVtoStoMorphingDialog::slotMorph3DExportFinished);
    }
    m_b3DExportStopped = false;
    m_b3DExportFailed = false;
    m_pProgress3D->setValue(0);
    m_pProgress3D->show();
    const QString folder = kalvora::getImagesFolder() + QStringLiteral("/3dmorph/");
    // Pictures left by a longer earlier export would match the same name pattern and could end up
    // in the new video, so the folder is emptied first.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // A printf-style pattern that has to agree with the prefix and extension given to
    // startMorphExport: number 7 stands for "capture007.jpg".
    const QString pattern = folder + QStringLiteral("capture") + QStringLiteral("%03d.") + QStringLiteral("jpg");
    log(Logsink::Debug, QStringLiteral("startMorphExport: %1, %2").arg(folder, pattern));
    m_pExportHelper->setFramePath(pattern);
    m_pExportHelper->setOutputPath(file);
    view->startMorphExport(folder, QStringLiteral("capture"), QStringLiteral("jpg"), morphFrameSize(), morphDuration(),
                           24);
}

// A negative percentage marks a failure and is remembered for slotMorph3DExportFinished, not
// shown. A value of 45 reads "Preparing a 3D video... (45%)".
void CVtoStoMorphingDialog::slotMorph3DExportProgressUpdate(viewdeck::CView3D* view, int nPercent)
{
    Q_UNUSED(view)
    if (nPercent < 0)
        m_b3DExportFailed = true; // the view's export failed; its end follows
    if (!m_pProgress3D || nPercent < 0)
        return;
    m_pProgress3D->setText(QStringLiteral("%1 (%2%)").arg(msg("Preparing a 3D video...")).arg(nPercent));
    m_pProgress3D->setValue(nPercent);
}

void CVtoStoMorphingDialog::slotMorph3DExportFinished(viewdeck::CView3D* view)
{
    Q_UNUSED(view)
    log(Logsink::Debug, QStringLiteral("slotMorph3DExportFinished"));
    // Hidden for each outcome. hide() does not emit rejected, so a normal end is not mistaken for
    // the user's cancel.
    if (m_pProgress3D)
        m_pProgress3D->hide();
    if (!m_pExportHelper || m_b3DExportStopped)
        return; // a stopped export encodes nothing
    if (m_b3DExportFailed) {
        log(Logsink::Warning, QStringLiteral("Failed to export to video file."));
        kalvora::showMessageBox(msg("WARNING"), msg("Failed to export to video."), 3, this);
        return;
    }
    m_pExportHelper->setProgressText(msg("Exporting 3D video file..."));
    // The same 24 as start3DExport gives to startMorphExport; the two have to stay equal.
    m_pExportHelper->exportFrames(24);
}

// While the morph runs, the camera buttons and the rotate, pan and zoom shortcuts are off; they
// come back when it stops.
void CVtoStoMorphingDialog::slotMorphingRunningChanged(viewdeck::CView3D* view, bool bRunning)
{
    if (!view)
        return;
    view->setMeshCamButtonsEnabled(!bRunning);
    view->setShortcutRotateEnabled(!bRunning);
    view->setShortcutPanEnabled(!bRunning);
    view->setShortcutZoomEnabled(!bRunning);
}

// Acts on the 3D view only; in 2D the button has no effect, just as prepare2DMorphing turns off
// the pan shortcut there.
void CVtoStoMorphingDialog::slotPanning(bool bChecked)
{
    if (!m_pRadio3D->isChecked())
        return;
    if (auto* view = qobject_cast<viewdeck::CView3D*>(m_pWidget3D->selectedView()))
        view->setPanningEnabled(bChecked);
}

void CVtoStoMorphingDialog::slotZooming(bool bChecked)
{
    if (!m_pRadio3D->isChecked())
        return;
    if (auto* view = qobject_cast<viewdeck::CView3D*>(m_pWidget3D->selectedView()))
        view->setZoomingEnabled(bChecked);
}

// Locks the tool bar and the mode buttons until slotPointerExit, so the page cannot be changed by
// the user while the pointer is on it.
void CVtoStoMorphingDialog::slotPointer(bool bChecked)
{
    Q_UNUSED(bChecked) // the pointer button is not checkable
    m_pToolBar->setEnabled(false);
    m_pRadio2D->setEnabled(false);
    m_pRadio3D->setEnabled(false);
    m_pViewTools->startPointer(currentWidget());
}

void CVtoStoMorphingDialog::slotPointerExit()
{
    m_pToolBar->setEnabled(true);
    m_pRadio2D->setEnabled(true);
    m_pRadio3D->setEnabled(true);
}

void CVtoStoMorphingDialog::slotPointerCaptureViewFrame(bool bChecked)
{
    Q_UNUSED(bChecked)
    m_pViewTools->captureNow(currentWidget());
}

void CVtoStoMorphingDialog::slotCaptureViewFrame(bool bChecked)
{
    if (!bChecked) {
        m_pViewTools->hideCapture();
        return;
    }
    // Playback is paused so that the picture stands still while the user frames it. Unchecking the
    // button does not resume it.
    if (m_pRadio2D->isChecked())
        m_pMovieBar->pausePlaying();
    m_pViewTools->startCapture(currentWidget());
}

void CVtoStoMorphingDialog::slotCaptureComplete()
{
    m_pToolBar->uncheckAllToolBars();
}

void CVtoStoMorphingDialog::slotCaptureCancelled()
{
    m_pToolBar->uncheckAllToolBars();
}

void CVtoStoMorphingDialog::slotHandleShortCut(const QKeySequence& key)
{
    if (m_pViewTools->handleEscape(key))
        reject();
}

// Removes the characters Windows forbids in file names; a slash left in the title would also be
// read as a folder. "Plan: A/B" becomes "Plan AB". No extension is added, as the save dialog
// offers the formats.
QString CVtoStoMorphingDialog::proposedVideoPath(const QString& title, const QString& folder)
{
    QString name = title;
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    const QString base = kalvora::getFileDialogStartFolder(folder);
    return QDir::toNativeSeparators(base + QLatin1Char('/') + name);
}

void CVtoStoMorphingDialog::slotExportToVideo()
{
    CFeatureSecurity security(this);
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return;
    // Read once, so that the saving, the restoring and the choice of export all follow the same
    // mode.
    const bool twoD = m_pRadio2D->isChecked();
    if (twoD && m_pMorpher) {
        // The state is saved before the bar is stopped, or the stopped state would be the one
        // restored later. Restoring happens below when the user cancels, otherwise in startExport
        // when the helper reports its end or an error.
        m_pMorpher->savePlaybackState();
        m_pMovieBar->slotStop();
    }
    kalvora::CLocalSettingData* local = localSettings();
    const QString folder = local ? local->getLocalSelectedPath()->getLastVTOSTOExportVideoPath() : QString();
    const QString file = QFileDialog::getSaveFileName(this, msg("Exporting to video..."),
                                                      proposedVideoPath(m_title, folder),
                                                      QStringLiteral("WMV (*.wmv);;MP4 (*.mp4)"));
    if (file.isEmpty()) {
        if (twoD && m_pMorpher)
            m_pMorpher->restorePlaybackState();
        return;
    }
    if (local)
        local->getLocalSelectedPath()->setLastVTOSTOExportVideoPath(QFileInfo(file).absolutePath());
    if (twoD)
        startExport(file);
    else
        start3DExport(file);
}

// Deleting the previous helper ends an encode still running. Everything the helper needs, and both
// restore connections, are in place before exportMorphing, so even a result reported during that
// call brings the playback state back.
void CVtoStoMorphingDialog::startExport(const QString& file)
{
    if (!m_pMorpher)
        return;
    delete m_pExportHelper;
    m_pExportHelper = new kalvora::CVideoExportHelper(this, this);
    m_pExportHelper->setLogComponent(m_pComponent);
    m_pExportHelper->setOutputPath(file);
    m_pExportHelper->setMorpher(m_pMorpher);
    m_pExportHelper->setProgressText(msg("Exporting to video..."));
    auto restore = [this] {
        if (m_pMorpher)
            m_pMorpher->restorePlaybackState();
    };
    connect(m_pExportHelper, &kalvora::CVideoExportHelper::signalVideoExportFinished, this, restore);
    connect(m_pExportHelper, &kalvora::CVideoExportHelper::signalVideoExportError, this, restore);
    m_pExportHelper->exportMorphing();
}
