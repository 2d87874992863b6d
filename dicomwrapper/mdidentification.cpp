#include "mdidentification.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDHL7v2HierarchicDesignatorMacro>& fieldTable(const SMDHL7v2HierarchicDesignatorMacro*)
{
    using R = SMDHL7v2HierarchicDesignatorMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_LocalNamespaceEntityID, &R::LocalNamespaceEntityID),
        F::text(DCM_UniversalEntityID, &R::UniversalEntityID),
        F::text(DCM_UniversalEntityIDType, &R::UniversalEntityIDType),
    };
    return rows;
}

const FieldTable<SSQIssuerOfPatientIDQualifiers>& fieldTable(const SSQIssuerOfPatientIDQualifiers*)
{
    using R = SSQIssuerOfPatientIDQualifiers;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_UniversalEntityID, &R::UniversalEntityID),
        F::text(DCM_UniversalEntityIDType, &R::UniversalEntityIDType),
        F::text(DCM_IdentifierTypeCode, &R::IdentifierTypeCode),
        F::sequence(DCM_AssigningFacilitySequence, &R::AssigningFacilitySequence, &readHL7v2HierarchicDesignatorMacro),
        F::sequence(DCM_AssigningJurisdictionCodeSequence, &R::AssigningJurisdictionCodeSequence,
                    &readCodeSequenceMacro),
        F::sequence(DCM_AssigningAgencyOrDepartmentCodeSequence, &R::AssigningAgencyOrDepartmentCodeSequence,
                    &readCodeSequenceMacro),
    };
    return rows;
}

const FieldTable<SMDIssuerOfPatientIDMacro>& fieldTable(const SMDIssuerOfPatientIDMacro*)
{
    using R = SMDIssuerOfPatientIDMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_IssuerOfPatientID, &R::IssuerOfPatientID),
        F::sequence(DCM_IssuerOfPatientIDQualifiersSequence, &R::IssuerOfPatientIDQualifiersSequence,
                    &readIssuerOfPatientIDQualifiers),
    };
    return rows;
}

const FieldTable<SMDPersonIdentificationMacro>& fieldTable(const SMDPersonIdentificationMacro*)
{
    using R = SMDPersonIdentificationMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_InstitutionName, &R::InstitutionName),
        F::text(DCM_InstitutionAddress, &R::InstitutionAddress),
        F::text(DCM_PersonAddress, &R::PersonAddress),
        F::text(DCM_PersonTelephoneNumbers, &R::PersonTelephoneNumbers),
        F::sequence(DCM_InstitutionCodeSequence, &R::InstitutionCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_PersonIdentificationCodeSequence, &R::PersonIdentificationCodeSequence, &readCodeSequenceMacro),
    };
    return rows;
}

const FieldTable<SSQOtherPatientIDs>& fieldTable(const SSQOtherPatientIDs*)
{
    using R = SSQOtherPatientIDs;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PatientID, &R::PatientID),
        F::text(DCM_TypeOfPatientID, &R::TypeOfPatientID),
        F::base(&readIssuerOfPatientIDMacro),
    };
    return rows;
}

const FieldTable<SSQBreedRegistration>& fieldTable(const SSQBreedRegistration*)
{
    using R = SSQBreedRegistration;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_BreedRegistrationNumber, &R::BreedRegistrationNumber),
        F::sequence(DCM_BreedRegistryCodeSequence, &R::BreedRegistryCodeSequence, &readCodeSequenceMacro),
    };
    return rows;
}

const FieldTable<SSQContributingEquipment>& fieldTable(const SSQContributingEquipment*)
{
    using R = SSQContributingEquipment;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_Manufacturer, &R::Manufacturer),
        F::text(DCM_InstitutionName, &R::InstitutionName),
        F::text(DCM_InstitutionAddress, &R::InstitutionAddress),
        F::text(DCM_StationName, &R::StationName),
        F::text(DCM_InstitutionalDepartmentName, &R::InstitutionalDepartmentName),
        F::text(DCM_OperatorsName, &R::OperatorsName),
        F::text(DCM_ManufacturerModelName, &R::ManufacturerModelName),
        F::text(DCM_DeviceSerialNumber, &R::DeviceSerialNumber),
        F::text(DCM_SoftwareVersions, &R::SoftwareVersions),
        F::text(DCM_SpatialResolution, &R::SpatialResolution),
        F::text(DCM_DateOfLastCalibration, &R::DateOfLastCalibration),
        F::text(DCM_TimeOfLastCalibration, &R::TimeOfLastCalibration),
        F::text(DCM_ContributionDateTime, &R::ContributionDateTime),
        F::text(DCM_ContributionDescription, &R::ContributionDescription),
        F::sequence(DCM_OperatorIdentificationSequence, &R::OperatorIdentificationSequence,
                    &readPersonIdentificationMacro),
        F::sequence(DCM_PurposeOfReferenceCodeSequence, &R::PurposeOfReferenceCodeSequence, &readCodeSequenceMacro),
    };
    return rows;
}

int readHL7v2HierarchicDesignatorMacro(KpDICOMFile* file, SMDHL7v2HierarchicDesignatorMacro* record) { return readFields(file, record, fieldTable(record)); }
int readIssuerOfPatientIDQualifiers(KpDICOMFile* file, SSQIssuerOfPatientIDQualifiers* record) { return readFields(file, record, fieldTable(record)); }
int readIssuerOfPatientIDMacro(KpDICOMFile* file, SMDIssuerOfPatientIDMacro* record) { return readFields(file, record, fieldTable(record)); }
int readPersonIdentificationMacro(KpDICOMFile* file, SMDPersonIdentificationMacro* record) { return readFields(file, record, fieldTable(record)); }
int readOtherPatientIDs(KpDICOMFile* file, SSQOtherPatientIDs* record) { return readFields(file, record, fieldTable(record)); }
int readBreedRegistration(KpDICOMFile* file, SSQBreedRegistration* record) { return readFields(file, record, fieldTable(record)); }
int readContributingEquipment(KpDICOMFile* file, SSQContributingEquipment* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
