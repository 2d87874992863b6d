#pragma once
// The morph player: plays the images of one 2D view, keyed "0", "1", ..., as
// a flip-book of ten frames per image, and exports the sequence as a video.

#include "cuifxdialogbase.h"

#include "data/recordset/crecordset.h"

#include <QTimer>
#include <memory>

class CMovieControlBar;
class CUIProgressDialog;
class QGridLayout;

namespace viewdeck {
class CLayout;
class CView2D;
class CWidget;
} // namespace viewdeck

namespace kalvora {
class CVideoExportThread;
}

class CMorphingDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    static constexpr int kFramesPerImage = 10;
    static constexpr int kTimerInterval = 100;

    explicit CMorphingDialog(QWidget* parent = nullptr);
    ~CMorphingDialog() override;

    viewdeck::CWidget* viewWidget() const { return m_pViewWidget; }
    viewdeck::CView2D* selectedView() const;
    CMovieControlBar* movieControlBar() const { return m_pMovieBar; }
    kalvora::CVideoExportThread* exportThread() const { return m_pThread.get(); }
    CUIProgressDialog* progressDialog() const { return m_pProgress; }
    // The place of the tool bar above the view.
    QGridLayout* toolBarLayout() const { return m_pToolBarLayout; }

    // The number of frames; the bar's slider gets the same range.
    void setFrameCount(int nFrameCount);
    int frameCount() const { return m_frameCount; }
    int currentFrame() const { return m_currentFrame; }
    bool isPlaying() const { return m_timer.isActive(); }
    // The recordset whose title names the proposed video file.
    void setFirstRecordset(const kalvora::CRecordset& recordset) { m_firstRecordset = recordset; }

    // The rewind and fast-forward step for a frame count.
    static int stepSize(int nFrameCount);
    // The title without \ / : * ? " < > |.
    static QString proposedFileName(const QString& title);

    // Writes the frames and encodes them into the file.
    void startVideoExport(const QString& outputPath);

signals:
    void signalOffsetMoved(int nFrame);
    void signalStopPlaying();

public slots:
    void onMorphingTimer();
    void slotPlay();
    void slotPause();
    void slotStop();
    void slotRewind();
    void slotFastForward();
    void slotSearch(int nFrame);
    void slotSetRepeat(bool bRepeat);
    void slotExportToVideo();
    void slotVideoExportError();
    void slotVideoExportFinished();
    void slotUpdateProgressRate();

private:
    void showFrame(bool notify);
    bool exportFrames();
    void stopVideoExport();
    void closeProgress();
    void restorePlayback();

    viewdeck::CWidget* m_pViewWidget = nullptr;
    std::unique_ptr<viewdeck::CLayout> m_layout;
    CMovieControlBar* m_pMovieBar = nullptr;
    QGridLayout* m_pToolBarLayout = nullptr;
    QTimer m_timer;
    int m_currentFrame = 0;
    int m_frameCount = 0;
    bool m_bRepeat = false;
    int m_shownImage = 0;
    kalvora::CRecordset m_firstRecordset;

    std::unique_ptr<kalvora::CVideoExportThread> m_pThread;
    CUIProgressDialog* m_pProgress = nullptr;
    QTimer* m_pProgressTimer = nullptr;
    QString m_outputPath;
    QString m_encodedPath;
    QString m_framePattern;
    bool m_bExporting = false;
    int m_progress = 0;
    QString m_progressText;
    int m_savedFrame = 0;
    bool m_bSavedPlaying = false;
};
