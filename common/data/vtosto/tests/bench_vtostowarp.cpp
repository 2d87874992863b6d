// The soft-tissue warp of a 2500 x 2000 profile photograph along a 20-point
// profile: the time per frame of CVtoStoRenderer::updateOnWarpingTarget plus
// the frame it causes, against a plain frame of the same picture through the
// same view (the layer nudged by a pixel). Run under Xvfb with
// Mesa; prints both frame times and their ratio (target: at most 3).
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "cvtostorenderer.h"
#include "framewait.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "view/cview2d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const QSize kWindow(1200, 960);
const QSize kPhoto(2500, 2000);
// Frames timed per figure; a few in the suite's smoke pass.
const int kFrames = qEnvironmentVariableIsSet("KALVORA_BENCH_SMOKE") ? 20 : 200;

using ktest::waitForFrame;

double frameTime(QQuickWindow* window, const std::function<void(int)>& step)
{
    for (int i = 0; i < 10; ++i) {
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

QImage photograph()
{
    QImage image(kPhoto, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPhoto.width(), kPhoto.height());
    gradient.setColorAt(0, QColor(230, 190, 170));
    gradient.setColorAt(1, QColor(60, 40, 30));
    painter.fillRect(image.rect(), gradient);
    for (int y = 0; y < kPhoto.height(); y += 50)
        painter.drawLine(0, y, kPhoto.width(), y);
    return image;
}

viewdeck::SOverlayInfo landmark(const QString& name, QVector2D at)
{
    viewdeck::SOverlayInfo record;
    record.type = viewdeck::OverlayLandmark;
    record.strName = name;
    record.points = {at};
    return record;
}

// Ten landmarks of each profile, down the face's front.
kalvora::CVtoStoOverlay profileSet()
{
    kalvora::CVtoStoOverlay set;
    set.setImageSize(kPhoto);
    QVector<viewdeck::SOverlayInfo>& records = set.getOverlays();
    const QVector<QString>& upper = kalvora::CVtoStoOverlay::upperProfileLandmarkNames();
    const QVector<QString>& lower = kalvora::CVtoStoOverlay::lowerProfileLandmarkNames();
    for (int i = 0; i < 10; ++i) {
        records.append(landmark(upper.at(i), QVector2D(1700 + (i % 3) * 40, 200 + i * 80)));
        records.append(landmark(lower.at(i), QVector2D(1650 + (i % 3) * 40, 1050 + i * 80)));
    }
    viewdeck::SOverlayInfo profile;
    profile.type = viewdeck::OverlaySpline;
    profile.strName = QStringLiteral("Upper profile");
    records.append(profile);
    profile.strName = QStringLiteral("Lower profile");
    records.append(profile);
    return set;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QApplication app(argc, argv);
    kalvora::CSettingData settings(nullptr);
    kalvora::CCommonstore::getInstance().setSettingData(&settings);

    viewdeck::CWidget widget;
    widget.resize(kWindow);
    widget.show();
    QQuickWindow* window = widget.quickWindow();
    waitForFrame(window);
    auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().value(0));
    if (!view)
        return 1;
    const QImage photo = photograph();
    view->addImage({QStringLiteral("Photo_Lateral"), kalvora::CVtoStoRenderer::kWarpTargetImage, QString()}, photo);
    view->addImage({QStringLiteral("Cephalo_Lateral"), kalvora::CVtoStoRenderer::kForegroundImage, QString()}, photo);
    view->setOpacity(0.0f, kalvora::CVtoStoRenderer::kForegroundImage);
    for (int i = 0; i < 20; ++i)
        waitForFrame(window);

    // The plain frame: the same photograph layer nudged by a pixel, no warp key points.
    const QVector2D at = view->pos(kalvora::CVtoStoRenderer::kWarpTargetImage);
    const double plain = frameTime(window, [&](int i) {
        view->setPos(at + QVector2D(float(i % 2), 0.0f), kalvora::CVtoStoRenderer::kWarpTargetImage);
    });
    view->setPos(at, kalvora::CVtoStoRenderer::kWarpTargetImage);

    const QImage plainShot = widget.grabFramebuffer();

    kalvora::CVtoStoMovement movement;
    movement.setOverlay(profileSet());
    const QString moved = kalvora::CVtoStoOverlay::upperProfileLandmarkNames().at(5);
    const QVector2D base = movement.getMovedOverlay().findOverlay(moved).points.first();
    const double warped = frameTime(window, [&](int i) {
        movement.getMovedOverlay().findOverlay(moved).points = {base + QVector2D(float(i % 40), float(i % 20))};
        kalvora::CVtoStoRenderer renderer(view, &movement);
        renderer.updateOnWarpingTarget();
    });

    const QImage warpedShot = widget.grabFramebuffer();
    kalvora::CCommonstore::getInstance().setSettingData(nullptr);

    // The figures count only when every frame was drawn and the warp moved the picture.
    if (plain <= 0 || warped <= 0 || plainShot.isNull() || warpedShot.isNull()) {
        std::fprintf(stderr, "frames were not drawn\n");
        return 1;
    }
    if (plainShot == warpedShot) {
        std::fprintf(stderr, "the warp left the picture as it was\n");
        return 1;
    }
    std::printf("plain frame of the photograph:   %8.2f ms\n", plain);
    std::printf("warped frame (update + draw):    %8.2f ms\n", warped);
    std::printf("ratio warped / plain:            %8.2f (target <= 3.00)\n", warped / plain);
    return 0;
}
