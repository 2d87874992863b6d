"""Embedded store of the stand-in: one SQLite database and a files folder."""

import hashlib
import hmac
import json
import os
import secrets
import sqlite3
import tempfile
import threading
import time

SCHEMA = """
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users (
  name TEXT PRIMARY KEY, salt TEXT NOT NULL, pw_hash TEXT NOT NULL, info TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS clients (
  client_id TEXT PRIMARY KEY, salt TEXT NOT NULL, secret_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS auth_codes (
  code_hash TEXT PRIMARY KEY, client_id TEXT NOT NULL, redirect_uri TEXT NOT NULL,
  challenge TEXT NOT NULL, scope TEXT NOT NULL, nonce TEXT NOT NULL, subject TEXT NOT NULL,
  session TEXT NOT NULL, expires REAL NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens (
  token_hash TEXT PRIMARY KEY, kind TEXT NOT NULL, client_id TEXT NOT NULL,
  subject TEXT NOT NULL, session TEXT NOT NULL, scope TEXT NOT NULL, nonce TEXT NOT NULL,
  expires REAL NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS sessions (
  session_hash TEXT PRIMARY KEY, subject TEXT NOT NULL, expires REAL NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS patients (
  chart_no TEXT PRIMARY KEY, info TEXT NOT NULL, updated TEXT NOT NULL,
  viewed REAL NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS images (
  file_name TEXT PRIMARY KEY, chart_no TEXT NOT NULL, id INTEGER NOT NULL, info TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS files (
  type TEXT NOT NULL, name TEXT NOT NULL, chart_no TEXT NOT NULL, size INTEGER NOT NULL,
  updated TEXT NOT NULL, PRIMARY KEY (type, name));
CREATE TABLE IF NOT EXISTS recordsets (
  chart_no TEXT NOT NULL, created_date TEXT NOT NULL, seq_no INTEGER NOT NULL,
  stage TEXT NOT NULL, classification TEXT NOT NULL, dental_age INTEGER NOT NULL,
  description TEXT NOT NULL, PRIMARY KEY (chart_no, created_date, seq_no));
CREATE TABLE IF NOT EXISTS recordset_images (
  chart_no TEXT NOT NULL, created_date TEXT NOT NULL, seq_no INTEGER NOT NULL,
  file_name TEXT NOT NULL, modality TEXT NOT NULL, imported TEXT NOT NULL,
  traced INTEGER NOT NULL, traced_time TEXT NOT NULL, registered TEXT NOT NULL,
  PRIMARY KEY (chart_no, created_date, seq_no, file_name));
CREATE TABLE IF NOT EXISTS vtosto (
  chart_no TEXT NOT NULL, created_date TEXT NOT NULL, seq_no INTEGER NOT NULL,
  name TEXT NOT NULL, created TEXT NOT NULL, updated TEXT NOT NULL,
  PRIMARY KEY (chart_no, created_date, seq_no, name));
CREATE TABLE IF NOT EXISTS settings (
  section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, created TEXT NOT NULL,
  updated TEXT NOT NULL, comment TEXT NOT NULL, PRIMARY KEY (section, key));
CREATE TABLE IF NOT EXISTS security_codes (code_hash TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, event_type TEXT NOT NULL,
  app_name TEXT NOT NULL, user_name TEXT NOT NULL, message TEXT NOT NULL);
"""


def now_iso():
    return time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime())


def digest(text):
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def hash_secret(secret, salt=None):
    salt = salt or secrets.token_hex(16)
    value = hashlib.pbkdf2_hmac("sha256", secret.encode("utf-8"), bytes.fromhex(salt), 50000)
    return salt, value.hex()


def check_secret(secret, salt, expected):
    return hmac.compare_digest(hash_secret(secret, salt)[1], expected)


class StoreError(Exception):
    """A request the store refuses; carries the HTTP status and the message."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


class Store:
    def __init__(self, data_dir):
        self.data_dir = os.path.realpath(data_dir)
        self.files_dir = os.path.join(self.data_dir, "files")
        self.tmp_dir = os.path.join(self.data_dir, "tmp")
        for d in (self.data_dir, self.files_dir, self.tmp_dir):
            os.makedirs(d, exist_ok=True)
        self.lock = threading.RLock()
        self.db = sqlite3.connect(os.path.join(self.data_dir, "store.sqlite3"),
                                  check_same_thread=False, isolation_level=None)
        self.db.row_factory = sqlite3.Row
        self.db.execute("PRAGMA journal_mode=WAL")
        self.db.execute("PRAGMA synchronous=FULL")
        self.db.executescript(SCHEMA)

    # --- plumbing -------------------------------------------------------------
    def tx(self):
        return _Transaction(self)

    def query(self, sql, args=()):
        with self.lock:
            return self.db.execute(sql, args).fetchall()

    def one(self, sql, args=()):
        rows = self.query(sql, args)
        return rows[0] if rows else None

    def meta(self, key, default=None):
        row = self.one("SELECT value FROM meta WHERE key=?", (key,))
        return row["value"] if row else default

    def set_meta(self, key, value):
        with self.tx() as db:
            db.execute("INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)", (key, str(value)))

    def next_counter(self, key):
        with self.tx() as db:
            row = db.execute("SELECT value FROM meta WHERE key=?", (key,)).fetchone()
            value = int(row["value"]) + 1 if row else 1
            db.execute("INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)", (key, str(value)))
            return value

    # --- files ----------------------------------------------------------------
    def file_path(self, ftype, name):
        """Path of a stored file; the name must stay inside its type folder."""
        check_file_name(name)
        folder = os.path.join(self.files_dir, ftype)
        path = os.path.realpath(os.path.join(folder, name))
        if os.path.dirname(path) != os.path.realpath(folder):
            raise StoreError(400, "Invalid file name")
        return path

    def put_file(self, ftype, name, data, chart_no=""):
        """Writes the file through a temporary name, so a reader never sees half a file."""
        self.put_files([(ftype, name, data, chart_no)])

    def put_files(self, files, then=None):
        """Stores (type, name, data, chart number) files and runs then(db) in one
        transaction: all of them and then's rows, or (on any failure) none."""
        staged = []
        try:
            for ftype, name, data, chart_no in files:
                path = self.file_path(ftype, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                fd, tmp = tempfile.mkstemp(dir=self.tmp_dir)
                staged.append(tmp)
                with os.fdopen(fd, "wb") as f:
                    f.write(data)
                    f.flush()
                    os.fsync(f.fileno())
            with self.tx() as db:
                for (ftype, name, data, chart_no), tmp in zip(files, staged):
                    db.execute("INSERT OR REPLACE INTO files(type, name, chart_no, size, updated) "
                               "VALUES (?, ?, ?, ?, ?)", (ftype, name, chart_no, len(data), now_iso()))
                if then is not None:
                    then(db)
                # Renamed last: a failure before leaves the stored files as they were.
                for (ftype, name, _, _), tmp in zip(files, staged):
                    os.replace(tmp, self.file_path(ftype, name))
        finally:
            for tmp in staged:
                if os.path.exists(tmp):
                    os.unlink(tmp)

    def get_file(self, ftype, name):
        path = self.file_path(ftype, name)
        with self.lock:
            row = self.db.execute("SELECT 1 FROM files WHERE type=? AND name=?",
                                  (ftype, name)).fetchone()
            if not row or not os.path.isfile(path):
                raise StoreError(404, "File not found")
            with open(path, "rb") as f:
                return f.read()

    def has_file(self, ftype, name):
        return self.one("SELECT 1 FROM files WHERE type=? AND name=?", (ftype, name)) is not None

    def delete_file(self, ftype, name):
        path = self.file_path(ftype, name)
        with self.tx() as db:
            cur = db.execute("DELETE FROM files WHERE type=? AND name=?", (ftype, name))
            if cur.rowcount == 0:
                raise StoreError(404, "File not found")
            if os.path.exists(path):
                os.unlink(path)

    def list_files(self, ftype):
        return [r["name"] for r in self.query("SELECT name FROM files WHERE type=? ORDER BY name",
                                              (ftype,))]

    # --- settings -------------------------------------------------------------
    def setting_rows(self, section, key=None):
        if key is None:
            rows = self.query("SELECT * FROM settings WHERE section=? ORDER BY key", (section,))
        else:
            rows = self.query("SELECT * FROM settings WHERE section=? AND key=?", (section, key))
        return [{k: r[k] for k in ("section", "key", "value", "created", "updated", "comment")}
                for r in rows]

    def put_setting(self, db, section, key, value, comment=""):
        stamp = now_iso()
        db.execute("INSERT INTO settings(section, key, value, created, updated, comment) "
                   "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(section, key) DO UPDATE SET "
                   "value=excluded.value, updated=excluded.updated, comment=excluded.comment",
                   (section, key, value, stamp, stamp, comment))

    # --- accounts -------------------------------------------------------------
    def set_user(self, name, password, info):
        salt, pw_hash = hash_secret(password)
        with self.tx() as db:
            db.execute("INSERT OR REPLACE INTO users(name, salt, pw_hash, info) VALUES (?, ?, ?, ?)",
                       (name, salt, pw_hash, json.dumps(info)))

    def check_user(self, name, password):
        row = self.one("SELECT * FROM users WHERE name=?", (name,))
        return bool(row) and check_secret(password, row["salt"], row["pw_hash"])

    def user_info(self, name):
        row = self.one("SELECT info FROM users WHERE name=?", (name,))
        return json.loads(row["info"]) if row else None

    def set_client(self, client_id, secret):
        salt, secret_hash = hash_secret(secret)
        with self.tx() as db:
            db.execute("INSERT OR REPLACE INTO clients(client_id, salt, secret_hash) "
                       "VALUES (?, ?, ?)", (client_id, salt, secret_hash))

    def check_client(self, client_id, secret):
        row = self.one("SELECT * FROM clients WHERE client_id=?", (client_id,))
        return bool(row) and check_secret(secret, row["salt"], row["secret_hash"])

    def client_exists(self, client_id):
        return self.one("SELECT 1 FROM clients WHERE client_id=?", (client_id,)) is not None


class _Transaction:
    """Holds the store lock for one immediate transaction; rolls back on error."""

    def __init__(self, store):
        self.store = store

    def __enter__(self):
        self.store.lock.acquire()
        try:
            self.store.db.execute("BEGIN IMMEDIATE")
        except Exception:
            self.store.lock.release()
            raise
        return self.store.db

    def __exit__(self, exc_type, exc, tb):
        try:
            self.store.db.execute("COMMIT" if exc_type is None else "ROLLBACK")
        finally:
            self.store.lock.release()
        return False


def check_file_name(name):
    """A stored file's name is one plain path component."""
    if not isinstance(name, str) or not name or len(name.encode("utf-8")) > 255:
        raise StoreError(400, "Invalid file name")
    if name in (".", "..") or ".." in name.replace("\\", "/").split("/") or \
            any(c in name for c in "/\\\0") or name.startswith("~") or ":" in name:
        raise StoreError(400, "Invalid file name")
