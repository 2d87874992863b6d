"""The acquisition values an image row takes from an uploaded DICOM file, read
with DCMTK's dcmdump."""

import os
import re
import subprocess

KVP = "0018,0060"
TUBE_CURRENT_MA = "0018,1151"
TUBE_CURRENT_UA = "0018,8151"
LINE_RE = re.compile(r"^\((\w{4},\w{4})\) \w\w \[([^\]]*)\]")


def is_dicom(data):
    return len(data) > 132 and data[128:132] == b"DICM"


def _number(text):
    try:
        return float(text.split("\\")[0])
    except ValueError:
        return None


def acquisition_values(path):
    """{"fKvp": ..., "fMa": ...} for the values the file holds; a value it lacks
    (or a file that is no DICOM) is left out. The tube current in microampere
    is taken before the one in milliampere."""
    if not os.path.isfile(path):
        return {}
    try:
        result = subprocess.run(["dcmdump", "-q", "+P", KVP, "+P", TUBE_CURRENT_MA, "+P", TUBE_CURRENT_UA, path],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return {}
    if result.returncode != 0:
        return {}
    found = {}
    for line in result.stdout.decode("latin-1").splitlines():
        m = LINE_RE.match(line.strip())
        if m and m.group(1).upper() not in found:
            value = _number(m.group(2))
            if value is not None:
                found[m.group(1).upper()] = value
    values = {}
    if KVP in found:
        values["fKvp"] = found[KVP]
    if TUBE_CURRENT_UA in found:
        values["fMa"] = found[TUBE_CURRENT_UA] / 1000.0
    elif TUBE_CURRENT_MA in found:
        values["fMa"] = found[TUBE_CURRENT_MA]
    return values
