#pragma once
// Control-panel item showing the guide picture of the landmark being marked.

#include "cuifxcontrolpanelitem.h"
#include "sphotolandmark.h"

class QLabel;

class CControlitemPhotoGuide : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    // The map is the dialog's; the item only reads it (and adds empty lists).
    CControlitemPhotoGuide(kalvora::PhotoLandmarkMap* landmarks, QWidget* parent = nullptr);

    // Shows the guide picture of the first landmark of the modality named
    // exactly so; a picture that does not load keeps the one shown.
    void showGuide(const QString& modality, const QString& landmarkName);

    QLabel* guideLabel() const { return m_pLblGuide; }

private:
    kalvora::PhotoLandmarkMap* m_pLandmarks = nullptr;
    QLabel* m_pLblGuide = nullptr;
};
