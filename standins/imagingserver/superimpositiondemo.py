"""K0002's second visit a year after the first, for the superimposition tab: a
lateral cephalogram and a lateral photo, the cephalogram traced in its tag with
the first visit's landmarks grown a little, turned a few degrees, shifted and
at a slightly different pixel spacing, together with the jaw outlines, so the
two visits can be laid over one another on a definition."""

import json
import math

from . import analyses
from . import democlinic as demo
from . import demotracing

CHART_NO = "K0002"
DATE = "2025-03-05"
CEPH = "20250305_0001.dcm"
PHOTO = "20250305_0002.jpg"
TAG_NAME = "20250305_0001_rs20250305_1.kavrtag"
SPACING = 0.45          # mm per pixel of the second cephalogram
GROWTH = 1.04           # around sella
TURN_DEGREES = 4.0      # counter-clockwise on the image
SHIFT = (14.0, -9.0)    # pixels
SIMULATION = "Plan B"   # a saved simulation of the second visit: the chin brought forward


def pixel(mm):
    """Image pixel of a face-model point (mm from sella) on the second cephalogram."""
    a = math.radians(TURN_DEGREES)
    x, y = mm[0] * GROWTH, mm[1] * GROWTH
    tx, ty = x * math.cos(a) + y * math.sin(a), -x * math.sin(a) + y * math.cos(a)
    return (demo.SELLA_AT[0] + tx / SPACING + SHIFT[0], demo.SELLA_AT[1] + ty / SPACING + SHIFT[1])


def _number(value):
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return text or "0"


def tag_file():
    types = {l[0]: l[3] for l in analyses._LANDMARKS}
    rows = []
    for name, mm in demo.TYPICAL_FACE.items():
        if types.get(name) in ("HL", "SL"):
            x, y = pixel(mm)
            rows.append('\t\t<Landmark Name="%s" Type="%s" X="%s" Y="%s" Path="" Spline="false"/>'
                        % (name, types[name], _number(x), _number(y)))
    # The skeleton outlines of the definitions; the profiles come from their key points above.
    for name, points in demo.TYPICAL_OUTLINES.items():
        if types.get(name) != "KO":
            continue
        path = " ".join("%s,%s" % tuple(_number(v) for v in pixel(p)) for p in points)
        rows.append('\t\t<Landmark Name="%s" Type="KO" X="0" Y="0" Path="%s" Spline="true"/>' % (name, path))
    first = demotracing.tag_file().decode("utf-8")
    head, _, rest = first.partition("\t<Landmarks FromNIMBREL=\"false\">\n")
    _, _, tail = rest.partition("\t</Landmarks>\n")
    history = ('\t\t\t<RealignedLandmarks/>\n'
               '\t\t\t<WarpingHistoryList Name="%s" Created="%sT11:00:00">\n'
               '\t\t\t\t<WarpingHistory ControlPoint="Pogonion">\n'
               '\t\t\t\t\t<Transform Type="Translate" X="12" Y="-6" Angle="0" XScale="0" YScale="0"/>\n'
               '\t\t\t\t</WarpingHistory>\n'
               '\t\t\t</WarpingHistoryList>\n' % (SIMULATION, DATE))
    tail = tail.replace("\t\t\t<RealignedLandmarks/>\n", history, 1)
    return (head + "\t<Landmarks FromNIMBREL=\"false\">\n" + "\n".join(rows) + "\n\t</Landmarks>\n"
            + tail).encode("utf-8")


def seed(store, images):
    """images: (dicom, dicom thumbnail, photo, photo thumbnail) bytes of the demo pictures."""
    from . import records
    dicom, dicom_thumb, photo, photo_thumb = images
    image_id = int(store.meta("image_id") or "0")
    ymd = DATE.replace("-", "")
    with store.tx() as db:
        db.execute("INSERT INTO recordsets(chart_no, created_date, seq_no, stage, classification, dental_age, "
                   "description) VALUES (?, ?, 1, ?, ?, ?, ?)",
                   (CHART_NO, DATE, "Progress", "Class II Division 1", 16, "One year later"))
    for name, modality, image_modality, acq in ((CEPH, "Cephalo_Lateral", "eCephalo", "Lateral"),
                                                (PHOTO, "Photo_Lateral", "eDSLR", "Facial Lateral")):
        image_id += 1
        radiograph = name.endswith(".dcm")
        store.put_file("IMG", name, dicom if radiograph else photo, CHART_NO)
        thumb_name = records.thumbnail_name(name)
        thumb = dicom_thumb if radiograph else photo_thumb
        store.put_file("THM", thumb_name, thumb, CHART_NO)
        store.put_file("THM", "%s_rs%s_1.jpg" % (thumb_name[:-4], ymd), thumb, CHART_NO)
        store.put_file("TAG", records.base_name(name) + ".tag",
                       demo.imaging_tag(radiograph, SPACING if radiograph else 0.0), CHART_NO)
        stamp = DATE + "T10:00:00"
        info = {"nImageID": image_id, "strChartNo": CHART_NO, "strImgFileName": name,
                "modality": image_modality, "strAcqMode": acq, "dtAcqTime": stamp, "bIsImported": True,
                "fKvp": 80.0 if radiograph else 0.0, "fMa": 10.0 if radiograph else 0.0, "fDose": 0.0,
                "fExposureTime": 0.0, "strRawFileName": "", "strVPanoFileName": "",
                "dtUpdateDateTime": stamp, "strModelName": "Demo", "strDeviceInfo": "", "strNote": "",
                "nRecordID": image_id, "strStudyInstanceUID": "", "strDeviceSerialNumber": "",
                "bIsThirdPartyGroupImage": False, "eSourceType": "eKalvoraSourceType"}
        traced = 1 if radiograph else 0
        with store.tx() as db:
            db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
                       (name, CHART_NO, image_id, json.dumps(info)))
            db.execute("INSERT INTO recordset_images(chart_no, created_date, seq_no, file_name, modality, "
                       "imported, traced, traced_time, registered) VALUES (?, ?, 1, ?, ?, ?, ?, ?, '')",
                       (CHART_NO, DATE, name, modality, stamp, traced, DATE + "T11:00:00" if traced else ""))
        store.next_counter("image_seq_" + ymd)
    store.put_file("OTG", TAG_NAME, tag_file(), CHART_NO)
    with store.tx() as db:
        db.execute("INSERT INTO vtosto(chart_no, created_date, seq_no, name, created, updated) VALUES (?, ?, 1, ?, ?, ?)",
                   (CHART_NO, DATE, SIMULATION, DATE + "T11:00:00", DATE + "T11:00:00"))
    store.set_meta("image_id", str(image_id))
