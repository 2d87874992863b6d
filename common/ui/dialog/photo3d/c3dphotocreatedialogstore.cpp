// The end of a creation run in the 3D photo dialog: the preview, storing the
// result, and the points of an earlier 3D photo restored for editing.
#include "c3dphotocreatedialog.h"

#include "c3dphotocreatethread.h"
#include "creadresult.h"
#include "c3dphotopreviewdialog.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "appfolders.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "overlaystyles.h"
#include "photo3dpackage.h"
#include "photo3dstore.h"
#include "translation.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>

using viewdeck::CView;
using viewdeck::CView2D;

namespace {

using kalvora::msg;

} // namespace

void C3DPhotoCreateDialog::slotFinished3DPhotoCreateThread()
{
    if (m_bCancelling)
        return;
    endCreationRun(QStringLiteral("success"));

    const QDir images(kalvora::getImagesFolder());
    const QString base = kalvora::photo3d::baseName();
    C3DPhotoPreviewDialog preview(this);
    preview.showMesh(images.filePath(base + QStringLiteral(".obj")), images.filePath(base + QStringLiteral("1.png")));
    if (preview.exec() != QDialog::Accepted) {
        setWindowOpacity(1.0);
        slotMarkingLandmark();
        return;
    }
    storeResult();
    m_bCloseConfirmed = true;
    close();
}

QString C3DPhotoCreateDialog::packageTime()
{
    if (m_packageTime.isEmpty())
        m_packageTime = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    return m_packageTime;
}

// Point files, package (with its row and thumbnail), model: one kept store
// (photo3d::storeCreated). A failure is told; steps left to the outbox are
// told as kept. The result name is set only once the package is stored.
void C3DPhotoCreateDialog::storeResult()
{
    if (!m_pRecordset)
        return;
    const kalvora::photo3d::SStoreResult stored =
        kalvora::photo3d::storeCreated(*m_pRecordset, m_nMode, m_pThread->modelPath(), packageTime());
    if (!stored.resultFileName.isEmpty())
        m_strResultFileName = stored.resultFileName;
    if (stored.state == kalvora::photo3d::SStoreResult::eStored)
        return;
    log(Logsink::Warning, QString::fromLatin1(stored.failure));
    setWindowOpacity(1.0);
    const QString text = stored.state == kalvora::photo3d::SStoreResult::eKeptUnsent
                             ? kalvora::COutbox::keptMessage(msg("The 3D photo"), true)
                             : msg(stored.failure);
    kalvora::showMessageBox(msg("WARNING"), text, 2, this);
}

int C3DPhotoCreateDialog::loadStoredLandmarks(kprestclient::CReadState* read)
{
    *read = kprestclient::CReadState();
    if (!m_pRecordset)
        return -1;
    QStringList done;
    for (const kalvora::CRecordsetImage& image : recordsetImages()) {
        CView* view = m_pViews->viewByDedicatedModality(image.getModality());
        // The first photo of a modality is the one the 3D photo was made of.
        if (!view || done.contains(image.getModality()))
            continue;
        done << image.getModality();
        QVector<QPoint> points;
        const bool frontal = image.getModality() == QLatin1String("Photo_PA");
        if (kalvora::photo3d::loadStoredPoints(*m_pRecordset, image.getFileName(), frontal, &points, read) != 0)
            return -1;
        if (placeStoredLandmarks(view, points) != 0) {
            *read = kprestclient::CReadState();
            return -1;
        }
    }
    return 0;
}

int C3DPhotoCreateDialog::placeStoredLandmarks(CView* view, const QVector<QPoint>& points)
{
    CView2D* v = view2D(view);
    if (!v)
        return -1;
    v->deleteOverlays(viewdeck::OverlayAll);
    const QVector<kalvora::SPhotoLandmark> list = m_landmarks.value(v->dedicatedModality());
    if (list.size() != points.size())
        return -1;
    for (int j = 0; j < points.size(); ++j) {
        viewdeck::SOverlayInfo overlay;
        overlay.type = viewdeck::OverlayLandmark;
        overlay.strName = list[j].name;
        overlay.points = {QVector2D(points[j])};
        overlay.style = kalvora::makeTracingLandmarkStyle();
        v->addLandmark(overlay, viewdeck::LandmarkShapeCross);
        v->setOverlayEnabled(list[j].name, false);
    }
    return 0;
}
