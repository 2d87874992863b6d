#pragma once
// What a calendar view's canvas and schedule groups ask of the view they are
// drawn in. The view implements it and hands itself to its parts, which so
// need not know the view.

#include <QDate>
#include <QRect>

namespace kalvora {
struct ScheduleData;
}

class ICalendarContext
{
public:
    virtual ~ICalendarContext() = default;

    // The day the canvas counts its columns from (a week view's Sunday).
    virtual QDate date() const = 0;
    // The height of the view's scrolling area.
    virtual int scrollAreaHeight() const = 0;
    // Where the schedule lies on the canvas; zero width when it is not shown.
    virtual QRect scheduleRect(const kalvora::ScheduleData& schedule) const = 0;
};
