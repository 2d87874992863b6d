"""The request log tells how many requests the server was handling at once, and when each arrived."""

import json
import os
import shutil
import tempfile
import threading
import unittest

from .support import ServerTestCase


class RequestsInFlightTest(ServerTestCase):
    @classmethod
    def setUpClass(cls):
        cls.log_dir = tempfile.mkdtemp(prefix="kalvora-standin-log-")
        cls.log = os.path.join(cls.log_dir, "requests.log")
        cls.server_args = ("--request-log", cls.log, "--reply-delay", "0.5")
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.log_dir, ignore_errors=True)

    def logged(self, path):
        with open(self.log, encoding="utf-8") as f:
            return [e for e in map(json.loads, f) if e["path"] == path]

    def test_alone_then_three_together(self):
        # Alone, the first request of the server: nothing else runs.
        self.call("GET", "/api/v1/auth/ping", token=None)
        self.assertEqual([e["inFlight"] for e in self.logged("/api/v1/auth/ping")], [1])
        token = self.token()
        # Three at once: each arrives while the others wait for their answer.
        started = threading.Barrier(3)

        def ask():
            started.wait()
            self.server.request("GET", "/api/v1/zezedor/recordsets/chartno/K0002", None, None, token)

        threads = [threading.Thread(target=ask) for _ in range(3)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        counts = sorted(e["inFlight"] for e in self.logged("/api/v1/zezedor/recordsets/chartno/K0002"))
        self.assertEqual(counts[-1], 3, counts)
        # When each arrived: the three within one reply delay of each other,
        # after the ping was answered.
        arrived = sorted(e["at"] for e in self.logged("/api/v1/zezedor/recordsets/chartno/K0002"))
        self.assertLess(arrived[-1] - arrived[0], 0.5, arrived)
        self.assertGreater(arrived[0], self.logged("/api/v1/auth/ping")[0]["at"] + 0.5)


if __name__ == "__main__":
    unittest.main()
