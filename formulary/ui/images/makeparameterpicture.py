#!/usr/bin/env python3
"""Draws the parameter dialog's lateral reference picture (400 x 600, PNG):
a skull and soft-tissue profile through the points of MeasurementParameter.json."""
import json, struct, sys, zlib

W, H = 400, 600
pix = bytearray([244, 244, 240] * W * H)

def dot(x, y, c, r=1):
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            px, py = int(x) + dx, int(y) + dy
            if 0 <= px < W and 0 <= py < H:
                i = (py * W + px) * 3
                pix[i:i + 3] = bytes(c)

def line(a, b, c):
    n = max(abs(b[0] - a[0]), abs(b[1] - a[1]), 1)
    for k in range(n + 1):
        dot(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n, c)

points = {}
with open(sys.argv[1]) as f:
    lateral = json.load(f)["lateral"]
for key in ("hl", "sl", "cl"):
    for e in lateral.get(key, []):
        points[e["name"]] = (e["x"], e["y"])

bone = (120, 110, 100)
soft = (170, 150, 140)
skull = [(60, 300), (40, 200), (90, 90), (200, 50), (290, 100), "Nasion", "Orbitale", "Anterior nasal spine",
         "Point A", "Upper incisor tip", "Lower incisor tip", "Point B", "Pogonion", "Gnathion", "Menton",
         "Gonion", (130, 330), "Porion"]
profile = [(300, 120), (330, 180), "Pronasale", "Subnasale", "Labrale superius", "Labrale inferius",
           "Soft tissue pogonion", (300, 540), (250, 560)]
for chain, colour in ((skull, bone), (profile, soft)):
    pts = [points[p] if isinstance(p, str) else p for p in chain]
    for a, b in zip(pts, pts[1:]):
        line(a, b, colour)
line(points["Sella"], points["Nasion"], (200, 190, 180))
line(points["Posterior nasal spine"], points["Anterior nasal spine"], bone)
line(points["Upper incisor apex"], points["Upper incisor tip"], bone)
line(points["Lower incisor apex"], points["Lower incisor tip"], bone)

raw = b"".join(b"\0" + bytes(pix[y * W * 3:(y + 1) * W * 3]) for y in range(H))
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
with open(sys.argv[2], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
