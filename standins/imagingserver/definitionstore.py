"""Analysis definitions kept in the SQLite store, and the editor's endpoints that change them.

The demo tables seed the store on first start (unless started without analysis
definitions). Every change needs an account with the right to edit shared
contents; a refused or malformed request writes nothing.
"""

import json
import threading

from . import analyses, catalog, profilogramdemo
from .routing import ok, route
from .store import StoreError

SCHEMA = """
CREATE TABLE IF NOT EXISTS definitions (
  modality TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, position INTEGER NOT NULL,
  body TEXT NOT NULL, PRIMARY KEY (modality, kind, name));
CREATE TABLE IF NOT EXISTS races (
  name TEXT PRIMARY KEY, label TEXT NOT NULL, user_added INTEGER NOT NULL, position INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ortho_versions (
  number INTEGER PRIMARY KEY, date TEXT NOT NULL, description TEXT NOT NULL, migrated INTEGER NOT NULL);
"""

KINDS = ("analyses", "landmarks", "guidelines", "measurements")
ORTHO_VERSIONS = [(1, "2023-04-01", "Analysis definitions 1"),
                  (2, "2024-02-15", "Analysis definitions 2 (display information per group)")]


def _analysis_record(obj):
    """The stored form of a served analysis: names only, labels are looked up on read."""
    return {"name": obj["analysisName"], "label": obj["analysisLabel"],
            "userAdded": obj["analysisUserAdded"], "disused": obj["disused"],
            "groups": [{"name": g["name"],
                        "measurements": [{k: m[k] for k in ("name", "userAdded", "displayedOrder",
                                                            "displayInfo")}
                                         for m in g["measurements"]]}
                       for g in obj["measurementGroups"]],
            "guidelines": [g["name"] for g in obj["guidelines"]],
            "landmarks": [l["name"] for l in obj["landmarks"]]}


class StoredDefinitions:
    """The definitions the API serves, read from the store on every request."""

    def __init__(self, store, seed_analyses=True, migrated_version=None):
        self.store = store
        self.formulas = catalog.formulas_json()
        self.simulation = analyses.SIMULATION_LANDMARKS
        self.faults = []  # [method, raw path, n-th, status, seen]
        self.listed_twice = []  # (kind, modality, name) listed again in the by-all-modalities replies
        self.fault_lock = threading.Lock()
        store.db.executescript(SCHEMA)
        if store.meta("definitions_seeded") != "1":
            self._seed(seed_analyses)
        if migrated_version is not None:
            with store.tx() as db:
                db.execute("UPDATE ortho_versions SET migrated=1 WHERE number=?", (migrated_version,))

    def _seed(self, seed_analyses):
        demo = analyses.Definitions().by_modality
        with self.store.tx() as db:
            for modality, kinds in demo.items():
                for kind, objects in kinds.items():
                    if kind == "analyses" and not seed_analyses:
                        continue
                    for position, obj in enumerate(objects):
                        if kind == "analyses":
                            record = _analysis_record(obj)
                        else:
                            record = {k: v for k, v in obj.items() if k != "usingAnalysisList"}
                        db.execute("INSERT OR REPLACE INTO definitions VALUES (?, ?, ?, ?, ?)",
                                   (modality, kind, record["name"], position, json.dumps(record)))
            profilogramdemo.seed_definitions(db, seed_analyses)
            for position, (name, label) in enumerate(catalog.RACES):
                db.execute("INSERT OR REPLACE INTO races VALUES (?, ?, 0, ?)", (name, label, position))
            for number, date, description in ORTHO_VERSIONS:
                db.execute("INSERT OR REPLACE INTO ortho_versions VALUES (?, ?, ?, 0)",
                           (number, date, description))
            db.execute("INSERT OR REPLACE INTO meta(key, value) VALUES ('definitions_seeded', '1')")

    # --- reading ------------------------------------------------------------------
    def records(self, modality, kind, db=None):
        sql = "SELECT body FROM definitions WHERE modality=? AND kind=? ORDER BY position, name"
        rows = (db.execute(sql, (modality, kind)).fetchall() if db is not None
                else self.store.query(sql, (modality, kind)))
        return [json.loads(r["body"]) for r in rows]

    def modalities(self):
        rows = self.store.query("SELECT DISTINCT modality FROM definitions ORDER BY modality")
        return [r["modality"] for r in rows]

    def _render(self, modality, kind, records, all_of=None):
        """Served objects; labels and usingAnalysisList are computed now."""
        if all_of is None:
            all_of = {k: self.records(modality, k) for k in KINDS}
        labels = {k: {r["name"]: r for r in all_of[k]} for k in KINDS}
        if kind == "analyses":
            out = []
            for a in records:
                out.append({
                    "analysisName": a["name"], "analysisLabel": a["label"],
                    "analysisUserAdded": a["userAdded"], "disused": a["disused"],
                    "measurementGroups": [
                        {"name": g["name"],
                         "measurements": [dict(m, label=labels["measurements"].get(m["name"], {})
                                               .get("label", m["name"]))
                                          for m in g["measurements"]]}
                        for g in a["groups"]],
                    "guidelines": [{"name": n, "label": labels["guidelines"].get(n, {}).get("label", n),
                                    "userAdded": labels["guidelines"].get(n, {}).get("userAdded", False)}
                                   for n in a["guidelines"]],
                    "landmarks": [{"name": n, "label": labels["landmarks"].get(n, {}).get("label", n),
                                   "userAdded": labels["landmarks"].get(n, {}).get("userAdded", False),
                                   "type": labels["landmarks"].get(n, {}).get("type", "")}
                                  for n in a["landmarks"]]})
            return out
        using = []
        for r in records:
            names = []
            for a in all_of["analyses"]:
                if kind == "landmarks" and r["name"] in a["landmarks"] or \
                        kind == "guidelines" and r["name"] in a["guidelines"] or \
                        kind == "measurements" and any(r["name"] in [m["name"] for m in g["measurements"]]
                                                       for g in a["groups"]):
                    names.append(a["name"])
            using.append(dict(r, usingAnalysisList=names))
        return using

    def items(self, modality, kind):
        return self._render(modality, kind, self.records(modality, kind))

    def find(self, modality, kind, name, key="name"):
        for obj in self.items(modality, kind):
            if obj[key] == name:
                return obj
        return None

    def by_all_modalities(self, kind, doubled=None):
        """The definitions of KIND of every modality; those listed twice by
        the --list-twice switch are added to `doubled` as (modality, name)."""
        out = []
        for m in self.modalities():
            items = self.items(m, kind)
            key = "analysisName" if kind == "analyses" else "name"
            for twice_kind, modality, name in self.listed_twice:
                if twice_kind == kind and modality == m:
                    again = [dict(obj) for obj in items if obj[key] == name][:1]
                    items += again
                    if again and doubled is not None:
                        doubled.append((modality, name))
            out.append({"modality": m, kind: items})
        return out

    def simulation_landmarks(self, simulation):
        names = catalog.SIMULATION_NAMES[1:] if simulation == "All" else [simulation]
        labels = {}
        for m in self.modalities():
            for r in self.records(m, "landmarks"):
                labels.setdefault(r["name"], r["label"])
        out = []
        for sim in names:
            for lm in self.simulation.get(sim, []):
                out.append({"name": lm, "label": labels.get(lm, lm), "simulationName": sim})
        return out

    def races(self):
        rows = self.store.query("SELECT * FROM races ORDER BY position, name")
        return [{"name": r["name"], "label": r["label"], "userAdded": bool(r["user_added"])}
                for r in rows]

    def ortho_versions(self):
        rows = self.store.query("SELECT * FROM ortho_versions ORDER BY number")
        return [{"number": r["number"], "date": r["date"], "description": r["description"],
                 "migrated": bool(r["migrated"])} for r in rows]

    # --- the fault switch ------------------------------------------------------------
    def add_fault(self, method, path, nth, status):
        self.faults.append([method.upper(), path, int(nth), int(status), 0])

    def check_fault(self, method, raw_path):
        """The switch that fails this request ([method, path, n-th, status,
        seen]), if any; every switch counts its own matches."""
        failing = None
        with self.fault_lock:
            for fault in self.faults:
                if fault[0] == method and fault[1] == raw_path:
                    fault[4] += 1
                    if fault[4] == fault[2] and failing is None:
                        failing = list(fault)
        return failing


# --- checks -------------------------------------------------------------------------
def _require_edit(req):
    """Changes need an account with the right to edit shared contents; a token without
    an account (client credentials) may not change anything."""
    info = req.api.store.user_info(req.subject) if req.subject else None
    if not info or info.get("bSharedContentsEdit") is not True:
        raise StoreError(403, "The account may not change the analysis definitions")


def _text(body, key, required=True, default=""):
    if key not in body:
        if required:
            raise StoreError(400, "Missing field: " + key)
        return default
    value = body[key]
    if not isinstance(value, str):
        raise StoreError(400, "Field must be a string: " + key)
    return value


def _name(body, key="name"):
    value = _text(body, key)
    if not value.strip():
        raise StoreError(400, "Missing name")
    return value


def _bool(body, key, default=False):
    value = body.get(key, default)
    if not isinstance(value, bool):
        raise StoreError(400, "Field must be a boolean: " + key)
    return value


def _number(body, key, default=0.0):
    value = body.get(key, default)
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise StoreError(400, "Field must be a number: " + key)
    return value


def _modality(body_or_text):
    modality = body_or_text if isinstance(body_or_text, str) else body_or_text.get("modality")
    if not isinstance(modality, str) or modality not in catalog.MODALITIES:
        raise StoreError(400, "Unknown modality")
    return modality


def _names(value, key):
    if not isinstance(value, list) or not all(isinstance(v, str) for v in value):
        raise StoreError(400, "Field must be a list of names: " + key)
    return value


def _params(body):
    params = body.get("params", [])
    if not isinstance(params, list) or not all(isinstance(p, dict) and len(p) == 1 and
                                               all(isinstance(v, str) for v in p.values())
                                               for p in params):
        raise StoreError(400, "params must be a list of one-member objects")
    return params


def _word(body, key, words):
    if key not in body:
        return ""
    if body[key] not in words:
        raise StoreError(400, "Unknown " + key)
    return body[key]


def _defs(req):
    return req.api.defs


def _load(db, modality, kind, name):
    row = db.execute("SELECT body, position FROM definitions WHERE modality=? AND kind=? AND name=?",
                     (modality, kind, name)).fetchone()
    return (json.loads(row["body"]), row["position"]) if row else (None, None)


def _insert(db, modality, kind, record):
    if _load(db, modality, kind, record["name"])[0] is not None:
        raise StoreError(409, "A definition of that name exists")
    row = db.execute("SELECT COALESCE(MAX(position), -1) + 1 AS p FROM definitions WHERE modality=? "
                     "AND kind=?", (modality, kind)).fetchone()
    db.execute("INSERT INTO definitions VALUES (?, ?, ?, ?, ?)",
               (modality, kind, record["name"], row["p"], json.dumps(record)))


def _replace(db, modality, kind, record, must_exist=True):
    old, position = _load(db, modality, kind, record["name"])
    if old is None:
        raise StoreError(404, "Definition not found")
    db.execute("UPDATE definitions SET body=? WHERE modality=? AND kind=? AND name=?",
               (json.dumps(record), modality, kind, record["name"]))


def _reached_landmarks(db, modality, guideline_names, measurement_names):
    """Landmarks the guidelines and measurements reach, through measurements and
    constructed landmarks, in the order found."""
    by_kind = {k: {r["name"]: r for r in _defs_records(db, modality, k)}
               for k in ("landmarks", "guidelines", "measurements")}
    found = []
    seen_measurements = set()
    queue = []
    for g in guideline_names:
        queue.extend(by_kind["guidelines"].get(g, {}).get("params", []))
    for m in measurement_names:
        seen_measurements.add(m)
        queue.extend(by_kind["measurements"].get(m, {}).get("params", []))
    while queue:
        param = queue.pop(0)
        ((kind, value),) = param.items()
        if kind.lower() == "landmark":
            if value in found:
                continue
            found.append(value)
            queue.extend(by_kind["landmarks"].get(value, {}).get("params", []))
        elif kind.lower() == "measurement" and value not in seen_measurements:
            seen_measurements.add(value)
            queue.extend(by_kind["measurements"].get(value, {}).get("params", []))
    return found


def _defs_records(db, modality, kind):
    rows = db.execute("SELECT body FROM definitions WHERE modality=? AND kind=? ORDER BY position",
                      (modality, kind)).fetchall()
    return [json.loads(r["body"]) for r in rows]


def _set_landmarks(db, modality, analysis):
    reached = _reached_landmarks(db, modality, analysis["guidelines"],
                                 [m["name"] for g in analysis["groups"] for m in g["measurements"]])
    kept = [n for n in analysis["landmarks"] if n in reached]
    analysis["landmarks"] = kept + [n for n in reached if n not in kept]


def _check_exist(db, modality, kind, names):
    known = {r["name"] for r in _defs_records(db, modality, kind)}
    missing = [n for n in names if n not in known]
    if missing:
        raise StoreError(400, "Unknown %s: %s" % (kind, ", ".join(missing)))


def _display(value):
    if not isinstance(value, dict):
        raise StoreError(400, "displayInfo must be an object")
    return value


def _order(value):
    if isinstance(value, bool) or not isinstance(value, int):
        raise StoreError(400, "displayedOrder must be an integer")
    return value


# --- analyses ---------------------------------------------------------------------------
@route("POST", "/api/v1/zezedor/analyses")
def post_analysis(req):
    _require_edit(req)
    body = req.json()
    modality = _modality(body)
    record = {"name": _name(body), "label": _text(body, "label", False), "userAdded": _bool(body, "userAdded"),
              "disused": False, "groups": [], "guidelines": _names(body.get("guidelinesNames", []),
                                                                   "guidelinesNames"),
              "landmarks": []}
    groups = body.get("measureGroups", [])
    if not isinstance(groups, list):
        raise StoreError(400, "measureGroups must be a list")
    for g in groups:
        if not isinstance(g, dict) or not isinstance(g.get("measurements", []), list) or \
                not all(isinstance(m, dict) for m in g.get("measurements", [])):
            raise StoreError(400, "A measurement group must be an object with measurements")
        record["groups"].append({"name": _name(g), "measurements": [
            {"name": _name(m), "userAdded": _bool(m, "userAdded"),
             "displayedOrder": _order(m.get("displayedOrder", 0)),
             "displayInfo": _display(m.get("displayInfo", {}))} for m in g.get("measurements", [])]})
    with req.api.store.tx() as db:
        _check_exist(db, modality, "guidelines", record["guidelines"])
        _check_exist(db, modality, "measurements",
                     [m["name"] for g in record["groups"] for m in g["measurements"]])
        _set_landmarks(db, modality, record)
        _insert(db, modality, "analyses", record)
    return ok()


def _placed(entry, with_order=True):
    if not isinstance(entry, dict):
        raise StoreError(400, "A measurement entry must be an object")
    out = {"groupName": _name(entry, "groupName"), "measurementName": _name(entry, "measurementName")}
    if with_order:
        out["displayedOrder"] = _order(entry.get("displayedOrder", 0))
        out["displayInfo"] = _display(entry.get("displayInfo", {}))
    return out


@route("PUT", "/api/v1/zezedor/analyses")
def put_analysis(req):
    _require_edit(req)
    body = req.json()
    modality = _modality(body)
    name = _name(body)
    groups = body.get("measureGroups", {})
    guides = body.get("guidelinesNames", {})
    if not isinstance(groups, dict) or not isinstance(guides, dict):
        raise StoreError(400, "measureGroups and guidelinesNames must be objects")
    deleted = [_placed(e, False) for e in _names_list(groups, "deletedMeasurements")]
    added = [_placed(e) for e in _names_list(groups, "addedMeasurements")]
    changed = [_placed(e) for e in _names_list(groups, "changedGroups")]
    guide_deleted = _names(guides.get("deleted", []), "deleted")
    guide_added = _names(guides.get("added", []), "added")
    with req.api.store.tx() as db:
        record, _ = _load(db, modality, "analyses", name)
        if record is None:
            raise StoreError(404, "Definition not found")
        _check_exist(db, modality, "guidelines", guide_added)
        _check_exist(db, modality, "measurements", [e["measurementName"] for e in added + changed])
        record["label"] = _text(body, "label", False, record["label"])
        record["userAdded"] = _bool(body, "userAdded", record["userAdded"])
        groups_by_name = {g["name"]: g for g in record["groups"]}
        for e in deleted:
            g = groups_by_name.get(e["groupName"])
            if g:
                g["measurements"] = [m for m in g["measurements"] if m["name"] != e["measurementName"]]
        for e in added + changed:
            g = groups_by_name.get(e["groupName"])
            if g is None:
                g = groups_by_name[e["groupName"]] = {"name": e["groupName"], "measurements": []}
                record["groups"].append(g)
            item = next((m for m in g["measurements"] if m["name"] == e["measurementName"]), None)
            if item is None:
                item = {"name": e["measurementName"], "userAdded": False}
                g["measurements"].append(item)
            item["displayedOrder"] = e["displayedOrder"]
            item["displayInfo"] = e["displayInfo"]
        for g in record["groups"]:
            g["measurements"].sort(key=lambda m: m["displayedOrder"])
        record["groups"] = [g for g in record["groups"] if g["measurements"]]
        record["guidelines"] = [n for n in record["guidelines"] if n not in guide_deleted]
        record["guidelines"] += [n for n in guide_added if n not in record["guidelines"]]
        _set_landmarks(db, modality, record)
        _replace(db, modality, "analyses", record)
    return ok()


def _names_list(obj, key):
    value = obj.get(key, [])
    if not isinstance(value, list):
        raise StoreError(400, "Field must be a list: " + key)
    return value


@route("PUT", "/api/v1/zezedor/analysesp6")
def put_analysis_disused(req):
    _require_edit(req)
    body = req.json()
    modality = _modality(body)
    name = _name(body)
    disused = _bool(body, "disused")
    with req.api.store.tx() as db:
        record, _ = _load(db, modality, "analyses", name)
        if record is None:
            raise StoreError(404, "Definition not found")
        record["disused"] = disused
        _replace(db, modality, "analyses", record)
    return ok()


@route("POST", "/api/v1/zezedor/analysesfororder")
def post_analyses_order(req):
    _require_edit(req)
    body = req.json()
    modality = _modality(body)
    names = _names(body.get("analysesNames"), "analysesNames")
    with req.api.store.tx() as db:
        _check_exist(db, modality, "analyses", names)
        rest = [r["name"] for r in _defs_records(db, modality, "analyses") if r["name"] not in names]
        for position, n in enumerate(names + rest):
            db.execute("UPDATE definitions SET position=? WHERE modality=? AND kind='analyses' AND name=?",
                       (position, modality, n))
    return ok()


@route("POST", "/api/v1/zezedor/analysesformeasurementgroupsorder")
def post_groups_order(req):
    _require_edit(req)
    body = req.json()
    modality = _modality(body)
    name = _name(body, "analysisName")
    names = _names(body.get("analysisMeasurementGroupNames"), "analysisMeasurementGroupNames")
    with req.api.store.tx() as db:
        record, _ = _load(db, modality, "analyses", name)
        if record is None:
            raise StoreError(404, "Definition not found")
        rank = {n: i for i, n in enumerate(names)}
        record["groups"].sort(key=lambda g: rank.get(g["name"], len(names)))
        _replace(db, modality, "analyses", record)
    return ok()


def _referrers(db, modality, kind, name):
    """What still refers to a landmark, guideline or measurement."""
    uses = []
    for a in _defs_records(db, modality, "analyses"):
        if kind == "landmarks" and name in a["landmarks"] or \
                kind == "guidelines" and name in a["guidelines"] or \
                kind == "measurements" and any(m["name"] == name for g in a["groups"]
                                               for m in g["measurements"]):
            uses.append(a["name"])
    param_kind = {"landmarks": "landmark", "measurements": "measurement"}.get(kind)
    if param_kind:
        for k in ("landmarks", "guidelines", "measurements"):
            for r in _defs_records(db, modality, k):
                if any(p.get(param_kind) == name for p in r.get("params", [])):
                    uses.append(r["name"])
    return uses


def _delete(req, kind):
    _require_edit(req)
    modality = _modality(req.args["modality"])
    name = req.args["name"]
    with req.api.store.tx() as db:
        if _load(db, modality, kind, name)[0] is None:
            raise StoreError(404, "Definition not found")
        if kind != "analyses":
            uses = _referrers(db, modality, kind, name)
            if uses:
                raise StoreError(409, "Still used by: " + ", ".join(uses))
        db.execute("DELETE FROM definitions WHERE modality=? AND kind=? AND name=?", (modality, kind, name))
    return ok()


@route("DELETE", "/api/v1/zezedor/analyses/name/{name}/modality/{modality}")
def delete_analysis(req):
    return _delete(req, "analyses")


def _delete_without_modality(req):
    _require_edit(req)
    raise StoreError(400, "Unknown modality")


for _kind in KINDS:
    route("DELETE", "/api/v1/zezedor/%s/name/{name}/modality/" % _kind)(_delete_without_modality)


# --- landmarks, guidelines, measurements ---------------------------------------------------
def _common(body):
    return {"name": _name(body), "label": _text(body, "label", False),
            "description": _text(body, "description", False),
            "descriptionImage": _text(body, "descriptionImage", False),
            "params": _params(body)}


def _landmark(body, create):
    record = _common(body)
    record.update({"shortName": _text(body, "shortName", False),
                   "type": _word(body, "type", catalog_words("landmarks")),
                   "formulaName": _text(body, "formulaName", False),
                   "userAdded": True if create else _bool(body, "userAdded")})
    return record


def _guideline(body, create):
    record = _common(body)
    record.update({"type": _word(body, "type", catalog_words("guidelines")),
                   "starting": _number(body, "starting"), "ending": _number(body, "ending"),
                   "userAdded": True if create else _bool(body, "userAdded")})
    return record


def _standard_data(body):
    entries = body.get("standardData", [])
    if not isinstance(entries, list):
        raise StoreError(400, "standardData must be a list")
    out = []
    for e in entries:
        if not isinstance(e, dict):
            raise StoreError(400, "A standard-data entry must be an object")
        entry = {"race": _text(e, "race"), "dentalAgeType": _number(e, "dentalAgeType", 0),
                 "userUpdated": _bool(e, "userUpdated"), "mean": _text(e, "mean", False),
                 "SD": _text(e, "SD", False), "analysisName": _text(e, "analysisName", False)}
        if "gender" in e:
            entry["gender"] = _word(e, "gender", ("M", "F", "O"))
        out.append(entry)
    return out


def _merge_standard_data(old, new):
    key = lambda e: (e["analysisName"], e["race"], e["dentalAgeType"], e.get("gender", ""))  # noqa: E731
    merged = {key(e): e for e in old}
    order = [key(e) for e in old]
    for e in new:
        if key(e) not in merged:
            order.append(key(e))
        merged[key(e)] = e
    return [merged[k] for k in order]


def _measurement(body, create, old=None):
    record = _common(body)
    record.update({"shortName": _text(body, "shortName", False),
                   "formulaName": _text(body, "formulaName", False),
                   "userAdded": True if create else _bool(body, "userAdded"),
                   "standardData": _merge_standard_data(old["standardData"] if old else [],
                                                        _standard_data(body))})
    return record


def catalog_words(kind):
    return ("HL", "SL", "KO", "SO", "CL") if kind == "landmarks" else ("L", "A")


def _write(req, kind, create):
    _require_edit(req)
    body = req.json()
    modality = _modality(body)
    make = {"landmarks": _landmark, "guidelines": _guideline}.get(kind)
    with req.api.store.tx() as db:
        if kind == "measurements":
            old = None if create else _load(db, modality, kind, _name(body))[0]
            if not create and old is None:
                raise StoreError(404, "Definition not found")
            record = _measurement(body, create, old)
        else:
            record = make(body, create)
        if kind == "landmarks":
            old, _ = _load(db, modality, kind, record["name"])
            record["bitmask"] = old.get("bitmask", 0) if old else _next_bitmask(db, modality)
        if create:
            _insert(db, modality, kind, record)
        else:
            _replace(db, modality, kind, record)
    return ok()


def _next_bitmask(db, modality):
    masks = [r.get("bitmask", 0) for r in _defs_records(db, modality, "landmarks")]
    return max(masks + [1000]) + 1


for _kind in ("landmarks", "guidelines", "measurements"):
    route("POST", "/api/v1/zezedor/" + _kind)(lambda req, k=_kind: _write(req, k, True))
    route("PUT", "/api/v1/zezedor/" + _kind)(lambda req, k=_kind: _write(req, k, False))
    route("DELETE", "/api/v1/zezedor/%s/name/{name}/modality/{modality}" % _kind)(
        lambda req, k=_kind: _delete(req, k))


# --- races, standard-data copies and data versions ------------------------------------------
@route("GET", "/api/v1/zezedor/races")
def get_races(req):
    return ok(raceList=req.api.defs.races())


@route("POST", "/api/v1/zezedor/races")
def post_race(req):
    _require_edit(req)
    body = req.json()
    name = _name(body)
    label = _text(body, "label", False, name)
    with req.api.store.tx() as db:
        if db.execute("SELECT 1 FROM races WHERE name=?", (name,)).fetchone():
            raise StoreError(409, "A race of that name exists")
        row = db.execute("SELECT COALESCE(MAX(position), -1) + 1 AS p FROM races").fetchone()
        db.execute("INSERT INTO races VALUES (?, ?, ?, ?)", (name, label, int(_bool(body, "userAdded")),
                                                              row["p"]))
    return ok()


@route("DELETE", "/api/v1/zezedor/races/name/{name}")
def delete_race(req):
    _require_edit(req)
    with req.api.store.tx() as db:
        if db.execute("DELETE FROM races WHERE name=?", (req.args["name"],)).rowcount == 0:
            raise StoreError(404, "Race not found")
    return ok()


@route("POST", "/api/v1/zezedor/standarddatacopybyrace")
def post_standard_data_copy(req):
    _require_edit(req)
    body = req.json()
    source = _name(body, "sourceRaceName")
    target = _name(body, "targetRaceName")
    with req.api.store.tx() as db:
        for race in (source, target):
            if not db.execute("SELECT 1 FROM races WHERE name=?", (race,)).fetchone():
                raise StoreError(404, "Race not found: " + race)
        rows = db.execute("SELECT modality, name, body FROM definitions WHERE kind='measurements'").fetchall()
        for r in rows:
            record = json.loads(r["body"])
            kept = [e for e in record.get("standardData", []) if e["race"] != target]
            copies = [dict(e, race=target) for e in record.get("standardData", []) if e["race"] == source]
            if not copies:
                continue
            record["standardData"] = kept + copies
            db.execute("UPDATE definitions SET body=? WHERE modality=? AND kind='measurements' AND name=?",
                       (json.dumps(record), r["modality"], r["name"]))
    return ok()


@route("GET", "/api/v1/zezedor/orthodataversions")
def get_ortho_versions(req):
    return ok(orthoDataVersions=req.api.defs.ortho_versions())
