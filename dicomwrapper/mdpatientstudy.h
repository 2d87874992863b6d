#pragma once
// File meta information, SOP Common, Patient, General Study and Patient Study.

#include "mdprocedure.h"

namespace NSDICOMWRAPPER {

// File meta information (group 0002, read from the meta header):
//   File Meta Information Version (0002,0001) OB, Media Storage SOP Class UID (0002,0002) UI,
//   Media Storage SOP Instance UID (0002,0003) UI, Transfer Syntax UID (0002,0010) UI,
//   Implementation Class UID (0002,0012) UI, Implementation Version Name (0002,0013) SH,
//   Source Application Entity Title (0002,0016) AE, Sending Application Entity Title (0002,0017),
//   Receiving Application Entity Title (0002,0018), Private Information Creator UID (0002,0100) UI,
//   Private Information (0002,0102) OB
struct SMDFileMetaInformation
{
    std::vector<Uint8> FileMetaInformationVersion;
    std::string MediaStorageSOPClassUID;
    std::string MediaStorageSOPInstanceUID;
    std::string TransferSyntaxUID;
    std::string ImplementationClassUID;
    std::string ImplementationVersionName;
    std::string SourceApplicationEntityTitle;
    std::string SendingApplicationEntityTitle;
    std::string ReceivingApplicationEntityTitle;
    std::string PrivateInformationCreatorUID;
    std::vector<Uint8> PrivateInformation;
};

// SOP Common module: the digital signatures (the base, read after the file meta
// information) and, texts first, then the sequences:
//   Specific Character Set (0008,0005) CS, Instance Creation Date (0008,0012) DA,
//   Instance Creation Time (0008,0013) TM, Instance Creator UID (0008,0014) UI,
//   Instance Coercion DateTime (0008,0015) DT, SOP Class UID (0008,0016) UI,
//   SOP Instance UID (0008,0018) UI, Related General SOP Class UID (0008,001A) UI,
//   Original Specialized SOP Class UID (0008,001B) UI, Query/Retrieve View (0008,0053) CS,
//   Coding Scheme Identification Sequence (0008,0110) SQ, Timezone Offset From UTC (0008,0201) SH,
//   Contributing Equipment Sequence (0018,A001) SQ, Conversion Source Attributes Sequence (0020,9172) SQ,
//   Longitudinal Temporal Information Modified (0028,0303) CS,
//   HL7 Structured Document Reference Sequence (0040,A390) SQ, SOP Instance Status (0100,0410) CS,
//   SOP Authorization DateTime (0100,0420) DT, SOP Authorization Comment (0100,0424) LT,
//   Authorization Equipment Certification Number (0100,0426) LO,
//   Encrypted Attributes Sequence (0400,0500) SQ, Original Attributes Sequence (0400,0561) SQ
struct SMDSOPCommon : SMDDigitalSignaturesMacro
{
    std::string SpecificCharacterSet;
    std::string InstanceCreationDate;
    std::string InstanceCreationTime;
    std::string InstanceCreatorUID;
    std::string InstanceCoercionDateTime;
    std::string SOPClassUID;
    std::string SOPInstanceUID;
    std::string RelatedGeneralSOPClassUID;
    std::string OriginalSpecializedSOPClassUID;
    std::string QueryRetrieveView;
    std::vector<SSQCodingSchemeIdentification> CodingSchemeIdentificationSequence;
    std::string TimezoneOffsetFromUTC;
    std::vector<SSQContributingEquipment> ContributingEquipmentSequence;
    std::vector<SMDImageSOPInstanceReferenceMacro> ConversionSourceAttributesSequence;
    std::string LongitudinalTemporalInformationModified;
    std::vector<SSQHL7StructuredDocumentReference> HL7StructuredDocumentReferenceSequence;
    std::string SOPInstanceStatus;
    std::string SOPAuthorizationDateTime;
    std::string SOPAuthorizationComment;
    std::string AuthorizationEquipmentCertificationNumber;
    std::vector<SSQEncryptedAttributes> EncryptedAttributesSequence;
    std::vector<SSQOriginalAttributes> OriginalAttributesSequence;
};

// Patient module: the issuer of patient ID (the base, read last) and, texts first:
//   Referenced Patient Sequence (0008,1120) SQ, Patient's Name (0010,0010) PN, Patient ID (0010,0020) LO,
//   Patient's Birth Date (0010,0030) DA, Patient's Birth Time (0010,0032) TM, Patient's Sex (0010,0040) CS,
//   Quality Control Subject (0010,0200) CS, Other Patient IDs (0010,1000) LO,
//   Other Patient Names (0010,1001) PN, Other Patient IDs Sequence (0010,1002) SQ,
//   Referenced Patient Photo Sequence (0010,1100) SQ, Ethnic Group (0010,2160) SH,
//   Patient Species Description (0010,2201) LO, Patient Species Code Sequence (0010,2202) SQ,
//   Patient Breed Description (0010,2292) LO, Patient Breed Code Sequence (0010,2293) SQ,
//   Breed Registration Sequence (0010,2294) SQ, Responsible Person (0010,2297) PN,
//   Responsible Person Role (0010,2298) CS, Responsible Organization (0010,2299) LO,
//   Patient Comments (0010,4000) LT, Patient Identity Removed (0012,0062) CS,
//   De-identification Method (0012,0063) LO, De-identification Method Code Sequence (0012,0064) SQ
struct SMDPatient : SMDIssuerOfPatientIDMacro
{
    std::vector<SMDSOPInstanceReferenceMacro> ReferencedPatientSequence;
    std::string PatientName;
    std::string PatientID;
    std::string PatientBirthDate;
    std::string PatientBirthTime;
    std::string PatientSex;
    std::string QualityControlSubject;
    std::string OtherPatientIDs;
    std::string OtherPatientNames;
    std::vector<SSQOtherPatientIDs> OtherPatientIDsSequence;
    std::vector<SSQReferencedPatientPhoto> ReferencedPatientPhotoSequence;
    std::string EthnicGroup;
    std::string PatientSpeciesDescription;
    std::vector<SMDCodeSequenceMacro> PatientSpeciesCodeSequence;
    std::string PatientBreedDescription;
    std::vector<SMDCodeSequenceMacro> PatientBreedCodeSequence;
    std::vector<SSQBreedRegistration> BreedRegistrationSequence;
    std::string ResponsiblePerson;
    std::string ResponsiblePersonRole;
    std::string ResponsibleOrganization;
    std::string PatientComments;
    std::string PatientIdentityRemoved;
    std::string DeidentificationMethod;
    std::vector<SMDCodeSequenceMacro> DeidentificationMethodCodeSequence;
};

// Patient Study module; texts first:
//   Admitting Diagnoses Description (0008,1080) LO, Admitting Diagnoses Code Sequence (0008,1084) SQ,
//   Patient's Age (0010,1010) AS, Patient's Size (0010,1020) DS, Patient's Size Code Sequence (0010,1021) SQ,
//   Patient's Weight (0010,1030) DS, Occupation (0010,2180) SH, Additional Patient History (0010,21B0) LT,
//   Patient's Sex Neutered (0010,2203) CS, Admission ID (0038,0010) LO,
//   Issuer of Admission ID Sequence (0038,0014) SQ, Service Episode ID (0038,0060) LO,
//   Service Episode Description (0038,0062) LO, Issuer of Service Episode ID Sequence (0038,0064) SQ
struct SMDPatientStudy
{
    std::string AdmittingDiagnosesDescription;
    std::vector<SMDCodeSequenceMacro> AdmittingDiagnosesCodeSequence;
    std::string PatientAge;
    std::string PatientSize;
    std::vector<SMDCodeSequenceMacro> PatientSizeCodeSequence;
    std::string PatientWeight;
    std::string Occupation;
    std::string AdditionalPatientHistory;
    std::string PatientSexNeutered;
    std::string AdmissionID;
    std::vector<SMDHL7v2HierarchicDesignatorMacro> IssuerOfAdmissionIDSequence;
    std::string ServiceEpisodeID;
    std::string ServiceEpisodeDescription;
    std::vector<SMDHL7v2HierarchicDesignatorMacro> IssuerOfServiceEpisodeIDSequence;
};

// General Study module, texts first, the patient study (a member) last:
//   Study Date (0008,0020) DA, Study Time (0008,0030) TM, Accession Number (0008,0050) SH,
//   Issuer of Accession Number Sequence (0008,0051) SQ, Referring Physician's Name (0008,0090) PN,
//   Referring Physician Identification Sequence (0008,0096) SQ, Study Description (0008,1030) LO,
//   Procedure Code Sequence (0008,1032) SQ, Physician(s) of Record (0008,1048) PN,
//   Physician(s) of Record Identification Sequence (0008,1049) SQ,
//   Name of Physician(s) Reading Study (0008,1060) PN,
//   Physician(s) Reading Study Identification Sequence (0008,1062) SQ,
//   Referenced Study Sequence (0008,1110) SQ, Study Instance UID (0020,000D) UI, Study ID (0020,0010) SH,
//   Requesting Service Code Sequence (0032,1034) SQ,
//   Reason For Performed Procedure Code Sequence (0040,1012) SQ
struct SMDGeneralStudy
{
    std::string StudyDate;
    std::string StudyTime;
    std::string AccessionNumber;
    std::vector<SMDHL7v2HierarchicDesignatorMacro> IssuerOfAccessionNumberSequence;
    std::string ReferringPhysicianName;
    std::vector<SMDPersonIdentificationMacro> ReferringPhysicianIdentificationSequence;
    std::string StudyDescription;
    std::vector<SMDCodeSequenceMacro> ProcedureCodeSequence;
    std::string PhysiciansOfRecord;
    std::vector<SMDPersonIdentificationMacro> PhysiciansOfRecordIdentificationSequence;
    std::string NameOfPhysiciansReadingStudy;
    std::vector<SMDPersonIdentificationMacro> PhysiciansReadingStudyIdentificationSequence;
    std::vector<SMDSOPInstanceReferenceMacro> ReferencedStudySequence;
    std::string StudyInstanceUID;
    std::string StudyID;
    std::vector<SMDCodeSequenceMacro> RequestingServiceCodeSequence;
    std::vector<SMDCodeSequenceMacro> ReasonForPerformedProcedureCodeSequence;
    SMDPatientStudy PatientStudy;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDFileMetaInformation>& fieldTable(const SMDFileMetaInformation*);
// The SOP common attributes and sequences without the digital signatures.
DICOMWRAPPER_EXPORT const FieldTable<SMDSOPCommon>& sopCommonAttributeFields();
DICOMWRAPPER_EXPORT const FieldTable<SMDSOPCommon>& fieldTable(const SMDSOPCommon*);
DICOMWRAPPER_EXPORT const FieldTable<SMDPatient>& fieldTable(const SMDPatient*);
DICOMWRAPPER_EXPORT const FieldTable<SMDPatientStudy>& fieldTable(const SMDPatientStudy*);
DICOMWRAPPER_EXPORT const FieldTable<SMDGeneralStudy>& fieldTable(const SMDGeneralStudy*);

DICOMWRAPPER_EXPORT int readFileMetaInformation(KpDICOMFile* file, SMDFileMetaInformation* record);
DICOMWRAPPER_EXPORT int readPatient(KpDICOMFile* file, SMDPatient* record);
DICOMWRAPPER_EXPORT int readPatientStudy(KpDICOMFile* file, SMDPatientStudy* record);
DICOMWRAPPER_EXPORT int readGeneralStudy(KpDICOMFile* file, SMDGeneralStudy* record);

} // namespace NSDICOMWRAPPER
