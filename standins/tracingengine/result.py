"""The result file of a tracing: the demo clinic's face model placed on the image.

Points are [x, y] in image pixels, outlines arrays of such points. The face is
laid out for the demo cephalogram's size and scaled to an image of another size
(read from the file header: BMP, PNG, JPEG or DICOM); an image whose size
cannot be read is taken to have the demo size.
"""

import json
import os
import struct

from imagingserver import seed


def _bmp_size(head):
    if head[:2] == b"BM" and len(head) >= 26:
        width, height = struct.unpack("<ii", head[18:26])
        return width, abs(height)
    return None


def _png_size(head):
    if head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR":
        return struct.unpack(">II", head[16:24])
    return None


def _jpeg_size(data):
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            i += 2
            continue
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack(">HH", data[i + 5:i + 9])
            return width, height
        i += 2 + length
    return None


def _dicom_size(data):
    if data[128:132] != b"DICM":
        return None

    def ushort(group_elem):
        for prefix in (group_elem + b"US\x02\x00", group_elem + b"\x02\x00\x00\x00"):
            at = data.find(prefix, 132)
            if at >= 0:
                return struct.unpack("<H", data[at + len(prefix):at + len(prefix) + 2])[0]
        return None

    rows, columns = ushort(b"\x28\x00\x10\x00"), ushort(b"\x28\x00\x11\x00")
    return (columns, rows) if rows and columns else None


def image_size(path):
    """(width, height) from the file header, or None."""
    try:
        with open(path, "rb") as f:
            data = f.read(1 << 20)
    except OSError:
        return None
    for reader in (_bmp_size, _png_size, _jpeg_size, _dicom_size):
        size = reader(data)
        if size and size[0] > 0 and size[1] > 0:
            return size
    return None


def _place(point_mm, scale):
    x = (seed.SELLA_AT[0] + point_mm[0] / seed.PIXEL_SPACING) * scale[0]
    y = (seed.SELLA_AT[1] + point_mm[1] / seed.PIXEL_SPACING) * scale[1]
    return [round(x, 2), round(y, 2)]


def tracing(image_path, names):
    """The result object for the requested names, in request order; unknown names left out."""
    width, height = image_size(image_path) or seed.CEPH_SIZE
    scale = (width / seed.CEPH_SIZE[0], height / seed.CEPH_SIZE[1])
    points = {k.lower(): v for k, v in seed.TYPICAL_FACE.items()}
    outlines = {k.lower(): v for k, v in getattr(seed, "TYPICAL_OUTLINES", {}).items()}
    out = {}
    for name in names:
        key = name.lower()
        if key in points:
            out[name] = _place(points[key], scale)
        elif key in outlines:
            out[name] = [_place(p, scale) for p in outlines[key]]
    return out


def result_file(image_path, result_folder):
    """Where the caller looks for the result: the image's file name with ".json"."""
    name = os.path.basename(image_path.replace("\\", "/")) or "image"
    return os.path.join(result_folder, name + ".json")


def write_result(image_path, names, result_folder):
    """Writes the result file (through a temporary name) and returns its path."""
    path = result_file(image_path, result_folder)
    os.makedirs(result_folder, exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(tracing(image_path, names), f, indent=2, ensure_ascii=False)
        f.write("\n")
    os.replace(tmp, path)
    return path
