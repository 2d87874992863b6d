// The off-screen export of a 3D morph into numbered frame files: names,
// sizes (checked by ffprobe), progress and the end report, stop during the
// warm-up, two exports side by side, the face in the frames, and failures
// that end the export with progress -1.
#include "../../quickparts/tests/meshfixtures.h"
#include "controller/cviewcontroller3d.h"
#include "layout/clayout.h"
#include "offscreen/cviewoffscreenrenderer.h"
#include "view/cview3d.h"
#include "ctestenvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using viewdeck::CLayout;
using viewdeck::CView3D;

namespace {

const QColor kTexture(30, 180, 60);
// The pixel positions sampled in the tests below belong to this size and have to move with it.
const QSize kFrame(160, 120);

// JPEG compression shifts colours a little, so a channel may be off by up to 30. The checks for
// "not the face" need a background that differs by more than that in at least one channel.
bool isTexture(const QColor& c)
{
    return qAbs(c.red() - kTexture.red()) <= 30 && qAbs(c.green() - kTexture.green()) <= 30 && qAbs(c.blue() - kTexture.blue()) <= 30;
}

// The size comes back as "width,height", such as "160,120". If ffprobe is not installed or gives
// no answer within 30 seconds, the text is empty and the comparison in the test fails.
QString probeSize(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                                              "-of", "csv=p=0", file});
    ffprobe.waitForFinished(30000);
    return QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed();
}

// A layout of one 3D tile, with the export reports of its view in order.
struct Export3D {
    // The lambdas in the constructor keep a pointer to this object, so it has to stay where it was
    // built for as long as the layout can send signals.
    CLayout layout;
    CView3D* view = nullptr;
    QList<int> progress;
    int finished = 0;
    Export3D(const QString& mesh, const QString& texture, const QString& target)
    {
        // The order is fixed: the tiles come first, the views are made from them, and only then is
        // there a first view to give the mesh to. That view has to be a 3D one, since the cast
        // gives null for another kind.
        layout.createLayoutModel({viewdeck::STileInfo{QStringLiteral("Photo_3D"), QRectF(0, 0, 1, 1)}});
        layout.createViewsByLayout();
        view = qobject_cast<CView3D*>(layout.views().first());
        view->setMesh(mesh, texture, target);
        // The reports are taken from the layout and not from one export, so two exports on the
        // same view end up mixed in one list.
        QObject::connect(&layout, &CLayout::signalMorph3DExportProgressUpdate, [this](CView3D*, int p) { progress << p; });
        QObject::connect(&layout, &CLayout::signalMorph3DExportFinished, [this](CView3D*) { ++finished; });
    }
};

// Sorting by name gives frame order as long as the numbers have the same number of digits.
QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

} // namespace

// The meshes and the texture are written once into a temporary folder and shared by the tests.
// Output goes to a separate subfolder per test, because the tests compare the complete list of
// files in it. QTemporaryDir removes everything when the class is destroyed.
class TestMorphExport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_base, m_target, m_texture;

    QString folder(const QString& name)
    {
        QDir(m_dir.path()).mkpath(name);
        return m_dir.filePath(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.filePath(QStringLiteral("face.obj"));
        m_target = m_dir.filePath(QStringLiteral("target.obj"));
        m_texture = m_dir.filePath(QStringLiteral("skin.png"));
        // The target lies one face width to the right.
        QVERIFY(meshfixture::writeSquareObj(m_base, meshfixture::square(-50, -50, 50, 50)));
        // The target meets the base at x = 50 without overlapping it, so a point well inside one
        // face is background when the other is shown.
        QVERIFY(meshfixture::writeSquareObj(m_target, meshfixture::square(50, -50, 150, 50)));
        QVERIFY(meshfixture::writeTexture(m_texture, kTexture));
    }

    void frameNames_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("name");
        // Numbers are filled up to three digits and longer ones are kept whole: 1 becomes 001,
        // while 12345 is not cut.
        QTest::newRow("first") << 1 << "capture001.jpg";
        QTest::newRow("three digits") << 97 << "capture097.jpg";
        QTest::newRow("four digits") << 1000 << "capture1000.jpg";
        QTest::newRow("five digits") << 12345 << "capture12345.jpg";
    }

    void frameNames()
    {
        QFETCH(int, frame);
        QFETCH(QString, name);
        QCOMPARE(CViewOffScreenRenderer::frameFileName(QStringLiteral("capture"), frame, QStringLiteral("jpg")), name);
    }

    // One second at 4 frames per second, twice at once on one view.
    void twoExportsWriteFiveFramesEach()
    {
        Export3D e(m_base, m_texture, m_target);
        const QString a = folder(QStringLiteral("a")), b = folder(QStringLiteral("b"));
        // 1000 ms at 4 frames per second make 4 steps and so 5 frames, since both the start and
        // the end of the morph are written.
        e.view->startMorphExport(a, QStringLiteral("capture"), QStringLiteral("jpg"), kFrame, 1000, 4);
        e.view->startMorphExport(b, QStringLiteral("capture"), QStringLiteral("jpg"), kFrame, 1000, 4);
        QTRY_COMPARE_WITH_TIMEOUT(e.finished, 2, 60000);
        // Waits a little longer after the second finish, so that a surplus finished signal would
        // be caught by the next check.
        QTest::qWait(300);
        QCOMPARE(e.finished, 2);
        const QStringList expected = {"capture001.jpg", "capture002.jpg", "capture003.jpg", "capture004.jpg", "capture005.jpg"};
        QCOMPARE(files(a), expected);
        QCOMPARE(files(b), expected);
        for (const QString& name : expected)
            QCOMPARE(probeSize(QDir(a).filePath(name)), QStringLiteral("160,120"));
        // Each export: 25, 50, 75, 100, 100; interleaved, so compare sorted.
        QList<int> sorted = e.progress;
        std::sort(sorted.begin(), sorted.end());
        // A step is worth 100 / 4 = 25 percent. The fourth frame already reaches 100, and the
        // fifth is held there instead of going to 125.
        QCOMPARE(sorted, (QList<int>{25, 25, 50, 50, 75, 75, 100, 100, 100, 100}));
        // Sorting hides the order of arrival, so the unsorted list is checked to end with 100
        // twice.
        QCOMPARE(e.progress.mid(e.progress.size() - 2), (QList<int>{100, 100}));

        // The face moves from the left of the centre to the right of it.
        const QImage first(QDir(a).filePath(expected.first()));
        const QImage last(QDir(a).filePath(expected.last()));
        // The frame is 160 wide with its centre at x = 80. Column 60 lies in the base face and
        // column 140 in the target; each is checked in both images, so a face stretched over both
        // would fail.
        const QPoint left(60, 50), right(140, 50);
        QVERIFY(isTexture(first.pixelColor(left)));
        QVERIFY(!isTexture(first.pixelColor(right)));
        QVERIFY(isTexture(last.pixelColor(right)));
        QVERIFY(!isTexture(last.pixelColor(left)));
    }

    void withoutTargetEveryFrameShowsTheSameFace()
    {
        Export3D e(m_base, m_texture, QString());
        const QString out = folder(QStringLiteral("same"));
        // 2 frames per second for one second give 3 frames and the progress 50, 100, 100. PNG
        // loses nothing, which makes the exact image comparison below possible.
        e.view->startMorphExport(out, QStringLiteral("f"), QStringLiteral("png"), kFrame, 1000, 2);
        QTRY_COMPARE_WITH_TIMEOUT(e.finished, 1, 60000);
        QCOMPARE(e.progress, (QList<int>{50, 100, 100}));
        const QStringList names = files(out);
        QCOMPARE(names.size(), 3);
        const QImage first(QDir(out).filePath(names.first()));
        // Without this check, frames that are all equally empty would pass the comparison too.
        QVERIFY(isTexture(first.pixelColor(80, 50)));
        for (const QString& name : names)
            QCOMPARE(QImage(QDir(out).filePath(name)), first);
    }

    void underOneSecondWritesOneFile()
    {
        Export3D e(m_base, m_texture, m_target);
        const QString out = folder(QStringLiteral("short"));
        // 500 ms do not hold a full second, so the rate of 24 adds no frames. The start frame
        // alone is written, and it takes the progress to 100 at once.
        e.view->startMorphExport(out, QStringLiteral("capture"), QStringLiteral("jpg"), kFrame, 500, 24);
        QTRY_COMPARE_WITH_TIMEOUT(e.finished, 1, 60000);
        QCOMPARE(files(out), QStringList({"capture001.jpg"}));
        QCOMPARE(e.progress, (QList<int>{100}));
    }

    void stopDuringTheWarmUpWritesNothing()
    {
        Export3D e(m_base, m_texture, m_target);
        const QString out = folder(QStringLiteral("stopped"));
        e.view->startMorphExport(out, QStringLiteral("capture"), QStringLiteral("jpg"), kFrame, 1000, 4);
        // The stop has to fall into the warm-up, before the first frame is saved; a longer wait
        // here would test something else.
        QTest::qWait(300);
        e.view->stopMorphExport();
        // Gives an export that is still running the time to write a file or send a report.
        QTest::qWait(2500);
        QVERIFY(files(out).isEmpty());
        // A stopped export does not count as finished, so code that waits for the finished signal
        // gets none after a stop.
        QCOMPARE(e.finished, 0);
        QVERIFY(e.progress.isEmpty());
        QCOMPARE(e.view->morphExport()->renderer()->state(), 0);
    }

    void anUnwritableFolderEndsTheExport()
    {
        Export3D e(m_base, m_texture, m_target);
        // A plain file where the folder should be: no frame can be saved there.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // This has to be set up before the export starts. It also works as a check, because Qt
        // Test fails the test when the expected warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Morph export: Cannot write the frame ")));
        e.view->startMorphExport(blocked, QStringLiteral("capture"), QStringLiteral("jpg"), kFrame, 1000, 4);
        QTRY_COMPARE_WITH_TIMEOUT(e.finished, 1, 60000);
        // The failure is reported as the single value -1, and the finished signal comes as well.
        // Finished alone therefore does not mean success; the last progress has to be looked at.
        QCOMPARE(e.progress, (QList<int>{-1}));
        QCOMPARE(e.view->morphExport()->renderer()->state(), 0);
    }

    void aSceneThatDoesNotLoadIsReported()
    {
        // The renderer is used directly, without a view or an export around it, so its own signals
        // can be watched.
        CViewOffScreenRenderer renderer(nullptr);
        QSignalSpy failed(&renderer, &CViewOffScreenRenderer::signalFailed);
        QSignalSpy created(&renderer, &CViewOffScreenRenderer::signalItemCreated);
        viewdeck::CViewController3D controller;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Morph export: The view scene did not load")));
        renderer.loadQml(QStringLiteral("qrc:/nonexistent.qml"), &controller);
        // Reported after the call returns.
        QCOMPARE(failed.count(), 0);
        // QTRY_COMPARE runs the event loop while it waits, which lets the delayed signal arrive.
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(created.count(), 0);
        QCOMPARE(renderer.state(), 0);
    }
};

KALVORA_TEST_MAIN(TestMorphExport)
#include "test_morphexport.moc"
