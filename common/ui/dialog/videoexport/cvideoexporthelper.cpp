/*
 * Turns a series of image frames into a video in the background while a progress dialog is shown.
 * An export starts from ready frames or first has the morpher write them; both ways meet in
 * encode(), which runs the worker thread on a file in the images folder. Only when the thread
 * reports success is that file copied to the path the user chose, and the working file is then
 * removed. m_outputPath doubles as the cancel flag: cancelExport() empties it, and the delayed and
 * signalled steps check it before going on.
 */
#include "cvideoexporthelper.h"

#include "cdurablefile.h"

#include "cuiprogressdialog.h"
#include "cuifxmessagedialog.h"
#include "cvideoexportthread.h"
#include "cvtostomorpher.h"
#include "folders/appfolders.h"
#include "logsink.h"
#include "translation/translation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace kalvora {

CVideoExportHelper::CVideoExportHelper(QWidget* dialogParent, QObject* parent)
    : QObject(parent)
    , m_pThread(new CVideoExportThread)
    , m_progressText(msg("Exporting to video..."))
    , m_pDialogParent(dialogParent)
{
    // Queued delivery runs both slots from the event loop of this object's thread, not in the
    // worker, which matters because they delete and open widgets. It also means a cancel can come
    // in before a result that is already on its way.
    connect(m_pThread, &CVideoExportThread::signalVideoExportError, this, &CVideoExportHelper::slotVideoExportError,
            Qt::QueuedConnection);
    connect(m_pThread, &CVideoExportThread::signalVideoExportFinished, this,
            &CVideoExportHelper::slotVideoExportFinished, Qt::QueuedConnection);
}

CVideoExportHelper::~CVideoExportHelper()
{
    // A QThread must not be destroyed while it runs, so it is asked to stop and waited for before
    // the delete.
    if (m_pThread->isRunning()) {
        m_pThread->cancel();
        m_pThread->wait();
    }
    delete m_pThread;
    delete m_pProgress;
}

void CVideoExportHelper::log(int level, const QString& text) const
{
    Logsink::GetInstance().Log(m_pLogComponent ? m_pLogComponent : "CommonModule", Logsink::Level(level), text);
}

// The folder is named after the part of the file name before its first dot, so "/v/scan.avi" gives
// "scan" in the images folder. A name such as ".avi" has nothing before the dot and gives an empty
// string.
QString CVideoExportHelper::frameFolder(const QString& videoPath)
{
    const QString base = QFileInfo(videoPath).baseName();
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\'))
        || base.contains(QStringLiteral("..")))
        return QString();
    return kalvora::getImagesFolder() + QLatin1Char('/') + base;
}

// Builds a printf-style pattern, so percent signs from the user's names are doubled to stay
// literal: base "50%" becomes "50%%_%03d.bmp", which stands for "50%_007.bmp" at frame 7. Passing
// both strings to one arg() call replaces them in a single pass, so percent signs in the first are
// not read as place markers.
QString CVideoExportHelper::framePattern(const QString& folder, const QString& base)
{
    QString escapedFolder = folder;
    QString escapedBase = base;
    escapedFolder.replace(QLatin1Char('%'), QStringLiteral("%%"));
    escapedBase.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QStringLiteral("%1/%2_%03d.bmp").arg(escapedFolder, escapedBase);
}

// Leaves the folder existing and empty, or returns false. Because the removal is recursive, only a
// direct child of the images folder is accepted: "run1" in it passes, while "run1/sub" and the
// images folder itself are refused before anything is deleted.
bool CVideoExportHelper::resetFrameFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString images = QFileInfo(kalvora::getImagesFolder()).absoluteFilePath();
    if (folder.isEmpty() || info.fileName().isEmpty() || info.fileName() == QStringLiteral("..")
        || QFileInfo(info.absolutePath()).absoluteFilePath() != images)
        return false;
    QDir dir(info.absoluteFilePath());
    if (dir.exists() && !dir.removeRecursively())
        return false;
    return QDir().mkpath(info.absoluteFilePath());
}

QString CVideoExportHelper::encodedPath() const
{
    return kalvora::getImagesFolder() + QLatin1Char('/') + QFileInfo(m_outputPath).fileName();
}

// Needs m_outputPath and m_framePath set beforehand; if either is empty it returns without a
// dialog or a signal.
void CVideoExportHelper::exportFrames(int frameRate)
{
    if (m_outputPath.isEmpty() || m_framePath.isEmpty())
        return;
    start(frameRate, false);
}

void CVideoExportHelper::exportMorphing()
{
    if (!m_pMorpher || m_outputPath.isEmpty())
        return;
    start(5, true);
}

// True means only that writing has begun; the outcome arrives later through signalFramesWritten.
// False means nothing was started and the caller must report the error.
bool CVideoExportHelper::writeFrames(int frameRate)
{
    const QString base = QFileInfo(m_outputPath).baseName();
    if (!m_pMorpher)
        return false;
    // The frames are written in steps; the encoding follows the last one.
    auto written = std::make_shared<QMetaObject::Connection>();
    *written = connect(m_pMorpher, &CVtoStoMorpher::signalFramesWritten, this, [this, written, base, frameRate](bool ok) {
        disconnect(*written);
        // A cancel has emptied the output path; anything else is a failure the user is told of.
        if (m_outputPath.isEmpty())
            return;
        if (!ok) {
            slotVideoExportError();
            return;
        }
        m_framePath = framePattern(frameFolder(m_outputPath), base);
        encode(frameRate);
    });
    // The morpher refuses names that are not a plain folder name.
    if (m_pMorpher->writeFrames(base))
        return true;
    // Without this the unused handler would stay connected and answer the next export's signal as
    // well.
    disconnect(*written);
    return false;
}

void CVideoExportHelper::encode(int frameRate)
{
    // Kept in a member because encodedPath() depends on m_outputPath, which a cancel empties
    // before the working file is removed.
    m_encodedPath = encodedPath();
    QDir().mkpath(kalvora::getImagesFolder());
    m_pThread->setInputPath(m_framePath);
    m_pThread->setOutputPath(m_encodedPath);
    m_pThread->setFrameRate(frameRate);
    m_pThread->start();
}

void CVideoExportHelper::start(int frameRate, bool writeMorphFrames)
{
    if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        connect(m_pTimer, &QTimer::timeout, this, &CVideoExportHelper::slotUpdateProgressRate);
    }
    showProgress();
    m_pTimer->start(300);
    m_progressRate = 0;
    // The delay returns control to the event loop, so the progress dialog can appear before the
    // work starts.
    QTimer::singleShot(500, this, [this, frameRate, writeMorphFrames] {
        if (m_outputPath.isEmpty() || m_pThread->isRunning())
            return; // cancelled during the delay
        if (!writeMorphFrames) {
            encode(frameRate);
            return;
        }
        if (!writeFrames(frameRate))
            slotVideoExportError();
    });
}

void CVideoExportHelper::showProgress()
{
    if (!m_pProgress) {
        m_pProgress = new CUIProgressDialog(m_progressText + QStringLiteral(" (0%)"), 0, 100, true, m_pDialogParent);
        m_pProgress->setWindowTitle(msg("Progress"));
        // However the dialog is ended, by button, Escape or closing, finished leads to the same
        // cancel.
        connect(m_pProgress, &QDialog::finished, this, [this](int) { cancelExport(); });
    }
    m_pProgress->show();
}

void CVideoExportHelper::closeProgress()
{
    if (m_pTimer)
        m_pTimer->stop();
    if (m_pProgress) {
        // Disconnected before the delete so that tearing the dialog down cannot reach
        // cancelExport(), which would empty the output path slotVideoExportFinished() reads right
        // afterwards.
        disconnect(m_pProgress, nullptr, this, nullptr);
        delete m_pProgress;
        m_pProgress = nullptr;
    }
}

// The percentage is an estimate from time, not measured progress: each 300 ms tick adds one, so 99
// is reached after about 30 seconds and held there until the export ends.
void CVideoExportHelper::slotUpdateProgressRate()
{
    if (!m_pProgress)
        return;
    if (m_progressRate < 99)
        ++m_progressRate;
    m_pProgress->setText(QStringLiteral("%1 (%2%)").arg(m_progressText).arg(m_progressRate));
    m_pProgress->setValue(m_progressRate);
}

void CVideoExportHelper::cancelExport()
{
    // Emptied first, so that steps still pending see the cancel.
    m_outputPath.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_pThread->isRunning()) {
        m_pThread->cancel();
        // Blocks the calling thread. After 60 seconds a warning is logged and the wait goes on
        // without limit, so the working file is removed only once the thread has ended.
        if (!m_pThread->wait(60000)) {
            log(Logsink::Warning, QStringLiteral("Video export thread : still running"));
            m_pThread->wait();
        } else {
            log(Logsink::Warning, QStringLiteral("Video export thread : safe exit"));
        }
        if (!m_encodedPath.isEmpty())
            QFile::remove(m_encodedPath);
    } else if (m_pMorpher) {
        m_pMorpher->cancelWriting();
    }
    if (m_pTimer)
        m_pTimer->stop();
    QApplication::restoreOverrideCursor();
}

void CVideoExportHelper::slotVideoExportError()
{
    log(Logsink::Warning, QStringLiteral("Failed to export to video file."));
    if (!m_encodedPath.isEmpty())
        QFile::remove(m_encodedPath);
    closeProgress();
    kalvora::showMessageBox(msg("WARNING"), msg("Failed to export to video."), 3, m_pDialogParent);
    emit signalVideoExportError();
}

void CVideoExportHelper::slotVideoExportFinished()
{
    // The progress dialog goes first, so it does not stand beside the message box.
    closeProgress();
    if (!m_outputPath.isEmpty()) {
        // Replaced in one step: a copy that fails keeps the old file.
        QString error;
        if (kalvora::CDurableFile::copy(m_encodedPath, m_outputPath, &error)) {
            kalvora::showMessageBox(msg("Message"), msg("Successfully saved the video file."), 1, m_pDialogParent);
        } else {
            log(Logsink::Warning, QStringLiteral("Cannot save the video %1: %2").arg(m_outputPath, error));
            kalvora::showMessageBox(msg("Message"), msg("Failed to save the video file.") + QLatin1Char('\n') + error, 2,
                                    m_pDialogParent);
        }
    }
    // The encoder's output is only a step on the way: the chosen file alone holds the video.
    if (!m_encodedPath.isEmpty())
        QFile::remove(m_encodedPath);
    // Sent after a cancelled export or a failed copy too, so receivers cannot take it as proof
    // that the chosen file was written.
    emit signalVideoExportFinished();
}

} // namespace kalvora
