"""Demo images of K0002 that belong to no recordset, for the image import
dialog's server page: a day of radiographs (a lateral and a PA cephalogram
and a panoramic image, so its Smart Recordset button is enabled) and a day
of photographs only. And an upper and a lower 3D model scan in K0001's second
recordset, for the hand-over to the aligner program ("Go to 3rd Party SW")."""
import json

DAYS = [
    ("2024-06-10", [("20240610_0001.dcm", "eCephalo", "Lateral"), ("20240610_0002.dcm", "eCephalo", "PA"),
                    ("20240610_0003.dcm", "ePanorama", "Panorama")]),
    ("2024-07-01", [("20240701_0001.jpg", "eDSLR", "Facial Lateral"), ("20240701_0002.jpg", "eDSLR", "Facial Smile")]),
]
CHART_NO = "K0002"


def seed_unassigned_images(store, images):
    """images: (dicom, dicom_thumb, photo, photo_thumb) bytes of the demo pictures."""
    from . import records
    dicom, dicom_thumb, photo, photo_thumb = images
    image_id = int(store.meta("image_id") or "0")
    for date, files in DAYS:
        for name, modality, acq in files:
            image_id += 1
            radiograph = name.endswith(".dcm")
            store.put_file("IMG", name, dicom if radiograph else photo, CHART_NO)
            store.put_file("THM", records.thumbnail_name(name), dicom_thumb if radiograph else photo_thumb, CHART_NO)
            stamp = date + "T09:30:00"
            info = {"nImageID": image_id, "strChartNo": CHART_NO, "strImgFileName": name,
                    "modality": modality, "strAcqMode": acq, "dtAcqTime": stamp,
                    "bIsImported": True, "fKvp": 80.0 if radiograph else 0.0,
                    "fMa": 10.0 if radiograph else 0.0, "fDose": 0.0, "fExposureTime": 0.0,
                    "strRawFileName": "", "strVPanoFileName": "", "dtUpdateDateTime": stamp,
                    "strModelName": "Demo", "strDeviceInfo": "", "strNote": "", "nRecordID": image_id,
                    "strStudyInstanceUID": "", "strDeviceSerialNumber": "",
                    "bIsThirdPartyGroupImage": False, "eSourceType": "eKalvoraSourceType"}
            with store.tx() as db:
                db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
                           (name, CHART_NO, image_id, json.dumps(info)))
        for _ in files:
            store.next_counter("image_seq_" + date.replace("-", ""))
    store.set_meta("image_id", str(image_id))


MODELS = [("20240820_0003.stl", "Model3D_Upper", "Upper"), ("20240820_0004.stl", "Model3D_Lower", "Lower")]
MODEL_VISIT = ("K0001", "2024-08-20")


def _stl(name, dz):
    """A small ASCII STL: one tetrahedron."""
    points = [(0, 0, dz), (10, 0, dz), (0, 10, dz), (0, 0, dz + 10)]
    faces = [(0, 2, 1), (0, 1, 3), (1, 2, 3), (0, 3, 2)]
    lines = ["solid " + name]
    for a, b, c in faces:
        lines += ["  facet normal 0 0 0", "    outer loop"]
        lines += ["      vertex %g %g %g" % points[i] for i in (a, b, c)]
        lines += ["    endloop", "  endfacet"]
    lines.append("endsolid " + name)
    return ("\n".join(lines) + "\n").encode("ascii")


def seed_models(store, scan_thumbs):
    """scan_thumbs: (upper, lower) JPEG bytes of the placeholder thumbnails."""
    from . import records
    chart_no, date = MODEL_VISIT
    image_id = int(store.meta("image_id") or "0")
    ymd = date.replace("-", "")
    for (name, modality, acq), thumb, dz in zip(MODELS, scan_thumbs, (0, -20)):
        image_id += 1
        store.put_file("IMG", name, _stl(modality, dz), chart_no)
        thumb_name = records.thumbnail_name(name)
        store.put_file("THM", thumb_name, thumb, chart_no)
        store.put_file("THM", "%s_rs%s_1.jpg" % (thumb_name[:-4], ymd), thumb, chart_no)
        stamp = date + "T10:30:00"
        info = {"nImageID": image_id, "strChartNo": chart_no, "strImgFileName": name,
                "modality": "eIOScanner", "strAcqMode": acq, "dtAcqTime": stamp,
                "bIsImported": True, "fKvp": 0.0, "fMa": 0.0, "fDose": 0.0, "fExposureTime": 0.0,
                "strRawFileName": "", "strVPanoFileName": "", "dtUpdateDateTime": stamp,
                "strModelName": "Demo", "strDeviceInfo": "", "strNote": "", "nRecordID": image_id,
                "strStudyInstanceUID": "", "strDeviceSerialNumber": "",
                "bIsThirdPartyGroupImage": False, "eSourceType": "eKalvoraSourceType"}
        with store.tx() as db:
            db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
                       (name, chart_no, image_id, json.dumps(info)))
            db.execute("INSERT INTO recordset_images(chart_no, created_date, seq_no, file_name, "
                       "modality, imported, traced, traced_time, registered) "
                       "VALUES (?, ?, 1, ?, ?, ?, 0, '', '')",
                       (chart_no, date, name, modality, stamp))
        store.next_counter("image_seq_" + ymd)
    store.set_meta("image_id", str(image_id))
