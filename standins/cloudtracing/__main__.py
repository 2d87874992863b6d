"""Stand-in for the cloud tracing service, for tests and the run on loopback.

HTTPS JSON service (POST only):
  /v1/auth/login        {"email", "password"}        -> {"session", "errorCode"}
  /v1/auth/logout       {"session"}                  -> {"errorCode", "errorMessage"}
  /v1/auth/verify       {"email", "password"}        -> {"errorCode", "errorMessage"}
  /v1/lumitrace/request {"bucket", "keyname", "planUsgId", "session"}
                        -> {"errorCode", "result": {"outlines", "hardTissueLandmarks",
                                                    "softTissueLandmarks"}}
One account, read from a private file; sessions are checked. A tracing request
is answered only for an object the object storage stand-in holds (read from
its store folder): the demo face model's point landmarks placed on that image,
each with the bitmask of its demo definition. Error code 10: wrong account;
20: unknown session; 30: no such object.

  /usr/bin/python3 -m cloudtracing --account-file F --store DIR [options]

  --account-file F  JSON {"email": ..., "password": ...} (never on the command line)
  --store DIR       the object storage stand-in's root (buckets are its folders)
  --port N          0 picks a free port (default 0)
  --port-file F     written once listening: JSON with host, port, scheme, pid
  --tls-cert PEM --tls-key KEY
                    HTTPS with this certificate (required)
  --login-error N   answer every log-in with errorCode N (10, 11, 12, ...)
  --login-status N  answer every log-in with HTTP status N and no body
  --stall PATH      never answer requests to PATH (until the caller gives up)
  --refuse-tracing  answer tracing requests with errorCode 40
  --request-log F   appends one JSON line per request: path and body, the
                    password and session replaced by "***"; a tracing
                    request's line also has "objectSha256", the SHA-256 of
                    the object it names as the store held it ("" when absent)
"""

import argparse
import hashlib
import json
import os
import secrets
import signal
import sys
import threading
import time
import http.server

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = "cloudtracing"

from tlshttpserver import LowLatencyHandler, TlsHttpServer  # noqa: E402
from imagingserver import analyses, tlsutil  # noqa: E402
from tracingengine import result  # noqa: E402


def hard_tissue_points(image_path):
    """The face model's point landmarks on the image, with their demo bitmasks."""
    definitions = [d for d in analyses.landmark_objects() if d["type"] == "HL"]
    placed = result.tracing(image_path, [d["name"] for d in definitions])
    out = []
    for d in definitions:
        if d["name"] in placed:
            x, y = placed[d["name"]]
            out.append({"x": x, "y": y, "bitmask": d["bitmask"]})
    return out


def file_sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest()


class Service:
    def __init__(self, args):
        self.args = args
        with open(args.account_file, encoding="utf-8") as f:
            account = json.load(f)
        self.email = account["email"]
        self.password = account["password"]
        self.sessions = set()
        self.lock = threading.Lock()

    def record(self, path, body):
        if not self.args.request_log:
            return
        shown = dict(body) if isinstance(body, dict) else {"raw": str(body)}
        for secret in ("password", "session"):
            if secret in shown:
                shown[secret] = "***"
        entry = {"path": path, "body": shown}
        if path == "/v1/lumitrace/request" and isinstance(body, dict):
            image = self.object_file(str(body.get("bucket", "")), str(body.get("keyname", "")))
            entry["objectSha256"] = file_sha256(image) if image else ""
        with self.lock, open(self.args.request_log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def object_file(self, bucket, key):
        store = os.path.realpath(self.args.store)
        folder = os.path.realpath(os.path.join(store, bucket))
        path = os.path.realpath(os.path.join(folder, *key.split("/")))
        if not bucket or os.path.commonpath([store, folder]) != store or \
                os.path.commonpath([folder, path]) != folder or path == folder:
            return None
        return path if os.path.isfile(path) else None

    def answer(self, path, body):
        """(status, reply object or None)."""
        if path == "/v1/auth/login":
            if self.args.login_status:
                return self.args.login_status, None
            if self.args.login_error is not None:
                return 200, {"errorCode": self.args.login_error}
            if body.get("email") != self.email or body.get("password") != self.password:
                return 200, {"errorCode": 10}
            session = secrets.token_hex(16)
            with self.lock:
                self.sessions.add(session)
            return 200, {"session": session, "errorCode": 0}
        if path == "/v1/auth/verify":
            ok = body.get("email") == self.email and body.get("password") == self.password
            return 200, {"errorCode": 0 if ok else 10, "errorMessage": "" if ok else "ID or password does not match."}
        if path == "/v1/auth/logout":
            with self.lock:
                known = body.get("session") in self.sessions
                self.sessions.discard(body.get("session"))
            return 200, {"errorCode": 0 if known else 20, "errorMessage": "" if known else "unknown session"}
        if path == "/v1/lumitrace/request":
            with self.lock:
                known = body.get("session") in self.sessions
            if not known:
                return 200, {"errorCode": 20}
            if self.args.refuse_tracing:
                return 200, {"errorCode": 40}
            image = self.object_file(str(body.get("bucket", "")), str(body.get("keyname", "")))
            if not image:
                return 200, {"errorCode": 30}
            return 200, {"errorCode": 0, "result": {"outlines": [], "hardTissueLandmarks": hard_tissue_points(image),
                                                    "softTissueLandmarks": []}}
        return 404, {"errorCode": 404}


def handler_for(service):
    class Handler(LowLatencyHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, obj):
            data = b"" if obj is None else json.dumps(obj, indent=4).encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            raw = self.read_acked(length) if length else b""
            try:
                body = json.loads(raw.decode("utf-8")) if raw else {}
            except ValueError:
                body = None
            service.record(self.path, body if body is not None else raw[:200])
            if self.path in service.args.stall:
                time.sleep(600)
                return
            if not isinstance(body, dict):
                self.reply(400, {"errorCode": 400})
                return
            status, obj = service.answer(self.path, body)
            self.reply(status, obj)

        def do_GET(self):
            self.reply(405, {"errorCode": 405})

    return Handler


def main(argv=None):
    p = argparse.ArgumentParser(prog="cloudtracing", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--account-file", required=True)
    p.add_argument("--store", required=True)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--port-file")
    p.add_argument("--tls-cert", required=True)
    p.add_argument("--tls-key", required=True)
    p.add_argument("--login-error", type=int)
    p.add_argument("--login-status", type=int)
    p.add_argument("--stall", action="append", default=[])
    p.add_argument("--refuse-tracing", action="store_true")
    p.add_argument("--request-log")
    args = p.parse_args(sys.argv[1:] if argv is None else argv)
    service = Service(args)
    srv = TlsHttpServer(("127.0.0.1", args.port), handler_for(service), tlsutil.server_context(args.tls_cert, args.tls_key))
    port = srv.server_address[1]
    print("cloudtracing listening on https://127.0.0.1:%d" % port, flush=True)
    thread = threading.Thread(target=srv.serve_forever, daemon=True)
    thread.start()
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump({"host": "127.0.0.1", "port": port, "scheme": "https", "pid": os.getpid()}, f)
        os.replace(tmp, args.port_file)
    stop = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stop.set())
    stop.wait()
    srv.shutdown()
    srv.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
