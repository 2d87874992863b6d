#!/usr/bin/env python3
"""Draws the 3D photo tool bar's own icons in the framework's style and the
thumbnail of a new 3D photo."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMEWORK = os.path.join(HERE, "../../../../../uifx/ui/resources/tools/makeicons.py")

spec = importlib.util.spec_from_file_location("uifxicons", FRAMEWORK)
icons = importlib.util.module_from_spec(spec)
spec.loader.exec_module(icons)

for name in ("btn_select", "btn_restore"):
    for disabled, suffix in ((False, ""), (True, "_disable")):
        icons.png(os.path.join(HERE, "images/topicon/%s%s.png" % (name, suffix)), 32, 32,
                  icons.topicon(name, disabled))


def thumbnail(x, y, width=160, height=120):
    """A shaded face oval on a dark ground: the picture of a new 3D photo."""
    cx, cy, rx, ry = width / 2.0, height / 2.0 + 2, 38.0, 50.0
    d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
    if d > 1.0:
        shade = 40 + int(30 * y / height)
        return (shade, shade, shade + 12, 255)
    # Light from the upper left, darker towards the rim.
    light = max(0.0, 1.0 - d) ** 0.5 * 0.7 + 0.3 * (1.0 - (x - cx + rx) / (4 * rx))
    level = min(1.0, 0.35 + 0.65 * light)
    return (int(230 * level), int(190 * level), int(160 * level), 255)


icons.png(os.path.join(HERE, "images/3dphoto/3dphoto_thumbnail.png"), 160, 120, thumbnail)
