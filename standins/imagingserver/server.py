"""HTTP(S) front of the stand-in: request parsing, routing, OAuth pages, errors."""

import base64
import hashlib
import html
import http.cookies
import http.server
import json
import os
import re
import ssl
import sys
import threading
import time
import traceback
import urllib.parse

from tlshttpserver import LowLatencyHandler, TlsHttpServer

from . import endpoints, multipart, routing  # noqa: F401 (endpoints registers every route)
from . import hostile
from .oauth import OAuthError, is_loopback_redirect, with_query
from .store import StoreError

SESSION_COOKIE = "kv_session"

LOGIN_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Sign in</title></head>
<body><h1>Sign in</h1>{message}
<form method="post" action="/oauth/auth">{hidden}
<label>User <input name="username" autocomplete="username"></label>
<label>Password <input name="password" type="password" autocomplete="current-password"></label>
<button type="submit">Sign in</button></form></body></html>
"""

# The longest a --hold-request switch holds a request.
HOLD_LIMIT = 300

# The errorCode of a request the --refuse-request switch refuses.
REFUSED = 9001

AUTH_PARAMS = ("client_id", "response_type", "scope", "redirect_uri", "code_challenge_method",
               "code_challenge", "state", "nonce", "prompt")


class Config:
    def __init__(self, **kw):
        self.server_version = "5.6.0"
        self.release_version = "1.3.9"
        self.request_log = None
        self.request_log_lock = threading.Lock()
        # The number the request log gives the next request ("seq").
        self.request_seq = 0
        # One JSON line per request answered: its "seq", method, path, the
        # HTTP status sent and, of a JSON answer, its errorCode.
        self.status_log = None
        self.status_log_lock = threading.Lock()
        # One JSON line per fault a switch injected, with the request it hit.
        self.fault_log = None
        self.fault_log_lock = threading.Lock()
        # [METHOD, path prefix, nth, seen]: the nth such request is answered
        # with an error code and not carried out.
        self.refusals = []
        self.refusal_lock = threading.Lock()
        # [METHOD, path prefix, nth, seen]: the nth such request is carried
        # out and its connection closed without the answer.
        self.drops = []
        # Seconds every request waits before it is answered (a slow server).
        self.reply_delay = 0.0
        # Requests being handled now, this one included, as the log tells it.
        self.in_flight = 0
        self.in_flight_lock = threading.Lock()
        # One route runs at a time: overlapped requests read and answer side
        # by side, but their threads do not take turns at the interpreter lock
        # in the middle of each other's work.
        self.route_lock = threading.Lock()
        # Seconds the token endpoint waits before it answers (a slow renewal).
        self.token_delay = 0.0
        # [METHOD, path, file, nth, seen]: such a request (on a path
        # beginning with the path; with an nth, the nth on the path itself)
        # waits, before it is carried out, while the file exists (a test
        # releases it).
        self.holds = []
        # The --hostile-reply switches.
        self.hostile = hostile.HostileReplies()
        self.public_sections = ("LogInSettings", "ThirdPartyIntegration")
        self.max_body = 512 * 1024 * 1024
        self.verbose = False
        self.__dict__.update(kw)


class App:
    """Everything a request handler needs, shared by the HTTP and HTTPS listeners."""

    def __init__(self, store, oauth, defs, config):
        self.store = store
        self.oauth = oauth
        self.defs = defs
        self.config = config


class Handler(LowLatencyHandler):
    protocol_version = "HTTP/1.1"
    server_version = "Quellar-standin/1.0"
    timeout = 120
    # The --drop-reply switch whose request this is: its answer is not sent.
    dropping = None
    # The request's log entry, and the errorCode of its JSON answer.
    entry = None
    sent_error_code = None

    # --- plumbing -------------------------------------------------------------
    def log_message(self, fmt, *args):
        if self.server.app.config.verbose:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def _send(self, status, body, content_type, headers=()):
        if self.dropping:
            # Carried out; the answer is lost on the way.
            self.record_fault("dropped", ["--drop-reply"] + self.dropping[:3], status=status)
            self.dropping = None
            self.close_connection = True
            return
        self.send_response(status)
        if content_type is not None:
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def send_response(self, code, message=None):
        # Logged before the answer goes out, so whoever has the answer finds the line.
        self.log_status_line(code)
        super().send_response(code, message)

    def log_status_line(self, status):
        """The answer as the status log tells it (none for an answer dropped
        on purpose, which is never sent), with when it was ready ("at", on
        the request log's clock)."""
        config = self.server.app.config
        if not config.status_log:
            return
        line = json.dumps({"seq": (self.entry or {}).get("seq"), "method": self.command, "path": self.path,
                           "status": status, "errorCode": self.sent_error_code,
                           "at": round(time.monotonic(), 4)})
        with config.status_log_lock:
            with open(config.status_log, "a", encoding="utf-8") as f:
                f.write(line + "\n")

    def send_json(self, status, obj, headers=()):
        if isinstance(obj, dict) and obj.get("errorCode"):
            self.sent_error_code = obj.get("errorCode")
        self._send(status, json.dumps(obj, ensure_ascii=False).encode("utf-8"),
                   "application/json; charset=utf-8", headers)

    def send_error_json(self, status, message):
        self.send_json(status, {"errorCode": status, "errorMessage": message})

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            return self._read_chunked()
        length = self.headers.get("Content-Length")
        if length is None:
            return b""
        try:
            n = int(length)
        except ValueError:
            raise StoreError(400, "Invalid Content-Length")
        if n < 0 or n > self.server.app.config.max_body:
            raise StoreError(413, "Request body too large")
        data = self.read_acked(n)
        if len(data) != n:
            raise StoreError(400, "Request body ended early")
        return data

    def _read_chunked(self):
        out = bytearray()
        while True:
            line = self.rfile.readline(1024).split(b";")[0].strip()
            try:
                size = int(line, 16)
            except ValueError:
                raise StoreError(400, "Invalid chunked body")
            if size == 0:
                while self.rfile.readline(1024).strip():
                    pass
                return bytes(out)
            if len(out) + size > self.server.app.config.max_body:
                raise StoreError(413, "Request body too large")
            out += self.read_acked(size)
            self.rfile.readline(1024)

    # --- dispatch -------------------------------------------------------------
    def do_GET(self):
        self.dispatch("GET")

    def do_POST(self):
        self.dispatch("POST")

    def do_PUT(self):
        self.dispatch("PUT")

    def do_PATCH(self):
        self.dispatch("PATCH")

    def do_DELETE(self):
        self.dispatch("DELETE")

    def request_entry(self, method, body=None):
        """The request as the logs tell it: method, path as sent, whether it
        carried a bearer token, the requests in flight and when its body had
        arrived; a JSON body as sent, of a multipart body the file names, the
        short text fields and each file part's name, file name and size."""
        config = self.server.app.config
        with config.request_log_lock:
            config.request_seq += 1
            seq = config.request_seq
        body_bytes = body or b""
        entry = {"seq": seq, "method": method, "path": self.path,
                 "bearer": self.headers.get("Authorization", "").startswith("Bearer "),
                 "inFlight": config.in_flight, "at": round(time.monotonic(), 4),
                 "bodyBytes": len(body_bytes), "bodySha1": hashlib.sha1(body_bytes).hexdigest()}
        content_type = self.headers.get("Content-Type", "")
        if body and content_type.startswith("application/json"):
            try:
                entry["body"] = json.loads(body)
            except ValueError:
                pass
        elif body and content_type.startswith("multipart/"):
            entry["files"] = [n.decode("utf-8", "replace") for n in re.findall(rb'filename="([^"]*)"', body)]
            try:
                parts = multipart.parse(content_type, body)
            except StoreError:
                parts = {}
            entry["fields"] = {name: value.decode("utf-8", "replace") for name, (value, file_name) in parts.items()
                               if file_name is None and len(value) <= 256}
            entry["fileParts"] = {name: {"file": file_name, "bytes": len(value),
                                         "sha1": hashlib.sha1(value).hexdigest()}
                                  for name, (value, file_name) in parts.items() if file_name is not None}
        return entry

    def log_request_line(self, method, body=None):
        config = self.server.app.config
        self.entry = None
        if not config.request_log and not config.fault_log and not config.status_log:
            return
        self.entry = self.request_entry(method, body)
        if not config.request_log:
            return
        line = json.dumps(self.entry)
        with config.request_log_lock:
            with open(config.request_log, "a", encoding="utf-8") as f:
                f.write(line + "\n")

    def record_fault(self, fault, switch, **effect):
        """Appends the fault a switch injected to the fault log: its kind, the
        switch with its values, what it did and the request it hit. Written
        before the answer goes out, so whoever has the answer finds the line."""
        config = self.server.app.config
        if not config.fault_log:
            return
        entry = dict(self.entry or {}, fault=fault, switch=[str(v) for v in switch], **effect)
        line = json.dumps(entry)
        with config.fault_log_lock:
            with open(config.fault_log, "a", encoding="utf-8") as f:
                f.write(line + "\n")

    def refused(self, method, raw_path, switches=None):
        """The --refuse-request switch that refuses this request, if any (or
        of `switches`, the --drop-reply ones)."""
        config = self.server.app.config
        # Every switch counts its own matches, also when another one refuses the request.
        refusing = None
        with config.refusal_lock:
            for refusal in config.refusals if switches is None else switches:
                if refusal[0] == method and raw_path.startswith(refusal[1]):
                    refusal[3] += 1
                    if refusal[3] == refusal[2] and refusing is None:
                        refusing = refusal
        return refusing

    def wait_while_held(self, method, raw_path):
        """Waits while the file of a --hold-request switch matching this
        request exists (or of a --hold-nth switch whose NTH request on its
        path this is), at most HOLD_LIMIT seconds."""
        config = self.server.app.config
        for hold in config.holds:
            held_method, path, file, nth = hold[:4]
            if held_method != method:
                continue
            if nth:
                if raw_path != path:
                    continue
                with config.refusal_lock:
                    hold[4] += 1
                    if hold[4] != nth:
                        continue
                switch = ["--hold-nth", held_method, path, str(nth), file]
            elif raw_path.startswith(path):
                switch = ["--hold-request", held_method, path, file]
            else:
                continue
            if not os.path.exists(file):
                continue
            self.record_fault("held", switch)
            until = time.monotonic() + HOLD_LIMIT
            while os.path.exists(file) and time.monotonic() < until:
                time.sleep(0.02)

    def dispatch(self, method):
        config = self.server.app.config
        with config.in_flight_lock:
            config.in_flight += 1
        try:
            self.handle_request(method)
        finally:
            with config.in_flight_lock:
                config.in_flight -= 1

    def handle_request(self, method):
        self.dropping = None
        self.entry = None
        self.sent_error_code = None
        try:
            raw_path, _, raw_query = self.path.partition("?")
            try:
                body = self.read_body()
            except Exception:
                self.log_request_line(method)
                raise
            self.log_request_line(method, body)
            self.wait_while_held(method, raw_path)
            delay = self.server.app.config.reply_delay
            if delay > 0:
                time.sleep(delay)
                self.record_fault("delayed", ["--reply-delay", delay], seconds=delay,
                                  answered=round(time.monotonic(), 4))
            refusal = self.refused(method, raw_path)
            if refusal:
                self.record_fault("refused", ["--refuse-request"] + refusal[:3], errorCode=REFUSED)
                self.send_json(200, {"errorCode": REFUSED, "errorMessage": "Refused by the stand-in's switch"})
                return
            self.dropping = self.refused(method, raw_path, self.server.app.config.drops)
            if raw_path.startswith("/oauth/"):
                self.handle_oauth(method, raw_path, raw_query, body)
            else:
                self.handle_api(method, raw_path, raw_query, body)
        except StoreError as e:
            self.send_error_json(e.status, e.message)
        except OAuthError as e:
            self.send_json(e.status, e.body())
        except (ConnectionError, TimeoutError, ssl.SSLError):
            self.close_connection = True
        except Exception:  # never let one request take the server down
            traceback.print_exc(file=sys.stderr)
            self.close_connection = True
            try:
                self.send_error_json(500, "Internal server error")
            except OSError:
                pass

    def handle_api(self, method, raw_path, raw_query, body):
        try:
            segments = [urllib.parse.unquote(s, errors="strict")
                        for s in raw_path.strip("/").split("/")]
        except UnicodeDecodeError:
            raise StoreError(400, "Path is not UTF-8")
        if any("\0" in s for s in segments):
            raise StoreError(400, "Invalid path")
        found = routing.match(method, segments)
        if isinstance(found, int):
            raise StoreError(found, "Unknown resource" if found == 404 else "Method not allowed")
        func, needs_auth, args = found
        app = self.server.app
        check_fault = getattr(app.defs, "check_fault", None)
        failing = check_fault(method, raw_path) if check_fault else None
        if failing:
            self.record_fault("failed", ["--fail-request"] + failing[:4], status=failing[3])
            raise StoreError(failing[3], "Failed by the stand-in's fault switch")
        subject = app.oauth.check_bearer(self.headers.get("Authorization")) if needs_auth else ""
        req = routing.Request(app, method, args, body, self.headers.get("Content-Type"),
                          urllib.parse.parse_qs(raw_query), subject)
        with app.config.route_lock:
            reply = func(req)
        for fault, switch, effect in req.faults:
            self.record_fault(fault, switch, **effect)
        if self.send_hostile(method, raw_path, reply):
            return
        if isinstance(reply, routing.FileReply):
            self._send(200, reply.data, reply.content_type)
        else:
            self.send_json(200, reply)

    def send_hostile(self, method, raw_path, reply):
        """Sends the reply as the --hostile-reply switch that matches makes it;
        false when none does or it leaves this reply as it is."""
        found = self.server.app.config.hostile.matching(method, raw_path)
        if not found:
            return False
        kind, switch_method, regex = found
        if kind in hostile.NOT_FOUND:
            body, content_type = hostile.NOT_FOUND[kind]
            self.record_fault("hostile", ["--hostile-reply", kind, switch_method, regex], kind=kind,
                              fields=["404 " + (content_type or "without a body")], changed=1, bytes=len(body))
            self._send(404, body, content_type)
            return True
        if kind == "oversized":
            if not isinstance(reply, routing.FileReply):
                return False
            self.record_fault("hostile", ["--hostile-reply", kind, switch_method, regex], kind=kind,
                              fields=["body of %d bytes streamed" % hostile.OVERSIZED], changed=1,
                              bytes=hostile.OVERSIZED)
            self.send_oversized(reply)
            return True
        if kind in ("zip-large", "zip-many"):
            if not isinstance(reply, routing.FileReply) or not hostile.looks_like_zip(reply.data):
                return False
            body, fields = hostile.mutate_zip(kind, reply.data)
            content_type = reply.content_type
        elif isinstance(reply, routing.FileReply):
            if not hostile.looks_like_xml(reply.data):
                return False
            body, fields = hostile.mutate_xml(kind, reply.data)
            content_type = reply.content_type
        else:
            if kind == "entity-expansion":
                return False
            body, fields = hostile.mutate_json(kind, reply)
            content_type = "application/json; charset=utf-8"
        if not fields:
            return False
        self.record_fault("hostile", ["--hostile-reply", kind, switch_method, regex], kind=kind,
                          fields=fields[:50], changed=len(fields), bytes=len(body))
        self._send(200, body, content_type)
        return True

    def send_oversized(self, reply):
        """Streams the oversized body in chunks until it is sent or the client
        stops reading; the connection closes after it."""
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Type", reply.content_type)
        self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Cache-Control", "no-store")
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            for piece in hostile.oversized_pieces(reply.data):
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        except (BrokenPipeError, ConnectionResetError):
            pass

    # --- OAuth ----------------------------------------------------------------
    def _form(self, raw):
        try:
            pairs = urllib.parse.parse_qsl(raw, keep_blank_values=True, strict_parsing=False,
                                           errors="strict")
        except UnicodeDecodeError:
            raise OAuthError(400, "invalid_request", "Parameters are not UTF-8")
        return {k: v for k, v in pairs}

    def _session_cookie(self):
        cookie = http.cookies.SimpleCookie()
        try:
            cookie.load(self.headers.get("Cookie", ""))
        except http.cookies.CookieError:
            return None
        morsel = cookie.get(SESSION_COOKIE)
        return morsel.value if morsel else None

    def _basic(self):
        header = self.headers.get("Authorization", "")
        if not header.startswith("Basic "):
            return None
        try:
            text = base64.b64decode(header[6:].strip(), validate=True).decode("utf-8")
        except (ValueError, UnicodeDecodeError):
            raise OAuthError(401, "invalid_client", "Malformed Basic authorization")
        client_id, sep, secret = text.partition(":")
        if not sep:
            raise OAuthError(401, "invalid_client", "Malformed Basic authorization")
        return urllib.parse.unquote(client_id), urllib.parse.unquote(secret)

    def redirect(self, uri, headers=()):
        self._send(302, b"", "text/plain", [("Location", uri)] + list(headers))

    def handle_oauth(self, method, raw_path, raw_query, body):
        app = self.server.app
        if raw_path == "/oauth/token" and method == "POST":
            ctype = self.headers.get("Content-Type", "").split(";")[0].strip().lower()
            if ctype != "application/x-www-form-urlencoded":
                raise OAuthError(400, "invalid_request", "Form-encoded body expected")
            try:
                reply = app.oauth.token(self._form(body.decode("latin-1")), self._basic())
            finally:
                # Granted (or refused) on arrival, answered late.
                if app.config.token_delay > 0:
                    time.sleep(app.config.token_delay)
                    self.record_fault("delayed", ["--token-delay", app.config.token_delay],
                                      seconds=app.config.token_delay)
            self.send_json(200, reply, [("Pragma", "no-cache")])
        elif raw_path == "/oauth/auth" and method in ("GET", "POST"):
            q = self._form(raw_query)
            if method == "POST":
                q.update(self._form(body.decode("latin-1")))
            self.authorize(method, q)
        elif raw_path == "/oauth/session/end" and method in ("GET", "POST"):
            q = self._form(raw_query)
            if method == "POST":
                q.update(self._form(body.decode("latin-1")))
            app.oauth.end_session(self._session_cookie(), q.get("id_token_hint") or None)
            clear = [("Set-Cookie", "%s=; Path=/oauth; Max-Age=0; HttpOnly; SameSite=Lax"
                      % SESSION_COOKIE)]
            target = q.get("post_logout_redirect_uri", "")
            if target and is_loopback_redirect(target):
                params = {"state": q["state"]} if "state" in q else {}
                self.redirect(with_query(target, params), clear)
            else:
                self.send_json(200, {"errorCode": 0, "errorMessage": ""}, clear)
        else:
            raise StoreError(404, "Unknown OAuth endpoint")

    def authorize(self, method, q):
        app = self.server.app
        app.oauth.check_auth_request(q)
        redirect_uri = q["redirect_uri"]
        state = {"state": q["state"]} if "state" in q else {}
        problem = app.oauth.auth_params_error(q)
        if problem:
            self.redirect(with_query(redirect_uri, dict(error=problem[0],
                                                        error_description=problem[1], **state)))
            return
        headers = []
        subject = None
        session = self._session_cookie()
        if method == "POST" and "username" in q:
            if app.store.check_user(q["username"], q.get("password", "")):
                subject = q["username"]
                session = app.oauth.open_session(subject)
                headers.append(("Set-Cookie", "%s=%s; Path=/oauth; HttpOnly; SameSite=Lax"
                                % (SESSION_COOKIE, session)))
            else:
                self.login_page(q, 401, "<p>The user name or password is not correct.</p>")
                return
        else:
            subject = app.oauth.session_subject(session)
        if subject is None:
            if q.get("prompt") == "none":
                self.redirect(with_query(redirect_uri, dict(error="login_required", **state)))
            else:
                self.login_page(q, 200, "")
            return
        if q["response_type"] == "none":
            self.redirect(with_query(redirect_uri, state), headers)
            return
        from .store import digest
        code = app.oauth.issue_code(q, subject, digest(session))
        self.redirect(with_query(redirect_uri, dict(code=code, **state)), headers)

    def login_page(self, q, status, message):
        hidden = "".join('<input type="hidden" name="%s" value="%s">'
                         % (k, html.escape(q[k], quote=True)) for k in AUTH_PARAMS if k in q)
        page = LOGIN_PAGE.format(message=message, hidden=hidden).encode("utf-8")
        self._send(status, page, "text/html; charset=utf-8")


class Server(TlsHttpServer):
    def __init__(self, address, app, ssl_context=None):
        self.app = app
        super().__init__(address, Handler, ssl_context)


def serve_in_thread(server):
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return thread
