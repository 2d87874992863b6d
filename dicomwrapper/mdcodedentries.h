#pragma once
// Coded entries, content items, real world value mapping, coding schemes and
// the coded items that carry modifiers or a protocol context.

#include "mdsopreference.h"

namespace NSDICOMWRAPPER {

// Code Sequence Macro, one coded entry, every attribute as text:
//   Code Value                            (0008,0100) SH
//   Coding Scheme Designator              (0008,0102) SH
//   Coding Scheme Version                 (0008,0103) SH
//   Code Meaning                          (0008,0104) LO
//   Mapping Resource                      (0008,0105) CS
//   Context Group Version                 (0008,0106) DT
//   Context Group Local Version           (0008,0107) DT
//   Context Group Extension Flag          (0008,010B) CS
//   Context Group Extension Creator UID   (0008,010D) UI
//   Context Identifier                    (0008,010F) CS
//   Context UID                           (0008,0117) UI
struct SMDCodeSequenceMacro
{
    std::string CodeValue;
    std::string CodingSchemeDesignator;
    std::string CodingSchemeVersion;
    std::string CodeMeaning;
    std::string MappingResource;
    std::string ContextGroupVersion;
    std::string ContextGroupLocalVersion;
    std::string ContextGroupExtensionFlag;
    std::string ContextGroupExtensionCreatorUID;
    std::string ContextIdentifier;
    std::string ContextUID;
};

// Content Item Macro. Every present value is read, whatever the value type says.
//   Referenced SOP Sequence               (0008,1199) SQ, image SOP instance references
//   Measurement Units Code Sequence       (0040,08EA) SQ
//   Value Type                            (0040,A040) CS
//   Concept Name Code Sequence            (0040,A043) SQ
//   DateTime, Date, Time                  (0040,A120) DT, (0040,A121) DA, (0040,A122) TM
//   Person Name                           (0040,A123) PN
//   UID                                   (0040,A124) UI
//   Text Value                            (0040,A160) UT
//   Floating Point Value                  (0040,A161) FD, a text per value
//   Rational Numerator Value              (0040,A162) SL, a text per value
//   Rational Denominator Value            (0040,A163) UL, a text per value
//   Concept Code Sequence                 (0040,A168) SQ
//   Numeric Value                         (0040,A30A) DS, one text
struct SMDContentItemMacro
{
    std::vector<SMDImageSOPInstanceReferenceMacro> ReferencedSOPSequence;
    std::vector<SMDCodeSequenceMacro> MeasurementUnitsCodeSequence;
    std::string ValueType;
    std::vector<SMDCodeSequenceMacro> ConceptNameCodeSequence;
    std::string DateTime;
    std::string Date;
    std::string Time;
    std::string PersonName;
    std::string UID;
    std::string TextValue;
    std::vector<std::string> FloatingPointValue;
    std::vector<std::string> RationalNumeratorValue;
    std::vector<std::string> RationalDenominatorValue;
    std::vector<SMDCodeSequenceMacro> ConceptCodeSequence;
    std::string NumericValue;
};

// Item of the Real World Value Mapping Sequence (0040,9096):
//   LUT Explanation                       (0028,3003) LO
//   Measurement Units Code Sequence       (0040,08EA) SQ
//   LUT Label                             (0040,9210) SH
//   Real World Value Last Value Mapped    (0040,9211) US or SS, VR index and text
//   Real World Value LUT Data             (0040,9212) FD, a text per value
//   Real World Value First Value Mapped   (0040,9216) US or SS, VR index and text
//   Real World Value Intercept            (0040,9224) FD, first value as text
//   Real World Value Slope                (0040,9225) FD, first value as text
struct SSQRealWorldValueMapping
{
    std::string LUTExplanation;
    std::vector<SMDCodeSequenceMacro> MeasurementUnitsCodeSequence;
    std::string LUTLabel;
    Sint32 RealWorldValueLastValueMappedVR = 0;
    std::string RealWorldValueLastValueMapped;
    std::vector<std::string> RealWorldValueLUTData;
    Sint32 RealWorldValueFirstValueMappedVR = 0;
    std::string RealWorldValueFirstValueMapped;
    std::string RealWorldValueIntercept;
    std::string RealWorldValueSlope;
};

// Item of the Coding Scheme Identification Sequence (0008,0110):
//   Coding Scheme Designator              (0008,0102) SH
//   Coding Scheme Version                 (0008,0103) SH
//   Coding Scheme UID                     (0008,010C) UI
//   Coding Scheme Registry                (0008,0112) LO
//   Coding Scheme External ID             (0008,0114) ST
//   Coding Scheme Name                    (0008,0115) ST
//   Coding Scheme Responsible Organization (0008,0116) ST
struct SSQCodingSchemeIdentification
{
    std::string CodingSchemeDesignator;
    std::string CodingSchemeVersion;
    std::string CodingSchemeUID;
    std::string CodingSchemeRegistry;
    std::string CodingSchemeExternalID;
    std::string CodingSchemeName;
    std::string CodingSchemeResponsibleOrganization;
};

// Coded items with one attached sequence: the attached sequence is read first,
// the coded entry (the base) last.

// Item of the Anatomic Region Sequence (0008,2218): a coded entry and
//   Anatomic Region Modifier Sequence     (0008,2220) SQ, coded entries
struct SSQAnatomicRegion : SMDCodeSequenceMacro
{
    std::vector<SMDCodeSequenceMacro> AnatomicRegionModifierSequence;
};

// Item of the Primary Anatomic Structure Sequence (0008,2228): a coded entry and
//   Primary Anatomic Structure Modifier Sequence (0008,2230) SQ, coded entries
struct SSQPrimaryAnatomicStructure : SMDCodeSequenceMacro
{
    std::vector<SMDCodeSequenceMacro> PrimaryAnatomicStructureModifierSequence;
};

// Item of the View Code Sequence (0054,0220): a coded entry and
//   View Modifier Code Sequence           (0054,0222) SQ, coded entries
struct SSQViewCode : SMDCodeSequenceMacro
{
    std::vector<SMDCodeSequenceMacro> ViewModifierCodeSequence;
};

// Item of the Protocol Context Sequence (0040,0440): a content item and
//   Content Item Modifier Sequence        (0040,0441) SQ, content items
struct SSQProtocolContext : SMDContentItemMacro
{
    std::vector<SMDContentItemMacro> ContentItemModifierSequence;
};

// Item of the Scheduled (0040,0008) and Performed (0040,0260) Protocol Code
// Sequences: a coded entry and
//   Protocol Context Sequence             (0040,0440) SQ
struct SSQProtocolCode : SMDCodeSequenceMacro
{
    std::vector<SSQProtocolContext> ProtocolContextSequence;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDCodeSequenceMacro>& fieldTable(const SMDCodeSequenceMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SMDContentItemMacro>& fieldTable(const SMDContentItemMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SSQRealWorldValueMapping>& fieldTable(const SSQRealWorldValueMapping*);
DICOMWRAPPER_EXPORT const FieldTable<SSQCodingSchemeIdentification>& fieldTable(const SSQCodingSchemeIdentification*);
DICOMWRAPPER_EXPORT const FieldTable<SSQAnatomicRegion>& fieldTable(const SSQAnatomicRegion*);
DICOMWRAPPER_EXPORT const FieldTable<SSQPrimaryAnatomicStructure>& fieldTable(const SSQPrimaryAnatomicStructure*);
DICOMWRAPPER_EXPORT const FieldTable<SSQViewCode>& fieldTable(const SSQViewCode*);
DICOMWRAPPER_EXPORT const FieldTable<SSQProtocolContext>& fieldTable(const SSQProtocolContext*);
DICOMWRAPPER_EXPORT const FieldTable<SSQProtocolCode>& fieldTable(const SSQProtocolCode*);

DICOMWRAPPER_EXPORT int readCodeSequenceMacro(KpDICOMFile* file, SMDCodeSequenceMacro* record);
DICOMWRAPPER_EXPORT int readContentItemMacro(KpDICOMFile* file, SMDContentItemMacro* record);
DICOMWRAPPER_EXPORT int readRealWorldValueMapping(KpDICOMFile* file, SSQRealWorldValueMapping* record);
DICOMWRAPPER_EXPORT int readCodingSchemeIdentification(KpDICOMFile* file, SSQCodingSchemeIdentification* record);
DICOMWRAPPER_EXPORT int readAnatomicRegion(KpDICOMFile* file, SSQAnatomicRegion* record);
DICOMWRAPPER_EXPORT int readPrimaryAnatomicStructure(KpDICOMFile* file, SSQPrimaryAnatomicStructure* record);
DICOMWRAPPER_EXPORT int readViewCode(KpDICOMFile* file, SSQViewCode* record);
DICOMWRAPPER_EXPORT int readProtocolContext(KpDICOMFile* file, SSQProtocolContext* record);
DICOMWRAPPER_EXPORT int readProtocolCode(KpDICOMFile* file, SSQProtocolCode* record);

} // namespace NSDICOMWRAPPER
