/*
 * Builds a 3D photo from a patient's face model: start() fetches the model, applies the simulated
 * movement to it and hands the resulting morph file to a worker thread. The worker's model path is
 * the shared state that links the steps, since the shape and vertex helpers read it as their input
 * and faceModification() finally points it at the morph file. A timer animates a progress dialog
 * meanwhile, and closing that dialog cancels the worker. The worker's error and finished signals
 * end in slots that remove the dialog and pass the result on.
 */
#include "c3dphotomodifier.h"

#include "c3dphotocreatethread.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "cvtostomovement.h"
#include "facemodification.h"
#include "folders/appfolders.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "programfolders.h"
#include "transfer/cfiletransferhelper.h"
#include "translation/translation.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kModelFileType = 4; // "FFG"
const char kFailed[] = "3D Photo creation failed. Please check landmarks on 2D Photos.";

using kalvora::msg;

QString imagesPath(const QString& name)
{
    // Both placeholders are filled in one arg() call, so a "%1" inside the folder or file name is
    // not expanded again.
    return QStringLiteral("%1/%2").arg(kalvora::getImagesFolder(), name);
}

} // namespace

C3DPhotoModifier::C3DPhotoModifier(QWidget* parentWidget, QObject* parent)
    : QObject(parent)
    , m_pParentWidget(parentWidget)
    , m_pThread(new C3DPhotoCreateThread())
    , m_progressText(msg("Creating a 3D Photo..."))
{
    m_facesmith.setDataDirPath(kalvora::getFaceDataFolder().toStdWString().c_str());
    // With the default connection type, signals emitted from the worker's run() are queued to this
    // object's thread, where the slots may touch widgets.
    connect(m_pThread, &C3DPhotoCreateThread::signalError3DPhotoCreateThread, this,
            &C3DPhotoModifier::slotError3DPhotoCreateThread);
    connect(m_pThread, &C3DPhotoCreateThread::signalExportToObjFile, this, &C3DPhotoModifier::slotExportToObjFile);
    connect(m_pThread, &C3DPhotoCreateThread::signalFinished3DPhotoCreateThread, this,
            &C3DPhotoModifier::slotFinished3DPhotoCreateThread);
}

C3DPhotoModifier::~C3DPhotoModifier()
{
    // Destroying a QThread that is still running aborts the program, so the worker is cancelled
    // and joined before the delete. The timer needs no delete because it is a child of this
    // object.
    if (m_pThread->isRunning()) {
        m_pThread->cancel();
        m_pThread->wait();
    }
    delete m_pThread;
    delete m_pProgress;
}

// Call this before each start(): a successful faceModification() leaves the worker pointing at the
// morph file, and this sets it back to the base model.
void C3DPhotoModifier::setModelFileName(const QString& name)
{
    m_modelFileName = name;
    // baseName() stops at the first dot, so "a1.fg" and "a1.x.fg" both give "a1_morph.fg".
    m_morphFileName = QFileInfo(name).baseName() + QStringLiteral("_morph.fg");
    m_pThread->setModelPath(imagesPath(name));
}

void C3DPhotoModifier::setObjFilePath(const QString& path)
{
    m_pThread->setObjPath(path);
}

void C3DPhotoModifier::log(int level, const QString& text) const
{
    Logsink::GetInstance().Log(m_pComponent, Logsink::Level(level), text);
}

// Returns true once the worker has been started, not when the photo is ready. A failed download
// gives only a message box and false, while a failed modification also emits the error signal.
bool C3DPhotoModifier::start()
{
    if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        connect(m_pTimer, &QTimer::timeout, this, &C3DPhotoModifier::slotUpdateProgressRate);
    }
    if (kalvora::CFileTransferHelper::downloadPatientFileFromServer(kalvora::CCommonstore::getInstance().getHttpClient(),
                                                                   kModelFileType, m_modelFileName,
                                                                   kalvora::getImagesFolder())
        != 0) {
        kalvora::showMessageBox(msg("WARNING"), msg("Creating a 3D Photo requires PA photo and lateral photo."), 3,
                                m_pParentWidget);
        return false;
    }
    showProgress();
    if (!faceModification()) {
        // A failed change or write: no export of a stale or half-changed model.
        slotError3DPhotoCreateThread();
        return false;
    }
    m_pThread->start(QThread::InheritPriority);
    m_pTimer->start(10);
    // The timer fires only from the event loop, so resetting the counter after starting it is
    // early enough.
    m_nProgress = 0;
    return true;
}

void C3DPhotoModifier::showProgress()
{
    if (!m_pProgress) {
        m_pProgress = new CUIProgressDialog(m_progressText + QStringLiteral(" (0%)"), 0, 100, true, m_pParentWidget);
        m_pProgress->setWindowTitle(msg("Progress"));
    }
    m_pProgress->show();
    // A dialog closed by the user is hidden but kept, and shown again on the next run; the unique
    // connection stops the slot from being attached twice.
    connect(m_pProgress, &QDialog::finished, this, &C3DPhotoModifier::onProgressDialogFinished, Qt::UniqueConnection);
}

void C3DPhotoModifier::onProgressDialogFinished()
{
    if (m_pThread->isRunning()) {
        // The library stops its job soon; the worker is never terminated.
        m_bCancelled = true;
        m_pThread->cancel();
        // This blocks the calling thread for up to 60 seconds, then logs and waits without a
        // limit, so the worker has ended whenever this block is left.
        if (!m_pThread->wait(60000)) {
            log(Logsink::Warning, QStringLiteral("3dPhoto create thread : still running, waiting for it to end"));
            m_pThread->wait();
        }
        log(Logsink::Warning, QStringLiteral("3dPhoto create thread : safe exit"));
    }
    if (m_pTimer)
        m_pTimer->stop();
}

void C3DPhotoModifier::slotUpdateProgressRate()
{
    if (!m_pProgress)
        return;
    // The bar shows activity, not measured progress: it runs 98, 99, 0 and never reaches 100. At
    // one step per 10 ms tick, a sweep takes about a second.
    m_nProgress = m_nProgress < 99 ? m_nProgress + 1 : 0;
    m_pProgress->setText(m_progressText);
    m_pProgress->setValue(m_nProgress);
}

void C3DPhotoModifier::closeProgress()
{
    if (m_pTimer)
        m_pTimer->stop();
    delete m_pProgress;
    // The null pointer makes showProgress() build a new dialog and a late timer tick do nothing.
    m_pProgress = nullptr;
}

// Runs on the worker's error signal and is also called directly by start() when the modification
// fails.
void C3DPhotoModifier::slotError3DPhotoCreateThread()
{
    log(Logsink::Warning, QStringLiteral("Failed to create 3d photo."));
    closeProgress();
    kalvora::showMessageBox(msg("WARNING"), msg(kFailed), 3, m_pParentWidget);
    emit signalError3DPhotoCreateThread();
}

void C3DPhotoModifier::slotExportToObjFile() {}

void C3DPhotoModifier::slotFinished3DPhotoCreateThread()
{
    closeProgress();
    emit signalFinished3DPhotoCreateThread();
}

// Applies the vertex changes first and writes the morph file last, switching the worker to that
// file only when every step has succeeded. Any failure returns false with the worker's path
// unchanged.
bool C3DPhotoModifier::faceModification()
{
    if (!m_pMovement) {
        log(Logsink::Warning, QStringLiteral("faceModification: no simulation"));
        return false;
    }
    const QString morphPath = imagesPath(m_morphFileName);
    // A morph model of an earlier run must never stand in for this one.
    if (QFile::exists(morphPath) && !QFile::remove(morphPath)) {
        log(Logsink::Warning, QStringLiteral("faceModification: cannot remove %1").arg(morphPath));
        return false;
    }
    for (const kalvora::SSurfacePointChange& change : kalvora::faceModificationChanges(*m_pMovement, m_pComponent)) {
        if (change.applied && !setVertexValue(change.label, change.x, change.y, change.z, QString())) {
            log(Logsink::Warning, QStringLiteral("faceModification: setVertexValue(%1) failed").arg(change.label));
            return false;
        }
    }
    float value = 0.0f;
    if (!getShapeValue(Facesmith::eShapeSymmChinForward, value)) {
        log(Logsink::Warning, QStringLiteral("faceModification: getShapeValue failed"));
        return false;
    }
    // The value just read is passed back unchanged; the call is made for its output, as it is the
    // only one here given morphPath.
    if (!setShapeValue(Facesmith::eShapeSymmChinForward, value, morphPath)) {
        log(Logsink::Warning, QStringLiteral("faceModification: setShapeValue failed: %1").arg(morphPath));
        return false;
    }
    m_pThread->setModelPath(morphPath);
    return true;
}

bool C3DPhotoModifier::getShapeValue(Facesmith::EShapeSymm symmetry, float& value)
{
    const std::wstring model = m_pThread->modelPath().toStdWString();
    return m_facesmith.getShapeValue(model.c_str(), symmetry, value) == Facesmith::eSuccess;
}

bool C3DPhotoModifier::setShapeValue(Facesmith::EShapeSymm symmetry, float value, const QString& outputPath)
{
    const std::wstring model = m_pThread->modelPath().toStdWString();
    const std::wstring output = outputPath.toStdWString();
    return m_facesmith.setShapeValue(model.c_str(), output.c_str(), symmetry, value) == Facesmith::eSuccess;
}

bool C3DPhotoModifier::setVertexValue(const QString& label, float x, float y, float z, const QString& outputPath)
{
    // The named strings keep the buffers behind c_str() alive until the library call returns.
    const std::wstring model = m_pThread->modelPath().toStdWString();
    const std::wstring output = outputPath.toStdWString();
    const std::wstring name = label.toStdWString();
    return m_facesmith.setVertexValue(model.c_str(), output.c_str(), name.c_str(), x, y, z) == Facesmith::eSuccess;
}
