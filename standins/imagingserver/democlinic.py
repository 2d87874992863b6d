"""The demo clinic's patients, its face model in mm and the image makers: what
the seed and every demo of it share. It imports none of them."""

import math
import os
import struct
import subprocess

from . import analyses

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
