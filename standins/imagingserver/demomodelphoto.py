"""A model photo of K0002: a visit of its own holding a calibrated occlusal
picture of an upper dental arch, and the "ModelPhoto" measurement definitions,
one per model-analysis item, that the analysis tab measures on it."""

import json
import math
import os

CHART_NO = "K0002"
DATE = "2024-06-18"
IMAGE = "20240618_0001.jpg"
MODALITY = "ModelPhoto"
PIXEL_SPACING = 0.2             # mm per pixel of the picture
SIZE = (640, 480)

# Tooth widths in mm from the midline outward (central incisor to first molar).
TOOTH_NAMES = ("Central Incisor", "Lateral Incisor", "Canine", "1st Premolar", "2nd Premolar", "1st Molar")
TOOTH_WIDTHS = (8.5, 6.5, 7.5, 7.0, 6.5, 10.0)
POSITIONS = ("Maxillar Left", "Maxillar Right", "Mandible Left", "Mandible Right")

# Model-analysis item keys, in the items' order: the tooth widths of the four
# quarters, then the arch lengths and widths.
ITEM_KEYS = ["%s %s" % (p, t) for p in POSITIONS for t in TOOTH_NAMES] + [
    "Maxillar Available Space", "Mandible Available Space", "PMBAW", "Lower Intermolar Width",
    "Maxillar Available Space 1st Molar", "Mandible Available Space 1st Molar"]


def measurement_objects():
    out = []
    for key in ITEM_KEYS:
        out.append({"name": key, "label": key, "shortName": key,
                    "description": "Measured on the model photo: " + key,
                    "descriptionImage": "", "formulaName": "", "params": [], "userAdded": False,
                    "usingAnalysisList": [], "standardData": []})
    return out


def _arch_points():
    """Tooth centres and radii in pixels along the arch, both sides of the midline."""
    cx, cy, rx, ry = SIZE[0] / 2, SIZE[1] + 30, 230, 330
    samples = []
    length = 0.0
    prev = None
    for i in range(0, 1801):
        a = math.radians(270 - 90 * i / 1800)      # midline towards the right side
        p = (cx + rx * math.cos(a), cy + ry * math.sin(a))
        if prev:
            length += math.hypot(p[0] - prev[0], p[1] - prev[1])
        samples.append((length, p))
        prev = p
    teeth = []
    start = 0.0
    for width in TOOTH_WIDTHS:
        w = width / PIXEL_SPACING
        middle = start + w / 2
        at = next(p for l, p in samples if l >= middle)
        teeth.append((at, w / 2 * 0.92))
        teeth.append(((2 * cx - at[0], at[1]), w / 2 * 0.92))
        start += w
    return teeth


def pixels():
    """Rows of BGR bytes: plaster base, gum horseshoe and the teeth."""
    width, height = SIZE
    rows = [bytearray(bytes((150, 160, 170)) * width) for _ in range(height)]
    teeth = _arch_points()

    def disc(c, r, colour):
        for y in range(max(0, int(c[1] - r)), min(height, int(c[1] + r) + 1)):
            d = r * r - (y - c[1]) ** 2
            if d < 0:
                continue
            half = math.sqrt(d)
            for x in range(max(0, int(c[0] - half)), min(width, int(c[0] + half) + 1)):
                rows[y][3 * x:3 * x + 3] = colour

    for c, r in teeth:
        disc(c, r * 1.6, bytes((140, 130, 205)))   # gum
    for c, r in teeth:
        disc(c, r, bytes((225, 238, 245)))          # tooth
    return width, height, [bytes(r) for r in rows]


def seed(store, work, bmp, tool, imaging_tag):
    """bmp: the seed's BMP writer; tool: its command runner; imaging_tag: its imaging tag maker."""
    from . import records
    w, h, rows = pixels()
    source = os.path.join(work, "model.bmp")
    with open(source, "wb") as f:
        f.write(bmp(w, h, rows, gray=False))
    photo, thumb = os.path.join(work, "model.jpg"), os.path.join(work, "model_t.jpg")
    tool(["convert", source, "-quality", "90", photo])
    tool(["convert", source, "-resize", "180x180", "-quality", "90", thumb])
    with open(photo, "rb") as f:
        content = f.read()
    with open(thumb, "rb") as f:
        thumbnail = f.read()
    ymd = DATE.replace("-", "")
    image_id = int(store.meta("image_id") or "0") + 1
    store.put_file("IMG", IMAGE, content, CHART_NO)
    thumb_name = records.thumbnail_name(IMAGE)
    store.put_file("THM", thumb_name, thumbnail, CHART_NO)
    store.put_file("THM", "%s_rs%s_1.jpg" % (thumb_name[:-4], ymd), thumbnail, CHART_NO)
    store.put_file("TAG", records.base_name(IMAGE) + ".tag", imaging_tag(True, PIXEL_SPACING), CHART_NO)
    stamp = DATE + "T10:00:00"
    info = {"nImageID": image_id, "strChartNo": CHART_NO, "strImgFileName": IMAGE,
            "modality": "eDSLR", "strAcqMode": "Model Photo", "dtAcqTime": stamp,
            "bIsImported": True, "fKvp": 0.0, "fMa": 0.0, "fDose": 0.0, "fExposureTime": 0.0,
            "strRawFileName": "", "strVPanoFileName": "", "dtUpdateDateTime": stamp,
            "strModelName": "Demo", "strDeviceInfo": "", "strNote": "", "nRecordID": image_id,
            "strStudyInstanceUID": "", "strDeviceSerialNumber": "",
            "bIsThirdPartyGroupImage": False, "eSourceType": "eKalvoraSourceType"}
    with store.tx() as db:
        db.execute("INSERT INTO recordsets(chart_no, created_date, seq_no, stage, "
                   "classification, dental_age, description) VALUES (?, ?, 1, ?, ?, ?, ?)",
                   (CHART_NO, DATE, "Progress", "Class II Division 1", 16, "Model analysis"))
        db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
                   (IMAGE, CHART_NO, image_id, json.dumps(info)))
        db.execute("INSERT INTO recordset_images(chart_no, created_date, seq_no, file_name, "
                   "modality, imported, traced, traced_time, registered) "
                   "VALUES (?, ?, 1, ?, ?, ?, 0, '', '')",
                   (CHART_NO, DATE, IMAGE, MODALITY, stamp))
    store.next_counter("image_seq_" + ymd)
    store.set_meta("image_id", str(image_id))
