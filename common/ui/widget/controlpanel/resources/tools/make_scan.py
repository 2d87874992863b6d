#!/usr/bin/env python3
"""Draws the placeholder of a 3D model scan in the local image list (a dental
arch outline on a light tile) as resources/images/img/scan_thumbnail.png."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
ROOT = os.path.abspath(os.path.join(RESOURCES, "..", "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "uifx", "ui", "resources", "tools"))
from makeicons import png  # noqa: E402

SIZE = 128
ACCENT = (38, 128, 92, 255)
TILE = (236, 240, 238, 255)


def pixel(x, y):
    # An open arch: the part of a ring below its centre line, teeth as notches.
    cx, cy = SIZE / 2, SIZE * 0.38
    r = math.hypot(x - cx, (y - cy) * 1.2)
    if y >= cy and 30 <= r <= 44:
        angle = math.atan2(y - cy, x - cx)
        if r > 40 and int(angle / math.pi * 14) % 2:
            return TILE
        return ACCENT
    return TILE


if __name__ == "__main__":
    png(os.path.join(RESOURCES, "images", "img", "scan_thumbnail.png"), SIZE, SIZE, pixel)
