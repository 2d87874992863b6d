/*
 * Builds the modal message box and runs it for the free functions that show one. Each function
 * creates the dialog on the stack, sets text, icon and buttons, fits the size last and blocks in
 * exec() until the box closes. Text goes in as plain text unless the caller wraps it in
 * SBoxMarkup, which selects the rich text path. The results follow from the button roles: OK and
 * Yes end with 1, Cancel, No and the title's close button with 0, an ActionRole button with 3. At
 * application start the file also registers its workstation question with CServerCopyGuard.
 */
#include "cuifxmessagedialog.h"

#include "cwaits.h"
#include "transfer/cservercopyguard.h"
#include "translation.h"
#include "uifxtypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

CUIFXMessageDialog::CUIFXMessageDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    kalvoraInitUifxResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CUIFXMessageDialog"));
    resize(496, 162);

    const SIconTextFrame frame = buildIconTextFrame();
    m_pWdgCenter = frame.center;
    m_pWdgCenter->resize(484, 90);
    m_pLblIcon = frame.icon;
    m_pLblText = frame.text;
    m_pLblText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* checkRow = new QHBoxLayout(); // the dialog's grid takes it over below
    m_pChkBox = new QCheckBox(this);
    m_pChkBox->setObjectName(QStringLiteral("chkBox"));
    m_pChkBox->setFixedWidth(350);
    checkRow->addWidget(m_pChkBox);
    // The check box has row 1 of the grid and the buttons row 4. While the box is hidden, as it is
    // until showWithCheckBox shows it, its row takes no height.
    frame.grid->addLayout(checkRow, 1, 0, 1, 1);

    m_pButtonBox = buildButtonBox();
    frame.grid->addWidget(m_pButtonBox, 4, 0, 1, 1);

    setWindowTitle(kalvora::msg("Dialog"));
    m_pLblText->setText(kalvora::msg("Message text here~~"));
    m_pChkBox->setText(kalvora::msg("CheckBox"));

    // clicked() comes before accepted()/rejected(), so the role decides the result.
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CUIFXMessageDialog::slotClickedButtonBox);

    setMinimumWidth(500);
    m_pChkBox->hide();
}

void CUIFXMessageDialog::setIconType(int type)
{
    switch (type) {
    case 1:
        m_pLblIcon->setPixmap(QPixmap(QStringLiteral(":/images/ic/ic_messageinfo.png")));
        break;
    case 2:
    case 3:
        m_pLblIcon->setPixmap(QPixmap(QStringLiteral(":/images/ic/ic_messagewarning.png")));
        break;
    case 4:
        m_pLblIcon->setPixmap(QPixmap(QStringLiteral(":/images/ic/ic_messagequestion.png")));
        break;
    // Any other value leaves the label alone, which in a new dialog means blank.
    default:
        break;
    }
}

void CUIFXMessageDialog::addButtons(const QList<QPair<QString, QDialogButtonBox::ButtonRole>>& buttons)
{
    for (const auto& entry : buttons)
        m_pButtonBox->addButton(entry.first, entry.second);
    // The standard buttons are hidden, not removed, so they still appear in buttons(), and code
    // that walks the list must check for hidden ones. An empty list hides them too, so a box
    // without a close button needs at least one entry.
    if (QPushButton* ok = m_pButtonBox->button(QDialogButtonBox::Ok))
        ok->hide();
    if (QPushButton* cancel = m_pButtonBox->button(QDialogButtonBox::Cancel))
        cancel->hide();
}

void CUIFXMessageDialog::setText(const QString& text)
{
    // A label's default format guesses whether its text is markup. Fixing the format first shows a
    // name such as "<b>A</b>" with its brackets.
    m_pLblText->setTextFormat(Qt::PlainText);
    m_pLblText->setText(text);
}

void CUIFXMessageDialog::setMarkup(const QString& markup)
{
    m_pLblText->setTextFormat(Qt::RichText);
    m_pLblText->setText(markup);
}

bool CUIFXMessageDialog::offersClosing() const
{
    if (windowFlags().testFlag(Qt::WindowCloseButtonHint))
        return true;
    for (QAbstractButton* button : m_pButtonBox->buttons()) {
        // The hidden check matters because addButtons leaves the hidden Cancel, a RejectRole
        // button, in the list; without it Escape would close a box that must be answered.
        // isHidden() also works before the dialog is shown, when isVisible() is false for every
        // button.
        const QDialogButtonBox::ButtonRole role = m_pButtonBox->buttonRole(button);
        if (!button->isHidden() && (role == QDialogButtonBox::RejectRole || role == QDialogButtonBox::NoRole))
            return true;
    }
    return false;
}

void CUIFXMessageDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the box as its close or reject button would; a box that
    // offers neither must be answered, so the key does nothing there.
    if (event->matches(QKeySequence::Cancel) && !offersClosing()) {
        event->accept();
        return;
    }
    CUIFXDialogBase::keyPressEvent(event);
}

void CUIFXMessageDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    // This ends the dialog with the role number, but for accept, yes, reject and no roles the box
    // then emits accepted() or rejected(), and accept() or reject() overwrites the result. OK thus
    // goes from 0 to 1 and Cancel from 1 to 0, while an ActionRole button sends no second signal
    // and keeps 3.
    CUIFXDialogBase::slotClickedButtonBox(m_pButtonBox, pButton);
}

namespace kalvora {

namespace {

void setStandardButtonVisible(QDialogButtonBox* box, QDialogButtonBox::StandardButton which, bool visible)
{
    if (QPushButton* button = box->button(which))
        button->setVisible(visible);
}

// A box's text: plain, or the caller's own markup.
struct SBoxText
{
    QString text;
    bool markup = false;

    void setOn(CUIFXMessageDialog& dialog) const
    {
        if (markup)
            dialog.setMarkup(text);
        else
            dialog.setText(text);
    }
};

int showEx(const QString& title, const SBoxText& text, int iconType, const MessageButtons& buttons, QWidget* parent,
           bool withCloseButton)
{
    CUIFXMessageDialog dialog(parent);
    // These flags leave out the close button, so offersClosing then depends on the buttons alone.
    // They must be set before exec(), as changing window flags hides a visible window.
    if (!withCloseButton)
        dialog.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    dialog.setWindowTitle(title);
    text.setOn(dialog);
    dialog.setIconType(iconType);
    dialog.addButtons(buttons);
    // The size depends on the wrapped text and the buttons, so this comes after both are set.
    dialog.adjustSize();
    return dialog.exec();
}

int showWithCheckBox(const QString& title, const SBoxText& text, const QString& checkBoxText, int iconType,
                     bool* boxState, QWidget* parent, bool okVisible, bool cancelVisible, bool openExternalLinks)
{
    CUIFXMessageDialog dialog(parent);
    dialog.setWindowTitle(title);
    text.setOn(dialog);
    dialog.setIconType(iconType);
    setStandardButtonVisible(dialog.buttonBox(), QDialogButtonBox::Ok, okVisible);
    setStandardButtonVisible(dialog.buttonBox(), QDialogButtonBox::Cancel, cancelVisible);
    dialog.translateButtonBox(dialog.buttonBox());
    dialog.textLabel()->setOpenExternalLinks(openExternalLinks);
    dialog.checkBox()->setText(checkBoxText);
    dialog.checkBox()->show();
    dialog.adjustSize();
    const int result = dialog.exec();
    // The caller's value changes only when the box ends with 1. After Cancel, Escape or the close
    // button it stays as it was, and a null boxState is allowed.
    if (result == 1 && boxState)
        *boxState = dialog.checkBox()->isChecked();
    return result;
}

} // namespace

int showMessageBox(const QString& title, const QString& text, int iconType, QWidget* parent, bool okVisible,
                   bool cancelVisible, bool openExternalLinks)
{
    CUIFXMessageDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setText(text);
    dialog.setIconType(iconType);
    setStandardButtonVisible(dialog.buttonBox(), QDialogButtonBox::Ok, okVisible);
    setStandardButtonVisible(dialog.buttonBox(), QDialogButtonBox::Cancel, cancelVisible);
    // Hidden buttons are translated too; that does no harm, as hiding does not depend on the text.
    dialog.translateButtonBox(dialog.buttonBox());
    dialog.textLabel()->setOpenExternalLinks(openExternalLinks);
    dialog.adjustSize();
    return dialog.exec();
}

void showTimedMessageBox(const QString& title, const QString& text, int iconType, QWidget* parent,
                         float milliseconds)
{
    CUIFXMessageDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setText(text);
    dialog.setIconType(iconType);
    setStandardButtonVisible(dialog.buttonBox(), QDialogButtonBox::Ok, false);
    setStandardButtonVisible(dialog.buttonBox(), QDialogButtonBox::Cancel, false);
    // The fraction is cut off and a negative time becomes 0: 1500.7 gives 1500, and -5 gives 0.
    const int wait = CWaits::get("TIMEDMESSAGE", qMax(0, static_cast<int>(milliseconds)));
    // The timer is set before exec() because exec() blocks, and it fires inside that event loop.
    // With the dialog as its context it is dropped if the user closes the box first and the dialog
    // is destroyed.
    QTimer::singleShot(wait, &dialog, &QDialog::close);
    dialog.exec();
}

int showMessageBoxEx(const QString& title, const QString& text, int iconType, const MessageButtons& buttons,
                     QWidget* parent, bool withCloseButton)
{
    return showEx(title, {text, false}, iconType, buttons, parent, withCloseButton);
}

int showMessageBoxEx(const QString& title, const SBoxMarkup& text, int iconType, const MessageButtons& buttons,
                     QWidget* parent, bool withCloseButton)
{
    return showEx(title, {text.markup, true}, iconType, buttons, parent, withCloseButton);
}

int showMessageBoxWithCheckBox(const QString& title, const QString& text, const QString& checkBoxText,
                               int iconType, bool* boxState, QWidget* parent, bool okVisible, bool cancelVisible,
                               bool openExternalLinks)
{
    return showWithCheckBox(title, {text, false}, checkBoxText, iconType, boxState, parent, okVisible, cancelVisible,
                            openExternalLinks);
}

int showMessageBoxWithCheckBox(const QString& title, const SBoxMarkup& text, const QString& checkBoxText,
                               int iconType, bool* boxState, QWidget* parent, bool okVisible, bool cancelVisible,
                               bool openExternalLinks)
{
    return showWithCheckBox(title, {text.markup, true}, checkBoxText, iconType, boxState, parent, okVisible,
                            cancelVisible, openExternalLinks);
}

bool askReplaceOtherWorkstation(QWidget* parent, const QString& question, const QString& keepButton)
{
    // Without a parent the box attaches to the modal dialog in front, or else to the active
    // window, so that it opens above what the user is working in. Both may be missing, and then it
    // has no parent.
    if (!parent)
        parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    const MessageButtons buttons {{keepButton, QDialogButtonBox::ActionRole},
                                  {msg("Replace with Mine"), QDialogButtonBox::YesRole}};
    CUIFXMessageDialog dialog(parent);
    dialog.setWindowTitle(msg("WARNING"));
    dialog.setText(question);
    dialog.setIconType(2);
    dialog.addButtons(buttons);
    // The safe answer is the default: Return keeps what the other workstation stored.
    for (QAbstractButton* button : dialog.buttonBox()->buttons()) {
        auto* push = qobject_cast<QPushButton*>(button);
        // The button is found by its label, so keepButton must differ from the text of the other
        // button.
        if (push && push->text() == keepButton) {
            push->setDefault(true);
            push->setFocus();
        }
    }
    dialog.adjustSize();
    // The replace button has YesRole, so it ends with 1. The keep button ends with 3 and closing
    // with 0, and both mean keep.
    return dialog.exec() == 1;
}

} // namespace kalvora

namespace {

// The stores' guard asks with the program's message dialog.
void installWorkstationQuestion()
{
    // Registering a function lets the guard ask the user without depending on this dialog class.
    kalvora::CServerCopyGuard::installAsk(&kalvora::askReplaceOtherWorkstation);
}

} // namespace

// Qt runs this while the application object is constructed, so no other code has to call it.
Q_COREAPP_STARTUP_FUNCTION(installWorkstationQuestion)
