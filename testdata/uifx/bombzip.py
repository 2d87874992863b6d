#!/usr/bin/env python3
"""Writes a zip of honest deflated entries of zeros: sizes and CRCs are true,
the data inflates to what they declare, yet the zip is small (a deflated
gigabyte of zeros is about a megabyte). Entries of 4 GiB or more carry their
sizes as zip64 does. Nothing of the inflated size is ever held or written.

bombzip.py ZIP NAME=BYTES [NAME=BYTES ...]   e.g. bombzip.py x.zip a.jpg=1943000000
bombzip.py ZIP --many COUNT                  COUNT empty entries e000000.txt, ...
bombzip.py ZIP --zip64 NAME=BYTES ...        every entry's sizes in its zip64 field only
"""
import struct
import sys
import zlib

# The zeros are deflated once a piece; a fully flushed piece stands on its
# own, so that its bytes repeat for every further piece.
PIECE = 16 << 20
MAX32 = 0xFFFFFFFF
DOS_TIME, DOS_DATE = 0, (2024 - 1980) << 9 | 1 << 5 | 1


def crc_zeros(count):
    """crc32 of count zero bytes, by doubling (zlib's crc32_combine way)."""
    def times(matrix, vector):
        s, i = 0, 0
        while vector:
            if vector & 1:
                s ^= matrix[i]
            vector >>= 1
            i += 1
        return s

    def square(matrix):
        return [times(matrix, matrix[n]) for n in range(32)]

    # One zero bit through the register: shift, xor the polynomial.
    odd = [0xEDB88320] + [1 << n for n in range(31)]
    even = square(odd)      # two zero bits
    odd = square(even)      # four
    crc = 0xFFFFFFFF
    n = count
    while n:
        even = square(odd)
        if n & 1:
            crc = times(even, crc)
        n >>= 1
        if not n:
            break
        odd = square(even)
        if n & 1:
            crc = times(odd, crc)
        n >>= 1
    return crc ^ 0xFFFFFFFF


def deflated_zeros(count):
    """The raw deflate stream of count zeros, made without holding them."""
    whole, rest = divmod(count, PIECE)
    out = []
    if whole:
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        piece = c.compress(bytes(PIECE)) + c.flush(zlib.Z_FULL_FLUSH)
        out.append(piece * whole)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    out.append(c.compress(bytes(rest)) + c.flush(zlib.Z_FINISH))
    return b"".join(out)


def write(path, entries, zip64=False):
    body, directory = bytearray(), bytearray()
    for name, size in entries:
        raw = name.encode()
        data = deflated_zeros(size) if size else b""
        method = 8 if size else 0
        crc = crc_zeros(size) if size else 0
        big = zip64 or size >= MAX32 or len(data) >= MAX32
        version = 45 if big else 20
        extra = struct.pack("<HHQQ", 1, 16, size, len(data)) if big else b""
        small_u, small_c = (MAX32, MAX32) if big else (size, len(data))
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, version, 0, method, DOS_TIME, DOS_DATE,
                            crc, small_c, small_u, len(raw), len(extra)) + raw + extra + data
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 3 << 8 | version, version, 0, method,
                                 DOS_TIME, DOS_DATE, crc, small_c, small_u, len(raw), len(extra), 0, 0, 0,
                                 0o100644 << 16, offset) + raw + extra
    count = len(entries)
    end = b""
    if count > 0xFFFF:
        # More entries than the end record counts: zip64's end record and its locator first.
        end = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count, len(directory), len(body))
        end += struct.pack("<IIQI", 0x07064B50, 0, len(body) + len(directory), 1)
        count = 0xFFFF
    end += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(directory), len(body), 0)
    with open(path, "wb") as f:
        f.write(body + directory + end)


if __name__ == "__main__":
    args = sys.argv[2:]
    if len(args) == 2 and args[0] == "--many":
        write(sys.argv[1], [("e%06d.txt" % i, 0) for i in range(int(args[1]))])
    else:
        forced = args[:1] == ["--zip64"]
        listed = [(a.rsplit("=", 1)[0], int(a.rsplit("=", 1)[1])) for a in args[forced:]]
        write(sys.argv[1], listed, forced)
