// The ten surface-point changes of the face model from the five soft-tissue
// landmarks before and after a movement: order, factors, axes, the skipped
// ones, the millimetre values and the chin's rotation weights.
#include "ctestenvironment.h"
#include "cvtostomovement.h"
#include "facemodification.h"
#include "vtostofixture.h"

#include <QtTest>

#include <memory>

using namespace kalvora;
using namespace vtostotest;

namespace {

// Builds a movement whose landmarks all sit at (400, 300) on a 1000 by 1000 tracing with a spacing
// of 0.1. A name in withoutPoint gets no record at all. A test shifts a point afterwards through
// overlay(), so the shift is the whole displacement.
CVtoStoMovement movementOf(std::initializer_list<const char*> withoutPoint = {})
{
    QVector<viewdeck::SOverlayInfo> records;
    for (const char* name : {"Subnasale", "Upper lip", "Lower lip", "Soft tissue pogonion", "Soft tissue gnathion",
                             "Point 4"}) {
        // qstrcmp compares the text. Comparing the pointers would depend on whether the compiler
        // merges equal literals.
        if (std::find_if(withoutPoint.begin(), withoutPoint.end(), [name](const char* n) { return !qstrcmp(n, name); })
            == withoutPoint.end())
            records << landmark(QString::fromLatin1(name), QVector2D(400, 300));
    }
    CVtoStoOverlay set;
    set.setImageSize(QSize(1000, 1000));
    set.setPixelSpacing(0.1f, 0.1f);
    set.setSimulationOverlays(records);
    CVtoStoMovement movement;
    movement.setOverlay(set);
    return movement;
}

// Turns each change into one text row, so that order, factor and both axes are checked in a single
// comparison and a failure prints readably.
QStringList describe(const QVector<SSurfacePointChange>& changes)
{
    QStringList rows;
    for (const SSurfacePointChange& c : changes)
        rows << QStringLiteral("%1>%2 %3 %4>%5").arg(c.landmark, c.label).arg(double(c.factor)).arg(c.sourceAxis).arg(
                    c.targetAxis);
    return rows;
}

} // namespace

class TestFaceModification : public QObject
{
    Q_OBJECT
    std::unique_ptr<CAnalysisData> m_registry;

private slots:
    void initTestCase()
    {
        // m_registry keeps ownership and the common store gets the bare pointer, which
        // cleanupTestCase clears before the member is destroyed.
        m_registry.reset(registry());
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
    }
    void cleanupTestCase() { CCommonstore::getInstance().setAnalysisData(nullptr); }

    void withoutMovementEveryChangeIsSkipped()
    {
        CVtoStoMovement movement = movementOf();
        const QVector<SSurfacePointChange> changes = faceModificationChanges(movement, "VTOSTO");
        // The positions in this list matter: the index column of the displacement test counts into
        // it. Source axis 0 is the image's x and 1 its y; target axis 1 is the model's x and 3 its
        // z.
        QCOMPARE(describe(changes),
                 (QStringList {"Subnasale>NOSE_BASE 1 1>1", "Upper lip>LIP_TIP_UPPER 2 0>3",
                               "Upper lip>LIP_TIP_UPPER 2 1>1", "Lower lip>LIP_TIP_LOWER 2 0>3",
                               "Lower lip>LIP_TIP_LOWER 2 1>1", "Soft tissue pogonion>CHIN_LOWER 2.5 0>3",
                               "Soft tissue pogonion>CHIN_LOWER 1.5 1>1", "Soft tissue gnathion>CHIN 1.5 0>3",
                               "Soft tissue gnathion>CHIN 2.5 1>1", "Point 4>THROAT_TOP 1 1>1"}));
        // Skipped changes stay in the list with applied false, so its length and order do not
        // depend on the movement.
        for (const SSurfacePointChange& c : changes)
            QVERIFY2(!c.applied, qPrintable(c.label));
    }

    void displacementInMillimetresOnTheTargetAxis_data()
    {
        QTest::addColumn<QString>("landmark");
        QTest::addColumn<QVector2D>("move");
        QTest::addColumn<int>("index");
        QTest::addColumn<QVector3D>("xyz");
        // Pixels times spacing times factor: 2 * 0.1 * 2 = 0.4 on x, through entry 2 (image y to
        // model x).
        QTest::newRow("upper lip 2 px down -> model x") << "Upper lip" << QVector2D(0, 2) << 2 << QVector3D(0.4f, 0, 0);
        QTest::newRow("upper lip 1 px ahead -> model z") << "Upper lip" << QVector2D(1, 0) << 1 << QVector3D(0, 0, 0.2f);
        // 2 * 0.1 * 2.5 = 0.5. The chin's rotation weight is 1 here because the mandible has not
        // turned.
        QTest::newRow("chin 2 px ahead, no rotation") << "Soft tissue pogonion" << QVector2D(2, 0) << 5
                                                     << QVector3D(0, 0, 0.5f);
        // Up is negative in the image, and the sign is kept: -3 * 0.1 * 1 = -0.3.
        QTest::newRow("throat 3 px up") << "Point 4" << QVector2D(0, -3) << 9 << QVector3D(-0.3f, 0, 0);
    }
    void displacementInMillimetresOnTheTargetAxis()
    {
        QFETCH(QString, landmark);
        QFETCH(QVector2D, move);
        QFETCH(int, index);
        QFETCH(QVector3D, xyz);
        CVtoStoMovement movement = movementOf();
        movement.overlay().findOverlay(landmark).points[0] += move;
        const QVector<SSurfacePointChange> changes = faceModificationChanges(movement, "VTOSTO");
        // Each move runs along one image axis, so exactly one entry may apply; the same landmark's
        // entry for the other axis has to stay skipped.
        for (int i = 0; i < changes.size(); ++i)
            QCOMPARE(changes.at(i).applied, i == index);
        const SSurfacePointChange& c = changes.at(index);
        // qFuzzyCompare is relative and does not work against zero, so 1 is added to every
        // component on both sides.
        QVERIFY(qFuzzyCompare(QVector3D(c.x, c.y, c.z) + QVector3D(1, 1, 1), xyz + QVector3D(1, 1, 1)));
    }

    void aLandmarkWithoutAPointIsSkipped()
    {
        CVtoStoMovement movement = movementOf({"Point 4"});
        movement.overlay().findOverlay(QStringLiteral("Subnasale")).points[0] += QVector2D(0, 5);
        const QVector<SSurfacePointChange> changes = faceModificationChanges(movement, "VTOSTO");
        // The first entry reads Subnasale's y, which moved by 5 pixels. The last belongs to Point
        // 4, which has no record here, and must keep its place with the value 0.
        QVERIFY(changes.first().applied);
        QVERIFY(!changes.last().applied);
        QCOMPARE(changes.last().value, 0.0f);
    }

    void chinWeightsFollowTheMandibleRotation()
    {
        QCOMPARE(mandibleRotationFactors(0.0), QPointF(1.0, 1.0));
        // At 90 degrees the first weight is 1 again while the second has changed its sign, so the
        // two cannot be swapped unnoticed.
        const QPointF quarter = mandibleRotationFactors(90.0);
        QVERIFY(qFuzzyCompare(quarter.x(), 1.0) && qFuzzyCompare(quarter.y(), -1.0));
    }
};

KALVORA_TEST_MAIN(TestFaceModification)
#include "test_facemodification.moc"
