"""The --hostile-reply switch: the replies of matching requests mutated as
its kind says, each mutation in the fault log; other requests untouched."""

import json
import math
import xml.etree.ElementTree as ElementTree

from .test_faultlog import LoggedServerTestCase

X = "/api/v1/x9ds/"
RECORD = X + "patientsbychartnor2/chartno/K0001"
LAYOUTS = "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/LVO/path/"


def leaves(value):
    if isinstance(value, dict):
        for v in value.values():
            yield from leaves(v)
    elif isinstance(value, list):
        for v in value:
            yield from leaves(v)
    else:
        yield value


def depth(text):
    deepest = level = 0
    for c in text:
        if c in "[{":
            level += 1
            deepest = max(deepest, level)
        elif c in "]}":
            level -= 1
    return deepest


class HostileJsonTest(LoggedServerTestCase):
    switches = ("--hostile-reply", "nulls", "GET", "patientsbychartnor2/chartno/K0001$",
                "--hostile-reply", "wrong-types", "GET", "patientsbychartnor2/chartno/K0002$",
                "--hostile-reply", "bad-numbers", "GET", "zezedor/recordsets/chartno/K0001$",
                "--hostile-reply", "deep-nesting", "GET", "zezedor/recordsets/chartno/K0002$",
                "--hostile-reply", "huge-strings", "GET", "x9ds/patientsbychartnor2/chartno/K0003$",
                "--hostile-reply", "huge-arrays", "GET", "zezedor/recordsets/chartno/K0003$",
                "--hostile-reply", "empty-body", "GET", "zezedor/patientcharts/chartno/K0001$",
                "--hostile-reply", "empty-object", "GET", "zezedor/patientcharts/chartno/K0002$")

    def reply_of(self, path):
        """The raw reply and the one fault line its request added."""
        replies = []
        met = self.faults_of(lambda: replies.append(self.call("GET", path).body))
        self.assertEqual(len(met), 1, met)
        self.assertEqual((met[0]["fault"], met[0]["method"], met[0]["path"]), ("hostile", "GET", path))
        self.assertEqual(met[0]["bytes"], len(replies[0]))
        return replies[0], met[0]

    def test_each_kind_mutates_every_field_but_the_error_code(self):
        body, line = self.reply_of(RECORD)
        reply = json.loads(body)
        self.assertEqual((reply["errorCode"], reply["errorMessage"]), (0, ""))
        self.assertEqual(line["switch"], ["--hostile-reply", "nulls", "GET", "patientsbychartnor2/chartno/K0001$"])
        record = reply["patientInfo"]
        self.assertTrue(record and all(v is None for v in leaves(record)), record)
        self.assertGreaterEqual(line["changed"], len(list(leaves(record))))

        reply = json.loads(self.reply_of(X + "patientsbychartnor2/chartno/K0002")[0])
        self.assertEqual(reply["patientInfo"]["strChartNo"], 12345)

        body, line = self.reply_of("/api/v1/zezedor/recordsets/chartno/K0001")
        self.assertIn(b"NaN", body)
        numbers = [v for v in leaves(json.loads(body)) if isinstance(v, float)]
        self.assertTrue(any(math.isnan(v) for v in numbers) and any(math.isinf(v) for v in numbers), numbers)

        body, line = self.reply_of("/api/v1/zezedor/recordsets/chartno/K0002")
        self.assertGreaterEqual(depth(body.decode()), 100000)

        body, line = self.reply_of(X + "patientsbychartnor2/chartno/K0003")
        self.assertEqual(line["changed"], 3)
        self.assertEqual(sum(len(v) >= 10 * 1024 * 1024 for v in leaves(json.loads(body)) if isinstance(v, str)), 3)

        body, line = self.reply_of("/api/v1/zezedor/recordsets/chartno/K0003")
        self.assertEqual(len(json.loads(body)["recordsets"]), 20000)

        body, line = self.reply_of("/api/v1/zezedor/patientcharts/chartno/K0001")
        self.assertEqual((body, line["fields"]), (b"", ["body emptied"]))
        body, line = self.reply_of("/api/v1/zezedor/patientcharts/chartno/K0002")
        self.assertEqual(body, b"{}")

    def test_other_requests_untouched(self):
        met = self.faults_of(lambda: self.ok("GET", X + "patientsbychartno/chartno/K0001"))
        self.assertEqual(met, [])


class HostileXmlTest(LoggedServerTestCase):
    switches = ("--hostile-reply", "deep-nesting", "GET", r"/VWR_Frame1x2\.lay/",
                "--hostile-reply", "entity-expansion", "GET", r"/VWR_Frame2x2\.lay/",
                "--hostile-reply", "bad-coordinates", "GET", r"/VWR_Frame1x3\.lay/",
                "--hostile-reply", "bad-numbers", "GET", r"\.lay/")

    def layout(self, name):
        replies = []
        met = self.faults_of(lambda: replies.append(self.call("GET", LAYOUTS + name + "/conversion/false").body))
        return replies[0], met

    def test_layouts_mutated_as_text(self):
        body, met = self.layout("VWR_Frame1x2.lay")
        self.assertEqual([m["kind"] for m in met], ["deep-nesting"])
        self.assertGreaterEqual(body.count(b"<n>"), 100000)
        body, met = self.layout("VWR_Frame2x2.lay")
        self.assertEqual([m["kind"] for m in met], ["entity-expansion"])
        self.assertIn(b"<!ENTITY e9", body)
        body, met = self.layout("VWR_FrameBlank1x1.lay")
        self.assertEqual([m["kind"] for m in met], ["bad-numbers"])
        self.assertIn(b'"NaN"', body)
        ElementTree.fromstring(body)
        body, met = self.layout("VWR_Frame1x3.lay")
        self.assertEqual([m["kind"] for m in met], ["bad-coordinates"])
        root = ElementTree.fromstring(body)
        lefts = [e.get("Left") for e in root.iter() if e.get("Left") is not None]
        self.assertIn("NaN", lefts)
        # Only coordinates change.
        self.assertEqual(body.count(b'"NaN"') + body.count(b'"inf"') + body.count(b'"-inf"') + body.count(b'"1e308"')
                         + body.count(b'"-1e308"') + body.count(b'"2147483648"'), met[0]["changed"])
        # The list of layouts is JSON: no XML kind changes it.
        self.assertEqual(self.faults_of(lambda: self.ok("GET", "/api/v1/fs/sysfilesbytype/type/LVO")), [])


class HostileZipTest(LoggedServerTestCase):
    switches = ("--hostile-reply", "zip-many", "POST", "^/api/v1/fs/multifilesinone$")

    def test_zip_reply_lists_many_entries(self):
        import io
        import zipfile
        replies = []
        met = self.faults_of(lambda: replies.append(self.call(
            "POST", "/api/v1/fs/multifilesinone",
            {"method": "zip", "fileType": ["THM"], "fileName": ["missing.jpg"], "skipOnError": True}).body))
        self.assertEqual([m["kind"] for m in met], ["zip-many"])
        with zipfile.ZipFile(io.BytesIO(replies[0])) as zf:
            self.assertEqual(len(zf.namelist()), 30000)


class HostileNotFoundTest(LoggedServerTestCase):
    """404 replies without the server's error report, as a web server in front
    of it sends, in place of any reply: a record and a file."""
    switches = ("--hostile-reply", "not-found-bare", "GET", "zezedor/practices$",
                "--hostile-reply", "not-found-html", "GET", "zezedor/practicehours$",
                "--hostile-reply", "not-found-text", "GET", "zezedor/practicechairs$",
                "--hostile-reply", "not-found-json", "GET", "zezedor/recordsets/chartno/K0001$")

    def test_each_kind_answers_404_without_the_report(self):
        cases = [("/api/v1/zezedor/practices", "not-found-bare", None, b""),
                 ("/api/v1/zezedor/practicehours", "not-found-html", "text/html", b"<title>404 Not Found</title>"),
                 ("/api/v1/zezedor/practicechairs", "not-found-text", "text/plain; charset=utf-8", b"404"),
                 ("/api/v1/zezedor/recordsets/chartno/K0001", "not-found-json", "application/json", b'"status":404')]
        for path, kind, content_type, inside in cases:
            with self.subTest(kind=kind):
                replies = []
                met = self.faults_of(lambda: replies.append(self.call("GET", path, expect=404)))
                self.assertEqual([(m["kind"], m["path"]) for m in met], [(kind, path)])
                reply = replies[0]
                self.assertEqual(reply.headers.get("content-type"), content_type)
                self.assertIn(inside, reply.body)
                self.assertNotIn(b"errorCode", reply.body)
        # The server's own 404 still carries its report.
        reply = self.call("GET", "/api/v1/zezedor/nothing", expect=404)
        self.assertEqual(json.loads(reply.body)["errorCode"], 404)
