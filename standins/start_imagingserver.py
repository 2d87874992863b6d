#!/usr/bin/env python3
"""Starts the imaging web server stand-in in the background and points Kalvora at it.

  start_imagingserver.py --data DIR [--tls] [--xdg-data-dir D | --server-config F]
                         [-- extra imagingserver arguments]
  start_imagingserver.py --data DIR --stop

The server listens on a free loopback port (HTTPS with --tls; its test CA is
DIR/tls/ca.pem). "KpServerConfig.ini" gets its "quellar" section written
(ip_address, search_port_number, server_port_number, search_timeout, protocol);
other sections of the file stay. The file is D/velmora/common/config/KpServerConfig.ini,
D being --xdg-data-dir or else the first entry of $XDG_DATA_DIRS (the folder the
program reads it from), or the file given with --server-config.

Prints shell assignments for eval: IMAGINGSERVER_PID, IMAGINGSERVER_URL,
IMAGINGSERVER_CA, IMAGINGSERVER_CONFIG and IMAGINGSERVER_CREDENTIALS (a JSON file
with the user, password, client id and client secret, readable by the user only).
"""

import argparse
import configparser
import json
import os
import secrets
import shlex
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def config_path(args):
    if args.server_config:
        return os.path.abspath(args.server_config)
    base = args.xdg_data_dir
    if not base:
        dirs = [d for d in os.environ.get("XDG_DATA_DIRS", "").split(":") if d]
        if not dirs:
            sys.exit("start_imagingserver: give --xdg-data-dir or set XDG_DATA_DIRS")
        base = dirs[0]
    return os.path.join(os.path.abspath(base), "velmora", "common", "config", "KpServerConfig.ini")


def write_server_config(path, host, port, https):
    parser = configparser.RawConfigParser()
    parser.optionxform = str
    if os.path.exists(path):
        parser.read(path, encoding="utf-8")
    section = next((s for s in parser.sections() if s.lower() == "quellar"), "quellar")
    if not parser.has_section(section):
        parser.add_section(section)
    for key, value in (("ip_address", host), ("search_port_number", str(port)),
                       ("server_port_number", str(port)), ("search_timeout", "1000"),
                       ("protocol", "https" if https else "http")):
        parser.set(section, key, value)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        parser.write(f, space_around_delimiters=False)
    os.replace(tmp, path)


def credentials(data_dir):
    """The stand-in's test account and client, made once and kept in the data folder."""
    path = os.path.join(data_dir, "standin-credentials.json")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            return path, json.load(f)
    creds = {"user": "admin", "password": secrets.token_urlsafe(12), "clientId": "kalvora",
             "clientSecret": secrets.token_urlsafe(24)}
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(creds, f, indent=2)
    return path, creds


def stop(port_file):
    try:
        with open(port_file, encoding="utf-8") as f:
            pid = int(json.load(f)["pid"])
    except (OSError, ValueError, KeyError):
        return 1
    # Only the server of this data folder: a server that already ended left
    # its number free for any other process.
    data_dir = os.path.dirname(os.path.abspath(port_file))
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            ours = data_dir.encode() in f.read().split(b"\0")
    except OSError:
        ours = False
    if ours:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    os.unlink(port_file)
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--data", required=True)
    p.add_argument("--tls", action="store_true")
    p.add_argument("--xdg-data-dir")
    p.add_argument("--server-config")
    p.add_argument("--stop", action="store_true")
    p.add_argument("--timeout", type=float, default=60.0)
    p.add_argument("extra", nargs="*")
    args = p.parse_args()
    data_dir = os.path.abspath(args.data)
    os.makedirs(data_dir, exist_ok=True)
    port_file = os.path.join(data_dir, "imagingserver.json")
    if args.stop:
        return stop(port_file)
    if os.path.exists(port_file):
        os.unlink(port_file)
    cred_path, creds = credentials(data_dir)
    cmd = [sys.executable, "-m", "imagingserver", "--data", data_dir, "--port-file", port_file,
           "--credentials-file", cred_path]
    cmd += ["--port", "-1", "--tls-port", "0"] if args.tls else ["--port", "0"]
    log = open(os.path.join(data_dir, "imagingserver.log"), "ab")
    proc = subprocess.Popen(cmd + args.extra, cwd=HERE, stdin=subprocess.DEVNULL, stdout=log,
                            stderr=log, start_new_session=True)
    deadline = time.time() + args.timeout
    while not os.path.exists(port_file):
        if proc.poll() is not None or time.time() > deadline:
            if proc.poll() is None:
                proc.terminate()
            sys.exit("start_imagingserver: the server did not start; see %s"
                     % os.path.join(data_dir, "imagingserver.log"))
        time.sleep(0.05)
    with open(port_file, encoding="utf-8") as f:
        info = json.load(f)
    port = info["tlsPort"] if args.tls else info["port"]
    cfg = config_path(args)
    write_server_config(cfg, info["host"], port, args.tls)
    for key, value in (("PID", proc.pid), ("URL", info["baseUrl"]), ("CA", info["caCert"] or ""),
                       ("CONFIG", cfg), ("CREDENTIALS", cred_path)):
        print("IMAGINGSERVER_%s=%s" % (key, shlex.quote(str(value))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
