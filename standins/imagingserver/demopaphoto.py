"""K0002's frontal photograph ("Photo_PA") in the treatment simulation visit,
beside its lateral photograph and traced cephalogram, so a 3D photo can be
created there. The face is drawn (no photograph of a person): head, hair,
brows, eyes, a shaded nose and lips, large enough for the face library, which
refuses faces under 512 pixels.
"""

import json

from . import democlinic as demo
from . import demosimulation

CHART_NO = demosimulation.CHART_NO
DATE = demosimulation.DATE
PHOTO = "20240910_0003.jpg"
SCALE = 2                       # the drawing is laid out on 600 x 700
SIZE = (600 * SCALE, 700 * SCALE)


def _p(x, y):
    return "%g,%g" % (x * SCALE, y * SCALE)


def _mix(a, b, t):
    return "#%02X%02X%02X" % tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def _drawing():
    """ImageMagick drawing primitives of the face, on a 600 x 700 layout."""
    cx = 300
    eyes = ((cx - 90, 340), (cx + 90, 340))
    right_mouth, left_mouth = (cx - 62, 530), (cx + 62, 530)
    s = SCALE
    lines = [
        "stroke none",
        # Hair behind the head, neck, head, the hair line over the forehead.
        "fill '#322319'", "ellipse %s %g,%g 0,360" % (_p(cx, 300), 240 * s, 270 * s),
        "fill '#D7AA8C'", "rectangle %s %s" % (_p(cx - 90, 560), _p(cx + 90, 700)),
    ]
    # Skin lighter towards the middle: nested ellipses stand in for a radial gradient.
    for i in range(8):
        k = 1.0 - i * 0.09
        lines += ["fill '%s'" % _mix((205, 155, 125), (236, 194, 164), i / 7.0),
                  "ellipse %s %g,%g 0,360" % (_p(cx, 370 - 12 * (1 - k)), 205 * s * k, 270 * s * k)]
    lines += [
        "fill '#322319'",
        "path 'M %s C %s %s %s C %s %s %s Z'" % (_p(cx - 215, 300), _p(cx - 200, 90), _p(cx + 200, 90),
                                                 _p(cx + 215, 300), _p(cx + 170, 170), _p(cx - 170, 170),
                                                 _p(cx - 215, 300)),
        # Brows.
        "fill none", "stroke '#37261C'", "stroke-width %g" % (12 * s), "stroke-linecap round",
    ]
    for ex, ey in eyes:
        lines.append("path 'M %s Q %s %s'" % (_p(ex - 52, ey - 28), _p(ex, ey - 58), _p(ex + 52, ey - 30)))
    for ex, ey in eyes:
        lines += ["stroke '#3C281E'", "stroke-width %g" % (3 * s), "fill white",
                  "ellipse %s %g,%g 0,360" % (_p(ex, ey), 44 * s, 19 * s),
                  "stroke none", "fill '#5A3C23'", "ellipse %s %g,%g 0,360" % (_p(ex, ey), 17 * s, 17 * s),
                  "fill black", "ellipse %s %g,%g 0,360" % (_p(ex, ey), 7 * s, 7 * s)]
    # Nose: a ridge lighter along its middle, and two nostrils.
    for colour, w in (((185, 135, 108), 1.0), ((212, 166, 138), 0.7), ((238, 198, 170), 0.4)):
        lines += ["fill '%s'" % _mix(colour, colour, 0),
                  "path 'M %s L %s C %s %s %s L %s C %s %s %s Z'" % (
                      _p(cx - 14 * w, 350), _p(cx + 14 * w, 350), _p(cx + 30 * w, 420), _p(cx + 48 * w, 440),
                      _p(cx + 38 * w, 462), _p(cx - 38 * w, 462), _p(cx - 48 * w, 440), _p(cx - 30 * w, 420),
                      _p(cx - 14 * w, 350))]
    lines += [
        "fill '#5F372D'",
        "ellipse %s %g,%g 0,360" % (_p(cx - 20, 458), 11 * s, 6 * s),
        "ellipse %s %g,%g 0,360" % (_p(cx + 20, 458), 11 * s, 6 * s),
        # Lips with the mouth line.
        "fill '#B45050'",
        "path 'M %s C %s %s %s C %s %s %s Z'" % (_p(*right_mouth), _p(cx - 30, 505), _p(cx + 30, 505),
                                                 _p(*left_mouth), _p(cx + 30, 562), _p(cx - 30, 562),
                                                 _p(*right_mouth)),
        "fill none", "stroke '#5A1E1E'", "stroke-width %g" % (3 * s),
        "line %s %s" % (_p(*right_mouth), _p(*left_mouth)),
    ]
    return "\n".join(lines)


def make_photo(work):
    """(photo JPEG, thumbnail JPEG) of the drawn face."""
    return demo.draw_photo(work, "pa_photo", SIZE, _drawing())


def seed(store, work):
    from . import records
    photo, thumb = make_photo(work)
    ymd = DATE.replace("-", "")
    row = store.one("SELECT MAX(id) AS id FROM images")
    image_id = (int(row["id"] or 0) if row else 0) + 1
    stamp = DATE + "T10:05:00"
    store.put_file("IMG", PHOTO, photo, CHART_NO)
    thumb_name = records.thumbnail_name(PHOTO)
    store.put_file("THM", thumb_name, thumb, CHART_NO)
    store.put_file("THM", "%s_rs%s_1.jpg" % (thumb_name[:-4], ymd), thumb, CHART_NO)
    store.put_file("TAG", records.base_name(PHOTO) + ".tag", demo.imaging_tag(False, 0.0), CHART_NO)
    info = {"nImageID": image_id, "strChartNo": CHART_NO, "strImgFileName": PHOTO,
            "modality": "eDSLR", "strAcqMode": "Facial Front", "dtAcqTime": stamp,
            "bIsImported": True, "fKvp": 0.0, "fMa": 0.0, "fDose": 0.0,
            "fExposureTime": 0.0, "strRawFileName": "", "strVPanoFileName": "",
            "dtUpdateDateTime": stamp, "strModelName": "Demo", "strDeviceInfo": "",
            "strNote": "", "nRecordID": image_id, "strStudyInstanceUID": "",
            "strDeviceSerialNumber": "", "bIsThirdPartyGroupImage": False,
            "eSourceType": "eKalvoraSourceType"}
    with store.tx() as db:
        db.execute("INSERT INTO images(file_name, chart_no, id, info) VALUES (?, ?, ?, ?)",
                   (PHOTO, CHART_NO, image_id, json.dumps(info)))
        db.execute("INSERT INTO recordset_images(chart_no, created_date, seq_no, file_name, modality, imported, "
                   "traced, traced_time, registered) VALUES (?, ?, 1, ?, ?, ?, 0, '', '')",
                   (CHART_NO, DATE, PHOTO, "Photo_PA", stamp))
    store.next_counter("image_seq_" + ymd)
    store.set_meta("image_id", str(max(image_id, int(store.meta("image_id", "0")))))
