#pragma once
// The simulation's "MORPHING" dialog: the profile photograph morphs from the
// state before treatment to the simulated one under a movie control bar, and
// the morph is exported as a WMV or MP4 video. The 3D mode checks for the
// patient's 3D photo and its PA photograph.

#include "cmorphingtoolbar.h"
#include "cuifxdialogbase.h"
#include "cvideoexporthelper.h"
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "data/recordset/crecordset.h"
#include "swarpinghistoryitem.h"
#include "vtosto/crecordsetvtosto.h"

#include <QKeySequence>
#include <QPointer>
#include <QVector>
#include <memory>

class C3DPhotoModifier;
class CDialogViewTools;
class CMovieControlBar;
class CUIProgressDialog;
class QRadioButton;

namespace viewdeck {
class CLayout;
class CView2D;
class CView3D;
class CWidget;
} // namespace viewdeck

namespace kalvora {
class CVtoStoMorpher;
} // namespace kalvora

class CVtoStoMorphingDialog : public CUIFXDialogBase, public CMorphingToolBar::IEventHandler
{
    Q_OBJECT
public:
    enum EButton { eBtnPanning = 0, eBtnZoom = 1, eBtnCaptureViewFrame = 2, eBtnExportToVideo = 3, eBtnPointer = 4 };

    // nToolBarFlag: 0 the short tool bar, else all buttons.
    explicit CVtoStoMorphingDialog(int nToolBarFlag, QWidget* parent = nullptr);
    ~CVtoStoMorphingDialog() override;

    void setComponentName(const char* component);
    void setRecordsetData(const kalvora::CRecordset& recordset, const kalvora::CRecordsetVTOSTO& entry);
    void setOriginalOverlay(const kalvora::CVtoStoOverlay& overlay) { m_original = overlay; }
    void setMovementModel(const kalvora::CVtoStoMovement& movement) { m_movement = movement; }
    void setWarpingHistory(const QVector<SWarpingHistoryItem>& history);
    // As the comparing dialog's.
    void setCephalogramScale(double scale) { m_cephalogramScale = scale; }

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    QString titleText() const { return m_title; }
    kalvora::CVtoStoMovement& movementModel() { return m_movement; }
    kalvora::CVtoStoMorpher* morpher() const { return m_pMorpher; }
    CMovieControlBar* movieControlBar() const { return m_pMovieBar; }
    CMorphingToolBar* toolBar() const { return m_pToolBar; }
    CDialogViewTools* viewTools() const { return m_pViewTools; }
    kalvora::CVideoExportHelper* exportHelper() const { return m_pExportHelper; }
    viewdeck::CWidget* viewWidget2D() const { return m_pWidget2D; }
    viewdeck::CWidget* viewWidget3D() const { return m_pWidget3D; }
    viewdeck::CView2D* selectedView2D() const;
    QString warpedPhotoPath() const { return m_warpedPhoto; }
    QRadioButton* radio2D() const { return m_pRadio2D; }
    QRadioButton* radio3D() const { return m_pRadio3D; }
    bool is3DPhotoPrepared() const { return m_b3DPhotoPrepared; }
    // The modifier of the 3D preparation while it exists.
    C3DPhotoModifier* photoModifier() const { return m_pModifier; }
    // The proposed video file for the title in a folder (the last export's, else the program folder).
    static QString proposedVideoPath(const QString& title, const QString& folder);

    // Starts the 2D export into the chosen file, as after the save dialog.
    void startExport(const QString& file);
    // The 3D morph of the selected 3D view as frames, then encoded into the file.
    void start3DExport(const QString& file);
    CUIProgressDialog* progress3D() const { return m_pProgress3D; }
    // "<images folder>/<3D photo base name>_morph".
    QString morphBasePath() const;
    // Frame size and duration of the 3D export: 1920 × 1080 for 4000 ms, or
    // "<w>x<h>:<ms>" from KALVORA_TEST_3DMORPH_EXPORT (tests only).
    static QSize morphFrameSize();
    static int morphDuration();

public slots:
    void slotRadio2DClicked(bool bChecked);
    void slotRadio3DClicked(bool bChecked);
    void slotFinished3DPhotoCreateThread();
    void slotPointer(bool bChecked);
    void slotPointerExit();
    void slotPointerCaptureViewFrame(bool bChecked);
    void slotPanning(bool bChecked);
    void slotZooming(bool bChecked);
    void slotCaptureViewFrame(bool bChecked);
    void slotCaptureComplete();
    void slotCaptureCancelled();
    void slotExportToVideo();
    void slotHandleShortCut(const QKeySequence& key);
    void slotMorphingRunningChanged(viewdeck::CView3D* view, bool bRunning);
    void slotMorph3DExportProgressUpdate(viewdeck::CView3D* view, int nPercent);
    void slotMorph3DExportFinished(viewdeck::CView3D* view);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool prepare2DMorphing();
    void prepare3DPhoto();
    // A preparation that did not start or failed: back to 2D, a later switch tries again.
    void drop3DPreparation();
    void fitImages();
    viewdeck::CWidget* currentWidget() const;
    void log(int level, const QString& text) const;

    const char* m_pComponent = "VTOSTO";
    CMorphingToolBar* m_pToolBar = nullptr;
    CDialogViewTools* m_pViewTools = nullptr;
    QRadioButton* m_pRadio2D = nullptr;
    QRadioButton* m_pRadio3D = nullptr;
    QWidget* m_pPage2D = nullptr;
    QWidget* m_pPage3D = nullptr;
    viewdeck::CWidget* m_pWidget2D = nullptr;
    viewdeck::CWidget* m_pWidget3D = nullptr;
    std::unique_ptr<viewdeck::CLayout> m_layout2D;
    std::unique_ptr<viewdeck::CLayout> m_layout3D;
    CMovieControlBar* m_pMovieBar = nullptr;
    kalvora::CVtoStoMorpher* m_pMorpher = nullptr;
    QPointer<kalvora::CVideoExportHelper> m_pExportHelper;
    CUIProgressDialog* m_pProgress3D = nullptr;
    bool m_b3DExportStopped = false;
    bool m_b3DExportFailed = false;

    kalvora::CRecordset m_recordset;
    kalvora::CRecordsetVTOSTO m_entry;
    QString m_title;
    kalvora::CVtoStoOverlay m_original;
    kalvora::CVtoStoMovement m_movement;
    QVector<SWarpingHistoryItem> m_history;
    QString m_warpedPhoto;
    double m_cephalogramScale = 0.0;
    bool m_bPrepared = false;
    bool m_b3DPhotoPrepared = false;
    C3DPhotoModifier* m_pModifier = nullptr;
};
