#pragma once
// The keys the image tools react to, as one signal for the window of a widget.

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
    // Escape, Space, Enter (keypad), Return, Ctrl+Enter, Ctrl+Return, Z,
    // Ctrl+Z, Ctrl+Y, Delete: window-wide, without auto-repeat.
    explicit CShortcut(QWidget* widget);

    QList<QKeySequence> sequences() const;

signals:
    void signalShotcutActivated(QKeySequence keyseq);

private slots:
    void slotHandleShortCut();

private:
    QWidget* m_pWidget = nullptr;
    QList<QShortcut*> m_shortcuts;
};

} // namespace kalvora
