// The 3D face views on screen: camera presets, mouse rules, the morph play
// bar, hiding, and pixel probes of the textured face and the morph.
#include "ctestenvironment.h"
#include "logcapture.h"
#include "mesh/cameracontroller.h"
#include "mesh/morphmesh.h"
#include "meshfixtures.h"
#include "quickharness.h"

#include <Qt3DRender/QCamera>

#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands where a view controller stands; records the play bar's reports.
class CMorphReports : public QObject
{
    Q_OBJECT
public:
    // Invokable so that QML can call it on the object passed as viewController. The list keeps the
    // order of the calls, which is what the play bar test compares.
    Q_INVOKABLE void startMorphing(bool start) { running.append(start); }
    QList<bool> running;
};

// %1 takes the view type and %2 further property bindings. The URLs are context properties from
// the map given to load(). The window is black and the view blue, so a blue pixel proves that the
// view drew its background. The holder is the item the tool bars move to while the view is
// visible.
const QByteArray kWindow = "import QtQuick 2.9\n"
                           "import QtQuick.Window 2.2\n"
                           "import Quickparts 1.0 as Vo\n"
                           "Window {\n"
                           "  width: 400; height: 400; color: 'black'\n"
                           "  Item { objectName: 'holder'; anchors.fill: parent\n"
                           "    Vo.%1 { objectName: 'view'; anchors.fill: parent; backgroundColor: 'blue'\n"
                           "      meshSource: baseUrl; textureSource: textureUrl; %2 } }\n"
                           "}\n";

const QColor kTexture(200, 40, 40);

// Both values go into one arg() call, which replaces the markers in a single pass, so a percent
// sign inside the extra text isn't taken for a marker.
QByteArray window(const char* type, const char* extra = "")
{
    return QString::fromLatin1(kWindow).arg(QLatin1String(type), QLatin1String(extra)).toLatin1();
}

// The colours come back from a rendered frame, so they are compared with a tolerance. The
// texture's red and the background's blue are far enough apart for the two checks never to
// overlap.
bool isTexture(const QColor& c) { return quicktest::near(c, kTexture, 12); }
bool isBackground(const QColor& c) { return quicktest::near(c, QColor(Qt::blue), 12); }

// Mouse events are sent to the window, so an item's centre is needed in scene coordinates. Call it
// after the window is loaded, when the item has its place and size.
QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// Each test loads a window of its own and shares just the files and URLs made in initTestCase.
// Models and textures load asynchronously, so the tests poll for a first expected state with a
// timeout and then probe further pixels or properties.
class TestMeshViews : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Context properties by name. Tests that need more or other entries change a copy, so that the
    // next test finds the map as it was.
    QVariantMap m_urls;

    // Gives an object held in a property of the view, or null if the property holds none.
    QObject* scene(quicktest::CHarness& harness, const char* property)
    {
        return harness.find<QObject>(QStringLiteral("view"))->property(property).value<QObject*>();
    }

private slots:
    // QtTest runs this once before the other tests. If a check fails here, they are not run, so
    // they can rely on the files.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A face 100 high from y -50 to 50; the target lies 100 further along x.
        const QString base = m_dir.filePath(QStringLiteral("face #1.obj"));
        const QString target = m_dir.filePath(QStringLiteral("target.obj"));
        // A literal "%20" in the file name must survive the way through the URL: decoded once too
        // often it would become a space and the file wouldn't be found. The '#' in the base's name
        // tests the same for fragments.
        const QString texture = m_dir.filePath(QStringLiteral("skin%20.png"));
        QVERIFY(meshfixture::writeSquareObj(base, meshfixture::square(-50, -50, 50, 50)));
        // Framing scales the base's height of 100 to 1, so the shift of 100 becomes one unit in
        // the scene.
        QVERIFY(meshfixture::writeSquareObj(target, meshfixture::square(50, -50, 150, 50)));
        QVERIFY(meshfixture::writeTexture(texture, kTexture));
        m_urls = {{QStringLiteral("baseUrl"), QUrl::fromLocalFile(base)},
                  {QStringLiteral("targetUrl"), QUrl::fromLocalFile(target)},
                  {QStringLiteral("textureUrl"), QUrl::fromLocalFile(texture)}};
    }

    void texturedFaceCoversTheCentre()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("MeshView"), m_urls));
        // Model and texture arrive some time after load() returns, so a new frame is probed until
        // the colour appears.
        QTRY_VERIFY_WITH_TIMEOUT(isTexture(harness.frame().pixelColor(200, 200)), 10000);
        const QImage frame = harness.frame();
        // One unit high at r 4 and fov 20 is 71 % of the height: the corners are background.
        QVERIFY(isBackground(frame.pixelColor(10, 10)));
        // At distance 4 and 20 degrees the view shows 2 * 4 * tan(10°) = 1.41 units. The face is
        // then 400 / 1.41 = 284 pixels high, from row 58 to row 342, so row 100 lies on it and row
        // 10 doesn't.
        QVERIFY(isTexture(frame.pixelColor(200, 100)));
    }

    // The texture is decoded behind the wall, as every picture from outside:
    // a planted decoder there that allocates without bound is stopped, the
    // texture refused and logged, and the face drawn without it.
    void textureDecoderBehindTheWallIsStopped()
    {
        // Capturing starts before the window is loaded, so the refusal can't be logged unseen.
        CLogCapture log({QStringLiteral("Main")});
        // Set before the load, because the decoding that it affects begins there.
        qputenv("KALVORA_DECODER_PLANT", "allocate");
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("MeshView"), m_urls));
        const QString refused = QStringLiteral("[W][Main] The image skin%20.png could not be read: it needs more memory "
                                               "or time than an image of its size should.");
        QTRY_VERIFY_WITH_TIMEOUT(log.lines().contains(refused), 20000);
        // The variable belongs to the whole process and would otherwise affect the textures of the
        // tests that follow.
        qunsetenv("KALVORA_DECODER_PLANT");
        QVERIFY(!isTexture(harness.frame().pixelColor(200, 200)));
        // A blue corner shows that the view still renders after the refusal.
        QVERIFY(isBackground(harness.frame().pixelColor(10, 10)));
    }

    void morphDrawsVerticesBetweenBaseAndTarget()
    {
        quicktest::CHarness harness;
        auto* reports = new CMorphReports;
        QVariantMap context = m_urls;
        // Stored as a plain QObject pointer, a type QML knows how to handle. Its invokable method
        // is then found through the meta-object.
        context.insert(QStringLiteral("reports"), QVariant::fromValue<QObject*>(reports));
        QVERIFY(harness.load(window("MorphMeshView", "morphSource: targetUrl; viewController: reports"), context));
        // On the base the face spans columns 58 to 342, so 170 starts out as texture. Waiting for
        // that first makes the later change to background attributable to the morph.
        QTRY_VERIFY_WITH_TIMEOUT(isTexture(harness.frame().pixelColor(170, 200)), 10000);
        auto* view = harness.find<QQuickItem>(QStringLiteral("view"));
        // Halfway, the left edge lies at the centre: left of it background, right of it face.
        view->setProperty("morph", 0.5);
        // Half a unit is 142 pixels, which takes the left edge from column 58 to 200. Columns 170
        // and 230 lie 30 pixels to either side of it, clear of the edge itself.
        QTRY_VERIFY_WITH_TIMEOUT(isBackground(harness.frame().pixelColor(170, 200)), 10000);
        QVERIFY(isTexture(harness.frame().pixelColor(230, 200)));
        delete reports;
    }

    void sceneCameraAndZoom()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("MeshView"), m_urls));
        QObject* simple = scene(harness, "scene");
        auto* camera = simple->property("camera").value<Qt3DRender::QCamera*>();
        QVERIFY(camera);
        // The camera gets its values from the controller's frame step, so the first check polls.
        // Once the far plane is right, the others can be compared at once.
        QTRY_COMPARE(camera->farPlane(), 40.0f);
        QCOMPARE(camera->nearPlane(), 0.04f);
        QVERIFY(qAbs(camera->position().x() - 4.0f) < 1e-5f);
        QVERIFY(qAbs(camera->position().y()) < 1e-5f);
        // Functions written in QML take their parameters as QVariant, so the argument has to be
        // wrapped for the call to match.
        QVERIFY(QMetaObject::invokeMethod(simple, "zoomView", Q_ARG(QVariant, 1.0)));
        // One zoom step widens the field of view from 20 to 24 degrees, and the property shows it
        // without waiting for a frame.
        QCOMPARE(simple->property("camControllerFov").toDouble(), 24.0);
    }

    void presetButtons()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("MeshView"), m_urls));
        QObject* simple = scene(harness, "scene");
        auto* controller = qobject_cast<CameraController*>(simple->property("cameraController").value<QObject*>());
        QVERIFY(controller);
        // Button names and the object's rotation around y. The two 45 buttons stand at 60 and 120,
        // which is 30 degrees to either side of the front view at 90.
        const QList<QPair<QString, double>> buttons = {
            {QStringLiteral("left"), 0}, {QStringLiteral("left45"), 60}, {QStringLiteral("front"), 90},
            {QStringLiteral("right45"), 120}, {QStringLiteral("right"), 180}};
        for (const auto& b : buttons) {
            // Rotation, phi and distance are moved away from the preset before each click. Without
            // this, a button that resets nothing could pass on values left by the previous one.
            simple->setProperty("rotateX", 33);
            controller->setProperty("phiTarget", 45);
            controller->setProperty("rTarget", 7);
            // value(0) gives null for an empty list, so an absent button fails the next check by
            // name instead of crashing.
            auto* button = harness.items(QStringLiteral("camButton_") + b.first).value(0);
            QVERIFY2(button, qPrintable(b.first));
            QTest::mouseClick(harness.window(), Qt::LeftButton, Qt::NoModifier, centreOf(button));
            QCOMPARE(simple->property("rotateY").toDouble(), b.second);
            QCOMPARE(simple->property("rotateX").toDouble(), 0.0);
            QCOMPARE(controller->property("phiTarget").toDouble(), 0.0);
            QCOMPARE(controller->property("thetaTarget").toDouble(), 90.0);
            QCOMPARE(controller->property("rTarget").toDouble(), 4.0);
            QCOMPARE(controller->property("fovTarget").toDouble(), 20.0);
        }
    }

    void mouseRules()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("MeshView", "shortcutZoomEnabled: true; shortcutRotateEnabled: true"), m_urls));
        auto* view = harness.find<QQuickItem>(QStringLiteral("view"));
        QObject* simple = scene(harness, "scene");
        // The signal is declared in QML and has no C++ member to point to, hence the string form.
        QSignalSpy rightClicks(view, SIGNAL(rightMouseBtnClicked(qreal, qreal)));
        QWindow* w = harness.window();
        // A right drag is no right click; a right click without movement is.
        QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseMove(w, QPoint(140, 120));
        QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, QPoint(140, 120));
        QCOMPARE(rightClicks.count(), 0);
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(rightClicks.count(), 1);
        // A left drag turns the object by half a degree per pixel.
        const double y0 = simple->property("rotateY").toDouble();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseMove(w, QPoint(120, 100));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(120, 100));
        QCOMPARE(simple->property("rotateY").toDouble(), y0 + 10);
        // The wheel zooms, except while the zoom tool is on.
        const auto wheel = [w] {
            // An angle delta of 120 is one notch of a common wheel, and the negative sign turns it
            // towards the user. Sending the event directly delivers it before the call returns, so
            // the zoom can be compared at once.
            QWheelEvent event(QPointF(200, 200), QPointF(200, 200), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w, &event);
        };
        // The suppressed case comes first, while the field of view is still 20. The same notch
        // then gives 24 with the tool off, which proves that the event does reach the view.
        view->setProperty("zoomingEnabled", true);
        wheel();
        QCOMPARE(simple->property("camControllerFov").toDouble(), 20.0);
        view->setProperty("zoomingEnabled", false);
        wheel();
        QCOMPARE(simple->property("camControllerFov").toDouble(), 24.0);
    }

    // The long animation of 20 seconds keeps the morph from reaching its end while the test
    // clicks, so each change of the value comes from a button.
    void playPauseStop()
    {
        quicktest::CHarness harness;
        CMorphReports reports;
        QVariantMap context = m_urls;
        context.insert(QStringLiteral("reports"), QVariant::fromValue<QObject*>(&reports));
        QVERIFY(harness.load(window("MorphMeshView", "morphSource: targetUrl; viewController: reports; animDuration: 20000"),
                             context));
        auto* view = harness.find<QQuickItem>(QStringLiteral("view"));
        const QPoint play = centreOf(harness.find<QQuickItem>(QStringLiteral("morphPlayButton")));
        const QPoint stop = centreOf(harness.find<QQuickItem>(QStringLiteral("morphStopButton")));
        QWindow* w = harness.window();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, play);
        // Waits until the animation has visibly moved, so that the pause below holds a value other
        // than 0.
        QTRY_VERIFY(view->property("morph").toDouble() > 0.0);
        // The same button pauses while the animation runs.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, play);
        const double paused = view->property("morph").toDouble();
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(reports.running, (QList<bool>{true, false}));
        // Time for a still running animation to give itself away by changing the value.
        QTest::qWait(100);
        QCOMPARE(view->property("morph").toDouble(), paused);
        // Play after pause resumes from the paused value.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, play);
        QTRY_VERIFY(view->property("morph").toDouble() > paused);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, stop);
        QCOMPARE(view->property("morph").toDouble(), 0.0);
        // Stop reports false just as pause does, and also puts the morph back to 0.
        QCOMPARE(reports.running, (QList<bool>{true, false, true, false}));
        QTest::qWait(100);
        QCOMPARE(view->property("morph").toDouble(), 0.0);
    }

    // Files loaded by Qt 3D itself: interleaved buffers, loads finishing in any order.
    void loadedTargetsGiveOneMorphAttribute_data()
    {
        QTest::addColumn<int>("targetCount");
        QTest::newRow("5000 and 5000") << 5000;
        QTest::newRow("5000 and 4999") << 4999;
    }

    void loadedTargetsGiveOneMorphAttribute()
    {
        QFETCH(int, targetCount);
        const QString base = m_dir.filePath(QStringLiteral("strip5000.obj"));
        // The "b" keeps a target of 5000 points from overwriting the base file of the same count.
        const QString target = m_dir.filePath(QStringLiteral("strip%1b.obj").arg(targetCount));
        QVERIFY(meshfixture::writeStripObj(base, 5000));
        QVERIFY(meshfixture::writeStripObj(target, targetCount, 0.5f));
        QVariantMap urls = m_urls;
        urls.insert(QStringLiteral("baseUrl"), QUrl::fromLocalFile(base));
        urls.insert(QStringLiteral("targetUrl"), QUrl::fromLocalFile(target));
        // Announced before the load, since the warning comes while the files are being read. It is
        // expected just for unequal counts.
        if (targetCount != 5000)
            QTest::ignoreMessage(QtWarningMsg, "Base and morph target vertex count are not the same!");
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("MorphMeshView", "morphSource: targetUrl"), urls));
        auto* mesh = qobject_cast<MorphMesh*>(scene(harness, "morphScene")->property("mesh").value<QObject*>());
        QVERIFY(mesh);
        // The two files finish in either order, and the count means nothing until both geometries
        // exist.
        QTRY_VERIFY_WITH_TIMEOUT(mesh->geometry() && mesh->morphTarget()->geometry(), 10000);
        // Leaves time for late change notifications, which might add a second attribute, before
        // the copies are counted.
        QTest::qWait(200);
        int copies = 0;
        for (Qt3DRender::QAttribute* a : mesh->geometry()->attributes()) {
            if (a->name() == QLatin1String("morphPosition")) {
                ++copies;
                QCOMPARE(a->count(), 5000u);
            }
        }
        QCOMPARE(copies, targetCount == 5000 ? 1 : 0);
    }

    // While the view is visible the bars are its siblings in the holder, so hiding the view alone
    // wouldn't hide them. They are expected to move into the view when it is hidden, and back when
    // it is shown. Both happen within setVisible, as the checks don't wait.
    void barsHideWithTheView()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("MorphMeshView", "morphSource: targetUrl"), m_urls));
        auto* view = harness.find<QQuickItem>(QStringLiteral("view"));
        auto* holder = harness.find<QQuickItem>(QStringLiteral("holder"));
        auto* bar = harness.find<QQuickItem>(QStringLiteral("morphPlayBar"));
        auto* toolbar = harness.find<QQuickItem>(QStringLiteral("cameraControlToolbar"));
        QCOMPARE(bar->parentItem(), holder);
        QCOMPARE(toolbar->parentItem(), holder);
        QVERIFY(bar->isVisible() && toolbar->isVisible());
        view->setVisible(false);
        QCOMPARE(bar->parentItem(), view);
        QCOMPARE(toolbar->parentItem(), view);
        QVERIFY(!bar->isVisible() && !toolbar->isVisible());
        view->setVisible(true);
        QCOMPARE(bar->parentItem(), holder);
        QVERIFY(bar->isVisible());
    }
};

// The default surface format and the environment have to be in place before QGuiApplication is
// constructed, so the test has a main of its own. The context asks for an OpenGL 3.2 core profile
// and a 24-bit depth buffer. The exit code is the result of qExec, which is 0 when the tests pass.
int main(int argc, char** argv)
{
    QSurfaceFormat format;
    format.setVersion(3, 2);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    ktest::environment().apply();
    QGuiApplication app(argc, argv);
    TestMeshViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_meshviews.moc"
