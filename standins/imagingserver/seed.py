"""Demo clinic written into a new store: account, client, settings, patients, images."""

import json
import math
import os
import secrets
import shutil
import struct
import subprocess
import sys
import tempfile

from . import analyses
from . import consult
from . import defaultsettings
from . import demomail
from . import importdemo
from . import layouts
from . import patientexport
from . import patientlists
from .store import now_iso

PIXEL_SPACING = 0.5              # mm per pixel of the demo cephalogram
CEPH_SIZE = (480, 480)           # pixels
SELLA_AT = (170, 195)            # pixel position of sella

# Typical adult landmark positions in mm, sella at the origin, face to the right, y down.
TYPICAL_FACE = {
    "S": (0.0, 0.0), "N": (68.0, -8.4), "Po": (-12.0, 22.0), "Or": (58.0, 22.0),
    analyses.ANS: (72.0, 42.0), analyses.PNS: (22.0, 44.0), analyses.A_POINT: (67.1, 46.6),
    analyses.B_POINT: (63.1, 86.5), analyses.POGONION: (64.2, 101.5), "Gn": (61.0, 106.0),
    "Me": (55.0, 109.0), "Go": (-4.0, 80.0),
    "Maxilla 1 crown": (70.7, 70.0), "Maxilla 1 root": (62.44, 48.53),
    "Mandible 1 crown": (67.9, 71.0), "Mandible 1 root": (57.58, 90.43),
    "UMT": (39.5, 66.86),
    # First molars: root and distal crown point of the drawn molar pair.
    "Maxilla 6 root": (39.5, 52.0), "Maxilla 6 distal": (34.5, 67.5),
    "Mandible 6 root": (39.5, 84.0), "Mandible 6 distal": (34.5, 72.5),
    # Soft-tissue profile points, forehead to throat, along the drawn face.
    "Glabella": (76.0, -22.0), "Point 1": (75.0, -16.0), "Soft tissue nasion": (74.0, -10.0),
    "Point 2": (78.0, 0.0), "Dorsum of nose": (84.0, 14.0), "Pronasale": (92.0, 30.0),
    "Columella point": (86.0, 40.0), "Subnasale": (80.0, 45.0), "Soft tissue A-point": (80.5, 52.0),
    "Labrale superior": (84.0, 62.0), "Upper lip": (82.5, 67.0), "Stomion superius": (79.0, 71.0),
    "Upper embrasure": (77.0, 72.0),
    "Lower embrasure": (77.0, 73.0), "Stomion inferius": (79.0, 74.0), "Lower lip": (81.5, 77.0),
    "Labrale inferius": (82.0, 80.0), "Point 3": (79.5, 86.0), "Soft tissue B-point": (76.5, 92.0),
    "Mentolabial sulcus": (76.0, 97.0), "Soft tissue pogonion": (76.0, 112.0),
    "Soft tissue gnathion": (72.0, 118.0), "Soft Menton": (62.0, 122.0), "Point 4": (48.0, 125.0),
    "Cervical point": (34.0, 126.0),
}


def _arc(centre, rx, ry, start_deg, end_deg, count):
    """Points in mm on an ellipse of the drawing, from one angle to another (y down)."""
    out = []
    for i in range(count):
        a = math.radians(start_deg + (end_deg - start_deg) * i / (count - 1))
        out.append((round(centre[0] + rx * math.cos(a), 2), round(centre[1] + ry * math.sin(a), 2)))
    return out


# Skeleton outlines in mm, on the shapes the cephalogram draws below.
TYPICAL_OUTLINES = {
    "Sella turcica": _arc((0, 0), 6, 5, 0, 180, 7),
    "Maxilla": _arc((47, 44), 27, 9, 0, 180, 9),
    "Symphysis": _arc((60, 96), 9, 15, -90, 270, 13),
    "Mandible": _arc((30, 92), 36, 16, 0, 180, 9),
}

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

PATIENTS = [
    {"strChartNo": "K0001", "strFirstName": "Jane", "strMiddleName": "Marie", "strLastName": "Doe",
     "strGender": "F", "dtBirthdate": "1990-04-12", "strRace": "Caucasian", "strlDoctor": ["Dr. Alvarez"],
     "strEmail": "jane.doe@example.invalid", "strClassification": "Class I",
     "strPhotoIDName": "K0001_photo.jpg"},
    {"strChartNo": "K0002", "strFirstName": "Min-jun", "strLastName": "Kim", "strGender": "M",
     "dtBirthdate": "2008-09-30", "strRace": "Asian", "strlDoctor": ["Dr. Alvarez", "Dr. Berg"],
     "strClassification": "Class II Division 1"},
    {"strChartNo": "K0003", "strFirstName": "Sofia", "strLastName": "Rossi", "strGender": "F",
     "dtBirthdate": "2012-01-15", "strRace": "Caucasian", "strlDoctor": ["Dr. Berg"]},
]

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


def _bmp(width, height, pixels, gray=True):
    """8-bit grey or 24-bit colour BMP; pixels are rows top to bottom."""
    if gray:
        palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
        stride, bpp = (width + 3) & ~3, 8
    else:
        palette = b""
        stride, bpp = (width * 3 + 3) & ~3, 24
    rows = bytearray()
    for y in reversed(range(height)):
        row = pixels[y]
        rows += row + b"\0" * (stride - len(row))
    offset = 14 + 40 + len(palette)
    return (b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(rows), 2835, 2835,
                        256 if gray else 0, 0) + palette + bytes(rows))


def _fill_ellipse(rows, cx, cy, rx, ry, value):
    width = len(rows[0])
    for y in range(max(0, int(cy - ry)), min(len(rows), int(cy + ry) + 1)):
        d = 1.0 - ((y - cy) / ry) ** 2
        if d < 0:
            continue
        half = rx * d ** 0.5
        x0, x1 = max(0, int(cx - half)), min(width, int(cx + half) + 1)
        if x1 > x0:
            rows[y][x0:x1] = bytes((value,)) * (x1 - x0)


def cephalogram_pixels():
    width, height = CEPH_SIZE
    rows = [bytearray((18 + y * 20 // height,)) * width for y in range(height)]

    def px(x_mm, y_mm):
        return SELLA_AT[0] + x_mm / PIXEL_SPACING, SELLA_AT[1] + y_mm / PIXEL_SPACING

    def ellipse(c, rx, ry, value):
        cx, cy = px(*c)
        _fill_ellipse(rows, cx, cy, rx / PIXEL_SPACING, ry / PIXEL_SPACING, value)

    def profile(value):
        # Rows the soft-tissue profile spans: soft tissue up to it, background after.
        points = [px(*TYPICAL_FACE[n]) for n in analyses.UPPER_PROFILE + analyses.LOWER_PROFILE]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for y in range(int(round(y0)), int(round(y1))):
                if not 0 <= y < height or y1 == y0:
                    continue
                edge = int(round(x0 + (x1 - x0) * (y - y0) / (y1 - y0)))
                start = int(px(35, 0)[0])
                edge = max(start, min(width, edge))
                rows[y][start:edge] = bytes((value,)) * (edge - start)
                rows[y][edge:] = bytes((18 + y * 20 // height,)) * (width - edge)

    ellipse((35, 45), 62, 82, 70)          # soft tissue of face and neck
    profile(70)                            # the face's profile in front of it
    ellipse((-15, -30), 88, 70, 160)       # cranium
    ellipse((-15, -34), 80, 62, 105)       # brain case
    ellipse((0, 0), 6, 5, 60)              # sella turcica
    ellipse((55, 5), 13, 12, 130)          # orbit
    ellipse((-12, 24), 5, 4, 40)           # ear canal
    ellipse((47, 44), 27, 9, 175)          # maxilla
    ellipse((-2, 58), 9, 26, 170)          # ramus
    ellipse((30, 92), 36, 16, 178)         # mandibular body
    ellipse((60, 96), 9, 15, 190)          # symphysis
    ellipse((66.5, 59), 3.5, 12, 235)      # upper incisor
    ellipse((62.7, 81), 3.2, 11, 228)      # lower incisor
    ellipse((39.5, 70), 6, 5, 220)         # first molars
    return width, height, [bytes(r) for r in rows]


def photo_pixels():
    width, height = 320, 240
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            dx, dy = (x - 170) / 80.0, (y - 120) / 105.0
            if dx * dx + dy * dy < 1.0:
                row += bytes((120 + y // 8, 160 + y // 10, 215))   # skin tone (BGR)
            else:
                row += bytes((200, 190 - y // 6, 170 - y // 4))
        rows.append(bytes(row))
    return width, height, rows


def _tool(args):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (args[0], result.stderr.decode(errors="replace")))


def draw_photo(work, name, size, drawing):
    """(photo JPEG, thumbnail JPEG) of an ImageMagick drawing on the demo photos' grey."""
    photo = os.path.join(work, name + ".jpg")
    thumb = os.path.join(work, name + "_t.jpg")
    _tool(["convert", "-size", "%dx%d" % size, "xc:#C8CDD2", "-draw", drawing, "-quality", "92", photo])
    _tool(["convert", photo, "-resize", "180x180", "-quality", "90", thumb])
    with open(photo, "rb") as f, open(thumb, "rb") as t:
        return f.read(), t.read()


def make_images(work, patient):
    """Returns (DICOM bytes, DICOM thumbnail JPEG, photo JPEG, photo thumbnail JPEG)."""
    w, h, rows = cephalogram_pixels()
    bmp = os.path.join(work, "ceph.bmp")
    with open(bmp, "wb") as f:
        f.write(_bmp(w, h, rows))
    dcm = os.path.join(work, "ceph.dcm")
    name = "%s^%s" % (patient["strLastName"], patient["strFirstName"])
    _tool(["img2dcm", "-i", "BMP", bmp, dcm, "-k", "PatientName=" + name,
           "-k", "PatientID=" + patient["strChartNo"],
           "-k", "PatientBirthDate=" + patient["dtBirthdate"].replace("-", ""),
           "-k", "PatientSex=" + patient["strGender"], "-k", "StudyDescription=Lateral cephalogram"])
    spacing = "%g\\%g" % (PIXEL_SPACING, PIXEL_SPACING)
    _tool(["dcmodify", "-nb", "-i", "(0028,0030)=" + spacing, "-i", "(0018,1164)=" + spacing,
           "-i", "(0008,0060)=CR", "-i", "(0018,5101)=LL",
           # the tube voltage and current its image row gives
           "-i", "(0018,0060)=80", "-i", "(0018,1151)=10", dcm])
    pw, ph, prow = photo_pixels()
    photo_bmp = os.path.join(work, "photo.bmp")
    with open(photo_bmp, "wb") as f:
        f.write(_bmp(pw, ph, prow, gray=False))
    out = []
    for src, dst, size in ((bmp, "ceph_t.jpg", "180x180"), (photo_bmp, "photo.jpg", None),
                           (photo_bmp, "photo_t.jpg", "180x180")):
        target = os.path.join(work, dst)
        args = ["convert", src] + (["-resize", size] if size else []) + ["-quality", "90", target]
        _tool(args)
        out.append(target)
    with open(dcm, "rb") as f:
        dicom = f.read()
    return (dicom,) + tuple(open(p, "rb").read() for p in out)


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
        from . import demotracing
        demotracing.seed(store)
        from . import superimpositiondemo
        superimpositiondemo.seed(store, make_images(work, next(p for p in PATIENTS
                                                               if p["strChartNo"] == superimpositiondemo.CHART_NO)))
        from . import demosimulation
        demosimulation.seed(store, work)
        from . import demopaphoto
        demopaphoto.seed(store, work)
        from . import demo3dphoto
        demo3dphoto.seed(store, work)
        _seed_consult_thumbnails(store, work)
        _seed_consult_catalogue(store, work)
        from . import profilogramdemo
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

def imaging_tag(calibrated, spacing):
    """The imaging family's tag file (sectioned form, version 10) of an imported image:
    no drawings or notes, only the calibration."""
    import struct

    def i32(v):
        return struct.pack("<i", v)

    def f64(v):
        return struct.pack("<d", v)

    def marker(name):
        return name.encode("ascii") + b"\0"

    empty = i32(0)
    parts = [marker("[Drawing]") + empty, marker("[Measure]") + empty,
             marker("[Calibration]") + i32(1 if calibrated else 0) + f64(spacing) + f64(spacing),
             marker("[Comment]") + empty, marker("[Implants]") + empty,
             marker("[Adjustment]") + i32(0) * 3, marker("[KvMa]") + f64(0.0) * 2,
             marker("[Bodies]") + empty, marker("[Whitening]") + empty, marker("[NBodies]") + empty,
             marker("[CommentS]") + empty, marker("[DAP]") + f64(0.0), marker("[DrawingWidth]") + empty,
             marker("[MeasureWidth]") + empty, marker("[CanalWidth]") + empty, marker("[CanalOpacity]") + empty,
             marker("[Memo]") + empty, marker("[NImplant]") + empty, marker("[Crown]") + empty,
             marker("[Initial]") + i32(0) * 3, marker("[End]")]
    return b"[Header]Korimbel Tag File ver \0" + i32(10) + b"".join(parts)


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
