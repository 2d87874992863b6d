/*
 * Creates one QShortcut per key sequence and funnels their activations into a single signal that
 * says which sequence fired. The owner is the parent of this object and of the shortcuts, so all
 * go with it.
 */
#include "cshortcut.h"

#include <QShortcut>
#include <QWidget>

namespace kalvora {

QList<QKeySequence> CShortcut::defaultSequences()
{
    // Qt tells the keypad's Enter from the main Return key, so both are listed, with and without
    // Ctrl.
    return {QKeySequence(Qt::Key_Escape),           QKeySequence(Qt::Key_Space),
            QKeySequence(Qt::Key_Enter),            QKeySequence(Qt::Key_Return),
            QKeySequence(Qt::CTRL + Qt::Key_Enter), QKeySequence(Qt::CTRL + Qt::Key_Return),
            QKeySequence(Qt::Key_Z),                QKeySequence(Qt::CTRL + Qt::Key_Z),
            QKeySequence(Qt::CTRL + Qt::Key_Y),     QKeySequence(Qt::Key_Delete)};
}

CShortcut::CShortcut(QWidget* owner, const QList<QKeySequence>& sequences)
    : QObject(owner)
{
    // A sequence given twice makes Qt emit activatedAmbiguously instead of activated, and then
    // nothing is reported for it.
    for (const QKeySequence& sequence : sequences) {
        auto* shortcut = new QShortcut(sequence, owner);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        // The sequence is captured by value because the loop's reference ends with the
        // constructor.
        connect(shortcut, &QShortcut::activated, this, [this, sequence]() { emit signalShotcutActivated(sequence); });
        m_shortcuts.append(shortcut);
    }
}

QList<QKeySequence> CShortcut::sequences() const
{
    QList<QKeySequence> out;
    for (const QShortcut* shortcut : m_shortcuts)
        out.append(shortcut->key());
    return out;
}

} // namespace kalvora
