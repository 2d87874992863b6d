#pragma once
// Runs the ffmpeg encoder over a numbered BMP sequence on its own thread.

#include <QMutex>
#include <QString>
#include <QThread>

namespace kpvideoencoder {
namespace ffmpeg {
class CFfmpegVideoEncoder;
}
} // namespace kpvideoencoder

namespace kalvora {

class CVideoExportThread : public QThread
{
    Q_OBJECT
public:
    explicit CVideoExportThread(QObject* parent = nullptr);

    void setInputPath(const QString& pattern) { m_inputPath = pattern; }
    void setOutputPath(const QString& path) { m_outputPath = path; }
    void setFrameRate(int frameRate) { m_frameRate = frameRate; }
    int getFrameRate() const { return m_frameRate; }
    // The folder that holds bin/ffmpeg; the program folder's "ffmpeg" unless set.
    void setHomePath(const QString& path) { m_homePath = path; }
    QString homePath() const;

    // Kills a running ffmpeg; the run then ends without a finish report.
    void cancel();

signals:
    void signalVideoExportError();
    void signalVideoExportFinished();

protected:
    void run() override;

private:
    // False when ffmpeg failed or was cancelled.
    bool exportVideo();

    QString m_inputPath;
    QString m_outputPath;
    int m_frameRate = 5;
    QString m_homePath;
    QMutex m_mutex;
    kpvideoencoder::ffmpeg::CFfmpegVideoEncoder* m_pEncoder = nullptr;
    bool m_cancelled = false;
};

} // namespace kalvora
