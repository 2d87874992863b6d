// The shared macro and sequence item readers against files made by dump2dcm,
// checked against dcmdump's reading of the same files.
#include "dicomfixtures.h"
#include "dumpcompare.h"
#include "mdacquisition.h"
#include "mdidentification.h"
#include "mdreferenceitems.h"
#include "ctestenvironment.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <QtTest>

#include <functional>

using namespace NSDICOMWRAPPER;
using dicomtest::SDumpItem;

namespace {

// Reads a top-level sequence with an item reader and compares every item with the dump.
template <class I>
QStringList sequenceAgrees(KpDICOMFile& file, const SDumpItem& dump, const DcmTagKey& key,
                           int (*reader)(KpDICOMFile*, I*), size_t expectedItems)
{
    // Filled by readSequence(), which runs the reader on the items of the sequence. After a
    // failure it holds the items read before it, as rules() checks.
    std::vector<I> items;
    const int code = KpDICOMFile::readSequence(key, &file, &items, reader);
    QStringList differences;
    // Noted and not returned at once, so a failed read is reported together with the item count it
    // led to.
    if (code != eResultSuccess)
        differences << QStringLiteral("sequence reading gave %1").arg(code);
    const auto element = dump.elements.value(dicomtest::dumpKey(key.getGroup(), key.getElement()));
    // Both sides are held against the expected number and not just against each other, otherwise a
    // sequence missing from the fixture would agree with an empty result. Returning here also
    // keeps the loop below from indexing past the dump's items.
    if (!element || element->items.size() != expectedItems || items.size() != expectedItems)
        return differences << QStringLiteral("%1 items read, %2 expected").arg(items.size()).arg(expectedItems);
    for (size_t i = 0; i < items.size(); ++i)
        differences << dicomtest::compareWithDump(items[i], element->items[i].get());
    return differences;
}

// Reads a record at the top level and compares it with the data set.
template <class R>
QStringList recordAgrees(KpDICOMFile& file, const SDumpItem& dump, int (*reader)(KpDICOMFile*, R*))
{
    // The braces zero any plain members, so a difference found below comes from the reader and not
    // from leftover memory.
    R record{};
    const int code = reader(&file, &record);
    // Compared even when the reader failed, so the report shows how far it got; the code is then
    // put in front of the differences.
    QStringList differences = dicomtest::compareWithDump(record, &dump);
    if (code != eResultSuccess)
        differences.prepend(QStringLiteral("reader gave %1").arg(code));
    return differences;
}

using Check = std::function<QStringList(KpDICOMFile&, const SDumpItem&)>;

// Wraps a reader for any item type into the one Check type that a test column can hold. The
// capture is by copy, and for key this copies the object behind the reference, so the DcmTagKey
// temporaries in the rows may be gone by the time the check runs.
template <class I>
Check items(const DcmTagKey& key, int (*reader)(KpDICOMFile*, I*), size_t count)
{
    return [=](KpDICOMFile& file, const SDumpItem& dump) { return sequenceAgrees(file, dump, key, reader, count); };
}

// The counterpart for readers that work on the data set itself. It takes neither key nor count,
// since there is no sequence to find.
template <class R>
Check record(int (*reader)(KpDICOMFile*, R*))
{
    return [=](KpDICOMFile& file, const SDumpItem& dump) { return recordAgrees(file, dump, reader); };
}

// Reduces results of different record types to one form, so that all rows of rules() can be
// compared in the same way.
struct SRuleOutcome
{
    int code = 0;
    QStringList kept; // first text of every item kept
};

// Shared with the reader in failingItemKeepsItsVR(). That reader is a plain function pointer and
// cannot capture a local variable, so it has to leave its record in a static one.
SSQRealWorldValueMapping s_lastMapping;

using Run = std::function<SRuleOutcome(KpDICOMFile&)>;

} // namespace

// The two are different std::function types, and each needs its own declaration before QFETCH can
// take it out of a row.
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Run)

class TestDicomMacros : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    void agreesWithDump_data();
    void agreesWithDump();
    void numberTexts();
    void rules_data();
    void rules();
    void failingItemKeepsItsVR();
    void reusedRecord();
    void valueRecords();
};

// Each count is the number of items that macros.dcm holds in that sequence, so a change to the
// fixture has to be followed here.
void TestDicomMacros::agreesWithDump_data()
{
    QTest::addColumn<Check>("check");
    QTest::newRow("code items") << items(DCM_ProcedureCodeSequence, &readCodeSequenceMacro, 2);
    // The key merely says where the items are; their layout comes from the reader. This is why
    // content items can be read from a sequence with "code" in its name.
    QTest::newRow("content items") << items(DCM_SeriesDescriptionCodeSequence, &readContentItemMacro, 2);
    QTest::newRow("real world value mapping") << items(DCM_RealWorldValueMappingSequence, &readRealWorldValueMapping, 2);
    QTest::newRow("coding schemes") << items(DCM_CodingSchemeIdentificationSequence, &readCodingSchemeIdentification, 1);
    QTest::newRow("anatomic regions") << items(DCM_AnatomicRegionSequence, &readAnatomicRegion, 2);
    QTest::newRow("primary anatomic structures") << items(DCM_PrimaryAnatomicStructureSequence, &readPrimaryAnatomicStructure, 1);
    QTest::newRow("view codes") << items(DCM_ViewCodeSequence, &readViewCode, 1);
    QTest::newRow("protocol codes") << items(DCM_PerformedProtocolCodeSequence, &readProtocolCode, 1);
    QTest::newRow("referenced images") << items(DCM_ReferencedImageSequence, &readReferencedImage, 2);
    QTest::newRow("referenced instances") << items(DCM_ReferencedInstanceSequence, &readReferencedInstance, 1);
    QTest::newRow("source images") << items(DCM_SourceImageSequence, &readSourceImage, 1);
    QTest::newRow("referenced SOP") << items(DCM_ReferencedSOPSequence, &readReferencedSOP, 1);
    // Reads the same sequence as the row above with another reader, so both record types are
    // checked against one item.
    QTest::newRow("image SOP references") << items(DCM_ReferencedSOPSequence, &readImageSOPInstanceReferenceMacro, 1);
    QTest::newRow("related series") << items(DCM_RelatedSeriesSequence, &readRelatedSeries, 2);
    QTest::newRow("HL7 documents") << items(DCM_HL7StructuredDocumentReferenceSequence, &readHL7StructuredDocumentReference, 1);
    QTest::newRow("DICOM retrieval") << items(DcmTagKey(0x0040, 0xE021), &readDICOMRetrieval, 1);
    QTest::newRow("media retrieval") << items(DcmTagKey(0x0040, 0xE022), &readDICOMMediaRetrieval, 1);
    QTest::newRow("WADO retrieval") << items(DcmTagKey(0x0040, 0xE023), &readWADORetrieval, 1);
    QTest::newRow("XDS retrieval") << items(DcmTagKey(0x0040, 0xE024), &readXDSRetrieval, 1);
    QTest::newRow("hierarchic designators") << items(DCM_IssuerOfAccessionNumberSequence, &readHL7v2HierarchicDesignatorMacro, 1);
    QTest::newRow("person identification") << items(DCM_PerformingPhysicianIdentificationSequence, &readPersonIdentificationMacro, 1);
    QTest::newRow("other patient IDs") << items(DCM_OtherPatientIDsSequence, &readOtherPatientIDs, 2);
    QTest::newRow("breed registration") << items(DCM_BreedRegistrationSequence, &readBreedRegistration, 1);
    QTest::newRow("contributing equipment") << items(DCM_ContributingEquipmentSequence, &readContributingEquipment, 1);
    // From here on the readers take their elements from the top level of the file, without a
    // sequence around them.
    QTest::newRow("issuer of patient ID") << record(&readIssuerOfPatientIDMacro);
    QTest::newRow("pixel spacing calibration") << record(&readBasicPixelSpacingCalibrationMacro);
    QTest::newRow("exposure index") << record(&readExposureIndexMacro);
    QTest::newRow("general anatomy") << record(&readGeneralAnatomyMacro);
    QTest::newRow("view code and slice progression") << record(&readViewCodeAndSliceProgression);
    QTest::newRow("patient support and table top") << record(&readPatientSupportAndTableTop);
}

// Loads the file again for every row, so a reader that left it in a bad state cannot affect the
// next one. The expected side is dcmdump's reading of the same path.
void TestDicomMacros::agreesWithDump()
{
    QFETCH(Check, check);
    const QString path = dicomtest::fixture(QStringLiteral("macros.dcm"));
    const auto dump = dicomtest::dumpFile(path);
    QVERIFY(dump);
    KpDICOMFile file;
    QCOMPARE(file.loadFile(QFile::encodeName(path).constData()), 0);
    const QStringList differences = check(file, *dump);
    // Joins all differences into the message, so one run shows every field that disagrees and not
    // just the first.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    // Readers step into items, and null here means they came back out to the top level.
    QVERIFY(file.currentItem() == nullptr);
}

// Fixes the exact texts that binary numbers become, including sign, rounding and exponent, because
// callers get these strings and not the numbers.
void TestDicomMacros::numberTexts()
{
    KpDICOMFile file;
    QCOMPARE(file.loadFile(dicomtest::fixturePath(QStringLiteral("macros.dcm")).constData()), 0);
    std::vector<SSQRealWorldValueMapping> mappings;
    QCOMPARE(KpDICOMFile::readSequence(DCM_RealWorldValueMappingSequence, &file, &mappings, &readRealWorldValueMapping), 0);
    QCOMPARE(mappings.size(), size_t(2));
    QCOMPARE(mappings[0].RealWorldValueFirstValueMappedVR, Sint32(eVRSS));
    QCOMPARE(mappings[0].RealWorldValueFirstValueMapped, std::string("-1000"));
    QCOMPARE(mappings[0].RealWorldValueLastValueMappedVR, Sint32(eVRUS));
    // Numbers are cut to six significant digits, with an exponent for very small or large ones,
    // the way printf's %g does it. Hence 0.000123457 here, but 1e-07 and 1.23457e+06 in the second
    // mapping.
    QCOMPARE(mappings[0].RealWorldValueSlope, std::string("0.000123457"));
    QCOMPARE(mappings[0].RealWorldValueLUTData, (std::vector<std::string>{"1", "2.5", "0.123457"}));
    // The same bits as US read unsigned.
    QCOMPARE(mappings[1].RealWorldValueFirstValueMappedVR, Sint32(eVRUS));
    // -1000 in 16 bits is 65536 - 1000 = 64536 when read without a sign. The stored VR decides
    // which text comes out, so the VR member has to be looked at together with the value.
    QCOMPARE(mappings[1].RealWorldValueFirstValueMapped, std::string("64536"));
    QCOMPARE(mappings[1].RealWorldValueIntercept, std::string("1.23457e+06"));
    QCOMPARE(mappings[1].RealWorldValueSlope, std::string("1e-07"));

    std::vector<SMDContentItemMacro> contents;
    QCOMPARE(KpDICOMFile::readSequence(DCM_SeriesDescriptionCodeSequence, &file, &contents, &readContentItemMacro), 0);
    QCOMPARE(contents.size(), size_t(2));
    QCOMPARE(contents[1].FloatingPointValue, (std::vector<std::string>{"0.5", "2"}));
    // The numerator keeps its sign, while the denominator is a plain 4.
    QCOMPARE(contents[1].RationalNumeratorValue, std::vector<std::string>{"-3"});
    QCOMPARE(contents[1].RationalDenominatorValue, std::vector<std::string>{"4"});
    QCOMPARE(contents[1].ReferencedSOPSequence.at(0).ReferencedSegmentNumber, (std::vector<std::string>{"1", "3"}));
    // The first content item has no such value, and the list stays empty instead of getting a zero
    // entry.
    QVERIFY(contents[0].FloatingPointValue.empty());

    SMDPatientSupportAndTableTop table;
    // A marker that is not a number. Because it is still there after a successful read, the reader
    // did not touch a member whose element is absent.
    table.TableTopRollAngle = "keep";
    QCOMPARE(readPatientSupportAndTableTop(&file, &table), 0);
    QCOMPARE(table.TableTopPitchAngle, std::string("1.5"));
    QCOMPARE(table.TableTopRollAngle, std::string("keep"));
}

// Each row reads a fixture with a bad item in it and returns the code along with a short text for
// every record that was kept. The rule is the same throughout: items before the bad one stay, the
// bad one is dropped, and its code reaches the caller.
void TestDicomMacros::rules_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<Run>("run");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("failing modifier two levels deep")
        << "macros_failing.dcm" << Run([](KpDICOMFile& file) {
               SMDGeneralAnatomyMacro anatomy;
               // The reader runs while outcome is being initialised, so anatomy is already filled
               // when the loop below collects from it.
               SRuleOutcome outcome{readGeneralAnatomyMacro(&file, &anatomy), {}};
               for (const auto& region : anatomy.AnatomicRegionSequence)
                   outcome.kept << QString::fromStdString(region.CodeValue);
               // Read after the regions: never reached.
               outcome.kept << QString::number(anatomy.PrimaryAnatomicStructureSequence.size());
               return outcome;
           })
        << int(eResultToolkitFailure) << QStringList{"R1", "0"};
    // One level deeper than the row before: protocol code, context item, modifier. The failure has
    // to pass through each level, and the whole second protocol code is lost with it.
    QTest::newRow("failing modifier three levels deep")
        << "macros_failing.dcm" << Run([](KpDICOMFile& file) {
               std::vector<SSQProtocolCode> codes;
               SRuleOutcome outcome{KpDICOMFile::readSequence(DCM_PerformedProtocolCodeSequence, &file, &codes, &readProtocolCode), {}};
               for (const auto& code : codes)
                   outcome.kept << QString::fromStdString(code.CodeValue);
               return outcome;
           })
        << int(eResultToolkitFailure) << QStringList{"P1"};
    // The slope is an FD element, and one stored as FL is refused by the toolkit and not
    // converted.
    QTest::newRow("slope stored as FL")
        << "macros_failing.dcm" << Run([](KpDICOMFile& file) {
               std::vector<SSQRealWorldValueMapping> mappings;
               SRuleOutcome outcome{KpDICOMFile::readSequence(DCM_RealWorldValueMappingSequence, &file, &mappings, &readRealWorldValueMapping), {}};
               for (const auto& mapping : mappings)
                   outcome.kept << QString::fromStdString(mapping.LUTLabel);
               return outcome;
           })
        << int(eResultToolkitFailure) << QStringList{"L1"};
    // First Value Mapped may be US or SS, so its VR is examined before the value is read. OW is
    // neither, which gives eResultUnsupportedValue and not the toolkit failure of the rows above.
    QTest::newRow("first value mapped stored as OW")
        << "macros_wrongvr.dcm" << Run([](KpDICOMFile& file) {
               std::vector<SSQRealWorldValueMapping> mappings;
               SRuleOutcome outcome{KpDICOMFile::readSequence(DCM_RealWorldValueMappingSequence, &file, &mappings, &readRealWorldValueMapping), {}};
               // Joins the label and the value, to show that the first mapping was kept with its
               // contents and not just counted.
               for (const auto& mapping : mappings)
                   outcome.kept << QString::fromStdString(mapping.LUTLabel + ":" + mapping.RealWorldValueFirstValueMapped);
               return outcome;
           })
        << int(eResultUnsupportedValue) << QStringList{"L1:-1000"};
}

void TestDicomMacros::rules()
{
    QFETCH(QString, fixture);
    QFETCH(Run, run);
    QFETCH(int, code);
    QFETCH(QStringList, kept);

    KpDICOMFile file;
    QCOMPARE(file.loadFile(dicomtest::fixturePath(fixture).constData()), 0);
    const SRuleOutcome outcome = run(file);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.kept, kept);
    // The walk leaves the file at the top level it started from.
    QVERIFY(file.currentItem() == nullptr);
    std::string instance;
    // Reading a top-level element is the practical proof that the file is still usable after a
    // failure: inside a sequence item this lookup would not find the instance UID.
    QCOMPARE(file.getString(tagDescriptor(DCM_SOPInstanceUID), &instance), 0);
    // rfind() with position 0 tries a match at the start alone, so this is a test for the prefix.
    QVERIFY(instance.rfind("1.2.826.0.1.3680043.9.7433.2.", 0) == 0);
}

// Looks at the record of the item that failed. readSequence() does not hand it out, so the reader
// used here keeps a copy.
void TestDicomMacros::failingItemKeepsItsVR()
{
    KpDICOMFile file;
    QCOMPARE(file.loadFile(dicomtest::fixturePath(QStringLiteral("macros_wrongvr.dcm")).constData()), 0);
    std::vector<SSQRealWorldValueMapping> mappings;
    int (*reader)(KpDICOMFile*, SSQRealWorldValueMapping*) = [](KpDICOMFile* f, SSQRealWorldValueMapping* r) {
        const int result = readRealWorldValueMapping(f, r);
        // Overwritten for each item read, so after the call it holds the last one tried. The label
        // L2 checked below confirms that this was the failing item.
        s_lastMapping = *r;
        return result;
    };
    QCOMPARE(KpDICOMFile::readSequence(DCM_RealWorldValueMappingSequence, &file, &mappings, reader), int(eResultUnsupportedValue));
    QCOMPARE(s_lastMapping.LUTLabel, std::string("L2"));
    // The VR is put into the record before the value is refused, so a reader's caller can tell
    // which VR was met. The value text stays empty, and so does the intercept.
    QCOMPARE(s_lastMapping.RealWorldValueFirstValueMappedVR, Sint32(eVROW));
    QVERIFY(s_lastMapping.RealWorldValueFirstValueMapped.empty());
    QVERIFY(s_lastMapping.RealWorldValueIntercept.empty());
}

void TestDicomMacros::reusedRecord()
{
    // Present values replace a reused record's members, absent ones leave them.
    KpDICOMFile file;
    QCOMPARE(file.loadFile(dicomtest::fixturePath(QStringLiteral("macros.dcm")).constData()), 0);
    SMDBasicPixelSpacingCalibrationMacro spacing;
    // A value that differs from the fixture's, so the check below can tell a replaced member from
    // an untouched one.
    spacing.PixelSpacing = "9\\9";
    spacing.PixelSpacingCalibrationDescription = "kept";
    QCOMPARE(readBasicPixelSpacingCalibrationMacro(&file, &spacing), 0);
    QCOMPARE(spacing.PixelSpacing, std::string("0.139\\0.139"));
    QCOMPARE(spacing.PixelSpacingCalibrationType, std::string("GEOMETRY"));
    QCOMPARE(spacing.PixelSpacingCalibrationDescription, std::string("kept"));

    SMDGeneralAnatomyMacro anatomy;
    // Five stale entries. The result must have the fixture's 2; a reader that appended would leave
    // 7, and one that filled in place would leave 5.
    anatomy.AnatomicRegionSequence.resize(5);
    QCOMPARE(readGeneralAnatomyMacro(&file, &anatomy), 0);
    QCOMPARE(anatomy.AnatomicRegionSequence.size(), size_t(2));
    // The lists inside the items are checked as well, since each region carries modifiers of its
    // own.
    QCOMPARE(anatomy.AnatomicRegionSequence[1].AnatomicRegionModifierSequence.size(), size_t(2));
    QCOMPARE(anatomy.AnatomicRegionSequence[1].AnatomicRegionModifierSequence[1].CodeMeaning, std::string("Lower"));
    QCOMPARE(anatomy.AnatomicRegionSequence[1].CodeValue, std::string("T-D1213"));
}

void TestDicomMacros::valueRecords()
{
    // Declared without braces on purpose: the zeros checked below then have to come from the
    // record type itself and not from value initialisation.
    const SSQRealWorldValueMapping fresh;
    QCOMPARE(fresh.RealWorldValueFirstValueMappedVR, 0);
    QCOMPARE(fresh.RealWorldValueLastValueMappedVR, 0);
    QVERIFY(fresh.LUTLabel.empty() && fresh.RealWorldValueLUTData.empty() && fresh.MeasurementUnitsCodeSequence.empty());

    SSQProtocolCode original;
    original.ProtocolContextSequence.resize(1);
    original.ProtocolContextSequence[0].ContentItemModifierSequence.resize(1);
    original.ProtocolContextSequence[0].ContentItemModifierSequence[0].TextValue = "first";
    // The copy must take all nested lists with it. If an inner level were shared between the two
    // records, the change made to the copy two levels down would show in the original.
    SSQProtocolCode copy = original;
    copy.ProtocolContextSequence[0].ContentItemModifierSequence[0].TextValue = "changed";
    QCOMPARE(original.ProtocolContextSequence[0].ContentItemModifierSequence[0].TextValue, std::string("first"));
}

KALVORA_TEST_GUILESS_MAIN(TestDicomMacros)
#include "test_dicommacros.moc"
