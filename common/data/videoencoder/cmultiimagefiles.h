#pragma once
// A numbered image sequence as the encoder's input.

#include "imedia.h"

#include <QString>

namespace kpvideoencoder {

class CMultiImageFiles : public IMedia
{
public:
    // "-r" rate when above 0, "-f" format when set, "-i" path when set.
    QStringList arguments() const override;

    void setFormat(const QString& format) { m_format = format; }
    QString getFormat() const { return m_format; }
    void setFrameRate(int frameRate) { m_frameRate = frameRate; }
    int getFrameRate() const { return m_frameRate; }
    void setFilePath(const QString& path) { m_filePath = path; }
    QString getFilePath() const { return m_filePath; }

private:
    QString m_format;
    int m_frameRate = 0;
    QString m_filePath;
};

} // namespace kpvideoencoder
