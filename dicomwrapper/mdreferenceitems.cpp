#include "mdreferenceitems.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SSQReferencedImage>& fieldTable(const SSQReferencedImage*)
{
    using R = SSQReferencedImage;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sequence(DCM_PurposeOfReferenceCodeSequence, &R::PurposeOfReferenceCodeSequence, &readCodeSequenceMacro).named("PurposeOfReferenceCodeSequence"),
        F::base(&readImageSOPInstanceReferenceMacro),
    };
    return rows;
}

const FieldTable<SSQReferencedInstance>& fieldTable(const SSQReferencedInstance*)
{
    using R = SSQReferencedInstance;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sequence(DCM_PurposeOfReferenceCodeSequence, &R::PurposeOfReferenceCodeSequence, &readCodeSequenceMacro).named("PurposeOfReferenceCodeSequence"),
        F::base(&readSOPInstanceReferenceMacro),
    };
    return rows;
}

const FieldTable<SSQSourceImage>& fieldTable(const SSQSourceImage*)
{
    using R = SSQSourceImage;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PatientOrientation, &R::PatientOrientation).named("PatientOrientation"),
        F::text(DCM_SpatialLocationsPreserved, &R::SpatialLocationsPreserved).named("SpatialLocationsPreserved"),
        F::sequence(DCM_PurposeOfReferenceCodeSequence, &R::PurposeOfReferenceCodeSequence, &readCodeSequenceMacro).named("PurposeOfReferenceCodeSequence"),
        F::base(&readImageSOPInstanceReferenceMacro),
    };
    return rows;
}

const FieldTable<SSQReferencedSOP>& fieldTable(const SSQReferencedSOP*)
{
    using R = SSQReferencedSOP;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ReferencedFrameNumber, &R::ReferencedFrameNumber).named("ReferencedFrameNumber"),
        F::text(DCM_HL7InstanceIdentifier, &R::HL7InstanceIdentifier).named("HL7InstanceIdentifier"),
        F::numbers(DCM_ReferencedSegmentNumber, &R::ReferencedSegmentNumber, &KpDICOMFile::getUint16Array).named("ReferencedSegmentNumber"),
        F::base(&readSOPInstanceReferenceMacro),
    };
    return rows;
}

const FieldTable<SSQRelatedSeries>& fieldTable(const SSQRelatedSeries*)
{
    using R = SSQRelatedSeries;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_StudyInstanceUID, &R::StudyInstanceUID).named("StudyInstanceUID"),
        F::text(DCM_SeriesInstanceUID, &R::SeriesInstanceUID).named("SeriesInstanceUID"),
        F::sequence(DCM_PurposeOfReferenceCodeSequence, &R::PurposeOfReferenceCodeSequence, &readCodeSequenceMacro).named("PurposeOfReferenceCodeSequence"),
    };
    return rows;
}

const FieldTable<SSQHL7StructuredDocumentReference>& fieldTable(const SSQHL7StructuredDocumentReference*)
{
    using R = SSQHL7StructuredDocumentReference;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_HL7InstanceIdentifier, &R::HL7InstanceIdentifier).named("HL7InstanceIdentifier"),
        F::text(DCM_RetrieveURI, &R::RetrieveURI, eVRUT).named("RetrieveURI"),
        F::base(&readSOPInstanceReferenceMacro),
    };
    return rows;
}

const FieldTable<SSQDICOMRetrieval>& fieldTable(const SSQDICOMRetrieval*)
{
    using R = SSQDICOMRetrieval;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_RetrieveAETitle, &R::RetrieveAETitle).named("RetrieveAETitle"),
    };
    return rows;
}

const FieldTable<SSQDICOMMediaRetrieval>& fieldTable(const SSQDICOMMediaRetrieval*)
{
    using R = SSQDICOMMediaRetrieval;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_StorageMediaFileSetID, &R::StorageMediaFileSetID).named("StorageMediaFileSetID"),
        F::text(DCM_StorageMediaFileSetUID, &R::StorageMediaFileSetUID).named("StorageMediaFileSetUID"),
    };
    return rows;
}

const FieldTable<SSQWADORetrieval>& fieldTable(const SSQWADORetrieval*)
{
    using R = SSQWADORetrieval;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_RetrieveURI, &R::RetrieveURI, eVRUT).named("RetrieveURI"),
    };
    return rows;
}

const FieldTable<SSQXDSRetrieval>& fieldTable(const SSQXDSRetrieval*)
{
    using R = SSQXDSRetrieval;
    using F = Fields<R>;
    // Given as UI: older dictionaries lack both.
    static const FieldTable<R> rows = {
        F::text(DcmTagKey(0x0040, 0xE030), &R::RepositoryUniqueID, eVRUI).named("RepositoryUniqueID"),
        F::text(DcmTagKey(0x0040, 0xE031), &R::HomeCommunityID, eVRUI).named("HomeCommunityID"),
    };
    return rows;
}

int readReferencedImage(KpDICOMFile* file, SSQReferencedImage* record) { return readFields(file, record, fieldTable(record)); }
int readReferencedInstance(KpDICOMFile* file, SSQReferencedInstance* record) { return readFields(file, record, fieldTable(record)); }
int readSourceImage(KpDICOMFile* file, SSQSourceImage* record) { return readFields(file, record, fieldTable(record)); }
int readReferencedSOP(KpDICOMFile* file, SSQReferencedSOP* record) { return readFields(file, record, fieldTable(record)); }
int readRelatedSeries(KpDICOMFile* file, SSQRelatedSeries* record) { return readFields(file, record, fieldTable(record)); }
int readHL7StructuredDocumentReference(KpDICOMFile* file, SSQHL7StructuredDocumentReference* record) { return readFields(file, record, fieldTable(record)); }
int readDICOMRetrieval(KpDICOMFile* file, SSQDICOMRetrieval* record) { return readFields(file, record, fieldTable(record)); }
int readDICOMMediaRetrieval(KpDICOMFile* file, SSQDICOMMediaRetrieval* record) { return readFields(file, record, fieldTable(record)); }
int readWADORetrieval(KpDICOMFile* file, SSQWADORetrieval* record) { return readFields(file, record, fieldTable(record)); }
int readXDSRetrieval(KpDICOMFile* file, SSQXDSRetrieval* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
