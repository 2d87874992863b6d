#pragma once
// The modal dialog in which the user corrects how one recordset image is
// shown and measured: 90-degree rotations, flips, crop, zoom and panning,
// calibration and, for a lateral or PA photo with its cephalogram, the
// registration of the photo onto the cephalogram. Cancel restores the
// image's state from the opener's result record; the opener applies an
// accepted run (SImageEditResult::apply).

#include "cimageedittoolbar.h"
#include "cuifxdialogbase.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "simageeditresult.h"
#include "tag/ctagitem.h"
#include "viewdeckrecords.h"

#include <QImage>
#include <QKeySequence>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QSizeF>

#include <memory>

class QShortcut;
class CCalibrationUserDialog;

namespace Ui {
class CImageEditDialog;
}

namespace viewdeck {
class CLayout;
class CView;
class CView2D;
class CViewController2D;
class CWidget;
} // namespace viewdeck

namespace kalvora {

// base + delta when both flips agree, base - delta otherwise, in [0, 360).
float normalizeAngle(float delta, bool flipH, bool flipV, float base);

} // namespace kalvora

class CImageEditDialog : public CUIFXDialogBase, public CImageEditToolBar::IEventHandler
{
    Q_OBJECT
public:
    enum EToolMode { eToolNone = 0, eToolManipulator = 1, eToolZoom = 2, eToolUserCalibration = 3, eToolCrop = 4 };

    CImageEditDialog(kalvora::CRecordsetImage* pImage, const kalvora::SRecordsetKey* pKey,
                     kalvora::CRecordsetImage* pPartnerImage, SImageEditResult* pResult, QWidget* parent = nullptr);
    ~CImageEditDialog() override;

    void onToolBarItem(int id, bool checked);
    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    CImageEditToolBar* toolBar() const { return m_pToolBar; }
    viewdeck::CWidget* viewWidget() const { return m_widget; }
    int toolMode() const { return m_eToolMode; }
    bool isCropped() const { return m_bCropped; }

public slots:
    void accept() override;
    void reject() override;

    void slotRequestImage(viewdeck::CView2D* pView, viewdeck::SImageFileInfo info);
    void slotOverlayCreated(viewdeck::CView2D* pView, viewdeck::SOverlayInfo info);
    void slotCalculateCalibration(float fReal, float fMeasured);
    void slotOpacityChanged(double dOpacity);
    void slotCheckOpacity();
    void slotHandleShortCut(const QKeySequence& keyseq);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    viewdeck::CView2D* view() const;
    viewdeck::CViewController2D* controller() const;
    bool isRegistration() const;

    void initControls();
    void connectSignals();
    void startRegistration();
    void loadImageState();
    void loadImage(kalvora::CRecordsetImage* image);
    void addImageToView(viewdeck::CView2D* view, kalvora::CRecordsetImage* image);
    void applyCalibrationToView(const QString& fileName);
    void applyStoredEdits(const QString& fileName);
    bool warnIfCropped();
    bool confirmOverlayRemoval();
    void resetAll();
    void resetTools();
    void saveEdits();
    void updateThumbnail();
    // saveEdits, and a new thumbnail when the picture is shown otherwise than at the start.
    void storeEdits();
    void showManipulatorHelp(bool show);
    void cropToRegion(viewdeck::CView2D* pView, QRect rect);
    void cropToRegistrationRegion(viewdeck::CView2D* pView, QRect rect);
    void fitImagesToView();
    void markCropped();

    // Calibration.
    void checkCalibrationAgainstDicom();
    void showCalibrationMismatch(bool show);
    bool scaleCalibration(double factor);
    void prepareLengthCalibration();
    void applyLengthSettings();
    void calibrateByEquipment();
    bool loadCalibrationPresets(const QString& path);
    bool loadUserCalibrations();
    void resetCalibrationToDicom();
    // The tag takes (x, y) with the state; the run records the change.
    void storeCalibration(const QPair<double, double>& spacing, int state);
    bool readHeaderSpacing(QSizeF* spacing) const;
    void afterUserCalibration();

    std::unique_ptr<Ui::CImageEditDialog> m_pUi;
    CImageEditToolBar* m_pToolBar = nullptr;
    viewdeck::CWidget* m_widget = nullptr;
    kalvora::CRecordsetImage* m_pImage = nullptr;
    const kalvora::SRecordsetKey* m_pKey = nullptr;
    kalvora::CRecordsetImage* m_pPartnerImage = nullptr;
    SImageEditResult* m_pResult = nullptr;
    QImage m_image;
    // The initial edit of the image's tag info when the dialog opened.
    kalvora::CTagImageInitial m_initialAtOpen;
    QPair<double, double> m_pixelSpacing {0.0, 0.0};
    // Which spacing a drawn length is measured with, told in the calibration dialog.
    QString m_spacingBasis;
    QMap<QString, QPair<double, double>> m_mapEquipmentPresets;
    QMap<QString, QPair<double, double>> m_mapUserCalibrations;
    float m_fRotation = 0.0f;
    bool m_bFlipVertical = false;
    bool m_bFlipHorizontal = false;
    bool m_bManipulator = false;
    QRect m_rectCrop;
    float m_fCropAngle = 0.0f;
    float m_fCropRotation = 0.0f;
    float m_fBrightness = 0.0f;
    float m_fContrast = 1.0f;
    bool m_bCropped = false;
    bool m_bAcceptPending = false;
    int m_eToolMode = eToolNone;
    CCalibrationUserDialog* m_pUserCalibrationDialog = nullptr;

    // The layout of the one tile; the view widget does not own it.
    std::unique_ptr<viewdeck::CLayout> m_layout;
    bool m_bRejecting = false;
    bool m_bBackupFailed = false;
    bool m_bPresetsRead = false;
};
