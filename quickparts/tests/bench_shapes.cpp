// Fill triangulation of outlines of 50, 500 and 5000 points, and the frame
// time of one layer of 10 000 lines and 1 000 arcs. The outlines are the ones
// tools/bench_earcut.py gives earcut.
#include "benchratioreporter.h"
#include "shapes/shapesrenderer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cmath>
#include <memory>

namespace {

// A traced soft-tissue profile: a smooth closed curve.
QVector<QVector2D> tracedOutline(int n)
{
    QVector<QVector2D> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 100 + 20 * std::sin(3 * a) + 8 * std::sin(7 * a);
        points << QVector2D(float(r * std::cos(a)), float(r * std::sin(a)));
    }
    return points;
}

// A dense free outline: a ragged closed curve with deep notches.
QVector<QVector2D> freeOutline(int n)
{
    QVector<QVector2D> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 100 + 40 * std::sin(13 * a) * std::cos(5 * a) + 15 * std::sin(41 * a);
        points << QVector2D(float(r * std::cos(a)), float(r * std::sin(a)));
    }
    return points;
}

void triangulate(benchmark::State& state, QVector<QVector2D> (*outline)(int))
{
    const QVector<QVector2D> points = outline(int(state.range(0)));
    for (auto _ : state) {
        Shapes::PolygonGeometry geometry(points);
        // A simple outline of n points fills with n - 2 triangles.
        if (geometry.indices.size() != (points.size() - 2) * 3) {
            state.SkipWithError("the outline was not filled");
            return;
        }
        benchmark::DoNotOptimize(geometry.indices.constData());
    }
}

void BM_TracedOutline(benchmark::State& state) { triangulate(state, tracedOutline); }
void BM_FreeOutline(benchmark::State& state) { triangulate(state, freeOutline); }
BENCHMARK(BM_TracedOutline)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeOutline)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One frame of the window (render and read-back) with and without the shapes.
void BM_Frame(benchmark::State& state)
{
    QQuickWindow window;
    window.resize(800, 600);
    auto* renderer = new Shapes::ShapesRenderer(window.contentItem()); // the content item owns it
    renderer->setSize(QSizeF(800, 600));
    if (state.range(0)) {
        for (int i = 0; i < 10000; ++i) {
            Shapes::Line line;
            line.color = QColor(255, 0, 0);
            line.p1 = QVector2D(float(i % 800), float(i % 600));
            line.p2 = QVector2D(float((i * 7) % 800), float((i * 13) % 600));
            line.width = 2.0f;
            line.stipplePeriod = (i % 2) ? 6.0f : 0.0f;
            line.stippleLength = 4.0f;
            renderer->addLine(line);
        }
        for (int i = 0; i < 1000; ++i) {
            Shapes::Arc arc;
            arc.color = QColor(0, 255, 0);
            arc.width = 2.0f;
            arc.center = QVector2D(float(i % 800), float((i * 3) % 600));
            arc.radius = QVector2D(20, 10);
            arc.endAngle = float(2 * M_PI);
            renderer->addArc(arc);
        }
    }
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QImage first = window.isExposed() ? window.grabWindow() : QImage();
    if (first.isNull()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    // The frame times count only when the lines and arcs were drawn (and none without them).
    int drawn = 0;
    for (int y = 0; y < first.height(); y += 4)
        for (int x = 0; x < first.width(); x += 4) {
            const QColor c = first.pixelColor(x, y);
            drawn += (c.red() > 200 && c.green() < 60) || (c.green() > 200 && c.red() < 60);
        }
    if ((drawn > 0) != bool(state.range(0))) {
        state.SkipWithError(state.range(0) ? "the shapes were not drawn" : "shapes drawn on the empty layer");
        return;
    }
    for (auto _ : state) {
        renderer->update();
        benchmark::DoNotOptimize(window.grabWindow().constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    // Twenty frames each; one in the suite's smoke pass.
    const int frames = qEnvironmentVariableIsSet("KALVORA_BENCH_SMOKE") ? 1 : 20;
    benchmark::RegisterBenchmark("BM_Frame", BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(frames);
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
