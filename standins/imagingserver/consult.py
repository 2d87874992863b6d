"""The consultation service ("consultds"): categories in a tree with cart and lock
flags, contents with favourite flags and access times, and the demo catalogue."""

import re

from .records import check_setting_write, field
from .routing import ok, route
from .store import StoreError, now_iso

USER_TYPE = 3
PAGE_LIMIT = 1000
RECENT_LIMIT = 20


def tables(store):
    with store.tx() as db:
        db.execute("CREATE TABLE IF NOT EXISTS consult_categories (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "name TEXT NOT NULL, type INTEGER NOT NULL, parent INTEGER NOT NULL, "
                   "order_no INTEGER NOT NULL, carted INTEGER NOT NULL, locked INTEGER NOT NULL)")
        db.execute("CREATE TABLE IF NOT EXISTS consult_contents (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "category INTEGER NOT NULL, name TEXT NOT NULL, file_path TEXT NOT NULL, "
                   "type INTEGER NOT NULL, favorite INTEGER NOT NULL, registered TEXT NOT NULL, "
                   "last_access TEXT NOT NULL)")


def _category_json(row):
    return {"bIsCarted": bool(row["carted"]), "bIsLocked": bool(row["locked"]), "nCategoryId": row["id"],
            "nCategoryOrderNumber": row["order_no"], "nCategoryType": row["type"],
            "nParentsId": row["parent"], "strCategoryName": row["name"]}


def _content_json(row):
    return {"bFavorite": bool(row["favorite"]), "dtLastAccessTime": row["last_access"],
            "dtRegisteredTime": row["registered"], "nCategoryId": row["category"],
            "nCategoryType": row["ctype"], "nContentId": row["id"], "nContentType": row["type"],
            "strContentFilePath": row["file_path"], "strContentName": row["name"]}


CONTENT_SELECT = ("SELECT c.*, k.type AS ctype FROM consult_contents c "
                  "JOIN consult_categories k ON k.id = c.category ")


def _id(text, what):
    if not re.fullmatch(r"\d{1,9}", text):
        raise StoreError(400, what + " must be a positive integer")
    return int(text)


def _flag(text, what):
    if text not in ("true", "false"):
        raise StoreError(400, what + " must be true or false")
    return text == "true"


def _name(value, key):
    if not value.strip():
        raise StoreError(400, "The name must not be empty: " + key)
    if len(value) > 200 or "\0" in value:
        raise StoreError(400, "Invalid name: " + key)
    return value


def _category(store, category_id):
    tables(store)
    row = store.one("SELECT * FROM consult_categories WHERE id=?", (category_id,))
    if row is None:
        raise StoreError(404, "No such category")
    return row


def _content(store, content_id):
    tables(store)
    row = store.one(CONTENT_SELECT + "WHERE c.id=?", (content_id,))
    if row is None:
        raise StoreError(404, "No such content")
    return row


def _write(req):
    # Shared contents change only for an account with that right.
    check_setting_write(req, "SET")
    tables(req.api.store)
    return req.api.store


# --- categories -------------------------------------------------------------------
@route("GET", "/api/v1/consultds/categories")
def get_categories(req):
    tables(req.api.store)
    rows = req.api.store.query("SELECT * FROM consult_categories ORDER BY id")
    return ok(vecCategoryList=[_category_json(r) for r in rows])


@route("GET", "/api/v1/consultds/cartedcategories")
def get_carted_categories(req):
    tables(req.api.store)
    rows = req.api.store.query("SELECT * FROM consult_categories WHERE carted=1 ORDER BY id")
    return ok(vecCategoryList=[_category_json(r) for r in rows])


@route("GET", "/api/v1/consultds/categoriesbyname/name/{name}")
def get_category_by_name(req):
    tables(req.api.store)
    row = req.api.store.one("SELECT * FROM consult_categories WHERE name=? COLLATE NOCASE ORDER BY id",
                            (req.args["name"],))
    return ok(vecCategoryPassInfo=_category_json(row) if row else {})


@route("POST", "/api/v1/consultds/categories")
def post_category(req):
    body = req.json()
    store = _write(req)
    name = _name(field(body, "strCategoryName", str), "strCategoryName")
    parent = field(body, "nParentsId", int)
    ctype = field(body, "nCategoryType", int)
    order_no = field(body, "nCategoryOrderNumber", int, False, 0)
    carted = field(body, "bIsCarted", bool, False, False)
    locked = field(body, "bIsLocked", bool, False, False)
    field(body, "nCategoryId", int, False, 0)  # the server assigns the id
    if parent:
        _category(store, parent)
    with store.tx() as db:
        db.execute("INSERT INTO consult_categories(name, type, parent, order_no, carted, locked) "
                   "VALUES (?, ?, ?, ?, ?, ?)", (name, ctype, parent, order_no, int(carted), int(locked)))
    return ok()


@route("PATCH", "/api/v1/consultds/categoriesbyidandnewname/id/{id}/name/{name}")
def patch_category(req):
    body = req.json()
    store = _write(req)
    category_id = _id(req.args["id"], "id")
    name = _name(req.args["name"], "name")
    if field(body, "nCategoryId", int) != category_id or field(body, "strNewCategoryName", str) != name:
        raise StoreError(400, "The path and the body name different categories")
    _category(store, category_id)
    with store.tx() as db:
        db.execute("UPDATE consult_categories SET name=? WHERE id=?", (name, category_id))
    return ok()


@route("DELETE", "/api/v1/consultds/categoriesbyid/id/{id}")
def delete_category(req):
    store = _write(req)
    category_id = _id(req.args["id"], "id")
    row = _category(store, category_id)
    if row["locked"]:
        raise StoreError(409, "The category is locked")
    if store.one("SELECT 1 FROM consult_categories WHERE parent=?", (category_id,)) \
            or store.one("SELECT 1 FROM consult_contents WHERE category=?", (category_id,)):
        raise StoreError(409, "The category still holds categories or contents")
    with store.tx() as db:
        db.execute("DELETE FROM consult_categories WHERE id=?", (category_id,))
    return ok()


@route("PUT", "/api/v1/consultds/cartedcategoriesbyidandiscarted")
def put_carted(req):
    body = req.json()
    store = _write(req)
    category_id = field(body, "nCategoryId", int)
    carted = field(body, "bIsCarted", bool)
    _category(store, category_id)
    with store.tx() as db:
        db.execute("UPDATE consult_categories SET carted=? WHERE id=?", (int(carted), category_id))
    return ok()


# --- contents ---------------------------------------------------------------------
@route("POST", "/api/v1/consultds/contentsbycategoryid")
def post_contents_by_category(req):
    body = req.json()
    store = req.api.store
    category_id = field(body, "nCategoryId", int)
    page = field(body, "pageNum", int)
    count = field(body, "numItems", int)
    if page < 0 or not 0 < count <= PAGE_LIMIT:
        raise StoreError(400, "pageNum must be 0 or more and numItems 1 to %d" % PAGE_LIMIT)
    _category(store, category_id)
    rows = store.query(CONTENT_SELECT + "WHERE c.category=? ORDER BY c.id LIMIT ? OFFSET ?",
                       (category_id, count, page * count))
    return ok(contentList=[_content_json(r) for r in rows])


@route("GET", "/api/v1/consultds/contentsbyrecentlyaccessedandispremium/bIsPremium/{flag}")
def get_recent_contents(req):
    premium = _flag(req.args["flag"], "bIsPremium")
    tables(req.api.store)
    rows = req.api.store.query(CONTENT_SELECT + "WHERE c.last_access != '' ORDER BY c.last_access DESC, "
                               "c.id DESC LIMIT ?", (RECENT_LIMIT,))
    return ok(vecRecentContents=[_content_json(r) for r in rows], bIsPremium=premium)


@route("GET", "/api/v1/consultds/favoritedcontentsbyispremium/ispremium/{flag}")
def get_favorite_contents(req):
    premium = _flag(req.args["flag"], "ispremium")
    tables(req.api.store)
    rows = req.api.store.query(CONTENT_SELECT + "WHERE c.favorite=1 ORDER BY c.id")
    return ok(vecFavoritedContents=[_content_json(r) for r in rows], bIsPremium=premium)


@route("PATCH", "/api/v1/consultds/contentsbyidandnewname")
def patch_content(req):
    body = req.json()
    store = _write(req)
    content_id = field(body, "nContentId", int)
    name = _name(field(body, "strNewContentName", str), "strNewContentName")
    _content(store, content_id)
    with store.tx() as db:
        db.execute("UPDATE consult_contents SET name=? WHERE id=?", (name, content_id))
    return ok()


@route("PUT", "/api/v1/consultds/contentsbyidforlastaccess")
def put_last_access(req):
    body = req.json()
    store = req.api.store
    content_id = field(body, "nContentId", int)
    _content(store, content_id)
    with store.tx() as db:
        db.execute("UPDATE consult_contents SET last_access=? WHERE id=?", (now_iso(), content_id))
    return ok()


@route("PUT", "/api/v1/consultds/favoritedcategoriesbycontentidandisfavorite")
def put_favorite(req):
    body = req.json()
    store = req.api.store
    content_id = field(body, "nContentId", int)
    favorite = field(body, "bIsFavorite", bool)
    _content(store, content_id)
    with store.tx() as db:
        db.execute("UPDATE consult_contents SET favorite=? WHERE id=?", (int(favorite), content_id))
    return ok()


@route("DELETE", "/api/v1/consultds/contentsbyid/id/{id}")
def delete_content(req):
    store = _write(req)
    content_id = _id(req.args["id"], "id")
    _content(store, content_id)
    with store.tx() as db:
        db.execute("DELETE FROM consult_contents WHERE id=?", (content_id,))
    return ok()


# --- uploads ----------------------------------------------------------------------
def stored_content_name(store, attached, ext):
    """The file name a new user content is stored under: the attached name with its
    suffix, made unique with "_<n>" before the suffix."""
    base = attached
    if ext and not base.lower().endswith("." + ext.lower()):
        base = base + "." + ext
    stem, dot, suffix = base.rpartition(".")
    if not dot:
        stem, suffix = base, ""
    candidate, n = base, 1
    while store.has_file("SCU", candidate):
        candidate = "%s_%d%s" % (stem, n, "." + suffix if suffix else "")
        n += 1
    return candidate


def register_content(store, category_id, name, file_path, content_type, favorite):
    tables(store)
    _category(store, category_id)
    with store.tx() as db:
        db.execute("INSERT INTO consult_contents(category, name, file_path, type, favorite, registered, "
                   "last_access) VALUES (?, ?, ?, ?, ?, ?, '')",
                   (category_id, name, file_path, content_type, int(favorite), now_iso()))


# --- demo catalogue ---------------------------------------------------------------
# (name, type, parent index or None, carted, locked); ids follow the order.
CATEGORIES = [
    ("Consult Category", USER_TYPE, None, False, False),   # 1: the users' root
    ("My Cases", USER_TYPE, 0, True, False),               # 2
    ("Before and After", USER_TYPE, 1, False, False),      # 3
    ("basic", 1, None, False, False),                      # 4
    ("favorites", 1, None, False, True),                   # 5
    ("Orthodontics", 2, 3, True, False),                   # 6
    ("Orthodontic Tx", 2, 5, False, False),                # 7
    ("Orthodontic Removable Appliance", 2, 5, False, False),  # 8
]

# (category index, name, file name, content type, favourite, source kind); a
# category holds either contents or sub-categories, never both.
CONTENTS = [
    (6, "Metal bracket", "Metal_bracket.jpg", 3, True, "photo"),
    (6, "Class II div 1-1", "Class2_div1.dcm", 3, False, "dicom"),
    (7, "Retainer1", "Retainer1.mp4", 1, False, "video"),
    (2, "Treatment plan", "Treatment_plan.pdf", 4, False, "pdf"),
]


def seed(store, sources, thumbnail):
    """`sources` maps a source kind to file bytes; `thumbnail(kind)` gives JPEG bytes."""
    tables(store)
    if store.one("SELECT 1 FROM consult_categories"):
        return
    ids = []
    with store.tx() as db:
        for name, ctype, parent, carted, locked in CATEGORIES:
            cur = db.execute("INSERT INTO consult_categories(name, type, parent, order_no, carted, locked) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             (name, ctype, ids[parent] if parent is not None else 0, len(ids) + 1,
                              int(carted), int(locked)))
            ids.append(cur.lastrowid)
    for index, name, file_name, ctype, favorite, kind in CONTENTS:
        if kind not in sources:
            continue
        user = CATEGORIES[index][1] == USER_TYPE
        store.put_file("SCU" if user else "SCP", file_name, sources[kind])
        store.put_file("UTH" if user else "STH", file_name.split(".")[0] + "_t.jpg", thumbnail(kind))
        register_content(store, ids[index], name, file_name, ctype, favorite)
