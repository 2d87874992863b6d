// Display information of measurement entries: what is written, how it reads
// back, the preview's label point, and the reference-point file.
#include "ctestenvironment.h"
#include "displayparameters.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

class TestFormularyDisplay : public QObject
{
    Q_OBJECT

    static QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

private slots:
    // The placement codes are 0 none, 1 at one landmark, 2 in the middle of two, 3 a third towards
    // the first, 4 a third towards the second. The moves 10 and -2 that written() passes are
    // stored times three, as offsets 30 and -6.
    void written_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("none") << 0 << QByteArray("{}");
        QTest::newRow("one") << 1 << QByteArray(R"({"display":0,"landmarks":["S"],"offsetX":30,"offsetY":-6,"ratio":0})");
        QTest::newRow("middle") << 2 << QByteArray(R"({"display":0,"landmarks":["S","N"],"offsetX":30,"offsetY":-6,"ratio":0.5})");
        // The long fraction is the float 0.33 widened to double; a ratio held as double would
        // print 0.33 and fail here.
        QTest::newRow("third to A")
            << 3 << QByteArray(R"({"display":0,"landmarks":["S","N"],"offsetX":30,"offsetY":-6,"ratio":0.33000001311302185})");
        QTest::newRow("third to B")
            << 4 << QByteArray(R"({"display":0,"landmarks":["S","N"],"offsetX":30,"offsetY":-6,"ratio":0.6700000166893005})");
    }

    void written()
    {
        QFETCH(int, placement);
        QFETCH(QByteArray, json);
        // Bytes can be compared because QJsonObject keeps its keys sorted.
        QCOMPARE(compact(SDisplayParameters::toJson(placement, "S", "N", 10, -2, false)), json);
        // Read back with the last argument the other way round, to show that it does not affect
        // the placement. The fallback -1 is no code, so it would show up as a failure.
        if (placement != 0)
            QCOMPARE(SDisplayParameters::fromJson(SDisplayParameters::toJson(placement, "S", "N", 10, -2, true)).placement(-1),
                     placement);
    }

    // moveX is the stored offset divided by three without flooring: 61 gives 20 and -61 gives -20,
    // not -21.
    void decoded_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("placement");
        QTest::addColumn<int>("moveX");
        QTest::newRow("empty") << QByteArray("{}") << 0 << 0;
        // With two landmarks the ratio decides, and up to 0.2 it still means the first landmark
        // alone.
        QTest::newRow("one, any ratio up to 0.2") << QByteArray(R"({"landmarks":["A","B"],"ratio":0.2,"offsetX":61})") << 1 << 20;
        QTest::newRow("third to A") << QByteArray(R"({"landmarks":["A","B"],"ratio":0.33000001311302185,"offsetX":-61})") << 3 << -20;
        QTest::newRow("middle") << QByteArray(R"({"landmarks":["A","B"],"ratio":0.6})") << 2 << 0;
        QTest::newRow("third to B") << QByteArray(R"({"landmarks":["A","B"],"ratio":0.8})") << 4 << 0;
        QTest::newRow("ratio beyond keeps the type") << QByteArray(R"({"landmarks":["A","B"],"ratio":0.9})") << 7 << 0;
        // A ratio above that range needs a second landmark; with only one the fallback comes back.
        QTest::newRow("one landmark, large ratio") << QByteArray(R"({"landmarks":["A"],"ratio":0.5})") << 7 << 0;
    }

    void decoded()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, placement);
        QFETCH(int, moveX);
        const SDisplayParameters p = SDisplayParameters::fromJson(QJsonDocument::fromJson(json).object());
        // 7 is no placement code, so a row that expects 7 proves that the caller's value was
        // returned.
        QCOMPARE(p.placement(7), placement);
        QCOMPARE(p.moveX(), moveX);
    }

    void labelPoint()
    {
        QCOMPARE(displayLabelPoint({100, 200}, {200, 100}, 2, 0.5f, 0, 0), QPoint(150, 150));
        // A third of the way is 100 + 33 and 200 - 33, then the moves are added: (137, 163).
        QCOMPARE(displayLabelPoint({100, 200}, {200, 100}, 2, 0.33f, 4, -4), QPoint(133 + 4, 167 - 4));
        // With one landmark the ratio is ignored: the first point plus the moves.
        QCOMPARE(displayLabelPoint({100, 200}, {200, 100}, 1, 0.5f, 6, 2), QPoint(106, 202));
        // A small ratio snaps to the first point instead of giving (110, 190).
        QCOMPARE(displayLabelPoint({100, 200}, {200, 100}, 2, 0.1f, 0, 0), QPoint(100, 200));
        // A ratio too large for any placement gives the fixed point (10, 10), and the moves are
        // not added.
        QCOMPARE(displayLabelPoint({100, 200}, {200, 100}, 2, 0.95f, 3, 3), QPoint(10, 10));
    }

    void referencePoints()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MeasurementParameter.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"lateral":{"hl":{"name":"S","x":1,"y":2},
                                  "sl":[{"name":"Ls","x":300,"y":250},{"name":"N","x":5,"y":6}],
                                  "cl":[{"name":"N","x":7,"y":8.5},{"x":9}]},
                       "pa":{"hl":[{"name":"S","x":11,"y":12}]}})");
        // Closed before the reader opens the same path, since unflushed text would be missing from
        // what it reads.
        file.close();
        const CReferencePoints points(path);
        QCOMPARE(points.lateralPoint(QStringLiteral("Ls")), QPoint(300, 250));
        // The y of 8.5 is not a whole number and reads as 0.
        QCOMPARE(points.lateralPoint(QStringLiteral("N")), QPoint(7, 0)); // the later entry wins
        QCOMPARE(points.lateralPoint(QStringLiteral("S")), QPoint(0, 0)); // "hl" as an object is ignored
        // The entry without a name is kept under the empty one, and its missing y reads as 0.
        QCOMPARE(points.lateralPoint(QString()), QPoint(9, 0));
        // The two views are separate: S is known here although the lateral set has none.
        QCOMPARE(points.pa().value(QStringLiteral("S")), QPoint(11, 12));

        // A file that does not exist gives empty sets, and a lookup in them gives (0, 0) rather
        // than an error.
        const CReferencePoints missing(dir.filePath(QStringLiteral("none.json")));
        QVERIFY(missing.lateral().isEmpty());
        QCOMPARE(missing.lateralPoint(QStringLiteral("S")), QPoint(0, 0));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestFormularyDisplay)
#include "test_display.moc"
