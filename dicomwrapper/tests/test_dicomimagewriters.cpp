// The image module writers and the enhanced CT functional groups, checked on
// the saved files with dcmdump.
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "dumpcompare.h"
#include "writers/mdwriters.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <QFile>
#include <QtTest>

#include <functional>

using namespace NSDICOMWRAPPER;
using dicomtest::SDumpElement;
using dicomtest::SDumpItem;

namespace {

// Puts the name straight under the test environment's root, so two saves under one name share a
// path: the rows of binaryValues() all write image.dcm, and a later save takes the place of an
// earlier one.
QString tempPath(const QString& name) { return ktest::environment().root() + QLatin1Char('/') + name; }

// Returns null when saveFile() gives a nonzero code, so callers check the pointer with QVERIFY
// before they look inside. The dump is read back from the path just written, which means the
// expected texts describe the saved bytes and not the state of the object in memory.
std::shared_ptr<SDumpItem> saveAndDump(KpDICOMFile& file, const QString& name)
{
    const QString path = tempPath(name);
    if (file.saveFile(QFile::encodeName(path).constData()) != 0)
        return nullptr;
    return dicomtest::dumpFile(path);
}

// A null item is accepted and gives null back, which lets the helpers below be nested without a
// check at each level. The pointer returned belongs to the dump, so it is valid while the shared
// pointer from saveAndDump() or dumpFile() is held.
const SDumpElement* element(const SDumpItem* item, Uint16 group, Uint16 element)
{
    if (!item)
        return nullptr;
    const auto found = item->elements.constFind(dicomtest::dumpKey(group, element));
    return found == item->elements.constEnd() ? nullptr : found.value().get();
}

// Gives one of three texts: "absent" for a missing element, the VR with "(empty)" for an element
// flagged empty, or the VR and the value. A value of 0.5 stored as FD reads "FD 0.5". An element
// with no value text that is not flagged empty ends after the space, as in the "SQ " expected for
// a filled sequence.
QString describe(const SDumpItem* item, Uint16 group, Uint16 tagElement)
{
    const SDumpElement* found = element(item, group, tagElement);
    if (!found)
        return QStringLiteral("absent");
    return found->vr + QLatin1Char(' ') + (found->empty ? QStringLiteral("(empty)") : found->value);
}

// A missing sequence and an index past its end both give null. Passed on to describe(), that null
// reads as "absent", so a lost item shows up as a failed comparison and not as a crash.
const SDumpItem* item(const SDumpItem* parent, Uint16 group, Uint16 tagElement, size_t index)
{
    const SDumpElement* sequence = element(parent, group, tagElement);
    return sequence && index < sequence->items.size() ? sequence->items[index].get() : nullptr;
}

// A sequence that is missing and one without items both count as 0; where the difference matters,
// describe() has to be used.
size_t items(const SDumpItem* parent, Uint16 group, Uint16 tagElement)
{
    const SDumpElement* sequence = element(parent, group, tagElement);
    return sequence ? sequence->items.size() : 0;
}

void begin(KpDICOMFile& file) { file.putString(STagDescriptor{0x0008, 0x0060, eVRCS}, "CT"); }

using Write = std::function<int(KpDICOMFile&)>;

} // namespace

// QTest::addColumn and QFETCH carry the value in a QVariant, which needs the type declared to Qt.
// The macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Write)

class TestDicomImageWriters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests and skips them all if it fails, so a missing fixture
    // directory is reported once and not by every test that loads a file.
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    void binaryValues_data();
    void binaryValues();
    void voiLutItems_data();
    void voiLutItems();
    void voiLutRoundTrip();
    void functionalGroupsFresh();
    void functionalGroupsKeepWhatIsThere();
    void smallerPath();
};

// Each row pairs a writer call with one tag and the text describe() must give for it. The records
// hold numbers as text, so the rows for FD, FL, US and AT also check the conversion to the binary
// form.
void TestDicomImageWriters::binaryValues_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("dumped");

    SMDCTImage ct;
    ct.RevolutionTime = "0.5";
    // Text without a number in it. The row for this tag expects "FD 0" and binaryValues() expects
    // a result of 0, so such text is stored as zero and is not reported as an error.
    ct.TableSpeed = "abc";
    ct.DataCollectionCenterPatient = {"0", "-12.5", "300"};
    ct.CalciumScoringMassFactorDevice = {"0.25", "1", "2"};
    ct.TableTopPitchAngle = "-1.5";
    // Captured by copy, because the row is run after this function has returned and its local
    // records are gone. The copy is taken here, so a field set on ct further down would not reach
    // the rows.
    const Write writeCT = [ct](KpDICOMFile& f) { return writeCTImage(ct, &f); };
    QTest::newRow("revolution time") << writeCT << 0x0018 << 0x9305 << "FD 0.5";
    QTest::newRow("table speed of letters") << writeCT << 0x0018 << 0x9309 << "FD 0";
    QTest::newRow("data collection centre") << writeCT << 0x0018 << 0x9313 << "FD 0\\-12.5\\300";
    QTest::newRow("calcium scoring factors") << writeCT << 0x0018 << 0x9352 << "FL 0.25\\1\\2";
    QTest::newRow("table top pitch") << writeCT << 0x300A << 0x0140 << "FL -1.5";

    SMDCRImage cr;
    cr.ExposuresOnPlate = "3";
    QTest::newRow("exposures on plate") << Write([cr](KpDICOMFile& f) { return writeCRImage(cr, &f); }) << 0x0018 << 0x1404 << "US 3";

    SMDMultiFrame frames;
    frames.NumberOfFrames = "3";
    // The lambda copies frames as it stands now, with an empty pointer list. Moving the assignment
    // below above this row would change what the row tests.
    QTest::newRow("frames without pointer") << Write([frames](KpDICOMFile& f) { return writeMultiFrame(frames, &f); })
                                            << 0x0028 << 0x0008 << "IS 3";
    // The group sits in the low 16 bits and the element in the high ones: 0x10630018 splits into
    // 0x0018 and 0x1063 and is dumped as (0018,1063).
    frames.FrameIncrementPointer = {0x10630018u, 0x10650018u};
    QTest::newRow("frame increment pointer") << Write([frames](KpDICOMFile& f) { return writeMultiFrame(frames, &f); })
                                             << 0x0028 << 0x0009 << "AT (0018,1063)\\(0018,1065)";

    SMDSCImage sc;
    sc.DocumentClassCodeSequence.resize(1);
    sc.DocumentClassCodeSequence[0].CodeValue = "D1";
    QTest::newRow("document class codes") << Write([sc](KpDICOMFile& f) { return writeSCImage(sc, &f); })
                                          << 0x0040 << 0xE008 << "SQ ";

    SMDXRayImageAttributes xray;
    // The slope stays empty on purpose. The first of the two rows expects its element to be left
    // out altogether, not written without a value, while the second shows that the same call did
    // write the intercept.
    xray.RescaleIntercept = "-1024";
    QTest::newRow("no slope without text") << Write([xray](KpDICOMFile& f) { return writeXRayImageAttributes(xray, &f); })
                                           << 0x0028 << 0x1053 << "absent";
    QTest::newRow("intercept") << Write([xray](KpDICOMFile& f) { return writeXRayImageAttributes(xray, &f); })
                               << 0x0028 << 0x1052 << "DS -1024";
}

// Runs one row on a new file, so no element from an earlier row can satisfy the comparison.
void TestDicomImageWriters::binaryValues()
{
    QFETCH(Write, write);
    QFETCH(int, group);
    QFETCH(int, element);
    QFETCH(QString, dumped);
    KpDICOMFile file;
    begin(file);
    QCOMPARE(write(file), 0);
    // A null current item means the file is back at the top level. A writer that stayed inside a
    // sequence item would send the next write into that item.
    QCOMPARE(file.getCurrentItem(), static_cast<DcmItem*>(nullptr));
    const auto dump = saveAndDump(file, QStringLiteral("image.dcm"));
    QVERIFY(dump);
    QCOMPARE(describe(dump.get(), Uint16(group), Uint16(element)), dumped);
}

// The vr column decides how the three descriptor texts are stored, and code is the result expected
// from the writer. The explanation column tells whether the writer got past the descriptor of that
// item.
void TestDicomImageWriters::voiLutItems_data()
{
    QTest::addColumn<int>("vr");
    QTest::addColumn<QStringList>("descriptor");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("dumped");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("US") << int(eVRUS) << QStringList{"4096", "0", "12"} << 0 << "US 4096\\0\\12" << "LO window";
    QTest::newRow("SS") << int(eVRSS) << QStringList{"256", "-2048", "16"} << 0 << "SS 256\\-2048\\16" << "LO window";
    // eVRxs leaves the choice between US and SS open, and the value is expected as US. The "x"
    // holds no number and becomes 0, the same rule as for the table speed of letters.
    QTest::newRow("xs") << int(eVRxs) << QStringList{"256", "0", "x"} << 0 << "US 256\\0\\0" << "LO window";
    // Without a VR the descriptor is left out although its texts are there, and the call still
    // succeeds.
    QTest::newRow("no VR") << int(eVRNone) << QStringList{"256", "0", "8"} << 0 << "absent" << "LO window";
    // An unsupported VR matters just when there are values to store: with an empty list this row
    // succeeds, and with three values the next one gives eResultUnsupportedValue and no
    // explanation, since the writer stops at the descriptor.
    QTest::newRow("other VR, no list") << 5 << QStringList{} << 0 << "absent" << "LO window";
    QTest::newRow("other VR with a list") << 5 << QStringList{"256", "0", "8"} << int(eResultUnsupportedValue) << "absent" << "absent";
}

void TestDicomImageWriters::voiLutItems()
{
    QFETCH(int, vr);
    QFETCH(QStringList, descriptor);
    QFETCH(int, code);
    QFETCH(QString, dumped);
    QFETCH(QString, explanation);
    SMDVOILUT voi;
    voi.WindowCenter = "40\\400";
    SSQVOILUT entry;
    entry.LUTDescriptorVR = vr;
    for (const QString& text : descriptor)
        entry.LUTDescriptor.push_back(text.toStdString());
    entry.LUTExplanation = "window";
    // A second item that has nothing to fail on. Whether it reaches the file shows if the writer
    // went on after the first.
    SSQVOILUT last;
    last.LUTExplanation = "last";
    voi.VOILUTSequence = {entry, last};
    KpDICOMFile file;
    begin(file);
    QCOMPARE(writeVOILUT(voi, &file), code);
    const auto dump = saveAndDump(file, QStringLiteral("voilut.dcm"));
    QVERIFY(dump);
    // Checked in the failing row too: the window values are in the file even when the sequence
    // after them could not be finished.
    QCOMPARE(describe(dump.get(), 0x0028, 0x1050), QStringLiteral("DS 40\\400"));
    QCOMPARE(describe(item(dump.get(), 0x0028, 0x3010, 0), 0x0028, 0x3002), dumped);
    QCOMPARE(describe(item(dump.get(), 0x0028, 0x3010, 0), 0x0028, 0x3003), explanation);
    // On failure one item remains, the unfinished one, because it is neither removed nor followed
    // by the second. On success both are there.
    QCOMPARE(items(dump.get(), 0x0028, 0x3010), size_t(code == 0 ? 2 : 1));
}

void TestDicomImageWriters::voiLutRoundTrip()
{
    // The tables of the fixture's items survive a rewrite of the sequence.
    KpDICOMFile file;
    QCOMPARE(file.loadFile(dicomtest::fixturePath(QStringLiteral("images.dcm")).constData()), 0);
    SMDVOILUT voi;
    QCOMPARE(readVOILUT(&file, &voi), 0);
    // Guards the index used next, and fixes the number of items that the comparisons below rely
    // on.
    QCOMPARE(voi.VOILUTSequence.size(), size_t(3));
    voi.VOILUTSequence[0].LUTExplanation = "Rewritten";
    QCOMPARE(writeVOILUT(voi, &file), 0);
    const auto dump = saveAndDump(file, QStringLiteral("voilut_rewritten.dcm"));
    QVERIFY(dump);
    QCOMPARE(describe(item(dump.get(), 0x0028, 0x3010, 0), 0x0028, 0x3003), QStringLiteral("LO Rewritten"));
    QCOMPARE(describe(item(dump.get(), 0x0028, 0x3010, 0), 0x0028, 0x3006), QStringLiteral("US 0\\100\\200\\4095"));
    // dcmdump prints OW words as four hex digits, whereas the US table of the first item is
    // printed in decimal. The two items together show that each table keeps its own VR.
    QCOMPARE(describe(item(dump.get(), 0x0028, 0x3010, 1), 0x0028, 0x3006), QStringLiteral("OW 0000\\0001\\fffe\\1234"));
    QCOMPARE(describe(item(dump.get(), 0x0028, 0x3010, 1), 0x0028, 0x3002), QStringLiteral("SS 4096\\-2048\\12"));
    // The third item has no table, and the rewrite must not give it an empty one.
    QCOMPARE(describe(item(dump.get(), 0x0028, 0x3010, 2), 0x0028, 0x3006), QStringLiteral("absent"));
}

// Starts from a file without functional groups, so whatever the dump shows in them was made by the
// writer. Both kinds of item are given one sequence that belongs to the other kind, to show that
// the writer leaves it out.
void TestDicomImageWriters::functionalGroupsFresh()
{
    SMDMultiFrameFunctionalGroups groups;
    groups.NumberOfFrames = "3";
    groups.ContentDate = "20240116";
    auto shared = std::make_shared<SSQEnhancedCTSharedFunctionalGroups>();
    shared->PixelMeasuresSequence.resize(1);
    shared->PixelMeasuresSequence[0].PixelSpacing = "0.5\\0.5";
    shared->PixelMeasuresSequence[0].SliceThickness = "1.25";
    shared->PlanePositionSequence.resize(1); // of the per-frame group: not written here
    shared->PlanePositionSequence[0].ImagePositionPatient = "9\\9\\9";
    shared->CTImageFrameTypeSequence.resize(1);
    shared->CTImageFrameTypeSequence[0].FrameType = "ORIGINAL\\PRIMARY\\AXIAL\\NONE";
    groups.SharedFunctionalGroupsSequence.push_back(shared);
    for (int frame = 0; frame < 3; ++frame) {
        auto perFrame = std::make_shared<SSQEnhancedCTPerFrameFunctionalGroups>();
        perFrame->PlanePositionSequence.resize(1);
        // The frame number becomes the third coordinate, for example 0\0\2 for the last frame, so
        // the check after saving also proves that the items kept their order.
        perFrame->PlanePositionSequence[0].ImagePositionPatient = "0\\0\\" + std::to_string(frame);
        perFrame->PlaneOrientationSequence.resize(1);
        perFrame->PlaneOrientationSequence[0].ImageOrientationPatient = "1\\0\\0\\0\\1\\0";
        perFrame->PixelMeasuresSequence.resize(1); // of the shared group: not written here
        perFrame->PixelMeasuresSequence[0].SliceThickness = "7";
        groups.PerFrameFunctionalGroupsSequence.push_back(perFrame);
    }
    KpDICOMFile file;
    begin(file);
    QCOMPARE(writeMultiFrameFunctionalGroups(groups, &file), 0);
    QCOMPARE(file.getCurrentItem(), static_cast<DcmItem*>(nullptr));
    const auto dump = saveAndDump(file, QStringLiteral("groups.dcm"));
    QVERIFY(dump);
    QCOMPARE(describe(dump.get(), 0x0028, 0x0008), QStringLiteral("IS 3"));
    QCOMPARE(describe(dump.get(), 0x0008, 0x0023), QStringLiteral("DA 20240116"));
    QCOMPARE(items(dump.get(), 0x5200, 0x9229), size_t(1));
    const SDumpItem* sharedItem = item(dump.get(), 0x5200, 0x9229, 0);
    // Three sequences were filled in the shared record and two are expected here, the pixel
    // measures and the frame type. The exact count is what catches the plane position.
    QCOMPARE(sharedItem->elements.size(), 2);
    QCOMPARE(describe(item(sharedItem, 0x0028, 0x9110, 0), 0x0028, 0x0030), QStringLiteral("DS 0.5\\0.5"));
    QCOMPARE(describe(item(sharedItem, 0x0018, 0x9329, 0), 0x0008, 0x9007), QStringLiteral("CS ORIGINAL\\PRIMARY\\AXIAL\\NONE"));
    QCOMPARE(items(dump.get(), 0x5200, 0x9230), size_t(3));
    for (size_t frame = 0; frame < 3; ++frame) {
        const SDumpItem* frameItem = item(dump.get(), 0x5200, 0x9230, frame);
        // Position and orientation alone; pixel measures written here as well would make it 3.
        QCOMPARE(frameItem->elements.size(), 2);
        QCOMPARE(items(frameItem, 0x0020, 0x9113), size_t(1));
        QCOMPARE(items(frameItem, 0x0020, 0x9116), size_t(1));
        QCOMPARE(describe(item(frameItem, 0x0020, 0x9113, 0), 0x0020, 0x0032), QStringLiteral("DS 0\\0\\%1").arg(frame));
    }

    // Empty lists write only the texts and keep the sequences there.
    SMDMultiFrameFunctionalGroups texts;
    texts.InstanceNumber = "5";
    // Goes to the same file object, which still holds the one shared and three per-frame items. An
    // empty list in the record therefore means "leave alone" and not "remove".
    QCOMPARE(writeMultiFrameFunctionalGroups(texts, &file), 0);
    const auto again = saveAndDump(file, QStringLiteral("groups.dcm"));
    QVERIFY(again);
    QCOMPARE(describe(again.get(), 0x0020, 0x0013), QStringLiteral("IS 5"));
    QCOMPARE(items(again.get(), 0x5200, 0x9230), size_t(3));
}

void TestDicomImageWriters::functionalGroupsKeepWhatIsThere()
{
    const QString input = dicomtest::fixture(QStringLiteral("enhanced_ct3_content.dcm"));
    KpDICOMFile file;
    QCOMPARE(file.loadFile(QFile::encodeName(input).constData()), 0);
    SMDMultiFrameFunctionalGroups groups;
    QCOMPARE(readMultiFrameFunctionalGroups(&file, &groups), 0);
    QCOMPARE(groups.PerFrameFunctionalGroupsSequence.size(), size_t(3));
    // Changes the middle frame alone, so that its neighbours show whether a write disturbs items
    // it has no new values for.
    groups.PerFrameFunctionalGroupsSequence[1]->PlanePositionSequence[0].ImagePositionPatient = "5\\5\\5";
    QCOMPARE(writeMultiFrameFunctionalGroups(groups, &file), 0);
    const auto dump = saveAndDump(file, QStringLiteral("groups_kept.dcm"));
    const auto original = dicomtest::dumpFile(input);
    QVERIFY(dump && original);
    for (size_t frame = 0; frame < 3; ++frame) {
        const SDumpItem* frameItem = item(dump.get(), 0x5200, 0x9230, frame);
        QCOMPARE(items(frameItem, 0x0020, 0x9111), size_t(1));
        // Ties each item to its own frame: the expected second number is the index plus one, so
        // index 0 reads "UL 1\1" and index 2 reads "UL 1\3". Items that were swapped or rebuilt
        // would fail here.
        QCOMPARE(describe(item(frameItem, 0x0020, 0x9111, 0), 0x0020, 0x9157), QStringLiteral("UL 1\\%1").arg(frame + 1));
        // Frames 0 and 2 are compared with a dump of the input file, which stays as it was because
        // the result is saved under another name.
        QCOMPARE(describe(item(frameItem, 0x0020, 0x9113, 0), 0x0020, 0x0032),
                 frame == 1 ? QStringLiteral("DS 5\\5\\5") : describe(item(item(original.get(), 0x5200, 0x9230, frame), 0x0020, 0x9113, 0), 0x0020, 0x0032));
    }
    // The shared item keeps the spacing between slices its record does not carry.
    const SDumpItem* measures = item(item(dump.get(), 0x5200, 0x9229, 0), 0x0028, 0x9110, 0);
    QCOMPARE(describe(measures, 0x0018, 0x0088), QStringLiteral("DS 1.25"));
}

// Covers the writing of a single nested record, first into a file without the outer sequence and
// then into one that already has it with other content.
void TestDicomImageWriters::smallerPath()
{
    SSQSharedPixelMeasures measures;
    KpDICOMFile file;
    begin(file);
    // The record has no values yet. The outer item and the inner sequence item are expected all
    // the same, the inner one without elements.
    QCOMPARE(KpDICOMFile::writeNestedSequenceItem(DCM_SharedFunctionalGroupsSequence, &file, measures), 0);
    auto dump = saveAndDump(file, QStringLiteral("smaller.dcm"));
    QVERIFY(dump);
    QCOMPARE(items(dump.get(), 0x5200, 0x9229), size_t(1));
    // Has to come before the next check, which uses the inner item without testing it for null.
    QCOMPARE(items(item(dump.get(), 0x5200, 0x9229, 0), 0x0028, 0x9110), size_t(1));
    QVERIFY(item(item(dump.get(), 0x5200, 0x9229, 0), 0x0028, 0x9110, 0)->elements.isEmpty());

    KpDICOMFile enhanced;
    QCOMPARE(enhanced.loadFile(dicomtest::fixturePath(QStringLiteral("enhanced_ct5.dcm")).constData()), 0);
    measures.SliceThickness = "2.5";
    QCOMPARE(KpDICOMFile::writeNestedSequenceItem(DCM_SharedFunctionalGroupsSequence, &enhanced, measures), 0);
    QCOMPARE(enhanced.getCurrentItem(), static_cast<DcmItem*>(nullptr));
    dump = saveAndDump(enhanced, QStringLiteral("smaller_enhanced.dcm"));
    QVERIFY(dump);
    const SDumpItem* shared = item(dump.get(), 0x5200, 0x9229, 0);
    QCOMPARE(describe(item(shared, 0x0028, 0x9110, 0), 0x0018, 0x0050), QStringLiteral("DS 2.5"));
    // The record sets no pixel spacing, so this value comes from the fixture: the nested form
    // updates the item in place. The sequence checked next, a neighbour in the same shared item,
    // must survive as well.
    QCOMPARE(describe(item(shared, 0x0028, 0x9110, 0), 0x0028, 0x0030), QStringLiteral("DS 0.5\\0.5"));
    QCOMPARE(items(shared, 0x0028, 0x9132), size_t(1));

    // The one-item form makes the sequence anew.
    QCOMPARE(KpDICOMFile::writeSequenceItem(DCM_PixelMeasuresSequence, &enhanced, measures), 0);
    dump = saveAndDump(enhanced, QStringLiteral("smaller_enhanced.dcm"));
    QVERIFY(dump);
    // Looked up at the top level of the data set this time, not inside the shared item, because
    // the call named the pixel measures sequence itself.
    QCOMPARE(items(dump.get(), 0x0028, 0x9110), size_t(1));
    QCOMPARE(describe(item(dump.get(), 0x0028, 0x9110, 0), 0x0018, 0x0050), QStringLiteral("DS 2.5"));
}

KALVORA_TEST_GUILESS_MAIN(TestDicomImageWriters)
#include "test_dicomimagewriters.moc"
