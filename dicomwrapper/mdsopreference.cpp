/*
 * Reads the UID pair by which one object names another, alone or with the frame and segment
 * numbers of an image reference. The image table calls the plain reader as its base row, so both
 * forms share one list of UID tags.
 */
#include "mdsopreference.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDSOPInstanceReferenceMacro>& fieldTable(const SMDSOPInstanceReferenceMacro*)
{
    using R = SMDSOPInstanceReferenceMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ReferencedSOPClassUID, &R::ReferencedSOPClassUID).named("ReferencedSOPClassUID"),
        F::text(DCM_ReferencedSOPInstanceUID, &R::ReferencedSOPInstanceUID).named("ReferencedSOPInstanceUID"),
    };
    return rows;
}

const FieldTable<SMDImageSOPInstanceReferenceMacro>& fieldTable(const SMDImageSOPInstanceReferenceMacro*)
{
    using R = SMDImageSOPInstanceReferenceMacro;
    using F = Fields<R>;
    // Segment numbers 1 and 3 become two strings, "1" and "3", while the frame number stays one
    // text.
    static const FieldTable<R> rows = {
        F::text(DCM_ReferencedFrameNumber, &R::ReferencedFrameNumber).named("ReferencedFrameNumber"),
        F::numbers(DCM_ReferencedSegmentNumber, &R::ReferencedSegmentNumber, &KpDICOMFile::getUint16Array).named("ReferencedSegmentNumber"),
        F::base(&readSOPInstanceReferenceMacro),
    };
    return rows;
}

// Also passed by address as a base and sequence item reader, so its signature must stay as it is.
int readSOPInstanceReferenceMacro(KpDICOMFile* file, SMDSOPInstanceReferenceMacro* record)
{
    return readFields(file, record, fieldTable(record));
}

int readImageSOPInstanceReferenceMacro(KpDICOMFile* file, SMDImageSOPInstanceReferenceMacro* record)
{
    return readFields(file, record, fieldTable(record));
}

} // namespace NSDICOMWRAPPER
