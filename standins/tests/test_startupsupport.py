import base64
import json
import os
import tempfile

from .support import ServerTestCase, quote


class StartupSupport(ServerTestCase):
    log_file = os.path.join(tempfile.mkdtemp(prefix="kalvora-reqlog-"), "requests.jsonl")
    server_args = ("--server-version", "5.3.9", "--setting", "Updater/isEnabled=TRUE",
                   "--setting", "FeatureSecurity/askOnDeletingData=true",
                   "--release-version", "2.0.1", "--request-log", log_file)

    def test_version_and_settings_from_the_command_line(self):
        versions = self.call("GET", "/api/v1/info/versions", token=None).json()
        self.assertEqual(versions["currentVersionName"], "5.3.9")
        rows = self.ok("GET", "/api/v1/settings/settingvalues/section/Updater")["data"]
        self.assertEqual([(r["key"], r["value"]) for r in rows], [("isEnabled", "TRUE")])
        rows = self.ok("GET", "/api/v1/settings/settingvalues/section/FeatureSecurity")["data"]
        self.assertEqual([(r["key"], r["value"]) for r in rows], [("askOnDeletingData", "true")])

    def test_appcast(self):
        app = base64.b64encode(b"Kalvora").decode()
        reply = self.call("GET", "/updaterapi/release-appcast/xml/%s/de_DE" % app, token=None)
        self.assertTrue(reply.header("Content-Type").startswith("application/rss+xml"))
        body = reply.body.decode()
        self.assertIn('sparkle:version="2.0.1"', body)
        self.assertIn("<title>Kalvora 2.0.1</title>", body)
        self.assertIn("<language>de_DE</language>", body)
        for bad in ("%25%25", quote(base64.b64encode(b"\xff\xfe").decode())):
            self.call("GET", "/updaterapi/release-appcast/xml/%s/de_DE" % bad, expect=400, token=None)
        self.call("GET", "/updaterapi/release-appcast/xml/%s/de;DE" % app, expect=400, token=None)

    def test_request_log(self):
        self.call("GET", "/api/v1/auth/ping?x=%2F", token=None)
        self.ok("GET", "/api/v1/zezedor/classifications")
        with open(self.log_file, encoding="utf-8") as f:
            # What was asked and whether with a bearer; how many requests ran
            # at the time, and when, is the request log test's.
            lines = [{k: v for k, v in json.loads(line).items() if k in ("method", "path", "bearer")} for line in f]
        self.assertIn({"method": "GET", "path": "/api/v1/auth/ping?x=%2F", "bearer": False}, lines)
        self.assertIn({"method": "GET", "path": "/api/v1/zezedor/classifications", "bearer": True},
                      lines)
        self.assertIn({"method": "POST", "path": "/oauth/token", "bearer": False}, lines)
