// The month view's first paint with 2,000 schedules.
//   MonthView/FirstPaint  from setSchedules to the first completed paint of the
//                         current month view at 1200 x 900 (grouping, items,
//                         layout, paint)
//   BareWidget/Paint      a bare widget of the same size painting 2,000 filled
//                         rectangles with a text each in one paint event
// Target: MonthView/FirstPaint within 25 x BareWidget/Paint and under one second.
#include "cwidgetcalendar.h"
#include "cwidgetcalendarcanvas.h"
#include "cwidgetschedulegroup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kSchedules = 2000;

// Several a day over the grid's 42 days, some overlapping.
std::vector<std::unique_ptr<kalvora::ScheduleData>> makeSchedules(const QDate& first)
{
    std::vector<std::unique_ptr<kalvora::ScheduleData>> out;
    for (int i = 0; i < kSchedules; ++i) {
        auto s = std::make_unique<kalvora::ScheduleData>();
        const QDate day = first.addDays(i % 42);
        const int slot = (i / 42) % 20;
        s->start = QDateTime(day, QTime(8 + slot / 2, (slot % 2) * 30));
        s->end = s->start.addSecs(i % 3 == 0 ? 5400 : 1800);
        s->patFirstName = QStringLiteral("Pat%1").arg(i);
        s->patLastName = QStringLiteral("Ient");
        s->chairName = QStringLiteral("Chair %1").arg(i % 3 + 1);
        s->color = QColor::fromHsv((i * 37) % 360, 60, 230);
        out.push_back(std::move(s));
    }
    return out;
}

// Counts completed paints of the widget it watches.
class CPaintWatch : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const bool handled = watched->event(event);
            ++paints;
            return handled;
        }
        return false;
    }
};

void MonthViewFirstPaint(benchmark::State& state)
{
    CWidgetCalendarMonth view;
    view.initialize();
    view.resize(1200, 900);
    view.show();
    view.setDate(QDateTime(QDate(2024, 2, 15), QTime(9, 0)), false);
    QDate first;
    QDate last;
    view.getDateRange(first, last);
    const auto owned = makeSchedules(first);
    QVector<kalvora::ScheduleData*> list;
    for (const auto& s : owned)
        list.append(s.get());
    // By start, as the practice tab hands them over.
    std::stable_sort(list.begin(), list.end(),
                     [](const kalvora::ScheduleData* a, const kalvora::ScheduleData* b) { return a->start < b->start; });
    QApplication::processEvents();
    CPaintWatch watch;
    view.canvas()->installEventFilter(&watch);
    for (auto _ : state) {
        view.setSchedules(eCalendarMonth, {});
        QApplication::processEvents();
        watch.paints = 0;
        QElapsedTimer timer;
        timer.start();
        view.setSchedules(eCalendarMonth, list);
        view.canvas()->update();
        while (watch.paints == 0)
            QApplication::processEvents();
        view.repaint(); // the items painted with the canvas
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["groups"] = view.groups().size();
}

class CBareWidget : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int i = 0; i < kSchedules; ++i) {
            const QRect r((i % 42) % 7 * 170, (i % 42) / 7 * 150 + (i / 42) % 6 * 22, 168, 21);
            painter.fillRect(r, QColor::fromHsv((i * 37) % 360, 60, 230));
            painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pat%1 Ient").arg(i));
        }
        ++paints;
    }
};

void BareWidgetPaint(benchmark::State& state)
{
    CBareWidget widget;
    widget.resize(1200, 900);
    widget.show();
    QApplication::processEvents();
    for (auto _ : state) {
        widget.paints = 0;
        QElapsedTimer timer;
        timer.start();
        widget.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(MonthViewFirstPaint)->Name("MonthView/FirstPaint")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareWidgetPaint)->Name("BareWidget/Paint")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
