#pragma once
// The part of a tab's UI core that the analysis and viewer tabs share: the
// view host and what every view shows, loading recordset images with their
// tags and calibration, the "RECORDSET" and "IMAGE" items, image adjustments
// and edits, the view tool bar's tools, captures, grid, reference lines,
// magnifier, and the data hub's change notices.

#include "clayoutinfo.h"
#include "cuifxpluginuicore.h"
#include "cviewanalysistoolbar.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "logsink.h"
#include "zezedor/spracticeinfo.h"
#include "simagefileinfo.h"
#include "soverlayinfo.h"
#include "soverlaystyleinfo.h"
#include "uifxtypes.h"
#include "wallrun.h"

#include <QImage>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QThreadPool>
#include <QVector2D>

class CControlitemImage;
class CControlitemRecordset;
class CUIFXControlPanelitemContainer;
class QListWidgetItem;
class QQuickItem;

namespace viewdeck {
class CView;
class CView2D;
class CWidget;
}

namespace kalvora {

class CTagImageFiltering;
class CTagInfo;

using CView = viewdeck::CView;
using CView2D = viewdeck::CView2D;
using SImageFileInfo = viewdeck::SImageFileInfo;
using SOverlayInfo = viewdeck::SOverlayInfo;
using SOverlayStyleInfo = viewdeck::SOverlayStyleInfo;

// The stored display adjustments of an image (its tag's filtering map).
using CEditProperties = CTagImageFiltering;

class CViewerAnalysisUICore : public CUIFXPluginUICore, public CViewAnalysisToolBar::IEventHandler
{
    Q_OBJECT
public:
    // What a view shows: the image, and 1 while it is being filled, 2 once shown.
    struct SViewImage
    {
        CRecordsetImage image;
        int state = 0;
        // The server copy of the tag whose overlays the view shows: a save
        // compares the server's with it, a re-entered tab redraws when the
        // tag read since is another.
        QByteArray shownBase;
    };

    // View tool bar buttons.
    enum EToolButton {
        eBtnPanning = 0,
        eBtnZoom = 1,
        eBtnLength = 2,
        eBtnFreeDraw = 3,
        eBtnResetView = 4,
        eBtnGrid = 5,
        eBtnMagnifier = 6,
        eBtnReferenceLine = 7,
        eBtnMultiLength = 8,
        eBtnAngle = 9,
        eBtnLine = 10,
        eBtnRectangle = 11,
        eBtnEllipse = 12,
        eBtnEraser = 13,
        eBtnMemo = 14,
        eBtnImageInfo = 15,
        eBtnCaptureRegion = 16,
        eBtnCaptureSelected = 17,
        eBtnCaptureViewFrame = 18,
        eBtnOverlay = 19,
        eBtnResetAll = 20,
        eBtnPointer = 21
    };

    static constexpr float kDefaultCalibration = 0.26458332f; // 25.4 / 96 mm per pixel

    explicit CViewerAnalysisUICore(QObject* parent);
    ~CViewerAnalysisUICore() override;

    CUIFXControlPanelitemContainer* createRecordsetItem();
    CUIFXControlPanelitemContainer* createImageItem();

    // Views and images.
    void addImageToView(CView* view, const CRecordsetImage& image);
    // addImageToView with the picture decoded on a worker: meanwhile the view
    // says "Loading..." and the UI goes on; the picture is put in when it is
    // decoded, unless the view was emptied or given another image since.
    void addImageToViewInBackground(CView* view, const CRecordsetImage& image);
    // addImageToViewInBackground where this tab decodes away from the UI
    // thread (the viewer), else addImageToView.
    void loadImageIntoView(CView* view, const CRecordsetImage& image);
    void add3DPhotoToView(CView* view, const CRecordsetImage& image);
    void prepareViewForImage(CView* view);
    void removeImageFromView(CView* view);
    void removeAllViewImages();
    void clearViewImages() { m_mapViewImages.clear(); }
    void saveAndClearAllViews();
    // A load (non-zero) records the view's image only while it is the view's
    // current load.
    QSharedPointer<CTagInfo> loadViewTags(CView* view, const CRecordsetImage& image, int state, quint64 load = 0);
    void setViewImageState(CView* view, int state);
    CRecordsetImage viewImage(CView* view) const;
    // The server copy of the tag the view shows: a save from the view is
    // compared with the server's against it.
    QByteArray viewShownBase(CView* view) const { return m_mapViewImages.value(view).shownBase; }
    // The view now shows the tag of this base (drawn from it, or stored from the view).
    void setViewShownBase(CView* view, const QByteArray& base);
    // The base of the tag read last for the view.
    QByteArray viewReadBase(CView* view) const { return m_mapViewImages.value(view).image.tagBase(); }
    // The tag read last for the view is another than the one it shows.
    bool viewShowsOlderTag(CView* view) const;
    int viewImageState(CView* view) const;
    bool hasViewImage(CView* view) const { return m_mapViewImages.contains(view); }
    QList<CView*> viewsWithImages() const { return m_mapViewImages.keys(); }
    QList<CRecordsetImage> imagesOfView(CView* view);
    void detectBackgroundImage(const CRecordsetImage& image);
    bool isSameImage(CView* view, const CRecordsetImage& image) const;
    CView* selectedView() const;
    bool isClinicLogoView(CView* view) const;
    bool loadCalibrationValue(CView2D* view, CRecordsetImage image, bool* pCalibrated = nullptr);
    bool calibrationDiffersFromDicom(CView* view);
    bool recordsetHasModality(int nImageType) const;
    void updateRecentlyViewedPatient();
    void updateLayout(bool bKeepWithoutModalities);
    void updateRecordsetImages();
    void reloadRecordsets();
    void setTabBarEnabled(bool bEnabled);
    void deleteAnnotationOverlays(CView* view);
    void deleteFreeDrawOverlays(CView* view);
    void refreshPatientInfoText(QVector<SOverlayInfo>& overlays) const;
    void exportImage(CView* view);
    // The view's image as the attachment of a new e-mail.
    void sendImageByEmail(CView* view);
    // The view's image and its local file's URL on the clipboard, as one entry.
    void copyImageToClipboard(CView* view);
    void showFileInformation(CView* view);
    void auditExportWithOverlay(const QString& strImage, const QString& strTarget);
    // Proposes "<base>.jpg" in the last import folder (the program folder the
    // first time), writes the picture as the chosen suffix says and logs the
    // export; false when nothing was chosen or the write failed (told to the user).
    bool saveExportedPicture(const QImage& picture, const QString& sourceFileName, const QString& proposedBaseName);
    void uploadCaptureImageToServer(const QImage& image, CView* pView);
    void resetAll(bool bChecked);

    // The background name of a file name: "%1_background.%2".
    static QString backgroundFileName(const QString& fileName);
    // Key of the recordset selected in the recordset item.
    SRecordsetKey currentRecordsetKey() const;

    // Image adjustments and edits.
    void applyImageAdjustments(CView2D* view, const CEditProperties& properties);
    void applyStoredImageTransform(CView* view);
    void resetImageEdits(CView* view);
    bool checkImageCalibration(CView2D* view, bool* pCalibrated, bool bSilent);
    bool editImageForCalibration(CView* view, bool* pCalibrated);
    bool editImage(CView* view, CRecordsetImage image, bool bWithPaired);

    // Tools.
    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;
    void requestOverlayContextMenu(CView2D* view, SOverlayInfo overlayInfo, QVector2D pos);
    void showQuickViewContextMenu(CView2D* view, QString strName, QString strEvent, QPoint globalPos);
    bool exitCurrentTool();
    void cancelOverlayCreation(CView* view);
    // Ends every image decode under way in the background (Escape): its
    // view stops saying it is loading and shows what it showed.
    void cancelImageDecodes();
    void reapplyTools(CView* view);
    void applyMemoSettings(CView2D* view, bool bOn);
    void selectFavoriteToolbarGroup();
    void createPointerTool();
    bool isPointerDialogVisible() const;
    // Buttons whose tool has no implementation in this build stay disabled.
    void disableUnavailableTools();
    static bool isToolAvailable(int nButtonId);

    // Capture, grid, magnifier, reference lines.
    void applyGridSettings(CView* view, bool bOn);
    void showMagnifierViewer(CView2D* view, bool bOn);
    QQuickItem* findRefLinesItem() const;
    static float magnifierRadius(int nToolSize);

    viewdeck::CWidget* viewWidget() const { return m_widget; }
    CControlitemRecordset* recordsetItem() const { return m_pRecordsetItem; }
    CControlitemImage* imageItem() const { return m_pImageItem; }
    CUIFXControlPanelitemContainer* imageItemContainer() const { return m_pImageItemContainer; }
    CViewAnalysisToolBar* toolBar() const { return m_pToolBar; }
    const char* logComponent() const { return m_pszLogComponent; }
    void setLayoutInfo(const CLayoutInfo& info) { m_layoutInfo = info; }
    const CLayoutInfo& layoutInfo() const { return m_layoutInfo; }
    bool isAnalysisMode() const { return m_bAnalysisMode; }
    SImageFileInfo lastImageFileInfo() const { return m_imageFileInfo; }
    bool hasBackgroundImage() const { return m_bBackgroundImage; }
    QString lastBackgroundFileName() const { return m_strBackgroundFileName; }
    void setIgnoredImageFileName(const QString& name) { m_strIgnoredImageFileName = name; }

signals:
    void signalOverlayVisible(VBOOL bVisible);
    void signalAddImageToView(viewdeck::CView* pView, QString strModality);
    void signalSelectedViewChanged(viewdeck::CView* pView);
    void signalSaveTagFile(viewdeck::CView* pView, kalvora::CRecordsetImage rsImage);
    void signalUpdateRecordsetImageComplete(VBOOL bExists);
    void signalControlsEnable(VBOOL bEnable);
    void signalResetView();
    void signalResetAll();
    void signalCancelLength();

public slots:
    virtual void saveModifiedTagFiles();
    virtual void fitToPage(viewdeck::CView* view);
    virtual void deleteMeasurementOverlays(viewdeck::CView* view);
    virtual void deleteAllOverlays(viewdeck::CView* view);
    virtual void slotViewToBeChanged(viewdeck::CView* view);
    virtual void slotRequestImage(viewdeck::CView2D* pView, viewdeck::SImageFileInfo imageFileInfo);

    void slotPanning(VBOOL bChecked);
    void slotZooming(VBOOL bChecked);
    void slotLength(VBOOL bChecked);
    void slotFreeDraw(VBOOL bChecked);
    void slotGrid(VBOOL bChecked);
    void slotMagnifier(VBOOL bChecked);
    void slotMagnifierViewer(VBOOL bChecked);
    void slotReferenceLine(VBOOL bChecked);
    void slotMultiLength(VBOOL bChecked);
    void slotAngle(VBOOL bChecked);
    void slotLine(VBOOL bChecked);
    void slotRectangle(VBOOL bChecked);
    void slotEllipse(VBOOL bChecked);
    void slotEraser(VBOOL bChecked);
    void slotMemo(VBOOL bChecked);
    void slotImageInfo(VBOOL bChecked);
    void slotCaptureRegion(VBOOL bChecked);
    void slotCaptureSelectedWindow(VBOOL bChecked);
    virtual void slotCaptureViewFrame(VBOOL bChecked);
    void slotOverlay(VBOOL bChecked);
    void slotPointer(VBOOL bChecked);
    void slotPointerExit();
    void slotImportRecordset();
    void slotResetImageItem();
    void slotChangedBrightness(float nValue);
    void slotChangedContrast(float nValue);
    void slotCheckedSharpen(VBOOL bChecked);
    void slotCheckedMaxSharpen(VBOOL bChecked);
    void slotCheckedInverse(VBOOL bChecked);
    void slotCheckedFilm(VBOOL bChecked);
    virtual void slotRecordsetSelected(int nIndex);
    virtual void slotRecordsetImageDoubleClicked(QListWidgetItem* pItem);
    void slotMemoPropertyEditDone(viewdeck::CView2D* pView, viewdeck::SOverlayStyleInfo overlayInfo);
    void slotRefLineHorizontalLineClicked(VBOOL bChecked);
    void slotRefLineVerticalLineClicked(VBOOL bChecked);
    void slotRefLineHideLineClicked(VBOOL bChecked);
    void slotRefLineToogleShowHide();
    void slotRefLineItemEraserClicked(VBOOL bChecked);
    void slotRefLineResetAllClicked();
    void slotRefLineExitClicked();
    void slotRefLineCountChanged(int nCount);
    void slotRubberbandRegionSelected(viewdeck::CView2D* pView2D, QRect rect);
    void slotDoCaptureSelectedWindow(viewdeck::CView* pView, QRect cropRect, VBOOL bIsCaptureOverlay);
    void slotDoCaptureRegion(QRect cropRect, VBOOL bIsCaptureOverlay);
    void slotDoCaptureViewFrame();
    void slotSelectedViewChanged(viewdeck::CView* view);
    void slotMagnifierViewerMoved(viewdeck::CView* view, QRect rect);
    void slotMagnifierViewShow(viewdeck::CView2D* pView2D, VBOOL bShown);

    void slotPatientChanged(QString strChartNo) override;
    void slotRecordsetListUpdated(QString strChartNo) override;
    void slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key) override;
    void slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename) override;
    void slotRecordsetSelectionChanged(VBOOL bFromActive) override;

protected:
    // The views widget, made with the tab page: once, by createTabPage.
    void createViewWidget();
    void log(Logsink::Level level, const QString& text) const;
    // Lets a layout rebuild change the recordset list without reentering slotRecordsetSelected.
    void setRecordsetSelectionConnected(bool bConnected);
    // The widget that parents dialogs and gets the wait cursor.
    QWidget* workspaceWidget() const;
    // The tile's rectangle in the workspace.
    QRect tileRect(CView* view) const;
    void setControlsEnabled(bool bEnabled);
    void applyAdjustment(void (CView2D::*setter)(float, QString), float value);
    void applyAdjustment(void (CView2D::*setter)(bool, QString), bool value);
    void applyMeasurementDisplay(CView2D* view) const;
    void resetViewTool();
    // The capture overlay, made on first use, without its earlier connections.
    QWidget* prepareCaptureOverlay(bool bTwoButtons);
    // addImageToView without the wait cursor.
    void showImageInView(CView* view, CRecordsetImage& image);
    static QString loadingText();
    // The rest of a load once the picture is decoded (null: it did not decode).
    void showDecodedImageInView(const QPointer<CView>& guard, CView* view, CRecordsetImage& image,
                                const QImage& decoded, quint64 load);
    // True when the guarded view was deleted meanwhile; its record is dropped.
    bool viewWentAway(const QPointer<CView>& guard, CView* view, const CRecordsetImage& image);
    // A new load of the view; the loads before it end at their next step.
    quint64 beginViewLoad(CView* view);
    // True when the view was emptied or given another image since the load began.
    bool viewLoadEnded(CView* view, quint64 load, const CRecordsetImage& image);

    QString m_strLastChartNo;
    CControlitemRecordset* m_pRecordsetItem = nullptr;
    CUIFXControlPanelitemContainer* m_pImageItemContainer = nullptr;
    CControlitemImage* m_pImageItem = nullptr;
    CViewAnalysisToolBar* m_pToolBar = nullptr;
    // The pointer tool dialog's helper, the reference-line dialog, the capture
    // overlay and the magnifier window, each made on first use.
    QObject* m_pPointerHelper = nullptr;
    QWidget* m_pReferenceDialog = nullptr;
    QWidget* m_pCaptureOverlay = nullptr;
    QWidget* m_pMagnifier = nullptr;
    // Created without a parent; the workspace takes it over when the derived
    // core puts it there, and the core deletes it when nobody did.
    viewdeck::CWidget* m_widget = nullptr;
    CLayoutInfo m_layoutInfo;
    SImageFileInfo m_imageFileInfo;
    QMap<CView*, SViewImage> m_mapViewImages;
    // The load each view is being filled by; emptying a view ends its load.
    QHash<CView*, quint64> m_viewLoads;
    quint64 m_lastViewLoad = 0;
    // The background decode each view waits for; a new load of the view ends it.
    QHash<CView*, kalvora::CDecodeCancel> m_viewDecodes;
    // The worker of addImageToViewInBackground.
    QThreadPool m_imageDecodes;
    // Images are decoded in the background: a thumbnail double-clicked, an
    // image opened from another tab, updated or dropped on a view.
    bool m_bDecodesAway = false;
    bool m_bBackgroundImage = false;
    bool m_bAnalysisMode = false;
    QString m_strBackgroundFileName;
    QMap<CView*, QSize> m_mapViewSizes;
    kpquellarclient::zezedor::SPracticeInfo m_practiceInfo;
    bool m_bPracticeInfoLoaded = false;
    QString m_strIgnoredImageFileName;
    const char* m_pszLogComponent = "Analysis";

private:
    QPointer<viewdeck::CWidget> m_widgetGuard;
};

// Measurement display of a 2D view: decimals, image scale and unit from the settings.
void applyMeasurementSettings(viewdeck::CView2D* view);
// Landmarks get the tracing landmark style, simple lines and arcs the guide style.
void applyTracingStyle(viewdeck::SOverlayInfo& overlay);

} // namespace kalvora
