"""The fault log: one line for each fault a switch injects, naming the switch,
what it did and the request it hit; nothing for the requests it lets through."""

import http.client
import json
import os
import shutil
import socket
import tempfile
import threading
import time
import unittest

from .support import ServerTestCase, multipart_body

X = "/api/v1/x9ds/"
Z = "/api/v1/zezedor/"
CEPH = "Cephalo_Lateral"


class LoggedServerTestCase(ServerTestCase):
    switches = ()

    @classmethod
    def setUpClass(cls):
        cls.log_dir = tempfile.mkdtemp(prefix="kalvora-standin-log-")
        cls.requests = os.path.join(cls.log_dir, "requests.log")
        cls.faults = os.path.join(cls.log_dir, "faults.log")
        cls.server_args = ("--request-log", cls.requests, "--fault-log", cls.faults) + cls.switches
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.log_dir, ignore_errors=True)

    @staticmethod
    def lines(path):
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def faults_of(self, action):
        """The fault lines `action` added."""
        before = len(self.lines(self.faults))
        action()
        return self.lines(self.faults)[before:]


class SwitchesTest(LoggedServerTestCase):
    switches = ("--refuse-request", "POST", "/api/v1/fs/files", "2",
                "--fail-request", "PUT", X + "patientsbychartnor2", "1", "401",
                "--fail-request", "GET", X + "patientsbychartnor2/chartno/K0002", "2", "503",
                "--list-twice", "landmarks", CEPH, "S",
                "--no-profilogram-normal-data")

    def upload(self, name, expect_code):
        body, headers = multipart_body([("chartNo", "K0001"), ("fileType", "OTG"), ("attachedFileName", name),
                                        ("attachedFile", b"<KalvoraTag/>")])
        reply = self.call("POST", "/api/v1/fs/filesbychartnor2", body, 200, headers).json()
        self.assertEqual(reply["errorCode"], expect_code, reply)

    def patient_update(self, expect):
        record = self.ok("GET", X + "patientsbychartnor2/chartno/K0001")["patientInfo"]
        self.call("PUT", X + "patientsbychartnor2", {"strChartNo": "K0001", "sPatientInfo": record}, expect)

    def test_each_fault_once_with_its_request(self):
        # (what the client does, the faults it meets: the line's fault, switch, effect and request)
        cases = [
            ("first upload, let through", lambda: self.upload("a.tag", 0), []),
            ("second upload, refused", lambda: self.upload("b.tag", 9001),
             [("refused", ["--refuse-request", "POST", "/api/v1/fs/files", "2"], {"errorCode": 9001},
               "POST", "/api/v1/fs/filesbychartnor2", {"attachedFileName": "b.tag"})]),
            ("third upload, let through", lambda: self.upload("c.tag", 0), []),
            ("patient update, answered 401", lambda: self.patient_update(401),
             [("failed", ["--fail-request", "PUT", X + "patientsbychartnor2", "1", "401"], {"status": 401},
               "PUT", X + "patientsbychartnor2", None)]),
            ("patient update again, let through", lambda: self.patient_update(200), []),
            ("patient read with a query, first of its path", lambda: self.call(
                "GET", X + "patientsbychartnor2/chartno/K0002?x=1"), []),
            ("patient read, failed", lambda: self.call("GET", X + "patientsbychartnor2/chartno/K0002", None, 503),
             [("failed", ["--fail-request", "GET", X + "patientsbychartnor2/chartno/K0002", "2", "503"],
               {"status": 503}, "GET", X + "patientsbychartnor2/chartno/K0002", None)]),
            ("landmarks listed, S twice", lambda: self.ok("GET", Z + "landmarksbyallmodalities"),
             [("listed twice", ["--list-twice", "landmarks", CEPH, "S"], {}, "GET", Z + "landmarksbyallmodalities",
               None)]),
            ("guidelines listed, nothing twice", lambda: self.ok("GET", Z + "guidelinesbyallmodalities"), []),
            ("normal data, none", lambda: self.ok("GET", Z + "profilogramnormaldata"),
             [("no normal data", ["--no-profilogram-normal-data"], {}, "GET", Z + "profilogramnormaldata", None)]),
        ]
        for what, action, expected in cases:
            with self.subTest(what):
                requests_before = len(self.lines(self.requests))
                met = self.faults_of(action)
                self.assertEqual(len(met), len(expected), met)
                hit = self.lines(self.requests)[requests_before:]
                for line, (fault, switch, effect, method, path, fields) in zip(met, expected):
                    self.assertEqual((line["fault"], line["switch"]), (fault, switch))
                    self.assertEqual({k: line.get(k) for k in effect}, effect)
                    self.assertEqual((line["method"], line["path"]), (method, path))
                    for name, value in (fields or {}).items():
                        self.assertEqual(line["fields"][name], value)
                    # The request it hit is the one the request log has last.
                    self.assertEqual({k: hit[-1][k] for k in ("method", "path", "at")},
                                     {k: line[k] for k in ("method", "path", "at")})
        # A refused upload stored nothing.
        names = [entry["fields"].get("attachedFileName") for entry in self.lines(self.requests)
                 if entry["path"] == "/api/v1/fs/filesbychartnor2"]
        self.assertEqual(names, ["a.tag", "b.tag", "c.tag"])
        self.call("GET", "/api/v1/fs/filesbytypeandpath/type/OTG/path/b.tag", None, 404)
        self.call("GET", "/api/v1/fs/filesbytypeandpath/type/OTG/path/c.tag")


class DelaysTest(LoggedServerTestCase):
    switches = ("--reply-delay", "0.2", "--token-delay", "0.3")

    def test_every_reply_and_the_token_late(self):
        met = self.faults_of(lambda: self.call("GET", "/api/v1/auth/ping", token=None))
        self.assertEqual([(f["fault"], f["switch"], f["seconds"], f["path"]) for f in met],
                         [("delayed", ["--reply-delay", "0.2"], 0.2, "/api/v1/auth/ping")])
        # When the answer went out, on the request log's clock: the delay after the arrival.
        self.assertGreaterEqual(met[0]["answered"] - met[0]["at"], 0.2 - 0.001)
        met = self.faults_of(self.token)
        self.assertEqual([(f["path"], f["switch"][0]) for f in met],
                         [("/oauth/auth", "--reply-delay"), ("/oauth/token", "--reply-delay"),
                          ("/oauth/token", "--token-delay")])
        self.assertEqual(met[-1]["seconds"], 0.3)


class HoldNthTest(LoggedServerTestCase):
    """--hold-nth holds only the NTH request on its path itself, while its file exists."""
    path = "/api/v1/fs/filesbychartno"

    @classmethod
    def setUpClass(cls):
        cls.hold_dir = tempfile.mkdtemp(prefix="kalvora-standin-hold-")
        cls.hold = os.path.join(cls.hold_dir, "hold")
        cls.switches = ("--hold-nth", "POST", cls.path, "2", cls.hold)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.hold_dir, ignore_errors=True)

    def upload(self, path, name, answers):
        body, headers = multipart_body([("chartNo", "K0001"), ("fileType", "OTG"), ("attachedFileName", name),
                                        ("attachedFile", b"<KalvoraTag/>")])
        answers.append(self.call("POST", path, body, 200, headers).json()["errorCode"])

    def test_only_the_nth_on_the_path_waits(self):
        open(self.hold, "w").close()
        answers = []
        # A longer path and the first on the path go on, the hold file there.
        self.assertEqual(self.faults_of(lambda: self.upload(self.path + "r2", "a.tag", answers)), [])
        self.assertEqual(self.faults_of(lambda: self.upload(self.path, "b.tag", answers)), [])
        second = threading.Thread(target=self.upload, args=(self.path, "c.tag", answers))
        second.start()
        until = time.monotonic() + 10
        while not self.lines(self.faults) and time.monotonic() < until:
            time.sleep(0.02)
        met = self.lines(self.faults)
        self.assertEqual([(f["fault"], f["switch"], f["fields"]["attachedFileName"]) for f in met],
                         [("held", ["--hold-nth", "POST", self.path, "2", self.hold], "c.tag")])
        self.assertTrue(second.is_alive())
        self.call("GET", "/api/v1/fs/filesbytypeandpath/type/OTG/path/c.tag", None, 404)
        os.remove(self.hold)
        second.join(10)
        self.assertFalse(second.is_alive())
        self.call("GET", "/api/v1/fs/filesbytypeandpath/type/OTG/path/c.tag")
        # The third goes on, the file there again.
        open(self.hold, "w").close()
        self.assertEqual(self.faults_of(lambda: self.upload(self.path, "d.tag", answers)), [])
        os.remove(self.hold)
        self.assertEqual(answers, [0, 0, 0, 0])


class WithoutFaultsTest(LoggedServerTestCase):
    def test_nothing_logged(self):
        self.ok("GET", X + "patientsbychartnor2/chartno/K0001")
        self.assertTrue(self.lines(self.requests))
        self.assertFalse(os.path.exists(self.faults))


if __name__ == "__main__":
    unittest.main()


class DroppedRepliesTest(LoggedServerTestCase):
    """--drop-reply: the request is carried out, its answer never sent; and a
    multipart upload cut half way by a client that dies stores nothing."""
    switches = ("--drop-reply", "POST", "/api/v1/fs/filesbychartnor2", "1",
                "--drop-reply", "POST", "/api/v1/fs/filesbychartnor2", "3")

    CHARTS = Z + "patientcharts/chartno/K0002"

    def chart_upload(self):
        return multipart_body([("chartNo", "K0002"), ("fileType", "CHT"),
                               ("attachedFileName", "C:/Temp/CT1.xml|Treatment"),
                               ("attachedFile", b"<TreatmentChart/>"), ("thmFile", b"\xff\xd8thumb")])

    def charts(self):
        return [c["chartFileName"] for c in self.ok("GET", self.CHARTS)["patientCharts"]]

    def stored(self, name):
        return self.server.request("GET", "/api/v1/fs/filesbytypeandpath/type/CHT/path/" + name,
                                   token=self.token()).status == 200

    def test_answer_lost_after_the_store(self):
        body, headers = self.chart_upload()
        # (the switch's count, whether the answer comes)
        for nth, answered in ((1, False), (2, True), (3, False)):
            with self.subTest(nth=nth):
                before = self.charts()
                if answered:
                    met = self.faults_of(lambda: self.ok("POST", "/api/v1/fs/filesbychartnor2", body, headers))
                    self.assertEqual(met, [])
                else:
                    def lost():
                        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
                            self.server.request("POST", "/api/v1/fs/filesbychartnor2", body, headers,
                                                token=self.token())
                    met = self.faults_of(lost)
                    self.assertEqual([(f["fault"], f["switch"], f["status"], f["path"]) for f in met],
                                     [("dropped", ["--drop-reply", "POST", "/api/v1/fs/filesbychartnor2", str(nth)],
                                       200, "/api/v1/fs/filesbychartnor2")])
                added = [name for name in self.charts() if name not in before]
                # Stored all the same: one chart, one list entry.
                self.assertEqual(len(added), 1, added)
                self.assertTrue(self.stored(added[0]))

    def test_upload_cut_half_way_stores_nothing(self):
        body, headers = self.chart_upload()
        before = self.charts()
        files_before = sorted(os.listdir(os.path.join(self.data_dir, "files", "CHT")))
        head = ("POST /api/v1/fs/filesbychartnor2 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer %s\r\n"
                "Content-Type: %s\r\nContent-Length: %d\r\n\r\n" % (self.token(), headers["Content-Type"], len(body)))
        logged = len(self.lines(self.requests))
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=20) as sock:
            sock.sendall(head.encode() + body[:len(body) // 2])
        # The server is done with the cut request once it logged it.
        deadline = time.monotonic() + 60
        while not any(r["path"] == "/api/v1/fs/filesbychartnor2" for r in self.lines(self.requests)[logged:]):
            self.assertLess(time.monotonic(), deadline, "the cut request was never logged")
            time.sleep(0.05)
        self.assertEqual(self.charts(), before)
        self.assertEqual(sorted(os.listdir(os.path.join(self.data_dir, "files", "CHT"))), files_before)
        self.assertEqual(os.listdir(os.path.join(self.data_dir, "tmp")), [])
