// The wrapper's attribute access, sequences, dates, writing and saving,
// against files made with DCMTK's own tools.
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "kpdicomfile.h"
#include "logcapture.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/ofstd/oftime.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QtTest>

#include <thread>

using namespace NSDICOMWRAPPER;

namespace testrecords {

// Record filled from one sequence item. The readers in this test store a single string here, so a
// test can tell from its value which item produced which record.
struct SReference
{
    std::string sopInstance;
};

int readReference(KpDICOMFile* file, SReference* record)
{
    const int result = file->getString(STagDescriptor{0x0008, 0x1155, -1}, &record->sopInstance);
    if (result != 0)
        return result;
    return record->sopInstance == "1.2.3.99" ? -1 : 0;
}

struct SPixelMeasures
{
    std::string spacing;
};

// Found by the wrapper's template through argument-dependent lookup.
int readSharedPixelMeasures(KpDICOMFile* file, SPixelMeasures* record)
{
    // Pixel Spacing also exists at the top level of mono12.dcm, so this lookup gives the nested
    // value only if the wrapper has made the Pixel Measures item current before calling the
    // reader.
    return file->getString(STagDescriptor{0x0028, 0x0030, -1}, &record->spacing);
}

} // namespace testrecords

namespace {

// Hashes the pixels as getImage delivers them, so results can be compared across saving, copying
// and moving whatever the transfer syntax. The wrapper's result goes to code, and callers check it
// because an empty or meaningless hash can also be returned.
QByteArray pixelHash(KpDICOMFile& file, int* code)
{
    SImageInfo info;
    // The image is fetched in two calls with the same arguments: the first passes no buffer and
    // only learns the sample count, the second fills a buffer of that size.
    unsigned int count = 0;
    *code = file.getImage(nullptr, &count, &info, nullptr, 24, 0, 0, 0);
    if (*code != 0)
        return QByteArray();
    // Sized in 16-bit units whatever the representation, so the buffer has room for one-byte and
    // two-byte samples alike.
    std::vector<Uint16> samples(count);
    *code = file.getImage(samples.data(), &count, &info, nullptr, 24, 0, 0, 0);
    // Representations 0 and 1 take one byte per sample and later ones two, so 3072 samples hash as
    // 3072 or 6144 bytes. Hashing the whole buffer for one-byte samples would include its unused
    // half.
    const size_t bytes = info.nRepresentation <= 1 ? count : count * 2;
    return QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(samples.data()), int(bytes)),
                                    QCryptographicHash::Sha1);
}

// Reads one element back with dcmdump, so a written file is judged by a second program and not by
// the wrapper that wrote it. A failed run returns a marker text that contains none of the expected
// values, which makes the caller's contains() check fail.
QString dumpValue(const QString& path, const QString& tag)
{
    bool ok = false;
    // -Un keeps UIDs as numbers where dcmdump would otherwise print their names, which the
    // comparison with a numeric transfer syntax UID depends on. +P limits the output to the wanted
    // tag.
    const QByteArray out = dicomtest::runTool(QStringLiteral("dcmdump"), {QStringLiteral("-q"), QStringLiteral("-Un"), QStringLiteral("+P"), tag, path}, &ok);
    return ok ? QString::fromLatin1(out).trimmed() : QStringLiteral("<dcmdump failed>");
}

// The tests share this one directory, so a file left by an earlier test or data row is still there
// unless the name differs or the file is removed first.
QString tempPath(const QString& name) { return ktest::environment().root() + QLatin1Char('/') + name; }

} // namespace

// Qt Test calls each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own KpDICOMFile objects, so no data set is carried
// from one test to the next.
class TestDicomFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot first and skips the remaining tests if it fails, so a missing fixture
    // directory is reported once and not as a load failure in every test.
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    void codes_data();
    void codes();
    void loadFailureKeepsPath();
    void sequences();
    void firstSharedPixelMeasures();
    void dates_data();
    void dates();
    void times_data();
    void times();
    void writeAndSaveKeepsSyntax_data();
    void writeAndSaveKeepsSyntax();
    void writeRefusesRepresentations_data();
    void writeRefusesRepresentations();
    void writeWithoutFile();
    void saveReplacesLongerFile();
    void copyKeepsDataSet();
    void moveHandsDataSetOver();
    void instanceKeys();
    void tables();
};

// Runs one getter by name and reports its code and its output as text.
static int runGetter(KpDICOMFile& file, const QString& getter, const STagDescriptor& tag, unsigned long position,
                     QString* output)
{
    if (getter == QLatin1String("string")) {
        // Seeded so that a row can tell an untouched output from a written one: "keep" in the
        // result means the getter did not assign.
        std::string value = "keep";
        const int code = file.getString(tag, &value);
        *output = QString::fromStdString(value);
        return code;
    }
    if (getter == QLatin1String("uint16")) {
        // 77 plays the same part for the numeric getters. A result of 0 therefore means the getter
        // wrote a zero, while 77 means it returned before touching the output.
        Uint16 value = 77;
        const int code = file.getUint16(tag, &value, position);
        *output = QString::number(value);
        return code;
    }
    if (getter == QLatin1String("sint32")) {
        Sint32 value = 77;
        const int code = file.getSint32(tag, &value, position);
        *output = QString::number(value);
        return code;
    }
    if (getter == QLatin1String("float64")) {
        Float64 value = 77;
        const int code = file.getFloat64(tag, &value, position);
        *output = QString::number(value);
        return code;
    }
    if (getter == QLatin1String("uint16array")) {
        // One seeded element shows whether a failing call clears the vector or leaves it as it
        // was.
        std::vector<Uint16> values{77};
        const int code = file.getUint16Array(tag, &values);
        QStringList parts;
        // Joined with a backslash, the DICOM separator for multiple values, so four matrix values
        // read as 0\64\48\0 in the table.
        for (Uint16 v : values)
            parts << QString::number(v);
        *output = parts.join(QLatin1Char('\\'));
        return code;
    }
    if (getter == QLatin1String("uint8array")) {
        // Only the size is reported. A size of 1 after a failure is the seeded element still in
        // place.
        std::vector<Uint8> values{77};
        const int code = file.getUint8Array(tag, &values);
        *output = QString::number(values.size());
        return code;
    }
    // The VR index is itself the return value, so these rows check it in the code column and
    // expect an empty output.
    if (getter == QLatin1String("vr")) {
        *output = QString();
        return file.getVR(tag);
    }
    if (getter == QLatin1String("exists") || getter == QLatin1String("existsWithValue")) {
        *output = QString();
        return file.tagExists(tag, getter == QLatin1String("existsWithValue")) ? 1 : 0;
    }
    // No row expects this code, so a misspelled getter name in the table fails its row.
    return -999;
}

// The rows fix which code belongs to which situation: -50000 for an illegal group, -50001 when no
// data is loaded, -50004 for an absent element, -50005 for one that is present but empty, and -1
// when the element has a value that cannot be delivered as asked. Callers can tell these apart, so
// changing one changes the wrapper's contract.
void TestDicomFile::codes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output");

    // An empty file name tells codes() to skip loading, so the getter runs on a fresh object.
    const QString none;
    const QString mono = QStringLiteral("mono12.dcm");
    // Before any load: illegal groups first, then missing data.
    QTest::newRow("unloaded group 0001") << none << 0x0001 << 0x0010 << "string" << 0 << -50000 << "keep";
    QTest::newRow("unloaded group 0007") << none << 0x0007 << 0x0010 << "uint16" << 0 << -50000 << "77";
    QTest::newRow("unloaded group FFFF") << none << 0xFFFF << 0x0010 << "float64" << 0 << -50000 << "77";
    QTest::newRow("unloaded patient name") << none << 0x0010 << 0x0010 << "string" << 0 << -50001 << "keep";
    // Group 0009 is odd like the refused 0001 and 0007, but it is a legal private group. It must
    // pass the group check and fail only because nothing is loaded.
    QTest::newRow("unloaded private group") << none << 0x0009 << 0x1001 << "uint16" << 0 << -50001 << "77";
    QTest::newRow("unloaded meta group") << none << 0x0002 << 0x0010 << "uint16array" << 0 << -50001 << "77";
    // Index 0 is a real VR (AE, see tables()), so "no VR" has to be negative.
    QTest::newRow("unloaded vr") << none << 0x0010 << 0x0010 << "vr" << 0 << -1 << "";
    // Loaded.
    QTest::newRow("loaded group 0005") << mono << 0x0005 << 0x0010 << "string" << 0 << -50000 << "keep";
    QTest::newRow("patient name") << mono << 0x0010 << 0x0010 << "string" << 0 << 0 << "Doe^Jane";
    QTest::newRow("multi-valued LO") << mono << 0x0010 << 0x0020 << "string" << 0 << 0 << "ID1\\ID2";
    QTest::newRow("private value") << mono << 0x0009 << 0x1001 << "string" << 0 << 0 << "private value";
    QTest::newRow("meta transfer syntax") << mono << 0x0002 << 0x0010 << "string" << 0 << 0 << "1.2.840.10008.1.2.1";
    QTest::newRow("absent") << mono << 0x0010 << 0x0030 << "string" << 0 << -50004 << "keep";
    QTest::newRow("absent typed") << mono << 0x0010 << 0x0030 << "uint16" << 0 << -50004 << "77";
    // Study Description is present in the fixture without a value. This group of rows separates
    // that state from an absent element: the getters answer -50005 and not -50004, exists is true,
    // existsWithValue is false, and the VR lookup gives -1 even though the element is there.
    QTest::newRow("empty string") << mono << 0x0008 << 0x1030 << "string" << 0 << -50005 << "keep";
    QTest::newRow("empty typed") << mono << 0x0008 << 0x1030 << "float64" << 0 << -50005 << "77";
    QTest::newRow("empty array") << mono << 0x0008 << 0x1030 << "uint16array" << 0 << -50005 << "77";
    QTest::newRow("empty vr") << mono << 0x0008 << 0x1030 << "vr" << 0 << -1 << "";
    QTest::newRow("empty exists") << mono << 0x0008 << 0x1030 << "exists" << 0 << 1 << "";
    QTest::newRow("empty exists with value") << mono << 0x0008 << 0x1030 << "existsWithValue" << 0 << 0 << "";
    QTest::newRow("absent exists") << mono << 0x0010 << 0x0030 << "exists" << 0 << 0 << "";
    QTest::newRow("rows") << mono << 0x0028 << 0x0010 << "uint16" << 0 << 0 << "48";
    // Rows has one value, so position 1 is past the end. For an existing element the numeric
    // getters answer -1 and set the output to 0, whereas for absent or empty elements they leave
    // it at 77.
    QTest::newRow("rows at position 1") << mono << 0x0028 << 0x0010 << "uint16" << 1 << -1 << "0";
    QTest::newRow("rows as float") << mono << 0x0028 << 0x0010 << "float64" << 0 << -1 << "0";
    // Unlike the numeric getters, the string getter leaves its output alone on this failure.
    QTest::newRow("rows as string") << mono << 0x0028 << 0x0010 << "string" << 0 << -1 << "keep";
    // Positions count from zero: position 2 of 0\64\48\0 is the third value, 48.
    QTest::newRow("matrix value 2") << mono << 0x0018 << 0x1310 << "uint16" << 2 << 0 << "48";
    QTest::newRow("matrix array") << mono << 0x0018 << 0x1310 << "uint16array" << 0 << 0 << "0\\64\\48\\0";
    // US values are not handed out as bytes. The vector keeps its one seeded element, hence the
    // size of 1.
    QTest::newRow("matrix as bytes") << mono << 0x0018 << 0x1310 << "uint8array" << 0 << -1 << "1";
    QTest::newRow("FD value") << mono << 0x0018 << 0x602C << "float64" << 0 << 0 << "0.25";
    // IS is stored as text, so this getter has to convert it, unlike the binary US and FD values
    // above.
    QTest::newRow("IS as sint32") << mono << 0x0020 << 0x0013 << "sint32" << 0 << 0 << "7";
    // The row name counts from one and the position from zero, so position 1 is the second spacing
    // value.
    QTest::newRow("pixel spacing 2") << mono << 0x0028 << 0x0030 << "float64" << 1 << 0 << "0.2";
    QTest::newRow("vr PN") << mono << 0x0010 << 0x0010 << "vr" << 0 << 15 << "";
    QTest::newRow("vr US") << mono << 0x0028 << 0x0010 << "vr" << 0 << 24 << "";
    QTest::newRow("vr FD") << mono << 0x0018 << 0x602C << "vr" << 0 << 8 << "";
    QTest::newRow("vr OW pixel data") << mono << 0x7FE0 << 0x0010 << "vr" << 0 << 14 << "";
    QTest::newRow("vr SQ") << mono << 0x0008 << 0x1140 << "vr" << 0 << 18 << "";
    // 64 x 48 pixels at two bytes each make 6144 bytes, so OW data can be read as bytes as well as
    // words.
    QTest::newRow("pixel bytes") << mono << 0x7FE0 << 0x0010 << "uint8array" << 0 << 0 << "6144";
    // The expected output is left empty because codes() counts the values of this row and does not
    // compare 3072 of them as text.
    QTest::newRow("pixel words") << mono << 0x7FE0 << 0x0010 << "uint16array" << 0 << 0 << QString();
    // A bare data set: no meta header to read group 0002 from.
    QTest::newRow("bare patient name") << "mono12_bare.dcm" << 0x0010 << 0x0010 << "string" << 0 << 0 << "Doe^Jane";
    QTest::newRow("bare rows") << "mono12_bare.dcm" << 0x0028 << 0x0010 << "uint16" << 0 << 0 << "48";
    // A file is loaded, so the missing meta header counts as an absent element (-50004) and not as
    // missing data (-50001).
    QTest::newRow("bare meta") << "mono12_bare.dcm" << 0x0002 << 0x0010 << "string" << 0 << -50004 << "keep";
}

void TestDicomFile::codes()
{
    QFETCH(QString, file);
    QFETCH(int, group);
    QFETCH(int, element);
    QFETCH(QString, getter);
    QFETCH(int, position);
    QFETCH(int, code);
    QFETCH(QString, output);

    KpDICOMFile dicom;
    if (!file.isEmpty())
        QCOMPARE(dicom.loadFile(dicomtest::fixturePath(file).constData()), 0);
    // The descriptor's VR stays -1 for reading; the element is found by group and element alone.
    const STagDescriptor tag{Uint16(group), Uint16(element), -1};
    QString actual;
    QCOMPARE(runGetter(dicom, getter, tag, Uint32(position), &actual), code);
    // 3072 joined words have 3071 separators between them, hence the minus one.
    if (QTest::currentDataTag() == QByteArray("pixel words"))
        QCOMPARE(actual.count(QLatin1Char('\\')), 64 * 48 - 1);
    else
        QCOMPARE(actual, output);
}

// A failed load must not disturb the path of the file loaded before it. A null path is refused
// with -50000 both on a fresh object and on a loaded one, while a file that cannot be opened gives
// -1.
void TestDicomFile::loadFailureKeepsPath()
{
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(nullptr), -50000);
    const QByteArray good = dicomtest::fixturePath(QStringLiteral("mono12.dcm"));
    QCOMPARE(dicom.loadFile(good.constData()), 0);
    CLogCapture log({QStringLiteral("DICOMWrapper")});
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(QStringLiteral("missing.dcm")).constData()), -1);
    QCOMPARE(QByteArray(dicom.filePath().c_str()), good);
    // The toolkit's own reason is kept in the log.
    const QStringList lines = log.lines().filter(QStringLiteral("missing.dcm"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QStringLiteral("No such file")), qPrintable(lines.first()));
    QCOMPARE(dicom.loadFile(nullptr), -50000);
}

// Walks sequences through the wrapper's templates. While a reader runs, the item is the file's
// current item and lookups go there; afterwards the previous current item must be back, whether
// the walk finished, stopped early or was nested in another.
void TestDicomFile::sequences()
{
    KpDICOMFile dicom;
    // Starts with one default record, so the failing walk below also shows that old content is
    // replaced: appending would leave two records, not one.
    std::vector<testrecords::SReference> records(1);
    QCOMPARE(KpDICOMFile::readSequence(DCM_ReferencedImageSequence, &dicom, &records, &testrecords::readReference), -50001);
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);

    // The second item's reader fails: one record stays, the third item is never read.
    QCOMPARE(KpDICOMFile::readSequence(DCM_ReferencedImageSequence, &dicom, &records, &testrecords::readReference), -1);
    QCOMPARE(records.size(), size_t(1));
    QCOMPARE(records.front().sopInstance, std::string("1.2.3.1"));
    QVERIFY(dicom.currentItem() == nullptr);
    // Patient Name lies at the top level, so finding it shows that lookups go to the data set
    // again after the aborted walk.
    std::string name;
    QCOMPARE(dicom.getString(STagDescriptor{0x0010, 0x0010, -1}, &name), 0);

    // Empty and absent sequences leave the vector alone.
    records.assign(2, testrecords::SReference{"x"});
    QCOMPARE(KpDICOMFile::readSequence(DCM_PerformedProtocolCodeSequence, &dicom, &records, &testrecords::readReference), -50005);
    QCOMPARE(KpDICOMFile::readSequence(DCM_ReferencedSeriesSequence, &dicom, &records, &testrecords::readReference), -50004);
    QCOMPARE(records.size(), size_t(2));

    // Inside an item, lookups (group 0002 too) use the item; a nested walk restores it.
    int innerMeta = 0;
    DcmItem* seen = nullptr;
    // Used with readSequenceShared further down. It stores the SOP Class UID in the sopInstance
    // field, since the record has only one string.
    auto inner = [](KpDICOMFile* file, testrecords::SReference* record) -> int {
        return file->getString(STagDescriptor{0x0008, 0x1150, -1}, &record->sopInstance);
    };
    // The reader is a plain function pointer, and a lambda converts to one only if it captures
    // nothing. Static pointers can be used without a capture, so they carry the results out.
    static int* s_meta = nullptr;
    static DcmItem** s_seen = nullptr;
    s_meta = &innerMeta;
    s_seen = &seen;
    int (*outer)(KpDICOMFile*, testrecords::SReference*) = [](KpDICOMFile* file, testrecords::SReference* record) -> int {
        // The loaded file does have a transfer syntax in its meta header. The lookup must still
        // answer -50004 here, because the current item does not contain the tag and the search
        // must not fall back to the header.
        std::string meta;
        *s_meta = file->getString(STagDescriptor{0x0002, 0x0010, -1}, &meta);
        DcmItem* before = file->currentItem();
        std::vector<testrecords::SReference> nested;
        // The items do not contain this sequence, so the nested walk ends with -50004. Even such a
        // walk has to leave the outer item current, or the lookup after it would search the wrong
        // place.
        const int nestedResult = KpDICOMFile::readSequence(DCM_PerformedProtocolCodeSequence, file, &nested,
                                                           static_cast<int (*)(KpDICOMFile*, testrecords::SReference*)>(
                                                               [](KpDICOMFile*, testrecords::SReference*) { return 0; }));
        *s_seen = file->currentItem() == before ? before : nullptr;
        // A code that the wrapper's calls here are not expected to give, so a wrong nested result
        // ends the outer walk and shows up in its return value.
        if (nestedResult != -50004)
            return -2;
        return file->getString(STagDescriptor{0x0008, 0x1155, -1}, &record->sopInstance);
    };
    std::vector<testrecords::SReference> all;
    QCOMPARE(KpDICOMFile::readSequence(DCM_ReferencedImageSequence, &dicom, &all, outer), 0);
    QCOMPARE(all.size(), size_t(3));
    QCOMPARE(innerMeta, -50004);
    // Each item overwrites seen, so this is the outcome for the last item; it is null if the
    // nested walk left another item current.
    QVERIFY(seen != nullptr);
    QVERIFY(dicom.currentItem() == nullptr);
    std::vector<std::shared_ptr<testrecords::SReference>> shared;
    QCOMPARE(KpDICOMFile::readSequenceShared(DCM_ReferencedImageSequence, &dicom, &shared,
                                             static_cast<int (*)(KpDICOMFile*, testrecords::SReference*)>(inner)),
             0);
    QCOMPARE(shared.size(), size_t(3));
    QCOMPARE(shared.back()->sopInstance, std::string("1.2.840.10008.5.1.4.1.1.7"));
}

// Builds the nesting step by step in memory: no shared sequence, then an empty group item, then a
// Pixel Measures item with a spacing. The first two must both give -50004, even though the file
// has a top-level Pixel Spacing that a lookup outside the item would find.
void TestDicomFile::firstSharedPixelMeasures()
{
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    testrecords::SPixelMeasures record;
    QCOMPARE(KpDICOMFile::readFirstSharedPixelMeasures(DCM_SharedFunctionalGroupsSequence, &dicom, &record), -50004);

    // This is the wrapper's own data set, so the items inserted below are seen by its next read
    // without saving or reloading.
    DcmDataset* dataset = dicom.fileFormat()->getDataset();
    DcmItem* group = nullptr;
    QVERIFY(dataset->findOrCreateSequenceItem(DCM_SharedFunctionalGroupsSequence, group, 0).good());
    QCOMPARE(KpDICOMFile::readFirstSharedPixelMeasures(DCM_SharedFunctionalGroupsSequence, &dicom, &record), -50004);
    DcmItem* measures = nullptr;
    QVERIFY(group->findOrCreateSequenceItem(DCM_PixelMeasuresSequence, measures, 0).good());
    QVERIFY(measures->putAndInsertString(DCM_PixelSpacing, "0.3\\0.4").good());
    QCOMPARE(KpDICOMFile::readFirstSharedPixelMeasures(DCM_SharedFunctionalGroupsSequence, &dicom, &record), 0);
    QCOMPARE(record.spacing, std::string("0.3\\0.4"));
    QVERIFY(dicom.currentItem() == nullptr);
}

// Accepts eight digits or the older dotted form. A text that fails sets year, month and day to -1
// together, so a caller never gets half a date.
void TestDicomFile::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("plain") << "20240115" << 2024 << 1 << 15;
    QTest::newRow("old format") << "2024.01.15" << 2024 << 1 << 15;
    // A pair with the next rows: 29 February is valid in 2024, a leap year, while 30 February
    // fails, so days are checked against the month and not just against 31.
    QTest::newRow("leap day") << "20240229" << 2024 << 2 << 29;
    QTest::newRow("30 February") << "20230230" << -1 << -1 << -1;
    QTest::newRow("month 13") << "20231301" << -1 << -1 << -1;
    QTest::newRow("short") << "2024011" << -1 << -1 << -1;
    QTest::newRow("letters") << "2024ab15" << -1 << -1 << -1;
    QTest::newRow("empty") << "" << -1 << -1 << -1;
}

void TestDicomFile::dates()
{
    QFETCH(QString, text);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    const SDate date = KpDICOMFile::parseDate(text.toStdString());
    QCOMPARE(date.nYear, year);
    QCOMPARE(date.nMonth, month);
    QCOMPARE(date.nDay, day);
}

// Accepts compact and colon-separated times, with seconds optional and fractions kept. Hour 24 and
// minute 60 are out of range, and a failure sets hour, minute and second to -1 together.
void TestDicomFile::times_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<double>("second");
    QTest::newRow("hhmm") << "1230" << 12 << 30 << 0.0;
    QTest::newRow("old format fraction") << "12:30:15.5" << 12 << 30 << 15.5;
    QTest::newRow("full") << "235959.25" << 23 << 59 << 59.25;
    QTest::newRow("hour 24") << "2400" << -1 << -1 << -1.0;
    QTest::newRow("minute 60") << "1260" << -1 << -1 << -1.0;
    QTest::newRow("letters") << "12ab" << -1 << -1 << -1.0;
    QTest::newRow("empty") << "" << -1 << -1 << -1.0;
}

void TestDicomFile::times()
{
    QFETCH(QString, text);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(double, second);
    const STime time = KpDICOMFile::parseTime(text.toStdString());
    QCOMPARE(time.nHour, hour);
    QCOMPARE(time.nMinute, minute);
    QCOMPARE(time.dSecond, second);
    // A parsed time carries the machine's local offset because the text names no zone, so the
    // expected value is computed at run time. A failed parse leaves 0.0.
    QCOMPARE(time.dTimeZone, hour >= 0 ? OFTime::getLocalTimeZone() : 0.0);
}

// Each row names the transfer syntax the saved file must still have. In-place rows are spread over
// uncompressed, JPEG and RLE data, because there the wrapper overwrites the very file it loaded
// from.
void TestDicomFile::writeAndSaveKeepsSyntax_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("uncompressed") << "mono12.dcm" << "1.2.840.10008.1.2.1" << false;
    QTest::newRow("uncompressed in place") << "mono12.dcm" << "1.2.840.10008.1.2.1" << true;
    // The source has no meta header, so the saved file must gain one that names implicit little
    // endian.
    QTest::newRow("bare implicit") << "mono12_bare.dcm" << "1.2.840.10008.1.2" << false;
    QTest::newRow("jpeg baseline grey") << "mono12_jpeg_baseline.dcm" << "1.2.840.10008.1.2.4.50" << false;
    QTest::newRow("jpeg baseline colour in place") << "rgb8_jpeg_baseline.dcm" << "1.2.840.10008.1.2.4.50" << true;
    QTest::newRow("jpeg lossless") << "mono12_jpeg_lossless.dcm" << "1.2.840.10008.1.2.4.70" << false;
    QTest::newRow("rle in place") << "mono12_rle.dcm" << "1.2.840.10008.1.2.5" << true;
    QTest::newRow("jpeg 2000") << "mono12_j2k.dcm" << "1.2.840.10008.1.2.4.90" << false;
}

void TestDicomFile::writeAndSaveKeepsSyntax()
{
    QFETCH(QString, file);
    QFETCH(QString, uid);
    QFETCH(bool, inPlace);

    // Works on a copy because the in-place rows overwrite their source, and the other tests need
    // the fixture as it was.
    const QString source = tempPath(QStringLiteral("source_") + file);
    // QFile::copy refuses to overwrite. The first two rows both use source_mono12.dcm, so without
    // the removal the second copy would fail.
    QFile::remove(source);
    QVERIFY(QFile::copy(dicomtest::fixture(file), source));
    const QString target = inPlace ? source : tempPath(QStringLiteral("saved_") + file);

    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(QFile::encodeName(source).constData()), 0);
    int code = 0;
    const QByteArray before = pixelHash(dicom, &code);
    QCOMPARE(code, 0);
    // A longer value moves everything after it in the written file.
    const std::string name = "Anonymous^Patient^With^A^Long^Name";
    QCOMPARE(dicom.putString(STagDescriptor{0x0010, 0x0010, eVRPN}, name), 0);
    // This element belongs to the meta header, not the data set. It is set to show that saving
    // keeps header values the caller wrote.
    QCOMPARE(dicom.putString(STagDescriptor{0x0002, 0x0016, eVRAE}, "KALVORA"), 0);
    // A null path saves to the file that was loaded, and -1 asks for the syntax the data already
    // has.
    QCOMPARE(dicom.saveFile(inPlace ? nullptr : QFile::encodeName(target).constData(), -1), 0);

    QVERIFY(dumpValue(target, QStringLiteral("0002,0010")).contains(uid));
    QVERIFY(dumpValue(target, QStringLiteral("0010,0010")).contains(QString::fromStdString(name)));
    QVERIFY(dumpValue(target, QStringLiteral("0002,0016")).contains(QStringLiteral("KALVORA")));
    // The pixel data stays what it was, in the wrapper and in the written file.
    QCOMPARE(pixelHash(dicom, &code), before);
    QCOMPARE(code, 0);
    // A fresh object reads from disk, so this comparison cannot be satisfied by data the first
    // object still holds in memory.
    KpDICOMFile reread;
    QCOMPARE(reread.loadFile(QFile::encodeName(target).constData()), 0);
    QCOMPARE(pixelHash(reread, &code), before);
    std::string readBack;
    QCOMPARE(reread.getString(STagDescriptor{0x0010, 0x0010, -1}, &readBack), 0);
    QCOMPARE(readBack, name);
    // Saving under another name is an export: the object stays tied to the file it was loaded
    // from, so a later save with a null path would go there.
    if (!inPlace)
        QCOMPARE(QByteArray(dicom.filePath().c_str()), QFile::encodeName(source));
}

// Writing needs a concrete VR. The rows refuse the -1 that is fine for reading, sequences, the
// toolkit's ambiguous internal types 26 to 28, and numbers outside the table.
void TestDicomFile::writeRefusesRepresentations_data()
{
    QTest::addColumn<int>("vr");
    QTest::addColumn<int>("code");
    QTest::newRow("dictionary") << -1 << -50002;
    QTest::newRow("SQ") << 18 << -50002;
    QTest::newRow("ox") << 26 << -50002;
    QTest::newRow("xs") << 27 << -50002;
    QTest::newRow("lt") << 28 << -50002;
    QTest::newRow("unknown") << 39 << -50002;
    QTest::newRow("below -1") << -2 << -50002;
    QTest::newRow("PN") << 15 << 0;
    QTest::newRow("UT") << 25 << 0;
}

void TestDicomFile::writeRefusesRepresentations()
{
    QFETCH(int, vr);
    QFETCH(int, code);
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    QCOMPARE(dicom.putString(STagDescriptor{0x0010, 0x0010, vr}, "****"), code);
    std::string value;
    QCOMPARE(dicom.getString(STagDescriptor{0x0010, 0x0010, -1}, &value), 0);
    // A refused write must leave the old name in place, and an accepted one must replace it.
    QCOMPARE(value, std::string(code == 0 ? "****" : "Doe^Jane"));
    // Illegal groups come before the VR check.
    QCOMPARE(dicom.putString(STagDescriptor{0x0003, 0x0010, vr}, "x"), -50000);
}

// Covers saving and writing on objects that never loaded a file. With nothing in it, an object
// refuses to save (-50001) and creates no file; one putString is enough to give it a data set that
// can be saved.
void TestDicomFile::writeWithoutFile()
{
    KpDICOMFile empty;
    QCOMPARE(empty.saveFile(QFile::encodeName(tempPath(QStringLiteral("never.dcm"))).constData(), -1), -50001);
    QVERIFY(!QFile::exists(tempPath(QStringLiteral("never.dcm"))));

    KpDICOMFile dicom;
    QCOMPARE(dicom.putString(STagDescriptor{0x0010, 0x0020, eVRLO}, "NEW"), 0);
    // Text that is no number cannot be stored as US. The lookup on the next line shows that the
    // failed write leaves no empty element behind, since that would give -50005 and not -50004.
    QCOMPARE(dicom.putString(STagDescriptor{0x0028, 0x0010, eVRUS}, "not a number"), -1);
    // The output pointer may be null here because an absent element is reported before anything is
    // written to it.
    QCOMPARE(dicom.getString(STagDescriptor{0x0028, 0x0010, -1}, nullptr), -50004);
    // There is data now but no path, neither given nor remembered from a load, so the code is
    // -50000 and not -50001.
    QCOMPARE(dicom.saveFile(nullptr, -1), -50000);
    const QString path = tempPath(QStringLiteral("created.dcm"));
    QCOMPARE(dicom.saveFile(QFile::encodeName(path).constData(), -1), 0);
    QVERIFY(dumpValue(path, QStringLiteral("0010,0020")).contains(QStringLiteral("NEW")));
    // Asking for a JPEG 2000 syntax that the data never had is refused.
    KpDICOMFile mono;
    QCOMPARE(mono.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    // The refusal must come before the target is created, which the check for the file confirms.
    QCOMPARE(mono.saveFile(QFile::encodeName(tempPath(QStringLiteral("j2k.dcm"))).constData(), eTSJPEG2000), -50003);
    QVERIFY(!QFile::exists(tempPath(QStringLiteral("j2k.dcm"))));
}

// Saves the same data once to a new name and once over a longer file. If saving wrote into the old
// file without cutting it, the rest of the J bytes would follow the data and the two files would
// differ.
void TestDicomFile::saveReplacesLongerFile()
{
    const QString fresh = tempPath(QStringLiteral("fresh.dcm"));
    const QString over = tempPath(QStringLiteral("over.dcm"));
    QFile junk(over);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    QVERIFY(junk.write(QByteArray(200000, 'J')) == 200000);
    // Closing flushes Qt's write buffer, so the junk is on disk before the save replaces it.
    junk.close();

    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(QStringLiteral("nopixel.dcm")).constData()), 0);
    QCOMPARE(dicom.saveFile(QFile::encodeName(fresh).constData(), -1), 0);
    QCOMPARE(dicom.saveFile(QFile::encodeName(over).constData(), -1), 0);
    QFile a(fresh);
    QFile b(over);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    // No temporary file is left behind.
    QCOMPARE(QDir(ktest::environment().root()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
}

// Copies an object with compressed pixels and an unsaved edit. The edited name in the copies shows
// that they take the data set in memory and do not load the file again from its path.
void TestDicomFile::copyKeepsDataSet()
{
    KpDICOMFile original;
    QCOMPARE(original.loadFile(dicomtest::fixturePath(QStringLiteral("mono12_rle.dcm")).constData()), 0);
    QCOMPARE(original.putString(STagDescriptor{0x0010, 0x0010, eVRPN}, "Changed^Before^Copy"), 0);
    int code = 0;
    const QByteArray pixels = pixelHash(original, &code);
    QCOMPARE(code, 0);

    KpDICOMFile copied(original);
    KpDICOMFile assigned;
    // Gives the target a data set of its own first, so the assignment has to replace old content.
    // The loop expects ID1\ID2 for both copies; OLD would mean the two were mixed.
    QCOMPARE(assigned.putString(STagDescriptor{0x0010, 0x0020, eVRLO}, "OLD"), 0);
    assigned = original;
    for (KpDICOMFile* copy : {&copied, &assigned}) {
        std::string value;
        QCOMPARE(copy->getString(STagDescriptor{0x0010, 0x0010, -1}, &value), 0);
        QCOMPARE(value, std::string("Changed^Before^Copy"));
        QCOMPARE(copy->getString(STagDescriptor{0x0010, 0x0020, -1}, &value), 0);
        QCOMPARE(value, std::string("ID1\\ID2"));
        QCOMPARE(copy->filePath(), original.filePath());
        QCOMPARE(pixelHash(*copy, &code), pixels);
        QCOMPARE(code, 0);
    }
    // Copies are independent.
    QCOMPARE(copied.putString(STagDescriptor{0x0010, 0x0010, eVRPN}, "Only^Copy"), 0);
    std::string value;
    QCOMPARE(original.getString(STagDescriptor{0x0010, 0x0010, -1}, &value), 0);
    QCOMPARE(value, std::string("Changed^Before^Copy"));
    // Assigning an object to itself must not free the data set before copying from it; the name
    // has to be readable afterwards.
    assigned = assigned;
    QCOMPARE(assigned.getString(STagDescriptor{0x0010, 0x0010, -1}, &value), 0);
}

// Moves a data set through construction and then assignment. The address is remembered first,
// because equal values alone could not tell a move from a copy.
void TestDicomFile::moveHandsDataSetOver()
{
    const QByteArray path = dicomtest::fixturePath(QStringLiteral("mono12_rle.dcm"));
    KpDICOMFile original;
    QCOMPARE(original.loadFile(path.constData()), 0);
    QCOMPARE(original.putString(STagDescriptor{0x0010, 0x0010, eVRPN}, "Changed^Before^Move"), 0);
    int code = 0;
    const QByteArray pixels = pixelHash(original, &code);
    QCOMPARE(code, 0);
    DcmFileFormat* const dataSet = original.getFileFormat();
    QVERIFY(dataSet);

    KpDICOMFile moved(std::move(original));
    KpDICOMFile assigned;
    // The target's own data set must give way to the moved one, so the later lookup expects
    // ID1\ID2 and not OLD.
    QCOMPARE(assigned.putString(STagDescriptor{0x0010, 0x0020, eVRLO}, "OLD"), 0);
    assigned = std::move(moved);
    // The same data set, not a copy; what it was moved from is empty.
    QCOMPARE(assigned.getFileFormat(), dataSet);
    QCOMPARE(moved.getFileFormat(), static_cast<DcmFileFormat*>(nullptr)); // NOLINT(bugprone-use-after-move)
    QCOMPARE(original.getFileFormat(), static_cast<DcmFileFormat*>(nullptr)); // NOLINT(bugprone-use-after-move)
    QVERIFY(original.filePath().empty());
    QCOMPARE(QByteArray::fromStdString(assigned.filePath()), path);
    std::string value;
    QCOMPARE(assigned.getString(STagDescriptor{0x0010, 0x0010, -1}, &value), 0);
    QCOMPARE(value, std::string("Changed^Before^Move"));
    QCOMPARE(assigned.getString(STagDescriptor{0x0010, 0x0020, -1}, &value), 0);
    QCOMPARE(value, std::string("ID1\\ID2"));
    QCOMPARE(pixelHash(assigned, &code), pixels);
    QCOMPARE(code, 0);
    // Reading from an emptied object is defined: it answers like one that never loaded anything.
    QCOMPARE(original.getString(STagDescriptor{0x0010, 0x0010, -1}, &value), int(eResultNoData));
    // An emptied object loads again.
    QCOMPARE(original.loadFile(path.constData()), 0);
    QCOMPARE(original.getString(STagDescriptor{0x0010, 0x0010, -1}, &value), 0);
    QCOMPARE(value, std::string("Doe^Jane"));
}

// Text gives its leading number after any blanks, so "  42abc" is 42 and "003" is 3, and text
// without a number gives 0. An empty string draws the next value from a counter that all threads
// share.
void TestDicomFile::instanceKeys()
{
    QCOMPARE(toInstanceKey("003"), 3);
    QCOMPARE(toInstanceKey("  42abc"), 42);
    QCOMPARE(toInstanceKey("-5"), -5);
    QCOMPARE(toInstanceKey("abc"), 0);
    QCOMPARE(KpDICOMFile::toNumberOrNext("12"), 12);

    constexpr int threads = 8;
    constexpr int perThread = 2000;
    // One list per thread, all created before the threads start. Each worker grows only its own
    // list and the outer vector never changes size, so the test itself needs no lock.
    std::vector<std::vector<int>> keys(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the workers run; keys must be a
        // reference so that the results outlive the thread.
        workers.emplace_back([&keys, t]() {
            for (int i = 0; i < perThread; ++i)
                keys[size_t(t)].push_back(toInstanceKey(std::string()));
        });
    }
    // The lists may be read only after every worker has ended.
    for (std::thread& worker : workers)
        worker.join();
    QSet<int> distinct;
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (const auto& list : keys) {
        for (int key : list) {
            distinct.insert(key);
            lowest = std::min(lowest, key);
            highest = std::max(highest, key);
        }
    }
    // Two checks on 8 x 2000 = 16000 keys: a repeated key would make the set smaller, and a
    // skipped one would make the span from lowest to highest wider.
    QCOMPARE(distinct.size(), threads * perThread);
    QCOMPARE(highest - lowest + 1, threads * perThread);
    // Drawn after the workers have ended, this key must continue the run directly, so reading "12"
    // or "abc" above may not use up a key in between.
    QCOMPARE(toInstanceKey(std::string()), highest + 1);
}

void TestDicomFile::tables()
{
    // VR indexes against the toolkit's enumeration, which has moved since the numbering was fixed.
    const struct { int index = 0; DcmEVR vr {}; } vrs[] = {
        {0, EVR_AE}, {11, EVR_LT}, {12, EVR_OB}, {13, EVR_OF}, {14, EVR_OW}, {15, EVR_PN}, {17, EVR_SL},
        {18, EVR_SQ}, {19, EVR_SS}, {21, EVR_TM}, {22, EVR_UI}, {24, EVR_US}, {25, EVR_UT}, {26, EVR_ox},
        {27, EVR_xs}, {28, EVR_lt}};
    for (const auto& entry : vrs) {
        QCOMPARE(int(toToolkitVR(entry.index)), int(entry.vr));
        QCOMPARE(fromToolkitVR(entry.vr), entry.index);
    }
    // The table above leaves out some indexes, such as 1 to 10. The round trip covers these too,
    // and shows that no two indexes share a toolkit VR.
    for (int i = 0; i <= 28; ++i)
        QCOMPARE(fromToolkitVR(toToolkitVR(i)), i);
    QCOMPARE(int(toToolkitVR(39)), int(EVR_UNKNOWN));
    QCOMPARE(int(toToolkitVR(-1)), int(EVR_UNKNOWN));
    // OD and UC exist in the toolkit but have no index in this numbering, so they must map to -1
    // and not to a neighbouring index.
    QCOMPARE(fromToolkitVR(EVR_OD), -1);
    QCOMPARE(fromToolkitVR(EVR_UC), -1);
    QCOMPARE(tagDescriptor(DCM_PatientName).nVR, 15);
    // The VR comes from the data dictionary, which knows Patient Name but not this private tag,
    // hence -1.
    QCOMPARE(tagDescriptor(DcmTagKey(0x0009, 0x1001)).nVR, -1);

    // Transfer syntaxes by UID.
    const struct { int index = 0; E_TransferSyntax xfer {}; } syntaxes[] = {
        {-1, EXS_Unknown}, {0, EXS_LittleEndianImplicit}, {1, EXS_BigEndianImplicit},
        {2, EXS_LittleEndianExplicit}, {3, EXS_BigEndianExplicit}, {4, EXS_JPEGProcess1},
        {21, EXS_JPEGProcess14SV1}, {22, EXS_RLELossless}, {23, EXS_JPEGLSLossless}, {24, EXS_JPEGLSLossy},
        {25, EXS_DeflatedLittleEndianExplicit}, {26, EXS_JPEG2000LosslessOnly}, {27, EXS_JPEG2000},
        {28, EXS_MPEG2MainProfileAtMainLevel}, {29, EXS_MPEG2MainProfileAtHighLevel},
        {30, EXS_JPEG2000MulticomponentLosslessOnly}, {31, EXS_JPEG2000Multicomponent},
        {32, EXS_JPIPReferenced}, {33, EXS_JPIPReferencedDeflate}};
    for (const auto& entry : syntaxes) {
        QCOMPARE(int(toToolkitTransferSyntax(entry.index)), int(entry.xfer));
        QCOMPARE(fromToolkitTransferSyntax(entry.xfer), entry.index);
    }
    for (int i = 0; i <= 33; ++i) {
        QCOMPARE(fromToolkitTransferSyntax(toToolkitTransferSyntax(i)), i);
        // DICOM defines no UID for implicit big endian, so index 1 has nothing to compare.
        if (i != 1)
            QCOMPARE(std::string(DcmXfer(toToolkitTransferSyntax(i)).getXferID()), transferSyntaxUid(i));
    }
    QCOMPARE(fromToolkitTransferSyntax(EXS_HEVCMainProfileLevel5_1), -1);
    // 34 is the first index past the table and must give the unknown syntax, not a read beyond its
    // end.
    QCOMPARE(int(toToolkitTransferSyntax(34)), int(EXS_Unknown));

    QCOMPARE(getImageKind("1.2.840.10008.5.1.4.1.1.1"), 0);
    QCOMPARE(getImageKind("1.2.840.10008.5.1.4.1.1.1.3"), 0);
    // This UID starts with the one that gives 0 two lines up, yet it is no known kind. The whole
    // UID decides, not its beginning; the two CT classes below likewise differ in kind.
    QCOMPARE(getImageKind("1.2.840.10008.5.1.4.1.1.1.1"), -1);
    QCOMPARE(getImageKind("1.2.840.10008.5.1.4.1.1.2"), 1);
    QCOMPARE(getImageKind("1.2.840.10008.5.1.4.1.1.2.1"), 2);
    QCOMPARE(getImageKind("1.2.840.10008.5.1.4.1.1.7"), 3);
    QCOMPARE(getImageKind(""), -1);

    // Floating-point values are written with six significant digits, so 0.123456789 is rounded to
    // 0.123457, and small numbers switch to exponent form.
    QCOMPARE(NSDICOMWRAPPER::toString(Float64(0.123456789)), std::string("0.123457"));
    QCOMPARE(NSDICOMWRAPPER::toString(Float64(1e-07)), std::string("1e-07"));
    QCOMPARE(NSDICOMWRAPPER::toString(Float32(2.5f)), std::string("2.5"));
    QCOMPARE(NSDICOMWRAPPER::toString(Sint16(-1024)), std::string("-1024"));
    QCOMPARE(NSDICOMWRAPPER::toString(Uint16(4096)), std::string("4096"));
    // This value is above the signed 32-bit maximum of 2147483647; converted through a signed int
    // it would come out as -294967296.
    QCOMPARE(NSDICOMWRAPPER::toString(Uint32(4000000000u)), std::string("4000000000"));
}

KALVORA_TEST_GUILESS_MAIN(TestDicomFile)
#include "test_dicomfile.moc"
