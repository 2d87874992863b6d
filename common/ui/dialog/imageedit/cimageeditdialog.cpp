/*
 * Runs the modal image editor: one image in a single-tile view, changed through the toolbar and
 * written back to its tag. Opening backs the image up before it is loaded, and reject restores
 * that backup. applyStoredEdits carries flips, turn and crop from the tag into members and view,
 * and saveEdits carries them back, so the two must agree on what each member means. With a partner
 * image the dialog works in registration mode, where the crop region comes from the view and
 * accept may have to wait for it.
 */
#include "cimageeditdialog.h"
#include "ui_cimageeditdialog.h"

#include "analysis/imagetypes.h"
#include "controller/cviewcontroller2d.h"
#include "ctagbridge.h"
#include "cuifxmessagedialog.h"
#include "initialtag.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "recordsetinfo.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QShortcut>
#include <QTimer>
#include <QTransform>

#include <cmath>

using kalvora::CRecordsetImage;
using kalvora::msg;
using viewdeck::CView;
using viewdeck::CView2D;

namespace kalvora {

// Adds delta to base, or subtracts it when exactly one flip is set, since a single mirroring
// reverses the sense of a turn and two cancel out. The result is brought into the range from 0 to
// 360: base 350 and delta 90 give 440, then 80.
float normalizeAngle(float delta, bool flipH, bool flipV, float base)
{
    const float angle = (flipH == flipV) ? base + delta : base - delta;
    // std::remainder returns a value between -180 and 180, so 270 comes back as -90 and the next
    // step lifts it to 270 again.
    float result = std::remainder(angle, 360.0f);
    if (result < 0.0f)
        result += 360.0f;
    return result;
}

} // namespace kalvora

namespace {

const QString kMessages = QStringLiteral("messages");

QString warningTitle() { return msg("WARNING"); }

// Photos of these views keep the calibration tools even in registration, and refuse zooming once
// cropped.
bool isLateralOrPaPhoto(const QString& modality)
{
    return modality == QLatin1String("Photo_Lateral") || modality == QLatin1String("Photo_PA");
}

// These are the images accept will not close without a calibration.
bool isLateralOrPaCeph(const QString& modality)
{
    return modality == QLatin1String("Cephalo_Lateral") || modality == QLatin1String("Cephalo_PA");
}

// QTransform puts each later call in front of the earlier ones, so a point is mirrored first and
// turned afterwards, although rotate stands first.
QTransform cropTransform(float angle, bool flipH, bool flipV)
{
    QTransform transform;
    transform.rotate(angle);
    transform.scale(flipH ? -1.0 : 1.0, flipV ? -1.0 : 1.0);
    return transform;
}

// The three parts of the Panning & Rotate help, as the information list reads them.
QString manipulatorHelpText()
{
    const QChar left(0x2190), up(0x2191), right(0x2192), down(0x2193);
    const QString lf = QStringLiteral("\n");
    const QString part1 = lf + msg("Zoom In/Out: Ctrl + Mouse Wheel Scroll Up/Down") + lf
        + msg("Brightness/Contrast: Mouse Right Click + Drag");
    const QString part2 = msg("Panning: Shift + Mouse Right Click + Drag") + lf + QString(14, QLatin1Char(' '))
        + msg("Drag Controller") + lf + QString(14, QLatin1Char(' '))
        + msg("Select Controller + keyboard %1%2%3%4").arg(left).arg(right).arg(up).arg(down) + lf
        + msg("Information Show/Hide: 'Space' Key");
    const QString part3 = lf + lf + msg("Rotate : Rotate Controller") + lf + QString(12, QLatin1Char(' '))
        + msg("Select Controller + keyboard %1%2").arg(left).arg(right) + lf
        + QString(12, QLatin1Char(' ')) + msg("Ctrl + Mouse Right Click + Drag");
    // The three parts travel as one compact JSON string, because the view's info item takes a
    // single text.
    QJsonObject object;
    object.insert(QStringLiteral("infoList"), QJsonArray {part1, part2, part3});
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

CImageEditDialog::CImageEditDialog(CRecordsetImage* pImage, const kalvora::SRecordsetKey* pKey,
                                   CRecordsetImage* pPartnerImage, SImageEditResult* pResult, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_pUi(new Ui::CImageEditDialog)
    , m_pImage(pImage)
    , m_pKey(pKey)
    , m_pPartnerImage(pPartnerImage)
    , m_pResult(pResult)
{
    m_pUi->setupUi(this);
    // Must come before connectSignals, which connects the toolbar and the widget created here.
    initControls();
    connectSignals();
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // Modal before it first shows: a window shown first and made modal by
    // exec() later does not block the windows behind it.
    setModal(true);
    // Showing the window brings resizeEvent and showEvent, both of which fit the images through
    // view().
    showMaximized();

    // Escape and Space reach the dialog whatever has the focus.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Space)}) {
        auto* shortcut = new QShortcut(key, this); // the dialog owns it
        // The default reach of a shortcut is made explicit: it fires for the whole window, not
        // just for one focused widget.
        shortcut->setContext(Qt::WindowShortcut);
        // Holding Space down toggles the overlays once instead of flickering.
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this, key] { slotHandleShortCut(key); });
    }

    if (m_pPartnerImage && !m_pPartnerImage->getFileName().isEmpty())
        startRegistration();
    loadImageState();
}

CImageEditDialog::~CImageEditDialog()
{
    // The toolbar lives on past this body, until the base class deletes its children, so its
    // opacity signal is cut off first.
    if (m_pToolBar)
        disconnect(m_pToolBar, &CImageEditToolBar::signalOpacityChanged, this, nullptr);
}

// The dialog uses a single tile, so the first view is the one to edit. The result is null while
// the widget or a view of the right type is missing, and callers have to expect that.
CView2D* CImageEditDialog::view() const
{
    if (!m_widget)
        return nullptr;
    const QList<CView*> views = m_widget->views();
    return views.isEmpty() ? nullptr : qobject_cast<CView2D*>(views.first());
}

viewdeck::CViewController2D* CImageEditDialog::controller() const
{
    CView2D* v = view();
    return v ? qobject_cast<viewdeck::CViewController2D*>(v->layoutTile()->controller()) : nullptr;
}

// The flag is kept in the result rather than in a member, so the owner of the result sees it as
// well.
bool CImageEditDialog::isRegistration() const { return m_pResult && m_pResult->bRegistration; }

void CImageEditDialog::initControls()
{
    setWindowTitle(msg("EDIT IMAGE"));
    translateButtonBox(m_pUi->buttonBox);

    m_pToolBar = new CImageEditToolBar(this, this, 1);
    m_pToolBar->reinitialize();
    m_pUi->grlDialogToolbar->addWidget(m_pToolBar, 0, 0);

    m_widget = new viewdeck::CWidget();
    m_pUi->grlImageEdit->addWidget(m_widget); // the layout parents it
    m_layout.reset(new viewdeck::CLayout());
    // One tile from 0,0 with width and height 1 covers the whole area. The views are created from
    // this model, so view() and controller() find nothing before createViewsByLayout has run.
    m_layout->createLayoutModel({viewdeck::STileInfo {QString(), QRectF(0, 0, 1, 1)}});
    m_widget->setLayout(m_layout.get());
    m_widget->createViewsByLayout();
    if (viewdeck::CViewController2D* c = controller()) {
        view()->setShortcutRotateEnabled(true);
        c->setShortcutBrightnessEnabled(true);
        c->setShortcutContrastEnabled(true);
    }

    // Enabled once the image shows that it differs from its DICOM header.
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eResetCalibration, false);
}

void CImageEditDialog::connectSignals()
{
    connect(m_pUi->buttonBox, &QDialogButtonBox::accepted, this, &CImageEditDialog::accept);
    connect(m_pUi->buttonBox, &QDialogButtonBox::rejected, this, &CImageEditDialog::reject);
    connect(m_widget, &viewdeck::CWidget::signalRequestImage, this, &CImageEditDialog::slotRequestImage);
    connect(m_widget, &viewdeck::CWidget::signalOverlayCreated, this, &CImageEditDialog::slotOverlayCreated);
    // Any mouse event on the view except the wheel resets the toolbar's tools, so zooming with the
    // wheel leaves the chosen tool in place.
    connect(m_widget, &viewdeck::CWidget::signalMouseEventOnView, this,
            [this](CView*, viewdeck::SMouseEventData mouse) {
                if (mouse.eventType != 31) // wheel
                    resetTools();
            });
    connect(m_widget, &viewdeck::CWidget::signalOverlayCreatingCanceled, this, [this](CView*) { resetTools(); });
    connect(m_widget, &viewdeck::CWidget::signalRubberbandRegionSelected, this, &CImageEditDialog::cropToRegion);
    connect(m_widget, &viewdeck::CWidget::signalImageMappingRegionSelected, this,
            &CImageEditDialog::cropToRegistrationRegion);
    connect(m_widget, &viewdeck::CWidget::signalImageBrightnessChanged, this,
            [this](CView2D*, float value) { m_fBrightness = value; });
    connect(m_widget, &viewdeck::CWidget::signalImageContrastChanged, this,
            [this](CView2D*, float value) { m_fContrast = value; });
    connect(m_pToolBar, &CImageEditToolBar::signalOpacityChanged, this, &CImageEditDialog::slotOpacityChanged);
}

void CImageEditDialog::startRegistration()
{
    // Set before anything loads, because the button states and the opacity depend on it.
    m_pResult->bRegistration = true;
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eUserCalibration, false);
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eImagingEq, false);
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eResetAll, true);
    // The partner goes into the view first; loadImageState then adds the image being edited.
    loadImage(m_pPartnerImage);
}

void CImageEditDialog::loadImageState()
{
    // The backup has to precede loading, since it is what reject later restores from.
    if (!m_pResult->backup(*m_pImage, *m_pKey)) {
        m_bBackupFailed = true;
        Logsink::GetInstance().Log(m_pOwner, Logsink::Warning, QStringLiteral("ImageEdit - Image info backup failed"));
        kalvora::showMessageBox(warningTitle(), msg("Unable to get image information."), 2, this);
        // This still runs inside the constructor, so the reject is queued until an event loop is
        // running.
        QTimer::singleShot(0, this, &CImageEditDialog::reject);
        return;
    }
    if (const QSharedPointer<kalvora::CTagInfo> tagInfo = m_pImage->getKVATag(*m_pKey, false))
        m_initialAtOpen = tagInfo->getImageInitial();
    loadImage(m_pImage);
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eUserCalibration, !isRegistration());
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eImagingEq, !isRegistration());

    const int kind = kalvora::imageTypeFromString(m_pImage->getModality());
    // Overrides the two lines above, so these photos can be calibrated during registration too.
    if (isLateralOrPaPhoto(m_pImage->getModality())) {
        m_pToolBar->setButtonEnabled(CImageEditToolBar::eUserCalibration, true);
        m_pToolBar->setButtonEnabled(CImageEditToolBar::eImagingEq, true);
    } else if (kalvora::needsCalibration(kind) && !m_pImage->getRegisteredFileName().isEmpty()) {
        m_pToolBar->setButtonEnabled(CImageEditToolBar::eCrop, false);
    }
}

void CImageEditDialog::loadImage(CRecordsetImage* image)
{
    if (image->getFileName().isEmpty()) {
        Logsink::GetInstance().Log(m_pOwner, Logsink::Warning, QStringLiteral("ImageEdit - Image filename is empty."));
        return;
    }
    CView2D* v = view();
    if (!v) {
        Logsink::GetInstance().Log(m_pOwner, Logsink::Warning, QStringLiteral("ImageEdit - Cannot get quickWidget view"));
        return;
    }
    addImageToView(v, image);
    checkCalibrationAgainstDicom();
    // Read back after the image was added, because the calibration value is set during that step.
    // X and y both receive the view's single value.
    m_pResult->dPixelSpacingX = double(v->calValue());
    m_pResult->dPixelSpacingY = double(v->calValue());
    // Queued, so the opacity is set once the current call chain has returned to the event loop.
    QTimer::singleShot(0, this, &CImageEditDialog::slotCheckOpacity);
}

void CImageEditDialog::addImageToView(CView2D* v, CRecordsetImage* image)
{
    m_image = image->getImage(false);
    if (m_image.isNull()) {
        Logsink::GetInstance().Log(m_pOwner, Logsink::Warning,
                                   QStringLiteral("Failed to decode image file: %1").arg(image->getLocalFileName()));
        return;
    }
    // The image is added before its calibration and edits, which address it by file name.
    v->addImage(viewdeck::SImageFileInfo {image->getModality(), image->getFileName(), image->getLocalFileName()},
                m_image, CView2D::FitToTile);
    applyCalibrationToView(image->getFileName());
    kalvora::setViewRecordsetInfo(v, *m_pKey);
}

// The calibration comes from the edited image's tag even when fileName is the partner's, so both
// are shown with one value.
void CImageEditDialog::applyCalibrationToView(const QString& fileName)
{
    CView2D* v = view();
    const QSharedPointer<CTagbridge> tag = m_pImage->getX9Tag(false);
    if (tag && tag->isCalibrated()) {
        m_pixelSpacing = tag->getPixelSpacing();
        v->setCalValue(float(m_pixelSpacing.first));
        checkCalibrationAgainstDicom();
    } else {
        // Only the view gets the default. m_pixelSpacing is not touched, so a zero there still
        // marks the image as uncalibrated for prepareLengthCalibration.
        v->setCalValue(kalvora::kUncalibratedPixelSpacing);
    }
    applyStoredEdits(fileName);
}

// Brings the view to the edit stored in the tag and copies it into the members that saveEdits
// later writes back.
void CImageEditDialog::applyStoredEdits(const QString& fileName)
{
    CView2D* v = view();
    // The partner's stored edit goes to the view alone; the members describe the edited image and
    // must not take on its values.
    if (m_pPartnerImage && !m_pPartnerImage->getFileName().isEmpty() && fileName == m_pPartnerImage->getFileName()) {
        if (const QSharedPointer<kalvora::CTagInfo> partnerTag = m_pPartnerImage->getKVATag(*m_pKey, false))
            kalvora::applyInitialTagToView(v, partnerTag->getImageInitial(), fileName);
        return;
    }
    const QSharedPointer<kalvora::CTagInfo> tagInfo = m_pImage->getKVATag(*m_pKey, false);
    if (!tagInfo)
        return;
    const kalvora::CTagImageInitial initial = tagInfo->getImageInitial();
    m_bFlipHorizontal = initial.getHorizontal();
    m_bFlipVertical = initial.getVertical();
    m_fCropAngle = initial.getCropAngle();
    v->setFlipHorizontally(m_bFlipHorizontal, fileName);
    v->setFlipVertically(m_bFlipVertical, fileName);

    m_fCropRotation = 0.0f;
    for (const kalvora::CTagTransform& transform : initial.getTransforms()) {
        // There is no break, so the last Rotate entry counts, as in saveEdits.
        if (transform.getType() == QLatin1String("Rotate"))
            m_fCropRotation = transform.getAngle();
    }
    // The view turns by whole degrees, so 12.7 is shown as 12, while m_fCropRotation keeps the
    // stored value.
    v->setRotation(std::trunc(m_fCropRotation), fileName);

    const QRect rect(int(initial.getX()), int(initial.getY()), int(initial.getWidth()), int(initial.getHeight()));
    // The stored numbers were cut to whole pixels, so a width of 0.8 becomes 0 and means no crop.
    if (rect.width() >= 1 && rect.height() >= 1) {
        m_rectCrop = rect;
        const float sx = m_bFlipHorizontal ? -1.0f : 1.0f;
        const float sy = m_bFlipVertical ? -1.0f : 1.0f;
        // Must be read before the crop below, which resets the view's transform.
        const float angle = kalvora::normalizeAngle(v->rotation(fileName), m_bFlipHorizontal, m_bFlipVertical, 0.0f);
        // A crop angle other than zero comes from a registration crop, which needs its extra turn
        // applied again.
        if (m_fCropAngle == 0.0f) {
            v->cropImage(cropTransform(angle, m_bFlipHorizontal, m_bFlipVertical), rect, fileName);
            // The crop was given the turn and flips as its own transform, so the view's are
            // cleared before fitting.
            v->resetTransform(fileName);
            v->transformImageToFit();
        } else {
            v->cropImageAndTransformToFit(angle, sx, sy, rect, m_fCropAngle, fileName);
        }
        markCropped();
    } else {
        m_rectCrop = QRect();
    }

    const kalvora::CTagImageFiltering filtering = tagInfo->getImageFiltering();
    m_fBrightness = filtering.getBrightness();
    m_fContrast = filtering.getContrast();
    v->setBrightness(m_fBrightness);
    v->setContrast(m_fContrast);
}

// From here on warnIfCropped blocks turning and flipping, until resetAll clears the flag.
void CImageEditDialog::markCropped()
{
    m_pToolBar->uncheckButton(CImageEditToolBar::eCrop);
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eCrop, false);
    m_bCropped = true;
}

void CImageEditDialog::onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool bChecked)
{
    onToolBarItem(nItemId, bChecked);
}

void CImageEditDialog::onToolBarItem(int id, bool checked)
{
    CView2D* v = view();
    if (!v)
        return;
    m_pToolBar->setCheckedButton(id);
    const QString modality = m_pImage->getModality();
    switch (id) {
    case CImageEditToolBar::ePanningRotate:
        // Only switching the tool on is refused; switching it off goes through even for a cropped
        // image.
        if (checked && warnIfCropped()) {
            m_pToolBar->uncheckButton(id);
            return;
        }
        m_bManipulator = checked;
        v->setManipulatorEnabled(checked);
        m_eToolMode = checked ? eToolManipulator : eToolNone;
        showManipulatorHelp(checked);
        // The mismatch message gives way while the manipulator help is on screen. It returns only
        // if the reset button is enabled, which is how checkCalibrationAgainstDicom marks a
        // mismatch.
        if (checked)
            showCalibrationMismatch(false);
        else if (m_pToolBar->isButtonEnabled(CImageEditToolBar::eResetCalibration))
            showCalibrationMismatch(true);
        break;
    case CImageEditToolBar::eRotate90CCW:
    case CImageEditToolBar::eRotate90CW: {
        if (warnIfCropped())
            return;
        m_eToolMode = eToolNone;
        // The fraction is dropped before turning: 350.6 becomes 350, and a clockwise step then
        // gives 80.
        const float r = std::trunc(v->rotation());
        const float delta = id == CImageEditToolBar::eRotate90CW ? 90.0f : -90.0f;
        // The view mirrors the picture before it turns it, so a turn of the
        // angle is the same turn on screen whatever the flips.
        m_fRotation = kalvora::normalizeAngle(delta, false, false, r);
        if (m_rectCrop.isNull())
            v->setRotation(m_fRotation);
        break;
    }
    case CImageEditToolBar::eFlipX:
        if (warnIfCropped())
            return;
        m_eToolMode = eToolNone;
        m_bFlipHorizontal = !m_bFlipHorizontal;
        v->setFlipHorizontally(m_bFlipHorizontal);
        break;
    case CImageEditToolBar::eFlipY:
        if (warnIfCropped())
            return;
        m_eToolMode = eToolNone;
        m_bFlipVertical = !m_bFlipVertical;
        v->setFlipVertically(m_bFlipVertical);
        break;
    case CImageEditToolBar::eZoom:
        // Zooming stays available for other cropped images; it is refused only for lateral and PA
        // photos.
        if (checked && m_bCropped && isLateralOrPaPhoto(modality)) {
            warnIfCropped();
            m_pToolBar->uncheckButton(id);
            return;
        }
        m_eToolMode = checked ? eToolZoom : eToolNone;
        v->setZoomingEnabled(checked);
        break;
    case CImageEditToolBar::eUserCalibration:
        if (checked) {
            m_eToolMode = eToolUserCalibration;
            prepareLengthCalibration();
        } else {
            m_eToolMode = eToolNone;
            v->setLengthEnabled(false);
        }
        break;
    case CImageEditToolBar::eImagingEq:
        calibrateByEquipment();
        break;
    case CImageEditToolBar::eResetCalibration:
        resetCalibrationToDicom();
        break;
    case CImageEditToolBar::eCrop:
        if (!checked) {
            m_eToolMode = eToolNone;
            v->setRubberbandEnabled(false);
            break;
        }
        m_eToolMode = eToolCrop;
        // Asked before the crop region is chosen, since agreeing already removes the overlays from
        // the tag.
        if (!confirmOverlayRemoval()) {
            m_pToolBar->uncheckButton(id);
            return;
        }
        // In registration the region is mapped through the partner image and arrives in
        // cropToRegistrationRegion. Otherwise the user draws a rubber band, which arrives in
        // cropToRegion.
        if (isRegistration()) {
            if (viewdeck::CViewController2D* c = controller())
                c->setMappedImage(nullptr);
            v->setMappedImage(m_pPartnerImage->getFileName());
        } else {
            v->setRubberbandEnabled(true);
        }
        break;
    case CImageEditToolBar::eResetAll:
        m_eToolMode = eToolNone;
        resetAll();
        break;
    default:
        break;
    }
}

// Returns true after showing the message, so a caller only has to stop.
bool CImageEditDialog::warnIfCropped()
{
    if (!m_bCropped)
        return false;
    kalvora::showMessageBox(warningTitle(),
                            msg("A cropped image cannot be edited. Initialize the image then retry."),
                            2, this);
    return true;
}

void CImageEditDialog::showManipulatorHelp(bool show)
{
    CView2D* v = view();
    if (show) {
        v->setInfoBackgroundColor(CView::InfoTopList, QStringLiteral("#66000000"));
        v->setInfoBorderColor(CView::InfoTopList, QStringLiteral("#000000"));
        v->setInfoBorderWidth(CView::InfoTopList, 1);
        v->setInfoColor(CView::InfoTopList, QStringLiteral("#ffffff"));
        v->setInfoTextStyle(CView::InfoTopList, viewdeck::InfoTextNormal);
        v->setInfoHorizontalAlignment(CView::InfoTopList, Qt::AlignLeft);
        v->setInfoText(CView::InfoTopList, manipulatorHelpText());
    }
    v->setInfoVisible(CView::InfoTopList, show);
}

// Returns true when the caller may go on: there is no tag, there are no overlays, or the user
// agreed to lose them. In the last case they are already gone from the tag when this returns.
bool CImageEditDialog::confirmOverlayRemoval()
{
    const QSharedPointer<kalvora::CTagInfo> tagInfo = m_pImage->getKVATag(*m_pKey, false);
    if (!tagInfo)
        return true;
    const kalvora::CTagAnnotations* a = tagInfo->getAnnotations();
    const bool hasOverlays = !a->getLengths().isEmpty() || !a->getMultiLengths().isEmpty() || !a->getAngles().isEmpty()
        || !a->getMemos().isEmpty() || !a->getFreeDraws().isEmpty() || !a->getLines().isEmpty()
        || !a->getRectangles().isEmpty() || !a->getEllipses().isEmpty() || !a->getPatientInfo().getText().isEmpty()
        || !tagInfo->getLandmarksList().isEmpty() || !tagInfo->getMeasurements().isEmpty();
    if (!hasOverlays)
        return true;
    const int answer = kalvora::showMessageBox(
        warningTitle(), msg("All overlays will be removed. Do you want to continue?"), 2, this, true,
        true);
    if (answer != 1) {
        m_pResult->bOverlaysRemoved = false;
        return false;
    }
    tagInfo->setAnnotations(kalvora::CTagAnnotations());
    tagInfo->clearLandmarksList();
    tagInfo->clearMeasurements();
    // Tells the owner of the result that overlays were dropped, apart from any other change.
    m_pResult->bOverlaysRemoved = true;
    return true;
}

void CImageEditDialog::resetAll()
{
    if (!confirmOverlayRemoval())
        return;
    CView2D* v = view();
    m_bFlipHorizontal = false;
    m_bFlipVertical = false;
    // An empty rectangle makes saveEdits clear the stored crop.
    m_rectCrop = QRect();
    m_fCropAngle = 0.0f;
    m_fCropRotation = 0.0f;
    m_fRotation = 0.0f;
    m_fBrightness = 0.0f;
    // Contrast is neutral at 1, brightness at 0.
    m_fContrast = 1.0f;
    v->setFlipHorizontally(false);
    v->setFlipVertically(false);
    v->resetTransform();
    if (viewdeck::CViewController2D* c = controller())
        c->setMappedImage(nullptr);
    // Has to come before loadImage, which ends in applyStoredEdits: with the old edit still in the
    // tag, the crop and flips would come straight back.
    saveEdits();
    // Takes the cropped picture out, so that loading adds the whole one again.
    v->removeImage(viewdeck::SImageFileInfo {m_pImage->getModality(), m_pImage->getFileName(), QString()});
    loadImage(m_pImage);
    m_pToolBar->uncheckButton(CImageEditToolBar::eCrop);
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eCrop, true);
    m_bCropped = false;
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eUserCalibration, true);
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eImagingEq, true);
}

// Unchecks the tool buttons and leaves the current tool mode, without touching edits already made.
void CImageEditDialog::resetTools()
{
    for (int id : {CImageEditToolBar::ePanningRotate, CImageEditToolBar::eZoom}) {
        if (m_pToolBar->isButtonChecked(id))
            m_pToolBar->uncheckButton(id);
    }
    if (m_pToolBar->isButtonChecked(CImageEditToolBar::eUserCalibration)) {
        m_pToolBar->uncheckButton(CImageEditToolBar::eUserCalibration);
        // An override cursor is given back only for the calibration tool.
        QGuiApplication::restoreOverrideCursor();
    }
    if (m_pToolBar->isButtonChecked(CImageEditToolBar::eCrop))
        m_pToolBar->uncheckButton(CImageEditToolBar::eCrop);
    m_eToolMode = eToolNone;
}

// Copies the stored edit, changes the fields that differ and sets the copy back at the end. It
// needs both a tag and a view, because the rotation is read from the view.
void CImageEditDialog::saveEdits()
{
    const QSharedPointer<kalvora::CTagInfo> tagInfo = m_pImage->getKVATag(*m_pKey, false);
    CView2D* v = view();
    if (!tagInfo || !v)
        return;
    const float r = v->rotation();
    // Cropping resets the view's turn, so with a crop the turn made before it is added: cropped at
    // 90 and not turned since, the view says 0 and 90 is stored.
    const float angle = m_rectCrop.isNull() ? kalvora::normalizeAngle(0.0f, false, false, r)
                                            : kalvora::normalizeAngle(0.0f, false, false, m_fCropRotation + r);
    // Edits the stored initial edit, so that what the user left alone keeps its text.
    kalvora::CTagImageInitial initial = tagInfo->getImageInitial();
    initial.setVertical(m_bFlipVertical);
    initial.setHorizontal(m_bFlipHorizontal);
    // The last Rotate is the one applied; a tag without one gains one only for a turn.
    QVector<kalvora::CTagTransform> transforms = initial.getTransforms();
    int rotateIndex = -1;
    for (int i = 0; i < transforms.size(); ++i) {
        if (transforms.at(i).getType() == QLatin1String("Rotate"))
            rotateIndex = i;
    }
    if (rotateIndex >= 0) {
        transforms[rotateIndex].setAngle(angle);
    } else if (angle != 0.0f) {
        kalvora::CTagTransform rotate;
        rotate.setType(QStringLiteral("Rotate"));
        rotate.setAngle(angle);
        transforms.append(rotate);
    }
    initial.setTransforms(transforms);
    // A crop left as applyStoredEdits showed it stays as stored; a removed one is cleared.
    const QRect storedCrop(int(initial.getX()), int(initial.getY()), int(initial.getWidth()),
                           int(initial.getHeight()));
    const bool storedCropShown = storedCrop.width() >= 1 && storedCrop.height() >= 1;
    if (!m_rectCrop.isNull()) {
        // The comparison uses whole pixels, so a stored x of 10.4 keeps its fraction as long as
        // the crop still starts at 10.
        if (!storedCropShown || storedCrop != m_rectCrop) {
            initial.setX(float(m_rectCrop.x()));
            initial.setY(float(m_rectCrop.y()));
            initial.setWidth(float(m_rectCrop.width()));
            initial.setHeight(float(m_rectCrop.height()));
        }
        initial.setCropAngle(m_fCropAngle);
    } else if (storedCropShown) {
        initial.setX(0.0f);
        initial.setY(0.0f);
        initial.setWidth(0.0f);
        initial.setHeight(0.0f);
        initial.setCropAngle(0.0f);
    }
    tagInfo->setImageInitial(initial);
}

// Saves first, so that the comparison with the edit at opening sees the final values. The
// thumbnail is replaced only when the picture would look different, or when there is no tag to
// compare.
void CImageEditDialog::storeEdits()
{
    saveEdits();
    const QSharedPointer<kalvora::CTagInfo> tagInfo = m_pImage->getKVATag(*m_pKey, false);
    if (!tagInfo || !kalvora::showsPictureAlike(m_initialAtOpen, tagInfo->getImageInitial()))
        updateThumbnail();
}

void CImageEditDialog::updateThumbnail()
{
    viewdeck::CViewController2D* c = controller();
    CView2D* v = view();
    if (!c || !v || m_pImage->getFileName().isEmpty())
        return;
    Images::Image* selected = c->images()->selectedImage();
    if (!selected)
        return;
    QImage picture = selected->image();
    if (picture.isNull())
        return;
    // An uncropped picture still needs the flips and the turn, which exist only in the view.
    if (!m_bCropped) {
        // Mirrored, then turned, as the view shows it.
        picture = picture.mirrored(m_bFlipHorizontal, m_bFlipVertical);
        picture = picture.transformed(QTransform().rotate(kalvora::normalizeAngle(v->rotation(), false, false, 0.0f)));
    } else {
        // For a cropped picture only the registration angle is taken back: 30 turns it by 330. An
        // ordinary crop with angle 0 is not turned.
        picture = picture.transformed(QTransform().rotate(kalvora::normalizeAngle(-m_fCropAngle, false, false, 0.0f)));
    }
    // Fits into 180 by 180 with its proportions kept, so 1000 by 500 becomes 180 by 90.
    m_pImage->setThumbnailImage(picture.scaled(180, 180, Qt::KeepAspectRatio, Qt::FastTransformation));
}

void CImageEditDialog::cropToRegion(CView2D* pView, QRect rect)
{
    if (!pView)
        return;
    m_rectCrop = rect;
    // Read before resetTransform below; saveEdits needs this angle to store the full turn.
    m_fCropRotation = pView->rotation();
    // With exactly one flip the sign changes, so a turn of 30 is passed on as 330.
    const float angle = kalvora::normalizeAngle(m_fCropRotation, m_bFlipHorizontal, m_bFlipVertical, 0.0f);
    pView->cropImage(cropTransform(angle, m_bFlipHorizontal, m_bFlipVertical), rect, m_pImage->getFileName());
    pView->resetTransform(m_pImage->getFileName());
    pView->transformImageToFit();
    markCropped();
}

// Completes a registration crop. The region is cut from the edited image, while the crop angle
// comes from how far the partner is turned.
void CImageEditDialog::cropToRegistrationRegion(CView2D* pView, QRect rect)
{
    if (!pView)
        return;
    m_rectCrop = rect;
    // A partner turned by 30 gives 330. One that is not turned gives 360 rather than 0, so
    // applyStoredEdits still recognises a registration crop.
    m_fCropAngle = 360.0f - kalvora::normalizeAngle(pView->rotation(m_pPartnerImage->getFileName()), false, false, 0.0f);
    m_fCropRotation = pView->rotation(m_pImage->getFileName());
    pView->cropImageAndTransformToFit(
        kalvora::normalizeAngle(m_fCropRotation, m_bFlipHorizontal, m_bFlipVertical, 0.0f),
        m_bFlipHorizontal ? -1.0f : 1.0f, m_bFlipVertical ? -1.0f : 1.0f, rect, m_fCropAngle, m_pImage->getFileName());
    markCropped();
    // Follows markCropped, because it reads m_bCropped to take the check off the panning button.
    slotCheckOpacity();
    // Finishes an accept that was waiting for this region. It calls the base class directly, since
    // the checks in accept() were passed before the wait began.
    if (m_bAcceptPending) {
        storeEdits();
        resetTools();
        QDialog::accept();
    }
}

// Closes at once for an ordinary edit or a finished crop. In registration without a crop it only
// asks the view for the region and returns, and cropToRegistrationRegion closes the dialog later.
void CImageEditDialog::accept()
{
    const QSharedPointer<CTagbridge> tag = m_pImage->getX9Tag(false);
    // The calibration must be in the tag; otherwise the dialog stays open after the message.
    if (isLateralOrPaCeph(m_pImage->getModality()) && !(tag && tag->isCalibrated())) {
        kalvora::showMessageBox(warningTitle(), msg("Please set the calibration value."), 2, this);
        return;
    }
    resetTools();
    if (!isRegistration() || m_bCropped) {
        storeEdits();
        resetTools();
        QDialog::accept();
        return;
    }
    // Set before the view is asked, so the flag is already there whenever the region arrives.
    m_bAcceptPending = true;
    if (viewdeck::CViewController2D* c = controller())
        c->setMappedImage(nullptr);
    if (CView2D* v = view())
        v->setMappedImage(m_pPartnerImage->getFileName());
}

// QDialog turns closing the window into a reject, so Escape and the close button restore the
// backup as well.
void CImageEditDialog::reject()
{
    // The queued reject of a failed backup and a user's Cancel must not restore twice.
    if (m_bRejecting)
        return;
    m_bRejecting = true;
    // Without a backup nothing was changed, and nothing may be put back.
    if (!m_bBackupFailed)
        m_pResult->restore(*m_pImage, *m_pKey);
    QDialog::reject();
}

void CImageEditDialog::slotRequestImage(CView2D* pView, viewdeck::SImageFileInfo)
{
    LOGSINK_ASSERT(pView);
    if (!pView)
        return;
    Logsink::GetInstance().Log(m_pOwner, Logsink::Info, QStringLiteral("Request Image from QuickView"));
    // The image is added afresh with the edit stored in its tag, just as on opening.
    addImageToView(pView, m_pImage);
}

void CImageEditDialog::slotOpacityChanged(double dOpacity)
{
    if (CView2D* v = view())
        v->setOpacity(float(dOpacity), m_pImage->getFileName());
}

void CImageEditDialog::slotCheckOpacity()
{
    // Half opacity lets the partner show through the edited image during registration.
    const double opacity = isRegistration() ? 0.5 : 1.0;
    if (CView2D* v = view())
        v->setOpacity(float(opacity), m_pImage->getFileName());
    m_pToolBar->setOpacity(opacity);
    m_pToolBar->setButtonChecked(CImageEditToolBar::ePanningRotate, isRegistration() && !m_bCropped);
}

void CImageEditDialog::slotHandleShortCut(const QKeySequence& keyseq)
{
    if (keyseq == QKeySequence(Qt::Key_Escape)) {
        // The first Escape only leaves the active tool; with none active it closes the dialog.
        if (m_eToolMode != eToolNone)
            resetTools();
        else
            close();
    } else if (keyseq == QKeySequence(Qt::Key_Space)) {
        if (CView2D* v = view())
            v->toggleAllOverllayVisible();
    }
}

void CImageEditDialog::fitImagesToView()
{
    CView2D* v = view();
    if (!v)
        return;
    // The partner is fitted too, so that both pictures follow the window's size.
    if (isRegistration())
        v->transformImageToFit(m_pPartnerImage->getFileName());
    v->transformImageToFit();
}

void CImageEditDialog::resizeEvent(QResizeEvent* event)
{
    CUIFXDialogBase::resizeEvent(event);
    // Fitted again after each resize, once the base class has handled the event.
    fitImagesToView();
}

void CImageEditDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    fitImagesToView();
}
