#pragma once
// Procedure, request, reference and signature records: the performed procedure
// step summary, request attributes, referenced patient photos, and the digital
// signature, MAC, encrypted and original attribute items. Signatures are only
// kept as they are; nothing here verifies or deciphers them.

#include "mdidentification.h"
#include "mdreferenceitems.h"

namespace NSDICOMWRAPPER {

// Item of the Digital Signatures Sequence (FFFA,FFFA):
//   MAC ID Number (0400,0005) US, decimal text; Digital Signature UID (0400,0100) UI;
//   Digital Signature DateTime (0400,0105) DT; Certificate Type (0400,0110) CS;
//   Certificate of Signer (0400,0115) OB; Signature (0400,0120) OB;
//   Certified Timestamp Type (0400,0305) CS; Certified Timestamp (0400,0310) OB;
//   Digital Signature Purpose Code Sequence (0400,0401) SQ
struct SSQDigitalSignatures
{
    std::string MACIDNumber;
    std::string DigitalSignatureUID;
    std::string DigitalSignatureDateTime;
    std::string CertificateType;
    std::vector<Uint8> CertificateOfSigner;
    std::vector<Uint8> Signature;
    std::string CertifiedTimestampType;
    std::vector<Uint8> CertifiedTimestamp;
    std::vector<SMDCodeSequenceMacro> DigitalSignaturePurposeCodeSequence;
};

// Item of the MAC Parameters Sequence (4FFE,0001):
//   MAC ID Number (0400,0005) US, decimal text; MAC Calculation Transfer Syntax UID (0400,0010) UI;
//   MAC Algorithm (0400,0015) CS; Data Elements Signed (0400,0020) AT, group low, element high
struct SSQMACParameters
{
    std::string MACIDNumber;
    std::string MACCalculationTransferSyntaxUID;
    std::string MACAlgorithm;
    std::vector<Uint32> DataElementsSigned;
};

// Item of the Encrypted Attributes Sequence (0400,0500):
//   Encrypted Content Transfer Syntax UID (0400,0510) UI; Encrypted Content (0400,0520) OB
struct SSQEncryptedAttributes
{
    std::string EncryptedContentTransferSyntaxUID;
    std::vector<Uint8> EncryptedContent;
};

// Item of the Original Attributes Sequence (0400,0561); its Modified Attributes Sequence is not read:
//   Attribute Modification DateTime (0400,0562) DT; Modifying System (0400,0563) LO;
//   Source of Previous Values (0400,0564) LO; Reason for the Attribute Modification (0400,0565) CS
struct SSQOriginalAttributes
{
    std::string AttributeModificationDateTime;
    std::string ModifyingSystem;
    std::string SourceOfPreviousValues;
    std::string ReasonForTheAttributeModification;
};

// Digital Signatures Macro:
//   MAC Parameters Sequence (4FFE,0001) SQ; Digital Signatures Sequence (FFFA,FFFA) SQ
struct SMDDigitalSignaturesMacro
{
    std::vector<SSQMACParameters> MACParametersSequence;
    std::vector<SSQDigitalSignatures> DigitalSignaturesSequence;
};

// Performed Procedure Step Summary Macro; the texts are read first:
//   Performed Procedure Step Start Date (0040,0244) DA, Start Time (0040,0245) TM,
//   End Date (0040,0250) DA, End Time (0040,0251) TM, ID (0040,0253) SH,
//   Description (0040,0254) LO, Performed Protocol Code Sequence (0040,0260) SQ,
//   Comments on the Performed Procedure Step (0040,0280) ST
struct SMDPerformedProcedureStepSummaryMacro
{
    std::string PerformedProcedureStepStartDate;
    std::string PerformedProcedureStepStartTime;
    std::string PerformedProcedureStepEndDate;
    std::string PerformedProcedureStepEndTime;
    std::string PerformedProcedureStepID;
    std::string PerformedProcedureStepDescription;
    std::vector<SSQProtocolCode> PerformedProtocolCodeSequence;
    std::string CommentsOnThePerformedProcedureStep;
};

// Item of the Request Attributes Sequence (0040,0275); the texts are read first:
//   Accession Number (0008,0050) SH, Issuer of Accession Number Sequence (0008,0051) SQ,
//   Referenced Study Sequence (0008,1110) SQ, Study Instance UID (0020,000D) UI,
//   Requested Procedure Description (0032,1060) LO, Requested Procedure Code Sequence (0032,1064) SQ,
//   Scheduled Procedure Step Description (0040,0007) LO, Scheduled Protocol Code Sequence (0040,0008) SQ,
//   Scheduled Procedure Step ID (0040,0009) SH, Requested Procedure ID (0040,1001) SH,
//   Reason for the Requested Procedure (0040,1002) LO,
//   Reason for Requested Procedure Code Sequence (0040,100A) SQ
struct SSQRequestAttributes
{
    std::string AccessionNumber;
    std::vector<SMDHL7v2HierarchicDesignatorMacro> IssuerOfAccessionNumberSequence;
    std::vector<SMDSOPInstanceReferenceMacro> ReferencedStudySequence;
    std::string StudyInstanceUID;
    std::string RequestedProcedureDescription;
    std::vector<SMDCodeSequenceMacro> RequestedProcedureCodeSequence;
    std::string ScheduledProcedureStepDescription;
    std::vector<SSQProtocolCode> ScheduledProtocolCodeSequence;
    std::string ScheduledProcedureStepID;
    std::string RequestedProcedureID;
    std::string ReasonForTheRequestedProcedure;
    std::vector<SMDCodeSequenceMacro> ReasonForRequestedProcedureCodeSequence;
};

// Item of the Referenced Patient Photo Sequence (0010,1100); the texts are read first:
//   Referenced SOP Sequence (0008,1199) SQ, Study Instance UID (0020,000D) UI,
//   Series Instance UID (0020,000E) UI, Type of Instances (0040,E020) CS,
//   DICOM Retrieval (0040,E021), DICOM Media Retrieval (0040,E022),
//   WADO Retrieval (0040,E023), XDS Retrieval (0040,E024) Sequences
struct SSQReferencedPatientPhoto
{
    std::vector<SSQReferencedSOP> ReferencedSOPSequence;
    std::string StudyInstanceUID;
    std::string SeriesInstanceUID;
    std::string TypeOfInstances;
    std::vector<SSQDICOMRetrieval> DICOMRetrievalSequence;
    std::vector<SSQDICOMMediaRetrieval> DICOMMediaRetrievalSequence;
    std::vector<SSQWADORetrieval> WADORetrievalSequence;
    std::vector<SSQXDSRetrieval> XDSRetrievalSequence;
};

DICOMWRAPPER_EXPORT const FieldTable<SSQDigitalSignatures>& fieldTable(const SSQDigitalSignatures*);
DICOMWRAPPER_EXPORT const FieldTable<SSQMACParameters>& fieldTable(const SSQMACParameters*);
DICOMWRAPPER_EXPORT const FieldTable<SSQEncryptedAttributes>& fieldTable(const SSQEncryptedAttributes*);
DICOMWRAPPER_EXPORT const FieldTable<SSQOriginalAttributes>& fieldTable(const SSQOriginalAttributes*);
DICOMWRAPPER_EXPORT const FieldTable<SMDDigitalSignaturesMacro>& fieldTable(const SMDDigitalSignaturesMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SMDPerformedProcedureStepSummaryMacro>& fieldTable(const SMDPerformedProcedureStepSummaryMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SSQRequestAttributes>& fieldTable(const SSQRequestAttributes*);
DICOMWRAPPER_EXPORT const FieldTable<SSQReferencedPatientPhoto>& fieldTable(const SSQReferencedPatientPhoto*);

DICOMWRAPPER_EXPORT int readDigitalSignatures(KpDICOMFile* file, SSQDigitalSignatures* record);
DICOMWRAPPER_EXPORT int readMACParameters(KpDICOMFile* file, SSQMACParameters* record);
DICOMWRAPPER_EXPORT int readEncryptedAttributes(KpDICOMFile* file, SSQEncryptedAttributes* record);
DICOMWRAPPER_EXPORT int readOriginalAttributes(KpDICOMFile* file, SSQOriginalAttributes* record);
DICOMWRAPPER_EXPORT int readDigitalSignaturesMacro(KpDICOMFile* file, SMDDigitalSignaturesMacro* record);
DICOMWRAPPER_EXPORT int readPerformedProcedureStepSummaryMacro(KpDICOMFile* file, SMDPerformedProcedureStepSummaryMacro* record);
DICOMWRAPPER_EXPORT int readRequestAttributes(KpDICOMFile* file, SSQRequestAttributes* record);
DICOMWRAPPER_EXPORT int readReferencedPatientPhoto(KpDICOMFile* file, SSQReferencedPatientPhoto* record);

} // namespace NSDICOMWRAPPER
