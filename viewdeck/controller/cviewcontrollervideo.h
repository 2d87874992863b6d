#pragma once
// The controller of a video view: the video file, the record it was
// requested with, the two repeat switches and the end-of-video report.

#include "controller/cviewcontroller.h"
#include "simagefileinfo.h"

#include <QUrl>

namespace viewdeck {

class VIEWDECK_EXPORT CViewControllerVideo : public CViewController
{
    Q_OBJECT
    Q_PROPERTY(QString videoFile READ videoFile WRITE setVideoFile NOTIFY videoFileChanged)
    Q_PROPERTY(bool repeatOneEnabled READ repeatOneEnabled WRITE setRepeatOneEnabled NOTIFY repeatOneEnabledChanged)
    Q_PROPERTY(bool repeatAllEnabled READ repeatAllEnabled WRITE setRepeatAllEnabled NOTIFY repeatAllEnabledChanged)
    // The local-file URL of the video, for the scene.
    Q_PROPERTY(QUrl videoUrl READ videoUrl NOTIFY videoFileChanged)
public:
    CViewControllerVideo();
    explicit CViewControllerVideo(const SImageFileInfo& info);

    SImageFileInfo imageFileInfo() const { return m_imageFileInfo; }
    QString videoFile() const { return m_videoFile; }
    bool repeatOneEnabled() const { return m_repeatOneEnabled; }
    bool repeatAllEnabled() const { return m_repeatAllEnabled; }
    QUrl videoUrl() const;

    void setVideoFile(const QString& path);
    void setRepeatOneEnabled(bool enabled);
    void setRepeatAllEnabled(bool enabled);

public slots:
    void playingFinished(QString source);

signals:
    void videoFileChanged(QString videoFile);
    void repeatOneEnabledChanged(bool enabled);
    void repeatAllEnabledChanged(bool enabled);
    void videoPlayingFinished(QString source);

private:
    QString m_videoFile;
    SImageFileInfo m_imageFileInfo;
    bool m_repeatOneEnabled = false;
    bool m_repeatAllEnabled = false;
};

} // namespace viewdeck
