#pragma once
// The encoder that runs the ffmpeg program "<home>/bin/ffmpeg".

#include "imedia.h"

#include <QAtomicInt>
#include <QObject>
#include <QString>

namespace kpvideoencoder {
namespace ffmpeg {

class CFfmpegVideoEncoder : public QObject, public IVideoEncoder
{
public:
    static constexpr int kRunLimitMs = 600000;

    bool encode(IMedia* input, IMedia* output) override;

    void setHomePath(const QString& path) { m_homePath = path; }
    QString getHomePath() const { return m_homePath; }
    QString program() const;
    QString getStandardOutput() const { return m_standardOutput; }
    QString getStandardError() const { return m_standardError; }

    // Ends a running encode from another thread: the program is killed and
    // encode returns false.
    void cancel() { m_cancelled.storeRelease(1); }
    // The run limit; tests shorten it.
    void setRunLimit(int milliseconds) { m_runLimitMs = milliseconds; }

private:
    QString m_homePath;
    QString m_standardOutput;
    QString m_standardError;
    QAtomicInt m_cancelled {0};
    int m_runLimitMs = kRunLimitMs;
};

class CFfmpegVideoEncoderFactory : public IVideoEncoderFactory
{
public:
    IVideoEncoder* createEncoder() override;
};

} // namespace ffmpeg
} // namespace kpvideoencoder
