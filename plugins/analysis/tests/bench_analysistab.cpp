// Speed of the analysis tab, on K0002's stored Steiner tracing and on a
// generated analysis of 60 landmarks and 50 measurements: (a) one drag step
// of a landmark (its constructed dependants re-shown), (b) a drag step as the
// user waits for it (the landmark moved, the values shown refreshed, the next
// frame drawn) and (c) the full evaluation of the analysis with its frame.
// Both (b) and (c) pay a software-rendered frame, so their ratio has a floor
// far above the work's: the figures printed hold (b) to a bare frame of a Qt
// Quick widget of the view's size in this host, drawing the same radiograph
// with the samples the view's context really renders with (no figure when the
// two differ), and (a) to the full evaluation's own work, without its frame.
#include "analysis/canalysisdata.h"
#include "benchratioreporter.h"
#include "canalysisuicore.h"
#include "ccontrolitemanalysis.h"
#include "ccontrolitemrecordset.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "ctracework.h"
#include "framewait.h"
#include "rendersamples.h"
#include "cuifxtabpage.h"
#include "generatedanalysis.h"
#include "layout/clayout.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QTimer>
#include <QJsonObject>
#include <QFile>
#include <QTemporaryDir>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQmlContext>
#include <QSurfaceFormat>

#include <cstdio>
#include <memory>

using namespace kalvora;

namespace {

CTracework* g_plugin = nullptr;
CAnalysisData* g_demoRegistry = nullptr;
CAnalysisData* g_generatedRegistry = nullptr;

enum EScene { eNone, eSteiner, eGenerated };
EScene g_scene = eNone;

viewdeck::CView2D* view()
{
    return qobject_cast<viewdeck::CView2D*>(g_plugin->getUICore()->viewWidget()->views().value(0));
}

QVector2D pixel(double x, double y)
{
    return QVector2D(float(170.0 + x / 0.5), float(195.0 + y / 0.5));
}

// The landmarks of the view as the stored tracing of K0002 gave them.
QVector<viewdeck::SOverlayInfo> g_storedTracing;

// Puts the scene's registry in place, its tracing into the view and
// evaluates its analysis once.
void useScene(EScene scene)
{
    if (g_scene == scene)
        return;
    g_scene = scene;
    CAnalysisUICore* core = g_plugin->getUICore();
    const bool generated = scene == eGenerated;
    CCommonstore::getInstance().setAnalysisData(generated ? g_generatedRegistry : g_demoRegistry);
    view()->setOverlays(generated ? analyzingtest::generated::tracing() : g_storedTracing, core->currentFileName());
    core->applyAnalysis(generated ? analyzingtest::generated::kAnalysis : QStringLiteral("Steiner"));
}

struct SCase {
    EScene scene {};
    const char* landmark = nullptr;
    QVector2D at;
};

SCase sceneCase(int scene)
{
    if (scene == eGenerated)
        return {eGenerated, "L0", QVector2D(1600, 1200)};
    return {eSteiner, "N", pixel(68, -8.4)};
}

// (a) One drag step: "N" carries the S-N line and three measurements; "L0"
// two constructed landmarks and their guide lines.
void BM_DragStep(benchmark::State& state)
{
    const SCase c = sceneCase(int(state.range(0)));
    useScene(c.scene);
    const QString name = QLatin1String(c.landmark);
    int step = 0;
    for (auto _ : state) {
        const QVector2D pos = c.at + QVector2D(float(step++ % 5), 0.0f);
        g_plugin->getUICore()->slotLandmarkDragged(view(), Qt::LeftButton, pos, name, QSizeF());
    }
}

// One rendered frame of the analysis view's window, events running meanwhile;
// false when none came within two seconds.
bool waitForFrame()
{
    return ktest::waitForFrame(g_plugin->getUICore()->viewWidget()->quickWindow());
}

// The measurement values the view shows, by name.
QMap<QString, QString> valuesShown()
{
    QMap<QString, QString> out;
    for (const viewdeck::SOverlayInfo& o : view()->getOverlays(g_plugin->getUICore()->currentFileName()))
        if (o.type == viewdeck::OverlaySimpleText)
            out.insert(o.strName, o.texts.toList().join(QLatin1Char('|')));
    return out;
}

// (b) What the user waits for at a drag step in Edit Tracing: the landmark
// moved in the view, the view's drag signal handled (its dependants and the
// values shown refreshed) and the next frame drawn. Every step must change a
// shown value, else nothing is reported.
void BM_Incremental(benchmark::State& state)
{
    const SCase c = sceneCase(int(state.range(0)));
    useScene(c.scene);
    const QString name = QLatin1String(c.landmark);
    const QString key = g_plugin->getUICore()->currentFileName();
    viewdeck::SOverlayInfo landmark;
    for (const viewdeck::SOverlayInfo& o : view()->getOverlays(key))
        if (o.type == viewdeck::OverlayLandmark && o.strName == name)
            landmark = o;
    if (landmark.strName.isEmpty()) {
        state.SkipWithError("landmark not shown");
        return;
    }
    int step = 0;
    const viewdeck::SOverlayInfo shown = landmark;
    const auto dragStep = [&] {
        // 4 px to and fro: every step changes what the values read.
        const QVector2D pos = c.at + QVector2D(float(++step % 2) * 4.0f, 0.0f);
        landmark.points = {pos};
        // Its label goes with it.
        if (!shown.points.isEmpty() && !shown.labelPositions.isEmpty())
            landmark.labelPositions = {shown.labelPositions.first() + pos - shown.points.first()};
        // The landmark's own painter moves it during a drag.
        if (!view()->replacePreviewOverlay(landmark))
            return false;
        g_plugin->getUICore()->slotLandmarkDragged(view(), Qt::LeftButton, pos, name, QSizeF());
        return true;
    };
    const auto moved = [&] { return view()->getOverlay(name, key).points == landmark.points; };
    // The press's first step, untimed.
    if (!dragStep() || !moved()) {
        state.SkipWithError("the landmark did not move");
        return;
    }
    waitForFrame();
    QMap<QString, QString> before = valuesShown();
    int unchanged = 0;
    for (auto _ : state) {
        if (!dragStep()) {
            state.SkipWithError("the landmark did not move");
            break;
        }
        if (!waitForFrame()) {
            state.SkipWithError("no frame drawn");
            break;
        }
        state.PauseTiming();
        if (!moved()) {
            state.SkipWithError("the landmark did not move");
            break;
        }
        const QMap<QString, QString> now = valuesShown();
        if (now == before)
            ++unchanged;
        before = now;
        state.ResumeTiming();
    }
    if (unchanged > 0) {
        std::fprintf(stderr, "%s: %d of %d steps left the %d values shown as they were\n", c.landmark, unchanged, step,
                     int(before.size()));
        state.SkipWithError("a drag step left every value shown as it was");
    }
}

// (c) The full evaluation: every landmark fed, every result computed and
// shown, and the next frame drawn.
void BM_FullEvaluation(benchmark::State& state)
{
    const EScene scene = sceneCase(int(state.range(0))).scene;
    useScene(scene);
    const QString analysis = scene == eGenerated ? analyzingtest::generated::kAnalysis : QStringLiteral("Steiner");
    waitForFrame();
    for (auto _ : state) {
        g_plugin->getUICore()->applyAnalysis(analysis);
        if (!waitForFrame()) {
            state.SkipWithError("no frame drawn");
            break;
        }
    }
    if (valuesShown().isEmpty())
        state.SkipWithError("no value shown");
}

// The full evaluation's own work: (c) without waiting for its frame.
void BM_Evaluation(benchmark::State& state)
{
    const EScene scene = sceneCase(int(state.range(0))).scene;
    useScene(scene);
    const QString analysis = scene == eGenerated ? analyzingtest::generated::kAnalysis : QStringLiteral("Steiner");
    for (auto _ : state)
        g_plugin->getUICore()->applyAnalysis(analysis);
    if (valuesShown().isEmpty())
        state.SkipWithError("no value shown");
}

// The radiograph the view shows, as a picture file for the bare frame.
QString g_picture;

// The bare scene: the radiograph fitted as the view fits it, and a small
// mark moved per frame so that every frame is drawn again.
const char kBareScene[] = "import QtQuick 2.9\n"
                          "Rectangle { color: 'black'\n"
                          "  Image { objectName: 'picture'; anchors.fill: parent; fillMode: Image.PreserveAspectFit; source: picture;\n"
                          "          asynchronous: false; cache: false }\n"
                          "  Rectangle { objectName: 'mark'; width: 8; height: 8; color: 'red' } }\n";

// A bare frame: a Qt Quick widget of the analysis view's size, surface format
// and samples (as each one's context renders with them) in this host, laid
// over the view in the same window, showing the same radiograph.
void BM_BareFrame(benchmark::State& state)
{
    QQuickWidget* shown = g_plugin->getUICore()->viewWidget();
    // The view's format() reads no samples; its framebuffer has them.
    const int viewSamples = ktest::renderedSamples(shown->quickWindow());
    if (viewSamples < 0) {
        state.SkipWithError("the view drew no frame");
        return;
    }
    QQuickWidget bare(shown->parentWidget());
    QSurfaceFormat format = shown->format();
    format.setSamples(viewSamples);
    bare.setFormat(format);
    bare.setResizeMode(QQuickWidget::SizeRootObjectToView);
    bare.setClearColor(QColor::fromRgbF(0.3, 0.3, 0.3));
    QTemporaryDir folder;
    QFile qml(folder.filePath(QStringLiteral("bare.qml")));
    if (!folder.isValid() || !qml.open(QIODevice::WriteOnly) || qml.write(kBareScene) < 0) {
        state.SkipWithError("no folder for the bare scene");
        return;
    }
    qml.close();
    bare.rootContext()->setContextProperty(QStringLiteral("picture"), QUrl::fromLocalFile(g_picture));
    bare.setSource(QUrl::fromLocalFile(qml.fileName()));
    bare.setGeometry(shown->geometry());
    bare.raise();
    bare.show();
    QObject* mark = bare.rootObject() ? bare.rootObject()->findChild<QObject*>(QStringLiteral("mark")) : nullptr;
    QObject* picture = bare.rootObject() ? bare.rootObject()->findChild<QObject*>(QStringLiteral("picture")) : nullptr;
    // Image.Ready is 1.
    if (!mark || !picture || picture->property("status").toInt() != 1
        || picture->property("sourceSize").toSize().isEmpty()) {
        state.SkipWithError("the bare widget did not load the radiograph");
        return;
    }
    const int bareSamples = ktest::renderedSamples(bare.quickWindow());
    if (bareSamples != viewSamples) {
        std::fprintf(stderr, "bare frame: %d samples, the view renders with %d\n", bareSamples, viewSamples);
        state.SkipWithError("the bare frame does not render with the view's samples");
        return;
    }
    state.counters["samples"] = bareSamples;
    int step = 0;
    for (auto _ : state) {
        mark->setProperty("x", double(++step % 2) * 4.0);
        if (!ktest::waitForFrame(bare.quickWindow())) {
            state.SkipWithError("no frame drawn");
            break;
        }
    }
}

BENCHMARK(BM_DragStep)->Arg(eSteiner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Incremental)->Arg(eSteiner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullEvaluation)->Arg(eSteiner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragStep)->Arg(eGenerated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Incremental)->Arg(eGenerated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullEvaluation)->Arg(eGenerated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Evaluation)->Arg(eSteiner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Evaluation)->Arg(eGenerated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Caches and settings go to the run's own temporary folders, not the user's.
    ktest::environment().apply();
    QApplication app(argc, argv);
    // Five interleaved rounds of each benchmark unless the caller says otherwise.
    std::vector<char*> arguments = ktest::roundsArguments(argc, argv);
    int benchmarkArgc = int(arguments.size());
    benchmark::Initialize(&benchmarkArgc, arguments.data());
    ktest::CImagingServerStandin standin;
    if (!standin.start(ktest::environment().root() + QStringLiteral("/server"))) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(standin.errorText()));
        return 1;
    }
    CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
    CAnalysisData registry(&hub.client());
    if (registry.loadAllAnalysisDataFromServer(true) != 0)
        return 1;
    std::unique_ptr<CAnalysisData> generated(analyzingtest::generated::generatedRegistry());
    g_demoRegistry = &registry;
    g_generatedRegistry = generated.get();
    CCommonstore::getInstance().setAnalysisData(&registry);
    CPatientInfo patient;
    patient.setChartNo(QStringLiteral("K0002"));
    patient.setRace(QStringLiteral("Asian"));
    patient.setGender(QStringLiteral("M"));
    hub.patients()->setPatientInfo(patient);
    hub.recordsets()->setChartNo(QStringLiteral("K0002"));
    hub.recordsets()->loadRecordsetsFromServer();
    const SRecordsetKey key(QDate(2024, 3, 5), 1);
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
    core->recordsetItem()->updateRecordsetList();
    CRecordsetImage radiograph = hub.recordsets()->getRecordsetImageByFileName(key, QStringLiteral("20240305_0001.dcm"));
    core->doRecordsetImageAction(key, radiograph);
    // The picture the view shows, for the bare frame.
    QTemporaryDir pictureFolder;
    g_picture = pictureFolder.filePath(QStringLiteral("radiograph.png"));
    const QImage shownPicture = radiograph.getImage(false);
    if (!pictureFolder.isValid() || shownPicture.isNull() || !shownPicture.save(g_picture)) {
        std::fprintf(stderr, "K0002's radiograph could not be kept for the bare frame\n");
        return 1;
    }
    if (!view())
        return 1;
    // The stored tracing as it opened: its landmarks and outlines.
    for (const viewdeck::SOverlayInfo& o : view()->getOverlays(core->currentFileName())) {
        if (o.type == viewdeck::OverlayLandmark || o.type == viewdeck::OverlaySpline)
            g_storedTracing.append(o);
    }
    if (g_storedTracing.isEmpty()) {
        std::fprintf(stderr, "K0002's stored tracing did not open\n");
        return 1;
    }
    core->mainAnalysisItem()->selectAnalysisByName(QStringLiteral("Steiner"));

    ktest::CBenchRatioReporter reporter;
    reporter.aggregatesShownOnly = true;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The step as the user waits for it beside the frame alone (the same
    // goal as the 2D tile's drag beside a bare Image), and its own work beside
    // the full evaluation's (a quarter of it).
    reporter.printRatio("(b)/bare frame on the generated analysis", "BM_Incremental/2/real_time",
                        "BM_BareFrame/real_time", 1.1);
    reporter.printRatio("(b)/bare frame on Steiner", "BM_Incremental/1/real_time", "BM_BareFrame/real_time", 1.1);
    reporter.printRatio("(a)/full evaluation's work on the generated analysis", "BM_DragStep/2/real_time",
                        "BM_Evaluation/2/real_time", 0.25);
    reporter.printRatio("(a)/full evaluation's work on Steiner", "BM_DragStep/1/real_time", "BM_Evaluation/1/real_time",
                        0.25);
    benchmark::Shutdown();
    plugin.reset();
    CCommonstore::getInstance().setAnalysisData(nullptr);
    standin.stop();
    // A benchmark that gave up fails the run, and in a full run a ratio that misses its goal.
    return reporter.exitCode();
}
