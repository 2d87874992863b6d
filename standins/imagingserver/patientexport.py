"""What the patient export and import need of the demo clinic: the registration of
imported charts and the thumbnail of K0001's treatment chart."""

import os

from . import patientlists
from .records import chart_number, field, load_patient
from .routing import ok, route
from .store import StoreError

def seed(store, work, tool):
    """The thumbnail of K0001's stored treatment chart, so an export carries one."""
    thumb = os.path.join(work, "chart_t.jpg")
    tool(["convert", "-size", "120x160", "xc:#f4f1ea", "-fill", "#3a5f8f", "-draw", "rectangle 10,10 110,30",
          "-quality", "90", thumb])
    with open(thumb, "rb") as f:
        store.put_file("CTH", patientlists.DEMO_CHART[:-4] + ".jpg", f.read(), "K0001")


@route("PUT", "/api/v1/zezedor/patientchartsp2")
def put_patient_charts_p2(req):
    """Records a patient's chart with the given times and type, or updates the one of that name."""
    store = patientlists.store_db(req)
    body = req.json()
    chart_no = chart_number(field(body, "chartNo", str))
    created = patientlists.date_time(field(body, "createdDateTime", str), "createdDateTime")
    updated = patientlists.date_time(field(body, "updatedDateTime", str), "updatedDateTime")
    chart_type = field(body, "chartType", int)
    if chart_type not in (0, 1):
        raise StoreError(400, "chartType must be 0 or 1")
    name = field(body, "chartFileName", str)
    if not name or "/" in name or "\\" in name or name in (".", ".."):
        raise StoreError(400, "Invalid chart file name")
    load_patient(store, chart_no)
    with store.tx() as db:
        db.execute("INSERT OR REPLACE INTO patient_charts(chart_no, file_name, chart_type, created, updated) "
                   "VALUES (?, ?, ?, ?, ?)", (chart_no, name, chart_type, created, updated))
    return ok()
