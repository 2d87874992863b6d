"""K0002's treatment simulation visit: a second recordset whose lateral
cephalogram carries the same traced tag as the first visit's, beside a lateral
profile photograph, so the simulation tab has something to simulate; with one
saved simulation data set ("Plan A": the upper incisor tip moved forward).
"""

import json

from . import democlinic as demo
from . import demotracing

CHART_NO = "K0002"
DATE = "2024-09-10"
CEPH = "20240910_0001.dcm"
PHOTO = "20240910_0002.jpg"
TAG_NAME = "20240910_0001_rs20240910_1.kavrtag"
DATA_SET = "Plan A"

_HISTORY = ("\t\t\t<WarpingHistoryList Name=\"%s\" Created=\"%s\">\n"
            "\t\t\t\t<WarpingHistory ControlPoint=\"Maxilla 1 crown\">\n"
            "\t\t\t\t\t<Transform Type=\"Translate\" X=\"12\" Y=\"0\" Angle=\"0\" XScale=\"0\" YScale=\"0\"/>\n"
            "\t\t\t\t</WarpingHistory>\n"
            "\t\t\t</WarpingHistoryList>\n")


def tag_file():
    text = demotracing.tag_file().decode("utf-8")
    history = _HISTORY % (DATA_SET, DATE)
    return text.replace("\t\t\t<RealignedLandmarks/>\n", "\t\t\t<RealignedLandmarks/>\n" + history, 1).encode("utf-8")


def put_visit_image(store, date, image_id, name, modality, image_modality, acq, content, thumb, stamp):
    """Stores one image of a K0002 visit recordset: the file, its thumbnails and
    imaging tag, its image row and its place in the recordset (a cephalogram
    counts as traced)."""
    from . import records
    ymd = date.replace("-", "")
    dicom_image = name.endswith(".dcm")
    store.put_file("IMG", name, content, CHART_NO)
    thumb_name = records.thumbnail_name(name)
    store.put_file("THM", thumb_name, thumb, CHART_NO)
    store.put_file("THM", "%s_rs%s_1.jpg" % (thumb_name[:-4], ymd), thumb, CHART_NO)
    store.put_file("TAG", records.base_name(name) + ".tag",
                   demo.imaging_tag(dicom_image, demo.PIXEL_SPACING if dicom_image else 0.0), CHART_NO)
    info = {"nImageID": image_id, "strChartNo": CHART_NO, "strImgFileName": name,
            "modality": image_modality, "strAcqMode": acq, "dtAcqTime": stamp,
            "bIsImported": True, "fKvp": 80.0 if dicom_image else 0.0,
            "fMa": 10.0 if dicom_image else 0.0, "fDose": 0.0,
            "fExposureTime": 0.0, "strRawFileName": "", "strVPanoFileName": "",
            "dtUpdateDateTime": stamp, "strModelName": "Demo", "strDeviceInfo": "",
            "strNote": "", "nRecordID": image_id, "strStudyInstanceUID": "",
            "strDeviceSerialNumber": "", "bIsThirdPartyGroupImage": False,
            "eSourceType": "eKalvoraSourceType"}
    traced = 1 if dicom_image else 0
    with store.tx() as db:
        db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
                   (name, CHART_NO, image_id, json.dumps(info)))
        db.execute("INSERT INTO recordset_images(chart_no, created_date, seq_no, file_name, modality, imported, "
                   "traced, traced_time, registered) VALUES (?, ?, 1, ?, ?, ?, ?, ?, '')",
                   (CHART_NO, date, name, modality, stamp, traced, date + "T11:00:00" if traced else ""))


def seed(store, work):
    patient = next(p for p in demo.PATIENTS if p["strChartNo"] == CHART_NO)
    dicom, dicom_thumb, photo, photo_thumb = demo.make_images(work, patient)
    ymd = DATE.replace("-", "")
    row = store.one("SELECT MAX(id) AS id FROM images")
    image_id = int(row["id"] or 0) if row else 0
    with store.tx() as db:
        db.execute("INSERT INTO recordsets(chart_no, created_date, seq_no, stage, classification, dental_age, "
                   "description) VALUES (?, ?, 1, ?, ?, ?, ?)",
                   (CHART_NO, DATE, "Progress", "Class II Division 1", 15, "Treatment simulation"))
    stamp = DATE + "T10:00:00"
    for name, modality, image_modality, acq in ((CEPH, "Cephalo_Lateral", "eCephalo", "Lateral"),
                                               (PHOTO, "Photo_Lateral", "eDSLR", "Facial Lateral")):
        image_id += 1
        dicom_image = name.endswith(".dcm")
        content, thumb = (dicom, dicom_thumb) if dicom_image else (photo, photo_thumb)
        put_visit_image(store, DATE, image_id, name, modality, image_modality, acq, content, thumb, stamp)
        store.next_counter("image_seq_" + ymd)
    store.put_file("OTG", TAG_NAME, tag_file(), CHART_NO)
    with store.tx() as db:
        db.execute("INSERT INTO vtosto(chart_no, created_date, seq_no, name, created, updated) VALUES (?, ?, 1, ?, ?, ?)",
                   (CHART_NO, DATE, DATA_SET, DATE + "T00:00:00", DATE + "T00:00:00"))
    store.set_meta("image_id", str(max(image_id, int(store.meta("image_id", "0")))))
