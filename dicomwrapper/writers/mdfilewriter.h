#pragma once
// Writing one file of a series back: its own modules by the series kind, then
// the series-wide ones before them.

#include "writers/mdwriters.h"

namespace NSDICOMWRAPPER {

// SOP common texts and sequences, the file meta information, the signature
// sequences, the general image, pixel, VOI LUT and X-ray attributes, then the
// image modules of the kind (0 plane and CR; 1 and 2 the shared pixel measures
// of a multi-frame data set or plane and CT, then the functional groups when
// the record names frames; 3 multi-frame and SC).
DICOMWRAPPER_EXPORT int writeDICOMFileModules(const SMDDICOMFileModules& modules, KpDICOMFile* file, int imageKind);
DICOMWRAPPER_EXPORT int writeSOPCommon(const SMDSOPCommon& record, KpDICOMFile* file);
// Patient, General Study, General Series, General Equipment, then the file's modules.
DICOMWRAPPER_EXPORT int writeFileModules(const SMDDICOMSeriesModules& series, SMDDICOMFileModules* modules);

// Reader names of the series readers.
inline int readFileIntoSeries(SMDDICOMFileModules* modules, SMDDICOMSeriesModules* series)
{
    return readSeriesModules(modules, series);
}
DICOMWRAPPER_EXPORT int readPathIntoSeries(const char* path, SMDDICOMSeriesModules* series);
// Reads one file's SOP common (with its file meta information and signatures) again.
DICOMWRAPPER_EXPORT int readSOPCommon(KpDICOMFile* file, SMDDICOMFileModules* modules, Sint32* imageKind);

} // namespace NSDICOMWRAPPER
