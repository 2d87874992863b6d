#pragma once
// Plays a simulation's warping history on its view: the movement model is
// stepped through the rows and the warped photograph fades from one row's
// state to the next in ten frames, under a 200 ms timer; the frames can be
// written as BMP files for a video.

#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "swarpinghistoryitem.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

class CVtoStoMorpher : public QObject
{
    Q_OBJECT
public:
    CVtoStoMorpher(viewdeck::CView2D* view, const CVtoStoOverlay& original, const CVtoStoMovement& movement,
                   const QVector<SWarpingHistoryItem>& history, QObject* parent = nullptr);

    int totalFrames() const;
    int currentFrame() const { return m_nCurrentFrame; }
    bool isPlaying() const { return m_timer.isActive(); }
    bool isRepeat() const { return m_bRepeat; }
    bool isWriting() const { return m_bWriting; }

    void showFrame();
    // Starts writing the frames of the whole morph as
    // "<Images>/<name>/<name>_NNN.bmp", one a step of the event loop, ended
    // by signalFramesWritten; false (and no signal) when the name is not a
    // plain file-name part, the folder cannot be made or frames are being
    // written.
    bool writeFrames(const QString& name);
    void cancelWriting() { m_bWriting = false; }
    void savePlaybackState();
    void restorePlaybackState();

    // The folder writeFrames uses, empty for a name that is empty, "." or ".." or holds a separator.
    static QString framesFolder(const QString& name);
    // The name as it must appear in a printf-style frame pattern ("%" doubled).
    static QString escapedPatternName(const QString& name);

signals:
    void signalOffsetMoved(int nFrame);
    void signalStopPlaying();
    // The frames are written (true), or cancelled or failed at a frame.
    void signalFramesWritten(bool written);

public slots:
    void onMorphingTimer();
    void slotPlay();
    void slotPause();
    void slotStop();
    void slotRewind();
    void slotFastForward();
    void slotSearch(int nOffset);
    void slotSetRepeat(bool bRepeat);

private:
    void renderFrame();
    void writeNextFrame();
    void endWriting(bool written);
    int stepSize() const;

    int m_nTimerInterval = 200;
    int m_nFramesPerStep = 10;
    viewdeck::CView2D* m_pView = nullptr;
    CVtoStoOverlay m_original;
    CVtoStoMovement m_movement;
    QVector<SWarpingHistoryItem> m_history;
    QTimer m_timer;
    bool m_bRepeat = false;
    int m_nCurrentFrame = 0;
    int m_nTotalFrames = 0;
    bool m_bWriting = false;
    QTimer m_writeTimer;
    QString m_writeFolder;
    QString m_writeName;
    int m_nWriteFrame = 0;
    int m_nSavedFrame = 0;
    bool m_bResume = false;
};

} // namespace kalvora
