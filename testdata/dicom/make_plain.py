"""A native DICOM image (explicit VR little endian) of a smooth pattern:
  make_plain.py OUT WIDTH HEIGHT BITS SAMPLES FRAMES
BITS 8 or 16 (12 stored); SAMPLES 1 (MONOCHROME2) or 3 (RGB). Written
without the toolkit, a row at a time."""
import struct
import sys

out, width, height, bits, samples, frames = sys.argv[1], *map(int, sys.argv[2:7])


def element(group, elem, vr, value):
    if isinstance(value, str):
        value = value.encode()
        if len(value) % 2:
            value += b'\0' if vr == 'UI' else b' '
    if vr in ('OB', 'OW', 'SQ', 'UN', 'UT'):
        return struct.pack('<HH', group, elem) + vr.encode() + b'\0\0' + struct.pack('<I', len(value)) + value
    return struct.pack('<HH', group, elem) + vr.encode() + struct.pack('<H', len(value)) + value


us = lambda v: struct.pack('<H', v)
sop = '1.2.826.0.1.3680043.9.7433.9.%d.%d.%d.%d' % (width, bits, samples, frames)
meta = (element(0x0002, 0x0001, 'OB', b'\0\1') + element(0x0002, 0x0002, 'UI', '1.2.840.10008.5.1.4.1.1.7')
        + element(0x0002, 0x0003, 'UI', sop) + element(0x0002, 0x0010, 'UI', '1.2.840.10008.1.2.1'))
rows = bytearray()
for y in range(height):
    if bits == 8:
        row = bytes(((x + y) >> 3) & 255 for x in range(width))
        row = bytes(b for v in row for b in (v,) * samples)
    else:
        row = b''.join(struct.pack('<H', ((x + y) * 4095 // (width + height)) & 4095) * samples for x in range(width))
    rows += row
pixels = bytes(rows) * frames
if len(pixels) % 2:
    pixels += b'\0'
data = (element(0x0008, 0x0016, 'UI', '1.2.840.10008.5.1.4.1.1.7') + element(0x0008, 0x0018, 'UI', sop)
        + element(0x0008, 0x0060, 'CS', 'OT') + element(0x0010, 0x0010, 'PN', 'Plain^Image')
        + element(0x0010, 0x0020, 'LO', 'P1') + element(0x0020, 0x000D, 'UI', sop + '.1')
        + element(0x0020, 0x000E, 'UI', sop + '.2') + element(0x0028, 0x0002, 'US', us(samples))
        + element(0x0028, 0x0004, 'CS', 'MONOCHROME2' if samples == 1 else 'RGB'))
if samples == 3:
    data += element(0x0028, 0x0006, 'US', us(0))
if frames > 1:
    data += element(0x0028, 0x0008, 'IS', str(frames))
data += (element(0x0028, 0x0010, 'US', us(height)) + element(0x0028, 0x0011, 'US', us(width))
         + element(0x0028, 0x0100, 'US', us(bits)) + element(0x0028, 0x0101, 'US', us(bits if bits == 8 else 12))
         + element(0x0028, 0x0102, 'US', us(bits - 1 if bits == 8 else 11)) + element(0x0028, 0x0103, 'US', us(0))
         + element(0x7FE0, 0x0010, 'OB' if bits == 8 else 'OW', pixels))
with open(out, 'wb') as f:
    f.write(b'\0' * 128 + b'DICM')
    f.write(element(0x0002, 0x0000, 'UL', struct.pack('<I', len(meta))) + meta)
    f.write(data)
