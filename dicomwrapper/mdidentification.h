#pragma once
// Identification macros (issuers, institutions, persons) and the patient
// identification, breed registration and contributing equipment items.

#include "mdcodedentries.h"

namespace NSDICOMWRAPPER {

// HL7v2 Hierarchic Designator Macro:
//   Local Namespace Entity ID             (0040,0031) UT
//   Universal Entity ID                   (0040,0032) UT
//   Universal Entity ID Type              (0040,0033) CS
struct SMDHL7v2HierarchicDesignatorMacro
{
    std::string LocalNamespaceEntityID;
    std::string UniversalEntityID;
    std::string UniversalEntityIDType;
};

// Item of the Issuer of Patient ID Qualifiers Sequence (0010,0024):
//   Universal Entity ID                   (0040,0032) UT
//   Universal Entity ID Type              (0040,0033) CS
//   Identifier Type Code                  (0040,0035) CS
//   Assigning Facility Sequence           (0040,0036) SQ, hierarchic designators
//   Assigning Jurisdiction Code Sequence  (0040,0039) SQ
//   Assigning Agency or Department Code Sequence (0040,003A) SQ
struct SSQIssuerOfPatientIDQualifiers
{
    std::string UniversalEntityID;
    std::string UniversalEntityIDType;
    std::string IdentifierTypeCode;
    std::vector<SMDHL7v2HierarchicDesignatorMacro> AssigningFacilitySequence;
    std::vector<SMDCodeSequenceMacro> AssigningJurisdictionCodeSequence;
    std::vector<SMDCodeSequenceMacro> AssigningAgencyOrDepartmentCodeSequence;
};

// Issuer of Patient ID Macro:
//   Issuer of Patient ID                  (0010,0021) LO
//   Issuer of Patient ID Qualifiers Sequence (0010,0024) SQ
struct SMDIssuerOfPatientIDMacro
{
    std::string IssuerOfPatientID;
    std::vector<SSQIssuerOfPatientIDQualifiers> IssuerOfPatientIDQualifiersSequence;
};

// Person Identification Macro; the texts are read first, the sequences last:
//   Institution Name                      (0008,0080) LO
//   Institution Address                   (0008,0081) ST
//   Institution Code Sequence             (0008,0082) SQ
//   Person Identification Code Sequence   (0040,1101) SQ
//   Person's Address                      (0040,1102) ST
//   Person's Telephone Numbers            (0040,1103) LO, one text
struct SMDPersonIdentificationMacro
{
    std::string InstitutionName;
    std::string InstitutionAddress;
    std::vector<SMDCodeSequenceMacro> InstitutionCodeSequence;
    std::vector<SMDCodeSequenceMacro> PersonIdentificationCodeSequence;
    std::string PersonAddress;
    std::string PersonTelephoneNumbers;
};

// Item of the Other Patient IDs Sequence (0010,1002): its own issuer (the base, read last) and
//   Patient ID                            (0010,0020) LO
//   Type of Patient ID                    (0010,0022) CS
struct SSQOtherPatientIDs : SMDIssuerOfPatientIDMacro
{
    std::string PatientID;
    std::string TypeOfPatientID;
};

// Item of the Breed Registration Sequence (0010,2294):
//   Breed Registration Number             (0010,2295) LO
//   Breed Registry Code Sequence          (0010,2296) SQ
struct SSQBreedRegistration
{
    std::string BreedRegistrationNumber;
    std::vector<SMDCodeSequenceMacro> BreedRegistryCodeSequence;
};

// Item of the Contributing Equipment Sequence (0018,A001); the fourteen texts
// first, then the two sequences:
//   Manufacturer                          (0008,0070) LO
//   Institution Name                      (0008,0080) LO
//   Institution Address                   (0008,0081) ST
//   Station Name                          (0008,1010) SH
//   Institutional Department Name         (0008,1040) LO
//   Operators' Name                       (0008,1070) PN
//   Operator Identification Sequence      (0008,1072) SQ, person identifications
//   Manufacturer's Model Name             (0008,1090) LO
//   Device Serial Number                  (0018,1000) LO
//   Software Versions                     (0018,1020) LO
//   Spatial Resolution                    (0018,1050) DS
//   Date of Last Calibration              (0018,1200) DA
//   Time of Last Calibration              (0018,1201) TM
//   Contribution DateTime                 (0018,A002) DT
//   Contribution Description              (0018,A003) ST
//   Purpose of Reference Code Sequence    (0040,A170) SQ
struct SSQContributingEquipment
{
    std::string Manufacturer;
    std::string InstitutionName;
    std::string InstitutionAddress;
    std::string StationName;
    std::string InstitutionalDepartmentName;
    std::string OperatorsName;
    std::vector<SMDPersonIdentificationMacro> OperatorIdentificationSequence;
    std::string ManufacturerModelName;
    std::string DeviceSerialNumber;
    std::string SoftwareVersions;
    std::string SpatialResolution;
    std::string DateOfLastCalibration;
    std::string TimeOfLastCalibration;
    std::string ContributionDateTime;
    std::string ContributionDescription;
    std::vector<SMDCodeSequenceMacro> PurposeOfReferenceCodeSequence;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDHL7v2HierarchicDesignatorMacro>& fieldTable(const SMDHL7v2HierarchicDesignatorMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SSQIssuerOfPatientIDQualifiers>& fieldTable(const SSQIssuerOfPatientIDQualifiers*);
DICOMWRAPPER_EXPORT const FieldTable<SMDIssuerOfPatientIDMacro>& fieldTable(const SMDIssuerOfPatientIDMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SMDPersonIdentificationMacro>& fieldTable(const SMDPersonIdentificationMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SSQOtherPatientIDs>& fieldTable(const SSQOtherPatientIDs*);
DICOMWRAPPER_EXPORT const FieldTable<SSQBreedRegistration>& fieldTable(const SSQBreedRegistration*);
DICOMWRAPPER_EXPORT const FieldTable<SSQContributingEquipment>& fieldTable(const SSQContributingEquipment*);

DICOMWRAPPER_EXPORT int readHL7v2HierarchicDesignatorMacro(KpDICOMFile* file, SMDHL7v2HierarchicDesignatorMacro* record);
DICOMWRAPPER_EXPORT int readIssuerOfPatientIDQualifiers(KpDICOMFile* file, SSQIssuerOfPatientIDQualifiers* record);
DICOMWRAPPER_EXPORT int readIssuerOfPatientIDMacro(KpDICOMFile* file, SMDIssuerOfPatientIDMacro* record);
DICOMWRAPPER_EXPORT int readPersonIdentificationMacro(KpDICOMFile* file, SMDPersonIdentificationMacro* record);
DICOMWRAPPER_EXPORT int readOtherPatientIDs(KpDICOMFile* file, SSQOtherPatientIDs* record);
DICOMWRAPPER_EXPORT int readBreedRegistration(KpDICOMFile* file, SSQBreedRegistration* record);
DICOMWRAPPER_EXPORT int readContributingEquipment(KpDICOMFile* file, SSQContributingEquipment* record);

} // namespace NSDICOMWRAPPER
