/*
 * Builds the output options that end the ffmpeg command line.
 */
#include "cvideofile.h"

namespace kpvideoencoder {

QStringList CVideoFile::arguments() const
{
    QStringList list;
    if (!m_codec.isEmpty())
        list << QStringLiteral("-vcodec") << m_codec;
    if (!m_pixelFormat.isEmpty())
        list << QStringLiteral("-pix_fmt") << m_pixelFormat;
    // 0 means unset: neither option is sent, and 23 gives "-crf 23 -q:v 23".
    if (m_quality > 0)
        list << QStringLiteral("-crf") << QString::number(m_quality) << QStringLiteral("-q:v")
             << QString::number(m_quality);
    list << m_filePath;
    return list;
}

} // namespace kpvideoencoder
