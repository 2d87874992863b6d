/*
 * Gives dialogs their common window flags, an icon-and-text frame, a button row and a way to close
 * with a button's role. A derived dialog builds the frame, places the button box in the returned
 * grid and connects the buttons itself, since nothing here does. Button texts change only when
 * translateButtonBox is called.
 */
#include "cuifxdialogbase.h"

#include "translation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CUIFXDialogBase::CUIFXDialogBase(QWidget* parent)
    : QDialog(parent)
{
    Qt::WindowFlags flags = windowFlags();
    flags &= ~(Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint);
    // Without CustomizeWindowHint Qt would add its default dialog hints again and undo the removal
    // above.
    flags |= Qt::CustomizeWindowHint;
    setWindowFlags(flags);
}

void CUIFXDialogBase::setOwner(const char* component)
{
    // Only the pointer is kept, so the string must live as long as the dialog uses it, as a
    // literal does.
    m_pOwner = component;
}

void CUIFXDialogBase::translateButtonBox(QDialogButtonBox* box)
{
    if (!box)
        return;
    struct SButtonText {
        QDialogButtonBox::StandardButton button {};
        const char* text = nullptr;
    };
    // The table holds the source texts, and msg runs on every call, so calling again after a
    // language change sets new texts. Standard buttons not listed, such as Help, keep Qt's own
    // text.
    static const SButtonText texts[] = {
        {QDialogButtonBox::Ok, QT_TRANSLATE_NOOP("messages", "OK")},
        {QDialogButtonBox::Save, QT_TRANSLATE_NOOP("messages", "Save")},
        {QDialogButtonBox::Open, QT_TRANSLATE_NOOP("messages", "Open")},
        {QDialogButtonBox::Yes, QT_TRANSLATE_NOOP("messages", "Yes")},
        {QDialogButtonBox::No, QT_TRANSLATE_NOOP("messages", "No")},
        {QDialogButtonBox::Abort, QT_TRANSLATE_NOOP("messages", "Abort")},
        {QDialogButtonBox::Retry, QT_TRANSLATE_NOOP("messages", "Retry")},
        {QDialogButtonBox::Ignore, QT_TRANSLATE_NOOP("messages", "Ignore")},
        {QDialogButtonBox::Close, QT_TRANSLATE_NOOP("messages", "Close")},
        {QDialogButtonBox::Cancel, QT_TRANSLATE_NOOP("messages", "Cancel")},
        {QDialogButtonBox::Apply, QT_TRANSLATE_NOOP("messages", "Apply")},
        {QDialogButtonBox::Reset, QT_TRANSLATE_NOOP("messages", "Reset")},
    };
    for (const SButtonText& entry : texts) {
        if (QPushButton* button = box->button(entry.button))
            button->setText(kalvora::msg(entry.text));
    }
}

void CUIFXDialogBase::slotClickedButtonBox(QDialogButtonBox* box, QAbstractButton* button)
{
    if (!box || !button)
        return;
    // The result is Qt's role number, not Accepted or Rejected: AcceptRole gives 0, RejectRole 1,
    // ActionRole 3, and a button that is not in the box -1.
    done(static_cast<int>(box->buttonRole(button)));
}

CUIFXDialogBase::SIconTextFrame CUIFXDialogBase::buildIconTextFrame(QVBoxLayout* textColumn)
{
    SIconTextFrame frame;
    // This becomes the dialog's own layout. A widget takes only one, so build the frame once per
    // dialog.
    frame.grid = new QGridLayout(this);
    frame.grid->setObjectName(QStringLiteral("gridLayout"));
    frame.grid->setSpacing(0);
    frame.grid->setContentsMargins(6, 6, 6, 0);

    frame.center = new QWidget(this);
    frame.center->setObjectName(QStringLiteral("WdgDialogCenter"));
    frame.center->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    frame.center->setMinimumHeight(90);
    auto* centerLayout = new QGridLayout(frame.center);
    centerLayout->setSpacing(0);
    centerLayout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout(); // the centre's grid takes it over below
    row->setSpacing(20);
    row->setContentsMargins(24, 24, 24, 24);

    frame.icon = new QLabel(frame.center);
    frame.icon->setObjectName(QStringLiteral("LblMessageBoxAlertIcon"));
    frame.icon->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    frame.icon->setFixedSize(48, 48);
    row->addWidget(frame.icon);

    frame.text = new QLabel(frame.center);
    frame.text->setObjectName(QStringLiteral("LblMessageBoxText"));
    // The fixed width makes long text wrap and grow downwards. The row is then 24 + 48 + 20 + 350
    // + 24 = 466 pixels wide.
    frame.text->setFixedWidth(350);
    frame.text->setFrameShape(QFrame::NoFrame);
    frame.text->setLineWidth(1);
    frame.text->setWordWrap(true);
    if (textColumn) {
        textColumn->addWidget(frame.text);
        row->addLayout(textColumn);
    } else {
        row->addWidget(frame.text);
    }
    centerLayout->addLayout(row, 0, 0, 2, 3);
    frame.grid->addWidget(frame.center, 0, 0, 1, 1);
    return frame;
}

QDialogButtonBox* CUIFXDialogBase::buildButtonBox()
{
    auto* box = new QDialogButtonBox(this);
    box->setObjectName(QStringLiteral("buttonBox"));
    box->setFixedHeight(46);
    box->setOrientation(Qt::Horizontal);
    box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->setCenterButtons(true);
    return box;
}
