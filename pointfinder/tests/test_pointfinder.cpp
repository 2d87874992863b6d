// The landmark detector: the point maths, and the program run on drawn faces
// with dlib's real detector and 68-point model.

#include "clandmarkdetector.h"
#include "ctestenvironment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the drawn face's features are, in pixels of the drawing.
struct SDrawnFace
{
    // The painter draws straight into this image; the points below are the reference that the
    // detector's answers are measured against.
    QImage image;
    QPointF rightEye; // image left: the patient's right
    QPointF leftEye;
    QPointF rightMouth;
    QPointF leftMouth;
};

// Draws from the outside in, as each ellipse covers the one before: outlined white, iris, pupil.
// It leaves the painter with no pen and a black brush, so a caller has to set both again before
// drawing on.
void drawEye(QPainter& p, const QPointF& centre)
{
    p.setPen(QPen(QColor(60, 40, 30), 3));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 44, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 35));
    p.drawEllipse(centre, 17, 17);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 7, 7);
}

// A frontal face of about 600 x 700 pixels: head with hair, brows, eyes, a
// shaded nose, lips.
SDrawnFace drawFace()
{
    SDrawnFace face;
    face.image = QImage(600, 700, QImage::Format_RGB32);
    face.image.fill(QColor(200, 205, 210));
    QPainter p(&face.image);
    p.setRenderHint(QPainter::Antialiasing);

    // Half of the 600 pixel width. The features are placed by equal distances to either side of
    // it, which keeps the face frontal.
    const qreal cx = 300;
    // Hair behind the head, then neck and head.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 35, 25));
    // Wider than the head and centred 70 pixels higher, so a rim of hair stays visible above and
    // beside the face once the head is painted over it.
    p.drawEllipse(QPointF(cx, 300), 240, 270);
    p.setBrush(QColor(215, 170, 140));
    p.drawRect(QRectF(cx - 90, 560, 180, 140));
    QRadialGradient skin(QPointF(cx, 360), 260);
    skin.setColorAt(0, QColor(236, 194, 164));
    skin.setColorAt(1, QColor(205, 155, 125));
    p.setBrush(skin);
    p.drawEllipse(QPointF(cx, 370), 205, 270);
    // Hair line over the forehead.
    p.setBrush(QColor(50, 35, 25));
    // A crescent between two arcs that share their end points. At the middle the outer arc reaches
    // y = 142.5 and the inner one 202.5, so the hair is 60 pixels deep there and ends above the
    // brows.
    QPainterPath fringe;
    fringe.moveTo(cx - 215, 300);
    fringe.cubicTo(cx - 200, 90, cx + 200, 90, cx + 215, 300);
    fringe.cubicTo(cx + 170, 170, cx - 170, 170, cx - 215, 300);
    p.drawPath(fringe);

    // The same points position the brows and eyes and are returned to the test, so the drawing and
    // the expected values cannot drift apart.
    face.rightEye = QPointF(cx - 90, 340);
    face.leftEye = QPointF(cx + 90, 340);
    // Brows.
    p.setPen(QPen(QColor(55, 38, 28), 12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& eye : {face.rightEye, face.leftEye}) {
        QPainterPath brow;
        brow.moveTo(eye + QPointF(-52, -28));
        brow.quadTo(eye + QPointF(0, -58), eye + QPointF(52, -30));
        p.drawPath(brow);
    }
    drawEye(p, face.rightEye);
    drawEye(p, face.leftEye);

    // Nose: a shaded ridge and two nostrils.
    p.setPen(Qt::NoPen);
    // Both ends have y = 0, so the colour changes with x only: light along the middle and darker
    // towards each side.
    QLinearGradient ridge(QPointF(cx - 40, 0), QPointF(cx + 40, 0));
    ridge.setColorAt(0, QColor(190, 140, 112));
    ridge.setColorAt(0.5, QColor(238, 198, 170));
    ridge.setColorAt(1, QColor(180, 130, 104));
    p.setBrush(ridge);
    QPainterPath nose;
    // Widens from 28 pixels at the top to 76 at the base; the nostrils are painted over its lower
    // edge.
    nose.moveTo(cx - 14, 350);
    nose.lineTo(cx + 14, 350);
    nose.cubicTo(cx + 30, 420, cx + 48, 440, cx + 38, 462);
    nose.lineTo(cx - 38, 462);
    nose.cubicTo(cx - 48, 440, cx - 30, 420, cx - 14, 350);
    p.drawPath(nose);
    p.setBrush(QColor(95, 55, 45));
    p.drawEllipse(QPointF(cx - 20, 458), 11, 6);
    p.drawEllipse(QPointF(cx + 20, 458), 11, 6);

    // Lips with a mouth line.
    face.rightMouth = QPointF(cx - 62, 530);
    // The lip outline starts, turns and ends exactly at the two corners, so these are the true
    // ends of the drawn mouth.
    face.leftMouth = QPointF(cx + 62, 530);
    p.setBrush(QColor(180, 80, 80));
    QPainterPath lips;
    lips.moveTo(face.rightMouth);
    lips.cubicTo(cx - 30, 505, cx + 30, 505, face.leftMouth.x(), face.leftMouth.y());
    lips.cubicTo(cx + 30, 562, cx - 30, 562, face.rightMouth.x(), face.rightMouth.y());
    p.drawPath(lips);
    p.setPen(QPen(QColor(90, 30, 30), 3));
    p.drawLine(face.rightMouth, face.leftMouth);
    // The painter refers to face.image, so painting has to finish before the struct is handed
    // back.
    p.end();
    return face;
}

// A missing name or coordinate reads as 0, so an absent point looks like one at the origin. Tests
// that need to know that all points are there check the number of members as well.
QPointF jsonPoint(const QJsonObject& root, const char* name)
{
    const QJsonObject point = root.value(QLatin1String(name)).toObject();
    return QPointF(point.value(QStringLiteral("X")).toInt(), point.value(QStringLiteral("Y")).toInt());
}

} // namespace

// Covers the detector at two levels: namedPoints() and resultJson() are called directly, while the
// remaining tests start the built program as a process and judge it by its exit code and result
// file. Those tests share one result path, so each sets up the state it needs there.
class TestPointfinder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_resultFolder;
    // Put together here by hand rather than taken from Pointfinder::resultPath(), so that a change
    // of the program's location shows up as a failure.
    QString m_resultPath;

    // Returns the program's exit code, or a negative marker: -1000 when it did not start or finish
    // within two minutes, -1001 when it crashed. Exit codes seen on Unix run from 0 to 255, so the
    // markers cannot be mistaken for one.
    int runProgram(const QStringList& arguments, const QString& program = QString())
    {
        QProcess process;
        process.setProcessEnvironment(ktest::environment().processEnvironment());
        process.start(program.isEmpty() ? qEnvironmentVariable("POINTFINDER_PROGRAM") : program, arguments);
        if (!process.waitForFinished(120000))
            return -1000;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1001;
    }

    // Puts a file where the result goes. Without it, a later check that no result exists would
    // pass even if the program never removed anything. A failed check in here leaves only this
    // helper, but still fails the running test.
    void plantOldResult()
    {
        QFile old(m_resultPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("{}");
    }

    // A picture that loads properly but shows no face, so the run gets as far as the detector and
    // ends on its empty answer instead of on a load error.
    QString gradientPhoto()
    {
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 400, 300);
        g.setColorAt(0, Qt::darkBlue);
        g.setColorAt(1, Qt::yellow);
        p.fillRect(image.rect(), g);
        p.end();
        const QString path = m_dir.filePath(QStringLiteral("gradient.png"));
        image.save(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The first folder has to match the organisation name set in the program's main(), and the
        // second the folder named in resultPath().
        m_resultFolder = ktest::environment().xdgDataHome() + QStringLiteral("/Velmora/Kalvora");
        // plantOldResult() opens a file in this folder and does not create the folder itself.
        QVERIFY(QDir().mkpath(m_resultFolder));
        m_resultPath = m_resultFolder + QStringLiteral("/detect_landmark.json");
    }

    // Each row places one or two parts and names the point to look up; an otherPart of -1 marks a
    // point made from a single part.
    void pointMaths_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("otherPart");
        QTest::addColumn<QPoint>("otherAt");
        QTest::addColumn<float>("xOffset");
        QTest::addColumn<float>("yOffset");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("expected");

        // For x, (100 + 131) / 2 is 115 and less 10 gives 105; for y, (200 + 205) / 2 is 202 and
        // less 20 gives 182.
        QTest::newRow("mean truncated, then offsets")
            << 36 << QPoint(100, 200) << 39 << QPoint(131, 205) << 10.0f << 20.0f
            << "the centre of the right eye" << QPoint(105, 182);
        // Both coordinates come to -2.5. Rounding down would give -3, so the row tells the two
        // apart.
        QTest::newRow("negative truncates towards zero")
            << 31 << QPoint(10, 5) << -1 << QPoint() << 12.5f << 7.5f
            << "the outside of the right nare" << QPoint(-2, -2);
        // 100 - 12.7 is 87.3, which becomes 87; y passes through unchanged.
        QTest::newRow("fractional x offset only")
            << 54 << QPoint(100, 50) << -1 << QPoint() << 12.7f << 0.0f
            << "the left corner of the mouth" << QPoint(87, 50);
        // -3 / 2 has to give -1; a mean rounded down would give -2.
        QTest::newRow("negative mean")
            << 42 << QPoint(-3, 0) << 45 << QPoint(0, 0) << 0.0f << 0.0f
            << "the centre of the left eye" << QPoint(-1, 0);
        QTest::newRow("chin")
            << 8 << QPoint(300, 650) << -1 << QPoint() << 0.0f << 0.0f
            << "the bottom edge of the chin center" << QPoint(300, 650);
    }

    void pointMaths()
    {
        QFETCH(int, part);
        QFETCH(QPoint, at);
        QFETCH(int, otherPart);
        QFETCH(QPoint, otherAt);
        QFETCH(float, xOffset);
        QFETCH(float, yOffset);
        QFETCH(QString, name);
        QFETCH(QPoint, expected);

        // The unset parts stay at the origin. They still yield points, which is why the count
        // below is 11 in every row.
        std::vector<QPoint> parts(68, QPoint(0, 0));
        parts[part] = at;
        if (otherPart >= 0)
            parts[otherPart] = otherAt;
        const Pointfinder::PointMap points = Pointfinder::namedPoints(parts, xOffset, yOffset);
        QCOMPARE(int(points.size()), 11);
        QCOMPARE(points.at(name), expected);
    }

    // Part i sits at (i, 2i), so a point shows which part it came from and whether X and Y were
    // swapped: part 15 must read (15, 30).
    void resultText()
    {
        std::vector<QPoint> parts;
        for (int i = 0; i < 68; ++i)
            parts.emplace_back(i, 2 * i);
        const QByteArray text = Pointfinder::resultJson(Pointfinder::namedPoints(parts, 0, 0));
        const QJsonObject root = QJsonDocument::fromJson(text).object();
        QStringList names = Pointfinder::pointNames();
        // JSON objects list their keys sorted, while pointNames() keeps the order of the rule
        // table.
        names.sort();
        QCOMPARE(root.keys(), names);
        // Parsing the text and writing it again must reproduce it byte for byte, which pins the
        // indented layout too.
        QCOMPARE(text, QJsonDocument(root).toJson(QJsonDocument::Indented));
        QCOMPARE(jsonPoint(root, "the left cheekbone outer edge"), QPointF(15, 30));
        // One part short of a full face gives no points at all, not a partial set.
        QVERIFY(Pointfinder::namedPoints(std::vector<QPoint>(67), 0, 0).empty());
    }

    void drawnFace()
    {
        const SDrawnFace face = drawFace();
        const QString photo = m_dir.filePath(QStringLiteral("face.png"));
        QVERIFY(face.image.save(photo));
        plantOldResult();

        // With zero offsets the results are in the drawing's own pixels and can be compared
        // directly.
        QCOMPARE(runProgram({photo, QStringLiteral("0"), QStringLiteral("0")}), 0);
        QFile file(m_resultPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(root.size(), 11);
        // QVERIFY reports only the failed expression, so the warning supplies both positions. The
        // tolerances allow for the predictor's estimate not falling exactly on the drawn point.
        const auto near = [&](const char* name, const QPointF& drawn, qreal tolerance) {
            const QPointF found = jsonPoint(root, name);
            if (QLineF(found, drawn).length() > tolerance)
                qWarning() << name << "found at" << found << "drawn at" << drawn;
            return QLineF(found, drawn).length() <= tolerance;
        };
        QVERIFY(near("the centre of the right eye", face.rightEye, 8));
        QVERIFY(near("the centre of the left eye", face.leftEye, 8));
        QVERIFY(near("the right corner of the mouth", face.rightMouth, 10));
        QVERIFY(near("the left corner of the mouth", face.leftMouth, 10));
        // Guards against swapped sides: the person's right eye lies on the left of the image.
        QVERIFY(jsonPoint(root, "the centre of the right eye").x() < jsonPoint(root, "the centre of the left eye").x());
        file.close();

        // No face after a successful run: the earlier result goes.
        QCOMPARE(runProgram({gradientPhoto(), QStringLiteral("0"), QStringLiteral("0")}), 255);
        QVERIFY(!QFile::exists(m_resultPath));
    }

    void smallFace()
    {
        // The head is 410 of 600 pixels wide, so at a width of 128 it shrinks to about 87. Saving
        // as JPEG also takes the program through a second image format.
        const QImage small = drawFace().image.scaledToWidth(128, Qt::SmoothTransformation);
        const QString photo = m_dir.filePath(QStringLiteral("small.jpg"));
        QVERIFY(small.save(photo));
        QCOMPARE(runProgram({photo, QStringLiteral("0"), QStringLiteral("0")}), 0);
        QFile file(m_resultPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().size(), 11);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Only the path is needed here; failures() draws the picture before it starts the program.
        const QString face = m_dir.filePath(QStringLiteral("face.png"));
        const QString garbage = m_dir.filePath(QStringLiteral("garbage.png"));
        QFile file(garbage);
        if (file.open(QIODevice::WriteOnly))
            file.write("not a picture");
        // With the program name added, the three rows of wrong length reach run() as 1, 3 and 5
        // arguments, where it wants 4.
        QTest::newRow("no arguments") << QStringList();
        QTest::newRow("two arguments") << QStringList {face, QStringLiteral("0")};
        QTest::newRow("four arguments") << QStringList {face, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        QTest::newRow("missing photo") << QStringList {m_dir.filePath(QStringLiteral("none.png")), QStringLiteral("0"), QStringLiteral("0")};
        QTest::newRow("unreadable photo") << QStringList {garbage, QStringLiteral("0"), QStringLiteral("0")};
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        // The photograph is valid, so the rows that use it can fail only on their number of
        // arguments.
        QVERIFY(drawFace().image.save(m_dir.filePath(QStringLiteral("face.png"))));
        plantOldResult();
        // run() returns -1, of which the system keeps the low eight bits: 255.
        QCOMPARE(runProgram(arguments), 255);
        QVERIFY(!QFile::exists(m_resultPath));
    }

    void unwritableResult()
    {
        const QString photo = m_dir.filePath(QStringLiteral("face.png"));
        QVERIFY(drawFace().image.save(photo));
        // With the folder gone, detection can still succeed and the failure has to come from
        // writing the result.
        QVERIFY(QDir(m_resultFolder).removeRecursively());
        const int code = runProgram({photo, QStringLiteral("0"), QStringLiteral("0")});
        // Restored before the first check on the outcome, because a failing check returns at once
        // and would leave later tests without the folder.
        QVERIFY(QDir().mkpath(m_resultFolder));
        QCOMPARE(code, 255);
        QVERIFY(!QFile::exists(m_resultPath));
    }

    void missingModel()
    {
        // A program folder without data/dlib beside it.
        const QString program = ktest::environment().installFile(qEnvironmentVariable("POINTFINDER_PROGRAM"));
        // modelPath() starts from the running program's folder, so this copy looks for the model
        // beside itself. The photograph is good, which leaves the model as the only thing lacking.
        const QString photo = m_dir.filePath(QStringLiteral("face.png"));
        QVERIFY(drawFace().image.save(photo));
        plantOldResult();
        QCOMPARE(runProgram({photo, QStringLiteral("0"), QStringLiteral("0")}, program), 255);
        QVERIFY(!QFile::exists(m_resultPath));
    }
};

KALVORA_TEST_MAIN_IMPL(TestPointfinder, QGuiApplication)
#include "test_pointfinder.moc"
