#!/usr/bin/python3
"""Times earcut (python3-mapbox-earcut) on the outlines bench_shapes gives the
product's triangulation: the outlines are built first, the call alone is timed."""
import math
import timeit

import mapbox_earcut as earcut
import numpy as np


def traced(n):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 100 + 20 * math.sin(3 * a) + 8 * math.sin(7 * a)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def free(n):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 100 + 40 * math.sin(13 * a) * math.cos(5 * a) + 15 * math.sin(41 * a)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


for name, outline in (("traced", traced), ("free", free)):
    for n in (50, 500, 5000):
        verts = np.array(outline(n), dtype=np.float32).reshape(-1, 2)
        rings = np.array([n], dtype=np.uint32)
        runs = 2000 if n <= 500 else 100
        best = min(timeit.repeat(lambda: earcut.triangulate_float32(verts, rings), number=runs, repeat=3))
        print(f"earcut {name}/{n}: {best / runs * 1e6:.1f} us")
