#pragma once
// Process-wide input blocker. Each request is numbered by the timer that ends
// it; while any request is open, user input is swallowed and the wait cursor
// shows. Used on the GUI thread only.

#include "inputguard_global.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <map>

class CUserEventEater;

namespace Inputguard {

class INPUTGUARD_EXPORT CCoreBlocker : public QObject
{
    Q_OBJECT
public:
    struct BLOCKINFO
    {
        qint64 startTime = 0;
        int timeout = 0;
        QString reason;
    };

    static CCoreBlocker& instance();

    // Opens a request; returns its block number, 0 when none was opened.
    int begin(int msec, const QString& reason = QString());
    void end(int blockNumber);
    // Lets input through, keeping the open requests and their timers.
    void pause();
    // Blocks again while requests are open, else lets input through.
    void resume();
    // Whether user input is swallowed now.
    bool isBlocking() const { return !m_userEventEnabled; }

protected:
    CCoreBlocker();
    ~CCoreBlocker() override;

    void disableUserEvent();
    void enableUserEvent();
    void endBlock(int blockNumber, bool byTimer);
    void endBlockTimer(int blockNumber);
    int startBlockTimer(BLOCKINFO& info, int msec);
    bool isUserEventEnabled() const { return m_userEventEnabled; }
    void timerEvent(QTimerEvent* event) override;

private:
    CUserEventEater* m_pEventEater = nullptr;
    std::map<int, BLOCKINFO> m_blocks;
    QElapsedTimer m_clock;
    bool m_userEventEnabled = true;
};

} // namespace Inputguard

// Callers that spell the namespace in lower case.
namespace inputguard = Inputguard;
