#pragma once
// The strip under a morphing view: play, pause, stop, rewind, fast forward,
// repeat and the frame slider. It turns clicks into signals and mirrors the
// player's position; the player does the work.

#include <QWidget>

class QPushButton;
class QSlider;

class CMovieControlBar : public QWidget
{
    Q_OBJECT
public:
    explicit CMovieControlBar(QWidget* parent = nullptr);

    // The slider runs from 0 to nRange - 1.
    void setRange(int nRange);
    void pausePlaying();
    void resumePlaying();

    QSlider* slider() const { return m_pSlider; }
    QPushButton* button(const char* name) const;

signals:
    void signalPlay();
    void signalPause();
    void signalStop();
    void signalRewind();
    void signalFastForward();
    void signalSearch(int nFrame);
    void signalSetRepeat(bool bRepeat);

public slots:
    void slotPlay();
    void slotPause();
    void slotStop();
    void slotRewind();
    void slotFastForward();
    void slotSearch(int nFrame);
    void slotSetRepeat(bool bRepeat);
    void slotOffsetMoved(int nFrame);
    void slotStopPlaying();

private:
    void showPlaying(bool playing);

    QPushButton* m_pBtnPlay = nullptr;
    QPushButton* m_pBtnPause = nullptr;
    QPushButton* m_pBtnStop = nullptr;
    QPushButton* m_pBtnRewind = nullptr;
    QPushButton* m_pBtnFastForward = nullptr;
    QPushButton* m_pBtnRepeatAll = nullptr;
    QSlider* m_pSlider = nullptr;
};
