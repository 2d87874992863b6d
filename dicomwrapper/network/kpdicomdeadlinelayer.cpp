#include "kpdicomdeadlinelayer.h"

#include "kpdicombounds.h"

#include <dcmtk/dcmnet/dcmtrans.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <poll.h>

struct KpDICOMDeadlineLayer::SState
{
    bool bounded = false;
    std::chrono::steady_clock::time_point deadline;
    bool received = false;
    bool expired = false;
    std::array<E_TransferSyntax, 256> syntaxes{};
    std::string refusal;
};

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<Uint8>;

constexpr Uint8 kPData = 0x04;
// No PDU the client accepts is longer (its receive limit is 128 KiB at most);
// a longer one is not read into memory.
constexpr Uint32 kMaxPduBody = 1u << 20;

Uint32 get32(const Uint8* at)
{
    return Uint32(at[0]) << 24 | Uint32(at[1]) << 16 | Uint32(at[2]) << 8 | at[3];
}

// A TCP connection whose waits end at the layer's deadline, and which hands
// the toolkit only vetted messages. Connections share the layer's state, so
// one outliving the layer still works.
class CDeadlineConnection : public DcmTCPConnection
{
public:
    CDeadlineConnection(DcmNativeSocketType socket, std::shared_ptr<KpDICOMDeadlineLayer::SState> state)
        : DcmTCPConnection(socket), m_state(std::move(state))
    {
    }

    ssize_t read(void* buffer, size_t count) override
    {
        if (!m_state->refusal.empty()) {
            errno = EPROTO;
            return -1;
        }
        if (m_at == m_ready.size() && !m_ended && m_passing > 0) {
            // The body of a PDU other than P-DATA, as it comes.
            if (!wait(POLLIN, -1)) {
                errno = ETIMEDOUT;
                return -1;
            }
            const ssize_t got = DcmTCPConnection::read(buffer, size_t(std::min<Uint64>(count, m_passing)));
            if (got > 0) {
                m_state->received = true;
                m_passing -= Uint64(got);
            }
            return got;
        }
        if (m_at == m_ready.size() && !m_ended) {
            m_ready.clear();
            m_at = 0;
            pull();
        }
        if (m_at < m_ready.size()) {
            const size_t got = std::min(count, m_ready.size() - m_at);
            std::memcpy(buffer, m_ready.data() + m_at, got);
            m_at += got;
            return ssize_t(got);
        }
        if (!m_state->refusal.empty()) {
            errno = EPROTO;
            return -1;
        }
        // What ended the input, told once the bytes before it are read.
        m_ended = false;
        errno = m_endErrno;
        return m_endResult;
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
        if (m_at < m_ready.size() || m_ended || !m_state->refusal.empty())
            return OFTrue;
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

    // Exactly `count` bytes onto `into`; false at the end of the input, which
    // is then kept to be told.
    bool readExactly(Bytes& into, size_t count)
    {
        const size_t start = into.size();
        into.resize(start + count);
        size_t done = 0;
        while (done < count) {
            ssize_t got = -1;
            if (!wait(POLLIN, -1))
                errno = ETIMEDOUT;
            else
                got = DcmTCPConnection::read(into.data() + start + done, count - done);
            if (got <= 0) {
                into.resize(start + done);
                m_ended = true;
                m_endResult = got < 0 ? -1 : 0;
                m_endErrno = errno;
                return false;
            }
            m_state->received = true;
            done += size_t(got);
        }
        return true;
    }

    void refuse(const std::string& why)
    {
        m_state->refusal = why;
        m_held.clear();
        m_command.clear();
        m_dataset.clear();
    }

    // Scans a complete (or, where the input ended, the part of a) message.
    bool vet(Bytes& message, E_TransferSyntax xfer)
    {
        std::string why;
        const bool passed = message.empty()
                            || KpDICOMBounds::checkReceivedNesting(message.data(), message.size(), xfer, &why) == 0;
        message.clear();
        if (!passed)
            refuse("The peer sent a message that is not read: " + why + ".");
        return passed;
    }

    bool vetOpenMessages()
    {
        return vet(m_command, EXS_LittleEndianImplicit) && vet(m_dataset, m_state->syntaxes[m_datasetContext]);
    }

    // Takes the fragments of one P-DATA PDU; false when it refused.
    bool take(const Bytes& pdu)
    {
        size_t at = 6;
        while (at + 6 <= pdu.size()) {
            const Uint32 length = get32(&pdu[at]);
            if (length < 2 || length > pdu.size() - at - 4)
                return true; // the toolkit refuses the PDU itself
            const Uint8 context = pdu[at + 4];
            const Uint8 control = pdu[at + 5];
            const Uint8* value = &pdu[at + 6];
            Bytes& message = (control & 0x01) ? m_command : m_dataset;
            if (message.size() + (length - 2) > KpDICOMDeadlineLayer::kMaxMessageBytes) {
                refuse("The peer sent a message of more than " + std::to_string(KpDICOMDeadlineLayer::kMaxMessageBytes)
                       + " bytes.");
                return false;
            }
            message.insert(message.end(), value, value + (length - 2));
            if (!(control & 0x01))
                m_datasetContext = context;
            if ((control & 0x02)
                && !vet(message, (control & 0x01) ? EXS_LittleEndianImplicit : m_state->syntaxes[context]))
                return false;
            at += 4 + length;
        }
        return true;
    }

    // Reads PDUs until no message is left open, then hands them on; where the
    // input ends first, what came is handed on as far as it passes the scan.
    void pull()
    {
        for (;;) {
            Bytes pdu;
            bool whole = readExactly(pdu, 6);
            if (whole) {
                const Uint32 length = get32(&pdu[2]);
                if (pdu[0] == kPData && length > kMaxPduBody) {
                    refuse("The peer sent a PDU of " + std::to_string(length) + " bytes.");
                    return;
                }
                // Other PDUs are handed on as they come, the toolkit bounds them.
                if (pdu[0] != kPData)
                    m_passing = length;
                else
                    whole = readExactly(pdu, length);
            }
            const bool data = whole && pdu[0] == kPData;
            if ((data && !take(pdu)) || (!data && !vetOpenMessages()))
                return;
            m_held.insert(m_held.end(), pdu.begin(), pdu.end());
            if (!whole || (m_command.empty() && m_dataset.empty())) {
                m_ready.swap(m_held);
                m_held.clear();
                return;
            }
        }
    }

    std::shared_ptr<KpDICOMDeadlineLayer::SState> m_state;
    Bytes m_ready;      // vetted, handed on from m_at
    size_t m_at = 0;
    Bytes m_held;       // PDUs of messages not yet complete
    Bytes m_command;    // the open command's fragments
    Bytes m_dataset;    // the open data set's fragments
    Uint8 m_datasetContext = 0;
    Uint64 m_passing = 0; // bytes left of a PDU handed on as it comes
    bool m_ended = false; // the input ended (m_endResult, m_endErrno) after m_ready
    ssize_t m_endResult = 0;
    int m_endErrno = 0;
};

} // namespace

KpDICOMDeadlineLayer::KpDICOMDeadlineLayer() : m_state(std::make_shared<SState>())
{
    m_state->syntaxes.fill(EXS_Unknown);
}

KpDICOMDeadlineLayer::~KpDICOMDeadlineLayer() = default;

DcmTransportConnection* KpDICOMDeadlineLayer::createConnection(DcmNativeSocketType openSocket, OFBool)
{
    // A new association: nothing known of its contexts, nothing refused.
    m_state->syntaxes.fill(EXS_Unknown);
    m_state->refusal.clear();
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

void KpDICOMDeadlineLayer::setTransferSyntax(unsigned char presentationContextID, E_TransferSyntax xfer)
{
    m_state->syntaxes[presentationContextID] = xfer;
}

std::string KpDICOMDeadlineLayer::refusal() const
{
    return m_state->refusal;
}
