#!/usr/bin/env python3
"""Draws the guide's down arrow (a plain chevron) and writes recordsetguide.qrc."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
FOLDER = os.path.dirname(RESOURCES)
ROOT = os.path.abspath(os.path.join(FOLDER, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "uifx", "ui", "resources", "tools"))
from pngwrite import png  # noqa: E402

ACCENT = (38, 128, 92, 255)
CLEAR = (0, 0, 0, 0)


def chevron_down(x, y):
    # Two strokes meeting at the bottom centre of a 16 x 16 cell.
    centre = 7.5
    on_stroke = abs(abs(x - centre) - (11 - y)) <= 1.2 and 4 <= y <= 11
    return ACCENT if on_stroke else CLEAR


def main():
    rel = "images/arrow/arrow_expanddown.png"
    os.makedirs(os.path.join(RESOURCES, os.path.dirname(rel)), exist_ok=True)
    png(os.path.join(RESOURCES, rel), 16, 16, chevron_down)
    with open(os.path.join(FOLDER, "recordsetguide.qrc"), "w") as f:
        f.write('<RCC>\n    <qresource prefix="/">\n')
        f.write('        <file alias="%s">resources/%s</file>\n' % (rel, rel))
        f.write('    </qresource>\n</RCC>\n')


if __name__ == "__main__":
    main()
