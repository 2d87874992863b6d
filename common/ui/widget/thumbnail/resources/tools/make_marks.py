#!/usr/bin/env python3
"""Draws the placeholder marks of the thumbnail cells (drop invitation, movie,
favourite) as plain shapes and writes thumbnailwidgets.qrc."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
FOLDER = os.path.dirname(RESOURCES)
ROOT = os.path.abspath(os.path.join(FOLDER, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "uifx", "ui", "resources", "tools"))
from makeicons import png  # noqa: E402

ACCENT = (38, 128, 92, 255)
CLEAR = (0, 0, 0, 0)


def drop_file(x, y):
    # A sheet with a folded corner and an arrow pointing into a tray.
    if 6 <= y <= 40 and 10 <= x <= 38 and not (x > 30 and y < 6 + (x - 30)):
        border = x in (10, 11, 37, 38) or y in (6, 7, 39, 40) or (x > 28 and y == 14)
        arrow = (22 <= x <= 26 and 14 <= y <= 28) or (28 <= y <= 34 and abs(x - 24) <= 34 - y)
        if border or arrow:
            return ACCENT
        return (255, 255, 255, 230)
    return CLEAR


def movie(x, y):
    if not (1 <= x <= 18 and 1 <= y <= 18):
        return CLEAR
    inside_play = 7 <= x <= 14 and abs(y - 9.5) <= (14 - x) * 0.6 + 0.5
    return (255, 255, 255, 255) if inside_play else (30, 30, 30, 200)


def star(x, y):
    cx, cy = 9.5, 10.0
    angle = math.atan2(y - cy, x - cx)
    distance = math.hypot(x - cx, y - cy)
    k = (angle + math.pi / 2) % (2 * math.pi / 5) - math.pi / 5
    reach = 4.0 + 5.0 * (1 - abs(k) / (math.pi / 5)) ** 2
    return (240, 180, 30, 255) if distance <= reach else CLEAR


def main():
    files = {
        "images/ic/ic_dragdropfile.png": (48, 48, drop_file),
        "images/ic/ic_movie.png": (20, 20, movie),
        "images/btn/btn_content_favorite.png": (20, 20, star),
    }
    for rel, (w, h, pixel) in files.items():
        png(os.path.join(RESOURCES, rel), w, h, pixel)
    with open(os.path.join(FOLDER, "thumbnailwidgets.qrc"), "w") as f:
        f.write('<RCC>\n    <qresource prefix="/">\n')
        for rel in sorted(files):
            f.write('        <file alias="%s">resources/%s</file>\n' % (rel, rel))
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
