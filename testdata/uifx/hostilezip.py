#!/usr/bin/env python3
"""Makes a zip hostile in place and prints the sum of the sizes its entries
then declare.

hostilezip.py ZIP shared     19 more central entries point at the largest entry's record
hostilezip.py ZIP inflating  the largest entry declares half its size, with that half's CRC
hostilezip.py ZIP entries    20,000 empty files are added below extra/
hostilezip.py ZIP duplicate  an entry of the first entry's name is added, with other bytes
hostilezip.py ZIP corrupt    bytes in the middle of the largest entry's stored data are changed
hostilezip.py ZIP none       the zip is left as it is
"""
import struct
import sys
import warnings
import zipfile
import zlib


def central_records(data):
    end = data.rindex(b"PK\x05\x06")
    size, start = struct.unpack_from("<II", data, end + 12)
    records, p = [], start
    while p < start + size:
        n, e, c = struct.unpack_from("<HHH", data, p + 28)
        records.append(bytes(data[p:p + 46 + n + e + c]))
        p += 46 + n + e + c
    return start, records


def mutate(path, how):
    if how == "none":
        return
    if how == "entries":
        with zipfile.ZipFile(path, "a") as z:
            for i in range(20000):
                z.writestr("extra/%05d.txt" % i, b"")
        return
    if how == "duplicate":
        with zipfile.ZipFile(path, "a") as z:
            first = z.infolist()[0]
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")  # the duplicate is the point
                z.writestr(first.filename, b"the second copy\n")
        return
    data = bytearray(open(path, "rb").read())
    start, records = central_records(data)
    largest = max(records, key=lambda r: struct.unpack_from("<I", r, 20)[0])
    if how == "shared":
        # Names of the same length, as the local header's.
        records += [largest[:46] + b"%02d" % i + largest[48:] for i in range(1, 20)]
    elif how == "corrupt":
        local = struct.unpack_from("<I", largest, 42)[0]
        n, e = struct.unpack_from("<HH", data, local + 26)
        stored = struct.unpack_from("<I", largest, 20)[0]
        middle = local + 30 + n + e + stored // 2
        for i in range(8):
            data[middle + i] ^= 0x5A
    elif how == "inflating":
        n = struct.unpack_from("<H", largest, 28)[0]
        with zipfile.ZipFile(path) as z:
            full = z.read(largest[46:46 + n].decode())
        half = len(full) // 2
        crc = zlib.crc32(full[:half])
        record = bytearray(largest)
        struct.pack_into("<I", record, 16, crc)
        struct.pack_into("<I", record, 24, half)
        records[records.index(largest)] = bytes(record)
        local = struct.unpack_from("<I", largest, 42)[0]
        if not struct.unpack_from("<H", data, local + 6)[0] & 8:
            struct.pack_into("<I", data, local + 14, crc)
            struct.pack_into("<I", data, local + 22, half)
    else:
        raise SystemExit("unknown: " + how)
    directory = b"".join(records)
    end = struct.pack("<4sHHHHIIH", b"PK\x05\x06", 0, 0, len(records), len(records), len(directory), start, 0)
    open(path, "wb").write(bytes(data[:start]) + directory + end)


if __name__ == "__main__":
    mutate(sys.argv[1], sys.argv[2])
    with zipfile.ZipFile(sys.argv[1]) as z:
        print(sum(i.file_size for i in z.infolist()))
