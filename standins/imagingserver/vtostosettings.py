"""Saving the treatment simulation's soft-tissue responses: one entry per race,
class and control point, replaced whole."""

import threading

from .analyses import VTOSTO_SETTINGS
from .records import check_setting_write, field
from .routing import ok, route
from .store import StoreError

_LOCK = threading.Lock()
MOVEMENT_KEYS = ("name", "label", "x", "y", "userUpdated")


def _movement(item):
    if not isinstance(item, dict):
        raise StoreError(400, "Field must be a list of objects: softTissueLandmarkMovements")
    move = {"name": field(item, "name", str), "label": field(item, "label", str)}
    for key in ("x", "y"):
        value = item.get(key)
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise StoreError(400, "Field must be a number: " + key)
        move[key] = value
    move["userUpdated"] = field(item, "userUpdated", bool)
    return move


@route("PUT", "/api/v1/zezedor/vtostosettings")
def put_vtosto_settings(req):
    check_setting_write(req, "SET")
    body = req.json()
    race = field(body, "raceName", str)
    cls = field(body, "className", str)
    landmark = field(body, "landmarkName", str)
    moves = [_movement(m) for m in field(body, "softTissueLandmarkMovements", list)]
    with _LOCK:
        for entry in VTOSTO_SETTINGS:
            if (entry["raceName"], entry["className"], entry["landmarkName"]) == (race, cls, landmark):
                entry["softTissueLandmarkMovements"] = moves
                break
        else:
            raise StoreError(404, "No soft-tissue setting for this race, class and landmark")
    return ok()
