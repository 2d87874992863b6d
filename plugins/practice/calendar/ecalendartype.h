#pragma once
// The three calendar views, also the layout mode of their schedule groups.

enum ECalendarType { eCalendarDay = 0, eCalendarWeek = 1, eCalendarMonth = 2 };
