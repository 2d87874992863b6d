/*
 * Plays a scripted DICOM printer for one association, so that a print client can be run against
 * known answers. start() finds a free local port, prepares the nested peer, opens the port and
 * hands the accept loop to a background thread. There each request is noted and answered by one
 * switch, and the accessors copy the notes under the mutex the peer writes them with. Call wait()
 * before reading the notes when the whole conversation is needed, since until then the thread may
 * still be adding to them.
 */
#include "cdicomprintpeer.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/scp.h>
#include <dcmtk/ofstd/ofstd.h>

#include <QTcpServer>

#include <cstring>

namespace {

const char* const kFilmSessionClass = "1.2.840.10008.5.1.1.1";
const char* const kFilmBoxClass = "1.2.840.10008.5.1.1.2";
const char* const kImageBoxClass = "1.2.840.10008.5.1.1.4";

// Cuts a longer UID at DIC_UI_LEN characters and always ends it with a null, so `field` must hold
// DIC_UI_LEN + 1 bytes.
void copyUID(char* field, const char* uid)
{
    OFStandard::strlcpy(field, uid, DIC_UI_LEN + 1);
}

} // namespace

class CDicomPrintPeer::CPeer : public DcmSCP
{
public:
    // Both answers are set before the thread starts and not written afterwards, so the handler
    // reads them without the lock.
    OFString printerStatus;
    Uint16 actionStatus = 0;
    // Guards the two lists below; mutable so that a const peer can be locked too.
    mutable std::mutex mutex;
    QStringList requests;
    QStringList filmBoxTags;

protected:
    // Each case fills `response`, and the shared end sends it. DataSetType and `answerSet` must
    // agree: a case that announces a data set has to point `answerSet` at `answer`, the others
    // leave it null.
    OFCondition handleIncomingCommand(T_DIMSE_Message* message, const DcmPresentationContextInfo& info) override
    {
        const T_ASC_PresentationContextID id = info.presentationContextID;
        T_DIMSE_Message response {};
        DcmDataset* received = nullptr;
        DcmDataset answer;
        DcmDataset* answerSet = nullptr;
        T_ASC_PresentationContextID datasetID = 0;
        switch (message->CommandField) {
        case DIMSE_N_GET_RQ: {
            record(QStringLiteral("N-GET"));
            response.CommandField = DIMSE_N_GET_RSP;
            T_DIMSE_N_GetRSP& rsp = response.msg.NGetRSP;
            rsp.MessageIDBeingRespondedTo = message->msg.NGetRQ.MessageID;
            rsp.DimseStatus = STATUS_Success;
            rsp.DataSetType = DIMSE_DATASET_PRESENT;
            answer.putAndInsertString(DCM_PrinterStatus, printerStatus.c_str());
            answer.putAndInsertString(DCM_PrinterStatusInfo, "NORMAL");
            answer.putAndInsertString(DCM_PrinterName, "SCRIPTED");
            answerSet = &answer;
            break;
        }
        case DIMSE_N_CREATE_RQ: {
            const T_DIMSE_N_CreateRQ& rq = message->msg.NCreateRQ;
            record(QStringLiteral("N-CREATE ") + QLatin1String(rq.AffectedSOPClassUID));
            // The data set follows the command on the same connection, so it has to be read before
            // the next command can be.
            if (rq.DataSetType == DIMSE_DATASET_PRESENT)
                receiveDIMSEDataset(&datasetID, &received);
            response.CommandField = DIMSE_N_CREATE_RSP;
            T_DIMSE_N_CreateRSP& rsp = response.msg.NCreateRSP;
            rsp.MessageIDBeingRespondedTo = rq.MessageID;
            rsp.DimseStatus = STATUS_Success;
            copyUID(rsp.AffectedSOPClassUID, rq.AffectedSOPClassUID);
            rsp.opts = O_NCREATE_AFFECTEDSOPCLASSUID | O_NCREATE_AFFECTEDSOPINSTANCEUID;
            rsp.DataSetType = DIMSE_DATASET_NULL;
            if (std::strcmp(rq.AffectedSOPClassUID, kFilmBoxClass) == 0) {
                // The mutex is not recursive: record() has released it by now, and calling
                // record() inside this block would deadlock.
                std::lock_guard<std::mutex> lock(mutex);
                // The list describes the latest film box alone; one created without attributes
                // leaves it empty.
                filmBoxTags.clear();
                for (unsigned long i = 0; received && i < received->card(); ++i)
                    filmBoxTags << QString::fromLatin1(received->getElement(i)->getTag().toString().c_str());
                copyUID(rsp.AffectedSOPInstanceUID, "1.2.826.0.1.3680043.9.7433.77.2");
                DcmItem* item = nullptr;
                // Creates the sequence with one item, so the client is told of a single image box
                // whatever layout it asked for.
                answer.findOrCreateSequenceItem(DCM_ReferencedImageBoxSequence, item);
                item->putAndInsertString(DCM_ReferencedSOPClassUID, kImageBoxClass);
                item->putAndInsertString(DCM_ReferencedSOPInstanceUID, "1.2.826.0.1.3680043.9.7433.77.3");
                rsp.DataSetType = DIMSE_DATASET_PRESENT;
                answerSet = &answer;
            } else {
                copyUID(rsp.AffectedSOPInstanceUID, "1.2.826.0.1.3680043.9.7433.77.1");
            }
            break;
        }
        case DIMSE_N_SET_RQ: {
            record(QStringLiteral("N-SET"));
            // Read to take it off the connection; its content is not kept.
            receiveDIMSEDataset(&datasetID, &received);
            response.CommandField = DIMSE_N_SET_RSP;
            response.msg.NSetRSP.MessageIDBeingRespondedTo = message->msg.NSetRQ.MessageID;
            response.msg.NSetRSP.DimseStatus = STATUS_Success;
            response.msg.NSetRSP.DataSetType = DIMSE_DATASET_NULL;
            break;
        }
        case DIMSE_N_ACTION_RQ: {
            record(QStringLiteral("N-ACTION"));
            response.CommandField = DIMSE_N_ACTION_RSP;
            response.msg.NActionRSP.MessageIDBeingRespondedTo = message->msg.NActionRQ.MessageID;
            // Sent as given to start(): 0 reports success, another value lets the print action
            // fail or warn while the other requests still succeed.
            response.msg.NActionRSP.DimseStatus = actionStatus;
            response.msg.NActionRSP.DataSetType = DIMSE_DATASET_NULL;
            break;
        }
        case DIMSE_N_DELETE_RQ: {
            record(QStringLiteral("N-DELETE ") + QLatin1String(message->msg.NDeleteRQ.RequestedSOPClassUID));
            response.CommandField = DIMSE_N_DELETE_RSP;
            response.msg.NDeleteRSP.MessageIDBeingRespondedTo = message->msg.NDeleteRQ.MessageID;
            response.msg.NDeleteRSP.DimseStatus = STATUS_Success;
            response.msg.NDeleteRSP.DataSetType = DIMSE_DATASET_NULL;
            break;
        }
        default:
            // `received` is still null here, so leaving early leaks nothing.
            return DcmSCP::handleIncomingCommand(message, info);
        }
        delete received;
        return sendDIMSEMessage(id, &response, answerSet);
    }
    // Ends the accept loop after one client, which is what lets wait() return.
    OFBool stopAfterCurrentAssociation() override { return OFTrue; }
    // Ends the loop as well when no client connects within the timeout set in start().
    OFBool stopAfterConnectionTimeout() override { return OFTrue; }

private:
    void record(const QString& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        requests << line;
    }
};

CDicomPrintPeer::CDicomPrintPeer() = default;

CDicomPrintPeer::~CDicomPrintPeer()
{
    // A std::thread destroyed while joinable terminates the program, and the thread still uses
    // m_peer.
    wait();
}

bool CDicomPrintPeer::start(const QString& printerStatus, quint16 actionStatus)
{
    // Listening without a port number makes the system choose a free one; it is closed again so
    // that the peer can bind it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return false;
    m_port = probe.serverPort();
    probe.close();

    m_peer.reset(new CPeer());
    m_peer->printerStatus = printerStatus.toLatin1().constData();
    m_peer->actionStatus = actionStatus;
    m_peer->setPort(m_port);
    m_peer->setAETitle("PRINTPEER");
    // The connection timeout takes effect in non-blocking mode; a blocking accept would keep
    // wait() hanging without a client.
    m_peer->setConnectionBlockingMode(DUL_NOBLOCK);
    m_peer->setConnectionTimeout(10);
    OFList<OFString> syntaxes;
    syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
    syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
    if (m_peer->addPresentationContext(UID_BasicGrayscalePrintManagementMetaSOPClass, syntaxes).bad())
        return false;
    // Listening before start() returns, so a client right after it finds the port open.
    if (m_peer->openListenPort().bad())
        return false;
    m_thread = std::thread([this] { m_peer->acceptAssociations(); });
    return true;
}

void CDicomPrintPeer::wait()
{
    // False before start() and after a first join, so repeated calls return at once.
    if (m_thread.joinable())
        m_thread.join();
}

QStringList CDicomPrintPeer::filmBoxTags() const
{
    if (!m_peer)
        return {};
    std::lock_guard<std::mutex> lock(m_peer->mutex);
    return m_peer->filmBoxTags;
}

QStringList CDicomPrintPeer::requests() const
{
    if (!m_peer)
        return {};
    std::lock_guard<std::mutex> lock(m_peer->mutex);
    return m_peer->requests;
}
