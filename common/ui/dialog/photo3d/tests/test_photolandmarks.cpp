// The landmarks of 3D photo creation: the shipped list file, the cephalogram
// soft tissue under the profile names, the detection image and scale, the
// detector's result file, and runs of a recording stand-in detector.

#include "appfolders.h"
#include "ctestenvironment.h"
#include "photolandmarks.h"
#include "tag/ctagitem.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

// Coordinates stay floats here, so that a test can pass fractions and see how the conversion cuts
// them to whole pixels.
CTagLandmark traced(const QString& name, float x, float y)
{
    CTagLandmark landmark;
    landmark.setName(name);
    landmark.setX(x);
    landmark.setY(y);
    return landmark;
}

// Creates or overwrites a file, optionally as a runnable script. QVERIFY returns only from the
// function it stands in, so a failed open is recorded as a failure but the calling test carries
// on; it also requires this helper to return void. The folder must exist already.
void writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // Closing flushes the content and releases the file, which must happen before a script is
    // started from it.
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The names in the order of the shipped list file, 11 frontal here and 9 profile below. They are
// compared as whole lists, so a reordered file fails as surely as a renamed landmark.
const QStringList kFrontal {"the centre of the right eye", "the centre of the left eye", "the outside of the right nare",
                            "the outside of the left nare", "the right corner of the mouth", "the left corner of the mouth",
                            "the bottom edge of the chin center", "the right jawbone corner outer edge",
                            "the left jawbone corner outer edge", "the right cheekbone outer edge",
                            "the left cheekbone outer edge"};
// The order also matters to cephalogramConversion, which takes index 0 as the sellion and index 1
// as the eye corner.
const QStringList kProfile {"the sellion", "the outer corner of the eye", "the bridge of the nose", "the tip of the nose",
                            "the base of the nose", "the outer edge of the upper lip", "the outer edge of the lower lip",
                            "the forward tip of the chin", "the lower edge of the jaw"};

// Keeps the order of the landmarks, so the result can be compared directly with the lists above.
QStringList names(const QVector<SPhotoLandmark>& landmarks)
{
    QStringList out;
    for (const SPhotoLandmark& l : landmarks)
        out << l.name;
    return out;
}

} // namespace

// The slots share one thing on disk, the detector's result file in the application data folder.
// resultFile and detectorRuns both write it, so each has to bring it into a known state before
// reading it.
class TestPhotoLandmarks : public QObject
{
    Q_OBJECT

private slots:
    void shippedListFile()
    {
        QDomDocument doc;
        QVERIFY(readPhotoLandmarkListFile(&doc));
        const QVector<QDomElement> groups = photoLandmarkGroups(doc);
        QCOMPARE(groups.size(), 2);
        QVector<SPhotoLandmark> pa;
        QVector<SPhotoLandmark> lateral;
        for (const QDomElement& group : groups) {
            // The modality is written here in lower case and below in upper case, while other
            // tests use Photo_PA and Photo_Lateral: groups are matched without regard to case.
            if (isGroupOfModality(group, QStringLiteral("photo_pa")))
                pa = defaultPhotoLandmarks(group);
            if (isGroupOfModality(group, QStringLiteral("PHOTO_LATERAL")))
                lateral = defaultPhotoLandmarks(group);
        }
        QCOMPARE(names(pa), kFrontal);
        QCOMPARE(names(lateral), kProfile);
        for (const QVector<SPhotoLandmark>& list : {pa, lateral}) {
            for (const SPhotoLandmark& l : list) {
                // A default is a value strictly between 0 and 1 with positioned unset, whereas a
                // placed landmark holds pixels, such as x = 300 further down. The flag is what
                // tells the two apart.
                QVERIFY(!l.positioned);
                QVERIFY(l.x > 0.0f && l.x < 1.0f && l.y > 0.0f && l.y < 1.0f);
            }
        }
        for (const QString& name : kProfile)
            QVERIFY(isProfileLandmarkName(name));
        // Unlike modalities and cephalogram names, profile names must match in case as well.
        QVERIFY(!isProfileLandmarkName(QStringLiteral("The sellion")));
        QVERIFY(!isProfileLandmarkName(kFrontal.first()));
    }

    void cephalogramConversion()
    {
        // Case-insensitive names, truncation toward zero, the eye corner derived.
        const QMap<QString, QPoint> all = convertCephalogramLandmarks(
            {traced("SOFT TISSUE NASION", 300.9f, 41.2f), traced("Dorsum of nose", 320.0f, 80.0f),
             traced("Pronasale", -2.5f, 7.9f), traced("Soft tissue gnathion", 100.0f, 900.0f),
             traced("Point 4", 121.0f, 880.0f), traced("Sella", 1.0f, 1.0f), traced("Upper lip", 5.0f, 5.0f),
             traced("upper LIP", 6.0f, 6.0f)});
        QCOMPARE(all.value("the sellion"), QPoint(300, 41));
        // Truncation drops the fraction, so -2.5 becomes -2 and not -3, and 7.9 becomes 7.
        QCOMPARE(all.value("the tip of the nose"), QPoint(-2, 7));
        // No traced point carries this name. The expected numbers are whole-number midpoints: x
        // from Soft tissue gnathion and Point 4, (100 + 121) / 2 = 110, and y from Soft tissue
        // nasion and Dorsum of nose, (41 + 80) / 2 = 60.
        QCOMPARE(all.value("the outer corner of the eye"), QPoint(110, 60));
        QCOMPARE(all.value("the outer edge of the upper lip"), QPoint(6, 6)); // the later entry wins
        // Eight points go in. Sella has no profile counterpart and the two upper lips share one
        // entry, which leaves six, and the derived eye corner makes seven.
        QCOMPARE(all.size(), 7);

        // Without the chin point there is no eye corner.
        const QMap<QString, QPoint> some = convertCephalogramLandmarks(
            {traced("Soft tissue nasion", 300, 41), traced("Dorsum of nose", 320, 80), traced("Soft tissue gnathion", 100, 900)});
        QVERIFY(!some.contains("the outer corner of the eye"));

        QDomDocument doc;
        QVERIFY(readPhotoLandmarkListFile(&doc));
        QVector<SPhotoLandmark> defaults;
        for (const QDomElement& group : photoLandmarkGroups(doc)) {
            if (isGroupOfModality(group, QStringLiteral("Photo_Lateral")))
                defaults = defaultPhotoLandmarks(group);
        }
        // Placing works by name on a copy of the defaults: a landmark with a converted point takes
        // its pixels and becomes positioned, and one without is passed through unchanged.
        const QVector<SPhotoLandmark> placed = placeProfileLandmarks(defaults, some);
        QVERIFY(placed.at(0).positioned);
        QCOMPARE(placed.at(0).x, 300.0f);
        QVERIFY(!placed.at(1).positioned); // the eye corner keeps its default
        QCOMPARE(placed.at(1).x, defaults.at(1).x);
    }

    // Qt Test runs detectionImage once for each row here, pairing the two by the _data suffix. The
    // scale is photo width over saved width, 3000 / 128 = 23.4375; a photo no wider than the
    // maximum keeps its size and has scale 1.
    void detectionImage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("savedWidth");
        QTest::addColumn<double>("scale");
        QTest::newRow("3000 wide") << 3000 << 128 << 23.4375;
        QTest::newRow("exactly the maximum") << 128 << 128 << 1.0;
        QTest::newRow("narrower") << 100 << 100 << 1.0;
    }
    void detectionImage()
    {
        QFETCH(int, width);
        QFETCH(int, savedWidth);
        QFETCH(double, scale);
        QTemporaryDir folder;
        QImage image(width, width * 4 / 3, QImage::Format_RGB32);
        image.fill(Qt::gray);
        double factor = 0.0;
        // factor is an output: the same value must later be given to placeDetectedLandmarks,
        // because the detector measures in pixels of the reduced picture.
        const QString path = saveDetectionImage(image, 128, folder.path(), &factor);
        QVERIFY(!path.isEmpty());
        QCOMPARE(factor, scale);
        QImageReader reader(path);
        // Asks the reader for the format, so that the file is shown to be a JPEG by more than its
        // suffix.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size().width(), savedWidth);
        QVERIFY(QFileInfo(path).fileName().contains(QRegularExpression("^\\d{8}_\\d{6}\\.jpg$")));

        // A point found on the detection image lands in the photo's own pixels.
        QVector<SPhotoLandmark> defaults(2);
        defaults[0].name = kFrontal.at(0);
        defaults[1].name = kFrontal.at(1);
        // The second default has no detected point and stays unpositioned, and the detected name
        // elsewhere matches no default and is dropped. The result has the length and order of the
        // defaults.
        const QVector<SPhotoLandmark> placed =
            placeDetectedLandmarks(defaults, {{kFrontal.at(0), QPoint(10, 20)}, {"elsewhere", QPoint(1, 1)}}, factor);
        // In the 3000 wide row the point (10, 20) becomes (234.375, 468.75). The fraction is kept,
        // not rounded to a pixel.
        QCOMPARE(placed.at(0).x, float(10 * scale));
        QCOMPARE(placed.at(0).y, float(20 * scale));
        QVERIFY(!placed.at(1).positioned);
    }

    void unwritableDetectionImage()
    {
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::gray);
        double factor = 0.0;
        // Folders cannot be created under /proc, even by root, so saving has to fail whatever
        // account runs the test. Failure is reported as an empty path.
        QVERIFY(saveDetectionImage(image, 128, QStringLiteral("/proc/no-such-folder"), &factor).isEmpty());
    }

    void resultFile()
    {
        QVERIFY(QDir().mkpath(getAppDataLocation()));
        // A file left by an earlier run would otherwise be read by the next check, which needs it
        // to be absent. A missing file and unreadable JSON both give an empty map, not an error.
        QFile::remove(photo3d::detectorResultPath());
        QVERIFY(readDetectedLandmarks().isEmpty());
        writeFile(photo3d::detectorResultPath(), "not json");
        QVERIFY(readDetectedLandmarks().isEmpty());
        writeFile(photo3d::detectorResultPath(),
                  R"({"the centre of the right eye": {"X": 105, "Y": 182}, "odd": {"X": "a"}})");
        const QMap<QString, QPoint> read = readDetectedLandmarks();
        QCOMPARE(read.value("the centre of the right eye"), QPoint(105, 182));
        QCOMPARE(read.value("odd"), QPoint(0, 0));
    }

    // A recording detector: its arguments, a result only from a run that
    // exited with 0, the old result removed first, a hanging run killed.
    void detectorRuns()
    {
        QVERIFY(QDir().mkpath(getAppDataLocation()));
        QTemporaryDir folder;
        const QString args = folder.filePath("args.txt");
        const QString result = photo3d::detectorResultPath();
        const QString good = folder.filePath("good");
        // The script writes each argument on a line of its own, then a result with one landmark.
        // The two-argument form of arg fills both paths in a single pass, so a percent sign inside
        // the first path is not replaced again; the %s is left for the shell's printf.
        writeFile(good,
                  QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n"
                                 "printf '{\"the centre of the right eye\": {\"X\": 10, \"Y\": 20}}' > '%2'\n")
                      .arg(args, result).toUtf8(),
                  true);
        QVERIFY(runLandmarkDetector(good, QStringLiteral("/photos/my face.jpg"), QPointF(0, 0), 10000));
        QFile recorded(args);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // The space in the file name does not split it, so the path arrives as one argument,
        // followed by the two coordinates of the point as separate arguments.
        QCOMPARE(QString::fromUtf8(recorded.readAll()), QStringLiteral("/photos/my face.jpg\n0\n0\n"));
        QCOMPARE(readDetectedLandmarks().value(kFrontal.at(0)), QPoint(10, 20));

        // No face: exit 255; the earlier result is gone and nothing is read.
        const QString noFace = folder.filePath("noface");
        // The result of the good run is still on disk at this point, so its absence afterwards
        // shows that a run clears the old file.
        writeFile(noFace, "#!/bin/sh\nexit 255\n", true);
        QVERIFY(!runLandmarkDetector(noFace, QStringLiteral("/photos/a.jpg"), QPointF(), 10000));
        QVERIFY(!QFile::exists(result));
        QVERIFY(readDetectedLandmarks().isEmpty());

        // A failing run that still wrote a file leaves nothing to read.
        const QString writesAndFails = folder.filePath("writesandfails");
        // Here the file appears during the run, after any clearing at the start, so it must be
        // removed again once the exit code turns out not to be 0.
        writeFile(writesAndFails, QStringLiteral("#!/bin/sh\necho '{}' > '%1'\nexit 3\n").arg(result).toUtf8(), true);
        QVERIFY(!runLandmarkDetector(writesAndFails, QStringLiteral("/photos/a.jpg"), QPointF(), 10000));
        QVERIFY(!QFile::exists(result));

        // Hanging: killed at the end of the wait.
        const QString hangs = folder.filePath("hangs");
        // exec replaces the shell with sleep, so killing the started process ends the sleep itself
        // and leaves no child running on.
        writeFile(hangs, "#!/bin/sh\nexec sleep 30\n", true);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!runLandmarkDetector(hangs, QStringLiteral("/photos/a.jpg"), QPointF(), 300));
        // The wait is 300 ms. The bound is generous for a slow machine yet below the 30 seconds of
        // the sleep, so passing means the run was cut short.
        QVERIFY(timer.elapsed() < 20000);

        // Missing program.
        QVERIFY(!runLandmarkDetector(folder.filePath("none"), QStringLiteral("/photos/a.jpg"), QPointF(), 1000));
    }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// here, after the class.
KALVORA_TEST_MAIN(TestPhotoLandmarks)
#include "test_photolandmarks.moc"
