// The series-wide and general image module writers: what they write, the VR
// code rule, the kind gates, binary members, failures inside items, and round
// trips of files made by DCMTK's tools, checked with dcmdump and dciodvfy.
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "dumpcompare.h"
#include "writers/mdwriters.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace NSDICOMWRAPPER;

namespace {

// Names are fixed per test, so data rows and loop passes that share a name, such as vrcode.dcm or
// kinds.dcm, save to the same path one after another. A test has to dump its file before the next
// save.
QString tempPath(const QString& name) { return ktest::environment().root() + QLatin1Char('/') + name; }

STagDescriptor tag(Uint16 group, Uint16 element, int vr) { return STagDescriptor{group, element, vr}; }

// Option +L prints long values in full, which the patterns for the lookup table and the ICC
// profile rely on. When dcmdump fails the result is an empty string, so a later contains() or size
// check fails instead of passing on half an output.
QString rawDump(const QString& path)
{
    bool ok = false;
    const QByteArray out = dicomtest::runTool(QStringLiteral("dcmdump"), {QStringLiteral("-q"), QStringLiteral("+L"), path}, &ok);
    return ok ? QString::fromLatin1(out) : QString();
}

// dcmdump's lines without the meta header, group lengths, delimiters and the
// length encoding of sequences and items.
QStringList normalizedDump(const QString& path)
{
    // The trailer pattern cuts the length, multiplicity and name that dcmdump appends, for example
    // "(0020,0011) IS [77]   # 2, 1 SeriesNumber" becomes "(0020,0011) IS [77]". The alternative
    // u/l covers elements of undefined length.
    QStringList lines;
    static const QRegularExpression lengths(QStringLiteral("with (explicit|undefined) length "));
    static const QRegularExpression trailer(QStringLiteral(R"(\s+#\s*(\d+|u/l), .*$)"));
    for (QString line : rawDump(path).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Delimiters exist only where a sequence or item has undefined length, and group lengths
        // and the meta header depend on how a file was saved. Keeping them would report
        // differences that are not in the data set.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("(0002,"))
            || trimmed.startsWith(QLatin1String("(fffe,e00d)")) || trimmed.startsWith(QLatin1String("(fffe,e0dd)"))
            || QRegularExpression(QStringLiteral(R"(^\([0-9a-f]{4},0000\))")).match(trimmed).hasMatch())
            continue;
        // The untrimmed line is kept, so the indentation still tells an element inside an item
        // from the same element at the top level.
        line.replace(lengths, QString());
        line.replace(trailer, QString());
        lines << line;
    }
    return lines;
}

// The path comes back only when saveFile returns 0; a failed save gives a null string, which
// saveAndDump turns into a null pointer and roundTrip checks with isEmpty().
QString save(KpDICOMFile& file, const QString& name)
{
    const QString path = tempPath(name);
    return file.saveFile(QFile::encodeName(path).constData()) == 0 ? path : QString();
}

std::shared_ptr<dicomtest::SDumpItem> saveAndDump(KpDICOMFile& file, const QString& name)
{
    const QString path = save(file, name);
    return path.isEmpty() ? nullptr : dicomtest::dumpFile(path);
}

// Folding presence, VR and value into one string lets a single comparison check all three: "US
// 4095" fails on a wrong VR as well as on a wrong number. A sequence reads "SQ " with the blank at
// the end, as its value is empty. The item must not be null, so tests verify the dump first.
QString describe(const dicomtest::SDumpItem* item, Uint16 group, Uint16 element)
{
    const auto found = item->elements.constFind(dicomtest::dumpKey(group, element));
    if (found == item->elements.constEnd())
        return QStringLiteral("absent");
    return found.value()->vr + QLatin1Char(' ') + found.value()->value;
}

// The data set elements apart from the meta header.
QStringList elementsOf(const dicomtest::SDumpItem* item)
{
    // A key holds the group in its upper 16 bits, so the shift by 16 gives the group to compare
    // with 0x0002. The key 0x00080060 is listed as "00080060", with zeros filled in to eight
    // digits.
    QStringList keys;
    for (auto it = item->elements.constBegin(); it != item->elements.constEnd(); ++it) {
        if ((it.key() >> 16) != 0x0002)
            keys << QStringLiteral("%1").arg(it.key(), 8, 16, QLatin1Char('0'));
    }
    return keys;
}

// Gives a file one known element, Modality OT, before the writer under test runs.
// emptyRecordsWriteNothing expects exactly this element to be left, and a row of vrCodeRule sees
// it replaced by CR.
void begin(KpDICOMFile& file) { file.putString(tag(0x0008, 0x0060, eVRCS), "OT"); }

// dciodvfy's error lines.
QStringList verifierErrors(const QString& path)
{
    // Both output channels are merged so that an error line is found whichever channel it is
    // printed on. If the tool cannot be started or runs longer than 60 s, the list holds one line
    // saying so, because an empty list would read as no errors.
    QProcess process;
    process.setProcessEnvironment(ktest::environment().processEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("dciodvfy"), {path});
    if (!process.waitForFinished(60000))
        return {QStringLiteral("dciodvfy did not finish")};
    QStringList errors;
    for (const QString& line : QString::fromLatin1(process.readAll()).split(QLatin1Char('\n'))) {
        // Warnings and the descriptive lines are dropped; the round trip compares errors alone.
        if (line.startsWith(QLatin1String("Error")))
            errors << line.trimmed();
    }
    return errors;
}

using Write = std::function<int(KpDICOMFile&)>;

} // namespace

namespace madeup {

// A record type of its own with a made-up tag of no dictionary; its table is
// found by argument-dependent lookup like the wrapper's own.
struct SMadeUp
{
    std::string Value;
};

// The pointer parameter serves overload selection and is not read. The table is a function-local
// static, so the returned reference stays valid after the call.
const FieldTable<SMadeUp>& fieldTable(const SMadeUp*)
{
    static const FieldTable<SMadeUp> rows = {Fields<SMadeUp>::text(DcmTagKey(0x0011, 0x1234), &SMadeUp::Value)};
    return rows;
}

} // namespace madeup

// Qt Test keeps column values in a QVariant, so addColumn<Write> and QFETCH need the function type
// registered as a metatype. The macro has to stand at global scope, outside both namespaces.
Q_DECLARE_METATYPE(Write)

class TestDicomModuleWriters : public QObject
{
    Q_OBJECT

private slots:
    // When initTestCase fails, Qt Test runs none of the other test functions, so a missing fixture
    // folder is told once.
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    // For a slot with a partner ending in _data, Qt Test runs the partner first and then calls the
    // slot once per row.
    void onlyNonEmptyMembers();
    void emptyRecordsWriteNothing();
    void writingTwice();
    void vrCodeRule_data();
    void vrCodeRule();
    void unknownTag();
    void kindGates();
    void binaryMembers();
    void failureInsideItem();
    void roundTrip_data();
    void roundTrip();
};

// This file does not go through begin(), so the list of elements has to be exactly the two members
// that were set. An empty member written as an empty element would show up as a further tag.
void TestDicomModuleWriters::onlyNonEmptyMembers()
{
    KpDICOMFile file;
    SMDPatient patient;
    patient.PatientName = "Doe^Jane";
    patient.PatientID = "ID1";
    QCOMPARE(writePatient(patient, &file), 0);
    const auto dump = saveAndDump(file, QStringLiteral("patient.dcm"));
    QVERIFY(dump);
    QCOMPARE(elementsOf(dump.get()), QStringList({"00100010", "00100020"}));
    QCOMPARE(describe(dump.get(), 0x0010, 0x0010), QStringLiteral("PN Doe^Jane"));
    QCOMPARE(describe(dump.get(), 0x0010, 0x0020), QStringLiteral("LO ID1"));
}

// The empty series record has a Modality member too, so the test also shows that an empty member
// does not erase or blank the OT that is already in the file.
void TestDicomModuleWriters::emptyRecordsWriteNothing()
{
    KpDICOMFile file;
    begin(file);
    QCOMPARE(writePatient(SMDPatient{}, &file), 0);
    QCOMPARE(writeGeneralStudy(SMDGeneralStudy{}, &file), 0);
    // The rule must not depend on the image kind, so the two writers that take a kind run with all
    // values from -1 to 3.
    for (int kind = -1; kind <= 3; ++kind) {
        QCOMPARE(writeGeneralSeries(SMDGeneralSeries{}, &file, kind), 0);
        QCOMPARE(writeGeneralEquipment(SMDGeneralEquipment{}, &file, kind), 0);
    }
    QCOMPARE(writeGeneralImage(SMDGeneralImage{}, &file), 0);
    QCOMPARE(writeImagePixelDescription(SSQImagePixelDescription{}, &file), 0);
    QCOMPARE(writeReferencedPatientPhoto(SSQReferencedPatientPhoto{}, &file), 0);
    QCOMPARE(writeXDSRetrieval(SSQXDSRetrieval{}, &file), 0);
    const auto dump = saveAndDump(file, QStringLiteral("empty.dcm"));
    QVERIFY(dump);
    QCOMPARE(elementsOf(dump.get()), QStringList({"00080060"}));
}

// A second write into the same file must replace what the first one left. The sequence shrinks
// from items A and B to the single item C, so appending would leave three items and overwriting
// item by item would leave B behind.
void TestDicomModuleWriters::writingTwice()
{
    KpDICOMFile file;
    begin(file);
    SMDPatient patient;
    patient.PatientName = "Doe^Jane";
    patient.OtherPatientIDsSequence.resize(2);
    patient.OtherPatientIDsSequence[0].PatientID = "A";
    patient.OtherPatientIDsSequence[1].PatientID = "B";
    QCOMPARE(writePatient(patient, &file), 0);
    patient.PatientName = "Roe^Ann";
    patient.OtherPatientIDsSequence.resize(1);
    patient.OtherPatientIDsSequence[0].PatientID = "C";
    QCOMPARE(writePatient(patient, &file), 0);
    const QString path = save(file, QStringLiteral("twice.dcm"));
    const auto dump = dicomtest::dumpFile(path);
    QVERIFY(dump);
    QCOMPARE(describe(dump.get(), 0x0010, 0x0010), QStringLiteral("PN Roe^Ann"));
    // The parsed dump is looked up by tag and would not show a repeated element, so the
    // occurrences are counted in the raw text. The sequence items set no PatientName, hence 1.
    QCOMPARE(rawDump(path).count(QStringLiteral("(0010,0010)")), 1);
    const auto ids = dump->elements.value(dicomtest::dumpKey(0x0010, 0x1002));
    QVERIFY(ids && ids->items.size() == 1);
    QCOMPARE(describe(ids->items[0].get(), 0x0010, 0x0020), QStringLiteral("LO C"));
}

// A row holds a write to perform, the code it must return, and one tag with what describe() must
// say about it afterwards. Failing writes appear in several rows, which look at the tag itself, at
// one written before it and at one that comes after it.
void TestDicomModuleWriters::vrCodeRule_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("dumped");

    auto series = [](Sint32 vr, const std::string& text) {
        // The capture is by copy because the function is stored in the row and called after this
        // slot has returned.
        return Write([=](KpDICOMFile& f) {
            SMDGeneralSeries record;
            record.SmallestPixelValueInSeriesVR = vr;
            record.SmallestPixelValueInSeries = text;
            record.Modality = "CR"; // written before the value
            record.RequestAttributesSequence.resize(1); // after it: not written on failure
            record.RequestAttributesSequence[0].RequestedProcedureID = "RP1";
            return writeGeneralSeries(record, &f, eImageKindCR);
        });
    };
    QTest::newRow("SS") << series(eVRSS, "-20") << 0 << 0x0028 << 0x0108 << "SS -20";
    QTest::newRow("US") << series(eVRUS, "4095") << 0 << 0x0028 << 0x0108 << "US 4095";
    QTest::newRow("xs as US") << series(eVRxs, "4095") << 0 << 0x0028 << 0x0108 << "US 4095";
    // The text 4095 fits both US and SS, so this row fails if the VR were picked from the number.
    QTest::newRow("SS follows the code, not the text") << series(eVRSS, "4095") << 0 << 0x0028 << 0x0108 << "SS 4095";
    // A text without a VR is left out and is no error: the code stays 0 and the tag is absent.
    QTest::newRow("no VR") << series(eVRNone, "12") << 0 << 0x0028 << 0x0108 << "absent";
    QTest::newRow("no text") << series(eVRSS, "") << 0 << 0x0028 << 0x0108 << "absent";
    QTest::newRow("never read, no text") << series(0, "") << 0 << 0x0028 << 0x0108 << "absent";
    // OW is not accepted for such a value. The same failing write is checked three times: its own
    // tag is absent, the later sequence (0040,0275) is absent, and the earlier Modality already
    // reads CR instead of OT.
    QTest::newRow("OW code") << series(eVROW, "12") << int(eResultUnsupportedValue) << 0x0028 << 0x0108 << "absent";
    QTest::newRow("OW code stops the writer") << series(eVROW, "12") << int(eResultUnsupportedValue) << 0x0040 << 0x0275 << "absent";
    QTest::newRow("written before the failure") << series(eVROW, "12") << int(eResultUnsupportedValue) << 0x0008 << 0x0060 << "CS CR";

    // The same rule holds in other writers; negative numbers make sure the value goes out signed.
    QTest::newRow("pixel padding SS") << Write([](KpDICOMFile& f) {
        SMDGeneralEquipment record;
        record.PixelPaddingValueVR = eVRSS;
        record.PixelPaddingValue = "-2000";
        return writeGeneralEquipment(record, &f, eImageKindCT);
    }) << 0 << 0x0028 << 0x0120 << "SS -2000";
    // The mapping writer is called on the file itself here, so its element lands at the top level,
    // where describe() looks it up.
    QTest::newRow("real world value last value SS") << Write([](KpDICOMFile& f) {
        SSQRealWorldValueMapping record;
        record.RealWorldValueLastValueMappedVR = eVRSS;
        record.RealWorldValueLastValueMapped = "-100";
        return writeRealWorldValueMapping(record, &f);
    }) << 0 << 0x0040 << 0x9211 << "SS -100";
}

// The file is saved and dumped even when the write returned an error, since rows state what a
// stopped writer leaves behind.
void TestDicomModuleWriters::vrCodeRule()
{
    QFETCH(Write, write);
    QFETCH(int, code);
    QFETCH(int, group);
    QFETCH(int, element);
    QFETCH(QString, dumped);
    KpDICOMFile file;
    begin(file);
    QCOMPARE(write(file), code);
    const auto dump = saveAndDump(file, QStringLiteral("vrcode.dcm"));
    QVERIFY(dump);
    QCOMPARE(describe(dump.get(), Uint16(group), Uint16(element)), dumped);
}

void TestDicomModuleWriters::unknownTag()
{
    KpDICOMFile file;
    begin(file);
    // With an empty value the unknown tag does no harm and the result is 0. As soon as there is a
    // value to write, no VR can be found for it and the writer refuses.
    QCOMPARE(writeRecord(madeup::SMadeUp{}, &file), 0);
    QCOMPARE(writeRecord(madeup::SMadeUp{"value"}, &file), int(eResultUnsupportedValue));
    // Tags the module tables give a VR for, known to the dictionary as well.
    SMDPatient patient;
    patient.QualityControlSubject = "YES";
    patient.ReferencedPatientPhotoSequence.resize(1);
    patient.ReferencedPatientPhotoSequence[0].StudyInstanceUID = "1.2.3";
    QCOMPARE(writePatient(patient, &file), 0);
    SMDGeneralImage image;
    image.RecognizableVisualFeatures = "NO";
    QCOMPARE(writeGeneralImage(image, &file), 0);
    const auto dump = saveAndDump(file, QStringLiteral("unknown.dcm"));
    QVERIFY(dump);
    QCOMPARE(describe(dump.get(), 0x0010, 0x0200), QStringLiteral("CS YES"));
    // The comparison covers the presence and the VR of the sequence; the UID inside its item is
    // not looked at.
    QCOMPARE(describe(dump.get(), 0x0010, 0x1100), QStringLiteral("SQ "));
    QCOMPARE(describe(dump.get(), 0x0028, 0x0302), QStringLiteral("CS NO"));
}

// The CR and SC parts are filled for all kinds, so it is the kind argument that decides whether
// they are written. Manufacturer belongs to no gate and must appear for each kind.
void TestDicomModuleWriters::kindGates()
{
    SMDGeneralSeries series;
    series.Modality = "CR";
    series.CRSeries.FilterType = "AL";
    SMDGeneralEquipment equipment;
    equipment.Manufacturer = "Kalvora Labs";
    equipment.SCEquipment.ConversionType = "WSD";
    for (int kind = -1; kind <= 3; ++kind) {
        // A new file per kind keeps an element written for the kind before from showing up in this
        // one.
        KpDICOMFile file;
        QCOMPARE(writeGeneralSeries(series, &file, kind), 0);
        QCOMPARE(writeGeneralEquipment(equipment, &file, kind), 0);
        const auto dump = saveAndDump(file, QStringLiteral("kinds.dcm"));
        QVERIFY(dump);
        QCOMPARE(describe(dump.get(), 0x0018, 0x1160), kind == eImageKindCR ? QStringLiteral("SH AL") : QStringLiteral("absent"));
        QCOMPARE(describe(dump.get(), 0x0008, 0x0064), kind == eImageKindSC ? QStringLiteral("CS WSD") : QStringLiteral("absent"));
        QCOMPARE(describe(dump.get(), 0x0008, 0x0070), QStringLiteral("LO Kalvora Labs"));
    }
}

void TestDicomModuleWriters::binaryMembers()
{
    KpDICOMFile file;
    begin(file);
    SSQImagePixelDescription pixel;
    // 256 words of 16 bits make 512 bytes, and 600 profile bytes stay 600; the patterns below
    // check these lengths in dcmdump's trailer. A table written with one byte per entry would show
    // 256.
    pixel.RedPaletteColorLookupTableData.assign(256, 0x1234);
    pixel.ICCProfile.assign(600, 0x5A);
    pixel.RedPaletteColorLookupTableDescriptorVR = eVRUS;
    pixel.RedPaletteColorLookupTableDescriptor = {"256", "0", "16"};
    QCOMPARE(writeImagePixelDescription(pixel, &file), 0);
    SSQRealWorldValueMapping mapping;
    // A text that is no number becomes 0 and keeps its place, so the values read 1\0\2.5. Dropping
    // it would shift all later entries of the lookup table.
    mapping.RealWorldValueLUTData = {"1", "abc", "2.5"};
    mapping.RealWorldValueSlope = "0.5";
    SSQImageSOPInstanceReference reference;
    reference.ReferencedSegmentNumber = {"1", "2", "3"};
    // writeSequence calls the given writer for the record and puts the result into an item. The
    // patterns below are not tied to the start of a line, so they also match these indented
    // elements.
    QCOMPARE(KpDICOMFile::writeSequence(DCM_RealWorldValueMappingSequence, std::vector<SSQRealWorldValueMapping>{mapping},
                                        &file, &writeRealWorldValueMapping), 0);
    QCOMPARE(KpDICOMFile::writeSequence(DCM_ReferencedSOPSequence, std::vector<SSQImageSOPInstanceReference>{reference},
                                        &file, &writeImageSOPInstanceReference), 0);
    const QString path = save(file, QStringLiteral("binary.dcm"));
    const QString raw = rawDump(path);
    QVERIFY2(raw.contains(QRegularExpression(QStringLiteral(R"(\(0028,1201\) OW 1234\\1234.*#\s*512, 1)"))), qPrintable(raw));
    QVERIFY2(raw.contains(QRegularExpression(QStringLiteral(R"(\(0028,2000\) OB 5a\\5a.*#\s*600, 1)"))), qPrintable(raw));
    QVERIFY2(raw.contains(QRegularExpression(QStringLiteral(R"(\(0028,1101\) US 256\\0\\16)"))), qPrintable(raw));
    QVERIFY2(raw.contains(QRegularExpression(QStringLiteral(R"(\(0040,9212\) FD 1\\0\\2\.5)"))), qPrintable(raw));
    QVERIFY2(raw.contains(QRegularExpression(QStringLiteral(R"(\(0040,9225\) FD 0\.5)"))), qPrintable(raw));
    QVERIFY2(raw.contains(QRegularExpression(QStringLiteral(R"(\(0062,000b\) US 1\\2\\3)"))), qPrintable(raw));
}

// The second mapping item carries a value with the unsupported OW code. The error has to come out
// through the sequence and the image writer, with what was written up to that point kept.
void TestDicomModuleWriters::failureInsideItem()
{
    KpDICOMFile file;
    begin(file);
    SMDGeneralImage image;
    image.InstanceNumber = "4";
    image.RealWorldValueMappingSequence.resize(2);
    image.RealWorldValueMappingSequence[0].LUTLabel = "FIRST";
    image.RealWorldValueMappingSequence[1].LUTExplanation = "second";
    image.RealWorldValueMappingSequence[1].RealWorldValueFirstValueMappedVR = eVROW;
    image.RealWorldValueMappingSequence[1].RealWorldValueFirstValueMapped = "5";
    image.IconImageSequence.resize(1);
    image.IconImageSequence[0].Rows = "8";
    QCOMPARE(writeGeneralImage(image, &file), int(eResultUnsupportedValue));
    // The failure happens while an item is being filled, so the way out must also reset the
    // current item.
    QCOMPARE(file.getCurrentItem(), static_cast<DcmItem*>(nullptr));
    const auto dump = saveAndDump(file, QStringLiteral("failing.dcm"));
    QVERIFY(dump);
    const auto mappings = dump->elements.value(dicomtest::dumpKey(0x0040, 0x9096));
    // The failing item stays in the sequence: its LUTExplanation precedes the refused value and is
    // there. The icon image comes after the mappings and is never reached.
    QVERIFY(mappings && mappings->items.size() == 2);
    QCOMPARE(describe(mappings->items[0].get(), 0x0040, 0x9210), QStringLiteral("SH FIRST"));
    QCOMPARE(describe(mappings->items[1].get(), 0x0028, 0x3003), QStringLiteral("LO second"));
    QCOMPARE(describe(dump.get(), 0x0088, 0x0200), QStringLiteral("absent"));
}

// The verify column decides whether dciodvfy also compares the unchanged output with the fixture.
void TestDicomModuleWriters::roundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("verify");
    QTest::newRow("rich CR") << "study.dcm" << true;
    QTest::newRow("CR by img2dcm") << "cr_img2dcm.dcm" << true;
    QTest::newRow("CT by dcmodify") << "ct_noframes.dcm" << false;
    QTest::newRow("SC by img2dcm") << "sc_img2dcm.dcm" << false;
    QTest::newRow("SC by dump2dcm") << "images.dcm" << false;
}

// The first pass writes the records back as they were read and must give the same dump, in the
// same order. The second changes one member in each of the five records and must add exactly five
// lines.
void TestDicomModuleWriters::roundTrip()
{
    QFETCH(QString, fixture);
    QFETCH(bool, verify);
    const QString input = dicomtest::fixture(fixture);

    for (bool change : {false, true}) {
        // The fixture is read again for each pass, so both start from the records as stored.
        SMDDICOMSeriesModules series;
        QCOMPARE(readDICOMFile(QFile::encodeName(input).constData(), &series), 0);
        QCOMPARE(series.Instances.size(), size_t(1));
        SMDDICOMFileModules& modules = series.Instances.begin()->second;
        // The writers work on the file object that the read filled, so elements no record covers
        // stay in it and reach the output. The pointer is valid as long as series lives.
        KpDICOMFile* file = &modules.DICOMFile;
        if (change) {
            series.Patient.PatientName = "Changed^Name";
            series.GeneralStudy.StudyID = "CHANGED";
            series.GeneralSeries.SeriesNumber = "77";
            series.GeneralEquipment.StationName = "CHANGED";
            modules.GeneralImage.ImageComments = "changed";
        }
        QCOMPARE(writePatient(series.Patient, file), 0);
        QCOMPARE(writeGeneralStudy(series.GeneralStudy, file), 0);
        QCOMPARE(writeGeneralSeries(series.GeneralSeries, file, series.ImageKind), 0);
        QCOMPARE(writeGeneralEquipment(series.GeneralEquipment, file, series.ImageKind), 0);
        QCOMPARE(writeGeneralImage(modules.GeneralImage, file), 0);
        const QString output = save(*file, QStringLiteral("roundtrip.dcm"));
        QVERIFY(!output.isEmpty());

        const QStringList before = normalizedDump(input);
        const QStringList after = normalizedDump(output);
        // Two failed dumps would give two empty lists that compare equal; this check rules that
        // out.
        QVERIFY(before.size() > 5);
        QStringList gone;
        QStringList added;
        // These lists ignore order and repeated lines. In the unchanged pass they only explain a
        // failure, while the comparison of the full lists decides.
        for (const QString& line : before) {
            if (!after.contains(line))
                gone << line;
        }
        for (const QString& line : after) {
            if (!before.contains(line))
                added << line;
        }
        if (!change) {
            QVERIFY2(before == after, qPrintable((QStringList{"gone:"} + gone + QStringList{"added:"} + added).join('\n')));
        } else {
            // Sorting makes the result independent of the order in the file; the expected lines
            // are given in that sorted order.
            std::sort(added.begin(), added.end());
            QStringList expected = {"(0008,1010) SH [CHANGED]", "(0010,0010) PN [Changed^Name]", "(0020,0010) SH [CHANGED]",
                                    "(0020,0011) IS [77]", "(0020,4000) LT [changed]"};
            QCOMPARE(added, expected);
            // An element the fixture lacks is added without a line going away, so fewer than five
            // lines may be gone, but never more.
            QVERIFY(gone.size() <= expected.size());
        }
        // A fixture may have errors of its own, so only error lines that the input did not have
        // count against the writers.
        if (verify && !change) {
            const QStringList had = verifierErrors(input);
            QStringList newErrors;
            for (const QString& error : verifierErrors(output)) {
                if (!had.contains(error))
                    newErrors << error;
            }
            QVERIFY2(newErrors.isEmpty(), qPrintable(newErrors.join('\n')));
        }
    }
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
KALVORA_TEST_GUILESS_MAIN(TestDicomModuleWriters)
#include "test_dicommodulewriters.moc"
