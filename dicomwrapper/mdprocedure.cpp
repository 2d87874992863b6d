#include "mdprocedure.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SSQDigitalSignatures>& fieldTable(const SSQDigitalSignatures*)
{
    using R = SSQDigitalSignatures;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::number(DCM_MACIDNumber, &R::MACIDNumber, &KpDICOMFile::getUint16).named("MACIDNumber"),
        F::text(DCM_DigitalSignatureUID, &R::DigitalSignatureUID).named("DigitalSignatureUID"),
        F::text(DCM_DigitalSignatureDateTime, &R::DigitalSignatureDateTime).named("DigitalSignatureDateTime"),
        F::text(DCM_CertificateType, &R::CertificateType).named("CertificateType"),
        F::bytes(DCM_CertificateOfSigner, &R::CertificateOfSigner).named("CertificateOfSigner"),
        F::bytes(DCM_Signature, &R::Signature).named("Signature"),
        F::text(DCM_CertifiedTimestampType, &R::CertifiedTimestampType).named("CertifiedTimestampType"),
        F::bytes(DCM_CertifiedTimestamp, &R::CertifiedTimestamp).named("CertifiedTimestamp"),
        F::sequence(DCM_DigitalSignaturePurposeCodeSequence, &R::DigitalSignaturePurposeCodeSequence,
                    &readCodeSequenceMacro).named("DigitalSignaturePurposeCodeSequence"),
    };
    return rows;
}

const FieldTable<SSQMACParameters>& fieldTable(const SSQMACParameters*)
{
    using R = SSQMACParameters;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::number(DCM_MACIDNumber, &R::MACIDNumber, &KpDICOMFile::getUint16).named("MACIDNumber"),
        F::text(DCM_MACCalculationTransferSyntaxUID, &R::MACCalculationTransferSyntaxUID).named("MACCalculationTransferSyntaxUID"),
        F::text(DCM_MACAlgorithm, &R::MACAlgorithm).named("MACAlgorithm"),
        F::tagList(DCM_DataElementsSigned, &R::DataElementsSigned).named("DataElementsSigned"),
    };
    return rows;
}

const FieldTable<SSQEncryptedAttributes>& fieldTable(const SSQEncryptedAttributes*)
{
    using R = SSQEncryptedAttributes;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_EncryptedContentTransferSyntaxUID, &R::EncryptedContentTransferSyntaxUID).named("EncryptedContentTransferSyntaxUID"),
        F::bytes(DCM_EncryptedContent, &R::EncryptedContent).named("EncryptedContent"),
    };
    return rows;
}

const FieldTable<SSQOriginalAttributes>& fieldTable(const SSQOriginalAttributes*)
{
    using R = SSQOriginalAttributes;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_AttributeModificationDateTime, &R::AttributeModificationDateTime).named("AttributeModificationDateTime"),
        F::text(DCM_ModifyingSystem, &R::ModifyingSystem).named("ModifyingSystem"),
        F::text(DCM_SourceOfPreviousValues, &R::SourceOfPreviousValues).named("SourceOfPreviousValues"),
        F::text(DCM_ReasonForTheAttributeModification, &R::ReasonForTheAttributeModification).named("ReasonForTheAttributeModification"),
    };
    return rows;
}

const FieldTable<SMDDigitalSignaturesMacro>& fieldTable(const SMDDigitalSignaturesMacro*)
{
    using R = SMDDigitalSignaturesMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sequence(DCM_MACParametersSequence, &R::MACParametersSequence, &readMACParameters).named("MACParametersSequence"),
        F::sequence(DCM_DigitalSignaturesSequence, &R::DigitalSignaturesSequence, &readDigitalSignatures).named("DigitalSignaturesSequence"),
    };
    return rows;
}

const FieldTable<SMDPerformedProcedureStepSummaryMacro>& fieldTable(const SMDPerformedProcedureStepSummaryMacro*)
{
    using R = SMDPerformedProcedureStepSummaryMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PerformedProcedureStepStartDate, &R::PerformedProcedureStepStartDate).named("PerformedProcedureStepStartDate"),
        F::text(DCM_PerformedProcedureStepStartTime, &R::PerformedProcedureStepStartTime).named("PerformedProcedureStepStartTime"),
        F::text(DCM_PerformedProcedureStepEndDate, &R::PerformedProcedureStepEndDate).named("PerformedProcedureStepEndDate"),
        F::text(DCM_PerformedProcedureStepEndTime, &R::PerformedProcedureStepEndTime).named("PerformedProcedureStepEndTime"),
        F::text(DCM_PerformedProcedureStepID, &R::PerformedProcedureStepID).named("PerformedProcedureStepID"),
        F::text(DCM_PerformedProcedureStepDescription, &R::PerformedProcedureStepDescription).named("PerformedProcedureStepDescription"),
        F::text(DCM_CommentsOnThePerformedProcedureStep, &R::CommentsOnThePerformedProcedureStep).named("CommentsOnThePerformedProcedureStep"),
        F::sequence(DCM_PerformedProtocolCodeSequence, &R::PerformedProtocolCodeSequence, &readProtocolCode).named("PerformedProtocolCodeSequence"),
    };
    return rows;
}

const FieldTable<SSQRequestAttributes>& fieldTable(const SSQRequestAttributes*)
{
    using R = SSQRequestAttributes;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_AccessionNumber, &R::AccessionNumber).named("AccessionNumber"),
        F::text(DCM_StudyInstanceUID, &R::StudyInstanceUID).named("StudyInstanceUID"),
        F::text(DCM_RequestedProcedureDescription, &R::RequestedProcedureDescription).named("RequestedProcedureDescription"),
        F::text(DCM_ScheduledProcedureStepDescription, &R::ScheduledProcedureStepDescription).named("ScheduledProcedureStepDescription"),
        F::text(DCM_ScheduledProcedureStepID, &R::ScheduledProcedureStepID).named("ScheduledProcedureStepID"),
        F::text(DCM_RequestedProcedureID, &R::RequestedProcedureID).named("RequestedProcedureID"),
        F::text(DCM_ReasonForTheRequestedProcedure, &R::ReasonForTheRequestedProcedure).named("ReasonForTheRequestedProcedure"),
        F::sequence(DCM_IssuerOfAccessionNumberSequence, &R::IssuerOfAccessionNumberSequence,
                    &readHL7v2HierarchicDesignatorMacro).named("IssuerOfAccessionNumberSequence"),
        F::sequence(DCM_ReferencedStudySequence, &R::ReferencedStudySequence, &readSOPInstanceReferenceMacro).named("ReferencedStudySequence"),
        F::sequence(DCM_RequestedProcedureCodeSequence, &R::RequestedProcedureCodeSequence, &readCodeSequenceMacro).named("RequestedProcedureCodeSequence"),
        F::sequence(DCM_ScheduledProtocolCodeSequence, &R::ScheduledProtocolCodeSequence, &readProtocolCode).named("ScheduledProtocolCodeSequence"),
        F::sequence(DCM_ReasonForRequestedProcedureCodeSequence, &R::ReasonForRequestedProcedureCodeSequence,
                    &readCodeSequenceMacro).named("ReasonForRequestedProcedureCodeSequence"),
    };
    return rows;
}

const FieldTable<SSQReferencedPatientPhoto>& fieldTable(const SSQReferencedPatientPhoto*)
{
    using R = SSQReferencedPatientPhoto;
    using F = Fields<R>;
    // Type of instances and the retrieval sequences carry their VR: older dictionaries lack them.
    static const FieldTable<R> rows = {
        F::text(DCM_StudyInstanceUID, &R::StudyInstanceUID).named("StudyInstanceUID"),
        F::text(DCM_SeriesInstanceUID, &R::SeriesInstanceUID).named("SeriesInstanceUID"),
        F::text(DcmTagKey(0x0040, 0xE020), &R::TypeOfInstances, eVRCS).named("TypeOfInstances"),
        F::sequence(DCM_ReferencedSOPSequence, &R::ReferencedSOPSequence, &readReferencedSOP).named("ReferencedSOPSequence"),
        F::sequence(DcmTagKey(0x0040, 0xE021), &R::DICOMRetrievalSequence, &readDICOMRetrieval).named("DICOMRetrievalSequence"),
        F::sequence(DcmTagKey(0x0040, 0xE022), &R::DICOMMediaRetrievalSequence, &readDICOMMediaRetrieval).named("DICOMMediaRetrievalSequence"),
        F::sequence(DcmTagKey(0x0040, 0xE023), &R::WADORetrievalSequence, &readWADORetrieval).named("WADORetrievalSequence"),
        F::sequence(DcmTagKey(0x0040, 0xE024), &R::XDSRetrievalSequence, &readXDSRetrieval).named("XDSRetrievalSequence"),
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
