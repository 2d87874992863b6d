#pragma once
// The description image of the landmark being traced, 240 × 240.

#include "cuifxcontrolpanelitem.h"

class QLabel;
class QPixmap;

class CControlitemLandmarkGuide : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemLandmarkGuide(QWidget* parent = nullptr);

    // Shows the landmark's description image; an unknown landmark or one
    // without an image keeps the picture shown.
    void showGuide(const QString& modality, const QString& landmarkName);
    void setGuidePixmap(const QPixmap& pixmap);

private:
    QLabel* m_pLabel = nullptr;
};

// A description image as a pixmap on the label (scaled, aspect kept); a null
// byte array changes nothing, bytes that do not decode blank the label.
void showDescriptionImage(QLabel* label, const QByteArray& bytes);
void setScaledGuidePixmap(QLabel* label, const QPixmap& pixmap);
