// The QML pieces every view shares: information boxes and list, the toast and
// the title bar. Their models come from a view controller, which also maps the
// view library and with it its QML.
#include "controller/cviewcontroller.h"
#include "quickharness.h"

#include <QGuiApplication>
#include <QtTest>

namespace {
// Loaded from beside the view library's QML, so its files are types here.
const QUrl kBeside(QStringLiteral("qrc:/harness.qml"));

// Puts the body inside a black window of 600 by 400, and the sizes and pixels expected below
// depend on those numbers. The body uses single quotes so that it needs no escaping in C++. The
// imported parts need the prefix Vo, while types that lie beside the base address are used without
// one.
QByteArray window(const QByteArray& body)
{
    return "import QtQuick 2.9\nimport QtQuick.Window 2.2\nimport Quickparts 1.0 as Vo\n"
           "Window { width: 600; height: 400; color: 'black'\n" + body + "\n}\n";
}
} // namespace

class TestSharedQml : public QObject
{
    Q_OBJECT
private slots:
    void blankBoxIsTransparent()
    {
        viewdeck::CViewController controller(QStringLiteral("qrc:/view2d.qml"), QString());
        InformationModel& model = *controller.topLeftInfo();
        model.setVisible(true);
        // Two spaces count as blank: the box stays visible as an item but drops its red fill.
        model.setText(QStringLiteral("  "));
        model.setBackgroundColor(QStringLiteral("#ff0000"));
        model.setBorderColor(QStringLiteral("00ff00"));
        model.setBorderWidth(2);
        // The harness is declared after the controller and so is destroyed first. The QML that
        // uses the model is gone before the model's controller is.
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("Information { objectName: 'box'; model: _model; x: 10; y: 10 }"),
                             {{QStringLiteral("_model"), QVariant::fromValue(&model)}}, kBeside));
        QQuickItem* box = harness.items(QStringLiteral("box")).value(0);
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->property("color").value<QColor>().alpha(), 0);
        // The box starts at (10, 10), so this pixel lies inside both box and border. Black there
        // means that neither was painted.
        QUICK_COMPARE_COLOR(harness.frame().pixelColor(15, 15), QColor(0, 0, 0), 2);
        model.setText(QStringLiteral("Doe^Jane"));
        QCOMPARE(box->property("color").value<QColor>(), QColor(255, 0, 0));
        // The border colour was written without a number sign.
        QCOMPARE(box->property("border").value<QObject*>()->property("color").value<QColor>(), QColor(0, 255, 0));
        // The box is as wide as its text plus a margin of 10 on each side.
        QCOMPARE(box->width(), harness.items(QStringLiteral("informationText")).value(0)->property("contentWidth").toDouble() + 20);
        model.setVisible(false);
        QVERIFY(!box->isVisible());
    }

    // A banner longer than its view is wider wraps inside the view: none of
    // it runs off either end.
    void longBoxWrapsInsideItsView()
    {
        viewdeck::CViewController controller(QStringLiteral("qrc:/view2d.qml"), QString());
        InformationModel& model = *controller.bottomCenterInfo();
        model.setVisible(true);
        model.setBackgroundColor(QStringLiteral("#77000000"));
        model.setText(QStringLiteral("Not traced for Ricketts Analysis: Xi Point, Pm, Cc, Pt Point, DC, Cf, "
                                     "Eye Point, Soft Tissue Pogonion, Labrale Inferius, Labrale Superius"));
        quicktest::CHarness harness;
        // The view is 360 wide inside a window of 600. A box that wrapped at the window's edge
        // instead of the view's would stick out and fail.
        QVERIFY(harness.load(window("Item { objectName: 'view'; width: 360; height: 300\n"
                                    "  Information { objectName: 'box'; model: _model; anchors.bottom: parent.bottom;"
                                    " anchors.horizontalCenter: parent.horizontalCenter; anchors.margins: 10 } }"),
                             {{QStringLiteral("_model"), QVariant::fromValue(&model)}}, kBeside));
        QQuickItem* view = harness.items(QStringLiteral("view")).value(0);
        QQuickItem* box = harness.items(QStringLiteral("box")).value(0);
        QQuickItem* text = harness.items(QStringLiteral("informationText")).value(0);
        QVERIFY(view && box && text);
        // A frame is rendered first so that the layout has settled before positions are measured.
        harness.frame();
        // The box's corners are mapped into the view's coordinates, because the checks concern the
        // view's edges and not the window's.
        const QRectF shown = box->mapRectToItem(view, QRectF(0, 0, box->width(), box->height()));
        QVERIFY2(shown.left() >= 0 && shown.right() <= view->width() && shown.top() >= 0,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        QVERIFY(text->property("lineCount").toInt() > 1);
        QVERIFY(text->property("contentWidth").toDouble() <= text->width() + 0.5);
        QVERIFY(text->property("contentHeight").toDouble() <= box->height());
        // A short one keeps its own width.
        model.setText(QStringLiteral("Not traced for Steiner Analysis: N"));
        // The new layout may come later than the text change, so the line count is polled before
        // the width is compared.
        QTRY_COMPARE(text->property("lineCount").toInt(), 1);
        QCOMPARE(box->width(), text->property("contentWidth").toDouble() + 20);
    }

    void listSpreadsAcrossTheWidth()
    {
        viewdeck::CViewController controller(QStringLiteral("qrc:/view2d.qml"), QString());
        InformationModel& model = *controller.topInfoList();
        model.setVisible(true);
        // The text is JSON, and each entry of its list becomes one text item.
        model.setText(QStringLiteral("{\"infoList\": [\"Doe\", \"F 34\", \"2024-01-15\"]}"));
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("InformationDisplay { objectName: 'list'; model: _model; x: 0; y: 0; width: 600 }"),
                             {{QStringLiteral("_model"), QVariant::fromValue(&model)}}, kBeside));
        QList<QQuickItem*> texts = harness.items(QStringLiteral("informationListText"));
        QCOMPARE(texts.size(), 3);
        // The harness promises no order for the items it finds, so they are sorted from left to
        // right before the gaps are measured.
        std::sort(texts.begin(), texts.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
        QQuickItem* list = harness.items(QStringLiteral("list")).value(0);
        const auto left = [&](QQuickItem* t) { return t->mapToItem(list, QPointF(0, 0)).x(); };
        QTRY_COMPARE(left(texts[0]), 10.0);
        // The last text ends 10 short of the list's width of 600, which mirrors the first one
        // starting at 10.
        QVERIFY(qAbs(left(texts[2]) + texts[2]->width() - 590.0) < 1.0);
        // The free width is shared equally between neighbours, so the gaps match even though the
        // texts differ in length.
        const double gap1 = left(texts[1]) - (left(texts[0]) + texts[0]->width());
        const double gap2 = left(texts[2]) - (left(texts[1]) + texts[1]->width());
        QVERIFY(qAbs(gap1 - gap2) < 1.0);
        QVERIFY(gap1 > 50);
        // An empty text is not valid JSON; it has to clear the old entries and make the background
        // transparent.
        model.setText(QString());
        QTRY_COMPARE(harness.items(QStringLiteral("informationListText")).size(), 0);
        QCOMPARE(list->property("color").value<QColor>().alpha(), 0);
    }

    void toastPlacement_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("top");
        // The toast is 40 high in a window of 400. The bottom is 400 - 40 = 360 and the centre
        // (400 - 40) / 2 = 180. Position 3 lies outside the known values and falls back to the
        // bottom.
        QTest::newRow("bottom") << 0 << 360.0;
        QTest::newRow("top") << 1 << 0.0;
        QTest::newRow("centre") << 2 << 180.0;
        QTest::newRow("unknown means bottom") << 3 << 360.0;
    }
    void toastPlacement()
    {
        QFETCH(int, position);
        QFETCH(double, top);
        viewdeck::CViewController controller(QStringLiteral("qrc:/view2d.qml"), QString());
        ToastPopupModel& model = *controller.toastPopup();
        model.setText(QStringLiteral("Saved"));
        model.setToastPos(position);
        model.setBorderWidth(1); // the side margins follow the border
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("ToastPopup { objectName: 'toast'; model: _model }"),
                             {{QStringLiteral("_model"), QVariant::fromValue(&model)}}, kBeside));
        QQuickItem* toast = harness.items(QStringLiteral("toast")).value(0);
        QCOMPARE(toast->height(), 40.0);
        QCOMPARE(toast->y(), top);
        // One pixel of border is taken off on each side.
        QCOMPARE(toast->width(), 600.0 - 2);
        // The text changes after loading, so the height has to follow the wrapped lines and not
        // stay at the 40 of a single line.
        model.setText(QStringLiteral("a long message that wraps over several lines because the toast is only as wide as its view, "
                                     "a long message that wraps over several lines because the toast is only as wide as its view"));
        QVERIFY(toast->height() > 40);
    }

    void toastTiming()
    {
        viewdeck::CViewController controller(QStringLiteral("qrc:/view2d.qml"), QString());
        ToastPopupModel& model = *controller.toastPopup();
        // The tags are there to show that the text is displayed literally and not read as markup.
        model.setText(QStringLiteral("<b>Saved</b>"));
        model.setToastTimeout(300);
        quicktest::CHarness harness;
        QVERIFY(harness.load(window("ToastPopup { objectName: 'toast'; model: _model }"),
                             {{QStringLiteral("_model"), QVariant::fromValue(&model)}}, kBeside));
        QQuickItem* toast = harness.items(QStringLiteral("toast")).value(0);
        QQuickItem* text = harness.items(QStringLiteral("toastText")).value(0);
        QCOMPARE(text->property("textFormat").toInt(), 0); // Text.PlainText
        QVERIFY(!toast->isVisible());
        model.setVisible(true);
        QVERIFY(toast->isVisible());
        QTest::qWait(200);
        // Shown again: the full time starts over.
        model.setVisible(false);
        // Setting the model to false does not hide a toast that is already up; only its timer or
        // the item itself does.
        QVERIFY(toast->isVisible());
        toast->setVisible(false);
        model.setVisible(true);
        QVERIFY(toast->isVisible());
        // The second wait brings the time since the first showing to 400 ms, more than the timeout
        // of 300. The toast is still up only because the timer was started anew at the second
        // showing.
        QTest::qWait(200);
        QVERIFY(toast->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!toast->isVisible(), 1000);
        // The toast hides itself without writing back to the model, so the model's flag does not
        // tell whether it is on the screen.
        QVERIFY(model.visible());
    }

    // Four times as many characters give 200 and not 480, so the width does not grow in proportion
    // to the length.
    void titleWidth_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("width");
        QTest::newRow("ten characters") << "Lateral_01" << 120.0;
        QTest::newRow("forty characters") << "Lateral cephalogram of the first visit 1" << 200.0;
    }
    void titleWidth()
    {
        QFETCH(QString, title);
        QFETCH(double, width);
        quicktest::CHarness harness;
        // This test creates no controller, so it first makes sure that the view library's
        // resources are mapped. Without them the load below would fail with a less clear reason.
        QVERIFY(QFile::exists(QStringLiteral(":/view2d.qml")));
        QVERIFY(harness.load(window("Vo.ViewTitle { objectName: 'title'; text.text: _title; text.font.family: 'Monospace'; text.font.pointSize: 10 }"),
                             {{QStringLiteral("_title"), title}}, kBeside));
        QCOMPARE(harness.items(QStringLiteral("title")).value(0)->width(), width);
        QCOMPARE(harness.items(QStringLiteral("title")).value(0)->height(), 20.0);
    }
};

KALVORA_TEST_MAIN_IMPL(TestSharedQml, QGuiApplication)
#include "test_sharedqml.moc"
