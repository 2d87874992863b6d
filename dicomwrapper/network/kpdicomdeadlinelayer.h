#pragma once
// KpDICOMDeadlineLayer: the transport layer of the client's associations. Its
// connections end every read and write at a deadline the client sets for one
// whole exchange (negotiation, a response, the release), so a peer that
// trickles or stalls holds an exchange no longer than its time-out in all;
// the toolkit's own time-outs bound each read alone.
//
// They also vet what the peer sends before the toolkit parses it: the toolkit
// reads a command or data set straight from the association, recursing once
// per nested sequence, and has no bound of its own. So every P-DATA PDU is
// held back until the command or data set it carries is complete (at most
// kMaxMessageBytes), then scanned for nesting (KpDICOMBounds) in the
// transfer syntax of its presentation context; a message that fails is never
// handed on, and every later read of the association fails.

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmnet/dcmlayer.h>

#include <chrono>
#include <memory>
#include <string>

class KpDICOMDeadlineLayer : public DcmTransportLayer
{
public:
    // What one command or data set from a peer may take; no response the
    // client asks for comes near it.
    static constexpr size_t kMaxMessageBytes = size_t(64) << 20;

    KpDICOMDeadlineLayer();
    ~KpDICOMDeadlineLayer() override;

    DcmTransportConnection* createConnection(DcmNativeSocketType openSocket, OFBool useSecureLayer) override;

    // The exchange starting now ends after that many seconds; counts afresh
    // what it received.
    void start(unsigned int seconds);
    // No deadline: each read and write is bounded by the socket's time-outs.
    void clear();
    // Whether anything arrived since start().
    bool received() const;
    // Whether a read or write ended at the deadline since start().
    bool expired() const;

    // The transfer syntax the data sets of an accepted presentation context
    // come in; unknown ones are guessed from their first element.
    void setTransferSyntax(unsigned char presentationContextID, E_TransferSyntax xfer);
    // Why the association's input was refused; empty while it was not.
    std::string refusal() const;

    struct SState;

private:
    std::shared_ptr<SState> m_state;
};
