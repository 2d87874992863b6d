/*
 * Shows the photos of several data sets side by side in one modal dialog, one tile each, and lays
 * a hidden cephalogram under a simulation's photo to warp it. The setters only store data. The
 * first show event turns it into a tile grid, fills each tile with images, calibration and title,
 * and later show and resize events just refit the images. Capture and pointer modes run in the
 * view tools object, which reports back by signals that reset the tool bar. The data sets, images,
 * control points and settings must therefore be set before the dialog is shown.
 */
#include "ccomparingdialog.h"

#include "cdialogviewtools.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewtitle.h"
#include "patient/spatientdisplayinfo.h"
#include "dimensionchoice.h"
#include "layout/clayout.h"
#include "superimpositionstyles.h"
#include "simulationwarp.h"
#include "tag/ctaginfo.h"
#include "translation/translation.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "initialtag.h"
#include "vtostoimagefunctions.h"
#include "widget/cwidget.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using kalvora::msg;

const QString kPhotoModality = QStringLiteral("Photo_Lateral");
const QString kCephaloModality = QStringLiteral("Cephalo_Lateral");

} // namespace

// Both layers of a tile are addressed by these keys: the initial tag, the warp and the opacity
// each pick their image by key, so the two must stay different.
const QString CComparingDialog::kPhotoKey = QStringLiteral("LAYER_WAPPING_TARGET");
const QString CComparingDialog::kCephalogramKey = QStringLiteral("LAYER_CEPHALO_FOREGROUND");

CComparingDialog::CComparingDialog(int nToolBarFlag, QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CComparingDialog"));
    setWindowFlag(Qt::Window);
    setModal(true);
    resize(1000, 680);
    setMinimumSize(1000, 680);
    setSizeGripEnabled(true);
    setWindowTitle(msg("COMPARING"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolRow = new QHBoxLayout();
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(0);
    const kalvora::SGridArea toolBarArea = kalvora::makeToolBarArea(this, QStringLiteral("Comparing"));
    toolRow->addWidget(toolBarArea.widget, 1);
    const kalvora::SDimensionChoice choice = kalvora::makeDimensionChoice(this, QStringLiteral("Comparing"));
    m_pDimensionChoice = choice.widget;
    m_pRadio2D = choice.radio2D;
    m_pRadio3D = choice.radio3D;
    m_pRadio3D->setEnabled(false);
    toolRow->addWidget(m_pDimensionChoice);
    outer->addLayout(toolRow);

    m_pToolBar = new CComparingToolBar(this, toolBarArea.widget, 1);
    m_pToolBar->setFullSet(nToolBarFlag != 0);
    m_pToolBar->initialize(this, 1);
    m_pToolBar->hideToolBar();
    toolBarArea.grid->addWidget(m_pToolBar, 0, 0);

    const kalvora::SGridArea viewArea = kalvora::makeViewArea(this, QStringLiteral("Comparing"));
    m_pViewWidget = new viewdeck::CWidget();
    viewArea.grid->addWidget(m_pViewWidget, 0, 0);
    outer->addWidget(viewArea.widget, 1);

    m_pViewTools = new CDialogViewTools(this, m_pViewWidget, m_pToolBar, eBtnCaptureViewFrame);
    m_pViewTools->setOwner(getOwner());
    // The view tools do the capturing and pointing; these signals are the way back, letting the
    // dialog release buttons, re-enable the tool bar or close.
    connect(m_pViewTools, &CDialogViewTools::signalCaptureComplete, this, &CComparingDialog::slotCaptureComplete);
    connect(m_pViewTools, &CDialogViewTools::signalCaptureCancelled, this, &CComparingDialog::slotCaptureCancelled);
    connect(m_pViewTools, &CDialogViewTools::signalShortcut, this, &CComparingDialog::slotHandleShortCut);
    connect(m_pViewTools, &CDialogViewTools::signalPointerCaptureViewFrame, this,
            &CComparingDialog::slotPointerCaptureViewFrame);
    connect(m_pViewTools, &CDialogViewTools::signalPointerExit, this, &CComparingDialog::slotPointerExit);

    outer->addWidget(kalvora::makeCloseButtonBox(this));
}

CComparingDialog::~CComparingDialog()
{
    // Done in the destructor body because child widgets are deleted later, by the base class
    // destructor, so the view widget that pointer mode was started on still exists here.
    m_pViewTools->endPointer();
}

// Just capture and pointer are handled here; the panning and zoom ids fall through to the default
// and do nothing in this dialog.
void CComparingDialog::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId,
                                            bool bChecked)
{
    Q_UNUSED(pToolBar)
    Q_UNUSED(nActionGroupId)
    switch (nItemId) {
    case eBtnCaptureViewFrame: slotCaptureViewFrame(bChecked); break;
    case eBtnPointer: slotPointer(bChecked); break;
    default: break;
    }
}

void CComparingDialog::setDimensionChoiceVisible(bool bVisible)
{
    m_pDimensionChoice->setVisible(bVisible);
}

bool CComparingDialog::isDimensionChoiceVisible() const
{
    // isHidden() reports the explicit hide even before the dialog is on screen, whereas
    // isVisible() would be false for every child until then.
    return !m_pDimensionChoice->isHidden();
}

void CComparingDialog::setSimulationDataList(const SSimulationDataList& dataSets)
{
    m_dataSets = dataSets;
    // The first data set counts even if it has no photo and so gets no tile. An empty list leaves
    // the previous recordset key in place.
    if (!dataSets.isEmpty())
        m_pViewTools->setRecordsetKey(dataSets.first().recordset.getRecordsetKey());
}

QSize CComparingDialog::gridSize(int n)
{
    // Up to three tiles share one row. Zero or a negative count gives an empty size, which
    // tileInfos() takes as "no tiles".
    if (n < 4)
        return QSize(qMax(n, 0), n > 0 ? 1 : 0);
    // Four to eight tiles take two rows, with the column count rounded up: 5 gives (5 + 1) / 2 = 3
    // columns, so 3 x 2 with one cell left free, and 7 gives 4 x 2.
    if (n < 9)
        return QSize((n + 1) / 2, 2);
    return QSize(3, 3);
}

QVector<viewdeck::STileInfo> CComparingDialog::tileInfos(const SSimulationDataList& dataSets)
{
    // Photoless data sets are dropped before the grid is sized, so they leave no gap. The pointers
    // refer into the caller's list and are used only within this call.
    QVector<const SSimulationDataItem*> shown;
    for (const SSimulationDataItem& dataSet : dataSets)
        if (!dataSet.photoKey.isEmpty())
            shown.append(&dataSet);
    const QSize grid = gridSize(shown.size());
    QVector<viewdeck::STileInfo> tiles;
    if (grid.isEmpty())
        return tiles;
    const float w = 1.0f / float(grid.width());
    const float h = 1.0f / float(grid.height());
    // The tab lets at most nine data sets be checked, so the grid holds them.
    for (int k = 0; k < shown.size() && k < grid.width() * grid.height(); ++k) {
        // Cells fill left to right, then down, in fractions of the whole area. With five tiles on
        // a 3 x 2 grid, k = 4 lands in column 1, row 1, so its rectangle starts at (1/3, 1/2) and
        // measures 1/3 by 1/2.
        const int column = k % grid.width();
        const int row = k / grid.width();
        tiles.append(viewdeck::STileInfo {shown.at(k)->name, QRectF(column * w, row * h, w, h)});
    }
    return tiles;
}

QString CComparingDialog::tileName(viewdeck::CView2D* view)
{
    const QString title = view->title() ? view->title()->text() : QString();
    return title.isEmpty() ? view->dedicatedModality() : title;
}

// Matches on the modality, which tileInfos() set to the data set's name, and not on the title,
// because showDataSet() replaces the title with display text.
viewdeck::CView2D* CComparingDialog::viewOfDataSet(const QString& name) const
{
    for (viewdeck::CView* each : m_pViewWidget->views()) {
        auto* view = qobject_cast<viewdeck::CView2D*>(each);
        if (view && view->dedicatedModality() == name)
            return view;
    }
    return nullptr;
}

void CComparingDialog::showComparison()
{
    m_layout.reset(new viewdeck::CLayout());
    m_layout->createLayoutModel(tileInfos(m_dataSets));
    m_pViewWidget->setLayout(m_layout.get());
    m_pViewWidget->createViewsByLayout();
    const QList<viewdeck::CView*> views = m_pViewWidget->views();
    for (viewdeck::CView* each : views) {
        auto* view = qobject_cast<viewdeck::CView2D*>(each);
        if (!view)
            continue;
        // Read before showDataSet() runs on this view, since that call overwrites the title the
        // name may come from.
        const QString name = tileName(view);
        // The first data set with a photo and this name wins, so names have to be unique among the
        // data sets shown.
        for (const SSimulationDataItem& dataSet : qAsConst(m_dataSets)) {
            if (!dataSet.photoKey.isEmpty() && dataSet.name == name) {
                showDataSet(view, dataSet);
                break;
            }
        }
    }
    // A separate pass, so the shortcuts are also switched off on 2D views that matched no data
    // set.
    for (viewdeck::CView* each : views) {
        auto* view = qobject_cast<viewdeck::CView2D*>(each);
        if (!view)
            continue;
        if (view->layoutTile())
            if (auto* controller = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller())) {
                controller->setShortcutBrightnessEnabled(false);
                controller->setShortcutContrastEnabled(false);
            }
        view->setShortcutPanEnabled(false);
        view->setShortcutRotateEnabled(false);
        view->setShortcutZoomEnabled(false);
    }
}

void CComparingDialog::showDataSet(viewdeck::CView2D* view, const SSimulationDataItem& dataSet)
{
    const QImage photo = getImage(dataSet.photoKey);
    view->addImage(viewdeck::SImageFileInfo {kPhotoModality, kPhotoKey, kPhotoKey}, photo,
                   viewdeck::CView2D::FitToTile);
    view->setCalValue(float(getPixelSpacing(dataSet.photoKey)), QString());
    if (const QSharedPointer<kalvora::CTagInfo> tag = getTagInfo(dataSet.photoKey))
        kalvora::applyInitialTagToView(view, tag->getImageInitial(), kPhotoKey);

    // A data set counts as a simulation when its vtosto record has a name; otherwise the tile
    // holds the photo alone.
    const bool simulation = !dataSet.vtosto.getName().isEmpty();
    if (simulation) {
        // This is the cephalogram's own spacing, and it is also what the warp receives, while the
        // warp's image size comes from the photo.
        const double spacing = getPixelSpacing(dataSet.imageKey);
        view->addImage(viewdeck::SImageFileInfo {kCephaloModality, kCephalogramKey, kCephalogramKey},
                       getImage(dataSet.imageKey), viewdeck::CView2D::FitToTile);
        view->setCalValue(float(spacing), QString());
        // Without a tag for the cephalogram there is no warp: the photo stays as taken, yet the
        // cephalogram is still added and hidden. The warp takes raw pointers, and the shared
        // pointer held here keeps the tag alive during the call.
        if (const QSharedPointer<kalvora::CTagInfo> tag = getTagInfo(dataSet.imageKey)) {
            kalvora::applyInitialTagToView(view, tag->getImageInitial(), kCephalogramKey);
            kalvora::SSimulationWarp warp;
            warp.tagInfo = tag.data();
            warp.imageSize = photo.size();
            warp.pixelSpacing = spacing;
            warp.photoKey = kPhotoKey;
            warp.cephalogramKey = kCephalogramKey;
            warp.analysisName = m_analysisName;
            warp.classification = dataSet.recordset.getClassification();
            warp.simulationName = dataSet.vtosto.getName();
            warp.controlPoints = &m_controlPoints;
            warp.settings = &m_settings;
            kalvora::applySimulationWarp(view, warp);
        }
        // Fully transparent, so only the photo is seen while the cephalogram remains a layer of
        // the view.
        view->setOpacity(0.0f, kCephalogramKey);
    }
    // A simulation is titled by name and creation date, such as "Plan B (date)". Passing both
    // values to one arg() call keeps a "%2" inside a name from being replaced. Other tiles use the
    // recordset's own text.
    if (view->title())
        view->title()->setText(simulation ? QStringLiteral("%1 (%2)").arg(dataSet.vtosto.getName(),
                                                                         dataSet.recordset.getCreatedDate().toString(
                                                                             kalvora::getDateFormat()))
                                          : dataSet.recordset.toString(0));
}

void CComparingDialog::fitImagesToViews()
{
    for (viewdeck::CView* each : m_pViewWidget->views()) {
        auto* view = qobject_cast<viewdeck::CView2D*>(each);
        if (!view)
            continue;
        for (const QString& key : view->getImages())
            view->transformImageToFit(key);
    }
}

// Judged by the selected view alone: no 2D view selected, or one without a selected image, counts
// as empty.
bool CComparingDialog::isComparisonEmpty() const
{
    auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
    return !view || view->getSelectedImage().isEmpty();
}

double CComparingDialog::getPixelSpacing(const QString& fileName) const
{
    // The view key's first field is the image's own file name.
    kalvora::CRecordsetImage image;
    // A temporary image carrying just the file name is enough to read the calibration, so this
    // also works for files absent from the recordset image list.
    image.setFileName(kalvora::getImageKeyFileName(fileName));
    const double spacing = kalvora::getImagePixelSpacing(image);
    // A calibration of 0 or one that is not a number would scale the image away.
    if (!std::isfinite(spacing) || spacing <= 0.0)
        return kalvora::kUncalibratedPixelSpacing;
    return spacing;
}

kalvora::CRecordsetImage CComparingDialog::findRecordsetImage(const QString& fileName) const
{
    // The whole string is compared, unlike in getPixelSpacing(), which cuts the key down first.
    // Null entries are skipped, and no match yields a blank image whose empty file name
    // getTagInfo() uses to detect the miss.
    for (kalvora::CRecordsetImage* image : m_recordsetImages)
        if (image && image->getFileName() == fileName)
            return *image;
    return kalvora::CRecordsetImage();
}

QImage CComparingDialog::getImage(const QString& fileName) const
{
    return findRecordsetImage(fileName).getImage(false);
}

QSharedPointer<kalvora::CTagInfo> CComparingDialog::getTagInfo(const QString& fileName) const
{
    kalvora::CRecordsetImage image = findRecordsetImage(fileName);
    if (image.getFileName().isEmpty())
        return {};
    return image.getKVATag(kalvora::SRecordsetKey(), false);
}

void CComparingDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    // Tiles are built only while nothing is shown, so hiding and showing again keeps them. Data
    // set after that needs an explicit showComparison() call to appear.
    if (isComparisonEmpty())
        showComparison();
    fitImagesToViews();
}

void CComparingDialog::resizeEvent(QResizeEvent* event)
{
    CUIFXDialogBase::resizeEvent(event);
    // Qt can deliver a resize before the first show event, when no tile has been filled yet.
    if (!isComparisonEmpty())
        fitImagesToViews();
}

void CComparingDialog::slotCaptureViewFrame(bool bChecked)
{
    if (!bChecked) {
        m_pViewTools->hideCapture();
        return;
    }
    m_pViewTools->startCapture(m_pViewWidget);
}

void CComparingDialog::slotCaptureComplete()
{
    m_pToolBar->uncheckAllToolBars();
}

void CComparingDialog::slotCaptureCancelled()
{
    m_pToolBar->uncheckAllToolBars();
}

// The tool bar stays disabled for the whole pointer session; slotPointerExit() is what enables it
// again.
void CComparingDialog::slotPointer(bool bChecked)
{
    Q_UNUSED(bChecked) // the pointer button is not checkable
    m_pToolBar->setEnabled(false);
    m_pViewTools->startPointer(m_pViewWidget);
}

void CComparingDialog::slotPointerExit()
{
    m_pToolBar->setEnabled(true);
}

// Takes the capture at once from within pointer mode, without going through the checkable capture
// button.
void CComparingDialog::slotPointerCaptureViewFrame(bool bChecked)
{
    Q_UNUSED(bChecked)
    m_pViewTools->captureNow(m_pViewWidget);
}

void CComparingDialog::slotHandleShortCut(const QKeySequence& key)
{
    // Escape first ends a running capture and resets the tool bar, and the dialog stays open. Only
    // an Escape with nothing left to cancel makes this true and rejects the dialog; a key such as
    // Space does neither.
    if (m_pViewTools->handleEscape(key))
        reject();
}
