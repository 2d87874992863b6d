"""Practice data and schedule endpoints: the clinic record, opening hours,
treatment chairs, appointments, and the deletion of system files."""

import json
import re
import time

from . import catalog
from .records import check_setting_write, field
from .routing import ok, route
from .store import StoreError, check_file_name

STAMP_RE = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2})?$")
TIME_RE = re.compile(r"^\d{2}:\d{2}:\d{2}$")
DAY_CODES = ("Su", "Mo", "Tu", "We", "Th", "Fr", "Sa")
RECURRENCES = ("", "NoRecurrence", "Daily", "Weekly", "Monthly", "Yearly")
SCHEDULE_TEXTS = ("startTimestamp", "endTimestamp", "docName", "chartNo", "patLastName",
                  "patFirstName", "chairName", "description", "recurrenceType",
                  "recurrenceStartTime", "recurrenceEndTime")


def _check_practice_write(req):
    """Clinic data changes only for an account with the right to edit shared contents."""
    check_setting_write(req, "SET")


def _stamp(text, key):
    if not isinstance(text, str) or not STAMP_RE.match(text):
        raise StoreError(400, "Time stamp must be ISO 8601: " + key)
    return text


def _object_list(body, key):
    value = field(body, key, list)
    if not all(isinstance(v, dict) for v in value):
        raise StoreError(400, "Field must be a list of objects: " + key)
    return value


def schedules_table(store):
    with store.tx() as db:
        db.execute("CREATE TABLE IF NOT EXISTS schedules (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "start TEXT NOT NULL, finish TEXT NOT NULL, data TEXT NOT NULL)")


# --- clinic record ----------------------------------------------------------------
def practice_record(obj):
    """Checks a "practice" object as the client sends it; the logo bytes must decode."""
    import base64
    import binascii
    if not isinstance(obj, dict):
        raise StoreError(400, "Field must be an object: practice")
    out = {k: field(obj, k, str) for k in ("name", "web", "phone", "fax", "address", "state",
                                            "country", "zipcode")}
    out["clockType"] = field(obj, "clockType", int)
    logo = field(obj, "logo", dict)
    out["logo"] = {"preferrendLogo": field(logo, "preferrendLogo", int),
                   "textLogo": field(logo, "textLogo", str),
                   "textLogoFontFamily": field(logo, "textLogoFontFamily", str),
                   "imageLogo": field(logo, "imageLogo", str)}
    try:
        base64.b64decode(out["logo"]["imageLogo"].encode("ascii"), validate=True)
    except (binascii.Error, UnicodeEncodeError):
        raise StoreError(400, "imageLogo is not Base64")
    return out


@route("PUT", "/api/v1/zezedor/practices")
def put_practices(req):
    record = practice_record(field(req.json(), "practice", dict))
    _check_practice_write(req)
    req.api.store.set_meta("practice", json.dumps(record))
    return ok()


# --- opening hours and chairs -----------------------------------------------------
def hours_record(body):
    clock = field(body, "clockType", int)
    if clock not in (0, 1):
        raise StoreError(400, "clockType must be 0 or 1")
    times = []
    for entry in _object_list(body, "practiceTimes"):
        days = field(entry, "days", str)
        if not days or any(d not in DAY_CODES for d in days.split("|")):
            raise StoreError(400, "days must be day codes joined by |")
        start, end = field(entry, "startTime", str), field(entry, "endTime", str)
        if not TIME_RE.match(start) or not TIME_RE.match(end):
            raise StoreError(400, "Times must be HH:mm:ss")
        times.append({"seqNo": field(entry, "seqNo", int), "days": days, "startTime": start,
                      "endTime": end})
    return {"clockType": clock, "practiceTimes": times}


@route("GET", "/api/v1/zezedor/practicehours")
def get_practice_hours(req):
    hours = req.api.store.meta("practiceHours")
    if hours is None:
        raise StoreError(404, "No practice hours")
    return ok(practiceHour=json.loads(hours))


@route("PUT", "/api/v1/zezedor/practicehours")
def put_practice_hours(req):
    record = hours_record(req.json())
    _check_practice_write(req)
    req.api.store.set_meta("practiceHours", json.dumps(record))
    return ok()


def chair_list(body):
    chairs = []
    for entry in _object_list(body, "chairs"):
        chairs.append({"seqNo": field(entry, "seqNo", int), "name": field(entry, "name", str)})
    return chairs


@route("GET", "/api/v1/zezedor/practicechairs")
def get_practice_chairs(req):
    chairs = req.api.store.meta("practiceChairs")
    if chairs is None:
        raise StoreError(404, "No practice chairs")
    return ok(chairs=json.loads(chairs))


@route("PUT", "/api/v1/zezedor/practicechairs")
def put_practice_chairs(req):
    chairs = chair_list(req.json())
    _check_practice_write(req)
    req.api.store.set_meta("practiceChairs", json.dumps(chairs))
    return ok()


def _overlapping(store, start, end):
    schedules_table(store)
    rows = store.query("SELECT id, data FROM schedules WHERE start < ? AND finish > ? ORDER BY start, id",
                       (end, start))
    return [dict(json.loads(r["data"]), id=r["id"]) for r in rows]


@route("GET", "/api/v1/zezedor/practicechairsp2/starttimestamp/{start}/endtimestamp/{end}")
def get_empty_chairs(req):
    start = _stamp(req.args["start"], "starttimestamp")
    end = _stamp(req.args["end"], "endtimestamp")
    busy = {s["chairName"] for s in _overlapping(req.api.store, start, end)}
    chairs = json.loads(req.api.store.meta("practiceChairs") or "[]")
    return ok(chairNames=[c["name"] for c in chairs if c["name"] not in busy])


# --- schedules --------------------------------------------------------------------
def schedule_record(obj):
    if not isinstance(obj, dict):
        raise StoreError(400, "Field must be an object: schedule")
    out = {k: field(obj, k, str) for k in SCHEDULE_TEXTS}
    out["type"] = field(obj, "type", int)
    _stamp(out["startTimestamp"], "startTimestamp")
    _stamp(out["endTimestamp"], "endTimestamp")
    if out["endTimestamp"] < out["startTimestamp"]:
        raise StoreError(400, "The schedule ends before it starts")
    if out["recurrenceType"] not in RECURRENCES:
        raise StoreError(400, "Unknown recurrenceType")
    if is_series(out):
        _stamp(out["recurrenceStartTime"], "recurrenceStartTime")
        _stamp(out["recurrenceEndTime"], "recurrenceEndTime")
    return out


def delete_patient_schedules(db, chart_no):
    """Removes every schedule of that patient (single or series); the number removed."""
    gone = [r["id"] for r in db.execute("SELECT id, data FROM schedules")
            if chart_no and json.loads(r["data"]).get("chartNo") == chart_no]
    for schedule_id in gone:
        db.execute("DELETE FROM schedules WHERE id=?", (schedule_id,))
    return len(gone)


def add_schedule(store, record):
    schedules_table(store)
    with store.tx() as db:
        cur = db.execute("INSERT INTO schedules(start, finish, data) VALUES (?, ?, ?)",
                         (record["startTimestamp"], record["endTimestamp"], json.dumps(record)))
        return cur.lastrowid


def is_series(record):
    return record.get("recurrenceType") not in ("", "NoRecurrence")


def schedules_in_range(store, start, end):
    """Single schedules that overlap the period, series whose days overlap it; by start, then id."""
    schedules_table(store)
    found = []
    for r in store.query("SELECT id, data FROM schedules ORDER BY start, id"):
        record = dict(json.loads(r["data"]), id=r["id"])
        if is_series(record):
            if record["recurrenceStartTime"][:10] <= end[:10] and record["recurrenceEndTime"][:10] >= start[:10]:
                found.append(record)
        elif record["startTimestamp"] < end and record["endTimestamp"] > start:
            found.append(record)
    return found


@route("GET", "/api/v1/zezedor/schedulesr3/starttimestamp/{start}/endtimestamp/{end}")
def get_schedules(req):
    start = _stamp(req.args["start"], "starttimestamp")
    end = _stamp(req.args["end"], "endtimestamp")
    if start > end:
        raise StoreError(400, "The period ends before it starts")
    # This list sends the appointment's type as a text.
    found = [dict(s, type=str(s.get("type", 0))) for s in schedules_in_range(req.api.store, start, end)]
    return ok(schedules=found)


@route("POST", "/api/v1/zezedor/schedulesr3")
def post_schedule(req):
    record = schedule_record(field(req.json(), "schedule", dict))
    return ok(id=add_schedule(req.api.store, record))


@route("PUT", "/api/v1/zezedor/schedulesr3")
def put_schedule(req):
    body = req.json()
    old_id = field(body, "oldScheduleId", int)
    record = schedule_record(field(body, "newSchedule", dict))
    store = req.api.store
    schedules_table(store)
    with store.tx() as db:
        cur = db.execute("UPDATE schedules SET start=?, finish=?, data=? WHERE id=?",
                         (record["startTimestamp"], record["endTimestamp"], json.dumps(record), old_id))
        if cur.rowcount == 0:
            raise StoreError(404, "No such schedule")
    return ok()


@route("DELETE", "/api/v1/zezedor/schedulesr2/id/{id}")
def delete_schedule(req):
    if not re.fullmatch(r"-?\d{1,9}", req.args["id"]):
        raise StoreError(400, "The schedule id must be an integer")
    store = req.api.store
    schedules_table(store)
    with store.tx() as db:
        if db.execute("DELETE FROM schedules WHERE id=?", (int(req.args["id"]),)).rowcount == 0:
            raise StoreError(404, "No such schedule")
    return ok()


# --- system files -----------------------------------------------------------------
@route("DELETE", "/api/v1/fs/sysfiles")
def delete_sys_file(req):
    body = req.json()
    ftype = field(body, "type", str)
    if ftype not in catalog.SYSTEM_FILE_TYPES:
        raise StoreError(400, "Unknown file type: " + ftype)
    name = field(body, "name", str)
    field(body, "contentId", int, False, 0)
    check_file_name(name)
    check_setting_write(req, ftype)
    store = req.api.store
    if not store.has_file(ftype, name):
        raise StoreError(404, "File not found")
    store.delete_file(ftype, name)
    return ok()


# --- demo appointments --------------------------------------------------------------
def seed_appointments(store, doctors, now):
    """Appointments of K0002 and K0003 in the seed month, two of them overlapping."""
    rows = store.query("SELECT info FROM patients WHERE chart_no IN ('K0002', 'K0003') ORDER BY chart_no")
    patients = [json.loads(r["info"]) for r in rows if r["info"]]
    if not patients:
        return
    month = time.strftime("%Y-%m", time.localtime(now))
    plan = [  # day, start, end, patient (1 K0002, 2 K0003), doctor index, chair, description
        (3, "09:00", "09:45", 2, 0, "Chair 1", "Bracket check"),
        (10, "10:00", "11:00", 1, 1, "Chair 2", "Records and photos"),
        (10, "10:30", "11:30", 2, 0, "Chair 1", "Consultation"),
        (17, "15:00", "15:30", 2, 0, "Chair 2", "Wire change"),
        (24, "11:00", "12:00", 1, 1, "Chair 1", "Progress review"),
    ]
    for day, start, end, p, d, chair, text in plan:
        patient = patients[(p - 1) % len(patients)]
        add_schedule(store, {
            "startTimestamp": "%s-%02dT%s:00" % (month, day, start),
            "endTimestamp": "%s-%02dT%s:00" % (month, day, end),
            "type": 0, "docName": doctors[d % len(doctors)], "chartNo": patient.get("strChartNo", ""),
            "patLastName": patient.get("strLastName", ""), "patFirstName": patient.get("strFirstName", ""),
            "chairName": chair, "description": text, "recurrenceType": "NoRecurrence",
            "recurrenceStartTime": "", "recurrenceEndTime": ""})
