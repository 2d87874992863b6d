#!/usr/bin/env python3
"""Writes zip entries whose names are given as bytes, text or not.

rawnames.py ZIP w|a HEXNAME ...   each file entry holds b"x"; a name ending
                                   in "/" is a folder entry

zipfile writes names as text only: each entry is written under a stand-in of
the same length, and its name patched in the local and central headers.
"""
import struct
import sys
import zipfile


def main(path, mode, names):
    names = [bytes.fromhex(n) for n in names]
    with zipfile.ZipFile(path, mode) as z:
        first = len(z.infolist())
        for name in names:
            stand_in = bytes(c if c < 0x80 else 0x5F for c in name).decode("ascii")
            z.writestr(stand_in, b"" if stand_in.endswith("/") else b"x")
    data = bytearray(open(path, "rb").read())
    end = data.rindex(b"PK\x05\x06")
    size, start = struct.unpack_from("<II", data, end + 12)
    p, index = start, 0
    while p < start + size:
        n, e, c = struct.unpack_from("<HHH", data, p + 28)
        if index >= first:
            name = names[index - first]
            local = struct.unpack_from("<I", data, p + 42)[0]
            data[p + 46:p + 46 + n] = name
            data[local + 30:local + 30 + n] = name
        p += 46 + n + e + c
        index += 1
    open(path, "wb").write(bytes(data))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
