"""Mail provider stand-in: OAuth 2.0 authorisation and token endpoints, the
user-information endpoint and the message upload, over HTTPS on 127.0.0.1.

  python3 -m mailprovider --data DIR --port-file FILE --cert PEM --key KEY
      --client-id ID --client-secret SECRET [--email ADDR] [--name NAME]

GET  /o/oauth2/v2/auth     checks client, loopback redirect, PKCE S256 and state,
                           then redirects to the listener with a code
POST /token                authorization_code (with code_verifier) and refresh_token
GET  /oauth2/v3/userinfo   the test account's address and name (bearer token)
POST /upload/gmail/v1/users/me/messages/send?uploadType=media
                           bearer token, message/rfc822, gzip; stores the message
POST /_control             switches, as JSON:
                             authorize: grant | deny | silent | bad_state
                             omit_send_scope: true to leave the send scope out
                             upload_status: the upload's answer (200, 401, 403, 500)
                             expires_in: lifetime of new access tokens
                             email, name: the account the user-information names
                             access_token: the access token to issue (else a random one)
GET  /_control/log         every request so far: {"events": [{"endpoint", "fields"}]}
"""

import argparse
import base64
import gzip
import hashlib
import http.server
import json
import os
import secrets
import ssl
import sys
import threading
import urllib.parse

from smtp import record
from tlshttpserver import LowLatencyHandler

SEND_SCOPE_SUFFIX = "/auth/gmail.send"


class State:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.switches = {"authorize": "grant", "omit_send_scope": False, "upload_status": 200,
                         "expires_in": 3600, "email": args.email, "name": args.name, "access_token": ""}
        self.codes = {}           # code -> {challenge, redirect_uri, scope}
        self.refresh_tokens = {}  # refresh token -> scope
        self.access_tokens = set()
        self.events = []

    def log(self, endpoint, fields):
        with self.lock:
            self.events.append({"endpoint": endpoint, "fields": fields})

    def switch(self, name):
        with self.lock:
            return self.switches[name]

    def grant_scope(self, requested):
        scopes = requested.split()
        if self.switch("omit_send_scope"):
            scopes = [s for s in scopes if not s.endswith(SEND_SCOPE_SUFFIX)]
        return " ".join(scopes)

    def new_access_token(self):
        with self.lock:
            token = self.switches["access_token"] or "at-" + secrets.token_urlsafe(16)
            self.access_tokens.add(token)
        return token


def s256(verifier):
    return base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()


class Handler(LowLatencyHandler):
    protocol_version = "HTTP/1.1"
    state = None

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", content_type="application/json", headers=()):
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.read_acked(length) if length > 0 else b""

    def bearer(self):
        value = self.headers.get("Authorization", "")
        token = value[len("Bearer "):] if value.startswith("Bearer ") else ""
        with self.state.lock:
            return token if token in self.state.access_tokens else None

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path == "/o/oauth2/v2/auth":
            self.authorize(query)
        elif url.path == "/oauth2/v3/userinfo":
            self.state.log("userinfo", {})
            if not self.bearer():
                self.reply(401, {"error": "invalid_token"})
                return
            self.reply(200, {"email": self.state.switch("email"), "name": self.state.switch("name"),
                             "email_verified": True})
        elif url.path == "/_control/log":
            with self.state.lock:
                self.reply(200, {"events": list(self.state.events)})
        else:
            self.reply(404, {"error": "not_found"})

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        data = self.body()
        if url.path == "/token":
            self.token(dict(urllib.parse.parse_qsl(data.decode(), keep_blank_values=True)))
        elif url.path == "/upload/gmail/v1/users/me/messages/send":
            self.upload(url.query, data)
        elif url.path == "/_control":
            with self.state.lock:
                self.state.switches.update(json.loads(data or b"{}"))
            self.reply(200, {"ok": True})
        else:
            self.reply(404, {"error": "not_found"})

    def authorize(self, query):
        self.state.log("authorize", query)
        redirect = query.get("redirect_uri", "")
        parts = urllib.parse.urlsplit(redirect)
        problems = []
        if query.get("client_id") != self.state.args.client_id:
            problems.append("unknown client")
        if query.get("response_type") != "code":
            problems.append("response_type must be code")
        if parts.scheme != "http" or parts.hostname != "127.0.0.1":
            problems.append("redirect must go to 127.0.0.1")
        if query.get("code_challenge_method") != "S256" or len(query.get("code_challenge", "")) != 43:
            problems.append("PKCE S256 required")
        if not query.get("state"):
            problems.append("state required")
        if problems:
            self.reply(400, ("<p>%s</p>" % "; ".join(problems)).encode(), "text/html")
            return
        mode = self.state.switch("authorize")
        if mode == "silent":
            self.reply(200, b"<p>Waiting for the user.</p>", "text/html")
            return
        if mode == "deny":
            answer = {"error": "access_denied", "state": query["state"]}
        else:
            code = "code-" + secrets.token_urlsafe(12)
            with self.state.lock:
                self.state.codes[code] = {"challenge": query["code_challenge"], "redirect_uri": redirect,
                                          "scope": query.get("scope", "")}
            answer = {"code": code, "state": "forged-" + query["state"] if mode == "bad_state" else query["state"]}
        location = redirect + ("&" if "?" in redirect else "?") + urllib.parse.urlencode(answer)
        self.reply(302, b"", "text/html", [("Location", location)])

    def token(self, form):
        self.state.log("token", form)
        if form.get("client_id") != self.state.args.client_id or \
                form.get("client_secret") != self.state.args.client_secret:
            self.reply(401, {"error": "invalid_client"})
            return
        answer = {"token_type": "Bearer", "expires_in": self.state.switch("expires_in")}
        grant = form.get("grant_type")
        if grant == "authorization_code":
            with self.state.lock:
                entry = self.state.codes.pop(form.get("code", ""), None)
            if not entry or entry["redirect_uri"] != form.get("redirect_uri") or \
                    s256(form.get("code_verifier", "")) != entry["challenge"]:
                self.reply(400, {"error": "invalid_grant"})
                return
            scope = self.state.grant_scope(entry["scope"])
            refresh = "rt-" + secrets.token_urlsafe(16)
            with self.state.lock:
                self.state.refresh_tokens[refresh] = scope
            answer.update({"access_token": self.state.new_access_token(), "refresh_token": refresh, "scope": scope})
        elif grant == "refresh_token":
            with self.state.lock:
                scope = self.state.refresh_tokens.get(form.get("refresh_token", ""))
            if scope is None:
                self.reply(400, {"error": "invalid_grant"})
                return
            answer.update({"access_token": self.state.new_access_token(), "scope": scope})
        else:
            self.reply(400, {"error": "unsupported_grant_type"})
            return
        self.reply(200, answer)

    def upload(self, query, data):
        fields = {"query": query, "contentType": self.headers.get("Content-Type", ""),
                  "contentEncoding": self.headers.get("Content-Encoding", ""),
                  "authorization": self.headers.get("Authorization", "")}
        self.state.log("upload", fields)
        if not self.bearer():
            self.reply(401, {"error": {"code": 401, "message": "Invalid Credentials"}})
            return
        if dict(urllib.parse.parse_qsl(query)).get("uploadType") != "media" or \
                fields["contentType"] != "message/rfc822":
            self.reply(400, {"error": {"code": 400, "message": "media upload of message/rfc822 expected"}})
            return
        if fields["contentEncoding"] == "gzip":
            try:
                data = gzip.decompress(data)
            except OSError:
                self.reply(400, {"error": {"code": 400, "message": "bad gzip body"}})
                return
        status = int(self.state.switch("upload_status"))
        if status == 200:
            number = record.store(os.path.join(self.state.args.data, "uploads"), data, {"upload": fields})
            self.reply(200, {"id": "msg-%d" % number, "labelIds": ["SENT"]})
        else:
            self.reply(status, {"error": {"code": status, "message": "refused by the stand-in"}})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--client-id", required=True)
    parser.add_argument("--client-secret", required=True)
    parser.add_argument("--email", default="clinic.mail@example.test")
    parser.add_argument("--name", default="Clinic Mail")
    args = parser.parse_args()
    os.makedirs(args.data, exist_ok=True)

    Handler.state = State(args)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.port_file + ".part", "w") as f:
        json.dump({"port": server.server_address[1]}, f)
    os.replace(args.port_file + ".part", args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
