/*
 * Declares the image-edit tool row, whose opacity lives in a slider and a label that exist only
 * once createToolBar has run.
 */
#pragma once
// The tool bar of the image-edit dialog: panning and rotating, rotations,
// flips, zoom, calibration, crop, resets and an opacity slider.

#include "cuifxtoolbarcontainer.h"
#include "uifxtypes.h"

#include <QLabel>
#include <QPointer>
#include <QSlider>


class CImageEditToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    // The ids tie the button table to findAction, so each number must stay unique within the bar.
    enum EButton {
        ePanningRotate = 0,
        eRotate90CCW = 1,
        eRotate90CW = 2,
        eFlipY = 3,
        eFlipX = 4,
        eZoom = 5,
        eUserCalibration = 6,
        eImagingEq = 7,
        eCrop = 8,
        eResetCalibration = 9,
        eResetAll = 10
    };

    CImageEditToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    // The slider takes opacity × 100, truncated.
    void setOpacity(double opacity);
    QSlider* getOpacitySlider() const { return m_pOpacitySlider; }
    QLabel* getOpacityValueLabel() const { return m_pOpacityValue; }

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    // Lists the one id that createToolBar accepts; another id gets nullptr there.
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }

signals:
    // Carries 0.0 to 1.0 and also fires when setOpacity changes the slider, not just for the
    // user's moves.
    void signalOpacityChanged(VDOUBLE dOpacity);

private slots:
    void slotOpacityChanged(int nOpacity);

private:
    // QPointer turns null when the widget is deleted, so the test in setOpacity also holds after
    // the slider is gone.
    QPointer<QLabel> m_pOpacityValue;
    QPointer<QSlider> m_pOpacitySlider;
};
