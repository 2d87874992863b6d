// Applying the "SN" definition to K0002's two visits of the stand-in's demo
// clinic, their tags grown to 200 landmarks each (with the jaw outlines): one
// applySuperimposition, as on every zoom step and resize (the tracings built
// before are kept), beside adding the very overlay records it drew to the same
// view without computing anything. Goal: the apply costs at most 3 x the
// bare drawing. Also reported: the first apply after the tags changed, which
// builds both tracings again. Each timed step is followed, untimed, by a
// frame whose scene must show the data sets' overlays, else no figure is
// printed.
#include "benchratioreporter.h"
#include "analysis/canalysisdata.h"
#include "ccontrolitemsimulationdata.h"
#include "vtosto/srecordsetvtosto.h"
#include "ccontrolitemsimulationtype.h"
#include "cimagingserverstandin.h"
#include "coverlayer.h"
#include "csuperimpositionuicore.h"
#include "ctestenvironment.h"
#include "drawnoverlays.h"
#include "framewait.h"
#include "layout/clayout.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "superimpositionoverlays.h"
#include "tag/ctaginfo.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QListWidget>
#include <QQuickWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr int kLandmarks = 200;

struct SBench
{
    ktest::CImagingServerStandin standin;
    std::unique_ptr<CHubFixture> hub;
    std::unique_ptr<kalvora::CAnalysisData> definitions;
    std::unique_ptr<kalvora::COverlayer> plugin;
    QScopedPointer<QWidget> page;
    QString error;

    kalvora::CSuperimpositionUICore* core() { return plugin->getUICore(); }
    viewdeck::CView2D* view() { return qobject_cast<viewdeck::CView2D*>(core()->viewWidget()->views().value(0)); }

    bool start()
    {
        if (!standin.start(ktest::environment().root() + QStringLiteral("/server"))) {
            error = standin.errorText();
            return false;
        }
        hub = std::make_unique<CHubFixture>(standin.baseUrl(), standin.requestClientToken());
        definitions = std::make_unique<kalvora::CAnalysisData>(&hub->client());
        definitions->loadAllAnalysisDataFromServer(true);
        kalvora::CCommonstore::getInstance().setAnalysisData(definitions.get());
        plugin = std::make_unique<kalvora::COverlayer>();
        plugin->initialize();
        page.reset(plugin->getTabPage());
        page->resize(1200, 800);
        page->show();
        kalvora::CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0002"));
        patient.setRace(QStringLiteral("Asian"));
        hub->patients()->setPatientInfo(patient);
        hub->recordsets()->setChartNo(QStringLiteral("K0002"));
        hub->recordsets()->loadRecordsetsFromServer();
        for (const kalvora::CRecordset& recordset : hub->recordsets()->getRecordsets())
            hub->recordsets()->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
        QListWidget* guides = core()->simulationTypeItem()->getGuidelineList();
        if (!QTest::qWaitFor([guides] { return guides->count() >= 1; }, 10000)) {
            error = QStringLiteral("no definitions");
            return false;
        }
        core()->simulationDataItem()->updateSimulationDataList();
        QTreeWidget* tree = core()->simulationDataItem()->getTree();
        // The two traced visits (K0002 has more visits for other tabs, the newest checked at first).
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QDate date =
                tree->topLevelItem(i)->data(0, Qt::UserRole).value<SRecordsetVTOSTO>().recordset.getRecordsetKey().createdDate;
            const bool traced = date == QDate(2024, 3, 5) || date == QDate(2025, 3, 5);
            tree->topLevelItem(i)->setCheckState(0, traced ? Qt::Checked : Qt::Unchecked);
        }
        guides->setCurrentRow(0);
        if (!QTest::qWaitFor([this] { return core()->hasDefinition(QStringLiteral("SN")); }, 10000)
            || core()->dataSets().size() != 2) {
            error = QStringLiteral("the two visits did not load");
            return false;
        }
        growTags();
        return true;
    }

    // Every data set's tracing padded to 200 landmarks; the tags are shared
    // with the images the UI core keeps.
    void growTags()
    {
        for (const SSimulationDataEntry& dataSet : core()->dataSets()) {
            kalvora::CRecordsetImage ceph =
                core()->findViewImage(view(), QStringLiteral("Cephalo_Lateral"), dataSet.imageKey);
            const QSharedPointer<kalvora::CTagInfo> tag = ceph.getKVATag(kalvora::SRecordsetKey(), false);
            if (!tag)
                continue;
            QVector<kalvora::CTagLandmarkList> lists = tag->getLandmarksList();
            if (lists.isEmpty())
                continue;
            kalvora::CTagLandmarkList& list = lists.last();
            for (int i = list.getLandmarks().size(); i < kLandmarks; ++i) {
                kalvora::CTagLandmark landmark;
                landmark.setName(QStringLiteral("Extra %1").arg(i));
                landmark.setType(QStringLiteral("HL"));
                landmark.setX(float(40 + (i * 37) % 400));
                landmark.setY(float(40 + (i * 53) % 400));
                list.addLandmark(landmark);
            }
            tag->clearLandmarksList();
            for (const kalvora::CTagLandmarkList& l : qAsConst(lists))
                tag->addLandmarks(l);
        }
    }

    // The same landmarks stored again: every tag counts as changed.
    void touchTags()
    {
        for (const SSimulationDataEntry& dataSet : core()->dataSets()) {
            kalvora::CRecordsetImage ceph =
                core()->findViewImage(view(), QStringLiteral("Cephalo_Lateral"), dataSet.imageKey);
            const QSharedPointer<kalvora::CTagInfo> tag = ceph.getKVATag(kalvora::SRecordsetKey(), false);
            if (!tag)
                continue;
            const QVector<kalvora::CTagLandmarkList> lists = tag->getLandmarksList();
            tag->clearLandmarksList();
            for (const kalvora::CTagLandmarkList& l : lists)
                tag->addLandmarks(l);
        }
    }
};

SBench* g_bench = nullptr;

// The overlay painters the view's scene shows after its next frame.
int drawnOverlays(SBench& b)
{
    QQuickWidget* widget = b.core()->viewWidget();
    widget->quickWindow()->update();
    if (!ktest::waitForFrame(widget->quickWindow()))
        return -1;
    int drawn = 0;
    for (int count : ktest::drawnOverlayKinds(widget->rootObject()))
        drawn += count;
    return drawn;
}

// Checks, untimed, that the step just timed drew the data sets' overlays:
// the scene shows more painters than with them removed (`bare`), and as
// many as the first apply drew (`expected`, taken when it is -1).
bool drewOverlays(benchmark::State& state, SBench& b, int bare, int* expected)
{
    const int drawn = drawnOverlays(b);
    if (bare < 0 || drawn <= bare || (*expected >= 0 && drawn != *expected)) {
        std::fprintf(stderr, "the scene shows %d overlay painters, %d without the data sets, %d expected\n", drawn,
                     bare, *expected);
        state.SkipWithError("the scene did not draw the data sets' overlays");
        return false;
    }
    *expected = drawn;
    return true;
}

// The painters the scene shows with the data sets' overlays removed.
int drawnWithoutDataSets(SBench& b)
{
    b.core()->removeDataSetOverlays();
    return drawnOverlays(b);
}

void BM_ApplySuperimposition(benchmark::State& state)
{
    SBench& b = *g_bench;
    // The reply has resolved the definition into the cache.
    const kalvora::SSuperimpositionLandmarks definition = b.core()->cachedDefinition(QStringLiteral("SN"));
    const int bare = drawnWithoutDataSets(b);
    int expected = -1;
    const int before = b.core()->tracingBuildCount();
    for (auto _ : state) {
        state.PauseTiming();
        b.core()->removeDataSetOverlays();
        state.ResumeTiming();
        b.core()->applySuperimposition(definition);
        state.PauseTiming();
        if (!drewOverlays(state, b, bare, &expected))
            break;
        state.ResumeTiming();
    }
    state.counters["builds"] =
        benchmark::Counter(b.core()->tracingBuildCount() - before, benchmark::Counter::kAvgIterations);
    state.counters["drawn"] = expected;
}

void BM_AddSameOverlays(benchmark::State& state)
{
    SBench& b = *g_bench;
    viewdeck::CView2D* view = b.view();
    b.core()->removeDataSetOverlays();
    b.core()->applySuperimposition(b.core()->cachedDefinition(QStringLiteral("SN")));
    QVector<QPair<QString, QVector<viewdeck::SOverlayInfo>>> drawn;
    int count = 0;
    for (const SSimulationDataEntry& dataSet : b.core()->dataSets()) {
        drawn.append({dataSet.imageKey, view->getOverlays(dataSet.imageKey)});
        count += drawn.last().second.size();
    }
    state.counters["overlays"] = count;
    const int bare = drawnWithoutDataSets(b);
    int expected = -1;
    for (auto _ : state) {
        state.PauseTiming();
        b.core()->removeDataSetOverlays();
        state.ResumeTiming();
        for (const auto& entry : qAsConst(drawn)) {
            view->setSelectedImage(entry.first);
            for (const viewdeck::SOverlayInfo& overlay : entry.second)
                kalvora::addDataSetOverlay(view, overlay, overlay.style);
        }
        state.PauseTiming();
        if (!drewOverlays(state, b, bare, &expected))
            break;
        state.ResumeTiming();
    }
    state.counters["drawn"] = expected;
}

void BM_ApplyAfterTagChange(benchmark::State& state)
{
    SBench& b = *g_bench;
    const kalvora::SSuperimpositionLandmarks definition = b.core()->cachedDefinition(QStringLiteral("SN"));
    const int bare = drawnWithoutDataSets(b);
    int expected = -1;
    const int before = b.core()->tracingBuildCount();
    for (auto _ : state) {
        state.PauseTiming();
        b.core()->removeDataSetOverlays();
        b.touchTags();
        state.ResumeTiming();
        b.core()->applySuperimposition(definition);
        state.PauseTiming();
        if (!drewOverlays(state, b, bare, &expected))
            break;
        state.ResumeTiming();
    }
    state.counters["builds"] =
        benchmark::Counter(b.core()->tracingBuildCount() - before, benchmark::Counter::kAvgIterations);
    state.counters["drawn"] = expected;
}

BENCHMARK(BM_ApplySuperimposition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyAfterTagChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSameOverlays)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Caches and settings go to the run's own temporary folders, not the user's.
    ktest::environment().apply();
    QApplication app(argc, argv);
    // Five interleaved rounds of each benchmark unless the caller says otherwise.
    std::vector<char*> benchmarkArguments = ktest::roundsArguments(argc, argv);
    int benchmarkArgc = int(benchmarkArguments.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArguments.data());
    SBench bench;
    if (!bench.start()) {
        std::fprintf(stderr, "bench_superimposition: %s\n", qPrintable(bench.error));
        return 1;
    }
    g_bench = &bench;
    ktest::CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("apply / bare drawing", "BM_ApplySuperimposition", "BM_AddSameOverlays", 3.0);
    reporter.printRatio("apply after a tag change / bare drawing", "BM_ApplyAfterTagChange", "BM_AddSameOverlays",
                        3.0);
    g_bench = nullptr;
    bench.plugin->uninitialize();
    bench.page.reset();
    kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
    bench.standin.stop();
    // A benchmark that gave up (nothing drawn) fails the run.
    return reporter.exitCode();
}
