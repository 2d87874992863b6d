/*
 * Holds the state of a video view and reports changes to it. Each setter returns early on an
 * unchanged value, otherwise stores it and then emits, so receivers read the new state.
 */
#include "controller/cviewcontrollervideo.h"

#include <QDebug>

namespace viewdeck {

namespace {
const QString kViewVideo = QStringLiteral("qrc:/viewvideo.qml");
}

CViewControllerVideo::CViewControllerVideo()
    : CViewController(kViewVideo, QString())
{
    qDebug() << "CViewControllerVideo()";
}

// Passes the record's modality to the base class and keeps the whole record, which CLayout later
// hands out with its video request. The video path stays empty here.
CViewControllerVideo::CViewControllerVideo(const SImageFileInfo& info)
    : CViewController(kViewVideo, info.strModality)
    , m_imageFileInfo(info)
{
}

// The local-file URL keeps "#", "?" and "%" in a name part of the path.
QUrl CViewControllerVideo::videoUrl() const { return m_videoFile.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_videoFile); }

void CViewControllerVideo::setVideoFile(const QString& path)
{
    if (path == m_videoFile)
        return;
    m_videoFile = path;
    emit videoFileChanged(path);
}

void CViewControllerVideo::setRepeatOneEnabled(bool enabled)
{
    // The two repeat switches are independent: setting one leaves the other as it is.
    if (enabled == m_repeatOneEnabled)
        return;
    m_repeatOneEnabled = enabled;
    emit repeatOneEnabledChanged(enabled);
}

void CViewControllerVideo::setRepeatAllEnabled(bool enabled)
{
    if (enabled == m_repeatAllEnabled)
        return;
    m_repeatAllEnabled = enabled;
    emit repeatAllEnabledChanged(enabled);
}

// Passes the source on unchanged, without comparing it to the stored video path.
void CViewControllerVideo::playingFinished(QString source) { emit videoPlayingFinished(source); }

} // namespace viewdeck
