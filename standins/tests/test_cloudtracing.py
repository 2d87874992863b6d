"""The cloud tracing stand-in's answers: account, sessions, objects of the store."""

import argparse
import json
import os
import shutil
import tempfile
import unittest

from cloudtracing.__main__ import Service
from imagingserver import seed


class ServiceTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        account = os.path.join(self.dir, "account.json")
        with open(account, "w", encoding="utf-8") as f:
            json.dump({"email": "demo@cloud.test", "password": "pw"}, f)
        self.store = os.path.join(self.dir, "store")
        os.makedirs(os.path.join(self.store, "scans", "ceph"))
        with open(os.path.join(self.store, "scans", "ceph", "s_c.bmp"), "wb") as f:
            f.write(seed._bmp(*seed.CEPH_SIZE, [bytes(seed.CEPH_SIZE[0])] * seed.CEPH_SIZE[1]))
        with open(os.path.join(self.dir, "outside.bmp"), "wb") as f:
            f.write(b"BM")
        self.log = os.path.join(self.dir, "requests.log")
        args = argparse.Namespace(account_file=account, store=self.store, login_error=None, login_status=None,
                                  stall=[], refuse_tracing=False, request_log=self.log)
        self.service = Service(args)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def login(self):
        status, reply = self.service.answer("/v1/auth/login", {"email": "demo@cloud.test", "password": "pw"})
        self.assertEqual((status, reply["errorCode"]), (200, 0))
        return reply["session"]

    def test_account_and_sessions(self):
        self.assertEqual(self.service.answer("/v1/auth/login", {"email": "demo@cloud.test", "password": "no"})[1],
                         {"errorCode": 10})
        self.assertEqual(self.service.answer("/v1/auth/verify", {"email": "demo@cloud.test", "password": "pw"})[1]
                         ["errorCode"], 0)
        session = self.login()
        self.assertEqual(self.service.answer("/v1/auth/logout", {"session": session})[1]["errorCode"], 0)
        # A session ends with its log-out.
        request = {"bucket": "scans", "keyname": "ceph/s_c.bmp", "planUsgId": 0, "session": session}
        self.assertEqual(self.service.answer("/v1/lumitrace/request", request)[1], {"errorCode": 20})

    def test_tracing_only_of_stored_objects(self):
        session = self.login()
        cases = {"ceph/s_c.bmp": 0, "ceph/missing.bmp": 30, "../outside.bmp": 30, "ceph/../../outside.bmp": 30}
        for key, code in cases.items():
            with self.subTest(key=key):
                reply = self.service.answer("/v1/lumitrace/request", {"bucket": "scans", "keyname": key,
                                                                       "planUsgId": 0, "session": session})[1]
                self.assertEqual(reply["errorCode"], code)
        reply = self.service.answer("/v1/lumitrace/request", {"bucket": "scans", "keyname": "ceph/s_c.bmp",
                                                               "session": session})[1]
        points = reply["result"]["hardTissueLandmarks"]
        self.assertEqual(points[0], {"x": float(seed.SELLA_AT[0]), "y": float(seed.SELLA_AT[1]), "bitmask": 1001})

    def test_secrets_stay_out_of_the_log(self):
        session = self.login()
        self.service.record("/v1/auth/login", {"email": "demo@cloud.test", "password": "pw"})
        self.service.record("/v1/auth/logout", {"session": session})
        with open(self.log, encoding="utf-8") as f:
            text = f.read()
        self.assertNotIn('"pw"', text)
        self.assertNotIn(session, text)


if __name__ == "__main__":
    unittest.main()
