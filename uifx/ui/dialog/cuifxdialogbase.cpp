#include "cuifxdialogbase.h"

#include "translation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>

CUIFXDialogBase::CUIFXDialogBase(QWidget* parent)
    : QDialog(parent)
{
    Qt::WindowFlags flags = windowFlags();
    flags &= ~(Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint);
    flags |= Qt::CustomizeWindowHint;
    setWindowFlags(flags);
}

void CUIFXDialogBase::setOwner(const char* component)
{
    m_pOwner = component;
}

void CUIFXDialogBase::translateButtonBox(QDialogButtonBox* box)
{
    if (!box)
        return;
    struct SButtonText {
        QDialogButtonBox::StandardButton button;
        const char* text;
    };
    static const SButtonText texts[] = {
        {QDialogButtonBox::Ok, "OK"},       {QDialogButtonBox::Save, "Save"},
        {QDialogButtonBox::Open, "Open"},   {QDialogButtonBox::Yes, "Yes"},
        {QDialogButtonBox::No, "No"},       {QDialogButtonBox::Abort, "Abort"},
        {QDialogButtonBox::Retry, "Retry"}, {QDialogButtonBox::Ignore, "Ignore"},
        {QDialogButtonBox::Close, "Close"}, {QDialogButtonBox::Cancel, "Cancel"},
        {QDialogButtonBox::Apply, "Apply"}, {QDialogButtonBox::Reset, "Reset"},
    };
    for (const SButtonText& entry : texts) {
        if (QPushButton* button = box->button(entry.button))
            button->setText(kalvora::translate("messages", entry.text));
    }
}

void CUIFXDialogBase::slotClickedButtonBox(QDialogButtonBox* box, QAbstractButton* button)
{
    if (!box || !button)
        return;
    done(static_cast<int>(box->buttonRole(button)));
}
