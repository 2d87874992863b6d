import io
import json
import threading
import time
import zipfile

from .support import ServerTestCase, multipart_body, quote


class InfoAndSettings(ServerTestCase):
    def test_reads_before_log_in(self):
        self.assertEqual(self.call("GET", "/api/v1/auth/ping", token=None).json()["message"],
                         "pong")
        versions = self.call("GET", "/api/v1/info/versions", token=None).json()
        self.assertGreaterEqual(tuple(map(int, versions["currentVersionName"].split("."))),
                                (5, 5, 0))
        login = self.call("GET", "/api/v1/settings/settingvaluesp2noauth/section/LogInSettings"
                          "/key/isEnabled", token=None).json()["data"]
        self.assertEqual([(d["key"], d["value"]) for d in login], [("isEnabled", "true")])
        third = self.call("GET", "/api/v1/settings/settingvaluesnoauth/section/"
                          "ThirdPartyIntegration", token=None).json()["data"]
        self.assertEqual({d["key"]: d["value"] for d in third}["isIntegrated"], "false")
        # Other sections and every other endpoint need a bearer token.
        for path in ("/api/v1/settings/settingvaluesnoauth/section/Private",
                     "/api/v1/zezedor/recordsets/chartno/K0001", "/api/v1/zezedor/formulas"):
            with self.subTest(path):
                self.assertEqual(self.call("GET", path, expect=401, token=None).json()["errorCode"],
                                 401)
        self.call("GET", "/api/v1/zezedor/formulas", expect=401, token="made-up")

    def test_setting_values_round_trip(self):
        section, key = "Sec/tion *1", "key,2"
        self.ok("POST", "/api/v1/settings/settingvalues",
                {"data": [{"section": section, "key": key, "value": "v1", "comment": "c"},
                          {"section": section, "key": "other", "value": "v2", "comment": ""}]})
        path = "/api/v1/settings/settingvaluesp2/section/%s/key/%s" % (quote(section), quote(key))
        data = self.ok("GET", path)["data"]
        self.assertEqual([(d["section"], d["key"], d["value"], d["comment"]) for d in data],
                         [(section, key, "v1", "c")])
        self.ok("POST", "/api/v1/settings/settingvalues",
                {"data": [{"section": section, "key": key, "value": "v3", "comment": ""}]})
        self.assertEqual(self.ok("GET", path)["data"][0]["value"], "v3")
        self.assertEqual(len(self.ok("GET", "/api/v1/settings/settingvalues/section/" +
                                     quote(section))["data"]), 2)
        self.ok("DELETE", path)
        self.assertEqual(self.ok("GET", path)["data"], [])
        self.fails("DELETE", path, expect=404)
        self.ok("POST", "/api/v1/settings/settingvalues", {"data": []})

    def test_reference_lists(self):
        mods = self.ok("GET", "/api/v1/zezedor/recordsetmodalities")["modalities"]
        self.assertEqual(len(mods), 41)
        self.assertEqual((mods[0]["name"], mods[11]["name"], mods[40]["name"]),
                         ("Photo_Lateral", "Cephalo_Lateral", "Captured"))
        # The analysis types, the lateral cephalogram first.
        types = self.ok("GET", "/api/v1/zezedor/recordsetmodalitiesp2")["modalities"]
        self.assertEqual([m["name"] for m in types], ["Cephalo_Lateral", "Cephalo_PA", "Cephalo_SMV", "ModelPhoto"])
        self.assertEqual(types[0]["label"], "Cephalo Lateral")
        self.assertTrue(self.ok("GET", "/api/v1/zezedor/classifications")["classificationNames"])
        self.assertTrue(self.ok("GET", "/api/v1/zezedor/recordsetstages")["recordsetStageNames"])
        practice = self.ok("GET", "/api/v1/zezedor/practices")["practice"]
        self.assertIn("preferrendLogo", practice["logo"])
        sup = self.ok("GET", "/api/v1/zezedor/superimpositions/name/SN")["superimposition"]
        self.assertEqual((sup["pointA"], sup["pointB"]), ("S", "N"))
        self.fails("POST", "/api/v1/settings/securitycodes", {"securityCode": "guess"}, 403)
        self.ok("POST", "/api/v1/analytics/eventsr2", {"eventType": "start", "appName": "Kalvora",
                                                       "userName": "admin", "message": "m"})


class PatientsAndRecordsets(ServerTestCase):
    def test_demo_clinic(self):
        patient = self.ok("GET", "/api/v1/x9ds/patientsbychartnor2/chartno/K0001")["patientInfo"]
        self.assertEqual((patient["strLastName"], patient["eSourceType"]),
                         ("Doe", "eKalvoraSourceType"))
        rs = self.ok("GET", "/api/v1/zezedor/recordsets/chartno/K0001")["recordsets"]
        self.assertEqual([(r["createdDate"], r["seqNo"]) for r in rs], [("2024-02-01", 1), ("2024-08-20", 1)])
        images = self.ok("GET", "/api/v1/zezedor/recordsetimages/chartno/K0001/createddate/"
                         "2024-02-01/seqno/1")["recordsetImages"]
        self.assertEqual({i["modality"] for i in images}, {"Cephalo_Lateral", "Photo_Lateral"})
        ceph = next(i["fileName"] for i in images if i["modality"] == "Cephalo_Lateral")
        dicom = self.call("GET", "/api/v1/fs/filesbytypeandpath/type/IMG/path/" + ceph).body
        self.assertEqual(dicom[128:132], b"DICM")
        thumb = self.call("GET", "/api/v1/fs/filesbytypeandpath/type/THM/path/" +
                          ceph.replace("_", "t_").replace(".dcm", ".jpg")).body
        self.assertEqual(thumb[:2], b"\xff\xd8")
        listed = self.ok("POST", "/api/v1/x9ds/imagesbychartno",
                         {"strChartNo": "K0001", "pageNum": 0, "numItems": 1000})["vecImageInfo"]
        self.assertEqual(sorted(i["modality"] for i in listed),
                         ["eCephalo", "eDSLR", "eDSLR", "eDSLR", "eIOScanner", "eIOScanner"])

    def test_patient_life_cycle(self):
        chart = "T 1/ü"
        rec = {"strChartNo": chart, "strFirstName": "Ann", "strLastName": "Test",
               "strlDoctor": ["Dr. A"], "eSourceType": "eKalvoraSourceType"}
        self.ok("POST", "/api/v1/x9ds/patientsr2", rec)
        self.fails("POST", "/api/v1/x9ds/patientsr2", rec, 409)
        got = self.ok("GET", "/api/v1/x9ds/patientsbychartnor2/chartno/" + quote(chart))
        self.assertEqual(got["patientInfo"]["strlDoctor"], ["Dr. A"])
        self.assertEqual(self.ok("GET", "/api/v1/x9ds/attendingdoctorsforchartno/chartno/" +
                                 quote(chart))["doctorNameList"], ["Dr. A"])
        self.ok("PUT", "/api/v1/x9ds/patientsbychartnoforrecentlyviewed", {"strChartNo": chart})

        seq = self.ok("POST", "/api/v1/zezedor/recordsets",
                      {"chartNo": chart, "recordsetStage": "Initial", "createdDate": "2025-01-02",
                       "classification": "Class I", "dentalAge": 12, "description": "d"})["seqNo"]
        body, headers = multipart_body([
            ("chartNo", chart), ("attachedFile", b"IMAGE-BYTES"), ("attachedFileName", "x.png"),
            ("fileType", "IMG"), ("eGroupingMode", "eX9Mode"), ("eSourceType", "eKalvoraSourceType"),
            ("tagFile", b"TAG-BYTES"), ("thmFile", b"THUMB-BYTES"), ("modality", "eDSLR"),
            ("acqMode", "Facial PA"), ("fileExt", "png"), ("isImported", "true")])
        up = self.ok("POST", "/api/v1/fs/filesbychartnor2", body, headers)
        name = up["updatedFileName"]
        self.assertEqual((up["updatedFileType"], name[-4:]), ("IMG", ".png"))
        base = name.split(".")[0]
        thumb = base[:base.rfind("_")] + "t" + base[base.rfind("_"):] + ".jpg"
        for ftype, fname, content in (("IMG", name, b"IMAGE-BYTES"), ("TAG", base + ".tag",
                                      b"TAG-BYTES"), ("THM", thumb, b"THUMB-BYTES")):
            self.assertEqual(self.call("GET", "/api/v1/fs/filesbytypeandpath/type/%s/path/%s"
                                       % (ftype, quote(fname))).body, content)
        self.ok("PUT", "/api/v1/x9ds/imagesbyfileforacqmode",
                {"strImgFileName": name, "strAcqMode": "Facial Lateral"})
        listed = self.ok("POST", "/api/v1/x9ds/imagesbychartno",
                         {"strChartNo": chart, "pageNum": 0, "numItems": 10})["vecImageInfo"]
        self.assertEqual([(i["strImgFileName"], i["strAcqMode"], i["modality"]) for i in listed],
                         [(name, "Facial Lateral", "eDSLR")])

        key = {"chartNo": chart, "createdDate": "2025-01-02", "seqNo": seq}
        rs_path = "/chartno/%s/createddate/2025-01-02/seqno/%d" % (quote(chart), seq)
        self.ok("POST", "/api/v1/zezedor/recordsetimages", dict(key, modality="Photo_PA",
                                                                fileName=name))
        self.fails("POST", "/api/v1/zezedor/recordsetimages", dict(key, fileName=name), 409)
        self.ok("PUT", "/api/v1/zezedor/recordsetimages", dict(key, fileName=name,
                                                               registeredFileName=name,
                                                               isTraced=True))
        img = self.ok("GET", "/api/v1/zezedor/recordsetimages" + rs_path)["recordsetImages"][0]
        self.assertEqual((img["modality"], img["isTraced"]), ("Photo_PA", True))
        self.assertTrue(img["tracedDateTime"])

        # Side files uploaded by name, the multi-file package, replacement and deletion.
        kvtag = base + "_rs20250102_%d.kavrtag" % seq
        body, headers = multipart_body([("chartNo", ""), ("attachedFile", b"<KalvoraTag/>"),
                                        ("attachedFileName", kvtag), ("fileType", "OTG"),
                                        ("isImported", "false")])
        self.assertEqual(self.ok("POST", "/api/v1/fs/filesbychartno", body, headers)
                         ["updatedFileName"], kvtag)
        body, headers = multipart_body([("fileType", "OTG"), ("attachedFile", b"<KalvoraTag v2/>"),
                                        ("attachedFileName", kvtag)])
        self.ok("POST", "/api/v1/fs/filesforupdate", body, headers)
        package = self.call("POST", "/api/v1/fs/multifilesinone",
                            {"method": "zip", "fileType": ["OTG", "THM", "THM"],
                             "fileName": [kvtag, thumb, "missing.jpg"], "skipOnError": True}).body
        with zipfile.ZipFile(io.BytesIO(package)) as zf:
            self.assertEqual(zf.read(kvtag), b"<KalvoraTag v2/>")
            self.assertEqual(sorted(zf.namelist()), sorted([kvtag, thumb]))
        self.fails("POST", "/api/v1/fs/multifilesinone",
                   {"method": "zip", "fileType": ["THM"], "fileName": ["missing.jpg"],
                    "skipOnError": False}, 404)

        self.ok("POST", "/api/v1/zezedor/vtostodata", dict(key, dataName="Plan α"))
        self.fails("POST", "/api/v1/zezedor/vtostodata", dict(key, dataName="Plan α"), 409)
        self.ok("PUT", "/api/v1/zezedor/vtostodata", dict(key, oldName="Plan α", newName="Plan β"))
        entries = self.ok("GET", "/api/v1/zezedor/vtostodata" + rs_path)["vtostoData"]
        self.assertEqual([e["name"] for e in entries], ["Plan β"])
        self.ok("DELETE", "/api/v1/zezedor/vtostodata%s/dataname/%s" % (rs_path, quote("Plan β")))

        pdf = b"%PDF-1.4 chart"
        body, headers = multipart_body([("chartNumber", chart), ("attachedFile", pdf),
                                        ("attachedFileName", "chart.pdf")])
        self.ok("POST", "/epiapi/analysischarts", body, headers)

        # A new chart number moves everything along.
        new_chart = "T2"
        self.ok("PUT", "/api/v1/x9ds/patientsbychartnor2",
                {"strChartNo": chart, "sPatientInfo": dict(rec, strChartNo=new_chart)})
        self.fails("GET", "/api/v1/x9ds/patientsbychartnor2/chartno/" + quote(chart), expect=404)
        self.assertEqual(len(self.ok("GET", "/api/v1/zezedor/recordsets/chartno/T2")
                             ["recordsets"]), 1)
        self.ok("PUT", "/api/v1/zezedor/recordsets",
                {"chartNo": new_chart, "createdDate": "2025-01-02", "seqNo": seq,
                 "newRecordsetStage": "Final", "newCreatedDate": "2025-01-03",
                 "newClassification": "Class III", "newDentalAge": 13, "newDescription": "e"})
        moved = "/chartno/T2/createddate/2025-01-03/seqno/%d" % seq
        self.assertEqual(len(self.ok("GET", "/api/v1/zezedor/recordsetimages" + moved)
                             ["recordsetImages"]), 1)
        self.ok("DELETE", "/api/v1/zezedor/recordsetimages%s/filename/%s" % (moved, quote(name)))
        self.ok("DELETE", "/api/v1/zezedor/recordsets" + moved)

        result = self.ok("DELETE", "/api/v1/fs/patientfilesbychartno/chartno/T2")["result"]
        self.assertEqual((result["deletedFiles"], result["undeletedFiles"]), (5, 0))
        self.assertGreater(result["deletedDbRows"], 5)
        for ftype, fname in (("IMG", name), ("THM", thumb), ("OTG", kvtag)):
            self.fails("GET", "/api/v1/fs/filesbytypeandpath/type/%s/path/%s"
                       % (ftype, quote(fname)), expect=404)
        self.fails("GET", "/api/v1/x9ds/patientsbychartnor2/chartno/T2", expect=404)

    def test_system_files(self):
        body, headers = multipart_body([("type", "SET"), ("attachedFileName",
                                        "KalvoraSharingSetting.xml"),
                                        ("attachedFile", b"<a/>"), ("contentId", "0"),
                                        ("categoryId", "0"), ("contentType", "0"),
                                        ("favorite", "false")])
        self.assertEqual(self.ok("POST", "/api/v1/fs/sysfiles", body, headers)["updatedFileName"],
                         "KalvoraSharingSetting.xml")
        self.assertIn("KalvoraSharingSetting.xml", self.ok("GET", "/api/v1/fs/sysfilesbytype/type/SET")["fileList"])
        body, headers = multipart_body([("type", "SET"), ("attachedFileName",
                                        "KalvoraSharingSetting.xml"), ("attachedFile", b"<b/>")])
        self.ok("POST", "/api/v1/fs/sysfilesforupdate", body, headers)
        got = self.call("GET", "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/SET/path/"
                        "KalvoraSharingSetting.xml/conversion/false").body
        self.assertEqual(got, b"<b/>")
        self.fails("GET", "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/IMG/path/"
                   "KalvoraSharingSetting.xml/conversion/false")

        # User content: the server makes its thumbnail "<base>_t.jpg" as UTH.
        photo = self.call("GET", "/api/v1/fs/filesbytypeandpath/type/IMG/path/"
                          "20240201_0002.jpg").body
        body, headers = multipart_body([("type", "SCU"), ("attachedFileName", "Smile.case.jpg"),
                                        ("attachedFile", photo), ("contentId", "0"),
                                        ("categoryId", "3"), ("contentFilePath", "Cases/Smile.jpg"),
                                        ("contentExt", "jpg"), ("contentType", "1"),
                                        ("favorite", "false")])
        self.ok("POST", "/api/v1/fs/sysfiles", body, headers)
        self.ok("GET", "/api/v1/fs/sysfilesforthumbnailbytypeandname/type/SCU/name/Smile.case.jpg")
        thumb = self.call("GET", "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/UTH/path/"
                          "Smile_t.jpg/conversion/false").body
        self.assertEqual(thumb[:2], b"\xff\xd8")
        self.assertIn("Smile_t.jpg", self.ok("GET", "/api/v1/fs/sysfilesbytype/type/UTH")["fileList"])
        body, headers = multipart_body([("type", "SCU"), ("attachedFileName", "notes.txt"),
                                        ("attachedFile", b"plain"), ("contentId", "0"),
                                        ("categoryId", "1"), ("contentType", "0"),
                                        ("favorite", "false")])
        self.ok("POST", "/api/v1/fs/sysfiles", body, headers)
        self.fails("GET", "/api/v1/fs/sysfilesforthumbnailbytypeandname/type/SCU/name/notes.txt",
                   expect=415)

    def test_concurrent_recordsets_get_distinct_numbers(self):
        numbers, errors = [], []

        def add():
            try:
                reply = self.server.request("POST", "/api/v1/zezedor/recordsets",
                                            {"chartNo": "K0003", "recordsetStage": "Progress",
                                             "createdDate": "2025-05-05", "classification": "",
                                             "dentalAge": 0, "description": ""},
                                            token=self.token())
                numbers.append(reply.json()["seqNo"])
            except Exception as e:  # collected and reported below
                errors.append(e)
        threads = [threading.Thread(target=add) for _ in range(16)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        self.assertEqual(sorted(numbers), list(range(1, 17)))

    def test_restored_records_keep_their_times(self):
        """An image or simulation entry brought back from a package keeps the
        times it gives; one without them is dated by the server."""
        seq = self.ok("POST", "/api/v1/zezedor/recordsets",
                      {"chartNo": "K0003", "recordsetStage": "Initial", "createdDate": "2025-06-01",
                       "classification": "", "dentalAge": 0, "description": ""})["seqNo"]
        key = {"chartNo": "K0003", "createdDate": "2025-06-01", "seqNo": seq}
        rs_path = "/chartno/K0003/createddate/2025-06-01/seqno/%d" % seq
        cases = [  # image extension, times given, expected imported and traced time (None: now)
            ("png", {"importedDatetime": "2023-04-05T06:07:08", "tracedDateTime": "2023-04-06T09:10:11"},
             "2023-04-05T06:07:08", "2023-04-06T09:10:11"),
            ("jpg", {}, None, None),
        ]
        for ext, times, imported, traced in cases:
            body, headers = multipart_body([
                ("chartNo", "K0003"), ("attachedFile", b"IMAGE"), ("attachedFileName", "x." + ext),
                ("fileType", "IMG"), ("modality", "eDSLR"), ("isImported", "true")])
            name = self.ok("POST", "/api/v1/fs/filesbychartnor2", body, headers)["updatedFileName"]
            add = dict(key, fileName=name, modality="Photo_PA")
            if "importedDatetime" in times:
                add["importedDatetime"] = times["importedDatetime"]
            self.ok("POST", "/api/v1/zezedor/recordsetimages", add)
            put = dict(key, fileName=name, registeredFileName="", isTraced=True)
            if "tracedDateTime" in times:
                put["tracedDateTime"] = times["tracedDateTime"]
            self.ok("PUT", "/api/v1/zezedor/recordsetimages", put)
            row = next(i for i in self.ok("GET", "/api/v1/zezedor/recordsetimages" + rs_path)["recordsetImages"]
                       if i["fileName"] == name)
            for got, want in ((row["importedDatetime"], imported), (row["tracedDateTime"], traced)):
                self.assertEqual(got, want or self.stamped(got))
        self.fails("POST", "/api/v1/zezedor/recordsetimages",
                   dict(key, fileName=name, importedDatetime="yesterday"), 400)

        self.ok("POST", "/api/v1/zezedor/vtostodata",
                dict(key, dataName="Plan A", createdDateTime="2023-04-05T11:00:00",
                     updatedDateTime="2023-04-07T12:00:00"))
        self.ok("POST", "/api/v1/zezedor/vtostodata", dict(key, dataName="Plan B"))
        entries = {e["name"]: e for e in self.ok("GET", "/api/v1/zezedor/vtostodata" + rs_path)["vtostoData"]}
        self.assertEqual((entries["Plan A"]["createdDateTime"], entries["Plan A"]["updatedDateTime"]),
                         ("2023-04-05T11:00:00", "2023-04-07T12:00:00"))
        self.assertEqual(entries["Plan B"]["createdDateTime"], self.stamped(entries["Plan B"]["createdDateTime"]))

    def test_dicom_upload_row_holds_the_files_tube_values(self):
        """The demo cephalogram holds 80 kV and 10 mA; uploaded again, its new row says so.
        A picture has none."""
        ceph = self.call("GET", "/api/v1/fs/filesbytypeandpath/type/IMG/path/20240201_0001.dcm").body
        for ext, content, expected in (("dcm", ceph, (80.0, 10.0)), ("png", b"IMAGE", (0.0, 0.0))):
            body, headers = multipart_body([
                ("chartNo", "K0003"), ("attachedFile", content), ("attachedFileName", "x." + ext),
                ("fileType", "IMG"), ("modality", "eCephalo"), ("isImported", "true")])
            name = self.ok("POST", "/api/v1/fs/filesbychartnor2", body, headers)["updatedFileName"]
            listed = self.ok("POST", "/api/v1/x9ds/imagesbychartno",
                             {"strChartNo": "K0003", "pageNum": 0, "numItems": 1000})["vecImageInfo"]
            row = next(i for i in listed if i["strImgFileName"] == name)
            self.assertEqual((row["fKvp"], row["fMa"]), expected)

    def stamped(self, text):
        """The text when it is a server stamp of this run (not an old given time)."""
        self.assertRegex(text, r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$")
        self.assertGreaterEqual(text[:4], time.strftime("%Y", time.localtime(time.time() - 86400)))
        return text
