"""A small DICOM file (explicit VR little endian) with a flood of structure
put in front of its pixel data:
  make_counts.py SOURCE TARGET items COUNT     one sequence of COUNT empty items
  make_counts.py SOURCE TARGET elements COUNT  COUNT empty private elements
  make_counts.py SOURCE TARGET fragments COUNT COUNT empty fragments ahead of the pixel data's own
SOURCE is a fixture whose data set ends with its pixel data."""
import struct
import sys

source, target, kind, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
data = open(source, 'rb').read()
pixel = data.rfind(b'\xe0\x7f\x10\x00')
assert pixel > 0
head, tail = data[:pixel], data[pixel:]
with open(target, 'wb') as out:
    out.write(head)
    if kind == 'items':
        # (0040,0275) Request Attributes Sequence, undefined length.
        out.write(b'\x40\x00\x75\x02SQ\x00\x00\xff\xff\xff\xff')
        item = b'\xfe\xff\x00\xe0\x00\x00\x00\x00'
        block = item * 65536
        left = count
        while left > 0:
            n = min(left, 65536)
            out.write(block[:8 * n])
            left -= n
        out.write(b'\xfe\xff\xdd\xe0\x00\x00\x00\x00')
    elif kind == 'elements':
        # Empty LO elements of private groups 0029, 002B, ..., in tag order.
        written = 0
        group = 0x0029
        while written < count:
            n = min(count - written, 0xF000)
            out.write(b''.join(struct.pack('<HH', group, e) + b'LO\x00\x00' for e in range(0x1000, 0x1000 + n)))
            written += n
            group += 2
    elif kind == 'fragments':
        at = tail.find(b'\xfe\xff\x00\xe0')
        assert at > 0
        offsets = tail.find(b'\xfe\xff\x00\xe0', at + 8)
        out.write(tail[:offsets])
        out.write(b'\xfe\xff\x00\xe0\x00\x00\x00\x00' * count)
        tail = tail[offsets:]
    out.write(tail)
