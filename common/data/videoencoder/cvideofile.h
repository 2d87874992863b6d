#pragma once
// A video file as the encoder's output.

#include "imedia.h"

#include <QString>

namespace kpvideoencoder {

class CVideoFile : public IMedia
{
public:
    // "-vcodec", "-pix_fmt", "-crf" and "-q:v" when set, then the path, always.
    QStringList arguments() const override;

    void setCodec(const QString& codec) { m_codec = codec; }
    QString getCodec() const { return m_codec; }
    void setQuality(int quality) { m_quality = quality; }
    int getQuality() const { return m_quality; }
    void setPixelFormat(const QString& format) { m_pixelFormat = format; }
    QString getPixelFormat() const { return m_pixelFormat; }
    void setFilePath(const QString& path) { m_filePath = path; }
    QString getFilePath() const { return m_filePath; }

private:
    QString m_codec;
    int m_quality = 0;
    QString m_pixelFormat;
    QString m_filePath;
};

} // namespace kpvideoencoder
