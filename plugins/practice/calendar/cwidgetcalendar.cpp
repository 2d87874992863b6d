/*
 * Shows schedules in a day, week or month view, each a header of day cells above a scrolled
 * canvas. The base class wires canvas, header and pop-up; the day view adds grouping and placing,
 * which week and month inherit and adjust through their own rectangles and overlap rule.
 * initialize() must run once after construction and before a schedule list is set. setSchedules()
 * then stores the list, and rebuildSchedules() sorts it into groups of items on the canvas, which
 * layoutSchedules() places. Until a list of the view's own type has arrived, m_schedulesReady
 * holds both back.
 */
#include "cwidgetcalendar.h"

#include "cwidgetschedulegroup.h"
#include "datetimetext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <functional>

using kalvora::ScheduleData;

namespace {

constexpr int kHalfHourPx = 32; // an hour row is 64 pixels high

// Qt counts Monday as 1 and Sunday as 7, so the remainder gives Sunday 0 to Saturday 6. An invalid
// date has day 0 and so also lands on Sunday.
int weekdayIndex(const QDate& date)
{
    return date.dayOfWeek() % 7;
}

// A plain child widget does not paint its palette's window colour unless it fills its background,
// so both are set together.
void setWindowColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// --- base ---------------------------------------------------------------------------

CWidgetCalendar::CWidgetCalendar(QWidget* parent)
    : QWidget(parent)
    , m_anonymizeName(isAnonymizeNameSetting())
{
}

// Kept out of the constructor because createCanvas() is supplied by the derived view, and a base
// constructor cannot reach a derived override.
void CWidgetCalendar::initialize()
{
    m_pHeader = new QWidget(this);
    m_pHeader->setObjectName(QStringLiteral("wdgCalendarHeader"));
    m_pHeader->setFixedHeight(headerHeight());
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("scrCalendar"));
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setFrameStyle(QFrame::Plain | QFrame::NoFrame);
    m_pScrollArea->setLineWidth(0);
    m_pScrollArea->setMidLineWidth(0);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->addWidget(m_pHeader);
    layout->addWidget(m_pScrollArea);
    m_pCanvas = createCanvas();
    m_pCanvas->setCalendar(this);
    // With the filter on the canvas, moving the mouse off an item onto empty canvas reaches
    // eventFilter() too, which then hides the pop-up.
    m_pCanvas->installEventFilter(this);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->setWidget(m_pCanvas); // the scroll area takes it over
    m_pScrollArea->show();
    m_pDetail = nullptr;
    connect(m_pCanvas, &CWidgetCalendarCanvas::signalDblClickDate, this, &CWidgetCalendar::slotDblClickDate);
    connect(m_pCanvas, &CWidgetCalendarCanvas::signalChangeSelection, this, &CWidgetCalendar::slotChangeSelection);
    connect(m_pCanvas, &CWidgetCalendarCanvas::signalClickAddSchedule, this, &CWidgetCalendar::signalClickAddSchedule);
}

// Returns false when nothing changed, which the derived views use to skip their own update. The
// whole date-time is compared, so another time on the same day counts as a change.
bool CWidgetCalendar::setDate(const QDateTime& dateTime, bool select)
{
    if (dateTime == m_dateTime)
        return false;
    m_dateTime = dateTime;
    if (m_pCanvas)
        m_pCanvas->setDate(dateTime, select);
    return true;
}

bool CWidgetCalendar::getNewScheduleTime(QDateTime& start, QDateTime& end)
{
    return m_pCanvas && m_pCanvas->getNewScheduleTime(start, end);
}

QDate CWidgetCalendar::date() const
{
    return m_dateTime.date();
}

// The base knows no columns. The null rectangles here and in scheduleRect() are replaced by the
// derived views.
QRect CWidgetCalendar::headerRect(const QDate&) const
{
    return QRect();
}

QRect CWidgetCalendar::scheduleRect(const ScheduleData&) const
{
    return QRect();
}

int CWidgetCalendar::timeColumnWidth() const
{
    return m_pCanvas ? m_pCanvas->timeColumnWidth() : 0;
}

// The view keeps the pointers and does not delete the schedules. They must outlive their use here,
// since every later rebuild reads and writes them again. A list meant for another view type is
// stored but not built.
void CWidgetCalendar::setSchedules(ECalendarType currentType, const QVector<ScheduleData*>& schedules)
{
    // The pop-up describes an item the rebuild replaces.
    if (m_pDetail)
        m_pDetail->hide();
    m_schedules = schedules;
    m_schedulesReady = currentType == m_calendarType;
    if (m_schedulesReady) {
        placeHeaders();
        rebuildSchedules();
    }
}

void CWidgetCalendar::setPracticeHours(const kpquellarclient::zezedor::SPracticeHours& hours)
{
    if (m_pCanvas)
        m_pCanvas->setPracticeHours(hours);
}

void CWidgetCalendar::setScrollBarVisible(bool visible)
{
    m_pScrollArea->setVerticalScrollBarPolicy(visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void CWidgetCalendar::refresh()
{
    m_pCanvas->repaint();
    rebuildSchedules();
}

// Width the scroll bar takes from the canvas, which the header has to leave free to stay in line
// with the columns. An area of 1000 and a canvas of 983 give 17; a gap above 50, as when the
// canvas has not been fitted to the area, counts as 14.
int CWidgetCalendar::scrollBarAllowance() const
{
    if (!m_pScrollArea || !m_pCanvas)
        return 0;
    const int difference = m_pScrollArea->width() - m_pCanvas->width();
    return difference > 50 ? 14 : difference;
}

int CWidgetCalendar::scrollAreaHeight() const
{
    return m_pScrollArea ? m_pScrollArea->height() : 0;
}

void CWidgetCalendar::slotDblClickDate(QDate& date)
{
    emit signalDblClickDate(date);
}

// Every group hears of the click, including those without the item. The canvas selection is
// cleared last; slotChangeSelection() does the reverse, so a schedule and a stretch of canvas are
// not left selected together.
void CWidgetCalendar::slotClickSchedule(CWidgetScheduleItem* item)
{
    for (CWidgetScheduleGroup* group : m_groups)
        group->onItemClicked(item);
    emit signalScheduleSelectChange(item);
    if (m_pDetail && !m_pDetail->isHidden())
        m_pDetail->raise();
    m_pCanvas->clearSelection();
}

// The null item tells listeners that no schedule is selected. The loop stops at the first group
// that had a selection, which relies on at most one group having one.
void CWidgetCalendar::slotChangeSelection()
{
    emit signalScheduleSelectChange(nullptr);
    for (CWidgetScheduleGroup* group : m_groups) {
        if (group->clearSelection()) {
            group->setArrowsVisible(false);
            break;
        }
    }
}

// The pop-up is 250 pixels wide and placed in canvas coordinates, while pos is relative to the
// item under the mouse.
void CWidgetCalendar::showScheduleDetail(bool show, CWidgetScheduleItem* item, const QPoint& pos)
{
    if (!show || !item) {
        if (m_pDetail)
            m_pDetail->hide();
        return;
    }
    if (!m_pDetail)
        m_pDetail = new CWidgetScheduleItemDetail(m_pCanvas); // the canvas owns it
    m_pDetail->show();
    m_pDetail->raise();
    m_pDetail->setSchedule(item->schedule(), m_pCanvas->clockType());
    const QRect r = item->canvasRect();
    // The visible part of the canvas: as wide as the canvas, so without the scroll bar, and no
    // higher than the canvas itself.
    QRect area = m_pScrollArea->rect();
    area.setWidth(m_pCanvas->width());
    if (m_pCanvas->height() < area.height())
        area.setHeight(m_pCanvas->height());
    // As high as the item, its own text or 160 pixels, whichever is most, but never higher than
    // the scroll area.
    const int height = qMin(m_pScrollArea->height(), qMax(r.height(), qMax(160, m_pDetail->requiredHeight())));
    const int v = m_pScrollArea->verticalScrollBar()->value();
    // A pop-up that would pass the lower visible edge moves up to end there. Scrolled by 100 in an
    // area 600 high, an item at 600 with a height of 160 would end at 760, past 700, so the top
    // becomes 540.
    const int top = r.top() + height > v + area.height() ? v + area.height() - height : r.top();
    int left = 0;
    // Right of the item is tried first, then left, each with a gap of 5 pixels. If neither side
    // has room, the pop-up covers the item at the end away from the mouse: on an item 900 wide, a
    // mouse at 100 puts it at the right edge, a mouse at 800 at the left.
    if (area.right() - 5 - r.right() > 250)
        left = r.right() + 5;
    else if (r.left() - 5 > 250)
        left = r.left() - 255;
    else if (r.width() - 250 > pos.x())
        left = area.width() - 250;
    else
        left = 0;
    m_pDetail->resize(250, height);
    m_pDetail->move(left, top);
}

// --- header cell --------------------------------------------------------------------

CWidgetCalendarHeaderDay::CWidgetCalendarHeaderDay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CWidgetCalendarHeaderDay"));
    setMinimumWidth(30);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pWdgTop = new QWidget(this);
    m_pWdgTop->setObjectName(QStringLiteral("wdgTop"));
    m_pWdgTop->setFixedHeight(30);
    m_pWdgTop->setAutoFillBackground(true);
    auto* top = new QHBoxLayout(m_pWdgTop);
    // The bold 12 pt day name takes most of the 30 px: no room for margins above and below.
    top->setContentsMargins(10, 0, 10, 0);
    m_pLblWeek = new QLabel(QStringLiteral("MON"), m_pWdgTop);
    m_pLblWeek->setObjectName(QStringLiteral("lblWeek"));
    QFont week = m_pLblWeek->font();
    week.setPointSize(12);
    week.setBold(true);
    m_pLblWeek->setFont(week);
    top->addWidget(m_pLblWeek);
    m_pWdgBottom = new QWidget(this);
    m_pWdgBottom->setObjectName(QStringLiteral("wdgBottom"));
    // With the 30 px above, one pixel less than the header: cells sit below its 1 px top line.
    m_pWdgBottom->setFixedHeight(63);
    m_pWdgBottom->setAutoFillBackground(true);
    auto* bottom = new QVBoxLayout(m_pWdgBottom);
    bottom->setSpacing(0);
    bottom->setContentsMargins(10, 0, 10, 0);
    bottom->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    m_pLblDay = new QLabel(QStringLiteral("31"), m_pWdgBottom);
    m_pLblDay->setObjectName(QStringLiteral("lblDay"));
    QFont day = m_pLblDay->font();
    day.setPointSize(16);
    day.setBold(true);
    m_pLblDay->setFont(day);
    bottom->addWidget(m_pLblDay);
    bottom->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(m_pWdgTop);
    layout->addWidget(m_pWdgBottom);
}

void CWidgetCalendarHeaderDay::setDate(const QDateTime& dateTime)
{
    static const char* const kNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    m_headerDate = dateTime.date();
    const int day = m_headerDate.dayOfWeek();
    // Sunday is day 7 in Qt, so it takes the first name, as does the 0 of an invalid date.
    m_pLblWeek->setText(QLatin1String(day >= 1 && day <= 6 ? kNames[day] : kNames[0]));
    m_pLblDay->setText(QString::asprintf("%d", m_headerDate.day()));
    // Today is decided when the date is set; the colours do not change at midnight until setDate()
    // runs again.
    const bool today = m_headerDate == kalvora::currentDate();
    setWindowColor(m_pWdgTop, today ? QColor(0xB3, 0xC7, 0xC1) : QColor(0xD9, 0xD9, 0xD9));
    setWindowColor(m_pWdgBottom, today ? QColor(0xD7, 0xE0, 0xDE) : QColor(0xEB, 0xEB, 0xEB));
    const QString style = today ? QStringLiteral("font: bold") : QStringLiteral("font: normal");
    m_pLblWeek->setStyleSheet(style);
    m_pLblDay->setStyleSheet(style);
}

void CWidgetCalendarHeaderDay::hideDayNumber()
{
    m_pWdgBottom->hide();
    // The day names alone fill the month's header below its 1 px top line.
    m_pWdgTop->setFixedHeight(29);
}

void CWidgetCalendarHeaderDay::mouseDoubleClickEvent(QMouseEvent*)
{
    // Receivers get a copy, so nothing they do to the date reaches m_headerDate.
    QDate date = m_headerDate;
    emit signalDblClickHeader(date);
}

// --- day ----------------------------------------------------------------------------

CWidgetCalendarDay::CWidgetCalendarDay(QWidget* parent)
    : CWidgetCalendar(parent)
{
    // Base constructors run first, so in the week and month views their own constructors overwrite
    // this value, and the last one stands.
    m_calendarType = eCalendarDay;
}

void CWidgetCalendarDay::addHeaderCells(int count, bool connectCells)
{
    for (int i = 0; i < count; ++i) {
        auto* cell = new CWidgetCalendarHeaderDay(m_pHeader);
        if (connectCells)
            connect(cell, &CWidgetCalendarHeaderDay::signalDblClickHeader, this, &CWidgetCalendar::signalDblClickDate);
        m_headerDays.append(cell);
    }
}

void CWidgetCalendarDay::initialize()
{
    CWidgetCalendar::initialize();
    addHeaderCells(1, false);
    rebuildSchedules();
}

CWidgetCalendarCanvas* CWidgetCalendarDay::createCanvas()
{
    return new CWidgetCalendarCanvasDay();
}

// The day view passes no selection on to the canvas. It rebuilds from the list it already has,
// since scheduleRect() depends on the date.
bool CWidgetCalendarDay::setDate(const QDateTime& dateTime, bool)
{
    if (!CWidgetCalendar::setDate(dateTime, false))
        return false;
    if (!m_headerDays.isEmpty())
        m_headerDays.first()->setDate(dateTime);
    rebuildSchedules();
    return true;
}

void CWidgetCalendarDay::placeHeaders()
{
    if (!m_headerDays.isEmpty())
        m_headerDays.first()->setGeometry(headerRect(date()));
}

QRect CWidgetCalendarDay::headerRect(const QDate&) const
{
    const int t = timeColumnWidth();
    // The cell starts one pixel after the time column and ends one pixel early, leaving room for
    // the lines that paintEvent() puts behind it.
    return QRect(t + 1, 1, m_pHeader->width() - t - scrollBarAllowance() - 2, headerHeight() - 1);
}

// Turns times into pixels at 64 per hour, counted from the first shown hour. With a first hour of
// 8, 9:30 to 10:15 gives 96 and 144, so the rectangle runs from 97, just below the half-hour line,
// to 144.
QRect CWidgetCalendarDay::hourRect(const ScheduleData& s, const QRect& column) const
{
    const int first = m_pCanvas->firstHour();
    const int height = m_pCanvas->contentHeight();
    // An end at midnight belongs to the day that closes, so it counts as hour 24; as hour 0 it
    // would lie before the start.
    const int endHour = s.end.time() == QTime(0, 0) ? 24 : s.end.time().hour();
    const int startPx = ((s.start.time().minute() + (s.start.time().hour() - first) * 60) * 64) / 60;
    const int endPx = ((s.end.time().minute() + (endHour - first) * 60) * 64) / 60;
    QRect rect(column.x(), 0, column.width() - 10, 0);
    rect.setTop(startPx < 0 ? 0 : startPx + 1);
    rect.setBottom(qMin(endPx, height));
    // A schedule outside the shown hours lies at the edge it passes, half an
    // hour high, so that it can still be seen and clicked.
    const int least = qMin(height, kHalfHourPx);
    // With hours from 8 to 18 the content is 640 high: 6:00 to 7:00 is stretched from 0 to 32, and
    // 19:00 to 20:00 runs from 608 to 640. A short schedule inside the hours matches neither case
    // and keeps its true height.
    if (height > 0 && rect.height() < least) {
        if (startPx < 0)
            rect.setBottom(least);
        else if (endPx > height)
            rect.setTop(height - least);
    }
    return rect;
}

QRect CWidgetCalendarDay::scheduleRect(const ScheduleData& s) const
{
    if (s.start.date() != date())
        return QRect();
    return hourRect(s, headerRect(date()));
}

// Both passes of rebuildSchedules() ask this, so a schedule refused here gets neither a column nor
// an item.
bool CWidgetCalendarDay::isScheduleShown(const ScheduleData&) const
{
    return true;
}

// Start and end compared as wall-clock pairs, so a time a clock change skips still counts.
bool CWidgetCalendarDay::isOverlapping(const ScheduleData& p, const ScheduleData& q) const
{
    if (p.start.date() != q.start.date())
        return false;
    auto key = [](const QDateTime& t) { return qMakePair(t.date(), t.time()); };
    const auto ps = key(p.start), pe = key(p.end), qs = key(q.start), qe = key(q.end);
    // True if q starts within p, q ends within p, or q encloses p. Schedules that only touch do
    // not overlap: 9 to 10 and 10 to 11 fail all three tests.
    return (ps <= qs && qs < pe) || (ps < qe && qe <= pe) || (qs <= ps && pe <= qe);
}

void CWidgetCalendarDay::rebuildSchedules()
{
    if (!m_schedulesReady)
        return;
    qDeleteAll(m_groups);
    m_groups.clear();
    // The columns are stored in the schedules themselves, so values from an earlier build must go
    // first. A schedule that overlaps no other keeps 0 for both.
    for (ScheduleData* s : m_schedules) {
        s->column = 0;
        s->columnCount = 0;
    }
    // Schedules that overlap share a group, each in a column of its own, in
    // start order. The list is in start order, so a group is a run of shown
    // schedules each of which overlaps one before it in the run: either the
    // one that ends last or the one just before (a schedule of no length at
    // another's start). One pass; pairing every schedule of a day with every
    // other took minutes for a full year's list.
    QList<ScheduleData*> run;
    ScheduleData* endsLast = nullptr;
    // Columns are not reused within a run. With 9 to 12, 9:30 to 10 and 11 to 12, the third does
    // not meet the second but still gets column 2 of 3, because both overlap the first.
    const auto closeRun = [&run] {
        if (run.size() > 1) {
            for (int k = 0; k < run.size(); ++k) {
                run.at(k)->column = k;
                run.at(k)->columnCount = run.size();
            }
        }
        run.clear();
    };
    const auto wallClock = [](const QDateTime& t) { return qMakePair(t.date(), t.time()); };
    for (ScheduleData* p : m_schedules) {
        if (!p->visible || !isScheduleShown(*p))
            continue;
        // endsLast is null exactly when the run is empty, so run.last() is only asked for when
        // there is one.
        if (!endsLast || !(isOverlapping(*endsLast, *p) || isOverlapping(*run.last(), *p))) {
            closeRun();
            endsLast = nullptr;
        }
        run.append(p);
        if (!endsLast || wallClock(p->end) > wallClock(endsLast->end))
            endsLast = p;
    }
    closeRun();
    CWidgetScheduleGroup* current = nullptr;
    // This pass must skip the same schedules in the same order as the one above, because column 0
    // is what marks the start of a new group. Later columns join the group opened last.
    for (ScheduleData* p : m_schedules) {
        if (!p->visible || !isScheduleShown(*p))
            continue;
        if (p->column == 0 || !current) {
            current = new CWidgetScheduleGroup(m_calendarType, m_pCanvas); // the canvas owns it; deleted by the next rebuild
            current->setCalendar(this);
            current->initialize();
            current->installFilter(this);
            m_groups.append(current);
        }
        auto* item = new CWidgetScheduleItem(m_calendarType); // the group takes it over
        item->setSchedule(this, p);
        current->addItem(item);
        item->installEventFilter(this);
        connect(item, &CWidgetScheduleItem::signalClickSchedule, this, &CWidgetCalendarDay::slotClickSchedule);
        connect(item, &CWidgetScheduleItem::signalClickEditSchedule, this, &CWidgetCalendar::signalClickEditSchedule);
        connect(item, &CWidgetScheduleItem::signalClickDeleteSchedule, this, &CWidgetCalendar::signalClickDeleteSchedule);
    }
    layoutSchedules();
}

// Places the existing items anew without creating any, so a resize needs no rebuild.
void CWidgetCalendarDay::layoutSchedules()
{
    if (!m_schedulesReady)
        return;
    const int height = m_pCanvas->contentHeight();
    for (CWidgetScheduleGroup* group : m_groups) {
        group->setAnonymizeName(m_anonymizeName);
        group->layoutItems(height);
    }
}

// Watches the canvas, groups and items. Moving over the selected item shows its pop-up, and moving
// over anything else watched hides it. Events are only observed: returning false lets the widget
// handle them as usual.
bool CWidgetCalendarDay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        auto* item = qobject_cast<CWidgetScheduleItem*>(watched);
        if (item && item->isSelected())
            showScheduleDetail(true, item, static_cast<QMouseEvent*>(event)->pos());
        else if (m_pDetail)
            m_pDetail->hide();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        return false;
    return QObject::eventFilter(watched, event);
}

void CWidgetCalendarDay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int t = timeColumnWidth();
    // Grey ground behind the header, offset by the layout's margin of 22. The day cells cover it
    // except for their one-pixel gaps, which appear as the lines between them.
    painter.fillRect(QRect(t + 22, 22, width() - t - scrollBarAllowance() - 44, 116), QColor(0xBF, 0xBF, 0xBF));
}

void CWidgetCalendarDay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHeaders();
    layoutSchedules();
}

// --- week ---------------------------------------------------------------------------

CWidgetCalendarWeek::CWidgetCalendarWeek(QWidget* parent)
    : CWidgetCalendarDay(parent)
{
    m_calendarType = eCalendarWeek;
}

void CWidgetCalendarWeek::initialize()
{
    // Calls the base directly, not the day view, which would add an eighth header cell.
    CWidgetCalendar::initialize();
    addHeaderCells(7, true);
    rebuildSchedules();
}

CWidgetCalendarCanvas* CWidgetCalendarWeek::createCanvas()
{
    return new CWidgetCalendarCanvasWeek();
}

// Items are not rebuilt here, unlike in the day view; they follow with the next setSchedules() or
// refresh().
bool CWidgetCalendarWeek::setDate(const QDateTime& dateTime, bool select)
{
    if (!CWidgetCalendar::setDate(dateTime, select))
        return false;
    const QDate sunday = date();
    for (int i = 0; i < m_headerDays.size(); ++i)
        m_headerDays.at(i)->setDate(QDateTime(sunday.addDays(i), QTime(0, 0), Qt::LocalTime));
    // Cells placed before the view had a date all stand at Sunday's place.
    placeHeaders();
    return true;
}

// The Sunday that starts the week, so a Wednesday goes back three days. The header cells and
// scheduleRect() count from it. An invalid date is returned unchanged.
QDate CWidgetCalendarWeek::date() const
{
    const QDate d = m_dateTime.date();
    return d.isValid() ? d.addDays(-weekdayIndex(d)) : d;
}

void CWidgetCalendarWeek::placeHeaders()
{
    const QDate sunday = date();
    for (int i = 0; i < m_headerDays.size(); ++i)
        m_headerDays.at(i)->setGeometry(headerRect(sunday.addDays(i)));
}

QRect CWidgetCalendarWeek::headerRect(const QDate& day) const
{
    const int t = timeColumnWidth();
    // The column width stays fractional and each edge is rounded from its own multiple, so
    // rounding errors do not add up over the week.
    const double c = double(m_pHeader->width() - scrollBarAllowance() - t) / 7.0;
    const int d = weekdayIndex(day);
    QRect rect(t + 1 + qRound(d * c), 1, qRound(c - 1), headerHeight() - 1);
    // Ends two pixels before the next cell's left edge, which leaves one free pixel between them.
    // At a column width of 117.57 and a time column of 60, Sunday ends at 177 and Monday starts at
    // 179. Saturday gives up one more pixel at the outer edge.
    rect.setRight(t + 1 + qRound((d + 1) * c) - 2 - (d == 6 ? 1 : 0));
    return rect;
}

QRect CWidgetCalendarWeek::scheduleRect(const ScheduleData& s) const
{
    const QDate sunday = date();
    const QDate day = s.start.date();
    if (!day.isValid() || day < sunday || day > sunday.addDays(6))
        return QRect();
    return hourRect(s, headerRect(day));
}

// --- month --------------------------------------------------------------------------

CWidgetCalendarMonth::CWidgetCalendarMonth(QWidget* parent)
    : CWidgetCalendarWeek(parent)
{
    m_calendarType = eCalendarMonth;
}

CWidgetCalendarCanvas* CWidgetCalendarMonth::createCanvas()
{
    return new CWidgetCalendarCanvasMonth();
}

void CWidgetCalendarMonth::placeHeaders()
{
    CWidgetCalendarWeek::placeHeaders();
    // Runs on every placing, which does no harm, as hiding and the fixed height can be repeated.
    for (CWidgetCalendarHeaderDay* cell : m_headerDays)
        cell->hideDayNumber();
}

// As in the week view but without a time column, so the seven columns share the full width left of
// the scroll bar.
QRect CWidgetCalendarMonth::headerRect(const QDate& day) const
{
    const double c = double(m_pHeader->width() - scrollBarAllowance()) / 7.0;
    const int d = weekdayIndex(day);
    // Below the header's 1 px top line, inside the header.
    QRect rect(qRound(d * c), 1, qRound(c - 1), headerHeight() - 1);
    rect.setRight(qRound((d + 1) * c) - 2);
    return rect;
}

// The times play no part: schedules of one day get the same rectangle, the day's cell less 30
// pixels at the top and 10 at the right. Only their column tells them apart. A day the canvas does
// not show gives a null rectangle.
QRect CWidgetCalendarMonth::scheduleRect(const ScheduleData& s) const
{
    int column = 0;
    int row = 0;
    QRect cell = m_pCanvas->cellRect(s.start.date(), column, row);
    if (cell.isNull())
        return QRect();
    cell.translate(0, 30);
    cell.setHeight(cell.height() - 30);
    cell.setWidth(cell.width() - 10);
    return cell;
}

// Sharing a day is enough, so rebuildSchedules() makes one group per day and column becomes the
// position in that day's list: three schedules get 0, 1 and 2.
bool CWidgetCalendarMonth::isOverlapping(const ScheduleData& p, const ScheduleData& q) const
{
    return p.start.date() == q.start.date();
}

bool CWidgetCalendarMonth::getDateRange(QDate& first, QDate& last) const
{
    // The cast holds because createCanvas() of this class makes a month canvas. A view derived
    // from it with another canvas would have to override this too.
    static_cast<CWidgetCalendarCanvasMonth*>(m_pCanvas)->getDateRange(first, last);
    return true;
}
