"""Writes of the practice's shared setting file need the right to modify shared data."""

import secrets
import unittest

from imagingserver.store import Store

from .support import (CLIENT_ID, CLIENT_SECRET, REDIRECT, ServerTestCase, multipart_body,
                      query_of)

NAME = "KalvoraSharingSetting.xml"


class SettingRightsTest(ServerTestCase):
    def login_as(self, user, password):
        verifier = secrets.token_urlsafe(64)[:100]
        reply = self.server.authorize(verifier, user=user, password=password)
        code = query_of(reply.header("Location"))["code"]
        return self.server.token_request({"grant_type": "authorization_code", "redirect_uri": REDIRECT,
                                          "code_verifier": verifier, "code": code},
                                         basic=(CLIENT_ID, CLIENT_SECRET)).json()["access_token"]

    def write(self, path, token, content, ftype="SET", name=NAME):
        body, headers = multipart_body([("type", ftype), ("attachedFileName", name),
                                        ("attachedFile", content)])
        return self.server.request("POST", path, body, headers, token)

    def stored(self):
        return self.call("GET", "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/SET/path/%s"
                                "/conversion/false" % NAME).body

    def test_rights(self):
        store = Store(self.data_dir)
        store.set_user("assistant", "assistant-pw", {"bSharedContentsEdit": False, "bDataAddModify": True})
        assistant = self.login_as("assistant", "assistant-pw")
        machine = self.server.token_request({"client_id": CLIENT_ID, "client_secret": CLIENT_SECRET,
                                             "grant_type": "client_credentials"}).json()["access_token"]

        # The administrator has the right: new file, then overwrite.
        self.assertEqual(self.write("/api/v1/fs/sysfiles", self.token(), b"<v1/>").status, 200)
        self.assertEqual(self.write("/api/v1/fs/sysfilesforupdate", self.token(), b"<v2/>").status, 200)
        self.assertEqual(self.stored(), b"<v2/>")

        cases = [("account without the right", assistant), ("no account", machine)]
        for label, token in cases:
            for path in ("/api/v1/fs/sysfiles", "/api/v1/fs/sysfilesforupdate"):
                with self.subTest(label, path=path):
                    reply = self.write(path, token, b"<evil/>")
                    self.assertEqual(reply.status, 403, reply.body)
                    self.assertEqual(reply.json()["errorCode"], 403)
        self.assertEqual(self.stored(), b"<v2/>")

        # Other system files and reading the settings stay open to them.
        self.assertEqual(self.write("/api/v1/fs/sysfiles", assistant, b"x", "LCT", "chart.xml").status, 200)
        self.assertEqual(self.server.request(
            "GET", "/api/v1/fs/sysfilesbytype/type/SET", token=assistant).json()["fileList"],
            [NAME, "KalvoraVisibleLayoutList.xml"])


if __name__ == "__main__":
    unittest.main()
