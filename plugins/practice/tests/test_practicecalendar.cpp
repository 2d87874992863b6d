// The calendar views offscreen: the hour grid and its shading, new-schedule
// times, the month grid, headers, schedule rectangles and overlaps, items and
// their pop-up, and the small month calendars. Geometry is checked on the
// views' rectangle functions and a few rendered pixels.
#include "ccontrolitemcalendar.h"
#include "ctestenvironment.h"
#include "hostiletext.h"
#include "cwidgetcalendar.h"
#include "cwidgetcalendarcanvas.h"
#include "cwidgetschedulegroup.h"
#include "uifxtypes.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kalvora::ScheduleData;
using SPracticeHours = kpquellarclient::zezedor::SPracticeHours;

namespace {

// Turns rows of {day codes, start, end} into practice hours. A row needs three strings, since
// at(2) asserts on a shorter one. The hour labels depend on clockType: 0 gives "PM 01:00" and 1
// gives "13:00" for the same hour.
SPracticeHours hours(int clockType, const QList<QStringList>& entries)
{
    SPracticeHours h;
    h.clockType = clockType;
    int seq = 0;
    for (const QStringList& e : entries) {
        kpquellarclient::zezedor::SPracticeTime t;
        t.seqNo = ++seq;
        // Several day codes can share one string with "|" between them, as in "Mo|Xx" in
        // hourLabels.
        t.days = e.at(0);
        t.startTime = e.at(1);
        t.endTime = e.at(2);
        h.practiceTimes.append(t);
    }
    return h;
}

// The two days differ on purpose. The grid has to run from Tuesday's 08:30, rounded down to 08:00,
// to Tuesday's 18:00, so a view of Monday alone still has 10 hour rows and shades Monday's first
// and last hour.
const SPracticeHours kMondayTuesday = hours(1, {{"Mo", "09:00:00", "17:00:00"}, {"Tu", "08:30:00", "18:00:00"}});

// Owns the schedules a view is handed.
struct SSchedules
{
    // The records live on the heap so that the raw pointers in list, and those returned by add,
    // stay valid when this vector grows.
    std::vector<std::unique_ptr<ScheduleData>> owned;
    QVector<ScheduleData*> list;
    // Appends a schedule with fixed texts and returns a pointer that stays owned here. Type 0
    // shows as a patient's appointment, type 1 as "Private Schedule". The list keeps the order of
    // the calls, so tests that need start order must add in that order.
    ScheduleData* add(const QDateTime& start, const QDateTime& end, int type = 0)
    {
        owned.push_back(std::make_unique<ScheduleData>());
        ScheduleData* s = owned.back().get();
        s->start = start;
        s->end = end;
        s->type = type;
        s->patFirstName = QStringLiteral("Jane");
        s->patLastName = QStringLiteral("Doe");
        s->chairName = QStringLiteral("Chair 1");
        s->docName = QStringLiteral("Dr. Alvarez");
        // itemTextsAndMasking looks for this exact colour in the rendered item.
        s->color = QColor(0xDEBDBD);
        list.append(s);
        return s;
    }
};

// The end of a day is written as hour 0 of the next date, because QTime has no 24:00.
QDateTime at(const QDate& d, int h, int m = 0)
{
    return QDateTime(d, QTime(h, m));
}

// Builds a shown view that is ready for geometry checks. The practice hours go in before the date,
// and the size is only a start: tests that need an exact column width resize the view again
// afterwards.
template <class View>
std::unique_ptr<View> makeView(const QDate& date, const SPracticeHours& h, const QSize& size = QSize(900, 700))
{
    auto view = std::make_unique<View>();
    view->initialize();
    view->resize(size);
    view->setPracticeHours(h);
    view->show();
    view->setDate(QDateTime(date, QTime(9, 0)), false);
    // Showing and resizing leave layout work in the event queue. Without this pass the widths and
    // rectangles read by the caller could still be those from before the layout.
    QCoreApplication::processEvents();
    return view;
}

// The dates a view emits with signalDblClickDate.
struct SDateSpy
{
    QList<QDate> dates;
    // The lambda captures this and the connection lasts as long as the view, so the spy must not
    // be copied, moved or destroyed while the view can still emit.
    explicit SDateSpy(CWidgetCalendar* view)
    {
        QObject::connect(view, &CWidgetCalendar::signalDblClickDate, view, [this](QDate& date) { dates << date; });
    }
};

// Collects the items group by group, in the order of view.groups(). The pointers are good only
// until the next setSchedules or refresh, so call it again after either of them.
QList<CWidgetScheduleItem*> allItems(const CWidgetCalendar& view)
{
    QList<CWidgetScheduleItem*> items;
    for (CWidgetScheduleGroup* group : view.groups())
        items += group->items();
    return items;
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the one of the same name. Tests build their own views, so they do not depend on the order in
// which they run.
class TestPracticeCalendar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the resources are set up before a
    // view is built.
    void initTestCase() { kalvoraInitUifxResources(); }

    // Checks that the rows span the earliest opening to the latest closing hour of the whole week,
    // and that shading and selection still follow the single weekday.
    void hourRowsAndShading()
    {
        const QDate monday(2024, 3, 4);
        auto week = makeView<CWidgetCalendarWeek>(monday, kMondayTuesday, QSize(800, 900));
        // The week view uses the same canvas class as the day view, so the cast holds for both.
        auto* canvas = static_cast<CWidgetCalendarCanvasDay*>(week->canvas());
        QCOMPARE(canvas->hourRows(), 10);
        QCOMPARE(canvas->firstHour(), 8);
        // Monday shaded 08:00-09:00 and 17:00-18:00, Tuesday 08:00-08:30,
        // Wednesday (no hours) over the whole height.
        const QImage image = canvas->grab().toImage();
        // The first 100 pixels hold the hour labels, and the seven days share the rest.
        const double day = double(canvas->width() - 100) / 7.0;
        // Reads the colour in the middle of a weekday's column, with 0 for Sunday, at a fractional
        // hour. An hour is 64 pixels high and the grid starts at 08:00, so 17.25 is read at y =
        // 9.25 * 64 = 592. The mask drops the alpha byte so that the result compares with a plain
        // RGB value.
        auto pixel = [&](int weekday, double hour) {
            const int x = int(100 + day * (weekday + 0.5));
            const int y = int((hour - 8) * 64);
            return image.pixelColor(x, y).rgb() & 0xFFFFFF;
        };
        const QRgb shade = 0xCCCCCC;
        // The quarter hours put the sample between the half-hour boundaries, just before or after
        // a change. For Tuesday, 8.25 lies before the 08:30 opening and is shaded, while 8.75 lies
        // after it and is not.
        struct { int weekday = 0; double hour = 0.0; bool shaded = false; } table[] = {
            {1, 8.25, true}, {1, 8.75, true}, {1, 9.25, false}, {1, 16.75, false}, {1, 17.25, true},
            {2, 8.25, true}, {2, 8.75, false}, {2, 17.75, false}, {3, 8.25, true}, {3, 12.25, true},
        };
        // An unshaded row only has to differ from the shade, so the test does not depend on the
        // background colour.
        for (const auto& row : table)
            QVERIFY2((pixel(row.weekday, row.hour) == shade) == row.shaded,
                     qPrintable(QStringLiteral("%1 %2").arg(row.weekday).arg(row.hour)));
        // Selection is only inside the opening hours.
        QVERIFY(!canvas->isWorkingTime(at(monday, 8, 30)));
        // The opening time counts as working time and the closing time does not: 09:00 can be
        // selected on Monday, 17:00 cannot.
        QVERIFY(canvas->isWorkingTime(at(monday, 9)));
        QVERIFY(!canvas->isWorkingTime(at(monday, 17)));
        // 08:30 is refused on Monday but accepted on Tuesday, so the check uses the date's own
        // hours and not the span of the grid.
        QVERIFY(canvas->isWorkingTime(at(monday.addDays(1), 8, 30)));
        QVERIFY(!canvas->isWorkingTime(at(monday.addDays(2), 10)));

        // No practice times: 08:00 to 24:00 and nothing shaded.
        auto bare = makeView<CWidgetCalendarDay>(monday, hours(1, {}));
        auto* bareCanvas = static_cast<CWidgetCalendarCanvasDay*>(bare->canvas());
        QCOMPARE(bareCanvas->hourRows(), 16);
        QCOMPARE(bareCanvas->firstHour(), 8);
        const QImage plain = bareCanvas->grab().toImage();
        QVERIFY((plain.pixelColor(400, 20).rgb() & 0xFFFFFF) != shade);
        // An end of 00:00 is the end of the day.
        auto late = makeView<CWidgetCalendarDay>(monday, hours(1, {{"Mo", "10:00:00", "00:00:00"}}));
        // The grid runs from 10 to 24, which makes 14 rows. Taken as hour 0, the end would lie
        // before the start.
        QCOMPARE(static_cast<CWidgetCalendarCanvasDay*>(late->canvas())->hourRows(), 14);
    }

    void hourLabels()
    {
        CWidgetCalendarCanvasDay canvas;
        // The clock type arrives with the practice hours, so the hours must be set before a label
        // is asked for.
        canvas.setPracticeHours(hours(0, {{"Mo", "08:00:00", "23:59:00"}}));
        QCOMPARE(canvas.hourLabel(8), QStringLiteral("AM 08:00"));
        QCOMPARE(canvas.hourLabel(11), QStringLiteral("AM 11:00"));
        // Noon is the edge case of the 12-hour clock: it is already PM but keeps its 12, and
        // subtracting 12 starts with hour 13.
        QCOMPARE(canvas.hourLabel(12), QStringLiteral("PM 12:00"));
        QCOMPARE(canvas.hourLabel(13), QStringLiteral("PM 01:00"));
        QCOMPARE(canvas.hourLabel(23), QStringLiteral("PM 11:00"));
        canvas.setPracticeHours(hours(1, {{"Mo", "08:00:00", "23:59:00"}}));
        QCOMPARE(canvas.hourLabel(8), QStringLiteral("08:00"));
        QCOMPARE(canvas.hourLabel(23), QStringLiteral("23:00"));
        // A weekday named twice is one entry; unknown codes are left out.
        canvas.setPracticeHours(hours(1, {{"Mo|Xx", "09:00:00", "12:00:00"}, {"Mo", "13:00:00", "18:00:00"}}));
        // The list has eight entries whatever the input, and Monday is at index 1.
        QCOMPARE(canvas.weekdayHours().size(), 8);
        // The two Monday rows merge into their outer bounds, 9 to 18. The break from 12:00 to
        // 13:00 is lost, so it counts as open.
        QCOMPARE(canvas.weekdayHours().at(1).startHour, 9.0f);
        QCOMPARE(canvas.weekdayHours().at(1).endHour, 18.0f);
    }

    // A time on the full hour, or from half past on, moves to the next full hour. Minutes 1 to 29
    // move to the half hour. So 10:00 gives 11:00 and not 10:30, and 10:15 gives 10:30.
    void newScheduleStart_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        const QDate d(2024, 3, 4);
        QTest::newRow("10:00") << at(d, 10) << at(d, 11);
        QTest::newRow("10:15") << at(d, 10, 15) << at(d, 10, 30);
        QTest::newRow("10:40") << at(d, 10, 40) << at(d, 11);
        QTest::newRow("23:00") << at(d, 23) << at(d.addDays(1), 0);
        QTest::newRow("23:10") << at(d, 23, 10) << at(d, 23, 30);
        QTest::newRow("23:30") << at(d, 23, 30) << at(d.addDays(1), 0);
        // The step over midnight must go through date arithmetic, since here the day, the month
        // and a leap day change together.
        QTest::newRow("month end") << at(QDate(2024, 2, 29), 23, 45) << at(QDate(2024, 3, 1), 0);
    }
    void newScheduleStart()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        // The function takes the current time as an argument, which lets the rows cover midnight
        // without depending on the clock.
        const QDateTime got = CWidgetCalendarCanvas::nextScheduleStart(now);
        QVERIFY(got.isValid());
        QCOMPARE(got, start);
    }

    // Half-hour slots are 32 pixels high from 08:00, so y = 33 falls in 08:30, y = 65 in 09:00 and
    // y = 129 in 10:00. The extra pixel keeps the clicks off the slot boundary.
    void timeRangeSelection()
    {
        const QDate monday(2024, 3, 4);
        auto day = makeView<CWidgetCalendarDay>(monday, kMondayTuesday);
        auto* canvas = static_cast<CWidgetCalendarCanvasDay*>(day->canvas());
        // The label column and the time outside the opening hours select nothing.
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(50, 65));
        // This height is 09:00, a working time, so only the label column at x = 50 can be the
        // reason why nothing is selected.
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(50, 65));
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 33)); // 08:30
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 33));
        // One check covers both clicks, because a selection made by either of them would still be
        // set here.
        QVERIFY(CWidgetCalendarCanvas::isUnset(canvas->selectionStart()));
        // 09:00 to 10:00 dragged: a new schedule from 09:00 to 10:30, filled #08A876.
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 65));
        // A move event has no button of its own and reports the held one in buttons(). That is
        // what makes it a drag, so the event is built by hand.
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 129), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 129));
        QVERIFY(canvas->isSelected());
        QDateTime start;
        QDateTime end;
        QVERIFY(day->getNewScheduleTime(start, end));
        QCOMPARE(start, at(monday, 9));
        // The canvas stores the start of the last selected slot, 10:00, while the new schedule
        // ends where that slot ends, at 10:30.
        QCOMPARE(end, at(monday, 10, 30));
        const QImage image = canvas->grab().toImage();
        // y = 100 is about 09:33, well inside the selection.
        QCOMPARE(image.pixelColor(300, 100).rgb() & 0xFFFFFF, QRgb(0x08A876));
        // A right click inside the selection keeps it and offers "Add Schedule";
        // outside it first selects the half hour under the click.
        QStringList offered;
        // Runs while the menu is open, notes its entries and closes it. If no menu is open the
        // cast gives null and nothing is added, so the comparison afterwards fails instead of
        // crashing.
        auto closeMenu = [&offered] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    offered << action->text();
                menu->close();
            }
        };
        // The timer must be started before the click: the release returns only once the menu has
        // closed, and nothing else here would close it.
        QTimer::singleShot(50, closeMenu);
        QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, QPoint(300, 100));
        QCOMPARE(offered, QStringList{QStringLiteral("Add Schedule")});
        QCOMPARE(canvas->selectionStart(), at(monday, 9));
        QCOMPARE(canvas->selectionEnd(), at(monday, 10));
        QTimer::singleShot(50, closeMenu);
        QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, QPoint(300, 64 * 6 + 40)); // 14:30
        // The list is not cleared between the two menus, so it holds one entry from each.
        QCOMPARE(offered.size(), 2);
        QCOMPARE(canvas->selectionStart(), at(monday, 14, 30));
        // A single selected half hour has the same start and end, because the end names the last
        // slot and not its closing time.
        QCOMPARE(canvas->selectionEnd(), at(monday, 14, 30));
        // Without a selection the next half or full hour, for one hour that
        // stops at midnight (from 23:01 on the hour is cut short).
        canvas->clearSelection();
        // Without a selection the result depends on the real clock, so the checks below are
        // relative to the start that comes back.
        QVERIFY(day->getNewScheduleTime(start, end));
        // Midnight is counted from the date of start, not from today. A start of 23:30 leaves 1800
        // seconds and shortens the hour, while a start of 00:00 tomorrow has a whole day before it
        // and keeps 3600.
        const QDateTime midnight(start.date().addDays(1), QTime(0, 0), Qt::LocalTime);
        QCOMPARE(start.secsTo(end), qMin<qint64>(3600, start.secsTo(midnight)));
        // The minute of slack covers the time that passes between the call and this line.
        QVERIFY(start > QDateTime::currentDateTime().addSecs(-60));
    }

    // The rows are the days before the first, counted from Sunday, plus the length of the month,
    // divided by 7 and rounded up. March 2024 has 5 + 31 = 36 and needs 6 rows, February 2024 has
    // 4 + 29 = 33 and needs 5, and February 2015 has 0 + 28 and fills exactly 4.
    void monthGrid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("rows");
        QTest::newRow("28 days from a Sunday") << QDate(2015, 2, 1) << 4;
        QTest::newRow("31 days from a Friday") << QDate(2024, 3, 1) << 6;
        QTest::newRow("31 days from a Saturday") << QDate(2025, 3, 1) << 6;
        QTest::newRow("February 2024") << QDate(2024, 2, 1) << 5;
    }
    void monthGrid()
    {
        QFETCH(QDate, month);
        QFETCH(int, rows);
        // The 11th is passed instead of the first, so the function has to find the start of the
        // month itself.
        QCOMPARE(CWidgetCalendarCanvasMonth::weekRows(month.addDays(10)), rows);
    }

    void monthRangeAndHeaders()
    {
        auto month = makeView<CWidgetCalendarMonth>(QDate(2024, 2, 15), kMondayTuesday);
        QDate first;
        QDate last;
        // The range is that of the whole grid, not of the month. 1 February 2024 is a Thursday, so
        // the first row begins on Sunday 28 January, and the row of the 29th ends on Saturday 2
        // March.
        QVERIFY(month->getDateRange(first, last));
        QCOMPARE(first, QDate(2024, 1, 28));
        QCOMPARE(last, QDate(2024, 3, 2));
        // A double click on a month cell emits its date.
        SDateSpy dbl(month.get());
        int column = 0;
        int row = 0;
        // The call also fills column and row. Columns count from Sunday as 0, which makes
        // Wednesday 3.
        const QRect cell = month->canvas()->cellRect(QDate(2024, 2, 14), column, row);
        QCOMPARE(column, 3);
        QTest::mouseDClick(month->canvas(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(dbl.dates, QList<QDate>{QDate(2024, 2, 14)});

        // Week headers: "SUN" … "SAT", the Saturday cell a pixel narrower; a
        // header double click emits in the week view, not in the day view.
        auto week = makeView<CWidgetCalendarWeek>(QDate(2024, 2, 15), kMondayTuesday);
        const QList<CWidgetCalendarHeaderDay*>& cells = week->headerDays();
        QCOMPARE(cells.size(), 7);
        const QStringList names{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(cells.at(i)->findChild<QLabel*>(QStringLiteral("lblWeek"))->text(), names.at(i));
        // With a whole-number cell width the Saturday cell is one pixel narrower.
        for (int step = 0; step < 7; ++step) {
            const int free = week->header()->width() - week->scrollBarAllowance() - 100;
            if (free % 7 == 0)
                break;
            week->resize(week->width() + 1, week->height());
            QCoreApplication::processEvents();
        }
        // Makes sure the loop reached its goal, since the width checks below hold only without a
        // remainder.
        QCOMPARE((week->header()->width() - week->scrollBarAllowance() - 100) % 7, 0);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(cells.at(i)->width(), cells.at(0)->width());
        // The rectangle the view calculates must match where the layout really put the cell,
        // because schedules are placed by the former.
        QCOMPARE(cells.at(6)->geometry(), week->headerRect(QDate(2024, 2, 17)));
        QCOMPARE(cells.at(6)->width(), cells.at(5)->width() - 1);
        SDateSpy weekDbl(week.get());
        QTest::mouseDClick(cells.at(2), Qt::LeftButton);
        QCOMPARE(weekDbl.dates, QList<QDate>{QDate(2024, 2, 13)});
        auto day = makeView<CWidgetCalendarDay>(QDate(2024, 2, 15), kMondayTuesday);
        SDateSpy dayDbl(day.get());
        // The day view has a single header cell, and it already shows the date a double click
        // would lead to.
        QTest::mouseDClick(day->headerDays().first(), Qt::LeftButton);
        QVERIFY(dayDbl.dates.isEmpty());
    }

    void scheduleRectangles()
    {
        const QDate monday(2024, 3, 4);
        auto day = makeView<CWidgetCalendarDay>(monday, kMondayTuesday);
        SSchedules s;
        ScheduleData* other = s.add(at(monday.addDays(1), 9), at(monday.addDays(1), 10));
        ScheduleData* toMidnight = s.add(at(monday, 17), at(monday.addDays(1), 0));
        ScheduleData* early = s.add(at(monday, 6), at(monday, 9));
        QVERIFY(day->scheduleRect(*other).isEmpty());
        // Ten rows from 08:00 to 18:00 at 64 pixels each.
        const int height = day->canvas()->contentHeight();
        QCOMPARE(height, 10 * 64);
        // The schedule runs until midnight but the grid ends at 18:00, so the rectangle is cut at
        // the bottom of the grid.
        QCOMPARE(day->scheduleRect(*toMidnight).bottom(), height);
        // Unclamped, a start at 06:00 would give (6 - 8) * 64 = -128.
        QCOMPARE(day->scheduleRect(*early).top(), 0);
        // Outside the Sunday-Saturday week of the week view: empty.
        auto week = makeView<CWidgetCalendarWeek>(monday, kMondayTuesday);
        // 10 March is the Sunday after the shown week and 3 March the Sunday that opens it, so the
        // two lines check both sides of a week that starts on Sunday.
        QVERIFY(week->scheduleRect(*s.add(at(QDate(2024, 3, 10), 9), at(QDate(2024, 3, 10), 10))).isEmpty());
        QVERIFY(!week->scheduleRect(*s.add(at(QDate(2024, 3, 3), 9), at(QDate(2024, 3, 3), 10))).isEmpty());
    }

    void overlaps()
    {
        const QDate d(2024, 3, 4);
        auto day = makeView<CWidgetCalendarDay>(d, kMondayTuesday);
        SSchedules s;
        ScheduleData* a = s.add(at(d, 9), at(d, 10));
        ScheduleData* b = s.add(at(d, 10), at(d, 11));
        ScheduleData* inside = s.add(at(d, 9, 15), at(d, 9, 45));
        // Schedules that only touch do not overlap: one ends at 10:00 as the other begins.
        QVERIFY(!day->isOverlapping(*a, *b));
        QVERIFY(day->isOverlapping(*a, *inside));
        auto month = makeView<CWidgetCalendarMonth>(d, kMondayTuesday);
        QVERIFY(month->isOverlapping(*a, *b)); // one date, one group

        // A chain shares one group (the last overlaps only the middle one),
        // in start order; a schedule after the chain starts a group of its own.
        SSchedules chain;
        ScheduleData* first = chain.add(at(d, 9), at(d, 10));
        ScheduleData* middle = chain.add(at(d, 9, 30), at(d, 10, 30));
        ScheduleData* last = chain.add(at(d, 10, 15), at(d, 11));
        ScheduleData* alone = chain.add(at(d, 11), at(d, 12));
        // Building the groups also writes column and columnCount into the schedule records, which
        // is why they can be read from the records below.
        day->setSchedules(eCalendarDay, chain.list);
        // The end of a group must grow with its members. The last one starts at 10:15, after the
        // first has ended, and joins only because the middle one runs until 10:30. The schedule at
        // 11:00 merely touches the group's end.
        QCOMPARE(day->groups().size(), 2);
        QCOMPARE(day->groups().first()->items().size(), 3);
        const QList<const ScheduleData*> columns {first, middle, last};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(columns.at(k)->column, k);
            // The count is the size of the whole group, although no more than two of the three
            // overlap at one moment.
            QCOMPARE(columns.at(k)->columnCount, 3);
        }
        // A schedule on its own keeps a count of 0, not 1, so the count must not be used as a
        // divisor without a check.
        QCOMPARE(alone->columnCount, 0);
    }

    void itemsSideBySideAndPaging()
    {
        const QDate d(2024, 3, 4);
        // A day column of 120 pixels for the items (the header cell less 10).
        auto day = makeView<CWidgetCalendarDay>(d, kMondayTuesday, QSize(240, 700));
        // The column width is known only after a layout pass, so the view is corrected by the
        // difference and measured again. Once the column has 120 pixels the difference is 0 and a
        // further pass changes nothing.
        for (int step = 0; step < 3; ++step) {
            const int column = day->headerRect(d).width() - 10;
            day->resize(day->width() + 120 - column, day->height());
            QCoreApplication::processEvents();
        }
        QCOMPARE(day->headerRect(d).width() - 10, 120);
        SSchedules s;
        for (int i = 0; i < 3; ++i)
            s.add(at(d, 10), at(d, 11));
        day->setSchedules(eCalendarDay, s.list);
        QCOMPARE(day->groups().size(), 1);
        const QList<CWidgetScheduleItem*> three = allItems(*day);
        QCOMPARE(three.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Three columns of 120 / 3 = 40 pixels, with one pixel left free as a gap between
            // neighbours.
            QCOMPARE(three.at(i)->width(), 39);
            QCOMPARE(three.at(i)->x(), 40 * i);
        }
        QVERIFY(!day->groups().first()->isPagingNeeded());
        // Six: five visible columns of 24 pixels, a content of 144, arrows once one is selected.
        for (int i = 0; i < 3; ++i)
            s.add(at(d, 10, 30), at(d, 11));
        // The list now holds the first three and the new ones. All six meet between 10:30 and
        // 11:00 and form one group.
        day->setSchedules(eCalendarDay, s.list);
        QCOMPARE(day->groups().size(), 1);
        CWidgetScheduleGroup* group = day->groups().first();
        QCOMPARE(group->items().size(), 6);
        QVERIFY(group->isPagingNeeded());
        // A page step is one column: 120 / 5 = 24. Six columns need 6 * 24 = 144 pixels, 24 more
        // than can be seen, so one step reaches the end.
        QCOMPARE(group->pageStep(), 24.0f);
        QCOMPARE(group->content()->width(), 144);
        QVERIFY(!group->nextButton()->isVisible());
        QVERIFY(group->items().at(5)->isVisible()); // in the content, paged into view by the arrows
        QTest::mouseClick(group->items().first(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(group->nextButton()->isVisible());
        // Items of a view that is not current are not built.
        auto idle = makeView<CWidgetCalendarDay>(d, kMondayTuesday);
        idle->setSchedules(eCalendarWeek, s.list);
        QVERIFY(idle->groups().isEmpty());
        // Every rebuild replaces all groups and items.
        QPointer<CWidgetScheduleGroup> old(group);
        day->setSchedules(eCalendarDay, {});
        // The old groups are removed with a deferred delete, which processEvents does not carry
        // out here. Sending those events directly lets the guarded pointer show that the group is
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QVERIFY(day->groups().isEmpty());
    }

    void itemTextsAndMasking()
    {
        const QDate d(2024, 3, 4);
        auto day = makeView<CWidgetCalendarDay>(d, kMondayTuesday);
        SSchedules s;
        s.add(at(d, 9), at(d, 10), 1);
        s.add(at(d, 11), at(d, 12), 0);
        day->setSchedules(eCalendarDay, s.list);
        const QList<CWidgetScheduleItem*> items = allItems(*day);
        QCOMPARE(items.size(), 2);
        // Finds the two items by their type, so the test does not rely on the order of the groups.
        CWidgetScheduleItem* privateItem = items.at(0)->schedule()->type == 1 ? items.at(0) : items.at(1);
        CWidgetScheduleItem* patient = privateItem == items.at(0) ? items.at(1) : items.at(0);
        QCOMPARE(privateItem->titleLabel()->text(), QStringLiteral("Private Schedule"));
        // The record does have a chair; a private schedule must not show it.
        QVERIFY(privateItem->chairLabel()->text().isEmpty());
        QCOMPARE(patient->chairLabel()->text(), QStringLiteral("Chair 1"));
        // The schedule's colour as background.
        const QImage image = patient->grab().toImage();
        // The position comes from the image and not from the widget, because a grab is scaled by
        // the device pixel ratio.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 4).rgb() & 0xFFFFFF, QRgb(0xDEBDBD));
        // Masked: every character but blanks is "*".
        day->setAnonymizeName(true);
        // The setting is followed by a refresh that rebuilds the items, so the older item pointers
        // must not be used from here on.
        day->refresh();
        for (CWidgetScheduleItem* item : allItems(*day)) {
            if (item->schedule()->type == 0) {
                const QString title = item->titleLabel()->text();
                // An empty title would pass the loop below without a single comparison.
                QVERIFY(!title.isEmpty());
                for (const QChar c : title)
                    QVERIFY2(c == QLatin1Char('*') || c == QLatin1Char(' '), qPrintable(title));
            }
        }
    }

    // A patient's name, the chair, the doctor and the appointment's note from
    // the server show as text on the item and in its detail.
    void hostileAppointmentTexts()
    {
        QTemporaryDir folder;
        const QDate monday(2024, 3, 4);
        // A new view for every row keeps labels of an earlier row out of the search below.
        for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
            auto week = makeView<CWidgetCalendarWeek>(monday, kMondayTuesday, QSize(1100, 700));
            SSchedules s;
            ScheduleData* appointment = s.add(at(monday, 9, 30), at(monday, 10));
            // The first name stays as it was, so the title need not equal the row's text. The
            // minimum of three below rests on the note, the chair and the doctor.
            appointment->patLastName = row.name;
            appointment->chairName = row.name;
            appointment->docName = row.name;
            appointment->description = row.name;
            week->setSchedules(eCalendarWeek, s.list);
            const QList<CWidgetScheduleItem*> items = allItems(*week);
            QCOMPARE(items.size(), 1);
            // The detail must be open before the labels are collected, since its own labels are
            // part of the check.
            week->showScheduleDetail(true, items.first(), QPoint(5, 5));
            QVERIFY(week->detail() && week->detail()->isVisible());
            int shown = 0;
            // The search covers the whole view, headers included, so a label added later is
            // checked without a change here.
            for (const QLabel* label : week->findChildren<QLabel*>()) {
                const ktest::SShown text = ktest::shownLabel(label);
                QVERIFY2(!text.markup && text.resources == 0, qPrintable(QStringLiteral("%1: %2").arg(row.tag, label->objectName())));
                shown += text.text == row.name ? 1 : 0;
            }
            QVERIFY2(shown >= 3, row.tag); // the note, chair and doctor in the detail at least
        }
    }

    void detailPopup()
    {
        const QDate monday(2024, 3, 4);
        auto week = makeView<CWidgetCalendarWeek>(monday, kMondayTuesday, QSize(1100, 700));
        SSchedules s;
        s.add(at(monday, 9, 30), at(monday, 10));
        // Saturday is the last column, which leaves no room to the right of its item.
        s.add(at(monday.addDays(5), 9, 30), at(monday.addDays(5), 10)); // Saturday
        week->setSchedules(eCalendarWeek, s.list);
        const QList<CWidgetScheduleItem*> items = allItems(*week);
        QCOMPARE(items.size(), 2);
        CWidgetScheduleItem* first = items.at(0)->schedule()->start.date() == monday ? items.at(0) : items.at(1);
        CWidgetScheduleItem* last = first == items.at(0) ? items.at(1) : items.at(0);
        week->showScheduleDetail(true, first, QPoint(5, 5));
        CWidgetScheduleItemDetail* detail = week->detail();
        QVERIFY(detail && detail->isVisible());
        QCOMPARE(detail->width(), 250);
        QVERIFY(detail->height() >= 160);
        // A long note must not make the detail higher than the visible area.
        QVERIFY(detail->height() <= week->scrollArea()->height());
        QCOMPARE(detail->x(), first->canvasRect().right() + 5); // right of the item
        QCOMPARE(detail->y(), first->canvasRect().top());
        week->showScheduleDetail(true, last, QPoint(5, 5));
        // The 255 pixels are the width of 250 and the same gap of 5 as on the right side. The
        // detail pointer from the first call is still used, as the view moves one widget from item
        // to item.
        QCOMPARE(detail->x(), last->canvasRect().left() - 255); // no room right: left of it
        week->showScheduleDetail(false, nullptr, QPoint());
        QVERIFY(!detail->isVisible());
        // A wide item with room on neither side: at the side of the visible area.
        auto day = makeView<CWidgetCalendarDay>(monday, kMondayTuesday, QSize(700, 700));
        day->setSchedules(eCalendarDay, s.list);
        // value(0) gives null for an empty list, so the next line reports a missing item where
        // at(0) would assert.
        CWidgetScheduleItem* wide = allItems(*day).value(0);
        QVERIFY(wide);
        day->showScheduleDetail(true, wide, QPoint(5, 5));
        // The point decides the side. Near the item's left edge, at x = 5, the detail goes to the
        // right end of the canvas, and at x = 600 to the left end, so it does not cover that
        // point.
        QCOMPARE(day->detail()->x(), day->canvas()->width() - 250);
        day->showScheduleDetail(true, wide, QPoint(600, 5));
        QCOMPARE(day->detail()->x(), 0);
    }

    // The day is kept where the other month has it and otherwise falls to that month's last day:
    // 31 January 2024 gives 29 February, and 31 March 2025 gives 28 February. The December and
    // January rows also cross a year.
    void smallCalendarMonths_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("before");
        QTest::addColumn<QDate>("after");
        QTest::newRow("28 December") << QDate(2026, 12, 28) << QDate(2026, 11, 28) << QDate(2027, 1, 28);
        QTest::newRow("31 January") << QDate(2024, 1, 31) << QDate(2023, 12, 31) << QDate(2024, 2, 29);
        QTest::newRow("29 February") << QDate(2024, 2, 29) << QDate(2024, 1, 29) << QDate(2024, 3, 29);
        QTest::newRow("31 March") << QDate(2025, 3, 31) << QDate(2025, 2, 28) << QDate(2025, 4, 30);
    }

    // The month before and the month after the date, each
    // turned to its month with its year in the title.
    void smallCalendarMonths()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, before);
        QFETCH(QDate, after);
        using C = kalvora::CControlitemCalendar;
        const std::pair<C::EMode, QDate> cases[] = {
            {C::eMonthBefore, before}, {C::eMonthAfter, after}};
        for (const auto& [mode, expected] : cases) {
            C calendar(mode);
            calendar.setDate(date);
            QCOMPARE(calendar.calendarWidget()->selectedDate(), expected);
            // The page shown is checked apart from the selected date, because QCalendarWidget can
            // show a month other than that of its selection.
            QCOMPARE(calendar.calendarWidget()->monthShown(), expected.month());
            QCOMPARE(calendar.calendarWidget()->yearShown(), expected.year());
            QCOMPARE(calendar.findChild<QLabel*>(QStringLiteral("lblYear"))->text(), QString::number(expected.year()));
        }
    }

    void smallCalendars()
    {
        // Mode 0 is the month before, as the expected 31 December 2023 at the end shows.
        kalvora::CControlitemCalendar before(0);
        before.setDate(QDate(2024, 1, 31));
        before.resize(282, 256);
        before.show();
        QCoreApplication::processEvents();
        // The table is an inner part of QCalendarWidget and not in its public interface, so it is
        // looked up by type and checked for null.
        auto* table = before.calendarWidget()->findChild<QTableView*>();
        QVERIFY(table);
        QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 33);
        QCOMPARE(table->verticalHeader()->defaultSectionSize(), 26);
        // Clicks change nothing.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
        QCOMPARE(before.calendarWidget()->selectedDate(), QDate(2023, 12, 31));
    }
};

// The .moc include below has to stay: the Q_OBJECT class is defined in a .cpp, and without the
// include its meta-object code would be missing at link time.
KALVORA_TEST_MAIN(TestPracticeCalendar)
#include "test_practicecalendar.moc"
