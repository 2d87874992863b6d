/*
 * Lets a second click release a button that Qt would keep checked in an exclusive group, using
 * m_bWasChecked to remember the earlier click.
 */
#include "cuifxtoolbuttonaction.h"

CUIFXToolButtonAction::CUIFXToolButtonAction(int nItemId, const QIcon& icon, const QString& text, QObject* parent)
    : QAction(icon, text, parent)
    , m_nItemId(nItemId)
{
    m_bWasChecked = isChecked();
    connect(this, &QAction::triggered, this, &CUIFXToolButtonAction::slotTriggered);
    connect(this, &QAction::changed, this, &CUIFXToolButtonAction::slotChanged);
}

void CUIFXToolButtonAction::slotTriggered(bool bChecked)
{
    if (!isCheckable())
        return;
    if (m_bWasChecked && bChecked) {
        // An exclusive group kept it checked: the second click releases it.
        setChecked(false);
        m_bWasChecked = false;
    } else {
        m_bWasChecked = bChecked;
    }
}

// Clears the memory when code or another group member unchecks the button. Otherwise the next
// click would uncheck it again at once.
void CUIFXToolButtonAction::slotChanged()
{
    if (isCheckable() && !isChecked())
        m_bWasChecked = false;
}
