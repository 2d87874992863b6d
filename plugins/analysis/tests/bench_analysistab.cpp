// Speed of the analysis tab on the demo cephalogram traced with Steiner at
// the face model's positions: one drag step of a landmark (its constructed
// dependants re-shown) beside the full evaluation of the analysis.
#include "analysis/canalysisdata.h"
#include "canalysisuicore.h"
#include "ccontrolitemanalysis.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "ctracework.h"
#include "cuifxtabpage.h"
#include "layout/clayout.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

using namespace kalvora;

namespace {

CTracework* g_plugin = nullptr;

viewdeck::CView2D* view()
{
    return qobject_cast<viewdeck::CView2D*>(g_plugin->getUICore()->viewWidget()->views().value(0));
}

QVector2D pixel(double x, double y)
{
    return QVector2D(float(170.0 + x / 0.5), float(195.0 + y / 0.5));
}

viewdeck::SOverlayInfo landmark(const char* name, const QVector2D& at)
{
    viewdeck::SOverlayInfo info;
    info.type = viewdeck::OverlayLandmark;
    info.strName = QLatin1String(name);
    info.points = {at};
    info.texts = {info.strName};
    return info;
}

QVector<viewdeck::SOverlayInfo> faceModel()
{
    return {landmark("S", pixel(0, 0)),         landmark("N", pixel(68, -8.4)),
            landmark("A", pixel(67.1, 46.6)),   landmark("B", pixel(63.1, 86.5)),
            landmark("Gn", pixel(61, 106)),     landmark("Go", pixel(-4, 80)),
            landmark("UIT", pixel(70.7, 70)),   landmark("UIA", pixel(62.44, 48.53)),
            landmark("LIT", pixel(67.9, 71)),   landmark("LIA", pixel(57.58, 90.43)),
            landmark("UMT", pixel(39.5, 66.86)), landmark("Sn", pixel(80, 45)),
            landmark("Pn", pixel(92, 30)),      landmark("Ls", pixel(84, 62)),
            landmark("Li", pixel(82, 80)),      landmark("Pog'", pixel(76, 112))};
}

// (a) One drag step of "N", on which the S-N line and three measurements hang.
void BM_DragStep(benchmark::State& state)
{
    const QVector2D at = pixel(68, -8.4);
    int step = 0;
    for (auto _ : state) {
        const QVector2D pos = at + QVector2D(float(step++ % 5), 0.0f);
        g_plugin->getUICore()->slotLandmarkDragged(view(), Qt::LeftButton, pos, QStringLiteral("N"), QSizeF());
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// (c) The full evaluation: every landmark fed, every result computed and shown.
void BM_FullEvaluation(benchmark::State& state)
{
    for (auto _ : state)
        g_plugin->getUICore()->applyAnalysis(QStringLiteral("Steiner"));
}
BENCHMARK(BM_FullEvaluation)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ktest::CImagingServerStandin standin;
    if (!standin.start(ktest::environment().root() + QStringLiteral("/server"))) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(standin.errorText()));
        return 1;
    }
    CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
    CAnalysisData registry(&hub.client());
    if (registry.loadAllAnalysisDataFromServer(true) != 0)
        return 1;
    CCommonstore::getInstance().setAnalysisData(&registry);
    CPatientInfo patient;
    patient.setChartNo(QStringLiteral("K0001"));
    patient.setRace(QStringLiteral("Caucasian"));
    patient.setGender(QStringLiteral("F"));
    hub.patients()->setPatientInfo(patient);
    hub.recordsets()->setChartNo(QStringLiteral("K0001"));
    hub.recordsets()->loadRecordsetsFromServer();
    const SRecordsetKey key(QDate(2024, 2, 1), 1);
    hub.recordsets()->loadRecordsetImagesFromServer(key);

    CJobRecorder jobs;
    auto plugin = std::make_unique<CTracework>();
    g_plugin = plugin.get();
    plugin->setJobManager(&jobs);
    plugin->initialize();
    auto* page = qobject_cast<CUIFXTabPage*>(plugin->getTabPage());
    page->resize(1200, 800);
    page->show();
    plugin->activate();
    CAnalysisUICore* core = plugin->getUICore();
    core->recordsetItem();
    core->doRecordsetImageAction(key,
                                 hub.recordsets()->getRecordsetImageByFileName(key, QStringLiteral("20240201_0001.dcm")));
    if (!view())
        return 1;
    view()->setOverlays(faceModel(), core->currentFileName());
    core->mainAnalysisItem()->selectAnalysisByName(QStringLiteral("Steiner"));
    core->applyAnalysis(QStringLiteral("Steiner"));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    plugin.reset();
    CCommonstore::getInstance().setAnalysisData(nullptr);
    standin.stop();
    return 0;
}
