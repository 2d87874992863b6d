// Reading DICOM files into module records: the modules by image kind, series
// membership and instance keys, the image object built on it, and the probe's
// view of the records checked against dcmdump.
#include "cdicomimage.h"
#include "dicomfixtures.h"
#include "dumpcompare.h"
#include "mdfilemodules.h"
#include "ctestenvironment.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <set>
#include <thread>

using namespace NSDICOMWRAPPER;

namespace {

// Counts the values and items a record holds.
class CFilledCounter : public CFieldVisitor
{
public:
    // Total that filled() compares with zero. A non-empty text adds one and a sequence adds its
    // item count, so a record whose sole content is a sequence of two items ends at 2 or more.
    int values = 0;
    void value(const STagDescriptor&, EFieldKind, const std::string& text) override { values += text.empty() ? 0 : 1; }
    // A VR field is a number that says nothing about whether a value is there, so it leaves the
    // total as it is.
    void valueVR(const STagDescriptor&, Sint32) override {}
    // The items are added here and not in beginItem(), once per sequence. A sequence whose items
    // hold nothing but empty values still makes the record filled; one without items adds 0.
    void beginSequence(const STagDescriptor&, size_t items) override { values += int(items); }
    void beginItem(size_t) override {}
    void endItem() override {}
    void endSequence() override {}
};

// Walks the record with a fresh counter, so the answer depends on this record alone. One non-empty
// text or one sequence item is enough for true; empty strings and empty sequences give false.
template <class R>
bool filled(const R& record)
{
    CFilledCounter counter;
    visitFields(record, counter);
    return counter.values > 0;
}

// Gives the names in the order of the table below, so that modulesByKind() can compare the whole
// list at once. The file records come from the instance with the smallest key, the last two from
// the series itself.
QStringList filledRecords(const SMDDICOMSeriesModules& series)
{
    QStringList names;
    // begin() of an empty container must not be dereferenced, so a series without instances gives
    // an empty list.
    if (series.Instances.empty())
        return names;
    const SMDDICOMFileModules& file = series.Instances.begin()->second;
    // The rows of modulesByKind_data() repeat these names in this order, because the list
    // comparison is sensitive to order. A CR image gives crImage, imagePlane, crSeries; moving an
    // entry here means moving it there too.
    const std::pair<const char*, bool> records[] = {
        {"crImage", filled(file.CRImage)},
        {"imagePlane", filled(file.ImagePlane)},
        {"ctImage", filled(file.CTImage)},
        {"multiFrame", filled(file.MultiFrame)},
        {"scImage", filled(file.SCImage)},
        {"sharedPixelMeasures", filled(file.SharedPixelMeasures)},
        {"functionalGroups", filled(file.MultiFrameFunctionalGroups)},
        {"crSeries", filled(series.GeneralSeries.CRSeries)},
        {"scEquipment", filled(series.GeneralEquipment.SCEquipment)},
    };
    for (const auto& [name, isFilled] : records) {
        if (isFilled)
            names << QString::fromLatin1(name);
    }
    return names;
}

// Returns the code of readDICOMFile() unchanged, so that callers can check refusals as well as 0.
// The temporary path array lives until the end of the call.
int readInto(const QString& fixture, SMDDICOMSeriesModules* series)
{
    return readDICOMFile(dicomtest::fixturePath(fixture).constData(), series);
}

bool sameNumbers(const QString& mine, const QString& theirs)
{
    const QStringList a = mine.split(QLatin1Char('\\'));
    QStringList b = theirs.split(QLatin1Char('\\'));
    // The shortening works in one direction: "5" against "5\6" is compared as "5" with "5", while
    // "5\6" against "5" fails on the count below.
    if (a.size() == 1 && b.size() > 1)
        b = b.mid(0, 1); // a single-value getter keeps the first value
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        bool okA = false;
        bool okB = false;
        const double x = a[i].toDouble(&okA);
        const double y = b[i].toDouble(&okB);
        // The tolerance is relative to the larger magnitude: around 1500 a difference of about
        // 0.015 passes. For two zeros both sides are 0, and the strict comparison lets them agree.
        if (!okA || !okB || std::fabs(x - y) > 1e-5 * std::max(std::fabs(x), std::fabs(y)))
            return false;
    }
    return true;
}

// Every attribute the probe printed agrees with dcmdump's reading of the same file.
void compareJson(const QJsonObject& object, const dicomtest::SDumpItem* item, const QString& path, QStringList* differences,
                 int* compared)
{
    // The loop walks what was printed. An attribute that the dump has and the JSON lacks goes
    // unnoticed here, which is why the caller also asks for a minimum count.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QString key = it.key();
        const bool vrField = key.endsWith(QLatin1String("vr"));
        if (vrField)
            key.chop(2);
        // Group and element are the four hexadecimal characters at offsets 1 and 6: a key shaped
        // like (0028,0010) gives 0x0028 and 0x0010.
        const quint32 tag = dicomtest::dumpKey(Uint16(key.mid(1, 4).toUInt(nullptr, 16)), Uint16(key.mid(6, 4).toUInt(nullptr, 16)));
        // The caller passes a null item when an enclosing sequence is not in the dump. The printed
        // values are then reported as differences instead of being looked up through a null
        // pointer.
        const auto element = item ? item->elements.value(tag) : nullptr;
        const QString where = path + QLatin1Char('.') + it.key();
        // The entry is reported but not counted as compared, and the loop goes on, so that one run
        // lists all mismatches.
        if (!element || element->empty) {
            *differences << where + QStringLiteral(": printed, but dcmdump has no value");
            continue;
        }
        // The recursion shares this counter: a sequence counts once for itself and then once for
        // each attribute in its items that the dump has too.
        ++*compared;
        if (vrField) {
            if (it.value().toInt() != dicomtest::vrIndexOfName(element->vr))
                *differences << where + QStringLiteral(": VR %1, dump has %2").arg(it.value().toInt()).arg(element->vr);
        } else if (it.value().isObject()) {
            const QJsonArray items = it.value().toObject().value(QStringLiteral("items")).toArray();
            if (size_t(items.size()) != element->items.size())
                *differences << where + QStringLiteral(": %1 items, dump has %2").arg(items.size()).arg(element->items.size());
            // After a count mismatch the common items are still compared. With 3 printed and 2
            // dumped, items 0 and 1 are checked and the second condition stops before index 2.
            for (int i = 0; i < items.size() && size_t(i) < element->items.size(); ++i)
                compareJson(items[i].toObject(), element->items[size_t(i)].get(), where + QStringLiteral("[%1]").arg(i),
                            differences, compared);
        } else {
            const QString mine = it.value().toString();
            // Text is tried first, ignoring case. The numeric comparison is reached when that
            // fails, so "1.50" agrees with "1.5" while two different names remain a difference.
            if (mine.compare(element->value, Qt::CaseInsensitive) != 0 && !sameNumbers(mine, element->value))
                *differences << where + QStringLiteral(": \"%1\", dump has \"%2\"").arg(mine, element->value);
        }
    }
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner once per row. The
// object holds no state; the tests build their own series records, but the counter for files
// without an instance number is shared between them.
class TestDicomFileModules : public QObject
{
    Q_OBJECT

private slots:
    // When this slot fails, Qt Test runs none of the others, so a missing fixture folder is
    // reported once.
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    void modulesByKind_data();
    void modulesByKind();
    void probeAgreesWithDump_data();
    void probeAgreesWithDump();
    void seriesRecord();
    void instanceKeys();
    void readingOnTwoThreads();
    void signaturesAndSeriesValues();
    void imageObject();
};

// A row lists all records of filledRecords() that must hold something. A record it leaves out must
// be empty, so the rows also check that the modules of other kinds are not filled.
void TestDicomFileModules::modulesByKind_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("CR") << "study.dcm" << int(eImageKindCR) << QStringList{"crImage", "imagePlane", "crSeries"};
    QTest::newRow("CR made by img2dcm") << "cr_img2dcm.dcm" << int(eImageKindCR) << QStringList{"crImage", "imagePlane", "crSeries"};
    QTest::newRow("CT without frames") << "ct_noframes.dcm" << int(eImageKindCT) << QStringList{"imagePlane", "ctImage"};
    QTest::newRow("CT of one frame") << "ct_oneframe.dcm" << int(eImageKindCT)
                                     << QStringList{"imagePlane", "ctImage", "functionalGroups"};
    // The two enhanced CT rows differ in where values end up: with shared groups
    // sharedPixelMeasures is filled and imagePlane and ctImage stay empty, without them it is the
    // other way round.
    QTest::newRow("enhanced CT") << "enhanced_ct5.dcm" << int(eImageKindEnhancedCT)
                                 << QStringList{"sharedPixelMeasures", "functionalGroups"};
    QTest::newRow("enhanced CT without shared groups") << "enhanced_ct5_plain.dcm" << int(eImageKindEnhancedCT)
                                                       << QStringList{"imagePlane", "ctImage", "functionalGroups"};
    QTest::newRow("SC") << "sc_frames.dcm" << int(eImageKindSC) << QStringList{"multiFrame", "scImage", "scEquipment"};
    QTest::newRow("SC made by img2dcm") << "sc_img2dcm.dcm" << int(eImageKindSC) << QStringList{"scImage", "scEquipment"};
    QTest::newRow("unknown SOP class") << "unknown_class.dcm" << int(eImageKindUnknown) << QStringList();
    QTest::newRow("no SOP class") << "no_class.dcm" << int(eImageKindUnknown) << QStringList();
}

void TestDicomFileModules::modulesByKind()
{
    QFETCH(QString, fixture);
    QFETCH(int, kind);
    QFETCH(QStringList, records);
    SMDDICOMSeriesModules series;
    // The starting value is checked so that a known kind found after the read must have come from
    // the file.
    QCOMPARE(series.ImageKind, int(eImageKindUnknown));
    QCOMPARE(readInto(fixture, &series), 0);
    QCOMPARE(series.ImageKind, kind);
    // QCOMPARE leaves the function on a mismatch, so this check also protects the use of begin()
    // further down.
    QCOMPARE(series.Instances.size(), size_t(1));
    QCOMPARE(filledRecords(series), records);
    // The general modules are read for every kind.
    const SMDDICOMFileModules& file = series.Instances.begin()->second;
    QVERIFY(filled(file.ImagePixel));
    QVERIFY(filled(file.SOPCommon));
}

void TestDicomFileModules::probeAgreesWithDump_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("minimum"); // values the probe must at least print
    // The minimum guards against an empty success: a probe that printed no attributes would
    // produce no differences either.
    QTest::newRow("CR with every general module") << "study.dcm" << 150;
    QTest::newRow("CR made by img2dcm") << "cr_img2dcm.dcm" << 25;
    QTest::newRow("SC") << "sc_frames.dcm" << 25;
    QTest::newRow("CT") << "ct_noframes.dcm" << 25;
    QTest::newRow("enhanced CT") << "enhanced_ct5.dcm" << 40;
}

// Runs the probe as a separate program and holds its JSON against the dump of the same file.
// Differences are gathered over all modules and reported together at the end.
void TestDicomFileModules::probeAgreesWithDump()
{
    QFETCH(QString, fixture);
    QFETCH(int, minimum);
    const QString path = dicomtest::fixture(fixture);
    bool ok = false;
    const QByteArray out = dicomtest::runTool(qEnvironmentVariable("KALVORA_DICOMPROBE"), {path, QStringLiteral("--records")}, &ok);
    QVERIFY(ok);
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    // toInt() would give 0, the code for success, for a missing value or unparsable output. The
    // fallback -99 makes that case fail.
    QCOMPARE(root.value(QStringLiteral("result")).toInt(-99), 0);
    QCOMPARE(root.value(QStringLiteral("instances")).toArray().size(), 1);
    const auto dump = dicomtest::dumpFile(path);
    QVERIFY(dump);
    QStringList differences;
    int compared = 0;
    // These records belong to the series and stand at the top of the JSON, while those of the
    // single instance follow from "files". Both are looked up in the data set of the dump.
    for (const char* name : {"patient", "generalStudy", "generalSeries", "generalEquipment"})
        compareJson(root.value(QLatin1String(name)).toObject(), dump.get(), QLatin1String(name), &differences, &compared);
    const QJsonObject file = root.value(QStringLiteral("files")).toArray().at(0).toObject();
    for (auto it = file.constBegin(); it != file.constEnd(); ++it) {
        if (!it.value().isObject())
            continue;
        const dicomtest::SDumpItem* item = dump.get();
        // Read from the first pixel measures item of the first shared functional groups item.
        if (it.key() == QLatin1String("sharedPixelMeasures")) {
            // Each round goes one level down. If a sequence is missing or has no items, item
            // becomes null and stays null, and compareJson() then reports what the probe printed.
            for (const DcmTagKey& key : {DCM_SharedFunctionalGroupsSequence, DCM_PixelMeasuresSequence}) {
                const auto sequence = item ? item->elements.value(dicomtest::dumpKey(key.getGroup(), key.getElement())) : nullptr;
                item = sequence && !sequence->items.empty() ? sequence->items.front().get() : nullptr;
            }
        }
        compareJson(it.value().toObject(), item, it.key(), &differences, &compared);
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    QVERIFY2(compared >= minimum, qPrintable(QString::number(compared)));
}

// The order of reads matters: the two refused files come after a first success, so that the checks
// can show the record unchanged by them, with one instance and the kind SC.
void TestDicomFileModules::seriesRecord()
{
    SMDDICOMSeriesModules series;
    QCOMPARE(readDICOMFile(nullptr, &series), int(eResultBadArgument));
    QCOMPARE(readInto(QStringLiteral("missing.dcm"), &series), int(eResultToolkitFailure));
    QVERIFY(series.Instances.empty());

    QCOMPARE(readInto(QStringLiteral("series_a3.dcm"), &series), 0);
    // The UID is copied now because two files share the key 3 later, and find() does not promise
    // which of several equal keys it gives.
    const std::string firstInstance = series.Instances.find(3)->second.SOPCommon.SOPInstanceUID;
    QCOMPARE(readInto(QStringLiteral("series_b.dcm"), &series), int(eResultOtherSeries));
    QCOMPARE(readInto(QStringLiteral("series_a_ct.dcm"), &series), int(eResultUnsupportedSyntax));
    QCOMPARE(series.Instances.size(), size_t(1));
    QCOMPARE(series.ImageKind, int(eImageKindSC));
    // "003" is the key 3 again: both files are kept, in the order of their SOP Instance UIDs.
    QCOMPARE(readInto(QStringLiteral("series_a003.dcm"), &series), 0);
    QCOMPARE(series.Instances.size(), size_t(2));
    std::vector<std::string> keyed3;
    // The UIDs are collected in their stored order and left unsorted. Only the expected list is
    // sorted, so a container that kept them in reading order could fail here.
    for (auto [at, end] = series.Instances.equal_range(3); at != end; ++at)
        keyed3.push_back(at->second.SOPCommon.SOPInstanceUID);
    std::vector<std::string> expected{firstInstance, "1.2.826.0.1.3680043.9.7433.40.2"};
    std::sort(expected.begin(), expected.end());
    QVERIFY(keyed3 == expected);
    // Read later, the smaller key still comes first.
    QCOMPARE(readInto(QStringLiteral("series_a1.dcm"), &series), 0);
    QCOMPARE(series.Instances.size(), size_t(3));
    QCOMPARE(series.Instances.begin()->first, 1);

    // A bare data set without meta header is read with an empty file meta record.
    SMDDICOMSeriesModules bareDataSet;
    QCOMPARE(readInto(QStringLiteral("mono12_bare.dcm"), &bareDataSet), 0);
    QCOMPARE(bareDataSet.Instances.count(7), size_t(1));
    const SMDDICOMFileModules& bareFile = bareDataSet.Instances.find(7)->second;
    QVERIFY(!filled(bareFile.FileMetaInformation));
    QCOMPARE(bareFile.SOPCommon.SOPClassUID, std::string("1.2.840.10008.5.1.4.1.1.7"));

    // Without series instance UIDs both files belong to one series.
    SMDDICOMSeriesModules bare;
    QCOMPARE(readInto(QStringLiteral("noinstance_a.dcm"), &bare), 0);
    // This read would return eResultOtherSeries if a missing UID counted as different from another
    // missing one.
    QCOMPARE(readInto(QStringLiteral("noinstance_b.dcm"), &bare), 0);
    QCOMPARE(bare.Instances.size(), size_t(2));
}

void TestDicomFileModules::instanceKeys()
{
    // Files without an instance number take consecutive values of one counter.
    SMDDICOMSeriesModules first;
    SMDDICOMSeriesModules second;
    QCOMPARE(readInto(QStringLiteral("noinstance_a.dcm"), &first), 0);
    QCOMPARE(readInto(QStringLiteral("noinstance_a.dcm"), &second), 0);
    const int a = first.Instances.begin()->first;
    const int b = second.Instances.begin()->first;
    // The counter outlives a single record, so two reads in a row give neighbours such as 4 and 5.
    // The value itself depends on earlier reads, so the difference is what is checked.
    QCOMPARE(b, a + 1);
    QCOMPARE(toInstanceKey("003"), 3);
}

void TestDicomFileModules::readingOnTwoThreads()
{
    const QByteArray path = dicomtest::fixturePath(QStringLiteral("noinstance_a.dcm"));
    const QByteArray other = dicomtest::fixturePath(QStringLiteral("enhanced_ct5.dcm"));
    // Each thread writes to the entries of its own index, so no lock is needed. The results are
    // read after join().
    std::vector<int> keys[2];
    int failures[2] = {0, 0};
    auto reader = [&](int index) {
        for (int i = 0; i < 40; ++i) {
            SMDDICOMSeriesModules series;
            // Failures are counted here and checked at the end, because a QCOMPARE in the lambda
            // would return from the lambda and not from the test.
            if (readDICOMFile(path.constData(), &series) != 0 || series.Instances.size() != 1)
                ++failures[index];
            else
                keys[index].push_back(series.Instances.begin()->first);
            SMDDICOMSeriesModules enhanced;
            // The code is tested first: after a failed read the right side, which dereferences
            // begin(), is not evaluated.
            if (readDICOMFile(other.constData(), &enhanced) != 0
                || enhanced.Instances.begin()->second.MultiFrameFunctionalGroups.PerFrameFunctionalGroupsSequence.size() != 5)
                ++failures[index];
        }
    };
    std::thread worker(reader, 1);
    reader(0);
    worker.join();
    QCOMPARE(failures[0], 0);
    QCOMPARE(failures[1], 0);
    std::set<int> all(keys[0].begin(), keys[0].end());
    all.insert(keys[1].begin(), keys[1].end());
    // Two threads with 40 reads each give 80 keys. A key handed out twice would collapse in the
    // set and leave fewer.
    QCOMPARE(all.size(), size_t(80));
}

void TestDicomFileModules::signaturesAndSeriesValues()
{
    SMDDICOMSeriesModules series;
    QCOMPARE(readInto(QStringLiteral("study.dcm"), &series), 0);
    QCOMPARE(series.Instances.count(5), size_t(1));
    const SMDDICOMFileModules& file = series.Instances.find(5)->second;
    // A signed element is one number with the group in the upper half: 0x0018 and 0x0008 make
    // 0x00180008. The order of the file is kept, so 0018 stands before 0010.
    QCOMPARE(file.SOPCommon.MACParametersSequence.at(0).DataElementsSigned, (std::vector<Uint32>{0x00180008u, 0x00100010u}));
    QCOMPARE(file.SOPCommon.MACParametersSequence.at(0).MACIDNumber, std::string("0"));
    QCOMPARE(file.SOPCommon.DigitalSignaturesSequence.size(), size_t(2));
    // A signature without an ID number is kept as an item with an empty field, so positions in the
    // sequence stay those of the file.
    QVERIFY(file.SOPCommon.DigitalSignaturesSequence[1].MACIDNumber.empty());
    QCOMPARE(file.SOPCommon.SpecificCharacterSet, std::string("ISO_IR 100\\ISO_IR 192"));
    QCOMPARE(file.FileMetaInformation.FileMetaInformationVersion, (std::vector<Uint8>{0, 1}));
    QCOMPARE(file.FileMetaInformation.SendingApplicationEntityTitle, std::string("SENDER"));
    QCOMPARE(series.Patient.ReferencedPatientPhotoSequence.at(0).ReferencedSOPSequence.size(), size_t(2));
    QCOMPARE(series.Patient.IssuerOfPatientID, std::string("HOSPITAL_A"));
    QCOMPARE(series.GeneralStudy.PatientStudy.PatientAge, std::string("012Y"));
    // The text and its VR are kept side by side, since the text alone does not tell a signed from
    // an unsigned value: "-1000" goes with SS here.
    QCOMPARE(series.GeneralSeries.SmallestPixelValueInSeriesVR, Sint32(eVRSS));
    QCOMPARE(series.GeneralSeries.SmallestPixelValueInSeries, std::string("-1000"));
    QCOMPARE(series.GeneralSeries.CRSeries.PlateType, std::string("PLATE_T"));
    QCOMPARE(series.GeneralSeries.OperatorIdentificationSequence.size(), size_t(2));
    QCOMPARE(series.GeneralEquipment.PixelPaddingValueVR, Sint32(eVRUS));

    // A damaged signed-elements value with an odd count of numbers keeps the whole pairs only.
    KpDICOMFile damaged;
    QCOMPARE(damaged.loadFile(dicomtest::fixturePath(QStringLiteral("macros_failing.dcm")).constData()), 0);
    SMDDigitalSignaturesMacro macro;
    QCOMPARE(readDigitalSignaturesMacro(&damaged, &macro), 0);
    // From three numbers such as 0x0018, 0x0008 and 0x0010 the first two make 0x00180008, and the
    // last, without a partner, is dropped.
    QCOMPARE(macro.MACParametersSequence.at(0).DataElementsSigned, std::vector<Uint32>{0x00180008u});
}

void TestDicomFileModules::imageObject()
{
    const auto image = kalvora::CDicomImage::create(dicomtest::fixture(QStringLiteral("study.dcm")));
    QVERIFY(image);
    QCOMPARE(image->seriesModules().Instances.begin()->first, 5);
    QCOMPARE(image->seriesModules().Patient.PatientID, std::string("P-42"));
    // Center and width 0 leave the window to the conversion, which takes one stored in the file or
    // else the range of its values.
    const QImage picture = image->toImage(0, 0);
    QCOMPARE(picture.size(), QSize(2, 2));
    QVERIFY(image->dicomFile() != nullptr);
    // Kept only when every module was read.
    QVERIFY(!kalvora::CDicomImage::create(dicomtest::fixture(QStringLiteral("images_wrongvr.dcm"))));
    QVERIFY(!kalvora::CDicomImage::create(dicomtest::fixture(QStringLiteral("missing.dcm"))));
    QVERIFY(!kalvora::CDicomImage::create(QString()));
}

// The .moc file included next holds the meta-object code of the Q_OBJECT class above; without it
// the test does not link.
KALVORA_TEST_GUILESS_MAIN(TestDicomFileModules)
#include "test_dicomfilemodules.moc"
