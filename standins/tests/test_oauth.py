import base64
import json
import os
import shutil
import sqlite3
import ssl
import tempfile
import threading
import time
import urllib.parse

from .support import (CLIENT_ID, CLIENT_SECRET, PASSWORD, REDIRECT, USER, ServerTestCase,
                      query_of)

VERIFIER = "v" * 43 + "-._~0123456789abcdefghijklmnopqrstuvwxyz"


def claims(id_token):
    payload = id_token.split(".")[1]
    return json.loads(base64.urlsafe_b64decode(payload + "=" * (-len(payload) % 4)))


class OAuthFlows(ServerTestCase):
    server_args = ("--token-lifetime", "2")
    tls = True

    def code_for(self, verifier=VERIFIER, **kw):
        reply = self.server.authorize(verifier, **kw)
        self.assertEqual(reply.status, 302, reply.body)
        q = query_of(reply.header("Location"))
        self.assertTrue(reply.header("Location").startswith(kw.get("redirect", REDIRECT)))
        return q

    def exchange(self, code, verifier=VERIFIER, redirect=REDIRECT, basic=(CLIENT_ID, CLIENT_SECRET)):
        return self.server.token_request({"grant_type": "authorization_code",
                                          "redirect_uri": redirect, "code_verifier": verifier,
                                          "code": code}, basic=basic)

    def test_authorization_code_with_pkce(self):
        page = self.server.request("GET", "/oauth/auth?" + urllib.parse.urlencode(
            {"client_id": CLIENT_ID, "response_type": "code", "redirect_uri": REDIRECT,
             "code_challenge_method": "S256", "code_challenge": "x" * 43, "state": "a<b"}))
        self.assertEqual(page.status, 200)
        self.assertIn(b'name="password"', page.body)
        self.assertIn(b'value="a&lt;b"', page.body)       # reflected values are escaped

        q = self.code_for(state="s1", nonce="n1")
        self.assertEqual(q["state"], "s1")
        tokens = self.exchange(q["code"]).json()
        self.assertEqual(tokens["token_type"], "Bearer")
        self.assertEqual(tokens["expires_in"], 2)
        c = claims(tokens["id_token"])
        self.assertEqual((c["sub"], c["nonce"], c["aud"]), (USER, "n1", CLIENT_ID))
        account = self.server.request("GET", "/api/v1/x9ds/useraccountsbynamer2/name/" + c["sub"],
                                      token=tokens["access_token"]).json()
        self.assertTrue(account["accountInfo"]["bDataDel"])
        self.assertEqual(account["accountInfo"]["strAccountPasswd"], "")

        # The code is single use; a replay also revokes what it gave.
        replay = self.exchange(q["code"])
        self.assertEqual((replay.status, replay.json()["error"]), (400, "invalid_grant"))
        self.assertEqual(self.server.request("GET", "/api/v1/zezedor/classifications",
                                             token=tokens["access_token"]).status, 401)

    def test_code_exchange_refusals(self):
        cases = [
            ("wrong verifier", {"verifier": "w" * 50}, "invalid_grant", 400),
            ("other redirect", {"redirect": "http://127.0.0.1:44201/other"}, "invalid_grant", 400),
            # Without client authentication the code is not even looked at.
            ("wrong secret", {"basic": (CLIENT_ID, "nope")}, "invalid_client", 200),
            ("no client auth", {"basic": None}, "invalid_client", 200),
        ]
        for name, kw, error, later in cases:
            with self.subTest(name):
                code = self.code_for()["code"]
                reply = self.exchange(code, **kw)
                self.assertIn(reply.status, (400, 401))
                self.assertEqual(reply.json()["error"], error)
                self.assertNotIn("access_token", reply.json())
                # A refused grant burns the code.
                self.assertEqual(self.exchange(code).status, later)

    def test_authorization_request_refusals(self):
        bad_login = self.server.authorize(VERIFIER, password="wrong")
        self.assertEqual(bad_login.status, 401)
        self.assertIsNone(bad_login.header("Location"))
        for redirect in ("http://192.0.2.1/cb", "javascript:alert(1)", ""):
            with self.subTest(redirect=redirect):
                reply = self.server.authorize(VERIFIER, redirect=redirect)
                self.assertEqual((reply.status, reply.json()["error"]), (400, "invalid_request"))
        plain = self.server.authorize(VERIFIER, extra={"code_challenge_method": "plain"})
        self.assertEqual(query_of(plain.header("Location"))["error"], "invalid_request")
        unknown = self.server.authorize(VERIFIER, extra={"client_id": "intruder"})
        self.assertEqual(unknown.status, 400)

    def test_client_credentials_and_refresh(self):
        cc = self.server.token_request({"client_id": CLIENT_ID, "client_secret": CLIENT_SECRET,
                                        "grant_type": "client_credentials"}).json()
        self.assertNotIn("refresh_token", cc)
        self.assertEqual(self.server.request("GET", "/api/v1/zezedor/races",
                                             token=cc["access_token"]).status, 200)
        bad = self.server.token_request({"client_id": CLIENT_ID, "client_secret": "x",
                                         "grant_type": "client_credentials"})
        self.assertEqual((bad.status, bad.json()["error"]), (401, "invalid_client"))

        first = self.exchange(self.code_for()["code"]).json()
        form = {"grant_type": "refresh_token", "refresh_token": first["refresh_token"],
                "client_id": CLIENT_ID, "client_secret": CLIENT_SECRET}
        second = self.server.token_request(form).json()
        self.assertNotEqual(second["access_token"], first["access_token"])
        self.assertEqual(claims(second["id_token"])["sub"], USER)
        again = self.server.token_request(form)            # rotated: the old one is spent
        self.assertEqual(again.json()["error"], "invalid_grant")

    def test_access_token_expires(self):
        token = self.exchange(self.code_for()["code"]).json()["access_token"]
        self.assertEqual(self.server.request("GET", "/api/v1/zezedor/races", token=token).status,
                         200)
        time.sleep(2.3)
        expired = self.server.request("GET", "/api/v1/zezedor/races", token=token)
        self.assertEqual(expired.status, 401)
        self.assertEqual(expired.json()["errorCode"], 401)

    def test_session_silent_check_and_end(self):
        reply = self.server.authorize(VERIFIER)
        cookie = reply.header("Set-Cookie").split(";")[0]
        tokens = self.exchange(query_of(reply.header("Location"))["code"]).json()
        silent = {"client_id": CLIENT_ID, "response_type": "none", "redirect_uri": REDIRECT,
                  "state": "z", "prompt": "none"}
        path = "/oauth/auth?" + urllib.parse.urlencode(silent)
        ok = self.server.request("GET", path, headers={"Cookie": cookie})
        self.assertEqual(query_of(ok.header("Location")), {"state": "z"})
        anonymous = self.server.request("GET", path)
        self.assertEqual(query_of(anonymous.header("Location"))["error"], "login_required")

        end = self.server.request("GET", "/oauth/session/end?" + urllib.parse.urlencode(
            {"client_id": CLIENT_ID, "post_logout_redirect_uri":
             "http://127.0.0.1:44201/callback/logout", "state": "q",
             "id_token_hint": tokens["id_token"]}), headers={"Cookie": cookie})
        self.assertEqual(end.status, 302)
        self.assertEqual(query_of(end.header("Location")), {"state": "q"})
        after = self.server.request("GET", path, headers={"Cookie": cookie})
        self.assertEqual(query_of(after.header("Location"))["error"], "login_required")
        refresh = self.server.token_request({"grant_type": "refresh_token",
                                             "refresh_token": tokens["refresh_token"],
                                             "client_id": CLIENT_ID,
                                             "client_secret": CLIENT_SECRET})
        self.assertEqual(refresh.json()["error"], "invalid_grant")

    def test_https_with_test_ca(self):
        ca = self.server.info["caCert"]
        ctx = ssl.create_default_context(cafile=ca)
        reply = self.server.request("GET", "/api/v1/auth/ping", port=self.server.info["tlsPort"],
                                    context=ctx)
        self.assertEqual(reply.json()["message"], "pong")
        untrusting = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        untrusting.load_default_certs()
        with self.assertRaises(ssl.SSLCertVerificationError):
            self.server.request("GET", "/api/v1/auth/ping", port=self.server.info["tlsPort"],
                                context=untrusting)
        self.assertEqual(self.server.request("GET", "/api/v1/auth/ping").status, 200)


class SlowTokenEndpoint(ServerTestCase):
    """--token-delay holds back only the token endpoint's answers."""

    @classmethod
    def setUpClass(cls):
        cls.log_dir = tempfile.mkdtemp(prefix="kalvora-standin-log-")
        cls.log = os.path.join(cls.log_dir, "requests.log")
        cls.server_args = ("--request-log", cls.log, "--token-delay", "5")
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.log_dir, ignore_errors=True)

    def logged_paths(self):
        with open(self.log, encoding="utf-8") as f:
            return [json.loads(line)["path"] for line in f if line.strip()]

    def test_token_answer_waits_while_others_do_not(self):
        tokens = self.server.login()
        self.assertIn("refresh_token", tokens)
        answers = []
        form = {"grant_type": "refresh_token", "refresh_token": tokens["refresh_token"],
                "client_id": CLIENT_ID, "client_secret": CLIENT_SECRET}
        pending = threading.Thread(target=lambda: answers.append(self.server.token_request(form)))
        pending.start()
        # Logged and granted when it arrives: the refresh token is spent at
        # once, and an API request made meanwhile is answered first.
        while self.logged_paths().count("/oauth/token") < 2:
            pending.join(0.05)
        spent = self.store_row("SELECT revoked FROM tokens WHERE kind='refresh' ORDER BY rowid LIMIT 1")
        while not spent:
            pending.join(0.05)
            spent = self.store_row("SELECT revoked FROM tokens WHERE kind='refresh' ORDER BY rowid LIMIT 1")
        races = self.server.request("GET", "/api/v1/zezedor/races", token=tokens["access_token"])
        self.assertEqual(races.status, 200)
        self.assertEqual(answers, [])
        pending.join()
        self.assertEqual(answers[0].status, 200)
        self.assertIn("access_token", answers[0].json())

    def store_row(self, query):
        db = sqlite3.connect(os.path.join(self.data_dir, "store.sqlite3"), timeout=30)
        try:
            row = db.execute(query).fetchone()
        finally:
            db.close()
        return row[0] if row else None
