#pragma once
// Window-wide key sequences of a widget without auto-repeat; each activation
// is reported with its key sequence.

#include <QKeySequence>
#include <QList>
#include <QObject>

class QShortcut;
class QWidget;

namespace kalvora {

class CShortcut : public QObject
{
    Q_OBJECT
public:
    // Esc, Space, Enter, Return, Ctrl+Enter, Ctrl+Return, Z, Ctrl+Z, Ctrl+Y, Delete.
    static QList<QKeySequence> defaultSequences();

    explicit CShortcut(QWidget* owner, const QList<QKeySequence>& sequences = defaultSequences());

    QList<QKeySequence> sequences() const;

signals:
    void signalShotcutActivated(const QKeySequence& sequence);

private:
    QList<QShortcut*> m_shortcuts;
};

} // namespace kalvora
