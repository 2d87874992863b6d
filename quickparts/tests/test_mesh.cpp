// Framing of meshes, the morph target's positions in the base geometry, and
// the camera controller's frame step.
#include "mesh/cameracontroller.h"
#include "mesh/morphmesh.h"
#include "mesh/transformedmesh.h"
#include "meshfixtures.h"
#include "ctestenvironment.h"

#include <Qt3DRender/QCamera>

#include <QSignalSpy>
#include <QtTest>

using Qt3DRender::QAttribute;

namespace {

// Counts the attributes that carry morph positions, so a test can tell none from one from a
// duplicate. The optional count receives the vertex count of the last match and stays untouched
// when nothing matches, so callers start it at 0.
int morphAttributes(Qt3DRender::QGeometry* geometry, uint* count = nullptr)
{
    int n = 0;
    for (QAttribute* a : geometry->attributes()) {
        if (a->name() == QLatin1String("morphPosition")) {
            ++n;
            if (count)
                *count = a->count();
        }
    }
    return n;
}

// Lays points in pairs along x, 0.01 apart, with y alternating between 0 and 1. For i = 4999 the
// point is (24.99, 1, 0). The height is therefore exactly 1 from two points on, which fixes the
// expected scale, and dx moves a whole strip so that a target's bytes differ from the base's.
QVector<QVector3D> strip(int count, float dx = 0)
{
    QVector<QVector3D> points;
    for (int i = 0; i < count; ++i)
        points.append(QVector3D((i / 2) * 0.01f + dx, float(i % 2), 0));
    return points;
}

} // namespace

// The tests feed hand-built geometries straight into the meshes and call the controller's frame
// step themselves, so results are compared right after the call, without a window or an event loop
// wait.
class TestMesh : public QObject
{
    Q_OBJECT
private slots:
    void framing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("padding");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QVector3D>("center");
        QTest::addColumn<QString>("warning");
        // The middle of the box set up in framing(): (-5 + 15) / 2 = 5, (-50 + 50) / 2 = 0 and (0
        // + 4) / 2 = 2. The expected scale is 1 / 100, the inverse of the height. The refused row
        // expects both values to stay at zero.
        const QVector3D c(5, 0, 2);
        QTest::newRow("float y -50..50") << int(QAttribute::Float) << 0 << 0.01 << c << QString();
        QTest::newRow("16-bit interleaved") << int(QAttribute::Short) << 2 << 0.01 << c << QString();
        QTest::newRow("double") << int(QAttribute::Double) << 8 << 0.01 << c << QString();
        QTest::newRow("32-bit integer") << int(QAttribute::Int) << 0 << 0.01 << c << QString();
        QTest::newRow("half float") << int(QAttribute::HalfFloat) << 0 << 0.0 << QVector3D()
                                    << QStringLiteral("Couldn't frame all. 'HalfFloat' not supported.");
    }

    void framing()
    {
        QFETCH(int, kind);
        QFETCH(int, padding);
        QFETCH(double, scale);
        QFETCH(QVector3D, center);
        QFETCH(QString, warning);
        // x from -5 to 15, y from -50 to 50, z from 0 to 4.
        QVector<QVector3D> points = meshfixture::square(-5, -50, 15, 50);
        // The square is flat, so one raised corner gives the box a depth and makes the centre's z
        // tell.
        points[2].setZ(4);
        // The stored element type has to match the declared one, hence one template instance for
        // each case below.
        const auto type = QAttribute::VertexBaseType(kind);
        Qt3DRender::QGeometry* geometry = nullptr;
        switch (type) {
        case QAttribute::Short:
            geometry = meshfixture::positions<qint16>(points, type, padding);
            break;
        case QAttribute::Double:
            geometry = meshfixture::positions<double>(points, type, padding);
            break;
        case QAttribute::Int:
            geometry = meshfixture::positions<qint32>(points, type, padding);
            break;
        // Two-byte integers stand in as storage here. The row expects a refusal on the declared
        // type, so the numbers themselves don't matter.
        case QAttribute::HalfFloat:
            geometry = meshfixture::positions<qint16>(points, type, padding);
            break;
        default:
            geometry = meshfixture::positions<float>(points, type, padding);
        }
        SimpleMesh mesh;
        // The spy has to exist before setGeometry, which frames the mesh and emits the signal
        // within the call.
        QSignalSpy scaled(&mesh, &TransformedMesh::scaleChanged);
        // An expected message must be announced before it is logged. QtTest also fails the test if
        // it never comes, so this checks the warning as well as silencing it.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        mesh.setGeometry(geometry);
        QCOMPARE(mesh.scale(), scale);
        QCOMPARE(mesh.center(), center);
        // A framed mesh reports its scale once, and a refused one doesn't report at all.
        QCOMPARE(scaled.count(), warning.isEmpty() ? 1 : 0);
    }

    void unframable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVector<QVector3D>>("points");
        QTest::addColumn<QString>("warning");
        // The points are usable, but they are stored under the normals' name, so the lookup by
        // name finds no positions.
        QTest::newRow("no positions") << QStringLiteral("vertexNormal") << meshfixture::square(0, 0, 1, 1)
                                      << QStringLiteral("Base positions not found!");
        // Infinite scale would show nothing sensible: keep 0.
        QTest::newRow("no height") << QAttribute::defaultPositionAttributeName()
                                   << QVector<QVector3D>{{0, 3, 0}, {1, 3, 0}, {2, 3, 1}}
                                   << QStringLiteral("Couldn't frame all. The mesh has no height.");
    }

    void unframable()
    {
        QFETCH(QString, name);
        QFETCH(QVector<QVector3D>, points);
        QFETCH(QString, warning);
        SimpleMesh mesh;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        mesh.setGeometry(meshfixture::positions<float>(points, QAttribute::Float, 0, name));
        QCOMPARE(mesh.scale(), 0.0);
    }

    void morphPositionsWhateverTheLoadOrder_data()
    {
        QTest::addColumn<bool>("targetFirst");
        QTest::newRow("base first") << false;
        QTest::newRow("target first") << true;
    }

    // Both orders must end in the same state: one morph attribute on the base, holding the
    // target's data.
    void morphPositionsWhateverTheLoadOrder()
    {
        QFETCH(bool, targetFirst);
        MorphMesh mesh;
        // No such file exists, so loading can't supply a geometry of its own, and the inner target
        // mesh is there to be filled by hand.
        mesh.setMorphSource(QUrl::fromLocalFile(QStringLiteral("/nonexistent/target.obj")));
        QVERIFY(mesh.morphTarget());
        auto* base = meshfixture::positions<float>(strip(5000), QAttribute::Float);
        // Four bytes of padding after three floats make a stride of 12 + 4 = 16. The shift by 1 in
        // x keeps the target's buffer distinct from the base's.
        auto* target = meshfixture::positions<float>(strip(5000, 1.0f), QAttribute::Float, 4);
        if (targetFirst) {
            mesh.morphTarget()->setGeometry(target);
            mesh.setGeometry(base);
        } else {
            mesh.setGeometry(base);
            mesh.morphTarget()->setGeometry(target);
        }
        // One more notification after both geometries are in place must not add a second
        // attribute.
        mesh.anyGeometryChanged();
        uint count = 0;
        QCOMPARE(morphAttributes(base, &count), 1);
        QCOMPARE(count, 5000u);
        // The count of 1 checked above guarantees that the loop finds a match, so the pointer is
        // set before it is used.
        QAttribute* copy = nullptr;
        for (QAttribute* a : base->attributes())
            copy = a->name() == QLatin1String("morphPosition") ? a : copy;
        // The copy must take over the target's stride. With the base's tight layout of 12 bytes,
        // the padding would be read as coordinates.
        QCOMPARE(copy->byteStride(), 16u);
        QCOMPARE(copy->buffer()->data(), target->attributes().first()->buffer()->data());
        // Framed on the base: 0 to 1 high.
        QCOMPARE(mesh.scale(), 1.0);
    }

    void morphRefusals_data()
    {
        QTest::addColumn<int>("targetCount");
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QString>("warning");
        QTest::newRow("one vertex fewer") << 4999 << QAttribute::defaultPositionAttributeName()
                                          << QStringLiteral("Base and morph target vertex count are not the same!");
        QTest::newRow("target without positions") << 5000 << QStringLiteral("vertexNormal")
                                                  << QStringLiteral("Morph target positions not found!");
    }

    // The base is set before the warning is announced, so the message has to come from the
    // target's arrival. A refused target must leave the base without a morph attribute.
    void morphRefusals()
    {
        QFETCH(int, targetCount);
        QFETCH(QString, targetName);
        QFETCH(QString, warning);
        MorphMesh mesh;
        mesh.setMorphSource(QUrl::fromLocalFile(QStringLiteral("/nonexistent/target.obj")));
        auto* base = meshfixture::positions<float>(strip(5000), QAttribute::Float);
        mesh.setGeometry(base);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        mesh.morphTarget()->setGeometry(meshfixture::positions<float>(strip(targetCount), QAttribute::Float, 0, targetName));
        QCOMPARE(morphAttributes(base), 0);
    }

    void sameMorphSourceRebuildsNothing()
    {
        MorphMesh mesh;
        QSignalSpy changed(&mesh, &MorphMesh::morphSourceChanged);
        // The space and the '#' check that the URL reaches the inner mesh unchanged, with '#' as
        // part of the path and not as the start of a fragment.
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/faces/a #1.obj"));
        mesh.setMorphSource(url);
        Qt3DRender::QMesh* inner = mesh.morphTarget();
        QCOMPARE(inner->source(), url);
        mesh.setMorphSource(url);
        QCOMPARE(changed.count(), 1);
        // The same pointer shows that the inner mesh was kept and not rebuilt.
        QCOMPARE(mesh.morphTarget(), inner);
    }

    // One step on a fresh controller must already place the camera at distance 1 on the x axis.
    // The planes follow the distance: 0.01 and 10 here, 0.04 and 40 at distance 4 in the scene
    // test.
    void cameraFirstFrame()
    {
        CameraController controller;
        Qt3DRender::QCamera camera;
        controller.setCamera(&camera);
        controller.update(0.016);
        QCOMPARE(camera.position().x(), 1.0f);
        // QCOMPARE judges floats relatively, so a tiny rounding residue would fail against 0. An
        // absolute bound is used instead.
        QVERIFY(qAbs(camera.position().y()) < 1e-6f);
        QVERIFY(qAbs(camera.position().z()) < 1e-6f);
        QCOMPARE(camera.nearPlane(), 0.01f);
        QCOMPARE(camera.farPlane(), 10.0f);
        QCOMPARE(camera.fieldOfView(), 20.0f);
    }

    void cameraClampsTargetsAndLimits()
    {
        CameraController controller;
        QSignalSpy phiTarget(&controller, &CameraController::phiTargetChanged);
        controller.setPhiTarget(400);
        controller.update(0.016);
        // The step writes the limited value back to the target, and the last signal must carry 90,
        // not the 400 that was asked for.
        QCOMPARE(controller.phiTarget(), 90.0);
        QCOMPARE(phiTarget.last().first().toDouble(), 90.0);
        // A minimum above the maximum gives the maximum.
        controller.setThetaMin(100);
        controller.setThetaMax(80);
        controller.setThetaTarget(120);
        controller.update(0.016);
        // The angle itself must be at the limit after a single short step, not merely on its way
        // there.
        QCOMPARE(controller.theta(), 80.0);
        QCOMPARE(controller.thetaTarget(), 80.0);
    }

    void cameraDamping_data()
    {
        QTest::addColumn<double>("dt");
        QTest::addColumn<QVector<double>>("phis");
        // Each step moves phi by a share of the remaining gap to 10. At 0.016 the share is 0.1: 0
        // + 1 = 1, then 1 + 0.9 = 1.9.
        QTest::newRow("60 fps closes a tenth") << 0.016 << QVector<double>{1.0, 1.9};
        // Here the share is 2: 0 + 2 * 10 = 20, then 20 + 2 * (10 - 20) = 0. The step is expected
        // to overshoot, not to stop at the target.
        QTest::newRow("dt 2 overshoots and returns") << 2.0 << QVector<double>{20.0, 0.0};
    }

    void cameraDamping()
    {
        QFETCH(double, dt);
        QFETCH(QVector<double>, phis);
        CameraController controller;
        controller.setPhiTarget(10);
        for (double expected : phis) {
            controller.update(dt);
            QVERIFY2(qAbs(controller.phi() - expected) < 1e-9, qPrintable(QString::number(controller.phi())));
        }
    }
};

// The class is declared in a source file, so its moc output has to be included below for Q_OBJECT
// to link.
KALVORA_TEST_MAIN(TestMesh)
#include "test_mesh.moc"
