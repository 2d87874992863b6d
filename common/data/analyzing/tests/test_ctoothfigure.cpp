// Tooth figures: the templates, the fit checked against R + s·Rot(θ)(x, −y)
// computed here in double precision, and the landmark look-up.
#include "ctoothfigure.h"
#include "overlaystyles.h"
#include "ctestenvironment.h"

#include <QtTest>

#include <cmath>

using namespace kalvora;
using viewdeck::SOverlayInfo;

namespace {

using FromOverlays = SOverlayInfo (CToothFigure::*)(const QVector<SOverlayInfo>&) const;
using FromPoints = SOverlayInfo (CToothFigure::*)(const QVector2D&, const QVector2D&) const;

// One figure with the two landmark names it needs and both ways of placing it. The two pointer
// types differ only in their parameters, which lets one test body drive every figure.
struct SPlacing
{
    const char* key = nullptr;
    const char* root = nullptr;
    const char* second = nullptr;
    FromOverlays fromOverlays {};
    FromPoints fromPoints {};
};

// The same method name stands twice in each entry; the type of the member being initialised
// selects the overload. The order within an entry must therefore follow the order of the struct.
const SPlacing kPlacings[] = {
    {"tooth.figure.maxilla.1", "Maxilla 1 root", "Maxilla 1 crown", &CToothFigure::maxilla1Figure,
     &CToothFigure::maxilla1Figure},
    {"tooth.figure.maxilla.6", "Maxilla 6 root", "Maxilla 6 distal", &CToothFigure::maxilla6Figure,
     &CToothFigure::maxilla6Figure},
    {"tooth.figure.mandible.1", "Mandible 1 root", "Mandible 1 crown", &CToothFigure::mandible1Figure,
     &CToothFigure::mandible1Figure},
    {"tooth.figure.mandible.6", "Mandible 6 root", "Mandible 6 distal", &CToothFigure::mandible6Figure,
     &CToothFigure::mandible6Figure},
    {"tooth.figure.fr.maxilla.1", "Right Maxillary 1 Root", "Right Maxillary 1 Crown",
     &CToothFigure::placeRightMaxillaryIncisor, &CToothFigure::placeRightMaxillaryIncisor},
    {"tooth.figure.fr.maxilla.6", "Right Maxillary 6 Root", "Right Maxillary 6 Buccal",
     &CToothFigure::placeRightMaxillaryMolar, &CToothFigure::placeRightMaxillaryMolar},
    {"tooth.figure.fr.mandible.1", "Right Mandibular 1 Root", "Right Mandibular 1 Crown",
     &CToothFigure::placeRightMandibularIncisor, &CToothFigure::placeRightMandibularIncisor},
    {"tooth.figure.fr.mandible.6", "Right Mandibular 6 Root", "Right Mandibular 6 Buccal",
     &CToothFigure::placeRightMandibularMolar, &CToothFigure::placeRightMandibularMolar},
    {"tooth.figure.fl.maxilla.1", "Left Maxillary 1 Root", "Left Maxillary 1 Crown",
     &CToothFigure::placeLeftMaxillaryIncisor, &CToothFigure::placeLeftMaxillaryIncisor},
    {"tooth.figure.fl.maxilla.6", "Left Maxillary 6 Root", "Left Maxillary 6 Buccal",
     &CToothFigure::placeLeftMaxillaryMolar, &CToothFigure::placeLeftMaxillaryMolar},
    {"tooth.figure.fl.mandible.1", "Left Mandibular 1 Root", "Left Mandibular 1 Crown",
     &CToothFigure::placeLeftMandibularIncisor, &CToothFigure::placeLeftMandibularIncisor},
    {"tooth.figure.fl.mandible.6", "Left Mandibular 6 Root", "Left Mandibular 6 Buccal",
     &CToothFigure::placeLeftMandibularMolar, &CToothFigure::placeLeftMandibularMolar},
};

SOverlayInfo landmark(const QString& name, QVector<QVector2D> points)
{
    SOverlayInfo o;
    o.type = viewdeck::OverlayLandmark;
    o.strName = name;
    o.points = std::move(points);
    return o;
}

// Direction of a vector in degrees, 0 to 360, y as stored (image y).
double direction(double x, double y)
{
    // Fixes the direction of a zero vector at 0. Without it, atan2 could return 180 degrees when x
    // is a negative zero.
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double degrees = std::atan2(y, x) * 180.0 / M_PI;
    // atan2 yields -180 to 180, so negative angles are moved up by a full turn: (0, -1) gives -90
    // and becomes 270.
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

QVector<QVector2D> expectedFit(const SToothFigureTemplate& figure, const QVector2D& r, const QVector2D& c)
{
    // The distance from R to C is the scale, so template coordinates are in units of that
    // distance. Nothing is divided by it, so R equal to C is harmless.
    const double s = std::hypot(double(c.x() - r.x()), double(c.y() - r.y()));
    // The sum may exceed 360 and is not reduced, as sine and cosine repeat. For the points used in
    // placing, the direction is about 120.7; with a reference angle of 294 that makes 414.7, the
    // same rotation as 54.7.
    const double theta = (direction(double(c.x() - r.x()), double(c.y() - r.y())) + double(figure.referenceAngle))
                         * M_PI / 180.0;
    QVector<QVector2D> points;
    for (const QVector2D& p : figure.points) {
        const double x = p.x();
        // The template's y axis runs opposite to the image's, so y is flipped before the rotation.
        // Flipping afterwards would turn the figure the other way.
        const double y = -double(p.y());
        // The values are narrowed to float only here, after all arithmetic, so rounding in this
        // reference stays far below the tolerance used by near().
        points.append(QVector2D(float(r.x() + s * (x * std::cos(theta) - y * std::sin(theta))),
                                float(r.y() + s * (x * std::sin(theta) + y * std::cos(theta)))));
    }
    return points;
}

bool near(const QVector<QVector2D>& a, const QVector<QVector2D>& b)
{
    // Points are compared pairwise by index, so their order counts too. The size check must come
    // first, or the loop could read past the end of b.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if ((a[i] - b[i]).length() > 1e-3f)
            return false;
    }
    return true;
}

} // namespace

// placing checks every figure against expectedFit, and mandibleIncisor checks one figure against a
// formula written out separately, so a mistake in expectedFit would not go unnoticed.
class TestToothFigure : public QObject
{
    Q_OBJECT

private slots:
    void templates_data();
    void templates();
    void placing_data();
    void placing();
    void mandibleIncisor();
    void lookUp();
    void sharedInstance();
};

void TestToothFigure::templates_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("angle");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector2D>("first");
    QTest::addColumn<QVector2D>("last");
    // The key serves both as the row's tag, which names the figure in a failure report, and as the
    // first column.
    auto row = [](const char* key, float angle, int count, QVector2D first, QVector2D last) {
        QTest::newRow(key) << QString::fromLatin1(key) << angle << count << first << last;
    };
    row("tooth.figure.maxilla.1", 294.0f, 21, {0.43f, -0.5f}, {0.14f, -0.6f});
    row("tooth.figure.mandible.1", 62.0f, 21, {0.18f, 0.61f}, {0.47f, 0.51f});
    row("tooth.figure.maxilla.6", 266.42f, 30, {-0.07f, -0.79f}, {0.55f, -0.75f});
    row("tooth.figure.mandible.6", 68.0f, 29, {0.34f, 0.82f}, {0.94f, 0.5f});
    row("tooth.figure.fr.maxilla.6", 253.54f, 23, {0.15f, -0.52f}, {0.12f, -0.46f});
    row("tooth.figure.fr.maxilla.1", 270.0f, 18, {-0.17f, -0.59f}, {0.13f, -0.65f});
    row("tooth.figure.fl.maxilla.1", 267.26f, 18, {-0.13f, -0.59f}, {0.15f, -0.63f});
    row("tooth.figure.fl.maxilla.6", 287.52f, 23, {-0.15f, -0.54f}, {-0.11f, -0.46f});
    row("tooth.figure.fr.mandible.6", 88.8f, 24, {0.11f, 0.29f}, {0.12f, 0.13f});
    row("tooth.figure.fr.mandible.1", 88.7f, 18, {0.14f, 0.7f}, {-0.09f, 0.68f});
    row("tooth.figure.fl.mandible.1", 90.0f, 21, {-0.1f, 0.66f}, {0.11f, 0.68f});
    row("tooth.figure.fl.mandible.6", 91.22f, 24, {-0.1f, 0.38f}, {-0.13f, 0.13f});
}

void TestToothFigure::templates()
{
    QFETCH(QString, key);
    QFETCH(float, angle);
    QFETCH(int, count);
    QFETCH(QVector2D, first);
    QFETCH(QVector2D, last);
    const CToothFigure figures;
    // There are twelve data rows with different keys and each must be found below, so a size of 12
    // also rules out any additional template.
    QCOMPARE(figures.templates().size(), 12);
    // value() returns a default template for an unknown key, so presence is checked before the
    // contents are read.
    QVERIFY(figures.templates().contains(key));
    const SToothFigureTemplate figure = figures.templates().value(key);
    QCOMPARE(figure.referenceAngle, angle);
    QCOMPARE(figure.points.size(), count);
    // QVector2D compares exactly, component by component, so a changed digit in a template's end
    // points is caught.
    QCOMPARE(figure.points.first(), first);
    QCOMPARE(figure.points.last(), last);
    // The point (0, 0) is the one that lands on R under any scale and rotation. mandibleIncisor
    // also looks it up by index and relies on it being there.
    QVERIFY(figure.points.contains(QVector2D(0, 0)));
}

void TestToothFigure::placing_data()
{
    QTest::addColumn<int>("index");
    // Only the index passes through the data table, because QFETCH needs a type known to Qt's
    // meta-type system and SPlacing is not declared as one.
    for (int i = 0; i < int(sizeof kPlacings / sizeof kPlacings[0]); ++i)
        QTest::newRow(kPlacings[i].key) << i;
}

void TestToothFigure::placing()
{
    QFETCH(int, index);
    const SPlacing& p = kPlacings[index];
    const CToothFigure figures;
    const QString key = QString::fromLatin1(p.key);
    // The offset from R to C is (-32.5, 54.75), unequal in size and opposite in sign, so swapped
    // axes or a wrong sign would move the points visibly.
    const QVector2D r(412.5f, 300.25f);
    const QVector2D c(380.0f, 355.0f);
    const QVector<QVector2D> expected = expectedFit(figures.templates().value(key), r, c);

    // The parentheses around the member access are required, since the call operator binds more
    // tightly than the pointer-to-member operator.
    const SOverlayInfo byPoints = (figures.*p.fromPoints)(r, c);
    // The cast is there because QCOMPARE wants both sides to have the same type, and the field is
    // an enumeration.
    QCOMPARE(int(byPoints.type), 15);
    QCOMPARE(byPoints.strName, key);
    QVERIFY(near(byPoints.points, expected));
    QVERIFY(byPoints.texts.isEmpty() && byPoints.labelPositions.isEmpty());
    QCOMPARE(byPoints.flag, 0);
    // The placed figure must carry the tracing tooth style, so it is compared with a newly made
    // one and not with fixed widths and colours.
    const viewdeck::SOverlayStyleInfo tooth = makeTracingToothStyle();
    QCOMPARE(byPoints.style.lineStyles[1].width, tooth.lineStyles[1].width);
    QCOMPARE(byPoints.style.lineStyles[1].strColor, tooth.lineStyles[1].strColor);
    QCOMPARE(byPoints.style.labelStyles[1].strColor, tooth.labelStyles[1].strColor);

    // The second landmark comes before the root, so the look-up has to go by name and not by
    // position. The root also has an extra point (1, 1), which must not affect the fit, as only
    // the first point counts.
    const QVector<SOverlayInfo> overlays{landmark(QString::fromLatin1(p.second), {c}),
                                         landmark(QString::fromLatin1(p.root), {r, QVector2D(1, 1)})};
    const SOverlayInfo byOverlays = (figures.*p.fromOverlays)(overlays);
    QCOMPARE(byOverlays.strName, key);
    QVERIFY(near(byOverlays.points, expected));

    // Either landmark missing: the empty record.
    QVERIFY((figures.*p.fromOverlays)({overlays.first()}).strName.isEmpty());
    // Here only the root landmark is passed, while the check before it passes only the second one.
    // Neither is enough on its own.
    QVERIFY((figures.*p.fromOverlays)({overlays.last()}).points.isEmpty());
}

void TestToothFigure::mandibleIncisor()
{
    const CToothFigure figures;
    const QVector2D r(100, 100);
    // C lies 100 below R in image coordinates, so the direction is 90 degrees. Adding the
    // template's reference angle of 62 gives the 152 used below.
    const QVector2D c(100, 200);
    const SToothFigureTemplate figure = figures.templates().value(QStringLiteral("tooth.figure.mandible.1"));
    const SOverlayInfo placed = figures.mandible1Figure(r, c);
    QVERIFY(near(placed.points, expectedFit(figure, r, c)));
    // Rotation 152 degrees, scale 100: the root point (0, 0) lands on R.
    const int root = figure.points.indexOf(QVector2D(0, 0));
    // An exact comparison is possible because the offset of this point is zero, so nothing is
    // rounded.
    QCOMPARE(placed.points.at(root), r);
    const double theta = 152.0 * M_PI / 180.0;
    // The template's first point is (0.18, 0.61), which should land near (112.7, 162.3).
    const QVector2D p = figure.points.first();
    const QVector2D q = placed.points.first();
    // The flip of y is already worked into the signs: the usual minus before the sine term has
    // become a plus, and the cosine term in the next check has become a minus.
    QVERIFY(std::fabs(q.x() - (100.0 + 100.0 * (p.x() * std::cos(theta) + p.y() * std::sin(theta)))) < 1e-3);
    QVERIFY(std::fabs(q.y() - (100.0 + 100.0 * (p.x() * std::sin(theta) - p.y() * std::cos(theta)))) < 1e-3);

    // R = C: every point on R.
    const SOverlayInfo collapsed = figures.mandible1Figure(r, r);
    // A zero distance still gives a complete figure with all its points, unlike a missing
    // landmark, which gives the empty record.
    QCOMPARE(collapsed.points.size(), figure.points.size());
    for (const QVector2D& point : collapsed.points)
        QCOMPARE(point, r);
}

void TestToothFigure::lookUp()
{
    const CToothFigure figures;
    const QVector2D c(150, 250);
    // Two landmarks share the root's name. The first in the list wins, so the figure must be
    // fitted to (100, 100) and not to (500, 500).
    const QVector<SOverlayInfo> twice{landmark(QStringLiteral("Maxilla 1 root"), {QVector2D(100, 100)}),
                                      landmark(QStringLiteral("Maxilla 1 root"), {QVector2D(500, 500)}),
                                      landmark(QStringLiteral("Maxilla 1 crown"), {c})};
    QCOMPARE(figures.maxilla1Figure(twice).points, figures.maxilla1Figure(QVector2D(100, 100), c).points);
    QCOMPARE(CToothFigure::findOverlayByName(twice, QStringLiteral("Maxilla 1 root")).points.first(),
             QVector2D(100, 100));

    // Only the capital R differs from the expected name, and that is enough for the landmark not
    // to be found.
    const QVector<SOverlayInfo> otherCase{landmark(QStringLiteral("Maxilla 1 Root"), {QVector2D(100, 100)}),
                                          landmark(QStringLiteral("Maxilla 1 crown"), {c})};
    QVERIFY(figures.maxilla1Figure(otherCase).strName.isEmpty());

    // A landmark overlay without a point places no figure.
    const QVector<SOverlayInfo> pointless{landmark(QStringLiteral("Maxilla 1 root"), {}),
                                          landmark(QStringLiteral("Maxilla 1 crown"), {c})};
    // The root is found by name here but has no point to read, and the result must be the same
    // empty record as for a missing landmark.
    const SOverlayInfo empty = figures.maxilla1Figure(pointless);
    QVERIFY(empty.strName.isEmpty());
    QCOMPARE(int(empty.type), 0);
    QVERIFY(empty.points.isEmpty());

    // Both points are equal, but that alone would still give a full list, as mandibleIncisor
    // shows; the empty result comes from the unknown key.
    QVERIFY(figures.fitTemplate(QStringLiteral("tooth.figure.none"), c, c).isEmpty());
}

void TestToothFigure::sharedInstance()
{
    // Comparing addresses shows that each call returns the same object and not an equal copy.
    QCOMPARE(&sharedToothFigure(), &sharedToothFigure());
    // The shared object needs no setup call before use: its templates are already filled in.
    QCOMPARE(sharedToothFigure().templates().size(), 12);
}

KALVORA_TEST_MAIN(TestToothFigure)
#include "test_ctoothfigure.moc"
