"""REST endpoints of the web server, on the embedded store."""

import io
import json
import re
import secrets
import time
import zipfile

from . import catalog, dicomheader, multipart
from .analyses import VTOSTO_CONTROL_POINTS, VTOSTO_SETTINGS
from .records import (base_name, chart_number, check_setting_write, date_text, field, file_type,  # noqa: F401
                      load_patient, seq_number, text_list, thumbnail_name, time_text)
from .routing import FileReply, ok, route
from .store import StoreError, check_file_name, now_iso


PATIENT_TEXT_KEYS = ("dtBirthdate", "dtRegisteredDateTime", "strAddress", "strAge", "strChartNo",
                     "strEmail", "strFirstName", "strGender", "strLastName", "strMiddleName",
                     "strMobile", "strPhone", "strPhotoIDName", "strSocialID", "strZipCode",
                     "strRace", "strClassification", "strJob")
ACCOUNT_RIGHTS = ("bDataDel", "bDataExport", "bDataTransfer", "bDataAddModify",
                  "bPatientAddModify", "bUserAccountEdit", "bSharedContentsEdit")



# --- value checks -----------------------------------------------------------------



# --- info and auth ----------------------------------------------------------------
@route("GET", "/api/v1/auth/ping", auth=False)
def get_ping(req):
    return ok(message="pong")


@route("GET", "/api/v1/info/versions", auth=False)
def get_versions(req):
    version = req.api.config.server_version
    return ok(currentVersionName=version,
              versions=[{"name": version, "url": "", "supportStatus": "supported"},
                        {"name": "5.2.1", "url": "", "supportStatus": "supported"}])


# --- update feed ------------------------------------------------------------------
APPCAST = """<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel>
<title>{app}</title>
<language>{lang}</language>
<item>
<title>{app} {version}</title>
<pubDate>Mon, 02 Dec 2024 09:00:00 +0000</pubDate>
<enclosure url="/updaterapi/release-installer/{app}/{version}" sparkle:version="{version}" sparkle:os="windows" length="0" type="application/octet-stream"/>
</item>
</channel>
</rss>
"""


@route("GET", "/updaterapi/release-appcast/xml/{app}/{lang}", auth=False)
def get_appcast(req):
    import base64
    import binascii
    from xml.sax.saxutils import escape
    try:
        app = base64.b64decode(req.args["app"], validate=True).decode("utf-8")
    except (binascii.Error, ValueError, UnicodeDecodeError):
        raise StoreError(400, "Application name is not Base64 of UTF-8 text")
    if not app or not re.fullmatch(r"[A-Za-z]{2,3}_[A-Za-z]{2}", req.args["lang"]):
        raise StoreError(400, "Unknown application or language")
    text = APPCAST.format(app=escape(app), lang=req.args["lang"],
                          version=escape(req.api.config.release_version))
    return FileReply(text.encode("utf-8"), "application/rss+xml; charset=utf-8")


# --- settings ---------------------------------------------------------------------
def _public_section(req, section):
    if section not in req.api.config.public_sections:
        raise StoreError(401, "Section needs authorisation: " + section)


@route("GET", "/api/v1/settings/settingvaluesnoauth/section/{section}", auth=False)
def get_settings_noauth(req):
    _public_section(req, req.args["section"])
    return ok(data=req.api.store.setting_rows(req.args["section"]))


@route("GET", "/api/v1/settings/settingvaluesp2noauth/section/{section}/key/{key}", auth=False)
def get_setting_noauth(req):
    _public_section(req, req.args["section"])
    return ok(data=req.api.store.setting_rows(req.args["section"], req.args["key"]))


@route("GET", "/api/v1/settings/settingvalues/section/{section}")
def get_settings(req):
    return ok(data=req.api.store.setting_rows(req.args["section"]))


@route("GET", "/api/v1/settings/settingvaluesp2/section/{section}/key/{key}")
def get_setting(req):
    return ok(data=req.api.store.setting_rows(req.args["section"], req.args["key"]))


@route("POST", "/api/v1/settings/settingvalues")
def post_settings(req):
    entries = field(req.json(), "data", list)
    checked = []
    for e in entries:
        if not isinstance(e, dict):
            raise StoreError(400, "Setting entries must be objects")
        section = field(e, "section", str)
        key = field(e, "key", str)
        if not section or not key:
            raise StoreError(400, "Setting section and key must not be empty")
        checked.append((section, key, field(e, "value", str), field(e, "comment", str, False, "")))
    with req.api.store.tx() as db:
        for section, key, value, comment in checked:
            req.api.store.put_setting(db, section, key, value, comment)
    return ok()


@route("DELETE", "/api/v1/settings/settingvaluesp2/section/{section}/key/{key}")
def delete_setting(req):
    with req.api.store.tx() as db:
        cur = db.execute("DELETE FROM settings WHERE section=? AND key=?",
                         (req.args["section"], req.args["key"]))
    if cur.rowcount == 0:
        raise StoreError(404, "Setting not found")
    return ok()


@route("POST", "/api/v1/settings/securitycodes")
def post_security_code(req):
    from .store import digest
    code = field(req.json(), "securityCode", str)
    if req.api.store.one("SELECT 1 FROM security_codes WHERE code_hash=?", (digest(code),)):
        return ok()
    raise StoreError(403, "Security code not accepted")


@route("POST", "/api/v1/analytics/eventsr2")
def post_event(req):
    body = req.json()
    values = [field(body, k, str) for k in ("eventType", "appName", "userName", "message")]
    with req.api.store.tx() as db:
        db.execute("INSERT INTO events(time, event_type, app_name, user_name, message) "
                   "VALUES (?, ?, ?, ?, ?)", [now_iso()] + values)
    return ok()


# --- accounts ---------------------------------------------------------------------
@route("GET", "/api/v1/x9ds/useraccountsbynamer2/name/{name}")
def get_account(req):
    info = req.api.store.user_info(req.args["name"])
    if info is None:
        raise StoreError(404, "Account not found")
    account = {"strAccountName": req.args["name"], "strAccountPasswd": ""}
    account.update(info)
    return ok(accountInfo=account)


# --- patients -----------------------------------------------------------------------
def patient_record(obj):
    if not isinstance(obj, dict):
        raise StoreError(400, "Patient record must be an object")
    rec = {k: field(obj, k, str, False, "") for k in PATIENT_TEXT_KEYS}
    rec["strlDoctor"] = text_list(obj, "strlDoctor", False)
    source = field(obj, "eSourceType", str, False, "")
    if source and source not in catalog.SOURCE_TYPES:
        raise StoreError(400, "Unknown eSourceType")
    if source:
        rec["eSourceType"] = source
    chart_number(rec["strChartNo"])
    return rec



@route("POST", "/api/v1/x9ds/patientsr2")
def post_patient(req):
    rec = patient_record(req.json())
    rec["dtRegisteredDateTime"] = rec["dtRegisteredDateTime"] or now_iso()
    with req.api.store.tx() as db:
        if db.execute("SELECT 1 FROM patients WHERE chart_no=?", (rec["strChartNo"],)).fetchone():
            raise StoreError(409, "A patient with this chart number exists")
        db.execute("INSERT INTO patients(chart_no, info, updated) VALUES (?, ?, ?)",
                   (rec["strChartNo"], json.dumps(rec), now_iso()))
    return ok()


@route("GET", "/api/v1/x9ds/patientsbychartnor2/chartno/{chartNo}")
@route("GET", "/api/v1/x9ds/patientsbychartno/chartno/{chartNo}")
def get_patient(req):
    return ok(patientInfo=load_patient(req.api.store, req.args["chartNo"]))


# The tables that hold rows of one patient, by chart number.
PATIENT_TABLES = ("images", "files", "recordsets", "recordset_images", "vtosto", "patient_charts")


def ensure_patient_tables(store):
    # The chart list's table is made by its own module, also in an older store.
    from . import patientlists
    patientlists.ensure_schema(store)


@route("PUT", "/api/v1/x9ds/patientsbychartnor2")
def put_patient(req):
    body = req.json()
    old = chart_number(field(body, "strChartNo", str))
    rec = patient_record(field(body, "sPatientInfo", dict))
    new = rec["strChartNo"]
    ensure_patient_tables(req.api.store)
    with req.api.store.tx() as db:
        row = db.execute("SELECT info FROM patients WHERE chart_no=?", (old,)).fetchone()
        if row is None:
            raise StoreError(404, "Patient not found: " + old)
        stored = json.loads(row["info"])
        rec["dtRegisteredDateTime"] = rec["dtRegisteredDateTime"] or stored.get("dtRegisteredDateTime", "")
        # The attending doctors have their own request; an update without any keeps them.
        if not rec["strlDoctor"]:
            rec["strlDoctor"] = stored.get("strlDoctor", [])
        if new != old:
            if db.execute("SELECT 1 FROM patients WHERE chart_no=?", (new,)).fetchone():
                raise StoreError(409, "A patient with the new chart number exists")
            for table in PATIENT_TABLES:
                db.execute("UPDATE %s SET chart_no=? WHERE chart_no=?" % table, (new, old))
            for r in db.execute("SELECT file_name, info FROM images WHERE chart_no=?",
                                (new,)).fetchall():
                info = json.loads(r["info"])
                info["strChartNo"] = new
                db.execute("UPDATE images SET info=? WHERE file_name=?",
                           (json.dumps(info), r["file_name"]))
        db.execute("UPDATE patients SET chart_no=?, info=?, updated=? WHERE chart_no=?",
                   (new, json.dumps(rec), now_iso(), old))
    return ok()


@route("PUT", "/api/v1/x9ds/patientsbychartnoforrecentlyviewed")
def put_recently_viewed(req):
    chart_no = chart_number(field(req.json(), "strChartNo", str))
    with req.api.store.tx() as db:
        cur = db.execute("UPDATE patients SET viewed=? WHERE chart_no=?", (time.time(), chart_no))
    if cur.rowcount == 0:
        raise StoreError(404, "Patient not found: " + chart_no)
    return ok()


@route("GET", "/api/v1/x9ds/attendingdoctorsforchartno/chartno/{chartNo}")
def get_doctors(req):
    return ok(doctorNameList=load_patient(req.api.store, req.args["chartNo"])["strlDoctor"])


@route("PUT", "/api/v1/x9ds/attendingdoctorsforchartno")
def put_doctors(req):
    body = req.json()
    chart_no = chart_number(field(body, "strChartNo", str))
    doctors = text_list(body, "strlDoctorList")
    with req.api.store.tx() as db:
        row = db.execute("SELECT info FROM patients WHERE chart_no=?", (chart_no,)).fetchone()
        if row is None:
            raise StoreError(404, "Patient not found: " + chart_no)
        rec = json.loads(row["info"])
        rec["strlDoctor"] = doctors
        db.execute("UPDATE patients SET info=?, updated=? WHERE chart_no=?",
                   (json.dumps(rec), now_iso(), chart_no))
    return ok()


def _patient_file_names(db, chart_no):
    names = set()
    prefixes = []
    for r in db.execute("SELECT file_name FROM images WHERE chart_no=?", (chart_no,)):
        base = base_name(r["file_name"])
        prefixes += [base, base_name(thumbnail_name(r["file_name"]))]
    for r in db.execute("SELECT type, name, chart_no FROM files WHERE type != 'SET'"):
        if r["chart_no"] == chart_no or any(
                r["name"].startswith(p + ".") or r["name"].startswith(p + "_rs") for p in prefixes):
            names.add((r["type"], r["name"]))
    return names


@route("DELETE", "/api/v1/fs/patientfilesbychartno/chartno/{chartNo}")
def delete_patient(req):
    store = req.api.store
    chart_no = req.args["chartNo"]
    deleted = undeleted = rows = 0
    ensure_patient_tables(store)
    from . import practice
    practice.schedules_table(store)
    with store.tx() as db:
        if not db.execute("SELECT 1 FROM patients WHERE chart_no=?", (chart_no,)).fetchone():
            raise StoreError(404, "Patient not found: " + chart_no)
        for ftype, name in sorted(_patient_file_names(db, chart_no)):
            rows += db.execute("DELETE FROM files WHERE type=? AND name=?", (ftype, name)).rowcount
            try:
                import os
                path = store.file_path(ftype, name)
                if os.path.exists(path):
                    os.unlink(path)
                deleted += 1
            except (OSError, StoreError):
                undeleted += 1
        for table in tuple(t for t in PATIENT_TABLES if t != "files") + ("patients",):
            rows += db.execute("DELETE FROM %s WHERE chart_no=?" % table, (chart_no,)).rowcount
        # The patient's appointments go with the patient; clinic entries name no patient.
        rows += practice.delete_patient_schedules(db, chart_no)
    return ok(result={"deletedFiles": deleted, "undeletedFiles": undeleted,
                      "deletedDbRows": rows})


# --- patient images ---------------------------------------------------------------
@route("POST", "/api/v1/x9ds/imagesbychartno")
def post_images_by_chart(req):
    body = req.json()
    chart_no = chart_number(field(body, "strChartNo", str))
    page = field(body, "pageNum", int)
    count = field(body, "numItems", int)
    if page < 0 or count <= 0:
        raise StoreError(400, "pageNum must be >= 0 and numItems > 0")
    load_patient(req.api.store, chart_no)
    rows = req.api.store.query("SELECT info FROM images WHERE chart_no=? ORDER BY id "
                               "LIMIT ? OFFSET ?", (chart_no, count, page * count))
    return ok(vecImageInfo=[json.loads(r["info"]) for r in rows])


@route("DELETE", "/api/v1/x9ds/imagesbyfileandchartno/file/{file}/chartno/{chartNo}")
def delete_image(req):
    import os
    store = req.api.store
    name, chart_no = req.args["file"], req.args["chartNo"]
    check_file_name(name)
    with store.tx() as db:
        cur = db.execute("DELETE FROM images WHERE file_name=? AND chart_no=?", (name, chart_no))
        if cur.rowcount == 0:
            raise StoreError(404, "Image not found")
        db.execute("DELETE FROM recordset_images WHERE file_name=? AND chart_no=?",
                   (name, chart_no))
        db.execute("DELETE FROM files WHERE type='IMG' AND name=?", (name,))
        path = store.file_path("IMG", name)
        if os.path.exists(path):
            os.unlink(path)
    return ok()


@route("PUT", "/api/v1/x9ds/imagesbyfileforacqmode")
def put_acq_mode(req):
    body = req.json()
    name = field(body, "strImgFileName", str)
    mode = field(body, "strAcqMode", str)
    with req.api.store.tx() as db:
        row = db.execute("SELECT info FROM images WHERE file_name=?", (name,)).fetchone()
        if row is None:
            raise StoreError(404, "Image not found")
        info = json.loads(row["info"])
        info["strAcqMode"] = mode
        info["dtUpdateDateTime"] = now_iso()
        db.execute("UPDATE images SET info=? WHERE file_name=?", (json.dumps(info), name))
    return ok()


# --- file service -----------------------------------------------------------------
def _word(parts, key, words):
    value = multipart.text(parts, key, "")
    if value and value not in words:
        raise StoreError(400, "Unknown value of " + key)
    return value


def register_image(api, db, chart_no, name, parts, size_hint=None):
    image_id = int(api.store.meta("image_id", "0")) + 1
    db.execute("INSERT OR REPLACE INTO meta(key, value) VALUES ('image_id', ?)", (str(image_id),))
    stamp = now_iso()
    info = {"nImageID": image_id, "strChartNo": chart_no, "strImgFileName": name,
            "modality": _word(parts, "modality", catalog.IMAGE_MODALITIES) or "eUnknown",
            "strAcqMode": multipart.text(parts, "acqMode", ""),
            "dtAcqTime": multipart.text(parts, "acqTime", "") or stamp,
            "bIsImported": multipart.text(parts, "isImported", "false") == "true",
            "fKvp": 0.0, "fMa": 0.0, "fDose": 0.0, "fExposureTime": 0.0,
            "strRawFileName": "", "strVPanoFileName": "", "dtUpdateDateTime": stamp,
            "strModelName": multipart.text(parts, "modelName", ""),
            "strDeviceInfo": multipart.text(parts, "deviceInfo", ""),
            "strNote": multipart.text(parts, "comment", ""), "nRecordID": image_id,
            "strStudyInstanceUID": multipart.text(parts, "studyInstanceUID", ""),
            "strDeviceSerialNumber": "", "bIsThirdPartyGroupImage": False,
            "eSourceType": _word(parts, "eSourceType", catalog.SOURCE_TYPES) or
            "eUnknownSourceType"}
    # A DICOM file's own tube voltage and current go into its row as the file holds them.
    if dicomheader.is_dicom(multipart.data(parts, "attachedFile")):
        info.update(dicomheader.acquisition_values(api.store.file_path("IMG", name)))
    db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
               (name, chart_no, image_id, json.dumps(info)))


def new_image_name(api, ext):
    day = time.strftime("%Y%m%d")
    while True:
        n = api.store.next_counter("image_seq_" + day)
        name = "%s_%04d%s" % (day, n, "." + ext if ext else "")
        if not api.store.has_file("IMG", name):
            return name


def _extension(parts, attached):
    ext = multipart.text(parts, "fileExt", "") or (attached.rsplit(".", 1)[1]
                                                   if "." in attached else "")
    if not re.fullmatch(r"[A-Za-z0-9]{0,10}", ext):
        raise StoreError(400, "Invalid file extension")
    return ext.lower()


def _post_patient_file(req, with_devices):
    api = req.api
    parts = req.form()
    chart_no = multipart.text(parts, "chartNo", "")
    ftype = file_type(multipart.text(parts, "fileType"), catalog.PATIENT_FILE_TYPES)
    attached = multipart.text(parts, "attachedFileName", "" if ftype == "PHI" else None)
    content = multipart.data(parts, "attachedFile")
    if ftype == "CHT":
        # A new patient chart; the attached name is the client's path with the kind's mark.
        from . import patientlists
        return patientlists.store_chart_upload(api.store, chart_no, attached, content,
                                               multipart.data(parts, "thmFile", required=False))
    if ftype == "PHI" and not attached:
        # A photo comes without a name: the server names it.
        ext = _extension(parts, attached) or "png"
        attached = "photo_%s.%s" % (secrets.token_hex(8), ext)
    check_file_name(attached)
    _word(parts, "eGroupingMode", catalog.GROUPING_MODES)
    if ftype == "IMG":
        load_patient(api.store, chart_number(chart_no))
        name = new_image_name(api, _extension(parts, attached))
    else:
        if chart_no:
            load_patient(api.store, chart_no)
        name = attached
        # Side files and thumbnails name their stored name in a text field.
        named = {"TAG": "tagFile", "OTG": "tagFile", "FFG": "tagFile", "BPT": "tagFile",
                 "THM": "thmFile", "CTH": "thmFile"}.get(ftype)
        if named and not with_devices and multipart.text(parts, named, ""):
            name = multipart.text(parts, named, "")
            if ftype == "TAG":  # the image's tag: named by the image file
                name = base_name(name) + ".tag"
            check_file_name(name)
    if not chart_no and ftype != "IMG" and api.store.has_file(ftype, name):
        # A side file sent again under its name, naming no patient, stays the patient's.
        chart_no = api.store.one("SELECT chart_no FROM files WHERE type=? AND name=?", (ftype, name))["chart_no"]
    api.store.put_file(ftype, name, content, chart_no)
    if ftype == "IMG":
        with api.store.tx() as db:
            register_image(api, db, chart_no, name, parts)
        if with_devices:
            for part, kind, fname in (("tagFile", "TAG", base_name(name) + ".tag"),
                                      ("thmFile", "THM", thumbnail_name(name))):
                extra = multipart.data(parts, part, required=False)
                if extra is not None:
                    api.store.put_file(kind, fname, extra, chart_no)
    return ok(updatedFileType=ftype, updatedFileName=name)


@route("POST", "/api/v1/fs/filesbychartnor2")
def post_files_r2(req):
    return _post_patient_file(req, True)


@route("POST", "/api/v1/fs/filesbychartno")
def post_files(req):
    return _post_patient_file(req, False)


@route("POST", "/api/v1/fs/filesforupdate")
def post_files_for_update(req):
    parts = req.form()
    store = req.api.store
    ftype = file_type(multipart.text(parts, "fileType"), catalog.PATIENT_FILE_TYPES)
    name = multipart.text(parts, "attachedFileName")
    check_file_name(name)
    if not store.has_file(ftype, name):
        raise StoreError(404, "File not found")
    row = store.one("SELECT chart_no FROM files WHERE type=? AND name=?", (ftype, name))
    store.put_file(ftype, name, multipart.data(parts, "attachedFile"), row["chart_no"])
    thumb = multipart.data(parts, "thumbnailFile", required=False)
    if thumb is not None:
        thumb_name = multipart.text(parts, "thumbnailFileName", "") or thumbnail_name(name)
        check_file_name(thumb_name)
        store.put_file("THM", thumb_name, thumb, row["chart_no"])
    return ok()


@route("GET", "/api/v1/fs/filesbytypeandpath/type/{type}/path/{path}")
def get_file(req):
    ftype = file_type(req.args["type"], catalog.PATIENT_FILE_TYPES)
    return FileReply(req.api.store.get_file(ftype, req.args["path"]))


@route("DELETE", "/api/v1/fs/filesbytypeandpath/type/{type}/path/{path}")
def delete_file(req):
    ftype = file_type(req.args["type"], catalog.PATIENT_FILE_TYPES)
    req.api.store.delete_file(ftype, req.args["path"])
    if ftype == "CHT":
        # A deleted chart leaves the patient's chart list.
        from . import patientlists
        patientlists.forget_chart(req.api.store, req.args["path"])
    return ok()


@route("POST", "/api/v1/fs/multifilesinone")
def post_multi_files(req):
    body = req.json()
    field(body, "method", str, False, "")
    types = text_list(body, "fileType")
    names = text_list(body, "fileName")
    skip = field(body, "skipOnError", bool, False, False)
    if len(types) != len(names):
        raise StoreError(400, "fileType and fileName differ in length")
    allowed = catalog.PATIENT_FILE_TYPES | catalog.SYSTEM_FILE_TYPES
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as zf:
        for ftype, name in zip(types, names):
            try:
                data = req.api.store.get_file(file_type(ftype, allowed), _stored_name(ftype, name))
            except StoreError:
                if skip:
                    continue
                raise
            zf.writestr(name, data)
    return FileReply(buf.getvalue(), "application/zip")


# Custom-layout thumbnails are stored under the bare name the designer uploads
# but listed, and packed into archives, as "Custom/<name>", so that they unpack
# into the client's custom layout folder.
CUSTOM_THUMBNAIL_TYPE = "LMI"
CUSTOM_PREFIX = "Custom/"


def _stored_name(ftype, name):
    if ftype == CUSTOM_THUMBNAIL_TYPE and name.startswith(CUSTOM_PREFIX):
        return name[len(CUSTOM_PREFIX):]
    return name


def _system_type(code):
    return file_type(code, catalog.SYSTEM_FILE_TYPES)



@route("POST", "/api/v1/fs/sysfiles")
def post_sys_files(req):
    parts = req.form()
    ftype = _system_type(multipart.text(parts, "type"))
    check_setting_write(req, ftype)
    name = multipart.text(parts, "attachedFileName")
    check_file_name(name)
    for key in ("contentId", "categoryId", "contentType"):
        if not re.fullmatch(r"-?\d{1,9}", multipart.text(parts, key, "0")):
            raise StoreError(400, "Field must be an integer: " + key)
    category_id = int(multipart.text(parts, "categoryId", "0"))
    if ftype == "SCU" and category_id > 0:
        # A user content: stored under a name of its own and registered in its category.
        from . import consult
        store = req.api.store
        consult.tables(store)
        consult._category(store, category_id)
        stored = consult.stored_content_name(store, name, multipart.text(parts, "contentExt", ""))
        check_file_name(stored)
        store.put_file(ftype, stored, multipart.data(parts, "attachedFile"))
        consult.register_content(store, category_id, name, stored,
                                 int(multipart.text(parts, "contentType", "0")),
                                 multipart.text(parts, "favorite", "false") == "true")
        return ok(updatedFileType=ftype, updatedFileName=stored)
    req.api.store.put_file(ftype, name, multipart.data(parts, "attachedFile"))
    return ok(updatedFileType=ftype, updatedFileName=name)


@route("POST", "/api/v1/fs/sysfilesforupdate")
def post_sys_files_for_update(req):
    parts = req.form()
    ftype = _system_type(multipart.text(parts, "type"))
    check_setting_write(req, ftype)
    name = multipart.text(parts, "attachedFileName")
    check_file_name(name)
    if not req.api.store.has_file(ftype, name):
        raise StoreError(404, "File not found")
    req.api.store.put_file(ftype, name, multipart.data(parts, "attachedFile"))
    return ok(updatedFileType=ftype, updatedFileName=name)


@route("GET", "/api/v1/fs/sysfilesbytype/type/{type}")
def get_sys_file_list(req):
    ftype = _system_type(req.args["type"])
    names = req.api.store.list_files(ftype)
    if ftype == CUSTOM_THUMBNAIL_TYPE:
        names = [CUSTOM_PREFIX + n for n in names]
    return ok(fileList=names)


@route("GET", "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/{type}/path/{path}/conversion/{conv}")
def get_sys_file(req):
    if req.args["conv"] not in ("true", "false"):
        raise StoreError(400, "conversion must be true or false")
    return FileReply(req.api.store.get_file(_system_type(req.args["type"]), req.args["path"]))


@route("GET", "/api/v1/fs/sysfilesforthumbnailbytypeandname/type/{type}/name/{name}")
def get_sys_file_thumbnail(req):
    """Makes the thumbnail "<base name>_t.jpg" of an uploaded content file, as type UTH."""
    import os
    import subprocess
    import tempfile
    store = req.api.store
    ftype, name = _system_type(req.args["type"]), req.args["name"]
    source = store.file_path(ftype, name)
    if not store.has_file(ftype, name):
        raise StoreError(404, "File not found")
    coders = {"jpg": "JPEG", "jpeg": "JPEG", "png": "PNG", "bmp": "BMP", "gif": "GIF",
              "tif": "TIFF", "tiff": "TIFF"}
    suffix = name.rsplit(".", 1)[-1].lower() if "." in name else ""
    coder = coders.get(suffix)
    if coder is None and suffix != "dcm":  # only pictures and DICOM files get a thumbnail
        raise StoreError(415, "No thumbnail can be made of this file")
    fd, target = tempfile.mkstemp(suffix=".jpg", dir=store.tmp_dir)
    os.close(fd)
    try:
        if suffix == "dcm":
            # DCMTK renders the image, ImageMagick makes the thumbnail of it.
            done = subprocess.run(["dcmj2pnm", "+oj", source, target],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            if done.returncode != 0:
                raise StoreError(415, "No thumbnail can be made of this file")
            coder, source = "JPEG", target
        done = subprocess.run(["convert", "%s:%s[0]" % (coder, source), "-thumbnail", "180x180",
                               target],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        if done.returncode != 0 or os.path.getsize(target) == 0:
            raise StoreError(415, "No thumbnail can be made of this file")
        with open(target, "rb") as f:
            store.put_file("UTH", base_name(name) + "_t.jpg", f.read())
    except (OSError, subprocess.TimeoutExpired):
        raise StoreError(415, "No thumbnail can be made of this file")
    finally:
        os.unlink(target)
    return ok()


@route("POST", "/epiapi/analysischarts")
def post_analysis_chart(req):
    parts = req.form()
    chart_no = chart_number(multipart.text(parts, "chartNumber"))
    load_patient(req.api.store, chart_no)
    name = multipart.text(parts, "attachedFileName")
    check_file_name(name)
    content = multipart.data(parts, "attachedFile")
    if not content.startswith(b"%PDF"):
        raise StoreError(400, "The attached file is not a PDF document")
    req.api.store.put_file(catalog.CHART_PDF_TYPE, name, content, chart_no)
    return ok()


# --- recordsets -------------------------------------------------------------------
def _recordset_exists(db, chart_no, date, seq):
    return db.execute("SELECT 1 FROM recordsets WHERE chart_no=? AND created_date=? AND seq_no=?",
                      (chart_no, date, seq)).fetchone() is not None


def _need_recordset(db, chart_no, date, seq):
    if not _recordset_exists(db, chart_no, date, seq):
        raise StoreError(404, "Recordset not found")


@route("GET", "/api/v1/zezedor/recordsets/chartno/{chartNo}")
def get_recordsets(req):
    load_patient(req.api.store, req.args["chartNo"])
    rows = req.api.store.query("SELECT * FROM recordsets WHERE chart_no=? "
                               "ORDER BY created_date, seq_no", (req.args["chartNo"],))
    return ok(recordsets=[{"stage": r["stage"], "createdDate": r["created_date"],
                           "seqNo": r["seq_no"], "dentalAge": r["dental_age"],
                           "classification": r["classification"],
                           "description": r["description"]} for r in rows])


@route("POST", "/api/v1/zezedor/recordsets")
def post_recordset(req):
    body = req.json()
    chart_no = chart_number(field(body, "chartNo", str))
    date = date_text(field(body, "createdDate", str))
    values = (field(body, "recordsetStage", str), field(body, "classification", str),
              field(body, "dentalAge", int), field(body, "description", str))
    load_patient(req.api.store, chart_no)
    with req.api.store.tx() as db:
        row = db.execute("SELECT MAX(seq_no) AS m FROM recordsets WHERE chart_no=? AND "
                         "created_date=?", (chart_no, date)).fetchone()
        seq = (row["m"] or 0) + 1
        db.execute("INSERT INTO recordsets(chart_no, created_date, seq_no, stage, classification, "
                   "dental_age, description) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   (chart_no, date, seq) + values)
    return ok(seqNo=seq)


@route("PUT", "/api/v1/zezedor/recordsets")
def put_recordset(req):
    body = req.json()
    chart_no = chart_number(field(body, "chartNo", str))
    date = date_text(field(body, "createdDate", str))
    seq = field(body, "seqNo", int)
    new_date = date_text(field(body, "newCreatedDate", str), "newCreatedDate")
    values = (field(body, "newRecordsetStage", str), field(body, "newClassification", str),
              field(body, "newDentalAge", int), field(body, "newDescription", str))
    with req.api.store.tx() as db:
        _need_recordset(db, chart_no, date, seq)
        if new_date != date:
            if _recordset_exists(db, chart_no, new_date, seq):
                raise StoreError(409, "A recordset with the new date and number exists")
            for table in ("recordsets", "recordset_images", "vtosto"):
                db.execute("UPDATE %s SET created_date=? WHERE chart_no=? AND created_date=? "
                           "AND seq_no=?" % table, (new_date, chart_no, date, seq))
        db.execute("UPDATE recordsets SET stage=?, classification=?, dental_age=?, description=? "
                   "WHERE chart_no=? AND created_date=? AND seq_no=?",
                   values + (chart_no, new_date, seq))
    return ok()


@route("DELETE", "/api/v1/zezedor/recordsets/chartno/{chartNo}/createddate/{date}/seqno/{seq}")
def delete_recordset(req):
    chart_no, date = req.args["chartNo"], date_text(req.args["date"])
    seq = seq_number(req.args["seq"])
    with req.api.store.tx() as db:
        _need_recordset(db, chart_no, date, seq)
        for table in ("recordset_images", "vtosto", "recordsets"):
            db.execute("DELETE FROM %s WHERE chart_no=? AND created_date=? AND seq_no=?" % table,
                       (chart_no, date, seq))
    return ok()


@route("GET", "/api/v1/zezedor/classifications")
def get_classifications(req):
    return ok(classificationNames=catalog.CLASSIFICATIONS)


@route("GET", "/api/v1/zezedor/recordsetstages")
def get_stages(req):
    return ok(recordsetStageNames=catalog.RECORDSET_STAGES)


@route("GET", "/api/v1/zezedor/recordsetmodalities")
def get_modalities(req):
    return ok(modalities=[{"name": m, "label": catalog.modality_label(m)}
                          for m in catalog.MODALITIES])


@route("GET", "/api/v1/zezedor/recordsetmodalitiesp2")
def get_analysis_modalities(req):
    """The analysis types."""
    return ok(modalities=[{"name": m, "label": catalog.modality_label(m)}
                          for m in catalog.ANALYSIS_MODALITIES])


def _key_from_body(body):
    return (chart_number(field(body, "chartNo", str)), date_text(field(body, "createdDate", str)),
            field(body, "seqNo", int))


def _key_from_path(args):
    return args["chartNo"], date_text(args["date"]), seq_number(args["seq"])


@route("GET", "/api/v1/zezedor/recordsetimages/chartno/{chartNo}/createddate/{date}/seqno/{seq}")
def get_recordset_images(req):
    key = _key_from_path(req.args)
    with req.api.store.tx() as db:
        _need_recordset(db, *key)
        rows = db.execute("SELECT * FROM recordset_images WHERE chart_no=? AND created_date=? "
                          "AND seq_no=? ORDER BY imported, file_name", key).fetchall()
    return ok(recordsetImages=[{"modality": r["modality"], "importedDatetime": r["imported"],
                                "fileName": r["file_name"], "isTraced": bool(r["traced"]),
                                "tracedDateTime": r["traced_time"],
                                "registeredFileName": r["registered"]} for r in rows])


@route("POST", "/api/v1/zezedor/recordsetimages")
def post_recordset_image(req):
    body = req.json()
    key = _key_from_body(body)
    name = field(body, "fileName", str)
    check_file_name(name)
    modality = field(body, "modality", str, False, "")
    if modality and modality not in catalog.MODALITIES:
        raise StoreError(400, "Unknown modality")
    imported = time_text(body, "importedDatetime")
    with req.api.store.tx() as db:
        _need_recordset(db, *key)
        if not db.execute("SELECT 1 FROM images WHERE file_name=? AND chart_no=?",
                          (name, key[0])).fetchone():
            raise StoreError(404, "The patient has no image of that name")
        if db.execute("SELECT 1 FROM recordset_images WHERE chart_no=? AND created_date=? AND "
                      "seq_no=? AND file_name=?", key + (name,)).fetchone():
            raise StoreError(409, "The image is already in the recordset")
        db.execute("INSERT INTO recordset_images(chart_no, created_date, seq_no, file_name, "
                   "modality, imported, traced, traced_time, registered) "
                   "VALUES (?, ?, ?, ?, ?, ?, 0, '', '')",
                   key + (name, modality, imported))
    return ok()


@route("PUT", "/api/v1/zezedor/recordsetimages")
def put_recordset_image(req):
    body = req.json()
    key = _key_from_body(body)
    name = field(body, "fileName", str)
    registered = field(body, "registeredFileName", str)
    traced = field(body, "isTraced", bool)
    stamp = time_text(body, "tracedDateTime")
    with req.api.store.tx() as db:
        row = db.execute("SELECT traced, traced_time FROM recordset_images WHERE chart_no=? AND "
                         "created_date=? AND seq_no=? AND file_name=?", key + (name,)).fetchone()
        if row is None:
            raise StoreError(404, "Recordset image not found")
        traced_time = (stamp if traced else "") if bool(row["traced"]) != traced \
            else row["traced_time"]
        db.execute("UPDATE recordset_images SET registered=?, traced=?, traced_time=? WHERE "
                   "chart_no=? AND created_date=? AND seq_no=? AND file_name=?",
                   (registered, int(traced), traced_time) + key + (name,))
    return ok()


@route("DELETE", "/api/v1/zezedor/recordsetimages/chartno/{chartNo}/createddate/{date}/seqno/{seq}"
       "/filename/{file}")
def delete_recordset_image(req):
    key = _key_from_path(req.args)
    with req.api.store.tx() as db:
        cur = db.execute("DELETE FROM recordset_images WHERE chart_no=? AND created_date=? AND "
                         "seq_no=? AND file_name=?", key + (req.args["file"],))
    if cur.rowcount == 0:
        raise StoreError(404, "Recordset image not found")
    return ok()


# --- treatment simulation data ----------------------------------------------------
@route("GET", "/api/v1/zezedor/vtostodata/chartno/{chartNo}/createddate/{date}/seqno/{seq}")
def get_vtosto(req):
    key = _key_from_path(req.args)
    with req.api.store.tx() as db:
        _need_recordset(db, *key)
        rows = db.execute("SELECT * FROM vtosto WHERE chart_no=? AND created_date=? AND seq_no=? "
                          "ORDER BY created, name", key).fetchall()
    return ok(vtostoData=[{"name": r["name"], "createdDateTime": r["created"],
                           "updatedDateTime": r["updated"]} for r in rows])


def _data_name(value):
    if not value or len(value) > 255 or "\0" in value:
        raise StoreError(400, "Invalid data name")
    return value


@route("POST", "/api/v1/zezedor/vtostodata")
def post_vtosto(req):
    body = req.json()
    key = _key_from_body(body)
    name = _data_name(field(body, "dataName", str))
    with req.api.store.tx() as db:
        _need_recordset(db, *key)
        if db.execute("SELECT 1 FROM vtosto WHERE chart_no=? AND created_date=? AND seq_no=? AND "
                      "name=?", key + (name,)).fetchone():
            raise StoreError(409, "A simulation entry of that name exists")
        created = time_text(body, "createdDateTime")
        updated = time_text(body, "updatedDateTime") if "updatedDateTime" in body else created
        db.execute("INSERT INTO vtosto(chart_no, created_date, seq_no, name, created, updated) "
                   "VALUES (?, ?, ?, ?, ?, ?)", key + (name, created, updated))
    return ok()


@route("PUT", "/api/v1/zezedor/vtostodata")
def put_vtosto(req):
    body = req.json()
    key = _key_from_body(body)
    old = field(body, "oldName", str)
    new = _data_name(field(body, "newName", str))
    with req.api.store.tx() as db:
        if old != new and db.execute("SELECT 1 FROM vtosto WHERE chart_no=? AND created_date=? "
                                     "AND seq_no=? AND name=?", key + (new,)).fetchone():
            raise StoreError(409, "A simulation entry of the new name exists")
        cur = db.execute("UPDATE vtosto SET name=?, updated=? WHERE chart_no=? AND created_date=? "
                         "AND seq_no=? AND name=?", (new, now_iso()) + key + (old,))
    if cur.rowcount == 0:
        raise StoreError(404, "Simulation entry not found")
    return ok()


@route("DELETE", "/api/v1/zezedor/vtostodata/chartno/{chartNo}/createddate/{date}/seqno/{seq}"
       "/dataname/{name}")
def delete_vtosto(req):
    key = _key_from_path(req.args)
    with req.api.store.tx() as db:
        cur = db.execute("DELETE FROM vtosto WHERE chart_no=? AND created_date=? AND seq_no=? "
                         "AND name=?", key + (req.args["name"],))
    if cur.rowcount == 0:
        raise StoreError(404, "Simulation entry not found")
    return ok()


# --- analysis definitions ---------------------------------------------------------
def _modality(text):
    return text  # an unknown or empty modality simply has no definitions


def _one(req, kind, reply_key):
    obj = req.api.defs.find(_modality(req.args["modality"]), kind, req.args["name"],
                            "analysisName" if kind == "analyses" else "name")
    if obj is None:
        raise StoreError(404, "Definition not found")
    return ok(**{reply_key: obj})


@route("GET", "/api/v1/zezedor/analyses/name/{name}/modality/{modality}")
def get_analysis(req):
    return _one(req, "analyses", "analysisInfo")


@route("GET", "/api/v1/zezedor/landmarks/name/{name}/modality/{modality}")
def get_landmark(req):
    return _one(req, "landmarks", "landmarkInfo")


@route("GET", "/api/v1/zezedor/guidelines/name/{name}/modality/{modality}")
def get_guideline(req):
    return _one(req, "guidelines", "guidelineInfo")


@route("GET", "/api/v1/zezedor/measurements/name/{name}/modality/{modality}")
def get_measurement(req):
    return _one(req, "measurements", "measurementInfo")


def _by_all_modalities(req, kind):
    doubled = []
    modalities = req.api.defs.by_all_modalities(kind, doubled)
    for modality, name in doubled:
        req.faults.append(("listed twice", ["--list-twice", kind, modality, name], {}))
    return modalities


@route("GET", "/api/v1/zezedor/analysesbyallmodalities")
def get_all_analyses(req):
    return ok(modalities=_by_all_modalities(req, "analyses"))


@route("GET", "/api/v1/zezedor/landmarksbyallmodalities")
def get_all_landmarks(req):
    return ok(modalities=_by_all_modalities(req, "landmarks"))


@route("GET", "/api/v1/zezedor/guidelinesbyallmodalities")
def get_all_guidelines(req):
    return ok(modalities=_by_all_modalities(req, "guidelines"))


@route("GET", "/api/v1/zezedor/measurementsbyallmodalities")
def get_all_measurements(req):
    return ok(modalities=_by_all_modalities(req, "measurements"))


@route("GET", "/api/v1/zezedor/analysesp2/modality/{modality}")
def list_analyses(req):
    return ok(analyses=[{"name": a["analysisName"], "label": a["analysisLabel"],
                         "userAdded": a["analysisUserAdded"], "disused": a["disused"]}
                        for a in req.api.defs.items(req.args["modality"], "analyses")])


@route("GET", "/api/v1/zezedor/landmarksp2/modality/{modality}")
def list_landmarks(req):
    return ok(landmarks=[{k: l[k] for k in ("name", "label", "userAdded", "type")}
                         for l in req.api.defs.items(req.args["modality"], "landmarks")])


@route("GET", "/api/v1/zezedor/guidelinesp2/modality/{modality}")
def list_guidelines(req):
    return ok(guidelines=[{k: g[k] for k in ("name", "label", "userAdded")}
                          for g in req.api.defs.items(req.args["modality"], "guidelines")])


@route("GET", "/api/v1/zezedor/measurementsp2/modality/{modality}/searchjson/{flag}")
def list_measurements(req):
    if req.args["flag"] not in ("true", "false"):
        raise StoreError(400, "searchjson must be true or false")
    calc = {f[0] for f in catalog.FORMULAS if f[2] == catalog.PARAM_MEASUREMENT}
    return ok(measurements=[{"name": m["name"], "label": m["label"], "userAdded": m["userAdded"],
                             "isCalculation": m["formulaName"] in calc}
                            for m in req.api.defs.items(req.args["modality"], "measurements")])


@route("GET", "/api/v1/zezedor/landmarksp4/simulationname/{simulation}")
def list_simulation_landmarks(req):
    if req.args["simulation"] not in catalog.SIMULATION_NAMES:
        raise StoreError(400, "Unknown simulation name")
    return ok(landmarks=req.api.defs.simulation_landmarks(req.args["simulation"]))


@route("GET", "/api/v1/zezedor/formulas")
def get_formulas(req):
    return ok(formulas=req.api.defs.formulas)


# --- practice and simulation settings ------------------------------------------------
@route("GET", "/api/v1/zezedor/practices")
def get_practices(req):
    practice = req.api.store.meta("practice")
    if practice is None:
        raise StoreError(404, "No practice record")
    return ok(practice=json.loads(practice))


# The superimposition definitions are in superimpositions.py.


@route("GET", "/api/v1/zezedor/vtostocontrolpoints")
def get_control_points(req):
    return ok(vtostoControlPoints=VTOSTO_CONTROL_POINTS)


@route("GET", "/api/v1/zezedor/vtostosettings")
def get_vtosto_settings(req):
    return ok(vtostoSettings=VTOSTO_SETTINGS)
