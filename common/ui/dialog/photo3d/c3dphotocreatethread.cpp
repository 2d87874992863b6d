/*
 * Runs the slow face library calls away from the user interface: first the fit of the model to two
 * photos, then its export as a mesh. The owner sets the paths and the photo records, then starts
 * the thread; run() reads them without a lock, so they must not change while it works. Results
 * leave only as signals, while cancel() is meant to be called from another thread during a run and
 * speaks to it through an atomic flag and the library's own cancel.
 */
#include "c3dphotocreatethread.h"

#include "programfolders.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "photolandmarks.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

namespace {

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kalvora::photo3d::kLogComponent, level, text);
}

} // namespace

C3DPhotoCreateThread::C3DPhotoCreateThread(QObject* parent)
    : QThread(parent)
{
    m_facesmith.setDataDirPath(kalvora::getFaceDataFolder().toStdWString().c_str());
}

C3DPhotoCreateThread::~C3DPhotoCreateThread()
{
    // run() uses the library object and the records, so both must outlive it.
    wait();
    freeImageInfos(m_imageInfos);
}

void C3DPhotoCreateThread::setImageInfos(const std::vector<Facesmith::SImageInfo>& infos)
{
    // Releases buffers of an earlier call that no run consumed; the assignment below copies only
    // pointers and would lose them.
    freeImageInfos(m_imageInfos);
    m_imageInfos = infos;
}

void C3DPhotoCreateThread::cancel()
{
    // Set before the library is told to stop, so run() already sees the flag when the interrupted
    // call returns.
    m_bCancelled = true;
    m_facesmith.cancelJob();
}

void C3DPhotoCreateThread::freeImageInfos(std::vector<Facesmith::SImageInfo>& infos)
{
    for (Facesmith::SImageInfo& info : infos) {
        // A record without a picture has a null pointer here, which delete[] accepts.
        delete[] info.pixels;
        info.pixels = nullptr;
    }
    infos.clear();
}

void C3DPhotoCreateThread::run()
{
    m_bCancelled = false;
    // These locals keep the character data alive for the library calls below.
    const std::wstring model = m_strModelPath.toStdWString();
    const std::wstring obj = m_strObjPath.toStdWString();

    // With fewer than two photos the model is already there: export only.
    if (m_imageInfos.size() >= 2) {
        // Used when no settings object is available.
        int scaleDown = 50;
        int minSize = 1024;
        if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData()) {
            const auto* environment = settings->getSharingSettingData()->getEnvironment();
            scaleDown = environment->get3DPhotoCreateScaleDown();
            minSize = environment->get3DPhotoCreateScaleDownMinSize();
        }
        log(Logsink::Warning, QStringLiteral("Create3DPhoto createFaceGenFile : %1 quality(%2) scaledown(%3) scaledownmin(%4)")
                                  .arg(m_strModelPath, QString::number(2), QString::number(scaleDown), QString::number(minSize)));
        const Facesmith::EResult result =
            m_facesmith.createFaceGenFile(m_imageInfos[0], m_imageInfos[1], model.c_str(), 2, scaleDown, minSize);
        // Freed before the result is looked at, so each exit below leaves no pixels behind. The
        // emptied list also makes a later start without new records export only.
        freeImageInfos(m_imageInfos);
        if (m_bCancelled)
            return;
        if (result != Facesmith::eSuccess) {
            log(Logsink::Warning, QStringLiteral("Create3DPhoto createFaceGenFile failed: %1").arg(int(result)));
            emit signalError3DPhotoCreateThread();
            return;
        }
    } else {
        freeImageInfos(m_imageInfos);
    }

    emit signalExportToObjFile();
    // The library forgets a cancel at the start of an export; one that came
    // before it ends the run here.
    if (m_bCancelled)
        return;
    const Facesmith::EResult result = m_facesmith.exportToObjFile(model.c_str(), obj.c_str());
    // A cancelled export ends silently whatever its result, so an interruption is not reported as
    // a failure.
    if (m_bCancelled)
        return;
    if (result == Facesmith::eSuccess) {
        emit signalFinished3DPhotoCreateThread();
    } else {
        log(Logsink::Warning, QStringLiteral("Create3DPhoto exportToObjFile failed: %1").arg(int(result)));
        emit signalError3DPhotoCreateThread();
    }
}
