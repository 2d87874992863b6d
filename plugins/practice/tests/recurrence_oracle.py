"""The occurrences of recurring schedules by dateutil's rrule, as JSON.

Reads a JSON list of series {"type", "start", "end", "recurrenceStart",
"recurrenceEnd", "from", "to"} from stdin and writes, for each, the list of
its occurrences as ["yyyy-mm-ddTHH:MM:SS" start, end] pairs. Monthly and
yearly series fall on their day of month, or on the month's last day when the
month is shorter."""

import json
import sys
from datetime import date, datetime

from dateutil.rrule import DAILY, MONTHLY, WEEKLY, YEARLY, rrule

STAMP = "%Y-%m-%dT%H:%M:%S"


def occurrences(series):
    start = datetime.strptime(series["start"], STAMP)
    end = datetime.strptime(series["end"], STAMP)
    first = date.fromisoformat(series["recurrenceStart"][:10])
    last = date.fromisoformat(series["recurrenceEnd"][:10])
    dtstart = datetime.combine(first, start.time())
    until = datetime.combine(last, end.time())
    kind = series["type"]
    if kind == 1:
        rule = rrule(DAILY, dtstart=dtstart, until=until)
    elif kind == 2:
        rule = rrule(WEEKLY, dtstart=dtstart, until=until, byweekday=start.weekday())
    elif kind == 3:
        rule = rrule(MONTHLY, dtstart=dtstart, until=until, bymonthday=(start.day, -1), bysetpos=1)
    elif kind == 4:
        rule = rrule(YEARLY, dtstart=dtstart, until=until, bymonth=start.month,
                     bymonthday=(start.day, -1), bysetpos=1)
    else:
        return []
    lo = date.fromisoformat(series["from"])
    hi = date.fromisoformat(series["to"])
    return [[d.strftime(STAMP), datetime.combine(d.date(), end.time()).strftime(STAMP)]
            for d in rule if lo <= d.date() <= hi]


json.dump([occurrences(s) for s in json.load(sys.stdin)], sys.stdout)
