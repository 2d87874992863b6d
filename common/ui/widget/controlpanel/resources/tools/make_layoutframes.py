#!/usr/bin/env python3
"""Draws the frames and marks of the layout list tiles (130 x 112 frames in four
states, the default and favourite marks) as plain shapes and writes layoutitems.qrc."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
FOLDER = os.path.dirname(RESOURCES)
ROOT = os.path.abspath(os.path.join(FOLDER, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "uifx", "ui", "resources", "tools"))
from makeicons import png  # noqa: E402

WIDTH, HEIGHT = 130, 112
CLEAR = (0, 0, 0, 0)


def frame(colour, width, fill=CLEAR):
    def pixel(x, y):
        edge = min(x, y, WIDTH - 1 - x, HEIGHT - 1 - y)
        return colour if edge < width else fill
    return pixel


def default_mark(x, y):
    # A green disc with a white check at the tile's top-left corner.
    cx, cy, r = 13.0, 13.0, 9.0
    if math.hypot(x - cx, y - cy) > r:
        return CLEAR
    on_check = (abs((y - 14) - (x - 9)) <= 1 and 9 <= x <= 12) or (abs((y - 17) + (x - 12)) <= 1 and 12 <= x <= 18)
    return (255, 255, 255, 255) if on_check else (38, 128, 92, 255)


def favorite_mark(x, y):
    # A yellow star beside the default mark.
    cx, cy = 34.0, 13.0
    angle = math.atan2(y - cy, x - cx)
    distance = math.hypot(x - cx, y - cy)
    k = (angle + math.pi / 2) % (2 * math.pi / 5) - math.pi / 5
    reach = 4.0 + 5.0 * (1 - abs(k) / (math.pi / 5)) ** 2
    return (240, 180, 30, 255) if distance <= reach else CLEAR


def main():
    files = {
        "images/btn/btn_layout_normal.png": (WIDTH, HEIGHT, frame((153, 153, 153, 255), 1)),
        "images/btn/btn_layout_over.png": (WIDTH, HEIGHT, frame((82, 128, 109, 255), 2)),
        "images/btn/btn_layout_selected.png": (WIDTH, HEIGHT, frame((38, 128, 92, 255), 3)),
        "images/btn/btn_layout_disable.png": (WIDTH, HEIGHT, frame((190, 190, 190, 255), 1, (255, 255, 255, 120))),
        "images/btn/btn_layout_default.png": (26, 26, default_mark),
        "images/btn/btn_layout_favorite.png": (46, 26, favorite_mark),
    }
    for rel, (w, h, pixel) in files.items():
        png(os.path.join(RESOURCES, rel), w, h, pixel)
    with open(os.path.join(FOLDER, "layoutitems.qrc"), "w") as f:
        f.write('<RCC>\n    <qresource prefix="/">\n')
        for rel in sorted(files):
            f.write('        <file alias="%s">resources/%s</file>\n' % (rel, rel))
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
