/*
 * Holds the field tables and readers for coded entries, content items and the sequence items built
 * from them. Each reader passes the table for its record type to readFields; sequence rows name
 * the reader for one item, and base rows name the reader for the fields a record shares with a
 * macro. Reading thus descends from protocol codes through context items and their modifiers down
 * to plain codes. The code macro's table has no sequence row, which is where the descent ends.
 */
#include "mdcodedentries.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

// Other tables reach this one through readCodeSequenceMacro, both for the items of code sequences
// and as a base. A row added here therefore takes effect in anatomic regions, structures, views,
// units and concept names at once.
const FieldTable<SMDCodeSequenceMacro>& fieldTable(const SMDCodeSequenceMacro*)
{
    using R = SMDCodeSequenceMacro;
    using F = Fields<R>;
    // The table is a function-local static, built on the first call and then shared, so rows must
    // not depend on a particular file or record. Each row names its member twice, as a member
    // pointer and as text; a renamed member needs both changed.
    static const FieldTable<R> rows = {
        F::text(DCM_CodeValue, &R::CodeValue).named("CodeValue"),
        F::text(DCM_CodingSchemeDesignator, &R::CodingSchemeDesignator).named("CodingSchemeDesignator"),
        F::text(DCM_CodingSchemeVersion, &R::CodingSchemeVersion).named("CodingSchemeVersion"),
        F::text(DCM_CodeMeaning, &R::CodeMeaning).named("CodeMeaning"),
        F::text(DCM_MappingResource, &R::MappingResource).named("MappingResource"),
        F::text(DCM_ContextGroupVersion, &R::ContextGroupVersion).named("ContextGroupVersion"),
        F::text(DCM_ContextGroupLocalVersion, &R::ContextGroupLocalVersion).named("ContextGroupLocalVersion"),
        F::text(DCM_ContextGroupExtensionFlag, &R::ContextGroupExtensionFlag).named("ContextGroupExtensionFlag"),
        F::text(DCM_ContextGroupExtensionCreatorUID, &R::ContextGroupExtensionCreatorUID).named("ContextGroupExtensionCreatorUID"),
        F::text(DCM_ContextIdentifier, &R::ContextIdentifier).named("ContextIdentifier"),
        F::text(DCM_ContextUID, &R::ContextUID).named("ContextUID"),
    };
    return rows;
}

// One record covers every kind of content item: ValueType tells which of the value members is
// meant, and the table lists them all. NumericValue stays decimal text, apart from the binary
// lists. In those, numerators are signed and denominators unsigned, so -1 and 2 at the same
// position stand for -0.5. The getter of each list must match the element type of its member.
const FieldTable<SMDContentItemMacro>& fieldTable(const SMDContentItemMacro*)
{
    using R = SMDContentItemMacro;
    using F = Fields<R>;
    // The three value lists carry their VR: older dictionaries lack them.
    static const FieldTable<R> rows = {
        F::text(DCM_ValueType, &R::ValueType).named("ValueType"),
        F::text(DCM_DateTime, &R::DateTime).named("DateTime"),
        F::text(DCM_Date, &R::Date).named("Date"),
        F::text(DCM_Time, &R::Time).named("Time"),
        F::text(DCM_PersonName, &R::PersonName).named("PersonName"),
        F::text(DCM_UID, &R::UID).named("UID"),
        F::text(DCM_TextValue, &R::TextValue).named("TextValue"),
        F::numbers(DcmTagKey(0x0040, 0xA161), &R::FloatingPointValue, &KpDICOMFile::getFloat64Array, eVRFD).named("FloatingPointValue"),
        F::numbers(DcmTagKey(0x0040, 0xA162), &R::RationalNumeratorValue, &KpDICOMFile::getSint32Array, eVRSL).named("RationalNumeratorValue"),
        F::numbers(DcmTagKey(0x0040, 0xA163), &R::RationalDenominatorValue, &KpDICOMFile::getUint32Array, eVRUL).named("RationalDenominatorValue"),
        F::text(DCM_NumericValue, &R::NumericValue).named("NumericValue"),
        F::sequence(DCM_ReferencedSOPSequence, &R::ReferencedSOPSequence, &readImageSOPInstanceReferenceMacro).named("ReferencedSOPSequence"),
        F::sequence(DCM_MeasurementUnitsCodeSequence, &R::MeasurementUnitsCodeSequence, &readCodeSequenceMacro).named("MeasurementUnitsCodeSequence"),
        F::sequence(DCM_ConceptNameCodeSequence, &R::ConceptNameCodeSequence, &readCodeSequenceMacro).named("ConceptNameCodeSequence"),
        F::sequence(DCM_ConceptCodeSequence, &R::ConceptCodeSequence, &readCodeSequenceMacro).named("ConceptCodeSequence"),
    };
    return rows;
}

// Describes one mapping from stored pixel values to real-world values, either linear through slope
// and intercept or through a table of values.
const FieldTable<SSQRealWorldValueMapping>& fieldTable(const SSQRealWorldValueMapping*)
{
    using R = SSQRealWorldValueMapping;
    using F = Fields<R>;
    // The first and last mapped values may be signed or unsigned in DICOM, so their rows fill two
    // members, the VR found and the value. The same 16 bits 0xFFFF mean 65535 as US but -1 as SS,
    // so the value cannot be interpreted without its VR. Slope, intercept and table data have a
    // fixed VR and need only one member.
    static const FieldTable<R> rows = {
        F::text(DCM_LUTExplanation, &R::LUTExplanation).named("LUTExplanation"),
        F::text(DCM_LUTLabel, &R::LUTLabel).named("LUTLabel"),
        F::vrNumber(DCM_RealWorldValueLastValueMapped, &R::RealWorldValueLastValueMappedVR,
                    &R::RealWorldValueLastValueMapped).named("RealWorldValueLastValueMapped"),
        F::numbers(DCM_RealWorldValueLUTData, &R::RealWorldValueLUTData, &KpDICOMFile::getFloat64Array).named("RealWorldValueLUTData"),
        F::vrNumber(DCM_RealWorldValueFirstValueMapped, &R::RealWorldValueFirstValueMappedVR,
                    &R::RealWorldValueFirstValueMapped).named("RealWorldValueFirstValueMapped"),
        F::number(DCM_RealWorldValueIntercept, &R::RealWorldValueIntercept, &KpDICOMFile::getFloat64).named("RealWorldValueIntercept"),
        F::number(DCM_RealWorldValueSlope, &R::RealWorldValueSlope, &KpDICOMFile::getFloat64).named("RealWorldValueSlope"),
        F::sequence(DCM_MeasurementUnitsCodeSequence, &R::MeasurementUnitsCodeSequence, &readCodeSequenceMacro).named("MeasurementUnitsCodeSequence"),
    };
    return rows;
}

// In DICOM such an item explains a coding scheme designator that coded entries use, so the
// designator is the link between the two records.
const FieldTable<SSQCodingSchemeIdentification>& fieldTable(const SSQCodingSchemeIdentification*)
{
    using R = SSQCodingSchemeIdentification;
    using F = Fields<R>;
    // Text rows throughout. Designator and version use the same tags as in the code macro's table,
    // but they are read here into a record of their own.
    static const FieldTable<R> rows = {
        F::text(DCM_CodingSchemeDesignator, &R::CodingSchemeDesignator).named("CodingSchemeDesignator"),
        F::text(DCM_CodingSchemeVersion, &R::CodingSchemeVersion).named("CodingSchemeVersion"),
        F::text(DCM_CodingSchemeUID, &R::CodingSchemeUID).named("CodingSchemeUID"),
        F::text(DCM_CodingSchemeRegistry, &R::CodingSchemeRegistry).named("CodingSchemeRegistry"),
        F::text(DCM_CodingSchemeExternalID, &R::CodingSchemeExternalID).named("CodingSchemeExternalID"),
        F::text(DCM_CodingSchemeName, &R::CodingSchemeName).named("CodingSchemeName"),
        F::text(DCM_CodingSchemeResponsibleOrganization, &R::CodingSchemeResponsibleOrganization).named("CodingSchemeResponsibleOrganization"),
    };
    return rows;
}

// An anatomic region is a coded entry with modifiers, so its table has just one row of its own and
// leaves the code fields to the macro.
const FieldTable<SSQAnatomicRegion>& fieldTable(const SSQAnatomicRegion*)
{
    using R = SSQAnatomicRegion;
    using F = Fields<R>;
    // The base row runs readCodeSequenceMacro on the same record, which spares a second list of
    // the code rows. Without it the modifiers would be read but the region's own code would stay
    // empty.
    static const FieldTable<R> rows = {
        F::sequence(DCM_AnatomicRegionModifierSequence, &R::AnatomicRegionModifierSequence, &readCodeSequenceMacro).named("AnatomicRegionModifierSequence"),
        F::base(&readCodeSequenceMacro),
    };
    return rows;
}

const FieldTable<SSQPrimaryAnatomicStructure>& fieldTable(const SSQPrimaryAnatomicStructure*)
{
    using R = SSQPrimaryAnatomicStructure;
    using F = Fields<R>;
    // Same shape as the region table, with the structure's own modifier tag. The modifiers are
    // plain codes and cannot have modifiers themselves.
    static const FieldTable<R> rows = {
        F::sequence(DCM_PrimaryAnatomicStructureModifierSequence, &R::PrimaryAnatomicStructureModifierSequence,
                    &readCodeSequenceMacro).named("PrimaryAnatomicStructureModifierSequence"),
        F::base(&readCodeSequenceMacro),
    };
    return rows;
}

const FieldTable<SSQViewCode>& fieldTable(const SSQViewCode*)
{
    using R = SSQViewCode;
    using F = Fields<R>;
    // View modifiers are read as plain codes; the view's own code comes through the base row.
    static const FieldTable<R> rows = {
        F::sequence(DCM_ViewModifierCodeSequence, &R::ViewModifierCodeSequence, &readCodeSequenceMacro).named("ViewModifierCodeSequence"),
        F::base(&readCodeSequenceMacro),
    };
    return rows;
}

const FieldTable<SSQProtocolContext>& fieldTable(const SSQProtocolContext*)
{
    using R = SSQProtocolContext;
    using F = Fields<R>;
    // The base is the content item here, not the code macro, since a protocol context entry holds
    // a value with its concept name. Its modifiers are read as plain content items, whose table
    // has no modifier row, so modifiers do not nest further.
    static const FieldTable<R> rows = {
        F::sequence(DCM_ContentItemModifierSequence, &R::ContentItemModifierSequence, &readContentItemMacro).named("ContentItemModifierSequence"),
        F::base(&readContentItemMacro),
    };
    return rows;
}

const FieldTable<SSQProtocolCode>& fieldTable(const SSQProtocolCode*)
{
    using R = SSQProtocolCode;
    using F = Fields<R>;
    // Here the two kinds meet: the protocol itself is a code through the base row, while its
    // context items are content items with modifiers. A concept name of a modifier is reached
    // through readProtocolContext, readContentItemMacro and readCodeSequenceMacro in turn.
    static const FieldTable<R> rows = {
        F::sequence(DCM_ProtocolContextSequence, &R::ProtocolContextSequence, &readProtocolContext).named("ProtocolContextSequence"),
        F::base(&readCodeSequenceMacro),
    };
    return rows;
}

// The readers are thin on purpose of type only: fieldTable(record) is resolved by the pointer's
// type at compile time, so passing a derived record to this reader fills just its code fields, not
// its modifiers.
int readCodeSequenceMacro(KpDICOMFile* file, SMDCodeSequenceMacro* record) { return readFields(file, record, fieldTable(record)); }
// Also serves as the item reader for context modifiers and as the base of SSQProtocolContext, so
// it must keep this signature to fit the rows.
int readContentItemMacro(KpDICOMFile* file, SMDContentItemMacro* record) { return readFields(file, record, fieldTable(record)); }
int readRealWorldValueMapping(KpDICOMFile* file, SSQRealWorldValueMapping* record) { return readFields(file, record, fieldTable(record)); }
int readCodingSchemeIdentification(KpDICOMFile* file, SSQCodingSchemeIdentification* record) { return readFields(file, record, fieldTable(record)); }
// Used by the general anatomy table as the reader for one item of the region sequence.
int readAnatomicRegion(KpDICOMFile* file, SSQAnatomicRegion* record) { return readFields(file, record, fieldTable(record)); }
int readPrimaryAnatomicStructure(KpDICOMFile* file, SSQPrimaryAnatomicStructure* record) { return readFields(file, record, fieldTable(record)); }
int readViewCode(KpDICOMFile* file, SSQViewCode* record) { return readFields(file, record, fieldTable(record)); }
int readProtocolContext(KpDICOMFile* file, SSQProtocolContext* record) { return readFields(file, record, fieldTable(record)); }
// Top of the deepest chain in these tables; the result comes from readFields unchanged, as with
// the other readers.
int readProtocolCode(KpDICOMFile* file, SSQProtocolCode* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
