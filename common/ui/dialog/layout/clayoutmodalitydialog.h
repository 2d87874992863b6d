#pragma once
// Asks which kind of image a view window of a layout shows: none, the clinic
// logo, or one modality of the X-ray, 3D photo, photo or extra groups.

#include "cuifxdialogbase.h"

#include <QStringList>

class QComboBox;

class CLayoutModalityDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EGroup { eNone = 0, eLogo = 1, eXray = 2, e3DPhoto = 3, ePhoto = 4, eExtra = 5 };

    explicit CLayoutModalityDialog(QWidget* parent = nullptr);

    // "None", "Clinic Logo", or the combo box's current code.
    QString getModality() const;

    static const QStringList& xrayModalities();
    static const QStringList& photo3DModalities();
    static const QStringList& photoModalities();
    static const QStringList& extraModalities();

public slots:
    void slotRadioNone();
    void slotRadioLogo();
    void slotRadioXray();
    void slotRadio3DPhoto();
    void slotRadioPhoto();
    void slotRadioExtra();

private:
    void offer(int group, const QStringList& codes);

    int m_nGroup = eNone;
    QComboBox* m_pCombo = nullptr;
};
