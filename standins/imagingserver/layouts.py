"""Delivered viewer layouts of the demo clinic: ".lay" files (type LVO), their
thumbnails (type LTO, 130 x 112 PNG drawn here) and the visible layout list (SET)."""

import struct
import zlib

THUMB_SIZE = (130, 112)

# name, display name, tiles as (left, top, width, height, modality); "" is a free tile.
LAYOUTS = [
    ("VWR_Frame1x2.lay", "Frame 1x2",
     [(0, 0, 0.5, 1, "Cephalo_Lateral"), (0.5, 0, 0.5, 1, "Photo_Lateral")]),
    ("VWR_FrameBlank1x1.lay", "Blank 1x1", [(0, 0, 1, 1, "")]),
    ("VWR_Frame2x2.lay", "Frame 2x2",
     [(0, 0, 0.5, 0.5, "Cephalo_Lateral"), (0.5, 0, 0.5, 0.5, "Cephalo_PA"),
      (0, 0.5, 0.5, 0.5, "Photo_Lateral"), (0.5, 0.5, 0.5, 0.5, "Photo_PA")]),
    ("VWR_Frame1x3.lay", "Frame 1x3",
     [(0, 0, 4 / 12, 1, "Photo_Lateral"), (4 / 12, 0, 4 / 12, 1, "Photo_PA"),
      (8 / 12, 0, 4 / 12, 1, "Photo_Smile")]),
]

VISIBLE_LIST_NAME = "KalvoraVisibleLayoutList.xml"


def _number(value):
    return "%g" % value


def layout_xml(display_name, tiles):
    """The document as the workstation's layout writer lays it out."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<Layout Name="%s" Version="" Locale="">' % display_name]
    for i, (left, top, width, height, modality) in enumerate(tiles, 1):
        lines.append('    <View ID="%d" Left="%s" Top="%s" Width="%s" Height="%s">'
                     % (i, _number(left), _number(top), _number(width), _number(height)))
        if modality:
            lines.append("        <Modality>%s</Modality>" % modality)
        lines.append("    </View>")
    lines.append("</Layout>")
    return ("\n".join(lines) + "\n").encode("utf-8")


def visible_list_xml(default, custom):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<VisibleLayoutList>", "    <Viewer>",
             "        <Default>"]
    lines += ["            <Layout>%s</Layout>" % n for n in default]
    lines += ["        </Default>"]
    if custom:
        lines += ["        <Custom>"] + ["            <Layout>%s</Layout>" % n for n in custom]
        lines += ["        </Custom>"]
    else:
        lines += ["        <Custom/>"]
    lines += ["    </Viewer>", "</VisibleLayoutList>"]
    return ("\n".join(lines) + "\n").encode("utf-8")


def _png(width, height, rows):
    """An RGB PNG of `rows` (bytes of 3 * width each)."""
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def thumbnail(tiles, focused):
    """The tiles as grey boxes with a border, on white; the focused one in blue."""
    w, h = THUMB_SIZE
    background = (255, 255, 255)
    fill = (205, 222, 240) if focused else (222, 222, 222)
    border = (40, 110, 200) if focused else (120, 120, 120)
    pixels = [[background] * w for _ in range(h)]
    for left, top, width, height, _modality in tiles:
        x0, y0 = round(left * (w - 1)), round(top * (h - 1))
        x1, y1 = round((left + width) * (w - 1)), round((top + height) * (h - 1))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                pixels[y][x] = border if edge else fill
    rows = [bytes(c for px in row for c in px) for row in pixels]
    return _png(w, h, rows)


def seed(store):
    for name, display, tiles in LAYOUTS:
        store.put_file("LVO", name, layout_xml(display, tiles))
        base = name[:-4]
        store.put_file("LTO", base + "_normal.png", thumbnail(tiles, False))
        store.put_file("LTO", base + "_focused.png", thumbnail(tiles, True))
    store.put_file("SET", VISIBLE_LIST_NAME, visible_list_xml([n for n, _d, _t in LAYOUTS], []))
