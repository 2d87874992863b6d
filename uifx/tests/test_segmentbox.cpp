// A segment against boxes: whether it crosses one, and the pieces a line
// keeps when it gives way to them.
#include "ctestenvironment.h"
#include "segmentbox.h"

#include <QtTest>

using kalvora::segmentCrossesBox;
using kalvora::segmentOutsideBoxes;

class TestSegmentBox : public QObject
{
    Q_OBJECT

private slots:
    void crosses_data()
    {
        QTest::addColumn<QLineF>("segment");
        QTest::addColumn<bool>("crosses");
        // The box runs from (10, 10) to (20, 20).
        QTest::newRow("through") << QLineF(0, 15, 30, 15) << true;
        QTest::newRow("diagonal through the corners") << QLineF(5, 5, 25, 25) << true;
        QTest::newRow("ends inside") << QLineF(0, 0, 15, 15) << true;
        QTest::newRow("wholly inside") << QLineF(12, 12, 18, 18) << true;
        QTest::newRow("along an edge") << QLineF(0, 10, 30, 10) << true;
        QTest::newRow("a point inside") << QLineF(15, 15, 15, 15) << true;
        QTest::newRow("above") << QLineF(0, 5, 30, 5) << false;
        QTest::newRow("past a corner") << QLineF(0, 18, 18, 0) << false;
        QTest::newRow("short of it") << QLineF(0, 15, 9, 15) << false;
        QTest::newRow("a point outside") << QLineF(5, 5, 5, 5) << false;
    }
    void crosses()
    {
        QFETCH(QLineF, segment);
        QFETCH(bool, crosses);
        const QRectF box(10, 10, 10, 10);
        QCOMPARE(segmentCrossesBox(segment, box), crosses);
        QCOMPARE(segmentCrossesBox(QLineF(segment.p2(), segment.p1()), box), crosses);
    }

    void pieces_data()
    {
        QTest::addColumn<QLineF>("segment");
        QTest::addColumn<QVector<QRectF>>("boxes");
        QTest::addColumn<QVector<QLineF>>("pieces");
        const QRectF a(10, -5, 10, 10);
        const QRectF b(40, -5, 10, 10);
        QTest::newRow("no box") << QLineF(0, 0, 60, 0) << QVector<QRectF> {} << QVector<QLineF> {QLineF(0, 0, 60, 0)};
        QTest::newRow("a box it misses") << QLineF(0, 20, 60, 20) << QVector<QRectF> {a}
                                         << QVector<QLineF> {QLineF(0, 20, 60, 20)};
        QTest::newRow("a gap") << QLineF(0, 0, 60, 0) << QVector<QRectF> {a}
                               << QVector<QLineF> {QLineF(0, 0, 10, 0), QLineF(20, 0, 60, 0)};
        QTest::newRow("two gaps, boxes in any order")
            << QLineF(0, 0, 60, 0) << QVector<QRectF> {b, a}
            << QVector<QLineF> {QLineF(0, 0, 10, 0), QLineF(20, 0, 40, 0), QLineF(50, 0, 60, 0)};
        QTest::newRow("overlapping boxes, one gap")
            << QLineF(0, 0, 60, 0) << QVector<QRectF> {a, QRectF(15, -5, 10, 10)}
            << QVector<QLineF> {QLineF(0, 0, 10, 0), QLineF(25, 0, 60, 0)};
        QTest::newRow("starts in a box") << QLineF(15, 0, 60, 0) << QVector<QRectF> {a}
                                         << QVector<QLineF> {QLineF(20, 0, 60, 0)};
        QTest::newRow("swallowed") << QLineF(12, 0, 18, 0) << QVector<QRectF> {a} << QVector<QLineF> {};
        QTest::newRow("slanted, from the second point")
            << QLineF(30, 30, 0, 0) << QVector<QRectF> {QRectF(10, 10, 10, 10)}
            << QVector<QLineF> {QLineF(30, 30, 20, 20), QLineF(10, 10, 0, 0)};
    }
    void pieces()
    {
        QFETCH(QLineF, segment);
        QFETCH(QVector<QRectF>, boxes);
        QFETCH(QVector<QLineF>, pieces);
        QCOMPARE(segmentOutsideBoxes(segment, boxes), pieces);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestSegmentBox)
#include "test_segmentbox.moc"
