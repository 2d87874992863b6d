/*
 * Plays a series of photos and their simulated versions as a film in one 2D view, and exports that
 * film to a video file. The first show stacks the images in the view under running numbers;
 * playing then means moving m_currentFrame and letting showFrame swap opacities, so the data sets
 * must be set before that show. The timer, the movie bar slots and the export share m_currentFrame
 * and m_shownImage. An export passes from slotExportToVideo through startVideoExport, exportFrames
 * and exportNextFrame to the encoder thread, and slotVideoExportFinished copies the result.
 * Clearing m_outputPath tells the later stages to drop it.
 */
#include "cmorphingdialog.h"
#include "cdurablefile.h"

#include "dimensionchoice.h"
#include "cdialogviewtools.h"
#include "cmoviecontrolbar.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "cvideoexporthelper.h"
#include "cvideoexportthread.h"
#include "folders/appfolders.h"
#include "hub/ccommonstore.h"
#include "initialtag.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "patient/spatientdisplayinfo.h"
#include "superimpositionstyles.h"
#include "tag/ctaginfo.h"
#include "ctagbridge.h"
#include "security/cfeaturesecurity.h"
#include "settings/csettingdata.h"
#include "simulationwarp.h"
#include "translation/translation.h"
#include "userfolders.h"
#include "controller/cviewtitle.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

using kalvora::msg;

// The photo layers are keyed by their plain position, so showFrame can compute a key from a frame
// number.
QString imageKey(int index)
{
    return QString::number(index);
}

const QString kPhoto = QStringLiteral("Photo_Lateral");
const QString kCephalo = QStringLiteral("Cephalo_Lateral");
const QString kCephaloKey = QStringLiteral("LAYER_CEPHALO_FOREGROUND");
// Millimetres per pixel at 96 dots per inch.
constexpr float kUncalibratedSpacing = 0.26458332f;

// The bytes QImage::save writes to a ".bmp" file; empty for a null picture.
QByteArray encodeBmp(const QImage& picture)
{
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave part of a picture in the buffer. Clearing it leaves callers one test
    // for failure: an empty array.
    if (!picture.save(&buffer, "BMP"))
        bytes.clear();
    return bytes;
}

bool writeFrameFile(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    // A frame for the encoder in the temporary folder, gone after the encode:
    // whole or not at all, without a sync of each of hundreds of frames.
    return kalvora::CDurableFile::writeWhole(path, bytes, nullptr, kalvora::CDurableFile::ESync::eByCaller);
}

// A frame that repeats the one in "first": a hard link where the file system has
// them (ten times less to write), else the same bytes written again.
bool linkFrameFile(const QString& first, const QString& path, const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    // link returns 0 on success. On any failure, such as a file system without hard links, the
    // code falls through and writes the bytes.
    if (!first.isEmpty() && ::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
#else
    Q_UNUSED(first)
#endif
    return writeFrameFile(path, bytes);
}

} // namespace

// Builds the window from top to bottom, then wires it. The tool bar and the view widget must exist
// before CDialogViewTools, which takes both, and the movie bar before the connections to its
// signals.
CMorphingDialog::CMorphingDialog(int nToolBarFlag, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_pThread(new kalvora::CVideoExportThread)
    , m_progressText(msg("Exporting to video..."))
{
    setObjectName(QStringLiteral("CMorphingDialog"));
    setWindowFlag(Qt::Window);
    setWindowTitle(msg("MORPHING"));
    setMinimumSize(1000, 680);
    setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolRow = new QHBoxLayout();
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(0);
    const kalvora::SGridArea toolBarArea = kalvora::makeToolBarArea(this, QStringLiteral("Morphing"));
    m_pToolBarLayout = toolBarArea.grid;
    toolRow->addWidget(toolBarArea.widget, 1);
    const kalvora::SDimensionChoice choice = kalvora::makeDimensionChoice(this, QStringLiteral("Morphing"));
    m_pDimensionChoice = choice.widget;
    m_pRadio2D = choice.radio2D;
    m_pRadio3D = choice.radio3D;
    toolRow->addWidget(m_pDimensionChoice);
    outer->addLayout(toolRow);

    m_pToolBar = new CMorphingToolBar(this, toolBarArea.widget, 1);
    m_pToolBar->setFullSet(nToolBarFlag != 0);
    m_pToolBar->initialize(this, 1);
    m_pToolBar->hideToolBar();
    m_pToolBarLayout->addWidget(m_pToolBar, 0, 0);

    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("wdgMorphing"));
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_pViewWidget = new viewdeck::CWidget();
    grid->addWidget(m_pViewWidget, 0, 0);
    m_pMovieBar = new CMovieControlBar(container);
    grid->addWidget(m_pMovieBar, 1, 0);
    outer->addWidget(container, 1);
    m_layout.reset(new viewdeck::CLayout());
    // One tile over the whole area, so the dialog works with a single view. The layout has to be
    // set before the views are created from it.
    m_layout->createLayoutModel({viewdeck::STileInfo {QString(), QRectF(0, 0, 1, 1)}});
    m_pViewWidget->setLayout(m_layout.get());
    m_pViewWidget->createViewsByLayout();

    m_pViewTools = new CDialogViewTools(this, m_pViewWidget, m_pToolBar, eBtnCaptureViewFrame);
    m_pViewTools->setOwner(getOwner());
    connect(m_pViewTools, &CDialogViewTools::signalPointerCaptureViewFrame, this,
            &CMorphingDialog::slotPointerCaptureViewFrame);
    connect(m_pViewTools, &CDialogViewTools::signalPointerExit, this, &CMorphingDialog::slotPointerExit);
    connect(m_pViewTools, &CDialogViewTools::signalCaptureComplete, this, &CMorphingDialog::slotCaptureComplete);
    connect(m_pViewTools, &CDialogViewTools::signalCaptureCancelled, this, &CMorphingDialog::slotCaptureCancelled);
    connect(m_pViewTools, &CDialogViewTools::signalShortcut, this, &CMorphingDialog::slotHandleShortCut);

    outer->addWidget(kalvora::makeCloseButtonBox(this));

    m_timer.setInterval(kTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, &CMorphingDialog::onMorphingTimer);
    // An interval of 0 fires once per pass of the event loop, which lets the export write a frame
    // and still handle input in between.
    m_frameTimer.setInterval(0);
    connect(&m_frameTimer, &QTimer::timeout, this, &CMorphingDialog::exportNextFrame);

    connect(m_pMovieBar, &CMovieControlBar::signalPlay, this, &CMorphingDialog::slotPlay);
    connect(m_pMovieBar, &CMovieControlBar::signalPause, this, &CMorphingDialog::slotPause);
    connect(m_pMovieBar, &CMovieControlBar::signalStop, this, &CMorphingDialog::slotStop);
    connect(m_pMovieBar, &CMovieControlBar::signalRewind, this, &CMorphingDialog::slotRewind);
    connect(m_pMovieBar, &CMovieControlBar::signalFastForward, this, &CMorphingDialog::slotFastForward);
    connect(m_pMovieBar, &CMovieControlBar::signalSearch, this, &CMorphingDialog::slotSearch);
    connect(m_pMovieBar, &CMovieControlBar::signalSetRepeat, this, &CMorphingDialog::slotSetRepeat);
    connect(this, &CMorphingDialog::signalOffsetMoved, m_pMovieBar, &CMovieControlBar::slotOffsetMoved);
    connect(this, &CMorphingDialog::signalStopPlaying, m_pMovieBar, &CMovieControlBar::slotStopPlaying);

    // Both reports are queued, so their slots run in the dialog's event loop, where message boxes
    // may be shown, and not in the encoder thread.
    connect(m_pThread.get(), &kalvora::CVideoExportThread::signalVideoExportError, this,
            &CMorphingDialog::slotVideoExportError, Qt::QueuedConnection);
    connect(m_pThread.get(), &kalvora::CVideoExportThread::signalVideoExportFinished, this,
            &CMorphingDialog::slotVideoExportFinished, Qt::QueuedConnection);
}

CMorphingDialog::~CMorphingDialog()
{
    m_pViewTools->endPointer();
    // A QThread must not be destroyed while it runs, so the encoder is cancelled and waited for
    // before the members go.
    if (m_pThread->isRunning()) {
        m_pThread->cancel();
        m_pThread->wait();
    }
    // Null when no export ran or closeProgress has already deleted the window; deleting null does
    // nothing.
    delete m_pProgress;
}

// Null when no view is selected or the selected one is not a CView2D, so callers test the result.
viewdeck::CView2D* CMorphingDialog::selectedView() const
{
    return qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
}

void CMorphingDialog::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked)
{
    Q_UNUSED(pToolBar)
    Q_UNUSED(nActionGroupId)
    switch (nItemId) {
    case eBtnCaptureViewFrame: slotCaptureViewFrame(bChecked); break;
    case eBtnExportToVideo: slotExportToVideo(); break;
    case eBtnPointer: slotPointer(bChecked); break;
    default: break;
    }
}

void CMorphingDialog::setDimensionChoiceVisible(bool bVisible)
{
    m_pDimensionChoice->setVisible(bVisible);
}

bool CMorphingDialog::isDimensionChoiceVisible() const
{
    // isHidden reports an explicit hide; isVisible would also be false while the dialog itself is
    // not shown yet.
    return !m_pDimensionChoice->isHidden();
}

// The first data set stands for the whole series: its recordset names the proposed video file and
// receives the captured pictures. An empty list leaves the earlier recordset in place.
void CMorphingDialog::setSimulationDataList(const SSimulationDataList& dataSets)
{
    m_dataSets = dataSets;
    if (!dataSets.isEmpty()) {
        m_firstRecordset = dataSets.first().recordset;
        m_pViewTools->setRecordsetKey(dataSets.first().recordset.getRecordsetKey());
    }
}

// An empty name falls back to a default. The name is read when the photos are warped, so a change
// after the images are built does not reach them.
void CMorphingDialog::setAnalysisName(const QString& name)
{
    m_analysisName = name.isEmpty() ? QStringLiteral("Ricketts") : name;
}

// The tool bar stays disabled while the pointer is on; slotPointerExit enables it again.
void CMorphingDialog::slotPointer(bool bChecked)
{
    Q_UNUSED(bChecked) // the pointer button is not checkable
    m_pToolBar->setEnabled(false);
    m_pViewTools->startPointer(m_pViewWidget);
}

void CMorphingDialog::slotPointerExit()
{
    m_pToolBar->setEnabled(true);
}

// Comes from the pointer tool and stores the picture at once, without the capture overlay.
void CMorphingDialog::slotPointerCaptureViewFrame(bool bChecked)
{
    Q_UNUSED(bChecked)
    m_pViewTools->captureNow(m_pViewWidget);
}

void CMorphingDialog::slotCaptureViewFrame(bool bChecked)
{
    if (!bChecked) {
        m_pViewTools->hideCapture();
        return;
    }
    // The film is paused so that the picture does not change under the capture frame.
    m_pMovieBar->pausePlaying();
    m_pViewTools->startCapture(m_pViewWidget);
}

void CMorphingDialog::slotCaptureComplete()
{
    // Releases the capture button, which would otherwise stay checked after the overlay has gone.
    m_pToolBar->uncheckAllToolBars();
}

void CMorphingDialog::slotCaptureCancelled()
{
    m_pToolBar->uncheckAllToolBars();
}

void CMorphingDialog::slotHandleShortCut(const QKeySequence& key)
{
    // True means that no capture was open, so this Escape closes the dialog.
    if (m_pViewTools->handleEscape(key))
        reject();
}

void CMorphingDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    // Built only while the view holds no image, so showing the dialog again does not stack the
    // photos twice.
    if (isMorphingEmpty())
        prepareMorphing();
    fitImagesToView();
}

void CMorphingDialog::resizeEvent(QResizeEvent* event)
{
    CUIFXDialogBase::resizeEvent(event);
    // A resize can arrive before the first show has built the images; there is nothing to fit
    // then.
    if (!isMorphingEmpty())
        fitImagesToView();
}

bool CMorphingDialog::isMorphingEmpty() const
{
    viewdeck::CView2D* view = selectedView();
    return !view || view->getSelectedImage().isEmpty();
}

void CMorphingDialog::fitImagesToView()
{
    viewdeck::CView2D* view = selectedView();
    if (!view)
        return;
    view->fillModeChanged(true);
    // Hidden layers are fitted too, since playing changes their opacity and not their size.
    for (const QString& key : view->getImages())
        view->transformImageToFit(key);
}

// Turns the data sets into numbered images. A simulation whose photo differs from that of the set
// before it first gets the plain photo, then the same photo again to be warped. Two simulations of
// one photo thus give three images: 0 plain, 1 and 2 simulated, and a film of 3 * kFramesPerImage
// frames.
void CMorphingDialog::prepareMorphing()
{
    viewdeck::CView2D* view = selectedView();
    if (!view)
        return;
    int index = 0;
    QString previousPhoto;
    for (const SSimulationDataItem& dataSet : qAsConst(m_dataSets)) {
        // Photos are told apart by their files: the view keys of one photo
        // differ per simulation.
        const QString photo = kalvora::getImageKeyFileName(dataSet.photoKey);
        const bool simulation = !dataSet.vtosto.getName().isEmpty();
        if (photo != previousPhoto && simulation) {
            addPhotoFrame(dataSet, index);
            ++index;
        }
        addPhotoFrame(dataSet, index);
        if (simulation)
            addSimulationFrame(dataSet, index);
        // Compared with the neighbour alone: a photo that returns after a different one gets its
        // plain image again.
        previousPhoto = photo;
        ++index;
    }
    setFrameCount(index < 1 ? 0 : index * kFramesPerImage);
    // Matches addPhotoFrame, which gives image 0 full opacity and hides the rest.
    m_shownImage = 0;
}

// Adds one photo layer. The image goes in first, because the spacing, the initial tag and the
// opacity are then set by its key.
void CMorphingDialog::addPhotoFrame(const SSimulationDataItem& dataSet, int index)
{
    viewdeck::CView2D* view = selectedView();
    if (!view)
        return;
    const QString key = imageKey(index);
    view->addImage(viewdeck::SImageFileInfo {kPhoto, key, key}, getImage(dataSet.photoKey),
                   viewdeck::CView2D::FitToTile);
    view->setCalValue(getPixelSpacing(dataSet.photoKey), key);
    // An image without a tag is shown as it was loaded.
    if (const QSharedPointer<kalvora::CTagInfo> tag = getTagInfo(dataSet.photoKey))
        kalvora::applyInitialTagToView(view, tag->getImageInitial(), key);
    view->setOpacity(index == 0 ? 1.0f : 0.0f, key);
    setFrameTitle(dataSet);
}

// Adds the cephalogram that belongs to photo index and warps that photo with it. The photo must
// already be in the view under the same number, which is why prepareMorphing calls addPhotoFrame
// first.
void CMorphingDialog::addSimulationFrame(const SSimulationDataItem& dataSet, int index)
{
    viewdeck::CView2D* view = selectedView();
    if (!view)
        return;
    const QString cephalogram = kCephaloKey + QString::number(index);
    const QImage picture = getImage(dataSet.imageKey);
    const float spacing = getPixelSpacing(dataSet.imageKey);
    view->addImage(viewdeck::SImageFileInfo {kCephalo, cephalogram, cephalogram}, picture,
                   viewdeck::CView2D::FitToTile);
    view->setCalValue(spacing, cephalogram);
    // Stays invisible during the film: showFrame changes the numbered photo layers and not this
    // key. It is there for the warp.
    view->setOpacity(0.0f, cephalogram);
    // Without a tag no warp is applied, and the image stays the plain photo.
    if (const QSharedPointer<kalvora::CTagInfo> tag = getTagInfo(dataSet.imageKey)) {
        kalvora::applyInitialTagToView(view, tag->getImageInitial(), cephalogram);
        // Photo k warped from the traced profile to the simulated one.
        kalvora::SSimulationWarp warp;
        // The warp borrows raw pointers. The local tag keeps its object alive until
        // applySimulationWarp has returned.
        warp.tagInfo = tag.data();
        warp.imageSize = picture.size();
        warp.pixelSpacing = spacing;
        warp.photoKey = imageKey(index);
        warp.cephalogramKey = cephalogram;
        warp.analysisName = m_analysisName;
        warp.classification = dataSet.recordset.getClassification();
        warp.simulationName = dataSet.vtosto.getName();
        warp.controlPoints = &m_controlPoints;
        warp.settings = &m_settings;
        warp.onlyWithProfile = true;
        kalvora::applySimulationWarp(view, warp);
    }
    setFrameTitle(dataSet);
}

void CMorphingDialog::setFrameTitle(const SSimulationDataItem& dataSet)
{
    viewdeck::CView2D* view = selectedView();
    if (!view || !view->title())
        return;
    const QString name = dataSet.vtosto.getName();
    // A simulation gives its name and the recordset's date, as in "Name (date)"; a plain photo
    // gives the recordset's own text. Both values go into one arg call, so a "%2" inside the name
    // is not replaced.
    view->title()->setText(name.isEmpty() ? dataSet.recordset.toString(0)
                                          : QStringLiteral("%1 (%2)").arg(
                                                name, dataSet.recordset.getCreatedDate().toString(
                                                          kalvora::getDateFormat())));
}

// Finds an image by exact file name, skipping null entries. Null for an unknown key, which
// getImage turns into a null picture and getTagInfo into a null pointer.
kalvora::CRecordsetImage* CMorphingDialog::findRecordsetImage(const QString& key) const
{
    for (kalvora::CRecordsetImage* image : m_recordsetImages) {
        if (image && image->getFileName() == key)
            return image;
    }
    return nullptr;
}

QImage CMorphingDialog::getImage(const QString& key) const
{
    kalvora::CRecordsetImage* image = findRecordsetImage(key);
    return image ? image->getImage(false) : QImage();
}

QSharedPointer<kalvora::CTagInfo> CMorphingDialog::getTagInfo(const QString& key) const
{
    kalvora::CRecordsetImage* image = findRecordsetImage(key);
    return image ? image->getKVATag(kalvora::SRecordsetKey(), false) : QSharedPointer<kalvora::CTagInfo>();
}

// Spacing of the file behind a view key. It is cached by file name, so different view keys of one
// photo share a single tag lookup.
float CMorphingDialog::getPixelSpacing(const QString& key)
{
    const QString fileName = kalvora::getImageKeyFileName(key);
    const auto cached = m_pixelSpacings.constFind(fileName);
    if (cached != m_pixelSpacings.constEnd())
        return cached.value();
    // Kept when the file has no tag, no calibration, or a value that is zero, negative or not
    // finite.
    float spacing = kUncalibratedSpacing;
    kalvora::CRecordsetImage image;
    image.setFileName(fileName);
    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (tag && tag->isCalibrated()) {
        const float value = float(tag->getPixelSpacing().first);
        // No view gets a calibration of 0.
        if (value > 0.0f && std::isfinite(value))
            spacing = value;
    }
    // The fallback is cached as well, so an uncalibrated file is not looked up again.
    m_pixelSpacings.insert(fileName, spacing);
    return spacing;
}

// A negative count becomes 0. With no images the bar still shows one frame while m_frameCount
// stays 0, so the slots have to guard against that.
void CMorphingDialog::setFrameCount(int nFrameCount)
{
    m_frameCount = qMax(0, nFrameCount);
    // The bar takes at least one frame.
    m_pMovieBar->setRange(qMax(1, m_frameCount));
}

// Frames skipped by one rewind or fast forward: 2 up to 10 frames, 4 up to 20, then a tenth
// rounded down, so 30 frames give 3.
int CMorphingDialog::stepSize(int nFrameCount)
{
    if (nFrameCount <= 10)
        return 2;
    if (nFrameCount <= 20)
        return 4;
    return nFrameCount / 10;
}

// Drops the characters that Windows forbids in file names, path separators included, so the title
// cannot add a folder: "A: b/c" becomes "A bc".
QString CMorphingDialog::proposedFileName(const QString& title)
{
    QString name = title;
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    return name;
}

// Shows the image that m_currentFrame falls on. The integer division maps kFramesPerImage frames
// in a row to one image; at ten each, frames 20 to 29 show image 2. The export passes false for
// notify, so the movie bar does not follow each written frame.
void CMorphingDialog::showFrame(bool notify)
{
    viewdeck::CView2D* view = selectedView();
    if (!view)
        return;
    const int image = m_currentFrame / kFramesPerImage;
    // Opacities are touched only when the image changes. m_shownImage must name the visible layer,
    // or the old photo would stay on top of or beneath the new one.
    if (image != m_shownImage) {
        view->setOpacity(0.0f, imageKey(m_shownImage));
        view->setOpacity(1.0f, imageKey(image));
        m_shownImage = image;
    }
    if (notify)
        emit signalOffsetMoved(m_currentFrame);
}

void CMorphingDialog::updateFrame()
{
    showFrame(true);
}

void CMorphingDialog::onMorphingTimer()
{
    ++m_currentFrame;
    // Past the last frame the film returns to the first image, and without repeat it also stops
    // there and tells the movie bar. The test holds for a count of 0 too: the frame goes back to
    // 0.
    if (m_currentFrame >= m_frameCount) {
        m_currentFrame = 0;
        if (!m_bRepeat) {
            m_timer.stop();
            emit signalStopPlaying();
        }
    }
    updateFrame();
}

void CMorphingDialog::slotPlay()
{
    // Starts from m_currentFrame, so playing after a pause goes on where it stood.
    m_timer.start();
}

void CMorphingDialog::slotPause()
{
    m_timer.stop();
}

void CMorphingDialog::slotStop()
{
    // Unlike a pause, a stop goes back to the first frame.
    m_timer.stop();
    m_currentFrame = 0;
    updateFrame();
}

void CMorphingDialog::slotRewind()
{
    // Cut off at the first frame: from frame 2 with a step of 3 it lands on 0.
    m_currentFrame = qMax(0, m_currentFrame - stepSize(m_frameCount));
    updateFrame();
}

// With 30 frames and a step of 3, frame 28 moves to 29 and not 31. The outer qMax matters for an
// empty film, where the last frame would be -1.
void CMorphingDialog::slotFastForward()
{
    // The last frame: the frame count itself shows no image.
    m_currentFrame = qMax(0, qMin(m_frameCount - 1, m_currentFrame + stepSize(m_frameCount)));
    updateFrame();
}

void CMorphingDialog::slotSearch(int nFrame)
{
    // Out-of-range positions are ignored. With no images this also refuses frame 0, which the bar
    // can offer because its range is at least 1.
    if (nFrame < 0 || nFrame >= m_frameCount)
        return;
    m_currentFrame = nFrame;
    updateFrame();
}

void CMorphingDialog::slotSetRepeat(bool bRepeat)
{
    m_bRepeat = bRepeat;
}

// Asks for the target file and starts the export. The early exits call restorePlayback, so a
// refusal or a cancel brings the film back to where it was.
void CMorphingDialog::slotExportToVideo()
{
    // Both are saved before the stop below, which ends playing.
    m_savedFrame = m_currentFrame;
    m_bSavedPlaying = m_timer.isActive();
    m_pMovieBar->slotStop();
    CFeatureSecurity security(this);
    if (!security.checkAccess(CFeatureSecurity::eExportData)) {
        restorePlayback();
        return;
    }
    // Stays null when there are no settings; the file dialog then starts from an empty stored path
    // and the chosen folder is not remembered.
    kalvora::CLocalSettingData* local = nullptr;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        local = settings->getLocalSettingData();
    const QString folder =
        kalvora::getFileDialogStartFolder(local ? local->getLocalSelectedPath()->getLastVTOSTOExportVideoPath() : QString());
    const QString proposed =
        QDir::toNativeSeparators(folder + QLatin1Char('/') + proposedFileName(m_firstRecordset.toString(0)));
    const QString file = QFileDialog::getSaveFileName(this, msg("Export to Video"), proposed,
                                                      QStringLiteral("WMV (*.wmv);;MP4 (*.mp4)"));
    // An empty name means that the file dialog was cancelled.
    if (file.isEmpty()) {
        restorePlayback();
        return;
    }
    if (local)
        local->getLocalSelectedPath()->setLastVTOSTOExportVideoPath(QFileInfo(file).absolutePath());
    startVideoExport(file);
}

void CMorphingDialog::startVideoExport(const QString& outputPath)
{
    m_outputPath = outputPath;
    // The timer is made once and kept for later exports, while closeProgress deletes the window,
    // which is then built anew.
    if (!m_pProgressTimer) {
        m_pProgressTimer = new QTimer(this);
        connect(m_pProgressTimer, &QTimer::timeout, this, &CMorphingDialog::slotUpdateProgressRate);
    }
    if (!m_pProgress) {
        m_pProgress = new CUIProgressDialog(m_progressText + QStringLiteral(" (0%)"), 0, 100, true, this);
        m_pProgress->setWindowTitle(msg("Progress"));
        // However the window ends, the export stops with it. closeProgress cuts this connection
        // first when the code itself takes the window away.
        connect(m_pProgress, &QDialog::finished, this, [this](int) { stopVideoExport(); });
    }
    m_pProgress->show();
    m_pProgressTimer->start(300);
    m_progress = 0;
    // The delay gives the progress window time to appear before the first frame is captured. The
    // user may stop in that time, so the state is tested again: an empty path means stopped, and
    // the other two tests keep a second export from starting.
    QTimer::singleShot(500, this, [this] {
        if (m_outputPath.isEmpty() || m_pThread->isRunning() || m_bExporting)
            return;
        exportFrames();
    });
}

void CMorphingDialog::startEncoding()
{
    if (m_outputPath.isEmpty())
        return;
    // The encoder writes to the images folder under the target's file name. The chosen file is
    // touched only after the encoding has succeeded.
    m_encodedPath = kalvora::getImagesFolder() + QLatin1Char('/') + QFileInfo(m_outputPath).fileName();
    m_pThread->setInputPath(m_framePattern);
    m_pThread->setOutputPath(m_encodedPath);
    // At ten frames an image, five frames a second keep each image on screen for two seconds.
    m_pThread->setFrameRate(5);
    m_pThread->start();
}

// Prepares the frame folder and starts the frame timer; true means started, not finished. The
// folder is reset first, so frames of an earlier export cannot slip into this video.
bool CMorphingDialog::exportFrames()
{
    viewdeck::CView2D* view = selectedView();
    if (!view)
        return false;
    const QString base = QFileInfo(m_outputPath).baseName();
    const QString folder = kalvora::CVideoExportHelper::frameFolder(m_outputPath);
    if (folder.isEmpty() || !kalvora::CVideoExportHelper::resetFrameFolder(folder))
        return failExport(QStringLiteral("No frame folder for the video file name: %1").arg(m_outputPath));
    m_framePattern = kalvora::CVideoExportHelper::framePattern(folder, base);
    // A fresh state holds no picture, which forces the first frame to be captured.
    m_frames = SFrameWriting();
    m_frames.folder = folder;
    m_frames.base = base;
    m_bExporting = true;
    m_timer.stop();
    m_currentFrame = 0;
    updateFrame();
    // A frame a step: between them the progress window repaints and its Stop
    // is handled, and no other window takes input while it is shown (modal).
    m_frameTimer.start();
    return true;
}

// Common end of the frame stage, after success, failure or a stop: the timer halts, the film
// returns to frame 0 and the encoded picture is freed.
void CMorphingDialog::endFrames()
{
    m_frameTimer.stop();
    m_bExporting = false;
    m_timer.stop();
    m_currentFrame = 0;
    updateFrame();
    m_frames.picture.clear();
}

// Writes one frame per timer tick, and after the last one hands over to the encoder.
void CMorphingDialog::exportNextFrame()
{
    // Stopped since the last frame.
    if (!m_bExporting) {
        endFrames();
        return;
    }
    viewdeck::CView2D* view = selectedView();
    if (m_frames.next < m_frameCount && !view) {
        endFrames();
        failExport(QStringLiteral("No 2D view for the video frames: %1").arg(m_outputPath));
        return;
    }
    if (m_frames.next < m_frameCount) {
        const int frame = m_frames.next;
        m_currentFrame = frame;
        showFrame(false);
        // The number is padded to three digits: frame 7 of "film" becomes film_007.bmp. The
        // pattern given to the encoder was built from the same folder and base name.
        const QString file = QStringLiteral("%1/%2_%3.bmp").arg(m_frames.folder, m_frames.base).arg(frame, 3, 10, QLatin1Char('0'));
        // The view changes only when the next image shows: its ten frames share one picture,
        // encoded once; its first frame file is written, the others are links to it.
        bool written = false;
        // With ten frames an image, frames 0, 10 and 20 are captured and written, and those
        // between them are linked to the file just written.
        if (m_frames.picture.isEmpty() || m_shownImage != m_frames.captured) {
            m_frames.picture = encodeBmp(view->captureImage(viewdeck::CView2D::CaptureImageOnly, 1.0f));
            m_frames.captured = m_shownImage;
            written = writeFrameFile(file, m_frames.picture);
            m_frames.pictureFile = written ? file : QString();
        } else {
            written = linkFrameFile(m_frames.pictureFile, file, m_frames.picture);
        }
        // A gap in the numbering would end the video early: no encoder for it.
        if (!written) {
            endFrames();
            failExport(QStringLiteral("Failed to write the video frame: %1").arg(file));
            return;
        }
        // More frames to come: return to the event loop and wait for the next tick.
        if (++m_frames.next < m_frameCount)
            return;
    }
    // The frame stage is closed before the thread starts, so m_bExporting is false while the
    // encoder runs.
    endFrames();
    startEncoding();
}

// Shared end of a failed frame stage. The path is cleared so that nothing later goes on with this
// export, and the progress window is closed before the message appears. It returns false so that
// exportFrames can pass the result on.
bool CMorphingDialog::failExport(const QString& reason)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Warning, reason);
    m_outputPath.clear();
    closeProgress();
    kalvora::showMessageBox(msg("WARNING"), msg("Failed to export to video."), 3, this);
    restorePlayback();
    return false;
}

// Runs when the progress window ends. With the path cleared first, a finish report already queued
// by the thread saves nothing.
void CMorphingDialog::stopVideoExport()
{
    m_outputPath.clear();
    setCursor(Qt::WaitCursor);
    if (m_pThread->isRunning()) {
        // The encoder's ffmpeg is killed; the thread ends without a report.
        m_pThread->cancel();
        // The limit of one minute only decides which line is logged; after it the wait goes on
        // without limit, so the thread has ended in either case.
        if (!m_pThread->wait(60000)) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning, "Video export thread : still running");
            m_pThread->wait();
        } else {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning, "Video export thread : safe exit");
        }
        // Removed after the thread has ended, so the encoder is no longer writing to the file.
        if (!m_encodedPath.isEmpty())
            QFile::remove(m_encodedPath);
    } else {
        // Still in the frame stage: the next tick of exportNextFrame sees the flag and cleans up.
        m_bExporting = false;
    }
    if (m_pProgressTimer)
        m_pProgressTimer->stop();
    unsetCursor();
}

void CMorphingDialog::closeProgress()
{
    if (m_pProgressTimer)
        m_pProgressTimer->stop();
    if (m_pProgress) {
        // Cut before the delete, so that taking the window away cannot call stopVideoExport.
        disconnect(m_pProgress, nullptr, this, nullptr);
        delete m_pProgress;
        m_pProgress = nullptr;
    }
}

void CMorphingDialog::slotUpdateProgressRate()
{
    if (!m_pProgress)
        return;
    // The figure counts timer ticks and measures no real progress: one percent every 300 ms, so 99
    // is reached after about 30 seconds and held until the export ends.
    if (m_progress < 99)
        ++m_progress;
    m_pProgress->setText(QStringLiteral("%1 (%2%)").arg(m_progressText).arg(m_progress));
    m_pProgress->setValue(m_progress);
}

void CMorphingDialog::slotVideoExportFinished()
{
    closeProgress();
    // An empty path means that the export was stopped before this queued report arrived, so
    // nothing is copied.
    if (!m_outputPath.isEmpty()) {
        // Replaced in one step: a copy that fails keeps the old file.
        QString error;
        if (kalvora::CDurableFile::copy(m_encodedPath, m_outputPath, &error)) {
            kalvora::showMessageBox(msg("Message"), msg("Successfully saved the video file."), 1, this);
        } else {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("Cannot save the video %1: %2").arg(m_outputPath, error));
            kalvora::showMessageBox(msg("Message"), msg("Failed to save the video file.") + QLatin1Char('\n') + error, 2, this);
        }
    }
    restorePlayback();
}

// The encoder's own failure report; the chosen file has not been touched at this point.
void CMorphingDialog::slotVideoExportError()
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Warning, "Failed to export to video file.");
    closeProgress();
    kalvora::showMessageBox(msg("WARNING"), msg("Failed to export to video."), 3, this);
    restorePlayback();
}

// Brings back the position and the playing state saved by slotExportToVideo. Frame 0 needs no
// work, and a frame beyond the present count is dropped. Both saved values are cleared, so a
// second call changes nothing.
void CMorphingDialog::restorePlayback()
{
    if (m_savedFrame > 0 && m_savedFrame < m_frameCount) {
        m_currentFrame = m_savedFrame;
        updateFrame();
    }
    m_savedFrame = 0;
    if (m_bSavedPlaying) {
        m_bSavedPlaying = false;
        m_pMovieBar->resumePlaying();
    }
}
