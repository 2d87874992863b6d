#pragma once
// The one modal message box of the system, and the functions that show it.

#include "cuifxdialogbase.h"

#include <QDialogButtonBox>
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QWidget;

class CUIFXMessageDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CUIFXMessageDialog(QWidget* parent = nullptr);

    // 1 information, 2 and 3 warning, 4 question; any other value: no icon.
    void setIconType(int type);
    void addButtons(const QList<QPair<QString, QDialogButtonBox::ButtonRole>>& buttons);

    // The text as it is (a name, a chart number, a file name from the server
    // shows literally).
    void setText(const QString& text);
    // The program's own markup (a link, a line in colour); each outside value
    // in it went through escapedText.
    void setMarkup(const QString& markup);
    QLabel* textLabel() const { return m_pLblText; }
    QLabel* iconLabel() const { return m_pLblIcon; }
    QCheckBox* checkBox() const { return m_pChkBox; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void slotClickedButtonBox(QAbstractButton* pButton);

private:
    // A close button in the window's title or a shown button that rejects.
    bool offersClosing() const;

    QWidget* m_pWdgCenter = nullptr;
    QLabel* m_pLblIcon = nullptr;
    QLabel* m_pLblText = nullptr;
    QCheckBox* m_pChkBox = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};

namespace kalvora {

typedef QList<QPair<QString, QDialogButtonBox::ButtonRole>> MessageButtons;

// A box's text that is the program's own markup, every outside value in it
// escaped (escapedText). Any other text a box is given is shown as plain text.
struct SBoxMarkup
{
    QString markup;
};

int showMessageBox(const QString& title, const QString& text, int iconType, QWidget* parent = nullptr,
                   bool okVisible = true, bool cancelVisible = false, bool openExternalLinks = false);
void showTimedMessageBox(const QString& title, const QString& text, int iconType, QWidget* parent,
                         float milliseconds);
int showMessageBoxEx(const QString& title, const QString& text, int iconType, const MessageButtons& buttons,
                     QWidget* parent = nullptr, bool withCloseButton = false);
int showMessageBoxWithCheckBox(const QString& title, const QString& text, const QString& checkBoxText,
                               int iconType, bool* boxState, QWidget* parent = nullptr, bool okVisible = true,
                               bool cancelVisible = false, bool openExternalLinks = false);
int showMessageBoxEx(const QString& title, const SBoxMarkup& text, int iconType, const MessageButtons& buttons,
                     QWidget* parent = nullptr, bool withCloseButton = false);
int showMessageBoxWithCheckBox(const QString& title, const SBoxMarkup& text, const QString& checkBoxText,
                               int iconType, bool* boxState, QWidget* parent = nullptr, bool okVisible = true,
                               bool cancelVisible = false, bool openExternalLinks = false);

// True when this workstation's copy of what the user edited is to replace the
// one another workstation stored since this copy was read. `question` names
// what was stored elsewhere; `keepButton` keeps the other copy.
bool askReplaceOtherWorkstation(QWidget* parent, const QString& question, const QString& keepButton);

} // namespace kalvora
