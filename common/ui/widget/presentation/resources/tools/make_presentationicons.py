#!/usr/bin/env python3
"""Draws the presentation mode's handles, close button and pin icons as plain
shapes and writes presentation.qrc."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
FOLDER = os.path.dirname(RESOURCES)
ROOT = os.path.abspath(os.path.join(FOLDER, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "uifx", "ui", "resources", "tools"))
from pngwrite import png  # noqa: E402

DARK = (40, 46, 50, 200)
WHITE = (255, 255, 255, 255)
GREY = (150, 156, 160, 255)
ACCENT = (38, 128, 92, 255)
CLEAR = (0, 0, 0, 0)


def toolbar_handle(x, y):
    # A tab on the left edge with a right-pointing chevron.
    if x > 17:
        return CLEAR
    if abs(y - 40) <= 5 - abs(x - 9) and 6 <= x <= 12:
        return WHITE
    return DARK


def thumbnail_handle(x, y):
    # A tab at the bottom with an upward chevron.
    if y > 17:
        return CLEAR
    if abs(x - 40) <= 5 - abs(y - 9) and 6 <= y <= 12:
        return WHITE
    return DARK


def close_button(x, y):
    on_cross = (abs(x - y) <= 1 or abs(x + y - 35) <= 1) and 10 <= x <= 25 and 10 <= y <= 25
    return WHITE if on_cross else DARK


def pin(colour, down):
    def pixel(x, y):
        head = 9 <= x <= 22 and 5 <= y <= 13 if down else 9 <= x <= 22 and 3 <= y <= 9
        needle = 15 <= x <= 16 and (13 <= y <= 27 if down else 9 <= y <= 20)
        return colour if head or needle else CLEAR
    return pixel


def main():
    files = {
        "images/btn/btn_fullscreentoolbar.png": (18, 80, toolbar_handle),
        "images/btn/btn_fullscreenthumbnail.png": (80, 18, thumbnail_handle),
        "images/btn/btn_fullscreenclose_normal.png": (36, 36, close_button),
    }
    for rel, (w, h, pixel) in files.items():
        png(os.path.join(RESOURCES, rel), w, h, pixel)
    with open(os.path.join(FOLDER, "presentation.qrc"), "w") as f:
        f.write('<RCC>\n    <qresource prefix="/">\n')
        for rel in sorted(files):
            f.write('        <file alias="%s">resources/%s</file>\n' % (rel, rel))
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
