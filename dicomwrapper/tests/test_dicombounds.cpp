// Bounds on outside DICOM data: files with sequences nested too deep are
// refused before the toolkit reads them, and images that would decode to more
// than the bound are refused before any decoder allocates. Files that claim
// gigabytes are only opened by the probe in a child process under a limit on
// its virtual memory.
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "kpdicombounds.h"
#include "kpdicomfile.h"
#include "logcapture.h"

#include <dcmtk/dcmdata/dcfilefo.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <utility>

using namespace NSDICOMWRAPPER;

namespace {

const STagDescriptor kPatientName{0x0010, 0x0010, -1};
const QString kTooDeep = QStringLiteral("sequences are nested deeper than 256 levels");
// What a child may map: far below what the claimed images need.
const char* const kVirtualMemoryKiB = "4000000";
// What a refusal may add to the probe's own peak: no decoder allocated.
constexpr qint64 kRefusalKiB = 32 * 1024;

QString probe()
{
    return ktest::environment().installFile(ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/kpdicomprobe"),
                                            QStringLiteral("tool"));
}

struct SRun
{
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QJsonObject output;
    QStringList log;
};

// The probe under the memory limit, its wrapper log written beside it.
SRun runProbe(const QStringList& arguments)
{
    SRun run;
    const QString folder = ktest::environment().runtimeFolder(QStringLiteral("tool"));
    QFile ini(folder + QStringLiteral("/Logsink.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return run;
    ini.write("[Logsink]\ncomponent=DICOMWrapper\nlevel=debug\ntarget=file\nfile=Logsink.log\n");
    ini.close();
    QFile::remove(folder + QStringLiteral("/Logsink.log"));
    QProcess process;
    QProcessEnvironment environment = ktest::environment().processEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"),
                                                      QStringLiteral("ulimit -v %1 && exec \"$@\"").arg(QLatin1String(kVirtualMemoryKiB)),
                                                      QStringLiteral("bash"), probe()}
                                              + arguments);
    run.finished = process.waitForFinished(60000);
    // bash reports a child killed by a signal as 128 + the signal.
    run.crashed = process.exitStatus() == QProcess::CrashExit || process.exitCode() > 128;
    run.exitCode = process.exitCode();
    run.output = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QFile log(folder + QStringLiteral("/Logsink.log"));
    if (log.open(QIODevice::ReadOnly))
        run.log = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

} // namespace

class TestDicomBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(!dicomtest::fixtureDir().isEmpty());
        QVERIFY(QFile::exists(probe()));
    }

    void nesting_data();
    void nesting();
    void unfollowableStructure();
    void nestedFileInProbe_data();
    void nestedFileInProbe();
    void decodedSize_data();
    void decodedSize();
    void pictureMemory_data();
    void pictureMemory();
    void streamGeometry_data();
    void streamGeometry();
    void counts_data();
    void counts();
    void decoderWalls_data();
    void decoderWalls();
    void deflatedInflation();
};

void TestDicomBounds::nesting_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("10000 levels, explicit VR, undefined lengths") << "nested_10000.dcm" << kTooDeep;
    QTest::newRow("10000 levels, implicit VR") << "nested_10000_implicit.dcm" << kTooDeep;
    QTest::newRow("10000 levels, big endian, defined lengths") << "nested_10000_big_defined.dcm" << kTooDeep;
    QTest::newRow("10000 levels, deflated") << "nested_10000_deflated.dcm" << kTooDeep;
    QTest::newRow("10000 levels of UN sequences") << "nested_10000_unknown.dcm" << kTooDeep;
    QTest::newRow("257 levels") << "nested_257.dcm" << kTooDeep;
    QTest::newRow("256 levels") << "nested_256.dcm" << QString();
    QTest::newRow("implicit value that only starts like an item") << "nested_item_like_value.dcm" << QString();
    QTest::newRow("sequences and a pixel sequence") << "mono12_j2k.dcm" << QString();
    QTest::newRow("functional groups") << "enhanced_ct3_complete.dcm" << QString();
    QTest::newRow("deflated") << "mono12_deflated.dcm" << QString();
    QTest::newRow("no meta header, implicit VR") << "mono12_bare.dcm" << QString();
}

void TestDicomBounds::nesting()
{
    QFETCH(QString, file);
    QFETCH(QString, refusal);
    const int code = refusal.isEmpty() ? int(eResultSuccess) : int(eResultToolkitFailure);
    CLogCapture log({QStringLiteral("DICOMWrapper")});
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(file).constData()), code);
    QCOMPARE(log.contains(QStringLiteral("Refused %1: %2").arg(dicomtest::fixture(file), refusal)), !refusal.isEmpty());
    // Nothing of a refused file stays; the same object reads the next one.
    QCOMPARE(dicom.tagExists(kPatientName), refusal.isEmpty());

    std::FILE* stream = std::fopen(dicomtest::fixturePath(file).constData(), "rb");
    QVERIFY(stream);
    log.clear();
    const int fromMemory = dicom.loadFileHandle(stream);
    std::fclose(stream);
    QCOMPARE(fromMemory, code);
    QCOMPARE(log.contains(QStringLiteral("Refused the DICOM buffer: %1").arg(refusal)), !refusal.isEmpty());
    QCOMPARE(dicom.tagExists(kPatientName), refusal.isEmpty());

    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(QStringLiteral("mono12.dcm")).constData()), 0);
    std::string name;
    QCOMPARE(dicom.getString(kPatientName, &name), 0);
    QCOMPARE(QString::fromStdString(name), QStringLiteral("Doe^Jane"));
}

// An item outside any sequence: the structure cannot be followed, and the
// file is refused also when the toolkit's reader is already under way.
void TestDicomBounds::unfollowableStructure()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("stray_item.dcm"));
    QVERIFY(QFile::copy(dicomtest::fixture(QStringLiteral("mono12.dcm")), path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    const qint64 size = file.size();
    QCOMPARE(file.write(QByteArray::fromHex("feff00e000000000")), qint64(8));
    file.close();

    CLogCapture log({QStringLiteral("DICOMWrapper")});
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(QFile::encodeName(path).constData()), int(eResultToolkitFailure));
    const QString refusal = QStringLiteral("Refused %1: the element structure cannot be followed at byte %2");
    QVERIFY2(log.contains(refusal.arg(path).arg(size + 8)), qPrintable(log.lines().join(QLatin1Char('\n'))));
    QVERIFY(!dicom.tagExists(kPatientName));
}

// The probe reads the deep file through the module entry, the attribute
// listing and the series entry, and ends normally with the refusal.
void TestDicomBounds::nestedFileInProbe_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    const QString deep = dicomtest::fixture(QStringLiteral("nested_10000.dcm"));
    QTest::newRow("records") << QStringList{deep, QStringLiteral("--records")} << "result" << int(eResultToolkitFailure);
    QTest::newRow("attributes") << QStringList{deep} << "load" << int(eResultToolkitFailure);
    QTest::newRow("series") << QStringList{QStringLiteral("--series"), deep} << "result" << int(eResultToolkitFailure);
}

void TestDicomBounds::nestedFileInProbe()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, key);
    QFETCH(int, code);
    const SRun run = runProbe(arguments);
    QVERIFY(run.finished);
    QVERIFY2(!run.crashed, qPrintable(QString::number(run.exitCode)));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output.value(key).toInt(-999), code);
    QVERIFY2(run.log.contains(QStringLiteral("[W][DICOMWrapper] Refused %1: %2")
                                  .arg(dicomtest::fixture(QStringLiteral("nested_10000.dcm")), kTooDeep)),
             qPrintable(run.log.join(QLatin1Char('\n'))));
}

// Every way an image is decoded: the samples (viewer, import, image size),
// the picture shown (thumbnails, viewer, import), the decoded pixel data, the
// multi-frame entry and the export to another transfer syntax. (Two of a
// million native frames take little: the multi-frame entry reads them.)
void TestDicomBounds::decodedSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mode");
    const QStringList files{QStringLiteral("huge_jpeg.dcm"), QStringLiteral("huge_j2k.dcm"),
                            QStringLiteral("huge_j2k_stream.dcm"), QStringLiteral("huge_native.dcm"),
                            QStringLiteral("huge_frames.dcm"), QStringLiteral("jpeg-comments-sof40000-progressive.dcm")};
    for (const QString& file : files) {
        const bool native = file.contains(QLatin1String("native")) || file.contains(QLatin1String("frames"));
        QStringList modes{QStringLiteral("image"), QStringLiteral("picture"), QStringLiteral("export")};
        if (!native)
            modes << QStringLiteral("pixel data");
        // The picture is the first frame alone: many frames claimed do not make it large.
        if (file.contains(QLatin1String("frames")))
            modes.removeOne(QStringLiteral("picture"));
        if (!file.contains(QLatin1String("frames")))
            modes << QStringLiteral("multi-frame");
        for (const QString& mode : modes)
            QTest::addRow("%s, %s", qPrintable(file), qPrintable(mode)) << file << mode;
    }
}

void TestDicomBounds::decodedSize()
{
    QFETCH(QString, file);
    QFETCH(QString, mode);
    const QString path = dicomtest::fixture(file);
    const bool native = file.contains(QLatin1String("native")) || file.contains(QLatin1String("frames"));
    const QString out = ktest::environment().root() + QStringLiteral("/exported_") + file;
    QStringList arguments{path};
    if (mode == QLatin1String("image"))
        arguments << QStringLiteral("--image") << QStringLiteral("24") << QStringLiteral("0") << QStringLiteral("0")
                  << QStringLiteral("0");
    else if (mode == QLatin1String("picture"))
        arguments << QStringLiteral("--picture");
    else if (mode == QLatin1String("pixel data"))
        arguments << QStringLiteral("--pixel-data");
    else if (mode == QLatin1String("multi-frame"))
        arguments << QStringLiteral("--multi-frame") << QStringLiteral("0") << QStringLiteral("2");
    else
        // Native samples go to RLE, compressed ones to explicit little endian.
        arguments << QStringLiteral("--save") << out
                  << QString::number(native ? int(eTSRLELossless) : int(eTSLittleEndianExplicit));
    const SRun run = runProbe(arguments);
    QVERIFY(run.finished);
    QVERIFY2(!run.crashed, qPrintable(QString::number(run.exitCode)));
    QCOMPARE(run.exitCode, 0);
    const int refused = int(eResultMemoryExhausted);
    if (mode == QLatin1String("image"))
        QCOMPARE(run.output.value(QStringLiteral("image")).toObject().value(QStringLiteral("code")).toInt(), refused);
    else if (mode == QLatin1String("picture"))
        QCOMPARE(run.output.value(QStringLiteral("picture")).toObject().value(QStringLiteral("width")).toInt(-1), 0);
    else if (mode == QLatin1String("pixel data"))
        QCOMPARE(run.output.value(QStringLiteral("pixelData")).toInt(), refused);
    else if (mode == QLatin1String("multi-frame"))
        QCOMPARE(run.output.value(QStringLiteral("multiFrame")).toInt(), refused);
    else {
        QCOMPARE(run.output.value(QStringLiteral("save")).toInt(), refused);
        QVERIFY(!QFile::exists(out));
    }
    // The refusal, before any decoder allocated, is what the log tells.
    const QStringList refusals = run.log.filter(QStringLiteral("[W][DICOMWrapper] Refused to decode "));
    QVERIFY2(!refusals.isEmpty(), qPrintable(run.log.join(QLatin1Char('\n'))));
    QVERIFY2(refusals.first().endsWith(QStringLiteral(" exceed the %1 bytes an image may take").arg(KpDICOMBounds::kMaxDecodedBytes)),
             qPrintable(refusals.first()));
    QVERIFY(run.log.filter(QStringLiteral("bad allocation")).isEmpty());
}

// The probe's peak resident memory while it makes the picture the program
// shows or takes the samples: a few kilobytes whose code streams claim 30000
// x 30000 grey or 18000 x 18000 RGB, or 40000 x 40000 behind 20000 comment
// segments, or behind a marker without a length (RST0, RST7, TEM) followed by
// bytes that read as a length lead to a false frame header of 64 x 48, are
// refused before a decoder allocates;
// pictures of a size the program shows take no more than the bound counts
// for them. Each beside the probe's peak for a 64 x 48 picture.
void TestDicomBounds::pictureMemory_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("shown");
    const std::pair<const char*, bool> files[] = {{"jpeg-sof30000.dcm", false},
                                                  {"j2k-siz18000.dcm", false},
                                                  {"jpeg-comments-sof40000.dcm", false},
                                                  {"jpeg-comments-sof40000-progressive.dcm", false},
                                                  {"jpeg-rst0-sof40000.dcm", false},
                                                  {"jpeg-rst7-sof40000-progressive.dcm", false},
                                                  {"jpeg-tem-sof40000.dcm", false},
                                                  {"j2k-tiles65535-c40.dcm", false},
                                                  {"j2k-tiles65535.dcm", false},
                                                  {"mono8_2048_jpeg.dcm", true},
                                                  {"rgb8_1024_j2k.dcm", true}};
    for (const auto& [file, shown] : files) {
        for (const char* mode : {"picture", "image"})
            QTest::addRow("%s, %s", file, mode) << QString::fromLatin1(file) << QString::fromLatin1(mode) << shown;
    }
}

void TestDicomBounds::pictureMemory()
{
    QFETCH(QString, file);
    QFETCH(QString, mode);
    QFETCH(bool, shown);
    const auto arguments = [&mode](const QString& path) {
        return mode == QLatin1String("picture")
                   ? QStringList{path, QStringLiteral("--picture")}
                   : QStringList{path, QStringLiteral("--image"), QStringLiteral("24"), QStringLiteral("0"),
                                 QStringLiteral("0"), QStringLiteral("0")};
    };
    static QMap<QString, qint64> baselines;
    if (!baselines.contains(mode)) {
        const SRun small = runProbe(arguments(dicomtest::fixture(QStringLiteral("mono8.dcm"))));
        QVERIFY(small.finished && !small.crashed);
        baselines.insert(mode, qint64(small.output.value(QStringLiteral("peakKiB")).toDouble(-1)));
    }
    const qint64 baseline = baselines.value(mode);
    QVERIFY(baseline > 0);

    const SRun run = runProbe(arguments(dicomtest::fixture(file)));
    QVERIFY(run.finished);
    QVERIFY2(!run.crashed, qPrintable(QString::number(run.exitCode)));
    QCOMPARE(run.exitCode, 0);
    const qint64 peak = qint64(run.output.value(QStringLiteral("peakKiB")).toDouble(-1));
    QVERIFY(peak > 0);
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(file).constData()), 0);
    const qint64 counted = qint64(KpDICOMBounds::decodedPathBytes(dicom.fileFormat()->getDataset()) / 1024);
    const QJsonObject image = run.output.value(QStringLiteral("image")).toObject();
    const int width = run.output.value(QStringLiteral("picture")).toObject().value(QStringLiteral("width")).toInt(-1);
    const QString measured = QStringLiteral("peak %1 KiB, %2 KiB for a small picture, %3 KiB counted")
                                 .arg(peak).arg(baseline).arg(counted);
    QVERIFY(run.log.filter(QStringLiteral("bad allocation")).isEmpty());
    if (shown) {
        QVERIFY2(counted <= qint64(KpDICOMBounds::kMaxDecodedBytes / 1024), qPrintable(measured));
        if (mode == QLatin1String("picture"))
            QVERIFY(width > 0);
        else
            QCOMPARE(image.value(QStringLiteral("code")).toInt(-1), 0);
        QVERIFY2(peak <= baseline + counted, qPrintable(measured));
        return;
    }
    QVERIFY2(counted > qint64(KpDICOMBounds::kMaxDecodedBytes / 1024), qPrintable(measured));
    if (mode == QLatin1String("picture"))
        QCOMPARE(width, 0);
    else
        QCOMPARE(image.value(QStringLiteral("code")).toInt(), int(eResultMemoryExhausted));
    QVERIFY2(!run.log.filter(QStringLiteral("[W][DICOMWrapper] Refused to decode ")).isEmpty(),
             qPrintable(run.log.join(QLatin1Char('\n'))));
    QVERIFY2(peak <= baseline + kRefusalKiB, qPrintable(measured));
}

// The geometry of each code stream is found however far its frame header
// lies (behind 20000 segments, in the stream's second fragment); a stream
// whose frame header cannot be found is refused, not passed.
void TestDicomBounds::streamGeometry_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refusal");
    const QString exceeds = QStringLiteral("exceed the %1 bytes an image may take").arg(KpDICOMBounds::kMaxDecodedBytes);
    const QString unreadable = QStringLiteral("the geometry of its compressed frames cannot be found");
    QTest::newRow("behind 20000 comments") << "jpeg-comments.dcm" << QString();
    QTest::newRow("behind 20000 comments, progressive") << "jpeg-comments-progressive.dcm" << QString();
    QTest::newRow("40000 x 40000 behind 20000 comments") << "jpeg-comments-sof40000.dcm" << exceeds;
    QTest::newRow("40000 x 40000 behind 20000 comments, progressive")
        << "jpeg-comments-sof40000-progressive.dcm" << exceeds;
    QTest::newRow("in the second fragment") << "jpeg-split.dcm" << QString();
    QTest::newRow("40000 x 40000 in the second fragment") << "jpeg-split-sof40000.dcm" << exceeds;
    QTest::newRow("no frame header") << "jpeg-no-sof.dcm" << unreadable;
    // A marker without a length is not read as one with a length: the walk
    // passes the false frame header inside the segment after it.
    QTest::newRow("40000 x 40000 behind RST0 and a false frame header") << "jpeg-rst0-sof40000.dcm" << exceeds;
    QTest::newRow("40000 x 40000 behind RST7 and a false frame header, progressive")
        << "jpeg-rst7-sof40000-progressive.dcm" << exceeds;
    QTest::newRow("40000 x 40000 behind TEM and a false frame header") << "jpeg-tem-sof40000.dcm" << exceeds;
    // The work a JPEG 2000 main header hands its decoder before any size is
    // checked: a tile grid of one-pixel tiles.
    // 4096: the walker's kMaxJpeg2000TileComponents.
    const QString tiles = QStringLiteral("its JPEG 2000 stream holds 65535 tiles of %1 components, more than 4096 tile "
                                         "components; ") + unreadable;
    QTest::newRow("65,535 tiles of 40 components") << "j2k-tiles65535-c40.dcm" << tiles.arg(40);
    QTest::newRow("65,535 tiles of one component") << "j2k-tiles65535.dcm" << tiles.arg(1);
}

void TestDicomBounds::streamGeometry()
{
    QFETCH(QString, file);
    QFETCH(QString, refusal);
    KpDICOMFile dicom;
    QCOMPARE(dicom.loadFile(dicomtest::fixturePath(file).constData()), 0);
    CLogCapture log({QStringLiteral("DICOMWrapper")});
    const int code = KpDICOMBounds::checkDecodedSize(dicom.fileFormat()->getDataset(), 0, 0, "scan.dcm");
    QCOMPARE(code, refusal.isEmpty() ? int(eResultSuccess) : int(eResultMemoryExhausted));
    if (!refusal.isEmpty()) {
        const QStringList lines = log.lines().filter(QStringLiteral("Refused to decode scan.dcm: "));
        QVERIFY2(!lines.isEmpty() && lines.first().endsWith(refusal), qPrintable(log.lines().join(QLatin1Char('\n'))));
    }
}

// Millions of items, elements or fragments in a few megabytes: the toolkit
// would keep some hundred bytes of each. Past its kind's count the file is
// refused while it is read, and what the probe held stays within what the
// toolkit keeps of a file at the bound; a file within the counts is shown.
void TestDicomBounds::counts_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("refusal");
    // About 16 MB each.
    QTest::newRow("a sequence of millions of items")
        << "mono8.dcm" << "items" << qint64(2000000)
        << QStringLiteral("it holds more than %1 items").arg(KpDICOMBounds::kMaxItems);
    QTest::newRow("a flood of elements") << "mono8.dcm" << "elements" << qint64(2000000)
                                         << QStringLiteral("it holds more than %1 elements").arg(KpDICOMBounds::kMaxElements);
    QTest::newRow("millions of empty fragments")
        << "mono8_jpeg_baseline.dcm" << "fragments" << qint64(2000000)
        << QStringLiteral("it holds more than %1 pixel data fragments").arg(KpDICOMBounds::kMaxFragments);
    QTest::newRow("a thousand items") << "mono8.dcm" << "items" << qint64(1000) << QString();
    // Read into module records item after item, not each found from the first.
    QTest::newRow("as many items as the bound lets in")
        << "mono8.dcm" << "items" << qint64(KpDICOMBounds::kMaxItems) << QString();
    QTest::newRow("a thousand elements") << "mono8.dcm" << "elements" << qint64(1000) << QString();
}

void TestDicomBounds::counts()
{
    QFETCH(QString, source);
    QFETCH(QString, kind);
    QFETCH(qint64, count);
    QFETCH(QString, refusal);
    QTemporaryDir folder(ktest::environment().root() + QStringLiteral("/counts-XXXXXX"));
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("flood.dcm"));
    QProcess script;
    script.start(QStringLiteral("python3"), {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/dicom/make_counts.py"),
                                             dicomtest::fixture(source), path, kind, QString::number(count)});
    QVERIFY(script.waitForFinished(60000) && script.exitCode() == 0);

    static qint64 baseline = 0;
    if (baseline == 0) {
        const SRun small = runProbe({dicomtest::fixture(QStringLiteral("mono8.dcm")), QStringLiteral("--picture")});
        QVERIFY(small.finished && !small.crashed);
        baseline = qint64(small.output.value(QStringLiteral("peakKiB")).toDouble(-1));
    }
    QVERIFY(baseline > 0);
    QElapsedTimer timer;
    timer.start();
    const SRun run = runProbe({path, QStringLiteral("--picture")});
    QVERIFY2(run.finished, "the probe did not end within a minute");
    QVERIFY2(!run.crashed, qPrintable(QString::number(run.exitCode)));
    QCOMPARE(run.exitCode, 0);
    const qint64 peak = qint64(run.output.value(QStringLiteral("peakKiB")).toDouble(-1));
    const int width = run.output.value(QStringLiteral("picture")).toObject().value(QStringLiteral("width")).toInt(-1);
    qInfo().noquote() << QStringLiteral("%1 %2: peak %3 KiB (%4 KiB for a small picture), %5 ms")
                             .arg(count).arg(kind).arg(peak).arg(baseline).arg(timer.elapsed());
    if (refusal.isEmpty()) {
        QVERIFY(width > 0);
        return;
    }
    QCOMPARE(width, 0);
    QVERIFY2(run.log.contains(QStringLiteral("[W][DICOMWrapper] Refused %1: %2").arg(path, refusal)),
             qPrintable(run.log.join(QLatin1Char('\n'))));
    // What the toolkit keeps of each (measured at 190 to 250 bytes), for as many as the bound lets in.
    constexpr qint64 kToolkitBytesEach = 320;
    const qint64 bound = qint64(KpDICOMBounds::maxCount(kind == QLatin1String("items")        ? KpDICOMBounds::eItems
                                                        : kind == QLatin1String("elements") ? KpDICOMBounds::eElements
                                                                                            : KpDICOMBounds::eFragments));
    QVERIFY2(peak <= baseline + bound * kToolkitBytesEach / 1024 + kRefusalKiB, qPrintable(QString::number(peak)));
}

// Behind the bound, the toolkit's decoders have walls of their own: given
// streams that claim 40000 x 40000 (JPEG) or 30000 x 30000 (JPEG-LS), past
// every bound of the wrapper, they stop before they allocate (libjpeg before
// its coefficient buffer, CharLS at the header that does not match the
// attributes); the honest streams decode.
void TestDicomBounds::decoderWalls_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("40000 x 40000, progressive") << "jpeg-comments-sof40000-progressive.dcm" << false;
    QTest::newRow("64 x 48, progressive") << "jpeg-comments-progressive.dcm" << true;
    QTest::newRow("JPEG-LS, 30000 x 30000") << "jpls-sof30000.dcm" << false;
    QTest::newRow("JPEG-LS, 64 x 48") << "mono8_jpls.dcm" << true;
}

void TestDicomBounds::decoderWalls()
{
    QFETCH(QString, file);
    QFETCH(bool, decoded);
    const SRun small = runProbe({dicomtest::fixture(QStringLiteral("mono8_jpeg_progressive.dcm")), QStringLiteral("--toolkit-decode")});
    QVERIFY(small.finished && !small.crashed);
    QVERIFY(small.output.value(QStringLiteral("decoded")).toBool());
    const SRun run = runProbe({dicomtest::fixture(file), QStringLiteral("--toolkit-decode")});
    QVERIFY(run.finished);
    QVERIFY2(!run.crashed, qPrintable(QString::number(run.exitCode)));
    QCOMPARE(run.output.value(QStringLiteral("decoded")).toBool(), decoded);
    const qint64 peak = qint64(run.output.value(QStringLiteral("peakKiB")).toDouble(-1));
    const qint64 baseline = qint64(small.output.value(QStringLiteral("peakKiB")).toDouble(-1));
    QVERIFY2(peak > 0 && peak <= baseline + kRefusalKiB, qPrintable(QStringLiteral("%1 KiB, %2 KiB").arg(peak).arg(baseline)));
}

KALVORA_TEST_GUILESS_MAIN(TestDicomBounds)
#include "test_dicombounds.moc"

// A deflated data set of a 64 x 48 image that inflates a thousandfold (a
// private value of 300 MB of zeros before its pixel data, 300 KB in the
// file): the toolkit would load that value whole from the inflated stream.
// It is refused before the toolkit reads it, the probe's peak within what a
// refusal adds, the reason in the log.
void TestDicomBounds::deflatedInflation()
{
    const SRun small = runProbe({dicomtest::fixture(QStringLiteral("mono8.dcm")), QStringLiteral("--picture")});
    QVERIFY(small.finished && !small.crashed);
    const qint64 baseline = qint64(small.output.value(QStringLiteral("peakKiB")).toDouble(-1));
    QVERIFY(baseline > 0);
    const QString path = dicomtest::fixture(QStringLiteral("deflated-inflates-300mb.dcm"));
    QVERIFY(QFileInfo(path).size() < 1024 * 1024);
    QElapsedTimer timer;
    timer.start();
    const SRun run = runProbe({path, QStringLiteral("--picture")});
    QVERIFY(run.finished);
    QVERIFY2(!run.crashed, qPrintable(QString::number(run.exitCode)));
    const qint64 peak = qint64(run.output.value(QStringLiteral("peakKiB")).toDouble(-1));
    qInfo().noquote() << QStringLiteral("deflated thousandfold: peak %1 KiB (%2 KiB for a small picture), %3 ms")
                             .arg(peak).arg(baseline).arg(timer.elapsed());
    QCOMPARE(run.output.value(QStringLiteral("picture")).toObject().value(QStringLiteral("width")).toInt(-1), 0);
    const QString refusal = QStringLiteral("[W][DICOMWrapper] Refused %1: its deflated data set holds a value of %2 "
                                           "bytes (element 0029,1000)")
                                .arg(path).arg(300 << 20);
    QVERIFY2(!run.log.filter(refusal).isEmpty(), qPrintable(run.log.join(QLatin1Char('\n'))));
    QVERIFY2(peak > 0 && peak <= baseline + kRefusalKiB, qPrintable(QString::number(peak)));
}
