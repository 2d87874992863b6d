// The analysis image beside the chart: the images of the chart data with
// their tracings in one 2D view, the visibility options, and the chart image
// file rendered from the view.

#include "canalysischartdialog.h"
#include "cdurablefile.h"

#include "ccontrolitemanalysis.h"
#include "ccontrolitemanalysisimage.h"
#include "ctagbridge.h"
#include "ctoothfigure.h"
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "cvtostorenderer.h"
#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "initialtag.h"
#include "logsink.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "standardvalue.h"
#include "tag/ctaginfo.h"
#include "tagoverlays.h"
#include "translation.h"

#include "layout/clayout.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLayout>
#include <QResizeEvent>

#include <utility>

namespace kalvora {

namespace {

// Used in millimetres per pixel when an image has no calibrated tag; placeImage and
// slotAddVTOSTOImageToView both start from it, so an uncalibrated image gets the same spacing in
// the view and in the tracing.
constexpr float kDefaultSpacing = 0.26458332f;
// The patient box is found, replaced and deleted by this name alone, so every call that touches it
// must use the same constant.
const QString kPatientInfoOverlay = QStringLiteral("PatientInfoOverlay");
// The patient box's cyan and the title's yellow, dark enough for 4.5:1 on white.
const char* const kPaperPatientColour = "#006b6b";
const char* const kPaperTitleColour = "#6b6b00";
// showToothFigures deletes these names before it places the figures anew; a name not listed here
// would keep its old figure in the view.
const QStringList kLateralFigures {QStringLiteral("tooth.figure.maxilla.1"), QStringLiteral("tooth.figure.maxilla.6"),
                                   QStringLiteral("tooth.figure.mandible.1"),
                                   QStringLiteral("tooth.figure.mandible.6")};
const QStringList kFrontalFigures {
    QStringLiteral("tooth.figure.fr.maxilla.1"),  QStringLiteral("tooth.figure.fr.maxilla.6"),
    QStringLiteral("tooth.figure.fr.mandible.1"), QStringLiteral("tooth.figure.fr.mandible.6"),
    QStringLiteral("tooth.figure.fl.maxilla.1"),  QStringLiteral("tooth.figure.fl.maxilla.6"),
    QStringLiteral("tooth.figure.fl.mandible.1"), QStringLiteral("tooth.figure.fl.mandible.6")};

// Null as long as the store has no setting data, so callers check the result and fall back to
// values of their own or leave the view as it is.
const CSharingSettingData* sharingSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData() : nullptr;
}

// Types not listed, such as the measured lengths and the text boxes, count as other overlays and
// follow m_bShowOtherOverlays instead of m_bShowAnalysis.
bool isAnalysisKind(viewdeck::EOverlayType type)
{
    switch (type) {
    case viewdeck::OverlayLandmark:
    case viewdeck::OverlaySimpleLine:
    case viewdeck::OverlaySimpleArc:
    case viewdeck::OverlaySpline:
    case viewdeck::OverlaySimpleText:
    case viewdeck::OverlayPolygon:
        return true;
    default:
        return false;
    }
}

bool isModelPhoto(const QString& modality) { return modality.compare(QLatin1String("ModelPhoto"), Qt::CaseInsensitive) == 0; }

} // namespace

// The milliseconds keep two captures within one second apart: a capture at 14:07:09.045 gets a
// name ending in _140709045.bmp. The result is a bare name; users of it put the images folder in
// front.
QString CAnalysisChartDialog::chartImageFileName(const QDateTime& when)
{
    return QStringLiteral("%1%2%3").arg(QStringLiteral("CHART_"), when.toString(QStringLiteral("yyyyMMdd_hhmmsszzz")),
                                        QStringLiteral(".bmp"));
}

// Decides which overlays the analysis switch governs. For type 3 the name decides, whatever the
// overlay's type, so a length that belongs to the model analysis is included and a free one is
// not; otherwise the type alone decides.
bool CAnalysisChartDialog::isAnalysisOverlay(const viewdeck::SOverlayInfo& overlay) const
{
    if (m_analysisType == 3)
        return CModelAnalyzing::isModelItem(overlay.strName);
    return isAnalysisKind(overlay.type);
}

// Rebuilds the view from the chart data: the old overlays and images go first, then each entry
// with an image of the current modality is added. Without a modality, chart data or a view, what
// is shown stays as it is.
void CAnalysisChartDialog::reloadChartImages()
{
    if (m_modality.isEmpty() || m_chartDataList.isEmpty() || !m_pView2D)
        return;
    m_pView2D->deleteOverlays(viewdeck::OverlayAll, QString());
    // The view is asked to remove exactly the images placeImage recorded, so the map must not be
    // cleared before this loop has run.
    for (const viewdeck::SImageFileInfo& info : qAsConst(m_imageFiles)) {
        if (!info.strFileName.isEmpty())
            m_pView2D->removeImage(info);
    }
    m_imageFiles.clear();
    QStringList titles;
    // Walks backwards and prepends the titles, so the list keeps the chart's order while the first
    // entry is added to the view last. Entries A, B, C are added as C, B, A, the titles read A, B,
    // C, and A is selected.
    for (int i = m_chartDataList.size() - 1; i >= 0; --i) {
        const QVariant& data = m_chartDataList.at(i);
        CRecordsetImage image;
        if (data.userType() == qMetaTypeId<CRecordsetVTOSTO>()) {
            const CRecordsetVTOSTO entry = data.value<CRecordsetVTOSTO>();
            // An entry without an image of this modality is passed over and gets no title in the
            // list.
            if (findVtostoImage(entry, m_modality, image)) {
                addVtostoImageToView(m_pView2D, entry, image);
                titles.prepend(entry.toString());
            }
        } else if (data.userType() == qMetaTypeId<CRecordset>()) {
            const CRecordset recordset = data.value<CRecordset>();
            if (findRecordsetImage(recordset, m_modality, image)) {
                addImageToView(m_pView2D, recordset, image);
                titles.prepend(recordset.toString(CRecordset::eDetailFormat));
            }
        }
    }
    // The list must hold the titles before selectAnalysisImage runs, because that ends by marking
    // the current title in the same item.
    m_pAnalysisImageItem->setImageList(titles, m_modality, true);
    if (!titles.isEmpty())
        selectAnalysisImage(titles.first());
}

// Decodes the image, puts it into the view under its title and records its file. True means the
// image could be decoded; a view that is not a CView2D is passed over without making the result
// false.
bool CAnalysisChartDialog::placeImage(viewdeck::CView* pView, const QString& title, CRecordsetImage& image)
{
    const QImage decoded = image.getImage(false);
    // With false the callers emit no signal, so nothing tries to trace an image that is not there.
    if (decoded.isNull()) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                   QStringLiteral("Failed to decode image file: %1").arg(image.getLocalFileName()));
        return false;
    }
    auto* view2D = qobject_cast<viewdeck::CView2D*>(pView);
    if (view2D) {
        const viewdeck::SImageFileInfo info {image.getModality(), title, image.getLocalFileName()};
        view2D->addImage(info, decoded, viewdeck::CView2D::FitToTile);
        // The add slots look up the image's path in this map by title, so the entry has to exist
        // before the signal is emitted.
        m_imageFiles.insert(title, info);
        // The view takes one value for both directions: the first component of the tag's spacing
        // if it is calibrated, else the default.
        float cal = kDefaultSpacing;
        if (QSharedPointer<CTagbridge> tag = image.getX9Tag(false)) {
            if (tag->isCalibrated())
                cal = float(tag->getPixelSpacing().first);
        }
        view2D->setCalValue(cal, title);
    }
    return true;
}

// The image is taken by value because placeImage needs one it may change. The title built here is
// the key of the image in the view and in m_imageFiles, so the other methods must build it in the
// same format.
void CAnalysisChartDialog::addImageToView(viewdeck::CView* pView, const CRecordset& recordset, CRecordsetImage image)
{
    if (placeImage(pView, recordset.toString(CRecordset::eDetailFormat), image))
        emit signalAddImageToView(pView, recordset, image);
}

void CAnalysisChartDialog::addVtostoImageToView(viewdeck::CView* pView, const CRecordsetVTOSTO& entry,
                                                CRecordsetImage image)
{
    if (placeImage(pView, entry.toString(), image))
        emit signalAddVTOSTOImageToView(pView, entry, image);
}

// Hands the image to prepareEngine and then renews the boxes. Without a chosen analysis there is
// nothing to prepare and the image stands without a tracing.
void CAnalysisChartDialog::slotAddImageToView(viewdeck::CView* pView, CRecordset recordset, CRecordsetImage image)
{
    Q_UNUSED(pView)
    if (m_analysisName.isEmpty())
        return;
    const QString title = recordset.toString(CRecordset::eDetailFormat);
    // A title missing from m_imageFiles yields a default entry and so an empty path, which is why
    // the title has to be built exactly as in addImageToView.
    prepareEngine(image.getModality(), m_imageFiles.value(title).strFilePath, image);
    showInfoBoxes();
    if (m_pView2D)
        makeOverlayTextStyle(m_pView2D, viewdeck::CView::InfoBottomCenter);
}

// Unlike slotAddImageToView this draws the tracing itself, since the simulated outlines depend on
// the recordset behind the entry, the picture's size in pixels and its spacing.
void CAnalysisChartDialog::slotAddVTOSTOImageToView(viewdeck::CView* pView, CRecordsetVTOSTO entry,
                                                    CRecordsetImage image)
{
    Q_UNUSED(pView)
    if (m_analysisName.isEmpty())
        return;
    const QString title = entry.toString();
    const QString path = m_imageFiles.value(title).strFilePath;
    prepareEngine(image.getModality(), path, image);
    CRecordset recordset;
    // If the entry's recordset cannot be found, the tracing is left out, but the boxes and the
    // visibility below are still brought up to date.
    if (findVtostoRecordset(entry, recordset)) {
        const QSize read = kalvora::readPictureFileSize(path);
        // A fixed size stands in when the size cannot be read from the picture file, so that the
        // overlay set still gets a valid image size.
        const QSize size = read.isValid() ? read : QSize(2194, 2298);
        float x = kDefaultSpacing;
        float y = kDefaultSpacing;
        if (QSharedPointer<CTagbridge> tag = image.getX9Tag(false)) {
            if (tag->isCalibrated()) {
                // Both directions are kept here, since the overlay set takes a horizontal and a
                // vertical spacing, while placeImage passes on the first one only.
                x = float(tag->getPixelSpacing().first);
                y = float(tag->getPixelSpacing().second);
            }
        }
        showVtostoTracing(image.getKVATag(recordset.getRecordsetKey(), false), size, QSizeF(x, y), entry,
                          recordset.getClassification());
    }
    showInfoBoxes();
    if (m_pView2D)
        makeOverlayTextStyle(m_pView2D, viewdeck::CView::InfoBottomCenter);
    applyImageVisibility();
}

// Copies the measurement settings into the view; without settings the view keeps what it has.
void CAnalysisChartDialog::applyViewSettings(viewdeck::CView2D* view)
{
    const CSharingSettingData* sharing = sharingSettings();
    if (!view || !sharing)
        return;
    view->setDecimalPlaces(sharing->getTools()->getMeasurementPlaceOfDecimal());
    // The setting is a percentage and the view takes a factor: 100 becomes 1.0 and 125 becomes
    // 1.25.
    view->setScaleFactor(float(sharing->getEnvironment()->getImageScale()) * 0.01f);
    view->setVisibleUnit(sharing->getTools()->isShowMeasurementUnit());
}

// Replaces the overlays of one image with those of its tag, writes the stored model values onto
// them, then adds the results of the engine and the tooth figures.
void CAnalysisChartDialog::showRecordsetTracing(const CRecordset& recordset, CRecordsetImage image)
{
    if (!m_pView2D)
        return;
    const QString title = recordset.toString(CRecordset::eDetailFormat);
    // This call also fills m_modelAnalyzing with the tag's measurements, which the loop below
    // reads, so it has to come before that loop.
    const QVector<viewdeck::SOverlayInfo> overlays = buildTracingOverlays(recordset, image);
    applyViewSettings(m_pView2D);
    // The title limits the deletion to this image; the tracings of the other images stay, and a
    // repeated call does not draw its own twice.
    m_pView2D->deleteOverlays(viewdeck::OverlayAll, title);
    m_pView2D->setOverlays(overlays, title);
    const CSharingSettingData* sharing = sharingSettings();
    // Without settings the texts have one decimal, no unit and are not scaled.
    const int decimals = sharing ? sharing->getTools()->getMeasurementPlaceOfDecimal() : 1;
    const bool units = sharing && sharing->getTools()->isShowMeasurementUnit();
    const float scale = sharing ? float(sharing->getEnvironment()->getImageScale()) * 0.01f : 1.0f;
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        if (!CModelAnalyzing::isModelItem(overlay.strName))
            continue;
        // A missing value (-1) has no text, not 0.
        const float value = m_modelAnalyzing.value(overlay.strName);
        QString text;
        // With a value of 20, a scale of 110 percent, one decimal and units on, the text is
        // "22.0mm".
        if (value >= 0.0f)
            text = QString::number(double(value * scale), 'f', decimals) + (units ? QStringLiteral("mm") : QString());
        // Automatic updating is switched off before the text is set, so that the length shows the
        // stored value and not one measured from its points.
        m_pView2D->setLengthAutoUpdate(overlay.strName, false);
        m_pView2D->setLengthValue(overlay.strName, text);
    }
    showEnginePreviewOverlays(recordset, title);
    showToothFigures(title);
    // Comes after the previews and the tooth figures so that the overlays those two calls added to
    // this image are disabled as well.
    setOverlaysEnabled(title, false);
    m_pView2D->updateLabel(QString());
}

// Does more than build the list: it applies the tag's initial state to the view and stores the
// tag's measurements in m_modelAnalyzing. Without a tag the list is empty and neither happens.
QVector<viewdeck::SOverlayInfo> CAnalysisChartDialog::buildTracingOverlays(const CRecordset& recordset,
                                                                          CRecordsetImage image)
{
    QVector<viewdeck::SOverlayInfo> overlays;
    QSharedPointer<CTagInfo> tag = image.getKVATag(recordset.getRecordsetKey(), false);
    if (!tag)
        return overlays;
    if (m_pView2D)
        applyInitialTagToView(m_pView2D, tag->getImageInitial(), recordset.toString(CRecordset::eDetailFormat));
    overlays = overlaysFromTagInfo(tag, image.getModality());
    // The key joins name and position; showRecordsetTracing later asks for the value by overlay
    // name, so the two must be spelled alike.
    for (const CTagMeasurement& item : tag->getMeasurements())
        m_modelAnalyzing.setValue(CModelAnalyzing::makeItemKey(item.getName(), item.getPosition()), item.getValue());
    // Each overlay is copied because its style is replaced: drawn splines take the guide style,
    // other drawings the default style.
    for (viewdeck::SOverlayInfo overlay : drawingOverlaysFromTagInfo(tag)) {
        overlay.style = overlay.type == viewdeck::OverlaySpline ? makeGuideOverlayStyle() : makeDefaultOverlayStyle();
        overlays.append(overlay);
    }
    return overlays;
}

// Draws a simulated result by replaying it: the tag's outlines form an overlay set, the stored
// movements are applied to it step by step, the moved landmarks go to the analysis, and the
// updater draws the moved set.
void CAnalysisChartDialog::showVtostoTracing(const QSharedPointer<CTagInfo>& tagInfo, const QSize& imageSize,
                                             const QSizeF& spacing, const CRecordsetVTOSTO& entry,
                                             const QString& classification)
{
    if (!m_pView2D || !tagInfo)
        return;
    // The tracing is read as a lateral one whatever m_modality says.
    const QString lateral = QStringLiteral("Cephalo_Lateral");
    const QVector<viewdeck::SOverlayInfo> tagOverlays = overlaysFromTagInfo(tagInfo, lateral);
    const QVector<viewdeck::SOverlayInfo> outlines = outlineOverlays(*tagInfo->getSimulation(), lateral);
    CVtoStoOverlay set;
    set.setImageSize(imageSize);
    set.setPixelSpacing(float(spacing.width()), float(spacing.height()));
    set.setSimulationOverlays(tagOverlays);
    set.applyOverlays(outlines);
    // The profile landmarks come from the outlines, so these have to be applied first; the derived
    // overlays are built only if no landmark is missing.
    set.extractProfileLandmarks();
    if (set.hasAllLandmarks())
        set.buildOverlays();
    CVtoStoMovement movement;
    movement.setModality(lateral);
    movement.setClassName(classification);
    // Control points and settings are passed as pointers to members of the dialog, which outlive
    // this local object.
    movement.setControlPoints(&m_controlPoints);
    movement.setSettings(&m_vtostoSettings);
    movement.setOverlay(set);
    const CTagWarpingHistoryList steps = tagInfo->getSimulation()->getWarpingHistoryList(entry.getName());
    // Steps and their transforms are applied in the stored order, each to the result of the one
    // before; each transform carries a shift in x and y and an angle for the step's control point.
    for (const CTagWarpingHistory& step : steps.getWarpingHistories()) {
        for (const CTagTransform& transform : step.getTransforms())
            movement.applyMovement(step.getControlPoint(), transform.getX(), transform.getY(), transform.getAngle());
    }
    // The moved tracing is what the analysis evaluates.
    for (const viewdeck::SOverlayInfo& overlay : movement.getMovedOverlay().getOverlays()) {
        if (overlay.type == viewdeck::OverlayLandmark && !overlay.points.isEmpty())
            m_cephAnalyzing.setLandmark(overlay.strName, overlay.points.first());
    }
    const QString title = entry.toString();
    // The image has to be selected first, because applyImageVisibility hides the overlays of all
    // images but the selected one.
    m_pView2D->setSelectedImage(title);
    applyImageVisibility();
    // The updater holds a pointer to the local movement and must not be kept beyond this call.
    CVtoStoViewUpdater updater(m_pView2D, &movement);
    updater.update(true, true);
    setOverlaysEnabled(title, false);
}

// Gives landmarks, lines and arcs from the engine the look of a tracing; other types keep the
// style they came with.
void CAnalysisChartDialog::styleEngineOverlay(viewdeck::SOverlayInfo& overlay) const
{
    if (overlay.type == viewdeck::OverlayLandmark) {
        overlay.style = makeTracingLandmarkStyle();
        const CSharingSettingData* sharing = sharingSettings();
        if (sharing && !sharing->getAnalysis()->getTracingLandmarkNameOnOff()) {
            // Landmark names that are switched off are shrunk to the smallest font size instead of
            // having their labels removed. Without settings the names stay readable.
            for (viewdeck::SOverlayLabelStyle& label : overlay.style.labelStyles)
                label.fontSize = 1;
        }
    } else if (overlay.type == viewdeck::OverlaySimpleLine || overlay.type == viewdeck::OverlaySimpleArc) {
        overlay.style = makeTracingGuidelineStyle();
    }
}

// Styles a copy, so the overlay the engine shares through the pointer is not changed. The view is
// not checked here: the caller has to make sure there is one.
void CAnalysisChartDialog::addEnginePreviews(const OverlayInfoList& overlays)
{
    for (const OverlayInfoPtr& computed : overlays) {
        if (!computed)
            continue;
        viewdeck::SOverlayInfo shown = *computed;
        styleEngineOverlay(shown);
        m_pView2D->addPreviewOverlay(shown);
    }
}

// Feeds the landmarks of the image's overlays to the engine, lets it analyse them and shows the
// results with their norm marks. It can run again for the same image, as the earlier results are
// taken out first.
void CAnalysisChartDialog::showEnginePreviewOverlays(const CRecordset& recordset, const QString& title)
{
    if (!m_pView2D)
        return;
    m_pView2D->setSelectedImage(title);
    applyImageVisibility();
    // The engine's list still holds the results of the last run here. They have to be deleted
    // before new landmarks and analyze() change that list, or results that no longer occur would
    // stay in the view.
    for (const OverlayInfoPtr& previous : m_cephAnalyzing.measurementOverlays()) {
        if (previous)
            m_pView2D->deleteOverlay(previous->strName);
    }
    for (const viewdeck::SOverlayInfo& overlay : m_pView2D->getOverlays(title)) {
        if (overlay.type == viewdeck::OverlayLandmark && !overlay.points.isEmpty()) {
            addEnginePreviews(m_cephAnalyzing.setLandmark(overlay.strName, overlay.points.first()));
        } else if (overlay.strName.compare(QLatin1String("Upper profile"), Qt::CaseInsensitive) == 0
                   || overlay.strName.compare(QLatin1String("Lower profile"), Qt::CaseInsensitive) == 0) {
            // Points beyond the profile's texts have no landmark name and are left out.
            for (int i = 0; i < overlay.points.size() && i < overlay.texts.size(); ++i) {
                const QString text = overlay.texts.at(i);
                // Exactly one bar separates a name from an addition: "P|1" sets landmark P, while
                // "P" and "P|1|2" are used whole.
                const QStringList parts = text.split(QLatin1Char('|'));
                const QString name = parts.size() == 2 ? parts.first() : text;
                addEnginePreviews(m_cephAnalyzing.setLandmark(name, overlay.points.at(i)));
            }
        }
    }
    // Runs after the last landmark has been set, so the measurements rest on the complete set.
    m_cephAnalyzing.analyze();
    // The selection in the list comes before the stored name, as the norms looked up below belong
    // to one analysis.
    const QString chosen = m_pAnalysisItem ? m_pAnalysisItem->getSelectedAnalysis() : m_analysisName;
    const CSharingSettingData* sharing = sharingSettings();
    const bool units = sharing && sharing->getTools()->isShowMeasurementUnit();
    for (const OverlayInfoPtr& result : m_cephAnalyzing.measurementOverlays()) {
        if (!result)
            continue;
        viewdeck::SOverlayInfo shown = *result;
        if (shown.type == viewdeck::OverlaySimpleText) {
            // The value and its marks refer to a single text; a result with none or several is not
            // shown.
            if (shown.texts.size() != 1)
                continue;
            shown.style = makeChartTextStyle(0);
            // Has to be read before the unit is appended, since toFloat gives 0 for a text such as
            // "81.2mm".
            const float value = shown.texts.first().toFloat();
            // A length shows its unit as on the analysis tab, before the norm mark.
            if (units && m_cephAnalyzing.isLengthMeasurement(shown.strName))
                shown.texts[0] += QStringLiteral("mm");
            float sd = 0.0f;
            float mean = 0.0f;
            // No norm, or one without mean or deviation, leaves the value unmarked in the plain
            // style.
            if (findStandardValue(shown.strName, m_modality, chosen, &sd, &mean, recordset) && mean != kNoValue
                && sd != kNoValue) {
                // The limits themselves are still normal. With mean 82 and deviation 3, 78.5
                // becomes "78.5-" in style 2, 86.0 becomes "86.0+" in style 1, and 79 and 85 stay
                // unmarked.
                if (value < mean - sd) {
                    shown.texts[0] += QLatin1Char('-');
                    shown.style = makeChartTextStyle(2);
                } else if (value > mean + sd) {
                    shown.texts[0] += QLatin1Char('+');
                    shown.style = makeChartTextStyle(1);
                }
            }
        }
        m_pView2D->addPreviewOverlay(shown);
    }
}

// Places the tooth figures by the overlays of the image. Every modality other than Cephalo_PA
// takes the four lateral figures; the frontal image takes eight, four for each side.
void CAnalysisChartDialog::showToothFigures(const QString& title)
{
    if (!m_pView2D)
        return;
    // Read before the old figures are deleted and then used for every figure, so all of them are
    // placed from the same state.
    const QVector<viewdeck::SOverlayInfo> overlays = m_pView2D->getOverlays(title);
    const CToothFigure& figures = sharedToothFigure();
    QVector<viewdeck::SOverlayInfo> placed;
    if (m_modality.compare(QLatin1String("Cephalo_PA"), Qt::CaseInsensitive) != 0) {
        for (const QString& name : kLateralFigures)
            m_pView2D->deleteOverlay(name);
        placed = {figures.maxilla1Figure(overlays), figures.maxilla6Figure(overlays),
                  figures.mandible1Figure(overlays), figures.mandible6Figure(overlays)};
    } else {
        for (const QString& name : kFrontalFigures)
            m_pView2D->deleteOverlay(name);
        placed = {figures.placeRightMaxillaryIncisor(overlays),  figures.placeRightMaxillaryMolar(overlays),
                  figures.placeRightMandibularIncisor(overlays), figures.placeRightMandibularMolar(overlays),
                  figures.placeLeftMaxillaryIncisor(overlays),   figures.placeLeftMaxillaryMolar(overlays),
                  figures.placeLeftMandibularIncisor(overlays),  figures.placeLeftMandibularMolar(overlays)};
    }
    for (const viewdeck::SOverlayInfo& figure : placed) {
        // A figure without a name could not be placed from these overlays and is skipped.
        if (!figure.strName.isEmpty())
            m_pView2D->addPreviewOverlay(figure);
    }
}

// Switches the overlays of one image on or off for handling, not for display; the text boxes are
// left as they are.
void CAnalysisChartDialog::setOverlaysEnabled(const QString& title, bool enabled)
{
    if (!m_pView2D)
        return;
    for (const viewdeck::SOverlayInfo& overlay : m_pView2D->getOverlays(title)) {
        if (overlay.type == viewdeck::OverlayTextInfo)
            continue;
        // Without a name the overlay cannot be addressed singly, so it is reached through its
        // type.
        if (!overlay.strName.isEmpty())
            m_pView2D->setOverlayEnabled(overlay.strName, enabled);
        else
            m_pView2D->setOverlayInTypeEnabled(overlay.type, QString(), enabled, QString(), true);
    }
}

// Group 1 stands for the analysis overlays, any other value for measurements, drawings and text
// boxes. It runs over every image in the view, so hiding the images that are not selected is left
// to applyImageVisibility.
void CAnalysisChartDialog::setOverlayGroupVisible(viewdeck::CView* pView, bool visible, int group)
{
    auto* view = qobject_cast<viewdeck::CView2D*>(pView);
    if (!view)
        return;
    for (const QString& key : view->getImages()) {
        const QVector<viewdeck::SOverlayInfo> overlays = view->getOverlays(key);
        if (group == 1) {
            for (const viewdeck::SOverlayInfo& overlay : overlays) {
                if (isAnalysisOverlay(overlay) && !overlay.strName.isEmpty())
                    view->setOverlayVisible(overlay.strName, visible);
            }
        } else {
            // Relies on the order of the enumeration: each type between these two is switched, so
            // a new type placed between them joins this group.
            for (int kind = viewdeck::OverlaySingleLength; kind <= viewdeck::OverlayFreeDraw; ++kind)
                view->setOverlaysVisible(viewdeck::EOverlayType(kind), visible, key);
            view->setOverlaysVisible(viewdeck::OverlayTextInfo, visible, key);
            // The types switched above can include those of the model items. Their visibility
            // follows the analysis switch, so they are turned on again here even if the other
            // overlays are hidden.
            if (m_analysisType == 3) {
                for (const viewdeck::SOverlayInfo& overlay : overlays) {
                    if (CModelAnalyzing::isModelItem(overlay.strName))
                        view->setOverlayVisible(overlay.strName, true);
                }
            }
        }
        // Comes last so that a hidden analysis stays hidden whichever group was just shown;
        // showing group 0 alone must not bring its overlays back.
        if (!m_bShowAnalysis) {
            for (const viewdeck::SOverlayInfo& overlay : overlays) {
                if (isAnalysisOverlay(overlay) && !overlay.strName.isEmpty())
                    view->setOverlayVisible(overlay.strName, false);
            }
            if (!m_bShowAnalysis && m_analysisType == 3) {
                // For type 3 a hidden analysis takes all single and multiple lengths with it, also
                // those that are not model items.
                view->setOverlaysVisible(viewdeck::OverlaySingleLength, false, key);
                view->setOverlaysVisible(viewdeck::OverlayMultiLength, false, key);
            }
        }
    }
}

// Makes one image the visible one. The selection is set first, since the title box, the visibility
// and the chart image all work from the view's selected image.
void CAnalysisChartDialog::selectAnalysisImage(const QString& title)
{
    if (!m_pView2D)
        return;
    m_pView2D->setSelectedImage(title);
    m_pView2D->updateLabel(QString());
    makeInfoTextStyle(m_pView2D, viewdeck::CView::InfoTopRight);
    m_pView2D->setInfoText(viewdeck::CView::InfoTopRight, imageTitleText(title));
    applyImageVisibility();
    updateImageVisibleOption();
    m_pAnalysisImageItem->setCurrentImage(title, true);
}

// Expects a view: both callers check for it before they call.
void CAnalysisChartDialog::applyOptionsToSelected()
{
    const QString selected = m_pView2D->getSelectedImage();
    // Opacity 0 hides the picture but leaves its tracing on an empty ground. A model photo stays
    // visible whatever the X-ray switch says.
    m_pView2D->setOpacity(m_bShowXray || isModelPhoto(m_modality) ? 1.0f : 0.0f, selected);
    // The analysis group follows the other overlays, so its own switch has the last word on
    // overlays that both groups reach.
    setOverlayGroupVisible(m_pView2D, m_bShowOtherOverlays, 0);
    setOverlayGroupVisible(m_pView2D, m_bShowAnalysis, 1);
    showPatientInfoOverlay(m_bShowOtherOverlays);
    m_pView2D->setInfoVisible(viewdeck::CView::InfoTopRight, m_bShowOtherOverlays);
    m_pView2D->setInfoVisible(viewdeck::CView::InfoBottomCenter, m_bShowOtherOverlays);
}

void CAnalysisChartDialog::applyImageVisibility()
{
    if (!m_pView2D)
        return;
    // Has to run before the loop: it shows overlay groups on every image, and the loop then hides
    // them again on all but the selected one.
    applyOptionsToSelected();
    const QString selected = m_pView2D->getSelectedImage();
    for (const QString& key : m_pView2D->getImages()) {
        if (key == selected)
            continue;
        m_pView2D->setOpacity(0.0f, key);
        m_pView2D->setOverlaysVisible(viewdeck::OverlayAll, false, key);
    }
}

// Applies the options and then renders a new chart image, so a call can write a file and change
// the chart.
void CAnalysisChartDialog::updateImageVisibleOption()
{
    if (!m_pView2D)
        return;
    Logsink::GetInstance().Log("Analysis", Logsink::Debug, QStringLiteral("updateImageVisibleOption: %1").arg(m_pView2D->getSelectedImage()));
    applyOptionsToSelected();
    // Type 3 gets no image from here, and while the chart is being updated no new one is rendered.
    if (m_analysisType == 3 || m_bUpdatingChart)
        return;
    CRecordsetImage chartImage;
    if (prepareChartImage(chartImage)) {
        // An empty name means the capture or the writing failed; the chart then keeps the image it
        // has.
        if (!chartImage.getFileName().isEmpty()) {
            m_chartManager.updateChartImage(chartImage.getFileName());
            // Has to be set before removeChartImages, which spares the current file by this name
            // and would otherwise delete the one just written.
            m_currentChartImage = chartImage.getFileName();
        }
        removeChartImages();
    }
}

// Also serves to restore the window after a capture: the title's style and line breaks and the
// visibility of the key hint are all set again here.
void CAnalysisChartDialog::showInfoBoxes()
{
    if (!m_pView2D)
        return;
    makeInfoTextStyle(m_pView2D, viewdeck::CView::InfoTopRight);
    m_pView2D->setInfoText(viewdeck::CView::InfoTopRight, imageTitleText(m_pView2D->getSelectedImage()));
    m_pView2D->setInfoText(viewdeck::CView::InfoBottomCenter, msg("[Space] Key : Information Show/Hide"));
    m_pView2D->setInfoVisible(viewdeck::CView::InfoBottomCenter, m_bShowOtherOverlays);
}

void CAnalysisChartDialog::showPatientInfoOverlay(bool show)
{
    if (!m_pView2D)
        return;
    // The box is removed from every image, since it may still belong to the one that was selected
    // before.
    for (const QString& key : m_pView2D->getImages())
        m_pView2D->deleteOverlaysInType(viewdeck::OverlayTextInfo, kPatientInfoOverlay, key);
    if (!show || !m_bPatientInfoVisible)
        return;
    viewdeck::SOverlayInfo info;
    info.type = viewdeck::OverlayTextInfo;
    info.strName = kPatientInfoOverlay;
    // Just a starting point: resetPatientInfoPos below moves the box to its place.
    info.points = {QVector2D(100, 100)};
    info.style = makeReferenceLineStyle();
    info.texts = {patientBoxText(false)};
    m_pView2D->addPreviewOverlay(info);
    m_pView2D->resetPatientInfoPos(QString());
    m_pView2D->setOverlayVisible(kPatientInfoOverlay, true);
}

void CAnalysisChartDialog::fitAnalysisImage()
{
    if (!m_pView2D)
        return;
    m_pView2D->transformImageToFit();
    // The patient box was placed at the image's corner for the scale before.
    placePatientInfoOverlay();
    showInfoBoxes();
}

void CAnalysisChartDialog::placePatientInfoOverlay()
{
    // The name is compared because the lookup returns an overlay in any case; another name means
    // there is no patient box to place.
    if (m_pView2D && m_pView2D->getOverlay(kPatientInfoOverlay).strName == kPatientInfoOverlay)
        m_pView2D->resetPatientInfoPos(QString());
}

namespace {

// Both boxes at the top draw 14-pixel bold text in the environment's font.
QFont topBoxFont(const CSharingSettingData* settings)
{
    // The widths measured with this font decide where lines break and are cut, so it has to match
    // the font the boxes are drawn with. Without settings the default family is used at the same
    // size.
    QFont font;
    if (settings)
        font.setFamily(settings->getEnvironment()->getFont());
    font.setPixelSize(14);
    font.setBold(true);
    return font;
}

// The title in lines no wider than room: broken before its parenthesis
// first, then between words; a word wider than room keeps its line.
QStringList wrappedTitle(const QString& title, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(title) <= room)
        return {title};
    QStringList parts;
    // "Start (first visit)" becomes "Start" and "(first visit)": the blank is dropped and the
    // parenthesis stays with the second part. Each part is then wrapped by itself, so the break
    // remains even if words would still fit.
    const int cut = title.indexOf(QLatin1String(" ("));
    if (cut < 0)
        parts << title;
    else
        parts << title.left(cut) << title.mid(cut + 1);
    QStringList lines;
    for (const QString& part : qAsConst(parts)) {
        QString line;
        for (const QString& word : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The first word of a line is taken unmeasured, so a word that is too wide neither
            // yields an empty line nor gets lost. With room for 100, words of 60 and 30 and a
            // blank of 5 share a line; a further word of 40 starts the next.
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room) {
                line = longer;
            } else {
                lines << line;
                line = word;
            }
        }
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Width of the longest line of a text with line breaks, as the boxes are as wide as their longest
// line; an empty text gives 0.
int widest(const QString& text, const QFontMetrics& metrics)
{
    int found = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        found = qMax(found, metrics.horizontalAdvance(line));
    return found;
}

// The room of the title and of the patient's lines beside it in a view
// `width` wide (the boxes' paddings, their margins in the view and a blank
// between them taken off): the title keeps what it needs up to half of it,
// the patient's lines, cut short where they must be, the rest.
std::pair<int, int> topBoxRooms(const QFontMetrics& metrics, int width, const QString& title, const QString& patient)
{
    // The second number is the patient's room, where -1 means that nothing has to be cut.
    if (patient.isEmpty())
        return {width - 20 - 20, -1};
    const int both = width - 20 - 20 - 16 - metrics.horizontalAdvance(QLatin1Char(' '));
    const int titleWidth = widest(title, metrics);
    const int patientWidth = widest(patient, metrics);
    // With 796 to share, a title of 200 and patient lines of 300 both fit: the title may use 496
    // and the patient's lines stay whole.
    if (titleWidth + patientWidth <= both)
        return {both - patientWidth, -1};
    // With 796 to share and patient lines of 500, a title of 600 gets 398 and so do the patient's
    // lines. A title of 350 keeps its 350 and leaves them 446.
    const int titleRoom = qMin(titleWidth, both / 2);
    const int patientRoom = qMax(0, both - titleRoom);
    return {both - qMin(patientWidth, patientRoom), patientRoom};
}

} // namespace

// Wraps the title for the view's present width, so the text has to be set again whenever the view
// changes size, as fitAnalysisImage does through showInfoBoxes.
QString CAnalysisChartDialog::imageTitleText(const QString& title) const
{
    if (!m_pView2D)
        return title;
    const QFontMetrics metrics(topBoxFont(sharingSettings()));
    // A patient box that is not shown takes no room, and the title may then use the whole width.
    const QString patient = m_bShowOtherOverlays && m_bPatientInfoVisible ? getPatientInfoText(false, false) : QString();
    const int room = topBoxRooms(metrics, int(m_pView2D->size().width()), title, patient).first;
    return wrappedTitle(title, metrics, room).join(QLatin1Char('\n'));
}

// Cuts each of the patient's lines to the room beside the selected image's title. Like the title
// it depends on the view's present width and is built anew for a capture.
QString CAnalysisChartDialog::patientBoxText(bool anonymize) const
{
    const QString text = getPatientInfoText(anonymize, false);
    if (!m_pView2D)
        return text;
    // Beside the title, so that the boxes never overlap.
    const QFontMetrics metrics(topBoxFont(sharingSettings()));
    const int room = topBoxRooms(metrics, int(m_pView2D->size().width()), m_pView2D->getSelectedImage(), text).second;
    if (room < 0)
        return text;
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << metrics.elidedText(line, Qt::ElideRight, room);
    return lines.join(QLatin1Char('\n'));
}

void CAnalysisChartDialog::resizeImageWidget(const QSize& size)
{
    m_imageWidget->resize(size);
    // A hidden view takes its size only when shown: the scene needs it now.
    if (m_imageWidget->testAttribute(Qt::WA_PendingResizeEvent)) {
        // Sent directly, not posted, so the view has been laid out for the new size when this
        // method returns and can be fitted or captured at once.
        QResizeEvent event(size, size);
        QCoreApplication::sendEvent(m_imageWidget, &event);
    }
}

// Brings the view to the paper layout, recolours the boxes, renders, puts the window back and
// writes the file. Returns the bare file name, or an empty string without a view or when rendering
// or writing fails.
QString CAnalysisChartDialog::captureAnalysisImage(bool applyOtherOverlays)
{
    if (!m_pView2D)
        return QString();
    QWidget* area = m_pUi ? imageArea() : nullptr;
    if (area && area->isHidden()) {
        // A hidden area has not been laid out yet; it is shown just long enough for the layout to
        // give it its real size, which the capture size is derived from.
        area->show();
        if (layout())
            layout()->activate();
        area->hide();
    }
    // Captured in a view of the size of every print, its shape kept: the
    // patient box and the title are laid out for that size.
    const QSize shown = m_imageWidget ? m_imageWidget->size() : QSize();
    QSize captured = viewdeck::CView2D::paperLayoutSize(QSizeF(shown));
    // If no paper size can be derived, the capture takes the size of the window's view.
    if (captured.isEmpty())
        captured = shown;
    if (captured != shown)
        resizeImageWidget(captured);
    // Comes after the resizing, because the fit, the place of the patient box and the line breaks
    // of the title all depend on the new size.
    fitAnalysisImage();
    // The key hint belongs to the window and not on paper; showInfoBoxes below brings it back.
    m_pView2D->setInfoVisible(viewdeck::CView::InfoBottomCenter, false);
    if (applyOtherOverlays)
        setOverlayGroupVisible(m_pView2D, m_bShowOtherOverlays, 0);
    // The capture lies on white paper, where the window's cyan and yellow
    // texts would not read: it takes them in dark shades of their colours.
    bool replacedPatient = false;
    const viewdeck::SOverlayInfo patient = m_pView2D->getOverlay(kPatientInfoOverlay);
    // A box that is missing, empty or hidden is left alone, so the capture never shows patient
    // data that the window hides.
    if (patient.type == viewdeck::OverlayTextInfo && patient.strName == kPatientInfoOverlay && !patient.texts.isEmpty()
        && !patient.texts.first().isEmpty() && !patient.points.isEmpty()
        && m_pView2D->getOverlayVisible(kPatientInfoOverlay)) {
        viewdeck::SOverlayInfo replaced = patient;
        // For the view's size now, anonymised where the output is.
        replaced.texts = {patientBoxText(m_bExporting && m_chartManager.isAnonymized())};
        for (viewdeck::SOverlayLineStyle& line : replaced.style.lineStyles)
            line.strColor = QLatin1String(kPaperPatientColour);
        // The old box has to go before one with the same name is added, since the box is looked up
        // by name.
        m_pView2D->deleteOverlay(kPatientInfoOverlay);
        m_pView2D->addPreviewOverlay(replaced);
        // Another text, another width: placed at the corner again.
        placePatientInfoOverlay();
        replacedPatient = true;
    }
    m_pView2D->setInfoColor(viewdeck::CView::InfoTopRight, QLatin1String(kPaperTitleColour));
    m_pView2D->setInfoTextStyle(viewdeck::CView::InfoTopRight, viewdeck::InfoTextNormal);
    const QImage rendered = m_pView2D->captureImage(viewdeck::CView2D::CaptureWithOverlays, 4.0f);
    // The window is restored before the result is checked, so a failed rendering also leaves the
    // view in its former size and colours.
    if (captured != shown) {
        resizeImageWidget(shown);
        fitAnalysisImage();
    }
    // The window goes on showing the patient line it showed.
    if (replacedPatient)
        showPatientInfoOverlay(true);
    showInfoBoxes();
    if (rendered.isNull())
        return QString();
    const QString name = chartImageFileName(QDateTime::currentDateTime());
    const QString folder = getImagesFolder();
    QDir().mkpath(folder);
    if (!kalvora::CDurableFile::savePicture(rendered, folder + QLatin1Char('/') + name, "BMP")) {
        Logsink::GetInstance().Log("Analysis", Logsink::Warning,
                                   QStringLiteral("Failed to write the chart image %1").arg(name));
        return QString();
    }
    // Remembered only after it has been written, so that removeChartImages can delete it once it
    // is no longer used.
    rememberChartImage(name);
    return name;
}

// True means that an image is selected, not that a file was written: if the capture fails, the
// file name in out is left unset, and the caller has to check it.
bool CAnalysisChartDialog::prepareChartImage(CRecordsetImage& out)
{
    if (!m_pView2D || m_pView2D->getSelectedImage().isEmpty())
        return false;
    const QString name = captureAnalysisImage(true);
    if (!name.isEmpty())
        out.setFileName(name);
    return true;
}

void CAnalysisChartDialog::rememberChartImage(const QString& fileName)
{
    if (!m_chartImageFiles.contains(fileName))
        m_chartImageFiles.append(fileName);
}

// Deletes the rendered files of this dialog from the images folder. Unless all is set, the image
// the chart shows now and the one used for the output are kept and stay in the list.
void CAnalysisChartDialog::removeChartImages(bool all)
{
    const QString folder = getImagesFolder();
    QStringList kept;
    for (const QString& name : qAsConst(m_chartImageFiles)) {
        if (!all && (name == m_currentChartImage || name == m_outputImageFile))
            kept.append(name);
        else
            QFile::remove(folder + QLatin1Char('/') + name);
    }
    m_chartImageFiles = kept;
}

// Shows or hides the image beside the chart. The view may not have been found before the first
// call, so it is looked up here.
void CAnalysisChartDialog::slotWithAnalysisImage(bool on)
{
    if (!m_pView2D && findView2D())
        fitAnalysisImage();
    if (!m_pView2D)
        return;
    if (on) {
        // The area is shown before the fit, which needs the size the view has when visible.
        imageArea()->show();
        m_pView2D->setScale(m_pView2D->scale() + 0.0000001f);
        fitAnalysisImage();
    } else {
        imageArea()->hide();
    }
    // The area takes room from the chart or gives it back, so the page is fitted in both cases.
    m_chartManager.fitPage();
}

void CAnalysisChartDialog::slotAnalysisImageSelectionChanged(QString title) { selectAnalysisImage(title); }

void CAnalysisChartDialog::slotImageAnalysis(bool on)
{
    // An unchanged state is ignored because the update can render and write a new chart image. The
    // flag is stored first, since the update reads it.
    if (on != m_bShowAnalysis) {
        m_bShowAnalysis = on;
        updateImageVisibleOption();
    }
}

void CAnalysisChartDialog::slotImageXray(bool on)
{
    // As with the analysis switch, only a real change leads to an update, and the new flag has to
    // be in place before it.
    if (on != m_bShowXray) {
        m_bShowXray = on;
        updateImageVisibleOption();
    }
}

} // namespace kalvora
