/*
 * Encodes one image sequence per thread start and reports success or failure by signal, or nothing
 * after a cancel. The mutex guards the cancel flag and the encoder pointer, which cancel() touches
 * from another thread. Paths and frame rate are read without it, so they must be set before
 * start().
 */
#include "cvideoexportthread.h"

#include "cffmpegvideoencoder.h"
#include "cmultiimagefiles.h"
#include "cvideofile.h"
#include "folders/appfolders.h"

#include <QFile>
#include <QMutexLocker>

#include <memory>

namespace kalvora {

CVideoExportThread::CVideoExportThread(QObject* parent)
    : QThread(parent)
{
}

QString CVideoExportThread::homePath() const
{
    return m_homePath.isEmpty() ? kalvora::getAppDir() + QStringLiteral("/ffmpeg") : m_homePath;
}

void CVideoExportThread::cancel()
{
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    if (m_pEncoder)
        m_pEncoder->cancel();
}

void CVideoExportThread::run()
{
    {
        QMutexLocker lock(&m_mutex);
        m_cancelled = false;
    }
    const bool ok = exportVideo();
    QMutexLocker lock(&m_mutex);
    if (m_cancelled)
        return;
    if (ok)
        emit signalVideoExportFinished();
    else
        emit signalVideoExportError();
}

bool CVideoExportThread::exportVideo()
{
    kpvideoencoder::ffmpeg::CFfmpegVideoEncoderFactory factory;
    std::unique_ptr<kpvideoencoder::ffmpeg::CFfmpegVideoEncoder> encoder(
        static_cast<kpvideoencoder::ffmpeg::CFfmpegVideoEncoder*>(factory.createEncoder()));
    encoder->setHomePath(homePath());
    kpvideoencoder::CMultiImageFiles input;
    input.setFilePath(m_inputPath);
    input.setFrameRate(m_frameRate);
    kpvideoencoder::CVideoFile output;
    output.setQuality(1);
    output.setFilePath(m_outputPath);
    if (QFile::exists(m_outputPath))
        QFile::remove(m_outputPath);
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return false;
        // Checking the flag and publishing the pointer under one lock leaves no gap between them:
        // cancel() has either set the flag already or finds the encoder here.
        m_pEncoder = encoder.get();
    }
    const bool ok = encoder->encode(&input, &output);
    QMutexLocker lock(&m_mutex);
    // Cleared before the unique_ptr destroys the encoder, so a late cancel() cannot reach a dead
    // object.
    m_pEncoder = nullptr;
    if (!ok)
        QFile::remove(m_outputPath); // no broken video stays in the images folder
    return ok && !m_cancelled;
}

} // namespace kalvora
