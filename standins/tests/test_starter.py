import configparser
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.request

from .support import STANDINS

STARTER = os.path.join(STANDINS, "start_imagingserver.py")


class Starter(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="kalvora-starter-")
        self.data = os.path.join(self.tmp, "data")
        self.xdg = os.path.join(self.tmp, "xdg")
        self.ini = os.path.join(self.xdg, "velmora", "common", "config", "KpServerConfig.ini")
        os.makedirs(os.path.dirname(self.ini))
        with open(self.ini, "w") as f:
            f.write("[tandrel]\ntcp_port_number=44110\n[Quellar]\nip_address=192.0.2.7\n")

    def tearDown(self):
        subprocess.run([sys.executable, STARTER, "--data", self.data, "--stop"])
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_starts_server_and_writes_server_config(self):
        env = dict(os.environ, XDG_DATA_DIRS=self.xdg + ":/usr/share")
        out = subprocess.run([sys.executable, STARTER, "--data", self.data], env=env,
                             stdout=subprocess.PIPE, check=True, timeout=60).stdout.decode()
        values = dict(line.split("=", 1) for line in out.split())
        values = {k: shlex.split(v)[0] for k, v in values.items()}
        self.assertEqual(values["IMAGINGSERVER_CONFIG"], self.ini)
        ini = configparser.RawConfigParser()
        ini.read(self.ini)
        self.assertEqual(ini.get("tandrel", "tcp_port_number"), "44110")
        self.assertEqual(ini.get("Quellar", "ip_address"), "127.0.0.1")
        self.assertEqual(ini.get("Quellar", "protocol"), "http")
        port = ini.get("Quellar", "server_port_number")
        self.assertEqual(values["IMAGINGSERVER_URL"], "http://127.0.0.1:" + port)
        with urllib.request.urlopen(values["IMAGINGSERVER_URL"] + "/api/v1/auth/ping",
                                    timeout=10) as r:
            self.assertEqual(json.load(r)["errorCode"], 0)
        creds = values["IMAGINGSERVER_CREDENTIALS"]
        self.assertEqual(os.stat(creds).st_mode & 0o077, 0)
        with open(creds) as f:
            self.assertTrue(json.load(f)["password"])


class Stop(unittest.TestCase):
    def test_leaves_a_process_that_is_not_the_server_alone(self):
        # The server of the port file ended and another program has its number.
        with tempfile.TemporaryDirectory() as data:
            other = subprocess.Popen(["sleep", "30"])
            try:
                port_file = os.path.join(data, "imagingserver.json")
                with open(port_file, "w") as f:
                    json.dump({"pid": other.pid, "port": 1}, f)
                subprocess.run([sys.executable, STARTER, "--data", data, "--stop"], check=True, timeout=60)
                self.assertIsNone(other.poll())
                self.assertFalse(os.path.exists(port_file))
            finally:
                other.kill()
                other.wait()


class CommandLine(unittest.TestCase):
    def test_refuses_addresses_other_than_loopback(self):
        with tempfile.TemporaryDirectory() as tmp:
            data = os.path.join(tmp, "data")
            for host in ("0.0.0.0", "192.0.2.10", "example.invalid"):
                with self.subTest(host):
                    done = subprocess.run([sys.executable, "-m", "imagingserver", "--data", data,
                                           "--host", host], cwd=STANDINS,
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                          timeout=30)
                    self.assertEqual(done.returncode, 2)
                    self.assertIn(b"not a loopback address", done.stderr)
                    self.assertFalse(os.path.exists(data))
