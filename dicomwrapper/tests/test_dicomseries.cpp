// Reading series into records and writing one file back: counts and progress,
// the write-back against dcmdump and dciodvfy, values kept exactly as read and
// computed ones written whole, saving to memory and streams, and multi-frame
// access.
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "dumpcompare.h"
#include "kpdicomwrapper.h"
#include "logcapture.h"
#include "writers/mdfilewriter.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>
#include <functional>

using namespace NSDICOMWRAPPER;

namespace {

// Names are fixed per test, so the rows of a data-driven test write to the same output path in
// turn. A row must do its reading before the next one starts.
QString tempPath(const QString& name) { return ktest::environment().root() + QLatin1Char('/') + name; }
std::string fixture(const char* name) { return dicomtest::fixture(QString::fromLatin1(name)).toStdString(); }

// SHA-1 over the file's whole content. A file that cannot be opened gives an empty array, which
// differs from the 20 bytes of any digest.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// Reads Pixel Data (7FE0,0010) through the wrapper as 16-bit words. A failed load gives an empty
// vector rather than an error, so two failed reads would compare equal; readThreeAndWriteOne
// therefore also checks that the result is not empty.
std::vector<Uint16> pixelWords(const QString& path)
{
    KpDICOMFile file;
    std::vector<Uint16> words;
    if (file.loadFile(QFile::encodeName(path).constData()) == 0)
        file.getUint16Array(STagDescriptor{0x7FE0, 0x0010, eVROW}, &words);
    return words;
}

// Gives the value dcmdump prints for an element at the top level of the dump, not for one inside a
// sequence item. A failed dump and a missing element come back as texts of their own, so a
// QCOMPARE fails with a readable reason instead of dereferencing null.
QString dumpValue(const QString& path, Uint16 group, Uint16 element)
{
    const auto dump = dicomtest::dumpFile(path);
    if (!dump)
        return QStringLiteral("<dcmdump failed>");
    const auto found = dump->elements.value(dicomtest::dumpKey(group, element));
    return found ? found->value : QStringLiteral("absent");
}

// Runs dciodvfy on the file and keeps the lines that start with "Error"; warnings and other output
// are dropped. The two output channels are merged so that errors are found on whichever one the
// tool prints them. A tool that does not start or does not end within 60 seconds yields one entry
// saying so, not an empty list.
QStringList verifierErrors(const QString& path)
{
    QProcess process;
    process.setProcessEnvironment(ktest::environment().processEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("dciodvfy"), {path});
    if (!process.waitForFinished(60000))
        return {QStringLiteral("dciodvfy did not finish")};
    QStringList errors;
    for (const QString& line : QString::fromLatin1(process.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Error")))
            errors << line.trimmed();
    }
    return errors;
}

bool dcmdumpReads(const QString& path)
{
    bool ok = false;
    dicomtest::runTool(QStringLiteral("dcmdump"), {QStringLiteral("-q"), path}, &ok);
    return ok;
}

// Progress callback for the series reader. The user pointer must be the address of a
// QList<Uint32>, since the cast is unchecked; the list then shows the percentages in the order
// they were reported.
void recordProgress(Uint32 percent, void* user) { static_cast<QList<Uint32>*>(user)->append(percent); }

// dcmdump's line of each element by tag path ("(0040,9096)[0](0040,9225)"),
// as printed; sequences and items only by their tag, their length encoding
// being the writer's choice.
QMap<QString, QString> dumpLines(const QString& path)
{
    bool ok = false;
    // +L makes dcmdump print long values in full. Without it a long value is shortened, and a
    // change near its end would not show in a comparison.
    const QByteArray out = dicomtest::runTool(QStringLiteral("dcmdump"), {QStringLiteral("-q"), QStringLiteral("+L"), path}, &ok);
    QMap<QString, QString> lines;
    if (!ok)
        return lines;
    // Takes a tag, printed in lower-case hex, and the two characters after it. Item and delimiter
    // lines match as well, having "na" in place of a VR; headings and blank lines do not match and
    // are passed over.
    static const QRegularExpression element(QStringLiteral(R"(^\s*(\([0-9a-f]{4},[0-9a-f]{4}\)) (\S\S) )"));
    // The path of the line being read: sequence tags and item indexes in turn. Beside it, items
    // holds for each open sequence the index its next item will get. After "(0040,9096) SQ" they
    // are {"(0040,9096)"} and {0}; the first item makes them {"(0040,9096)", "[0]"} and {1}, so an
    // element there gets the key "(0040,9096)[0](0040,9225)".
    QStringList within;
    QList<int> items;
    for (const QString& line : QString::fromLatin1(out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = element.match(line);
        if (!match.hasMatch())
            continue;
        const QString tag = match.captured(1);
        const QString vr = match.captured(2);
        if (tag == QLatin1String("(fffe,e000)")) {
            within << QStringLiteral("[%1]").arg(items.last()++);
        } else if (tag == QLatin1String("(fffe,e00d)")) {
            // Takes off the item's index. dcmdump prints an end line for items and sequences of
            // explicit length too, so what was pushed is taken off again whatever the length
            // encoding.
            within.removeLast();
        } else if (tag == QLatin1String("(fffe,e0dd)")) {
            // Takes off the sequence's tag together with its item counter, so an enclosing
            // sequence goes on counting its own items where it left off.
            within.removeLast();
            items.removeLast();
        } else if (vr == QLatin1String("SQ")) {
            lines.insert(within.join(QString()) + tag, tag + QStringLiteral(" SQ"));
            within << tag;
            items << 0;
        } else {
            lines.insert(within.join(QString()) + tag, line.trimmed());
        }
    }
    return lines;
}

// The value of an element line, without brackets.
QString lineValue(const QString& line)
{
    static const QRegularExpression value(QStringLiteral(R"(^\S+ \S\S \[?(.*?)\]?\s+#)"));
    return value.match(line).captured(1);
}

using Change = std::function<void(SMDDICOMFileModules&)>;

} // namespace

// Lets a std::function travel through a QVariant, which QTest::addColumn and QFETCH need for the
// "change" column. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Change)

class TestDicomSeries : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and runs none of them if it fails, so an absent
    // fixture folder shows as one failure here and not as many later ones.
    void initTestCase() { QVERIFY(!dicomtest::fixtureDir().isEmpty()); }

    void readThreeAndWriteOne();
    void transferSyntaxOfSave();
    void seriesCounts();
    void sharedInstanceNumber_data();
    void sharedInstanceNumber();
    void sources();
    void memoryAndStreams();
    void multiFrame();
    void createPixelData();
    void validators_data();
    void validators();
    void probeRoundTrip();
    void writeBackKeepsValues();
    void computedValuesWhole_data();
    void computedValuesWhole();
    void instanceWriter_data();
    void instanceWriter();
    void sopCommonValues();
};

// Reads three CT files as one series, changes the patient's name in the records and writes the
// instance numbered 7. The output must have the new name but the UID, number and samples of the
// input, and the input file itself must be left as it was.
void TestDicomSeries::readThreeAndWriteOne()
{
    const std::vector<std::string> paths{fixture("ct_series_3.dcm"), fixture("ct_series_7.dcm"), fixture("ct_series_9.dcm")};
    const QString input = QString::fromStdString(paths[1]);
    // Taken before the series is read, so that the comparison further down covers the reading as
    // well as the writing.
    const QByteArray inputHash = fileHash(input);
    SMDDICOMSeriesModules series;
    // Started at -1 so that the zeros expected for failed and skipped must have been stored by the
    // call.
    Sint32 read = -1, failed = -1, skipped = -1;
    QList<Uint32> progress;
    QCOMPARE(KpDICOMWrapper::readDICOMSeries(paths, &series, &read, &failed, &skipped, &recordProgress, &progress), 0);
    QCOMPARE(read, 3);
    QCOMPARE(failed, 0);
    QCOMPARE(skipped, 0);
    // One report after each file, as a whole percentage rounded down: 100/3 gives 33, 200/3 gives
    // 66, 300/3 gives 100.
    QCOMPARE(progress, QList<Uint32>({33, 66, 100}));
    QCOMPARE(series.ImageKind, Sint32(eImageKindCT));
    QCOMPARE(series.Instances.size(), size_t(3));
    QVERIFY(series.Instances.count(3) && series.Instances.count(7) && series.Instances.count(9));

    series.Patient.PatientName = "Changed^Name";
    const QString output = tempPath(QStringLiteral("ct_written_7.dcm"));
    QCOMPARE(KpDICOMWrapper::writeDICOMFile(&series, 7, QFile::encodeName(output).constData(), -1), 0);
    QCOMPARE(dumpValue(output, 0x0010, 0x0010), QStringLiteral("Changed^Name"));
    QCOMPARE(dumpValue(output, 0x0008, 0x0018), QStringLiteral("1.2.826.0.1.3680043.9.7433.41.7"));
    QCOMPARE(dumpValue(output, 0x0020, 0x0013), QStringLiteral("7"));
    QVERIFY(pixelWords(output) == pixelWords(input));
    // Keeps the comparison above from passing on two empty vectors, which is what pixelWords gives
    // for files it cannot read.
    QVERIFY(!pixelWords(output).empty());
    QCOMPARE(fileHash(input), inputHash);

    // No instance has the number 5. The call must report that there is no data and must not leave
    // an empty or partial file at the path.
    const QString missing = tempPath(QStringLiteral("ct_written_5.dcm"));
    QCOMPARE(KpDICOMWrapper::writeDICOMFile(&series, 5, QFile::encodeName(missing).constData(), -1), int(eResultNoData));
    QVERIFY(!QFileInfo::exists(missing));
    SMDDICOMSeriesModules empty;
    // The path is null and the series holds no instance 7 either. The bad argument has to be
    // reported, not the eResultNoData that a missing number gives above.
    QCOMPARE(KpDICOMWrapper::writeDICOMFile(&empty, 7, nullptr, -1), int(eResultBadArgument));
}

// Saves an instance in a transfer syntax named by the caller, JPEG lossless process 14 selection
// value 1, and checks both the UID in the file meta information and the decoded samples.
void TestDicomSeries::transferSyntaxOfSave()
{
    SMDDICOMSeriesModules series;
    QCOMPARE(readPathIntoSeries(fixture("ct_series_3.dcm").c_str(), &series), 0);
    const QString output = tempPath(QStringLiteral("ct_lossless.dcm"));
    QCOMPARE(KpDICOMWrapper::writeDICOMFile(&series, 3, QFile::encodeName(output).constData(), eTSJPEGProcess14SV1), 0);
    QCOMPARE(dumpValue(output, 0x0002, 0x0010), QStringLiteral("1.2.840.10008.1.2.4.70"));
    // Lossless: the samples come back as they were.
    KpDICOMFile written;
    QCOMPARE(written.loadFile(QFile::encodeName(output).constData()), 0);
    const void* values = nullptr;
    Uint32 count = 0;
    Sint32 vr = 0;
    QCOMPARE(written.getPixelData(&values, &count, &vr), 0);
    const std::vector<Uint16> original = pixelWords(QString::fromStdString(fixture("ct_series_3.dcm")));
    // The count is in 16-bit samples, not bytes. It has to be checked before the comparison below,
    // because std::equal takes its length from the first range alone and would read past a shorter
    // second one.
    QCOMPARE(size_t(count), original.size());
    QVERIFY(std::equal(original.begin(), original.end(), static_cast<const Uint16*>(values)));
}

// Covers how the reader sorts files into read, failed and skipped, and which inputs end the whole
// call with an error and not just a count.
void TestDicomSeries::seriesCounts()
{
    // Created before the read because the message about the second file numbered 3 is logged while
    // reading.
    CLogCapture log({QStringLiteral("DICOMWrapper")});
    SMDDICOMSeriesModules series;
    Sint32 read = 0, failed = 0, skipped = 0;
    // The first file sets the series. Numbers 3 and 9 and the second file numbered 3 are read, the
    // file of another series is skipped and the one that is not DICOM fails: 3 + 1 + 1 = 5, the
    // size of the list.
    const std::vector<std::string> mixed{fixture("ct_series_3.dcm"), fixture("ct_series_other.dcm"),
                                         fixture("not_dicom.dcm"), fixture("ct_series_3b.dcm"), fixture("ct_series_9.dcm")};
    QCOMPARE(KpDICOMWrapper::readDICOMSeries(mixed, &series, &read, &failed, &skipped, nullptr, nullptr), 0);
    QCOMPARE(read, 3);
    QCOMPARE(failed, 1);
    QCOMPARE(skipped, 1); // another series
    QCOMPARE(read + failed + skipped, Sint32(mixed.size()));
    // A second file keyed 3 is kept beside the first, and named.
    QVERIFY(log.lines().join(QLatin1Char('\n')).contains(
        QStringLiteral("The file %1 has the Instance Number of a file already read; both are kept.")
            .arg(QString::fromStdString(fixture("ct_series_3b.dcm")))));
    // The records are kept in a container that allows equal keys, so a number may stand for more
    // than one file and code that looks one up must expect that.
    QCOMPARE(series.Instances.count(3), size_t(2));

    SMDDICOMSeriesModules failing;
    QList<Uint32> progress;
    read = failed = skipped = -7;
    // The same unreadable file as above, but now first in the list. There it was only counted;
    // here the whole call fails, although a good file follows. No progress is reported, and the
    // caller's read count keeps the -7 set before the call.
    QCOMPARE(KpDICOMWrapper::readDICOMSeries(std::vector<std::string>{fixture("not_dicom.dcm"), fixture("ct_series_3.dcm")},
                                             &failing, &read, &failed, &skipped, &recordProgress, &progress),
             int(eResultToolkitFailure));
    QVERIFY(progress.isEmpty());
    QCOMPARE(read, -7);

    SMDDICOMSeriesModules secondary;
    // The series reader refuses this secondary capture file. The validators test reads the same
    // fixture with readDICOMFile, which accepts it.
    QCOMPARE(KpDICOMWrapper::readDICOMSeries(std::vector<std::string>{fixture("sc_img2dcm.dcm")}, &secondary, &read,
                                             &failed, &skipped, nullptr, nullptr), int(eResultUnsupportedSyntax));
    QCOMPARE(KpDICOMWrapper::readDICOMSeries(std::vector<std::string>{}, &secondary, &read, &failed, &skipped, nullptr,
                                             nullptr), int(eResultBadArgument));
}

void TestDicomSeries::sharedInstanceNumber_data()
{
    // Files made here: "a" and "b" share the Instance Number 5 (written "5" and "05"),
    // "c" is a copy of "b" under another name; "9" has a number of its own.
    QTest::addColumn<QStringList>("order");
    // Four reading orders of the same files. The test expects one and the same result from each,
    // so the order in the records cannot depend on the order of the paths.
    QTest::newRow("a b c 9") << QStringList{"a", "b", "c", "9"};
    QTest::newRow("9 c b a") << QStringList{"9", "c", "b", "a"};
    QTest::newRow("b 9 a c") << QStringList{"b", "9", "a", "c"};
    QTest::newRow("c a 9 b") << QStringList{"c", "a", "9", "b"};
}

// Checks how files with the same Instance Number are ordered, logged and addressed. The files are
// made from one fixture with dcmodify when the first row runs and are used again by the later
// rows.
void TestDicomSeries::sharedInstanceNumber()
{
    QFETCH(QStringList, order);
    const QString folder = tempPath(QStringLiteral("shared_number"));
    QMap<QString, QString> files;
    for (const char* name : {"a", "b", "c", "9"})
        files.insert(QLatin1String(name), folder + QStringLiteral("/same_%1.dcm").arg(name));
    // The copy "c" is made last, so its presence means the other three are already there. Without
    // this check a later row would fail, as QFile::copy does not overwrite an existing file.
    if (!QFileInfo::exists(files.value("c"))) {
        QVERIFY(QDir().mkpath(folder));
        const QString source = QString::fromStdString(fixture("ct_series_7.dcm"));
        const QString uid = QStringLiteral("(0008,0018)=1.2.826.0.1.3680043.9.7433.41.");
        // The UIDs run against the file names: "a" ends in 52 and "b" in 51. An order by name
        // alone would put "a" first, so the expected order shows that the UID counts before the
        // path.
        const QList<QStringList> made{{"a", "(0020,0013)=5", uid + "52"}, {"b", "(0020,0013)=05", uid + "51"},
                                      {"9", "(0020,0013)=9", uid + "9"}};
        for (const QStringList& file : made) {
            QVERIFY(QFile::copy(source, files.value(file[0])));
            bool ok = false;
            // -nb keeps dcmodify from leaving backup files in the folder; -m changes an element,
            // or adds it if it is absent.
            dicomtest::runTool(QStringLiteral("dcmodify"), {"-q", "-nb", "-m", file[1], "-m", file[2], files.value(file[0])}, &ok);
            QVERIFY(ok);
        }
        // Copied after "b" has been modified, so the two agree in number and UID and differ in
        // path alone. That leaves the path to decide their order.
        QVERIFY(QFile::copy(files.value("b"), files.value("c")));
    }
    std::vector<std::string> paths;
    for (const QString& name : order)
        paths.push_back(QFile::encodeName(files.value(name)).toStdString());

    CLogCapture log({QStringLiteral("DICOMWrapper")});
    SMDDICOMSeriesModules series;
    Sint32 read = 0, failed = 0, skipped = 0;
    QCOMPARE(KpDICOMWrapper::readDICOMSeries(paths, &series, &read, &failed, &skipped, nullptr, nullptr), 0);
    QCOMPARE(read, 4);
    QCOMPARE(failed + skipped, 0);
    // Every file is kept: by number, then by SOP Instance UID, then by path, whatever the order of reading.
    QStringList kept;
    // Describes a record by its key, the last component of its UID and its file name, for example
    // "5 51 same_b.dcm". The key is a number, so the "05" written in "b" and "c" appears as 5.
    for (auto& [key, modules] : series.Instances)
        kept << QStringLiteral("%1 %2 %3").arg(key).arg(QString::fromStdString(modules.SOPCommon.SOPInstanceUID).section('.', -1),
                                                     QFileInfo(QString::fromStdString(modules.DICOMFile.getPath())).fileName());
    QCOMPARE(kept, (QStringList{"5 51 same_b.dcm", "5 51 same_c.dcm", "5 52 same_a.dcm", "9 9 same_9.dcm"}));
    // Every file after the first of its number is named in the log.
    QCOMPARE(log.lines().filter(QStringLiteral("has the Instance Number of a file already read; both are kept.")).size(), 2);

    // The number addresses the first of its files.
    const QString output = tempPath(QStringLiteral("shared_written.dcm"));
    // The number 5 stands for three records; the one written must be the first in the order
    // checked above, whose UID ends in 51, and not the first one read.
    QCOMPARE(KpDICOMWrapper::writeDICOMFile(&series, 5, QFile::encodeName(output).constData(), -1), 0);
    QCOMPARE(dumpValue(output, 0x0008, 0x0018), QStringLiteral("1.2.826.0.1.3680043.9.7433.41.51"));
}

// Reads through the tagged source type, a pointer with a number for what it points at: 1 goes with
// a path and 2 with an SDICOMBuffer. Also checks the results for an unknown kind, for null or
// empty input and for streams.
void TestDicomSeries::sources()
{
    QFile file(QString::fromStdString(fixture("ct_series_9.dcm")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    SDICOMBuffer buffer;
    // The buffer points into the bytes of the QByteArray and does not own them, so that array has
    // to outlive the reads that use the buffer.
    buffer.bytes = reinterpret_cast<const Uint8*>(bytes.constData());
    buffer.length = Uint32(bytes.size());
    const std::string path = fixture("ct_series_3.dcm");
    std::vector<SDICOMSource> sources{{path.c_str(), 1}, {&buffer, 2}};
    SMDDICOMSeriesModules series;
    Sint32 read = 0, failed = 0, skipped = 0;
    QCOMPARE(KpDICOMWrapper::readDICOMSeries(sources, &series, &read, &failed, &skipped, nullptr, nullptr), 0);
    QCOMPARE(read, 2);
    QVERIFY(series.Instances.count(9));

    // Kind 3 is neither a path nor a buffer. It is reported as a toolkit failure, while a null
    // pointer or an empty buffer of a known kind is a bad argument.
    QCOMPARE(KpDICOMWrapper::readDICOMSource(SDICOMSource{path.c_str(), 3}, &series), int(eResultToolkitFailure));
    QCOMPARE(KpDICOMWrapper::readDICOMSource(SDICOMSource{nullptr, 1}, &series), int(eResultBadArgument));
    // Has a valid byte pointer but its length is left at the default, so the pointer alone must
    // not be enough for the buffer to be accepted.
    SDICOMBuffer empty;
    empty.bytes = buffer.bytes;
    QCOMPARE(KpDICOMWrapper::readDICOMSource(SDICOMSource{&empty, 2}, &series), int(eResultBadArgument));

    const QString emptyPath = tempPath(QStringLiteral("empty.bin"));
    // Opening for writing creates the file with no content, and the temporary QFile closes it at
    // the end of the statement, before fopen opens it.
    QFile(emptyPath).open(QIODevice::WriteOnly);
    FILE* stream = std::fopen(QFile::encodeName(emptyPath).constData(), "rb");
    QVERIFY(stream);
    KpDICOMFile fromStream;
    QCOMPARE(fromStream.loadFileHandle(stream), int(eResultToolkitFailure));
    // The caller closes the stream, even after a failed load; loadFileHandle must leave it open,
    // or this would close it twice.
    std::fclose(stream);
    QCOMPARE(fromStream.loadFileHandle(nullptr), int(eResultBadArgument));
}

// Saves one file to a memory block and to a C stream and loads it back from both. The length of
// the memory block serves as the expected size of the file written through the stream.
void TestDicomSeries::memoryAndStreams()
{
    KpDICOMFile file;
    QCOMPARE(file.loadFile(fixture("ct_series_7.dcm").c_str()), 0);
    Uint8* block = nullptr;
    Uint32 length = 0;
    QCOMPARE(file.saveToBuffer(&block, &length, -1), 0);
    // The block belongs to the caller and is released with delete[]. Ownership is taken ahead of
    // the next check because a failing QVERIFY returns from the function at once.
    std::unique_ptr<Uint8[]> owned(block);
    QVERIFY(block && length > 1000);

    KpDICOMFile fromMemory;
    QCOMPARE(fromMemory.loadBuffer(block, length), 0);
    std::string uid;
    QCOMPARE(fromMemory.getString(STagDescriptor{0x0008, 0x0018, eVRUI}, &uid), 0);
    QCOMPARE(uid, std::string("1.2.826.0.1.3680043.9.7433.41.7"));

    // A stream over a longer earlier content keeps exactly the encoded bytes.
    const QString path = tempPath(QStringLiteral("stream.dcm"));
    {
        QFile longer(path);
        QVERIFY(longer.open(QIODevice::WriteOnly));
        // 5000 bytes more than the encoded file needs. Opening with "r+b" keeps this content, so
        // unless the save also cuts the file to length, the size check below would find length +
        // 5000 with a tail of "x".
        longer.write(QByteArray(int(length) + 5000, 'x'));
    }
    FILE* stream = std::fopen(QFile::encodeName(path).constData(), "r+b");
    QVERIFY(stream);
    QCOMPARE(file.saveToFileHandle(stream, -1), 0);
    // The close writes out what the C library still buffers, so the size on disk and the dump can
    // only be checked after it.
    std::fclose(stream);
    QCOMPARE(QFileInfo(path).size(), qint64(length));
    QVERIFY(dcmdumpReads(path));
    QCOMPARE(dumpValue(path, 0x0008, 0x0018), QStringLiteral("1.2.826.0.1.3680043.9.7433.41.7"));

    stream = std::fopen(QFile::encodeName(path).constData(), "rb");
    KpDICOMFile fromStream;
    QCOMPARE(fromStream.loadFileHandle(stream), 0);
    std::fclose(stream);
    QCOMPARE(file.saveToFileHandle(nullptr, -1), int(eResultBadArgument));
    KpDICOMFile none;
    // A KpDICOMFile into which nothing was loaded or put has no data to encode. That is reported
    // as missing data, not as a bad argument.
    QCOMPARE(none.saveToBuffer(&block, &length, -1), int(eResultNoData));
}

// Loads a range of frames from a multi-frame file, given by a first frame counted from 0 and a
// number of frames, and reads single frames back from that range.
void TestDicomSeries::multiFrame()
{
    CLogCapture log({QStringLiteral("DICOMWrapper"), QStringLiteral("common")});
    const std::string path = fixture("multi12.dcm");
    KpDICOMFile file;
    // A range must hold more than one frame. The same request made through readMultiFrameImage at
    // the end of this test gives eResultBadArgument instead.
    QCOMPARE(file.createMultiFrameImage(path.c_str(), 0, 1), int(eResultToolkitFailure));
    QVERIFY2(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("nCount > 1")), qPrintable(log.lines().join('\n')));
    QCOMPARE(file.createMultiFrameImage(fixture("nopixel.dcm").c_str(), 0, 2), int(eResultNoData));

    // Frames 1 and 2 only.
    QCOMPARE(file.createMultiFrameImage(path.c_str(), 1, 2), 0);
    SMultiFramePixelInfo info;
    Sint32 count = 0;
    // With a null buffer of size 0 the call acts as a query: it fills in the count and the frame
    // information and copies nothing. The count covers the loaded range: 2 * 24 * 32 = 1536
    // samples.
    QCOMPARE(file.getMultiFramePixelData(nullptr, 0, &count, &info, 0), 0);
    QCOMPARE(info.nFrames, 2);
    QCOMPARE(info.nRows, 24);
    QCOMPARE(info.nColumns, 32);
    QCOMPARE(count, Sint32(2 * 24 * 32));
    std::vector<Uint16> frame(24 * 32);
    // The buffer size is in bytes, so 768 samples give 1536. The last argument counts within the
    // loaded range and not within the file: the range starts at frame 1, so index 1 is the file's
    // frame 2, whose samples start at 2 * 768 = 1536.
    QCOMPARE(file.getMultiFramePixelData(frame.data(), Uint32(frame.size() * 2), &count, &info, 1), 0);
    // The file's third frame, as stored.
    const std::vector<Uint16> all = pixelWords(QString::fromStdString(path));
    QVERIFY(std::equal(frame.begin(), frame.end(), all.begin() + 2 * 24 * 32));
    std::vector<Uint16> untouched(24 * 32, 0xABCD);
    // Two frames are loaded, so index 2 is one past the end. The next call has a valid index but
    // only 100 bytes for a frame of 1536. Both must be refused before anything is copied, which
    // the fill value 0xABCD shows.
    QCOMPARE(file.getMultiFramePixelData(untouched.data(), Uint32(untouched.size() * 2), &count, &info, 2), int(eResultBadArgument));
    QCOMPARE(file.getMultiFramePixelData(untouched.data(), 100, &count, &info, 0), int(eResultBadArgument));
    QCOMPARE(untouched[0], Uint16(0xABCD));

    SMDDICOMSeriesModules series;
    QCOMPARE(KpDICOMWrapper::readMultiFrameImage(path.c_str(), &series, 0, 1), int(eResultBadArgument));
    QCOMPARE(KpDICOMWrapper::readMultiFrameImage(path.c_str(), &series, 0, 3), 0);
    // The three frames make up a single instance record, not one record per frame.
    QCOMPARE(series.Instances.size(), size_t(1));
}

// Adds pixel data to a new file and fills it through the pointer handed back, then checks that a
// loaded file refuses the same call.
void TestDicomSeries::createPixelData()
{
    KpDICOMFile fresh;
    Uint8* bytes = nullptr;
    QCOMPARE(fresh.createPixelData(&bytes, 16), 0);
    QVERIFY(bytes);
    // Written after the element was created and without a further call to store it. That the value
    // turns up in the saved file shows that the pointer leads into the file's own data; the zeros
    // after it show that the block starts out cleared.
    bytes[0] = 0x7F;
    const QString path = tempPath(QStringLiteral("created.dcm"));
    fresh.putString(STagDescriptor{0x0008, 0x0060, eVRCS}, "OT");
    QCOMPARE(fresh.saveFile(QFile::encodeName(path).constData()), 0);
    QVERIFY(dumpValue(path, 0x7FE0, 0x0010).startsWith(QStringLiteral("7f\\00\\00")));
    const auto dump = dicomtest::dumpFile(path);
    QCOMPARE(dump->elements.value(dicomtest::dumpKey(0x7FE0, 0x0010))->vr, QStringLiteral("OB"));

    KpDICOMFile loaded;
    QCOMPARE(loaded.loadFile(fixture("mono12.dcm").c_str()), 0);
    QCOMPARE(loaded.createPixelData(&bytes, 16), int(eResultToolkitFailure));
}

// With "asSeries" the input goes through readDICOMSeries, otherwise through readDICOMFile; the SC
// row needs the latter because the series reader refuses that fixture. "clean" marks an input in
// which dciodvfy must find no error at all.
void TestDicomSeries::validators_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("asSeries");
    QTest::addColumn<bool>("clean");
    QTest::newRow("complete enhanced CT") << "enhanced_ct3_complete.dcm" << true << true;
    QTest::newRow("enhanced CT with frame content") << "enhanced_ct3_content.dcm" << true << false;
    QTest::newRow("CR") << "study.dcm" << true << false;
    QTest::newRow("SC") << "sc_img2dcm.dcm" << false << false;
}

void TestDicomSeries::validators()
{
    // This variable hides the helper of the same name, hence the qualified dicomtest::fixture
    // below.
    QFETCH(QString, fixture);
    QFETCH(bool, asSeries);
    QFETCH(bool, clean);
    const QString input = dicomtest::fixture(fixture);
    SMDDICOMSeriesModules series;
    if (asSeries) {
        Sint32 read = 0, failed = 0, skipped = 0;
        QCOMPARE(KpDICOMWrapper::readDICOMSeries(std::vector<std::string>{input.toStdString()}, &series, &read, &failed,
                                                 &skipped, nullptr, nullptr), 0);
    } else {
        QCOMPARE(readDICOMFile(QFile::encodeName(input).constData(), &series), 0);
    }
    QCOMPARE(series.Instances.size(), size_t(1));
    series.Patient.PatientName = "Validated^Name";
    const QString output = tempPath(QStringLiteral("validated.dcm"));
    // The key is taken from the one record there is, because the fixtures differ in Instance
    // Number.
    QCOMPARE(KpDICOMWrapper::writeDICOMFile(&series, series.Instances.begin()->first, QFile::encodeName(output).constData(), -1), 0);
    QVERIFY(dcmdumpReads(output));
    QCOMPARE(dumpValue(output, 0x0010, 0x0010), QStringLiteral("Validated^Name"));
    // The input may have errors of its own, so the output is judged by the messages it adds. If
    // the input gives A and the output A and B, only B is reported. For a clean input this means
    // that the output must have no errors either.
    const QStringList had = verifierErrors(input);
    if (clean)
        QVERIFY2(had.isEmpty(), qPrintable(had.join(QLatin1Char('\n'))));
    QStringList added;
    for (const QString& error : verifierErrors(output)) {
        if (!had.contains(error))
            added << error;
    }
    QVERIFY2(added.isEmpty(), qPrintable(added.join(QLatin1Char('\n'))));
}

// Does the read, change and write through the separate probe program, whose path comes from the
// environment, and checks both the JSON it prints and the file it writes.
void TestDicomSeries::probeRoundTrip()
{
    const QString output = tempPath(QStringLiteral("probe_written.dcm"));
    bool ok = false;
    const QByteArray json = dicomtest::runTool(
        qEnvironmentVariable("KALVORA_DICOMPROBE"),
        {QStringLiteral("--series"), QString::fromStdString(fixture("ct_series_3.dcm")), QString::fromStdString(fixture("ct_series_7.dcm")),
         QString::fromStdString(fixture("ct_series_9.dcm")), QStringLiteral("--set"), QStringLiteral("Patient.PatientName=Probe^Name"),
         QStringLiteral("--key"), QStringLiteral("7"), QStringLiteral("--out"), output, QStringLiteral("--syntax"),
         QString::number(eTSJPEGProcess14SV1)}, &ok);
    QVERIFY(ok);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    // The default of -9 applies when the field is missing or not a number. The usual default of 0
    // would look like success.
    QCOMPARE(root.value(QStringLiteral("result")).toInt(-9), 0);
    QCOMPARE(root.value(QStringLiteral("read")).toInt(), 3);
    QCOMPARE(root.value(QStringLiteral("writeResult")).toInt(-9), 0);
    QCOMPARE(root.value(QStringLiteral("set")).toArray().at(0).toBool(), true);
    QCOMPARE(dumpValue(output, 0x0010, 0x0010), QStringLiteral("Probe^Name"));
    QCOMPARE(dumpValue(output, 0x0002, 0x0010), QStringLiteral("1.2.840.10008.1.2.4.70"));
}

// A CT written back with only the patient's name changed: every other element
// of the data set, numbers of every VR and those inside sequence items
// included, prints as it did.
void TestDicomSeries::writeBackKeepsValues()
{
    const QString input = dicomtest::fixture(QStringLiteral("ct_precise.dcm"));
    const QString output = tempPath(QStringLiteral("precise_written.dcm"));
    bool ok = false;
    const QByteArray json = dicomtest::runTool(
        qEnvironmentVariable("KALVORA_DICOMPROBE"),
        {QStringLiteral("--series"), input, QStringLiteral("--set"), QStringLiteral("Patient.PatientName=Probe^Name"),
         QStringLiteral("--key"), QStringLiteral("50"), QStringLiteral("--out"), output}, &ok);
    QVERIFY(ok);
    QCOMPARE(QJsonDocument::fromJson(json).object().value(QStringLiteral("writeResult")).toInt(-9), 0);
    QMap<QString, QString> before = dumpLines(input);
    const QMap<QString, QString> after = dumpLines(output);
    // Makes sure the dump of the input worked and holds a value at the top level and one inside a
    // sequence item. With an empty map the loop below would find nothing to compare and the test
    // would pass.
    QVERIFY(before.contains(QStringLiteral("(0018,9309)")) && before.contains(QStringLiteral("(0040,9096)[0](0040,9225)")));
    QCOMPARE(lineValue(after.value(QStringLiteral("(0010,0010)"))), QStringLiteral("Probe^Name"));
    before.remove(QStringLiteral("(0010,0010)"));
    QStringList differences;
    // Goes through the lines of the input. An element lost in the output gives an empty string
    // here, which equals no dumped line, so it is listed as "absent". dcmdump prints the file meta
    // information too, so its elements are compared along with the data set.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (after.value(it.key()) != it.value())
            differences << it.value() + QStringLiteral("\n  now: ") + after.value(it.key(), QStringLiteral("absent"));
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

// Values the program computes, set into the records as the wrapper's exact
// texts, are written whole; the values beside them in the same element,
// module or item stay as read.
void TestDicomSeries::computedValuesWhole_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("element");  // tag path as dumpLines gives it
    QTest::addColumn<int>("position");     // the value changed; the element's others stay
    QTest::addColumn<double>("number");    // what that value must hold: an FD exactly, an FL as a float
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("text");     // a DS: the text it must have
    QTest::addColumn<QStringList>("kept"); // elements that must print as before

    const double ctdi = 12.345678 / 3.0;
    // The lambda runs in the test function, after this function has returned, so the number is
    // captured by value. A reference would point at a variable that no longer exists.
    QTest::newRow("FD") << Change([ctdi](SMDDICOMFileModules& m) { m.CTImage.CTDIvol = toExactString(ctdi); })
                        << "(0018,9345)" << 0 << ctdi << false << QString() << QStringList{"(0018,9309)"};
    const float pitch = 1.0f / 3.0f;
    // The text is made from the float, and the number column holds that float widened to double,
    // so the "single" flag has the test compare after rounding back to float.
    QTest::newRow("FL") << Change([pitch](SMDDICOMFileModules& m) { m.CTImage.TableTopPitchAngle = toExactString(pitch); })
                        << "(300a,0140)" << 0 << double(pitch) << true << QString() << QStringList{"(300a,0144)"};
    // A DS value may have at most 16 characters. 120/7 is 17.142857142857142..., and
    // "17.1428571428571" fills the 16 exactly. The text cannot hold the full double, so it is
    // compared as text and not as a number.
    QTest::newRow("DS of 16 characters")
        << Change([](SMDDICOMFileModules& m) { m.CTImage.KVP = toDecimalString(120.0 / 7.0); })
        << "(0018,0060)" << 0 << 120.0 / 7.0 << false << "17.1428571428571" << QStringList{"(0018,1130)", "(0018,1150)"};
    const double centre = 3.0 / 7.0;
    // Changes the third value of a list. The test compares the values at the other positions with
    // the input, so a writer that rounds the neighbours is found out.
    QTest::newRow("one value of an FD list")
        << Change([centre](SMDDICOMFileModules& m) { m.CTImage.DataCollectionCenterPatient.at(2) = toExactString(centre); })
        << "(0018,9313)" << 2 << centre << false << QString() << QStringList{"(0018,9305)"};
    const double slope = 1.0 / 3.0;
    // Two of the kept elements are in the same item as the changed one. The third is in an item of
    // another sequence, so a write that disturbs nested values elsewhere shows too.
    QTest::newRow("FD in an item of a sequence")
        << Change([slope](SMDDICOMFileModules& m) {
               m.GeneralImage.RealWorldValueMappingSequence.at(0).RealWorldValueSlope = toExactString(slope);
           })
        << "(0040,9096)[0](0040,9225)" << 0 << slope << false << QString()
        << QStringList{"(0040,9096)[0](0040,9224)", "(0040,9096)[0](0040,9212)", "(0018,9360)[0](0018,0060)"};
}

// Applies one row's change to the record of ct_precise.dcm, writes the instance and compares the
// dumps of input and output: the changed value against the row, its neighbours and the kept
// elements against the input.
void TestDicomSeries::computedValuesWhole()
{
    QFETCH(Change, change);
    QFETCH(QString, element);
    QFETCH(int, position);
    QFETCH(double, number);
    QFETCH(bool, single);
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    const QString input = dicomtest::fixture(QStringLiteral("ct_precise.dcm"));
    SMDDICOMSeriesModules series;
    QCOMPARE(readPathIntoSeries(QFile::encodeName(input).constData(), &series), 0);
    // Must come before the next line, which dereferences the result of find without looking at it.
    QCOMPARE(series.Instances.count(50), size_t(1));
    change(series.Instances.find(50)->second);
    const QString output = tempPath(QStringLiteral("computed.dcm"));
    QCOMPARE(KpDICOMWrapper::writeDICOMFile(&series, 50, QFile::encodeName(output).constData(), -1), 0);
    const QMap<QString, QString> before = dumpLines(input);
    const QMap<QString, QString> after = dumpLines(output);
    const QStringList was = lineValue(before.value(element)).split(QLatin1Char('\\'));
    const QStringList now = lineValue(after.value(element)).split(QLatin1Char('\\'));
    // Both lists have to be equally long, as the loop below uses one index for the two of them.
    QCOMPARE(now.size(), was.size());
    QVERIFY(position < now.size());
    // dcmdump prints as many digits as the VR holds.
    const double written = now.at(position).toDouble();
    // For an FL the printed digits are parsed as a double and rounded to float, which gives back
    // the stored value. An FD has to match to the last bit, and a DS has to match as text.
    if (single)
        QVERIFY2(float(written) == float(number), qPrintable(now.at(position)));
    else if (text.isEmpty())
        QVERIFY2(written == number, qPrintable(now.at(position)));
    else
        QCOMPARE(now.at(position), text);
    for (int i = 0; i < now.size(); ++i)
        if (i != position)
            QCOMPARE(now.at(i), was.at(i));
    for (const QString& key : kept)
        QCOMPARE(after.value(key), before.value(key));
}

void TestDicomSeries::instanceWriter_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("framesInDataSet");
    QTest::addColumn<QString>("recordFrames");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // (0020,0032) image plane, (0018,1004) CR image, (0018,0060) CT image, (5200,9229) shared
    // groups, (5200,9230) per-frame groups, (0028,0009) multi-frame, (0018,1012) SC image.
    const QStringList all{"00200032", "00181004", "00180060", "52009229", "52009230", "00280009", "00181012"};
    // Gives the keys of the full list that are not in "present", so that a row also fails when a
    // module is written that its kind should not have. For CR that leaves five of the seven.
    auto others = [all](const QStringList& present) {
        QStringList rest;
        for (const QString& key : all)
            if (!present.contains(key))
                rest << key;
        return rest;
    };
    QTest::newRow("CR") << 0 << "" << "" << QStringList{"00200032", "00181004"} << others({"00200032", "00181004"});
    QTest::newRow("CT without frames") << 1 << "" << "" << QStringList{"00200032", "00180060"} << others({"00200032", "00180060"});
    QTest::newRow("CT of one frame") << 1 << "1" << "" << QStringList{"00200032", "00180060"} << others({"00200032", "00180060"});
    QTest::newRow("enhanced CT of five frames") << 2 << "5" << "" << QStringList{"52009229"} << others({"52009229"});
    // The frame count in the record decides on the per-frame groups: the row above has 5 frames in
    // the data set but none in the record, and expects no groups. Here " 7a" must be taken as a
    // count in spite of the blank and the letter, while "abc" in the row below must not.
    QTest::newRow("enhanced CT with groups") << 2 << "5" << " 7a" << QStringList{"52009229", "52009230"}
                                             << others({"52009229", "52009230"});
    QTest::newRow("CT with letters for frames") << 1 << "" << "abc" << QStringList{"00200032"} << QStringList{"52009230"};
    QTest::newRow("SC") << 3 << "" << "" << QStringList{"00280009", "00181012"} << others({"00280009", "00181012"});
    QTest::newRow("other kind") << 4 << "" << "" << QStringList{} << all;
}

// Fills something into the records of all the modules looked for and writes them with the row's
// kind. An element absent from the output was therefore left out because of the kind or the frame
// count, not for want of a value.
void TestDicomSeries::instanceWriter()
{
    QFETCH(int, kind);
    QFETCH(QString, framesInDataSet);
    QFETCH(QString, recordFrames);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    SMDDICOMFileModules modules;
    modules.ImagePlane.ImagePositionPatient = "0\\0\\0";
    modules.CRImage.PlateID = "PT1";
    modules.CTImage.KVP = "120";
    modules.MultiFrame.FrameIncrementPointer = {0x10630018u};
    modules.SCImage.DateOfSecondaryCapture = "20240115";
    modules.SharedPixelMeasures.SliceThickness = "1";
    modules.MultiFrameFunctionalGroups.NumberOfFrames = recordFrames.toStdString();
    auto perFrame = std::make_shared<SSQEnhancedCTPerFrameFunctionalGroups>();
    perFrame->PlanePositionSequence.resize(1);
    // This position is inside a sequence item. The lookup below sees only the top level of the
    // dump, so it does not count as the (0020,0032) that the enhanced rows expect to be absent.
    perFrame->PlanePositionSequence[0].ImagePositionPatient = "1\\1\\1";
    modules.MultiFrameFunctionalGroups.PerFrameFunctionalGroupsSequence.push_back(perFrame);
    // The target is the record's own file, passed by pointer beside the record that contains it.
    // What is put into it before the call, such as the number of frames, is there for the writer
    // to read.
    KpDICOMFile& file = modules.DICOMFile;
    file.putString(STagDescriptor{0x0008, 0x0060, eVRCS}, "OT");
    if (!framesInDataSet.isEmpty())
        file.putString(STagDescriptor{0x0028, 0x0008, eVRIS}, framesInDataSet.toStdString());
    QCOMPARE(writeDICOMFileModules(modules, &file, kind), 0);
    const QString path = tempPath(QStringLiteral("instance.dcm"));
    QCOMPARE(file.saveFile(QFile::encodeName(path).constData()), 0);
    const auto dump = dicomtest::dumpFile(path);
    QVERIFY(dump);
    auto has = [&](const QString& key) { return dump->elements.contains(key.toUInt(nullptr, 16)); };
    for (const QString& key : present)
        QVERIFY2(has(key), qPrintable(key));
    for (const QString& key : absent)
        QVERIFY2(!has(key), qPrintable(key));
}

// Writes SOP Common values with their nested sequences, and one value of the file meta
// information, from records filled by hand. Covers different VRs, repeated items, a text that is
// not a number, and a signature without its bytes.
void TestDicomSeries::sopCommonValues()
{
    SMDDICOMFileModules modules;
    modules.SOPCommon.SpecificCharacterSet = "ISO_IR 100";
    modules.SOPCommon.SOPInstanceUID = "1.2.3.4";
    modules.SOPCommon.InstanceCoercionDateTime = "20240115101530";
    modules.SOPCommon.QueryRetrieveView = "CLASSIC";
    modules.SOPCommon.ConversionSourceAttributesSequence.resize(2);
    modules.SOPCommon.ConversionSourceAttributesSequence[0].ReferencedSOPInstanceUID = "1.1";
    modules.SOPCommon.ConversionSourceAttributesSequence[1].ReferencedSOPInstanceUID = "1.2";
    modules.SOPCommon.MACParametersSequence.resize(2);
    modules.SOPCommon.MACParametersSequence[0].MACIDNumber = "12";
    // A tag is held with the element in the upper half and the group in the lower: 0x00200010 is
    // written as (0010,0020), as the dump shows below.
    modules.SOPCommon.MACParametersSequence[0].DataElementsSigned = {0x00100010u, 0x00200010u};
    // Not a number, although the element takes one. The item must still be written, with the value
    // "0" as checked below.
    modules.SOPCommon.MACParametersSequence[1].MACIDNumber = "letters";
    modules.SOPCommon.DigitalSignaturesSequence.resize(1);
    modules.SOPCommon.DigitalSignaturesSequence[0].DigitalSignatureUID = "1.5";
    modules.FileMetaInformation.SendingApplicationEntityTitle = "SENDER";
    KpDICOMFile& file = modules.DICOMFile;
    file.putString(STagDescriptor{0x0008, 0x0060, eVRCS}, "OT");
    QCOMPARE(writeDICOMFileModules(modules, &file, -1), 0);
    const QString path = tempPath(QStringLiteral("sopcommon.dcm"));
    QCOMPARE(file.saveFile(QFile::encodeName(path).constData()), 0);
    const auto dump = dicomtest::dumpFile(path);
    QVERIFY(dump);
    // Puts the VR in front of the value, so each comparison below covers both. A missing element
    // gives "absent" and not a null dereference.
    auto value = [&](quint32 key) {
        const auto found = dump->elements.value(key);
        return found ? found->vr + QLatin1Char(' ') + found->value : QStringLiteral("absent");
    };
    QCOMPARE(value(0x00080005), QStringLiteral("CS ISO_IR 100"));
    QCOMPARE(value(0x00080018), QStringLiteral("UI 1.2.3.4"));
    QCOMPARE(value(0x00080015), QStringLiteral("DT 20240115101530"));
    QCOMPARE(value(0x00080053), QStringLiteral("CS CLASSIC"));
    QCOMPARE(value(0x00020017), QStringLiteral("AE SENDER"));
    QCOMPARE(dump->elements.value(0x00209172)->items.size(), size_t(2));
    const auto mac = dump->elements.value(0x4FFE0001);
    // Tests the pointer before the size, and both before the items are indexed; a missing sequence
    // or a lost item then fails here and does not crash the lines below.
    QVERIFY(mac && mac->items.size() == 2);
    QCOMPARE(mac->items[0]->elements.value(0x04000005)->value, QStringLiteral("12"));
    QCOMPARE(mac->items[0]->elements.value(0x04000020)->value, QStringLiteral("(0010,0010)\\(0010,0020)"));
    QCOMPARE(mac->items[1]->elements.value(0x04000005)->value, QStringLiteral("0"));
    const auto signatures = dump->elements.value(0xFFFAFFFA);
    QVERIFY(signatures && signatures->items.size() == 1);
    QVERIFY(!signatures->items[0]->elements.contains(0x04000120)); // no empty Signature element
}

// The test class with its Q_OBJECT macro is declared in this source file and not in a header, so
// the output of moc has to be included after it; without that the class's meta-object code would
// be undefined when linking.
KALVORA_TEST_GUILESS_MAIN(TestDicomSeries)
#include "test_dicomseries.moc"
