// Opening and converting a 2500 x 2000 12-bit cephalogram, uncompressed and
// JPEG 2000: the wrapper beside DCMTK's DicomImage and GDCM's image reader in
// this process, then the ratios; dcmj2pnm, opj_decompress and gdcmconv as whole
// processes for reference. Before any is timed, the wrapper's samples of both
// files must equal GDCM's and its two pictures each other (the JPEG 2000 is
// lossless), else nothing is printed. By default each benchmark runs 15 times,
// interleaved with the others, so a change of the machine's load falls on
// both sides of a ratio; the ratios are of the medians.
//   bench_dicomimage [--benchmark_...]   (fixtures are made in a temporary folder)
#include "benchratioreporter.h"
#include "cdicomimage.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <gdcmImage.h>
#include <gdcmImageReader.h>
#include <gdcmTrace.h>

#include <QCoreApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

// DCMTK on its own: open, window over the value range, 24-bit bitmap.
void BM_DcmtkUncompressed(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(fixture("ceph12.dcm"));
    for (auto _ : state) {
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

// GDCM on its own: open and decode into a raw buffer.
void BM_GdcmJpeg2000(benchmark::State& state)
{
    const std::string path = QFile::encodeName(fixture("ceph12_j2k.dcm")).toStdString();
    std::vector<char> buffer;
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
        buffer.resize(image.GetBufferLength());
        if (!image.GetBuffer(buffer.data())) {
            state.SkipWithError("gdcm decode failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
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

void BM_WrapperUncompressed(benchmark::State& state) { convertWithWrapper(state, "ceph12.dcm"); }
void BM_WrapperJpeg2000(benchmark::State& state) { convertWithWrapper(state, "ceph12_j2k.dcm"); }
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
        if (size_t(samples.size()) != reference.size()
            || std::memcmp(samples.constData(), reference.data(), reference.size()) != 0)
            return std::string("the wrapper's samples of ") + files[i] + " differ from GDCM's";
    }
    if (pictures[0].isNull() || pictures[0] != pictures[1])
        return "the pictures of the uncompressed and the JPEG 2000 file differ";
    return std::string();
}

BENCHMARK(BM_WrapperUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DcmtkUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WrapperJpeg2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GdcmJpeg2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dcmj2pnmUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpjDecompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GdcmconvJpeg2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    g_folder = folder.path();
    QProcess script;
    script.start(QStringLiteral("bash"), {QStringLiteral(KALVORA_FIXTURE_SCRIPT), g_folder, QStringLiteral("--large")});
    if (!script.waitForFinished(600000) || script.exitCode() != 0) {
        std::fprintf(stderr, "fixture script failed: %s\n", script.readAllStandardError().constData());
        return 1;
    }
    gdcm::Trace::WarningOff();
    const std::string differ = decodesDiffer();
    if (!differ.empty()) {
        std::fprintf(stderr, "%s\n", differ.c_str());
        return 1;
    }
    // Repetitions enough for a stable median, unless the caller says otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    bool repetitionsGiven = false;
    for (char* argument : arguments)
        repetitionsGiven = repetitionsGiven || std::strncmp(argument, "--benchmark_repetitions", 23) == 0;
    static char repetitions[] = "--benchmark_repetitions=15";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    if (!repetitionsGiven)
        arguments.insert(arguments.begin() + 1, {repetitions, interleaved, aggregates});
    argc = int(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ktest::CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("JPEG 2000 wrapper/GDCM", "BM_WrapperJpeg2000/real_time", "BM_GdcmJpeg2000/real_time", 0.8);
    reporter.printRatio("uncompressed wrapper/DCMTK", "BM_WrapperUncompressed/real_time", "BM_DcmtkUncompressed/real_time", 1.2);
    benchmark::Shutdown();
    return reporter.exitCode();
}
