#include "kpdicomdeadlinelayer.h"

#include <dcmtk/dcmnet/dcmtrans.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <poll.h>

struct KpDICOMDeadlineLayer::SState
{
    bool bounded = false;
    std::chrono::steady_clock::time_point deadline;
    bool received = false;
    bool expired = false;
};

namespace {

using Clock = std::chrono::steady_clock;

// A TCP connection whose waits end at the layer's deadline. Connections share
// the layer's state, so one outliving the layer still works.
class CDeadlineConnection : public DcmTCPConnection
{
public:
    CDeadlineConnection(DcmNativeSocketType socket, std::shared_ptr<KpDICOMDeadlineLayer::SState> state)
        : DcmTCPConnection(socket), m_state(std::move(state))
    {
    }

    ssize_t read(void* buffer, size_t count) override
    {
        if (!wait(POLLIN, -1)) {
            errno = ETIMEDOUT;
            return -1;
        }
        const ssize_t got = DcmTCPConnection::read(buffer, count);
        if (got > 0)
            m_state->received = true;
        return got;
    }

    ssize_t write(void* buffer, size_t count) override
    {
        if (!wait(POLLOUT, -1)) {
            errno = ETIMEDOUT;
            return -1;
        }
        return DcmTCPConnection::write(buffer, count);
    }

    // The toolkit's own wait: a time-out below 0 does not wait, as its select does.
    OFBool networkDataAvailable(int timeout) override
    {
        return wait(POLLIN, timeout <= 0 ? 0 : std::min(timeout, INT_MAX / 1000) * 1000);
    }

private:
    // Waits for the socket within `ms` (-1: no limit of its own) and the deadline.
    bool wait(short events, int ms)
    {
        for (;;) {
            int limit = ms;
            bool deadlineFirst = false;
            if (m_state->bounded) {
                // Rounded up: the wait ends at the deadline, not just before it.
                const auto left = m_state->deadline - Clock::now();
                const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(left).count();
                const int bounded = leftMs > 0 ? int(std::min<long long>(leftMs, INT_MAX)) : 0;
                deadlineFirst = limit < 0 || bounded <= limit;
                limit = deadlineFirst ? bounded : limit;
            }
            pollfd poller{getSocket(), events, 0};
            const int ready = ::poll(&poller, 1, limit);
            if (ready > 0)
                return true;
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0 && deadlineFirst)
                m_state->expired = true;
            return false;
        }
    }

    std::shared_ptr<KpDICOMDeadlineLayer::SState> m_state;
};

} // namespace

KpDICOMDeadlineLayer::KpDICOMDeadlineLayer() : m_state(std::make_shared<SState>()) {}

KpDICOMDeadlineLayer::~KpDICOMDeadlineLayer() = default;

DcmTransportConnection* KpDICOMDeadlineLayer::createConnection(DcmNativeSocketType openSocket, OFBool)
{
    // The client speaks plain TCP; the toolkit takes any own layer for a secure one.
    return new CDeadlineConnection(openSocket, m_state);
}

void KpDICOMDeadlineLayer::start(unsigned int seconds)
{
    m_state->bounded = true;
    m_state->deadline = Clock::now() + std::chrono::seconds(seconds);
    m_state->received = false;
    m_state->expired = false;
}

void KpDICOMDeadlineLayer::clear()
{
    m_state->bounded = false;
}

bool KpDICOMDeadlineLayer::received() const
{
    return m_state->received;
}

bool KpDICOMDeadlineLayer::expired() const
{
    return m_state->expired;
}
