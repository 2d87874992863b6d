#include "cffmpegvideoencoder.h"

#include "cmultiimagefiles.h"
#include "cvideofile.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace kpvideoencoder {
namespace ffmpeg {

namespace {

// x264 asks for transparent huge pages for its buffers; the kernel then zeroes
// whole 2 MB pages the encoder barely touches, which can double a short
// encode. The child runs without them (Linux only; the setting passes exec).
class FfmpegProcess : public QProcess
{
protected:
    void setupChildProcess() override
    {
#ifdef Q_OS_LINUX
        prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
#endif
    }
};

} // namespace

QString CFfmpegVideoEncoder::program() const
{
    return m_homePath + QStringLiteral("/bin/ffmpeg");
}

bool CFfmpegVideoEncoder::encode(IMedia* input, IMedia* output)
{
    qDebug() << "ffmpeg convert";
    if (dynamic_cast<CMultiImageFiles*>(input))
        qDebug() << "input: " << input->arguments();
    auto* video = dynamic_cast<CVideoFile*>(output);
    if (video)
        qDebug() << "output: " << output->arguments();
    QStringList arguments;
    if (input)
        arguments += input->arguments();
    if (output)
        arguments += output->arguments();
    const QString path = program();
    qDebug() << "program: " << path;
    qDebug() << "arguments: " << arguments;

    FfmpegProcess process;
    // Nothing to answer: a question from ffmpeg ends its run instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments, QIODevice::ReadOnly);
    bool ok = process.waitForStarted();
    if (!ok)
        qDebug() << "process error: " << process.errorString();
    QElapsedTimer clock;
    clock.start();
    while (ok && process.state() != QProcess::NotRunning) {
        if (m_cancelled.loadAcquire() || clock.elapsed() > m_runLimitMs) {
            qDebug() << (m_cancelled.loadAcquire() ? "process cancelled" : "process timed out");
            process.kill();
            process.waitForFinished(5000);
            ok = false;
            break;
        }
        process.waitForFinished(100);
    }
    m_standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    m_standardError = QString::fromUtf8(process.readAllStandardError());
    // ffmpeg reports its progress on standard error: shown only for a failed run.
    auto failed = [this]() {
        qDebug() << "process output: " << m_standardOutput;
        qDebug() << "process error: " << m_standardError;
        return false;
    };
    if (!ok)
        return failed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qDebug() << "process exit code: " << process.exitCode();
        return failed();
    }
    if (video) {
        const QFileInfo file(video->getFilePath());
        if (!file.exists() || file.size() == 0) {
            qDebug() << "no output file: " << video->getFilePath();
            return failed();
        }
    }
    return true;
}

IVideoEncoder* CFfmpegVideoEncoderFactory::createEncoder()
{
    return new CFfmpegVideoEncoder;
}

} // namespace ffmpeg
} // namespace kpvideoencoder
