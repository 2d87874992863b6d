/*
 * Runs DICOM requests as a client on top of the toolkit's DcmSCU. An operation fills the shared
 * syntax lists, calls initialize to negotiate, finds its presentation context, sends through
 * requestDIMSEMessage and ends with finalize, whose argument chooses between release and abort.
 * Responses are matched, judged and read in requestDIMSEMessage alone, which leaves the reason of
 * a failure in m_strLastFailure and a bad status in m_nLastStatus until the next initialize. The
 * client's own deadline layer is started and cleared around the negotiation, each response and the
 * closing.
 */
#include "kpdicomscu.h"

#include "kpdicombounds.h"
#include "kpdicomdeadlinelayer.h"
#include "logsink.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dcmtrans.h>
#include <dcmtk/oflog/logger.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

const char* const kLog = "DICOMWrapper";
const char* const kLogDetail = "DICOMWrapperDetail";
// Used when the caller gives a null or empty title.
const char* const kDefaultAETitle = "KpDICOMSCU";

void detail(const char* text)
{
    Logsink::GetInstance().Log(kLogDetail, Logsink::Info, std::string(text));
}

// Failures are logged at debug level, so a log set to show less than that does not contain them;
// callers still get the result code.
void failure(const std::string& text)
{
    Logsink::GetInstance().Log(kLog, Logsink::Debug, text);
}

// A bounded copy into a DIMSE UID field (64 characters and the terminator).
void copyUID(char* field, const OFString& uid)
{
    // strncpy leaves the field without a terminator when the UID is 64 characters or longer, so
    // the next line sets it.
    std::strncpy(field, uid.c_str(), DIC_UI_LEN);
    field[DIC_UI_LEN] = '\0';
}

// Each request type keeps its id in its own member of the union, so the command field has to
// choose which one is read. A type added to the client needs a case here and in
// respondedMessageID, or its answers will be refused.
int requestMessageID(const T_DIMSE_Message& request)
{
    switch (request.CommandField) {
    case DIMSE_C_ECHO_RQ: return request.msg.CEchoRQ.MessageID;
    case DIMSE_C_STORE_RQ: return request.msg.CStoreRQ.MessageID;
    case DIMSE_N_GET_RQ: return request.msg.NGetRQ.MessageID;
    case DIMSE_N_SET_RQ: return request.msg.NSetRQ.MessageID;
    case DIMSE_N_ACTION_RQ: return request.msg.NActionRQ.MessageID;
    case DIMSE_N_CREATE_RQ: return request.msg.NCreateRQ.MessageID;
    case DIMSE_N_DELETE_RQ: return request.msg.NDeleteRQ.MessageID;
    default: return -1;
    }
}

int respondedMessageID(const T_DIMSE_Message& response)
{
    switch (response.CommandField) {
    case DIMSE_C_ECHO_RSP: return response.msg.CEchoRSP.MessageIDBeingRespondedTo;
    case DIMSE_C_STORE_RSP: return response.msg.CStoreRSP.MessageIDBeingRespondedTo;
    case DIMSE_N_GET_RSP: return response.msg.NGetRSP.MessageIDBeingRespondedTo;
    case DIMSE_N_SET_RSP: return response.msg.NSetRSP.MessageIDBeingRespondedTo;
    case DIMSE_N_ACTION_RSP: return response.msg.NActionRSP.MessageIDBeingRespondedTo;
    case DIMSE_N_CREATE_RSP: return response.msg.NCreateRSP.MessageIDBeingRespondedTo;
    case DIMSE_N_DELETE_RSP: return response.msg.NDeleteRSP.MessageIDBeingRespondedTo;
    // Differs from the -1 of requestMessageID, and real ids are not negative, so two unknown types
    // cannot be mistaken for a matching pair.
    default: return -2;
    }
}

// One row of the table: the range includes both ends. Rows marked storeOnly apply to C-STORE
// responses, where the same codes have a narrower meaning than elsewhere.
struct SStatusMeaning
{
    Uint16 first = 0;
    Uint16 last = 0;
    bool storeOnly = false;
    const char* meaning = nullptr;
};

// Specific statuses before the ranges that hold them.
const SStatusMeaning kStatusMeanings[] = {
    {0xB000, 0xB000, true, "warning: coercion of data elements"},
    {0xB006, 0xB006, true, "warning: elements discarded"},
    {0xB007, 0xB007, true, "warning: data set does not match SOP class"},
    {0xA700, 0xA7FF, true, "refused: out of resources"},
    {0xA900, 0xA9FF, true, "error: data set does not match SOP class"},
    {0xC000, 0xCFFF, true, "error: cannot understand"},
    {0x0001, 0x0001, false, "warning"},
    {0x0107, 0x0107, false, "warning: attribute list error"},
    {0x0116, 0x0116, false, "warning: attribute value out of range"},
    {0x0105, 0x0105, false, "failure: no such attribute"},
    {0x0106, 0x0106, false, "failure: invalid attribute value"},
    {0x0110, 0x0110, false, "failure: processing failure"},
    {0x0111, 0x0111, false, "failure: duplicate SOP instance"},
    {0x0112, 0x0112, false, "failure: no such SOP instance"},
    {0x0117, 0x0117, false, "failure: invalid object instance"},
    {0x0118, 0x0118, false, "failure: no such SOP class"},
    {0x0119, 0x0119, false, "failure: class-instance conflict"},
    {0x0120, 0x0120, false, "failure: missing attribute"},
    {0x0121, 0x0121, false, "failure: missing attribute value"},
    {0x0122, 0x0122, false, "refused: SOP class not supported"},
    {0x0123, 0x0123, false, "failure: no such action"},
    {0x0124, 0x0124, false, "refused: not authorized"},
    {0x0210, 0x0210, false, "failure: duplicate invocation"},
    {0x0211, 0x0211, false, "failure: unrecognized operation"},
    {0x0212, 0x0212, false, "failure: mistyped argument"},
    {0x0213, 0x0213, false, "failure: resource limitation"},
    {0xFE00, 0xFE00, false, "cancelled"},
    {0xFF00, 0xFF01, false, "pending"},
    {0xB000, 0xBFFF, false, "warning"},
    {0xA000, 0xAFFF, false, "refused"},
    {0xC000, 0xCFFF, false, "error"},
};

} // namespace

namespace NSDICOMSCU {

SDICOMFileInfo::~SDICOMFileInfo()
{
    dcmFileFormat.clear();
}

// Makes the limits usable for whole-factor scaling. If either minimum is 0, all four values are
// replaced, given maxima included. Otherwise each maximum must be at least twice its minimum: 1024
// x 1024 with 4096 x 1500 becomes a maximum of 2048 x 2048. An axis enlarged by the smallest whole
// factor that reaches its minimum ends below twice that minimum, so it fits.
void normalizeResolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth, Uint32* maxHeight)
{
    if (*minWidth == 0 || *minHeight == 0) {
        *minWidth = 1024;
        *minHeight = 1024;
        *maxWidth = 8192;
        *maxHeight = 8192;
    } else if (*maxWidth < 2 * *minWidth || *maxHeight < 2 * *minHeight) {
        // Both are set, even when only one was too small.
        *maxWidth = 2 * *minWidth;
        *maxHeight = 2 * *minHeight;
    }
}

} // namespace NSDICOMSCU

// Sets up the transport layer alone; the title, peer options and limits keep their declared
// defaults.
KpDICOMSCU::KpDICOMSCU() : m_pTransportLayer(new KpDICOMDeadlineLayer()) {}

// Copies the options as they are. They are checked by initialize, not here, so a client with a
// wrong port or time-out can be built but will not connect.
KpDICOMSCU::KpDICOMSCU(const char* scuAETitle, const SPeerOption& peer, const SNetworkOption& network,
                       Uint32 minWidth, Uint32 minHeight, Uint32 maxWidth, Uint32 maxHeight)
    : m_strSCUAETitle(kDefaultAETitle)
    , m_sPeerOption(peer)
    , m_sNetworkOption(network)
    , m_nMinWidth(minWidth)
    , m_nMinHeight(minHeight)
    , m_nMaxWidth(maxWidth)
    , m_nMaxHeight(maxHeight)
    , m_pTransportLayer(new KpDICOMDeadlineLayer())
{
    detail("Started to construct KpDICOMSCU.");
    if (scuAETitle && *scuAETitle)
        m_strSCUAETitle = scuAETitle;
    // Works on the members in place, so the limits in use can differ from the arguments;
    // resolution() tells the ones that count.
    NSDICOMSCU::normalizeResolution(&m_nMinWidth, &m_nMinHeight, &m_nMaxWidth, &m_nMaxHeight);
    detail("Finished to construct KpDICOMSCU.");
}

// An association still open is aborted, not released, since -1 stands for failure.
KpDICOMSCU::~KpDICOMSCU()
{
    // The association goes while its transport layer is still there.
    finalize(-1);
}

// The first matching row wins, which is why the table's order matters. 0xB000 on a C-STORE
// response gives the coercion warning; on an N-SET response that row is skipped and the wide
// 0xB000 to 0xBFFF row gives "warning". A status in no row, such as 0x0113, counts as a failure.
std::string KpDICOMSCU::statusMeaning(Uint16 status, Uint16 commandField)
{
    if (status == STATUS_Success)
        return "success";
    const bool store = commandField == DIMSE_C_STORE_RSP;
    for (const SStatusMeaning& row : kStatusMeanings) {
        if (status >= row.first && status <= row.last && (store || !row.storeOnly))
            return row.meaning;
    }
    return "failure";
}

void KpDICOMSCU::resolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth, Uint32* maxHeight) const
{
    *minWidth = m_nMinWidth;
    *minHeight = m_nMinHeight;
    *maxWidth = m_nMaxWidth;
    *maxHeight = m_nMaxHeight;
}

// A text already in the list moves to the end instead of appearing twice: A, B and then A again
// gives B, A. Null and empty texts are ignored.
void KpDICOMSCU::appendUnique(OFList<OFString>& list, const char* text)
{
    if (!text || !*text)
        return;
    // Copied before the removal, so text may point into the very entry that is removed.
    const OFString entry(text);
    list.remove(entry);
    list.push_back(entry);
}

void KpDICOMSCU::appendPresentationContextID(const char* abstractSyntax)
{
    detail("Started to append the presentation context id.");
    appendUnique(m_lstAbstractSyntax, abstractSyntax);
    detail("Finished to append the presentation context id.");
}

void KpDICOMSCU::appendTransferSyntax(const char* transferSyntax)
{
    detail("Started to append the transfer syntax.");
    appendUnique(m_lstTransferSyntax, transferSyntax);
    detail("Finished to append the transfer syntax.");
}

// Checks the options, proposes every abstract syntax with all the transfer syntaxes in the lists,
// and negotiates. Returns 0 with the association open, else -1. The lists must be filled before
// the call; 0 does not promise that a given context was accepted, so callers look theirs up
// afterwards.
int KpDICOMSCU::initialize()
{
    detail("Started to initialize KpDICOMSCU.");
    int result = -1;
    // Cleared before any check, so that after a refused call no status or reason of an earlier
    // operation is left behind.
    m_nLastStatus = 0;
    m_strLastFailure.clear();
    // One association at a time: a second call fails and leaves the open one as it is.
    if (isConnected()) {
        failure("The DCM SCU is connected.");
    } else if (m_sPeerOption.strPeerAETitle.empty() || m_sPeerOption.strPeerHostName.empty()
               || m_sPeerOption.nPeerPort == 0 || m_sNetworkOption.nMaxPDU < 4096 || m_sNetworkOption.nMaxPDU > 131072
               || m_sNetworkOption.nDIMSETimeout == 0 || m_sNetworkOption.nACSETimeout == 0) {
        // Reached for an empty peer title or host, port 0, a time-out of 0, or a PDU size outside
        // 4096 to 131072, both ends being allowed. The line lists all values, as it does not tell
        // which one failed.
        std::ostringstream line;
        line << "Failed to check option for DCM SCU connection."
             << "[m_strSCUAETitle : " << m_strSCUAETitle << "]"
             << "[m_sPeerOption.strPeerAETitle : " << m_sPeerOption.strPeerAETitle << "]"
             << "[m_sPeerOption.strPeerHostName : " << m_sPeerOption.strPeerHostName << "]"
             << "[m_sPeerOption.nPeerPort : " << m_sPeerOption.nPeerPort << "]"
             << "[m_sNetworkOption.nMaxPDU : " << m_sNetworkOption.nMaxPDU << "]"
             << "[m_sNetworkOption.nDIMSETimeout : " << m_sNetworkOption.nDIMSETimeout << "]"
             << "[m_sNetworkOption.nACSETimeout : " << m_sNetworkOption.nACSETimeout << "]";
        failure(line.str());
    } else {
        setAETitle(m_strSCUAETitle.c_str());
        setPeerAETitle(m_sPeerOption.strPeerAETitle.c_str());
        setPeerHostName(m_sPeerOption.strPeerHostName.c_str());
        setPeerPort(m_sPeerOption.nPeerPort);
        // In blocking mode the toolkit would wait without regard to the DIMSE time-out set below.
        setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        setMaxReceivePDULength(m_sNetworkOption.nMaxPDU);
        setDIMSETimeout(m_sNetworkOption.nDIMSETimeout);
        setACSETimeout(m_sNetworkOption.nACSETimeout);
        // The toolkit's time-outs bound one wait each; the transport layer ends
        // every exchange as a whole. The socket's own time-outs still bound each
        // write of a request, which has no deadline of its own.
        const Sint32 socketTimeout = Sint32(std::max(m_sNetworkOption.nDIMSETimeout, m_sNetworkOption.nACSETimeout));
        // These two are globals of the toolkit, shared by all its users in the process, and have
        // to be set before the connection is made. The larger time-out is taken: 30 and 10 seconds
        // give 30.
        dcmSocketReceiveTimeout.set(socketTimeout);
        dcmSocketSendTimeout.set(socketTimeout);
        setConnectionTimeout(Sint32(m_sNetworkOption.nACSETimeout));
        // A client proposes afresh for every association.
        clearPresentationContexts();
        // A context that cannot be added does not stop the loop, so the log names each one that
        // failed, but then no connection is attempted.
        bool proposed = true;
        for (const OFString& abstractSyntax : m_lstAbstractSyntax) {
            const OFCondition condition = addPresentationContext(abstractSyntax, m_lstTransferSyntax);
            if (condition.bad()) {
                logCondition(condition, "KpDICOMSCU::initialize", "DcmSCU::addPresentationContext() failed");
                proposed = false;
            }
        }
        if (proposed) {
            OFCondition condition = initNetwork();
            // The network must exist before a transport layer can be attached to it. Only a plain
            // pointer is handed over; the client stays the owner and must outlive the connection.
            if (condition.good())
                condition = useSecureConnection(m_pTransportLayer.get());
            if (condition.bad()) {
                logCondition(condition, "KpDICOMSCU::initialize", "DcmSCU::initNetwork() failed.");
            } else {
                // The ACSE time-out covers the whole negotiation. It is cleared right after, or
                // the old deadline would end the first request sent later.
                m_pTransportLayer->start(m_sNetworkOption.nACSETimeout);
                condition = negotiateAssociation();
                m_pTransportLayer->clear();
                // This toolkit refuses an association without accepted contexts but keeps it
                // open; the operations then tell the missing context themselves.
                if (condition.good() || (condition == NET_EC_NoAcceptablePresentationContexts && isConnected())) {
                    result = 0;
                    // What the peer sends on each context is scanned in its syntax.
                    for (int id = 1; id < 256; id += 2) {
                        // Presentation context ids are odd numbers from 1 to 255. An id that was
                        // not accepted leaves the transfer syntax empty and is passed over.
                        OFString abstractSyntax;
                        OFString transferSyntax;
                        findPresentationContext(T_ASC_PresentationContextID(id), abstractSyntax, transferSyntax);
                        if (!transferSyntax.empty())
                            m_pTransportLayer->setTransferSyntax(Uint8(id), DcmXfer(transferSyntax.c_str()).getXfer());
                    }
                }
                else
                    logCondition(condition, "KpDICOMSCU::initialize", "DcmSCU::negotiateAssociation() failed.");
            }
        }
    }
    detail("Finished to initialize KpDICOMSCU.");
    return result;
}

// Returns the first context accepted for the abstract syntax, in the order of the transfer syntax
// list, or 0 if there is none. It does not test for compression: it is the list that decides, and
// store() puts the file's own syntax there, compressed or not.
T_ASC_PresentationContextID KpDICOMSCU::findUncompressedPresentationContextID(const char* abstractSyntax)
{
    detail("Started to find the uncompressed presentation context ID.");
    T_ASC_PresentationContextID id = 0;
    if (abstractSyntax) {
        for (const OFString& transferSyntax : m_lstTransferSyntax) {
            id = findPresentationContextID(abstractSyntax, transferSyntax);
            if (id != 0)
                break;
        }
    }
    detail("Finished to find the uncompressed presentation context ID.");
    return id;
}

// Gives each request an id of its own, by which requestDIMSEMessage recognises the answer.
Uint16 KpDICOMSCU::nextMessageID()
{
    return ++m_nMessageID;
}

// Sends one request and waits for its answer. Returns 0 only if the answer came on the same
// context, is of the matching type, carries the request's message id, reports success, and its
// data set, if announced, was read. The caller owns what *responseDataset then points to; it is
// not touched when no data set comes, so it must start as null. After a failure m_strLastFailure
// is not empty.
int KpDICOMSCU::requestDIMSEMessage(T_ASC_PresentationContextID presID, T_DIMSE_Message* request,
                                    DcmDataset* requestDataset, T_DIMSE_Message* response,
                                    DcmDataset** responseDataset, DIMSE_ProgressCallback callback,
                                    void* callbackContext)
{
    Logsink::GetInstance().Log(kLog, Logsink::Info, std::string("Started to request a DIMSE message."));
    int result = -1;
    if (requestDataset)
        logDataset(requestDataset, dcmtk::log4cplus::INFO_LOG_LEVEL);

    // notifySENDProgress passes the toolkit's reports on to this callback. Both members are reset
    // right after the send, since the context usually lives on the caller's stack and must not be
    // used later.
    m_pfnSendProgress = callback;
    m_pSendProgressContext = callbackContext;
    OFCondition condition = sendDIMSEMessage(presID, request, requestDataset);
    m_pfnSendProgress = nullptr;
    m_pSendProgressContext = nullptr;
    if (condition.bad()) {
        logCondition(condition, "KpDICOMSCU::requestDIMSEMessage", "DcmSCU::sendDIMSEMessage() failed.");
    } else {
        T_ASC_PresentationContextID responseID = 0;
        // The DIMSE time-out bounds the whole response, its data set included. A
        // peer that sent nothing at all in it gets one more after a pause; one
        // that began to answer does not, its time is up.
        for (int attempt = 0;; ++attempt) {
            // Started afresh for each attempt, which also resets what received() tells. With a
            // time-out of 30 seconds a silent peer is given up after about 61: 30, the pause of 1,
            // and 30 again.
            m_pTransportLayer->start(m_sNetworkOption.nDIMSETimeout);
            condition = receiveDIMSECommand(&responseID, response, nullptr, nullptr, 0);
            // The request itself is not sent again. The second wait is for a late answer, and it
            // is pointless once the association is gone.
            if (condition.good() || attempt >= 1 || m_pTransportLayer->received() || !isConnected())
                break;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (condition.bad()) {
            logCondition(condition, "KpDICOMSCU::requestDIMSEMessage", "DcmSCU::receiveDIMSECommand() failed.");
        } else if (responseID != presID) {
            // An answer on another context would be encoded in that context's syntax, so it is not
            // taken for this request's.
            std::ostringstream line;
            line << "reqPID and rspPID is not same. - [reqPID : " << int(presID) << "][rspPID : " << int(responseID)
                 << "]";
            failure(line.str());
        } else {
            Uint16 status = 0;
            Uint16 datasetType = 0;
            bool known = true;
            // The status sits in a different member of the union for each type, so it may be read
            // only through the member that fits the command field.
            switch (response->CommandField) {
            case DIMSE_C_ECHO_RSP:
                status = response->msg.CEchoRSP.DimseStatus;
                datasetType = response->msg.CEchoRSP.DataSetType;
                break;
            case DIMSE_C_STORE_RSP:
                status = response->msg.CStoreRSP.DimseStatus;
                datasetType = response->msg.CStoreRSP.DataSetType;
                break;
            case DIMSE_N_GET_RSP:
                status = response->msg.NGetRSP.DimseStatus;
                datasetType = response->msg.NGetRSP.DataSetType;
                break;
            case DIMSE_N_SET_RSP:
                status = response->msg.NSetRSP.DimseStatus;
                datasetType = response->msg.NSetRSP.DataSetType;
                break;
            case DIMSE_N_ACTION_RSP:
                status = response->msg.NActionRSP.DimseStatus;
                datasetType = response->msg.NActionRSP.DataSetType;
                break;
            case DIMSE_N_CREATE_RSP:
                status = response->msg.NCreateRSP.DimseStatus;
                datasetType = response->msg.NCreateRSP.DataSetType;
                break;
            case DIMSE_N_DELETE_RSP:
                status = response->msg.NDeleteRSP.DimseStatus;
                datasetType = response->msg.NDeleteRSP.DataSetType;
                break;
            default:
                known = false;
                break;
            }
            // Only the request's own response, to its own message id, answers it.
            if (!known || response->CommandField != (request->CommandField | 0x8000)) {
                // A response's code is its request's with the top bit set: the echo request 0x0030
                // is answered by 0x8030.
                failure("DIMSE command type is invalid. - [rspMSG.CommandField : "
                        + std::to_string(int(response->CommandField)) + "]");
            } else if (respondedMessageID(*response) != requestMessageID(*request)) {
                // Both functions give a negative value for a type they do not know, and these
                // differ, so this also refuses a type missing from their switches.
                failure("DIMSE response is for another message. - [reqMessageID : "
                        + std::to_string(requestMessageID(*request)) + "][rspMessageID : "
                        + std::to_string(respondedMessageID(*response)) + "]");
            } else if (status != STATUS_Success) {
                // Warnings count as failures too; the status and its meaning go
                // into the log and the operation's result.
                m_nLastStatus = status;
                // Room for "0x", four digits and the terminator, 7 in all; a 16-bit status cannot
                // need more.
                char value[8];
                std::snprintf(value, sizeof(value), "0x%04X", unsigned(status));
                const std::string meaning = statusMeaning(status, response->CommandField);
                // For a store answered with 0xA700 this reads "status 0xA700: refused: out of
                // resources".
                m_strLastFailure = std::string("status ") + value + ": " + meaning;
                failure(std::string("DIMSE status is not success. - [status : ") + value + "][meaning : " + meaning
                        + "]");
            } else if (datasetType == DIMSE_DATASET_PRESENT) {
                // A data set nobody asked for is still read (and dropped): left in the
                // stream it would be taken for the next response.
                DcmDataset* unwanted = nullptr;
                DcmDataset** target = responseDataset ? responseDataset : &unwanted;
                T_ASC_PresentationContextID datasetID = 0;
                // Runs on the deadline started for the command, so command and data set together
                // must arrive within one DIMSE time-out.
                condition = receiveDIMSEDataset(&datasetID, target);
                if (condition.bad()) {
                    logCondition(condition, "KpDICOMSCU::requestDIMSEMessage", "DcmSCU::receiveDIMSEDataset() failed.");
                } else {
                    if (responseDataset)
                        logDataset(*responseDataset, dcmtk::log4cplus::INFO_LOG_LEVEL);
                    result = 0;
                }
                // Still null when the caller gave a target, and deleting null does nothing.
                delete unwanted;
            } else if (datasetType == DIMSE_DATASET_NULL) {
                // Success without a data set, even if the caller gave a target for one. A caller
                // that needs the data must test for null, as getPrinterInformation does.
                result = 0;
            } else {
                failure("Dataset Type is not invalid. [eDataSetType : " + std::to_string(int(datasetType)) + "]");
            }
        }
    }
    // Ends the deadline on every path, or it would cut off the next send.
    m_pTransportLayer->clear();
    // When the transport layer refused the input, the toolkit reports no more than a failed read,
    // so the layer's reason is preferred. A status already noted stays, as it says more.
    if (result != 0 && m_strLastFailure.empty() && !m_pTransportLayer->refusal().empty()) {
        m_strLastFailure = m_pTransportLayer->refusal();
        failure(m_strLastFailure);
    }
    // Last resort. A good condition with a failed result means that an answer arrived but had the
    // wrong context, type, message id or data set type; the log line written above has the
    // details.
    if (result != 0 && m_strLastFailure.empty())
        m_strLastFailure = condition.bad() ? std::string(condition.text()) : std::string("wrong response");
    Logsink::GetInstance().Log(kLog, Logsink::Info, std::string("Finished to request a DIMSE message."));
    return result;
}

// Closes the association: 0 asks the peer for a release, anything else aborts. Does nothing when
// none is open, so the destructor can call it after an operation has already done so.
void KpDICOMSCU::finalize(int result)
{
    detail("Started to finialize KpDICOMSCU.");
    if (isConnected()) {
        // A release the peer does not confirm in time ends as an abort would.
        m_pTransportLayer->start(m_sNetworkOption.nACSETimeout);
        closeAssociation(result == 0 ? DCMSCU_RELEASE_ASSOCIATION : DCMSCU_ABORT_ASSOCIATION);
        // Asked before the next start(), which would reset the answer.
        if (m_pTransportLayer->expired())
            failure("The association did not end within the ACSE time-out.");
        // Still open if the close above did not go through. The abort gets a time-out of its own,
        // so closing can take up to twice the ACSE time-out.
        if (isConnected()) {
            m_pTransportLayer->start(m_sNetworkOption.nACSETimeout);
            closeAssociation(DCMSCU_ABORT_ASSOCIATION);
        }
        m_pTransportLayer->clear();
    }
    detail("Finished to finialize KpDICOMSCU.");
}

// Loads a file and collects the UIDs, modality and syntax that store() and the image box need.
// Returns -1 if the file cannot be read or its SOP class, SOP instance or transfer syntax is
// missing; the other three values may stay empty.
int KpDICOMSCU::getDICOMFileInfo(const char* fileName, NSDICOMSCU::SDICOMFileInfo* info)
{
    if (!fileName) {
        failure("The file name is null.");
        return -1;
    }
    if (!info)
        return -1;
    // Has to come before loadFile: the toolkit's parser calls itself for each nested sequence, so
    // the depth must be known to be bounded before it runs.
    if (KpDICOMBounds::checkNesting(fileName) != 0)
        return -1;
    // The syntax is detected from the file, with or without a meta header. Values longer than 4096
    // bytes are not read now but when first used, so the file must stay in place and unchanged
    // while info is in use.
    OFCondition condition = info->dcmFileFormat.loadFile(fileName, EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect);
    if (condition.bad()) {
        logCondition(condition, "KpDICOMSCU::getDICOMFileInfo", "SDICOMFileInfo::DcmFileFormat::loadFile() failed.");
        return -1;
    }
    DcmDataset* dataset = info->dcmFileFormat.getDataset();
    if (!dataset) {
        logCondition(EC_IllegalParameter, "KpDICOMSCU::getDICOMFileInfo", "DcmSCU::getDatasetInfo() failed.");
        return -1;
    }
    // The toolkit also refuses a data set whose UIDs are missing; that is told by the line below.
    getDatasetInfo(dataset, info->strSOPClassUID, info->strSOPInstanceUID, info->eTransferSyntax);
    if (info->strSOPClassUID.empty() || info->strSOPInstanceUID.empty() || info->eTransferSyntax == EXS_Unknown) {
        std::ostringstream line;
        line << "The dicom tag information is not enough. - "
             << "[sDICOMFileInfo.strSOPClassUID : " << info->strSOPClassUID << "]"
             << "[sDICOMFileInfo.strSOPInstanceUID : " << info->strSOPInstanceUID << "]"
             << "[sDICOMFileInfo.eTransferSyntax : " << int(info->eTransferSyntax) << "]"
             << "[sDICOMFileInfo.strModality : " << info->strModality << "]";
        failure(line.str());
        return -1;
    }
    // These are optional: a missing one leaves its string empty and the result is still 0.
    dataset->findAndGetOFString(DCM_Modality, info->strModality);
    dataset->findAndGetOFString(DCM_StudyInstanceUID, info->strStudyInstanceUID);
    dataset->findAndGetOFString(DCM_SeriesInstanceUID, info->strSeriesInstanceUID);
    return 0;
}

// Checks that the peer answers, by a C-ECHO on an association of its own. Any status but success
// gives -1, as does a peer that accepts none of the three syntaxes.
int KpDICOMSCU::verification()
{
    // Both lists still hold what the last operation proposed, and must be emptied first.
    m_lstAbstractSyntax.clear();
    appendPresentationContextID(UID_VerificationSOPClass);
    m_lstTransferSyntax.clear();
    appendTransferSyntax(UID_LittleEndianImplicitTransferSyntax);
    appendTransferSyntax(UID_LittleEndianExplicitTransferSyntax);
    appendTransferSyntax(UID_BigEndianExplicitTransferSyntax);
    if (initialize() != 0)
        return -1;
    int result = -1;
    const T_ASC_PresentationContextID id = findUncompressedPresentationContextID(UID_VerificationSOPClass);
    // Without an accepted context nothing is sent, and the -1 makes finalize abort.
    if (id != 0) {
        // Sent here rather than by the toolkit's echo, which takes any answer's status for success.
        T_DIMSE_Message request {};
        request.CommandField = DIMSE_C_ECHO_RQ;
        T_DIMSE_C_EchoRQ& echo = request.msg.CEchoRQ;
        echo.MessageID = nextMessageID();
        copyUID(echo.AffectedSOPClassUID, UID_VerificationSOPClass);
        // An echo carries no data set, and the header has to say so or the peer would wait for
        // one.
        echo.DataSetType = DIMSE_DATASET_NULL;
        T_DIMSE_Message response {};
        result = requestDIMSEMessage(id, &request, nullptr, &response, nullptr);
    }
    finalize(result);
    return result;
}

// Sends one file on an association of its own, with up to four attributes replaced. The file is
// loaded before connecting, so an unreadable one costs no association. Once initialize has
// succeeded, every way out must pass through finalize, or the association would stay open and the
// next initialize would refuse.
int KpDICOMSCU::store(const char* fileName, const char* sopInstanceUID, const char* modality,
                      const char* studyInstanceUID, const char* seriesInstanceUID, NSDICOMSCU::FProgress progress,
                      void* progressContext)
{
    NSDICOMSCU::SDICOMFileInfo info;
    if (getDICOMFileInfo(fileName, &info) != 0)
        return -1;
    m_lstAbstractSyntax.clear();
    appendPresentationContextID(info.strSOPClassUID.c_str());
    m_lstTransferSyntax.clear();
    // Proposes the file's own syntax and no other, so the pixel data goes out as it is stored. A
    // peer that does not accept this syntax leaves id at 0 below, and the store fails.
    appendTransferSyntax(DcmXfer(info.eTransferSyntax).getXferID());
    if (initialize() != 0)
        return -1;

    int result = -1;
    const T_ASC_PresentationContextID id = findUncompressedPresentationContextID(info.strSOPClassUID.c_str());
    if (id == 0) {
        failure("Failed to find Uncompressed Presentation Context ID. - [ID : " + std::to_string(int(id)) + "]");
        finalize(result);
        return result;
    }

    // The replacements go into a copy only; the file keeps its values.
    DcmDataset copy(*info.dcmFileFormat.getDataset());
    // Ties a new text to the tag in the copy and to the field of info that mirrors it. The last
    // two members are references, so writing through a const entry still changes info, which must
    // outlive the table.
    struct SReplacement
    {
        const char* text = nullptr;
        const DcmTagKey& tag;
        OFString& member;
    };
    const SReplacement replacements[] = {
        {sopInstanceUID, DCM_SOPInstanceUID, info.strSOPInstanceUID},
        {modality, DCM_Modality, info.strModality},
        {studyInstanceUID, DCM_StudyInstanceUID, info.strStudyInstanceUID},
        {seriesInstanceUID, DCM_SeriesInstanceUID, info.strSeriesInstanceUID},
    };
    for (const SReplacement& replacement : replacements) {
        // A null or empty text keeps the file's value; it cannot be used to blank an attribute.
        if (!replacement.text || !*replacement.text)
            continue;
        // Keeps info in step with the copy. The request below takes its instance UID from info,
        // and without this the command would name the old UID while the data set carries the new
        // one.
        replacement.member = replacement.text;
        const OFCondition condition = copy.putAndInsertString(replacement.tag, replacement.text);
        // One failed replacement ends the store before anything is sent, so the peer does not
        // receive a data set with only some of the new values.
        if (condition.bad()) {
            logCondition(condition, "KpDICOMSCU::store", "DcmDataset::putAndInsertString() failed.");
            std::ostringstream line;
            line << "Failed to insert dicom dataset. - "
                 << "[sDICOMFileInfo.strSOPInstanceUID : " << info.strSOPInstanceUID << "]"
                 << "[sDICOMFileInfo.strModality : " << info.strModality << "]"
                 << "[sDICOMFileInfo.strStudyInstanceUID : " << info.strStudyInstanceUID << "]"
                 << "[sDICOMFileInfo.strSeriesInstanceUID : " << info.strSeriesInstanceUID << "]";
            failure(line.str());
            finalize(result);
            return result;
        }
    }

    T_DIMSE_Message request {};
    request.CommandField = DIMSE_C_STORE_RQ;
    T_DIMSE_C_StoreRQ& store = request.msg.CStoreRQ;
    store.MessageID = nextMessageID();
    copyUID(store.AffectedSOPClassUID, info.strSOPClassUID);
    // The replaced UID if the caller gave one, otherwise the file's. The SOP class above cannot be
    // replaced, since the context was negotiated for it.
    copyUID(store.AffectedSOPInstanceUID, info.strSOPInstanceUID);
    store.Priority = DIMSE_PRIORITY_LOW;
    store.DataSetType = DIMSE_DATASET_PRESENT;

    NSDICOMSCU::SProgressContext context;
    // Measured on the copy after the replacements and in the syntax it is sent in, so the
    // percentage fits the bytes that go out.
    context.nTotal = copy.calcElementLength(info.eTransferSyntax, EET_ExplicitLength);
    context.pfnProgress = progress;
    context.pContext = progressContext;

    T_DIMSE_Message response {};
    result = requestDIMSEMessage(id, &request, &copy, &response, nullptr, &KpDICOMSCU::reportProgress, &context);
    finalize(result);
    return result;
}

// Writes a toolkit condition as one failure line; either text may be null.
void KpDICOMSCU::logCondition(const OFCondition& condition, const char* where, const char* what)
{
    std::ostringstream line;
    line << "[" << (where ? where : "") << "] " << (what ? what : "") << " - "
         << "[code : " << (condition.code() & 0xFFFF) << "], "
         << "[status : " << int(condition.status()) << "], "
         << "[text : " << condition.text() << "]";
    failure(line.str());
}

// Dumps a data set into the toolkit's log if its root logger takes this level. A null or empty one
// is logged as such.
void KpDICOMSCU::logDataset(DcmDataset* dataset, int level)
{
    dcmtk::log4cplus::Logger root = dcmtk::log4cplus::Logger::getRoot();
    const int threshold = root.getChainedLogLevel();
    // forcedLog does not check the level, so it is done here, before a large data set is turned
    // into text for nothing. A threshold of 60000, at which log4cplus is switched off, is beyond
    // the limit and returns too.
    if (threshold < 0 || threshold > 59999 || level < threshold)
        return;
    if (!dataset) {
        root.forcedLog(level, "DICOM Dataset : Null");
    } else if (dataset->isEmpty()) {
        root.forcedLog(level, "DICOM Dataset : Empty");
    } else {
        std::ostringstream dump;
        dataset->print(dump);
        root.forcedLog(level, dump.str().c_str());
    }
}

// Turns a byte count into a percentage for the caller's function: 512 of 2048 bytes gives 25.
// Fractions are cut off, so 99.9 is reported as 99. A total of 0 returns early, which avoids the
// division by it.
void KpDICOMSCU::reportProgress(void* context, unsigned long byteCount)
{
    const auto* progress = static_cast<const NSDICOMSCU::SProgressContext*>(context);
    if (!progress || progress->nTotal == 0 || !progress->pfnProgress)
        return;
    const float percent = static_cast<float>(byteCount) / static_cast<float>(progress->nTotal) * 100.0f;
    progress->pfnProgress(static_cast<int>(percent), progress->pContext);
}

// Called by the toolkit while it sends a data set. The callback is set only during the send in
// requestDIMSEMessage and is null for requests without progress, hence the test.
void KpDICOMSCU::notifySENDProgress(const unsigned long byteCount)
{
    if (m_pfnSendProgress)
        m_pfnSendProgress(m_pSendProgressContext, byteCount);
}
