// Every row of every module table reads the attribute its member is named after:
// the toolkit's dictionary gives the keyword of the row's tag.
#include "mdfilemodules.h"
#include "ctestenvironment.h"

#include <dcmtk/dcmdata/dctag.h>

#include <QtTest>

using namespace NSDICOMWRAPPER;

namespace {

// Walks the table of one record type R and appends to the caller's list and counter instead of
// asserting, so a single run reports mismatches from all records. The record argument serves only
// as a label in the messages.
template <class R>
void checkRows(const char* record, QStringList* mismatches, int* rows)
{
    // The null pointer supplies no object; its type alone selects the table that belongs to R.
    for (const SModuleField<R>& row : fieldTable(static_cast<const R*>(nullptr))) {
        // Skipped before the counter moves, so rows of this kind neither have their tag looked up
        // nor help reach the minimum checked at the end.
        if (row.kind == EFieldKind::Record)
            continue;
        ++*rows;
        // The name belongs to the temporary DcmTag, which lives until the end of this statement;
        // fromLatin1 copies the text before it goes. A tag the loaded dictionary lacks gives a
        // placeholder name and so shows up as a mismatch.
        const QString keyword = QString::fromLatin1(DcmTag(tagKey(row.tag)).getTagName());
        const QString member = QString::fromLatin1(row.member);
        // The dictionary prefixes retired attributes, so a member OtherPatientIDs passes with
        // either OtherPatientIDs or RETIRED_OtherPatientIDs.
        if (keyword != member && keyword != QStringLiteral("RETIRED_") + member)
            *mismatches << QStringLiteral("%1::%2 reads %3").arg(QLatin1String(record), member, keyword);
    }
}

} // namespace

// Q_OBJECT in a source file needs the generated .moc included at the end, after this class is
// defined.
class TestDicomTableKeywords : public QObject
{
    Q_OBJECT

private slots:
    void rowsReadTheirMembersAttribute();
};

// Only records listed here are checked, so a new one must be added by hand. The order affects just
// the order of the messages.
#define KP_RECORDS(X)                                                                                              \
    X(SMDSOPInstanceReferenceMacro) X(SMDImageSOPInstanceReferenceMacro) X(SMDCodeSequenceMacro)                    \
    X(SMDContentItemMacro) X(SSQRealWorldValueMapping) X(SSQCodingSchemeIdentification) X(SSQAnatomicRegion)        \
    X(SSQPrimaryAnatomicStructure) X(SSQViewCode) X(SSQProtocolContext) X(SSQProtocolCode) X(SSQReferencedImage)    \
    X(SSQReferencedInstance) X(SSQSourceImage) X(SSQReferencedSOP) X(SSQRelatedSeries)                              \
    X(SSQHL7StructuredDocumentReference) X(SSQDICOMRetrieval) X(SSQDICOMMediaRetrieval) X(SSQWADORetrieval)         \
    X(SSQXDSRetrieval) X(SMDHL7v2HierarchicDesignatorMacro) X(SSQIssuerOfPatientIDQualifiers)                       \
    X(SMDIssuerOfPatientIDMacro) X(SMDPersonIdentificationMacro) X(SSQOtherPatientIDs) X(SSQBreedRegistration)      \
    X(SSQContributingEquipment) X(SMDBasicPixelSpacingCalibrationMacro) X(SMDExposureIndexMacro)                    \
    X(SMDGeneralAnatomyMacro) X(SMDViewCodeAndSliceProgression) X(SMDPatientSupportAndTableTop)                     \
    X(SMDImagePixelDescriptionMacro) X(SMDGeneralImage) X(SMDImagePlane) X(SMDMultiFrame) X(SMDImagePixel)          \
    X(SSQVOILUT) X(SMDVOILUT) X(SMDSCEquipment) X(SMDSCImage) X(SMDAdditionalImageAttributes) X(SMDCRImage)         \
    X(SMDCRSeries) X(SSQCTAdditionalXRaySource) X(SMDCTImage) X(SSQPlanePosition) X(SSQPlaneOrientation)            \
    X(SSQPixelMeasures) X(SSQFrameAnatomy) X(SSQFrameVOILUT) X(SSQPixelValueTransformation) X(SSQCTImageFrameType)  \
    X(SSQSharedPixelMeasures) X(SSQEnhancedCTSharedFunctionalGroups) X(SSQEnhancedCTPerFrameFunctionalGroups)       \
    X(SMDMultiFrameFunctionalGroups) X(SSQDigitalSignatures) X(SSQMACParameters) X(SSQEncryptedAttributes)          \
    X(SSQOriginalAttributes) X(SMDDigitalSignaturesMacro) X(SMDPerformedProcedureStepSummaryMacro)                  \
    X(SSQRequestAttributes) X(SSQReferencedPatientPhoto) X(SMDFileMetaInformation) X(SMDSOPCommon) X(SMDPatient)    \
    X(SMDPatientStudy) X(SMDGeneralStudy) X(SMDGeneralSeries) X(SMDGeneralEquipment)

void TestDicomTableKeywords::rowsReadTheirMembersAttribute()
{
    QStringList mismatches;
    int rows = 0;
// #R turns the type name into the label. The semicolon is part of the macro because the list puts
// no separator between entries.
#define KP_CHECK(R) checkRows<R>(#R, &mismatches, &rows);
    KP_RECORDS(KP_CHECK)
#undef KP_CHECK
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    // Empty tables would produce no mismatches and pass unnoticed; this demands at least 401
    // compared rows.
    QVERIFY(rows > 400);
}

KALVORA_TEST_GUILESS_MAIN(TestDicomTableKeywords)
#include "test_dicomtablekeywords.moc"
