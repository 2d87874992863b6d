#pragma once
// KpDICOMSCU: the wrapper's DICOM network client (service class user) on the
// toolkit's DcmSCU. Every operation runs one whole association: the proposal
// lists are filled, the association is negotiated with checked options, one
// exchange is made and the association is released (on success) or aborted.
//
// Verification (C-ECHO): Verification SOP Class 1.2.840.10008.1.1, proposed
// with Implicit VR Little Endian, Explicit VR Little Endian and Explicit VR Big
// Endian, in that order.
// Storage (C-STORE): the file's own SOP class with the file's own transfer
// syntax as the only proposal; SOP Instance UID (0008,0018), Modality
// (0008,0060), Study Instance UID (0020,000D) and Series Instance UID
// (0020,000E) can be replaced in the copy that is sent.
// Print (Basic Grayscale Print Management Meta SOP Class 1.2.840.10008.5.1.1.9):
// printer status, film session, film box with one image box, the image rendered
// and scaled by whole factors into the client's limits, print action, deletes.
//
// The toolkit here sends DIMSE messages without a progress callback argument;
// the client overrides DcmSCU::notifySENDProgress to drive reportProgress with
// the progress context of the running request instead; and it refuses an
// association where no context was accepted, which the client takes as
// established so that the operation reports the missing context.

#include "dicomwrapperglobal.h"
#include "kpobject.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmnet/scu.h>

#include <memory>
#include <string>

class KpDICOMDeadlineLayer;

// The peer to call.
struct SPeerOption
{
    std::string strPeerAETitle;
    std::string strPeerHostName;
    Uint16 nPeerPort = 0;
};

// How to talk to it: PDU length in bytes (4096 to 131072), time-outs in seconds.
// The DIMSE time-out bounds one whole response (a peer silent through all of
// it gets one more after a pause of a second), the ACSE time-out the whole
// negotiation and the whole release or abort.
struct SNetworkOption
{
    Uint32 nMaxPDU = 0;
    Uint32 nDIMSETimeout = 0;
    Uint32 nACSETimeout = 0;
};

namespace NSDICOMSCU {

// Progress of one send: the caller's function gets whole percentages.
using FProgress = void (*)(int percent, void* context);

struct SProgressContext
{
    Uint32 nTotal = 0;
    FProgress pfnProgress = nullptr;
    void* pContext = nullptr;
};

// What an operation needs of a file to address it on the network.
struct DICOMWRAPPER_EXPORT SDICOMFileInfo
{
    DcmFileFormat dcmFileFormat;
    OFString strSOPClassUID;
    OFString strSOPInstanceUID;
    OFString strModality;
    OFString strStudyInstanceUID;
    OFString strSeriesInstanceUID;
    E_TransferSyntax eTransferSyntax = EXS_Unknown;

    virtual ~SDICOMFileInfo();
};

// Print parameters: each pair is a table value or, when the value is not in
// the table (usually -1), the custom text.
enum EPrintPriority { eHigh = 0, eMed = 1, eLow = 2 };
enum EMediumType { ePaper = 0, eClearFilm = 1, eBlueFilm = 2, eMammoClearFilm = 3, eMammoBlueFilm = 4 };
enum EFilmDestination { eMagazine = 0, eProcessor = 1 };
enum EFilmOrientation { ePortrait = 0, eLandscape = 1 };
enum EFilmSizeID {
    e8InX10In = 0, e8_5InX11In = 1, e10InX12In = 2, e10InX14In = 3, e11InX14In = 4, e11InX17In = 5,
    e14InX14In = 6, e14InX17In = 7, e24CmX24Cm = 8, e24CmX30Cm = 9, eA4 = 10, eA3 = 11
};
enum EMagnificationType { eReplicate = 0, eBilinear = 1, eCubic = 2, eNone = 3 };
enum EDensity { eBlack = 0, eWhite = 1 };
enum ETrim { eYes = 0, eNo = 1 };

struct SPrintOption
{
    Sint32 ePrintPriority = -1;
    std::string strPrintPriority;
    Sint32 eMediumType = -1;
    std::string strMediumType;
    Sint32 eFilmDestination = -1;
    std::string strFilmDestination;
    Sint32 eFilmOrientation = -1;
    std::string strFilmOrientation;
    Sint32 eFilmSizeID = -1;
    std::string strFilmSizeID;
    Sint32 eMagnificationType = -1;
    std::string strMagnificationType;
    Sint32 eBorderDensity = -1;
    std::string strBorderDensity;
    Sint32 eEmptyImageDensity = -1;
    std::string strEmptyImageDensity;
    Sint32 eTrim = -1;
    std::string strTrim;
};

// The text sent for each pair: the table keyword, else the custom text, upper-cased.
DICOMWRAPPER_EXPORT std::string getPrintPriority(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string getMediumType(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string getFilmDestination(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string getFilmOrientation(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string getFilmSizeID(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string getMagnificationType(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string getBorderDensity(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string getEmptyImageDensity(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string getTrim(const SPrintOption& option);
DICOMWRAPPER_EXPORT std::string toUpper(const std::string& text);
// The resolution rule of a print: 1024/1024/8192/8192 when a minimum is 0,
// else maxima at least twice the minima.
DICOMWRAPPER_EXPORT void normalizeResolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth,
                                             Uint32* maxHeight);

} // namespace NSDICOMSCU

class DicomImage;

class DICOMWRAPPER_EXPORT KpDICOMSCU : public DcmSCU, public KpObject
{
public:
    KpDICOMSCU();
    KpDICOMSCU(const char* scuAETitle, const SPeerOption& peer, const SNetworkOption& network, Uint32 minWidth,
               Uint32 minHeight, Uint32 maxWidth, Uint32 maxHeight);
    ~KpDICOMSCU() override;

    void setPeerOption(const SPeerOption& option) { m_sPeerOption = option; }
    SPeerOption getPeerOption() const { return m_sPeerOption; }
    void setNetworkOption(const SNetworkOption& option) { m_sNetworkOption = option; }
    SNetworkOption getNetworkOption() const { return m_sNetworkOption; }
    const std::string& scuAETitle() const { return m_strSCUAETitle; }
    void resolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth, Uint32* maxHeight) const;

    void appendPresentationContextID(const char* abstractSyntax);
    void appendTransferSyntax(const char* transferSyntax);
    const OFList<OFString>& abstractSyntaxes() const { return m_lstAbstractSyntax; }
    const OFList<OFString>& transferSyntaxes() const { return m_lstTransferSyntax; }

    int initialize();
    T_ASC_PresentationContextID findUncompressedPresentationContextID(const char* abstractSyntax);
    Uint16 nextMessageID();
    int requestDIMSEMessage(T_ASC_PresentationContextID presID, T_DIMSE_Message* request, DcmDataset* requestDataset,
                            T_DIMSE_Message* response, DcmDataset** responseDataset,
                            DIMSE_ProgressCallback callback = nullptr, void* callbackContext = nullptr);
    void finalize(int result);

    int getDICOMFileInfo(const char* fileName, NSDICOMSCU::SDICOMFileInfo* info);
    int verification();
    int store(const char* fileName, const char* sopInstanceUID, const char* modality, const char* studyInstanceUID,
              const char* seriesInstanceUID, NSDICOMSCU::FProgress progress, void* progressContext);

    int print(const char* fileName, const NSDICOMSCU::SPrintOption& option, Uint16 copies,
              NSDICOMSCU::FProgress progress, void* progressContext);
    int getPrinterInformation(T_ASC_PresentationContextID presID, OFString& status, OFString& statusInfo,
                              OFString& name);
    int createFilmSession(T_ASC_PresentationContextID presID, const NSDICOMSCU::SPrintOption& option, Uint16 copies,
                          OFString& filmSessionUID);
    int createFilmBox(T_ASC_PresentationContextID presID, T_ASC_PresentationContextID lutPresID,
                      const NSDICOMSCU::SPrintOption& option, const OFString& filmSessionUID, OFString& filmBoxUID,
                      Sint32 imageBoxIndex, OFString& imageBoxUID);
    int setGrayscaleImageBox(T_ASC_PresentationContextID presID, const OFString& imageBoxUID, const char* fileName,
                             NSDICOMSCU::FProgress progress, void* progressContext);
    int actFilmBox(T_ASC_PresentationContextID presID, const OFString& filmBoxUID);
    int deleteRequest(T_ASC_PresentationContextID presID, const char* sopClassUID, const OFString& sopInstanceUID);
    int createPresentationLUT(T_ASC_PresentationContextID presID);

    // The image box content of one frame: Image Box Position 1 and a Basic
    // Grayscale Image Sequence of one item (8 or 12 bits, grey, inside the limits).
    int prepareImageBox(NSDICOMSCU::SDICOMFileInfo* info, Uint32 frame, Float64 windowCenter, Float64 windowWidth,
                        DcmDataset* imageBox);
    int renderImageBox(DcmDataset* dataset, E_TransferSyntax transferSyntax, Uint32 frame, Float64 windowCenter,
                       Float64 windowWidth, DcmDataset* imageBox);
    // The image itself, a new scaled image owned by the caller, or null.
    static DicomImage* scaleToResolution(DicomImage* image, Uint32 minWidth, Uint32 minHeight, Uint32 maxWidth,
                                         Uint32 maxHeight);

    // The status of the last response read (0 before one), and why the last
    // operation failed (empty after a success): for a refused status its value
    // and meaning, as in "status 0xA700: refused: out of resources".
    Uint16 lastStatus() const { return m_nLastStatus; }
    const std::string& lastFailure() const { return m_strLastFailure; }
    // What a DIMSE status means for a response of that command field.
    static std::string statusMeaning(Uint16 status, Uint16 commandField);

    static void logCondition(const OFCondition& condition, const char* where, const char* what);
    static void logDataset(DcmDataset* dataset, int level);
    // The DIMSE progress callback over an NSDICOMSCU::SProgressContext.
    static void reportProgress(void* context, unsigned long byteCount);

protected:
    void notifySENDProgress(const unsigned long byteCount) override;

private:
    static void appendUnique(OFList<OFString>& list, const char* text);

    std::string m_strSCUAETitle;
    SPeerOption m_sPeerOption;
    SNetworkOption m_sNetworkOption;
    Uint32 m_nMinWidth = 0;
    Uint32 m_nMinHeight = 0;
    Uint32 m_nMaxWidth = 0;
    Uint32 m_nMaxHeight = 0;
    Uint16 m_nMessageID = 0;
    OFList<OFString> m_lstAbstractSyntax;
    OFList<OFString> m_lstTransferSyntax;
    // The progress callback of the request being sent, while requestDIMSEMessage runs.
    DIMSE_ProgressCallback m_pfnSendProgress = nullptr;
    void* m_pSendProgressContext = nullptr;
    // Bounds each exchange as a whole; set on the network before every association.
    std::unique_ptr<KpDICOMDeadlineLayer> m_pTransportLayer;
    Uint16 m_nLastStatus = 0;
    std::string m_strLastFailure;
};
