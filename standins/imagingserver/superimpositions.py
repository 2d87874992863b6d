"""Superimposition definitions kept in the store, with the editor's endpoints, and the
landmark list by type code ("landmarksp3").

The two built-in definitions name the demo analyses' landmarks and guide lines and the
outline regions of the demo tracings. Writes need an account with the right to edit
shared contents; a refused or malformed request changes nothing.
"""

import json

from . import catalog
from .routing import ok, route
from .store import StoreError

SCHEMA = """
CREATE TABLE IF NOT EXISTS superimpositions (
  name TEXT PRIMARY KEY, position INTEGER NOT NULL, body TEXT NOT NULL);
"""

OUTLINE_REGIONS = ["Maxilla", "Mandible", "Symphysis", "Upper profile", "Lower profile"]

BUILT_IN = [
    {"name": "SN", "label": "S-N at S", "order": 1, "origin": "S", "pointA": "S", "pointB": "N",
     "userAdded": False, "guidelines": ["SN"],
     "interestingLandmarks": ["S", "N", "A-Point", "B-Point", "Pogonion"] + OUTLINE_REGIONS},
    {"name": "FH", "label": "Frankfort at Or", "order": 2, "origin": "Or", "pointA": "Po",
     "pointB": "Or", "userAdded": False, "guidelines": ["FH"],
     "interestingLandmarks": ["Po", "Or", "N", "A-Point", "Pogonion", "Me"] + OUTLINE_REGIONS},
]

TEXT_KEYS = ("name", "label", "origin", "pointA", "pointB")
LIST_KEYS = ("guidelines", "interestingLandmarks")
KEYS = set(TEXT_KEYS) | set(LIST_KEYS) | {"order", "userAdded"}
LANDMARK_TYPES = ("HL", "SL", "KO", "SO", "CL")


def _table(store):
    if store.meta("superimpositions_seeded") == "1":
        return
    with store.lock:
        store.db.executescript(SCHEMA)
    with store.tx() as db:
        for position, definition in enumerate(BUILT_IN):
            db.execute("INSERT OR REPLACE INTO superimpositions VALUES (?, ?, ?)",
                       (definition["name"], position, json.dumps(definition)))
        db.execute("INSERT OR REPLACE INTO meta(key, value) VALUES ('superimpositions_seeded', '1')")


def _all(store):
    _table(store)
    rows = store.query("SELECT body, position FROM superimpositions")
    found = [(json.loads(r["body"]), r["position"]) for r in rows]
    found.sort(key=lambda d: (d[0]["order"], d[1]))
    return [d for d, _ in found]


def _find(store, name):
    _table(store)
    row = store.one("SELECT body FROM superimpositions WHERE name=?", (name,))
    return json.loads(row["body"]) if row else None


def _require_edit(req):
    info = req.api.store.user_info(req.subject) if req.subject else None
    if not info or info.get("bSharedContentsEdit") is not True:
        raise StoreError(403, "The account may not change the superimposition definitions")


def _definition(req):
    body = req.json()
    missing = sorted(KEYS - set(body))
    if missing:
        raise StoreError(400, "Missing field: " + missing[0])
    extra = sorted(set(body) - KEYS)
    if extra:
        raise StoreError(400, "Unknown field: " + extra[0])
    for key in TEXT_KEYS:
        if not isinstance(body[key], str):
            raise StoreError(400, "Field must be a string: " + key)
    if not body["name"].strip():
        raise StoreError(400, "Missing name")
    if isinstance(body["order"], bool) or not isinstance(body["order"], int):
        raise StoreError(400, "Field must be an integer: order")
    if not isinstance(body["userAdded"], bool):
        raise StoreError(400, "Field must be a boolean: userAdded")
    for key in LIST_KEYS:
        if not isinstance(body[key], list) or not all(isinstance(v, str) for v in body[key]):
            raise StoreError(400, "Field must be a list of names: " + key)
    return {k: body[k] for k in KEYS}


@route("GET", "/api/v1/zezedor/superimpositionsp2")
def list_superimpositions(req):
    return ok(superimpositions=[{k: s[k] for k in ("name", "label", "userAdded")}
                                for s in _all(req.api.store)])


@route("GET", "/api/v1/zezedor/superimpositions/name/{name}")
def get_superimposition(req):
    found = _find(req.api.store, req.args["name"])
    if found is None:
        raise StoreError(404, "Superimposition not found")
    return ok(superimposition=found)


@route("POST", "/api/v1/zezedor/superimpositions")
def post_superimposition(req):
    _require_edit(req)
    definition = _definition(req)
    store = req.api.store
    if _find(store, definition["name"]) is not None:
        raise StoreError(409, "A superimposition of that name exists")
    with store.tx() as db:
        row = db.execute("SELECT COALESCE(MAX(position), -1) + 1 AS p FROM superimpositions").fetchone()
        db.execute("INSERT INTO superimpositions VALUES (?, ?, ?)",
                   (definition["name"], row["p"], json.dumps(definition)))
    return ok()


@route("PUT", "/api/v1/zezedor/superimpositions")
def put_superimposition(req):
    _require_edit(req)
    definition = _definition(req)
    store = req.api.store
    if _find(store, definition["name"]) is None:
        raise StoreError(404, "Superimposition not found")
    with store.tx() as db:
        db.execute("UPDATE superimpositions SET body=? WHERE name=?",
                   (json.dumps(definition), definition["name"]))
    return ok()


@route("DELETE", "/api/v1/zezedor/superimpositions/name/{name}")
def delete_superimposition(req):
    _require_edit(req)
    store = req.api.store
    if _find(store, req.args["name"]) is None:
        raise StoreError(404, "Superimposition not found")
    with store.tx() as db:
        db.execute("DELETE FROM superimpositions WHERE name=?", (req.args["name"],))
    return ok()


@route("GET", "/api/v1/zezedor/landmarksp3/type/{type}/modality/{modality}")
def list_landmarks_by_type(req):
    if req.args["type"] not in LANDMARK_TYPES:
        raise StoreError(400, "Unknown landmark type")
    if req.args["modality"] not in catalog.MODALITIES:
        raise StoreError(400, "Unknown modality")
    return ok(landmarks=[{k: l[k] for k in ("name", "label", "userAdded", "type")}
                         for l in req.api.defs.items(req.args["modality"], "landmarks")
                         if l["type"] == req.args["type"]])
