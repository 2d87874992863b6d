#!/usr/bin/env python3
"""Draws the cell frames of the image select dialog's thumbnails (normal,
under the mouse, selected) as resources/images/btn/btn_layout_*.png."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
ROOT = os.path.abspath(os.path.join(RESOURCES, "..", "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "uifx", "ui", "resources", "tools"))
from pngwrite import png  # noqa: E402

SIZE = 64
FRAMES = {
    "normal": ((153, 153, 153, 255), (64, 64, 64, 255), 2),
    "over": ((82, 128, 109, 255), (52, 72, 64, 255), 3),
    "selected": ((38, 128, 92, 255), (38, 92, 72, 255), 4),
}


def frame(border, fill, width):
    def pixel(x, y):
        edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
        return border if edge < width else fill
    return pixel


if __name__ == "__main__":
    for name, (border, fill, width) in FRAMES.items():
        png(os.path.join(RESOURCES, "images", "btn", "btn_layout_%s.png" % name), SIZE, SIZE,
            frame(border, fill, width))
