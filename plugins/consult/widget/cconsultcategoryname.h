#pragma once
// Asks for the name of a consultation category ("Add" or "Modify").

#include "cuifxdialogbase.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class CConsultCategoryName : public CUIFXDialogBase
{
    Q_OBJECT
public:
    static constexpr int kModifyForm = 1;

    CConsultCategoryName(int nForm, QWidget* parent = nullptr);

    void setName(const QString& name);
    // The text without white space at either end.
    QString getName() const;

    QLineEdit* nameEdit() const { return m_pEdit; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

private:
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
