/*
 * Turns a fixed set of keys into one signal. The constructor makes a QShortcut for each key and
 * connects them all to slotHandleShortCut, which sends on the key sequence of the one that fired.
 */
#include "cshortcut.h"

#include <QShortcut>
#include <QWidget>

namespace kalvora {

CShortcut::CShortcut(QWidget* widget)
    : QObject(widget)
    , m_pWidget(widget)
{
    // Without a widget no shortcut is made, so sequences() stays empty and no key is reported.
    if (!widget)
        return;
    static const int keys[] = {Qt::Key_Escape,
                               Qt::Key_Space,
                               Qt::Key_Enter, // the keypad key
                               Qt::Key_Return,
                               Qt::CTRL | Qt::Key_Enter,
                               Qt::CTRL | Qt::Key_Return,
                               Qt::Key_Z,
                               Qt::CTRL | Qt::Key_Z,
                               Qt::CTRL | Qt::Key_Y,
                               Qt::Key_Delete};
    for (int key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), widget, nullptr, nullptr, Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, &CShortcut::slotHandleShortCut);
        m_shortcuts.append(shortcut);
    }
}

QList<QKeySequence> CShortcut::sequences() const
{
    QList<QKeySequence> keys;
    for (const QShortcut* shortcut : m_shortcuts)
        keys.append(shortcut->key());
    return keys;
}

void CShortcut::slotHandleShortCut()
{
    // sender() is null when the slot is called directly, so only a fired shortcut is passed on.
    if (auto* shortcut = qobject_cast<QShortcut*>(sender()))
        emit signalShotcutActivated(shortcut->key());
}

} // namespace kalvora
