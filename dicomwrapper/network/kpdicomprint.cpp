// Basic grayscale print management of KpDICOMSCU: printer status, film
// session, film box, image box, print action and the deletes, on one association.
#include "kpdicomscu.h"

#include "logsink.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstring>
#include <memory>

namespace {

const char* const kLog = "DICOMWrapper";

// print() proposes this meta class alone. Its requests then share that one context, while each
// names the class of the service it is for.
const char* const kPrintMetaClass = "1.2.840.10008.5.1.1.9";
const char* const kFilmSessionClass = "1.2.840.10008.5.1.1.1";
const char* const kFilmBoxClass = "1.2.840.10008.5.1.1.2";
const char* const kImageBoxClass = "1.2.840.10008.5.1.1.4";
const char* const kPrinterClass = "1.2.840.10008.5.1.1.16";
// The printer is a fixed instance known in advance, so it can be queried without creating anything
// first.
const char* const kPrinterInstance = "1.2.840.10008.5.1.1.17";
const char* const kPresentationLUTClass = "1.2.840.10008.5.1.1.23";

void info(const char* text)
{
    Logsink::GetInstance().Log(kLog, Logsink::Info, std::string(text));
}

// A null UID becomes an empty one. strncpy adds no terminator when the text fills the field, so
// the last byte is set by hand.
void copyUID(char* field, const char* uid)
{
    std::strncpy(field, uid ? uid : "", DIC_UI_LEN);
    field[DIC_UI_LEN] = '\0';
}

// Keyword of a value of a table, else the custom text; upper-cased.
std::string pairText(Sint32 value, const std::string& custom, const char* const* keywords, int count)
{
    std::string text = custom;
    // The table wins over the custom text. With kPriorities, 1 gives MED whatever the custom text
    // says; -1 or 3 lies outside the table, so a custom "low" is taken and becomes LOW.
    if (value >= 0 && value < count)
        text = keywords[value];
    return NSDICOMSCU::toUpper(text);
}

// Takes the count from the array's type, so a keyword added to a table is in range without a
// second change.
template <int N>
std::string pairText(Sint32 value, const std::string& custom, const char* const (&keywords)[N])
{
    return pairText(value, custom, keywords, N);
}

// The option's value is the index into its table, here and in the tables below, so reordering or
// inserting entries changes what is sent for existing options.
const char* const kPriorities[] = {"HIGH", "MED", "LOW"};
const char* const kMediumTypes[] = {"PAPER", "CLEAR FILM", "BLUE FILM", "MAMMO CLEAR FILM", "MAMMO BLUE FILM"};
const char* const kDestinations[] = {"MAGAZINE", "PROCESSOR"};
const char* const kOrientations[] = {"PORTRAIT", "LANDSCAPE"};
const char* const kFilmSizes[] = {"8INX10IN", "8_5INX11IN", "10INX12IN", "10INX14IN", "11INX14IN", "11INX17IN",
                                  "14INX14IN", "14INX17IN", "24CMX24CM", "24CMX30CM", "A4", "A3"};
const char* const kMagnifications[] = {"REPLICATE", "BILINEAR", "CUBIC", "NONE"};
const char* const kDensities[] = {"BLACK", "WHITE"};
const char* const kTrims[] = {"YES", "NO"};

// -1 stands for no choice from the table; the setting then has to come from the custom text.
bool given(Sint32 value, const std::string& custom)
{
    return value != -1 || !custom.empty();
}

// Zeroing matters beyond tidiness: the toolkit keeps flags in the message that tell which optional
// fields are present, and a zeroed message has none set.
T_DIMSE_Message clearedMessage()
{
    T_DIMSE_Message message {};
    return message;
}

} // namespace

namespace NSDICOMSCU {

// Changes the ASCII letters a to z and leaves other bytes as they are, independent of the locale.
std::string toUpper(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// This and the getters below yield the text that createFilmSession and createFilmBox send. The
// result is empty if the value is outside the table and no custom text is set.
std::string getPrintPriority(const SPrintOption& o) { return pairText(o.ePrintPriority, o.strPrintPriority, kPriorities); }
std::string getMediumType(const SPrintOption& o) { return pairText(o.eMediumType, o.strMediumType, kMediumTypes); }
std::string getFilmDestination(const SPrintOption& o)
{
    return pairText(o.eFilmDestination, o.strFilmDestination, kDestinations);
}
std::string getFilmOrientation(const SPrintOption& o)
{
    return pairText(o.eFilmOrientation, o.strFilmOrientation, kOrientations);
}
std::string getFilmSizeID(const SPrintOption& o) { return pairText(o.eFilmSizeID, o.strFilmSizeID, kFilmSizes); }
std::string getMagnificationType(const SPrintOption& o)
{
    return pairText(o.eMagnificationType, o.strMagnificationType, kMagnifications);
}
std::string getBorderDensity(const SPrintOption& o) { return pairText(o.eBorderDensity, o.strBorderDensity, kDensities); }
std::string getEmptyImageDensity(const SPrintOption& o)
{
    return pairText(o.eEmptyImageDensity, o.strEmptyImageDensity, kDensities);
}
std::string getTrim(const SPrintOption& o) { return pairText(o.eTrim, o.strTrim, kTrims); }

} // namespace NSDICOMSCU

// Runs the whole job on one association: query the printer, create the session and its film box,
// fill the image box, print, then delete what was created. Each step needs the UID the one before
// it got from the provider, and the first failure skips the steps that depend on it. Returns 0
// only if the printing action itself succeeded.
int KpDICOMSCU::print(const char* fileName, const NSDICOMSCU::SPrintOption& option, Uint16 copies,
                      NSDICOMSCU::FProgress progress, void* progressContext)
{
    info("Started to print.");
    int result = -1;
    // Orientation, film size and magnification are mandatory, as is at least one copy. The other
    // options may be unset. A refusal here happens before any connection is made.
    if (fileName && given(option.eFilmOrientation, option.strFilmOrientation)
        && given(option.eFilmSizeID, option.strFilmSizeID)
        && given(option.eMagnificationType, option.strMagnificationType) && copies != 0) {
        // The syntax lists are members shared with the other operations, so entries from an
        // earlier one must go, or initialize would propose them again.
        m_lstAbstractSyntax.clear();
        appendPresentationContextID(kPrintMetaClass);
        m_lstTransferSyntax.clear();
        // The order counts: findUncompressedPresentationContextID takes the first accepted syntax
        // in list order, so explicit little endian is preferred.
        appendTransferSyntax(UID_LittleEndianExplicitTransferSyntax);
        appendTransferSyntax(UID_BigEndianExplicitTransferSyntax);
        appendTransferSyntax(UID_LittleEndianImplicitTransferSyntax);
        if (initialize() == 0) {
            const T_ASC_PresentationContextID id = findUncompressedPresentationContextID(kPrintMetaClass);
            // With no accepted context result is still -1, so finalize below aborts the
            // association.
            if (id != 0) {
                OFString status, statusInfo, name;
                // A printer that reports neither NORMAL nor WARNING ends the job here, before
                // anything has been created that would need deleting.
                result = getPrinterInformation(id, status, statusInfo, name);
                OFString filmSessionUID;
                if (result == 0)
                    result = createFilmSession(id, option, copies, filmSessionUID);
                if (result == 0) {
                    OFString filmBoxUID, imageBoxUID;
                    // The first 0 means no presentation LUT context, which leaves out the two
                    // light values. The second picks the first image box, the only one in a layout
                    // for one image.
                    result = createFilmBox(id, 0, option, filmSessionUID, filmBoxUID, 0, imageBoxUID);
                    // Asks the UID rather than result: createFilmBox can fail after the provider
                    // has made the box, when the answer lacks a usable image box reference, and
                    // that box must still be deleted.
                    const bool filmBoxCreated = !filmBoxUID.empty();
                    if (result == 0) {
                        result = setGrayscaleImageBox(id, imageBoxUID, fileName, progress, progressContext);
                        if (result == 0)
                            result = actFilmBox(id, filmBoxUID);
                    }
                    // The film box created goes again, whatever the image box and the action gave.
                    if (filmBoxCreated)
                        deleteRequest(id, kFilmBoxClass, filmBoxUID);
                    // The session is deleted after the film box that refers to it. Neither delete
                    // changes result, so a film that was printed stays a success even if the
                    // cleaning up fails.
                    deleteRequest(id, kFilmSessionClass, filmSessionUID);
                }
            }
            // Releases the association on 0 and aborts it on any other result.
            finalize(result);
        }
    }
    info("Finished to print.");
    return result;
}

// Asks for the printer's attributes and judges its status. Fails if the answer has no data set, no
// printer status, or a status other than NORMAL and WARNING. The three strings are filled as far
// as the answer goes, even when the result is -1.
int KpDICOMSCU::getPrinterInformation(T_ASC_PresentationContextID presID, OFString& status, OFString& statusInfo,
                                      OFString& name)
{
    info("Started to get the printer information.");
    T_DIMSE_Message request = clearedMessage();
    request.CommandField = DIMSE_N_GET_RQ;
    T_DIMSE_N_GetRQ& get = request.msg.NGetRQ;
    get.MessageID = nextMessageID();
    copyUID(get.RequestedSOPClassUID, kPrinterClass);
    copyUID(get.RequestedSOPInstanceUID, kPrinterInstance);
    get.DataSetType = DIMSE_DATASET_NULL;
    // An empty attribute list asks the provider for all attributes it has.
    get.ListCount = 0;
    get.AttributeIdentifierList = nullptr;

    T_DIMSE_Message response = clearedMessage();
    DcmDataset* received = nullptr;
    int result = requestDIMSEMessage(presID, &request, nullptr, &response, &received);
    // Taken over before the result is looked at, so a data set that arrived is freed on every
    // path.
    std::unique_ptr<DcmDataset> owned(received);
    if (result == 0) {
        if (!received) {
            result = -1;
        } else if (received->findAndGetOFString(DCM_PrinterStatus, status).bad()) {
            result = -1;
        } else {
            if (status != "NORMAL" && status != "WARNING")
                result = -1;
            // Both are for the log and their absence is no error, so the conditions are ignored.
            received->findAndGetOFString(DCM_PrinterStatusInfo, statusInfo);
            received->findAndGetOFString(DCM_PrinterName, name);
        }
    }
    // Logged on failure too, so the log shows the status that stopped a job; what was not received
    // appears as empty text.
    const std::string block = std::string("- Printer Information ------------------------------------\n")
                              + "- Printer > Name: " + name.c_str() + "\n" + "- Printer > Status: " + status.c_str()
                              + "\n" + "- Printer > Status Information: " + statusInfo.c_str();
    Logsink::GetInstance().Log(kLog, Logsink::Info, block);
    info("Finished to get the printer information.");
    return result;
}

// Creates the session that holds the settings for the whole job, and hands back the UID the
// provider chose. filmSessionUID is left alone on failure, and the film box must refer to it.
int KpDICOMSCU::createFilmSession(T_ASC_PresentationContextID presID, const NSDICOMSCU::SPrintOption& option,
                                  Uint16 copies, OFString& filmSessionUID)
{
    info("Started to create a film session.");
    int result = -1;
    DcmDataset session;
    // print() refuses 0 copies itself; for any other caller 0 is sent as 1.
    const std::string count = std::to_string(copies == 0 ? 1 : copies);
    if (session.putAndInsertString(DCM_NumberOfCopies, count.c_str()).good()
        && session.putAndInsertString(DCM_PrintPriority, NSDICOMSCU::getPrintPriority(option).c_str()).good()
        && session.putAndInsertString(DCM_MediumType, NSDICOMSCU::getMediumType(option).c_str()).good()
        && session.putAndInsertString(DCM_FilmDestination, NSDICOMSCU::getFilmDestination(option).c_str()).good()) {
        T_DIMSE_Message request = clearedMessage();
        request.CommandField = DIMSE_N_CREATE_RQ;
        T_DIMSE_N_CreateRQ& create = request.msg.NCreateRQ;
        create.MessageID = nextMessageID();
        copyUID(create.AffectedSOPClassUID, kFilmSessionClass);
        // No Affected SOP Instance UID: the provider assigns it (an empty one is taken as given).
        create.DataSetType = DIMSE_DATASET_PRESENT;
        T_DIMSE_Message response = clearedMessage();
        // No target for a response data set: if the provider sends one, requestDIMSEMessage reads
        // and drops it.
        result = requestDIMSEMessage(presID, &request, &session, &response, nullptr);
        if (result == 0)
            filmSessionUID = response.msg.NCreateRSP.AffectedSOPInstanceUID;
    }
    info("Finished to create a film session.");
    return result;
}

// Creates one film box in the session and finds the image box the provider made with it. lutPresID
// serves as a switch only: the request still goes out on presID. filmBoxUID may be set although
// the result is -1.
int KpDICOMSCU::createFilmBox(T_ASC_PresentationContextID presID, T_ASC_PresentationContextID lutPresID,
                              const NSDICOMSCU::SPrintOption& option, const OFString& filmSessionUID,
                              OFString& filmBoxUID, Sint32 imageBoxIndex, OFString& imageBoxUID)
{
    info("Started to create a film box.");
    int result = -1;
    DcmDataset box;
    // The format asks for a single image on the film, so the answer should list one image box. The
    // doubled backslash is one character in the value sent.
    bool built = box.putAndInsertString(DCM_ImageDisplayFormat, "STANDARD\\1,1").good()
                 && box.putAndInsertString(DCM_FilmOrientation, NSDICOMSCU::getFilmOrientation(option).c_str()).good()
                 && box.putAndInsertString(DCM_FilmSizeID, NSDICOMSCU::getFilmSizeID(option).c_str()).good()
                 && box.putAndInsertString(DCM_MagnificationType, NSDICOMSCU::getMagnificationType(option).c_str()).good()
                 && box.putAndInsertString(DCM_BorderDensity, NSDICOMSCU::getBorderDensity(option).c_str()).good()
                 && box.putAndInsertString(DCM_EmptyImageDensity, NSDICOMSCU::getEmptyImageDensity(option).c_str()).good()
                 && box.putAndInsertString(DCM_Trim, NSDICOMSCU::getTrim(option).c_str()).good();
    if (built && lutPresID != 0)
        built = box.putAndInsertUint16(DCM_Illumination, 2000).good()
                && box.putAndInsertUint16(DCM_ReflectedAmbientLight, 10).good();
    // The item belongs to box and goes with it, so it is not deleted here.
    DcmItem* item = nullptr;
    if (built)
        built = box.findOrCreateSequenceItem(DCM_ReferencedFilmSessionSequence, item).good() && item
                && item->putAndInsertString(DCM_ReferencedSOPClassUID, kFilmSessionClass).good()
                && item->putAndInsertString(DCM_ReferencedSOPInstanceUID, filmSessionUID.c_str()).good();
    if (built) {
        T_DIMSE_Message request = clearedMessage();
        request.CommandField = DIMSE_N_CREATE_RQ;
        T_DIMSE_N_CreateRQ& create = request.msg.NCreateRQ;
        create.MessageID = nextMessageID();
        copyUID(create.AffectedSOPClassUID, kFilmBoxClass);
        // The provider assigns the UID, as for the film session.
        create.DataSetType = DIMSE_DATASET_PRESENT;
        T_DIMSE_Message response = clearedMessage();
        DcmDataset* received = nullptr;
        result = requestDIMSEMessage(presID, &request, &box, &response, &received);
        std::unique_ptr<DcmDataset> owned(received);
        if (result == 0) {
            // Set before the answer's data set is checked, so that print() can delete the box even
            // if the image box reference turns out to be missing.
            filmBoxUID = response.msg.NCreateRSP.AffectedSOPInstanceUID;
            DcmItem* imageBox = nullptr;
            // The order of the tests matters: a null data set or a negative index ends the chain
            // before the sequence is searched.
            if (!received || imageBoxIndex < 0
                || received->findAndGetSequenceItem(DCM_ReferencedImageBoxSequence, imageBox, imageBoxIndex).bad()
                || !imageBox || imageBox->findAndGetOFString(DCM_ReferencedSOPInstanceUID, imageBoxUID).bad())
                result = -1;
        }
    }
    info("Finished to create a film box.");
    return result;
}

// Loads and renders the file first, so a file that cannot be used fails without a request to the
// provider. The image replaces the content of the image box that createFilmBox found.
int KpDICOMSCU::setGrayscaleImageBox(T_ASC_PresentationContextID presID, const OFString& imageBoxUID,
                                     const char* fileName, NSDICOMSCU::FProgress progress, void* progressContext)
{
    info("Started to set a grayscale image box.");
    int result = -1;
    NSDICOMSCU::SDICOMFileInfo file;
    if (getDICOMFileInfo(fileName, &file) == 0) {
        DcmDataset imageBox;
        // First frame, and no window of the caller's: a width of 0 lets renderImageBox use the
        // image's own window or pixel range.
        result = prepareImageBox(&file, 0, 0.0, 0.0, &imageBox);
        if (result == 0) {
            T_DIMSE_Message request = clearedMessage();
            request.CommandField = DIMSE_N_SET_RQ;
            T_DIMSE_N_SetRQ& set = request.msg.NSetRQ;
            set.MessageID = nextMessageID();
            copyUID(set.RequestedSOPClassUID, kImageBoxClass);
            copyUID(set.RequestedSOPInstanceUID, imageBoxUID.c_str());
            set.DataSetType = DIMSE_DATASET_PRESENT;
            NSDICOMSCU::SProgressContext context;
            // The full encoded size of the image box. reportProgress divides the bytes sent by it
            // to get the percentage.
            context.nTotal = imageBox.calcElementLength(EXS_LittleEndianExplicit, EET_ExplicitLength);
            context.pfnProgress = progress;
            context.pContext = progressContext;
            T_DIMSE_Message response = clearedMessage();
            // The progress context lives on this stack frame. That is enough, since
            // requestDIMSEMessage drops the callback and its context as soon as the send has
            // ended.
            result = requestDIMSEMessage(presID, &request, &imageBox, &response, nullptr, &KpDICOMSCU::reportProgress,
                                         &context);
        }
    }
    info("Finished to set a grayscale image box.");
    return result;
}

// Prints the film box as it stands, so the image box must have been set before. A data set in the
// answer is read and dropped.
int KpDICOMSCU::actFilmBox(T_ASC_PresentationContextID presID, const OFString& filmBoxUID)
{
    info("Started to act the film box.");
    T_DIMSE_Message request = clearedMessage();
    request.CommandField = DIMSE_N_ACTION_RQ;
    T_DIMSE_N_ActionRQ& action = request.msg.NActionRQ;
    action.MessageID = nextMessageID();
    copyUID(action.RequestedSOPClassUID, kFilmBoxClass);
    copyUID(action.RequestedSOPInstanceUID, filmBoxUID.c_str());
    // Type 1 of the film box class is the print action; it needs no data set.
    action.ActionTypeID = 1;
    action.DataSetType = DIMSE_DATASET_NULL;
    T_DIMSE_Message response = clearedMessage();
    const int result = requestDIMSEMessage(presID, &request, nullptr, &response, nullptr);
    info("Finished to act the film box.");
    return result;
}

// Serves the film box and the session alike; class and instance must belong together. Needs the
// association still open, so it comes before finalize.
int KpDICOMSCU::deleteRequest(T_ASC_PresentationContextID presID, const char* sopClassUID,
                              const OFString& sopInstanceUID)
{
    info("Started to delete the request.");
    T_DIMSE_Message request = clearedMessage();
    request.CommandField = DIMSE_N_DELETE_RQ;
    T_DIMSE_N_DeleteRQ& remove = request.msg.NDeleteRQ;
    remove.MessageID = nextMessageID();
    copyUID(remove.RequestedSOPClassUID, sopClassUID);
    copyUID(remove.RequestedSOPInstanceUID, sopInstanceUID.c_str());
    remove.DataSetType = DIMSE_DATASET_NULL;
    T_DIMSE_Message response = clearedMessage();
    const int result = requestDIMSEMessage(presID, &request, nullptr, &response, nullptr);
    info("Finished to delete the request.");
    return result;
}

// Creates a LUT of the identity shape. presID must be a context that covers the LUT class. The UID
// the provider assigns stays in the local response and is not handed back.
int KpDICOMSCU::createPresentationLUT(T_ASC_PresentationContextID presID)
{
    DcmDataset lut;
    if (lut.putAndInsertString(DCM_PresentationLUTShape, "IDENTITY").bad())
        return -1;
    T_DIMSE_Message request = clearedMessage();
    request.CommandField = DIMSE_N_CREATE_RQ;
    T_DIMSE_N_CreateRQ& create = request.msg.NCreateRQ;
    create.MessageID = nextMessageID();
    copyUID(create.AffectedSOPClassUID, kPresentationLUTClass);
    create.DataSetType = DIMSE_DATASET_PRESENT;
    T_DIMSE_Message response = clearedMessage();
    return requestDIMSEMessage(presID, &request, &lut, &response, nullptr);
}
