#!/usr/bin/env python3
"""Writes the sectioned (binary) tag files used by the tagbridge tests.

Run from anywhere: python3 make_fixtures.py
"""
import os
import sys
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = b"[Header]Korimbel Tag File ver \0"


def i32(v):
    return struct.pack("<i", v)


def f64(v):
    return struct.pack("<d", v)


def marker(name):
    return name.encode("ascii") + b"\0"


def text(b):
    return i32(len(b)) + b


def point(x, y):
    return i32(x) + i32(y)


def centre(x, y):
    return point(x, y) + b"\xee" * 8


def shape(kind, points, color=255, line_type=1, count=None):
    n = len(points) if count is None else count
    head = i32(n) + i32(kind) + i32(color) + i32(line_type) + b"\xaa" * 12
    return head + b"".join(point(x, y) for x, y in points)


def shapes(name, items):
    return marker(name) + i32(len(items)) + b"".join(items)


def memo(x, y, body, box, font):
    left, top, right, bottom = box
    return i32(len(body)) + point(x, y) + body + i32(left) + i32(top) + i32(right) + i32(bottom) + i32(font)


def nimplant(x, y, degree, length, tooth, rotation, name):
    return centre(x, y) + f64(degree) + f64(length) + text(tooth) + i32(rotation) + text(name)


def crown(x, y, degree, diameter, width, height, tooth):
    return centre(x, y) + f64(degree) + f64(diameter) + i32(width) + i32(height) + text(tooth)


def calibration(flag, cal_x, cal_y):
    return marker("[Calibration]") + i32(flag) + f64(cal_x) + f64(cal_y)


def sections(version, **over):
    """All sections of a version, in file order; `over` replaces a section's bytes."""
    s = {}
    s["Drawing"] = shapes("[Drawing]", [
        shape(1, [(10, 20), (30, 40), (50, 60)]),
        shape(9, [(1, 2), (3, 4)]),
        shape(16, [(7, 8)]),
    ])
    s["Measure"] = shapes("[Measure]", [shape(3, [(100, 110), (120, 130)], color=7, line_type=2)])
    s["Calibration"] = calibration(1, 0.1, 0.2)
    s["Comment"] = marker("[Comment]") + text(b"first\0hidden")
    s["Implants"] = marker("[Implants]") + i32(1) + centre(5, 6) + f64(12.5) + text(b"old-implant")
    s["Adjustment"] = marker("[Adjustment]") + i32(11) + i32(-12) + i32(13)
    if version >= 9:
        s["KvMa"] = marker("[KvMa]") + f64(70.5) + f64(8.25)
    else:
        s["KvMa"] = marker("[KvMa]") + i32(70) + i32(8)
    s["Bodies"] = marker("[Bodies]") + i32(2) + (b"\x01" * 24 + text(b"abc")) + (b"\x02" * 24 + text(b"de"))
    s["Whitening"] = shapes("[Whitening]", [shape(4, [(200, 210)], color=3, line_type=0)])
    s["NBodies"] = marker("[NBodies]") + i32(1) + b"\x03" * 24 + i32(2) + b"\x04" * 16 + b"\x05" * 16
    s["CommentS"] = marker("[CommentS]") + text(b"second")
    s["DAP"] = marker("[DAP]") + f64(3.75)
    s["DrawingWidth"] = marker("[DrawingWidth]") + i32(2) + i32(4) + i32(6)
    s["MeasureWidth"] = marker("[MeasureWidth]") + i32(3) + i32(2) + i32(3) + i32(5)
    s["CanalWidth"] = marker("[CanalWidth]") + i32(1) + f64(1.5)
    s["CanalOpacity"] = marker("[CanalOpacity]") + i32(2) + f64(0.25) + f64(0.75)
    s["Memo"] = marker("[Memo]") + i32(1) + memo(15, 25, "Zahn ü".encode("utf-8"), (10, 20, 109, 69), 12)
    s["NImplant"] = marker("[NImplant]") + i32(1) + nimplant(40, 50, 12.345678, 10.0, b"36", 2, b"Implant A")
    s["Crown"] = marker("[Crown]") + i32(2) + crown(60, 70, 5.0, 8.5, 9, 10, b"11") + crown(61, 71, 6.0, 7.5, 3, 4, b"21")
    s["Initial"] = marker("[Initial]") + i32(90) + i32(2) + i32(0)
    s["End"] = marker("[End]")
    s.update(over)

    order = [("Drawing", 1), ("Measure", 1), ("Calibration", 1), ("Comment", 1), ("Implants", 1),
             ("Adjustment", 2), ("KvMa", 3), ("Bodies", 4), ("Whitening", 5), ("NBodies", 6),
             ("CommentS", 7), ("DAP", 7), ("DrawingWidth", 10), ("MeasureWidth", 10),
             ("CanalWidth", 10), ("CanalOpacity", 10), ("Memo", 10), ("NImplant", 10),
             ("Crown", 10), ("Initial", 10), ("End", 10)]
    return b"".join(s[name] for name, first in order if version >= first)


def tag(version, **over):
    return HEADER + i32(version) + sections(version, **over)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    for version in (1, 8, 9, 10):
        write("v%d.tag" % version, tag(version))
    # Four widths for three drawings: the fourth is ignored.
    write("v10_fourwidths.tag", tag(10, DrawingWidth=marker("[DrawingWidth]") + i32(4) + i32(4) + i32(6) + i32(8) + i32(9)))
    # Only the lowest byte of the calibrated flag counts.
    write("v10_flag256.tag", tag(10, Calibration=calibration(256, 0.1, 0.2)))
    # Spacing out of range: calibration and length overlays go.
    write("v10_spacing_low.tag", tag(10, Calibration=calibration(1, 0.001, 0.1)))
    write("v10_spacing_high.tag", tag(10, Calibration=calibration(1, 0.1, 250.0)))
    write("v10_spacing_nan.tag", tag(10, Calibration=calibration(1, float("nan"), 0.1)))
    # The second crown has an empty tooth code: the section fails after the first.
    write("v10_crown_damaged.tag", tag(10, Crown=marker("[Crown]") + i32(2) + crown(60, 70, 5.0, 8.5, 9, 10, b"11")
                                        + crown(61, 71, 6.0, 7.5, 3, 4, b"")))
    # A damaged "[Measure]" marker; nothing after it resynchronises.
    write("v10_measure_damaged.tag", tag(10, Measure=b"[Measurf]\0" + i32(1) + shape(3, [(100, 110), (120, 130)])))
    # Headers that are not the sectioned form.
    write("header_version0.tag", HEADER + i32(0) + sections(10))
    write("header_version11.tag", HEADER + i32(11) + sections(10))
    write("header_byte31.tag", HEADER[:-1] + b"!" + i32(10) + sections(10))
    write("header_short.tag", HEADER[:20])
    write("empty.tag", b"")


if __name__ == "__main__":
    # make_fixtures.py --memo-box OUT LEFT TOP RIGHT BOTTOM: a version 10 file
    # whose memo has that box, for the tests to make at run time.
    if len(sys.argv) == 7 and sys.argv[1] == "--memo-box":
        box = tuple(int(v) for v in sys.argv[3:7])
        data = tag(10, Memo=marker("[Memo]") + i32(1) + memo(15, 25, b"box", box, 12))
        with open(sys.argv[2], "wb") as f:
            f.write(data)
    else:
        main()
