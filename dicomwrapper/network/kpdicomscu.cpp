#include "kpdicomscu.h"

#include "kpdicomwrapper.h"
#include "logsink.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dcmtrans.h>
#include <dcmtk/oflog/logger.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

const char* const kLog = "DICOMWrapper";
const char* const kLogDetail = "DICOMWrapperDetail";
const char* const kDefaultAETitle = "KpDICOMSCU";

void detail(const char* text)
{
    Logsink::GetInstance().Log(kLogDetail, Logsink::Info, std::string(text));
}

void failure(const std::string& text)
{
    Logsink::GetInstance().Log(kLog, Logsink::Debug, text);
}

// A bounded copy into a DIMSE UID field (64 characters and the terminator).
void copyUID(char* field, const OFString& uid)
{
    std::strncpy(field, uid.c_str(), DIC_UI_LEN);
    field[DIC_UI_LEN] = '\0';
}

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
    default: return -2;
    }
}

} // namespace

namespace NSDICOMSCU {

SDICOMFileInfo::~SDICOMFileInfo()
{
    dcmFileFormat.clear();
}

} // namespace NSDICOMSCU

KpDICOMSCU::KpDICOMSCU() = default;

KpDICOMSCU::KpDICOMSCU(const char* scuAETitle, const SPeerOption& peer, const SNetworkOption& network,
                       Uint32 minWidth, Uint32 minHeight, Uint32 maxWidth, Uint32 maxHeight)
    : m_strSCUAETitle(kDefaultAETitle)
    , m_sPeerOption(peer)
    , m_sNetworkOption(network)
    , m_nMinWidth(minWidth)
    , m_nMinHeight(minHeight)
    , m_nMaxWidth(maxWidth)
    , m_nMaxHeight(maxHeight)
{
    detail("Started to construct KpDICOMSCU.");
    if (scuAETitle && *scuAETitle)
        m_strSCUAETitle = scuAETitle;
    KpDICOMWrapper::normalizeResolution(&m_nMinWidth, &m_nMinHeight, &m_nMaxWidth, &m_nMaxHeight);
    detail("Finished to construct KpDICOMSCU.");
}

KpDICOMSCU::~KpDICOMSCU() = default;

void KpDICOMSCU::resolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth, Uint32* maxHeight) const
{
    *minWidth = m_nMinWidth;
    *minHeight = m_nMinHeight;
    *maxWidth = m_nMaxWidth;
    *maxHeight = m_nMaxHeight;
}

void KpDICOMSCU::appendUnique(OFList<OFString>& list, const char* text)
{
    if (!text || !*text)
        return;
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

int KpDICOMSCU::initialize()
{
    detail("Started to initialize KpDICOMSCU.");
    int result = -1;
    if (isConnected()) {
        failure("The DCM SCU is connected.");
    } else if (m_sPeerOption.strPeerAETitle.empty() || m_sPeerOption.strPeerHostName.empty()
               || m_sPeerOption.nPeerPort == 0 || m_sNetworkOption.nMaxPDU < 4096 || m_sNetworkOption.nMaxPDU > 131072
               || m_sNetworkOption.nDIMSETimeout == 0 || m_sNetworkOption.nACSETimeout == 0) {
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
        setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        setMaxReceivePDULength(m_sNetworkOption.nMaxPDU);
        setDIMSETimeout(m_sNetworkOption.nDIMSETimeout);
        setACSETimeout(m_sNetworkOption.nACSETimeout);
        // The time-outs above only bound the wait for a message to begin; the
        // socket's own time-outs bound every read and write inside one, so a
        // peer that trickles or stops half way cannot hold the client longer.
        const Sint32 socketTimeout = Sint32(std::max(m_sNetworkOption.nDIMSETimeout, m_sNetworkOption.nACSETimeout));
        dcmSocketReceiveTimeout.set(socketTimeout);
        dcmSocketSendTimeout.set(socketTimeout);
        setConnectionTimeout(Sint32(m_sNetworkOption.nACSETimeout));
        // A client proposes afresh for every association.
        clearPresentationContexts();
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
            if (condition.bad()) {
                logCondition(condition, "KpDICOMSCU::initialize", "DcmSCU::initNetwork() failed.");
            } else {
                condition = negotiateAssociation();
                // This toolkit refuses an association without accepted contexts but keeps it
                // open; the operations then tell the missing context themselves.
                if (condition.good() || (condition == NET_EC_NoAcceptablePresentationContexts && isConnected()))
                    result = 0;
                else
                    logCondition(condition, "KpDICOMSCU::initialize", "DcmSCU::negotiateAssociation() failed.");
            }
        }
    }
    detail("Finished to initialize KpDICOMSCU.");
    return result;
}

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

Uint16 KpDICOMSCU::nextMessageID()
{
    return ++m_nMessageID;
}

int KpDICOMSCU::requestDIMSEMessage(T_ASC_PresentationContextID presID, T_DIMSE_Message* request,
                                    DcmDataset* requestDataset, T_DIMSE_Message* response,
                                    DcmDataset** responseDataset, DIMSE_ProgressCallback callback,
                                    void* callbackContext)
{
    Logsink::GetInstance().Log(kLog, Logsink::Info, std::string("Started to request a DIMSE message."));
    int result = -1;
    if (requestDataset)
        logDataset(requestDataset, dcmtk::log4cplus::INFO_LOG_LEVEL);

    m_pfnSendProgress = callback;
    m_pSendProgressContext = callbackContext;
    OFCondition condition = sendDIMSEMessage(presID, request, requestDataset);
    m_pfnSendProgress = nullptr;
    m_pSendProgressContext = nullptr;
    if (condition.bad()) {
        logCondition(condition, "KpDICOMSCU::requestDIMSEMessage", "DcmSCU::sendDIMSEMessage() failed.");
    } else {
        T_ASC_PresentationContextID responseID = 0;
        // A receive that times out is tried again after a pause, nDIMSETimeout times.
        for (Uint32 attempt = 0;; ++attempt) {
            condition = receiveDIMSECommand(&responseID, response, nullptr, nullptr, 0);
            if (condition.good() || attempt >= m_sNetworkOption.nDIMSETimeout)
                break;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (condition.bad()) {
            logCondition(condition, "KpDICOMSCU::requestDIMSEMessage", "DcmSCU::receiveDIMSECommand() failed.");
        } else if (responseID != presID) {
            std::ostringstream line;
            line << "reqPID and rspPID is not same. - [reqPID : " << int(presID) << "][rspPID : " << int(responseID)
                 << "]";
            failure(line.str());
        } else {
            Uint16 status = 0;
            Uint16 datasetType = 0;
            bool known = true;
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
                failure("DIMSE command type is invalid. - [rspMSG.CommandField : "
                        + std::to_string(int(response->CommandField)) + "]");
            } else if (respondedMessageID(*response) != requestMessageID(*request)) {
                failure("DIMSE response is for another message. - [reqMessageID : "
                        + std::to_string(requestMessageID(*request)) + "][rspMessageID : "
                        + std::to_string(respondedMessageID(*response)) + "]");
            } else if (status != STATUS_Success) {
                // Warnings count as failures too.
                failure("DIMSE status is not success.");
            } else if (datasetType == DIMSE_DATASET_PRESENT) {
                // A data set nobody asked for is still read (and dropped): left in the
                // stream it would be taken for the next response.
                DcmDataset* unwanted = nullptr;
                DcmDataset** target = responseDataset ? responseDataset : &unwanted;
                T_ASC_PresentationContextID datasetID = 0;
                condition = receiveDIMSEDataset(&datasetID, target);
                if (condition.bad()) {
                    logCondition(condition, "KpDICOMSCU::requestDIMSEMessage", "DcmSCU::receiveDIMSEDataset() failed.");
                } else {
                    if (responseDataset)
                        logDataset(*responseDataset, dcmtk::log4cplus::INFO_LOG_LEVEL);
                    result = 0;
                }
                delete unwanted;
            } else if (datasetType == DIMSE_DATASET_NULL) {
                result = 0;
            } else {
                failure("Dataset Type is not invalid. [eDataSetType : " + std::to_string(int(datasetType)) + "]");
            }
        }
    }
    Logsink::GetInstance().Log(kLog, Logsink::Info, std::string("Finished to request a DIMSE message."));
    return result;
}

void KpDICOMSCU::finalize(int result)
{
    detail("Started to finialize KpDICOMSCU.");
    if (isConnected())
        closeAssociation(result == 0 ? DCMSCU_RELEASE_ASSOCIATION : DCMSCU_ABORT_ASSOCIATION);
    detail("Finished to finialize KpDICOMSCU.");
}

int KpDICOMSCU::getDICOMFileInfo(const char* fileName, NSDICOMSCU::SDICOMFileInfo* info)
{
    if (!fileName) {
        failure("The file name is null.");
        return -1;
    }
    if (!info)
        return -1;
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
    dataset->findAndGetOFString(DCM_Modality, info->strModality);
    dataset->findAndGetOFString(DCM_StudyInstanceUID, info->strStudyInstanceUID);
    dataset->findAndGetOFString(DCM_SeriesInstanceUID, info->strSeriesInstanceUID);
    return 0;
}

int KpDICOMSCU::verification()
{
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
    if (id != 0) {
        // Sent here rather than by the toolkit's echo, which takes any answer's status for success.
        T_DIMSE_Message request;
        std::memset(&request, 0, sizeof(request));
        request.CommandField = DIMSE_C_ECHO_RQ;
        T_DIMSE_C_EchoRQ& echo = request.msg.CEchoRQ;
        echo.MessageID = nextMessageID();
        copyUID(echo.AffectedSOPClassUID, UID_VerificationSOPClass);
        echo.DataSetType = DIMSE_DATASET_NULL;
        T_DIMSE_Message response;
        std::memset(&response, 0, sizeof(response));
        result = requestDIMSEMessage(id, &request, nullptr, &response, nullptr);
    }
    finalize(result);
    return result;
}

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
        if (!replacement.text || !*replacement.text)
            continue;
        replacement.member = replacement.text;
        const OFCondition condition = copy.putAndInsertString(replacement.tag, replacement.text);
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

    T_DIMSE_Message request;
    std::memset(&request, 0, sizeof(request));
    request.CommandField = DIMSE_C_STORE_RQ;
    T_DIMSE_C_StoreRQ& store = request.msg.CStoreRQ;
    store.MessageID = nextMessageID();
    copyUID(store.AffectedSOPClassUID, info.strSOPClassUID);
    copyUID(store.AffectedSOPInstanceUID, info.strSOPInstanceUID);
    store.Priority = DIMSE_PRIORITY_LOW;
    store.DataSetType = DIMSE_DATASET_PRESENT;

    NSDICOMSCU::SProgressContext context;
    context.nTotal = copy.calcElementLength(info.eTransferSyntax, EET_ExplicitLength);
    context.pfnProgress = progress;
    context.pContext = progressContext;

    T_DIMSE_Message response;
    std::memset(&response, 0, sizeof(response));
    result = requestDIMSEMessage(id, &request, &copy, &response, nullptr, &KpDICOMSCU::reportProgress, &context);
    finalize(result);
    return result;
}

void KpDICOMSCU::logCondition(const OFCondition& condition, const char* where, const char* what)
{
    std::ostringstream line;
    line << "[" << (where ? where : "") << "] " << (what ? what : "") << " - "
         << "[code : " << (condition.code() & 0xFFFF) << "], "
         << "[status : " << int(condition.status()) << "], "
         << "[text : " << condition.text() << "]";
    failure(line.str());
}

void KpDICOMSCU::logDataset(DcmDataset* dataset, int level)
{
    dcmtk::log4cplus::Logger root = dcmtk::log4cplus::Logger::getRoot();
    const int threshold = root.getChainedLogLevel();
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

void KpDICOMSCU::reportProgress(void* context, unsigned long byteCount)
{
    const auto* progress = static_cast<const NSDICOMSCU::SProgressContext*>(context);
    if (!progress || progress->nTotal == 0 || !progress->pfnProgress)
        return;
    const float percent = static_cast<float>(byteCount) / static_cast<float>(progress->nTotal) * 100.0f;
    progress->pfnProgress(static_cast<int>(percent), progress->pContext);
}

void KpDICOMSCU::notifySENDProgress(const unsigned long byteCount)
{
    if (m_pfnSendProgress)
        m_pfnSendProgress(m_pSendProgressContext, byteCount);
}
