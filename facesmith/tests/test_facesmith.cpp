// The face generation library on the kit's generated data: model creation
// from projected photographs, its result codes and texts, the point files,
// the OBJ export (read back by assimp), shape controls and vertex moves.

#include "ctestenvironment.h"
#include "facesmith.h"
#include "fkfiducials.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "fktext.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <Eigen/Dense>

#include <cmath>
#include <functional>
#include <streambuf>

using namespace Facekit;

namespace {

// Collects the kit's text output; `onText` may react to what arrived.
class CTextCapture : public std::streambuf
{
public:
    std::string text;
    // Runs inside the write that delivered the text, on the writing thread, so a test can step in
    // while a job is under way.
    std::function<void(const std::string&)> onText;

protected:
    int overflow(int c) override
    {
        if (c != EOF)
            append(std::string(1, static_cast<char>(c)));
        return c;
    }
    // Text sent as one write reaches onText as one part, and the hooks in cancelling() rely on
    // finding their phrase within a single part.
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        append(std::string(s, static_cast<size_t>(n)));
        return n;
    }

private:
    void append(const std::string& part)
    {
        // Stored before the hook runs, because the hook may call cancelJob, which writes text of
        // its own and enters this method again. That nested part does not contain the awaited
        // phrase, so the recursion ends there.
        text += part;
        if (onText)
            onText(part);
    }
};

CTextCapture g_capture;
std::ostream g_stream(&g_capture);

// Landmark list orders of the two photos, and the tables that map a stored
// point file back to them (list position j takes stored point table[j]).
const std::vector<int> kFrontalList = {eEyeRightCentre, eEyeLeftCentre, eNareRight, eNareLeft, eMouthRight, eMouthLeft,
                                       eChinLower, eJawOuterRight, eJawOuterLeft, eCheekboneRight, eCheekboneLeft};
const std::vector<int> kProfileList = {eSellion, eEyeRightOuter, eNoseBridge, eNoseTip, eNoseBase,
                                       eLipTipUpper, eLipTipLower, eChin, eChinLower};
// Indices are one-based: the first entry is 8, so the right eye's centre, first in kFrontalList,
// is the eighth stored item.
const std::vector<int> kFrontalTable = {8, 7, 4, 3, 6, 5, 11, 10, 9, 2, 1};
const std::vector<int> kProfileTable = {7, 1, 6, 3, 2, 9, 8, 4, 5};

// Both photographs are projected from these same coefficients, so they show one head and a single
// model can fit the two.
const std::vector<float> kTruth = {0.6f, -0.4f, 0.2f, 0.5f, -0.5f, 0.3f, -0.2f};

QString dataDir()
{
    return qEnvironmentVariable("FACEKIT_DATA_DIR");
}

// Mesh and statistical model come from the same si data, so a vertex index of the mesh is also an
// index into the positions the model produces.
struct SKitModel
{
    CMesh mesh;
    CStatModel model;
};

const SKitModel& kitModel()
{
    static const SKitModel m = [] {
        SKitModel k;
        const std::string folder = dataDir().toStdString() + "/photofit/";
        k.mesh.load(folder + "si.tri");
        k.model.load(folder + "si");
        return k;
    }();
    return m;
}

// A photograph of the model with coefficients kTruth: its image and its
// points in landmark-list order.
struct SPhoto
{
    QImage image;
    std::vector<QPoint> points;
};

// Projects the landmarks of the known shape onto a gradient and returns their rounded positions
// with the picture. scale is in pixels per model unit; the frontal view drops the model's z, the
// profile its y.
SPhoto makePhoto(bool frontal, int width, int height, double scale)
{
    const SKitModel& k = kitModel();
    const Positions shape = k.model.positions(kTruth);
    SPhoto photo;
    photo.image = QImage(width, height, QImage::Format_ARGB32);
    QPainter p(&photo.image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, frontal ? QColor(230, 180, 150) : QColor(200, 160, 140));
    g.setColorAt(1, QColor(90, 60, 50));
    p.fillRect(photo.image.rect(), g);
    p.setBrush(Qt::black);
    // At 600 pixels and scale 4 the frontal origin is column 300; the profile's moves left by 280
    // to column 20.
    const double cx = frontal ? width / 2.0 : width / 2.0 - 70 * scale;
    for (int slot : frontal ? kFrontalList : kProfileList) {
        const SSurface* surface = nullptr;
        const SSurfacePoint* point = k.mesh.findPoint(fiducialName(slot), &surface);
        const Vec3 v = CMesh::pointPosition(*surface, *point, shape);
        const QPoint at(int(std::lround(cx + scale * (frontal ? v.y() : v.z()))),
                        int(std::lround(height / 2.0 + scale * v.x())));
        photo.points.push_back(at);
        p.drawEllipse(at, 3, 3);
    }
    p.end();
    return photo;
}

// Cuts text to size - 1 characters so that the terminator fits: 1023 for an image path. size must
// be at least 1, since size - 1 would wrap round at 0.
void setWide(wchar_t* target, size_t size, const QString& text)
{
    const std::wstring w = text.toStdWString();
    const size_t n = std::min(w.size(), size - 1);
    std::copy(w.begin(), w.begin() + long(n), target);
    target[n] = L'\0';
}

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

// An image record; the points in the given order of the list; pixels from
// memory when `fromMemory`, else the photo is saved at path and loaded from there.
Facesmith::SImageInfo imageInfo(SPhoto& photo, const QString& path, bool fromMemory, const std::vector<int>& order = {})
{
    Facesmith::SImageInfo info {};
    setWide(info.imagePath, 1024, path);
    std::vector<int> use = order;
    if (use.empty()) {
        for (size_t i = 0; i < photo.points.size(); ++i)
            use.push_back(int(i));
    }
    // order[i] names the landmark that goes to place i: with {3, 0, ...} the record begins with
    // the left nare, then the right eye. It can hold at most the twelve entries of points.
    for (size_t i = 0; i < use.size(); ++i) {
        info.points[i].x = photo.points[size_t(use[i])].x();
        info.points[i].y = photo.points[size_t(use[i])].y();
    }
    info.pointCount = int(use.size());
    if (fromMemory) {
        info.width = photo.image.width();
        info.height = photo.image.height();
        // The record borrows the image's memory, so photo must outlive it and must not be changed
        // in between. Format_ARGB32 rows of 32-bit pixels have no padding and on a little-endian
        // machine lie as blue, green, red, alpha, the layout the library expects.
        info.pixels = photo.image.bits();
    } else {
        photo.image.save(path);
    }
    return info;
}

// An unreadable file gives an empty array rather than a failure.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stored points read back as the 3D photo dialog reads them, mapped to list order.
std::vector<QPoint> readStoredPoints(const QString& path, const std::vector<int>& table)
{
    // Each failed check returns an empty list, which then differs from the photo's points and
    // fails the caller's comparison.
    QDomDocument doc;
    if (!doc.setContent(fileBytes(path)))
        return {};
    const QDomElement val = doc.documentElement().firstChildElement(QStringLiteral("val"));
    if (doc.documentElement().tagName() != QLatin1String("boost_serialization") || val.isNull())
        return {};
    int count = -1;
    std::vector<QPoint> stored;
    for (QDomElement e = val.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("count"))
            count = e.text().toInt();
        else if (e.tagName() == QLatin1String("item"))
            stored.emplace_back(e.firstChildElement(QStringLiteral("column")).text().toInt(),
                                e.firstChildElement(QStringLiteral("row")).text().toInt());
    }
    // The size is checked against the table as well, so the lookups below stay inside stored.
    if (count != int(stored.size()) || stored.size() != table.size())
        return {};
    std::vector<QPoint> list;
    for (int index : table)
        list.push_back(stored[size_t(index - 1)]);
    return list;
}

std::vector<Vec3> objVertices(const QString& path)
{
    std::vector<Vec3> out;
    for (const QByteArray& line : fileBytes(path).split('\n')) {
        if (!line.startsWith("v "))
            continue;
        const QList<QByteArray> f = line.split(' ');
        out.emplace_back(f[1].toFloat(), f[2].toFloat(), f[3].toFloat());
    }
    return out;
}

// Rebuilds the face from the file on disk, so changes the library holds unsaved in memory do not
// show up here.
Positions modelVertices(const QString& fgPath)
{
    CFaceCoords coords;
    coords.load(fgPath.toStdString());
    return generateFace(kitModel().model, coords, 1.0f).vertices;
}

} // namespace

// The slots run in the order written and share m_dir: createAndExport leaves photo3d.fg there,
// which sameInputsSameFiles, shapeControls and vertexMoves read. Inserted tests must not overwrite
// that file or need it before it is made.
class TestFacesmith : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Facesmith m_smith;
    SPhoto m_frontal;
    SPhoto m_profile;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Emptying the buffer limits the next check to text written after this call, which is why
    // several tests end with it and ignore the result.
    QString takeText()
    {
        const QString text = QString::fromStdString(g_capture.text);
        g_capture.text.clear();
        return text;
    }

    // The points go in shuffled, or in list order.
    Facesmith::EResult create(const QString& output, bool fromMemory = true, const QString& folder = QString(),
                              int percent = 50, int minimum = 10000, bool shuffled = true)
    {
        // The photographs are named front.png and side.png in this folder, so a further creation
        // there replaces front.bpt.xml and side.bpt.xml of the one before.
        const QString base = folder.isEmpty() ? m_dir.path() : folder;
        // Each order is a permutation, eleven entries for the frontal and nine for the profile, so
        // no landmark is dropped or repeated.
        const std::vector<int> frontalOrder = shuffled ? std::vector<int> {3, 0, 10, 5, 1, 8, 2, 9, 4, 7, 6} : std::vector<int> {};
        const std::vector<int> profileOrder = shuffled ? std::vector<int> {8, 6, 4, 2, 0, 1, 3, 5, 7} : std::vector<int> {};
        Facesmith::SImageInfo frontal = imageInfo(m_frontal, base + QStringLiteral("/front.png"), fromMemory, frontalOrder);
        Facesmith::SImageInfo profile = imageInfo(m_profile, base + QStringLiteral("/side.png"), fromMemory, profileOrder);
        return m_smith.createFaceGenFile(frontal, profile, wide(output).c_str(), 2, percent, minimum);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Facekit::setTextStream(&g_stream);
        m_frontal = makePhoto(true, 600, 900, 4.0);
        m_profile = makePhoto(false, 600, 900, 4.0);
        m_smith.setDataDirPath(wide(dataDir()).c_str());
    }

    void cleanupTestCase()
    {
        Facekit::setTextStream(nullptr);
    }

    void dataDirPath_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kit");
        // A separator is added just where the path lacks one, and a backslash counts as one, so
        // the third path comes back unchanged.
        QTest::newRow("no separator") << "/opt/kalvora/data/fg" << "/opt/kalvora/data/fg/";
        QTest::newRow("slash") << "/opt/kalvora/data/fg/" << "/opt/kalvora/data/fg/";
        QTest::newRow("backslash") << "C:\\Kalvora\\data\\fg\\" << "C:\\Kalvora\\data\\fg\\";
        QTest::newRow("non-ASCII") << QStringLiteral("/tmp/d\u00e9j\u00e0/fg") << QStringLiteral("/tmp/d\u00e9j\u00e0/fg/");
    }

    void dataDirPath()
    {
        QFETCH(QString, given);
        QFETCH(QString, kit);
        Facesmith other;
        other.setDataDirPath(wide(given).c_str());
        QCOMPARE(QString::fromStdString(Facekit::dataDirectory()), kit);
        // setDataDirPath changed the kit's process-wide folder, although it was called on another
        // object, so the real one has to be set again.
        m_smith.setDataDirPath(wide(dataDir()).c_str());
    }

    // Runs while the fitting layer has not loaded its data yet.
    void fittingDataFromCurrentFolder()
    {
        QTemporaryDir here;
        // The files lie directly in the folder, without the photofit level of the data directory,
        // and the creation is expected to find them there.
        for (const char* file : {"si.tri", "si.fit", "si.ssm"})
            QVERIFY(QFile::copy(dataDir() + "/photofit/" + file, here.filePath(QLatin1String(file))));
        Facesmith elsewhere;
        elsewhere.setDataDirPath(wide(path(QStringLiteral("nowhere"))).c_str());
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(here.path()));
        Facesmith::SImageInfo frontal = imageInfo(m_frontal, path(QStringLiteral("cf.png")), true);
        Facesmith::SImageInfo profile = imageInfo(m_profile, path(QStringLiteral("cs.png")), true);
        const auto result = elsewhere.createFaceGenFile(frontal, profile, wide(path(QStringLiteral("cwd.fg"))).c_str(), 2, 50, 10000);
        // Goes back before the comparison: a failed QCOMPARE leaves the function at once, and the
        // process would stay in a folder that is being deleted.
        QDir::setCurrent(old);
        QCOMPARE(result, Facesmith::eSuccess);
        takeText();
        m_smith.setDataDirPath(wide(dataDir()).c_str());
    }

    void missingFittingData()
    {
        Facesmith elsewhere;
        elsewhere.setDataDirPath(wide(path(QStringLiteral("nowhere"))).c_str());
        Facesmith::SImageInfo frontal = imageInfo(m_frontal, path(QStringLiteral("mf.png")), true);
        Facesmith::SImageInfo profile = imageInfo(m_profile, path(QStringLiteral("ms.png")), true);
        // fcsmInitialize returns 0 at once while the layer is initialised, whatever the folder.
        // The -3 expected here therefore needs the layer to have been released since the
        // successful creation before.
        QCOMPARE(elsewhere.createFaceGenFile(frontal, profile, wide(path(QStringLiteral("none.fg"))).c_str(), 2, 50, 10000),
                 Facesmith::eInitFailed);
        QVERIFY(takeText().contains(QLatin1String("\nFacesmith::fcsmInitialize returned error code: -3\n")));
        QVERIFY(!QFile::exists(path(QStringLiteral("none.fg"))));
        m_smith.setDataDirPath(wide(dataDir()).c_str());
    }

    void createAndExport()
    {
        const QString model = path(QStringLiteral("photo3d.fg"));
        // create() hands the points in shuffled, so the comparisons with list order further down
        // show that the library recognised the landmarks by their positions.
        QCOMPARE(create(model), Facesmith::eSuccess);
        const QString text = takeText();
        for (const char* line : {"Facesmith::createFaceGenFile::getPhotos elapsed:", "\tFacesmith::getPhotos:loadImage elapsed:",
                                 "Facesmith::fcsmFitImages save fg file:", "Facesmith::createFaceGenFile elapsed:"})
            QVERIFY2(text.contains(QLatin1String(line)), line);
        QVERIFY(QRegularExpression(QStringLiteral("createFaceGenFile elapsed:[0-9.e-]+s\\.\\n")).match(text).hasMatch());

        // Each photo's points beside it, mapped back to the landmark lists.
        QCOMPARE(readStoredPoints(path(QStringLiteral("front.bpt.xml")), kFrontalTable), m_frontal.points);
        QCOMPARE(readStoredPoints(path(QStringLiteral("side.bpt.xml")), kProfileTable), m_profile.points);

        const QString obj = path(QStringLiteral("photo3d.obj"));
        QCOMPARE(m_smith.exportToObjFile(wide(model).c_str(), wide(obj).c_str()), Facesmith::eSuccess);
        QVERIFY(takeText().contains(QLatin1String("Facesmith::exportToObjFile elapsed:")));
        QVERIFY(QFile::exists(path(QStringLiteral("photo3d.mtl"))));
        // The material refers to the texture by bare file name, so MTL and PNG have to stay in one
        // folder.
        QVERIFY(fileBytes(path(QStringLiteral("photo3d.mtl"))).contains("map_Kd photo3d1.png"));
        QVERIFY(!QImage(path(QStringLiteral("photo3d1.png"))).isNull());

        // An independent reader sees the kit's mesh (raw import, no post-processing).
        QProcess assimp;
        // Needs the assimp command on the search path; if it cannot be started, waitForFinished
        // returns false and the test fails.
        assimp.start(QStringLiteral("assimp"), {QStringLiteral("info"), obj, QStringLiteral("-r")});
        QVERIFY(assimp.waitForFinished(60000));
        const QString info = QString::fromLocal8Bit(assimp.readAllStandardOutput());
        const SKitModel& k = kitModel();
        const int faces = int(k.mesh.surfaces.front().triangles.size());
        const auto number = [&](const char* label) {
            const auto m = QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(\\d+)")).match(info);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        QVERIFY2(number("Faces") == faces, qPrintable(info));
        // Read raw, every triangle brings its own three corners.
        QVERIFY2(number("Vertices") == 3 * faces, qPrintable(info));
        QVERIFY2(info.contains(QLatin1String("photo3d1.png")), qPrintable(info));

        // Every vertex turned by -90 degrees about z, then 15 about x.
        const Positions before = modelVertices(model);
        const std::vector<Vec3> after = objVertices(obj);
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.size(), k.mesh.vertices.size());
        Eigen::MatrixXf a(before.size(), 3);
        Eigen::MatrixXf b(before.size(), 3);
        for (size_t i = 0; i < before.size(); ++i) {
            a.row(long(i)) = before[i].transpose();
            b.row(long(i)) = after[i].transpose();
        }
        // Each row holds a vertex, so b equals a times the transpose of turn. Solving that by
        // least squares over all vertices and transposing yields the matrix that acts on column
        // vectors.
        const Eigen::Matrix3f turn = a.colPivHouseholderQr().solve(b).transpose();
        // The x axis goes to (0, -1, 0) by the turn of -90 degrees, then to (0, -cos 15, -sin 15).
        QVERIFY(((turn * Vec3(1, 0, 0)) - Vec3(0, -0.9659258f, -0.2588190f)).norm() < 1e-4f);
        QVERIFY(((turn * Vec3(0, 1, 0)) - Vec3(1, 0, 0)).norm() < 1e-4f);
        // A small residue at each vertex shows that one matrix explains them all, with no offset
        // added.
        QVERIFY((a * turn.transpose() - b).cwiseAbs().maxCoeff() < 1e-4f);
    }

    void sameInputsSameFiles()
    {
        QTemporaryDir again;
        const QString first = path(QStringLiteral("photo3d.fg"));
        // The base name has to be the same as in the first run, since the OBJ's companion files
        // carry it in their names and text.
        const QString second = again.filePath(QStringLiteral("photo3d.fg"));
        // Saves the photographs as PNG, which is lossless, so the loaded pixels equal those that
        // createAndExport passed from memory. The points go in list order this time.
        QCOMPARE(create(second, false, again.path(), 50, 10000, false), Facesmith::eSuccess);
        QCOMPARE(m_smith.exportToObjFile(wide(second).c_str(), wide(again.filePath(QStringLiteral("photo3d.obj"))).c_str()),
                 Facesmith::eSuccess);
        takeText();
        // From the file or from memory (blue, green, red, alpha), points in any order: the same model.
        for (const char* file : {"photo3d.fg", "front.bpt.xml", "side.bpt.xml", "photo3d.obj", "photo3d.mtl", "photo3d1.png"})
            QVERIFY2(fileBytes(path(QLatin1String(file))) == fileBytes(again.filePath(QLatin1String(file))), file);
        // Two absent files would also have compared equal.
        QVERIFY(!fileBytes(first).isEmpty());
    }

    void rejectedPhotos_data()
    {
        // The height in pixels over which the marked points are spread. The row names give about
        // 1.5 times as much: 200 for 300, 67 for 100, 27 for 40.
        QTest::addColumn<int>("span");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("300 high") << 200 << QStringList {"is too small for optimal detail extraction."}
                                  << QStringList {"too small for fitting", "optimal fitting."};
        QTest::newRow("100 high") << 67 << QStringList {"is too small for optimal fitting.", "is too small for optimal detail extraction."}
                                  << QStringList {"too small for fitting"};
        // Below the lowest limit the fitting warning takes the place of the one about optimal
        // fitting, while the detail warning stays.
        QTest::newRow("40 high") << 27 << QStringList {"is too small for fitting", "is too small for optimal detail extraction."}
                                 << QStringList {"optimal fitting."};
    }

    void rejectedPhotos()
    {
        QFETCH(int, span);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, absent);
        SPhoto small = m_frontal;
        int top = INT_MAX;
        int bottom = INT_MIN;
        for (const QPoint& p : small.points) {
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        // Squeezes the rows towards the top one and leaves columns and picture unchanged. With top
        // 300, bottom 620 and span 200, row 460 becomes 300 + 160 * 200 / 320 = 400; multiplying
        // first keeps the integer division precise.
        for (QPoint& p : small.points)
            p.setY(top + (p.y() - top) * span / (bottom - top));
        const QString photo = path(QStringLiteral("small%1.png").arg(span));
        Facesmith::SImageInfo frontal = imageInfo(small, photo, true);
        Facesmith::SImageInfo profile = imageInfo(m_profile, path(QStringLiteral("side.png")), true);
        QCOMPARE(m_smith.createFaceGenFile(frontal, profile, wide(path(QStringLiteral("small.fg"))).c_str(), 2, 50, 10000),
                 Facesmith::ePhotoRejected);
        const QString text = takeText();
        // The line breaks on both sides require the warning to stand on a line of its own and to
        // name the photograph.
        for (const QString& w : warnings)
            QVERIFY2(text.contains(QStringLiteral("\nWarning: ") + photo + QLatin1Char(' ') + w + QLatin1Char('\n')), qPrintable(text));
        for (const QString& w : absent)
            QVERIFY2(!text.contains(w), qPrintable(text));
        QVERIFY(QFile::exists(path(QStringLiteral("small%1.bpt.xml").arg(span))));
        QVERIFY(!QFile::exists(path(QStringLiteral("small.fg"))));
    }

    void failedRuns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("no path") << "nopath" << int(Facesmith::ePhotoRejected) << "\tFacesmith::getPhotos:strImagePath is empty:";
        QTest::newRow("unreadable photo") << "unreadable" << int(Facesmith::ePhotoRejected) << "cannot load image";
        QTest::newRow("ten points") << "ten" << int(Facesmith::ePhotoRejected) << "no fiducial points";
        QTest::newRow("points on a line") << "line" << int(Facesmith::eFittingFailed)
                                          << "\nFacesmith::User fiducial points not properly placed\n";
        QTest::newRow("six points") << "six" << int(Facesmith::eFittingFailed)
                                    << "Invalid number of user points (must be 11 or 9) in image\nFacesmith::fcsmFitImages returned error code: -5\n";
    }

    void failedRuns()
    {
        QFETCH(QString, kind);
        QFETCH(int, result);
        QFETCH(QString, text);
        SPhoto photo = m_frontal;
        Facesmith::SImageInfo frontal = imageInfo(photo, path(QStringLiteral("bad.png")), true);
        Facesmith::SImageInfo profile = imageInfo(m_profile, path(QStringLiteral("side.png")), true);
        if (kind == QLatin1String("nopath"))
            frontal.imagePath[0] = L'\0';
        if (kind == QLatin1String("unreadable"))
            frontal.pixels = nullptr; // bad.png was never written
        if (kind == QLatin1String("ten"))
            frontal.pointCount = 10;
        // Runs from (100, 100) to (400, 800), inside the picture of 600 by 900, so the arrangement
        // is what fails.
        if (kind == QLatin1String("line")) {
            for (int i = 0; i < 11; ++i)
                frontal.points[i] = {100 + 30 * i, 100 + 70 * i};
        }
        if (kind == QLatin1String("six")) {
            // Eyes, nares and mouth only, spread tall enough for the face box.
            frontal = imageInfo(photo, path(QStringLiteral("bad.png")), true, {0, 1, 2, 3, 4, 5});
            // Stretches the rows threefold from row 100: 300 becomes 700.
            for (int i = 0; i < 6; ++i)
                frontal.points[i].y = 100 + (frontal.points[i].y - 100) * 3;
        }
        // The rows share this name, so a file from an earlier one must not decide the last check.
        QFile::remove(path(QStringLiteral("bad.fg")));
        QCOMPARE(int(m_smith.createFaceGenFile(frontal, profile, wide(path(QStringLiteral("bad.fg"))).c_str(), 2, 50, 10000)), result);
        const QString out = takeText();
        QVERIFY2(out.contains(text), qPrintable(out));
        QVERIFY(!QFile::exists(path(QStringLiteral("bad.fg"))));
    }

    void cancelling()
    {
        const QString obj = path(QStringLiteral("cancel.obj"));

        // Before a creation: forgotten.
        takeText();
        m_smith.cancelJob();
        QCOMPARE(create(path(QStringLiteral("after.fg"))), Facesmith::eSuccess);
        QVERIFY(takeText().startsWith(QLatin1String("Facesmith::cancelJob\n")));

        // During the fit: the kit stops.
        g_capture.onText = [this](const std::string& part) {
            // This message comes after the photographs are read and before the fit, so the request
            // is already pending when the fit first asks its callback.
            if (part.find("getPhotos elapsed") != std::string::npos)
                m_smith.cancelJob();
        };
        // A cancelled fit is reported as eFittingFailed, not eCancelled; the text about the
        // operator sets it apart from other failures.
        QCOMPARE(create(path(QStringLiteral("cancelled.fg"))), Facesmith::eFittingFailed);
        // Left in place, the hook would cancel each later creation too.
        g_capture.onText = nullptr;
        QVERIFY(takeText().contains(QLatin1String("\nFacesmith::Terminated by operator\n")));
        QVERIFY(!QFile::exists(path(QStringLiteral("cancelled.fg"))));

        // Before an export: forgotten too.
        const QString fitted = path(QStringLiteral("after.fg"));
        m_smith.cancelJob();
        QCOMPARE(m_smith.exportToObjFile(wide(fitted).c_str(), wide(obj).c_str()), Facesmith::eSuccess);
        QVERIFY(QFile::exists(obj));

        // During a fit, through another object: the flag is shared.
        Facesmith other;
        other.setDataDirPath(wide(dataDir()).c_str());
        g_capture.onText = [&other](const std::string& part) {
            if (part.find("getPhotos elapsed") != std::string::npos)
                other.cancelJob();
        };
        QCOMPARE(create(path(QStringLiteral("shared.fg"))), Facesmith::eFittingFailed);
        // The hook refers to the local other, so it must be gone before this function returns.
        g_capture.onText = nullptr;
        QVERIFY(!QFile::exists(path(QStringLiteral("shared.fg"))));
        // Nothing lingers from the cancelled fit: this call reports its missing model, and the
        // creation after it succeeds.
        QCOMPARE(other.exportToObjFile(wide(path(QStringLiteral("nothing.fg"))).c_str(), wide(obj).c_str()), Facesmith::eModelMissing);
        QCOMPARE(create(path(QStringLiteral("after.fg"))), Facesmith::eSuccess);
        takeText();
    }

    void speedupOutOfRange()
    {
        Facesmith::SImageInfo frontal = imageInfo(m_frontal, path(QStringLiteral("front.png")), true);
        Facesmith::SImageInfo profile = imageInfo(m_profile, path(QStringLiteral("side.png")), true);
        // Level 5 is refused with a message, but the level in force stays and the creation goes
        // on.
        QCOMPARE(m_smith.createFaceGenFile(frontal, profile, wide(path(QStringLiteral("speed.fg"))).c_str(), 5, 50, 10000),
                 Facesmith::eSuccess);
        QVERIFY(takeText().contains(QLatin1String("\nfcsmSetSpeedup value must be between 0 and 2\n")));
    }

    void scaleDown_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<int>("textureHeight");
        // 2000 halves to 1000, which is above the minimum of 600; 1000 would halve to 500 and so
        // stays. Both end with the same texture height: 1600 / 2 and 1000 * 0.8.
        QTest::newRow("2000 wide halves") << 2000 << true << 800;
        QTest::newRow("1000 wide stays") << 1000 << false << 800;
    }

    void scaleDown()
    {
        QFETCH(int, width);
        QFETCH(bool, scaled);
        QFETCH(int, textureHeight);
        const double s = width / 300.0;
        m_frontal = makePhoto(true, width, int(width * 0.8), s);
        m_profile = makePhoto(false, width, int(width * 0.8), s);
        const QString model = path(QStringLiteral("scaled.fg"));
        QCOMPARE(create(model, true, QString(), 50, 600), Facesmith::eSuccess);
        const QString text = takeText();
        QCOMPARE(text.contains(QStringLiteral("\tFacesmith::getPhotos: scale down photo image to created 3d : %1 to %2 :0.5\n")
                                   .arg(width).arg(width / 2)),
                 scaled);
        QVERIFY(text.contains(QStringLiteral("\tFacesmith::getPhotos: width:%1, scaledown:50%, scaleDownMin:600\n").arg(width)));
        QCOMPARE(m_smith.exportToObjFile(wide(model).c_str(), wide(path(QStringLiteral("scaled.obj"))).c_str()), Facesmith::eSuccess);
        QCOMPARE(QImage(path(QStringLiteral("scaled1.png"))).height(), textureHeight);
        // The stored points stay in the photograph's own pixels.
        QCOMPARE(readStoredPoints(path(QStringLiteral("front.bpt.xml")), kFrontalTable), m_frontal.points);
        m_frontal = makePhoto(true, 600, 900, 4.0);
        m_profile = makePhoto(false, 600, 900, 4.0);
        takeText();
    }

    void shapeControls()
    {
        const QString model = path(QStringLiteral("photo3d.fg"));
        const QString shaped = path(QStringLiteral("shaped.fg"));
        float value = 0;
        QCOMPARE(m_smith.getShapeValue(wide(model).c_str(), Facesmith::EShapeSymm(0), value), Facesmith::eSuccess);
        const float fitted = value;
        // An empty output path changes the model in memory and writes no file.
        QCOMPARE(m_smith.setShapeValue(wide(model).c_str(), L"", Facesmith::EShapeSymm(0), fitted + 1.5f), Facesmith::eSuccess);
        QCOMPARE(m_smith.getShapeValue(wide(model).c_str(), Facesmith::EShapeSymm(0), value), Facesmith::eSuccess);
        // QCOMPARE allows floats a small relative difference, so rounding inside the control does
        // not matter.
        QCOMPARE(value, fitted + 1.5f);
        // The same path in other letters is the model in memory, unsaved change included.
        QCOMPARE(m_smith.getShapeValue(wide(model.toUpper()).c_str(), Facesmith::EShapeSymm(0), value), Facesmith::eSuccess);
        // The upper-case path names no file on a case-sensitive file system, so this value can
        // have come from memory alone.
        QCOMPARE(value, fitted + 1.5f);
        // Values are absolute: the control goes from fitted + 1.5 to fitted + 2, not to fitted +
        // 3.5.
        QCOMPARE(m_smith.setShapeValue(wide(model).c_str(), wide(shaped).c_str(), Facesmith::EShapeSymm(0), fitted + 2.0f),
                 Facesmith::eSuccess);
        QVERIFY(QFile::exists(shaped));
        QVERIFY(fileBytes(shaped) != fileBytes(model));
        // Another path replaces the model in memory; the saved file holds the change.
        QCOMPARE(m_smith.getShapeValue(wide(shaped).c_str(), Facesmith::EShapeSymm(0), value), Facesmith::eSuccess);
        QCOMPARE(value, fitted + 2.0f);
        // Returning to the first path reads its file again, and the unsaved changes are gone with
        // the model that was replaced.
        QCOMPARE(m_smith.getShapeValue(wide(model).c_str(), Facesmith::EShapeSymm(0), value), Facesmith::eSuccess);
        QCOMPARE(value, fitted);

        QCOMPARE(m_smith.getShapeValue(wide(path(QStringLiteral("missing.fg"))).c_str(), Facesmith::EShapeSymm(0), value),
                 Facesmith::eModelMissing);
        // The enumeration has int as its fixed type, so 99 is a valid value of it; the range check
        // belongs to the library, which answers eInitFailed.
        QCOMPARE(m_smith.getShapeValue(wide(model).c_str(), Facesmith::EShapeSymm(99), value), Facesmith::eInitFailed);
        QCOMPARE(m_smith.setShapeValue(wide(model).c_str(), wide(path(QStringLiteral("no/such/dir.fg"))).c_str(),
                                       Facesmith::EShapeSymm(0), 1.0f),
                 Facesmith::eOutputMissing);
        takeText();
    }

    void vertexMoves_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("expectedVertex"); // -1: the largest weight's corner of the data's point
        QTest::newRow("nose tip") << "NOSE_TIP" << -1;
        QTest::newRow("weights 0.2 0.5 0.3") << "TEST_MIDDLE" << 1;
        // On a tie the first corner is taken.
        QTest::newRow("equal weights") << "TEST_EQUAL" << 0;
        // The first surface's point weighs 0.7 at corner 2. Picking the second surface's point of
        // that name, with 0.9 at corner 0, would lead to corner 0 of another triangle.
        QTest::newRow("first surface wins") << "TEST_TWICE" << 2;
    }

    void vertexMoves()
    {
        QFETCH(QString, label);
        QFETCH(int, expectedVertex);

        // The data folder with test points added to the head mesh: corner i of
        // triangle 100 is vertex corner[i].
        QTemporaryDir data;
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("photofit"))) && QDir().mkpath(data.filePath(QStringLiteral("main"))));
        for (const char* file : {"photofit/si.ssm", "photofit/si.egm", "photofit/si.fit", "main/si.ctl"})
            QVERIFY(QFile::copy(dataDir() + QLatin1Char('/') + QLatin1String(file), data.filePath(QLatin1String(file))));
        CMesh mesh = kitModel().mesh;
        SSurface& skin = mesh.surfaces.front();
        const auto corners = skin.triangles[100];
        skin.points.push_back({100, {0.2f, 0.5f, 0.3f}, "TEST_MIDDLE"});
        skin.points.push_back({100, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, "TEST_EQUAL"});
        skin.points.push_back({100, {0.1f, 0.2f, 0.7f}, "TEST_TWICE"});
        SSurface second;
        second.name = "extra";
        // Reuses a skin triangle so that its indices fit the same vertices; the point below counts
        // triangles within its own surface, hence 0.
        second.triangles.push_back(skin.triangles[500]);
        second.points.push_back({0, {0.9f, 0.05f, 0.05f}, "TEST_TWICE"});
        // May move the surfaces in memory, so skin is not used after this.
        mesh.surfaces.push_back(second);
        mesh.save(data.filePath(QStringLiteral("photofit/si.tri")).toStdString());

        int vertex = -1;
        if (expectedVertex >= 0) {
            vertex = corners[size_t(expectedVertex)];
        } else {
            const SSurface* surface = nullptr;
            const SSurfacePoint* p = mesh.findPoint(label.toStdString(), &surface);
            const auto w = p->weights;
            // Picks the corner with the largest weight; the strict comparisons give a tie to the
            // lower index. For 0.2, 0.5, 0.3 the result is 1.
            const int corner = w[1] > w[0] ? (w[2] > w[1] ? 2 : 1) : (w[2] > w[0] ? 2 : 0);
            vertex = surface->triangles[size_t(p->triangle)][size_t(corner)];
        }

        Facesmith smith;
        smith.setDataDirPath(wide(data.path()).c_str());
        const QString model = path(QStringLiteral("photo3d.fg"));
        const QString moved = path(QStringLiteral("moved.fg"));
        QCOMPARE(smith.setVertexValue(wide(model).c_str(), wide(moved).c_str(), wide(label).c_str(), 1.0f, -2.0f, 4.0f),
                 Facesmith::eSuccess);
        QVERIFY(takeText().split(QLatin1Char('\n')).contains(QStringLiteral("label:") + label));
        const Positions before = modelVertices(model);
        const Positions after = modelVertices(moved);
        const Vec3 move(1, -2, 4);
        QVERIFY((after[size_t(vertex)] - before[size_t(vertex)] - move).norm() < 1e-4f);
        int movedOthers = 0;
        for (size_t v = 0; v < before.size(); ++v) {
            const float shift = (after[v] - before[v]).norm();
            // No vertex may go farther than the move itself, about 4.58 units long.
            QVERIFY(shift <= move.norm() + 1e-4f);
            if (int(v) != vertex && shift > 1e-6f)
                ++movedOthers;
        }
        // The surroundings have to follow, but fewer than half of the vertices, which keeps the
        // change local.
        QVERIFY(movedOthers > 0 && movedOthers < int(before.size()) / 2);

        QCOMPARE(smith.setVertexValue(wide(model).c_str(), L"", L"NO_SUCH_LABEL", 1, 1, 1), Facesmith::eOutputMissing);
        // Moves accumulate on the model in memory until saved.
        QCOMPARE(smith.setVertexValue(wide(moved).c_str(), L"", wide(label).c_str(), 1.0f, -2.0f, 4.0f), Facesmith::eSuccess);
        const QString twice = path(QStringLiteral("twice.fg"));
        // A move by zero serves to save what has built up in memory.
        QCOMPARE(smith.setVertexValue(wide(moved).c_str(), wide(twice).c_str(), wide(label).c_str(), 0, 0, 0), Facesmith::eSuccess);
        // moved.fg already held one move and a second was added in memory, so the sum is (2, -4,
        // 8); the tolerance is wider because rounding adds up over the two.
        QVERIFY((modelVertices(twice)[size_t(vertex)] - before[size_t(vertex)] - 2 * move).norm() < 1e-3f);
        takeText();
    }
};

KALVORA_TEST_MAIN_IMPL(TestFacesmith, QGuiApplication)
#include "test_facesmith.moc"
