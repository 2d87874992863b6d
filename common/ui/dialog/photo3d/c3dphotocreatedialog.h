#pragma once
// "CREATE 3D PHOTO": the recordset's frontal and profile photo side by side
// with their face landmarks, which the user checks and drags; "Done" fits the
// face model on the worker thread, the user previews the mesh and "Save"
// stores it as the recordset's 3D photo.

#include "ccreate3dphototoolbar.h"
#include "cuifxdialogbase.h"
#include "facesmith.h"
#include "records/soverlayinfo.h"
#include "sphotolandmark.h"

#include <QDomElement>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QPointF>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class C3DPhotoCreateThread;
class CControlitemPhotoGuide;
class CControlitemPhotoLandmarkList;
class CUIProgressDialog;
class QAbstractButton;
class QDialogButtonBox;
class QGridLayout;
class QImage;
class QTimer;

namespace kprestclient {
class CReadState;
}

namespace kalvora {
class CRecordset;
class CRecordsetImage;
class CShortcut;
} // namespace kalvora

namespace viewdeck {
class CLayout;
class CView;
class CView2D;
class CWidget;
} // namespace viewdeck

namespace kalvora {
namespace photo3d {

// The creation mode for a recordset holding these "Photo_3D" images: 0
// without any, else the user's answer to "Modify the current data or create a
// new one?" ("Edit" 2, "Create New" 1). 0, or -1 when the user cancelled.
int askModifyOrCreate(const QVector<CRecordsetImage>& photo3DImages, int* mode, QWidget* parent);

} // namespace photo3d
} // namespace kalvora

class C3DPhotoCreateDialog : public CUIFXDialogBase, public CCreate3DPhotoToolBar::IEventHandler
{
    Q_OBJECT
public:
    // mode 0: the recordset has no "Photo_3D" image; 1: it has one and a new
    // one is made; 2: the existing one is edited (its stored points restored).
    C3DPhotoCreateDialog(kalvora::CRecordset* recordset, int mode, QWidget* parent = nullptr);
    ~C3DPhotoCreateDialog() override;

    // The server file name of the stored 3D photo once the dialog closed after
    // storing it; empty otherwise.
    QString createdFileName() const;

    int mode() const { return m_nMode; }
    const kalvora::PhotoLandmarkMap& landmarks() const { return m_landmarks; }
    viewdeck::CWidget* viewWidget() const { return m_pViews; }
    CCreate3DPhotoToolBar* toolBar() const { return m_pToolBar; }
    CControlitemPhotoLandmarkList* landmarkListItem() const { return m_pLandmarkList; }
    CControlitemPhotoGuide* photoGuideItem() const { return m_pPhotoGuide; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }
    C3DPhotoCreateThread* createThread() const { return m_pThread; }
    CUIProgressDialog* createProgress() const { return m_pCreateProgress; }
    bool isCloseConfirmed() const { return m_bCloseConfirmed; }

    // The record of one photo for the face library: its path and pixels and
    // the landmark overlays of its view. False (nothing appended) when the
    // path does not fit the record.
    bool buildImageInfo(const QString& modality, std::vector<Facesmith::SImageInfo>& infos);
    // The first points of the view's overlays in the view's order, at most 12.
    static void collectFiducialPoints(viewdeck::CView2D* view, Facesmith::SImageInfo& info);
    // Brightness and contrast of the view's current picture.
    static QString imageInfoText(viewdeck::CView* view);

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

signals:
    void signal3DPhotoCreateDialogAccept();
    void signalFinishLandmarkDetection();

public slots:
    void slotMarkingLandmark();
    void slotCreate3DPhoto();
    void slotLandmarkEditMode(bool bEditMode);
    void slotToolBarSelect(bool bChecked);
    void slotPanning(bool bChecked);
    void slotZooming(bool bChecked);
    void slotRestore();
    void slotSelectPhotoLandmark(QString strLandmarkName);
    void slotSelectedViewChanged(viewdeck::CView* pView);
    void slotSelectedOverlayChanged(viewdeck::CView* pView, viewdeck::SOverlayInfo overlayInfo);
    void slotError3DPhotoCreateThread();
    void slotExportToObjFile();
    void slotFinished3DPhotoCreateThread();
    void slotUpdateProgressRate();
    void slotHandleShortCut(QKeySequence keyseq);
    void slotClickedButtonBox(QAbstractButton* pButton);
    void slotFinishLandmarkDetection();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void log(int level, const QString& text) const;
    // The end of a creation run: its elapsed-time line ("error" or "success"),
    // the progress ticks stopped and the progress dialog gone.
    void endCreationRun(const QString& outcome);
    void buildForm();
    void prepare();
    void setupViews();
    void loadPhotos();
    void fitImages();
    void addImageToView(viewdeck::CView* view, kalvora::CRecordsetImage image);
    void placeLandmarks();
    void loadLandmarkListFile();
    void loadProfileLandmarks(const QDomElement& group);
    void startFrontalDetection(const QDomElement& group);
    void detectLandmarks(const QString& photoPath, const QPointF& offset);
    void resumeEditing();
    void onCreateProgressFinished();
    void closeConfirmedDialog();
    void storeResult();
    // The new package's identity on the server (m_packageTime), chosen once.
    QString packageTime();
    // 0 when every photo's stored points were placed; else -1 with *read the
    // server's "none" only on its word that a photo has no stored points.
    int loadStoredLandmarks(kprestclient::CReadState* read);
    int placeStoredLandmarks(viewdeck::CView* view, const QVector<QPoint>& points);
    QVector<kalvora::CRecordsetImage> recordsetImages() const;
    static viewdeck::CView2D* view2D(viewdeck::CView* view);
    static QImage selectedImage(viewdeck::CView2D* view);

    QGridLayout* m_pGrlToolbar = nullptr;
    QGridLayout* m_pGrlWorkspace = nullptr;
    QGridLayout* m_pGrlControlPanel = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    CControlitemPhotoLandmarkList* m_pLandmarkList = nullptr;
    CControlitemPhotoGuide* m_pPhotoGuide = nullptr;
    CCreate3DPhotoToolBar* m_pToolBar = nullptr;
    kalvora::CRecordset* m_pRecordset = nullptr;
    viewdeck::CWidget* m_pViews = nullptr;
    std::unique_ptr<viewdeck::CLayout> m_layout;
    viewdeck::CView* m_pInfoView = nullptr;
    kalvora::PhotoLandmarkMap m_landmarks;
    int m_nMode = 0;
    QString m_strHintText;
    C3DPhotoCreateThread* m_pThread = nullptr;
    CUIProgressDialog* m_pCreateProgress = nullptr;
    QString m_strProgressText;
    QTimer* m_pProgressTimer = nullptr;
    int m_nProgressCounter = 0;
    bool m_bCloseConfirmed = false;
    QString m_strResultFileName;
    // The new package's identity on the server, chosen at its first store.
    QString m_packageTime;
    CUIProgressDialog* m_pDetectProgress = nullptr;
    QDomElement m_frontalGroup;
    float m_fDetectScale = 1.0f;
    QElapsedTimer m_clock;
    kalvora::CShortcut* m_pShortcut = nullptr;
    bool m_bCancelling = false;
};
