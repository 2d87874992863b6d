/*
 * Runs a dialog in which the user adjusts named landmarks on a frontal and a lateral face photo
 * and then starts the making of a 3D photo. The constructor only builds widgets, the worker thread
 * object and connections; prepare(), run shortly after the first show, creates the views, loads
 * the pictures and reads the landmark list. Lateral points are worked out at once from a traced
 * cephalogram, while frontal points wait for a detector on a pool thread whose end comes back as a
 * queued signal. Both sets meet in m_landmarks, which slotMarkingLandmark turns into overlays
 * before it unlocks the list and toolbar. After that, selection passes between views, list and
 * guide image, and m_pInfoView remembers which view shows the info texts.
 */
#include "c3dphotocreatedialog.h"

#include "c3dphotocreatethread.h"
#include "ccontrolitemphotoguide.h"
#include "ccontrolitemphotolandmarklist.h"
#include "controller/cviewcontroller2d.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "creadresult.h"
#include "cwaits.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "initialtag.h"
#include "layout/clayout.h"
#include "view/ctile.h"
#include "logsink.h"
#include "overlaystyles.h"
#include "photolandmarks.h"
#include "recordsetinfo.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "ctagbridge.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "view/cview2d.h"
#include "cshortcut.h"
#include "widget/cwidget.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QtConcurrent>

#include <cmath>

using kalvora::CRecordsetImage;
using viewdeck::CView;
using viewdeck::CView2D;

namespace {

// These modality names do several jobs: they name the layout tiles, key the m_landmarks map, and
// pick images and landmark groups. A view is found by the same string as its photo, so a change
// here must fit the data as well.
const QString kPhotoPA = QStringLiteral("Photo_PA");
const QString kPhotoLateral = QStringLiteral("Photo_Lateral");
const QString kCephaloLateral = QStringLiteral("Cephalo_Lateral");
// Image keys inside the lateral view, which holds two pictures at once. They stand in for file
// names so that fitting and point mapping can address either picture without knowing which file
// was loaded.
const QString kXrayKey = QStringLiteral("backgroud_xray");
const QString kPhotoKey = QStringLiteral("foreground_photo");
// Millimetres per pixel at 96 dots per inch, for a photo without calibration.
constexpr float kUncalibratedSpacing = 0.2645833f;

using kalvora::msg;

// Passing the owner to the QGridLayout constructor installs the grid as that widget's layout, so
// the owner also takes over its lifetime. With no spacing or margins the dialog's areas touch each
// other.
QGridLayout* flatGrid(QWidget* owner, const QString& name)
{
    auto* grid = new QGridLayout(owner);
    grid->setObjectName(name);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// Yields null when there are no setting data, so a caller has to bring its own default, as
// startFrontalDetection does with 128.
const kalvora::CSharingSettingData::CEnvironment* environment()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData()->getEnvironment() : nullptr;
}

} // namespace

C3DPhotoCreateDialog::C3DPhotoCreateDialog(kalvora::CRecordset* recordset, int mode, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_pRecordset(recordset)
    , m_nMode(mode)
{
    // Qt can only carry argument types through queued connections when they are registered. The
    // short names serve signals that declare these types without their namespace.
    qRegisterMetaType<viewdeck::CView*>("CView*");
    qRegisterMetaType<viewdeck::SOverlayInfo>("SOverlayInfo");
    // Has to come before the code below, which fills the toolbar, workspace and control panel
    // grids and the button box that buildForm creates.
    buildForm();
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Clears two state bits and sets one, leaving the rest alone. For example, an active
    // full-screen window has 8 + 4 = 12; clearing minimized (1) and full screen (4) leaves 8, and
    // adding maximized (2) gives 10, still active.
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);

    m_strHintText = QStringLiteral("%1\n%2\n%3")
                        .arg(msg("Panning: Shift + Mouse Right Click + Drag"),
                             msg("Zoom In/Out: Ctrl + Mouse Wheel Scroll Up/Down"),
                             msg("Brightness/Contrast: Mouse Right Click + Drag"));
    setWindowTitle(msg("CREATE 3D PHOTO"));

    m_pToolBar = new CCreate3DPhotoToolBar(this, this, 1);
    m_pToolBar->initialize(this, 1);
    m_pToolBar->hideToolBar();
    // Stays disabled while there is nothing to edit; slotMarkingLandmark enables it once the
    // landmarks are on the views.
    m_pToolBar->setToolBarEnabled(1, false);
    m_pGrlToolbar->addWidget(m_pToolBar, 0, 0);

    auto* panel = new CUIFXControlPanel(this);
    panel->setLayoutDirection(Qt::LeftToRight);
    m_pGrlControlPanel->addWidget(panel, 0, 0);
    auto* guide = new CUIFXControlPanelitemContainer(msg("GUIDE IMAGE"), 2, panel);
    // The guide and the landmark list are both given a pointer to the dialog's own m_landmarks,
    // not a map of their own, so the map must stay in place for as long as they use it.
    m_pPhotoGuide = new CControlitemPhotoGuide(&m_landmarks, guide);
    guide->addItem(m_pPhotoGuide);
    panel->addItem(guide);
    auto* list = new CUIFXControlPanelitemContainer(msg("LANDMARK LIST"), 2, panel);
    m_pLandmarkList = new CControlitemPhotoLandmarkList(&m_landmarks, this);
    list->addItem(m_pLandmarkList);
    panel->addItem(list);
    // Locked for the same reason as the toolbar: choosing a landmark makes sense only after its
    // overlay exists.
    m_pLandmarkList->setEnabled(false);
    // The items' width and the panel's scroll bar beside them.
    m_pGrlControlPanel->parentWidget()->setFixedWidth(panel->minimumSizeHint().width());
    connect(m_pLandmarkList, &CControlitemPhotoLandmarkList::signalSelectLandmark, this,
            &C3DPhotoCreateDialog::slotSelectPhotoLandmark);

    // Created without a parent, then adopted by the workspace widget when it enters the grid. The
    // destructor still deletes it by hand, because its end must come at a certain moment.
    m_pViews = new viewdeck::CWidget();
    m_pGrlWorkspace->addWidget(m_pViews, 0, 0);
    connect(m_pViews, &viewdeck::CWidget::signalSelectedViewChanged, this,
            &C3DPhotoCreateDialog::slotSelectedViewChanged);
    connect(m_pViews, &viewdeck::CWidget::signalSelectedOverlayChanged, this,
            &C3DPhotoCreateDialog::slotSelectedOverlayChanged);
    // Asking for an overlay's context menu ends panning and zooming. Each button is tested first,
    // so only a tool that is really on gets unchecked.
    connect(m_pViews, &viewdeck::CWidget::signalRequestOverlayContextMenu, this, [this] {
        for (int button : {int(CCreate3DPhotoToolBar::ePanning), int(CCreate3DPhotoToolBar::eZoom)}) {
            if (m_pToolBar->isButtonChecked(button))
                m_pToolBar->uncheckButton(button);
        }
    });

    QPushButton* done = m_pButtonBox->button(QDialogButtonBox::Ok);
    QPushButton* cancel = m_pButtonBox->button(QDialogButtonBox::Cancel);
    done->setText(msg("Done"));
    cancel->setText(msg("Cancel"));
    done->setMinimumWidth(200);
    cancel->setMinimumWidth(200);
    // Only the general clicked signal is connected here, so neither button ends the dialog by
    // itself; slotClickedButtonBox decides by the button's role.
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &C3DPhotoCreateDialog::slotClickedButtonBox);

    // Has no parent, so Qt will not delete it with the dialog; the destructor has to cancel and
    // delete it.
    m_pThread = new C3DPhotoCreateThread();
    const QString images = kalvora::getImagesFolder();
    m_pThread->setModelPath(QStringLiteral("%1/%2.fg").arg(images, QStringLiteral("photo3d")));
    m_pThread->setObjPath(QStringLiteral("%1/%2.obj").arg(images, QStringLiteral("photo3d")));
    // The worker posts; the dialog handles on the GUI thread.
    connect(m_pThread, &C3DPhotoCreateThread::signalError3DPhotoCreateThread, this,
            &C3DPhotoCreateDialog::slotError3DPhotoCreateThread, Qt::QueuedConnection);
    connect(m_pThread, &C3DPhotoCreateThread::signalExportToObjFile, this,
            &C3DPhotoCreateDialog::slotExportToObjFile, Qt::QueuedConnection);
    connect(m_pThread, &C3DPhotoCreateThread::signalFinished3DPhotoCreateThread, this,
            &C3DPhotoCreateDialog::slotFinished3DPhotoCreateThread, Qt::QueuedConnection);

    m_pDetectProgress = new CUIProgressDialog(msg("Detecting for landmarks..."), 0, 0, false, this);
    // Queued, so the slot, which may open a message box, runs from the event loop after the
    // watcher's own handler has returned.
    connect(this, &C3DPhotoCreateDialog::signalFinishLandmarkDetection, this,
            &C3DPhotoCreateDialog::slotFinishLandmarkDetection, Qt::QueuedConnection);

    m_pProgressTimer = new QTimer(this);
    connect(m_pProgressTimer, &QTimer::timeout, this, &C3DPhotoCreateDialog::slotUpdateProgressRate);
    m_pShortcut = new kalvora::CShortcut(this);
    connect(m_pShortcut, &kalvora::CShortcut::signalShotcutActivated, this, &C3DPhotoCreateDialog::slotHandleShortCut);
    // Ignores the new value it is handed and reads brightness and contrast from the view again, so
    // one handler serves both signals and the text shows both figures.
    auto refreshInfo = [](CView2D* view, float) {
        if (view)
            view->setInfoText(CView::InfoTopLeft, imageInfoText(view));
    };
    connect(m_pViews, &viewdeck::CWidget::signalImageBrightnessChanged, this, refreshInfo);
    connect(m_pViews, &viewdeck::CWidget::signalImageContrastChanged, this, refreshInfo);

    // Comes late on purpose: if the toolbar reports this change through onToolBarItemChanged,
    // slotToolBarSelect goes on to use the landmark list and the views, which exist by now.
    m_pToolBar->setButtonChecked(CCreate3DPhotoToolBar::eSelect, true);
    m_clock.start();
}

C3DPhotoCreateDialog::~C3DPhotoCreateDialog()
{
    // Stops the timer first so that slotUpdateProgressRate cannot be called while the objects
    // below are being taken apart.
    if (m_pProgressTimer->isActive())
        m_pProgressTimer->stop();
    delete m_pProgressTimer;
    m_pProgressTimer = nullptr;
    // A fit still running is asked to stop; the thread's destructor waits for it.
    if (m_pThread->isRunning())
        m_pThread->cancel();
    delete m_pThread;
    delete m_pCreateProgress;
    delete m_pDetectProgress;
    // The views go before the layout they show.
    delete m_pViews;
    // m_layout is a smart pointer member and is released only after this body has ended, so
    // deleting the views by hand here is what keeps the order.
    m_pViews = nullptr;
}

void C3DPhotoCreateDialog::log(int level, const QString& text) const
{
    Logsink::GetInstance().Log(m_pOwner, Logsink::Level(level), text);
}

// Lays out three rows by two columns: the toolbar across the top, workspace and control panel side
// by side in the middle, and the buttons across the bottom. The inner grids are left empty for the
// constructor to fill.
void C3DPhotoCreateDialog::buildForm()
{
    setObjectName(QStringLiteral("C3DPhotoCreateDialog"));
    resize(1000, 680);
    setMinimumSize(1000, 680);
    auto* grid = flatGrid(this, QStringLiteral("gridLayout"));

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("wdgDialogToolbar"));
    // Top and bottom rows have a fixed height of 48, so when the dialog grows, the extra height
    // goes to the middle row with the photos.
    toolbar->setFixedHeight(48);
    m_pGrlToolbar = flatGrid(toolbar, QStringLiteral("grlDialogToolbar"));
    grid->addWidget(toolbar, 0, 0, 1, 2);

    auto* workspace = new QWidget(this);
    workspace->setObjectName(QStringLiteral("wdgDialogWorkspace"));
    m_pGrlWorkspace = flatGrid(workspace, QStringLiteral("grlDialogWorkspace"));
    grid->addWidget(workspace, 1, 0);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("wdgControlPanelSub"));
    m_pGrlControlPanel = flatGrid(panel, QStringLiteral("grlControlPanelSub"));
    grid->addWidget(panel, 1, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("wdgDialogBottom"));
    bottom->setFixedHeight(48);
    auto* bottomGrid = flatGrid(bottom, QStringLiteral("grlDialogBottom"));
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, bottom);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setMinimumWidth(450);
    bottomGrid->addWidget(m_pButtonBox, 0, 0, Qt::AlignCenter);
    grid->addWidget(bottom, 2, 0, 1, 2, Qt::AlignCenter);
}

// Hands out the result name only when m_bCloseConfirmed is set. A dialog that the user cancels
// through closeEvent leaves the flag alone, so the caller gets an empty string even if a name was
// already stored.
QString C3DPhotoCreateDialog::createdFileName() const
{
    return m_bCloseConfirmed ? m_strResultFileName : QString();
}

// Asks the common store afresh on each call and gives an empty list when the store has no
// recordset data or the dialog has no recordset. Callers can therefore loop over the result
// without a check.
QVector<CRecordsetImage> C3DPhotoCreateDialog::recordsetImages() const
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data || !m_pRecordset)
        return {};
    return data->getRecordsetImages(m_pRecordset->getRecordsetKey());
}

// Gives null both for a null view and for a view of another kind, so callers test the result once
// for both cases.
CView2D* C3DPhotoCreateDialog::view2D(CView* view)
{
    return qobject_cast<CView2D*>(view);
}

// Walks from the view through its tile and controller to the selected image. A missing view, tile,
// 2D controller or selection ends in a null QImage, which callers detect with isNull().
QImage C3DPhotoCreateDialog::selectedImage(CView2D* view)
{
    if (!view || !view->layoutTile())
        return QImage();
    auto* controller = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
    Images::Image* selected = controller ? controller->images()->selectedImage() : nullptr;
    return selected ? selected->image() : QImage();
}

// Turns the view's factors into whole display numbers, cut towards zero. Brightness 0.25 shows as
// 50. Contrast is shifted so that 1.0 reads as 0: 1.5 gives 300 - 200 = 100, and 0.5 gives 100 -
// 200 = -100.
QString C3DPhotoCreateDialog::imageInfoText(CView* view)
{
    CView2D* v = view2D(view);
    if (!v)
        return QString();
    return QStringLiteral("%1: %2\n%3: %4")
        .arg(msg("Brightness"))
        .arg(int(std::trunc(v->brightness() * 200.0f)))
        .arg(msg("Contrast"))
        .arg(int(std::trunc(v->contrast() * 200.0f)) - 200);
}

// Set-up ---------------------------------------------------------------------

void C3DPhotoCreateDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    // Lets the window appear and settle before the slow loading begins. Because the dialog is the
    // timer's context object, the call is dropped if the dialog is destroyed within the half
    // second.
    QTimer::singleShot(500, this, &C3DPhotoCreateDialog::prepare);
}

void C3DPhotoCreateDialog::prepare()
{
    // The views and landmarks are set up once; a later show keeps them.
    if (m_layout)
        return;
    // The order matters: photos look up their view by modality, fitting needs the pictures in
    // place, and the start of detection may read the image selected in the frontal view.
    setupViews();
    loadPhotos();
    fitImages();
    loadLandmarkListFile();
}

void C3DPhotoCreateDialog::resizeEvent(QResizeEvent* event)
{
    CUIFXDialogBase::resizeEvent(event);
    fitImages();
}

// Creates two tiles in relative units, each half the width and the full height: frontal on the
// left, lateral on the right. Setting m_layout also marks the set-up as done for prepare() and
// lets fitImages work.
void C3DPhotoCreateDialog::setupViews()
{
    m_layout = std::make_unique<viewdeck::CLayout>();
    m_layout->createLayoutModel({viewdeck::STileInfo {kPhotoPA, QRectF(0, 0, 0.5, 1)},
                                 viewdeck::STileInfo {kPhotoLateral, QRectF(0.5, 0, 0.5, 1)}});
    m_pViews->setLayout(m_layout.get());
    m_pViews->createViewsByLayout();
}

void C3DPhotoCreateDialog::loadPhotos()
{
    const QVector<CRecordsetImage> images = recordsetImages();
    for (const CRecordsetImage& image : images) {
        CView* view = m_pViews->viewByDedicatedModality(image.getModality());
        // Images of a modality without a tile are passed over. The cephalogram has no tile of its
        // own and enters through the lateral photo's branch below.
        if (!view)
            continue;
        // The lateral view takes the cephalogram first and the photo second, so the photo is the
        // last one added. The search stops at the first cephalogram found.
        if (image.getModality() == kPhotoLateral) {
            for (const CRecordsetImage& ceph : images) {
                if (ceph.getModality() == kCephaloLateral) {
                    addImageToView(view, ceph);
                    break;
                }
            }
        }
        addImageToView(view, image);
        if (m_pRecordset)
            kalvora::setViewRecordsetInfo(view, m_pRecordset->getRecordsetKey());
        view->setInfoText(CView::InfoBottomRight, m_strHintText);
        view->setInfoText(CView::InfoTopLeft, imageInfoText(view));
        view->setInfoColor(CView::InfoTopLeft, QStringLiteral("#FFFFFF"));
        view->setInfoBackgroundColor(CView::InfoTopLeft, QStringLiteral("#00000000"));
    }
}

// Adds one picture to a view, but only after its pixels, its tag and a 2D view have all been
// obtained. Any failure returns before the view is changed, so a half-prepared picture never
// appears.
void C3DPhotoCreateDialog::addImageToView(CView* view, CRecordsetImage image)
{
    const QImage pixels = image.getImage(false);
    if (pixels.isNull()) {
        log(Logsink::Warning, QStringLiteral("Failed to decode image file: %1").arg(image.getFileName()));
        return;
    }
    const kalvora::SRecordsetKey key = m_pRecordset ? m_pRecordset->getRecordsetKey() : kalvora::SRecordsetKey();
    const QSharedPointer<kalvora::CTagInfo> tag = image.getKVATag(key, false);
    if (!tag) {
        log(Logsink::Warning, QStringLiteral("cannot download tag file"));
        return;
    }
    CView2D* v = view2D(view);
    if (!v)
        return;
    const QString modality = image.getModality();
    QString viewKey = image.getFileName();
    // Only the two pictures of the lateral view get fixed keys; a frontal photo is known by its
    // file name.
    if (modality == kCephaloLateral)
        viewKey = kXrayKey;
    else if (modality == kPhotoLateral)
        viewKey = kPhotoKey;
    v->addImage(viewdeck::SImageFileInfo {modality, viewKey, image.getLocalFileName()}, pixels);
    if (modality == kCephaloLateral)
        v->setOpacity(0.0f, kXrayKey); // only maps the traced points onto the photo
    kalvora::applyInitialTagToView(v, tag->getImageInitial(), modality == kPhotoLateral ? kPhotoKey : image.getFileName());
    v->fillModeChanged(true);
    v->transformImageToFit(v->getSelectedImage());
    // With a calibrated tag the first of the two pixel spacing values becomes the view's scale;
    // without one, a screen-resolution value is used so that the view still has a scale.
    const QSharedPointer<CTagbridge> family = image.getX9Tag(false);
    if (family && family->isCalibrated())
        v->setCalValue(float(family->getPixelSpacing().first));
    else
        v->setCalValue(kUncalibratedSpacing);
    kalvora::makeOverlayTextStyle(v, CView::InfoBottomRight);
}

// Fits the pictures to their views again after loading and after each resize. In the lateral view
// both pictures are fitted by key, because placeLandmarks maps points from one to the other and
// needs the hidden one placed too.
void C3DPhotoCreateDialog::fitImages()
{
    // Resize events already arrive when the dialog is shown, before prepare() has created a
    // layout; there is nothing to fit then.
    if (!m_pViews || !m_pViews->layout())
        return;
    for (CView* view : m_pViews->views()) {
        CView2D* v = view2D(view);
        if (!v)
            continue;
        v->transformImageToFit(QString());
        if (v->dedicatedModality() == kPhotoLateral) {
            v->transformImageToFit(kXrayKey);
            v->transformImageToFit(kPhotoKey);
        }
    }
}

// Landmarks from the list file, the cephalogram and the detector --------------

void C3DPhotoCreateDialog::loadLandmarkListFile()
{
    QDomDocument doc;
    if (!kalvora::readPhotoLandmarkListFile(&doc))
        return;
    const QVector<QDomElement> groups = kalvora::photoLandmarkGroups(doc);
    // Lateral groups go first and are finished at once. The end of the frontal detection later
    // marks the whole map, so the lateral entry has to be in it by then.
    for (const QDomElement& group : groups) {
        if (kalvora::isGroupOfModality(group, kPhotoLateral))
            loadProfileLandmarks(group);
    }
    for (const QDomElement& group : groups) {
        if (kalvora::isGroupOfModality(group, kPhotoPA))
            startFrontalDetection(group);
    }
}

// Stores the lateral landmarks: the group's defaults combined with the points traced on the
// cephalogram. Without a cephalogram or its tag the traced map stays empty and the defaults are
// all there is to place.
void C3DPhotoCreateDialog::loadProfileLandmarks(const QDomElement& group)
{
    QMap<QString, QPoint> traced;
    const kalvora::SRecordsetKey key = m_pRecordset ? m_pRecordset->getRecordsetKey() : kalvora::SRecordsetKey();
    for (CRecordsetImage image : recordsetImages()) {
        if (image.getModality() != kCephaloLateral)
            continue;
        const QSharedPointer<kalvora::CTagInfo> tag = image.getKVATag(key, false);
        if (!tag)
            continue;
        QVector<kalvora::CTagLandmark> landmarks;
        // A tag can hold several landmark lists; they are joined first so that the conversion sees
        // every traced point together.
        for (const kalvora::CTagLandmarkList& list : tag->getLandmarksList())
            landmarks += list.getLandmarks();
        traced = kalvora::convertCephalogramLandmarks(landmarks);
    }
    m_landmarks.insert(kPhotoLateral, kalvora::placeProfileLandmarks(kalvora::defaultPhotoLandmarks(group), traced));
}

// Picks the picture for the detector and remembers in m_frontalGroup and m_fDetectScale what
// slotFinishLandmarkDetection needs later, since the result arrives long after this method has
// returned.
void C3DPhotoCreateDialog::startFrontalDetection(const QDomElement& group)
{
    m_frontalGroup = group;
    m_fDetectScale = 1.0f;
    const kalvora::SRecordsetKey key = m_pRecordset ? m_pRecordset->getRecordsetKey() : kalvora::SRecordsetKey();
    for (CRecordsetImage image : recordsetImages()) {
        if (image.getModality() != kPhotoPA)
            continue;
        const QSharedPointer<kalvora::CTagInfo> tag = image.getKVATag(key, false);
        const kalvora::CTagImageInitial initial = tag ? tag->getImageInitial() : kalvora::CTagImageInitial();
        // When the tag records neither a width nor a height, the photo's local file goes to the
        // detector as it is and the scale stays 1. Both must be zero: 0 by 300 takes the other
        // path, which saves the image from the view.
        if (initial.getHeight() == 0.0f && initial.getWidth() == 0.0f) {
            m_pDetectProgress->show();
            detectLandmarks(image.getLocalFileName(), QPointF(0, 0));
            continue;
        }
        CView2D* view = view2D(m_pViews->viewByDedicatedModality(kPhotoPA));
        const QImage selected = selectedImage(view);
        if (selected.isNull())
            continue;
        const auto* env = environment();
        // Limits the size of the saved detection image, with 128 when no environment settings are
        // available. The factor used comes back in scale and is kept to place the detected points
        // later.
        const int maxSize = env ? env->getLandmarkDetectImageMaxSize() : 128;
        double scale = 1.0;
        const QString path = kalvora::saveDetectionImage(selected, maxSize, kalvora::getImagesFolder(), &scale);
        if (path.isEmpty())
            continue;
        m_fDetectScale = float(scale);
        m_pDetectProgress->show();
        detectLandmarks(path, QPointF(0, 0));
    }
}

// Starts the detector on a pool thread so the window keeps responding. In mode 2 the task does
// nothing, yet it still finishes through the watcher, so both cases continue in
// slotFinishLandmarkDetection.
void C3DPhotoCreateDialog::detectLandmarks(const QString& photoPath, const QPointF& offset)
{
    m_clock.restart();
    // The task holds copies only; the watcher, owned by the dialog, reports
    // its end, so a dialog closed meanwhile is never touched.
    const bool skip = m_nMode == 2;
    const QString program = kalvora::photo3d::detectorProgramPath();
    const int waitMs = kalvora::CWaits::landmarkDetector();
    auto* watcher = new QFutureWatcher<void>(this);
    // Connected before setFuture below; a task that ends very quickly could otherwise finish
    // before anyone listens.
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        watcher->deleteLater();
        emit signalFinishLandmarkDetection();
    });
    watcher->setFuture(QtConcurrent::run([skip, program, photoPath, offset, waitMs] {
        if (!skip)
            kalvora::runLandmarkDetector(program, photoPath, offset, waitMs);
    }));
}

// Takes up the work after detection. The order counts: the points are stored, then marked, and
// only then does the progress dialog close, so it covers the marking as well.
void C3DPhotoCreateDialog::slotFinishLandmarkDetection()
{
    Logsink::GetInstance().Log(m_pOwner, Logsink::Debug,
                               QStringLiteral("Facesmith::C3DPhotoCreateDialog::Elapsed to LandmarkDetection: %1 sec.")
                                   .arg(double(m_clock.elapsed()) / 1000.0));
    m_clock.restart();
    // Mode 2 never ran the detector, so its output is not read; the empty map leaves
    // placeDetectedLandmarks with the defaults alone.
    const QMap<QString, QPoint> detected = m_nMode == 2 ? QMap<QString, QPoint>() : kalvora::readDetectedLandmarks();
    m_landmarks.insert(kPhotoPA, kalvora::placeDetectedLandmarks(kalvora::defaultPhotoLandmarks(m_frontalGroup),
                                                                 detected, double(m_fDetectScale)));
    slotMarkingLandmark();
    m_pDetectProgress->close();
}

// Marking ----------------------------------------------------------------------

void C3DPhotoCreateDialog::placeLandmarks()
{
    for (auto it = m_landmarks.constBegin(); it != m_landmarks.constEnd(); ++it) {
        CView2D* view = view2D(m_pViews->viewByDedicatedModality(it.key()));
        if (!view)
            return;
        // Old overlays go first, so marking a second time replaces the landmarks and does not
        // stack duplicates.
        view->deleteOverlays(viewdeck::OverlayAll);
        const QImage selected = selectedImage(view);
        // Size against which relative positions are worked out, with 480 by 480 standing in when
        // the view has no selected image.
        const QSizeF reference = selected.isNull() ? QSizeF(480, 480) : QSizeF(selected.size());
        for (const kalvora::SPhotoLandmark& landmark : it.value()) {
            QVector2D point(landmark.x, landmark.y);
            // A landmark without a position holds fractions of the image. For example, 0.5 and
            // 0.25 on a 1000 by 800 photo become pixel 500, 200.
            if (!landmark.positioned) {
                point = QVector2D(float(landmark.x * reference.width()), float(landmark.y * reference.height()));
            } else if (it.key() == kPhotoLateral && kalvora::isProfileLandmarkName(landmark.name)) {
                // Positioned profile landmarks come from the tracing and are in the cephalogram's
                // coordinates, so they are carried over to the photo lying in the same view. If
                // the mapping gives nothing, the point is used unchanged.
                const QVector<QVector2D> mapped = view->mapPointsToImage({point}, kXrayKey, kPhotoKey);
                if (!mapped.isEmpty())
                    point = mapped.first();
            }
            viewdeck::SOverlayInfo overlay;
            overlay.type = viewdeck::OverlayLandmark;
            overlay.strName = landmark.name;
            overlay.points = {point};
            overlay.style = kalvora::makeTracingLandmarkStyle();
            view->addLandmark(overlay, viewdeck::LandmarkShapeCross);
            // Overlays start out disabled; slotLandmarkEditMode(true) switches them on together
            // when marking is complete.
            view->setOverlayEnabled(landmark.name, false);
        }
    }
}

// Puts the landmarks on the views and opens the dialog for editing. Outside mode 2 the computed
// points are placed directly. In mode 2 stored points are tried first, where 0 means they were
// loaded; otherwise ifNone places the computed points when there are none on the server.
void C3DPhotoCreateDialog::slotMarkingLandmark()
{
    log(Logsink::Info, QStringLiteral("marking landmark"));
    kprestclient::CReadState read;
    if (m_nMode != 2) {
        placeLandmarks();
    } else if (loadStoredLandmarks(&read) != 0
               && !read.ifNone([this](const kprestclient::CServerNone&) { placeLandmarks(); })) {
        // New points over stored ones that could not be read would replace them when stored.
        log(Logsink::Warning, QStringLiteral("The stored landmarks of the 3D Photo could not be read"));
        kalvora::showMessageBox(msg("WARNING"),
                                msg("The stored landmarks of the 3D Photo could not be read from the server."), 2, this);
        // Leaves before editing is opened, so the list and toolbar stay locked after a first load;
        // the caller still closes the progress dialog.
        return;
    }
    // Calls the slot by hand because no selection signal comes with marking; it sets the list's
    // modality and the info texts for the view that is already selected.
    if (CView* selected = m_pViews->selectedView())
        slotSelectedViewChanged(selected);
    else
        log(Logsink::Debug, QStringLiteral("No selected view"));
    slotLandmarkEditMode(true);
    m_pLandmarkList->setEnabled(true);
    m_pToolBar->setToolBarEnabled(1, true);
    m_pToolBar->repaint();
}

// Switches the overlays of both photos between editable and fixed and resets their fit. The info
// texts follow the selected view when editing starts and are hidden again on m_pInfoView when it
// ends.
void C3DPhotoCreateDialog::slotLandmarkEditMode(bool bEditMode)
{
    for (CView* view : m_pViews->views()) {
        CView2D* v = view2D(view);
        if (!v)
            continue;
        v->fillModeChanged(true);
        v->transformImageToFit(QString());
        v->setLandmarkRotateCursorEnable(false);
        for (const viewdeck::SOverlayInfo& overlay : v->getOverlays())
            v->setOverlayEnabled(overlay.strName, bEditMode);
    }
    if (bEditMode) {
        CView* selected = m_pViews->selectedView();
        // The views have already been switched at this point; without a selected view only the
        // info texts are left out.
        if (!selected) {
            log(Logsink::Debug, QStringLiteral("No selected view"));
            return;
        }
        selected->setInfoText(CView::InfoBottomRight, m_strHintText);
        selected->setInfoVisible(CView::InfoBottomRight, true);
        selected->setInfoVisible(CView::InfoTopLeft, true);
        selected->setInfoText(CView::InfoTopLeft, imageInfoText(selected));
        kalvora::makeInfoTextStyle(selected, CView::InfoTopLeft);
        m_pInfoView = selected;
    } else if (m_pInfoView) {
        m_pInfoView->setInfoVisible(CView::InfoTopLeft, false);
        m_pInfoView->setInfoVisible(CView::InfoBottomRight, false);
        m_pInfoView = nullptr;
    }
}

// Moves the editing focus to another view: the list shows that view's landmarks, the guide
// follows, and the info texts and highlighted landmark leave the previous view.
void C3DPhotoCreateDialog::slotSelectedViewChanged(CView* pView)
{
    if (!pView)
        return;
    const QString modality = pView->dedicatedModality();
    m_pLandmarkList->setModality(modality);
    QString current;
    // currentLandmark fills its argument and tells whether there is one. With none, current stays
    // empty and the delayed selection below does nothing.
    if (m_pLandmarkList->currentLandmark(current))
        m_pPhotoGuide->showGuide(modality, current);
    if (m_pInfoView && m_pInfoView != pView) {
        m_pInfoView->setInfoVisible(CView::InfoBottomRight, false);
        m_pInfoView->setInfoVisible(CView::InfoTopLeft, false);
        m_pInfoView->setInfoText(CView::InfoTopLeft, imageInfoText(m_pInfoView));
        if (CView2D* previous = view2D(m_pInfoView)) {
            // Takes the highlight off in the view being left, so that landmarks are not shown as
            // selected on both photos.
            const viewdeck::SOverlayInfo selected = previous->getSelectedOverlay();
            if (!selected.strName.isEmpty())
                previous->setOverlaySelected(selected.strName, false);
        }
    }
    pView->setInfoVisible(CView::InfoBottomRight, true);
    pView->setInfoVisible(CView::InfoTopLeft, true);
    pView->setInfoText(CView::InfoTopLeft, imageInfoText(pView));
    kalvora::makeInfoTextStyle(pView, CView::InfoTopLeft);
    if (CView2D* v = view2D(pView)) {
        v->setOverlaysVisible(viewdeck::OverlayAll, true);
        // The view may be gone when the timer fires; QPointer turns null in that case, where a
        // plain pointer would dangle.
        QPointer<CView2D> guarded(v);
        QTimer::singleShot(100, this, [this, guarded, current] {
            QString now;
            // Selects the landmark only if it is still the list's current one. If the user picks
            // another within the 100 ms, the older choice must not override it.
            if (guarded && !current.isEmpty() && m_pLandmarkList->currentLandmark(now) && now == current)
                guarded->setOverlaySelected(current, true);
        });
    }
    m_pInfoView = pView;
}

// Carries a selection made on a photo over to the guide and the list; slotSelectPhotoLandmark does
// the same in the other direction.
void C3DPhotoCreateDialog::slotSelectedOverlayChanged(CView* pView, viewdeck::SOverlayInfo overlayInfo)
{
    if (!pView)
        return;
    m_pPhotoGuide->showGuide(pView->dedicatedModality(), overlayInfo.strName);
    m_pLandmarkList->selectLandmark(overlayInfo.strName);
}

void C3DPhotoCreateDialog::slotSelectPhotoLandmark(QString strLandmarkName)
{
    if (strLandmarkName.isEmpty())
        return;
    log(Logsink::Info, QStringLiteral("selected landmark : %1").arg(strLandmarkName));
    CView* selected = m_pViews->selectedView();
    if (!selected) {
        log(Logsink::Debug, QStringLiteral("No selected view"));
        return;
    }
    if (CView2D* v = view2D(selected)) {
        v->setOverlaySelected(strLandmarkName, true);
        m_pPhotoGuide->showGuide(v->dedicatedModality(), strLandmarkName);
    }
}

// Tools, keys and closing ------------------------------------------------------

void C3DPhotoCreateDialog::onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool bChecked)
{
    switch (nItemId) {
    case CCreate3DPhotoToolBar::eSelect: slotToolBarSelect(bChecked); break;
    case CCreate3DPhotoToolBar::ePanning: slotPanning(bChecked); break;
    case CCreate3DPhotoToolBar::eZoom: slotZooming(bChecked); break;
    case CCreate3DPhotoToolBar::eRestore: slotRestore(); break;
    default: break;
    }
}

void C3DPhotoCreateDialog::slotToolBarSelect(bool bChecked)
{
    // Refuses to switch the select tool off while neither panning nor zooming is on, since the
    // toolbar would then be left with no active tool.
    if (!bChecked && !m_pToolBar->isButtonChecked(CCreate3DPhotoToolBar::ePanning) &&
        !m_pToolBar->isButtonChecked(CCreate3DPhotoToolBar::eZoom)) {
        m_pToolBar->setButtonChecked(CCreate3DPhotoToolBar::eSelect, true);
        return;
    }
    log(Logsink::Info, QStringLiteral("slotToolBarSelect(%1)").arg(bChecked ? 1 : 0));
    QString current;
    // Highlights the list's current landmark in the selected view again, so work goes on where it
    // was before panning or zooming.
    if (m_pLandmarkList->currentLandmark(current))
        slotSelectPhotoLandmark(current);
}

// Applies to all views, not just the selected one, and keeps the select button as its opposite:
// panning on means select off, and the reverse.
void C3DPhotoCreateDialog::slotPanning(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotPanning(%1)").arg(bChecked ? 1 : 0));
    for (CView* view : m_pViews->views())
        view->setPanningEnabled(bChecked);
    m_pToolBar->setButtonChecked(CCreate3DPhotoToolBar::eSelect, !bChecked);
}

void C3DPhotoCreateDialog::slotZooming(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotZooming(%1)").arg(bChecked ? 1 : 0));
    for (CView* view : m_pViews->views())
        view->setZoomingEnabled(bChecked);
    m_pToolBar->setButtonChecked(CCreate3DPhotoToolBar::eSelect, !bChecked);
}

// Resets fill mode and fit of the selected view only; the landmarks and the other photo stay as
// they are.
void C3DPhotoCreateDialog::slotRestore()
{
    log(Logsink::Info, QStringLiteral("slotRestore"));
    if (CView2D* v = view2D(m_pViews->selectedView())) {
        v->fillModeChanged(true);
        v->transformImageToFit(QString());
    }
}

void C3DPhotoCreateDialog::slotHandleShortCut(QKeySequence keyseq)
{
    log(Logsink::Info, QStringLiteral("slotHandleShortCut: %1").arg(keyseq.toString(QKeySequence::PortableText)));
    if (keyseq == QKeySequence(Qt::Key_Space)) {
        CView2D* v = view2D(m_pViews->selectedView());
        if (!v)
            return;
        // One new state, the opposite of the stored one, is applied to info texts and overlays
        // alike, so they end up equal even if they differed before. It is then stored for the next
        // press of the space key.
        const bool visible = !v->getAllOverlayVisibleState();
        // Steps through the positions by number, so the enum values from InfoTopLeft to
        // InfoBottomCenter must stay consecutive, and a new position has to lie between them to be
        // covered.
        for (int pos = CView::InfoTopLeft; pos <= CView::InfoBottomCenter; ++pos)
            v->setInfoVisible(CView::EInformationPos(pos), visible);
        v->setOverlaysVisible(viewdeck::OverlayAll, visible);
        v->setAllOverlayVisibleState(visible);
    } else if (keyseq == QKeySequence(Qt::Key_Escape)) {
        // Escape works in two stages: with panning or zooming on it only drops the tool, and a
        // further press rejects the dialog.
        if (m_pToolBar->isButtonChecked(CCreate3DPhotoToolBar::ePanning) ||
            m_pToolBar->isButtonChecked(CCreate3DPhotoToolBar::eZoom))
            m_pToolBar->uncheckAllToolBars();
        else
            reject();
    }
}

void C3DPhotoCreateDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    if (m_pButtonBox->buttonRole(pButton) == QDialogButtonBox::AcceptRole) {
        // Sent before the creation starts, so directly connected receivers have finished their
        // work by the time slotCreate3DPhoto runs.
        emit signal3DPhotoCreateDialogAccept();
        slotCreate3DPhoto();
    } else {
        // Goes through closeEvent, so the Cancel button asks the same question as closing the
        // window.
        close();
    }
}

// Asks for confirmation unless m_bCloseConfirmed is set. If the user declines, the event is
// ignored, which keeps the window open, and editing is switched on again.
void C3DPhotoCreateDialog::closeEvent(QCloseEvent* event)
{
    if (!m_bCloseConfirmed) {
        if (kalvora::showMessageBox(msg("WARNING"), msg("Are you sure you want to cancel creating a 3D Photo?"), 2,
                                    this, true, true) != QDialog::Accepted) {
            event->ignore();
            resumeEditing();
            return;
        }
    }
    CUIFXDialogBase::closeEvent(event);
}

// Brings back the editing state that slotMarkingLandmark sets up, without placing landmarks again,
// so points the user has moved are kept.
void C3DPhotoCreateDialog::resumeEditing()
{
    slotLandmarkEditMode(true);
    m_pLandmarkList->setEnabled(true);
    m_pToolBar->setToolBarEnabled(1, true);
}
