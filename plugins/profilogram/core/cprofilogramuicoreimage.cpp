// The profilogram core's shown image: loading the recordset's lateral
// cephalogram, its tracing with the landmarks "Ricketts" constructs, and the
// patient information box kept in its tag.

#include "cprofilogramuicore.h"
#include "cstorequestion.h"

#include "ccontrolitemimage.h"
#include "ccontrolitemprofilogram.h"
#include "ccontrolitemrecordset.h"
#include "controller/cviewtitle.h"
#include "ctagbridge.h"
#include "cuifxworkspace.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "layout/clayout.h"
#include "initialtag.h"
#include "overlaystyles.h"
#include "patient/cpatientdata.h"
#include "recordsetinfo.h"
#include "spatientdisplayinfo.h"
#include "tag/ctaginfo.h"
#include "tag/ctagitem.h"
#include "tagoverlays.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QPair>
#include <QSet>
#include <QVector2D>

namespace kalvora {

namespace {

const QString kModality = QStringLiteral("Cephalo_Lateral");
const QString kPatientInfo = QStringLiteral("PatientInfoOverlay");
// 25.4 / 96: a pixel at 96 dots per inch.
constexpr float kUncalibratedSpacing = 0.26458332f;

} // namespace

// Saves the old box, empties the view, then loads the first lateral image of the newly selected
// recordset together with its tag. Without a recordset item or a matching image it stops after the
// clearing, so the view stays empty.
void CProfilogramUICore::slotRecordsetSelected()
{
    // This has to run before clearView: the box position is read from the view, and the tag from
    // the image still shown there. During activation it is skipped.
    if (!m_bActivating)
        savePatientInfoOverlay();
    clearView();
    if (!m_pRecordsetItem)
        return;
    const CRecordset recordset = m_pRecordsetItem->getSelectedRecordset();
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    const QVector<CRecordsetImage> images =
        data ? data->getRecordsetImagesByModality(recordset.getRecordsetKey(), kModality) : QVector<CRecordsetImage>();
    if (images.isEmpty())
        return;
    CRecordsetImage image = images.first();
    viewdeck::CView* view = selectedView();
    loadImageToView(view, recordset, image);
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!view2D)
        return;
    const QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    if (tag) {
        applyInitialTagToView(view2D, tag->getImageInitial(), image.getFileName());
        showPatientInfoOverlay(tag, view2D);
    }
    // loadImageToView left the picture at opacity 0, so this line decides whether it is seen.
    // Without an image item it stays hidden and only the overlays show.
    const bool xray = m_pImageItem && m_pImageItem->isXrayChecked();
    view2D->setOpacity(xray ? 1.0f : 0.0f, image.getFileName());
}

// A file that cannot be decoded only logs a warning: the recordset key, the shown-image record and
// the spacing then keep their values, while the recently viewed list and the text style are still
// handled.
void CProfilogramUICore::loadImageToView(viewdeck::CView* view, CRecordset recordset, CRecordsetImage image)
{
    const QImage pixels = image.getImage(false);
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (pixels.isNull()) {
        log(Logsink::Warning, QStringLiteral("Failed to decode image file: %1").arg(image.getLocalFileName()));
    } else if (view2D) {
        setCurrentRecordsetKey(recordset.getRecordsetKey());
        // Filled before addImage, which takes this record. clearView later removes the picture by
        // it, and setupImageAnalysis reads the file size from its path.
        m_shownImage.strModality = image.getModality();
        m_shownImage.strFileName = image.getFileName();
        m_shownImage.strFilePath = image.getLocalFileName();
        view2D->addImage(m_shownImage, pixels, viewdeck::CView2D::FitToTile);
        if (m_pToolBar)
            setViewRecordsetInfo(view2D, recordset.getRecordsetKey());
        view2D->setOpacity(0.0f, image.getFileName());
        // The 96 dpi value holds unless the tag is calibrated. Only the first spacing value is
        // taken, as one number serves both axes; setupImageAnalysis reads it back through
        // calValue.
        float spacing = kUncalibratedSpacing;
        const QSharedPointer<CTagbridge> x9 = image.getX9Tag(false);
        if (x9 && x9->isCalibrated())
            spacing = float(x9->getPixelSpacing().first);
        view2D->setCalValue(spacing, QString());
        m_mapImageSize.insert(image.getFileName(), pixels.size());
        getImageTag(view2D, recordset, image);
        emit signalAddImageToView(view2D, image.getModality());
    }
    // The recently viewed list follows also when the file could not be read.
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    const QString chartNo = patients ? patients->getPatientInfo().getChartNo() : QString();
    // The last chart number is remembered, so loading several recordsets of one patient in a row
    // adds that patient once.
    if (patients && !chartNo.isEmpty() && chartNo != m_strLastChartNo) {
        m_strLastChartNo = chartNo;
        patients->addPatientToRecentlyViewedList(chartNo);
    }
    if (view2D)
        makeInfoTextStyle(view2D, viewdeck::CView::InfoTopLeft);
}

// Rereads the tag of the shown image, rebuilds the landmarks and redraws. The cursor is restored
// only at the end, so a return added after the wait cursor is set would leave it on.
void CProfilogramUICore::reloadShownImage()
{
    viewdeck::CView* view = selectedView();
    if (!qobject_cast<viewdeck::CView2D*>(view))
        return;
    if (m_pWorkspace)
        m_pWorkspace->setCursor(Qt::WaitCursor);
    CRecordsetImage image = findRecordsetImage(view, kModality);
    if (image.getFileName().isEmpty()) {
        // Nothing shown: no landmarks to align.
        if (m_pOptionsItem)
            m_pOptionsItem->setEnabled(false);
    } else {
        m_mapViewImages.remove(view);
        // Read again, so changes made in other tabs are seen.
        image.getKVATag(image.getKVATagKey(), true);
        m_mapViewImages.insert(view, image);
        // Fills m_vecImageOverlays, which hasProfilogramLandmarks and refreshProfilogram then
        // search, so it has to come before both.
        setupImageAnalysis(view, kModality);
        const bool found = hasProfilogramLandmarks();
        if (m_pOptionsItem)
            m_pOptionsItem->setEnabled(found);
        if (found)
            refreshProfilogram();
        // Needed when landmarks are missing, as refreshProfilogram has not run then. If it has
        // run, the box is there already, but showPatientInfoOverlay deletes it before adding, so
        // one remains.
        showPatientInfoOverlay(image.getKVATag(SRecordsetKey(), false), view);
    }
    if (m_pWorkspace)
        m_pWorkspace->unsetCursor();
}

void CProfilogramUICore::clearView()
{
    CSimulationUICore::clearView();
    // A recordset without a cephalogram must not draw the previous image's tracing.
    m_vecImageOverlays.clear();
    if (viewdeck::CView2D* view = selectedView2D()) {
        // The removal needs the record of the shown picture, which is why m_shownImage is reset
        // only at the end.
        view->removeImage(m_shownImage);
        view->setInfoVisible(viewdeck::CView::InfoTopLeft, false);
        if (viewdeck::CViewTitle* title = view->title()) {
            title->setText(QString());
            view->setTitle(title);
        }
        view->setInfoVisible(viewdeck::CView::InfoBottomLeft, false);
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
    }
    m_shownImage = viewdeck::SImageFileInfo();
}

// Gives the analysis engine its image size, spacing and name, sets the pixel scale, then gathers
// the traced landmarks and those the engine constructs from them. The scale comes before the tag
// lookup, so it is updated even for an image without a tag.
void CProfilogramUICore::setupImageAnalysis(viewdeck::CView* view, const QString& modality)
{
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!view2D)
        return;
    m_analyzing.clear();
    m_analyzing.setModality(modality);
    const QSize size = readPictureFileSize(m_shownImage.strFilePath);
    if (size.isValid())
        m_analyzing.setImageSize(float(size.width()), float(size.height()));
    else
        m_analyzing.setImageSize(2194.0f, 2298.0f);
    const float c = view2D->calValue(QString());
    m_analyzing.setPixelSpacing(c, c);
    m_analyzing.setAnalysisName(QStringLiteral("Ricketts"));
    m_dScale = 11.0;
    // Pixels per millimetre: a spacing of 0.1 gives about 10. A spacing of 0 cannot be inverted,
    // so 11.0 stays.
    if (c != 0.0f)
        m_dScale = double(1.0f / c);

    CRecordsetImage image = findRecordsetImage(view, modality);
    if (image.getFileName().isEmpty())
        return;
    const QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    m_vecImageOverlays.clear();
    if (!tag)
        return;
    m_vecImageOverlays = overlaysFromTagInfo(tag, modality);
    // Each constructed overlay once, in the order the engine first gave it.
    QVector<viewdeck::SOverlayInfo> constructed;
    QSet<QPair<int, QString>> seen;
    const QVector<viewdeck::SOverlayInfo> traced = m_vecImageOverlays;
    for (const viewdeck::SOverlayInfo& overlay : traced) {
        if (overlay.type != viewdeck::OverlayLandmark || overlay.points.isEmpty())
            continue;
        const OverlayInfoList made = m_analyzing.setLandmark(overlay.strName, overlay.points.first());
        for (const OverlayInfoPtr& record : made) {
            if (!record)
                continue;
            const QPair<int, QString> key(int(record->type), record->strName);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            constructed.append(*record);
        }
    }
    // Constructed overlays join after the loop, so they are not fed back into setLandmark. They
    // also stand behind the traced ones, and since findImageOverlay takes the first match, a
    // traced landmark wins over a constructed one of the same name.
    m_vecImageOverlays += constructed;
}

// One missing name is enough for false. Only the name is tested, not whether the overlay has
// points.
bool CProfilogramUICore::hasProfilogramLandmarks() const
{
    for (const QString& name : profilogramLandmarks()) {
        if (findImageOverlay(name).strName.isEmpty())
            return false;
    }
    return true;
}

// Exact, case-sensitive search. Callers detect a miss by the empty name or the empty point list of
// the returned overlay.
viewdeck::SOverlayInfo CProfilogramUICore::findImageOverlay(const QString& name) const
{
    for (const viewdeck::SOverlayInfo& overlay : m_vecImageOverlays) {
        if (overlay.strName == name)
            return overlay;
    }
    viewdeck::SOverlayInfo none;
    none.type = viewdeck::OverlaySingleLength;
    return none;
}

// The stored box supplies place and style, and its non-empty text is the condition for showing
// anything; the text drawn is the current patient's. The old box is deleted first, so repeated
// calls leave one.
void CProfilogramUICore::showPatientInfoOverlay(const QSharedPointer<CTagInfo>& tagInfo, viewdeck::CView* view)
{
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!tagInfo || !view2D)
        return;
    viewdeck::SOverlayInfo info = patientInfoOverlay(tagInfo->getAnnotations()->getPatientInfo());
    if (info.type != viewdeck::OverlayTextInfo || info.strName != kPatientInfo || info.texts.isEmpty()
        || info.texts.first().isEmpty() || info.points.isEmpty())
        return;
    info.texts = {getPatientInfoText(false, false)};
    view2D->deleteOverlaysInType(viewdeck::OverlayTextInfo, kPatientInfo, QString());
    view2D->addPreviewOverlay(info);
}

QSharedPointer<CTagInfo> CProfilogramUICore::shownImageTag(viewdeck::CView* view) const
{
    CRecordsetImage image = findRecordsetImage(view, kModality);
    if (image.getFileName().isEmpty())
        return {};
    return image.getKVATag(SRecordsetKey(), false);
}

void CProfilogramUICore::savePatientInfoOverlay()
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    CRecordsetImage image = findRecordsetImage(view, kModality);
    if (image.getFileName().isEmpty())
        return;
    const QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    if (!tag)
        return;
    // Without a box on the view (none stored, or not drawn) the stored one stays.
    const viewdeck::SOverlayInfo box = view->getOverlay(kPatientInfo, QString());
    if (box.type != viewdeck::OverlayTextInfo || box.strName != kPatientInfo || box.points.isEmpty())
        return;
    // The box shows the current patient's line, which is not stored: the tag
    // keeps its own text and style, and only a moved box changes its place.
    CTagText stored = tag->getAnnotations()->getPatientInfo();
    const QVector2D at = box.points.first();
    // An exact match means the box was not moved, and storeTagAsking is not reached. A box taken
    // from (20, 30) to (50, 30) differs in x and goes on to be stored.
    if (at.x() == stored.getLeft() && at.y() == stored.getTop())
        return;
    stored.setLeft(at.x());
    stored.setTop(at.y());
    // The new place was set on a local CTagText, so it reaches the tag only through this call,
    // which must precede the storing.
    tag->getAnnotations()->setPatientInfo(stored);
    storeTagAsking(image, true, nullptr);
}

} // namespace kalvora
