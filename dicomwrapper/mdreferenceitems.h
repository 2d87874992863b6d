#pragma once
// Instance reference and retrieval items: images and instances an object was
// derived from or refers to, related series, referenced SOP instances of a
// patient photo with the ways to retrieve them, HL7 structured documents.
// The base reference macro of an item is read last.

#include "mdcodedentries.h"

namespace NSDICOMWRAPPER {

// Item of the Referenced Image Sequence (0008,1140): an image SOP instance reference and
//   Purpose of Reference Code Sequence    (0040,A170) SQ
struct SSQReferencedImage : SMDImageSOPInstanceReferenceMacro
{
    std::vector<SMDCodeSequenceMacro> PurposeOfReferenceCodeSequence;
};

// Item of the Referenced Instance Sequence (0008,114A): a SOP instance reference and
//   Purpose of Reference Code Sequence    (0040,A170) SQ
struct SSQReferencedInstance : SMDSOPInstanceReferenceMacro
{
    std::vector<SMDCodeSequenceMacro> PurposeOfReferenceCodeSequence;
};

// Item of the Source Image Sequence (0008,2112): an image SOP instance reference and
//   Patient Orientation                   (0020,0020) CS, one text
//   Spatial Locations Preserved           (0028,135A) CS
//   Purpose of Reference Code Sequence    (0040,A170) SQ
struct SSQSourceImage : SMDImageSOPInstanceReferenceMacro
{
    std::string PatientOrientation;
    std::string SpatialLocationsPreserved;
    std::vector<SMDCodeSequenceMacro> PurposeOfReferenceCodeSequence;
};

// Item of the Referenced SOP Sequence (0008,1199) of a referenced patient photo:
// a SOP instance reference and
//   Referenced Frame Number               (0008,1160) IS
//   HL7 Instance Identifier               (0040,E001) ST
//   Referenced Segment Number             (0062,000B) US, a decimal text per value
struct SSQReferencedSOP : SMDSOPInstanceReferenceMacro
{
    std::string ReferencedFrameNumber;
    std::string HL7InstanceIdentifier;
    std::vector<std::string> ReferencedSegmentNumber;
};

// Item of the Related Series Sequence (0008,1250):
//   Study Instance UID                    (0020,000D) UI
//   Series Instance UID                   (0020,000E) UI
//   Purpose of Reference Code Sequence    (0040,A170) SQ
struct SSQRelatedSeries
{
    std::string StudyInstanceUID;
    std::string SeriesInstanceUID;
    std::vector<SMDCodeSequenceMacro> PurposeOfReferenceCodeSequence;
};

// Item of the HL7 Structured Document Reference Sequence (0040,A390):
// a SOP instance reference and
//   HL7 Instance Identifier               (0040,E001) ST
//   Retrieve URI                          (0040,E010) UT
struct SSQHL7StructuredDocumentReference : SMDSOPInstanceReferenceMacro
{
    std::string HL7InstanceIdentifier;
    std::string RetrieveURI;
};

// Item of the DICOM Retrieval Sequence (0040,E021):
//   Retrieve AE Title                     (0008,0054) AE
struct SSQDICOMRetrieval
{
    std::string RetrieveAETitle;
};

// Item of the DICOM Media Retrieval Sequence (0040,E022):
//   Storage Media File-set ID             (0088,0130) SH
//   Storage Media File-set UID            (0088,0140) UI
struct SSQDICOMMediaRetrieval
{
    std::string StorageMediaFileSetID;
    std::string StorageMediaFileSetUID;
};

// Item of the WADO Retrieval Sequence (0040,E023):
//   Retrieve URI                          (0040,E010) UT
struct SSQWADORetrieval
{
    std::string RetrieveURI;
};

// Item of the XDS Retrieval Sequence (0040,E024):
//   Repository Unique ID                  (0040,E030) UI
//   Home Community ID                     (0040,E031) UI
struct SSQXDSRetrieval
{
    std::string RepositoryUniqueID;
    std::string HomeCommunityID;
};

DICOMWRAPPER_EXPORT const FieldTable<SSQReferencedImage>& fieldTable(const SSQReferencedImage*);
DICOMWRAPPER_EXPORT const FieldTable<SSQReferencedInstance>& fieldTable(const SSQReferencedInstance*);
DICOMWRAPPER_EXPORT const FieldTable<SSQSourceImage>& fieldTable(const SSQSourceImage*);
DICOMWRAPPER_EXPORT const FieldTable<SSQReferencedSOP>& fieldTable(const SSQReferencedSOP*);
DICOMWRAPPER_EXPORT const FieldTable<SSQRelatedSeries>& fieldTable(const SSQRelatedSeries*);
DICOMWRAPPER_EXPORT const FieldTable<SSQHL7StructuredDocumentReference>& fieldTable(const SSQHL7StructuredDocumentReference*);
DICOMWRAPPER_EXPORT const FieldTable<SSQDICOMRetrieval>& fieldTable(const SSQDICOMRetrieval*);
DICOMWRAPPER_EXPORT const FieldTable<SSQDICOMMediaRetrieval>& fieldTable(const SSQDICOMMediaRetrieval*);
DICOMWRAPPER_EXPORT const FieldTable<SSQWADORetrieval>& fieldTable(const SSQWADORetrieval*);
DICOMWRAPPER_EXPORT const FieldTable<SSQXDSRetrieval>& fieldTable(const SSQXDSRetrieval*);

DICOMWRAPPER_EXPORT int readReferencedImage(KpDICOMFile* file, SSQReferencedImage* record);
DICOMWRAPPER_EXPORT int readReferencedInstance(KpDICOMFile* file, SSQReferencedInstance* record);
DICOMWRAPPER_EXPORT int readSourceImage(KpDICOMFile* file, SSQSourceImage* record);
DICOMWRAPPER_EXPORT int readReferencedSOP(KpDICOMFile* file, SSQReferencedSOP* record);
DICOMWRAPPER_EXPORT int readRelatedSeries(KpDICOMFile* file, SSQRelatedSeries* record);
DICOMWRAPPER_EXPORT int readHL7StructuredDocumentReference(KpDICOMFile* file, SSQHL7StructuredDocumentReference* record);
DICOMWRAPPER_EXPORT int readDICOMRetrieval(KpDICOMFile* file, SSQDICOMRetrieval* record);
DICOMWRAPPER_EXPORT int readDICOMMediaRetrieval(KpDICOMFile* file, SSQDICOMMediaRetrieval* record);
DICOMWRAPPER_EXPORT int readWADORetrieval(KpDICOMFile* file, SSQWADORetrieval* record);
DICOMWRAPPER_EXPORT int readXDSRetrieval(KpDICOMFile* file, SSQXDSRetrieval* record);

} // namespace NSDICOMWRAPPER
