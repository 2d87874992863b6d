#pragma once
// The morph player: plays the images of one 2D view, keyed "0", "1", ..., as
// a flip-book of ten frames per image, and exports the sequence as a video.
// Filled from the superimposition's checked data sets: each one's lateral
// photo, a simulation's photo warped to its predicted profile.

#include "cmorphingtoolbar.h"
#include "cuifxdialogbase.h"

#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "vtosto/ssimulationdataitem.h"
#include "svtostorecords.h"

#include <QByteArray>
#include <QKeySequence>
#include <QMap>
#include <QSharedPointer>

#include <QTimer>
#include <memory>

class CDialogViewTools;
class CMovieControlBar;
class CUIProgressDialog;
class QGridLayout;
class QRadioButton;

namespace viewdeck {
class CLayout;
class CView2D;
class CWidget;
} // namespace viewdeck

namespace kalvora {
class CTagInfo;
class CVideoExportThread;
} // namespace kalvora

class CMorphingDialog : public CUIFXDialogBase, public CMorphingToolBar::IEventHandler
{
    Q_OBJECT
public:
    static constexpr int kFramesPerImage = 10;
    static constexpr int kTimerInterval = 100;
    // Tool-bar buttons.
    enum EButton { eBtnPanning = 0, eBtnZoom = 1, eBtnCaptureViewFrame = 2, eBtnExportToVideo = 3, eBtnPointer = 4 };

    // nToolBarFlag: 0 the short tool bar (capture, export, pointer), else the full one.
    explicit CMorphingDialog(int nToolBarFlag = 0, QWidget* parent = nullptr);
    ~CMorphingDialog() override;

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;
    CMorphingToolBar* toolBar() const { return m_pToolBar; }
    CDialogViewTools* viewTools() const { return m_pViewTools; }

    // The superimposition's content of the player.
    void setDimensionChoiceVisible(bool bVisible);
    bool isDimensionChoiceVisible() const;
    // The first data set names the proposed video file and takes the captures.
    void setSimulationDataList(const SSimulationDataList& dataSets);
    SSimulationDataList simulationDataList() const { return m_dataSets; }
    // "Ricketts" for an empty name.
    void setAnalysisName(const QString& name);
    QString analysisName() const { return m_analysisName; }
    void setRecordsetImageList(const QVector<kalvora::CRecordsetImage*>& images) { m_recordsetImages = images; }
    QVector<kalvora::CRecordsetImage*> recordsetImageList() const { return m_recordsetImages; }
    void setControlPointList(const QVector<SVtoStoControlPoint>& points) { m_controlPoints = points; }
    QVector<SVtoStoControlPoint> controlPointList() const { return m_controlPoints; }
    void setSimulationSettingList(const QVector<SVtoStoSetting>& settings) { m_settings = settings; }
    QVector<SVtoStoSetting> simulationSettingList() const { return m_settings; }

    viewdeck::CWidget* viewWidget() const { return m_pViewWidget; }
    viewdeck::CView2D* selectedView() const;
    CMovieControlBar* movieControlBar() const { return m_pMovieBar; }
    kalvora::CVideoExportThread* exportThread() const { return m_pThread.get(); }
    // The frame images of the data sets (run by the first show): "0", "1", ...,
    // a simulation's cephalogram behind its frame image k as
    // "LAYER_CEPHALO_FOREGROUND" + k.
    void prepareMorphing();
    // No selected 2D view, or nothing selected in it.
    bool isMorphingEmpty() const;
    void fitImagesToView();
    // Shows the image of the current frame and moves the bar's slider.
    void updateFrame();
    // Millimetres per pixel of an image file (a view key counts by its file
    // name), read from its imaging tag once; 0.26458332 when uncalibrated.
    float getPixelSpacing(const QString& key);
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
    void slotPointer(bool bChecked);
    void slotPointerExit();
    void slotExportToVideo();
    void slotPointerCaptureViewFrame(bool bChecked);
    void slotCaptureViewFrame(bool bChecked);
    void slotCaptureComplete();
    void slotCaptureCancelled();
    void slotHandleShortCut(const QKeySequence& key);
    void slotVideoExportError();
    void slotVideoExportFinished();
    void slotUpdateProgressRate();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addPhotoFrame(const SSimulationDataItem& dataSet, int index);
    void addSimulationFrame(const SSimulationDataItem& dataSet, int index);
    void setFrameTitle(const SSimulationDataItem& dataSet);
    kalvora::CRecordsetImage* findRecordsetImage(const QString& key) const;
    QImage getImage(const QString& key) const;
    QSharedPointer<kalvora::CTagInfo> getTagInfo(const QString& key) const;
    void showFrame(bool notify);
    bool failExport(const QString& reason);
    // Starts writing the frames, one a step; false when it cannot start.
    bool exportFrames();
    void exportNextFrame();
    void endFrames();
    void startEncoding();
    void stopVideoExport();
    void closeProgress();
    void restorePlayback();

    CMorphingToolBar* m_pToolBar = nullptr;
    CDialogViewTools* m_pViewTools = nullptr;
    QWidget* m_pDimensionChoice = nullptr;
    QRadioButton* m_pRadio2D = nullptr;
    QRadioButton* m_pRadio3D = nullptr;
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
    SSimulationDataList m_dataSets;
    QString m_analysisName = QStringLiteral("Ricketts");
    QVector<kalvora::CRecordsetImage*> m_recordsetImages;
    QVector<SVtoStoControlPoint> m_controlPoints;
    QVector<SVtoStoSetting> m_settings;
    QMap<QString, float> m_pixelSpacings; // by file name

    std::unique_ptr<kalvora::CVideoExportThread> m_pThread;
    CUIProgressDialog* m_pProgress = nullptr;
    QTimer* m_pProgressTimer = nullptr;
    QString m_outputPath;
    QString m_encodedPath;
    QString m_framePattern;
    bool m_bExporting = false;
    // The frames on their way to the frame folder.
    struct SFrameWriting
    {
        QString folder;
        QString base;
        int next = 0;
        QByteArray picture;
        QString pictureFile;
        int captured = -1;
    };
    SFrameWriting m_frames;
    QTimer m_frameTimer;
    int m_progress = 0;
    QString m_progressText;
    int m_savedFrame = 0;
    bool m_bSavedPlaying = false;
};
