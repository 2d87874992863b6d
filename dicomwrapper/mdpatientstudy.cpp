#include "mdpatientstudy.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDFileMetaInformation>& fieldTable(const SMDFileMetaInformation*)
{
    using R = SMDFileMetaInformation;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::bytes(DCM_FileMetaInformationVersion, &R::FileMetaInformationVersion).named("FileMetaInformationVersion"),
        F::text(DCM_MediaStorageSOPClassUID, &R::MediaStorageSOPClassUID).named("MediaStorageSOPClassUID"),
        F::text(DCM_MediaStorageSOPInstanceUID, &R::MediaStorageSOPInstanceUID).named("MediaStorageSOPInstanceUID"),
        F::text(DCM_TransferSyntaxUID, &R::TransferSyntaxUID).named("TransferSyntaxUID"),
        F::text(DCM_ImplementationClassUID, &R::ImplementationClassUID).named("ImplementationClassUID"),
        F::text(DCM_ImplementationVersionName, &R::ImplementationVersionName).named("ImplementationVersionName"),
        F::text(DCM_SourceApplicationEntityTitle, &R::SourceApplicationEntityTitle).named("SourceApplicationEntityTitle"),
        F::text(DcmTagKey(0x0002, 0x0017), &R::SendingApplicationEntityTitle, eVRAE).named("SendingApplicationEntityTitle"),
        F::text(DcmTagKey(0x0002, 0x0018), &R::ReceivingApplicationEntityTitle, eVRAE).named("ReceivingApplicationEntityTitle"),
        F::text(DCM_PrivateInformationCreatorUID, &R::PrivateInformationCreatorUID).named("PrivateInformationCreatorUID"),
        F::bytes(DCM_PrivateInformation, &R::PrivateInformation).named("PrivateInformation"),
    };
    return rows;
}

const FieldTable<SMDSOPCommon>& sopCommonAttributeFields()
{
    using R = SMDSOPCommon;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_SpecificCharacterSet, &R::SpecificCharacterSet).named("SpecificCharacterSet"),
        F::text(DCM_InstanceCreationDate, &R::InstanceCreationDate).named("InstanceCreationDate"),
        F::text(DCM_InstanceCreationTime, &R::InstanceCreationTime).named("InstanceCreationTime"),
        F::text(DCM_InstanceCreatorUID, &R::InstanceCreatorUID).named("InstanceCreatorUID"),
        F::text(DcmTagKey(0x0008, 0x0015), &R::InstanceCoercionDateTime, eVRDT).named("InstanceCoercionDateTime"),
        F::text(DCM_SOPClassUID, &R::SOPClassUID).named("SOPClassUID"),
        F::text(DCM_SOPInstanceUID, &R::SOPInstanceUID).named("SOPInstanceUID"),
        F::text(DCM_RelatedGeneralSOPClassUID, &R::RelatedGeneralSOPClassUID).named("RelatedGeneralSOPClassUID"),
        F::text(DCM_OriginalSpecializedSOPClassUID, &R::OriginalSpecializedSOPClassUID).named("OriginalSpecializedSOPClassUID"),
        F::text(DcmTagKey(0x0008, 0x0053), &R::QueryRetrieveView, eVRCS).named("QueryRetrieveView"),
        F::text(DCM_TimezoneOffsetFromUTC, &R::TimezoneOffsetFromUTC).named("TimezoneOffsetFromUTC"),
        F::text(DcmTagKey(0x0028, 0x0303), &R::LongitudinalTemporalInformationModified, eVRCS).named("LongitudinalTemporalInformationModified"),
        F::text(DCM_SOPInstanceStatus, &R::SOPInstanceStatus).named("SOPInstanceStatus"),
        F::text(DCM_SOPAuthorizationDateTime, &R::SOPAuthorizationDateTime).named("SOPAuthorizationDateTime"),
        F::text(DCM_SOPAuthorizationComment, &R::SOPAuthorizationComment).named("SOPAuthorizationComment"),
        F::text(DCM_AuthorizationEquipmentCertificationNumber, &R::AuthorizationEquipmentCertificationNumber).named("AuthorizationEquipmentCertificationNumber"),
        F::sequence(DCM_CodingSchemeIdentificationSequence, &R::CodingSchemeIdentificationSequence,
                    &readCodingSchemeIdentification).named("CodingSchemeIdentificationSequence"),
        F::sequence(DCM_ContributingEquipmentSequence, &R::ContributingEquipmentSequence, &readContributingEquipment).named("ContributingEquipmentSequence"),
        F::sequence(DcmTagKey(0x0020, 0x9172), &R::ConversionSourceAttributesSequence,
                    &readImageSOPInstanceReferenceMacro).named("ConversionSourceAttributesSequence"),
        F::sequence(DCM_HL7StructuredDocumentReferenceSequence, &R::HL7StructuredDocumentReferenceSequence,
                    &readHL7StructuredDocumentReference).named("HL7StructuredDocumentReferenceSequence"),
        F::sequence(DCM_EncryptedAttributesSequence, &R::EncryptedAttributesSequence, &readEncryptedAttributes).named("EncryptedAttributesSequence"),
        F::sequence(DCM_OriginalAttributesSequence, &R::OriginalAttributesSequence, &readOriginalAttributes).named("OriginalAttributesSequence"),
    };
    return rows;
}

const FieldTable<SMDSOPCommon>& fieldTable(const SMDSOPCommon*)
{
    static const FieldTable<SMDSOPCommon> rows = [] {
        FieldTable<SMDSOPCommon> table = sopCommonAttributeFields();
        table.push_back(Fields<SMDSOPCommon>::base(&readDigitalSignaturesMacro));
        return table;
    }();
    return rows;
}

const FieldTable<SMDPatient>& fieldTable(const SMDPatient*)
{
    using R = SMDPatient;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PatientName, &R::PatientName).named("PatientName"),
        F::text(DCM_PatientID, &R::PatientID).named("PatientID"),
        F::text(DCM_PatientBirthDate, &R::PatientBirthDate).named("PatientBirthDate"),
        F::text(DCM_PatientBirthTime, &R::PatientBirthTime).named("PatientBirthTime"),
        F::text(DCM_PatientSex, &R::PatientSex).named("PatientSex"),
        F::text(DcmTagKey(0x0010, 0x0200), &R::QualityControlSubject).named("QualityControlSubject"),
        F::text(DCM_RETIRED_OtherPatientIDs, &R::OtherPatientIDs).named("OtherPatientIDs"),
        F::text(DCM_OtherPatientNames, &R::OtherPatientNames).named("OtherPatientNames"),
        F::text(DCM_EthnicGroup, &R::EthnicGroup).named("EthnicGroup"),
        F::text(DCM_PatientSpeciesDescription, &R::PatientSpeciesDescription).named("PatientSpeciesDescription"),
        F::text(DCM_PatientBreedDescription, &R::PatientBreedDescription).named("PatientBreedDescription"),
        F::text(DCM_ResponsiblePerson, &R::ResponsiblePerson).named("ResponsiblePerson"),
        F::text(DCM_ResponsiblePersonRole, &R::ResponsiblePersonRole).named("ResponsiblePersonRole"),
        F::text(DCM_ResponsibleOrganization, &R::ResponsibleOrganization).named("ResponsibleOrganization"),
        F::text(DCM_PatientComments, &R::PatientComments).named("PatientComments"),
        F::text(DCM_PatientIdentityRemoved, &R::PatientIdentityRemoved).named("PatientIdentityRemoved"),
        F::text(DCM_DeidentificationMethod, &R::DeidentificationMethod).named("DeidentificationMethod"),
        F::sequence(DCM_ReferencedPatientSequence, &R::ReferencedPatientSequence, &readSOPInstanceReferenceMacro).named("ReferencedPatientSequence"),
        F::sequence(DCM_OtherPatientIDsSequence, &R::OtherPatientIDsSequence, &readOtherPatientIDs).named("OtherPatientIDsSequence"),
        F::sequence(DcmTagKey(0x0010, 0x1100), &R::ReferencedPatientPhotoSequence, &readReferencedPatientPhoto).named("ReferencedPatientPhotoSequence"),
        F::sequence(DCM_PatientSpeciesCodeSequence, &R::PatientSpeciesCodeSequence, &readCodeSequenceMacro).named("PatientSpeciesCodeSequence"),
        F::sequence(DCM_PatientBreedCodeSequence, &R::PatientBreedCodeSequence, &readCodeSequenceMacro).named("PatientBreedCodeSequence"),
        F::sequence(DCM_BreedRegistrationSequence, &R::BreedRegistrationSequence, &readBreedRegistration).named("BreedRegistrationSequence"),
        F::sequence(DCM_DeidentificationMethodCodeSequence, &R::DeidentificationMethodCodeSequence,
                    &readCodeSequenceMacro).named("DeidentificationMethodCodeSequence"),
        F::base(&readIssuerOfPatientIDMacro),
    };
    return rows;
}

const FieldTable<SMDPatientStudy>& fieldTable(const SMDPatientStudy*)
{
    using R = SMDPatientStudy;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_AdmittingDiagnosesDescription, &R::AdmittingDiagnosesDescription).named("AdmittingDiagnosesDescription"),
        F::text(DCM_PatientAge, &R::PatientAge).named("PatientAge"),
        F::text(DCM_PatientSize, &R::PatientSize).named("PatientSize"),
        F::text(DCM_PatientWeight, &R::PatientWeight).named("PatientWeight"),
        F::text(DCM_Occupation, &R::Occupation).named("Occupation"),
        F::text(DCM_AdditionalPatientHistory, &R::AdditionalPatientHistory).named("AdditionalPatientHistory"),
        F::text(DCM_PatientSexNeutered, &R::PatientSexNeutered).named("PatientSexNeutered"),
        F::text(DCM_AdmissionID, &R::AdmissionID).named("AdmissionID"),
        F::text(DCM_ServiceEpisodeID, &R::ServiceEpisodeID).named("ServiceEpisodeID"),
        F::text(DCM_ServiceEpisodeDescription, &R::ServiceEpisodeDescription).named("ServiceEpisodeDescription"),
        F::sequence(DCM_AdmittingDiagnosesCodeSequence, &R::AdmittingDiagnosesCodeSequence, &readCodeSequenceMacro).named("AdmittingDiagnosesCodeSequence"),
        F::sequence(DCM_PatientSizeCodeSequence, &R::PatientSizeCodeSequence, &readCodeSequenceMacro).named("PatientSizeCodeSequence"),
        F::sequence(DCM_IssuerOfAdmissionIDSequence, &R::IssuerOfAdmissionIDSequence,
                    &readHL7v2HierarchicDesignatorMacro).named("IssuerOfAdmissionIDSequence"),
        F::sequence(DCM_IssuerOfServiceEpisodeIDSequence, &R::IssuerOfServiceEpisodeIDSequence,
                    &readHL7v2HierarchicDesignatorMacro).named("IssuerOfServiceEpisodeIDSequence"),
    };
    return rows;
}

const FieldTable<SMDGeneralStudy>& fieldTable(const SMDGeneralStudy*)
{
    using R = SMDGeneralStudy;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_StudyDate, &R::StudyDate).named("StudyDate"),
        F::text(DCM_StudyTime, &R::StudyTime).named("StudyTime"),
        F::text(DCM_AccessionNumber, &R::AccessionNumber).named("AccessionNumber"),
        F::text(DCM_ReferringPhysicianName, &R::ReferringPhysicianName).named("ReferringPhysicianName"),
        F::text(DCM_StudyDescription, &R::StudyDescription).named("StudyDescription"),
        F::text(DCM_PhysiciansOfRecord, &R::PhysiciansOfRecord).named("PhysiciansOfRecord"),
        F::text(DCM_NameOfPhysiciansReadingStudy, &R::NameOfPhysiciansReadingStudy).named("NameOfPhysiciansReadingStudy"),
        F::text(DCM_StudyInstanceUID, &R::StudyInstanceUID).named("StudyInstanceUID"),
        F::text(DCM_StudyID, &R::StudyID).named("StudyID"),
        F::sequence(DCM_IssuerOfAccessionNumberSequence, &R::IssuerOfAccessionNumberSequence,
                    &readHL7v2HierarchicDesignatorMacro).named("IssuerOfAccessionNumberSequence"),
        F::sequence(DCM_ReferringPhysicianIdentificationSequence, &R::ReferringPhysicianIdentificationSequence,
                    &readPersonIdentificationMacro).named("ReferringPhysicianIdentificationSequence"),
        F::sequence(DCM_ProcedureCodeSequence, &R::ProcedureCodeSequence, &readCodeSequenceMacro).named("ProcedureCodeSequence"),
        F::sequence(DCM_PhysiciansOfRecordIdentificationSequence, &R::PhysiciansOfRecordIdentificationSequence,
                    &readPersonIdentificationMacro).named("PhysiciansOfRecordIdentificationSequence"),
        F::sequence(DCM_PhysiciansReadingStudyIdentificationSequence, &R::PhysiciansReadingStudyIdentificationSequence,
                    &readPersonIdentificationMacro).named("PhysiciansReadingStudyIdentificationSequence"),
        F::sequence(DCM_ReferencedStudySequence, &R::ReferencedStudySequence, &readSOPInstanceReferenceMacro).named("ReferencedStudySequence"),
        F::sequence(DCM_RequestingServiceCodeSequence, &R::RequestingServiceCodeSequence, &readCodeSequenceMacro).named("RequestingServiceCodeSequence"),
        F::sequence(DCM_ReasonForPerformedProcedureCodeSequence, &R::ReasonForPerformedProcedureCodeSequence,
                    &readCodeSequenceMacro).named("ReasonForPerformedProcedureCodeSequence"),
        F::member(&R::PatientStudy, &readPatientStudy),
    };
    return rows;
}

int readFileMetaInformation(KpDICOMFile* file, SMDFileMetaInformation* record) { return readFields(file, record, fieldTable(record)); }
int readPatient(KpDICOMFile* file, SMDPatient* record) { return readFields(file, record, fieldTable(record)); }
int readPatientStudy(KpDICOMFile* file, SMDPatientStudy* record) { return readFields(file, record, fieldTable(record)); }
int readGeneralStudy(KpDICOMFile* file, SMDGeneralStudy* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
