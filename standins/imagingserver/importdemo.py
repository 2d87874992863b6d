"""Demo images of K0002 that belong to no recordset, for the image import
dialog's server page: a day of radiographs (a lateral and a PA cephalogram
and a panoramic image, so its Smart Recordset button is enabled) and a day
of photographs only."""
import json

DAYS = [
    ("2024-06-10", [("20240610_0001.dcm", "eCephalo", "Lateral"), ("20240610_0002.dcm", "eCephalo", "PA"),
                    ("20240610_0003.dcm", "ePanorama", "Panorama")]),
    ("2024-07-01", [("20240701_0001.jpg", "eDSLR", "Facial Lateral"), ("20240701_0002.jpg", "eDSLR", "Facial Smile")]),
]
CHART_NO = "K0002"


def seed_unassigned_images(store, images):
    """images: (dicom, dicom_thumb, photo, photo_thumb) bytes of the demo pictures."""
    from . import api
    dicom, dicom_thumb, photo, photo_thumb = images
    image_id = int(store.meta("image_id") or "0")
    for date, files in DAYS:
        for name, modality, acq in files:
            image_id += 1
            radiograph = name.endswith(".dcm")
            store.put_file("IMG", name, dicom if radiograph else photo, CHART_NO)
            store.put_file("THM", api.thumbnail_name(name), dicom_thumb if radiograph else photo_thumb, CHART_NO)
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
