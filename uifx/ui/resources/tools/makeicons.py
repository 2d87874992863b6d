#!/usr/bin/env python3
"""Draws the framework's small icons (plain shapes) and writes uifx.qrc."""
import os
import struct
import zlib
import hashlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

TOPICONS = [
    "btn_panning", "btn_zoom", "btn_length", "btn_freedraw", "btn_resetview",
    "btn_grid", "btn_magnifier", "btn_referenceline", "btn_multilength", "btn_angle",
    "btn_line", "btn_rectangle", "btn_ellipse", "btn_eraser", "btn_memo", "btn_imageinfo",
    "btn_captureregion", "btn_captureselected", "btn_captureviewframe", "btn_overlay",
    "btn_resetall", "btn_pointer",
    "btn_print", "btn_exportpdf", "btn_export_excel", "btn_upload_pms", "btn_fitvertical",
    "btn_fithorizontal", "btn_analysisimage",
    "btn_panningrotate", "btn_rotate90ccw", "btn_rotate90cw", "btn_flipx", "btn_flipy",
    "btn_usercalibration", "btn_imagingeq", "btn_crop", "btn_resetcalibration",
    "btn_patientadd", "btn_patientedit", "btn_hidepatientinfo", "btn_patientdelete",
    "btn_patientimport", "btn_patientexport", "btn_exportprivacy", "btn_recordsetadd",
    "btn_scheduleadd", "btn_scheduleedit", "btn_scheduledelete", "btn_newchart", "btn_save",
    "btn_exit", "btn_linehorizontal", "btn_linevertical", "btn_linehide", "btn_linereset",
]


def png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9))
    data += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def disc(size, colour, inner):
    c = (size - 1) / 2.0
    r = size / 2.0 - 1

    def pixel(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        if d > r:
            return (0, 0, 0, 0)
        if inner(x, y):
            return (255, 255, 255, 255)
        return colour + (255,)
    return pixel


def topicon(name, disabled):
    digest = hashlib.sha1(name.encode()).digest()
    colour = (60 + digest[0] % 120, 60 + digest[1] % 120, 120 + digest[2] % 120)
    if disabled:
        grey = sum(colour) // 3
        colour = (grey, grey, grey)
    mark = digest[3] % 4

    def inner(x, y):
        if mark == 0:
            return 12 <= x <= 19 and 12 <= y <= 19
        if mark == 1:
            return 14 <= x <= 17 or 14 <= y <= 17 if 8 <= x <= 23 and 8 <= y <= 23 else False
        if mark == 2:
            return abs(x - y) <= 1 and 8 <= x <= 23
        return 9 <= y <= 22 and 14 <= x <= 17
    return disc(32, colour, inner)


def main():
    files = []
    for name in TOPICONS:
        for disabled, suffix in ((False, ""), (True, "_disable")):
            rel = "images/topicon/%s%s.png" % (name, suffix)
            png(os.path.join(ROOT, rel), 32, 32, topicon(name, disabled))
            files.append(rel)
    messages = {
        "ic_messageinfo": ((40, 110, 200), lambda x, y: 22 <= x <= 25 and (12 <= y <= 15 or 19 <= y <= 35)),
        "ic_messagewarning": ((220, 140, 20), lambda x, y: 22 <= x <= 25 and (10 <= y <= 28 or 32 <= y <= 35)),
        "ic_messagequestion": ((40, 150, 80), lambda x, y: (14 <= y <= 17 and 16 <= x <= 31) or
                               (17 <= y <= 26 and 28 <= x <= 31 and y <= 22) or
                               (22 <= y <= 26 and 22 <= x <= 31) or (26 <= y <= 29 and 22 <= x <= 25) or
                               (32 <= y <= 35 and 22 <= x <= 25)),
    }
    for name, (colour, inner) in messages.items():
        rel = "images/ic/%s.png" % name
        png(os.path.join(ROOT, rel), 48, 48, disc(48, colour, inner))
        files.append(rel)
    # Patient list: the birth-date column header and the search field's keyboard button.
    rel = "images/ic/ic_listbirth.png"
    png(os.path.join(ROOT, rel), 16, 16, disc(16, (120, 120, 130), lambda x, y: 4 <= x <= 11 and 6 <= y <= 11))
    files.append(rel)
    rel = "images/ic/ic_keyboard_normal.png"
    png(os.path.join(ROOT, rel), 22, 16, lambda x, y: (110, 110, 120, 255) if (x in (0, 21) or y in (0, 15)
                                                     or (y % 4 == 3 and 2 <= x <= 19)) else (0, 0, 0, 0))
    files.append(rel)
    # Thumbnail size buttons (minus and plus in three states) and the guide's down arrow.
    for kind, plus in (("zoomout", False), ("zoomin", True)):
        for state, colour in (("normal", (110, 110, 120)), ("over", (60, 120, 200)), ("pressed", (30, 80, 160))):
            rel = "images/btn/btn_%s_%s.png" % (kind, state)
            png(os.path.join(ROOT, rel), 26, 26, disc(26, colour, lambda x, y, plus=plus: (11 <= y <= 14 and 6 <= x <= 19)
                                                      or (plus and 11 <= x <= 14 and 6 <= y <= 19)))
            files.append(rel)
    rel = "images/arrow/arrow_expanddown.png"
    png(os.path.join(ROOT, rel), 16, 16, lambda x, y: (110, 110, 120, 255) if 3 <= y <= 11 and abs(x - 7.5) <= 11 - y
        else (0, 0, 0, 0))
    files.append(rel)
    rel = "images/res/divider_toolbar.png"
    png(os.path.join(ROOT, rel), 2, 32, lambda x, y: (90, 90, 90, 255) if x == 0 else (200, 200, 200, 255))
    files.append(rel)

    with open(os.path.join(ROOT, "uifx.qrc"), "w") as f:
        f.write("<RCC>\n    <qresource prefix=\"/\">\n")
        for rel in sorted(files):
            f.write("        <file>%s</file>\n" % rel)
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
