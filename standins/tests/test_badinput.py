import os
import socket

from .support import Server, ServerTestCase, multipart_body

JSON = {"Content-Type": "application/json"}


class BadInput(ServerTestCase):
    def files_now(self):
        out = set()
        for root, _, names in os.walk(self.tmp):
            out.update(os.path.relpath(os.path.join(root, n), self.tmp) for n in names)
        return {p for p in out if not p.startswith(os.path.join("data", "store.sqlite3"))}

    def test_bad_requests_get_clear_errors(self):
        before = self.files_now()
        good_rs = {"chartNo": "K0001", "recordsetStage": "", "createdDate": "2025-01-01",
                   "classification": "", "dentalAge": 1, "description": ""}
        cases = [
            ("malformed JSON", "POST", "/api/v1/zezedor/recordsets", b"{not json", JSON, 400),
            ("JSON array", "POST", "/api/v1/zezedor/recordsets", b"[]", JSON, 400),
            ("no body", "POST", "/api/v1/x9ds/patientsr2", None, None, 400),
            ("missing field", "POST", "/api/v1/zezedor/recordsets",
             {k: v for k, v in good_rs.items() if k != "dentalAge"}, None, 400),
            ("wrong type", "POST", "/api/v1/zezedor/recordsets", dict(good_rs, dentalAge="1"),
             None, 400),
            ("bad date", "POST", "/api/v1/zezedor/recordsets",
             dict(good_rs, createdDate="2025-02-30"), None, 400),
            ("unknown patient", "POST", "/api/v1/zezedor/recordsets",
             dict(good_rs, chartNo="nobody"), None, 404),
            ("unknown patient get", "GET", "/api/v1/x9ds/patientsbychartnor2/chartno/nobody",
             None, None, 404),
            ("unknown recordset", "GET", "/api/v1/zezedor/recordsetimages/chartno/K0001/"
             "createddate/1999-01-01/seqno/9", None, None, 404),
            ("seq not a number", "GET", "/api/v1/zezedor/vtostodata/chartno/K0001/createddate/"
             "2024-02-01/seqno/1x", None, None, 400),
            ("image not of patient", "POST", "/api/v1/zezedor/recordsetimages",
             {"chartNo": "K0001", "createdDate": "2024-02-01", "seqNo": 1,
              "fileName": "20240305_0001.dcm"}, None, 404),
            ("unknown modality", "POST", "/api/v1/zezedor/recordsetimages",
             {"chartNo": "K0001", "createdDate": "2024-02-01", "seqNo": 1, "modality": "ceph",
              "fileName": "20240201_0001.dcm"}, None, 400),
            ("dot-dot path", "GET", "/api/v1/fs/filesbytypeandpath/type/IMG/path/..", None, None,
             400),
            ("encoded traversal", "GET", "/api/v1/fs/filesbytypeandpath/type/IMG/path/"
             "..%2F..%2Fstore.sqlite3", None, None, 400),
            ("type traversal", "GET", "/api/v1/fs/filesbytypeandpath/type/..%2Ftls/path/ca.key",
             None, None, 400),
            ("unknown file type", "DELETE", "/api/v1/fs/filesbytypeandpath/type/XYZ/path/a.jpg",
             None, None, 400),
            ("missing file", "GET", "/api/v1/fs/filesbytypeandpath/type/THM/path/none.jpg", None,
             None, 404),
            ("path not UTF-8", "GET", "/api/v1/x9ds/patientsbychartnor2/chartno/%FF", None, None,
             400),
            ("unknown resource", "GET", "/api/v1/zezedor/nothing", None, None, 404),
            ("wrong method", "PATCH", "/api/v1/zezedor/recordsets", b"{}", JSON, 405),
            ("lists of different length", "POST", "/api/v1/fs/multifilesinone",
             {"method": "", "fileType": ["THM"], "fileName": [], "skipOnError": True}, None, 400),
            ("bad source type", "POST", "/api/v1/x9ds/patientsr2",
             {"strChartNo": "Z9", "eSourceType": "eNoSuchSource"}, None, 400),
            ("empty chart number", "POST", "/api/v1/x9ds/patientsr2", {"strChartNo": ""}, None,
             400),
            ("doctors not texts", "POST", "/api/v1/x9ds/patientsr2",
             {"strChartNo": "Z9", "strlDoctor": [1]}, None, 400),
            ("setting without key", "POST", "/api/v1/settings/settingvalues",
             {"data": [{"section": "S", "key": "", "value": "v"}]}, None, 400),
            ("multipart as JSON", "POST", "/api/v1/fs/sysfiles", {"type": "SET"}, None, 400),
            ("page size zero", "POST", "/api/v1/x9ds/imagesbychartno",
             {"strChartNo": "K0001", "pageNum": 0, "numItems": 0}, None, 400),
            ("no such definition", "GET", "/api/v1/zezedor/analyses/name/Tweed/modality/"
             "Cephalo_Lateral", None, None, 404),
        ]
        for name, method, path, body, headers, status in cases:
            with self.subTest(name):
                self.fails(method, path, body, status, headers)

        upload_cases = [
            ("traversal in name", [("chartNo", ""), ("attachedFile", b"x"),
                                   ("attachedFileName", "../../evil.jpg"), ("fileType", "THM"),
                                   ("isImported", "false")], 400),
            ("absolute name", [("chartNo", ""), ("attachedFile", b"x"),
                               ("attachedFileName", "/tmp/evil.jpg"), ("fileType", "THM"),
                               ("isImported", "false")], 400),
            ("system type as patient file", [("chartNo", ""), ("attachedFile", b"x"),
                                             ("attachedFileName", "a.xml"), ("fileType", "SET"),
                                             ("isImported", "false")], 400),
            ("no file part", [("chartNo", "K0001"), ("attachedFileName", "a.dcm"),
                              ("fileType", "IMG"), ("isImported", "false")], 400),
            ("image for unknown patient", [("chartNo", "nobody"), ("attachedFile", b"x"),
                                           ("attachedFileName", "a.dcm"), ("fileType", "IMG"),
                                           ("isImported", "false")], 404),
            ("bad extension", [("chartNo", "K0001"), ("attachedFile", b"x"),
                               ("attachedFileName", "a.dcm"), ("fileType", "IMG"),
                               ("fileExt", "d/../x"), ("isImported", "false")], 400),
        ]
        for name, fields, status in upload_cases:
            with self.subTest(name):
                body, headers = multipart_body(fields)
                self.fails("POST", "/api/v1/fs/filesbychartnor2", body, status, headers)
        body, headers = multipart_body([("chartNo", "K0001")])
        with self.subTest("truncated multipart"):
            self.fails("POST", "/api/v1/fs/filesbychartnor2", body[:-20], 400, headers)
        with self.subTest("PDF that is no PDF"):
            body, headers = multipart_body([("chartNumber", "K0001"), ("attachedFile", b"MZ"),
                                            ("attachedFileName", "c.pdf")])
            self.fails("POST", "/epiapi/analysischarts", body, 400, headers)

        self.assertEqual(self.files_now() - before, set(), "a refused request wrote a file")
        self.assertEqual(self.call("GET", "/api/v1/auth/ping").json()["errorCode"], 0)

    def test_garbage_on_the_socket_does_not_stop_the_server(self):
        for junk in (b"\x00\x01\x02 garbage\r\n\r\n", b"GET / HTTP/1.1\r\nContent-Length: -5\r\n"
                     b"\r\n", b"POST /api/v1/x9ds/patientsr2 HTTP/1.1\r\nHost: x\r\n"
                     b"Content-Length: 99999999999\r\n\r\n"):
            with socket.create_connection(("127.0.0.1", self.server.port), timeout=5) as s:
                s.sendall(junk)
                s.recv(4096)
        self.assertEqual(self.call("GET", "/api/v1/auth/ping", token=None).status, 200)


class Persistence(ServerTestCase):
    def test_data_survives_a_restart(self):
        token = self.token()
        self.ok("POST", "/api/v1/x9ds/patientsr2", {"strChartNo": "P1", "strLastName": "Kept"})
        body, headers = multipart_body([("type", "LCT"), ("attachedFileName", "layout.lay"),
                                        ("attachedFile", b"L"), ("contentId", "1"),
                                        ("categoryId", "2"), ("contentType", "0"),
                                        ("favorite", "true")])
        self.ok("POST", "/api/v1/fs/sysfiles", body, headers)
        self.server.stop()
        type(self).server = Server(self.data_dir)
        self.assertEqual(self.server.request("GET", "/api/v1/x9ds/patientsbychartnor2/chartno/P1",
                                             token=token).json()["patientInfo"]["strLastName"],
                         "Kept")
        self.assertEqual(sorted(self.ok("GET", "/api/v1/fs/sysfilesbytype/type/LCT")["fileList"]),
                         sorted(["layout.lay", "Lateral_Basic.xml", "lateral_Wide.xml", "PA_Basic.xml",
                                 "Model_Basic.xml"]))
        # The demo clinic (two visits of K0001) is written once only.
        rs = self.ok("GET", "/api/v1/zezedor/recordsets/chartno/K0001")["recordsets"]
        self.assertEqual(len(rs), 2)
        self.assertEqual(len(self.ok("POST", "/api/v1/x9ds/imagesbychartno",
                                     {"strChartNo": "K0001", "pageNum": 0, "numItems": 50})
                             ["vecImageInfo"]), 6)
