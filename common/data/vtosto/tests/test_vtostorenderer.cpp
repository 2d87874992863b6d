// The simulation renderer drawing a moved tracing into a real 2D view under
// Xvfb, over a foreground cephalogram layer and a warp target layer.
#include "controller/cviewcontroller2d.h"
#include "ctestenvironment.h"
#include "cvtostomovement.h"
#include "cvtostorenderer.h"
#include "layout/clayout.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "vtostofixture.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using kalvora::CVtoStoMovement;
using kalvora::CVtoStoOverlay;
using kalvora::CVtoStoRenderer;
using namespace vtostotest;

namespace {

QStringList namesOf(const QVector<viewdeck::SOverlayInfo>& records)
{
    QStringList names;
    for (const viewdeck::SOverlayInfo& r : records)
        names << r.strName;
    return names;
}

QImage layer()
{
    QImage picture(800, 800, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    return picture;
}

} // namespace

class TestVtoStoRenderer : public QObject
{
    Q_OBJECT

    std::unique_ptr<kalvora::CAnalysisData> m_registry;
    kalvora::CSettingData m_settings {nullptr};
    QVector<SVtoStoControlPoint> m_points = controlPoints();
    QVector<SVtoStoSetting> m_ratios = settings();

    void prepare(CVtoStoMovement& movement)
    {
        CVtoStoOverlay set;
        set.setImageSize(QSize(1000, 1000));
        set.setPixelSpacing(0.1f, 0.1f);
        set.setSimulationOverlays(tracing());
        set.extractProfileLandmarks();
        QVERIFY(set.hasAllLandmarks());
        set.buildOverlays();
        movement.setModality(QStringLiteral("Cephalo_Lateral"));
        movement.setClassName(QStringLiteral("Class I"));
        movement.setControlPoints(&m_points);
        movement.setSettings(&m_ratios);
        movement.setOverlay(set);
    }

    // Both layers, the foreground selected, its overlay host ready.
    static viewdeck::CView2D* layeredView(viewdeck::CWidget& widget)
    {
        widget.resize(800, 800);
        widget.show();
        if (!QTest::qWaitForWindowExposed(&widget))
            return nullptr;
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        view->addImage(viewdeck::SImageFileInfo {QString(), CVtoStoRenderer::kWarpTargetImage, QString()}, layer(),
                       viewdeck::CView2D::KeepTransform);
        view->addImage(viewdeck::SImageFileInfo {QString(), CVtoStoRenderer::kForegroundImage, QString()}, layer(),
                       viewdeck::CView2D::KeepTransform);
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        if (!QTest::qWaitFor([c] { return c->overlayItem(c->images()->selectedImage()) != nullptr; }, 5000))
            return nullptr;
        return view;
    }

private slots:
    void initTestCase()
    {
        m_registry.reset(registry());
        kalvora::CCommonstore::getInstance().setAnalysisData(m_registry.get());
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    }

    void firstUpdateAddsThenMoves()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget);
        QVERIFY(view);
        QCOMPARE(view->getSelectedImage(), CVtoStoRenderer::kForegroundImage);
        CVtoStoMovement movement;
        prepare(movement);
        CVtoStoRenderer renderer(view, &movement);
        renderer.update(false, false);

        const QStringList names = namesOf(view->getOverlays());
        for (const char* expected :
             {"Maxilla.1.posterior", "Maxilla.2.anterior", "Maxilla.3.anterior", "Symphysis.2.anterior",
              "Mandible.1.posterior", "Maxilla.hidden", "Symphysis.hidden", "Upper profile", "tooth.figure.maxilla.1",
              "Upper incisor tip", "Pogonion"})
            QVERIFY2(names.count(expected) == 1, qPrintable(expected + QStringLiteral(" in ") + names.join(',')));
        // Three cut points: the mandible's gap is never hidden.
        QVERIFY(!names.contains(QStringLiteral("Mandible.hidden")));
        QCOMPARE(view->getOverlay(QStringLiteral("Pogonion")).type, viewdeck::OverlayLandmark);
        // Before a movement the hidden polygon has no area.
        const QVector<QVector2D> closed = view->getOverlay(QStringLiteral("Maxilla.hidden")).points;
        QCOMPARE(closed.size(), 4);
        QCOMPARE(closed.at(0), closed.at(3));

        // A second update after a movement changes key points and adds nothing.
        const int count = view->getOverlays().size();
        const QVector2D tip = view->getOverlay(QStringLiteral("Upper incisor tip")).points.first();
        movement.applyMovement(QStringLiteral("Upper incisor tip"), 10, 0, 0);
        renderer.update(false, false);
        QCOMPARE(view->getOverlays().size(), count);
        QCOMPARE(view->getOverlay(QStringLiteral("Upper incisor tip")).points.first(), tip + QVector2D(10, 0));
        const QVector<QVector2D> open = view->getOverlay(QStringLiteral("Maxilla.hidden")).points;
        QCOMPARE(open.at(0), open.at(3) + QVector2D(10, 0));
        QCOMPARE(view->getOverlay(QStringLiteral("Maxilla.2.anterior")).points.first(),
                 movement.getMovedOverlay().findOutline(QStringLiteral("Maxilla")).firstPartPieces.first().points.first());

        // The analysis guideline comes as a spline of its own.
        renderer.update(false, true);
        QCOMPARE(view->getOverlay(QStringLiteral("Facial line")).type, viewdeck::OverlaySpline);
    }

    void warpPointsOnlyWithWarp()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget);
        QVERIFY(view);
        view->setPos(QVector2D(30, 20), CVtoStoRenderer::kWarpTargetImage);
        CVtoStoMovement movement;
        prepare(movement);
        movement.applyMovement(QStringLiteral("Upper incisor tip"), 10, 0, 0);
        CVtoStoRenderer renderer(view, &movement);
        renderer.update(false, false);
        QVERIFY(view->warpKeypoints(CVtoStoRenderer::kWarpTargetImage).isEmpty());
        renderer.update(true, false);
        const QVector<QVector2D> moved = movement.getMovedOverlay().getSoftTissueOutline(QStringLiteral("Upper profile")).points;
        const QVector<QVector2D> expected =
            view->mapPointsToImage(moved, CVtoStoRenderer::kForegroundImage, CVtoStoRenderer::kWarpTargetImage);
        QCOMPARE(view->warpKeypoints(CVtoStoRenderer::kWarpTargetImage), expected);
        QCOMPARE(expected.first(), moved.first() - QVector2D(30, 20));
        const QVector<QVector2D> initial =
            movement.getInitialOverlay().getSoftTissueOutline(QStringLiteral("Upper profile")).points;
        QCOMPARE(view->warpOriginalKeypoints(CVtoStoRenderer::kWarpTargetImage),
                 view->mapPointsToImage(initial, CVtoStoRenderer::kForegroundImage, CVtoStoRenderer::kWarpTargetImage));
    }

    void collectModeLeavesTheView()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget);
        QVERIFY(view);
        CVtoStoMovement movement;
        prepare(movement);
        CVtoStoRenderer renderer(view, &movement);
        renderer.setCollectFlag(1);
        viewdeck::SOverlayInfo record = spline(QStringLiteral("collected"), {{1, 1}, {5, 5}});
        renderer.drawSpline(record);
        QVERIFY(view->getOverlays().isEmpty());
        QCOMPARE(renderer.collected().size(), 1);
        for (int state = 0; state < viewdeck::SOverlayStyleInfo::StatusCount; ++state)
            QCOMPARE(renderer.collected().first().style.lineStyles.at(state).alpha,
                     record.style.lineStyles.at(state).alpha * 0.5f);
        renderer.drawPolygon(record);
        QCOMPARE(renderer.collected().size(), 2);
    }

    void noSelectedImageDrawsNothing()
    {
        viewdeck::CWidget widget;
        widget.resize(400, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        CVtoStoMovement movement;
        prepare(movement);
        CVtoStoRenderer renderer(view, &movement);
        renderer.setCollectFlag(1);
        renderer.update(true, true);
        QCOMPARE(renderer.collectFlag(), 1);
        QVERIFY(view->getOverlays().isEmpty());
        QVERIFY(renderer.collected().isEmpty());
        CVtoStoRenderer nothing(nullptr, &movement);
        nothing.update(true, true);
    }
};

KALVORA_TEST_MAIN(TestVtoStoRenderer)
#include "test_vtostorenderer.moc"
