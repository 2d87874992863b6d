/*
 * Declares the writers that put DICOM module and sequence item records into a KpDICOMFile,
 * together with alternative names for records that several places share. The writers have one
 * shape: a record by const reference, the file to write to, and an int result code. They fall into
 * three levels: reusable macros, sequence items, and whole modules, and only the two series-wide
 * writers at the end also need the image kind.
 */
#pragma once
// Module writers: the inverse of the module readers. Each writes the non-empty
// members of its record into the file's current item (or its data set) by the
// record's own rule table, so a record is read and written by the same rows.
// The first non-zero code ends a writer; what was written before stays.

#include "mdfilemodules.h"

namespace NSDICOMWRAPPER {

// Other names of the shared records.
using SSQCode = SMDCodeSequenceMacro;
using SSQHierarchicDesignator = SMDHL7v2HierarchicDesignatorMacro;
using SSQPersonIdentification = SMDPersonIdentificationMacro;
using SSQSOPInstanceReference = SMDSOPInstanceReferenceMacro;
using SSQImageSOPInstanceReference = SMDImageSOPInstanceReferenceMacro;
using SSQContentItem = SMDContentItemMacro;
using SSQImagePixelDescription = SMDImagePixelDescriptionMacro;
using SMDIssuerOfPatientID = SMDIssuerOfPatientIDMacro;
using SMDGeneralAnatomy = SMDGeneralAnatomyMacro;
using SMDSliceProgressionAndViewCode = SMDViewCodeAndSliceProgression;
using SMDBasicPixelSpacingCalibration = SMDBasicPixelSpacingCalibrationMacro;
using SMDExposureIndex = SMDExposureIndexMacro;
using SMDXRayImageAttributes = SMDAdditionalImageAttributes;

// The macro writers come first. The records they take are also reachable under the SSQ aliases
// above, which are the same types, so no second overload is needed for them.
DICOMWRAPPER_EXPORT int writeCode(const SMDCodeSequenceMacro& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeHierarchicDesignator(const SMDHL7v2HierarchicDesignatorMacro& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writePersonIdentification(const SMDPersonIdentificationMacro& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeSOPInstanceReference(const SMDSOPInstanceReferenceMacro& record, KpDICOMFile* file);
// Takes a different record from writeSOPInstanceReference; pick the writer by the record at hand,
// as the two names are easily confused.
DICOMWRAPPER_EXPORT int writeImageSOPInstanceReference(const SMDImageSOPInstanceReferenceMacro& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeContentItem(const SMDContentItemMacro& record, KpDICOMFile* file);
// From here several records describe one item of a sequence. Make that item current in the file
// first, since the writer has no parameter that names the sequence.
DICOMWRAPPER_EXPORT int writeAnatomicRegion(const SSQAnatomicRegion& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writePrimaryAnatomicStructure(const SSQPrimaryAnatomicStructure& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeViewCode(const SSQViewCode& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeProtocolCode(const SSQProtocolCode& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeProtocolContext(const SSQProtocolContext& record, KpDICOMFile* file);
// An image reference and an instance reference are separate record types, each with its own
// writer.
DICOMWRAPPER_EXPORT int writeReferencedImage(const SSQReferencedImage& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeReferencedInstance(const SSQReferencedInstance& record, KpDICOMFile* file);
// Writes the module for the whole patient. The following writers handle smaller records, such as
// issuer, other IDs, breed registration and photo reference, and can be called on their own.
DICOMWRAPPER_EXPORT int writePatient(const SMDPatient& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeIssuerOfPatientID(const SMDIssuerOfPatientIDMacro& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeIssuerOfPatientIDQualifiers(const SSQIssuerOfPatientIDQualifiers& record, KpDICOMFile* file);
// The words are in another order than in the record type, SSQOtherPatientIDs; search for both when
// you follow its use.
DICOMWRAPPER_EXPORT int writePatientOtherIDs(const SSQOtherPatientIDs& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeBreedRegistration(const SSQBreedRegistration& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeReferencedPatientPhoto(const SSQReferencedPatientPhoto& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeReferencedSOP(const SSQReferencedSOP& record, KpDICOMFile* file);
// One writer for each kind of retrieval record: DICOM, DICOM media, WADO and XDS. Nothing here
// chooses between them; the caller does so by the record it passes.
DICOMWRAPPER_EXPORT int writeDICOMRetrieval(const SSQDICOMRetrieval& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeDICOMMediaRetrieval(const SSQDICOMMediaRetrieval& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeWADORetrieval(const SSQWADORetrieval& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeXDSRetrieval(const SSQXDSRetrieval& record, KpDICOMFile* file);
// Series-wide: writeFileModules writes it after the patient and before the general series.
DICOMWRAPPER_EXPORT int writeGeneralStudy(const SMDGeneralStudy& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writePatientStudy(const SMDPatientStudy& record, KpDICOMFile* file);
// Writes a CR series record regardless of the image kind. Code that has the kind should go through
// writeGeneralSeries.
DICOMWRAPPER_EXPORT int writeCRSeries(const SMDCRSeries& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeRequestAttributes(const SSQRequestAttributes& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeRelatedSeries(const SSQRelatedSeries& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writePerformedProcedureStepSummary(const SMDPerformedProcedureStepSummaryMacro& record, KpDICOMFile* file);
// The counterpart for secondary capture: the record alone is given, and the image kind is handled
// by writeGeneralEquipment.
DICOMWRAPPER_EXPORT int writeSCEquipment(const SMDSCEquipment& record, KpDICOMFile* file);
// The first of the image modules that writeDICOMFileModules writes, after the SOP common, file
// meta information and signature steps.
DICOMWRAPPER_EXPORT int writeGeneralImage(const SMDGeneralImage& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeSourceImage(const SSQSourceImage& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeRealWorldValueMapping(const SSQRealWorldValueMapping& record, KpDICOMFile* file);
// Takes the description macro only; writeImagePixel below takes the full pixel module, which
// writeDICOMFileModules uses.
DICOMWRAPPER_EXPORT int writeImagePixelDescription(const SMDImagePixelDescriptionMacro& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeImagePlane(const SMDImagePlane& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeImagePixel(const SMDImagePixel& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeMultiFrame(const SMDMultiFrame& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeVOILUT(const SMDVOILUT& record, KpDICOMFile* file);
// The item form of writeVOILUT, for code that already stands inside the sequence.
DICOMWRAPPER_EXPORT int writeVOILUTItem(const SSQVOILUT& record, KpDICOMFile* file);
// The record is SMDAdditionalImageAttributes; SMDXRayImageAttributes is an alias for it that
// matches the name of this function.
DICOMWRAPPER_EXPORT int writeXRayImageAttributes(const SMDAdditionalImageAttributes& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeCTImage(const SMDCTImage& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeGeneralAnatomy(const SMDGeneralAnatomyMacro& record, KpDICOMFile* file);
// The name and the record type list the two parts in opposite order. The alias
// SMDSliceProgressionAndViewCode matches the function.
DICOMWRAPPER_EXPORT int writeSliceProgressionAndViewCode(const SMDViewCodeAndSliceProgression& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writePatientSupportAndTableTop(const SMDPatientSupportAndTableTop& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeCTAdditionalXRaySource(const SSQCTAdditionalXRaySource& record, KpDICOMFile* file);
// Chosen by the CR image kind, after the image plane has been written successfully.
DICOMWRAPPER_EXPORT int writeCRImage(const SMDCRImage& record, KpDICOMFile* file);
// Chosen by the SC image kind, after the multi-frame module has been written successfully.
DICOMWRAPPER_EXPORT int writeSCImage(const SMDSCImage& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeBasicPixelSpacingCalibration(const SMDBasicPixelSpacingCalibrationMacro& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeExposureIndex(const SMDExposureIndexMacro& record, KpDICOMFile* file);
// From here to writeSharedPixelMeasures the records belong to functional groups of multi-frame
// images. The plain image plane and CT modules have separate writers above.
DICOMWRAPPER_EXPORT int writePlanePosition(const SSQPlanePosition& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writePlaneOrientation(const SSQPlaneOrientation& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writePixelMeasures(const SSQPixelMeasures& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeFrameAnatomy(const SSQFrameAnatomy& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeFrameVOILUT(const SSQFrameVOILUT& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writePixelValueTransformation(const SSQPixelValueTransformation& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeCTImageFrameType(const SSQCTImageFrameType& record, KpDICOMFile* file);
// Record first, as in the other writers. The overload below has the same parameters the other way
// round, so the argument order picks the function.
DICOMWRAPPER_EXPORT int writeSharedPixelMeasures(const SSQSharedPixelMeasures& record, KpDICOMFile* file);
// Goes through the same KpDICOMFile pointer as the data set modules; no separate target is passed
// for the meta information.
DICOMWRAPPER_EXPORT int writeFileMetaInformation(const SMDFileMetaInformation& record, KpDICOMFile* file);
// Writes the macro as a whole, while writeDigitalSignatures and writeMACParameters each take the
// record of one item.
DICOMWRAPPER_EXPORT int writeDigitalSignaturesMacro(const SMDDigitalSignaturesMacro& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeDigitalSignatures(const SSQDigitalSignatures& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeMACParameters(const SSQMACParameters& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeEncryptedAttributes(const SSQEncryptedAttributes& record, KpDICOMFile* file);
// The remaining item writers cover records that are not image data: original attributes, coding
// schemes, contributing equipment and HL7 document references.
DICOMWRAPPER_EXPORT int writeOriginalAttributes(const SSQOriginalAttributes& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeCodingSchemeIdentification(const SSQCodingSchemeIdentification& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeContributingEquipment(const SSQContributingEquipment& record, KpDICOMFile* file);
DICOMWRAPPER_EXPORT int writeHL7StructuredDocumentReference(const SSQHL7StructuredDocumentReference& record, KpDICOMFile* file);

// Pixel measures of the smaller shared functional groups path, file first.
DICOMWRAPPER_EXPORT int writeSharedPixelMeasures(KpDICOMFile* file, const SSQSharedPixelMeasures& record);
// Takes the record of the shared groups only. For a whole multi-frame record use
// writeMultiFrameFunctionalGroups, which also deals with the per-frame items.
DICOMWRAPPER_EXPORT int writeEnhancedCTSharedFunctionalGroups(const SSQEnhancedCTSharedFunctionalGroups& record, KpDICOMFile* file);
// Handles one per-frame record per call. Its item must be current, as the frame number is not a
// parameter.
DICOMWRAPPER_EXPORT int writeEnhancedCTPerFrameFunctionalGroups(const SSQEnhancedCTPerFrameFunctionalGroups& record, KpDICOMFile* file);
// The shared and per-frame items go into the items already in the data set
// (made when missing), then ContentDate, ContentTime, InstanceNumber, NumberOfFrames.
DICOMWRAPPER_EXPORT int writeMultiFrameFunctionalGroups(const SMDMultiFrameFunctionalGroups& record, KpDICOMFile* file);

// Series-wide writers with the image kind: the CR series attributes only for CR,
// the SC equipment only for secondary capture.
DICOMWRAPPER_EXPORT int writeGeneralSeries(const SMDGeneralSeries& record, KpDICOMFile* file, int imageKind);
DICOMWRAPPER_EXPORT int writeGeneralEquipment(const SMDGeneralEquipment& record, KpDICOMFile* file, int imageKind);

} // namespace NSDICOMWRAPPER
