#pragma once
// The busy animation over a window while a wait that blocks input lasts: it
// shows once the wait has gone on for longer than a moment (the
// "BUSYINDICATOR" wait, 1000 ms) and goes with stop() or the end of its scope.
// Short waits show only the wait cursor.

#include <QObject>
#include <QPointer>
#include <QTimer>

class CAnimationProgress;
class QWidget;

class CBusyIndicator : public QObject
{
    Q_OBJECT
public:
    explicit CBusyIndicator(QWidget* widget);
    ~CBusyIndicator() override;

    void stop();
    bool isShown() const { return !m_pProgress.isNull(); }

private:
    void show();

    QTimer m_timer;
    QPointer<QWidget> m_pWindow;
    QPointer<CAnimationProgress> m_pProgress; // a child of the window, which may go first
};
