#pragma once
// Reading one DICOM file into module records: the per-file aggregate of every
// module the system knows, and the series record that holds patient, study,
// series and equipment once and every file under its instance number.

#include "mdfunctionalgroups.h"
#include "mdpatientstudy.h"
#include "mdseries.h"

#include <map>

namespace NSDICOMWRAPPER {

// The modules of one file; copying copies the wrapper with its loaded data set,
// moving hands the data set over.
struct SMDDICOMFileModules
{
    SMDFileMetaInformation FileMetaInformation;
    SMDSOPCommon SOPCommon;
    SMDGeneralImage GeneralImage;
    SMDImagePixel ImagePixel;
    SMDVOILUT VOILUT;
    SMDAdditionalImageAttributes AdditionalImageAttributes;
    SMDCRImage CRImage;                                    // kind CR
    SMDImagePlane ImagePlane;                              // kind CR; CT unless read as enhanced
    SMDCTImage CTImage;                                    // CT unless read as enhanced
    SMDMultiFrame MultiFrame;                              // kind SC
    SMDSCImage SCImage;                                    // kind SC
    SSQSharedPixelMeasures SharedPixelMeasures;            // CT with more than one frame
    SMDMultiFrameFunctionalGroups MultiFrameFunctionalGroups; // CT with at least one frame
    KpDICOMFile DICOMFile;
};

struct SMDDICOMSeriesModules
{
    Sint32 ImageKind = eImageKindUnknown;
    SMDPatient Patient;
    SMDGeneralStudy GeneralStudy;
    SMDGeneralSeries GeneralSeries;
    SMDGeneralEquipment GeneralEquipment;
    // Every file read, keys ascending; files that share an instance number are
    // all kept, in the order of their SOP Instance UIDs and then their paths.
    std::multimap<Sint32, SMDDICOMFileModules> Instances;
};

// Reads the file (local 8-bit path) and adds it to the series record: 0, the
// loading code, a reader's code, -50006 for a file of another series, -50003
// for one of another image kind.
DICOMWRAPPER_EXPORT int readDICOMFile(const char* fileName, SMDDICOMSeriesModules* series);
// Fills the aggregate from its opened wrapper and adds a copy to the series record.
DICOMWRAPPER_EXPORT int readSeriesModules(SMDDICOMFileModules* modules, SMDDICOMSeriesModules* series);
// Reads the per-file modules and stores the image kind of the SOP class.
DICOMWRAPPER_EXPORT int readFileModules(KpDICOMFile* file, SMDDICOMFileModules* modules, Sint32* imageKind);

} // namespace NSDICOMWRAPPER
