#pragma once
// The simulation's "COMPARING" dialog: the profile photograph before
// treatment on the left and the photograph warped by the simulation on the
// right. The 3D mode checks for the patient's 3D photo and its PA photograph.

#include "ccomparingtoolbar.h"
#include "cuifxdialogbase.h"
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "data/recordset/crecordset.h"
#include "swarpinghistoryitem.h"
#include "vtosto/crecordsetvtosto.h"

#include <QKeySequence>
#include <QVector>
#include <memory>

class C3DPhotoModifier;
class CDialogViewTools;
class QRadioButton;

namespace viewdeck {
class CLayout;
class CView2D;
class CView3D;
class CWidget;
} // namespace viewdeck

class CVtoStoComparingDialog : public CUIFXDialogBase, public CComparingToolBar::IEventHandler
{
    Q_OBJECT
public:
    enum EButton { eBtnPanning = 0, eBtnZoom = 1, eBtnCaptureViewFrame = 2, eBtnPointer = 3 };

    explicit CVtoStoComparingDialog(int nToolBarFlag, QWidget* parent = nullptr);
    ~CVtoStoComparingDialog() override;

    void setComponentName(const char* component);
    void setRecordsetData(const kalvora::CRecordset& recordset, const kalvora::CRecordsetVTOSTO& entry);
    void setOriginalOverlay(const kalvora::CVtoStoOverlay& overlay) { m_original = overlay; }
    void setMovementModel(const kalvora::CVtoStoMovement& movement) { m_movement = movement; }
    void setWarpingHistory(const QVector<SWarpingHistoryItem>& history);
    // The cephalogram's scale per the photograph's on the tab's view, so that
    // the tracing lies on the photograph as there; 0 (the default): as tall as
    // the photograph.
    void setCephalogramScale(double scale) { m_cephalogramScale = scale; }

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    QString leftTitle() const { return m_leftTitle; }
    QString rightTitle() const { return m_rightTitle; }
    QString warpedPhotoPath() const { return m_warpedPhoto; }
    kalvora::CVtoStoMovement& movementModel() { return m_movement; }
    CComparingToolBar* toolBar() const { return m_pToolBar; }
    CDialogViewTools* viewTools() const { return m_pViewTools; }
    viewdeck::CWidget* viewWidget2D() const { return m_pWidget2D; }
    viewdeck::CWidget* viewWidget3D() const { return m_pWidget3D; }
    viewdeck::CView2D* leftView() const;
    viewdeck::CView2D* rightView() const;
    QRadioButton* radio2D() const { return m_pRadio2D; }
    QRadioButton* radio3D() const { return m_pRadio3D; }
    bool isCompared() const { return m_bCompared; }

    bool show2DComparison();
    // The patient's model on the left 3D view, then the 3D photo modifier
    // makes the compare model for the right one. False without a left 3D view.
    bool show3DComparison();
    // The 3D view of a title: the left tile for the left title, the other for the right.
    viewdeck::CView3D* view3D(const QString& title) const;
    // "<images folder>/<3D photo base name>_compare".
    QString compareBasePath() const;
    bool is3DPhotoPrepared() const { return m_b3DPhotoPrepared; }
    // The modifier of the 3D preparation while it exists.
    C3DPhotoModifier* photoModifier() const { return m_pModifier; }

public slots:
    void slotRadio2DClicked(bool bChecked);
    void slotRadio3DClicked(bool bChecked);
    void slotFinished3DPhotoCreateThread();
    void slotPointer(bool bChecked);
    void slotPointerExit();
    void slotPointerCaptureViewFrame(bool bChecked);
    void slotCaptureViewFrame(bool bChecked);
    void slotCaptureComplete();
    void slotCaptureCancelled();
    void slotHandleShortCut(const QKeySequence& key);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitImages();
    // A preparation that did not start or failed: back to 2D, a later switch tries again.
    void drop3DPreparation();
    viewdeck::CWidget* currentWidget() const;
    void log(int level, const QString& text) const;

    const char* m_pComponent = "VTOSTO";
    CComparingToolBar* m_pToolBar = nullptr;
    CDialogViewTools* m_pViewTools = nullptr;
    QRadioButton* m_pRadio2D = nullptr;
    QRadioButton* m_pRadio3D = nullptr;
    QWidget* m_pPage2D = nullptr;
    QWidget* m_pPage3D = nullptr;
    viewdeck::CWidget* m_pWidget2D = nullptr;
    viewdeck::CWidget* m_pWidget3D = nullptr;
    std::unique_ptr<viewdeck::CLayout> m_layout2D;
    std::unique_ptr<viewdeck::CLayout> m_layout3D;

    kalvora::CRecordset m_recordset;
    kalvora::CRecordsetVTOSTO m_entry;
    QString m_leftTitle;
    QString m_rightTitle;
    kalvora::CVtoStoOverlay m_original;
    kalvora::CVtoStoMovement m_movement;
    QVector<SWarpingHistoryItem> m_history;
    QString m_warpedPhoto;
    double m_cephalogramScale = 0.0;
    bool m_bPrepared = false;
    bool m_bCompared = false;
    bool m_b3DPhotoPrepared = false;
    C3DPhotoModifier* m_pModifier = nullptr;
};
