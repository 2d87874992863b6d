"""Practice data, schedules and system file deletion on the stand-in."""

import json
import os
import secrets
import shutil
import tempfile
import unittest
import urllib.parse

from imagingserver import seed
from imagingserver.store import Store

from .support import CLIENT_ID, CLIENT_SECRET, REDIRECT, ServerTestCase, query_of

HOURS = {"clockType": 0, "practiceTimes": [{"seqNo": 1, "days": "Mo|We", "startTime": "09:00:00",
                                            "endTime": "12:00:00"}]}


def schedule(start, end, chair, recurrence="NoRecurrence"):
    return {"startTimestamp": start, "endTimestamp": end, "type": 0, "docName": "Dr. Alvarez",
            "chartNo": "K0001", "patLastName": "Doe", "patFirstName": "Jane", "chairName": chair,
            "description": "Check-up", "recurrenceType": recurrence, "recurrenceStartTime": "",
            "recurrenceEndTime": ""}


def stamps(start, end):
    q = urllib.parse.quote
    return "starttimestamp/%s/endtimestamp/%s" % (q(start, safe=""), q(end, safe=""))


class PracticeTest(ServerTestCase):
    def test_seeded_practice_data(self):
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/practicehours")["practiceHour"], seed.PRACTICE_HOURS)
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/practicechairs")["chairs"], seed.PRACTICE_CHAIRS)
        listed = self.ok("GET", "/api/v1/fs/sysfilesbytype/type/LCI")["fileList"]
        self.assertEqual(sorted(listed), sorted(n[:-4] + s for n, _d, _t in seed.CONSULT_LAYOUTS
                                                for s in ("_normal.png", "_focused.png")))

    def test_writes_and_bad_input(self):
        self.ok("PUT", "/api/v1/zezedor/practicehours", HOURS)
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/practicehours")["practiceHour"], HOURS)
        practice = dict(seed.PRACTICE, name="Changed")
        practice["logo"] = dict(practice["logo"], imageLogo="iVBORw==")
        self.ok("PUT", "/api/v1/zezedor/practices", {"practice": practice})
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/practices")["practice"]["name"], "Changed")

        bad = [("PUT", "/api/v1/zezedor/practicehours", b"{not json"),
               ("PUT", "/api/v1/zezedor/practicehours", {"clockType": 1}),
               ("PUT", "/api/v1/zezedor/practicehours",
                {"clockType": 1, "practiceTimes": [{"seqNo": 1, "days": "Xx", "startTime": "09:00:00",
                                                    "endTime": "10:00:00"}]}),
               ("PUT", "/api/v1/zezedor/practicechairs", {"chairs": [{"seqNo": "1", "name": "A"}]}),
               ("PUT", "/api/v1/zezedor/practices",
                {"practice": dict(practice, logo=dict(practice["logo"], imageLogo="not base64!"))}),
               ("PUT", "/api/v1/zezedor/schedulesr3", {"oldScheduleId": 9999,
                                                      "newSchedule": schedule("2024-05-02T09:00:00",
                                                                              "2024-05-02T10:00:00", "A")})]
        for method, path, body in bad:
            with self.subTest(path=path, body=body):
                self.fails(method, path, body, expect=404 if b"9999" in str(body).encode() else 400)
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/practicehours")["practiceHour"], HOURS)
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/practices")["practice"]["name"], "Changed")

    def test_schedules_and_empty_chairs(self):
        self.ok("PUT", "/api/v1/zezedor/practicechairs", {"chairs": seed.PRACTICE_CHAIRS})
        first = self.ok("POST", "/api/v1/zezedor/schedulesr3",
                        {"schedule": schedule("2025-01-06T09:00:00", "2025-01-06T10:00:00", "Chair 1")})["id"]
        second = self.ok("POST", "/api/v1/zezedor/schedulesr3",
                         {"schedule": schedule("2025-01-06T09:30:00", "2025-01-06T11:00:00", "Chair 2")})["id"]
        self.assertNotEqual(first, second)
        period = stamps("2025-01-06T09:45:00", "2025-01-06T09:50:00")
        found = self.ok("GET", "/api/v1/zezedor/schedulesr3/" + period)["schedules"]
        self.assertEqual([s["id"] for s in found], [first, second])
        empty = self.ok("GET", "/api/v1/zezedor/practicechairsp2/" + period)["chairNames"]
        self.assertEqual(empty, ["Orthodontic Suite"])
        self.ok("PUT", "/api/v1/zezedor/schedulesr3",
                {"oldScheduleId": second, "newSchedule": schedule("2025-01-06T12:00:00", "2025-01-06T13:00:00",
                                                                  "Chair 2", "")})
        self.ok("DELETE", "/api/v1/zezedor/schedulesr2/id/%d" % first)
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/schedulesr3/" + period)["schedules"], [])
        self.fails("DELETE", "/api/v1/zezedor/schedulesr2/id/%d" % first, expect=404)
        self.fails("GET", "/api/v1/zezedor/schedulesr3/" + stamps("yesterday", "today"))

    def test_deleted_patient_takes_its_schedules(self):
        """A deleted patient's appointments, single and series, go with it; another
        patient's and the clinic's (no patient) stay."""
        self.ok("POST", "/api/v1/x9ds/patientsr2", {"strChartNo": "T9", "strFirstName": "Tia", "strLastName": "Nine"})
        own = dict(schedule("2025-02-03T09:00:00", "2025-02-03T10:00:00", "Chair 1"), chartNo="T9")
        series = dict(schedule("2025-02-04T09:00:00", "2025-02-04T09:30:00", "Chair 2", "Weekly"), chartNo="T9",
                      recurrenceStartTime="2025-02-04T00:00:00", recurrenceEndTime="2025-03-04T00:00:00")
        other = schedule("2025-02-03T11:00:00", "2025-02-03T12:00:00", "Chair 1")
        clinic = dict(schedule("2025-02-05T08:00:00", "2025-02-05T09:00:00", ""), chartNo="", patLastName="",
                      patFirstName="", description="Staff meeting")
        ids = {name: self.ok("POST", "/api/v1/zezedor/schedulesr3", {"schedule": s})["id"]
               for name, s in (("own", own), ("series", series), ("other", other), ("clinic", clinic))}
        period = stamps("2025-02-01T00:00:00", "2025-03-31T00:00:00")
        before = {s["id"] for s in self.ok("GET", "/api/v1/zezedor/schedulesr3/" + period)["schedules"]}
        self.assertEqual(before & set(ids.values()), set(ids.values()))
        result = self.ok("DELETE", "/api/v1/fs/patientfilesbychartno/chartno/T9")["result"]
        self.assertGreaterEqual(result["deletedDbRows"], 3)  # the patient and its two entries
        after = {s["id"] for s in self.ok("GET", "/api/v1/zezedor/schedulesr3/" + period)["schedules"]}
        self.assertEqual(after & set(ids.values()), {ids["other"], ids["clinic"]})

    def test_delete_system_file(self):
        self.ok("DELETE", "/api/v1/fs/sysfiles", {"type": "UTH", "name": "Smile_t.jpg", "contentId": 0})
        self.fails("DELETE", "/api/v1/fs/sysfiles", {"type": "UTH", "name": "Smile_t.jpg", "contentId": 0},
                   expect=404)
        self.fails("DELETE", "/api/v1/fs/sysfiles", {"type": "THM", "name": "x.jpg"})
        self.fails("DELETE", "/api/v1/fs/sysfiles", {"type": "UTH", "name": "../x.jpg"})

    def test_rights(self):
        Store(self.data_dir).set_user("assistant", "assistant-pw", {"bSharedContentsEdit": False})
        verifier = secrets.token_urlsafe(64)[:100]
        code = query_of(self.server.authorize(verifier, user="assistant", password="assistant-pw")
                        .header("Location"))["code"]
        token = self.server.token_request({"grant_type": "authorization_code", "redirect_uri": REDIRECT,
                                           "code_verifier": verifier, "code": code},
                                          basic=(CLIENT_ID, CLIENT_SECRET)).json()["access_token"]
        for path, body in (("/api/v1/zezedor/practicechairs", {"chairs": []}),
                           ("/api/v1/zezedor/practicehours", HOURS)):
            with self.subTest(path=path):
                reply = self.server.request("PUT", path, body, token=token)
                self.assertEqual(reply.status, 403, reply.body)
        self.assertTrue(self.ok("GET", "/api/v1/zezedor/practicechairs")["chairs"])


class NoPracticeTest(ServerTestCase):
    server_args = ("--no-practice",)

    def test_nothing_there(self):
        for path in ("practices", "practicehours", "practicechairs"):
            with self.subTest(path=path):
                self.fails("GET", "/api/v1/zezedor/" + path, expect=404)


class SeriesAndSwitchTest(ServerTestCase):
    """Series in the range query, the request log's bodies and the refusal switch."""

    @classmethod
    def setUpClass(cls):
        cls.log_dir = tempfile.mkdtemp(prefix="kalvora-standin-log-")
        cls.log = os.path.join(cls.log_dir, "requests.log")
        cls.server_args = ("--request-log", cls.log, "--refuse-request", "POST", "/api/v1/zezedor/schedules", "2")
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.log_dir, ignore_errors=True)

    def test_series_log_and_refusal(self):
        series = dict(schedule("2024-01-01T09:00:00", "2024-01-01T10:00:00", ""), chartNo="", patLastName="",
                      patFirstName="", recurrenceType="Weekly", recurrenceStartTime="2024-01-01T09:00:00",
                      recurrenceEndTime="2024-03-31T10:00:00")
        first = self.ok("POST", "/api/v1/zezedor/schedulesr3", {"schedule": series})["id"]
        refused = self.call("POST", "/api/v1/zezedor/schedulesr3", {"schedule": series}).json()
        self.assertNotEqual(refused["errorCode"], 0)
        in_march = self.ok("GET", "/api/v1/zezedor/schedulesr3/" + stamps("2024-03-01T00:00:00",
                                                                           "2024-03-31T23:59:59"))["schedules"]
        self.assertIn(first, [s["id"] for s in in_march])
        self.assertEqual(len([s for s in in_march if s["recurrenceType"] == "Weekly"]), 1)
        in_april = self.ok("GET", "/api/v1/zezedor/schedulesr3/" + stamps("2024-04-01T00:00:00",
                                                                           "2024-04-30T23:59:59"))["schedules"]
        self.assertNotIn(first, [s["id"] for s in in_april])
        self.fails("POST", "/api/v1/zezedor/schedulesr3",
                   {"schedule": dict(series, recurrenceEndTime="soon")})
        with open(self.log, encoding="utf-8") as f:
            posts = [json.loads(line) for line in f if '"POST"' in line and "schedulesr3" in line]
        self.assertEqual(posts[0]["body"]["schedule"]["recurrenceType"], "Weekly")
        self.assertEqual(len(posts), 3)


if __name__ == "__main__":
    unittest.main()
