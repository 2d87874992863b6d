#!/usr/bin/env python3
"""Draws the analysis editor's splash picture (480 x 260, PNG): a calm
gradient with a band of traced landmark marks; the status line is drawn by
the splash screen itself at (90, 186)."""
import struct, sys, zlib

W, H = 480, 260
pix = bytearray(W * H * 3)
for y in range(H):
    for x in range(W):
        t = y / H
        i = (y * W + x) * 3
        pix[i:i + 3] = bytes((int(238 - 20 * t), int(242 - 14 * t), int(240 - 8 * t)))

def box(x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            i = (y * W + x) * 3
            pix[i:i + 3] = bytes(c)

box(0, 0, W, 6, (0, 102, 255))
box(0, H - 4, W, H, (0, 102, 255))
# Landmark crosses along a profile-like arc.
for k, (x, y) in enumerate([(90, 120), (130, 96), (176, 86), (224, 90), (270, 104), (312, 126), (350, 150)]):
    c = (0, 102, 255) if k % 2 == 0 else (0, 180, 150)
    box(x - 9, y - 1, x + 10, y + 2, c)
    box(x - 1, y - 9, x + 2, y + 10, c)
box(90, 140, 390, 142, (140, 157, 153))

def chunk(kind, data):
    out = struct.pack(">I", len(data)) + kind + data
    return out + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

raw = b"".join(b"\x00" + bytes(pix[y * W * 3:(y + 1) * W * 3]) for y in range(H))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
with open(sys.argv[1] if len(sys.argv) > 1 else "splash_formulary.png", "wb") as f:
    f.write(png)
