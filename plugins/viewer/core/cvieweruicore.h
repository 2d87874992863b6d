#pragma once
// The viewer tab's UI core: the selected recordset's images in the tiles of
// the default or a favourite layout by modality, each image's zoom and
// position per layout kept in its tag, the favourite layouts in the control
// panel, and the "open_recordset_item" job of the other tabs.

#include "cvieweranalysisuicore.h"
#include "records/smeshfileinfo.h"

#include <QStringList>

class CControlitemCreateImage;
class CControlitemLayout;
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

public slots:
    void slotJobRequested(SJobItem jobItem) override;
    void slotPatientChanged(QString strChartNo) override;
    void fitToPage(viewdeck::CView* view) override;
    void slotRecordsetSelected(int nIndex);
    void slotRecordsetImageDoubleClicked(QListWidgetItem* pItem);
    void slotLayoutItemClicked(QListWidgetItem* pItem);
    void slotChangeLayout();
    void slotRequestMesh(viewdeck::CView3D* pView, viewdeck::SMeshFileInfo meshInfo);
    void slotAddImageToView(viewdeck::CView* pView, QString strModality);
    void slotSaveTagFile(viewdeck::CView* pView, kalvora::CRecordsetImage rsImage);
    void slotResizeTabpage();
    void slotControlsEnable(VBOOL bEnable);
    void slotResetAll();

private:
    // Locates the file by the folder rule, downloading it when missing; the
    // path, or empty when the name is not allowed or the download failed.
    QString locateLayoutFile(const QString& strLayoutName);
    void applyLayout(const CLayoutInfo& info, const QString& fileName);
    void saveDefaultLayout(const QString& name);

    CControlitemLayout* m_pLayoutItem = nullptr;
    CControlitemCreateImage* m_pCreateImageItem = nullptr;
    QString m_strPreviousLayoutFileName;
};

// A picture's saved transform relative to the view's size now: scaled by the
// ratio of the heights and centred by half the size differences.
void restoreViewTransform(viewdeck::CView2D* view, QSize savedSize, float scale, QVector2D translation);

} // namespace kalvora
