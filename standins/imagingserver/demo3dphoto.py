"""K0002's 3D photo visit: a lateral cephalogram carrying the first traced
visit's tracing, a drawn lateral (profile) photo and the drawn frontal photo,
large enough for the face library (it refuses a face box under 512 pixels),
and one simulation data set, so a 3D photo can be created, previewed and
saved, and the simulation tab can morph and compare it.

The 3D photo dialog maps the traced soft tissue from the cephalogram onto the
lateral photo by fitting both into the same view tile. The photo is square
like the cephalogram, so the mapping is the same scale whatever the tile's
shape: PHOTO_SCALE photo pixels per cephalogram pixel, and the profile is
drawn along the traced soft tissue at that scale.
"""


from xml.sax.saxutils import quoteattr

from . import democlinic as demo
from . import demopaphoto
from . import demosimulation
from . import demotracing
from . import profilogramdemo

CHART_NO = "K0002"
DATE = "2025-09-16"
CEPH = "20250916_0001.dcm"
LATERAL = "20250916_0002.jpg"
FRONTAL = "20250916_0003.jpg"
TAG_NAME = "20250916_0001_rs20250916_1.kavrtag"
DATA_SET = "Plan C"
PHOTO_SCALE = 2.5
LATERAL_SIZE = (int(demo.CEPH_SIZE[0] * PHOTO_SCALE), int(demo.CEPH_SIZE[1] * PHOTO_SCALE))

# The drawing's outline beyond the traced soft tissue, in mm from sella (face to the right, y down).
_FOREHEAD = [(8.0, -80.0), (40.0, -72.0), (62.0, -56.0), (72.0, -40.0), (75.0, -30.0)]
_NECK_AND_SKULL = [(33.0, 140.0), (32.0, 160.0), (-42.0, 160.0), (-44.0, 110.0), (-58.0, 78.0),
                   (-76.0, 40.0), (-84.0, 0.0), (-78.0, -40.0), (-56.0, -68.0), (-26.0, -80.0)]
_HAIR = [(74.0, -36.0), (66.0, -54.0), (44.0, -76.0), (8.0, -88.0), (-30.0, -88.0), (-64.0, -72.0),
         (-86.0, -40.0), (-94.0, 0.0), (-88.0, 44.0), (-66.0, 80.0), (-50.0, 60.0), (-40.0, 20.0),
         (-30.0, -20.0), (-6.0, -50.0), (30.0, -60.0), (56.0, -50.0)]
_LIPS = [(80.5, 56.0), (84.0, 62.0), (82.5, 67.0), (79.0, 71.0), (77.0, 72.5), (79.0, 74.0), (81.5, 77.0),
         (82.0, 80.0), (79.5, 84.0), (74.0, 80.0), (73.0, 72.5), (74.0, 60.0)]
# Soft-tissue points of the face model, forehead to throat, that the outline follows.
_PROFILE = ("Glabella", "Point 1", "Soft tissue nasion", "Point 2", "Dorsum of nose", "Pronasale",
            "Columella point", "Subnasale", "Soft tissue A-point", "Labrale superior", "Upper lip",
            "Stomion superius", "Upper embrasure", "Lower embrasure", "Stomion inferius", "Lower lip",
            "Labrale inferius", "Point 3", "Soft tissue B-point", "Mentolabial sulcus",
            "Soft tissue pogonion", "Soft tissue gnathion", "Soft Menton", "Point 4", "Cervical point")


def photo_pixel(mm):
    """Lateral photo pixel of a face-model point in mm: the cephalogram pixel, scaled."""
    x, y = demotracing.pixel(mm)
    return (x * PHOTO_SCALE, y * PHOTO_SCALE)


def _points(mms):
    return " ".join("%g,%g" % photo_pixel(mm) for mm in mms)


def _path(mms):
    """An open line through the points (a quadratic curve through the middle one)."""
    return "path 'M %g,%g Q %g,%g %g,%g'" % (photo_pixel(mms[0]) + photo_pixel(mms[1]) + photo_pixel(mms[2]))


def _ellipse(mm, rx, ry):
    x, y = photo_pixel(mm)
    k = PHOTO_SCALE / demo.PIXEL_SPACING
    return "ellipse %g,%g %g,%g 0,360" % (x, y, rx * k, ry * k)


def _drawing():
    """ImageMagick drawing primitives of the profile face."""
    face = demo.TYPICAL_FACE
    outline = _FOREHEAD + [face[name] for name in _PROFILE] + _NECK_AND_SKULL
    k = PHOTO_SCALE / demo.PIXEL_SPACING
    lines = ["stroke none",
             "fill '#D7AA8C'", "polygon " + _points(outline),
             # A shade along the jaw and under the cheek bone.
             "fill '#CD9E80'", "polygon " + _points([(-30.0, 95.0), (20.0, 110.0), (52.0, 116.0), (56.0, 121.0),
                                                       (34.0, 123.0), (-38.0, 116.0)]),
             "fill '#C99A7C'", "ellipse %s %g,%g 0,360" % ("%g,%g" % photo_pixel((40.0, 40.0)), 16 * k, 9 * k),
             # Ear.
             "fill '#C8967A'", _ellipse((-6.0, 24.0), 9.0, 16.0),
             "fill '#A8765E'", _ellipse((-5.0, 24.0), 4.0, 9.0),
             "fill '#322319'", "polygon " + _points(_HAIR),
             # Eye: white, iris and the lid line; the brow above.
             "fill white", "polygon " + _points([(60.0, 2.0), (66.0, -2.5), (72.0, 0.0), (66.0, 4.5)]),
             "fill '#5A3C23'", _ellipse((68.0, 1.0), 3.0, 3.2),
             "fill black", _ellipse((68.6, 1.0), 1.3, 1.3),
             "fill none", "stroke '#3C281E'", "stroke-width %g" % (0.8 * k), "stroke-linecap round",
             _path([(60.0, 2.0), (66.0, -3.0), (72.5, 0.0)]),
             "stroke '#37261C'", "stroke-width %g" % (2.2 * k),
             _path([(57.0, -9.0), (65.0, -12.0), (74.0, -11.0)]),
             "stroke none",
             # Nostril and lips.
             "fill '#8C5A46'", _ellipse((79.0, 40.5), 4.0, 1.6),
             "fill '#B45050'", "polygon " + _points(_LIPS),
             "fill none", "stroke '#5A1E1E'", "stroke-width %g" % (0.6 * k),
             "line %s %s" % ("%g,%g" % photo_pixel((72.0, 72.5)), "%g,%g" % photo_pixel((77.0, 72.5)))]
    return "\n".join(lines)


def make_lateral_photo(work):
    """(photo JPEG, thumbnail JPEG) of the drawn profile."""
    return demo.draw_photo(work, "lateral3d", LATERAL_SIZE, _drawing())


def _ricketts_rows(traced):
    """Landmark rows of the profilogram's "Ricketts" landmarks the tracing lacks,
    traced on the same face."""
    return "".join("\t\t<Landmark Name=%s Type=\"HL\" X=\"%s\" Y=\"%s\" Path=\"\" Spline=\"false\"/>\n"
                   % ((quoteattr(name),) + tuple(demotracing._number(v) for v in demotracing.pixel(mm)))
                   for name, mm in profilogramdemo.TRACED_MM.items() if name not in traced)


def tag_file():
    """The first traced visit's tracing, also traced for "Ricketts" (so the
    profilogram draws on this visit), with one simulation data set."""
    text = demotracing.tag_file().decode("utf-8")
    traced = {row[0] for row in demotracing.traced_landmarks()}
    text = text.replace("\t</Landmarks>\n", _ricketts_rows(traced) + "\t</Landmarks>\n", 1)
    history = demosimulation._HISTORY % (DATA_SET, DATE)
    return text.replace("\t\t\t<RealignedLandmarks/>\n", "\t\t\t<RealignedLandmarks/>\n" + history, 1).encode("utf-8")


def seed(store, work):
    patient = next(p for p in demo.PATIENTS if p["strChartNo"] == CHART_NO)
    dicom, dicom_thumb, _, _ = demo.make_images(work, patient)
    lateral, lateral_thumb = make_lateral_photo(work)
    frontal, frontal_thumb = demopaphoto.make_photo(work)
    ymd = DATE.replace("-", "")
    row = store.one("SELECT MAX(id) AS id FROM images")
    image_id = int(row["id"] or 0) if row else 0
    with store.tx() as db:
        db.execute("INSERT INTO recordsets(chart_no, created_date, seq_no, stage, classification, dental_age, "
                   "description) VALUES (?, ?, 1, ?, ?, ?, ?)",
                   (CHART_NO, DATE, "Progress", "Class II Division 1", 16, "3D photo"))
    images = ((CEPH, "Cephalo_Lateral", "eCephalo", "Lateral", dicom, dicom_thumb, "T10:00:00"),
              (LATERAL, "Photo_Lateral", "eDSLR", "Facial Lateral", lateral, lateral_thumb, "T10:05:00"),
              (FRONTAL, "Photo_PA", "eDSLR", "Facial Front", frontal, frontal_thumb, "T10:06:00"))
    for name, modality, image_modality, acq, content, thumb, time in images:
        image_id += 1
        demosimulation.put_visit_image(store, DATE, image_id, name, modality, image_modality, acq, content, thumb,
                                       DATE + time)
        store.next_counter("image_seq_" + ymd)
    store.put_file("OTG", TAG_NAME, tag_file(), CHART_NO)
    with store.tx() as db:
        db.execute("INSERT INTO vtosto(chart_no, created_date, seq_no, name, created, updated) VALUES (?, ?, 1, ?, ?, ?)",
                   (CHART_NO, DATE, DATA_SET, DATE + "T00:00:00", DATE + "T00:00:00"))
    store.set_meta("image_id", str(max(image_id, int(store.meta("image_id", "0")))))
