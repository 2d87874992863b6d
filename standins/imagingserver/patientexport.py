"""What the patient export and import need of the demo clinic: a treatment chart of K0001."""

import os
import secrets

from . import multipart, patientlists
from .api import chart_number, field, load_patient, ok, route
from .store import StoreError

DEMO_CHART = "K0001_TreatmentChart_20240201.xml"
DEMO_CHART_XML = b"""<?xml version="1.0" encoding="UTF-8"?>
<TreatmentChart Version="1">
    <Page Index="0">
        <Label X="20" Y="20" Text="Treatment plan: Jane Doe"/>
        <TextBox X="20" Y="40" Width="160" Height="30" Text="Class I, mild crowding; aligners planned."/>
    </Page>
</TreatmentChart>
"""


def seed(store, work, tool):
    """K0001's treatment chart (type 0) with its file and thumbnail."""
    patientlists.ensure_schema(store)
    thumb = os.path.join(work, "chart_t.jpg")
    tool(["convert", "-size", "120x160", "xc:#f4f1ea", "-fill", "#3a5f8f", "-draw", "rectangle 10,10 110,30",
          "-quality", "90", thumb])
    with open(thumb, "rb") as f:
        thumb_bytes = f.read()
    store.put_file("CHT", DEMO_CHART, DEMO_CHART_XML, "K0001")
    store.put_file("CTH", DEMO_CHART[:-4] + ".jpg", thumb_bytes, "K0001")
    with store.tx() as db:
        db.execute("INSERT OR REPLACE INTO patient_charts(chart_no, file_name, chart_type, created, updated) "
                   "VALUES (?, ?, 0, ?, ?)", ("K0001", DEMO_CHART, "2024-02-01T12:00:00", "2024-02-01T12:30:00"))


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


def store_uploaded_chart(api, parts, chart_no, content, attached):
    """A chart upload names its kind after a bar ("<local path>|Treatment"); the server
    names the file "<chart no>_<kind>Chart_<token>", stores it with ".xml" and its
    thumbnail (thmFile) with ".jpg", and answers the name without extension."""
    kind = (attached or "").rsplit("|", 1)[-1]
    if kind not in ("Treatment", "History"):
        raise StoreError(400, "A chart upload names its kind: Treatment or History")
    load_patient(api.store, chart_number(chart_no))
    name = "%s_%sChart_%s" % (chart_no, kind, secrets.token_hex(6))
    api.store.put_file("CHT", name + ".xml", content, chart_no)
    thumb = multipart.data(parts, "thmFile", required=False)
    if thumb is not None:
        api.store.put_file("CTH", name + ".jpg", thumb, chart_no)
    return ok(updatedFileType="CHT", updatedFileName=name)
