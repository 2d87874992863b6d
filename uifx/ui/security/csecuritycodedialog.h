#pragma once
// Asks for the clinic's security code and has the server check it; accepted
// only after the server accepted the code.

#include "cuifxdialogbase.h"

class QAbstractButton;
class QDialogButtonBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class CSecurityCodeDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CSecurityCodeDialog(QWidget* parent = nullptr);

    QLineEdit* codeField() const { return m_pEdtSecurityCode; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

private slots:
    void slotClickedButtonBox(QAbstractButton* pButton);

private:
    QGridLayout* m_pGridLayout = nullptr;
    QWidget* m_pWdgDialogCenter = nullptr;
    QLabel* m_pLblIcon = nullptr;
    QLabel* m_pLblText = nullptr;
    QLineEdit* m_pEdtSecurityCode = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
