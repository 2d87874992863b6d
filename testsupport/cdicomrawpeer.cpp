/*
 * Answers one DICOM association on loopback with PDUs built by hand, so that a client can be given
 * replies that are wrong, late or incomplete. start() opens the listener and launches serve(),
 * which accepts one client, takes its association request, gathers one DIMSE message and then
 * answers as m_answer says. CConnection does the socket reads and writes, while the free functions
 * build and parse the PDUs. Upper layer lengths are big endian but command and data set elements
 * little endian, so the two families of helpers can't be swapped. m_stop and a deadline bound the
 * waits for the client.
 */
#include "cdicomrawpeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const char kApplicationContext[] = "1.2.840.10008.3.1.1.1";
const char kImplementationClass[] = "1.2.826.0.1.3680043.9.7433.1";
// Nothing of one association takes longer than this.
constexpr int kAssociationMs = 60000;

// High byte first, as the upper layer wants its lengths: 0x1234 becomes 12 34.
void put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void put32(Bytes& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

unsigned get16(const unsigned char* at) { return unsigned(at[0]) << 8 | at[1]; }
unsigned long get32(const unsigned char* at) { return (unsigned long)get16(at) << 16 | get16(at + 2); }

// An upper layer item is its type, a reserved zero, a 16-bit length and the body. The length
// leaves out those 4 header bytes, and a body has to stay below 64 KiB to fit it.
void putItem(Bytes& out, unsigned char type, const Bytes& body)
{
    out.push_back(type);
    out.push_back(0);
    put16(out, unsigned(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

Bytes text(const std::string& value) { return Bytes(value.begin(), value.end()); }

// Command set elements, implicit VR little endian.
void putElement(Bytes& out, unsigned element, const Bytes& value)
{
    // Group 0000, then the element number low byte first: 0x0100 goes out as 00 00 00 01.
    const unsigned char head[] = {0, 0, static_cast<unsigned char>(element), static_cast<unsigned char>(element >> 8)};
    out.insert(out.end(), head, head + 4);
    const unsigned long length = value.size();
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(length >> shift));
    out.insert(out.end(), value.begin(), value.end());
}

Bytes us(unsigned value) { return Bytes{static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)}; }

// DICOM values have an even length, so an odd UID gets a trailing NUL: 17 characters become 18
// bytes.
Bytes uid(std::string value)
{
    if (value.size() % 2)
        value.push_back('\0');
    return text(value);
}

// What a response has to repeat from its request. dataSetType starts as 0x0101, the value for no
// data set, so a command lacking that element doesn't make serve() wait for one.
struct SCommand
{
    unsigned field = 0;
    unsigned messageId = 0;
    unsigned dataSetType = 0x0101;
    std::string sopClass;
    std::string sopInstance;
};

// Walks the elements by tag and length and picks out the few that matter. A value that would run
// past the end stops the walk, and what was read before it is kept.
SCommand parseCommand(const Bytes& data)
{
    SCommand command;
    size_t at = 0;
    while (at + 8 <= data.size()) {
        const unsigned element = unsigned(data[at + 2]) | unsigned(data[at + 3]) << 8;
        const unsigned long length = (unsigned long)data[at + 4] | (unsigned long)data[at + 5] << 8
                                     | (unsigned long)data[at + 6] << 16 | (unsigned long)data[at + 7] << 24;
        at += 8;
        if (at + length > data.size())
            break;
        const unsigned char* value = data.data() + at;
        const unsigned number = length >= 2 ? unsigned(value[0]) | unsigned(value[1]) << 8 : 0;
        std::string string(reinterpret_cast<const char*>(value), length);
        // Going through c_str() cuts the value at its first NUL, which removes the padding of an
        // odd-length UID.
        string = string.c_str();
        switch (element) {
        case 0x0002: command.sopClass = string; break;
        case 0x0100: command.field = number; break;
        case 0x0110: command.messageId = number; break;
        case 0x0800: command.dataSetType = number; break;
        // 0x1000 is the affected and 0x1001 the requested SOP instance. Whichever the request
        // names goes back as the affected instance of the response.
        case 0x1000: command.sopInstance = string; break;
        case 0x1001: command.sopInstance = string; break;
        default: break;
        }
        at += length;
    }
    return command;
}

Bytes responsePdu(unsigned char contextId, unsigned field, unsigned respondedTo, const SCommand& request,
                  bool withDataSet = false)
{
    // The elements are assembled first because the group length in element 0000 counts the bytes
    // that follow it.
    Bytes elements;
    putElement(elements, 0x0002, uid(request.sopClass));
    putElement(elements, 0x0100, us(field));
    putElement(elements, 0x0120, us(respondedTo));
    putElement(elements, 0x0800, us(withDataSet ? 0x0000 : 0x0101));
    putElement(elements, 0x0900, us(0));
    if (!request.sopInstance.empty())
        putElement(elements, 0x1000, uid(request.sopInstance));
    Bytes command;
    const unsigned long length = elements.size();
    putElement(command, 0x0000, Bytes{static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                      static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)});
    command.insert(command.end(), elements.begin(), elements.end());

    Bytes pdu{0x04, 0};
    // The inner length covers the context id and the control byte as well as the command, the
    // outer one also the 4 bytes of the inner length: a command of 100 bytes gives 106 and 102.
    put32(pdu, command.size() + 6);
    put32(pdu, command.size() + 2);
    pdu.push_back(contextId);
    pdu.push_back(0x03); // command, last fragment
    pdu.insert(pdu.end(), command.begin(), command.end());
    return pdu;
}

// A data set in P-DATA PDUs of 8 KiB fragments.
Bytes dataSetPdus(unsigned char contextId, const Bytes& data)
{
    Bytes pdus;
    const size_t fragment = 8192;
    // 20000 bytes go out as fragments of 8192, 8192 and 3616. The end is found by position, so a
    // size that is an exact multiple still has its last fragment marked; empty data gives no PDU
    // at all.
    for (size_t at = 0; at < data.size(); at += fragment) {
        const size_t size = std::min(fragment, data.size() - at);
        pdus.push_back(0x04);
        pdus.push_back(0);
        put32(pdus, size + 6);
        put32(pdus, size + 2);
        pdus.push_back(contextId);
        pdus.push_back(at + size == data.size() ? 0x02 : 0x00); // data set, last fragment or not
        pdus.insert(pdus.end(), data.begin() + long(at), data.begin() + long(at + size));
    }
    return pdus;
}

// Referenced Image Sequences of undefined length inside each other, one item
// each, and a Printer Status, implicit VR little endian.
Bytes nestedDataSet(int depth)
{
    // open starts a sequence (0008,1140) and an item, both of undefined length; close ends the
    // item and then the sequence. Each level costs 32 bytes, so depth 1000 gives 32000 bytes plus
    // 14 of Printer Status.
    const Bytes open{0x08, 0x00, 0x40, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes close{0xFE, 0xFF, 0x0D, 0xE0, 0, 0, 0, 0, 0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0};
    Bytes data;
    for (int i = 0; i < depth; ++i)
        data.insert(data.end(), open.begin(), open.end());
    for (int i = 0; i < depth; ++i)
        data.insert(data.end(), close.begin(), close.end());
    // Printer Status NORMAL, for an N-GET of the printer.
    const Bytes status{0x10, 0x21, 0x10, 0x00, 0x06, 0x00, 0x00, 0x00, 'N', 'O', 'R', 'M', 'A', 'L'};
    data.insert(data.end(), status.begin(), status.end());
    return data;
}

// One private element (0009,1000) of that many MiB of zeros, implicit VR little endian.
Bytes largeDataSet(int mebibytes)
{
    // Shifting by 20 multiplies by 1 MiB: 3 gives 3145728, written low byte first as 00 00 30 00.
    // The length field has 32 bits, so the amount has to stay below 4096.
    const unsigned long length = (unsigned long)mebibytes << 20;
    Bytes data{0x09, 0x00, 0x00, 0x10};
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<unsigned char>(length >> shift));
    data.resize(data.size() + length, 0);
    return data;
}

// Owns the accepted socket and closes it on destruction. It holds the stop flag by reference, so
// it must not outlive the peer; serve() keeps it as a local for that reason.
class CConnection
{
public:
    explicit CConnection(int fd, const std::atomic<bool>& stop) : m_fd(fd), m_stop(stop)
    {
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAssociationMs);
    }
    ~CConnection() { ::close(m_fd); }

    // Exactly `size` bytes, or false when the client went away.
    bool read(unsigned char* into, size_t size)
    {
        // recv() may deliver less than asked for, so the loop goes on until the count is complete.
        // Waiting in readable() first keeps a silent client from blocking the thread past the stop
        // flag or the deadline.
        while (size > 0) {
            if (!readable())
                return false;
            const ssize_t got = ::recv(m_fd, into, size, 0);
            if (got <= 0)
                return false;
            into += got;
            size -= size_t(got);
        }
        return true;
    }
    bool readPdu(unsigned char& type, Bytes& body)
    {
        // The header is the type, a reserved byte and a 32-bit length that doesn't count these 6
        // bytes. A PDU without a body succeeds with no further read.
        unsigned char head[6];
        if (!read(head, 6))
            return false;
        type = head[0];
        body.resize(get32(head + 2));
        return body.empty() || read(body.data(), body.size());
    }
    bool write(const unsigned char* data, size_t size)
    {
        while (size > 0) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
            // SIGPIPE could end the whole test process.
            const ssize_t put = ::send(m_fd, data, size, MSG_NOSIGNAL);
            if (put <= 0)
                return false;
            data += put;
            size -= size_t(put);
        }
        return true;
    }
    bool write(const Bytes& data) { return write(data.data(), data.size()); }
    // Whether the client is still there after `ms` (it sends nothing meanwhile).
    bool stillThereAfter(int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Polls in steps of 50 ms so that a stop is noticed early. Both a closed connection and
        // incoming bytes count as the client being done, so true needs the full pause to pass in
        // silence.
        while (!m_stop && std::chrono::steady_clock::now() < until) {
            pollfd poller{m_fd, POLLIN, 0};
            if (::poll(&poller, 1, 50) > 0) {
                unsigned char byte = 0;
                if (::recv(m_fd, &byte, 1, MSG_PEEK) <= 0)
                    return false;
                // The client's abort or release: it is done with the answer.
                return false;
            }
        }
        return !m_stop && std::chrono::steady_clock::now() < m_deadline;
    }

private:
    bool readable()
    {
        while (!m_stop && std::chrono::steady_clock::now() < m_deadline) {
            pollfd poller{m_fd, POLLIN, 0};
            const int ready = ::poll(&poller, 1, 50);
            if (ready > 0)
                return true;
            if (ready < 0)
                return false;
        }
        return false;
    }

    int m_fd = -1;
    const std::atomic<bool>& m_stop;
    std::chrono::steady_clock::time_point m_deadline;
};

// The A-ASSOCIATE-AC for that request: every context accepted with its first syntax.
Bytes acceptance(const Bytes& request)
{
    Bytes body;
    // The fixed part takes 68 bytes: version, a reserved field, the two 16-byte AE titles copied
    // from the request, and 32 filler bytes. The items of the request start at that same offset.
    put16(body, 1);
    put16(body, 0);
    body.insert(body.end(), request.begin() + 4, request.begin() + 36);
    body.insert(body.end(), 32, ' ');
    putItem(body, 0x10, text(kApplicationContext));
    size_t at = 68;
    while (at + 4 <= request.size()) {
        const unsigned char type = request[at];
        const size_t length = get16(&request[at + 2]);
        const size_t start = at + 4;
        if (start + length > request.size())
            break;
        if (type == 0x20 && length >= 4) {
            // The client matches the answer by the repeated context id; the zero in the third byte
            // means accepted.
            Bytes context{request[start], 0, 0, 0};
            size_t sub = start + 4;
            while (sub + 4 <= start + length) {
                const size_t subLength = get16(&request[sub + 2]);
                // Item 0x40 is a transfer syntax. The data set answers are written in implicit VR
                // little endian, so for those the client has to propose that syntax first.
                if (request[sub] == 0x40) {
                    putItem(context, 0x40, Bytes(request.begin() + long(sub) + 4, request.begin() + long(sub + 4 + subLength)));
                    break;
                }
                sub += 4 + subLength;
            }
            putItem(body, 0x21, context);
        }
        at = start + length;
    }
    Bytes user;
    Bytes maximum;
    put32(maximum, 16384);
    putItem(user, 0x51, maximum);
    putItem(user, 0x52, text(kImplementationClass));
    putItem(body, 0x50, user);
    Bytes pdu{0x02, 0};
    put32(pdu, body.size());
    pdu.insert(pdu.end(), body.begin(), body.end());
    return pdu;
}

// Sends the first 6 bytes, then one byte after each pause while the client stays.
void trickle(CConnection& connection, const Bytes& bytes, int pauseMs, std::atomic<int>& pauses)
{
    // These 6 bytes are the PDU header, so the client already knows how much should follow. A
    // 10-byte release reply then leaves 4 single bytes and up to 4 counted pauses.
    if (!connection.write(bytes.data(), std::min<size_t>(6, bytes.size())))
        return;
    for (size_t at = 6; at < bytes.size(); ++at) {
        if (!connection.stillThereAfter(pauseMs))
            return;
        ++pauses;
        if (!connection.write(&bytes[at], 1))
            return;
    }
}

} // namespace

CDicomRawPeer::~CDicomRawPeer()
{
    // The flag has to be set before the join: the thread's polls look at it, and without it the
    // join could last until a deadline passes.
    m_stop = true;
    wait();
}

bool CDicomRawPeer::start(EAnswer answer, int trickleMs, int amount)
{
    // Stored before the thread exists, so serve() can read them without a lock.
    m_answer = answer;
    m_trickleMs = trickleMs;
    m_amount = amount;
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // The port in the zeroed address is 0, so the kernel picks a free one and getsockname() reads
    // it back. From listen() on a client can connect, even before the thread reaches accept().
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_listener, 1) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
    return true;
}

void CDicomRawPeer::wait()
{
    // The thread polls the listener, so that is closed only after the join. A second call finds
    // nothing left to join or close.
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}

void CDicomRawPeer::serve()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAssociationMs);
    int fd = -1;
    while (fd < 0 && !m_stop && std::chrono::steady_clock::now() < until) {
        pollfd poller{m_listener, POLLIN, 0};
        if (::poll(&poller, 1, 50) > 0)
            fd = ::accept(m_listener, nullptr, nullptr);
    }
    if (fd < 0)
        return;
    CConnection connection(fd, m_stop);
    unsigned char type = 0;
    Bytes body;
    // Type 0x01 is the A-ASSOCIATE-RQ. acceptance() reads its 68 fixed bytes without checking
    // again.
    if (!connection.readPdu(type, body) || type != 0x01 || body.size() < 68)
        return;
    if (m_answer == EAnswer::TrickleAcceptance) {
        trickle(connection, acceptance(body), m_trickleMs, m_pauses);
        return;
    }
    if (!connection.write(acceptance(body)))
        return;

    // The request: its command, then its data set when it has one.
    Bytes command;
    bool commandDone = false;
    bool dataDone = false;
    unsigned char contextId = 0;
    SCommand request;
    // A message can span several PDUs and one PDU can hold several fragments, hence the two loops.
    while (!(commandDone && dataDone)) {
        if (!connection.readPdu(type, body) || type != 0x04)
            return;
        size_t at = 0;
        while (at + 6 <= body.size()) {
            const unsigned long length = get32(&body[at]);
            // The length counts the context id and the control byte, so less than 2 is malformed.
            // The second test keeps the ranges copied below inside body.
            if (length < 2 || at + 4 + length > body.size())
                return;
            contextId = body[at + 4];
            const unsigned char control = body[at + 5];
            // Bit 0x01 marks a command fragment, bit 0x02 the last one of its kind. The bytes of
            // the data set are dropped; only its end matters.
            if (control & 0x01) {
                command.insert(command.end(), body.begin() + long(at) + 6, body.begin() + long(at + 4 + length));
                if (control & 0x02) {
                    commandDone = true;
                    request = parseCommand(command);
                    dataDone = request.dataSetType == 0x0101;
                }
            } else if (control & 0x02) {
                dataDone = true;
            }
            at += 4 + length;
        }
    }

    // The top bit turns a request type into its response: C-ECHO 0x0030 becomes 0x8030, N-CREATE
    // 0x0140 becomes 0x8140.
    const unsigned rightField = request.field | 0x8000;
    switch (m_answer) {
    case EAnswer::TrickleAcceptance:
        break;
    case EAnswer::TrickleRelease:
        if (connection.write(responsePdu(contextId, rightField, request.messageId, request))
            && connection.readPdu(type, body) && type == 0x05)
            trickle(connection, Bytes{0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0}, m_trickleMs, m_pauses);
        break;
    case EAnswer::Right:
    case EAnswer::EchoResponse:
    case EAnswer::CreateResponse:
    case EAnswer::OtherMessageId: {
        const unsigned field = m_answer == EAnswer::EchoResponse     ? 0x8030u
                               : m_answer == EAnswer::CreateResponse ? 0x8140u
                                                                     : rightField;
        // Request id 3 is answered as 10, which a client that compares ids sees as a mismatch.
        const unsigned respondedTo = m_answer == EAnswer::OtherMessageId ? request.messageId + 7 : request.messageId;
        if (!connection.write(responsePdu(contextId, field, respondedTo, request)))
            return;
        // The client releases (A-RELEASE-RP) or aborts.
        if (connection.readPdu(type, body) && type == 0x05) {
            const Bytes reply{0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0};
            connection.write(reply);
        }
        break;
    }
    case EAnswer::NestedDataSet:
    case EAnswer::LargeDataSet: {
        const Bytes data = m_answer == EAnswer::NestedDataSet ? nestedDataSet(m_amount) : largeDataSet(m_amount);
        // The command has to announce the data set, or the client would not expect the fragments
        // that follow on the same context.
        if (!connection.write(responsePdu(contextId, rightField, request.messageId, request, true))
            || !connection.write(dataSetPdus(contextId, data)))
            return;
        if (connection.readPdu(type, body) && type == 0x05) {
            const Bytes reply{0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0};
            connection.write(reply);
        }
        break;
    }
    case EAnswer::Trickle:
        trickle(connection, responsePdu(contextId, rightField, request.messageId, request), m_trickleMs, m_pauses);
        break;
    case EAnswer::HalfSent: {
        const Bytes answer = responsePdu(contextId, rightField, request.messageId, request);
        const size_t half = answer.size() / 2;
        if (!connection.write(answer.data(), half))
            return;
        // The PDU header promised the full length, so the client is left waiting. The count goes
        // up once per pause until the client reacts, the peer is stopped or the deadline is
        // reached.
        while (connection.stillThereAfter(m_trickleMs))
            ++m_pauses;
        break;
    }
    }
}

