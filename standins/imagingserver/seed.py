"""Demo clinic written into a new store: account, client, settings, patients, images."""

import json
import os
import secrets
import shutil
import sys
import tempfile

from . import consult
from . import defaultsettings
from . import demo3dphoto
from . import demomail
from . import demopaphoto
from . import demosimulation
from . import demotracing
from . import importdemo
from . import layouts
from . import patientexport
from . import patientlists
from . import profilogramdemo
from . import superimpositiondemo
# Also read under the seed's names by the tracing engine stand-in and the tests.
from .democlinic import (CEPH_SIZE, PATIENTS, PIXEL_SPACING, SELLA_AT, TYPICAL_FACE, TYPICAL_OUTLINES,
                         _bmp, _tool, imaging_tag, make_images)
from .store import now_iso

PRACTICE = {"name": "Demo Orthodontics", "web": "https://clinic.invalid", "phone": "+1 555 0100",
            "fax": "+1 555 0101", "address": "1 Example Street", "state": "Example State",
            "country": "Example Country", "zipcode": "00000", "clockType": 1,
            "logo": {"preferrendLogo": 0, "textLogo": "Demo Orthodontics",
                     "textLogoFontFamily": "DejaVu Sans", "imageLogo": ""}}

# Opening hours Monday to Friday 08:30-17:30 and three named chairs.
PRACTICE_HOURS = {"clockType": 1, "practiceTimes": [
    {"seqNo": i, "days": day, "startTime": "08:30:00", "endTime": "17:30:00"}
    for i, day in enumerate(("Mo", "Tu", "We", "Th", "Fr"), start=1)]}
PRACTICE_CHAIRS = [{"seqNo": 1, "name": "Chair 1"}, {"seqNo": 2, "name": "Chair 2"},
                   {"seqNo": 3, "name": "Orthodontic Suite"}]

# Consultation thumbnails: layouts (LCI) and contents (STH for library contents,
# UTH for user contents), as (type, name, grey level).
# Analysis chart templates (system file kind 20); the chart window lists them by
# name. Their content is the tree's template fixtures.
CHART_TEMPLATES = {"Lateral_Basic.xml": "Lateral_Analysis_Chart.xml",
                   "lateral_Wide.xml": "Lateral_Analysis_Chart.xml",
                   "PA_Basic.xml": "PA_Analysis_Chart.xml",
                   "Model_Basic.xml": "Model_Analysis_Chart.xml"}
CHART_TEMPLATE_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                     "testdata", "chartfile", "templates")


def chart_template(source):
    """The bytes of one template fixture; an empty chart when the tree lacks it."""
    try:
        with open(os.path.join(CHART_TEMPLATE_FOLDER, source), "rb") as f:
            return f.read()
    except OSError:
        return b'<?xml version="1.0" encoding="UTF-8"?>\n<AnalysisChart/>\n'

CONSULT_THUMBNAILS = [("STH", "Class2_t.jpg", 170),
                      ("STH", "Crowding_t.jpg", 190), ("UTH", "Smile_t.jpg", 210)]

# Where the demo's shared settings differ from a new installation's: the
# viewer's favourite layouts are the demo's own delivered layouts.
DEMO_SHARING_VALUES = {
    "Environment/FavoriteLayout/LayoutName": ["VWR_Frame1x2.lay", "VWR_FrameBlank1x1.lay",
                                              "VWR_Frame2x2.lay", "VWR_Frame1x3.lay"],
}


def demo_sharing_settings():
    """The practice's shared settings: the program's defaults, the demo's layouts
    and, with a local SMTP server, its e-mail sender."""
    values = dict(DEMO_SHARING_VALUES)
    values.update(demomail.demo_mail_values())
    return defaultsettings.set_values(defaultsettings.read(defaultsettings.SHARING), values)

VIEWER_USER = "viewer"

ADMIN_RIGHTS = {"bDataDel": True, "bDataExport": True, "bDataTransfer": True,
                "bDataAddModify": True, "bPatientAddModify": True, "bUserAccountEdit": True,
                "bSharedContentsEdit": True}


# The imaging devices the edit dialog offers for calibration (system file
# type 11); one of them has a different horizontal and vertical spacing.
CALIBRATION_PRESETS = b"""<?xml version="1.0" encoding="UTF-8"?>
<Devices>
  <PanoCeph>
    <Device Name="Orthoscan Ceph 2" CalX="0.1" CalY="0.1"/>
    <Device Name="Panoramix P9" CalX="0.125" CalY="0.125"/>
    <Device Name="Velmora Wide Ceph" CalX="0.1" CalY="0.12"/>
  </PanoCeph>
  <Sensor>
    <Device Name="Intraoral Sensor S1" CalX="0.02" CalY="0.02"/>
  </Sensor>
</Devices>
"""


def seed(store, user, password, client_id, client_secret, login_enabled, log=sys.stderr,
         practice_data=True):
    if store.meta("seeded") == "1":
        return False
    sharing_settings = demo_sharing_settings()
    store.set_user(user, password, dict(ADMIN_RIGHTS, strGrade="Administrator",
                                        strAccountStatus="Active", nFailedLoginCount=0,
                                        dtPasswordUpdated=now_iso()))
    store.set_client(client_id, client_secret)
    with store.tx() as db:
        for key, value in (("isEnabled", "true" if login_enabled else "false"),):
            store.put_setting(db, "LogInSettings", key, value)
        for key, value in (("isIntegrated", "false"), ("authEndpoint", ""), ("thirdPartyName", ""),
                           ("integrationMode", ""), ("pmsName", "")):
            store.put_setting(db, "ThirdPartyIntegration", key, value)
        # Characters a new chart number may hold.
        store.put_setting(db, "ChartNumber", "allowedCharacters",
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_")
        # One calibration a user stored under a name of the clinic's own.
        store.put_setting(db, "UserCalibration", "Clinic ruler 2023", "0.125|0.125",
                          "User calibration added by the user")
        if practice_data:
            for key, value in (("practice", PRACTICE), ("practiceHours", PRACTICE_HOURS),
                               ("practiceChairs", PRACTICE_CHAIRS)):
                db.execute("INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)", (key, json.dumps(value)))
        for p in PATIENTS:
            rec = {k: "" for k in ("dtBirthdate", "dtRegisteredDateTime", "strAddress", "strAge",
                                   "strChartNo", "strEmail", "strFirstName", "strGender",
                                   "strLastName", "strMiddleName", "strMobile", "strPhone",
                                   "strPhotoIDName", "strSocialID", "strZipCode", "strRace",
                                   "strClassification", "strJob")}
            rec.update(p)
            rec["dtRegisteredDateTime"] = "2024-01-15T09:00:00"
            rec["eSourceType"] = "eKalvoraSourceType"
            db.execute("INSERT INTO patients(chart_no, info, updated) VALUES (?, ?, ?)",
                       (rec["strChartNo"], json.dumps(rec), now_iso()))
    patientlists.seed(store, lambda name: secrets.token_urlsafe(12), ADMIN_RIGHTS)
    store.put_file("SET", defaultsettings.SHARING, sharing_settings)
    store.put_file("SET", "KpX9_CalibrationPreset.xml", CALIBRATION_PRESETS)
    layouts.seed(store)
    if not store.list_files("LCT"):
        for name, source in CHART_TEMPLATES.items():
            store.put_file("LCT", name, chart_template(source))
    patientlists.seed_patient_charts(store, os.path.join(CHART_TEMPLATE_FOLDER, "..", "..", "patientchart"))
    work = tempfile.mkdtemp(dir=store.tmp_dir)
    try:
        _seed_images(store, work)
        patientexport.seed(store, work, _tool)
        demotracing.seed(store)
        superimpositiondemo.seed(store, make_images(work, next(p for p in PATIENTS
                                                               if p["strChartNo"] == superimpositiondemo.CHART_NO)))
        demosimulation.seed(store, work)
        demopaphoto.seed(store, work)
        demo3dphoto.seed(store, work)
        _seed_consult_thumbnails(store, work)
        _seed_consult_catalogue(store, work)
        profilogramdemo.seed(store, make_images(work, next(p for p in PATIENTS
                                                           if p["strChartNo"] == profilogramdemo.CHART_NO)),
                             imaging_tag(True, PIXEL_SPACING), SELLA_AT, PIXEL_SPACING)
    except (OSError, RuntimeError) as e:
        log.write("imagingserver: demo images not made: %s\n" % e)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    store.set_meta("seeded", "1")
    return True


# A one-page PDF, small enough to write by hand.
DEMO_PDF = (b"%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
            b"2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
            b"3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
            b"trailer<</Root 1 0 R>>\n%%EOF\n")


def _seed_consult_catalogue(store, work):
    """Categories and contents of every kind, and the consultation layouts."""
    dicom, dicom_thumb, photo, photo_thumb = make_images(work, PATIENTS[0])
    sources = {"photo": photo, "dicom": dicom, "pdf": DEMO_PDF}
    movie = os.path.join(work, "consult.mp4")
    try:
        _tool(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
               "-t", "1", "-pix_fmt", "yuv420p", movie])
        with open(movie, "rb") as f:
            sources["video"] = f.read()
    except (OSError, RuntimeError):
        pass  # the catalogue then has no video
    thumbs = {"photo": photo_thumb, "dicom": dicom_thumb}
    consult.seed(store, sources, lambda kind: thumbs.get(kind, photo_thumb))
    for name, display, tiles in CONSULT_LAYOUTS:
        store.put_file("LCO", name, layouts.layout_xml(display, tiles))
        store.put_file("LCI", name[:-4] + "_normal.png", layouts.thumbnail(tiles, False))
        store.put_file("LCI", name[:-4] + "_focused.png", layouts.thumbnail(tiles, True))


CONSULT_LAYOUTS = [
    ("CST_Frame2x2.lay", "Frame 2x2",
     [(0, 0, 0.5, 0.5, ""), (0.5, 0, 0.5, 0.5, ""), (0, 0.5, 0.5, 0.5, ""), (0.5, 0.5, 0.5, 0.5, "")]),
    ("CST_Frame2x1.lay", "Frame 2x1", [(0, 0, 0.5, 1, ""), (0.5, 0, 0.5, 1, "")]),
]


def _seed_consult_thumbnails(store, work):
    for ftype, name, level in CONSULT_THUMBNAILS:
        bmp = os.path.join(work, "consult.bmp")
        with open(bmp, "wb") as f:
            f.write(_bmp(64, 48, [bytes((level,)) * 64] * 48))
        target = os.path.join(work, name)
        _tool(["convert", bmp, "-quality", "90", target])
        with open(target, "rb") as f:
            store.put_file(ftype, name, f.read())


def _scan_thumbnails():
    """The import dialog's upper and lower scan placeholders, as the models' thumbnails."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "ui", "dialog",
                          "imageimport", "resources", "images", "img")
    return tuple(open(os.path.join(folder, name), "rb").read()
                 for name in ("img_scan_upper.jpg", "img_scan_lower.jpg"))


def _seed_images(store, work):
    from . import records
    visits = [("K0001", "2024-02-01", "Initial", "Class I", 33, "First visit",
               [("20240201_0001.dcm", "Cephalo_Lateral", "eCephalo", "Lateral"),
                ("20240201_0002.jpg", "Photo_Lateral", "eDSLR", "Facial Lateral")]),
              ("K0001", "2024-08-20", "Progress", "Class I", 39, "Progress check",
               [("20240820_0001.jpg", "Photo_PA", "eDSLR", "Facial Front"),
                ("20240820_0002.jpg", "Captured", "eDSLR", "Captured")]),
              ("K0002", "2024-03-05", "Initial", "Class II Division 1", 15, "Consultation",
               [("20240305_0001.dcm", "Cephalo_Lateral", "eCephalo", "Lateral")])]
    image_id = 0
    for chart_no, date, stage, classification, age, desc, images in visits:
        patient = next(p for p in PATIENTS if p["strChartNo"] == chart_no)
        dicom, dicom_thumb, photo, photo_thumb = make_images(work, patient)
        ymd = date.replace("-", "")
        with store.tx() as db:
            db.execute("INSERT INTO recordsets(chart_no, created_date, seq_no, stage, "
                       "classification, dental_age, description) VALUES (?, ?, 1, ?, ?, ?, ?)",
                       (chart_no, date, stage, classification, age, desc))
        for name, modality, image_modality, acq in images:
            image_id += 1
            content, thumb = (dicom, dicom_thumb) if name.endswith(".dcm") else (photo, photo_thumb)
            store.put_file("IMG", name, content, chart_no)
            thumb_name = records.thumbnail_name(name)
            store.put_file("THM", thumb_name, thumb, chart_no)
            store.put_file("THM", "%s_rs%s_1.jpg" % (thumb_name[:-4], ymd), thumb, chart_no)
            # Cephalograms calibrated as their DICOM header says, photos not.
            dicom_image = name.endswith(".dcm")
            store.put_file("TAG", records.base_name(name) + ".tag",
                           imaging_tag(dicom_image, PIXEL_SPACING if dicom_image else 0.0), chart_no)
            stamp = date + "T10:00:00"
            info = {"nImageID": image_id, "strChartNo": chart_no, "strImgFileName": name,
                    "modality": image_modality, "strAcqMode": acq, "dtAcqTime": stamp,
                    "bIsImported": True, "fKvp": 80.0 if name.endswith(".dcm") else 0.0,
                    "fMa": 10.0 if name.endswith(".dcm") else 0.0, "fDose": 0.0,
                    "fExposureTime": 0.0, "strRawFileName": "", "strVPanoFileName": "",
                    "dtUpdateDateTime": stamp, "strModelName": "Demo", "strDeviceInfo": "",
                    "strNote": "", "nRecordID": image_id, "strStudyInstanceUID": "",
                    "strDeviceSerialNumber": "", "bIsThirdPartyGroupImage": False,
                    "eSourceType": "eKalvoraSourceType"}
            with store.tx() as db:
                db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
                           (name, chart_no, image_id, json.dumps(info)))
                db.execute("INSERT INTO recordset_images(chart_no, created_date, seq_no, file_name, "
                           "modality, imported, traced, traced_time, registered) "
                           "VALUES (?, ?, 1, ?, ?, ?, 0, '', '')",
                           (chart_no, date, name, modality, stamp))
        for _ in images:
            store.next_counter("image_seq_" + ymd)
        if chart_no == "K0001" and date == "2024-02-01":
            # The patient's photo, and one treatment simulation on the first visit.
            store.put_file("PHI", patient["strPhotoIDName"], photo, chart_no)
            with store.tx() as db:
                db.execute("INSERT INTO vtosto(chart_no, created_date, seq_no, name, created, updated) "
                           "VALUES (?, ?, 1, ?, ?, ?)", (chart_no, date, "Plan A", date + "T11:00:00",
                                                        date + "T11:00:00"))
    store.set_meta("image_id", str(image_id))
    importdemo.seed_unassigned_images(store, make_images(work, next(p for p in PATIENTS
                                                                    if p["strChartNo"] == importdemo.CHART_NO)))
    importdemo.seed_models(store, _scan_thumbnails())
    from . import demomodelphoto
    demomodelphoto.seed(store, work, _bmp, _tool, imaging_tag)
