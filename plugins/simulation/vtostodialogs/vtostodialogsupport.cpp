/*
 * Looks up a recordset's pictures, shows them as layers of a 2D view, lines them up, replays
 * warping steps and saves the warped photograph. The functions keep no state of their own: view,
 * movement, modifier and page pointers belong to the caller. Pictures pass from recordsetImage
 * through decodeImages to addLayer, and fitCephalogramToPhoto needs both layers in the view, since
 * it reads their sizes and scales. warpAndSavePhoto works from the movement as it stands, so
 * rebuildMovement has to run first when the history changed. For the 3D side, a true result of
 * switchTo3D tells the caller to make a new modifier.
 */
#include "vtostodialogsupport.h"
#include "cdurablefile.h"

#include "analysis/imagetypes.h"
#include "c3dphotomodifier.h"
#include "cuifxmessagedialog.h"
#include "cuifxdialogbase.h"
#include "cvtostorenderer.h"
#include "data/recordset/crecordsetdata.h"
#include "datetime/datetimetext.h"
#include "folders/appfolders.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/spatientdisplayinfo.h"
#include "tag/ctaginfo.h"
#include "translation/translation.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"
#include "vtostoimagefunctions.h"
#include "warpinghistorytag.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QTransform>

#include <cmath>

namespace kalvora::vtostodialog {

namespace {

// The picture's height as the fit to the tile takes it: turned by a rotation of a multiple of 90 degrees.
double fittedHeight(viewdeck::CView2D* view, const QString& layer)
{
    const QSizeF size = view->imageSize(layer);
    const float rotation = view->rotation(layer);
    // A picture of 2000 × 3000 turned by 90 degrees counts as 2000 high; turned by 45 degrees it
    // keeps its unturned height of 3000.
    if (int(rotation) % 90 != 0)
        return size.height();
    return QTransform().rotate(qreal(rotation)).mapRect(QRectF(QPointF(0, 0), size)).height();
}

} // namespace

CRecordsetImage recordsetImage(const CRecordset& recordset, int kind)
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    // No record data and no image of this kind both end in a default record, which
    // check3DPhotoImages recognises by its empty file name.
    if (!data)
        return CRecordsetImage();
    const QVector<CRecordsetImage> images =
        data->getRecordsetImagesByModality(recordset.getRecordsetKey(), imageTypeToString(kind));
    return images.isEmpty() ? CRecordsetImage() : images.first();
}

QString entryTitle(const CRecordsetVTOSTO& entry, const QString& fallback)
{
    if (entry.getName().isEmpty())
        return fallback;
    // Both texts go into one arg call, which fills the places in a single pass, so a "%2" inside
    // the entry's name stays as typed.
    return QStringLiteral("%1 (%2)").arg(entry.getName(), dateTimeToString(entry.getCreatedDateTime(), getDateFormat()));
}

void addLayer(viewdeck::CView2D* view, const QString& layer, const QString& modality, CRecordsetImage& image,
              const QImage& pixels, const SRecordsetKey& key)
{
    viewdeck::SImageFileInfo info;
    info.strModality = modality;
    info.strFileName = layer;
    // The pixels are handed over already decoded, so the layer name stands in for the path as
    // well; later calls address the layer by this name.
    info.strFilePath = layer;
    view->addImage(info, pixels, viewdeck::CView2D::FitToTile);
    // setCalValue below takes no layer name, so the new layer has to be the selected one before
    // the pixel spacing is set.
    view->setSelectedImage(layer);
    view->setCalValue(float(getImagePixelSpacing(image)), QString());
    // An image without a tag gives a null pointer and keeps its unedited look.
    if (const QSharedPointer<CTagInfo> tag = image.getKVATag(key, false))
        applyImageEdit(view, tag->getImageInitial(), layer, false);
}

void fitCephalogramToPhoto(viewdeck::CView2D* view, const QString& photoLayer, const QString& cephLayer,
                           double cephalogramScale)
{
    view->fillModeChanged(true);
    view->transformImageToFit(photoLayer);
    // Centred on the tile, as the photograph is.
    view->transformImageToFit(cephLayer);
    // The negated comparison also catches NaN, so zero, negative, NaN and infinite factors all
    // fall back to matching heights.
    if (!(cephalogramScale > 0.0) || !std::isfinite(cephalogramScale)) {
        const double photoHeight = fittedHeight(view, photoLayer);
        const double cephHeight = fittedHeight(view, cephLayer);
        // Without two usable heights there is no ratio to form; the cephalogram then keeps its own
        // fit to the tile.
        if (!(photoHeight > 0.0 && cephHeight > 0.0))
            return;
        // A photograph 1200 high and a cephalogram 2400 high give 0.5; with the photograph shown
        // at 0.4 the cephalogram gets 0.2, and both stand 480 high.
        cephalogramScale = photoHeight / cephHeight;
    }
    view->setScale(float(double(view->scale(photoLayer)) * cephalogramScale), cephLayer);
}

void rebuildMovement(CVtoStoMovement& movement, const CVtoStoOverlay& original,
                     const QVector<SWarpingHistoryItem>& history)
{
    // Starting again from the original set keeps repeated calls from adding the same steps twice;
    // a history of no rows or one row leaves just this set.
    movement.setOverlay(original);
    for (int row = 1; row < history.size(); ++row)
        applyWarpingHistoryRow(movement, history.at(row));
}

QString warpedPhotoPath(const CRecordsetImage& photo)
{
    // baseName stops at the first dot, so "face.1.png" becomes "face_warped.jpg". The same
    // photograph gives the same path each time, so a new save goes to the same file.
    return getImagesFolder() + QLatin1Char('/') + QFileInfo(photo.getFileName()).baseName()
           + QStringLiteral("_warped.jpg");
}

QString warpAndSavePhoto(viewdeck::CView2D* view, CVtoStoMovement& movement, const CRecordsetImage& photo)
{
    CVtoStoRenderer renderer(view, &movement);
    // The warp target layer has to be brought up to date before it is selected and captured, or
    // the picture would show an earlier warp.
    renderer.updateOnWarpingTarget();
    view->setSelectedImage(CVtoStoRenderer::kWarpTargetImage);
    // The view renders the warp; its picture of the layer alone is what is saved.
    QMap<QString, float> opacities;
    // Each layer's opacity is noted before it is changed, because the capture takes in whatever is
    // visible in the tile.
    for (const QString& key : view->getImages()) {
        opacities.insert(key, view->opacity(key));
        view->setOpacity(key == CVtoStoRenderer::kWarpTargetImage ? 1.0f : 0.0f, key);
    }
    // Printed at the photograph's own scale and cut to its place in the tile.
    const QString key = CVtoStoRenderer::kWarpTargetImage;
    const float shown = view->scale(key);
    // A layer shown at 0.5 is captured at k = 2 and comes out at full size. The limits bound the
    // size of the capture: shown at 0.1, k stops at 4 and the picture gets 0.4 of full size. A
    // scale of zero or less counts as 1.
    const float k = qBound(0.25f, shown > 0.0f ? 1.0f / shown : 1.0f, 4.0f);
    QImage picture = view->captureImage(viewdeck::CView2D::CaptureImageOnly, k);
    const QPointF offset = view->imageOffset(key);
    const QSize size = view->imageSize(key);
    // Offset and shown size are in view units and must grow by k like the capture. A 2000 × 1500
    // layer shown at 0.5 with k = 2 gives an area of 2000 × 1500; the intersection drops what lies
    // outside the tile.
    const QRect area = QRect(qRound(offset.x() * k), qRound(offset.y() * k), qRound(size.width() * shown * k),
                             qRound(size.height() * shown * k))
                           .intersected(picture.rect());
    // If the layer lies wholly outside the capture, the picture stays uncut.
    if (!area.isEmpty())
        picture = picture.copy(area);
    // The opacities come back before the save is tried, so a failed save leaves the layers visible
    // as before. The selection stays on the warp target.
    for (auto it = opacities.cbegin(); it != opacities.cend(); ++it)
        view->setOpacity(it.value(), it.key());
    const QString path = warpedPhotoPath(photo);
    QDir().mkpath(getImagesFolder());
    if (picture.isNull() || !kalvora::CDurableFile::savePicture(picture, path, "JPG", 100))
        return QString();
    return path;
}

bool decodeImages(viewdeck::CView2D* view, CRecordsetImage& ceph, CRecordsetImage& photo, QImage& cephPixels,
                  QImage& photoPixels, QWidget* parent, const char* owner)
{
    if (!view) {
        Logsink::GetInstance().Log(owner, Logsink::Warning, QStringLiteral("No 2D view for the simulation"));
        showMessageBox(msg("WARNING"), msg("The simulation view could not be created."), 3, parent);
        return false;
    }
    cephPixels = ceph.getImage(false);
    photoPixels = photo.getImage(false);
    // The output pictures are already overwritten here, so after a false result the caller must
    // not use either of them. The file names go to the log only.
    if (cephPixels.isNull() || photoPixels.isNull()) {
        Logsink::GetInstance().Log(owner, Logsink::Warning,
                                   QStringLiteral("The lateral cephalogram or photo could not be read: %1, %2")
                                       .arg(ceph.getFileName(), photo.getFileName()));
        showMessageBox(msg("WARNING"), msg("The lateral cephalogram or the lateral photo could not be read."), 3,
                       parent);
        return false;
    }
    return true;
}

bool check3DPhotoImages(const CRecordset& recordset, QWidget* parent)
{
    // The 3D photo is tested first, so when both images are missing the user sees just the first
    // message.
    if (recordsetImage(recordset, eKind3DPhoto).getFileName().isEmpty()) {
        showMessageBox(msg("WARNING"), msg("3D Photo does not exist. Please retry after creating a 3D Photo."), 3,
                       parent);
        return false;
    }
    if (recordsetImage(recordset, eKindPhotoPA).getFileName().isEmpty()) {
        showMessageBox(msg("WARNING"), msg("Creating a 3D Photo requires PA photo and lateral photo."), 1, parent);
        return false;
    }
    return true;
}

QString faceModelFileName(const CRecordset& recordset)
{
    const CRecordsetImage photo3D = recordsetImage(recordset, eKind3DPhoto);
    return QFileInfo(CRecordsetImage::getKVATagFileName(recordset.getRecordsetKey(), photo3D.getFileName())).baseName()
           + QStringLiteral(".fg");
}

bool switchTo3D(bool prepared, C3DPhotoModifier*& modifier, const CRecordset& recordset, QWidget* page2D,
                QWidget* page3D, QRadioButton* radio2D, QWidget* parent)
{
    // Prepared, or still being prepared.
    if (prepared || (modifier && !modifier->isCancelled())) {
        // This case comes before the delete below, so a finished or running preparation is kept
        // when the user switches back and forth.
        page2D->hide();
        page3D->show();
        return false;
    }
    delete modifier; // a cancelled preparation starts again
    // The pointer is the caller's own, passed by reference; clearing it keeps the caller from
    // using the deleted modifier when the image check below fails.
    modifier = nullptr;
    if (!check3DPhotoImages(recordset, parent)) {
        radio2D->setChecked(true);
        return false;
    }
    page2D->hide();
    page3D->show();
    return true;
}

C3DPhotoModifier* create3DPhotoModifier(QWidget* owner, const char* component, const CRecordset& recordset,
                                        CVtoStoMovement* movement, const QString& basePath,
                                        const QString& progressText)
{
    // The modifier is only set up here, not started, so the caller can connect its signals before
    // any work begins.
    auto* modifier = new C3DPhotoModifier(owner, owner);
    modifier->setLogComponent(component);
    modifier->setRecordset(recordset);
    modifier->setVtoStoMovement(movement);
    modifier->setModelFileName(faceModelFileName(recordset));
    modifier->setObjFilePath(QStringLiteral("%1.obj").arg(basePath));
    modifier->setProgressText(progressText);
    return modifier;
}

SFrame buildFrame(CUIFXDialogBase* dialog, const QString& objectName, const QString& title,
                  const QString& dialogName, int toolBarColumns)
{
    dialog->setObjectName(objectName);
    dialog->setWindowFlags(Qt::Window);
    dialog->setModal(true);
    dialog->resize(1000, 680);
    dialog->setMinimumSize(1000, 680);
    dialog->setSizeGripEnabled(true);
    dialog->setWindowTitle(title);

    auto* grid = new QGridLayout(dialog);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    SFrame frame;
    frame.toolBarArea = makeToolBarArea(dialog, dialogName);
    // With toolBarColumns = 2 the tool bar takes columns 0 and 1, the 2D/3D choice column 2, and
    // the rows below span all three.
    grid->addWidget(frame.toolBarArea.widget, 0, 0, 1, toolBarColumns);
    frame.dimension = makeDimensionChoice(dialog, dialogName);
    grid->addWidget(frame.dimension.widget, 0, toolBarColumns);
    frame.viewArea = makeViewArea(dialog, dialogName);
    grid->addWidget(frame.viewArea.widget, 1, 0, 1, toolBarColumns + 1);
    grid->addWidget(makeCloseButtonBox(dialog), 2, 0, 1, toolBarColumns + 1);
    return frame;
}

void buildPages(const SGridArea& viewArea, viewdeck::CWidget* widget2D, viewdeck::CWidget* widget3D,
                QWidget*& page2D, QWidget*& page3D, const std::function<QWidget*(QWidget* page2D)>& below2D)
{
    page2D = new QWidget(viewArea.widget);
    auto* grid2D = new QGridLayout(page2D);
    grid2D->setContentsMargins(0, 0, 0, 0);
    grid2D->setSpacing(0);
    grid2D->addWidget(widget2D, 0, 0);
    // below2D is empty by default, and calling an empty std::function throws, hence the test. It
    // gets the 2D page as parent for the widget it makes.
    if (below2D)
        grid2D->addWidget(below2D(page2D), 1, 0);
    page3D = new QWidget(viewArea.widget);
    auto* grid3D = new QGridLayout(page3D);
    grid3D->setContentsMargins(0, 0, 0, 0);
    grid3D->addWidget(widget3D, 0, 0);
    // Both pages share one cell, so code that shows one must hide the other, as switchTo3D does.
    viewArea.grid->addWidget(page2D, 0, 0);
    viewArea.grid->addWidget(page3D, 0, 0);
    page3D->hide();
}

} // namespace kalvora::vtostodialog
