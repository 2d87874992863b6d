// Opening and converting a 2500 x 2000 12-bit cephalogram, uncompressed and
// JPEG 2000, beside dcmj2pnm and opj_decompress on the same files.
//   bench_dicomimage [--benchmark_...]   (fixtures are made in a temporary folder)
#include "cdicomimage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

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
        if (picture.isNull()) {
            state.SkipWithError("conversion failed");
            break;
        }
        benchmark::DoNotOptimize(picture.constBits());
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

BENCHMARK(BM_WrapperUncompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapperJpeg2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dcmj2pnmUncompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpjDecompress)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
