/*
 * Gives each record type a named writer that hands the record and the file to writeRecord and
 * returns its code unchanged. The functions keep no state and differ in the record type they
 * accept, which ties a call to the rows of that record. Two of them also pass the image kind on,
 * because what they write depends on it. writeFileModules and writeDICOMFileModules call the
 * module-level ones in their own order.
 */
#include "mdwriters.h"

namespace NSDICOMWRAPPER {

// The code is returned as it comes from writeRecord, so callers compare it with eResultSuccess as
// they do for any other writer here.
int writeCode(const SMDCodeSequenceMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeHierarchicDesignator(const SMDHL7v2HierarchicDesignatorMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePersonIdentification(const SMDPersonIdentificationMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeSOPInstanceReference(const SMDSOPInstanceReferenceMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeImageSOPInstanceReference(const SMDImageSOPInstanceReferenceMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeContentItem(const SMDContentItemMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
// A record of a sequence item goes to wherever the file currently stands. The item has to be
// current before the call; otherwise the attributes land in the enclosing item or the data set.
int writeAnatomicRegion(const SSQAnatomicRegion& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePrimaryAnatomicStructure(const SSQPrimaryAnatomicStructure& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeViewCode(const SSQViewCode& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeProtocolCode(const SSQProtocolCode& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeProtocolContext(const SSQProtocolContext& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeReferencedImage(const SSQReferencedImage& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeReferencedInstance(const SSQReferencedInstance& record, KpDICOMFile* file) { return writeRecord(record, file); }
// The first writer that writeFileModules runs. If it fails, neither the study, the series, the
// equipment nor the file's own modules are attempted.
int writePatient(const SMDPatient& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeIssuerOfPatientID(const SMDIssuerOfPatientIDMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeIssuerOfPatientIDQualifiers(const SSQIssuerOfPatientIDQualifiers& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePatientOtherIDs(const SSQOtherPatientIDs& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeBreedRegistration(const SSQBreedRegistration& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeReferencedPatientPhoto(const SSQReferencedPatientPhoto& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeReferencedSOP(const SSQReferencedSOP& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeDICOMRetrieval(const SSQDICOMRetrieval& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeDICOMMediaRetrieval(const SSQDICOMMediaRetrieval& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeWADORetrieval(const SSQWADORetrieval& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeXDSRetrieval(const SSQXDSRetrieval& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeGeneralStudy(const SMDGeneralStudy& record, KpDICOMFile* file) { return writeRecord(record, file); }
// writeFileModules does not call this directly; it goes from the general study straight on to the
// general series.
int writePatientStudy(const SMDPatientStudy& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Takes no image kind and so makes no check of it here. writeGeneralSeries is the entry that
// carries the kind.
int writeCRSeries(const SMDCRSeries& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeRequestAttributes(const SSQRequestAttributes& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeRelatedSeries(const SSQRelatedSeries& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePerformedProcedureStepSummary(const SMDPerformedProcedureStepSummaryMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Like writeCRSeries, this has no image kind to test; the call that depends on the kind is
// writeGeneralEquipment.
int writeSCEquipment(const SMDSCEquipment& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Runs for every image kind, as one of the common steps of writeDICOMFileModules, before the
// switch on the kind.
int writeGeneralImage(const SMDGeneralImage& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeSourceImage(const SSQSourceImage& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeRealWorldValueMapping(const SSQRealWorldValueMapping& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeImagePixelDescription(const SMDImagePixelDescriptionMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Used for two cases in writeDICOMFileModules: before the CR image, and before the CT image when
// the data set does not hold more than one frame.
int writeImagePlane(const SMDImagePlane& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeImagePixel(const SMDImagePixel& record, KpDICOMFile* file) { return writeRecord(record, file); }
// In writeDICOMFileModules only the SC branch calls this; the CT kinds write their frame data
// through writeMultiFrameFunctionalGroups.
int writeMultiFrame(const SMDMultiFrame& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Takes the whole module record, whereas writeVOILUTItem takes the record of a single VOI LUT
// item. The types differ, so a mix-up of the two does not compile unless one converts to the
// other.
int writeVOILUT(const SMDVOILUT& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeVOILUTItem(const SSQVOILUT& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeXRayImageAttributes(const SMDAdditionalImageAttributes& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Runs after writeImagePlane and only if that succeeded, so a failed plane leaves the CT
// attributes unwritten.
int writeCTImage(const SMDCTImage& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeGeneralAnatomy(const SMDGeneralAnatomyMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeSliceProgressionAndViewCode(const SMDViewCodeAndSliceProgression& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePatientSupportAndTableTop(const SMDPatientSupportAndTableTop& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeCTAdditionalXRaySource(const SSQCTAdditionalXRaySource& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Last step for the CR kind: its code becomes the result of writeDICOMFileModules.
int writeCRImage(const SMDCRImage& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeSCImage(const SMDSCImage& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeBasicPixelSpacingCalibration(const SMDBasicPixelSpacingCalibrationMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeExposureIndex(const SMDExposureIndexMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePlanePosition(const SSQPlanePosition& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePlaneOrientation(const SSQPlaneOrientation& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePixelMeasures(const SSQPixelMeasures& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeFrameAnatomy(const SSQFrameAnatomy& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeFrameVOILUT(const SSQFrameVOILUT& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writePixelValueTransformation(const SSQPixelValueTransformation& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeCTImageFrameType(const SSQCTImageFrameType& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Shares its name with the overload further down that takes the file first. Both reach the same
// writeRecord call, so a change to one has to be made in the other.
int writeSharedPixelMeasures(const SSQSharedPixelMeasures& record, KpDICOMFile* file) { return writeRecord(record, file); }
// Called right after writeSOPCommon, before the signature sequences and the image modules.
int writeFileMetaInformation(const SMDFileMetaInformation& record, KpDICOMFile* file) { return writeRecord(record, file); }
// writeDICOMFileModules passes its SOPCommon record here, so that record must stay convertible to
// the macro type. writeSOPCommon itself covers only the rows of sopCommonAttributeFields.
int writeDigitalSignaturesMacro(const SMDDigitalSignaturesMacro& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeDigitalSignatures(const SSQDigitalSignatures& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeMACParameters(const SSQMACParameters& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeEncryptedAttributes(const SSQEncryptedAttributes& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeOriginalAttributes(const SSQOriginalAttributes& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeCodingSchemeIdentification(const SSQCodingSchemeIdentification& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeContributingEquipment(const SSQContributingEquipment& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeHL7StructuredDocumentReference(const SSQHL7StructuredDocumentReference& record, KpDICOMFile* file) { return writeRecord(record, file); }

// The swapped parameters make this a separate overload; the arguments are put back in the usual
// order for writeRecord.
int writeSharedPixelMeasures(KpDICOMFile* file, const SSQSharedPixelMeasures& record) { return writeRecord(record, file); }
int writeEnhancedCTSharedFunctionalGroups(const SSQEnhancedCTSharedFunctionalGroups& record, KpDICOMFile* file) { return writeRecord(record, file); }
int writeEnhancedCTPerFrameFunctionalGroups(const SSQEnhancedCTPerFrameFunctionalGroups& record, KpDICOMFile* file) { return writeRecord(record, file); }
// writeCTModules calls this only when the record's NumberOfFrames reads as more than 0. A direct
// caller gets no such check here.
int writeMultiFrameFunctionalGroups(const SMDMultiFrameFunctionalGroups& record, KpDICOMFile* file) { return writeRecord(record, file); }

int writeGeneralSeries(const SMDGeneralSeries& record, KpDICOMFile* file, int imageKind)
{
    // The kind is the one stored in the series record, not one worked out from the file being
    // written.
    return writeRecord(record, file, imageKind);
}

int writeGeneralEquipment(const SMDGeneralEquipment& record, KpDICOMFile* file, int imageKind)
{
    // The extra argument selects the writeRecord form that knows the kind; leaving it out would
    // lose the choice between kinds.
    return writeRecord(record, file, imageKind);
}

} // namespace NSDICOMWRAPPER
