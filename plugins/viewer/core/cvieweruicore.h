#pragma once
// The viewer tab's UI core: the selected recordset's images in the tiles of
// the default or a favourite layout by modality, each image's zoom and
// position per layout kept in its tag, the favourite layouts in the control
// panel, and the "open_recordset_item" job of the other tabs.

#include "cvieweranalysisuicore.h"
#include "records/smeshfileinfo.h"
#include "data/recordset/crecordset.h"
#include "records/smouseeventdata.h"

#include <QStringList>

class CControlitemCreateImage;
class CControlitemLayout;
class CViewerPresentationView;
class QListWidgetItem;

namespace viewdeck {
class CView3D;
}

namespace kalvora {

class CViewerUICore : public CViewerAnalysisUICore
{
    Q_OBJECT
public:
    static const QString kDefaultLayout;   // "VWR_Frame1x2.lay"
    static const QString kSingleLayout;    // "VWR_FrameBlank1x1.lay"
    static const QString kTemporaryLayout; // "User_Temparovlak.lay"

    explicit CViewerUICore(QObject* parent);
    ~CViewerUICore() override;

    CUIFXTabPage* createTabPage() override;

    // Reads the layout (downloading it first when it is not here) and builds
    // its tiles. False when it could not be had or read; the current layout stays.
    bool changeLayout(const QString& strLayoutName);
    // The environment's default layout, falling back to "VWR_Frame1x2.lay".
    void applyDefaultLayout();
    // The favourite layouts afresh in the layout item, the current one marked.
    void refillFavoriteLayouts();
    void synchronizeLayoutList();
    // Puts one recordset image into the selected tile.
    void openRecordsetImage(const SRecordsetKey& key, CRecordsetImage image);
    // Image edits, the layout's saved zoom and position, and the overlays.
    void restoreViewState(CView* view);

    QString currentLayoutFileName() const { return m_layoutInfo.getFileName(); }
    CControlitemLayout* layoutItem() const { return m_pLayoutItem; }
    CControlitemCreateImage* createImageItem3D() const { return m_pCreateImageItem; }
    // Whether the tab page may be used: the current patient has a chart number.
    bool checkCurrentPatient();

    // The tile's context menu (2D or 3D) at a screen position.
    void showViewContextMenu(viewdeck::CView* view, const QPoint& globalPos);
    // After the user's confirmation; false when nothing was removed.
    bool removeViewImageFromRecordset(viewdeck::CView* view);
    // The view drawn with its overlays at twice its size, saved where the user says.
    bool exportViewWithOverlay(viewdeck::CView* view);
    void toggleMaximized(viewdeck::CView* view);
    bool isMaximized() const { return m_bMaximized; }
    CViewerPresentationView* presentationView() const { return m_pPresentationView; }
    bool isPresentationVisible() const;
    // Shows or hides a 2D view's measurements, annotations and text information
    // (kinds 0 to 7 and 14) and its information box 1; landmarks stay.
    static void setOverlayVisibility(viewdeck::CView* view, bool visible);

public slots:
    void slotJobRequested(SJobItem jobItem) override;
    void slotPatientChanged(QString strChartNo) override;
    void fitToPage(viewdeck::CView* view) override;
    void slotRecordsetSelected(int nIndex) override;
    void slotRecordsetImageDoubleClicked(QListWidgetItem* pItem) override;
    void slotLayoutItemClicked(QListWidgetItem* pItem);
    void slotChangeLayout();
    void slotRequestMesh(viewdeck::CView3D* pView, viewdeck::SMeshFileInfo meshInfo);
    void slotAddImageToView(viewdeck::CView* pView, QString strModality);
    void slotSaveTagFile(viewdeck::CView* pView, kalvora::CRecordsetImage rsImage);
    void slotResizeTabpage();
    void slotControlsEnable(VBOOL bEnable);
    void slotResetAll();
    void slotMouseEventOnView(viewdeck::CView* view, viewdeck::SMouseEventData mouse);
    void slotMouseEventOnTitle(viewdeck::CView* view, viewdeck::SMouseEventData mouse);
    void slotHandleShortCut(const QKeySequence& keys);
    void slotViewToBeChanged(viewdeck::CView* view) override;
    void slotSwitchPresentationMode();
    void slotPresenstaionViewClosed();
    void slotPresentViewClosed();
    void slotLayoutChanged(QString strLayoutFileName);
    void slotPresentationRecordsetSelected(kalvora::CRecordset recordset);
    // The tools a selected tile allows: none for the clinic logo, no measuring
    // or annotating on a 3D tile; a 3D tile without a 3D photo is warned of.
    void applyViewToolRules(viewdeck::CView* view);
    // Ends the Length tools: the presentation view's own, or Length and Multi Length.
    void slotCancelLength();
    // In presentation mode the capture frame shows over the presentation view.
    void slotCaptureViewFrame(VBOOL bChecked) override;
    // An image double-clicked in the presentation strip replaces the selected
    // view's image whatever modality the view was dedicated to.
    void slotRecordsetImageDoubleClickedPresentation(QListWidgetItem* pItem);
    // A 3D photo of the selected recordset from its frontal and lateral photo.
    void slotCreate3DImage();

private:
    QWidget* menuParent() const;
    int referenceLineCount() const;
    // Locates the file by the folder rule, downloading it when missing; the
    // path, or empty when the name is not allowed or the download failed.
    QString locateLayoutFile(const QString& strLayoutName);
    void applyLayout(const CLayoutInfo& info, const QString& fileName);
    void saveDefaultLayout(const QString& name);

    CControlitemLayout* m_pLayoutItem = nullptr;
    CControlitemCreateImage* m_pCreateImageItem = nullptr;
    QString m_strPreviousLayoutFileName;
    CViewerPresentationView* m_pPresentationView = nullptr;
    bool m_bMaximized = false;
};

// A picture's saved transform relative to the view's size now: scaled by the
// ratio of the heights and centred by half the size differences.
void restoreViewTransform(viewdeck::CView2D* view, QSize savedSize, float scale, QVector2D translation);

} // namespace kalvora
