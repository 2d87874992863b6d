// One tile of the host widget showing the 2500 x 2000 12-bit cephalogram with
// 100 landmarks, 20 lengths and 20 angles (labels on), against a bare Qt
// Quick Image of the same picture in a window of the same size:
//   - the time per frame while one landmark is dragged;
//   - the time from addImage to the first frame.
// Run under Xvfb with Mesa; prints the frame times and their ratios.
#include "controller/cviewcontroller2d.h"
#include "framewait.h"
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
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using viewdeck::CView2D;
using viewdeck::SOverlayInfo;

namespace {

const QSize kWindow(1200, 960);
// Frames timed per figure; a few in the suite's smoke pass.
const int kFrames = qEnvironmentVariableIsSet("KALVORA_BENCH_SMOKE") ? 20 : 200;

using ktest::waitForFrame;

// Runs step before each of kFrames frames; the mean time per frame in ms.
double frameTime(QQuickWindow* window, const std::function<void(int)>& step)
{
    for (int i = 0; i < 10; ++i) { // settle
        step(i);
        waitForFrame(window);
    }
    QElapsedTimer clock;
    clock.start();
    int drawn = 0;
    for (int i = 0; i < kFrames; ++i) {
        step(10 + i);
        if (waitForFrame(window))
            ++drawn;
    }
    return drawn ? double(clock.nsecsElapsed()) / 1e6 / drawn : -1.0;
}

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

double benchTile(const QImage& picture, double* firstFrameMs, double* emptyMs)
{
    viewdeck::CWidget widget;
    widget.resize(kWindow);
    widget.show();
    QQuickWindow* window = widget.quickWindow();
    waitForFrame(window);
    auto* view = qobject_cast<CView2D*>(widget.views().first());
    const QString key = QStringLiteral("ceph");
    // The widget's own cost: the empty tile, frames forced by its background colour.
    *emptyMs = frameTime(window, [&](int i) { view->setBackgroundColor(i % 2 ? Qt::darkGray : Qt::gray); });

    QElapsedTimer clock;
    clock.start();
    view->addImage(viewdeck::SImageFileInfo{QStringLiteral("Cephalo_Lateral"), key, QString()}, picture);
    waitForFrame(window);
    *firstFrameMs = double(clock.nsecsElapsed()) / 1e6;

    // 100 landmarks on a 10 x 10 grid, 20 lengths and 20 angles between them.
    QVector<QVector2D> at;
    for (int i = 0; i < 100; ++i)
        at << QVector2D(300 + (i % 10) * 190, 250 + (i / 10) * 150);
    for (int i = 0; i < 100; ++i)
        view->addOverlay(overlay(viewdeck::OverlayLandmark, QStringLiteral("L%1").arg(i), {at[i]}), key);
    for (int i = 0; i < 20; ++i) {
        view->addOverlay(overlay(viewdeck::OverlaySingleLength, QStringLiteral("D%1").arg(i), {at[i], at[i + 11]}), key);
        view->addOverlay(overlay(viewdeck::OverlayAngle, QStringLiteral("A%1").arg(i), {at[i + 40], at[i + 51], at[i + 42]}),
                         key);
    }
    auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
    QQuickItem* host = c->overlayItem(c->images()->selectedImage());
    for (int i = 0; !host && i < 50; ++i) {
        waitForFrame(window);
        host = c->overlayItem(c->images()->selectedImage());
    }
    if (!host)
        return -1.0;
    waitForFrame(window);

    // L55 shares its point with the angles A4, A13 and A15: a press there
    // drags only the overlay already selected, so the user picks L55 from
    // the landmark list first, then drags it a pixel per frame.
    const QString dragged = QStringLiteral("L55");
    view->setOverlaySelected(dragged, true);
    waitForFrame(window);
    int dragSignals = 0;
    QObject::connect(&widget, &viewdeck::CWidget::signalLandmarkDragged, &widget,
                     [&](CView2D*, Qt::MouseButton button, QVector2D, QString name, QSizeF) {
                         if (button == Qt::LeftButton && name == dragged)
                             ++dragSignals;
                     });
    const QPointF start = host->mapToScene(at[55].toPointF());
    const auto send = [&](QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, widget.mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    QPointF last = start;
    send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const double ms = frameTime(window, [&](int i) {
        last = start + QPointF((i % 40) - 20, (i % 20) - 10);
        send(QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
    });
    send(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    waitForFrame(window);

    // The figure counts only when the landmark went where the mouse took it
    // and a drag signal came for every step.
    QVector2D now;
    for (const SOverlayInfo& info : view->getOverlays(key))
        if (info.type == viewdeck::OverlayLandmark && info.strName == dragged)
            now = info.points.value(0);
    const QVector2D expected(host->mapFromScene(last));
    std::printf("%s: %d drag signals, at (%.1f, %.1f), mouse at (%.1f, %.1f), was at (%.0f, %.0f)\n",
                qPrintable(dragged), dragSignals, now.x(), now.y(), expected.x(), expected.y(), at[55].x(), at[55].y());
    if (dragSignals < kFrames || now == at[55] || (now - expected).length() > 2.0f) {
        std::fprintf(stderr, "%s was not dragged\n", qPrintable(dragged));
        return -1.0;
    }
    return ms;
}

const char kBareScene[] = "import QtQuick 2.9\n"
                          "Rectangle { color: 'black'\n"
                          "  property alias mover: mover\n"
                          "  Image { anchors.fill: parent; fillMode: Image.PreserveAspectFit; source: picturePath;\n"
                          "          asynchronous: false; cache: false }\n"
                          "  Rectangle { id: mover; width: 8; height: 8; color: 'red' } }\n";

enum class Host { Window, Widget, WidgetLikeTile };

// The bare picture, in a window of its own, in a Qt Quick widget, or in one
// with the tile host's surface format (3.2 core when offered, 16 samples).
double benchBareImage(const QString& png, const QString& qml, Host host)
{
    QQuickView view;
    QQuickWidget widget;
    QQuickItem* root = nullptr;
    QQuickWindow* window = nullptr;
    if (host != Host::Window) {
        if (host == Host::WidgetLikeTile) {
            QSurfaceFormat format = widget.format();
            if (viewdeck::CWidget::m_openGLVerMajor > 3
                || (viewdeck::CWidget::m_openGLVerMajor == 3 && viewdeck::CWidget::m_openGLVerMinor > 1)) {
                format.setVersion(3, 2);
                format.setProfile(QSurfaceFormat::CoreProfile);
            }
            format.setSamples(16);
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
        return -1.0;
    waitForFrame(window);
    auto* mover = root->property("mover").value<QQuickItem*>();
    return frameTime(window, [&](int i) { mover->setPosition(QPointF(i % 400, 20)); });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QApplication app(argc, argv);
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

    double firstFrame = 0;
    double empty = 0;
    const double tile = benchTile(picture, &firstFrame, &empty);
    const QString qml = dir.filePath(QStringLiteral("bare.qml"));
    QFile scene(qml);
    if (!scene.open(QIODevice::WriteOnly) || scene.write(kBareScene) < 0 || !scene.flush())
        return 1;
    scene.close();
    const double bare = benchBareImage(png, qml, Host::Window);
    const double bareHosted = benchBareImage(png, qml, Host::Widget);
    const double bareLikeTile = benchBareImage(png, qml, Host::WidgetLikeTile);
    kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    std::printf("picture %dx%d, window %dx%d, %d frames\n", picture.width(), picture.height(), kWindow.width(),
                kWindow.height(), kFrames);
    if (tile > 0)
        std::printf("tile, dragging a landmark: %.2f ms per frame\n", tile);
    std::printf("empty tile (widget alone): %.2f ms per frame\n", empty);
    std::printf("bare Qt Quick Image:       %.2f ms per frame\n", bare);
    std::printf("bare Image in a QQuickWidget: %.2f ms per frame\n", bareHosted);
    std::printf("bare Image in a QQuickWidget of the tile's format: %.2f ms per frame\n", bareLikeTile);
    std::printf("addImage to first frame:   %.2f ms\n", firstFrame);
    // The tile against the bare picture in the same host (a widget of the
    // tile's format), and against a bare window, where the host's own 16x
    // multisampling alone costs about twice.
    if (tile > 0 && bareLikeTile > 0)
        std::printf("ratio tile / bare Image in the same host: %.2f (target at most 1.5)\n", tile / bareLikeTile);
    if (tile > 0 && bare > 0)
        std::printf("ratio tile / bare QQuickView: %.2f\n", tile / bare);
    if (tile > 0 && bareHosted > 0)
        std::printf("ratio tile / bare in a QQuickWidget: %.2f\n", tile / bareHosted);
    // The floor the host sets: the bare picture alone in a widget like the tile's.
    if (bareLikeTile > 0 && bare > 0)
        std::printf("ratio bare in a QQuickWidget of the tile's format / bare QQuickView: %.2f\n", bareLikeTile / bare);
    return tile > 0 && bare > 0 && bareLikeTile > 0 ? 0 : 1;
}
