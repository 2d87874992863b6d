#!/usr/bin/env python3
"""Builds the zip fixtures of the zip helper tests into the given folder.

empty.zip    an archive without entries
python.zip   stored and deflated entries, a folder entry, a long name
escape.zip   entries whose names leave the target folder
shared.zip, inflating.zip, inflating-stored.zip
             an entry big.bin made hostile by hostilezip.py
duplicate.zip, duplicate-dotted.zip
             two entries named small.txt (the second "./small.txt")
"""
import sys
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing is written beside the fixtures' sources
import hostilezip  # noqa: E402

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)

with zipfile.ZipFile(out / "empty.zip", "w"):
    pass

with zipfile.ZipFile(out / "python.zip", "w") as z:
    info = zipfile.ZipInfo("a.txt", date_time=(2021, 6, 15, 10, 20, 30))
    info.compress_type = zipfile.ZIP_STORED
    z.writestr(info, b"alpha\n")
    info = zipfile.ZipInfo("Images/a.dcm", date_time=(2019, 1, 2, 3, 4, 6))
    info.compress_type = zipfile.ZIP_DEFLATED
    z.writestr(info, bytes(range(256)) * 200)
    z.writestr(zipfile.ZipInfo("folder/"), b"")
    z.writestr("n" * 300 + ".txt", b"long name\n")

with zipfile.ZipFile(out / "escape.zip", "w") as z:
    z.writestr("../evil.txt", b"outside\n")
    z.writestr("/abs.txt", b"absolute\n")
    z.writestr("sub/../../up.txt", b"up\n")
    z.writestr("C:/drive.txt", b"drive\n")
    z.writestr("fine.txt", b"inside\n")

for name, how, method in (("shared.zip", "shared", zipfile.ZIP_DEFLATED),
                          ("inflating.zip", "inflating", zipfile.ZIP_DEFLATED),
                          ("inflating-stored.zip", "inflating", zipfile.ZIP_STORED)):
    with zipfile.ZipFile(out / name, "w", method) as z:
        z.writestr("small.txt", b"small\n")
        z.writestr("big.bin", bytes(range(256)) * 400)
    hostilezip.mutate(str(out / name), how)

with zipfile.ZipFile(out / "duplicate.zip", "w") as z:
    z.writestr("small.txt", b"small\n")
    z.writestr("big.bin", bytes(range(256)) * 400)
hostilezip.mutate(str(out / "duplicate.zip"), "duplicate")

with zipfile.ZipFile(out / "duplicate-dotted.zip", "w") as z:
    z.writestr("small.txt", b"small\n")
    z.writestr("./small.txt", b"the second copy\n")
