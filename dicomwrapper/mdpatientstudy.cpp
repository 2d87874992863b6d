#include "mdpatientstudy.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDFileMetaInformation>& fieldTable(const SMDFileMetaInformation*)
{
    using R = SMDFileMetaInformation;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::bytes(DCM_FileMetaInformationVersion, &R::FileMetaInformationVersion),
        F::text(DCM_MediaStorageSOPClassUID, &R::MediaStorageSOPClassUID),
        F::text(DCM_MediaStorageSOPInstanceUID, &R::MediaStorageSOPInstanceUID),
        F::text(DCM_TransferSyntaxUID, &R::TransferSyntaxUID),
        F::text(DCM_ImplementationClassUID, &R::ImplementationClassUID),
        F::text(DCM_ImplementationVersionName, &R::ImplementationVersionName),
        F::text(DCM_SourceApplicationEntityTitle, &R::SourceApplicationEntityTitle),
        F::text(DcmTagKey(0x0002, 0x0017), &R::SendingApplicationEntityTitle),
        F::text(DcmTagKey(0x0002, 0x0018), &R::ReceivingApplicationEntityTitle),
        F::text(DCM_PrivateInformationCreatorUID, &R::PrivateInformationCreatorUID),
        F::bytes(DCM_PrivateInformation, &R::PrivateInformation),
    };
    return rows;
}

const FieldTable<SMDSOPCommon>& sopCommonAttributeFields()
{
    using R = SMDSOPCommon;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_SpecificCharacterSet, &R::SpecificCharacterSet),
        F::text(DCM_InstanceCreationDate, &R::InstanceCreationDate),
        F::text(DCM_InstanceCreationTime, &R::InstanceCreationTime),
        F::text(DCM_InstanceCreatorUID, &R::InstanceCreatorUID),
        F::text(DcmTagKey(0x0008, 0x0015), &R::InstanceCoercionDateTime),
        F::text(DCM_SOPClassUID, &R::SOPClassUID),
        F::text(DCM_SOPInstanceUID, &R::SOPInstanceUID),
        F::text(DCM_RelatedGeneralSOPClassUID, &R::RelatedGeneralSOPClassUID),
        F::text(DCM_OriginalSpecializedSOPClassUID, &R::OriginalSpecializedSOPClassUID),
        F::text(DcmTagKey(0x0008, 0x0053), &R::QueryRetrieveView),
        F::text(DCM_TimezoneOffsetFromUTC, &R::TimezoneOffsetFromUTC),
        F::text(DcmTagKey(0x0028, 0x0303), &R::LongitudinalTemporalInformationModified),
        F::text(DCM_SOPInstanceStatus, &R::SOPInstanceStatus),
        F::text(DCM_SOPAuthorizationDateTime, &R::SOPAuthorizationDateTime),
        F::text(DCM_SOPAuthorizationComment, &R::SOPAuthorizationComment),
        F::text(DCM_AuthorizationEquipmentCertificationNumber, &R::AuthorizationEquipmentCertificationNumber),
        F::sequence(DCM_CodingSchemeIdentificationSequence, &R::CodingSchemeIdentificationSequence,
                    &readCodingSchemeIdentification),
        F::sequence(DCM_ContributingEquipmentSequence, &R::ContributingEquipmentSequence, &readContributingEquipment),
        F::sequence(DcmTagKey(0x0020, 0x9172), &R::ConversionSourceAttributesSequence,
                    &readImageSOPInstanceReferenceMacro),
        F::sequence(DCM_HL7StructuredDocumentReferenceSequence, &R::HL7StructuredDocumentReferenceSequence,
                    &readHL7StructuredDocumentReference),
        F::sequence(DCM_EncryptedAttributesSequence, &R::EncryptedAttributesSequence, &readEncryptedAttributes),
        F::sequence(DCM_OriginalAttributesSequence, &R::OriginalAttributesSequence, &readOriginalAttributes),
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
        F::text(DCM_PatientName, &R::PatientName),
        F::text(DCM_PatientID, &R::PatientID),
        F::text(DCM_PatientBirthDate, &R::PatientBirthDate),
        F::text(DCM_PatientBirthTime, &R::PatientBirthTime),
        F::text(DCM_PatientSex, &R::PatientSex),
        F::text(DcmTagKey(0x0010, 0x0200), &R::QualityControlSubject),
        F::text(DCM_RETIRED_OtherPatientIDs, &R::OtherPatientIDs),
        F::text(DCM_OtherPatientNames, &R::OtherPatientNames),
        F::text(DCM_EthnicGroup, &R::EthnicGroup),
        F::text(DCM_PatientSpeciesDescription, &R::PatientSpeciesDescription),
        F::text(DCM_PatientBreedDescription, &R::PatientBreedDescription),
        F::text(DCM_ResponsiblePerson, &R::ResponsiblePerson),
        F::text(DCM_ResponsiblePersonRole, &R::ResponsiblePersonRole),
        F::text(DCM_ResponsibleOrganization, &R::ResponsibleOrganization),
        F::text(DCM_PatientComments, &R::PatientComments),
        F::text(DCM_PatientIdentityRemoved, &R::PatientIdentityRemoved),
        F::text(DCM_DeidentificationMethod, &R::DeidentificationMethod),
        F::sequence(DCM_ReferencedPatientSequence, &R::ReferencedPatientSequence, &readSOPInstanceReferenceMacro),
        F::sequence(DCM_OtherPatientIDsSequence, &R::OtherPatientIDsSequence, &readOtherPatientIDs),
        F::sequence(DcmTagKey(0x0010, 0x1100), &R::ReferencedPatientPhotoSequence, &readReferencedPatientPhoto),
        F::sequence(DCM_PatientSpeciesCodeSequence, &R::PatientSpeciesCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_PatientBreedCodeSequence, &R::PatientBreedCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_BreedRegistrationSequence, &R::BreedRegistrationSequence, &readBreedRegistration),
        F::sequence(DCM_DeidentificationMethodCodeSequence, &R::DeidentificationMethodCodeSequence,
                    &readCodeSequenceMacro),
        F::base(&readIssuerOfPatientIDMacro),
    };
    return rows;
}

const FieldTable<SMDPatientStudy>& fieldTable(const SMDPatientStudy*)
{
    using R = SMDPatientStudy;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_AdmittingDiagnosesDescription, &R::AdmittingDiagnosesDescription),
        F::text(DCM_PatientAge, &R::PatientAge),
        F::text(DCM_PatientSize, &R::PatientSize),
        F::text(DCM_PatientWeight, &R::PatientWeight),
        F::text(DCM_Occupation, &R::Occupation),
        F::text(DCM_AdditionalPatientHistory, &R::AdditionalPatientHistory),
        F::text(DCM_PatientSexNeutered, &R::PatientSexNeutered),
        F::text(DCM_AdmissionID, &R::AdmissionID),
        F::text(DCM_ServiceEpisodeID, &R::ServiceEpisodeID),
        F::text(DCM_ServiceEpisodeDescription, &R::ServiceEpisodeDescription),
        F::sequence(DCM_AdmittingDiagnosesCodeSequence, &R::AdmittingDiagnosesCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_PatientSizeCodeSequence, &R::PatientSizeCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_IssuerOfAdmissionIDSequence, &R::IssuerOfAdmissionIDSequence,
                    &readHL7v2HierarchicDesignatorMacro),
        F::sequence(DCM_IssuerOfServiceEpisodeIDSequence, &R::IssuerOfServiceEpisodeIDSequence,
                    &readHL7v2HierarchicDesignatorMacro),
    };
    return rows;
}

const FieldTable<SMDGeneralStudy>& fieldTable(const SMDGeneralStudy*)
{
    using R = SMDGeneralStudy;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_StudyDate, &R::StudyDate),
        F::text(DCM_StudyTime, &R::StudyTime),
        F::text(DCM_AccessionNumber, &R::AccessionNumber),
        F::text(DCM_ReferringPhysicianName, &R::ReferringPhysicianName),
        F::text(DCM_StudyDescription, &R::StudyDescription),
        F::text(DCM_PhysiciansOfRecord, &R::PhysiciansOfRecord),
        F::text(DCM_NameOfPhysiciansReadingStudy, &R::NameOfPhysiciansReadingStudy),
        F::text(DCM_StudyInstanceUID, &R::StudyInstanceUID),
        F::text(DCM_StudyID, &R::StudyID),
        F::sequence(DCM_IssuerOfAccessionNumberSequence, &R::IssuerOfAccessionNumberSequence,
                    &readHL7v2HierarchicDesignatorMacro),
        F::sequence(DCM_ReferringPhysicianIdentificationSequence, &R::ReferringPhysicianIdentificationSequence,
                    &readPersonIdentificationMacro),
        F::sequence(DCM_ProcedureCodeSequence, &R::ProcedureCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_PhysiciansOfRecordIdentificationSequence, &R::PhysiciansOfRecordIdentificationSequence,
                    &readPersonIdentificationMacro),
        F::sequence(DCM_PhysiciansReadingStudyIdentificationSequence, &R::PhysiciansReadingStudyIdentificationSequence,
                    &readPersonIdentificationMacro),
        F::sequence(DCM_ReferencedStudySequence, &R::ReferencedStudySequence, &readSOPInstanceReferenceMacro),
        F::sequence(DCM_RequestingServiceCodeSequence, &R::RequestingServiceCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_ReasonForPerformedProcedureCodeSequence, &R::ReasonForPerformedProcedureCodeSequence,
                    &readCodeSequenceMacro),
        F::member(&R::PatientStudy, &readPatientStudy),
    };
    return rows;
}

int readFileMetaInformation(KpDICOMFile* file, SMDFileMetaInformation* record) { return readFields(file, record, fieldTable(record)); }
int readPatient(KpDICOMFile* file, SMDPatient* record) { return readFields(file, record, fieldTable(record)); }
int readPatientStudy(KpDICOMFile* file, SMDPatientStudy* record) { return readFields(file, record, fieldTable(record)); }
int readGeneralStudy(KpDICOMFile* file, SMDGeneralStudy* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
