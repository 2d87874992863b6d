#pragma once
// The last question before the current patient is deleted: shows its chart
// number and name and asks for the clinic's security code or only for a yes.
// Deletes nothing itself.

#include "cuifxdialogbase.h"

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class CPatientDeleteDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CPatientDeleteDialog(QWidget* parent = nullptr);
    ~CPatientDeleteDialog() override;

    void setSecurityCodeRequired(bool required);

    QLineEdit* chartNoField() const { return m_pEdtChartNo; }
    QLineEdit* nameField() const { return m_pEdtPatientName; }
    QLineEdit* codeField() const { return m_pEdtSecurityCode; }
    QLabel* promptLabel() const { return m_pLblText; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

private slots:
    void slotClickedButtonBox(QAbstractButton* pButton);

private:
    QLineEdit* m_pEdtChartNo = nullptr;
    QLineEdit* m_pEdtPatientName = nullptr;
    QLabel* m_pLblText = nullptr;
    QLineEdit* m_pEdtSecurityCode = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    bool m_bSecurityCodeRequired = true;
};
