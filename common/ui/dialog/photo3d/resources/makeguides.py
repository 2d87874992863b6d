#!/usr/bin/env python3
"""Draws the guide pictures of 3D photo creation: a plain frontal face and a
profile facing right, each landmark ringed in red at the first position the
landmark list gives it (fractions of a 240 x 240 picture)."""
import os
import xml.etree.ElementTree as ET


HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 240
GROUND = (226, 228, 232)
SKIN = (233, 196, 168)
LINE = (120, 84, 66)
MARK = (220, 30, 30)


def png(path, pixels):
    import struct
    import zlib
    rows = b"".join(b"\x00" + bytes(c for p in pixels[y] for c in p + (255,)) for y in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def inside(poly, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def ellipse(cx, cy, rx, ry, x, y):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2


def frontal():
    img = [[GROUND] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            d = ellipse(120, 118, 58, 88, x, y)
            if d <= 1.0:
                img[y][x] = LINE if d > 0.95 else SKIN
            for ex in (91, 149):  # eyes
                if ellipse(ex, 101, 11, 5, x, y) <= 1.0:
                    img[y][x] = (250, 250, 250) if ellipse(ex, 101, 4, 4, x, y) > 1.0 else LINE
            if abs(x - 120) <= 1 and 104 <= y <= 136:  # nose ridge
                img[y][x] = LINE
            for nx in (108, 132):  # nares
                if ellipse(nx, 139, 5, 3, x, y) <= 1.0:
                    img[y][x] = LINE
            if 101 <= x <= 139 and abs(y - (163 + 4 * (1 - ((x - 120) / 19.0) ** 2))) <= 1.2:  # mouth
                img[y][x] = LINE
    return img


PROFILE = [(90, 20), (150, 22), (165, 60), (168, 91), (178, 110), (192, 134), (173, 149), (178, 163),
           (170, 171), (175, 178), (165, 188), (168, 197), (160, 208), (144, 211), (120, 215), (112, 240),
           (40, 240), (40, 80)]


def profile():
    img = [[GROUND] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside(PROFILE, x, y):
                img[y][x] = SKIN
            if ellipse(132, 101, 9, 4, x, y) <= 1.0:  # eye
                img[y][x] = LINE
            d = ellipse(85, 122, 10, 17, x, y)  # ear
            if 0.6 <= d <= 1.0:
                img[y][x] = LINE
    # Outline: skin pixels next to the ground.
    out = [row[:] for row in img]
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            if img[y][x] == SKIN and GROUND in (img[y - 1][x], img[y + 1][x], img[y][x - 1], img[y][x + 1]):
                out[y][x] = LINE
    return out


def marked(base, mx, my):
    img = [row[:] for row in base]
    for y in range(max(0, my - 12), min(SIZE, my + 13)):
        for x in range(max(0, mx - 12), min(SIZE, mx + 13)):
            r = ((x - mx) ** 2 + (y - my) ** 2) ** 0.5
            if r <= 3.0 or 8.0 <= r <= 10.5:
                img[y][x] = MARK
    return img


def main():
    landmarks = ET.parse(os.path.join(HERE, "..", "KalvoraPhotoLandmark.xml")).getroot()
    bases = {"Photo_PA": frontal(), "Photo_Lateral": profile()}
    for group in landmarks.iter("Group"):
        modality = group.get("Modality")
        for n, landmark in enumerate(group.iter("Landmark"), 1):
            mx = int(round(float(landmark.get("PositionX")) * SIZE))
            my = int(round(float(landmark.get("PositionY")) * SIZE))
            png(os.path.join(HERE, "images/3dphoto/guide/%s_%d.png" % (modality.lower(), n)),
                marked(bases[modality], mx, my))


main()
