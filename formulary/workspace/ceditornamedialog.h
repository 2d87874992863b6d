#pragma once
// Asks for one name; once the user types, OK is usable only while the text
// holds more than blanks. The text comes back as typed: callers trim it.

#include "cuifxdialogbase.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class CEditorNameDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CEditorNameDialog(const QString& title, const QString& labelText, QWidget* parent = nullptr);
    ~CEditorNameDialog() override;

    void setText(const QString& text);
    QString getText() const;

    QLineEdit* lineEdit() const { return m_pEdit; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

private slots:
    void slotTextEdited(const QString& strText);

private:
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
