#pragma once
// The full-screen window of presentation mode: it takes a tab's view widget,
// floats a tool-bar handle, a strip handle, a close button, the tool bar and
// the thumbnail strip over it, shows the patient information per tile, and
// reports its tools as signals to the tab's UI core.

#include "cpresentationlayout.h"
#include "cuifxtoolbarex.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/crecordset.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class CPointerToolDialog;
class CPointerToolDialogHelper;
class CPresentationThumbnailViewer;
class CPresentationToolBar;
class QPushButton;

namespace viewdeck {
class CView;
class CView2D;
class CWidget;
}

class CPresentationView : public QWidget, public CUIFXToolBarEx::IEventHandler
{
    Q_OBJECT
public:
    static const char* const kPatientInfoVisibleProperty; // "PROP_PATIENT_INFO_VISIBLE"

    explicit CPresentationView(QWidget* parent);
    ~CPresentationView() override;

    virtual void createControls();
    virtual void toggleViewPatientInfo(viewdeck::CView* view) { Q_UNUSED(view) }
    virtual void togglePatientInfo() {}
    virtual void updatePatientInfo();
    virtual void setViewPatientInfo(viewdeck::CView* view, bool visible);
    virtual void applyPatientInfo(viewdeck::CView* view);
    virtual void setLengthToolEnabled(bool bEnabled) = 0;
    virtual void connectControls() {}
    virtual CPresentationToolBar* createToolBar() = 0;
    virtual CPresentationThumbnailViewer* createThumbnailViewer() = 0;
    virtual void closePresentation();

    void setViewWidget(viewdeck::CWidget* widget);
    viewdeck::CWidget* viewWidget() const;
    void setViewImages(const QMap<viewdeck::CView*, kalvora::CRecordsetImage>& images) { m_viewImages = images; }
    void setCurrentRecordset(const kalvora::CRecordset& recordset);
    void showPresentation();
    bool isPatientInfoVisible() const { return m_bPatientInfoVisible; }
    void setPatientInfoVisible(bool visible);
    bool isPointerDialogVisible() const;
    bool cancelActiveTool();
    void toggleOverlaysAndInfo();
    void arrangeWidgets(bool bReload);
    bool isLengthToolChecked() const;
    void cancelLengthTool();
    void refreshThumbnails();

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    CPresentationLayout* presentationLayout() const { return m_pLayout; }
    CPresentationToolBar* toolBar() const { return m_pToolBar; }
    CPresentationThumbnailViewer* thumbnailViewer() const { return m_pThumbnailViewer; }
    QPushButton* toolBarHandle() const { return m_pToolBarHandle; }
    QPushButton* thumbnailHandle() const { return m_pThumbnailHandle; }
    QPushButton* closeButton() const { return m_pCloseButton; }
    CPointerToolDialog* pointerDialog() const { return m_pPointerDialog; }

signals:
    void signalFullscreenClosed();
    void signalPanning(bool bChecked);
    void signalZooming(bool bChecked);
    void signalLength(bool bChecked);
    void signalCaptureViewFrame(bool bChecked);
    void signalPointerCaptureViewFrame(bool bChecked);
    void signalLayoutChanged(QString strLayoutFileName);
    void signalRecordsetSelected(kalvora::CRecordset recordset);
    void signalPresentViewClosed();

public slots:
    void slotPointer(bool bChecked);
    void slotPointerExit();
    void slotClosed();
    void slotLeaveLayouListView();
    void slotRecordsetSelected(kalvora::CRecordset recordset);
    void slotThumbnailPinned(bool bPinned);
    void slotRefreshLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void setControlsEnabled(bool bEnabled);
    QPushButton* makeButton(const QString& icon, int type, bool filtered);
    void fitViews();
    // Keeps the views' top right boxes clear of the close button; shown false
    // gives them their usual place again.
    void keepTopRightInfoClear(bool shown = true);

    CPresentationLayout* m_pLayout = nullptr; // the widget's layout, owned by it
    QPointer<viewdeck::CWidget> m_pViewWidget;
    QMap<viewdeck::CView*, kalvora::CRecordsetImage> m_viewImages;
    QPushButton* m_pToolBarHandle = nullptr;
    QPushButton* m_pThumbnailHandle = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    CPresentationToolBar* m_pToolBar = nullptr;
    CPresentationThumbnailViewer* m_pThumbnailViewer = nullptr;
    CPointerToolDialog* m_pPointerDialog = nullptr;
    CPointerToolDialogHelper* m_pPointerHelper = nullptr;
    QString m_strPatientLine;
    bool m_bPatientInfoVisible = false;
    bool m_bMainWindowMaximized = false;
    // The widget of the owner's window that had the keys when the presentation opened.
    QPointer<QWidget> m_pOpenerFocus;
};

namespace kalvora {
// The shared "RatioOnScreen" setting ("Fit" or "<n>%") on a fitted 2D view.
void applyRatioOnScreen(viewdeck::CView2D* view);
}
