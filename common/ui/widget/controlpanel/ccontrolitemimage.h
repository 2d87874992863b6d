#pragma once
// Switches the layers of the shown image (analysis drawing, photograph, X-ray)
// and adjusts opacity, brightness, contrast, sharpening, inversion and film
// look. Every user change is emitted as a value; the owner writes the view's
// values back through the setters, which emit nothing.

#include "cuifxcontrolpanelitem.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpacerItem;

class CControlitemImage : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemImage(QWidget* parent = nullptr);
    ~CControlitemImage() override;

    bool isAnalysisChecked() const;
    bool isPhotoChecked() const;
    bool isAdjustEnabled() const;
    float getOpacity() const;
    void setOpacity(float x);
    void setBrightness(float x);
    void setContrast(float x);
    void setAnalysisChecked(bool bChecked);
    void setXrayChecked(bool bChecked);
    void setPhotoChecked(bool bChecked);
    void setAnalysisEnabled(bool bEnabled);
    void setPhotoEnabled(bool bEnabled);
    void setXrayEnabled(bool bEnabled);
    void setXrayAdjustEnabled(bool bEnabled);
    void setSharpenChecked(bool bChecked);
    void setMaxSharpenChecked(bool bChecked);
    void setInverseChecked(bool bChecked);
    void setFilmChecked(bool bChecked);
    void resetImageAdjust();
    void hideXRayOpacity();
    // The viewer's form: only brightness, contrast, sharpen, max sharpen,
    // inverse and film stay; the opacity rows, the layer switches and
    // "Overlay Original Image" are hidden.
    void setViewerMode();

    // The superimposition's form: the opacity label reads "Photo Opacity";
    // brightness, contrast, the filter check boxes and "Overlay Original
    // Image" are hidden, the three switches and both opacity sliders stay.
    void showPhotoOpacityOnly();
    // The profilogram's form: only the photo opacity slider and the X-ray
    // switch stay usable; the analysis switch is turned off (emitted as a
    // click would) and, with the photo switch, disabled. Once per item.
    void setProfilogramMode();
    bool isXrayChecked() const;
    // The X-ray opacity slider as 0..1 (slider value x 0.01); the setter emits nothing.
    float getXRayOpacity() const;
    void setXRayOpacity(float x);
    // Both opacity sliders, while at least one data set is selected; each
    // only while its switch is on.
    void setOpacitySlidersEnabled(bool bEnabled);

    // The name other callers use for the reset.
    void resetControls() { resetImageAdjust(); }

signals:
    // Spelled so: other deliverables connect to it by this name.
    void signalClickedAnlaysis(bool bClicked);
    void signalClickedPhoto(bool bClicked);
    void signalClickedXray(bool bClicked);
    void signalChangedPhotoOpacity(float fValue);
    void signalChangedXRayOpacity(float fValue);
    void signalChangedBrightness(float fValue);
    void signalChangedContrast(float fValue);
    void signalCheckedSharpen(bool bChecked);
    void signalCheckedMaxSharpen(bool bChecked);
    void signalCheckedInverse(bool bChecked);
    void signalCheckedFilm(bool bChecked);
    void signalCheckedFusionToOriginal(bool bChecked);

private slots:
    void slotClickedPhoto(bool bClicked);
    void slotClickedXray(bool bClicked);
    void slotChangedOpacityValue(int nValue);
    void slotChangedXRayOpacityValue(int nValue);
    void slotChangedBrightnessValue(int nValue);
    void slotChangedContrastValue(int nValue);
    void slotCheckedSharpen(bool bChecked);
    void slotCheckedMaxSharpen(bool bChecked);

private:
    struct SSliderBlock {
        QLabel* label = nullptr;
        QLabel* value = nullptr;
        QSlider* slider = nullptr;
    };
    SSliderBlock addSliderBlock(QGridLayout* grid, int row, const char* name, const char* text, int minimum,
                                int maximum, int step, int value);
    QPushButton* addToggle(QLayout* layout, const char* name, const char* text);
    QCheckBox* addCheckBox(const char* name, const char* text);

    QPushButton* m_pBtnAnalysis = nullptr;
    QPushButton* m_pBtnPhoto = nullptr;
    QPushButton* m_pBtnXray = nullptr;
    SSliderBlock m_opacity;
    SSliderBlock m_xrayOpacity;
    SSliderBlock m_brightness;
    SSliderBlock m_contrast;
    QGridLayout* m_pSliderGrid = nullptr;
    QSpacerItem* m_pXrayOpacitySpacer = nullptr;
    QCheckBox* m_pChkFusion = nullptr;
    QCheckBox* m_pChkSharpen = nullptr;
    QCheckBox* m_pChkMaxSharpen = nullptr;
    QCheckBox* m_pChkInverse = nullptr;
    QCheckBox* m_pChkFilm = nullptr;
};
