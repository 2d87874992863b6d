#!/usr/bin/env python3
"""Writes the placeholder thumbnails of the image kinds (120 x 90 PNG cards,
one tint per kind), the JPEG cards of consultation documents by kind (through
ImageMagick's convert), and the resource file that lists them."""
import colorsys
import os
import struct
import subprocess
import sys
import tempfile
import zlib

NAMES = [
    "img_lateralphoto", "img_paphoto", "img_a45photo", "img_smilephoto", "img_3dphoto",
    "img_intraoralright", "img_intraoralfront", "img_intraoralleft", "img_intraoralupper",
    "img_intraorallower", "img_bite", "img_lateralfilm", "img_pafilm", "img_smv", "img_panorama",
    "img_tmj", "img_dentalage", "img_3dscanupper", "img_3dscanlower", "img_model", "img_modelright",
    "img_modelfront", "img_modelleft", "img_modelupper", "img_modellower",
] + ["img_extraimage%d" % i for i in range(1, 10)] + ["img_extraphoto%d" % i for i in range(1, 7)] + [
    "img_default"]

# The analysis and simulation cards of the patient tab's thumbnails, and the patient without a photo.
EXTRA = [("lateral_analysis_thumbnail", (90, 150, 200)), ("pa_analysis_thumbnail", (90, 180, 160)),
         ("model_analysis_thumbnail", (170, 140, 200)), ("vtosto_thumbnail", (210, 170, 90)),
         ("img_patient", (190, 190, 200))]

# Consultation contents without a thumbnail: movies, PDF, slides, documents.
DOCUMENTS = [("img_movie", (70, 90, 150)), ("img_pdf", (180, 60, 50)), ("img_ppt", (200, 110, 40)),
             ("img_word", (50, 90, 170))]

W, H = 120, 90


def png(path, rgb):
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            border = x < 3 or y < 3 or x >= W - 3 or y >= H - 3
            rows += bytes((60, 60, 60)) if border else bytes(rgb)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def main(folder):
    os.makedirs(os.path.join(folder, "resources", "img"), exist_ok=True)
    for i, name in enumerate(NAMES):
        if name == "img_default":
            rgb = (160, 160, 160)
        else:
            r, g, b = colorsys.hsv_to_rgb(i / len(NAMES), 0.35, 0.85)
            rgb = (int(r * 255), int(g * 255), int(b * 255))
        png(os.path.join(folder, "resources", "img", name + ".png"), rgb)
    for name, rgb in EXTRA:
        png(os.path.join(folder, "resources", "img", name + ".png"), rgb)
    with tempfile.TemporaryDirectory() as work:
        for name, rgb in DOCUMENTS:
            source = os.path.join(work, name + ".png")
            png(source, rgb)
            subprocess.run(["convert", source, "-quality", "90",
                            os.path.join(folder, "resources", "img", name + ".jpg")], check=True)
    with open(os.path.join(folder, "thumbnails.qrc"), "w") as f:
        f.write('<RCC>\n    <qresource prefix="/images">\n')
        for name in NAMES:
            f.write('        <file alias="img/%s.png">resources/img/%s.png</file>\n' % (name, name))
        for name, _ in EXTRA:
            f.write('        <file alias="img/%s.png">resources/img/%s.png</file>\n' % (name, name))
        for name, _ in DOCUMENTS:
            f.write('        <file alias="img/%s.jpg">resources/img/%s.jpg</file>\n' % (name, name))
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
