"""The web agent stand-in against the imaging server stand-in, over real sockets."""

import base64
import hashlib
import json
import os
import secrets
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from tests import support

FF = b"\x0c"


def challenge(verifier):
    return base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()


class Agent:
    def __init__(self, folder, extra=()):
        self.port_file = os.path.join(folder, "agent.port")
        password_file = os.path.join(folder, "password")
        with open(password_file, "w") as f:
            f.write(support.PASSWORD)
        self.proc = subprocess.Popen(
            [sys.executable, "-m", "webagent", "--auth", "--port", "0", "--control-port", "0",
             "--user", support.USER, "--password-file", password_file, "--port-file", self.port_file,
             "--config", os.path.join(folder, "none.ini")] + list(extra),
            cwd=support.STANDINS, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.time() + 60
        while not os.path.exists(self.port_file):
            if self.proc.poll() is not None or time.time() > deadline:
                raise RuntimeError(self.proc.stderr.read().decode())
            time.sleep(0.05)
        with open(self.port_file) as f:
            self.ports = json.load(f)
        self.sock = socket.create_connection(("127.0.0.1", self.ports["port"]), timeout=60)
        self.buffer = b""

    def send_raw(self, data):
        self.sock.sendall(data)

    def send(self, kind, url, client="kalvora"):
        self.send_raw(json.dumps({"type": kind, "data": {"client": client, "message": url}}).encode() + FF)

    def receive(self):
        while FF not in self.buffer:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError
            self.buffer += chunk
        piece, self.buffer = self.buffer.split(FF, 1)
        return json.loads(piece.decode())

    def control(self, line):
        with socket.create_connection(("127.0.0.1", self.ports["controlPort"]), timeout=10) as c:
            c.sendall(line.encode() + b"\n")
            c.recv(16)

    def stop(self):
        self.sock.close()
        self.proc.terminate()
        self.proc.wait(10)
        self.proc.stderr.close()


class WebAgentTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.server = support.Server(os.path.join(self.tmp.name, "server"))
        self.agent = Agent(self.tmp.name)

    def tearDown(self):
        self.agent.stop()
        self.server.stop()
        self.tmp.cleanup()

    def auth_url(self, verifier, state="st-1", extra=""):
        base = "http://127.0.0.1:%d/oauth" % self.server.port
        q = urllib.parse.urlencode({
            "client_id": support.CLIENT_ID, "response_type": "code", "scope": "openid",
            "redirect_uri": support.REDIRECT, "code_challenge_method": "S256",
            "code_challenge": challenge(verifier), "state": state, "nonce": "n-1"})
        return base + "/auth?" + q + extra

    def test_login_user_action_and_logout(self):
        verifier = secrets.token_urlsafe(96)[:128]
        # Split across two writes, as a socket may deliver it.
        message = json.dumps({"type": "authorize",
                              "data": {"client": "kalvora", "message": self.auth_url(verifier)}}).encode() + FF
        self.agent.send_raw(message[:20])
        time.sleep(0.05)
        self.agent.send_raw(message[20:])
        answer = self.agent.receive()
        self.assertEqual(answer["type"], "authorize")
        self.assertEqual(answer["data"]["state"], "st-1")
        code = answer["data"]["code"]
        tokens = self.server.token_request(
            {"grant_type": "authorization_code", "redirect_uri": support.REDIRECT,
             "code_verifier": verifier, "code": code},
            basic=(support.CLIENT_ID, support.CLIENT_SECRET)).json()
        self.assertIn("access_token", tokens)

        # A silent check while the session lives sends nothing back.
        silent = self.auth_url(verifier, extra="&prompt=none").replace("&response_type=code", "&response_type=none")
        self.agent.send("user_action_detected", silent)

        end = "http://127.0.0.1:%d/oauth/session/end?%s" % (self.server.port, urllib.parse.urlencode({
            "client_id": support.CLIENT_ID, "post_logout_redirect_uri": "http://127.0.0.1:44201/callback/logout",
            "state": "st-2", "id_token_hint": tokens.get("id_token", "")}))
        self.agent.send("logout", end)
        answer = self.agent.receive()
        self.assertEqual(answer, {"type": "logout", "data": {"state": "st-2"}})

        # After the session ended, user activity is answered with a time-out.
        self.agent.send("user_action_detected", silent)
        self.assertEqual(self.agent.receive(), {"type": "timeout"})

    def test_wrong_verifier_and_foreign_urls(self):
        self.agent.send("authorize", self.auth_url("a" * 64))
        code = self.agent.receive()["data"]["code"]
        reply = self.server.token_request(
            {"grant_type": "authorization_code", "redirect_uri": support.REDIRECT,
             "code_verifier": "b" * 64, "code": code}, basic=(support.CLIENT_ID, support.CLIENT_SECRET))
        self.assertEqual(reply.status, 400)
        # A URL naming another host is not opened (the account is never sent there).
        self.agent.send("authorize", "http://192.0.2.1/oauth/auth?client_id=x")
        self.agent.control("timeout")
        self.assertEqual(self.agent.receive(), {"type": "timeout"})

    def test_events_from_control(self):
        self.agent.control("session_changed formulary")
        self.assertEqual(self.agent.receive(), {"type": "session_changed", "data": {"client": "formulary"}})
        # Two messages in one write are both handled.
        self.agent.send_raw(b"\x0c\x0cnot json\x0c")
        self.agent.control("timeout")
        self.assertEqual(self.agent.receive(), {"type": "timeout"})

    def test_second_start_exits(self):
        folder = os.path.join(self.tmp.name, "second")
        os.makedirs(folder)
        proc = subprocess.run([sys.executable, "-m", "webagent", "--port", str(self.agent.ports["port"]),
                               "--config", os.path.join(folder, "none.ini")],
                              cwd=support.STANDINS, capture_output=True, timeout=60)
        self.assertEqual(proc.returncode, 0)


if __name__ == "__main__":
    unittest.main()
