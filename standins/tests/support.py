"""Starts the imaging server stand-in on an ephemeral loopback port for a test."""

import base64
import hashlib
import http.client
import json
import os
import secrets
import shutil
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import uuid

STANDINS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
USER, PASSWORD = "admin", "demo-password"
CLIENT_ID, CLIENT_SECRET = "kalvora", "demo-client-secret"
REDIRECT = "http://127.0.0.1:44201/callback/login"


class Reply:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body

    def json(self):
        return json.loads(self.body.decode("utf-8"))

    def header(self, name):
        return self.headers.get(name.lower())


class Server:
    def __init__(self, data_dir, extra_args=(), tls=False):
        self.data_dir = data_dir
        self.port_file = os.path.join(data_dir + ".port")
        if os.path.exists(self.port_file):
            os.unlink(self.port_file)
        args = [sys.executable, "-m", "imagingserver", "--data", data_dir, "--port", "0",
                "--port-file", self.port_file, "--user", USER, "--password", PASSWORD,
                "--client-id", CLIENT_ID, "--client-secret", CLIENT_SECRET]
        if tls:
            args += ["--tls-port", "0"]
        self.proc = subprocess.Popen(args + list(extra_args), cwd=STANDINS,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.time() + 30
        while not os.path.exists(self.port_file):
            if self.proc.poll() is not None or time.time() > deadline:
                raise RuntimeError("server did not start: %s" % self.proc.stderr.read().decode())
            time.sleep(0.05)
        with open(self.port_file) as f:
            self.info = json.load(f)
        self.port = self.info["port"]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stderr.close()

    def request(self, method, path, body=None, headers=None, token=None, port=None, context=None):
        headers = dict(headers or {})
        if token:
            headers["Authorization"] = "Bearer " + token
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode("utf-8")
            headers.setdefault("Content-Type", "application/json")
        if context is not None:
            conn = http.client.HTTPSConnection("127.0.0.1", port, timeout=20, context=context)
        else:
            conn = http.client.HTTPConnection("127.0.0.1", port or self.port, timeout=20)
        try:
            conn.request(method, path, body=body, headers=headers)
            r = conn.getresponse()
            return Reply(r.status, {k.lower(): v for k, v in r.getheaders()}, r.read())
        finally:
            conn.close()

    # --- OAuth helpers ----------------------------------------------------------
    def authorize(self, verifier, state="st", nonce="nc", user=USER, password=PASSWORD,
                  redirect=REDIRECT, extra=None):
        challenge = base64.urlsafe_b64encode(
            hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()
        params = {"client_id": CLIENT_ID, "response_type": "code", "scope": "openid",
                  "redirect_uri": redirect, "code_challenge_method": "S256",
                  "code_challenge": challenge, "state": state, "nonce": nonce,
                  "username": user, "password": password}
        params.update(extra or {})
        return self.request("POST", "/oauth/auth", urllib.parse.urlencode(params).encode(),
                            {"Content-Type": "application/x-www-form-urlencoded"})

    def token_request(self, form, basic=None):
        headers = {"Content-Type": "application/x-www-form-urlencoded"}
        if basic:
            headers["Authorization"] = "Basic " + base64.b64encode(
                ("%s:%s" % basic).encode()).decode()
        return self.request("POST", "/oauth/token", urllib.parse.urlencode(form).encode(), headers)

    def login(self):
        """Authorisation code with PKCE; returns the token reply."""
        verifier = secrets.token_urlsafe(64)[:100]
        reply = self.authorize(verifier)
        code = query_of(reply.header("Location"))["code"]
        tok = self.token_request({"grant_type": "authorization_code", "redirect_uri": REDIRECT,
                                  "code_verifier": verifier, "code": code},
                                 basic=(CLIENT_ID, CLIENT_SECRET))
        return tok.json()


def query_of(location):
    return dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(location).query))


def multipart_body(fields):
    """fields: list of (name, value); bytes values become file parts."""
    boundary = "boundary_.oOo._" + uuid.uuid4().hex
    out = bytearray()
    for name, value in fields:
        out += b"--" + boundary.encode() + b"\r\n"
        if isinstance(value, bytes):
            out += ('Content-Type: application/octet-stream\r\nContent-Disposition: form-data; '
                    'name="%s"; filename="uploadfile"\r\n\r\n' % name).encode()
            out += value
        else:
            out += ('Content-Disposition: form-data; name="%s"\r\n\r\n' % name).encode()
            out += value.encode("utf-8")
        out += b"\r\n"
    out += b"--" + boundary.encode() + b"--\r\n"
    return bytes(out), {"Content-Type": 'multipart/form-data; boundary="%s"' % boundary}


class ServerTestCase(unittest.TestCase):
    """One server (and data folder) per test class."""

    server_args = ()
    tls = False

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="kalvora-standin-")
        cls.data_dir = os.path.join(cls.tmp, "data")
        cls.server = Server(cls.data_dir, cls.server_args, cls.tls)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def token(self):
        if not getattr(type(self), "_token", None):
            type(self)._token = self.server.login()["access_token"]
        return type(self)._token

    def call(self, method, path, body=None, expect=200, headers=None, token=True):
        reply = self.server.request(method, path, body, headers,
                                    self.token() if token is True else token)
        self.assertEqual(reply.status, expect, reply.body[:300])
        return reply

    def ok(self, method, path, body=None, headers=None):
        data = self.call(method, path, body, 200, headers).json()
        self.assertEqual(data["errorCode"], 0, data)
        return data

    def fails(self, method, path, body=None, expect=400, headers=None):
        reply = self.call(method, path, body, expect, headers)
        data = reply.json()
        self.assertEqual(data["errorCode"], expect, data)
        self.assertTrue(data["errorMessage"])
        return data


def quote(text):
    return urllib.parse.quote(text, safe="")


def ssl_context(ca_file=None):
    ctx = ssl.create_default_context(cafile=ca_file) if ca_file else ssl.create_default_context()
    return ctx
