// The creation run of the 3D photo dialog: the photos' records for the face
// library, the progress, cancelling, and the worker's error.
#include "c3dphotocreatedialog.h"

#include "c3dphotocreatethread.h"
#include "ccontrolitemphotolandmarklist.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "data/recordset/crecordsetimage.h"
#include "appfolders.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "photo3dpackage.h"
#include "translation.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <cstring>

using viewdeck::CView;
using viewdeck::CView2D;

namespace {

using kalvora::msg;

// Room for the path in the library's record, with its terminator.
constexpr int kMaxPathLength = 1023;
// Bounds the writes in collectFiducialPoints; overlays beyond the twelfth one with points are left
// out of the record.
constexpr int kMaxPoints = 12;

} // namespace

// Runs in the user interface thread: it copies everything the worker needs into plain records,
// hands them over and returns. The outcome comes back through slotError3DPhotoCreateThread or
// slotFinished3DPhotoCreateThread, or through onCreateProgressFinished when the user cancels.
void C3DPhotoCreateDialog::slotCreate3DPhoto()
{
    slotLandmarkEditMode(false);
    m_pToolBar->setToolBarEnabled(1, false);
    if (m_pThread->isRunning())
        return;
    m_clock.restart();
    std::vector<Facesmith::SImageInfo> infos;
    // The order matters: the worker takes record 0 as the frontal photo and record 1 as the
    // profile. A modality without a marked view still returns true but appends nothing, so the
    // size is checked as well.
    const bool built = buildImageInfo(QStringLiteral("Photo_PA"), infos) &&
                       buildImageInfo(QStringLiteral("Photo_Lateral"), infos);
    // Both photos need their record: with fewer the worker would only export
    // an earlier model.
    if (!built || infos.size() != 2) {
        // The thread has not taken the records yet, so a buffer built for the first photo must be
        // freed here.
        C3DPhotoCreateThread::freeImageInfos(infos);
        log(Logsink::Warning, QStringLiteral("3D photo creation needs the marked frontal and profile photo"));
        slotError3DPhotoCreateThread();
        return;
    }

    m_strProgressText = msg("Creating a 3D Photo...");
    if (!m_pCreateProgress) {
        m_pCreateProgress = new CUIProgressDialog(m_strProgressText + QStringLiteral(" (0%)"), 0, 0, true, this);
        m_pCreateProgress->setWindowTitle(msg("Progress"));
    }
    // The dialog may already exist, and a second connection would run the cancel handler twice for
    // one Cancel.
    connect(m_pCreateProgress, &QDialog::finished, this, &C3DPhotoCreateDialog::onCreateProgressFinished,
            Qt::UniqueConnection);
    m_pCreateProgress->show();

    // The dialog turns invisible but stays open during the run; each way back to editing has to
    // set the opacity to 1.0 again.
    setWindowOpacity(0.0);
    // Must come before start(), since run() reads the records. The pixel buffers now belong to the
    // thread, and the local vector only holds copies of the pointers, so it must not free them.
    m_pThread->setImageInfos(infos);
    Logsink::GetInstance().Log(m_pOwner, Logsink::Debug,
                               QStringLiteral("Facesmith::C3DPhotoCreateDialog::Elapsed to prepare 3d photo creation: %1 sec.")
                                   .arg(double(m_clock.elapsed()) / 1000.0));
    // Restarted so that endCreationRun reports the worker's time without the preparation.
    m_clock.restart();
    m_pThread->start(QThread::InheritPriority);
    m_pProgressTimer->start(10);
    m_nProgressCounter = 0;
}

bool C3DPhotoCreateDialog::buildImageInfo(const QString& modality, std::vector<Facesmith::SImageInfo>& infos)
{
    QString baseName;
    // The first image of the modality names the photo: "a.b.jpg" gives the base name "a.b" and the
    // path "a.b_photo3d.jpg" in the images folder.
    for (const kalvora::CRecordsetImage& image : recordsetImages()) {
        if (image.getModality() == modality) {
            baseName = QFileInfo(image.getFileName()).completeBaseName();
            break;
        }
    }
    const QString path = QDir(kalvora::getImagesFolder())
                             .filePath(QStringLiteral("%1_%2.%3").arg(baseName, QStringLiteral("photo3d"),
                                                                       QStringLiteral("jpg")));
    for (CView* view : m_pViews->views()) {
        CView2D* v = view2D(view);
        // A view without overlays has no landmarks to fit, so it gets no record and the caller
        // notices the missing one by the count.
        if (!v || v->dedicatedModality() != modality || v->getOverlays().isEmpty())
            continue;
        Facesmith::SImageInfo info {};
        const QImage photo = selectedImage(v);
        if (!photo.isNull()) {
            const std::wstring wide = path.toStdWString();
            // A longer path would name another file: refused, never cut.
            if (wide.size() > size_t(kMaxPathLength)) {
                log(Logsink::Warning, QStringLiteral("The photo path does not fit the face library: %1").arg(path));
                return false;
            }
            std::wcsncpy(info.imagePath, wide.c_str(), kMaxPathLength);
            // wcsncpy writes no terminator when the path is exactly 1023 characters long, which
            // the check above lets through.
            info.imagePath[kMaxPathLength] = L'\0';
            const QImage argb = photo.format() == QImage::Format_ARGB32 ? photo
                                                                          : photo.convertToFormat(QImage::Format_ARGB32);
            info.width = argb.width();
            info.height = argb.height();
            const size_t rowBytes = size_t(info.width) * 4;
            // The records carry tightly packed rows of 4 bytes per pixel: a 600 x 800 photo has
            // rows of 2400 bytes and a buffer of 1,920,000. Ownership goes with the record, to be
            // released through freeImageInfos. The path check returns before this allocation, so a
            // refusal leaves nothing behind from this record.
            info.pixels = new unsigned char[rowBytes * size_t(info.height)];
            for (int y = 0; y < info.height; ++y)
                std::memcpy(info.pixels + rowBytes * size_t(y), argb.constScanLine(y), rowBytes);
        }
        collectFiducialPoints(v, info);
        infos.push_back(info);
    }
    return true;
}

void C3DPhotoCreateDialog::collectFiducialPoints(CView2D* view, Facesmith::SImageInfo& info)
{
    int count = 0;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays()) {
        if (count >= kMaxPoints)
            break;
        // An overlay without points takes no slot: with the second of three empty, the third lands
        // at index 1. The position in the record therefore follows the filled overlays only.
        if (overlay.points.isEmpty())
            continue;
        // Truncation drops the fraction toward zero, so 10.9 becomes 10.
        info.points[count].x = int(std::trunc(overlay.points.first().x()));
        info.points[count].y = int(std::trunc(overlay.points.first().y()));
        ++count;
    }
    info.pointCount = count;
}

void C3DPhotoCreateDialog::slotUpdateProgressRate()
{
    if (!m_pCreateProgress)
        return;
    // A sign of life, not a measure of the work done: the value runs from 0 to 99 and starts again
    // at 0.
    m_nProgressCounter = m_nProgressCounter >= 99 ? 0 : m_nProgressCounter + 1;
    // The text is set again at each tick, so slotExportToObjFile only has to change
    // m_strProgressText.
    m_pCreateProgress->setText(QStringLiteral("%1").arg(m_strProgressText));
    m_pCreateProgress->setValue(m_nProgressCounter);
}

void C3DPhotoCreateDialog::slotExportToObjFile()
{
    if (m_pCreateProgress)
        m_strProgressText = msg("Saving a 3D Photo...");
}

// The creation progress closed (its Cancel): the worker is asked to stop and
// the dialog stays until it has ended; it is never terminated.
void C3DPhotoCreateDialog::onCreateProgressFinished()
{
    if (m_bCancelling)
        return;
    m_bCancelling = true;
    // Connected before the running check, so a worker that ends between the two lines is not
    // missed. Queued, so the close runs from this dialog's event loop.
    connect(m_pThread, &QThread::finished, this, &C3DPhotoCreateDialog::closeConfirmedDialog, Qt::QueuedConnection);
    if (m_pThread->isRunning()) {
        log(Logsink::Warning, QStringLiteral("3dPhoto create thread : cancelling, waiting for the worker to end"));
        m_pThread->cancel();
        return;
    }
    closeConfirmedDialog();
}

void C3DPhotoCreateDialog::closeConfirmedDialog()
{
    if (!m_bCancelling)
        return;
    // Reached once the worker emitted its end; it returns at once.
    m_pThread->wait();
    disconnect(m_pThread, &QThread::finished, this, &C3DPhotoCreateDialog::closeConfirmedDialog);
    log(Logsink::Warning, QStringLiteral("3dPhoto create thread : safe exit"));
    m_pProgressTimer->stop();
    // Raised before close(), so the flag already holds while the close is handled.
    m_bCloseConfirmed = true;
    close();
}

// Also called when creation failed before the worker started, so it copes with a missing progress
// dialog.
void C3DPhotoCreateDialog::endCreationRun(const QString& outcome)
{
    Logsink::GetInstance().Log(m_pOwner, Logsink::Debug,
                               QStringLiteral("Facesmith::C3DPhotoCreateDialog::Elapsed to finish 3d photo creation(%1): %2 sec.")
                                   .arg(outcome, QString::number(double(m_clock.elapsed()) / 1000.0)));
    m_clock.restart();
    m_pProgressTimer->stop();
    unsetCursor();
    if (m_pCreateProgress) {
        // Cut off first, so that nothing the progress dialog emits while going away is taken for a
        // Cancel.
        disconnect(m_pCreateProgress, nullptr, this, nullptr);
        delete m_pCreateProgress;
        m_pCreateProgress = nullptr;
    }
}

void C3DPhotoCreateDialog::slotError3DPhotoCreateThread()
{
    // Once cancelling, closeConfirmedDialog ends the dialog; a late error from the worker must not
    // open a message box in between.
    if (m_bCancelling)
        return;
    log(Logsink::Warning, QStringLiteral("Failed to create 3d photo."));
    endCreationRun(QStringLiteral("error"));
    setWindowOpacity(1.0);
    const kalvora::MessageButtons buttons = {{msg("Retry"), QDialogButtonBox::YesRole},
                                             {msg("Cancel"), QDialogButtonBox::RejectRole}};
    const int answer = kalvora::showMessageBoxEx(
        msg("WARNING"), msg("Failed to create a 3D Photo.\nPlease check the positions of landmarks."), 2, buttons, this);
    // Retry goes back to marking landmarks with the dialog open. Any other answer closes it, and
    // createdFileName() stays empty because nothing was stored.
    if (answer == QDialog::Accepted) {
        slotMarkingLandmark();
        return;
    }
    m_bCloseConfirmed = true;
    close();
}

namespace kalvora {
namespace photo3d {

int askModifyOrCreate(const QVector<CRecordsetImage>& photo3DImages, int* mode, QWidget* parent)
{
    if (photo3DImages.isEmpty()) {
        *mode = 0;
        return 0;
    }
    const MessageButtons buttons = {{msg("Edit"), QDialogButtonBox::YesRole},
                                    {msg("Create New"), QDialogButtonBox::ActionRole},
                                    {msg("Cancel"), QDialogButtonBox::RejectRole}};
    // 0 for the reject role (also closing the box), 1 for the yes role, else the role.
    const int answer =
        showMessageBoxEx(msg("Message"), msg("Modify the current data or create a new one?"), 4, buttons, parent);
    // Leaves *mode untouched, so the caller must look at the return value first.
    if (answer == 0)
        return -1;
    *mode = answer == 1 ? 2 : 1;
    return 0;
}

} // namespace photo3d
} // namespace kalvora
