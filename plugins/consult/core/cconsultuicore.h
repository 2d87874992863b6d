#pragma once
// The consultation tab's UI core: the control panel (SEARCH, RECORDSET,
// CONSULT CONTENTS, CART, layout button), the tool bar, the views of the
// current consultation layout, and the two strips under them (the selected
// recordset's images and the consultation contents). It answers the data
// manager's replies and puts pictures and DICOM files into the views.

#include "cconsultdtman.h"
#include "cconsulttoolbar.h"
#include "cuifxpluginuicore.h"
#include "data/recordset/crecordsetimage.h"
#include "clayoutinfo.h"
#include "simagefileinfo.h"

#include <QPointer>

class CContentListWidget;
class CControlitemConsultCart;
class CControlitemConsultContents;
class CControlitemLayout;
class CControlitemRecordset;
class CControlitemSearch;
class CRecordsetImageListWidget;
class CThumbnailWidget;
class QListWidgetItem;

namespace Inputguard {
class CAutoBlocker;
}
namespace viewdeck {
class CView;
class CWidget;
}

namespace kalvora {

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
    bool changeLayout(const QString& name);
    // The file of a content in the consultation folder, downloaded when
    // missing; empty when the path would leave the folder or the download failed.
    QString locateContentFile(const consultds::SConsultContent& content);
    // Opens a picture or DICOM content in the selected view, a document with
    // the desktop's viewer; false when nothing was shown.
    bool openContent(const consultds::SConsultContent& content);
    bool openRecordsetImage(CRecordsetImage image);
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
    const SConsultCategory& currentCategory() const { return m_currentCategory; }

signals:
    void signalSetImageToView(viewdeck::CView* view);

public slots:
    void slotJobRequested(SJobItem jobItem) override;
    void slotPatientChanged(QString strChartNo) override;
    void slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key) override;
    void slotConsultContentsEdit();
    void slotChangeLayout();
    void slotContentDoubleClicked(QListWidgetItem* pItem);
    void slotDragContent(consultds::SConsultContent content);
    void slotRecordsetImageDoubleClicked(QListWidgetItem* pItem);
    void refreshViews();
    void slotPanning(VBOOL bChecked);
    void slotZooming(VBOOL bChecked);
    void slotGrid(VBOOL bChecked);
    void slotResetView(VBOOL bChecked);

private:
    void buildWorkspace(QWidget* content);
    void connectDataManager();
    void setPatientItemsEnabled(bool bEnabled);
    void refreshImageStrip();
    void onContentsReady(bool bFavorite, int nCategoryId, bool bRecent, const QVector<SConsultContent>& list);
    void onFavoriteResult(bool bSuccess, bool bFavorite, viewdeck::CView* view);
    void onPatientsFound(bool bSuccess, const QVector<SSearchedPatient>& list, int nErrorCode);
    QString locateLayoutFile(const QString& name);
    bool showImageInSelectedView(const QString& path, const viewdeck::SImageFileInfo& info);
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
    bool m_bBusy = false;
    bool m_bFavoritesShown = false;
    bool m_bRecentShown = false;
};

} // namespace kalvora
