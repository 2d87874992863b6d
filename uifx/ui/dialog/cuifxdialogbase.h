#pragma once
// Base of every dialog: window decorations, the owner's log component, the
// translated standard buttons and closing with a clicked button's role.

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;

class CUIFXDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CUIFXDialogBase(QWidget* parent = nullptr);

    void setOwner(const char* component);
    const char* getOwner() const { return m_pOwner; }

    void translateButtonBox(QDialogButtonBox* box);
    // Ends the dialog with the role of the clicked button.
    void slotClickedButtonBox(QDialogButtonBox* box, QAbstractButton* button);

protected:
    const char* m_pOwner = "CommonModule";
};
