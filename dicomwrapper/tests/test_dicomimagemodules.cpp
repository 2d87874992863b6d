// The image module readers (pixel description, general image, plane, pixel,
// VOI LUT, multi-frame, CR, CT, secondary capture, additional attributes and
// the enhanced CT functional groups) against dump2dcm fixtures and dcmdump.
#include "dicomfixtures.h"
#include "dumpcompare.h"
#include "mdcrct.h"
#include "mdfunctionalgroups.h"
#include "mdimagemodules.h"
#include "ctestenvironment.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <QtTest>

#include <functional>

using namespace NSDICOMWRAPPER;
using dicomtest::SDumpItem;

namespace {

using Check = std::function<QStringList(KpDICOMFile&, const SDumpItem&)>;

// Turns a module reader into a Check, whatever record type it fills. R is deduced from the
// reader's second parameter, so a table row passes just the function's address, and readers with
// different record types fit in one column.
template <class R>
Check record(int (*reader)(KpDICOMFile*, R*))
{
    // The capture has to be by copy: the Check sits in the test table long after record() has
    // returned, when a reference to the reader parameter would dangle.
    return [=](KpDICOMFile& file, const SDumpItem& dump) {
        R filled{};
        const int code = reader(&file, &filled);
        // The comparison runs even when the reader reports an error, so a failing row shows both
        // the code, placed first, and the fields that differ.
        QStringList differences = dicomtest::compareWithDump(filled, &dump);
        if (code != eResultSuccess)
            differences.prepend(QStringLiteral("reader gave %1").arg(code));
        return differences;
    };
}

bool load(KpDICOMFile& file, const QString& name)
{
    // The path has to stay inside this one expression, since what fixturePath returns by value is
    // destroyed at the end of the statement and the pointer from constData() with it.
    return file.loadFile(dicomtest::fixturePath(name).constData()) == eResultSuccess;
}

} // namespace

// QFETCH and addColumn need Check as a metatype. The macro specialises a Qt template, so it must
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Check)

class TestDicomImageModules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs no test function when initTestCase fails, so a missing fixture directory gives
    // one failure instead of one for each test.
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    // Qt Test calls this first to build the table, then runs agreesWithDump once for each row.
    void agreesWithDump_data();
    void agreesWithDump();
    void pixelValuesByVR();
    void frameIncrementPointer();
    void ctNumberTexts();
    void unexpectedVRStopsTheReader();
    void functionalGroups();
    void sharedItemWithoutFrameAnatomy();
    void firstSharedPixelMeasures();
};

void TestDicomImageModules::agreesWithDump_data()
{
    // Column names and types must match the QFETCH calls in agreesWithDump, and each row must
    // stream its values in this order.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<Check>("check");
    const QString images = QStringLiteral("images.dcm");
    QTest::newRow("general image") << images << record(&readGeneralImage);
    QTest::newRow("image plane") << images << record(&readImagePlane);
    QTest::newRow("multi-frame") << images << record(&readMultiFrame);
    QTest::newRow("image pixel") << images << record(&readImagePixel);
    QTest::newRow("VOI LUT") << images << record(&readVOILUT);
    QTest::newRow("CR image") << images << record(&readCRImage);
    QTest::newRow("CR series") << images << record(&readCRSeries);
    QTest::newRow("CT image") << images << record(&readCTImage);
    QTest::newRow("SC equipment") << images << record(&readSCEquipment);
    QTest::newRow("SC image") << images << record(&readSCImage);
    QTest::newRow("additional image attributes") << images << record(&readAdditionalImageAttributes);
    QTest::newRow("functional groups") << "enhanced_ct5.dcm" << record(&readMultiFrameFunctionalGroups);
    // Images made by img2dcm and dcmodify.
    QTest::newRow("CR image of img2dcm") << "cr_img2dcm.dcm" << record(&readCRImage);
    QTest::newRow("CR series of img2dcm") << "cr_img2dcm.dcm" << record(&readCRSeries);
    QTest::newRow("image pixel of img2dcm") << "sc_img2dcm.dcm" << record(&readImagePixel);
    QTest::newRow("SC image of img2dcm") << "sc_img2dcm.dcm" << record(&readSCImage);
    QTest::newRow("SC equipment of img2dcm") << "sc_img2dcm.dcm" << record(&readSCEquipment);
}

// Takes the same fixture along two paths, through dumpFile and through the reader under test, and
// fails with the list of fields on which they disagree.
void TestDicomImageModules::agreesWithDump()
{
    QFETCH(QString, fixture);
    QFETCH(Check, check);
    const auto dump = dicomtest::dumpFile(dicomtest::fixture(fixture));
    QVERIFY(dump);
    KpDICOMFile file;
    QVERIFY(load(file, fixture));
    const QStringList differences = check(file, *dump);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    // A reader must leave no current item set on the file, even after it has gone through
    // sequences.
    QVERIFY(file.currentItem() == nullptr);
}

void TestDicomImageModules::pixelValuesByVR()
{
    KpDICOMFile file;
    QVERIFY(load(file, QStringLiteral("images.dcm")));
    SMDImagePixel pixel;
    // Four old entries against a three-value descriptor tell the cases apart: appending would
    // leave seven entries, and overwriting in place would leave a fourth "old".
    pixel.RedPaletteColorLookupTableDescriptor = {"old", "old", "old", "old"};
    QCOMPARE(readImagePixel(&file, &pixel), 0);
    QCOMPARE(pixel.SmallestImagePixelValueVR, Sint32(eVRSS));
    QCOMPARE(pixel.SmallestImagePixelValue, std::string("-2000"));
    // The same bits stored as US.
    QCOMPARE(pixel.LargestImagePixelValueVR, Sint32(eVRUS));
    // As 16 bits, -2000 is 65536 - 2000 = 63536, so the text depends on the VR that is kept beside
    // it.
    QCOMPARE(pixel.LargestImagePixelValue, std::string("63536"));
    QCOMPARE(pixel.PixelPaddingRangeLimitVR, Sint32(eVRSS));
    QCOMPARE(pixel.PixelPaddingRangeLimit, std::string("-2000"));
    // A present descriptor replaces the vector.
    QCOMPARE(pixel.RedPaletteColorLookupTableDescriptor, (std::vector<std::string>{"4", "0", "16"}));
    // The second entry shows a signed reading; the same bits taken as unsigned would give 65534.
    QCOMPARE(pixel.GreenPaletteColorLookupTableDescriptor, (std::vector<std::string>{"4", "-2", "16"}));
    QCOMPARE(pixel.Rows, std::string("480"));
    QCOMPARE(pixel.PixelAspectRatio, std::string("1\\1"));

    SMDVOILUT voi;
    QCOMPARE(readVOILUT(&file, &voi), 0);
    QCOMPARE(voi.WindowCenter, std::string("40\\400"));
    // QCOMPARE leaves the function on a mismatch, so the indexes below are reached only with three
    // items present.
    QCOMPARE(voi.VOILUTSequence.size(), size_t(3));
    QCOMPARE(voi.VOILUTSequence[0].LUTDescriptorVR, Sint32(eVRUS));
    QCOMPARE(voi.VOILUTSequence[1].LUTDescriptorVR, Sint32(eVRSS));
    QCOMPARE(voi.VOILUTSequence[1].LUTDescriptor, (std::vector<std::string>{"4096", "-2048", "12"}));
    // An item without a descriptor stays in the list with its VR at 0, and its other fields are
    // still read.
    QCOMPARE(voi.VOILUTSequence[2].LUTDescriptorVR, 0);
    QCOMPARE(voi.VOILUTSequence[2].LUTExplanation, std::string("No descriptor"));

    SMDAdditionalImageAttributes additional;
    QCOMPARE(readAdditionalImageAttributes(&file, &additional), 0);
    // These texts keep their trailing zeros and plus sign, so they must not pass through a number
    // on the way.
    QCOMPARE(additional.RescaleIntercept, std::string("-1024.00"));
    QCOMPARE(additional.RescaleSlope, std::string("+1"));
}

void TestDicomImageModules::frameIncrementPointer()
{
    KpDICOMFile file;
    QVERIFY(load(file, QStringLiteral("images.dcm")));
    SMDMultiFrame frames;
    QCOMPARE(readMultiFrame(&file, &frames), 0);
    // The element number is in the high 16 bits and the group in the low ones: 0x10630018 is tag
    // (0018,1063).
    QCOMPARE(frames.FrameIncrementPointer, (std::vector<Uint32>{0x10630018u, 0x10650018u}));
    QCOMPARE(frames.NumberOfFrames, std::string("3"));

    KpDICOMFile other;
    QVERIFY(load(other, QStringLiteral("macros.dcm")));
    // The record is passed again without a reset, so it enters with two pointers and must leave
    // with two. A reader that cleared the vector and then found nothing would give zero.
    QCOMPARE(readMultiFrame(&other, &frames), 0);
    QCOMPARE(frames.FrameIncrementPointer.size(), size_t(2));
}

void TestDicomImageModules::ctNumberTexts()
{
    KpDICOMFile file;
    QVERIFY(load(file, QStringLiteral("images.dcm")));
    SMDCTImage ct;
    // A marker value: it must survive the call, which shows that the reader neither clears nor
    // fills this vector for this file.
    ct.CalciumScoringMassFactorDevice = {"kept"};
    QCOMPARE(readCTImage(&file, &ct), 0);
    QCOMPARE(ct.RevolutionTime, std::string("0.5"));
    // Binary numbers become text with six significant digits and switch to exponent form when
    // large; 1234567, for example, would give 1.23457e+06.
    QCOMPARE(ct.CTDIvol, std::string("12.3457"));
    QCOMPARE(ct.TableSpeed, std::string("1.23457e+06"));
    QCOMPARE(ct.DataCollectionCenterPatient, (std::vector<std::string>{"0", "-12.5", "30"}));
    QCOMPARE(ct.CalciumScoringMassFactorDevice, std::vector<std::string>{"kept"});
    QCOMPARE(ct.EnergyWeightingFactor, std::string("0.25"));
    QCOMPARE(ct.TableTopPitchAngle, std::string("2.5"));
    QCOMPARE(ct.CTAdditionalXRaySourceSequence.size(), size_t(1));
    // A field left empty inside a sequence item does not stop the reader, as the energy weighting
    // factor of the same item is still filled.
    QVERIFY(ct.CTAdditionalXRaySourceSequence[0].ExposureInmAs.empty());
    QCOMPARE(ct.CTAdditionalXRaySourceSequence[0].EnergyWeightingFactor, std::string("0.5"));

    SMDCRImage cr;
    QCOMPARE(readCRImage(&file, &cr), 0);
    QCOMPARE(cr.ExposuresOnPlate, std::string("3"));
    QCOMPARE(cr.ImagerPixelSpacing, std::string("0.1\\0.1"));
    QCOMPARE(cr.PixelSpacingCalibrationType, std::string("GEOMETRY"));
}

// Shows how much of a record is filled when a reader meets a VR it does not accept: fields read
// earlier keep their values, and later ones stay as they were initialised.
void TestDicomImageModules::unexpectedVRStopsTheReader()
{
    KpDICOMFile file;
    QVERIFY(load(file, QStringLiteral("images_wrongvr.dcm")));
    SMDImagePixelDescriptionMacro description;
    QCOMPARE(readImagePixelDescriptionMacro(&file, &description), int(eResultUnsupportedValue));
    QCOMPARE(description.Rows, std::string("480"));
    QCOMPARE(description.RedPaletteColorLookupTableDescriptorVR, Sint32(eVRUS));
    // The VR is recorded before the value is refused, so the caller can see which one caused the
    // error while the descriptor stays empty.
    QCOMPARE(description.GreenPaletteColorLookupTableDescriptorVR, Sint32(eVROW));
    QVERIFY(description.GreenPaletteColorLookupTableDescriptor.empty());
    // Nothing after the failing descriptor is read.
    QCOMPARE(description.BluePaletteColorLookupTableDescriptorVR, 0);
    QVERIFY(description.BluePaletteColorLookupTableData.empty());
    QVERIFY(description.ICCProfile.empty());

    SMDImagePixel pixel;
    QCOMPARE(readImagePixel(&file, &pixel), int(eResultUnsupportedValue));
    QCOMPARE(pixel.PixelPaddingRangeLimitVR, Sint32(eVROB));
    // Rows is present in this file, as the macro reader above returned 480. It is empty here
    // because readImagePixel stops at the padding range limit before it gets to Rows.
    QVERIFY(pixel.Rows.empty());
}

void TestDicomImageModules::functionalGroups()
{
    KpDICOMFile file;
    QVERIFY(load(file, QStringLiteral("enhanced_ct300.dcm")));
    SMDMultiFrameFunctionalGroups groups;
    QCOMPARE(readMultiFrameFunctionalGroups(&file, &groups), 0);
    QCOMPARE(groups.SharedFunctionalGroupsSequence.size(), size_t(1));
    QCOMPARE(groups.PerFrameFunctionalGroupsSequence.size(), size_t(300));
    QCOMPARE(groups.NumberOfFrames, std::string("300"));
    for (size_t frame = 0; frame < groups.PerFrameFunctionalGroupsSequence.size(); ++frame) {
        const auto& item = groups.PerFrameFunctionalGroupsSequence[frame];
        // The items are held through pointers, so each is tested before it is dereferenced.
        QVERIFY(item);
        QCOMPARE(item->PlanePositionSequence.size(), size_t(1));
        QCOMPARE(item->PlaneOrientationSequence.size(), size_t(1));
        // Slices lie 1.25 apart starting from 0, so frame 7 must be at 0\0\8.75. This also proves
        // that the items keep their order over all 300 frames.
        QCOMPARE(item->PlanePositionSequence[0].ImagePositionPatient,
                 "0\\0\\" + NSDICOMWRAPPER::toString(Float64(frame * 1.25)));
        QVERIFY(item->PixelMeasuresSequence.empty());
    }
    QCOMPARE(groups.PerFrameFunctionalGroupsSequence[7]->PlaneOrientationSequence[0].ImageOrientationPatient,
             std::string("1\\0\\0\\0\\1\\0"));

    KpDICOMFile plain;
    QVERIFY(load(plain, QStringLiteral("enhanced_ct5_plain.dcm")));
    SMDMultiFrameFunctionalGroups none;
    // A file without functional groups is no error for this reader: both sequences stay empty and
    // the number of frames is still read.
    QCOMPARE(readMultiFrameFunctionalGroups(&plain, &none), 0);
    QVERIFY(none.SharedFunctionalGroupsSequence.empty() && none.PerFrameFunctionalGroupsSequence.empty());
    QCOMPARE(none.NumberOfFrames, std::string("5"));
}

void TestDicomImageModules::sharedItemWithoutFrameAnatomy()
{
    // The window and the rescale after the missing frame anatomy are still read.
    KpDICOMFile file;
    QVERIFY(load(file, QStringLiteral("enhanced_ct5.dcm")));
    SMDMultiFrameFunctionalGroups groups;
    QCOMPARE(readMultiFrameFunctionalGroups(&file, &groups), 0);
    // at() throws on an empty sequence, where operator[] would be undefined. The reference points
    // into groups and is valid only while that record lives.
    const auto& shared = groups.SharedFunctionalGroupsSequence.at(0);
    QVERIFY(shared->FrameAnatomySequence.empty());
    QCOMPARE(shared->PixelMeasuresSequence.at(0).PixelSpacing, std::string("0.5\\0.5"));
    QCOMPARE(shared->FrameVOILUTSequence.at(0).WindowWidth, std::string("80\\2000"));
    QCOMPARE(shared->PixelValueTransformationSequence.at(0).RescaleIntercept, std::string("-1024"));
    QCOMPARE(shared->CTImageFrameTypeSequence.at(0).FrameType, std::string("ORIGINAL\\PRIMARY\\VOLUME\\NONE"));
    QCOMPARE(groups.PerFrameFunctionalGroupsSequence.size(), size_t(5));
}

void TestDicomImageModules::firstSharedPixelMeasures()
{
    KpDICOMFile file;
    QVERIFY(load(file, QStringLiteral("enhanced_ct5.dcm")));
    SSQSharedPixelMeasures measures;
    QCOMPARE(KpDICOMFile::readFirstSharedPixelMeasures(DCM_SharedFunctionalGroupsSequence, &file, &measures), 0);
    QCOMPARE(measures.PixelSpacing, std::string("0.5\\0.5"));
    QCOMPARE(measures.SliceThickness, std::string("1.25"));

    KpDICOMFile plain;
    QVERIFY(load(plain, QStringLiteral("enhanced_ct5_plain.dcm")));
    SSQSharedPixelMeasures empty;
    // Here absence has its own result code, unlike readMultiFrameFunctionalGroups, which returns 0
    // for the same file.
    QCOMPARE(KpDICOMFile::readFirstSharedPixelMeasures(DCM_SharedFunctionalGroupsSequence, &plain, &empty),
             int(eResultAbsent));
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included
// below, after the declaration, or the link would lack its meta-object.
KALVORA_TEST_GUILESS_MAIN(TestDicomImageModules)
#include "test_dicomimagemodules.moc"
