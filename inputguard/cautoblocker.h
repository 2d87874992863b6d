#pragma once
// Scoped block request: ends the request it holds when it goes.

#include "inputguard_global.h"

#include <QObject>
#include <QString>

namespace Inputguard {

class INPUTGUARD_EXPORT CAutoBlocker : public QObject
{
    Q_OBJECT
public:
    CAutoBlocker();
    CAutoBlocker(int msec, const QString& reason);
    ~CAutoBlocker() override;

    // Opens a request and holds it instead of the one held before, which
    // then runs until its own time-out.
    void begin(int msec, const QString& reason = QString());
    void end();
    int blockNumber() const { return m_blockNumber; }

private:
    int m_blockNumber = 0;
};

} // namespace Inputguard
