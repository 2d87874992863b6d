"""The profilogram tab's data: the normal landmark positions of both sexes and
the six age classes (GET /api/v1/zezedor/profilogramnormaldata), the "Ricketts"
analysis with the landmarks the profilogram draws through, and a traced lateral
cephalogram on a visit of K0002 (2023-11-14, before the visit other suites use).

The normal points are the two built-in tables of the program scaled by the
growth of the face: 86 % of the adult size at 8.5 years, growing evenly to
the full size at 18.5. Started with --no-profilogram-normal-data the server
answers an empty list, so the program falls back to its built-in tables.
"""

import json
from xml.sax.saxutils import escape, quoteattr

from .records import base_name, thumbnail_name
from .routing import ok, route

serve_normal_data = True

CEPH = "Cephalo_Lateral"
ANALYSIS = "Ricketts"
CHART_NO = "K0002"
DATE = "2023-11-14"
IMAGE = "20231114_0001.dcm"
TAG_NAME = "20231114_0001_rs20231114_1.kavrtag"
AGE_CLASSES = (8.5, 10.5, 12.5, 14.5, 16.5, 18.5)

# name, male x, male y, female x, female y (mm, sella at the origin, y down)
NORMAL_TABLE = [
    ("Nasion", 63.5, -10.29, 62.51, -11.49),
    ("Sella", 0.0, 0.0, 0.0, 0.0),
    ("Porion", -24.11, 18.08, -23.87, 15.52),
    ("Orbitale", 53.95, 17.79, 53.71, 15.07),
    ("Articulare", -12.79, 29.84, -13.88, 28.5),
    ("Anterior Nasal Spine", 64.83, 41.01, 64.6, 38.94),
    ("A-Point", 62.77, 46.75, 62.66, 44.31),
    ("B-Point", 57.62, 84.53, 55.95, 81.31),
    ("Pogonion", 57.48, 97.02, 55.35, 91.76),
    ("Menton", 48.22, 102.17, 46.85, 98.32),
    ("Maxilla 1 crown", 67.18, 67.91, 66.24, 65.8),
    ("Mandible 1 crown", 64.83, 66.74, 62.96, 63.41),
    ("Constructed Gonion", -7.35, 70.41, -8.5, 67.29),
]

# The traced positions on the demo cephalogram, mm from sella (the drawing's face).
TRACED_MM = {
    "Sella": (0.0, 0.0), "Nasion": (68.0, -8.4), "Porion": (-12.0, 22.0), "Orbitale": (58.0, 22.0),
    "Articulare": (-11.0, 28.0), "Anterior Nasal Spine": (72.0, 42.0), "A-Point": (67.1, 46.6),
    "B-Point": (63.1, 86.5), "Pogonion": (64.2, 101.5), "Menton": (55.0, 109.0),
    "Maxilla 1 crown": (70.7, 70.0), "Mandible 1 crown": (67.9, 71.0), "Constructed Gonion": (-4.0, 80.0),
}

LANDMARK_TEXTS = {
    "Sella": "Centre of the sella turcica",
    "Nasion": "Most anterior point of the frontonasal suture",
    "Porion": "Uppermost point of the external auditory meatus",
    "Orbitale": "Lowest point on the inferior margin of the orbit",
    "Articulare": "Crossing of the posterior ramus border with the cranial base",
    "Anterior Nasal Spine": "Tip of the anterior nasal spine",
    "A-Point": "Deepest point of the anterior maxillary concavity",
    "B-Point": "Deepest point of the anterior mandibular concavity",
    "Pogonion": "Most anterior point of the bony chin",
    "Menton": "Lowest point of the mandibular symphysis",
    "Maxilla 1 crown": "Incisal edge of the upper central incisor",
    "Mandible 1 crown": "Incisal edge of the lower central incisor",
    "Constructed Gonion": "Gonion at the angle of the ramus and mandibular tangents",
}


def growth(age):
    return 0.86 + 0.14 * (age - AGE_CLASSES[0]) / (AGE_CLASSES[-1] - AGE_CLASSES[0])


def normal_data():
    out = []
    for gender, column in (("M", 1), ("F", 3)):
        for age in AGE_CLASSES:
            s = growth(age)
            for row in NORMAL_TABLE:
                out.append({"landmarkName": row[0], "posX": round(row[column] * s, 3),
                            "posY": round(row[column + 1] * s, 3), "age": age, "gender": gender})
    return out


@route("GET", "/api/v1/zezedor/profilogramnormaldata")
def get_profilogram_normal_data(req):
    if not serve_normal_data:
        req.faults.append(("no normal data", ["--no-profilogram-normal-data"], {}))
        return ok(normalData=[])
    return ok(normalData=normal_data())


# name, formula, landmark parameters, mean, SD, description (Ricketts' adult norms)
MEASUREMENTS = [
    ("Facial depth", "AngleABCD", ("Porion", "Orbitale", "Nasion", "Pogonion"), 87.0, 3.0,
     "Angle between the facial plane N-Pog and Frankfort horizontal"),
    ("Mandibular plane to FH", "AngleABCD", ("Orbitale", "Porion", "Constructed Gonion", "Menton"), 26.0, 4.5,
     "Angle between the mandibular plane and Frankfort horizontal"),
    ("Convexity A to N-Pog", "PtToLine2", ("Nasion", "Pogonion", "A-Point"), 2.0, 2.0,
     "Distance of point A in front of the facial plane"),
]


def _standard_data(mean, sd):
    from .analyses import CHRONOLOGIC_AGE_INDEXES, HELLMAN_AGE_INDEXES, NORM_RACES
    return [{"race": race, "dentalAgeType": age_type, "gender": gender, "userUpdated": False,
             "mean": "|".join(["%g" % mean] * count), "SD": "|".join(["%g" % sd] * count), "analysisName": ANALYSIS}
            for race in NORM_RACES
            for gender in ("M", "F")
            for age_type, count in ((0, CHRONOLOGIC_AGE_INDEXES), (1, HELLMAN_AGE_INDEXES))]


# --- analysis definitions -------------------------------------------------------------
def seed_definitions(db, with_analysis=True):
    """The profilogram landmarks and "Ricketts"; a definition of the same name that is
    already stored (another seed's) is kept as it is."""
    def exists(kind, name):
        return db.execute("SELECT 1 FROM definitions WHERE modality=? AND kind=? AND name=?",
                          (CEPH, kind, name)).fetchone() is not None

    def insert(kind, name, record):
        if exists(kind, name):
            return
        row = db.execute("SELECT COALESCE(MAX(position), -1) + 1 AS p FROM definitions WHERE modality=? "
                         "AND kind=?", (CEPH, kind)).fetchone()
        db.execute("INSERT INTO definitions VALUES (?, ?, ?, ?, ?)", (CEPH, kind, name, row["p"], json.dumps(record)))

    # Labels of their own (the classical landmarks keep "Sella", "Nasion", ...), and
    # numbers below the others', so the next user landmark is numbered as before.
    for i, (name, *_rest) in enumerate(NORMAL_TABLE):
        insert("landmarks", name, {"name": name, "label": name + " (Ricketts)", "shortName": name,
                                   "bitmask": 901 + i,
                                   "type": "HL", "userAdded": False, "formulaName": "", "params": [],
                                   "description": LANDMARK_TEXTS[name], "descriptionImage": ""})
    for name, formula, params, mean, sd, text in MEASUREMENTS:
        insert("measurements", name, {"name": name, "label": name, "shortName": name, "description": text,
                                      "descriptionImage": "", "formulaName": formula,
                                      "params": [{"landmark": p} for p in params], "userAdded": False,
                                      "standardData": _standard_data(mean, sd)})
    if with_analysis:
        group = [{"name": m[0], "userAdded": False, "displayedOrder": i + 1,
                  "displayInfo": {"landmarks": [m[2][-1]], "ratio": 0.5, "offsetX": 4.0, "offsetY": 0.0,
                                  "display": 1}}
                 for i, m in enumerate(MEASUREMENTS)]
        insert("analyses", ANALYSIS, {"name": ANALYSIS, "label": "Ricketts Analysis", "userAdded": False,
                                      "disused": False, "groups": [{"name": "Profile", "measurements": group}],
                                      "guidelines": [], "landmarks": [row[0] for row in NORMAL_TABLE]})


# --- the traced visit -----------------------------------------------------------------
def _pixel(mm, sella_at, spacing):
    return (sella_at[0] + mm[0] / spacing, sella_at[1] + mm[1] / spacing)


def _number(value):
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return text or "0"


def tag_file(sella_at, spacing):
    rows = "\n".join(
        "\t\t<Landmark Name=%s Type=\"HL\" X=\"%s\" Y=\"%s\" Path=\"\" Spline=\"false\"/>"
        % ((quoteattr(name),) + tuple(_number(v) for v in _pixel(mm, sella_at, spacing)))
        for name, mm in TRACED_MM.items())
    return ("""<?xml version="1.0" encoding="UTF-8"?>
<KalvoraTag Name="" Version="1" Locale="C">
\t<ImageEdit>
\t\t<Initial>
\t\t\t<Flip Horizontal="false" Vertical="false"/>
\t\t\t<Crop X="0" Y="0" Width="0" Height="0" CropAngle="0"/>
\t\t</Initial>
\t</ImageEdit>
\t<Windowing>
\t\t<Brightness>0</Brightness>
\t\t<Contrast>1</Contrast>
\t</Windowing>
\t<ImageFiltering>
\t\t<Sharpen>false</Sharpen>
\t\t<MaxSharpen>false</MaxSharpen>
\t\t<Inverse>false</Inverse>
\t\t<FilmEffect>false</FilmEffect>
\t</ImageFiltering>
\t<Transformations/>
\t<Annotations>
\t\t<PatientInfo Left="12" Top="12" Width="0" Height="0" FontSize="14pt">%s</PatientInfo>
\t</Annotations>
\t<ModelAnalysis/>
\t<Landmarks FromNIMBREL="false">
%s
\t</Landmarks>
\t<Simulation>
\t\t<VTOSTO>
\t\t\t<RealignedLandmarks/>
\t\t</VTOSTO>
\t</Simulation>
</KalvoraTag>
""" % (escape("Kim, Min-jun"), rows)).encode("utf-8")


def seed_visit(store, images, imaging_tag, image_id, sella_at, spacing):
    """The visit with its cephalogram (DICOM bytes and thumbnail of `images`) and the tracing."""
    dicom, thumb = images
    ymd = DATE.replace("-", "")
    stamp = DATE + "T10:00:00"
    with store.tx() as db:
        db.execute("INSERT INTO recordsets(chart_no, created_date, seq_no, stage, classification, dental_age, "
                   "description) VALUES (?, ?, 1, ?, ?, ?, ?)",
                   (CHART_NO, DATE, "Records", "Class II Division 1", 15, "Profile records"))
    store.put_file("IMG", IMAGE, dicom, CHART_NO)
    store.put_file("THM", thumbnail_name(IMAGE), thumb, CHART_NO)
    store.put_file("THM", "%s_rs%s_1.jpg" % (thumbnail_name(IMAGE)[:-4], ymd), thumb, CHART_NO)
    store.put_file("TAG", base_name(IMAGE) + ".tag", imaging_tag, CHART_NO)
    store.put_file("OTG", TAG_NAME, tag_file(sella_at, spacing), CHART_NO)
    info = {"nImageID": image_id, "strChartNo": CHART_NO, "strImgFileName": IMAGE, "modality": "eCephalo",
            "strAcqMode": "Lateral", "dtAcqTime": stamp, "bIsImported": True, "fKvp": 80.0, "fMa": 10.0,
            "fDose": 0.0, "fExposureTime": 0.0, "strRawFileName": "", "strVPanoFileName": "",
            "dtUpdateDateTime": stamp, "strModelName": "Demo", "strDeviceInfo": "", "strNote": "",
            "nRecordID": image_id, "strStudyInstanceUID": "", "strDeviceSerialNumber": "",
            "bIsThirdPartyGroupImage": False, "eSourceType": "eKalvoraSourceType"}
    with store.tx() as db:
        db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
                   (IMAGE, CHART_NO, image_id, json.dumps(info)))
        db.execute("INSERT INTO recordset_images(chart_no, created_date, seq_no, file_name, modality, imported, "
                   "traced, traced_time, registered) VALUES (?, ?, 1, ?, ?, ?, 1, ?, '')",
                   (CHART_NO, DATE, IMAGE, CEPH, stamp, DATE + "T11:00:00"))
    store.next_counter("image_seq_" + ymd)


def seed(store, images, imaging_tag, sella_at, pixel_spacing):
    """Called once by the demo seed, after every other image is numbered, with
    the images it made of the patient and the cephalogram's imaging tag."""
    dicom, dicom_thumb, _photo, _photo_thumb = images
    image_id = int(store.meta("image_id") or "0") + 1
    seed_visit(store, (dicom, dicom_thumb), imaging_tag, image_id, sella_at, pixel_spacing)
    store.set_meta("image_id", str(image_id))
