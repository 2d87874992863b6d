// The simulation tab's panels without a server: the warping history and
// data-set models, the measurement table with its result panel and graph, the
// movement entry and the small control-panel items.
#include "canalysisgraphwidget.h"
#include "canalysisresultwidget.h"
#include "ccontrolitemhistoryvto.h"
#include "ccontrolitemsimulationfunction.h"
#include "ccontrolitemvtocontrol.h"
#include "ccontrolitemvtomovement.h"
#include "ccontrolitemvtoresult.h"
#include "ccontrolitemvtosettings.h"
#include "cmeasurementtablemodel.h"
#include "cmeasurementtableview.h"
#include "cvtodatatablemodel.h"
#include "cwarpinghistorytablemodel.h"
#include "cwidgetlabel.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

// Builds a history entry for the tests. Name and label get the same text, so labels() can compare
// entries by a short string. The kind follows from the angle alone: any non-zero angle makes the
// entry a rotation, even when x or y is set too. x and y are in pixels, while the angle is in
// degrees.
SWarpingHistoryItem move(const char* name, float x, float y = 0.0f, float angle = 0.0f)
{
    SWarpingHistoryItem item;
    item.name = QString::fromLatin1(name);
    item.label = item.name;
    item.kind = angle != 0.0f ? SWarpingHistoryItem::eRotation : SWarpingHistoryItem::eTranslation;
    item.x = x;
    item.y = y;
    item.angle = angle;
    return item;
}

// Flattens the history into its labels, first row included, so one comparison checks both the
// content and the order of the rows.
QStringList labels(const CWarpingHistoryTableModel& model)
{
    QStringList list;
    for (const SWarpingHistoryItem& item : model.getWarpingHistoryList())
        list << item.label;
    return list;
}

// Looks up a widget by object name and type, so a match needs both. A failed lookup prints the
// name first, which makes the output point to the widget when the null result is used by the
// caller.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qWarning("missing %s", name);
    return widget;
}

// Sends a mouse move with no button pressed straight to the viewport, because an item view gets
// its mouse events there and not on its outer frame. The event is handled before the call returns
// and the real cursor stays where it is, so signals can be counted right after it.
void hover(QWidget* viewport, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// QTest clicks the centre of the widget when no position is given, so the target needs no
// coordinates.
void doubleClick(QWidget* widget)
{
    QTest::mouseDClick(widget, Qt::LeftButton);
}

} // namespace

// Each slot builds its own models and widgets, so the cases do not depend on each other's order.
// What they share is m_settings, which the common store points to from initTestCase() until
// cleanupTestCase().
class TestSimulationPanels : public QObject
{
    Q_OBJECT

    kalvora::CSettingData m_settings {nullptr};

private slots:
    // Runs once before the cases. The three chart colours differ from each other, so a colour read
    // back from the measurement model tells which of the mean, over and under branches was taken.
    void initTestCase()
    {
        auto* analysis = m_settings.getSharingSettingData()->getAnalysis();
        analysis->setChartMeanTextColor(QStringLiteral("#00ff00"));
        analysis->setChartOverTextColor(QStringLiteral("#ff0000"));
        analysis->setChartUnderTextColor(QStringLiteral("#0000ff"));
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    // The store holds a plain pointer to a member of this object, so it is reset before the object
    // goes away.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }

    // Row 0, "Primitive", is the starting state: it exists in a new model, reads 0.00 in the three
    // value columns, and survives both delete and reset.
    void historyKeepsPrimitiveAndCutsAfterSelection()
    {
        CWarpingHistoryTableModel model;
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Primitive"));
        for (int column = 1; column < 4; ++column)
            QCOMPARE(model.data(model.index(0, column)).toString(), QStringLiteral("0.00"));

        // With only the primitive row present, neither call may announce a removal; a view would
        // otherwise drop a row that the model still has.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.deleteLastWarpingHistory();
        model.resetWarpingHistory();
        QCOMPARE(removed.count(), 0);
        QCOMPARE(model.rowCount(), 1);

        // A selection of -1 means that no row is chosen, so the entry goes to the end and nothing
        // is cut.
        model.addWarpingHistory(-1, move("A", 1));
        model.addWarpingHistory(-1, move("B", 2));
        model.addWarpingHistory(-1, move("C", 3));
        model.addWarpingHistory(3, move("D", 4)); // the last row selected: appended
        QCOMPARE(labels(model), (QStringList {"Primitive", "A", "B", "C", "D"}));
        // Row 1 is A, so the rows behind it, 2 to 4 (B, C and D), go before E is added as the new
        // row 2. The cut is one removal with first 2 and last 4, not three single ones.
        model.addWarpingHistory(1, move("E", 5)); // continue after A
        QCOMPARE(labels(model), (QStringList {"Primitive", "A", "E"}));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 2);
        QCOMPARE(removed.at(0).at(2).toInt(), 4);

        model.deleteLastWarpingHistory();
        QCOMPARE(labels(model), (QStringList {"Primitive", "A"}));
        model.addWarpingHistory(-1, move("F", 6));
        model.resetWarpingHistory();
        QCOMPARE(labels(model), QStringList {"Primitive"});
        // The three removals are the cut before E, the deletion of E, and the reset, which takes A
        // and F out together. Appending F removed nothing.
        QCOMPARE(removed.count(), 3);
    }

    // Offsets are stored in pixels and scaled only for display: 25 px at 0.1 mm per pixel reads
    // 2.50 and -12 px reads -1.20. The angle is not scaled, so 7.5 stays 7.50.
    void historyShowsMillimetresAndDegrees()
    {
        CWarpingHistoryTableModel model;
        model.setPixelSpacing(0.1);
        model.addWarpingHistory(-1, move("Pogonion", 25.0f, -12.0f, 7.5f));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("2.50"));
        QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("-1.20"));
        QCOMPARE(model.data(model.index(1, 3)).toString(), QStringLiteral("7.50"));
        // Column 4 and row 2 lie just past the end, so index() yields an invalid index and data()
        // must answer with an empty variant.
        QVERIFY(!model.data(model.index(1, 4)).isValid());
        QVERIFY(!model.data(model.index(2, 0)).isValid());
        // Alignment does not depend on the cell, so it is answered even for an index outside the
        // table.
        QCOMPARE(model.data(model.index(5, 9), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Landmark"));
        QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Angle"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    }

    // An index out of range must leave the list as it is and write a log entry that names the
    // failed condition, the function and the source file. The capture listens to the "common"
    // category, where these entries arrive.
    void dataSetModelShowsTheDateAndGuardsIndexes()
    {
        CLogCapture log({QStringLiteral("common")});
        CVtoDataTableModel model;
        SRecordsetVTOSTO entry;
        // The time is 14:30 so that its "14" would show up in the text if the column printed more
        // than the date; no part of 5 March 2024 contains those digits.
        entry.vtosto = kalvora::CRecordsetVTOSTO(QStringLiteral("Plan"), QDateTime(QDate(2024, 3, 5), QTime(14, 30)),
                                                 QDateTime());
        model.addRecordsetVTOSTO(entry);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Plan"));
        const QString date = model.data(model.index(0, 1)).toString();
        QVERIFY2(!date.contains(QStringLiteral("14")) && date.contains(QStringLiteral("2024")), qPrintable(date));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Created Date"));

        // Pairs a call that uses a bad index with the text its log entry must contain. With one
        // row in the model, 1 is the first index past the end and -1 the nearest one below the
        // start.
        struct SCase
        {
            const char* expression = nullptr;
            const char* function = nullptr;
            std::function<void()> call;
        };
        const QVector<SCase> cases = {
            {"index >= 0 && index < m_vecVTOData.count()", "CVtoDataTableModel::getRecordsetVTOSTO",
             [&] { QVERIFY(model.getRecordsetVTOSTO(1).vtosto.getName().isEmpty()); }},
            {"nIndex >= 0 && nIndex < m_vecVTOData.count()", "CVtoDataTableModel::deleteRecordsetVTOSTO",
             [&] { model.deleteRecordsetVTOSTO(-1); }},
            {"nIndex >= 0 && nIndex < m_vecVTOData.count()", "CVtoDataTableModel::updateRecordsetVTOSTO",
             [&] { model.updateRecordsetVTOSTO(1, SRecordsetVTOSTO()); }},
        };
        for (const SCase& c : cases) {
            // The delete and update cases log the same condition, so the entries of the previous
            // call have to go first; the function name then tells the two apart.
            log.clear();
            c.call();
            const QString all = log.lines().join(QLatin1Char('\n'));
            QVERIFY2(all.contains(QString::fromLatin1(c.expression)) && all.contains(QString::fromLatin1(c.function))
                         && all.contains(QStringLiteral("data\\warpinghistory\\cvtodatatablemodel")),
                     qPrintable(all));
        }
        // The rejected delete and update must have changed nothing: the one row is still there
        // under its old name.
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.getRecordsetVTOSTO(0).vtosto.getName(), QStringLiteral("Plan"));
    }

    // The value -999999 is displayed as "Insufficient" instead of a number, yet it is still
    // compared for its colour. Against mean 82 and deviation 2 it lies below 80, so the text gets
    // the under colour.
    void measurementTextsColoursAndHeader()
    {
        CMeasurementTableModel model;
        model.addResultRow(QStringLiteral("SNA"), -999999, 82, 2);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Result"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Insufficient"));
        QCOMPARE(model.data(model.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(QStringLiteral("#0000ff")));
        // One before/after row switches the whole table from two columns to three and renames
        // column 1 from "Result" to "Before", although the first row was added as a plain result.
        model.addBeforeAfterRow(QStringLiteral("SNB"), 80, 80, 2, 82.000001);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Measurement Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Before"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("After"));
        QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("82.00"));
        // Only the values are coloured by their deviation; the name column stays black.
        QCOMPARE(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QVERIFY(!model.data(model.index(1, 3)).isValid());
        // getRow() returns an empty pair for an index outside the rows, here -1 and 2 with two
        // rows present, so a caller can test the size of the second part.
        QCOMPARE(model.getRow(-1).second.size(), 0);
        QCOMPARE(model.getRow(2).first, QString());

        // value, mean, sd -> colour: the boundary is strict at one deviation
        const struct { double v = 0.0, m = 0.0, s = 0.0; const char* colour = nullptr; } cases[] = {
            {82.0, 80.0, 2.0, "#00ff00"}, {78.0, 80.0, 2.0, "#00ff00"}, {82.01, 80.0, 2.0, "#ff0000"},
            {77.99, 80.0, 2.0, "#0000ff"}, {500.0, -999999, 2.0, "#00ff00"}, {-500.0, 80.0, -999999, "#00ff00"},
        };
        // With mean 80 and deviation 2 the band runs from 78 to 82 with both ends inside: 82 keeps
        // the mean colour and 82.01 gets the over colour. If the mean or the deviation is -999999
        // there is no band, so even 500 and -500 keep the mean colour.
        for (const auto& c : cases)
            QCOMPARE(CMeasurementTableModel::valueColor(c.v, c.m, c.s), QString::fromLatin1(c.colour));
        model.clearRows();
        QCOMPARE(model.rowCount(), 0);
    }

    // The view remembers which row the mouse is on: moving within a row is silent, a new row emits
    // signalEnter, and leaving the rows emits signalLeave and forgets the row.
    void tableReportsHoverOncePerRow()
    {
        CMeasurementTableModel model;
        CMeasurementTableView view;
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        // Row heights and global positions are compared below, so the window must be on screen and
        // laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy enter(&view, &CMeasurementTableView::signalEnter);
        QSignalSpy leave(&view, &CMeasurementTableView::signalLeave);
        hover(view.viewport(), QPoint(20, 5));
        QCOMPARE(enter.count(), 0); // no rows
        model.addResultRow(QStringLiteral("a"), 1, 2, 3);
        model.addResultRow(QStringLiteral("b"), 1, 2, 3);
        // Lets the view lay out the two new rows before their height is read and used for the
        // mouse positions.
        QApplication::processEvents();
        const int h = view.rowHeight(0);
        hover(view.viewport(), QPoint(20, 2));
        // Still inside row 0, at a different x and near its lower edge, so the count must stay at
        // one.
        hover(view.viewport(), QPoint(30, h - 2));
        QCOMPARE(enter.count(), 1);
        QCOMPARE(enter.at(0).at(0).value<QModelIndex>().row(), 0);
        // The reported point has the x of the first move, 20, and the y of the row's lower edge in
        // global coordinates. The header height is added because row positions count from the
        // viewport, while mapToGlobal() is called on the whole view.
        const QPoint expected =
            view.mapToGlobal(QPoint(20, view.horizontalHeader()->height() + view.rowViewportPosition(0))) + QPoint(0, h);
        QCOMPARE(enter.at(0).at(1).toPoint(), expected);
        QCOMPARE(enter.at(0).at(2).toInt(), h);
        hover(view.viewport(), QPoint(20, h + 2));
        QCOMPARE(enter.count(), 2);
        QCOMPARE(enter.at(1).at(0).value<QModelIndex>().row(), 1);
        hover(view.viewport(), QPoint(20, 3 * h + 5)); // below the rows
        QCOMPARE(leave.count(), 1);
        // Row 1 was also the last row reported, but the leave in between cleared it, so entering
        // it again must emit again.
        hover(view.viewport(), QPoint(20, h + 2));
        QCOMPARE(enter.count(), 3);
        // The pointer can also leave the widget without crossing the empty area. This event goes
        // to the view itself, not to its viewport, and must report a leave as well.
        QEvent leaving(QEvent::Leave);
        QApplication::sendEvent(&view, &leaving);
        QCOMPARE(leave.count(), 2);
    }

    void graphTickSteps_data()
    {
        QTest::addColumn<float>("sd");
        QTest::addColumn<float>("before");
        QTest::addColumn<int>("step");
        // With a deviation above zero the step follows its leading digit: 25 gives 20, 3.7 gives
        // 3. Below one the digit itself is returned as a whole number, so 0.45 gives 4 and 0.05
        // gives 5.
        QTest::newRow("25") << 25.0f << 0.0f << 20;
        QTest::newRow("3.7") << 3.7f << 0.0f << 3;
        QTest::newRow("0.45") << 0.45f << 0.0f << 4;
        QTest::newRow("0.05") << 0.05f << 0.0f << 5;
        // A deviation of zero says nothing about the scale, so the step comes from the size of the
        // before value instead: 7 gives 3, 50 gives 30, 150 gives 40 and 900 gives 100.
        QTest::newRow("0, before 50") << 0.0f << 50.0f << 30;
        QTest::newRow("0, before -0.5") << 0.0f << -0.5f << 1;
        QTest::newRow("0, before 7") << 0.0f << 7.0f << 3;
        QTest::newRow("0, before 150") << 0.0f << 150.0f << 40;
        QTest::newRow("0, before 900") << 0.0f << 900.0f << 100;
    }
    void graphTickSteps()
    {
        // QFETCH finds the columns by name, and the types must match those given to addColumn() in
        // the data function.
        QFETCH(float, sd);
        QFETCH(float, before);
        QFETCH(int, step);
        QCOMPARE(CAnalysisGraphWidget::tickStep(sd, before), step);
    }

    // The arguments here are mean, deviation, then the measured values, whereas addResultRow() of
    // the table model takes the value first.
    void resultPanelTextsAndGraph()
    {
        CAnalysisResultWidget panel;
        QCOMPARE(panel.size(), QSize(400, 109));
        // The panel pops up near the mouse, so it must let input through; otherwise it would take
        // the moves meant for the widgets beneath it.
        QVERIFY(panel.windowFlags() & Qt::WindowTransparentForInput);
        QVERIFY(panel.testAttribute(Qt::WA_TransparentForMouseEvents));
        panel.setResult(QStringLiteral("SNA"), -999999, 2, -999999);
        auto* mean = child<QLabel>(&panel, "lblMean");
        auto* before = child<QLabel>(&panel, "lblBefore");
        auto* after = child<QLabel>(&panel, "lblAfter");
        QCOMPARE(child<QLabel>(&panel, "lblTitle")->text(), QStringLiteral("SNA"));
        // A missing mean becomes "-" while the known deviation is still printed. A single result
        // uses the after label with the word "Result" and leaves the before label empty.
        QCOMPARE(mean->text(), QStringLiteral("<font color=#008000>Mean - SD 2.00</font>"));
        QCOMPARE(before->text(), QString());
        QCOMPARE(after->text(), QStringLiteral("<font color=#ff0000>Result Insufficient</font>"));
        QVERIFY(!panel.graph()->meanKnown());
        QVERIFY(!panel.graph()->before() && !panel.graph()->after());
        // No marker for a value that is not there: nothing red or blue is drawn.
        const auto drawn = [&panel](const char* color) {
            panel.graph()->resize(400, 60);
            const QImage image = panel.graph()->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) == QColor(QLatin1String(color));
            return count;
        };
        QCOMPARE(drawn("#ff0000"), 0);
        QCOMPARE(drawn("#0000ff"), 0);
        panel.setResult(QStringLiteral("SNA"), 82, 2, 84);
        QVERIFY(drawn("#ff0000") > 0);
        // Each marker depends on its own value: without a before value there is no blue, but the
        // red after marker is still drawn. The next call checks the reverse.
        panel.setBeforeAfter(QStringLiteral("SNA"), 82, 2, -999999, 84);
        QCOMPARE(drawn("#0000ff"), 0);
        QVERIFY(drawn("#ff0000") > 0);
        panel.setBeforeAfter(QStringLiteral("SNA"), 82, 2, 80, -999999);
        QVERIFY(drawn("#0000ff") > 0);
        QCOMPARE(drawn("#ff0000"), 0);

        // 1000 lies far outside the scale. At step 2 with 50 px per step it would be (1000 - 80) /
        // 2 * 50 = 23000 px right of the centre, so the marker has to be held at the edge, while
        // the label still prints the full number.
        panel.setBeforeAfter(QStringLiteral("SNB"), 80, 2, 79.5f, 1000);
        QCOMPARE(before->text(), QStringLiteral("<font color=#0000ff>Before 79.50</font>"));
        QCOMPARE(after->text(), QStringLiteral("<font color=#ff0000>After 1000.00</font>"));
        QVERIFY(panel.graph()->meanKnown());

        // Pixels: white ground, black axis, the after marker clamped at the right edge.
        CAnalysisGraphWidget& graph = *panel.graph();
        graph.resize(400, 60);
        const QImage image = graph.grab().toImage();
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(image.pixelColor(image.width() / 2, 5), QColor(Qt::black));
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() / 2), QColor(QStringLiteral("#ff0000")));
        // Diamond: 2 sd at step 2 is 2 units of 50 px, so its right corner is 100 px right of the centre.
        bool green = false;
        // The column 50 px right of the centre is halfway to the diamond's corner, so it must
        // cross the shape. The whole column is searched, which keeps the test independent of the
        // diamond's height.
        for (int y = 0; y < image.height(); ++y)
            green = green || image.pixelColor(image.width() / 2 + 50, y) == QColor(QStringLiteral("#008000"));
        QVERIFY(green);

        // The counter-check: with zero values and false as the last argument, the same column must
        // contain no green at all.
        graph.setValues(0, 0, 0, 0, false);
        const QImage plain = graph.grab().toImage();
        for (int y = 0; y < plain.height(); ++y)
            QVERIFY(plain.pixelColor(plain.width() / 2 + 50, y) != QColor(QStringLiteral("#008000")));
    }

    // The second argument is the height of the hovered row. A panel that fits stays at the wanted
    // point; near the lower right corner it is shifted left and placed above the row so that it
    // does not cover it.
    void resultPanelStaysOnTheScreen()
    {
        CAnalysisResultWidget panel;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        panel.moveInsideScreen(screen.topLeft() + QPoint(10, 10), 20);
        QCOMPARE(panel.pos(), screen.topLeft() + QPoint(10, 10));
        const QPoint corner = screen.bottomRight() - QPoint(50, 30);
        panel.moveInsideScreen(corner, 20);
        // For an available area of 1920 x 1080 at the origin, the corner is (1869, 1049). A panel
        // of 400 x 109 then goes to x = 1919 - 400 = 1519 and y = 1049 - 20 - 109 = 920.
        QCOMPARE(panel.pos(), QPoint(screen.right() - panel.width(), corner.y() - 20 - panel.height()));
    }

    // The panel keeps a sum in pixels per landmark and shows it in millimetres. Apply emits only
    // the difference between the typed value and that sum, and the sum changes when the receiver
    // hands the movement back.
    void movementEmitsTheDifference()
    {
        CControlitemVTOMovement panel;
        panel.setPixelSpacing(0.1);
        QList<QPair<QString, SControlPointMovement>> moved;
        // Plays the receiver's part: it records the movement and adds it to the panel. If Apply
        // also added it by itself, the field would read 3.50 instead of 2.00 afterwards.
        connect(&panel, &CControlitemVTOMovement::signalControlPointMoved, &panel,
                [&](const QString& name, const SControlPointMovement& m) {
                    moved.append({name, m});
                    panel.addControlPointMovement(name, m);
                });
        auto* ansX = child<QLineEdit>(&panel, "edtControlANSX");
        auto* apply = child<QPushButton>(&panel, "btnControlVTOMoveApply");
        QVERIFY(!ansX->isEnabled() && !apply->isEnabled());

        // 5 px at 0.1 mm per pixel shows as 0.50. Typing 2.00 then means 20 px in total, so Apply
        // has to emit 20 - 5 = 15 px.
        panel.addControlPointMovement(QStringLiteral("Anterior Nasal Spine"), {5.0f, 0.0f, 0.0f});
        QCOMPARE(ansX->text(), QStringLiteral("0.50"));
        doubleClick(child<CWidgetLabel>(&panel, "wdgControlMoveANS"));
        QVERIFY(ansX->isEnabled() && apply->isEnabled());
        ansX->setText(QStringLiteral("2.00"));
        apply->click();
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.at(0).first, QStringLiteral("Anterior Nasal Spine"));
        QCOMPARE(moved.at(0).second.x, 15.0f);
        QCOMPARE(moved.at(0).second.y, 0.0f);
        QCOMPARE(moved.at(0).second.angle, 0.0f);
        QCOMPARE(ansX->text(), QStringLiteral("2.00"));
        // Apply also ends the editing, so the fields and the button are locked again until another
        // row is opened.
        QVERIFY(!ansX->isEnabled() && !apply->isEnabled());

        // An unchanged row emits nothing, unless its text does not give the sum back.
        panel.slotAPointEdit();
        apply->click();
        QCOMPARE(moved.size(), 1);
        panel.setPixelSpacing(0.0818);
        // 25.3 px at 0.0818 is 2.0695 mm and shows as 2.07. Read back, 2.07 mm is about 25.306 px,
        // so Apply emits the small rest of about 0.006 px although nobody typed anything.
        panel.addControlPointMovement(QStringLiteral("B-Point"), {25.3f, 0.0f, 0.0f});
        QCOMPARE(child<QLineEdit>(&panel, "edtControlMoveMd1OsteotomyX")->text(), QStringLiteral("2.07"));
        panel.slotBPointEdit();
        apply->click();
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved.at(1).second.x, float(double(2.07f) / 0.0818) - 25.3f);

        // PNS never rotates; a double click on a disabled field starts editing its row.
        auto* pnsAngle = child<QLineEdit>(&panel, "edtControlMovePNSAngle");
        doubleClick(child<QLineEdit>(&panel, "edtControlMovePNSY"));
        QVERIFY(child<QLineEdit>(&panel, "edtControlMovePNSX")->isEnabled());
        QVERIFY(!pnsAngle->isEnabled());
        // setText() works on a disabled field too, so this puts an angle where the user cannot.
        // Apply must ignore it, emit nothing and restore 0.00.
        pnsAngle->setText(QStringLiteral("12.00"));
        apply->click();
        QCOMPARE(moved.size(), 2);
        QCOMPARE(pnsAngle->text(), QStringLiteral("0.00"));

        // Cancel drops what was typed; switching rows drops it too.
        panel.slotPogonionEdit();
        child<QLineEdit>(&panel, "edtControlMoveGenioAngle")->setText(QStringLiteral("30.00"));
        // Only one row is edited at a time: opening this one restores the stored angle of the
        // previous row and locks its fields.
        panel.slotMx1CrownEdit();
        QCOMPARE(child<QLineEdit>(&panel, "edtControlMoveGenioAngle")->text(), QStringLiteral("0.00"));
        QVERIFY(!child<QLineEdit>(&panel, "edtControlMoveGenioAngle")->isEnabled());
        child<QLineEdit>(&panel, "edtControlMoveMx1CrownY")->setText(QStringLiteral("-3.00"));
        child<QPushButton>(&panel, "btnControlVTOMoveCancel")->click();
        QCOMPARE(child<QLineEdit>(&panel, "edtControlMoveMx1CrownY")->text(), QStringLiteral("0.00"));
        QCOMPARE(moved.size(), 2);

        panel.addControlPointMovement(QStringLiteral("Nasion"), {1, 1, 1});
        panel.setMeasurementValue(QStringLiteral("Md1 to A-Pog (mm)"), 3.14159f);
        QCOMPARE(child<QLineEdit>(&panel, "edtControlMoveAPO")->text(), QStringLiteral("3.14"));
        panel.resetControlPointMovements();
        QCOMPARE(ansX->text(), QStringLiteral("0.00"));
        QCOMPARE(child<QLineEdit>(&panel, "edtControlMoveAPO")->text(), QStringLiteral("0.00"));
        // The reset must clear the stored sums and not just the texts, or the next Apply would
        // compute its difference from an old value.
        QCOMPARE(panel.getControlPointMovement(QStringLiteral("B-Point")).x, 0.0f);
    }

    void movementValidators_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        const QString x = QStringLiteral("edtControlANSX");
        const QString angle = QStringLiteral("edtControlANSAngle");
        // Offsets accept a sign, two digits before the point and two after it. 100, a third
        // decimal and an exponent are Invalid, which means the field refuses the keystroke.
        QTest::newRow("x 99") << x << "99" << int(QValidator::Acceptable);
        QTest::newRow("x -12.25") << x << "-12.25" << int(QValidator::Acceptable);
        QTest::newRow("x 1.234") << x << "1.234" << int(QValidator::Invalid);
        QTest::newRow("x 1e2") << x << "1e2" << int(QValidator::Invalid);
        QTest::newRow("x 100") << x << "100" << int(QValidator::Invalid);
        QTest::newRow("angle 360.00") << angle << "360.00" << int(QValidator::Acceptable);
        QTest::newRow("angle 12.50") << angle << "12.50" << int(QValidator::Acceptable);
        QTest::newRow("angle 359.99") << angle << "359.99" << int(QValidator::Acceptable);
        // Angles count as complete only with two decimals and range up to 360.00 without a sign.
        // 12 and 12.5 are Intermediate: they can be typed, but are not yet acceptable input.
        QTest::newRow("angle 12.5") << angle << "12.5" << int(QValidator::Intermediate);
        QTest::newRow("angle -1.00") << angle << "-1.00" << int(QValidator::Invalid);
        QTest::newRow("angle 361.00") << angle << "361.00" << int(QValidator::Invalid);
        QTest::newRow("angle 12") << angle << "12" << int(QValidator::Intermediate);
    }
    void movementValidators()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, state);
        CControlitemVTOMovement panel;
        // The validator is called directly because the field itself would block invalid keys
        // before their state could be seen.
        const QValidator* validator = panel.findChild<QLineEdit*>(field)->validator();
        int pos = 0;
        QCOMPARE(int(validator->validate(text, pos)), state);
    }

    // 12.5 is only Intermediate for the angle validator, yet Apply must read it as 12.5 and not
    // drop it or wait for the second decimal.
    void typedAngleIsReadAsTyped()
    {
        CControlitemVTOMovement panel;
        QList<SControlPointMovement> moved;
        connect(&panel, &CControlitemVTOMovement::signalControlPointMoved, &panel,
                [&](const QString&, const SControlPointMovement& m) { moved.append(m); });
        panel.slotMd1CrownEdit();
        QLineEdit* angle = child<QLineEdit>(&panel, "edtControlMoveMd1CrownAngle");
        // The field starts with a number in it, so it is emptied first. keyClicks() then sends
        // each character through the validator, as real typing does and setText() does not.
        angle->clear();
        QTest::keyClicks(angle, QStringLiteral("12.5"));
        QCOMPARE(angle->text(), QStringLiteral("12.5"));
        child<QPushButton>(&panel, "btnControlVTOMoveApply")->click();
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.at(0).angle, 12.5f);
    }

    void controlItemsSignals()
    {
        CControlitemVTOControl control;
        QSignalSpy landmark(&control, &CControlitemVTOControl::signalLandmarkMovement);
        QSignalSpy result(&control, &CControlitemVTOControl::signalAnalysisResult);
        QVERIFY(child<QRadioButton>(&control, "rdoControlLandmarkMovement")->isChecked());
        child<QRadioButton>(&control, "rdoControlAnalysisResult")->click();
        // The second click hits a button that is already checked and must still emit, so the
        // signal has to follow the click and not a change of state.
        child<QRadioButton>(&control, "rdoControlAnalysisResult")->click();
        QCOMPARE(result.count(), 2);
        QCOMPARE(landmark.count(), 0);

        CControlitemSimulationFunction functions;
        // The signals are kept as SIGNAL() strings so that button and signal can sit in one table;
        // the loop makes a new spy for each pair, so its count starts at zero.
        const struct { const char* button = nullptr; const char* signal = nullptr; } buttons[] = {
            {"btnControlCreate3DPhoto", SIGNAL(signalCreate3DPhoto())},
            {"btnControlSimulationMorphing", SIGNAL(signalMorphing())},
            {"btnControlSimulationCompare", SIGNAL(signalComparing())},
        };
        for (const auto& b : buttons) {
            QSignalSpy spy(&functions, b.signal);
            child<QPushButton>(&functions, b.button)->click();
            QCOMPARE(spy.count(), 1);
        }
        CControlitemVTOSettings settings;
        QSignalSpy open(&settings, &CControlitemVTOSettings::signalVTOSettings);
        child<QPushButton>(&settings, "btnControlVTOSettings")->click();
        QCOMPARE(open.count(), 1);
        QCOMPARE(settings.width(), 282);
    }

    void historyItemTable()
    {
        CControlitemHistoryVTO item;
        CWarpingHistoryTableModel model;
        model.addWarpingHistory(-1, move("A", 1));
        item.setModel(&model);
        QTableView* table = child<QTableView>(&item, "tbvControlHistoryList");
        QCOMPARE(table->horizontalHeader()->sectionSize(2), 56);
        QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);
        // No selection is reported as -1, the same value that addWarpingHistory() takes as "append
        // at the end".
        QCOMPARE(item.getSelectedRow(), -1);
        table->selectRow(1);
        QCOMPARE(item.getSelectedRow(), 1);
        item.clearSelection();
        QCOMPARE(item.getSelectedRow(), -1);
        QSignalSpy menu(&item, &CControlitemHistoryVTO::signalCustomContextMenuRequest);
        item.show();
        // The table reports the position in its own coordinates; the item must forward it as a
        // global point, which is what a popup menu needs.
        emit table->customContextMenuRequested(QPoint(7, 9));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.at(0).at(0).toPoint(), table->mapToGlobal(QPoint(7, 9)));
        QSignalSpy save(&item, &CControlitemHistoryVTO::signalSaveVTO);
        QSignalSpy edit(&item, &CControlitemHistoryVTO::signalEditVTO);
        child<QPushButton>(&item, "btnControlHistorySaveVTO")->click();
        child<QPushButton>(&item, "btnControlHistoryEditVTO")->click();
        QCOMPARE(save.count() + edit.count(), 2);
    }

    void resultItemColumnsAndAnalysisBox()
    {
        // No analysis data: an empty selector and nothing emitted.
        CControlitemVTOResult item;
        QSignalSpy changed(&item, &CControlitemVTOResult::signalAnalysisChanged);
        QCOMPARE(item.analysisBox()->count(), 0);
        QCOMPARE(changed.count(), 0);
        CMeasurementTableModel model;
        model.addResultRow(QStringLiteral("a"), 1, 2, 3);
        item.setModel(&model);
        QHeaderView* header = item.table()->horizontalHeader();
        QCOMPARE(header->sectionSize(1), 60);
        QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(header->count(), 2);
        model.clearRows();
        model.addBeforeAfterRow(QStringLiteral("b"), 1, 2, 3, 4);
        // Replacing the result row by a before/after row adds a third column, and this call gives
        // it the fixed width of 60 like the other value column.
        item.resizeColumns();
        QCOMPARE(header->sectionSize(2), 60);

        // Adding items to an empty combo box makes the first one current, so filling the selector
        // already emits one change.
        item.analysisBox()->addItems({QStringLiteral("Steiner"), QStringLiteral("Ricketts")});
        QCOMPARE(changed.count(), 1); // the first item became current
        item.analysisBox()->setCurrentIndex(1);
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("Ricketts"));
        QCOMPARE(item.getAnalysisName(), QStringLiteral("Ricketts"));
        QSignalSpy enter(&item, &CControlitemVTOResult::signalEnterMeasurement);
        // Emitting the table's signal by hand checks the forwarding alone, with no mouse or
        // visible window involved.
        emit item.table()->signalEnter(QModelIndex(), QPoint(1, 2), 3);
        QCOMPARE(enter.count(), 1);
    }
};

// Supplies the program's entry point for the test class. The moc file is included below it because
// a class with Q_OBJECT declared in a .cpp file needs its generated code in the same unit.
KALVORA_TEST_MAIN(TestSimulationPanels)
#include "test_simulationpanels.moc"
