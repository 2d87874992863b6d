// A tracing's manual adjustment in the cephalogram's tag: its group name,
// the stored entry through the tag file writer and reader, and its removal.
#include "superimpositionadjustment.h"
#include "ctestenvironment.h"

#include "ctaginforeader.h"
#include "ctaginfowriter.h"
#include "tag/ctaginfo.h"

#include <QBuffer>
#include <QtTest>

using kalvora::CTagInfo;
using kalvora::SImageAdjustment;

namespace {

// Takes a copy because the writer gets a pointer to a tag it may change. A failed write or read
// only warns here, so it shows up in the caller's comparisons.
CTagInfo roundTrip(CTagInfo tag)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    kalvora::CTagWriter writer(&tag);
    if (!writer.write(&buffer))
        qWarning("tag not written");
    // Writing leaves the position at the end of the buffer, where the reader would find nothing.
    buffer.seek(0);
    CTagInfo read;
    kalvora::CTagReader reader(&read);
    if (!reader.read(&buffer))
        qWarning("tag not read: %s", qPrintable(reader.errorString()));
    return read;
}

} // namespace

// Each test builds its own tag, so none depends on the order they run in.
class TestSuperimpositionAdjustment : public QObject
{
    Q_OBJECT

private slots:
    void groupNames()
    {
        // The text after the third tab is the plan's name. When it is empty the plain group name
        // is used, otherwise the name is appended after an underscore.
        QCOMPARE(kalvora::adjustmentGroupName(QStringLiteral("a.dcm\t20240201\t1\t")), QStringLiteral("Superimposition"));
        QCOMPARE(kalvora::adjustmentGroupName(QStringLiteral("a.dcm\t20240201\t1\tPlan A")),
                 QStringLiteral("Superimposition_Plan A"));
    }

    void stored_data()
    {
        QTest::addColumn<float>("rotation");
        QTest::addColumn<float>("storedRotation");
        // 370 is the sum of two turns, 30 and 340; one full turn is taken off when it is stored,
        // leaving 10.
        QTest::newRow("30 then 340") << 370.0f << 10.0f;
        QTest::newRow("negative") << -30.0f << 330.0f;
        QTest::newRow("none") << 0.0f << 0.0f;
    }
    void stored()
    {
        QFETCH(float, rotation);
        QFETCH(float, storedRotation);
        CTagInfo tag;
        // An unrelated entry that must survive storing, replacing and removing the adjustment.
        kalvora::CTagLayout other;
        other.setName(QStringLiteral("Layout 1"));
        tag.addLayoutTransform(other);
        // Two moves of (10, -5) and a zoom step, accumulated by the caller.
        SImageAdjustment adjustment {rotation, 0.1f, 20.0f, -10.0f};
        kalvora::storeAdjustment(tag, QStringLiteral("Superimposition_Plan A"), &adjustment);
        // Storing again replaces the entry.
        kalvora::storeAdjustment(tag, QStringLiteral("Superimposition_Plan A"), &adjustment);
        const CTagInfo read = roundTrip(tag);
        // Two entries, not three: the unrelated layout and a single adjustment, although that was
        // stored twice.
        QCOMPARE(read.getLayoutTransforms().size(), 2);
        const kalvora::CTagLayout entry = read.getLayoutTransforms().at(1);
        QCOMPARE(entry.getName(), QStringLiteral("Superimposition_Plan A"));
        const QVector<kalvora::CTagTransform> edits = entry.getTransforms();
        // The three edits are expected in a fixed order: rotate, scale, translate. The one scale
        // value is written to both axes.
        QCOMPARE(edits.size(), 3);
        QCOMPARE(edits.at(0).getType(), QStringLiteral("Rotate"));
        QCOMPARE(edits.at(0).getAngle(), storedRotation);
        QCOMPARE(edits.at(1).getType(), QStringLiteral("Scale"));
        QCOMPARE(edits.at(1).getXScale(), 0.1f);
        QCOMPARE(edits.at(1).getYScale(), 0.1f);
        QCOMPARE(edits.at(2).getType(), QStringLiteral("Translate"));
        QCOMPARE(edits.at(2).getX(), 20.0f);
        QCOMPARE(edits.at(2).getY(), -10.0f);

        SImageAdjustment back;
        QVERIFY(kalvora::readAdjustment(read, QStringLiteral("Superimposition_Plan A"), &back));
        QCOMPARE(back.rotation, storedRotation);
        QCOMPARE(back.scale, 0.1f);
        QCOMPARE(back.dx, 20.0f);
        QCOMPARE(back.dy, -10.0f);
        // Names must match in full: the plain group name does not find the entry of Plan A.
        QVERIFY(!kalvora::readAdjustment(read, QStringLiteral("Superimposition"), &back));

        CTagInfo cleared = read;
        // A null adjustment removes the entry and leaves the other layout in place.
        kalvora::storeAdjustment(cleared, QStringLiteral("Superimposition_Plan A"), nullptr);
        QCOMPARE(cleared.getLayoutTransforms().size(), 1);
        QCOMPARE(cleared.getLayoutTransforms().first().getName(), QStringLiteral("Layout 1"));
    }

    void initialTurn()
    {
        CTagInfo tag;
        // A tag without an initial transform counts as not turned.
        QCOMPARE(kalvora::initialRotation(tag), 0.0f);
        kalvora::CTagImageInitial initial;
        // Two rotations in a row: the expected 90 is the last one, not the sum of 105.
        for (float angle : {15.0f, 90.0f}) {
            kalvora::CTagTransform rotate;
            rotate.setType(QStringLiteral("Rotate"));
            rotate.setAngle(angle);
            initial.addTransform(rotate);
        }
        kalvora::CTagTransform flip;
        flip.setType(QStringLiteral("Scale"));
        // This angle comes last but belongs to a scale, so it must not be taken for the rotation.
        flip.setAngle(45.0f);
        initial.addTransform(flip);
        tag.setImageInitial(initial);
        QCOMPARE(kalvora::initialRotation(tag), 90.0f);
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionAdjustment)
#include "test_superimpositionadjustment.moc"
