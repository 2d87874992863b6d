/*
 * Runs a DCMTK storage provider that replies with a status the test chose. start() finds a port,
 * sets up a CPeer, runs its listen() on m_thread and probes the port until it connects. The
 * request handlers set stored, which ends the listener after that association and lets wait()
 * join. m_peer has to stay alive until that join, since the thread runs inside it.
 */
#include "cdicomstatuspeer.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dstorscp.h>
#include <dcmtk/ofstd/ofstd.h>

#include <QTcpServer>
#include <QTcpSocket>

class CDicomStatusPeer::CPeer : public DcmStorageSCP
{
public:
    Uint16 status = 0;
    int delayMs = 0;

protected:
    Uint16 checkAndProcessSTORERequest(const T_DIMSE_C_StoreRQ&, DcmFileFormat&) override
    {
        // The response goes out after this returns, so sleeping here delays it. The return value
        // becomes its DIMSE status.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        stored = true;
        return status;
    }
    // The echo gets the same status.
    OFCondition handleECHORequest(T_DIMSE_C_EchoRQ& request, const T_ASC_PresentationContextID presID) override
    {
        T_DIMSE_Message response {};
        response.CommandField = DIMSE_C_ECHO_RSP;
        T_DIMSE_C_EchoRSP& echo = response.msg.CEchoRSP;
        echo.MessageIDBeingRespondedTo = request.MessageID;
        OFStandard::strlcpy(echo.AffectedSOPClassUID, request.AffectedSOPClassUID, sizeof(echo.AffectedSOPClassUID));
        // Marks the optional SOP class UID filled in above as present in the response.
        echo.opts = O_ECHO_AFFECTEDSOPCLASSUID;
        echo.DataSetType = DIMSE_DATASET_NULL;
        echo.DimseStatus = status;
        stored = true;
        return sendDIMSEMessage(presID, &response, nullptr);
    }
    // Connections without a request (the readiness probe) do not end the listener.
    OFBool stopAfterCurrentAssociation() override { return stored; }

private:
    bool stored = false;
    OFBool stopAfterConnectionTimeout() override { return OFTrue; }
};

CDicomStatusPeer::CDicomStatusPeer() = default;

CDicomStatusPeer::~CDicomStatusPeer()
{
    wait();
}

bool CDicomStatusPeer::start(quint16 status, const char* sopClass, int delayMs)
{
    // The provider needs a port number up front, so a throwaway server gets a free one from the
    // system and closes before the peer binds it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return false;
    m_port = probe.serverPort();
    probe.close();

    m_peer.reset(new CPeer());
    m_peer->status = status;
    m_peer->delayMs = delayMs;
    m_peer->setPort(m_port);
    m_peer->setAETitle("STATUSPEER");
    // Non-blocking, so a client that never comes ends the listener after 10 s.
    m_peer->setConnectionBlockingMode(DUL_NOBLOCK);
    m_peer->setConnectionTimeout(10);
    OFList<OFString> syntaxes;
    syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
    syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
    if (m_peer->addPresentationContext(sopClass, syntaxes).bad())
        return false;
    m_thread = std::thread([this] { m_peer->listen(); });
    // Ready once the port takes connections.
    for (int i = 0; i < 100; ++i) {
        // Gives up after 100 tries of at most 150 ms, about 15 s. abort() drops the connection
        // before any association request, so stored stays false.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(100)) {
            socket.abort();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void CDicomStatusPeer::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
