#include "mdprocedure.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SSQDigitalSignatures>& fieldTable(const SSQDigitalSignatures*)
{
    using R = SSQDigitalSignatures;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::number(DCM_MACIDNumber, &R::MACIDNumber, &KpDICOMFile::getUint16),
        F::text(DCM_DigitalSignatureUID, &R::DigitalSignatureUID),
        F::text(DCM_DigitalSignatureDateTime, &R::DigitalSignatureDateTime),
        F::text(DCM_CertificateType, &R::CertificateType),
        F::bytes(DCM_CertificateOfSigner, &R::CertificateOfSigner),
        F::bytes(DCM_Signature, &R::Signature),
        F::text(DCM_CertifiedTimestampType, &R::CertifiedTimestampType),
        F::bytes(DCM_CertifiedTimestamp, &R::CertifiedTimestamp),
        F::sequence(DCM_DigitalSignaturePurposeCodeSequence, &R::DigitalSignaturePurposeCodeSequence,
                    &readCodeSequenceMacro),
    };
    return rows;
}

const FieldTable<SSQMACParameters>& fieldTable(const SSQMACParameters*)
{
    using R = SSQMACParameters;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::number(DCM_MACIDNumber, &R::MACIDNumber, &KpDICOMFile::getUint16),
        F::text(DCM_MACCalculationTransferSyntaxUID, &R::MACCalculationTransferSyntaxUID),
        F::text(DCM_MACAlgorithm, &R::MACAlgorithm),
        F::tagList(DCM_DataElementsSigned, &R::DataElementsSigned),
    };
    return rows;
}

const FieldTable<SSQEncryptedAttributes>& fieldTable(const SSQEncryptedAttributes*)
{
    using R = SSQEncryptedAttributes;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_EncryptedContentTransferSyntaxUID, &R::EncryptedContentTransferSyntaxUID),
        F::bytes(DCM_EncryptedContent, &R::EncryptedContent),
    };
    return rows;
}

const FieldTable<SSQOriginalAttributes>& fieldTable(const SSQOriginalAttributes*)
{
    using R = SSQOriginalAttributes;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_AttributeModificationDateTime, &R::AttributeModificationDateTime),
        F::text(DCM_ModifyingSystem, &R::ModifyingSystem),
        F::text(DCM_SourceOfPreviousValues, &R::SourceOfPreviousValues),
        F::text(DCM_ReasonForTheAttributeModification, &R::ReasonForTheAttributeModification),
    };
    return rows;
}

const FieldTable<SMDDigitalSignaturesMacro>& fieldTable(const SMDDigitalSignaturesMacro*)
{
    using R = SMDDigitalSignaturesMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sequence(DCM_MACParametersSequence, &R::MACParametersSequence, &readMACParameters),
        F::sequence(DCM_DigitalSignaturesSequence, &R::DigitalSignaturesSequence, &readDigitalSignatures),
    };
    return rows;
}

const FieldTable<SMDPerformedProcedureStepSummaryMacro>& fieldTable(const SMDPerformedProcedureStepSummaryMacro*)
{
    using R = SMDPerformedProcedureStepSummaryMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PerformedProcedureStepStartDate, &R::PerformedProcedureStepStartDate),
        F::text(DCM_PerformedProcedureStepStartTime, &R::PerformedProcedureStepStartTime),
        F::text(DCM_PerformedProcedureStepEndDate, &R::PerformedProcedureStepEndDate),
        F::text(DCM_PerformedProcedureStepEndTime, &R::PerformedProcedureStepEndTime),
        F::text(DCM_PerformedProcedureStepID, &R::PerformedProcedureStepID),
        F::text(DCM_PerformedProcedureStepDescription, &R::PerformedProcedureStepDescription),
        F::text(DCM_CommentsOnThePerformedProcedureStep, &R::CommentsOnThePerformedProcedureStep),
        F::sequence(DCM_PerformedProtocolCodeSequence, &R::PerformedProtocolCodeSequence, &readProtocolCode),
    };
    return rows;
}

const FieldTable<SSQRequestAttributes>& fieldTable(const SSQRequestAttributes*)
{
    using R = SSQRequestAttributes;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_AccessionNumber, &R::AccessionNumber),
        F::text(DCM_StudyInstanceUID, &R::StudyInstanceUID),
        F::text(DCM_RequestedProcedureDescription, &R::RequestedProcedureDescription),
        F::text(DCM_ScheduledProcedureStepDescription, &R::ScheduledProcedureStepDescription),
        F::text(DCM_ScheduledProcedureStepID, &R::ScheduledProcedureStepID),
        F::text(DCM_RequestedProcedureID, &R::RequestedProcedureID),
        F::text(DCM_ReasonForTheRequestedProcedure, &R::ReasonForTheRequestedProcedure),
        F::sequence(DCM_IssuerOfAccessionNumberSequence, &R::IssuerOfAccessionNumberSequence,
                    &readHL7v2HierarchicDesignatorMacro),
        F::sequence(DCM_ReferencedStudySequence, &R::ReferencedStudySequence, &readSOPInstanceReferenceMacro),
        F::sequence(DCM_RequestedProcedureCodeSequence, &R::RequestedProcedureCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_ScheduledProtocolCodeSequence, &R::ScheduledProtocolCodeSequence, &readProtocolCode),
        F::sequence(DCM_ReasonForRequestedProcedureCodeSequence, &R::ReasonForRequestedProcedureCodeSequence,
                    &readCodeSequenceMacro),
    };
    return rows;
}

const FieldTable<SSQReferencedPatientPhoto>& fieldTable(const SSQReferencedPatientPhoto*)
{
    using R = SSQReferencedPatientPhoto;
    using F = Fields<R>;
    // Type of instances and the retrieval sequences carry their VR: older dictionaries lack them.
    static const FieldTable<R> rows = {
        F::text(DCM_StudyInstanceUID, &R::StudyInstanceUID),
        F::text(DCM_SeriesInstanceUID, &R::SeriesInstanceUID),
        F::text(DcmTagKey(0x0040, 0xE020), &R::TypeOfInstances, eVRCS),
        F::sequence(DCM_ReferencedSOPSequence, &R::ReferencedSOPSequence, &readReferencedSOP),
        F::sequence(DcmTagKey(0x0040, 0xE021), &R::DICOMRetrievalSequence, &readDICOMRetrieval),
        F::sequence(DcmTagKey(0x0040, 0xE022), &R::DICOMMediaRetrievalSequence, &readDICOMMediaRetrieval),
        F::sequence(DcmTagKey(0x0040, 0xE023), &R::WADORetrievalSequence, &readWADORetrieval),
        F::sequence(DcmTagKey(0x0040, 0xE024), &R::XDSRetrievalSequence, &readXDSRetrieval),
    };
    return rows;
}

int readDigitalSignatures(KpDICOMFile* file, SSQDigitalSignatures* record) { return readFields(file, record, fieldTable(record)); }
int readMACParameters(KpDICOMFile* file, SSQMACParameters* record) { return readFields(file, record, fieldTable(record)); }
int readEncryptedAttributes(KpDICOMFile* file, SSQEncryptedAttributes* record) { return readFields(file, record, fieldTable(record)); }
int readOriginalAttributes(KpDICOMFile* file, SSQOriginalAttributes* record) { return readFields(file, record, fieldTable(record)); }
int readDigitalSignaturesMacro(KpDICOMFile* file, SMDDigitalSignaturesMacro* record) { return readFields(file, record, fieldTable(record)); }
int readPerformedProcedureStepSummaryMacro(KpDICOMFile* file, SMDPerformedProcedureStepSummaryMacro* record) { return readFields(file, record, fieldTable(record)); }
int readRequestAttributes(KpDICOMFile* file, SSQRequestAttributes* record) { return readFields(file, record, fieldTable(record)); }
int readReferencedPatientPhoto(KpDICOMFile* file, SSQReferencedPatientPhoto* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
