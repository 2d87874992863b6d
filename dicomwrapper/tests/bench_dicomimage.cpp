// Opening and converting a 2500 x 2000 12-bit cephalogram, uncompressed and
// JPEG 2000: the wrapper in this process and through the decode helper (the
// user's path: read in the program, decoded behind the wall, one picture at a
// time) beside DCMTK's DicomImage (back to back, and one at a time as the
// helper's decodes) and GDCM's image reader in this process, then the
// ratios; dcmj2pnm, opj_decompress and gdcmconv as whole processes for
// reference. Both JPEG 2000 decoders run at the same thread
// count (one per core, or --j2k-threads=N), then at one thread each in a
// second run of the program, so that the ratio does not follow the machine's
// load through the thread pools. Before any is timed, the wrapper's samples
// of both files must equal GDCM's and its two pictures each other (the JPEG
// 2000 is lossless) and the helper's pictures the wrapper's, else nothing is
// printed. By default each benchmark runs
// 15 times, interleaved with the others, so a change of the machine's load
// falls on both sides of a ratio; the ratios are of the medians, printed with
// the lowest and highest of the repetitions' ratios.
//   bench_dicomimage [--j2k-threads=N] [--benchmark_...]   (fixtures are made in a temporary folder)
#include "benchratioreporter.h"
#include "cdicomimage.h"
#include "imagefile/imagefileloading.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <gdcmImage.h>
#include <gdcmImageReader.h>
#include <gdcmJPEG2000Codec.h>
#include <gdcmTrace.h>

#include <QCoreApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

QString g_folder;

QString fixture(const char* name) { return g_folder + QLatin1Char('/') + QLatin1String(name); }

void convertWithWrapper(benchmark::State& state, const char* name)
{
    const QString path = fixture(name);
    for (auto _ : state) {
        const auto image = kalvora::CDicomImage::load(path);
        if (!image) {
            state.SkipWithError("load failed");
            break;
        }
        const QImage picture = image->toImage(0, 0);
        if (picture.size() != QSize(2500, 2000)) {
            state.SkipWithError("conversion failed");
            break;
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The user opens one picture at a time: between two decodes the machine
// idles (kUserPauseMs, not timed), and the next decode begins on a core
// waking from it, which costs the same code some 10 % of an uncompressed
// cephalogram's decode. A helper's pool refills meanwhile.
constexpr int kUserPauseMs = 100;
void pauseAsTheUser(benchmark::State& state)
{
    state.PauseTiming();
    QThread::msleep(kUserPauseMs);
    state.ResumeTiming();
}

// DCMTK on its own: open, window over the value range, 24-bit bitmap; back
// to back, or one at a time as the user opens pictures.
void convertWithDcmtk(benchmark::State& state, bool oneAtATime)
{
    const QByteArray path = QFile::encodeName(fixture("ceph12.dcm"));
    for (auto _ : state) {
        if (oneAtATime)
            pauseAsTheUser(state);
        DicomImage image(path.constData(), CIF_UseAbsolutePixelRange);
        if (image.getStatus() != EIS_Normal) {
            state.SkipWithError("DicomImage failed");
            break;
        }
        image.setMinMaxWindow();
        if (image.getWidth() != 2500 || image.getHeight() != 2000) {
            state.SkipWithError("DicomImage read another size");
            break;
        }
        void* data = nullptr;
        if (image.createWindowsDIB(data, 0, 0, 24, 0, 1) == 0) {
            state.SkipWithError("bitmap failed");
            break;
        }
        benchmark::DoNotOptimize(data);
        delete[] static_cast<Uint8*>(data);
    }
}
void BM_DcmtkUncompressed(benchmark::State& state) { convertWithDcmtk(state, false); }
void BM_DcmtkUncompressedOneAtATime(benchmark::State& state) { convertWithDcmtk(state, true); }

// The decoder threads both JPEG 2000 decoders use (--j2k-threads=N, by
// default one per core): ours through KALVORA_J2K_THREADS, GDCM's codec set
// to the same count.
int g_threads = 1;

// GDCM's JPEG 2000 codec at g_threads on an image it read, as its image
// reader's GetBuffer runs it.
bool gdcmDecode(const gdcm::Image& image, gdcm::DataElement* out)
{
    gdcm::JPEG2000Codec codec;
    codec.SetNumberOfThreadsForDecompression(g_threads);
    codec.SetNumberOfDimensions(image.GetNumberOfDimensions());
    codec.SetDimensions(image.GetDimensions());
    codec.SetPixelFormat(image.GetPixelFormat());
    codec.SetPlanarConfiguration(image.GetPlanarConfiguration());
    codec.SetPhotometricInterpretation(image.GetPhotometricInterpretation());
    return codec.Decode(image.GetDataElement(), *out) && out->GetByteValue();
}

// GDCM on its own: open and decode into a raw buffer, at our thread count.
void BM_GdcmJpeg2000(benchmark::State& state)
{
    const std::string path = QFile::encodeName(fixture("ceph12_j2k.dcm")).toStdString();
    for (auto _ : state) {
        gdcm::ImageReader reader;
        reader.SetFileName(path.c_str());
        if (!reader.Read()) {
            state.SkipWithError("gdcm read failed");
            break;
        }
        const gdcm::Image& image = reader.GetImage();
        if (image.GetDimension(0) != 2500 || image.GetDimension(1) != 2000) {
            state.SkipWithError("gdcm read another size");
            break;
        }
        gdcm::DataElement decoded;
        if (!gdcmDecode(image, &decoded)) {
            state.SkipWithError("gdcm decode failed");
            break;
        }
        benchmark::DoNotOptimize(decoded.GetByteValue()->GetPointer());
    }
    state.counters["threads"] = g_threads;
}

void runTool(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    for (auto _ : state) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError(qPrintable(program + QStringLiteral(" failed")));
            break;
        }
    }
}

// The file as the user opens it, one picture at a time: its data set read
// in the program, its picture decoded by a helper of the pool behind the
// wall (the JPEG 2000 decoder at our thread count, which the helper takes
// from this process).
void convertThroughHelper(benchmark::State& state, const char* name)
{
    const QString path = fixture(name);
    for (auto _ : state) {
        pauseAsTheUser(state);
        const QImage picture = kalvora::loadImageFile(path);
        if (picture.size() != QSize(2500, 2000)) {
            state.SkipWithError("the helper's decode failed");
            break;
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void BM_WrapperUncompressed(benchmark::State& state) { convertWithWrapper(state, "ceph12.dcm"); }
void BM_HelperUncompressed(benchmark::State& state) { convertThroughHelper(state, "ceph12.dcm"); }
void BM_HelperJpeg2000(benchmark::State& state)
{
    convertThroughHelper(state, "ceph12_j2k.dcm");
    state.counters["threads"] = g_threads;
}
void BM_WrapperJpeg2000(benchmark::State& state)
{
    convertWithWrapper(state, "ceph12_j2k.dcm");
    state.counters["threads"] = g_threads;
}
void BM_Dcmj2pnmUncompressed(benchmark::State& state)
{
    runTool(state, QStringLiteral("dcmj2pnm"), {fixture("ceph12.dcm"), fixture("out.pgm")});
}
void BM_OpjDecompress(benchmark::State& state)
{
    runTool(state, QStringLiteral("opj_decompress"), {QStringLiteral("-quiet"), QStringLiteral("-i"), fixture("ceph12.j2k"),
                                                      QStringLiteral("-o"), fixture("out.pgx")});
}
void BM_GdcmconvJpeg2000(benchmark::State& state)
{
    runTool(state, QStringLiteral("gdcmconv"), {QStringLiteral("--raw"), fixture("ceph12_j2k.dcm"), fixture("out.dcm")});
}

// GDCM's decoded samples of the file; empty when it cannot read them.
std::vector<char> gdcmSamples(const QString& path)
{
    gdcm::ImageReader reader;
    const QByteArray name = QFile::encodeName(path);
    reader.SetFileName(name.constData());
    std::vector<char> buffer;
    if (!reader.Read())
        return buffer;
    buffer.resize(reader.GetImage().GetBufferLength());
    if (!reader.GetImage().GetBuffer(buffer.data()))
        buffer.clear();
    return buffer;
}

// True when GDCM's codec, as the benchmark runs it, decodes the file to `reference`.
bool gdcmCodecDecodes(const QString& path, const std::vector<char>& reference)
{
    gdcm::ImageReader reader;
    const QByteArray name = QFile::encodeName(path);
    reader.SetFileName(name.constData());
    gdcm::DataElement decoded;
    if (!reader.Read() || !gdcmDecode(reader.GetImage(), &decoded))
        return false;
    const gdcm::ByteValue* value = decoded.GetByteValue();
    return value->GetLength() >= reference.size()
           && std::memcmp(value->GetPointer(), reference.data(), reference.size()) == 0;
}

// The wrapper's picture of the file, and the samples it decoded for it.
bool wrapperDecode(const QString& path, QImage* picture, QByteArray* samples)
{
    const auto image = kalvora::CDicomImage::load(path);
    if (!image || !image->dicomFile())
        return false;
    *picture = image->toImage(0, 0);
    const void* values = nullptr;
    Uint32 count = 0;
    Sint32 vr = 0;
    if (image->dicomFile()->getPixelData(&values, &count, &vr) != 0 || !values)
        return false;
    const int width = vr == NSDICOMWRAPPER::eVROW ? 2 : 1;
    *samples = QByteArray(static_cast<const char*>(values), int(count) * width);
    return true;
}

// Empty when the wrapper decodes both fixtures as GDCM does; else what differs.
std::string decodesDiffer()
{
    QImage pictures[2];
    const char* files[] = {"ceph12.dcm", "ceph12_j2k.dcm"};
    for (int i = 0; i < 2; ++i) {
        QByteArray samples;
        if (!wrapperDecode(fixture(files[i]), &pictures[i], &samples))
            return std::string("the wrapper cannot decode ") + files[i];
        const std::vector<char> reference = gdcmSamples(fixture(files[i]));
        if (reference.empty())
            return std::string("GDCM cannot decode ") + files[i];
        if (i == 1 && !gdcmCodecDecodes(fixture(files[i]), reference))
            return std::string("GDCM's codec at the benchmark's threads decodes ") + files[i] + " otherwise";
        if (size_t(samples.size()) != reference.size()
            || std::memcmp(samples.constData(), reference.data(), reference.size()) != 0)
            return std::string("the wrapper's samples of ") + files[i] + " differ from GDCM's";
        if (kalvora::loadImageFile(fixture(files[i])) != pictures[i])
            return std::string("the helper's picture of ") + files[i] + " is not the wrapper's";
    }
    if (pictures[0].isNull() || pictures[0] != pictures[1])
        return "the pictures of the uncompressed and the JPEG 2000 file differ";
    return std::string();
}

BENCHMARK(BM_WrapperUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DcmtkUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DcmtkUncompressedOneAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WrapperJpeg2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GdcmJpeg2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelperUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelperJpeg2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dcmj2pnmUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpjDecompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GdcmconvJpeg2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// "--name=value" taken out of the arguments; empty when not given.
QString takeOption(std::vector<char*>* arguments, const char* name)
{
    const std::string prefix = std::string("--") + name + "=";
    for (auto it = arguments->begin(); it != arguments->end(); ++it) {
        if (std::strncmp(*it, prefix.c_str(), prefix.size()) == 0) {
            const QString value = QString::fromLocal8Bit(*it + prefix.size());
            arguments->erase(it);
            return value;
        }
    }
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char*> arguments(argv, argv + argc);
    // --j2k-threads=N: both JPEG 2000 decoders at N threads; without it, at one
    // per core, and then (a second run of this program) both at one.
    const QString threadsGiven = takeOption(&arguments, "j2k-threads");
    g_threads = threadsGiven.isEmpty() ? QThread::idealThreadCount() : threadsGiven.toInt();
    if (g_threads < 1) {
        std::fprintf(stderr, "--j2k-threads takes a count of at least 1\n");
        return 1;
    }
    // Read once, at the wrapper's first decode.
    qputenv("KALVORA_J2K_THREADS", QByteArray::number(g_threads));
    // --fixtures=FOLDER: the fixtures an earlier run made.
    QString fixtures = takeOption(&arguments, "fixtures");
    QTemporaryDir folder;
    if (fixtures.isEmpty()) {
        if (!folder.isValid())
            return 1;
        fixtures = folder.path();
        QProcess script;
        script.start(QStringLiteral("bash"), {QStringLiteral(KALVORA_FIXTURE_SCRIPT), fixtures, QStringLiteral("--large")});
        if (!script.waitForFinished(600000) || script.exitCode() != 0) {
            std::fprintf(stderr, "fixture script failed: %s\n", script.readAllStandardError().constData());
            return 1;
        }
    }
    g_folder = fixtures;
    gdcm::Trace::WarningOff();
    const std::string differ = decodesDiffer();
    if (!differ.empty()) {
        std::fprintf(stderr, "%s\n", differ.c_str());
        return 1;
    }
    // The caller's benchmark arguments, for the run at one thread.
    QStringList passed;
    for (size_t i = 1; i < arguments.size(); ++i)
        passed << QString::fromLocal8Bit(arguments[i]);
    // Repetitions enough for a stable median, unless the caller says otherwise.
    bool repetitionsGiven = false;
    for (char* argument : arguments)
        repetitionsGiven = repetitionsGiven || std::strncmp(argument, "--benchmark_repetitions", 23) == 0;
    static char repetitions[] = "--benchmark_repetitions=15";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven)
        arguments.insert(arguments.begin() + 1, {repetitions, interleaved});
    argc = int(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ktest::CBenchRatioReporter reporter;
    // The repetitions are kept for the ratios' ranges; the console shows their aggregates.
    reporter.aggregatesShownOnly = true;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string j2k = "JPEG 2000 in the program/GDCM at " + std::to_string(g_threads)
                            + (g_threads == 1 ? " thread" : " threads");
    // The goals are set on the user's path, through the helper (the program
    // decodes no picture in its own process; the wrapper's figures there are
    // printed for reference), and for the decoders at 15 threads; a figure
    // at another count is printed without it.
    constexpr int kGoalThreads = 15;
    const std::string j2kHelper = "JPEG 2000 through the helper/GDCM at " + std::to_string(g_threads)
                                  + (g_threads == 1 ? " thread" : " threads");
    reporter.printRatio(j2k.c_str(), "BM_WrapperJpeg2000/real_time", "BM_GdcmJpeg2000/real_time", -1.0);
    reporter.printRatio(j2kHelper.c_str(), "BM_HelperJpeg2000/real_time", "BM_GdcmJpeg2000/real_time",
                        g_threads == kGoalThreads ? 0.75 : -1.0);
    if (threadsGiven.isEmpty() || g_threads > 1) {
        reporter.printRatio("uncompressed in the program/DCMTK", "BM_WrapperUncompressed/real_time",
                            "BM_DcmtkUncompressed/real_time", -1.0);
        // Like with like: both one picture at a time; beside DCMTK back to
        // back for the record.
        reporter.printRatio("uncompressed through the helper/DCMTK, both one at a time", "BM_HelperUncompressed/real_time",
                            "BM_DcmtkUncompressedOneAtATime/real_time", 1.0);
        reporter.printRatio("uncompressed through the helper one at a time/DCMTK back to back", "BM_HelperUncompressed/real_time",
                            "BM_DcmtkUncompressed/real_time", -1.0);
    }
    benchmark::Shutdown();
    int code = reporter.exitCode();
    if (threadsGiven.isEmpty() && g_threads > 1) {
        // The same pair at one thread each, in a process of its own (our
        // decoder reads its thread count once).
        std::fflush(stdout);
        QProcess single;
        single.setProcessChannelMode(QProcess::ForwardedChannels);
        single.start(QCoreApplication::applicationFilePath(),
                     QStringList{QStringLiteral("--j2k-threads=1"), QStringLiteral("--fixtures=") + fixtures} + passed
                         + QStringList{QStringLiteral("--benchmark_filter=^BM_(Wrapper|Helper|Gdcm)Jpeg2000/")});
        if (!single.waitForFinished(-1) || single.exitStatus() != QProcess::NormalExit || single.exitCode() != 0) {
            std::fprintf(stderr, "the run at one thread failed\n");
            code = 1;
        }
    }
    return code;
}
