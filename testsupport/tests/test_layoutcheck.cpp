// The layout check on small windows: each kind of fault is reported by the
// faulty widget's name, and a window laid out by its layouts reports nothing.
// The value-text check on a Qt Quick picture with two measurement values
// drawn as the overlay host's delegates draw them.

#include "ctestenvironment.h"
#include "layoutcheck.h"
#include "overlays/label.h"
#include "overlays/overlaykinds.h"
#include "overlays/simpletextoverlayimpl.h"
#include "overlays/overlayitem.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QMenu>
#include <QPushButton>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTextLayout>
#include <QtMath>
#include <QtTest>

#include <functional>

using Builder = std::function<void(QWidget* host)>;
// Builds small widget windows and Qt Quick pictures, each with a known fault or with none, runs
// the ktest check functions on them and compares the returned strings. In the table-driven tests
// the data function fills typed columns, and the slot of the same name fetches them, builds the
// window, shows it, waits until it is exposed and then calls the check. Expected findings are
// matched by substring or prefix; where a row may expect nothing, an empty string or a flag says
// that the list must be empty. The metatype declaration lets a builder function travel in a test
// table column.
Q_DECLARE_METATYPE(Builder)

namespace {

// A 240x120 picture at (20, 20) of a 300x200 view, and on it one delegate
// per label as OverlayItem.qml makes them: the text with its paddings, the
// box's corner where the C++ side puts it.
const char kPictureScene[] = R"(
import QtQuick 2.9
Rectangle {
    width: 300; height: 200; color: "black"
    Item {
        objectName: "overlayItem"
        x: 20; y: 20; width: 240; height: 120
        Repeater {
            model: valueLabels
            delegate: Item {
                objectName: "overlayLabel"
                property var lbl: modelData
                width: first.width; height: first.height
                Text {
                    id: first
                    objectName: "labelText"
                    leftPadding: 8; rightPadding: 8; topPadding: 7; bottomPadding: 7
                    text: lbl.text
                    color: "white"
                    font.pixelSize: 14
                }
            }
        }
    }
}
)";

// One value text on a ground of its own colour, with or without a plate
// under its glyphs, at the size the overlay host draws values.
const char kContrastScene[] = R"(
import QtQuick 2.9
Rectangle {
    width: 300; height: 200; color: ground
    Item {
        objectName: "overlayItem"
        x: 20; y: 20; width: 240; height: 120
        Item {
            objectName: "overlayLabel"
            property var lbl: valueLabel
            x: 60; y: 40
            width: first.width; height: first.height
            Rectangle {
                objectName: "labelPlate"
                visible: plate.a > 0
                x: 4; y: 5; width: first.width - 8; height: first.height - 10
                color: plate
            }
            Text {
                id: first
                objectName: "labelText"
                leftPadding: 8; rightPadding: 8; topPadding: 7; bottomPadding: 7
                text: valueLabel.text
                color: ink
                font.pixelSize: 12
            }
        }
    }
}
)";

// A value text "6.96" in ink on a plate over a ground, in a host window.
struct CValueScene
{
    // Declaration order matters: painter is built from value, so value comes first. Destruction
    // runs backwards, so host takes its child view and the QML scene down while the label that the
    // scene's bindings read still exists.
    QSharedPointer<Overlays::SimpleTextOverlay> value = QSharedPointer<Overlays::SimpleTextOverlay>::create();
    Overlays::SimpleTextOverlayImpl painter {value};
    QWidget host;
    QQuickWidget* view = new QQuickWidget(&host);
    QString error;

    // The scene's bindings look up valueLabel, ink, ground and plate by name in the root context,
    // so all four are set here, before load() creates the scene. The view gets the 300x200 of the
    // root rectangle, so one scene unit is one widget pixel.
    CValueScene(const QColor& ink, const QColor& ground, const QColor& plate)
    {
        value->setText(QStringLiteral("6.96"));
        host.setObjectName(QStringLiteral("host"));
        host.resize(320, 220);
        view->setObjectName(QStringLiteral("qvwPicture"));
        view->resize(300, 200);
        view->rootContext()->setContextProperty(QStringLiteral("valueLabel"), painter.label());
        view->rootContext()->setContextProperty(QStringLiteral("ink"), ink);
        view->rootContext()->setContextProperty(QStringLiteral("ground"), ground);
        view->rootContext()->setContextProperty(QStringLiteral("plate"), plate);
    }
    bool load(const QString& url)
    {
        // The view keeps the component it is given.
        auto* scene = new QQmlComponent(view->engine(), view);
        // The source comes from memory; the url just names it in error messages and serves as the
        // base for relative paths. A scene that does not compile leaves its text in error, for the
        // caller to print.
        scene->setData(kContrastScene, QUrl(url));
        if (!scene->isReady()) {
            error = scene->errorString();
            return false;
        }
        // The object is created in the view's own root context. In any other context the names set
        // by the constructor would not resolve.
        view->setContent(scene->url(), scene, scene->create(view->rootContext()));
        return true;
    }
};

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data. findingsOf stays outside that section, so it is not taken for a test.
class TestLayoutCheck : public QObject
{
    Q_OBJECT

    static QStringList findingsOf(const Builder& build)
    {
        // Builders parent their widgets to this host, which destroys them on return; the findings
        // are plain strings and outlive it. The 500x500 size holds the widest sample: the side
        // panel starts at x 250, is 240 wide and so ends at 490.
        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        host.resize(500, 500);
        build(&host);
        host.show();
        // The text returned here matches no expected finding and is not an empty list either, so a
        // window that never appears fails both the fault rows and the sound-window test, with the
        // reason in the message.
        if (!QTest::qWaitForWindowExposed(&host))
            return {QStringLiteral("not exposed")};
        ktest::SLayoutCheckOptions options;
        // Turned on for the "field" row, which expects a finding for a line edit too narrow for
        // its value.
        options.checkFieldTexts = true;
        return ktest::layoutFindings(&host, options);
    }

private slots:
    void reportsEachFault_data()
    {
        // The column names have to equal the variable names in the matching QFETCH calls, and the
        // types must agree too. The plain string literals streamed into the rows are stored as
        // QString, which suits the finding column.
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("finding");
        // The builders that use this helper capture it by value, because they are stored in the
        // table and run after this function has returned. A capture by reference would dangle by
        // then.
        const auto place = [](QWidget* widget, const QString& name, int width) {
            widget->setObjectName(name);
            widget->setFixedWidth(width);
            widget->move(10, 10);
        };
        QTest::newRow("label") << Builder([=](QWidget* host) {
            place(new QLabel(QStringLiteral("Landmark list"), host), QStringLiteral("lblNarrow"), 30);
        }) << "clipped text: QLabel lblNarrow in host";
        // Here the height is at fault, not the width: the text wraps at 120 px into several lines
        // while the label is held to the height of one.
        QTest::newRow("wrapped label") << Builder([=](QWidget* host) {
            auto* label = new QLabel(QStringLiteral("A patient with the same chart number already exists."), host);
            label->setWordWrap(true);
            place(label, QStringLiteral("lblQuestion"), 120);
            label->setFixedHeight(label->fontMetrics().height());
        }) << "clipped text: QLabel lblQuestion";
        QTest::newRow("button") << Builder([=](QWidget* host) {
            place(new QPushButton(QStringLiteral("Apply"), host), QStringLiteral("btnApply"), 24);
        }) << "clipped text: QPushButton btnApply";
        QTest::newRow("field") << Builder([=](QWidget* host) {
            place(new QLineEdit(QStringLiteral("82.00"), host), QStringLiteral("edtMean"), 20);
        }) << "clipped text: QLineEdit edtMean in host";
        QTest::newRow("boxes") << Builder([=](QWidget* host) {
            // An unassigned code point: no font has a glyph for it.
            place(new QLabel(QStringLiteral("Name ") + QChar(0x0378), host), QStringLiteral("lblName"), 200);
        }) << "text shown as boxes: QLabel lblName in host";
        QTest::newRow("check box") << Builder([=](QWidget* host) {
            place(new QCheckBox(QStringLiteral("Show landmarks"), host), QStringLiteral("chkShow"), 50);
        }) << "clipped text: QCheckBox chkShow";
        QTest::newRow("group title") << Builder([=](QWidget* host) {
            place(new QGroupBox(QStringLiteral("VTO/STO CONTROL"), host), QStringLiteral("grpControl"), 40);
        }) << "clipped text: QGroupBox grpControl";
        // Seven long day names share at most 200 px, which is under 29 px for each column.
        QTest::newRow("calendar") << Builder([=](QWidget* host) {
            auto* calendar = new QCalendarWidget(host);
            calendar->setHorizontalHeaderFormat(QCalendarWidget::LongDayNames);
            place(calendar, QStringLiteral("calMonth"), 200);
        }) << "clipped text: QCalendarWidget calMonth";
        // The inner frame spans x -60 to 90 in a panel 200 px wide, so 60 px are lost at the left
        // and nothing at the right. That is the number in the expected text.
        QTest::newRow("cut child") << Builder([](QWidget* host) {
            auto* panel = new QFrame(host);
            panel->setObjectName(QStringLiteral("frmPanel"));
            panel->setGeometry(10, 10, 200, 100);
            auto* area = new QFrame(panel);
            area->setObjectName(QStringLiteral("frmControl"));
            area->setGeometry(-60, 0, 150, 100);
        }) << "outside its parent: QFrame frmControl in frmPanel/host: cut at the left by 60 px";
        // A resizable scroll area still respects its widget's minimum width. 330 px in an area of
        // 240 leave at least 90 px out of view, and with the horizontal bar switched off the user
        // cannot reach them.
        QTest::newRow("panel wider than its scroll area") << Builder([](QWidget* host) {
            auto* area = new QScrollArea(host);
            area->setObjectName(QStringLiteral("scrPanel"));
            area->setWidgetResizable(true);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* items = new QWidget;
            items->setObjectName(QStringLiteral("wdgItems"));
            items->setMinimumWidth(330);
            area->setWidget(items);
            area->setGeometry(10, 10, 240, 200);
        }) << "outside its parent: QWidget wdgItems in scrPanel/host: the scroll area hides";
        // Adding the label to the panel's layout makes it a child of the panel, which is why
        // findChild gets it. Hidden explicitly, it stays hidden when the host is shown, so the
        // panel takes 240x400 px and draws nothing.
        QTest::newRow("empty side panel") << Builder([](QWidget* host) {
            auto* panel = new QWidget(host);
            panel->setObjectName(QStringLiteral("wdgSidePanel"));
            (new QGridLayout(panel))->addWidget(new QLabel(QStringLiteral("Landmark list")));
            panel->findChild<QLabel*>()->hide();
            panel->setGeometry(250, 0, 240, 400);
        }) << "empty column: QWidget wdgSidePanel in host: 240x400 px show nothing";
        // The view is capped at two text lines for eight entries, so the popup cannot show its
        // list properly.
        QTest::newRow("short popup") << Builder([](QWidget* host) {
            auto* box = new QComboBox(host);
            box->setObjectName(QStringLiteral("cmbRecordset"));
            for (int i = 0; i < 8; ++i)
                box->addItem(QStringLiteral("Recordset %1").arg(i));
            box->view()->setMaximumHeight(box->fontMetrics().height() * 2);
            box->move(10, 10);
        }) << "drop-down: QComboBox cmbRecordset in host: the popup shows";
        // The rule names the frame by its id because QLabel is itself a QFrame: a bare QFrame rule
        // would give the label a background as well. #505050 on #303030 comes to about 1.6:1.
        QTest::newRow("contrast") << Builder([](QWidget* host) {
            auto* ground = new QFrame(host);
            ground->setObjectName(QStringLiteral("frmDark"));
            ground->setStyleSheet(QStringLiteral("QFrame#frmDark { background-color: #303030; }"));
            ground->setGeometry(0, 0, 300, 100);
            auto* label = new QLabel(QStringLiteral("Opacity"), ground);
            label->setObjectName(QStringLiteral("lblOpacity"));
            label->setStyleSheet(QStringLiteral("color: #505050;"));
            label->move(10, 10);
        }) << "contrast: QLabel lblOpacity in frmDark/host: \"Opacity\" in #505050 on #303030";
    }
    void reportsEachFault()
    {
        // One finding that contains the fragment is enough; further findings from the same window
        // do not fail the row. That a faultless window yields none at all is tested in
        // soundWindowHasNoFinding.
        QFETCH(Builder, build);
        QFETCH(QString, finding);
        const QStringList found = findingsOf(build);
        QVERIFY2(!found.filter(finding).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The same kinds of widgets, sized by their layout.
    // A menu entry cut short and a list item wider than its cell are named;
    // whole ones are not.
    void menusAndItems()
    {
        QWidget host;
        host.resize(300, 200);
        auto* list = new QListWidget(&host);
        list->setObjectName(QStringLiteral("lstNames"));
        // At 60 px the short name fits and the long one does not, so exactly one finding is
        // expected. A second would mean that the whole name was reported too.
        list->setGeometry(10, 10, 60, 100);
        list->addItems({QStringLiteral("Ann"), QStringLiteral("Kim Min-jun Alexandra")});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QStringList items = ktest::itemTextFindings(list);
        QCOMPARE(items.size(), 1);
        QVERIFY2(items.first().contains(QLatin1String("\"Kim Min-jun Alexandra\"")), qPrintable(items.first()));

        // A table that wraps its words: a name on the two lines its row has
        // passes, one whose row has a single line does not, nor one whose
        // row holds its two lines but not twice its first, taller one (the
        // style then paints the first line only); a column title wider than
        // its section is named.
        auto* table = new QTableWidget(3, 2, &host);
        table->setObjectName(QStringLiteral("tbvNames"));
        table->setGeometry(80, 10, 200, 150);
        table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Date of Birth")});
        table->setColumnWidth(0, 110);
        table->setColumnWidth(1, 30);
        table->setWordWrap(true);
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Oosterhuis Alexandra")));
        table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Vandenberghe Maximiliana")));
        // Two lines plus 8 px let the first name wrap and pass, while the 20 px of the next row
        // have no room for the second line of a name that also wraps at 110 px.
        table->setRowHeight(0, 2 * table->fontMetrics().lineSpacing() + 8);
        table->setRowHeight(1, 20);
        // Written as UTF-8 escapes, the text does not depend on the encoding the compiler assumes
        // for the source.
        const QString twoScripts = QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E Oosterhuis");
        table->setItem(2, 0, new QTableWidgetItem(twoScripts));
        // Measures the real height of a text's line. A text layout takes in the fonts substituted
        // for missing glyphs, which the metrics of the table's own font would not show. The width
        // of 1000 keeps the text on one line, and the line has to be created between beginLayout
        // and endLayout.
        const auto lineHeight = [&](const QString& text) {
            QTextLayout layout(text, table->font());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1000);
            layout.endLayout();
            return qCeil(line.height());
        };
        const int taller = lineHeight(twoScripts.section(QLatin1Char(' '), 0, 0));
        const int plain = lineHeight(QStringLiteral("Oosterhuis"));
        // The row height set next is taller + plain + 1, which must stay below 2 * taller for the
        // case to arise, hence this condition. With 20 and 15 the row gets 36 px: enough for the
        // 35 px of both lines, less than the 40 px of twice the first. Without a taller fallback
        // font the test stops here with this message.
        QVERIFY2(taller > plain + 1, "a font of taller lines for the ideographs");
        table->setRowHeight(2, taller + plain + 1);
        // The table was added after the host was shown, so it does not appear by itself. The short
        // wait runs the event loop, which lets the pending layout and paint work happen before the
        // check.
        table->show();
        QTest::qWait(20);
        const QStringList cells = ktest::itemTextFindings(table);
        QVERIFY2(cells.filter(QStringLiteral("\"%1\" shows only").arg(twoScripts)).size() == 1, qPrintable(cells.join('\n')));
        // Three findings in all: the two names in rows 1 and 2 and the title of the 30 px column.
        // The exact count is what proves that the name in row 0 and the title "Name" pass.
        QCOMPARE(cells.size(), 3);
        QVERIFY2(cells.filter(QStringLiteral("\"Vandenberghe Maximiliana\" needs")).size() == 1, qPrintable(cells.join('\n')));
        QVERIFY2(cells.filter(QStringLiteral("column title \"Date of Birth\"")).size() == 1, qPrintable(cells.join('\n')));

        QMenu menu;
        menu.setObjectName(QStringLiteral("ContextMenu"));
        menu.addAction(QStringLiteral("Export Image"));
        // The entry's text ends in an ellipsis character while its tool tip carries the full
        // wording. The entry above it is whole and must not be named.
        menu.addAction(QStringLiteral("Export Image with Ov") + QChar(0x2026))->setToolTip(QStringLiteral("Export Image with Overlay"));
        // popup() returns at once, whereas exec() would block the test until the menu closed. The
        // findings are collected while the menu is up, and it is hidden before the comparisons,
        // since a failing one leaves the function immediately.
        menu.popup(host.mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QStringList entries = ktest::menuFindings(&menu);
        menu.hide();
        QCOMPARE(entries.size(), 1);
        QVERIFY2(entries.first().contains(QLatin1String("is cut short")), qPrintable(entries.first()));
    }

    void soundWindowHasNoFinding()
    {
        // Much the same texts and widgets as in the fault rows, this time sized by layouts, so a
        // finding here is a false alarm. The widgets are created without a parent; adding them to
        // a layout already installed on a widget gives them one.
        const QStringList found = findingsOf([](QWidget* host) {
            auto* layout = new QVBoxLayout(host);
            layout->addWidget(new QLabel(QStringLiteral("Landmark list")));
            auto* wrapped = new QLabel(QStringLiteral("A patient with the same chart number already exists."));
            wrapped->setWordWrap(true);
            layout->addWidget(wrapped);
            layout->addWidget(new QPushButton(QStringLiteral("Apply")));
            layout->addWidget(new QCheckBox(QStringLiteral("Show landmarks")));
            auto* group = new QGroupBox(QStringLiteral("VTO/STO CONTROL"));
            (new QVBoxLayout(group))->addWidget(new QLabel(QStringLiteral("Movement")));
            layout->addWidget(group);
            auto* box = new QComboBox;
            for (int i = 0; i < 8; ++i)
                box->addItem(QStringLiteral("Recordset %1").arg(i));
            layout->addWidget(box);
            layout->addWidget(new QCalendarWidget);
            // An empty row of a tool bar's height is a gap, not a column.
            auto* row = new QWidget;
            new QGridLayout(row);
            row->setFixedHeight(48);
            layout->addWidget(row);
        });
        // Unlike the fault rows, this tolerates nothing: a single finding fails the test, and all
        // of them are printed.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Two measurement values on one picture: the second placed against the
    // first one's glyphs (in units of their size, plus pixels); a patient box
    // over a value is not a value.
    void valueTextsOnAPicture_data()
    {
        // The second box is shifted by units times the first text's glyph size, plus pixels. Both
        // delegates have the same paddings, so the shift between the boxes is also the shift
        // between the glyphs.
        QTest::addColumn<QPointF>("units");
        QTest::addColumn<QPointF>("pixels");
        QTest::addColumn<bool>("patientBox");
        QTest::addColumn<QString>("finding");
        QTest::newRow("on one another") << QPointF(0.5, 0.3) << QPointF() << false
                                        << "value texts on one another: QQuickWidget qvwPicture in host: \"1.28\"";
        // One full glyph width plus half a pixel: the texts do not overlap, yet a gap this small
        // still counts as a collision. The next row leaves 6 px and passes.
        QTest::newRow("touching") << QPointF(1, 0) << QPointF(0.5, 0) << false
                                  << "value texts on one another: QQuickWidget qvwPicture in host: \"1.28\"";
        QTest::newRow("side by side") << QPointF(1, 0) << QPointF(6, 0) << false << QString();
        QTest::newRow("one below the other") << QPointF(0, 1) << QPointF(0, 4) << false << QString();
        // With a text height of 16 px, for example, the box lands at 30 + 6 * 16 = 126, below the
        // 120 px high picture but still inside the 200 px view.
        QTest::newRow("off the picture") << QPointF(0, 6) << QPointF() << false
                                         << "value text outside its picture: QQuickWidget qvwPicture in host: \"1.28\"";
        // Same offset as in the first row, so the kind of overlay is the one thing that turns a
        // finding into none.
        QTest::newRow("patient box over a value") << QPointF(0.5, 0.3) << QPointF() << true << QString();
    }
    void valueTextsOnAPicture()
    {
        QFETCH(QPointF, units);
        QFETCH(QPointF, pixels);
        QFETCH(bool, patientBox);
        QFETCH(QString, finding);
        auto first = QSharedPointer<Overlays::SimpleTextOverlay>::create();
        first->setText(QStringLiteral("130.98"));
        QSharedPointer<Overlays::SimpleTextOverlay> second;
        if (patientBox)
            second = QSharedPointer<Overlays::TextInfoOverlay>::create();
        else
            second = QSharedPointer<Overlays::SimpleTextOverlay>::create();
        second->setText(QStringLiteral("1.28"));
        // Both painters are declared before the host, so they are destroyed after it and their
        // labels outlast the delegates bound to them.
        Overlays::SimpleTextOverlayImpl firstPainter(first);
        std::unique_ptr<Overlays::SimpleTextOverlayImpl> secondPainter;
        // The same flag chose the object's class above, which is what makes the static downcast
        // valid. The two conditions have to stay in step.
        if (patientBox)
            secondPainter = std::make_unique<Overlays::TextInfoOverlayImpl>(second.staticCast<Overlays::TextInfoOverlay>());
        else
            secondPainter = std::make_unique<Overlays::SimpleTextOverlayImpl>(second);

        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        host.resize(320, 220);
        auto* view = new QQuickWidget(&host);
        view->setObjectName(QStringLiteral("qvwPicture"));
        view->setResizeMode(QQuickWidget::SizeRootObjectToView);
        view->resize(300, 200);
        // The Repeater makes one delegate per object in this list and hands it over as modelData.
        // The property has to exist before the scene is created below.
        view->rootContext()->setContextProperty(
            QStringLiteral("valueLabels"),
            QVariant::fromValue(QList<QObject*> {firstPainter.label(), secondPainter->label()}));
        QQmlComponent scene(view->engine());
        scene.setData(kPictureScene, QUrl(QStringLiteral("qrc:/picture.qml")));
        QVERIFY2(scene.isReady(), qPrintable(scene.errorString()));
        view->setContent(scene.url(), &scene, scene.create(view->rootContext()));
        QVERIFY(view->rootObject());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // The value first, the one placed against it second.
        QList<QQuickItem*> boxes;
        // Walks the tree of visual children, where the Repeater's delegates are found under
        // overlayItem. The list grows while it is being read, so the loop goes by index and asks
        // for the size each time; iterators would be invalidated by the appends.
        QList<QQuickItem*> items {view->rootObject()};
        for (int i = 0; i < items.size(); ++i)
            items += items[i]->childItems();
        for (QQuickItem* item : qAsConst(items)) {
            if (item->objectName() != QLatin1String("overlayLabel"))
                continue;
            // A box is recognised by the label object it shows, not by its place in the tree, so
            // boxes[0] is the "130.98" box whatever order the walk meets them in.
            auto* label = item->property("lbl").value<QObject*>();
            if (label == firstPainter.label())
                boxes.prepend(item);
            else
                boxes.append(item);
        }
        QCOMPARE(boxes.size(), 2);
        // value(0) gives a null pointer instead of failing when the delegate has no child, and the
        // next line turns that into a test failure.
        QQuickItem* text = boxes[0]->childItems().value(0);
        QVERIFY(text);
        // The content size leaves out the paddings; the item's own width and height would include
        // them and spoil the offsets.
        const QSizeF glyphs(text->property("contentWidth").toReal(), text->property("contentHeight").toReal());
        // The delegates bind neither x nor y, so positions set here stay. With glyphs of 50x16 px
        // the first row puts the second box at (40 + 25, 30 + 4.8), well inside the first text.
        boxes[0]->setPosition(QPointF(40, 30));
        boxes[1]->setPosition(QPointF(40 + units.x() * glyphs.width() + pixels.x(),
                                      30 + units.y() * glyphs.height() + pixels.y()));

        const QStringList found = ktest::overlayLabelFindings(&host);
        // Exactly one finding is required, so a pair of colliding texts must not be reported once
        // for each of them.
        if (finding.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found.size() == 1 && found.first().startsWith(finding), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A view's title tab and its information box (the image's levels) as the
    // view's frame places them: the box below the tab, or pushed up under it.
    void viewFrameTexts_data()
    {
        // The title tab covers y 0 to 20. A box at 30 stays clear of it. At 0 its two lines,
        // centred in 50 px, reach up into the title: with 14 px lines they cover 11 to 39 and the
        // title 3 to 17.
        QTest::addColumn<int>("boxTop");
        QTest::addColumn<bool>("titleShown");
        QTest::addColumn<QString>("finding");
        QTest::newRow("levels below the title") << 30 << true << QString();
        QTest::newRow("title over the levels") << 0 << true
                                               << "QQuickWidget qvwPicture in host: \"Photo_PA\" at ";
        // The tab around the title is hidden, not the text item itself, so the check has to
        // respect visibility inherited from a parent.
        QTest::newRow("hidden title over the levels") << 0 << false << QString();
    }
    void viewFrameTexts()
    {
        QFETCH(int, boxTop);
        QFETCH(bool, titleShown);
        QFETCH(QString, finding);
        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        host.resize(320, 220);
        auto* view = new QQuickWidget(&host);
        view->setObjectName(QStringLiteral("qvwPicture"));
        view->setResizeMode(QQuickWidget::SizeRootObjectToView);
        view->resize(300, 200);
        QQmlComponent scene(view->engine());
        // The two arg() calls fill %1 with the tab's visibility and %2 with the box's top. The
        // doubled backslash leaves \n for QML to read as the line break between the two levels.
        scene.setData(QStringLiteral("import QtQuick 2.9\n"
                                     "Rectangle { color: \"black\"\n"
                                     "  Rectangle { x: 0; y: 0; width: 120; height: 20; visible: %1\n"
                                     "    Text { objectName: \"titleText\"; anchors.fill: parent; anchors.leftMargin: 5;"
                                     " verticalAlignment: Text.AlignVCenter; text: \"Photo_PA\" } }\n"
                                     "  Rectangle { x: 10; y: %2; width: 140; height: 50; color: \"transparent\"\n"
                                     "    Text { objectName: \"informationText\"; anchors.fill: parent; anchors.leftMargin: 10;"
                                     " verticalAlignment: Text.AlignVCenter; text: \"Brightness: 0\\nContrast: 0\" } }\n"
                                     "}\n")
                          .arg(titleShown ? QStringLiteral("true") : QStringLiteral("false"))
                          .arg(boxTop)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/frame.qml")));
        QVERIFY2(scene.isReady(), qPrintable(scene.errorString()));
        view->setContent(scene.url(), &scene, scene.create(view->rootContext()));
        QVERIFY(view->rootObject());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QStringList found = ktest::viewFrameTextFindings(&host);
        // A collision must come as one finding that names both texts: it starts with the title and
        // mentions the levels.
        if (finding.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found.size() == 1 && found.first().startsWith(finding) && found.first().contains(QLatin1String("Brightness")),
                     qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A value text on the radiograph's greys, read against what lies under
    // it: the settings' green and below-norm blue fall short on bone and on
    // the dark, and stand on a plate of white.
    void valueTextContrast_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("plate");
        QTest::addColumn<bool>("readable");
        // Alpha 0 makes the scene's plate rectangle invisible, so the text stands directly on the
        // ground colour.
        const QColor none(0, 0, 0, 0);
        const QColor green(QStringLiteral("#007d02"));
        const QColor blue(QStringLiteral("#0000ff"));
        // The green comes to about 1.4:1 on #828282, 1.8:1 on #464646 and 3.0:1 on #212121, and
        // all three are expected to be reported. On the white plate it reaches about 5.3:1 and
        // passes.
        QTest::newRow("green on bone") << green << QColor(QStringLiteral("#828282")) << none << false;
        QTest::newRow("green on dark bone") << green << QColor(QStringLiteral("#464646")) << none << false;
        QTest::newRow("green on the dark") << green << QColor(QStringLiteral("#212121")) << none << false;
        // Blue has a low luminance, so it is about 1.1:1 on this grey but about 8.6:1 on white.
        QTest::newRow("blue on bone") << blue << QColor(QStringLiteral("#464646")) << none << false;
        QTest::newRow("green on a plate on bone") << green << QColor(QStringLiteral("#828282")) << QColor(Qt::white) << true;
        QTest::newRow("blue on a plate on the dark") << blue << QColor(QStringLiteral("#212121")) << QColor(Qt::white) << true;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << none << true;
    }
    void valueTextContrast()
    {
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        QFETCH(QColor, plate);
        QFETCH(bool, readable);
        CValueScene scene(ink, ground, plate);
        QVERIFY2(scene.load(QStringLiteral("qrc:/contrast.qml")), qPrintable(scene.error));
        QWidget& host = scene.host;
        QQuickWidget* view = scene.view;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Makes sure the check sees the value at all. Without this the readable rows would also
        // pass if no text were found, since no text gives no finding.
        QCOMPARE(ktest::overlayValueTexts(&host), QStringList {QStringLiteral("6.96")});
        // This overload works on texts and a picture passed in, and the finding carries the name
        // given here. That is why the expected prefix has plain qvwPicture and not the widget path
        // of the other tests.
        const QStringList found = ktest::overlayLabelFindings(ktest::overlayValueTextsAt(view->rootObject()),
                                                              view->grabFramebuffer(), 1.0, QStringLiteral("qvwPicture"));
        if (readable)
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found.size() == 1 && found.first().startsWith(QStringLiteral("value text hard to read: qvwPicture: \"6.96\"")),
                     qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A line drawn over a value text's glyphs is found, one beside it or
    // under its plate is not.
    void valueTextCrossedByAFigure_data()
    {
        // The value's box starts at y 40 and its glyphs 7 px lower; with a 14 px line they cover
        // 47 to 61, so 54 runs through their middle and 100 passes below the box. The qreal casts
        // are needed because a table cell must have exactly its column's type.
        QTest::addColumn<qreal>("z");
        QTest::addColumn<qreal>("y");
        QTest::addColumn<bool>("crossed");
        QTest::newRow("line over the glyphs") << qreal(1) << qreal(54) << true;
        QTest::newRow("line beside the text") << qreal(1) << qreal(100) << false;
        // With z -1 the figure layer lies below the value's item, whose z is 0, and the opaque
        // plate hides the line behind the glyphs.
        QTest::newRow("line under the plate") << qreal(-1) << qreal(54) << false;
    }
    void valueTextCrossedByAFigure()
    {
        QFETCH(qreal, z);
        QFETCH(qreal, y);
        QFETCH(bool, crossed);
        // Blue on a white plate is readable by itself, so no contrast finding can mix with the one
        // this test looks for.
        CValueScene scene(Qt::blue, Qt::black, Qt::white);
        QVERIFY2(scene.load(QStringLiteral("qrc:/crossed.qml")), qPrintable(scene.error));
        QWidget& host = scene.host;
        QQuickWidget* view = scene.view;
        auto* overlay = view->rootObject()->findChild<QQuickItem*>(QStringLiteral("overlayItem"));
        QVERIFY(overlay);
        // The figures an overlay host draws, in a layer of the picture's.
        auto* figures = new Overlays::OverlayItem(overlay);
        // The layer gets the size of overlayItem and sits at its origin, so the line's coordinates
        // are those of the picture, and x 0 to 240 crosses its full width.
        figures->setSize(QSizeF(overlay->width(), overlay->height()));
        figures->setZ(z);
        auto line = QSharedPointer<Overlays::SimpleLineOverlay>::create();
        line->setPoint1(QVector2D(0, float(y)));
        line->setPoint2(QVector2D(240, float(y)));
        figures->setOverlays({line});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QStringList found = ktest::overlayLabelFindings(&host);
        if (crossed)
            QVERIFY2(found.size() == 1
                         && found.first().startsWith(QStringLiteral(
                             "value text crossed by a drawn figure: QQuickWidget qvwPicture in host: \"6.96\"")),
                     qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // The check must hand the figure layer back visible, whatever it does with it while
        // looking.
        QVERIFY(figures->isVisible());
    }

    // Buttons under a style sheet: each fault by the button and the state it
    // shows in; an empty finding for a button that reads in every state.
    void buttonFaults_data()
    {
        // The finding names the button and the state in which it fails. Each row adds rules after
        // a common face; a later rule of equal weight wins, and one with a state such as :hover
        // outweighs the plain rule while that state holds.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QString>("finding");
        const QString face = QStringLiteral("QPushButton { background: #ffffff; color: #1f2a30; border: 1px solid #c2ccd1; "
                                            "padding: 2px; } ");
        QTest::newRow("readable") << face + QStringLiteral("QPushButton:hover { background: #e3f1eb; } "
                                                           "QPushButton:disabled { color: #5b6b73; }")
                                  << "Apply" << true << "";
        QTest::newRow("blank") << face << "" << false << "btnProbe in host: picture as shown: nothing drawn on #ffffff";
        // Of the 32 px width, two paddings of 14 and two borders of 1 leave 2 px for the text.
        QTest::newRow("padding leaves no room")
            << face + QStringLiteral("QPushButton { padding: 4px 14px; }") << "<<" << false
            << "btnProbe in host: text as shown:";
        QTest::newRow("white on white") << face + QStringLiteral("QPushButton { color: #f4f4f4; }") << "OK" << false
                                        << "btnProbe in host: text as shown: 0 px at 3:1 on #ffffff";
        // The hover ground equals the face's text colour, so the label vanishes under the mouse
        // though it reads well at rest.
        QTest::newRow("hover ground") << face + QStringLiteral("QPushButton:hover { background: #1f2a30; }") << "OK"
                                      << false << "btnProbe in host: text hovered: nothing drawn on #1f2a30";
        QTest::newRow("pressed ground") << face + QStringLiteral("QPushButton:pressed { background: #1f2a30; }") << "OK"
                                        << false << "btnProbe in host: text pressed:";
        // The button is checkable and starts unchecked, so the white text shows up only once the
        // check looks at the other state.
        QTest::newRow("checked ground") << face + QStringLiteral("QPushButton:checked { color: #ffffff; }") << "OK"
                                        << true << "btnProbe in host: text with the other check state:";
        QTest::newRow("disabled text") << face + QStringLiteral("QPushButton:disabled { color: #ffffff; }") << "OK"
                                       << false << "btnProbe in host: text disabled:";
    }
    void buttonFaults()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, text);
        QFETCH(bool, checkable);
        QFETCH(QString, finding);
        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        // Set on the host, the sheet reaches the button as its child. The button's fixed 32x26
        // geometry is what the padding row relies on.
        host.setStyleSheet(sheet);
        host.resize(200, 100);
        auto* button = new QPushButton(text, &host);
        button->setObjectName(QStringLiteral("btnProbe"));
        button->setCheckable(checkable);
        button->setGeometry(10, 10, 32, 26);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QStringList found = ktest::buttonFindings(&host);
        if (finding.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(!found.filter(finding).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // Left as found.
        QVERIFY(button->isEnabled() && !button->isDown() && !button->isChecked() && !button->underMouse());
        // The label is compared too, so a check that changes the text while measuring has to put
        // it back.
        QCOMPARE(button->text(), text);
    }

    void contrastRatio()
    {
        // Ratios are scaled by 100 and rounded, which gives whole numbers to compare. Black on
        // white is (1 + 0.05) / (0 + 0.05) = 21, hence 2100; #767676 on white is about 4.54, hence
        // 454. Both calls pass the darker colour first.
        QCOMPARE(qRound(ktest::contrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(qRound(ktest::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);
    }
};

// The Q_OBJECT class is defined in a source file and not in a header, so the moc code for it is
// included right below. Without that include its meta-object, through which Qt Test finds the
// slots, would be undefined at link time.
KALVORA_TEST_MAIN(TestLayoutCheck)
#include "test_layoutcheck.moc"
