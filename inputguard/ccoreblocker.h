#pragma once
// Process-wide input blocker. Each request is numbered by the timer that ends
// it; while any request is open, user input is swallowed and the wait cursor
// shows. Only a modal window shown after every open request began (a question
// or an error raised during the wait) and its own pop-ups take input, so the
// box can be answered while the rest of the program stays held. Used on the
// GUI thread only.

#include "inputguard_global.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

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
        // The windows shown when the request began: none of them takes input
        // while it is open.
        QVector<QPointer<QObject>> shownWindows;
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
    // Whether input to `target` goes through while blocking: it lies in a
    // modal window (or a window of one) shown after every open request began.
    bool takesInput(QObject* target) const;
    // A window was shown or hidden while blocking: the cursor is the arrow
    // over a box that takes input, else the wait cursor.
    void windowsChanged();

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
    // The pushed override cursor is the arrow, for a box that takes input.
    bool m_arrowForBox = false;
};

} // namespace Inputguard

// Callers that spell the namespace in lower case.
namespace inputguard = Inputguard;
