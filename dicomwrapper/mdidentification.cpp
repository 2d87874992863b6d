#include "mdidentification.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDHL7v2HierarchicDesignatorMacro>& fieldTable(const SMDHL7v2HierarchicDesignatorMacro*)
{
    using R = SMDHL7v2HierarchicDesignatorMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_LocalNamespaceEntityID, &R::LocalNamespaceEntityID).named("LocalNamespaceEntityID"),
        F::text(DCM_UniversalEntityID, &R::UniversalEntityID).named("UniversalEntityID"),
        F::text(DCM_UniversalEntityIDType, &R::UniversalEntityIDType).named("UniversalEntityIDType"),
    };
    return rows;
}

const FieldTable<SSQIssuerOfPatientIDQualifiers>& fieldTable(const SSQIssuerOfPatientIDQualifiers*)
{
    using R = SSQIssuerOfPatientIDQualifiers;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_UniversalEntityID, &R::UniversalEntityID).named("UniversalEntityID"),
        F::text(DCM_UniversalEntityIDType, &R::UniversalEntityIDType).named("UniversalEntityIDType"),
        F::text(DCM_IdentifierTypeCode, &R::IdentifierTypeCode).named("IdentifierTypeCode"),
        F::sequence(DCM_AssigningFacilitySequence, &R::AssigningFacilitySequence, &readHL7v2HierarchicDesignatorMacro).named("AssigningFacilitySequence"),
        F::sequence(DCM_AssigningJurisdictionCodeSequence, &R::AssigningJurisdictionCodeSequence,
                    &readCodeSequenceMacro).named("AssigningJurisdictionCodeSequence"),
        F::sequence(DCM_AssigningAgencyOrDepartmentCodeSequence, &R::AssigningAgencyOrDepartmentCodeSequence,
                    &readCodeSequenceMacro).named("AssigningAgencyOrDepartmentCodeSequence"),
    };
    return rows;
}

const FieldTable<SMDIssuerOfPatientIDMacro>& fieldTable(const SMDIssuerOfPatientIDMacro*)
{
    using R = SMDIssuerOfPatientIDMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_IssuerOfPatientID, &R::IssuerOfPatientID).named("IssuerOfPatientID"),
        F::sequence(DCM_IssuerOfPatientIDQualifiersSequence, &R::IssuerOfPatientIDQualifiersSequence,
                    &readIssuerOfPatientIDQualifiers).named("IssuerOfPatientIDQualifiersSequence"),
    };
    return rows;
}

const FieldTable<SMDPersonIdentificationMacro>& fieldTable(const SMDPersonIdentificationMacro*)
{
    using R = SMDPersonIdentificationMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_InstitutionName, &R::InstitutionName).named("InstitutionName"),
        F::text(DCM_InstitutionAddress, &R::InstitutionAddress).named("InstitutionAddress"),
        F::text(DCM_PersonAddress, &R::PersonAddress).named("PersonAddress"),
        F::text(DCM_PersonTelephoneNumbers, &R::PersonTelephoneNumbers).named("PersonTelephoneNumbers"),
        F::sequence(DCM_InstitutionCodeSequence, &R::InstitutionCodeSequence, &readCodeSequenceMacro).named("InstitutionCodeSequence"),
        F::sequence(DCM_PersonIdentificationCodeSequence, &R::PersonIdentificationCodeSequence, &readCodeSequenceMacro).named("PersonIdentificationCodeSequence"),
    };
    return rows;
}

const FieldTable<SSQOtherPatientIDs>& fieldTable(const SSQOtherPatientIDs*)
{
    using R = SSQOtherPatientIDs;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PatientID, &R::PatientID).named("PatientID"),
        F::text(DCM_TypeOfPatientID, &R::TypeOfPatientID).named("TypeOfPatientID"),
        F::base(&readIssuerOfPatientIDMacro),
    };
    return rows;
}

const FieldTable<SSQBreedRegistration>& fieldTable(const SSQBreedRegistration*)
{
    using R = SSQBreedRegistration;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_BreedRegistrationNumber, &R::BreedRegistrationNumber).named("BreedRegistrationNumber"),
        F::sequence(DCM_BreedRegistryCodeSequence, &R::BreedRegistryCodeSequence, &readCodeSequenceMacro).named("BreedRegistryCodeSequence"),
    };
    return rows;
}

const FieldTable<SSQContributingEquipment>& fieldTable(const SSQContributingEquipment*)
{
    using R = SSQContributingEquipment;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_Manufacturer, &R::Manufacturer).named("Manufacturer"),
        F::text(DCM_InstitutionName, &R::InstitutionName).named("InstitutionName"),
        F::text(DCM_InstitutionAddress, &R::InstitutionAddress).named("InstitutionAddress"),
        F::text(DCM_StationName, &R::StationName).named("StationName"),
        F::text(DCM_InstitutionalDepartmentName, &R::InstitutionalDepartmentName).named("InstitutionalDepartmentName"),
        F::text(DCM_OperatorsName, &R::OperatorsName).named("OperatorsName"),
        F::text(DCM_ManufacturerModelName, &R::ManufacturerModelName).named("ManufacturerModelName"),
        F::text(DCM_DeviceSerialNumber, &R::DeviceSerialNumber).named("DeviceSerialNumber"),
        F::text(DCM_SoftwareVersions, &R::SoftwareVersions).named("SoftwareVersions"),
        F::text(DCM_SpatialResolution, &R::SpatialResolution).named("SpatialResolution"),
        F::text(DCM_DateOfLastCalibration, &R::DateOfLastCalibration).named("DateOfLastCalibration"),
        F::text(DCM_TimeOfLastCalibration, &R::TimeOfLastCalibration).named("TimeOfLastCalibration"),
        F::text(DCM_ContributionDateTime, &R::ContributionDateTime).named("ContributionDateTime"),
        F::text(DCM_ContributionDescription, &R::ContributionDescription).named("ContributionDescription"),
        F::sequence(DCM_OperatorIdentificationSequence, &R::OperatorIdentificationSequence,
                    &readPersonIdentificationMacro).named("OperatorIdentificationSequence"),
        F::sequence(DCM_PurposeOfReferenceCodeSequence, &R::PurposeOfReferenceCodeSequence, &readCodeSequenceMacro).named("PurposeOfReferenceCodeSequence"),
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
