// The face-modelling kit: point assignment, face box, generated data and the
// photo fit on points projected from the model.

#include "ctestenvironment.h"
#include "fkerror.h"
#include "fkfiducials.h"
#include "fkfitter.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "fktext.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Facekit;

// Lets the test data columns carry point orders as std::vector<int>.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

struct SNamed
{
    int slot = 0;
    SPoint point;
};

// A frontal face's 11 points in the photograph (image left = patient's right).
const std::vector<SNamed> kFrontal = {
    {eEyeRightCentre, {300, 400}}, {eEyeLeftCentre, {430, 402}}, {eNareRight, {330, 505}},
    {eNareLeft, {398, 503}},       {eMouthRight, {310, 580}},    {eMouthLeft, {420, 582}},
    {eChinLower, {366, 700}},      {eJawOuterRight, {245, 610}}, {eJawOuterLeft, {488, 612}},
    {eCheekboneRight, {220, 470}}, {eCheekboneLeft, {510, 468}},
};

// Builds both profiles from one set of offsets mirrored about x = 400: the nose tip lies at 470
// when facing right and at 330 when facing left. The eye's slot changes with the side too, since
// only the outer corner on the visible side is given.
std::vector<SNamed> profile(bool facingRight)
{
    const int s = facingRight ? 1 : -1;
    return {{eSellion, {400 + s * 10, 380}},   {facingRight ? eEyeRightOuter : eEyeLeftOuter, {400 - s * 40, 395}},
            {eNoseBridge, {400 + s * 30, 430}}, {eNoseTip, {400 + s * 70, 490}},
            {eNoseBase, {400 + s * 35, 520}},   {eLipTipUpper, {400 + s * 40, 560}},
            {eLipTipLower, {400 + s * 36, 600}}, {eChin, {400 + s * 25, 660}},
            {eChinLower, {400 + s * 5, 700}}};
}

const std::vector<SNamed> kSix = {
    {eEyeRightCentre, {300, 400}}, {eEyeLeftCentre, {430, 402}}, {eNareRight, {330, 505}},
    {eNareLeft, {398, 503}},       {eMouthRight, {310, 580}},    {eMouthLeft, {420, 582}},
};

const std::vector<SNamed> kFive = {
    {eEyeRightCentre, {300, 400}}, {eEyeLeftCentre, {430, 402}}, {eNoseTip, {366, 505}},
    {eMouthRight, {310, 580}},     {eMouthLeft, {420, 582}},
};

// Drops the slot names and hands over bare points, so the assignment has only positions and their
// sequence to work with. Each index in order must be below named.size().
std::vector<SPoint> inOrder(const std::vector<SNamed>& named, const std::vector<int>& order)
{
    std::vector<SPoint> points;
    for (int i : order)
        points.push_back(named[static_cast<size_t>(i)].point);
    return points;
}

std::vector<int> identity(size_t n)
{
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

std::vector<int> reversed(size_t n)
{
    std::vector<int> order = identity(n);
    std::reverse(order.begin(), order.end());
    return order;
}

// Permutes by swaps, so every index stays present exactly once whatever n is, and the result is
// the same on each run. For n = 5 the swap partners are 3, 0, 2, 4, 1 and the order ends as 1, 0,
// 2, 4, 3.
std::vector<int> shuffled(size_t n)
{
    std::vector<int> order = identity(n);
    for (size_t i = 0; i < n; ++i)
        std::swap(order[i], order[(i * 7 + 3) % n]);
    return order;
}

struct SModel
{
    CMesh mesh;
    CStatModel model;
};

SModel loadModel()
{
    const std::string folder = qEnvironmentVariable("FACEKIT_DATA_DIR").toStdString() + "/photofit/";
    SModel m;
    m.mesh.load(folder + "si.tri");
    m.model.load(folder + "si");
    return m;
}

// Finds the labelled point on the mesh and places it on the shape that the coefficients give. The
// label must exist, because the result of findPoint is dereferenced unchecked;
// generatedDataIsDeterministic verifies that for every slot.
Vec3 landmark(const SModel& m, int slot, const std::vector<float>& coefficients)
{
    const SSurface* surface = nullptr;
    const SSurfacePoint* point = m.mesh.findPoint(fiducialName(slot), &surface);
    return CMesh::pointPosition(*surface, *point, m.model.positions(coefficients));
}

// Points of the model seen in a photograph: frontal (y, x), profile (+-z, x),
// scaled and moved; in the slot order the fit takes.
std::vector<SPoint> project(const SModel& m, const std::vector<float>& c, bool frontal, int facing,
                            double scale, double angle, double tx, double ty)
{
    std::vector<SPoint> points;
    const std::vector<int> fitSlots = frontal ? frontalSlots() : profileSlots(facing > 0);
    for (int slot : fitSlots) {
        const Vec3 p = landmark(m, slot, c);
        // Model x runs down the face and so becomes the image's vertical axis in both views. In
        // profile, facing = 1 puts the front of the face (+z) towards the image's right and -1
        // towards its left.
        const double qx = frontal ? p.y() : facing * p.z();
        const double qy = p.x();
        const double x = scale * (std::cos(angle) * qx - std::sin(angle) * qy) + tx;
        const double y = scale * (std::sin(angle) * qx + std::cos(angle) * qy) + ty;
        // Photo points are whole pixels, so each coordinate can be off by half a pixel, which is
        // 0.125 model units at scale 4. The round trip therefore compares with a tolerance instead
        // of exactly.
        points.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
    }
    return points;
}

int g_steps = 0;
// A progress callback that returns 0 lets the fit go on; the count proves that the fit really
// called it.
int countSteps()
{
    ++g_steps;
    return 0;
}
// A non-zero return asks the fit to stop, which it reports by throwing CCancelled.
int stopAtOnce()
{
    return 1;
}

} // namespace

class TestFacekit : public QObject
{
    Q_OBJECT

private slots:
    void pointAssignment_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<std::vector<int>>("order");
        // The column "set" is an index into this list, so pointAssignment must build the same list
        // in the same sequence. Each set is tried in three orders, which gives 15 rows.
        const std::vector<std::vector<SNamed>> sets = {kFrontal, profile(true), profile(false), kSix, kFive};
        const char* names[] = {"frontal", "profile facing right", "profile facing left", "six", "five"};
        for (int s = 0; s < 5; ++s) {
            const size_t n = sets[static_cast<size_t>(s)].size();
            QTest::addRow("%s in order", names[s]) << s << identity(n);
            QTest::addRow("%s reversed", names[s]) << s << reversed(n);
            QTest::addRow("%s shuffled", names[s]) << s << shuffled(n);
        }
    }

    void pointAssignment()
    {
        QFETCH(int, set);
        QFETCH(std::vector<int>, order);
        const std::vector<std::vector<SNamed>> sets = {kFrontal, profile(true), profile(false), kSix, kFive};
        const std::vector<SNamed>& named = sets[static_cast<size_t>(set)];
        const Slots assigned = assignPoints(inOrder(named, order));
        int present = 0;
        for (const SSlot& slot : assigned)
            present += slot.present ? 1 : 0;
        // The total is checked as well as each slot, because the loop below looks only at the
        // expected slots and would miss an extra one that was filled.
        QCOMPARE(present, int(named.size()));
        for (const SNamed& n : named) {
            QVERIFY2(assigned[n.slot].present, fiducialName(n.slot));
            QCOMPARE(assigned[n.slot].point.x, n.point.x);
            QCOMPARE(assigned[n.slot].point.y, n.point.y);
        }
    }

    void otherCountsAssignNothing()
    {
        // Counts next to the accepted 5, 6, 9 and 11, and the empty list. They leave every slot
        // absent without an error; the CError comes only when a face box is asked of them.
        for (size_t n : {size_t(0), size_t(4), size_t(7), size_t(10), size_t(12)}) {
            std::vector<SPoint> points;
            for (size_t i = 0; i < n; ++i)
                points.push_back({int(i * 10), int(i * 13)});
            const Slots assigned = assignPoints(points);
            QVERIFY(std::none_of(assigned.begin(), assigned.end(), [](const SSlot& s) { return s.present; }));
            QVERIFY_EXCEPTION_THROWN(faceBoxHeight(assigned), CError);
        }
    }

    void faceBox_data()
    {
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("height");
        QTest::newRow("200") << 200 << 300;
        QTest::newRow("67") << 67 << 100;
        QTest::newRow("27") << 27 << 40;
        QTest::newRow("342") << 342 << 513;
    }

    void faceBox()
    {
        QFETCH(int, span);
        QFETCH(int, height);
        std::vector<SPoint> points;
        // Stretches the five points vertically so that they reach from y = 400 to exactly 400 +
        // span: the lowest one, at 582, becomes 400 + 182 * 200 / 182 = 600 for span 200. The
        // expected height is one and a half spans without the half: 67 gives 100.5 and so 100.
        for (const SNamed& n : kFive)
            points.push_back({n.point.x, 400 + (n.point.y - 400) * span / 182});
        QCOMPARE(faceBoxHeight(assignPoints(points)), height);
    }

    void generatedDataIsDeterministic()
    {
        QTemporaryDir dir;
        // Runs the generator again into an empty folder and compares its files byte for byte with
        // the built ones, so anything in it that varies between runs, such as a time or an
        // unseeded random number, fails here.
        QCOMPARE(QProcess::execute(qEnvironmentVariable("FACEKIT_GENERATE"), {dir.path()}), 0);
        const QString built = qEnvironmentVariable("FACEKIT_DATA_DIR");
        for (const char* file : {"photofit/si.tri", "photofit/si.ssm", "photofit/si.egm", "photofit/si.fit", "main/si.ctl"}) {
            QFile a(dir.filePath(QLatin1String(file)));
            QFile b(built + QLatin1Char('/') + QLatin1String(file));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(), file);
        }
        // Every named point is on the mesh, and the modes are mirror-symmetric.
        const SModel m = loadModel();
        for (int slot = 0; slot < eFiducialCount; ++slot)
            QVERIFY2(m.mesh.findPoint(fiducialName(slot)), fiducialName(slot));
        // Every mode gets a non-zero coefficient, so an asymmetric mode that moves the eyes would
        // show. Mirrored points have opposite y and equal x and z.
        const std::vector<float> c(m.model.modes.size(), 0.7f);
        const Vec3 left = landmark(m, eEyeLeftCentre, c);
        const Vec3 right = landmark(m, eEyeRightCentre, c);
        QVERIFY(std::fabs(left.y() + right.y()) < 0.05f);
        QVERIFY(std::fabs(left.x() - right.x()) < 0.05f && std::fabs(left.z() - right.z()) < 0.05f);
        CControls controls;
        controls.load(built.toStdString() + "/main/si.ctl");
        QVERIFY(!controls.symmetric.empty());
        // A control's direction needs one entry for each mode, as it is a vector in coefficient
        // space.
        QCOMPARE(controls.symmetric.front().direction.size(), m.model.modes.size());
    }

    void fitRoundTrip_data()
    {
        QTest::addColumn<int>("facing");
        QTest::addColumn<double>("angle");
        QTest::newRow("profile facing right") << 1 << 0.0;
        QTest::newRow("profile facing left, tilted") << -1 << 0.05;
    }

    void fitRoundTrip()
    {
        QFETCH(int, facing);
        QFETCH(double, angle);
        const SModel m = loadModel();
        // One value for each mode, in the order of the generator's modes and with mixed signs, so
        // a swapped or sign-flipped mode cannot pass. The size check fails first if the number of
        // modes changes.
        const std::vector<float> truth = {0.8f, -0.5f, 0.3f, 0.6f, -0.7f, 0.4f, -0.3f};
        QCOMPARE(truth.size(), m.model.modes.size());
        // The picture is one flat value, so only the projected points carry the shape. The photos
        // hold a bare pointer to these bytes, which must outlive them.
        std::vector<uint8_t> pixels(800 * 1000 * 4, 128);
        SFitPhoto frontal {800, 1000, 800, pixels.data(), project(m, truth, true, 1, 4.0, angle, 400, 480)};
        // The side view has another scale, the opposite tilt and another offset than the frontal
        // one, so the fit must find each photo's placement separately while both share one set of
        // coefficients.
        SFitPhoto side {800, 1000, 800, pixels.data(), project(m, truth, false, facing, 3.8, -angle, 400, 470)};

        CPhotoFitter fitter;
        QVERIFY(fitter.setUp(qEnvironmentVariable("FACEKIT_DATA_DIR").toStdString() + "/photofit/"));
        QVERIFY(fitter.setPhotos({frontal, side}));
        g_steps = 0;
        QCOMPARE(fitter.fit(53.0f, countSteps, 0, 2), 0);
        QVERIFY(g_steps > 0);
        for (size_t k = 0; k < truth.size(); ++k)
            QVERIFY2(std::fabs(fitter.coefficients()[k] - truth[k]) < 0.05f,
                     qPrintable(QStringLiteral("mode %1: %2 for %3").arg(k).arg(fitter.coefficients()[k]).arg(truth[k])));
        QVERIFY(fitter.remainingError() < 0.01);

        const CFaceCoords coords = fitter.createFaceCoords(false, false);
        // Texture coordinates are stored per triangle corner, three for each triangle of the first
        // surface, not per vertex.
        QCOMPARE(coords.cornerUvs.size(), m.mesh.surfaces.front().triangles.size() * 3);
        QVERIFY(std::all_of(coords.cornerUvs.begin(), coords.cornerUvs.end(),
                            [](const Uv& uv) { return uv[0] >= -0.5f && uv[0] <= 1.5f; }));
        QVERIFY(!coords.texturePng.empty());
    }

    void fitFailures()
    {
        const SModel m = loadModel();
        const std::vector<float> zero(m.model.modes.size(), 0.0f);
        std::vector<uint8_t> pixels(800 * 1000 * 4, 128);
        const SFitPhoto frontal {800, 1000, 800, pixels.data(), project(m, zero, true, 1, 4.0, 0, 400, 480)};
        const SFitPhoto side {800, 1000, 800, pixels.data(), project(m, zero, false, 1, 4.0, 0, 400, 480)};
        CPhotoFitter fitter;
        QVERIFY(fitter.setUp(qEnvironmentVariable("FACEKIT_DATA_DIR").toStdString() + "/photofit/"));

        // Points all on one line are no face.
        SFitPhoto line = frontal;
        // Each point is 40 right and 30 down from the last, so all 11 lie exactly on one line. The
        // count is valid and setPhotos accepts them; only the fit finds out, and it returns -3
        // instead of throwing.
        for (size_t i = 0; i < line.points.size(); ++i)
            line.points[i] = {int(100 + 40 * i), int(200 + 30 * i)};
        QVERIFY(fitter.setPhotos({line, side}));
        QCOMPARE(fitter.fit(53.0f, nullptr, 0, 2), -3);

        SFitPhoto ten = frontal;
        // A wrong number of points throws with this exact text, whereas null pixels or a single
        // photo make setPhotos return false. A caller has to handle both ways.
        ten.points.pop_back();
        try {
            fitter.setPhotos({ten, side});
            QFAIL("ten points accepted");
        } catch (const CError& error) {
            QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Invalid number of user points (must be 11 or 9) in image"));
        }
        SFitPhoto noPixels = frontal;
        noPixels.pixels = nullptr;
        QVERIFY(!fitter.setPhotos({noPixels, side}));
        QVERIFY(!fitter.setPhotos({side}));

        QVERIFY(fitter.setPhotos({frontal, side}));
        // A cancelled fit leaves the fitter usable: the next call succeeds with the same photos,
        // without another setPhotos.
        QVERIFY_EXCEPTION_THROWN(fitter.fit(53.0f, stopAtOnce, 0, 2), CCancelled);
        QCOMPARE(fitter.fit(53.0f, nullptr, 0, 2), 0);

        QTemporaryDir empty;
        CPhotoFitter unready;
        QVERIFY_EXCEPTION_THROWN(unready.setUp(empty.path().toStdString() + "/"), CError);
        // After a failed setUp the fitter refuses even valid photos.
        QVERIFY(!unready.setPhotos({frontal, side}));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestFacekit)
#include "test_facekit.moc"
