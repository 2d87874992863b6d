// The 2D controller's overlay records: conversion both ways, the drawing
// tools, and record, name and kind operations on a picture's host item.
#include "controller/cviewcontroller2d.h"
#include "overlays/label.h"
#include "overlays/overlayitem.h"
#include "overlays/overlaykinds.h"
#include "ctestenvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace viewdeck;
using namespace Overlays;

namespace {

// Builds a record from just the parts a test cares about; style and flag keep their defaults.
// Records made without a name all carry the name "o", so a test that finds or deletes by name has
// to give its own.
SOverlayInfo record(EOverlayType type, QVector<QVector2D> points, QVector<QString> texts = {},
                    QVector<QVector2D> labels = {}, const QString& name = QStringLiteral("o"))
{
    SOverlayInfo r;
    r.type = type;
    r.strName = name;
    r.points = points;
    r.texts = texts;
    r.labelPositions = labels;
    return r;
}

} // namespace

class TestOverlayRecords : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the slot of the same name without the "_data" ending and then calls
    // that slot once per row. The kinds are plain numbers here because the column type is int; the
    // slot casts them back to the enum.
    void unfitRecordsGiveNull_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("texts");
        QTest::newRow("landmark with two points") << 8 << 2 << 0;
        QTest::newRow("angle with two points") << 2 << 2 << 0;
        QTest::newRow("spline without points") << 11 << 0 << 0;
        QTest::newRow("incised spline without points") << 12 << 0 << 0;
        QTest::newRow("polygon with two points") << 15 << 2 << 0;
        QTest::newRow("memo with two texts") << 4 << 1 << 2;
        // 16 is the value that selects every kind in delete and visibility calls. It names no kind
        // of its own, so there is nothing to build even with one point and one text.
        QTest::newRow("all kinds") << 16 << 1 << 1;
    }
    // Only the number of points and texts differs between rows; their contents are identical. A
    // refused record has to come back as null, so callers must check the result before using it.
    void unfitRecordsGiveNull()
    {
        QFETCH(int, type);
        QFETCH(int, points);
        QFETCH(int, texts);
        CViewController2D c;
        SOverlayInfo r = record(EOverlayType(type), QVector<QVector2D>(points, QVector2D(1, 2)),
                                QVector<QString>(texts, QStringLiteral("t")));
        QVERIFY(!c.convertOverlayInfoToOverlay(r));
    }

    // The scoped pointer owns each converted overlay and deletes it at the next reset. A pointer
    // taken from it by a cast, such as m below, must not be used after that reset.
    void kindsTravelBothWays()
    {
        CViewController2D c;
        // A free drawing without points is accepted and becomes an empty stroke, unlike a spline
        // without points, which gives null.
        SOverlayInfo free = record(OverlayFreeDraw, {});
        QScopedPointer<Overlay> o(c.convertOverlayInfoToOverlay(free));
        QVERIFY(qobject_cast<FreeDrawOverlay*>(o.data()));
        QVERIFY(qobject_cast<FreeDrawOverlay*>(o.data())->points().isEmpty());

        SOverlayInfo single = record(OverlaySingleLength, {{0, 0}, {10, 0}}, {QStringLiteral("x")});
        o.reset(c.convertOverlayInfoToOverlay(single));
        // The record brings a text but no label position, so the overlay keeps the position that a
        // newly built one has.
        QCOMPARE(qobject_cast<SingleLengthOverlay*>(o.data())->labelPosition(), SingleLengthOverlay().labelPosition());

        // Four points make three segments. The first three label positions belong to those
        // segments and the fourth to the label of the total, which is why the list below has size
        // 3 and (4, 4) is found apart from it.
        SOverlayInfo multi = record(OverlayMultiLength, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, {},
                                    {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
        o.reset(c.convertOverlayInfoToOverlay(multi));
        auto* m = qobject_cast<MultiLengthOverlay*>(o.data());
        QCOMPARE(m->labelPositions().size(), 3);
        QCOMPARE(m->resultLabelPosition(), QVector2D(4, 4));
        // The segment texts are written by the host item's painter.
        Images::Image* image = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        OverlayItem item;
        // The item is tied to the picture before the records are set, so the new overlays go
        // straight to a host that can paint them. recordsPerPicture uses the other order.
        c.loadOverlays(image, &item);
        c.setOverlays(image, {multi});
        SOverlayInfo back = c.overlays(image).first();
        QCOMPARE(back.type, OverlayMultiLength);
        // Three segment entries and one for the total are joined again into lists of four. The
        // texts come back filled although the record was given none.
        QCOMPARE(back.labelPositions.size(), 4);
        QCOMPARE(back.texts.size(), 4);

        SOverlayInfo line = record(OverlaySimpleLine, {{0, 0}, {5, 5}}, {QStringLiteral("t")});
        o.reset(c.convertOverlayInfoToOverlay(line));
        back = c.convertOverlayToOverlayInfo(o.data());
        QCOMPARE(back.type, OverlaySimpleLine);
        QCOMPARE(back.points.size(), 2);
        // A simple line shows no text, so the "t" handed in is dropped and does not return.
        QVERIFY(back.texts.isEmpty());
    }

    // The four line styles stand for disabled, normal, hover and selected, in that order. All are
    // set to blue, but a landmark takes only the disabled colour from its record; the other three
    // are fixed at green, yellow and magenta, and those fixed colours are what is read back.
    void landmarkColours()
    {
        CViewController2D c;
        SOverlayInfo r = record(OverlayLandmark, {{5, 5}}, {QStringLiteral("S")});
        for (SOverlayLineStyle& l : r.style.lineStyles)
            l.strColor = QStringLiteral("#0000ff");
        QScopedPointer<Overlay> o(c.convertOverlayInfoToOverlay(r));
        QCOMPARE(o->lineColor(Overlay::Disabled), QColor(Qt::blue));
        QCOMPARE(o->lineColor(Overlay::Normal), QColor(QStringLiteral("#00ff00")));
        QCOMPARE(o->lineColor(Overlay::Hover), QColor(QStringLiteral("#ffff00")));
        QCOMPARE(o->lineColor(Overlay::Selected), QColor(QStringLiteral("#ff00ff")));
        const SOverlayInfo back = c.convertOverlayToOverlayInfo(o.data());
        QCOMPARE(back.style.lineStyles[0].strColor, QStringLiteral("#0000ff"));
        QCOMPARE(back.style.lineStyles[1].strColor, QStringLiteral("#00ff00"));
        QCOMPARE(back.style.lineStyles[2].strColor, QStringLiteral("#ffff00"));
        QCOMPARE(back.style.lineStyles[3].strColor, QStringLiteral("#ff00ff"));
    }

    void textsAndStyles()
    {
        CViewController2D c;
        SOverlayInfo text = record(OverlaySimpleText, {{1, 1}}, {QStringLiteral("t")});
        // Of the flag values tried, 1 turns the name line on and 2 leaves it off, so the flag is
        // not read as "anything but zero". An overlay without the name line is written back with
        // flag 0, so the 2 is not kept.
        text.flag = 1;
        QScopedPointer<Overlay> o(c.convertOverlayInfoToOverlay(text));
        QVERIFY(qobject_cast<SimpleTextOverlay*>(o.data())->nameEnable());
        text.flag = 2;
        o.reset(c.convertOverlayInfoToOverlay(text));
        QVERIFY(!qobject_cast<SimpleTextOverlay*>(o.data())->nameEnable());
        SOverlayInfo back = c.convertOverlayToOverlayInfo(o.data());
        QCOMPARE(back.type, OverlaySimpleText);
        QCOMPARE(back.flag, 0);
        QCOMPARE(back.style.lineStyles[1].strColor, SOverlayStyleInfo().lineStyles[1].strColor);

        SOverlayInfo info = record(OverlayTextInfo, {{1, 1}}, {QStringLiteral("t")});
        // An information text borrows style fields for its own use: the normal state's pen style
        // carries the text style, and the label's style colour carries the colour of that text
        // style. Both return through the same fields.
        info.style.lineStyles[1].penStyle = 1;
        info.style.labelStyles[1].strStyleColor = QStringLiteral("#ff0000");
        o.reset(c.convertOverlayInfoToOverlay(info));
        auto* ti = qobject_cast<TextInfoOverlay*>(o.data());
        QCOMPARE(ti->textStyle(), 1);
        QCOMPARE(ti->textStyleColor(), QColor(Qt::red));
        back = c.convertOverlayToOverlayInfo(ti);
        QCOMPARE(back.type, OverlayTextInfo);
        QCOMPARE(back.style.lineStyles[1].penStyle, 1);
        QCOMPARE(back.style.labelStyles[1].strStyleColor, QStringLiteral("#ff0000"));

        SOverlayStyleInfo style;
        style.lineStyles[0].strColor = QStringLiteral("#ff0000");
        // Alpha is held in whole steps of 255, so 0.5 gives 127.5 and is cut to 127. Reading back
        // yields 127/255, about 0.498, and code that compares alphas after a round trip must not
        // expect 0.5 again.
        style.lineStyles[0].alpha = 0.5f;
        Overlay::Styles s = c.getOverlayStyle(style);
        QCOMPARE(s[0].lineColor.alpha(), 127);
        // The overlay's font size is a float and the record's an integer. 12.7 is read back as 12,
        // so the fraction is dropped and not rounded up.
        s[1].fontSize = 12.7f;
        SOverlayStyleInfo read;
        c.getStyleInfo(s, read);
        QCOMPARE(read.lineStyles[0].strColor, QStringLiteral("#ff0000"));
        QCOMPARE(read.lineStyles[0].alpha, float(127.0 / 255.0));
        QCOMPARE(read.labelStyles[1].fontSize, 12);
    }

    // The expected point follows from the angles: x is 180 minus the start, y is x minus the end,
    // and 360 is added to a negative result. For 30 and 60 that gives 150 and 90. For 200 and 30,
    // -20 becomes 340, and 340 minus 30 is 310.
    void arcsKeepTheirWayBack_data()
    {
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("end");
        QTest::addColumn<QVector2D>("third");
        QTest::newRow("30 60") << 30.0f << 60.0f << QVector2D(150, 90);
        QTest::newRow("200 30") << 200.0f << 30.0f << QVector2D(340, 310);
    }
    void arcsKeepTheirWayBack()
    {
        QFETCH(float, start);
        QFETCH(float, end);
        QFETCH(QVector2D, third);
        CViewController2D c;
        SimpleArcOverlay arc;
        arc.setStartAngle(start);
        arc.setEndAngle(end);
        // The arc lives on the stack and is converted directly, without a picture or a host item.
        // The two angles travel together as the record's third point, at index 2.
        const SOverlayInfo back = c.convertOverlayToOverlayInfo(&arc);
        QCOMPARE(back.type, OverlaySimpleArc);
        QCOMPARE(back.points.at(2), third);
    }

    // Tools are armed both before and after the item is loaded, and none is switched off. The test
    // then plays the end of a drawing and looks at which tools start a new overlay by themselves.
    void toolsStayArmed()
    {
        CViewController2D c;
        Images::Image* image = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        c.images()->setSelectedImage(image);
        OverlayItem item;
        item.setSize(QSizeF(200, 100));
        c.setRectangleEnabled(true);
        c.loadOverlays(image, &item);
        c.setLengthEnabled(true);
        // The cast gives null when the waiting overlay is of another kind, so it is verified
        // before the decimal places are read. The one decimal place is the controller's default,
        // as nothing here has set it.
        auto* length = qobject_cast<SingleLengthOverlay*>(item.selectedOverlay());
        QVERIFY(length);
        QCOMPARE(length->decimalPlaces(), 1);
        c.setAngleEnabled(true);
        QVERIFY(qobject_cast<AngleOverlay*>(item.selectedOverlay()));
        // Both spies start after the tools were armed, so what they record comes from the signal
        // emitted below and not from the setup.
        QSignalSpy created(&c, &CViewController2D::overlayCreated);
        QSignalSpy selected(&c, &CViewController2D::selectedOverlayChanged);
        // Emitting the item's signal by hand stands in for a user finishing the angle. The
        // controller has to pass it on once, as a record and not as an overlay pointer.
        emit item.overlayCreated(item.selectedOverlay());
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.first().first().value<SOverlayInfo>().type, OverlayAngle);
        // Length then angle restarted; the angle is left waiting, no rectangle.
        QVector<int> kinds;
        // A record of type -1 means that nothing is selected. Such signals may come in between, so
        // only those that name a real kind are collected and compared in order.
        for (const QList<QVariant>& args : selected)
            if (args.first().value<SOverlayInfo>().type != EOverlayType(-1))
                kinds.append(args.first().value<SOverlayInfo>().type);
        QCOMPARE(kinds, (QVector<int>{OverlaySingleLength, OverlayAngle}));
        QVERIFY(qobject_cast<AngleOverlay*>(item.selectedOverlay()));
    }

    void memoAndFreeDrawTools()
    {
        CViewController2D c;
        Images::Image* image = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        c.images()->setSelectedImage(image);
        OverlayItem item;
        item.setSize(QSizeF(200, 100));
        c.loadOverlays(image, &item);
        c.setMemoEnabled(true);
        QVERIFY(qobject_cast<MemoOverlay*>(item.selectedOverlay()));
        // Armed tools stay armed, so the memo tool is switched off before free drawing is tried;
        // otherwise both would be active at once.
        c.setMemoEnabled(false);
        c.setFreeDrawEnabled(true);
        QVERIFY(qobject_cast<FreeDrawOverlay*>(item.selectedOverlay()));
        c.setFreeDrawEnabled(false);

        c.setOverlays(image, {record(OverlayFreeDraw, {{1, 1}, {5, 5}, {9, 2}}),
                              record(OverlayPolygon, {{1, 1}, {50, 5}, {20, 40}})});
        QCOMPARE(item.getOverlays().size(), 2);
        // The index follows the order in which the two records were set: the free drawing is 0 and
        // the polygon 1. Each kind is hidden and shown alone, so a kind that the visibility call
        // does not handle fails in its own pass.
        for (EOverlayType type : {OverlayFreeDraw, OverlayPolygon}) {
            c.setOverlaysVisible(image, type, false);
            const auto& overlay = item.getOverlays().at(type == OverlayFreeDraw ? 0 : 1);
            QVERIFY(!overlay->visible());
            c.setOverlaysVisible(image, type, true);
            QVERIFY(overlay->visible());
        }
    }

    void recordsPerPicture()
    {
        CViewController2D c;
        Images::Image* image = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        Images::Image* other = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        c.images()->setSelectedImage(image);
        // No item is loaded yet, so the records are kept for the picture alone. The second
        // landmark has two points and cannot be converted; it is left out without stopping the
        // third record, which gives the size of 2 below.
        c.setOverlays(image, {record(OverlayLandmark, {{1, 1}}, {}, {}, QStringLiteral("S")),
                              record(OverlayLandmark, {{1, 1}, {2, 2}}),
                              record(OverlaySingleLength, {{0, 0}, {10, 0}}, {}, {}, QStringLiteral("L"))});
        QCOMPARE(c.overlays(image).size(), 2);
        // The call returns nothing usable, yet the record is kept: otherItem holds one overlay
        // once it is loaded. The result therefore must not be read as "not added".
        QVERIFY(!c.addOverlay(record(OverlayLine, {{0, 0}, {5, 5}}), other));
        OverlayItem item, otherItem;
        c.loadOverlays(image, &item);
        c.loadOverlays(other, &otherItem);
        QCOMPARE(otherItem.getOverlays().size(), 1);
        QCOMPARE(item.getOverlays().size(), 2);
        // With nothing selected the controller still returns a record, and its type of -1 is the
        // only thing checked to tell this. Loading items selects no overlay.
        QCOMPARE(c.getSelectedOverlay().type, EOverlayType(-1));

        // The scale is set after the overlays were loaded and still has to reach them, so the
        // length changes its label to millimetres. It sits at index 1 because the unfit landmark
        // was skipped.
        c.setMillimetersToPixels(image, 0.1f);
        auto* length = qobject_cast<SingleLengthOverlay*>(item.getOverlays().at(1).data());
        QVERIFY(length->labelText().endsWith(QStringLiteral("mm")));

        // Setting the list replaces the single line added earlier, which leaves five overlays. The
        // two splines share a name and a kind, and the landmark is the only one called "p".
        c.setOverlays(other, {record(OverlayLine, {{0, 0}, {5, 5}}), record(OverlaySimpleLine, {{0, 0}, {5, 5}}),
                              record(OverlaySpline, {{1, 1}}), record(OverlaySpline, {{1, 1}}),
                              record(OverlayLandmark, {{1, 1}}, {}, {}, QStringLiteral("p"))});
        // Disabling lines also disables the simple line at index 1. Deleting lines just below is
        // narrower: it removes the line and leaves the simple line first in the list. The two
        // calls do not treat the kind in the same way.
        c.setOverlayInTypeEnable(other, OverlayLine, false, QString(), false);
        QVERIFY(!otherItem.getOverlays().at(1)->enabled());
        c.deleteOverlays(other, OverlayLine, QString(), false);
        QCOMPARE(c.overlays(other).size(), 4);
        QCOMPARE(c.overlays(other).first().type, OverlaySimpleLine);
        // Neither a kind that is absent nor a name that nobody carries changes the list, so the
        // count stays at 4 through both calls.
        c.deleteOverlays(other, OverlayPolygon, QString(), false);
        QCOMPARE(c.overlays(other).size(), 4);
        c.deleteOverlays(other, OverlayAll, QStringLiteral("q"), true);
        QCOMPARE(c.overlays(other).size(), 4);
        // With the last argument false the name plays no part and both splines go, from 4 to 2.
        // With it true the name decides, so "p" removes just the landmark and the simple line
        // remains.
        c.deleteOverlays(other, OverlaySpline, QString(), false);
        QCOMPARE(c.overlays(other).size(), 2);
        c.deleteOverlays(other, OverlayAll, QStringLiteral("p"), true);
        QCOMPARE(c.overlays(other).size(), 1);

        c.setOverlaysVisible(image, OverlayAll, false);
        // Hiding everything on one picture does not make the overall state false here, where a
        // second picture with its own item still has a visible overlay. With a single picture the
        // same call does, as editingOnTheSelectedPicture shows.
        QVERIFY(c.getAllOverlayVisibleState());
    }

    // A shown value text takes a record's text, position and look in the same
    // data object, with the picture's list left as it was; what cannot be
    // changed so is left to the caller.
    void valueTextsInPlace()
    {
        CViewController2D c;
        Images::Image* image = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        Images::Image* other = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        c.images()->setSelectedImage(image);
        SOverlayInfo named = record(OverlaySimpleText, {{20, 30}}, {QStringLiteral("1.5")}, {}, QStringLiteral("N"));
        named.flag = 1;
        c.setOverlays(image, {record(OverlaySimpleText, {{10, 10}}, {QStringLiteral("82.0")}, {}, QStringLiteral("SNA")),
                              record(OverlayTextInfo, {{5, 5}}, {QStringLiteral("K0002")}, {}, QStringLiteral("info")),
                              record(OverlayLandmark, {{1, 1}}, {QStringLiteral("S")}, {}, QStringLiteral("S")), named});
        OverlayItem item;
        c.loadOverlays(image, &item);
        // The copied list holds shared pointers, so the first data objects stay alive whatever the
        // item does. Comparing it with the item's list later compares the objects' identity and
        // their order, not their contents.
        const QVector<QSharedPointer<Overlay>> before = item.getOverlays();
        // The spy is created after loading, so its count starts at zero and any signal means that
        // the list itself was touched.
        QSignalSpy changes(&item, &OverlayItem::overlaysChanged);

        SOverlayInfo sna = record(OverlaySimpleText, {{12, 14}}, {QStringLiteral("86.5+")}, {}, QStringLiteral("SNA"));
        sna.style.lineStyles[1].strColor = QStringLiteral("#0000ff");
        QVERIFY(c.updateOverlay(image, sna));
        auto* text = qobject_cast<SimpleTextOverlay*>(before.at(0).data());
        QCOMPARE(text->text(), QStringLiteral("86.5+"));
        QCOMPARE(text->labelPosition(), QVector2D(12, 14));
        QCOMPARE(text->lineColor(Overlay::Normal), QColor(0, 0, 255));
        QCOMPARE(item.getOverlays(), before);
        QCOMPARE(changes.count(), 0);

        struct SCase { SOverlayInfo record; Images::Image* on = nullptr; const char* why = nullptr; };
        // This record differs from the shown one only in its flag. Adding or removing the name
        // line is not done in place, so that difference alone has to cause a refusal.
        SOverlayInfo withoutLine = named;
        withoutLine.flag = 0;
        // The second case reuses the record that was just accepted, so only the picture can be the
        // reason for its refusal. The last string of each case is printed when its check fails.
        const SCase left[] = {
            {record(OverlaySimpleText, {{1, 1}}, {QStringLiteral("2")}, {}, QStringLiteral("ANB")), image, "not shown"},
            {sna, other, "on another picture"},
            {record(OverlaySimpleText, {{1, 1}}, {QStringLiteral("x")}, {}, QStringLiteral("info")), image, "a patient box"},
            {record(OverlayTextInfo, {{1, 1}}, {QStringLiteral("x")}, {}, QStringLiteral("info")), image, "not a value"},
            {record(OverlayLandmark, {{3, 3}}, {QStringLiteral("S")}, {}, QStringLiteral("S")), image, "a landmark"},
            {record(OverlaySimpleText, {}, {QStringLiteral("1")}, {}, QStringLiteral("SNA")), image, "no position"},
            {withoutLine, image, "another name line"},
        };
        for (const SCase& k : left)
            QVERIFY2(!c.updateOverlay(k.on, k.record), k.why);
        // A refusal must leave no trace. The case without a position carries the text "1" for the
        // first value, so finding "86.5+" there shows that the text is not written before the
        // record has been checked in full.
        QCOMPARE(c.overlays(image).at(1).texts, QVector<QString>{QStringLiteral("K0002")});
        QCOMPARE(c.overlays(image).at(2).points, QVector<QVector2D>{QVector2D(1, 1)});
        QCOMPARE(c.overlays(image).at(3).texts, QVector<QString>{QStringLiteral("1.5")});
        QCOMPARE(text->text(), QStringLiteral("86.5+"));
        QCOMPARE(changes.count(), 0);
    }

    // A drag's dependants keep their painters: a shown landmark, line or arc
    // takes the new record in the same data object and goes last, as
    // deleting and adding it would leave the list; what cannot be taken so
    // is left to the caller.
    void previewsInPlace()
    {
        CViewController2D c;
        Images::Image* image = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        c.images()->setSelectedImage(image);
        SOverlayInfo arc = record(OverlaySimpleArc, {{5, 5}, {3, 3}, {10, 40}}, {}, {}, QStringLiteral("arc"));
        // The order matters, since the objects are later found by their index in the saved list.
        // Two landmarks share the name "Go" so that a record with that name has no single match.
        c.setOverlays(image, {record(OverlayLandmark, {{1, 1}}, {QStringLiteral("Ar")}, {{1, 9}}, QStringLiteral("Ar")),
                              record(OverlaySimpleLine, {{0, 0}, {9, 9}}, {}, {}, QStringLiteral("SN")), arc,
                              record(OverlayLine, {{2, 2}, {4, 4}}, {}, {}, QStringLiteral("line")),
                              record(OverlayLandmark, {{7, 7}}, {QStringLiteral("Go")}, {}, QStringLiteral("Go")),
                              record(OverlayLandmark, {{8, 8}}, {QStringLiteral("Go")}, {}, QStringLiteral("Go"))});
        OverlayItem item;
        c.loadOverlays(image, &item);
        // Each replacement moves its overlay to the end of the item's list, so indexes into that
        // list shift. This saved copy keeps the first order and is used to find the objects again.
        const QVector<QSharedPointer<Overlay>> before = item.getOverlays();

        // No label position is given, while the shown landmark has one at (1, 9). The old one is
        // not kept but goes back to (0, 0), from where the painter places the label itself.
        SOverlayInfo ar = record(OverlayLandmark, {{30, 40}}, {QStringLiteral("Ar'")}, {}, QStringLiteral("Ar"));
        QVERIFY(c.replacePreviewOverlay(ar));
        auto* landmark = qobject_cast<LandmarkOverlay*>(before.at(0).data());
        QCOMPARE(landmark->anchor(), QVector2D(30, 40));
        QCOMPARE(landmark->text(), QStringLiteral("Ar'"));
        QCOMPARE(landmark->labelPosition(), QVector2D(0, 0));
        // The record carries the default line colour, but a landmark's normal colour stays at its
        // fixed green here too, as in landmarkColours.
        QCOMPARE(landmark->lineColor(Overlay::Normal), QColor(QStringLiteral("#00ff00")));
        QCOMPARE(item.getOverlays().last(), before.at(0));
        // Its painter's label shows the new text and is put below the anchor.
        item.repaint();
        Label* label = nullptr;
        // The label is searched for by its new text, so the pointer stays null if the painter
        // still shows the old one.
        for (Label* shown : item.labels()->labels())
            if (shown->text() == QStringLiteral("Ar'"))
                label = shown;
        QVERIFY(label);
        QCOMPARE(label->position().x(), 30.0f);
        // y grows downwards, so a value above the anchor's 40 lies below it on the screen.
        QVERIFY(label->position().y() > 40.0f);
        QCOMPARE(c.overlays(image).last().points, QVector<QVector2D>{QVector2D(30, 40)});

        QVERIFY(c.replacePreviewOverlay(record(OverlaySimpleLine, {{1, 2}, {3, 4}}, {}, {}, QStringLiteral("SN"))));
        auto* line = qobject_cast<SimpleLineOverlay*>(before.at(1).data());
        QCOMPARE(line->point1(), QVector2D(1, 2));
        QCOMPARE(line->point2(), QVector2D(3, 4));
        // The second value of the third point is the end angle: 50 here, after 40 in the first
        // record.
        arc.points = {{6, 6}, {2, 2}, {20, 50}};
        QVERIFY(c.replacePreviewOverlay(arc));
        auto* shownArc = qobject_cast<SimpleArcOverlay*>(before.at(2).data());
        QCOMPARE(shownArc->center(), QVector2D(6, 6));
        QCOMPARE(shownArc->endAngle(), 50.0f);
        // Three replacements have run and the count is still six, so each overlay was moved and
        // none was added twice.
        QCOMPARE(item.getOverlays().size(), before.size());

        struct SCase { SOverlayInfo record; const char* why = nullptr; };
        // Name and kind must both match, exactly one overlay may carry them, and a simple line
        // needs both of its points. The single length fails by its kind alone, whatever is shown
        // under its name.
        const SCase left[] = {
            {record(OverlayLandmark, {{1, 1}}, {QStringLiteral("B")}, {}, QStringLiteral("B")), "not shown"},
            {record(OverlayLandmark, {{1, 1}}, {QStringLiteral("Go")}, {}, QStringLiteral("Go")), "two namesakes"},
            {record(OverlayLine, {{1, 1}, {2, 2}}, {}, {}, QStringLiteral("SN")), "another kind"},
            {record(OverlaySimpleLine, {{1, 1}, {2, 2}}, {}, {}, QStringLiteral("line")), "another kind"},
            {record(OverlaySimpleLine, {{1, 1}}, {}, {}, QStringLiteral("SN")), "one point"},
            {record(OverlaySingleLength, {{1, 1}, {2, 2}}, {}, {}, QStringLiteral("SN")), "not a preview kind"},
        };
        for (const SCase& k : left)
            QVERIFY2(!c.replacePreviewOverlay(k.record), k.why);
        // Three of the refused records were named "SN" and had other points, so the unchanged
        // first point shows that none of them was partly applied.
        QCOMPARE(line->point1(), QVector2D(1, 2));
        QCOMPARE(c.overlays(image).size(), before.size());
    }

    void editingOnTheSelectedPicture()
    {
        CViewController2D c;
        Images::Image* image = c.images()->addImage(QImage(200, 100, QImage::Format_RGB32));
        c.images()->setSelectedImage(image);
        OverlayItem item;
        c.loadOverlays(image, &item);
        // Deleting from an empty list must do nothing. It is called before any record is set for
        // that reason.
        c.deleteLastOverlay();
        c.setOverlays(image, {record(OverlaySpline, {{1, 1}, {3, 3}}, {}, {}, QStringLiteral("c")),
                              record(OverlayLandmark, {{1, 1}}, {}, {}, QStringLiteral("S"))});
        // The offset is added to the points, so (1, 1) becomes (2, 1).
        c.translateOverlay(OverlaySpline, QStringLiteral("c"), QVector2D(1, 0));
        QCOMPARE(c.overlays(image).first().points.first(), QVector2D(2, 1));
        // The name "S" exists, but as a landmark and not as an angle. Kind and name have to match
        // together, so the landmark stays at (1, 1).
        c.translateOverlay(OverlayAngle, QStringLiteral("S"), QVector2D(1, 0));
        QCOMPARE(c.overlays(image).last().points.first(), QVector2D(1, 1));
        c.setOverlaysVisible(image, OverlayAll, false);
        QVERIFY(!c.getAllOverlayVisibleState());
        // The last overlay is the landmark. It goes although it has just been hidden, and the
        // spline remains.
        c.deleteLastOverlay();
        QCOMPARE(c.overlays(image).size(), 1);
    }

    // The selected picture, the scale and the overlay are spread over different pictures on
    // purpose, so a copy that mixes up their order is noticed.
    void copiesForCapture()
    {
        CViewController2D c;
        Images::Image* first = c.images()->addImage(QImage(20, 10, QImage::Format_RGB32));
        Images::Image* second = c.images()->addImage(QImage(20, 10, QImage::Format_RGB32));
        c.images()->setSelectedImage(second);
        c.setMillimetersToPixels(first, 0.1f);
        c.setDecimalPlaces(3);
        c.setBackgroundColor(Qt::white);
        OverlayItem item;
        c.loadOverlays(first, &item);
        c.setOverlays(first, {record(OverlayLandmark, {{1, 1}}, {}, {}, QStringLiteral("S"))});
        c.images()->addImage(QImage(20, 10, QImage::Format_RGB32));
        // The second of three pictures is selected, so the copy's selection has to be found at
        // index 1 and cannot pass by being just the first or the last.
        c.images()->setSelectedImage(second);

        c.setCloneOption(CViewController2D::CloneImagesOnly);
        QVERIFY(!c.cloneOption());
        QScopedPointer<CViewController2D> bare(c.clone(nullptr));
        // The copy does not take over the option it was made with: it is zero in the source and
        // not zero in the copy.
        QVERIFY(bare->cloneOption());
        QCOMPARE(bare->images()->rowCount(), 3);
        QVERIFY(bare->overlays(bare->images()->images().at(0)).isEmpty());
        // A copy of the pictures alone has its own information models and default settings, so it
        // reports one decimal place although the source has three.
        QVERIFY(bare->topLeftInfo() != c.topLeftInfo());
        QCOMPARE(bare->decimalPlaces(), 1);

        c.setCloneOption(CViewController2D::CloneWithOverlays);
        QScopedPointer<CViewController2D> copy(c.clone(nullptr));
        Images::Image* copied = copy->images()->images().at(0);
        QVERIFY(copied != first);
        QCOMPARE(copy->images()->selectedImage(), copy->images()->images().at(1));
        QCOMPARE(copy->millimetersToPixels(copied), 0.1f);
        // The third picture was never given a scale and reads 0, so a scale is copied for its own
        // picture and not spread to the others.
        QCOMPARE(copy->millimetersToPixels(copy->images()->images().at(2)), 0.0f);
        QCOMPARE(copy->backgroundColor(), QColor(Qt::white));
        // With overlays, the copy points to the source's own corner model, so a change through
        // either is seen by both. The list along the top is still a separate object.
        QCOMPARE(copy->topLeftInfo(), c.topLeftInfo());
        QVERIFY(copy->topInfoList() != c.topInfoList());
        QCOMPARE(copy->decimalPlaces(), 3);
        QCOMPARE(copy->overlays(copied).size(), 1);
        // Destroying the copy must not take the source's overlays with it, nor those shown in the
        // source's item, which was never given to the copy.
        copy.reset();
        QCOMPARE(c.overlays(first).size(), 1);
        QCOMPARE(item.getOverlays().size(), 1);
    }
};

// The class is defined in this source file, so the generated meta-object code has to be included
// after it. Without that include the Q_OBJECT members would be undefined when linking.
KALVORA_TEST_MAIN(TestOverlayRecords)
#include "test_overlayrecords.moc"
