#pragma once
// SOP instance reference macros: how an object names another stored object.

#include "mdfields.h"

namespace NSDICOMWRAPPER {

// SOP Instance Reference Macro:
//   Referenced SOP Class UID     (0008,1150) UI
//   Referenced SOP Instance UID  (0008,1155) UI
struct SMDSOPInstanceReferenceMacro
{
    std::string ReferencedSOPClassUID;
    std::string ReferencedSOPInstanceUID;
};

// Image SOP Instance Reference Macro: the SOP instance reference, then
//   Referenced Frame Number      (0008,1160) IS, one text
//   Referenced Segment Number    (0062,000B) US, a decimal text per value
// Own attributes are read first, the base last.
struct SMDImageSOPInstanceReferenceMacro : SMDSOPInstanceReferenceMacro
{
    std::string ReferencedFrameNumber;
    std::vector<std::string> ReferencedSegmentNumber;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDSOPInstanceReferenceMacro>& fieldTable(const SMDSOPInstanceReferenceMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SMDImageSOPInstanceReferenceMacro>& fieldTable(const SMDImageSOPInstanceReferenceMacro*);

DICOMWRAPPER_EXPORT int readSOPInstanceReferenceMacro(KpDICOMFile* file, SMDSOPInstanceReferenceMacro* record);
DICOMWRAPPER_EXPORT int readImageSOPInstanceReferenceMacro(KpDICOMFile* file, SMDImageSOPInstanceReferenceMacro* record);

} // namespace NSDICOMWRAPPER
