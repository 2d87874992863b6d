// The tag information's records: defaults, one map per item across facets,
// value semantics of the lists, and look-up and removal by name.
#include "ctestenvironment.h"
#include "tag/ctaginfo.h"

#include <QtTest>

#include <utility>

using namespace kalvora;

// Checks the tag records purely in memory, with no file or server. Values sit in a property map
// that starts empty, and getters supply the defaults for whatever was not set. Layouts go in and
// out of the tag as copies, while annotations and simulation are reached through pointers and
// changed in place. Look-up and removal by name are run on layouts and warping history lists side
// by side, because both must follow the same rules.
class TestTagInfo : public QObject
{
    Q_OBJECT
private slots:
    void freshRecordsReadDefaults()
    {
        const CTagImageFiltering filtering;
        QCOMPARE(filtering.getContrast(), 1.0f);
        QCOMPARE(filtering.getBrightness(), 0.0f);
        QVERIFY(!filtering.getSharpen() && !filtering.getMaxSharpen() && !filtering.getInverse()
                && !filtering.getFilmEffect());
        // The contrast of 1 above therefore comes from the getter and not from a stored value;
        // reading must not add entries to the map.
        QVERIFY(filtering.properties().isEmpty());

        const CTagTransform transform;
        // An unset scale reads as 0, not 1, so it cannot be used as a factor unchecked.
        QCOMPARE(transform.getXScale(), 0.0f);
        QCOMPARE(transform.getYScale(), 0.0f);
        QCOMPARE(transform.getType(), QString());

        const CTagLandmark landmark;
        QVERIFY(landmark.getPath().isEmpty());
        QVERIFY(!landmark.getSpline());

        CTagInfo tag;
        QCOMPARE(tag.getContrast(), 1.0f);
        QCOMPARE(tag.getBrightness(), 0.0f);
        QCOMPARE(tag.getXmlVersion(), QString());
        const CTagText patientInfo = tag.getAnnotations()->getPatientInfo();
        QVERIFY(patientInfo.properties().isEmpty());
        QVERIFY(tag.getLandmarksList().isEmpty());
        QVERIFY(tag.getSimulation()->getWarpingHistoryLists().isEmpty());

        // Brightness and contrast live in the filtering record.
        tag.setContrast(2.5f);
        QCOMPARE(tag.getImageFiltering().getContrast(), 2.5f);
        // The initial image record must stay empty: setting the contrast on the tag reaches the
        // filtering record only.
        QVERIFY(tag.getImageInitial().properties().isEmpty());
    }

    void facetsShareOneMap()
    {
        CTagText text;
        // Two references to the same object through different bases. A map per base would hide
        // what one facet wrote from the others.
        CTagBox& box = text;
        CTagLineStyle& style = text;
        box.setLeft(12.5f);
        style.setLineStyle(3);
        text.setFontSize(QStringLiteral("12"));
        QCOMPARE(text.getLeft(), 12.5f);
        // One entry for each of the three setters called, across both facets and the text itself.
        QCOMPARE(text.properties().size(), 3);
        // The font size stays text in the map, so "12" is not turned into a number.
        QCOMPARE(text.properties().value(QStringLiteral("FontSize")).type(), QVariant::String);

        const CTagText copy = text;
        QCOMPARE(copy.getLeft(), 12.5f);
        QCOMPARE(copy.getLineStyle(), 3);
        QCOMPARE(copy.getFontSize(), QStringLiteral("12"));

        // Moving an item of two facets keeps its map.
        CTagText moved;
        // A move that went through the facets one after the other could take the map a second time
        // from a source already emptied. The count of 3 rules that out.
        moved = std::move(text);
        QCOMPARE(moved.getLeft(), 12.5f);
        QCOMPARE(moved.properties().size(), 3);

        CTagRectangle rectangle;
        // The casts make each setter run through its own base, so both facets have written before
        // the move.
        static_cast<CTagBox&>(rectangle).setHeight(4.0f);
        static_cast<CTagLineStyle&>(rectangle).setStroke(QStringLiteral("#ff0000"));
        CTagRectangle target;
        target = std::move(rectangle);
        QCOMPARE(target.getHeight(), 4.0f);
        QCOMPARE(target.getStroke(), QStringLiteral("#ff0000"));
    }

    void listsHoldCopies()
    {
        CTagInfo tag;
        CTagLayout layout;
        layout.setName(QStringLiteral("A"));
        tag.addLayoutTransform(layout);
        // Changes the local object after it was added; the tag must still hold "A".
        layout.setName(QStringLiteral("changed"));
        QCOMPARE(tag.getLayoutTransforms().at(0).getName(), QStringLiteral("A"));

        // The returned list is independent as well: to change a layout, a caller has to hand it
        // back to the tag.
        QVector<CTagLayout> copy = tag.getLayoutTransforms();
        copy[0].setName(QStringLiteral("B"));
        QCOMPARE(tag.getLayoutTransforms().at(0).getName(), QStringLiteral("A"));

        // The annotations and the simulation are changed in place.
        CTagMemo memo;
        memo.setPoints({QStringLiteral("1,2")});
        tag.getAnnotations()->addMemo(memo);
        QCOMPARE(tag.getAnnotations()->getMemos().size(), 1);
        // Two default landmarks are enough, as only the count is checked.
        tag.getSimulation()->setRealignedLandmarks(QVector<CTagLandmark>(2));
        QCOMPARE(tag.getSimulation()->getRealignedLandmarks().size(), 2);
    }

    // Removal takes the first match only, so A, B, A without "A" leaves B, A. Names are compared
    // with case, an unknown name changes nothing, and an empty name is an ordinary one that
    // removes the item with the empty name.
    void removeByName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("first of two") << QStringList{"A", "B", "A"} << "A" << QStringList{"B", "A"};
        QTest::newRow("no match") << QStringList{"A", "B"} << "C" << QStringList{"A", "B"};
        QTest::newRow("case differs") << QStringList{"VTO"} << "vto" << QStringList{"VTO"};
        QTest::newRow("empty name") << QStringList{"A", "", "B"} << "" << QStringList{"A", "B"};
    }
    void removeByName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, remove);
        QFETCH(QStringList, left);

        CTagInfo tag;
        for (int i = 0; i < names.size(); ++i) {
            CTagLayout layout;
            layout.setName(names.at(i));
            // The position is stored as text so that items of equal name can be told apart: with
            // A, B, A the look-up of "A" must give "0", not "2".
            layout.setLastViewSize(QString::number(i));
            tag.addLayoutTransform(layout);
            CTagWarpingHistoryList list;
            list.setName(names.at(i));
            list.setCreated(QString::number(i));
            tag.getSimulation()->addWarpingHistoryList(list);
        }
        const CTagLayout found = tag.getItemByName(remove);
        // indexOf also finds the first match, with case, and gives -1 for none; the look-up must
        // then return a default item whose text is empty.
        const int index = names.indexOf(remove);
        QCOMPARE(found.getLastViewSize(), index < 0 ? QString() : QString::number(index));
        QCOMPARE(tag.getSimulation()->getWarpingHistoryList(remove).getCreated(),
                 index < 0 ? QString() : QString::number(index));

        // Layouts and history lists have a removal call each, and both must leave the same names
        // in the same order.
        tag.removeItemByName(remove);
        tag.removeSimulationByName(remove);
        QStringList layouts, lists;
        for (const CTagLayout& layout : tag.getLayoutTransforms())
            layouts << layout.getName();
        for (const CTagWarpingHistoryList& list : tag.getSimulation()->getWarpingHistoryLists())
            lists << list.getName();
        QCOMPARE(layouts, left);
        QCOMPARE(lists, left);
    }

    void missingHistoryListIsEmpty()
    {
        CTagSimulation simulation;
        CTagWarpingHistoryList list;
        list.setName(QStringLiteral("VTO1"));
        // One history makes the found list differ from the empty one returned for an unknown name.
        list.addWarpingHistory(CTagWarpingHistory());
        simulation.addWarpingHistoryList(list);
        // An unknown name gives a default list, not the name asked for, so a caller can recognise
        // the miss by the empty name.
        const CTagWarpingHistoryList missing = simulation.getWarpingHistoryList(QStringLiteral("STO"));
        QCOMPARE(missing.getName(), QString());
        QCOMPARE(missing.getCreated(), QString());
        QVERIFY(missing.getWarpingHistories().isEmpty());
        QCOMPARE(simulation.getWarpingHistoryList(QStringLiteral("VTO1")).getWarpingHistories().size(), 1);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestTagInfo)
#include "test_taginfo.moc"
