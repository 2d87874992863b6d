"""Patient lists, doctors, charts, schedules and treatment categories of the web server."""

import json
import os
import re
import time

from . import practice
from .records import chart_number, field, load_patient
from .routing import FileReply, ok, route
from .store import StoreError, now_iso

DOCTOR_SELECT = ("eDoctorAccountAll", "eDoctorAccountNone", "eDoctorAccountName")
SEARCH_METHODS = ("eByRecordsetCreatedTime", "eByKeyword")
RECURRENCE = ("NoRecurrence", "Daily", "Weekly", "Monthly", "Yearly")
DATE_TIME_RE = re.compile(r"^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?([+-]\d{2}:\d{2}|Z)?)?$")
MAX_CATEGORY_DEPTH = 32
ROW_KEYS = ("dtBirthdate", "strChartNo", "strFirstName", "strLastName", "strMiddleName", "strGender")

# Generated rows every patient list answers with, whatever its page (--search-reply-rows).
search_reply_rows = 0

# The demo clinic's stored treatment chart of K0001.
DEMO_CHART = "K0001_TreatmentChart_20240201.xml"

SCHEMA = """
CREATE TABLE IF NOT EXISTS patient_charts (
  chart_no TEXT NOT NULL, file_name TEXT NOT NULL, chart_type INTEGER NOT NULL,
  created TEXT NOT NULL, updated TEXT NOT NULL, PRIMARY KEY (chart_no, file_name));
"""


def ensure_schema(store):
    # Tables of this module, made in a store that predates them as well.
    if getattr(store, "_patientlists_schema", False):
        return
    with store.lock:
        store.db.executescript(SCHEMA)
    store._patientlists_schema = True


def date_time(value, key):
    if not isinstance(value, str) or not DATE_TIME_RE.match(value):
        raise StoreError(400, "Date-time must be ISO 8601: " + key)
    try:
        time.strptime(value[:10], "%Y-%m-%d")
    except ValueError:
        raise StoreError(400, "Invalid date: " + key)
    return value


def page(body):
    num = field(body, "pageNum", int)
    size = field(body, "numItems", int)
    if num < 0 or size < 0:
        raise StoreError(400, "pageNum and numItems must not be negative")
    return num, size


def doctor_filter(select, name):
    """A test on a patient record, from the filter's word (None: no filter)."""
    if select is None or select == "eDoctorAccountAll":
        return lambda p: True
    if select not in DOCTOR_SELECT:
        raise StoreError(400, "Unknown doctor selection: %s" % select)
    if select == "eDoctorAccountNone":
        return lambda p: not p.get("strlDoctor")
    if not isinstance(name, str) or not name:
        raise StoreError(400, "A named doctor needs its account name")
    return lambda p: name in p.get("strlDoctor", [])


def patients(db):
    return [(r["chart_no"], json.loads(r["info"]), r["viewed"], r["updated"])
            for r in db.execute("SELECT chart_no, info, viewed, updated FROM patients ORDER BY chart_no")]


def rows(records, num, size):
    if size:
        records = records[num * size:(num + 1) * size]
    return [{k: p.get(k, "") for k in ROW_KEYS} for p in records]


def store_db(req):
    ensure_schema(req.api.store)
    return req.api.store


def generated_rows(req, count, with_count):
    """A list reply of `count` rows, written out directly (a million rows are 143 MB)."""
    req.faults.append(("overlong list", ["--search-reply-rows", str(count)], {}))
    row = ('{"dtBirthdate":"1990-01-01","strChartNo":"G%07d","strFirstName":"Generated",'
           '"strLastName":"Patient","strMiddleName":"","strGender":"F"}')
    tail = ',"n_cnt":%d}' % count if with_count else "}"
    body = '{"errorCode":0,"errorMessage":"","searchedPatientList":[%s]%s' % (
        ",".join(row % i for i in range(1, count + 1)), tail)
    return FileReply(body.encode("utf-8"), "application/json; charset=utf-8")


@route("GET", "/api/v1/x9ds/doctors")
def get_doctor_names(req):
    names = []
    for r in req.api.store.query("SELECT name, info FROM users ORDER BY rowid"):
        if json.loads(r["info"]).get("strGrade") == "D":
            names.append(r["name"])
    return ok(doctorNameList=names)


@route("POST", "/api/v1/x9ds/patientsforconditionp2")
def post_condition_search(req):
    body = req.json()
    num, size = page(body)
    if search_reply_rows:
        return generated_rows(req, search_reply_rows, True)
    doctors = field(body, "doctors", dict)
    search = field(body, "search", dict)
    keep = doctor_filter(field(doctors, "select", str, False), field(doctors, "accountName", str, False, ""))
    method = field(search, "method", str, False, "eByKeyword")
    if method not in SEARCH_METHODS:
        raise StoreError(400, "Unknown search method: " + method)
    keyword = field(search, "keyword", str, False, "").strip().lower()
    start = date_time(field(search, "recordsetCreatedTimeFrom", str), "recordsetCreatedTimeFrom")[:10]
    end = date_time(field(search, "recordsetCreatedTimeTo", str), "recordsetCreatedTimeTo")[:10]
    with req.api.store.tx() as db:
        found = []
        for chart_no, p, _, _ in patients(db):
            if not keep(p):
                continue
            if method == "eByKeyword":
                texts = (chart_no, p.get("strFirstName", ""), p.get("strLastName", ""), p.get("strMiddleName", ""))
                if keyword and not any(keyword in t.lower() for t in texts):
                    continue
            elif not db.execute("SELECT 1 FROM recordsets WHERE chart_no=? AND created_date BETWEEN ? AND ?",
                                (chart_no, start, end)).fetchone():
                continue
            found.append(p)
    return ok(searchedPatientList=rows(found, num, size), n_cnt=len(found))


def _recent(req, order):
    body = req.json()
    num, size = page(body)
    if search_reply_rows:
        return generated_rows(req, search_reply_rows, False)
    pair = field(body, "DoctorNameAccountTypePair", dict)
    keep = doctor_filter(field(pair, "second", str, False), field(pair, "first", str, False, ""))
    with req.api.store.tx() as db:
        listed = [(key, p) for key, p in order(db) if keep(p)]
    return ok(searchedPatientList=rows([p for _, p in listed], num, size))


@route("POST", "/api/v1/x9ds/patientsbynumlistforrecentlyviewed")
def post_recently_viewed(req):
    def order(db):
        viewed = [(v, p) for _, p, v, _ in patients(db) if v > 0]
        return sorted(viewed, key=lambda x: -x[0])
    return _recent(req, order)


@route("POST", "/api/v1/x9ds/patientsbynumlistforrecentlyscheduled")
def post_recently_scheduled(req):
    ensure_schema(req.api.store)

    practice.schedules_table(req.api.store)

    def order(db):
        # The appointments are the practice module's; the latest start per patient counts.
        latest = {}
        for r in db.execute("SELECT start, data FROM schedules"):
            chart_no = json.loads(r["data"]).get("chartNo", "")
            if r["start"] > latest.get(chart_no, ""):
                latest[chart_no] = r["start"]
        listed = [(latest[c], p) for c, p, _, _ in patients(db) if c in latest]
        return sorted(listed, key=lambda x: x[0], reverse=True)
    return _recent(req, order)


@route("POST", "/api/v1/x9ds/patientsbyrecentlyadded")
def post_recently_added(req):
    def order(db):
        listed = [(p.get("dtRegisteredDateTime", ""), p) for _, p, _, _ in patients(db)]
        return sorted(listed, key=lambda x: x[0], reverse=True)
    return _recent(req, order)


@route("GET", "/api/v1/x9ds/patientsforlastupdated/chartno/{chartNo}")
def get_last_updated(req):
    row = req.api.store.one("SELECT updated FROM patients WHERE chart_no=?", (req.args["chartNo"],))
    if row is None:
        raise StoreError(404, "Patient not found: " + req.args["chartNo"])
    return ok(lastUpdated=row["updated"])


@route("GET", "/api/v1/zezedor/patientcharts/chartno/{chartNo}")
def get_patient_charts(req):
    store = store_db(req)
    load_patient(store, req.args["chartNo"])
    charts = [{"createdDateTime": r["created"], "updatedDateTime": r["updated"], "chartType": r["chart_type"],
               "chartFileName": r["file_name"]}
              for r in store.query("SELECT * FROM patient_charts WHERE chart_no=? ORDER BY created, file_name",
                                   (req.args["chartNo"],))]
    return ok(patientCharts=charts)


def store_chart_upload(store, chart_no, attached, content, thumbnail):
    """A new patient chart: its kind from the attached name's mark, the XML under the
    returned name plus ".xml", the thumbnail as "CTH" "<name>.jpg"."""
    ensure_schema(store)
    if attached.endswith("|History"):
        chart_type = 1
    elif attached.endswith("|Treatment"):
        chart_type = 0
    else:
        raise StoreError(400, "A chart upload names its kind")
    chart_no = chart_number(chart_no)
    load_patient(store, chart_no)
    name = "CHART_%s_%06d" % (re.sub(r"[^A-Za-z0-9]", "_", chart_no), store.next_counter("chart_seq"))
    files = [("CHT", name + ".xml", content, chart_no)]
    if thumbnail is not None:
        files.append(("CTH", name + ".jpg", thumbnail, chart_no))
    stamp = now_iso()
    # The chart, its thumbnail and its list entry together, or none of them.
    store.put_files(files, lambda db: db.execute(
        "INSERT INTO patient_charts(chart_no, file_name, chart_type, created, updated) "
        "VALUES (?, ?, ?, ?, ?)", (chart_no, name + ".xml", chart_type, stamp, stamp)))
    return ok(updatedFileType="CHT", updatedFileName=name)


def forget_chart(store, file_name):
    """The chart list entry of a deleted chart file."""
    ensure_schema(store)
    with store.tx() as db:
        db.execute("DELETE FROM patient_charts WHERE file_name=?", (file_name,))


def seed_patient_charts(store, folder):
    """The history and treatment chart templates as system files, and one stored
    treatment chart of K0001, filled in on the clinic's treatment layout."""
    ensure_schema(store)

    # The clinic's layouts: a two-page questionnaire and a one-page treatment sheet.
    demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "democharts")

    def layout(name):
        with open(os.path.join(demo, name), "rb") as f:
            return f.read()
    if not store.list_files("LPH"):
        store.put_file("LPH", "HistoryChart.tpl", layout("HistoryChart.tpl"))
    if not store.list_files("LPT"):
        store.put_file("LPT", "TreatmentChart.tpl", layout("TreatmentChart.tpl"))
    if store.one("SELECT 1 FROM patient_charts WHERE chart_no='K0001'") is None:
        name = DEMO_CHART
        store.put_file("CHT", name, layout("K0001_TreatmentChart.xml"), "K0001")
        with store.tx() as db:
            db.execute("INSERT INTO patient_charts(chart_no, file_name, chart_type, created, updated) "
                       "VALUES ('K0001', ?, 0, '2024-02-01T12:00:00', '2024-02-01T12:30:00')", (name,))


@route("PUT", "/api/v1/zezedor/patientcharts")
def put_patient_charts(req):
    store = store_db(req)
    body = req.json()
    chart_no = chart_number(field(body, "chartNo", str))
    updated = date_time(field(body, "updatedDateTime", str), "updatedDateTime")
    name = field(body, "chartFileName", str)
    if not name or "/" in name or "\\" in name or name in (".", ".."):
        raise StoreError(400, "Invalid chart file name")
    load_patient(store, chart_no)
    with store.tx() as db:
        cur = db.execute("UPDATE patient_charts SET updated=? WHERE chart_no=? AND file_name=?",
                         (updated, chart_no, name))
        if cur.rowcount == 0:
            db.execute("INSERT INTO patient_charts(chart_no, file_name, chart_type, created, updated) "
                       "VALUES (?, ?, 0, ?, ?)", (chart_no, name, updated, updated))
    return ok()


def category_nodes(value, depth=0):
    if depth > MAX_CATEGORY_DEPTH:
        raise StoreError(400, "Treatment categories nest too deeply")
    if not isinstance(value, list):
        raise StoreError(400, "categories must be an array")
    nodes = []
    for node in value:
        if not isinstance(node, dict):
            raise StoreError(400, "A treatment category must be an object")
        name = field(node, "name", str)
        if not name:
            raise StoreError(400, "A treatment category needs a name")
        nodes.append({"name": name, "visible": field(node, "visible", bool),
                      "userAdded": field(node, "userAdded", bool),
                      "children": category_nodes(field(node, "children", list, False, []), depth + 1)})
    return nodes


@route("GET", "/api/v1/zezedor/treatmentcategories")
def get_treatment_categories(req):
    return ok(categories=json.loads(req.api.store.meta("treatment_categories", "[]")))


@route("PUT", "/api/v1/zezedor/treatmentcategories")
def put_treatment_categories(req):
    nodes = category_nodes(field(req.json(), "categories", list))
    req.api.store.set_meta("treatment_categories", json.dumps(nodes))
    return ok()


# --- demo clinic ------------------------------------------------------------------
DOCTORS = ("Dr. Alvarez", "Dr. Berg")
CATEGORIES = [
    {"name": "Orthodontics", "visible": True, "userAdded": False, "children": [
        {"name": "Fixed appliances", "visible": True, "userAdded": False, "children": [
            {"name": "Metal brackets", "visible": True, "userAdded": False, "children": []},
            {"name": "Ceramic brackets", "visible": True, "userAdded": False, "children": []}]},
        {"name": "Removable appliances", "visible": True, "userAdded": False, "children": [
            {"name": "Clear aligners", "visible": True, "userAdded": False, "children": []}]}]},
    {"name": "Retention", "visible": True, "userAdded": False, "children": [
        {"name": "Retainers", "visible": True, "userAdded": False, "children": [
            {"name": "Bonded retainer", "visible": True, "userAdded": False, "children": []}]}]},
]


def seed(store, password_of, rights):
    """Doctor accounts, viewed marks (K0001 first), one appointment of K0001 and the category tree."""
    ensure_schema(store)
    for name in DOCTORS:
        store.set_user(name, password_of(name), dict(rights, strGrade="D", strAccountStatus="Active",
                                                     nFailedLoginCount=0, dtPasswordUpdated=now_iso()))
    now = time.time()
    soon = time.localtime(now + 14 * 24 * 3600)
    start = time.strftime("%Y-%m-%dT10:00:00", soon)
    end = time.strftime("%Y-%m-%dT10:30:00", soon)
    with store.tx() as db:
        for offset, chart_no in enumerate(("K0001", "K0002", "K0003")):
            db.execute("UPDATE patients SET viewed=? WHERE chart_no=?", (now - 60 * offset, chart_no))
        row = db.execute("SELECT info FROM patients WHERE chart_no='K0001'").fetchone()
    names = json.loads(row["info"]) if row and row["info"] else {}
    practice.add_schedule(store, {
        "startTimestamp": start, "endTimestamp": end, "type": 1, "docName": DOCTORS[0], "chartNo": "K0001",
        "patLastName": names.get("strLastName", ""), "patFirstName": names.get("strFirstName", ""),
        "chairName": "Chair 1", "description": "Progress check", "recurrenceType": "NoRecurrence",
        "recurrenceStartTime": "", "recurrenceEndTime": ""})
    # Dr. Berg's weekly clinic hour, Wednesdays 13:00-14:00, from two months
    # before the seed day to a year after it.
    first, last = time.localtime(now - 61 * 24 * 3600), time.localtime(now + 365 * 24 * 3600)
    wednesday = time.localtime(now - 61 * 24 * 3600 + ((2 - first.tm_wday) % 7) * 24 * 3600)
    practice.add_schedule(store, {
        "startTimestamp": time.strftime("%Y-%m-%dT13:00:00", wednesday),
        "endTimestamp": time.strftime("%Y-%m-%dT14:00:00", wednesday), "type": 0, "docName": DOCTORS[1],
        "chartNo": "", "patLastName": "", "patFirstName": "", "chairName": "",
        "description": "Clinic hour", "recurrenceType": "Weekly",
        "recurrenceStartTime": time.strftime("%Y-%m-%dT13:00:00", first),
        "recurrenceEndTime": time.strftime("%Y-%m-%dT14:00:00", last)})
    practice.seed_appointments(store, DOCTORS, now)
    store.set_meta("treatment_categories", json.dumps(CATEGORIES))


def seed_many(store, count):
    """Generated patients for measuring large lists: P00001 and on."""
    first = ("Anna", "Ben", "Chloe", "David", "Eva", "Farid", "Grace", "Hugo", "Iris", "Jonas")
    last = ("Meyer", "Okafor", "Silva", "Tanaka", "Novak", "Larsen", "Haddad", "Costa", "Ivanova", "Moreau")
    with store.tx() as db:
        for i in range(1, count + 1):
            rec = {k: "" for k in ("dtBirthdate", "dtRegisteredDateTime", "strAddress", "strAge", "strChartNo",
                                   "strEmail", "strFirstName", "strGender", "strLastName", "strMiddleName",
                                   "strMobile", "strPhone", "strPhotoIDName", "strSocialID", "strZipCode",
                                   "strRace", "strClassification", "strJob")}
            rec.update({"strChartNo": "P%05d" % i, "strFirstName": first[i % 10], "strLastName": last[(i // 10) % 10],
                        "strGender": "F" if i % 2 else "M", "dtBirthdate": "%04d-%02d-%02d" % (1960 + i % 50, 1 + i % 12, 1 + i % 28),
                        "dtRegisteredDateTime": "2023-01-01T09:00:00", "strlDoctor": [DOCTORS[i % 2]],
                        "eSourceType": "eKalvoraSourceType"})
            db.execute("INSERT OR IGNORE INTO patients(chart_no, info, updated, viewed) VALUES (?, ?, ?, ?)",
                       (rec["strChartNo"], json.dumps(rec), now_iso(), float(i)))
