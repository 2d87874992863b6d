"""A valid PNG of one colour, written a row at a time (a large one takes no
memory to make):  make_png.py OUT WIDTH HEIGHT BITS   (RGB, 8 or 16 bits)"""
import struct
import sys
import zlib

out, width, height, bits = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


row = b'\x00' + b'\x40' * (width * 3 * bits // 8)
packer = zlib.compressobj(1)
body = bytearray()
for _ in range(height):
    body += packer.compress(row)
body += packer.flush()
with open(out, 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n')
    f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, bits, 2, 0, 0, 0)))
    f.write(chunk(b'IDAT', bytes(body)))
    f.write(chunk(b'IEND', b''))
