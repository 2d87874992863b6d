#!/usr/bin/env python3
"""Draws the 3D photo tool bar's own icons in the framework's style."""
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
