// A morphing export of 40 frames (four 1280 x 720 images, ten frames each):
// frame writing plus encoding with Debian's ffmpeg, beside ffmpeg encoding the
// same BMP frames from files with the same arguments. Frames per second of
// both; the export should reach at least 0.4 x ffmpeg's rate.
//
// The export's time runs from the end of its fixed 500 ms start delay to the
// saved video; "whole_ms" is what the user waits, delay included. The first
// export of a process builds the off-screen renderer; it runs before the timed
// ones and is reported as "first_ms" and "first_whole_ms".
#include "benchratioreporter.h"
#include "cffmpegvideoencoder.h"
#include "cmultiimagefiles.h"
#include "cvideofile.h"
#include "cmorphingdialog.h"
#include "cuiprogressdialog.h"
#include "cvideoexportthread.h"
#include "ctestenvironment.h"
#include "folders/appfolders.h"
#include "layout/clayout.h"
#include "modaldriver.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QTimer>

namespace {

constexpr int kFrames = 40;

QString ffmpegHome()
{
    return ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin/ffmpeg");
}

QString framePattern()
{
    return kalvora::getImagesFolder() + QStringLiteral("/bench/bench_%03d.bmp");
}

void BM_MorphingExport(benchmark::State& state)
{
    CMorphingDialog dialog;
    dialog.exportThread()->setHomePath(ffmpegHome());
    dialog.resize(1280, 720 + 44 + 45 + 46);
    dialog.show();
    QApplication::processEvents();
    viewdeck::CView2D* view = dialog.selectedView();
    if (!view) {
        state.SkipWithError("no view");
        return;
    }
    for (int i = 0; i < kFrames / CMorphingDialog::kFramesPerImage; ++i) {
        QImage image(1280, 720, QImage::Format_RGB888);
        image.fill(QColor::fromHsv(i * 70, 160, 200));
        QPainter painter(&image);
        painter.drawEllipse(QPoint(640 + i * 40, 360), 200, 150);
        painter.end();
        const QString key = QString::number(i);
        view->addImage(viewdeck::SImageFileInfo {QStringLiteral("Photo_Lateral"), key, key}, image);
        view->setOpacity(i == 0 ? 1.0f : 0.0f, key);
    }
    dialog.setFrameCount(kFrames);
    CMessageBoxWatcher watcher;
    const QString out = ktest::environment().root() + QStringLiteral("/bench.mp4");
    // One export; false when it failed. Its writing time starts when a timer
    // started just before the export's own 500 ms delay fires: equal precise
    // timers fire in the order they were started.
    auto exportOnce = [&](double& writing, double& whole) {
        const int shown = watcher.texts.size();
        QElapsedTimer clock;
        QElapsedTimer writingClock;
        QTimer::singleShot(500, Qt::PreciseTimer, [&writingClock] { writingClock.start(); });
        clock.start();
        dialog.startVideoExport(out);
        while (watcher.texts.size() == shown && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        whole = clock.nsecsElapsed() / 1e9;
        writing = writingClock.isValid() ? writingClock.nsecsElapsed() / 1e9 : whole;
        return watcher.texts.value(shown) == QStringLiteral("Successfully saved the video file.");
    };
    double writing = 0;
    double whole = 0;
    if (!exportOnce(writing, whole)) {
        state.SkipWithError("export failed");
        return;
    }
    state.counters["first_ms"] = writing * 1000;
    state.counters["first_whole_ms"] = whole * 1000;
    double wholeSum = 0;
    for (auto _ : state) {
        if (!exportOnce(writing, whole)) {
            state.SkipWithError("export failed");
            return;
        }
        state.SetIterationTime(writing);
        wholeSum += whole;
    }
    state.counters["whole_ms"] = wholeSum * 1000 / state.iterations();
    const QImage frame(kalvora::getImagesFolder() + QStringLiteral("/bench/bench_000.bmp"));
    state.counters["width"] = frame.width();
    state.counters["height"] = frame.height();
    state.counters["fps"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MorphingExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// ffmpeg from files as the export's encoder runs it (same arguments, same child set-up).
void BM_FfmpegFromFiles(benchmark::State& state)
{
    const QString out = kalvora::getImagesFolder() + QStringLiteral("/bench_ffmpeg.mp4");
    for (auto _ : state) {
        QFile::remove(out);
        kpvideoencoder::ffmpeg::CFfmpegVideoEncoder encoder;
        encoder.setHomePath(ffmpegHome());
        kpvideoencoder::CMultiImageFiles input;
        input.setFilePath(framePattern());
        input.setFrameRate(5);
        kpvideoencoder::CVideoFile output;
        output.setQuality(1);
        output.setFilePath(out);
        if (!encoder.encode(&input, &output)) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FfmpegFromFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// For reference: the same command from a plain process, with the system's memory defaults.
void BM_FfmpegPlainProcess(benchmark::State& state)
{
    const QString out = kalvora::getImagesFolder() + QStringLiteral("/bench_ffmpeg.mp4");
    for (auto _ : state) {
        QFile::remove(out);
        QProcess ffmpeg;
        ffmpeg.setStandardInputFile(QProcess::nullDevice());
        ffmpeg.start(ffmpegHome() + QStringLiteral("/bin/ffmpeg"),
                     {"-r", "5", "-i", framePattern(), "-crf", "1", "-q:v", "1", out});
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FfmpegPlainProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    QDir().mkpath(kalvora::getImagesFolder());
    // Five interleaved rounds of each benchmark unless the caller says otherwise.
    std::vector<char*> benchmarkArguments = ktest::roundsArguments(argc, argv);
    int benchmarkArgc = int(benchmarkArguments.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArguments.data());
    if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArguments.data()))
        return 1;
    ktest::CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Time ratio 2.5 is 0.4 x ffmpeg's frames per second.
    reporter.printRatio("morphing export/ffmpeg from files (time)", "BM_MorphingExport/iterations:3/manual_time",
                        "BM_FfmpegFromFiles/iterations:3/real_time", 2.5);
    benchmark::Shutdown();
    return 0;
}
