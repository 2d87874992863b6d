"""K0002's stored tracing: the tag file the analysis tab keeps for a traced
cephalogram, with the face model's landmarks, profile key points and skeleton
outlines in image pixels, and the image marked traced. K0001's cephalogram stays untraced for tracing by hand.
"""

from xml.sax.saxutils import quoteattr

from . import analyses
from . import democlinic as demo

CHART_NO = "K0002"
DATE = "2024-03-05"
IMAGE = "20240305_0001.dcm"
TAG_NAME = "20240305_0001_rs20240305_1.kavrtag"


def pixel(mm):
    """Image pixel of a face-model point in millimetres from sella."""
    return (demo.SELLA_AT[0] + mm[0] / demo.PIXEL_SPACING, demo.SELLA_AT[1] + mm[1] / demo.PIXEL_SPACING)


def traced_landmarks():
    """(name, type code, x, y) of every landmark the tracing holds."""
    types = {l[0]: l[3] for l in analyses._LANDMARKS}
    out = []
    for name, mm in demo.TYPICAL_FACE.items():
        if types.get(name) in ("HL", "SL"):
            x, y = pixel(mm)
            out.append((name, types[name], x, y))
    return out


def traced_outlines():
    """(name, [(x, y), ...]) of every skeleton outline the tracing holds."""
    types = {l[0]: l[3] for l in analyses._LANDMARKS}
    return [(name, [pixel(p) for p in points]) for name, points in demo.TYPICAL_OUTLINES.items()
            if types.get(name) == "KO"]


def _number(value):
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return text or "0"


def tag_file():
    rows = "\n".join(
        "\t\t<Landmark Name=%s Type=%s X=\"%s\" Y=\"%s\" Path=\"\" Spline=\"false\"/>"
        % (quoteattr(name), quoteattr(code), _number(x), _number(y))
        for name, code, x, y in traced_landmarks())
    rows += "".join(
        "\n\t\t<Landmark Name=%s Type=\"KO\" X=\"0\" Y=\"0\" Path=%s Spline=\"true\"/>"
        % (quoteattr(name), quoteattr(" ".join("%s,%s" % (_number(x), _number(y)) for x, y in points)))
        for name, points in traced_outlines())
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
\t<Annotations/>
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
""" % rows).encode("utf-8")


def seed(store):
    store.put_file("OTG", TAG_NAME, tag_file(), CHART_NO)
    with store.tx() as db:
        db.execute("UPDATE recordset_images SET traced = 1, traced_time = ? "
                   "WHERE chart_no = ? AND created_date = ? AND file_name = ?",
                   (DATE + "T11:00:00", CHART_NO, DATE, IMAGE))
