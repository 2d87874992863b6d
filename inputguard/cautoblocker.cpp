/*
 * Forwards to the shared CCoreBlocker, remembering only the latest request's number.
 */
#include "cautoblocker.h"

#include "ccoreblocker.h"

namespace Inputguard {

CAutoBlocker::CAutoBlocker() = default;

CAutoBlocker::CAutoBlocker(int msec, const QString& reason)
{
    begin(msec, reason);
}

CAutoBlocker::~CAutoBlocker()
{
    end();
}

void CAutoBlocker::begin(int msec, const QString& reason)
{
    m_blockNumber = CCoreBlocker::instance().begin(msec, reason);
}

void CAutoBlocker::end()
{
    // 0 means nothing is held, so a repeated end or the destructor after it does nothing.
    if (m_blockNumber > 0) {
        CCoreBlocker::instance().end(m_blockNumber);
        m_blockNumber = 0;
    }
}

} // namespace Inputguard
