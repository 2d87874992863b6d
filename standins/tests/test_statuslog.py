"""The status log tells each answer's status by the request log's number, and
the request log each body's size and digest."""

import hashlib
import json
import os
import shutil
import tempfile
import unittest

from .support import ServerTestCase


class StatusLogTest(ServerTestCase):
    @classmethod
    def setUpClass(cls):
        cls.log_dir = tempfile.mkdtemp(prefix="kalvora-standin-status-")
        cls.requests = os.path.join(cls.log_dir, "requests.log")
        cls.statuses = os.path.join(cls.log_dir, "statuses.log")
        cls.server_args = ("--request-log", cls.requests, "--status-log", cls.statuses)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.log_dir, ignore_errors=True)

    def lines(self, path):
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def answer_of(self, path):
        requests = [e for e in self.lines(self.requests) if e["path"] == path]
        self.assertTrue(requests, path)
        by_seq = {e["seq"]: e for e in self.lines(self.statuses)}
        return requests[-1], by_seq.get(requests[-1]["seq"])

    def test_answer_with_and_without_a_bearer(self):
        path = "/api/v1/zezedor/recordsets/chartno/K0002"
        self.call("GET", path)
        request, answer = self.answer_of(path)
        self.assertTrue(request["bearer"])
        self.assertEqual((answer["status"], answer["errorCode"]), (200, None), answer)
        # The same request bare: the log tells its own answer, whatever a client prints.
        reply = self.server.request("GET", path)
        request, answer = self.answer_of(path)
        self.assertFalse(request["bearer"])
        self.assertEqual(answer["status"], reply.status)
        self.assertNotEqual((answer["status"], answer["errorCode"]), (200, None), answer)

    def test_body_size_and_digest(self):
        body = json.dumps({"chartNo": "K0002"}).encode("utf-8")
        path = "/api/v1/zezedor/unknown-resource-for-the-log"
        self.server.request("POST", path, body, {"Content-Type": "application/json"}, self.token())
        request, answer = self.answer_of(path)
        self.assertEqual(request["bodyBytes"], len(body))
        self.assertEqual(request["bodySha1"], hashlib.sha1(body).hexdigest())
        self.assertEqual(answer["status"], 404)
        self.server.request("POST", path, None, None, self.token())
        request, _ = self.answer_of(path)
        self.assertEqual((request["bodyBytes"], request["bodySha1"]), (0, hashlib.sha1(b"").hexdigest()))


if __name__ == "__main__":
    unittest.main()
