// Reading a 300-frame 512 x 512 16-bit enhanced CT into module records, beside
// dcmdump of the same file with its output discarded. The resident memory that
// stays while the records are held is reported as a counter: pixel data stay on
// disk until an image is made.
//   bench_dicomfilemodules [--benchmark_...]   (fixtures are made in a temporary folder)
#include "benchratioreporter.h"
#include "mdfilemodules.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

QString g_folder;

QString fixture(const char* name) { return g_folder + QLatin1Char('/') + QLatin1String(name); }

double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

void BM_ReadDICOMFile(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(fixture("enhanced_ct300_large.dcm"));
    double increase = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        NSDICOMWRAPPER::SMDDICOMSeriesModules series;
        if (NSDICOMWRAPPER::readDICOMFile(path.constData(), &series) != 0) {
            state.SkipWithError("reading failed");
            break;
        }
        increase = std::max(increase, residentBytes() - before);
        // The figure counts only when the file's 300 frames were read into their records.
        const auto instance = series.Instances.cbegin();
        if (series.Instances.size() != 1 || instance->second.MultiFrameFunctionalGroups.NumberOfFrames != "300"
            || instance->second.MultiFrameFunctionalGroups.PerFrameFunctionalGroupsSequence.size() != 300
            || instance->second.ImagePixel.Rows != "512") {
            state.SkipWithError("the records do not hold the file's 300 frames");
            break;
        }
        benchmark::DoNotOptimize(series.Instances.size());
    }
    state.counters["residentIncreaseMB"] = increase / (1024.0 * 1024.0);
    state.counters["pixelDataMB"] = 300.0 * 512 * 512 * 2 / (1024.0 * 1024.0);
}

void BM_Dcmdump(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral("dcmdump"), {fixture("enhanced_ct300_large.dcm")});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("dcmdump failed");
            break;
        }
    }
}

BENCHMARK(BM_ReadDICOMFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dcmdump)->Unit(benchmark::kMillisecond);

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
    // Five interleaved rounds of each benchmark unless the caller says otherwise.
    std::vector<char*> benchmarkArguments = ktest::roundsArguments(argc, argv);
    int benchmarkArgc = int(benchmarkArguments.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArguments.data());
    if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArguments.data()))
        return 1;
    ktest::CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.exitCode();
}
