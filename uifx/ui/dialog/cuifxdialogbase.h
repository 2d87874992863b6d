#pragma once
// Base of every dialog: window decorations, the owner's log component, the
// translated standard buttons and closing with a clicked button's role.

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;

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
    // The frame of message-like dialogs, laid out on the dialog: "WdgDialogCenter"
    // in the first row of the dialog's grid, holding a 48-pixel icon
    // ("LblMessageBoxAlertIcon") beside a word-wrapped, 350-pixel text
    // ("LblMessageBoxText"). The text goes into textColumn when one is given.
    struct SIconTextFrame
    {
        QGridLayout* grid = nullptr;
        QWidget* center = nullptr;
        QLabel* icon = nullptr;
        QLabel* text = nullptr;
    };
    SIconTextFrame buildIconTextFrame(QVBoxLayout* textColumn = nullptr);
    // The centred, 46-pixel "buttonBox" with OK and Cancel; the caller places it.
    QDialogButtonBox* buildButtonBox();

    const char* m_pOwner = "CommonModule";
};
