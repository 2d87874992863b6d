"""Value checks and look-ups the endpoint modules share."""

import json
import re
import time

from .store import StoreError, now_iso

DATE_RE = re.compile(r"^\d{4}-\d{2}-\d{2}$")


def field(obj, key, kind, required=True, default=None):
    if key not in obj:
        if required:
            raise StoreError(400, "Missing field: " + key)
        return default
    value = obj[key]
    if kind is int:
        if isinstance(value, bool) or not isinstance(value, int):
            raise StoreError(400, "Field must be an integer: " + key)
    elif kind is bool:
        if not isinstance(value, bool):
            raise StoreError(400, "Field must be a boolean: " + key)
    elif not isinstance(value, kind):
        raise StoreError(400, "Field has the wrong type: " + key)
    return value


def text_list(obj, key, required=True):
    value = field(obj, key, list, required, [])
    if not all(isinstance(v, str) for v in value):
        raise StoreError(400, "Field must be a list of texts: " + key)
    return value


def date_text(value, key="createdDate"):
    if not isinstance(value, str) or not DATE_RE.match(value):
        raise StoreError(400, "Date must be yyyy-MM-dd: " + key)
    try:
        time.strptime(value, "%Y-%m-%d")
    except ValueError:
        raise StoreError(400, "Invalid date: " + key)
    return value


def time_text(obj, key):
    """An optional ISO 8601 date-time the client gives to keep (an imported
    record's own time); now when it gives none."""
    value = field(obj, key, str, False, "")
    if not value:
        return now_iso()
    try:
        time.strptime(value[:19], "%Y-%m-%dT%H:%M:%S")
    except ValueError:
        raise StoreError(400, "Date-time must be ISO 8601: " + key)
    return value


def seq_number(text):
    if not re.fullmatch(r"-?\d{1,9}", text or ""):
        raise StoreError(400, "Sequence number must be an integer")
    return int(text)


def chart_number(value):
    if not isinstance(value, str) or not value or len(value) > 64 or "\0" in value:
        raise StoreError(400, "Invalid chart number")
    return value


def file_type(code, allowed):
    if code not in allowed:
        raise StoreError(400, "Unknown file type: " + code)
    return code


def thumbnail_name(image_name):
    """Image 20240131_0042.dcm has the thumbnail 20240131t_0042.jpg."""
    i = image_name.rfind("_")
    name = image_name[:i] + "t" + image_name[i:] if i >= 0 else image_name
    return name.split("/")[-1].split(".")[0] + ".jpg"


def base_name(file_name):
    return file_name.split(".")[0]


def load_patient(store, chart_no):
    row = store.one("SELECT info FROM patients WHERE chart_no=?", (chart_no,))
    if row is None:
        raise StoreError(404, "Patient not found: " + chart_no)
    return json.loads(row["info"])


def check_setting_write(req, ftype):
    """The practice's shared setting file changes only for an account with the right
    to modify shared data; a token without an account (client credentials) may not."""
    if ftype != "SET":
        return
    info = req.api.store.user_info(req.subject) if req.subject else None
    if not info or info.get("bSharedContentsEdit") is not True:
        raise StoreError(403, "The account may not change the shared settings")
