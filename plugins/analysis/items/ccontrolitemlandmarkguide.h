#pragma once
// The description image of the landmark being traced, 240 × 240.

#include "cuifxcontrolpanelitem.h"

class QByteArray;
class QLabel;
class QPixmap;
class QString;

class CControlitemLandmarkGuide : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemLandmarkGuide(QWidget* parent = nullptr);

    // Shows the landmark's description image, or says that it has none; an
    // unknown landmark keeps what is shown.
    void showGuide(const QString& modality, const QString& landmarkName);
    void setGuidePixmap(const QPixmap& pixmap);

private:
    QLabel* m_pLabel = nullptr;
};

// A description image as a pixmap on the label (scaled, aspect kept); a null
// byte array changes nothing, bytes that do not decode blank the label.
void showDescriptionImage(QLabel* label, const QByteArray& bytes);
// The same, telling in the label that `shownName` has no picture when the
// bytes are empty or do not decode.
void showDescriptionImage(QLabel* label, const QByteArray& bytes, const QString& shownName);
void setScaledGuidePixmap(QLabel* label, const QPixmap& pixmap);
