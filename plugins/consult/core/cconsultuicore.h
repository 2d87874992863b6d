#pragma once
// The consultation tab's UI core: the control panel (SEARCH, RECORDSET,
// CONSULT CONTENTS, CART, layout button), the tool bar, the views of the
// current consultation layout, and the two strips under them (the selected
// recordset's images and the consultation contents). It answers the data
// manager's replies and the views' requests, puts patient images, 3D photos,
// pictures, DICOM files and videos into the views and keeps them in step with
// the patient's data.

#include "ccaptureoverlaywidget.h"
#include "cconsultpresentation.h"
#include "cconsultdtman.h"
#include "cconsulttoolbar.h"
#include "cuifxpluginuicore.h"
#include "data/recordset/crecordsetimage.h"
#include "clayoutinfo.h"
#include "simagefileinfo.h"

#include <QImage>
#include <QKeySequence>
#include <QRect>
#include <QPointer>

class CConsultPresentationView;
class CContentListWidget;
class QMenu;
class CPointerToolDialogHelper;
class CControlitemConsultCart;
class CControlitemConsultContents;
class CControlitemLayout;
class CControlitemRecordset;
class CControlitemSearch;
class CRecordsetImageListWidget;
class CThumbnailWidget;
class QGridLayout;
class QListWidgetItem;

namespace Inputguard {
class CAutoBlocker;
}
namespace viewdeck {
class CView;
class CView2D;
class CView3D;
class CViewVideo;
class CWidget;
struct SMeshFileInfo;
struct SMouseEventData;
}

namespace kalvora {

class CShortcut;

class CConsultUICore : public CUIFXPluginUICore, public CConsultToolBar::IEventHandler
{
    Q_OBJECT
public:
    static const QString kDefaultLayout; // "CST_Frame2x2.lay"
    static const QString kCaptureLayout; // "CST_Frame2x1.lay", for a capture sent from the patient tab

    explicit CConsultUICore(QObject* plugin);
    ~CConsultUICore() override;

    CUIFXTabPage* createTabPage() override;
    void onActivated();
    void onDeactivated();
    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    // Reads the consultation layout (downloaded first when it is not here) and
    // builds its views; false, with the views as they were, when it could not.
    bool loadLayoutByName(const QString& name);
    bool loadLayoutFile(const QString& path);
    void applyCurrentLayout();
    // The file of a content in the consultation folder, downloaded when
    // missing; empty when the path would leave the folder or the download failed.
    QString locateContentFile(const consultds::SConsultContent& content);
    // Opens a picture or DICOM content in the selected 2D view, a video in the
    // selected video view, a document with the desktop's viewer; false when
    // nothing was shown.
    bool openContent(const consultds::SConsultContent& content);
    bool openImageContent(viewdeck::CView2D* view, const consultds::SConsultContent& content);
    bool openVideoContent(viewdeck::CViewVideo* view, const consultds::SConsultContent& content);
    void openDocumentContent(const consultds::SConsultContent& content);
    // A patient image in the capture layout's selected view (never a 3D photo).
    bool openRecordsetImage(const SRecordsetKey& key, CRecordsetImage image);
    // The image of a strip item in the selected view: a 3D photo in a 3D
    // view, any other image in a 2D view.
    bool openRecordsetImageInSelectedView(CRecordsetImage image);
    bool showImageFile(viewdeck::CView2D* view, const QString& localPath, const QString& modality);
    bool openRecordsetImageFile(viewdeck::CView2D* view, const QString& fileName, const QString& modality);
    void setViewItemProperties(viewdeck::CView* view, const CRecordsetImage& image);
    void fitView(viewdeck::CView* view);
    void reapplyViewTool(viewdeck::CView* view);
    void applyImageAdjustments(viewdeck::CView2D* view);
    void restoreViewEdits(viewdeck::CView2D* view);
    bool isCalibrationMismatch(viewdeck::CView* view);
    void applyCalibration(viewdeck::CView2D* view, const QString& fileName);
    CRecordsetImage viewRecordsetImage(viewdeck::CView* view) const;
    QVector<SConsultContent> allContents() const;
    QVector<SConsultContent> videoContents() const;
    void requestRefreshAuth();
    void setToolsEnabled(bool on);
    // Ends a running panning, zooming or capture tool; false when none runs.
    bool stopViewTool();
    // The menu of a view showing a content or a patient image (the caller's); null for any other view.
    QMenu* createViewMenu(viewdeck::CView* view);
    // "<Images>/<image file name>_captured.jpg"
    static QString capturedContentPath(const CRecordsetImage& image);
    void addConsultContent(viewdeck::CView* view, const CRecordsetImage& image);
    void editContentProperty(const SConsultContent& content);
    void uploadCaptureImageToServer(const QImage& image, viewdeck::CView* view);
    CCaptureOverlayWidget* captureOverlay() const { return m_pCaptureOverlay; }
    void refreshForPatient(bool reapplyLayout);
    void searchPatients(const QString& text);

    viewdeck::CWidget* viewWidget() const { return m_widget; }
    CControlitemSearch* searchItem() const { return m_pSearchItem; }
    CControlitemRecordset* recordsetItem() const { return m_pRecordsetItem; }
    CControlitemConsultContents* contentsItem() const { return m_pContentsItem; }
    CControlitemConsultCart* cartItem() const { return m_pCartItem; }
    CControlitemLayout* layoutItem() const { return m_pLayoutItem; }
    CConsultToolBar* toolBar() const { return m_pToolBar; }
    CContentListWidget* contentStrip() const { return m_pContentList; }
    CRecordsetImageListWidget* imageStrip() const { return m_pImageList; }
    QString currentLayoutFileName() const { return m_layoutInfo.getFileName(); }
    bool isBusy() const { return m_bBusy; }
    bool isViewMaximized() const { return m_bViewMaximized; }
    bool isPointerDialogVisible() const;
    bool isPresentationVisible() const;
    CConsultPresentationView* presentationView() const { return m_pPresentationView; }
    CPointerToolDialogHelper* pointerHelper() const { return m_pPointerHelper; }
    const SConsultCategory& currentCategory() const { return m_currentCategory; }

signals:
    void signalSetImageToView(viewdeck::CView* view);

public slots:
    void slotJobRequested(SJobItem jobItem) override;
    void slotPatientChanged(QString strChartNo) override;
    void slotRecordsetListUpdated(QString strChartNo) override;
    void slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key) override;
    void slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename) override;
    void slotRecordsetSelectionChanged(VBOOL bFromActive) override;
    void slotConsultContentsEdit();
    void slotChangeLayout();
    void slotContentDoubleClicked(QListWidgetItem* pItem);
    void slotDragContent(consultds::SConsultContent content);
    void slotDragRecordsetImage(CRecordsetImage rsImage);
    void slotRecordsetImageDoubleClicked(QListWidgetItem* pItem);
    void refreshViews();
    void slotPanning(VBOOL bChecked);
    void slotZooming(VBOOL bChecked);
    void slotGrid(VBOOL bChecked);
    void slotResetView(VBOOL bChecked);
    void slotPointer(VBOOL bChecked);
    void slotPointerExit();
    void slotHandleShortCut(QKeySequence keyseq);
    void slotCaptureRegion(VBOOL bChecked);
    void slotCaptureSelectedWindow(VBOOL bChecked);
    void slotCaptureViewFrame(VBOOL bChecked);
    void slotRubberbandRegionSelected(viewdeck::CView2D* pView2D, QRect rect);
    void slotSelectedViewChanged(viewdeck::CView* view);
    void slotDoCaptureRegion(QRect cropRect, bool bIsCaptureOverlay);
    void slotDoCaptureSelectedWindow(viewdeck::CView* pView, QRect cropRect, bool bIsCaptureOverlay);
    void slotDoCaptureViewFrame();
    void slotSwitchPresentationMode();
    void slotPresenstaionViewClosed();
    void slotPresentViewClosed();
    void slotResizeTabpage();

private:
    void buildWorkspace(QWidget* content);
    void connectViews();
    void onRequestImage(viewdeck::CView2D* view, const viewdeck::SImageFileInfo& info);
    void onRequestMesh(viewdeck::CView3D* view, const viewdeck::SMeshFileInfo& info);
    void onRequestVideo(viewdeck::CViewVideo* view, const viewdeck::SImageFileInfo& info);
    void onTitleMouseEvent(viewdeck::CView* view, const viewdeck::SMouseEventData& mouse);
    void onVideoFinished(viewdeck::CViewVideo* view);
    bool show3DPhoto(viewdeck::CView3D* view, CRecordsetImage image);
    void showViewRecordset(viewdeck::CView* view, const CRecordsetImage& image, const QString& fileName);
    void clearView(viewdeck::CView* view);
    void sendJob(const QString& command, const QString& parameter);
    void connectDataManager();
    void setPatientItemsEnabled(bool bEnabled);
    void refreshImageStrip();
    void onContentsReady(bool bFavorite, int nCategoryId, bool bRecent, const QVector<SConsultContent>& list);
    void onFavoriteResult(bool bSuccess, bool bFavorite, viewdeck::CView* view);
    void onPatientsFound(bool bSuccess, const QVector<SSearchedPatient>& list, int nErrorCode);
    QString locateLayoutFile(const QString& name);
    viewdeck::CView* selectedViewOfType(int type);
    void applyGridStyle(viewdeck::CView* view, bool bOn);
    void uncheckAllTools();
    void createPointerTool();
    void createShortcuts();
    bool isSearchActive() const;
    void closeScreenKeyboard();
    void toggleMaximizedView();
    void toggleOverlays();
    QMenu* newViewMenu();
    CRecordset shownRecordset() const;
    QWidget* dialogParent() const;
    void onViewMouseEvent(viewdeck::CView* view, const viewdeck::SMouseEventData& mouse);
    QRect tileRect(viewdeck::CView* view, bool inFrame) const;
    CCaptureOverlayWidget* prepareCaptureOverlay(bool bWithOverlay);
    void hideCaptureOverlay();
    void openDocument(const QString& path);
    void warn(const QString& text);
    void log(int level, const QString& text) const;

    viewdeck::CWidget* m_widget = nullptr;
    CControlitemSearch* m_pSearchItem = nullptr;
    CControlitemRecordset* m_pRecordsetItem = nullptr;
    CControlitemConsultContents* m_pContentsItem = nullptr;
    CControlitemConsultCart* m_pCartItem = nullptr;
    CControlitemLayout* m_pLayoutItem = nullptr;
    CConsultToolBar* m_pToolBar = nullptr;
    CRecordsetImageListWidget* m_pImageList = nullptr;
    CContentListWidget* m_pContentList = nullptr;
    CLayoutInfo m_layoutInfo;
    CRecordsetImage m_currentImage;
    consultds::SConsultContent m_currentContent;
    SConsultCategory m_currentCategory;
    QVector<SConsultCategory> m_listedCategories; // the last category list of the server
    Inputguard::CAutoBlocker* m_pBlocker = nullptr;
    CPointerToolDialogHelper* m_pPointerHelper = nullptr;
    CShortcut* m_pShortcut = nullptr;
    QPointer<CCaptureOverlayWidget> m_pCaptureOverlay;
    QPointer<CConsultPresentationView> m_pPresentationView;
    QGridLayout* m_pViewsLayout = nullptr;
    bool m_bCapturing = false;
    bool m_bBusy = false;
    bool m_bViewMaximized = false;
    bool m_bFavoritesShown = false;
    bool m_bRecentShown = false;
};

} // namespace kalvora
