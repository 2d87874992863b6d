"""Stand-in for the local web agent that performs the browser part of a log-in.

Listens on a loopback TCP port for the workstation's messages: JSON objects
written compactly, each followed by one form feed (0x0C):

  to the agent    {"type": "authorize" | "logout" | "user_action_detected",
                   "data": {"client": ID, "message": URL}}
  from the agent  {"type": "authorize" | "logout", "data": {"code", "state",
                   "error", "error_description"}}, {"type": "timeout"},
                  {"type": "session_changed", "data": {"client": ID}}

On "authorize" it opens the authorisation URL at the imaging server, signs in
with its configured account (the server's log-in form, posted without a
browser) and answers with the code and state of the redirect; on "logout" it
opens the session-end URL and answers with the redirect's state; on
"user_action_detected" it checks the session silently and answers "timeout"
when the session has ended. After --idle-timeout seconds without user
activity it ends the session and sends "timeout".

Usage:
  python3 -m webagent [--auth] [--config FILE] [--port N] [--user U]
                      [--password-file F] [--ca-file F] [--control-port N]
                      [--idle-timeout S]

  --config F        ini file with a [tandrel] section holding any of the
                    options below (default: tandrel.ini in the working folder)
  --port N          TCP port (default: "tcp_port_number" of the [tandrel]
                    section of --server-config, else 44110)
  --server-config F the workstation's KpServerConfig.ini
  --user / --password-file   the account it signs in with
  --ca-file F       CA certificate to verify an HTTPS server with
  --control-port N  loopback port taking lines "timeout" or
                    "session_changed CLIENT" (for tests), 0 picks one
  --port-file F     JSON with the chosen ports, written once listening

Only loopback addresses are used. A second start while one agent listens on
the port exits at once with status 0.
"""

import argparse
import configparser
import http.client
import json
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse

FORM_FEED = b"\x0c"


def log(*args):
    print("tandrel:", *args, file=sys.stderr, flush=True)


class Browser:
    """The agent's side of the server's log-in pages: cookies, no redirects followed."""

    def __init__(self, user, password, ca_file):
        self.user = user
        self.password = password
        self.ca_file = ca_file
        self.cookies = {}

    def _connection(self, parts):
        host = parts.hostname
        port = parts.port
        if parts.scheme == "https":
            context = ssl.create_default_context(cafile=self.ca_file) if self.ca_file \
                else ssl.create_default_context()
            return http.client.HTTPSConnection(host, port or 443, timeout=30, context=context)
        return http.client.HTTPConnection(host, port or 80, timeout=30)

    def request(self, method, url, form=None):
        parts = urllib.parse.urlsplit(url)
        conn = self._connection(parts)
        target = parts.path + ("?" + parts.query if parts.query else "")
        headers = {}
        if self.cookies:
            headers["Cookie"] = "; ".join("%s=%s" % kv for kv in self.cookies.items())
        body = None
        if form is not None:
            body = urllib.parse.urlencode(form).encode("ascii")
            headers["Content-Type"] = "application/x-www-form-urlencoded"
        try:
            conn.request(method, target, body=body, headers=headers)
            reply = conn.getresponse()
            data = reply.read()
            for name, value in reply.getheaders():
                if name.lower() == "set-cookie":
                    pair = value.split(";", 1)[0]
                    if "=" in pair:
                        k, v = pair.split("=", 1)
                        if v:
                            self.cookies[k.strip()] = v.strip()
                        else:
                            self.cookies.pop(k.strip(), None)
            return reply.status, reply.getheader("Location"), data
        finally:
            conn.close()

    @staticmethod
    def redirect_params(location):
        if not location:
            return {}
        query = urllib.parse.urlsplit(location).query
        return {k: v[0] for k, v in urllib.parse.parse_qs(query, keep_blank_values=True).items()}

    def authorize(self, url):
        status, location, _ = self.request("GET", url)
        if status == 200:
            # The log-in page: post the request's parameters with the account.
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(url).query, keep_blank_values=True)
            form = {k: v[0] for k, v in query.items()}
            form["username"] = self.user
            form["password"] = self.password
            base = url.split("?", 1)[0]
            status, location, _ = self.request("POST", base, form)
        if status in (301, 302, 303, 307):
            return self.redirect_params(location)
        return {"error": "access_denied", "error_description": "sign-in failed (HTTP %d)" % status}

    def logout(self, url):
        status, location, _ = self.request("GET", url)
        self.cookies.clear()
        if status in (301, 302, 303, 307):
            return self.redirect_params(location)
        return {}


class Agent:
    def __init__(self, args):
        self.args = args
        self.browser = Browser(args.user, args.password, args.ca_file)
        self.clients = []
        self.lock = threading.Lock()
        self.last_activity = time.monotonic()
        self.session_open = False

    def send(self, conn, message):
        data = json.dumps(message, separators=(",", ":")).encode("utf-8") + FORM_FEED
        try:
            conn.sendall(data)
        except OSError:
            pass

    def broadcast(self, message):
        with self.lock:
            targets = list(self.clients)
        for conn in targets:
            self.send(conn, message)

    def handle(self, conn, message):
        kind = message.get("type")
        data = message.get("data") if isinstance(message.get("data"), dict) else {}
        url = data.get("message", "")
        if kind in ("authorize", "user_action_detected", "logout") and not is_loopback_or_configured(url):
            log("refused a URL outside the configured server:", url)
            return
        try:
            if kind == "authorize":
                result = self.browser.authorize(url)
                self.session_open = "code" in result or ("error" not in result)
                self.last_activity = time.monotonic()
                self.send(conn, {"type": "authorize", "data": result})
            elif kind == "logout":
                result = self.browser.logout(url)
                self.session_open = False
                self.send(conn, {"type": "logout", "data": result})
            elif kind == "user_action_detected":
                self.last_activity = time.monotonic()
                result = self.browser.authorize(url) if self.session_open else {"error": "login_required"}
                if result.get("error") == "login_required":
                    self.session_open = False
                    self.send(conn, {"type": "timeout"})
        except (OSError, http.client.HTTPException, ssl.SSLError) as exc:
            log("request failed:", exc)
            if kind in ("authorize", "logout"):
                self.send(conn, {"type": kind, "data": {"error": "server_error",
                                                        "error_description": str(exc)}})

    def add_client(self, conn):
        with self.lock:
            self.clients.append(conn)

    def serve_client(self, conn):
        buffer = b""
        try:
            while True:
                chunk = conn.recv(65536)
                if not chunk:
                    break
                buffer += chunk
                while FORM_FEED in buffer:
                    piece, buffer = buffer.split(FORM_FEED, 1)
                    if not piece.strip():
                        continue
                    try:
                        message = json.loads(piece.decode("utf-8"))
                    except (ValueError, UnicodeDecodeError):
                        continue
                    if isinstance(message, dict):
                        self.handle(conn, message)
        except OSError:
            pass
        finally:
            with self.lock:
                if conn in self.clients:
                    self.clients.remove(conn)
            conn.close()

    def wait_for_client(self, seconds):
        # A client whose connection the kernel took may not be accepted yet.
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            with self.lock:
                if self.clients:
                    return
            time.sleep(0.02)

    def control(self, server):
        while True:
            conn, _ = server.accept()
            with conn:
                line = conn.makefile("r").readline().strip()
                self.wait_for_client(5.0)
                if line == "timeout":
                    self.broadcast({"type": "timeout"})
                elif line.startswith("session_changed"):
                    client = line.split(" ", 1)[1] if " " in line else ""
                    self.broadcast({"type": "session_changed", "data": {"client": client}})
                conn.sendall(b"ok\n")

    def idle_watch(self):
        while True:
            time.sleep(0.2)
            if self.args.idle_timeout > 0 and self.session_open \
                    and time.monotonic() - self.last_activity > self.args.idle_timeout:
                self.session_open = False
                self.browser.cookies.clear()
                self.broadcast({"type": "timeout"})


ALLOWED_SERVERS = []


def is_loopback_or_configured(url):
    try:
        host = urllib.parse.urlsplit(url).hostname or ""
    except ValueError:
        return False
    return host in ("127.0.0.1", "localhost", "::1") or host in ALLOWED_SERVERS


def read_port(server_config):
    if not server_config or not os.path.exists(server_config):
        return 44110
    parser = configparser.ConfigParser(interpolation=None)
    try:
        parser.read(server_config)
        for section in parser.sections():
            if section.lower() == "tandrel":
                return int(parser[section].get("tcp_port_number", "44110"))
    except (configparser.Error, ValueError):
        pass
    return 44110


def parse_args(argv):
    p = argparse.ArgumentParser(prog="webagent", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--auth", action="store_true", help="started for a log-in (accepted, no effect)")
    p.add_argument("--config", default="tandrel.ini")
    p.add_argument("--port", type=int)
    p.add_argument("--server-config")
    p.add_argument("--user")
    p.add_argument("--password-file")
    p.add_argument("--ca-file")
    p.add_argument("--control-port", type=int, default=-1)
    p.add_argument("--port-file")
    p.add_argument("--idle-timeout", type=float, default=0.0)
    p.add_argument("--allow-server", action="append", default=[],
                   help="a server host name besides loopback that URLs may name")
    args = p.parse_args(argv)
    if os.path.exists(args.config):
        parser = configparser.ConfigParser(interpolation=None)
        parser.read(args.config)
        if parser.has_section("tandrel"):
            section = parser["tandrel"]
            for key in ("server_config", "user", "password_file", "ca_file", "port_file"):
                if getattr(args, key) is None and section.get(key):
                    setattr(args, key, section.get(key))
            for key, kind in (("port", int), ("control_port", int), ("idle_timeout", float)):
                if section.get(key) and (getattr(args, key) in (None, -1, 0.0)):
                    setattr(args, key, kind(section.get(key)))
            if section.get("allow_server"):
                args.allow_server.extend(section.get("allow_server").split(","))
    if args.port is None:
        args.port = read_port(args.server_config)
    args.user = args.user or "admin"
    args.password = ""
    if args.password_file:
        with open(args.password_file, encoding="utf-8") as f:
            args.password = f.read().strip()
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    ALLOWED_SERVERS.extend(h.strip() for h in args.allow_server if h.strip())
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        server.bind(("127.0.0.1", args.port))
    except OSError:
        # Another agent already serves this port.
        log("port %d is taken; an agent is already running" % args.port)
        return 0
    server.listen(8)
    agent = Agent(args)
    ports = {"port": server.getsockname()[1], "pid": os.getpid()}
    if args.control_port >= 0:
        control = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        control.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        control.bind(("127.0.0.1", args.control_port))
        control.listen(4)
        ports["controlPort"] = control.getsockname()[1]
        threading.Thread(target=agent.control, args=(control,), daemon=True).start()
    threading.Thread(target=agent.idle_watch, daemon=True).start()
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(ports, f)
        os.replace(tmp, args.port_file)
    log("listening on 127.0.0.1:%d" % ports["port"])
    try:
        while True:
            conn, _ = server.accept()
            agent.add_client(conn)
            threading.Thread(target=agent.serve_client, args=(conn,), daemon=True).start()
    except KeyboardInterrupt:
        return 0


if __name__ == "__main__":
    if __package__ in (None, ""):
        sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    sys.exit(main())
