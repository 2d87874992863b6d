// Evaluation of a generated analysis of 60 landmarks and 50 measurements.
#include "analysistestdata.h"
#include "generatedanalysis.h"
#include "ccephanalyzing.h"

#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <memory>

using namespace kalvora;

namespace {

using namespace analyzingtest::generated;

// Clearing first drops the landmarks of the previous iteration; the settings must be in place
// before landmarks are set, since constructed points and guidelines are computed from them.
void prepare(CCephAnalyzing& engine)
{
    engine.clear();
    engine.setModality(kModality);
    engine.setAnalysisName(kAnalysis);
    engine.setImageSize(2000, 2400);
    engine.setPixelSpacing(0.1f, 0.1f);
}

void BM_FullAnalysis(benchmark::State& state)
{
    const QVector<viewdeck::SOverlayInfo> records = tracing();
    CCephAnalyzing engine;
    for (auto _ : state) {
        // The reset is inside the timed loop, so its cost is part of the reported time.
        prepare(engine);
        benchmark::DoNotOptimize(engine.setLandmarks(records));
        engine.analyze();
        benchmark::DoNotOptimize(engine.measurementValues());
    }
    state.counters["values"] = double(engine.measurementValues().size());
}
BENCHMARK(BM_FullAnalysis);

void BM_MoveLandmark(benchmark::State& state)
{
    CCephAnalyzing engine;
    prepare(engine);
    engine.setLandmarks(tracing());
    engine.analyze();
    int step = 0;
    for (auto _ : state) {
        // x runs through 1600 to 1606 and starts again, so consecutive moves differ and the engine
        // has dependants to recompute each time. The first one equals the landmark's starting
        // place: L0 lies at (1600, 1200).
        const QVector2D position(float(1600 + (step++ % 7)), 1200.0f);
        benchmark::DoNotOptimize(engine.moveLandmark(placed(0), position));
        engine.analyze();
    }
    state.counters["values"] = double(engine.measurementValues().size());
}
BENCHMARK(BM_MoveLandmark);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::unique_ptr<CAnalysisData> registry(generatedRegistry());
    analyzingtest::installHub(registry.get(), 100, 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The hub must let go of the registry before the unique_ptr frees it at the end of main.
    CCommonstore::getInstance().setAnalysisData(nullptr);
    CCommonstore::getInstance().setSettingData(nullptr);
    return 0;
}
