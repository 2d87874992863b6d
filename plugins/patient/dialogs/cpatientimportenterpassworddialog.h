#pragma once
// Asks for the password of a protected patient export package. OK hands the
// typed password to the import, which closes this dialog only when the
// password opened the package; a wrong one leaves it open for another try.

#include "cuifxdialogbase.h"

class QAbstractButton;
class QDialogButtonBox;
class QLineEdit;

namespace kalvora {

class CPatientImportEnterPasswordDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CPatientImportEnterPasswordDialog(QWidget* parent = nullptr);

    void setFileName(const QString& fileName);

signals:
    void signalPasswordEntered(QString password);

public slots:
    void slotPasswordEnteredCorrect();
    void slotClickedButtonBox(QAbstractButton* pButton);

private:
    QLineEdit* m_pEdtFileName = nullptr;
    QLineEdit* m_pEdtPassword = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};

} // namespace kalvora
