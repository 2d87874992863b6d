// One tile of the host widget showing the 2500 x 2000 12-bit cephalogram with
// 100 landmarks, 20 lengths and 20 angles (labels on), against a bare Qt
// Quick Image of the same picture in a window of the same size:
//   - the time per frame while one landmark is dragged;
//   - the time from addImage to the first frame.
// The tile and its three bare peers draw in turns (rounds), so that the
// machine's load falls on all; the bare peer in the tile's host renders with
// the samples read back from the tile's context, else it gives no figure.
// Run under Xvfb with Mesa; prints the frame times and their ratios.
#include "ctestenvironment.h"
#include "controller/cviewcontroller2d.h"
#include "benchfigure.h"
#include "framewait.h"
#include "rendersamples.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "layout/clayout.h"
#include "overlays/overlayitem.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProcess>
#include <QFile>
#include <QQuickWidget>
#include <QSurfaceFormat>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

using viewdeck::CView2D;
using viewdeck::SOverlayInfo;

namespace {

const QSize kWindow(1200, 960);
// Frames timed per figure; a few in the suite's smoke pass.
const int kFrames = qEnvironmentVariableIsSet("KALVORA_BENCH_SMOKE") ? 20 : 200;

using ktest::waitForFrame;

// The hosts are timed in turns: each round draws a share of the frames in
// every host, one host after the other, so that a change of the machine's
// load falls on all of them; a figure is the median of its rounds.
const int kRounds = 5;
const int kFramesPerRound = kFrames / kRounds;

// Draws `frames` frames, running step before each; the mean time per frame
// in ms, or -1 when a frame did not come.
double frameTime(QQuickWindow* window, int frames, const std::function<void(int)>& step, int* counter)
{
    for (int i = 0; i < 2; ++i) { // settle after the other hosts drew
        step((*counter)++);
        waitForFrame(window);
    }
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i) {
        step((*counter)++);
        if (!waitForFrame(window))
            return -1.0;
    }
    return double(clock.nsecsElapsed()) / 1e6 / frames;
}

double medianOf(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n == 0 ? -1.0 : n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
}

// One host timed over the rounds: its step and the time of each round.
struct SHost
{
    SHost(const char* hostName, QQuickWindow* hostWindow = nullptr, std::function<void(int)> hostStep = {})
        : name(hostName)
        , window(hostWindow)
        , step(std::move(hostStep))
    {
    }

    const char* name = nullptr;
    QQuickWindow* window = nullptr;
    std::function<void(int)> step;
    int counter = 0;
    QVector<double> rounds;
    bool failed = false;

    void runRound()
    {
        const double ms = failed ? -1.0 : frameTime(window, kFramesPerRound, step, &counter);
        if (ms < 0)
            failed = true;
        else
            rounds << ms;
    }
    double median() const { return failed ? -1.0 : medianOf(rounds); }
};

SOverlayInfo overlay(viewdeck::EOverlayType type, const QString& name, const QVector<QVector2D>& points)
{
    SOverlayInfo info;
    info.type = type;
    info.strName = name;
    info.points = points;
    info.texts = {name};
    for (viewdeck::SOverlayLabelStyle& label : info.style.labelStyles)
        label.alpha = 1.0f;
    return info;
}

QString makeCephalogram(const QTemporaryDir& dir)
{
    QProcess script;
    script.start(QStringLiteral("bash"), {QStringLiteral(KALVORA_BENCH_TESTDATA "/dicom/make_fixtures.sh"), dir.path(),
                                          QStringLiteral("--large")});
    if (!script.waitForFinished(300000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        std::fprintf(stderr, "fixture script failed: %s\n", script.readAllStandardError().constData());
        return QString();
    }
    return dir.filePath(QStringLiteral("ceph12.dcm"));
}

// The tile with the cephalogram and its tracing, L55 held by the mouse:
// each step moves it a pixel or so.
class CTileHost
{
public:
    viewdeck::CWidget widget;
    CView2D* view = nullptr;
    QQuickItem* host = nullptr;
    const QString key = QStringLiteral("ceph");
    const QString dragged = QStringLiteral("L55");
    QVector<QVector2D> at;
    QPointF start;
    QPointF last;
    int dragSignals = 0;
    double firstFrameMs = 0;

    bool setUp(const QImage& picture, SHost* empty)
    {
        widget.resize(kWindow);
        widget.show();
        QQuickWindow* window = widget.quickWindow();
        waitForFrame(window);
        view = qobject_cast<CView2D*>(widget.views().first());
        // The widget's own cost: the empty tile, frames forced by its background colour.
        const double emptyMs = frameTime(window, kFrames, [this](int i) {
            view->setBackgroundColor(i % 2 ? Qt::darkGray : Qt::gray);
        }, &empty->counter);
        if (emptyMs > 0)
            empty->rounds << emptyMs;

        QElapsedTimer clock;
        clock.start();
        view->addImage(viewdeck::SImageFileInfo{QStringLiteral("Cephalo_Lateral"), key, QString()}, picture);
        waitForFrame(window);
        firstFrameMs = double(clock.nsecsElapsed()) / 1e6;

        // 100 landmarks on a 10 x 10 grid, 20 lengths and 20 angles between them.
        for (int i = 0; i < 100; ++i)
            at << QVector2D(300 + (i % 10) * 190, 250 + (i / 10) * 150);
        for (int i = 0; i < 100; ++i)
            view->addOverlay(overlay(viewdeck::OverlayLandmark, QStringLiteral("L%1").arg(i), {at[i]}), key);
        for (int i = 0; i < 20; ++i) {
            view->addOverlay(overlay(viewdeck::OverlaySingleLength, QStringLiteral("D%1").arg(i), {at[i], at[i + 11]}),
                             key);
            view->addOverlay(
                overlay(viewdeck::OverlayAngle, QStringLiteral("A%1").arg(i), {at[i + 40], at[i + 51], at[i + 42]}), key);
        }
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        host = c->overlayItem(c->images()->selectedImage());
        for (int i = 0; !host && i < 50; ++i) {
            waitForFrame(window);
            host = c->overlayItem(c->images()->selectedImage());
        }
        if (!host)
            return false;
        waitForFrame(window);

        // L55 shares its point with the angles A4, A13 and A15: a press there
        // drags only the overlay already selected, so the user picks L55 from
        // the landmark list first, then drags it a pixel per frame.
        view->setOverlaySelected(dragged, true);
        waitForFrame(window);
        QObject::connect(&widget, &viewdeck::CWidget::signalLandmarkDragged, &widget,
                         [this](CView2D*, Qt::MouseButton button, QVector2D, QString name, QSizeF) {
                             if (button == Qt::LeftButton && name == dragged)
                                 ++dragSignals;
                         });
        start = host->mapToScene(at[55].toPointF());
        last = start;
        send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        return true;
    }

    void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, widget.mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget.quickWindow(), &event);
    }

    void step(int i)
    {
        last = start + QPointF((i % 40) - 20, (i % 20) - 10);
        send(QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
    }

    // Releases the landmark; true when it went where the mouse took it and a
    // drag signal came for every step.
    bool release(int steps)
    {
        send(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
        waitForFrame(widget.quickWindow());
        QVector2D now;
        for (const SOverlayInfo& info : view->getOverlays(key))
            if (info.type == viewdeck::OverlayLandmark && info.strName == dragged)
                now = info.points.value(0);
        const QVector2D expected(host->mapFromScene(last));
        std::printf("%s: %d drag signals for %d steps, at (%.1f, %.1f), mouse at (%.1f, %.1f), was at (%.0f, %.0f)\n",
                    qPrintable(dragged), dragSignals, steps, now.x(), now.y(), expected.x(), expected.y(), at[55].x(),
                    at[55].y());
        if (dragSignals < steps || now == at[55] || (now - expected).length() > 2.0f) {
            std::fprintf(stderr, "%s was not dragged\n", qPrintable(dragged));
            return false;
        }
        return true;
    }
};

const char kBareScene[] = "import QtQuick 2.9\n"
                          "Rectangle { color: 'black'\n"
                          "  property alias mover: mover\n"
                          "  Image { anchors.fill: parent; fillMode: Image.PreserveAspectFit; source: picturePath;\n"
                          "          asynchronous: false; cache: false }\n"
                          "  Rectangle { id: mover; width: 8; height: 8; color: 'red' } }\n";

enum class Host { Window, Widget, WidgetLikeTile };

// The bare picture, in a window of its own, in a Qt Quick widget, or in one
// with the tile host's surface format (3.2 core when offered) and the samples
// the tile's context renders with.
class CBareHost
{
public:
    QQuickView view;
    QQuickWidget widget;
    QQuickWindow* window = nullptr;
    QQuickItem* mover = nullptr;

    bool setUp(const QString& png, const QString& qml, Host host, int samples)
    {
        QQuickItem* root = nullptr;
        if (host != Host::Window) {
            if (host == Host::WidgetLikeTile) {
                QSurfaceFormat format = widget.format();
                if (viewdeck::CWidget::m_openGLVerMajor > 3
                    || (viewdeck::CWidget::m_openGLVerMajor == 3 && viewdeck::CWidget::m_openGLVerMinor > 1)) {
                    format.setVersion(3, 2);
                    format.setProfile(QSurfaceFormat::CoreProfile);
                }
                format.setSamples(samples);
                widget.setFormat(format);
            }
            widget.setResizeMode(QQuickWidget::SizeRootObjectToView);
            widget.rootContext()->setContextProperty(QStringLiteral("picturePath"), QUrl::fromLocalFile(png));
            widget.setSource(QUrl::fromLocalFile(qml));
            widget.resize(kWindow);
            widget.show();
            root = widget.rootObject();
            window = widget.quickWindow();
        } else {
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            view.rootContext()->setContextProperty(QStringLiteral("picturePath"), QUrl::fromLocalFile(png));
            view.setSource(QUrl::fromLocalFile(qml));
            view.resize(kWindow);
            view.show();
            root = view.rootObject();
            window = &view;
        }
        if (!root)
            return false;
        waitForFrame(window);
        mover = root->property("mover").value<QQuickItem*>();
        return mover != nullptr;
    }

    void step(int i) { mover->setPosition(QPointF(i % 400, 20)); }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    // Caches and settings go to the run's own temporary folders, not the user's.
    ktest::environment().apply();
    QApplication app(argc, argv);
    // The figure is the OpenGL scene graph's, which the tile draws with:
    // another backend (QT_QUICK_BACKEND=software) draws neither side alike.
    // Asked before any window exists, Qt names only a backend set in code:
    // the environment's choice is read as Qt reads it.
    QString backend = QQuickWindow::sceneGraphBackend();
    for (const char* variable : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"})
        if (backend.isEmpty())
            backend = qEnvironmentVariable(variable);
    if (!backend.isEmpty() && backend != QLatin1String("opengl")) {
        std::fprintf(stderr, "the Qt Quick backend \"%s\" is not OpenGL: no figure\n", qPrintable(backend));
        return 1;
    }
    QTemporaryDir dir;
    const QString dicom = makeCephalogram(dir);
    if (dicom.isEmpty())
        return 1;

    kalvora::CSettingData settings(nullptr);
    auto* viewSettings = settings.getSharingSettingData()->getView();
    viewSettings->setWindowingType(1);
    viewSettings->setWindowingCenter(2048);
    viewSettings->setWindowingWidth(3000);
    kalvora::CCommonstore::getInstance().setSettingData(&settings);
    const QImage picture = kalvora::loadImageFile(dicom);
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot decode %s\n", qPrintable(dicom));
        return 1;
    }
    const QString png = dir.filePath(QStringLiteral("ceph12.png"));
    picture.save(png);

    const QString qml = dir.filePath(QStringLiteral("bare.qml"));
    QFile scene(qml);
    if (!scene.open(QIODevice::WriteOnly) || scene.write(kBareScene) < 0 || !scene.flush())
        return 1;
    scene.close();

    SHost empty("empty tile (widget alone)");
    CTileHost tile;
    if (!tile.setUp(picture, &empty)) {
        std::fprintf(stderr, "the tile did not show its overlays\n");
        return 1;
    }
    // The samples the tile really renders with, read from its context.
    const int tileSamples = ktest::renderedSamples(tile.widget.quickWindow());
    CBareHost bareWindow, bareWidget, bareLikeTile;
    if (tileSamples < 0 || !bareWindow.setUp(png, qml, Host::Window, 0) || !bareWidget.setUp(png, qml, Host::Widget, 0)
        || !bareLikeTile.setUp(png, qml, Host::WidgetLikeTile, tileSamples)) {
        std::fprintf(stderr, "a bare host did not show the picture\n");
        return 1;
    }
    const int bareSamples = ktest::renderedSamples(bareLikeTile.window);
    SHost hosts[] = {
        {"tile, dragging a landmark", tile.widget.quickWindow(), [&tile](int i) { tile.step(i); }},
        {"bare Qt Quick Image", bareWindow.window, [&bareWindow](int i) { bareWindow.step(i); }},
        {"bare Image in a QQuickWidget", bareWidget.window, [&bareWidget](int i) { bareWidget.step(i); }},
        {"bare Image in a QQuickWidget of the tile's format", bareLikeTile.window,
         [&bareLikeTile](int i) { bareLikeTile.step(i); }},
    };
    for (int round = 0; round < kRounds; ++round)
        for (SHost& host : hosts)
            host.runRound();
    const bool dragged = !hosts[0].failed && tile.release(hosts[0].counter);
    kalvora::CCommonstore::getInstance().setSettingData(nullptr);

    std::printf("picture %dx%d, window %dx%d, %d rounds of %d frames per host, interleaved\n", picture.width(),
                picture.height(), kWindow.width(), kWindow.height(), kRounds, kFramesPerRound);
    std::printf("samples read back: tile %d, bare Image of the tile's format %d\n", tileSamples, bareSamples);
    for (const SHost& host : hosts)
        std::printf("%s: %.2f ms per frame (median of the rounds)\n", host.name, host.median());
    std::printf("%s: %.2f ms per frame\n", empty.name, empty.median());
    std::printf("addImage to first frame:   %.2f ms\n", tile.firstFrameMs);
    const double ms = dragged ? hosts[0].median() : -1.0;
    const double bare = hosts[1].median();
    const double bareHosted = hosts[2].median();
    // The same host only when the bare picture renders with the tile's samples.
    const bool sameSamples = tileSamples == bareSamples;
    if (!sameSamples)
        std::fprintf(stderr, "the bare Image renders with %d samples, the tile with %d: no figure beside it\n",
                     bareSamples, tileSamples);
    const double bareLike = sameSamples ? hosts[3].median() : -1.0;
    // The tile against the bare picture in the same host (a widget of the
    // tile's format and samples), with the range of the rounds' ratios; and
    // against a bare window, where the host's own multisampling alone costs
    // about twice.
    const auto print = [](const char* label, double value, double goal) {
        std::printf("%s\n", ktest::judgedFigureText(label, value, goal).c_str());
    };
    print("ratio tile / bare Image in the same host", ms > 0 && bareLike > 0 ? ms / bareLike : -1.0, 1.1);
    if (ms > 0 && bareLike > 0) {
        QVector<double> ratios;
        for (int round = 0; round < kRounds; ++round)
            ratios << hosts[0].rounds.at(round) / hosts[3].rounds.at(round);
        std::sort(ratios.begin(), ratios.end());
        std::printf("  rounds' ratios from %.2f to %.2f\n", ratios.first(), ratios.last());
    }
    print("ratio tile / bare QQuickView", ms > 0 && bare > 0 ? ms / bare : -1.0, -1.0);
    print("ratio tile / bare in a QQuickWidget", ms > 0 && bareHosted > 0 ? ms / bareHosted : -1.0, -1.0);
    // The floor the host sets: the bare picture alone in a widget like the tile's.
    print("ratio bare in a QQuickWidget of the tile's format / bare QQuickView",
          bareLike > 0 && bare > 0 ? bareLike / bare : -1.0, -1.0);
    return ms > 0 && bare > 0 && bareLike > 0 ? ktest::goalExitCode() : 1;
}
