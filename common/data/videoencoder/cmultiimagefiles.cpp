/*
 * Builds the input options, which the encoder places ahead of the output's.
 */
#include "cmultiimagefiles.h"

namespace kpvideoencoder {

QStringList CMultiImageFiles::arguments() const
{
    QStringList list;
    if (m_frameRate > 0)
        list << QStringLiteral("-r") << QString::number(m_frameRate);
    if (!m_format.isEmpty())
        list << QStringLiteral("-f") << m_format;
    // ffmpeg applies options to the file that follows, so the path goes last.
    if (!m_filePath.isEmpty())
        list << QStringLiteral("-i") << m_filePath;
    return list;
}

} // namespace kpvideoencoder
