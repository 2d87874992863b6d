from .support import ServerTestCase, quote

SEARCH = "/api/v1/x9ds/patientsforconditionp2"


def condition(keyword="", method="eByKeyword", select="eDoctorAccountAll", name="", size=15):
    return {"pageNum": 0, "numItems": size, "doctors": {"select": select, "accountName": name},
            "search": {"method": method, "recordsetCreatedTimeFrom": "1900-01-01T00:00:00.000",
                       "recordsetCreatedTimeTo": "2999-12-31T23:59:59.999", "keyword": keyword}}


def charts(reply):
    return [p["strChartNo"] for p in reply["searchedPatientList"]]


class PatientLists(ServerTestCase):
    def test_doctors_are_the_seeded_doctor_accounts(self):
        self.assertEqual(self.ok("GET", "/api/v1/x9ds/doctors")["doctorNameList"], ["Dr. Alvarez", "Dr. Berg"])

    def test_condition_search(self):
        reply = self.ok("POST", SEARCH, condition("ki"))
        self.assertEqual((charts(reply), reply["n_cnt"]), (["K0002"], 1))
        self.assertEqual(charts(self.ok("POST", SEARCH, condition("K000", size=2))), ["K0001", "K0002"])
        self.assertEqual(self.ok("POST", SEARCH, condition("K000", size=2))["n_cnt"], 3)
        self.assertEqual(charts(self.ok("POST", SEARCH, condition("", select="eDoctorAccountName",
                                                                    name="Dr. Berg"))), ["K0002", "K0003"])
        # The period search lists patients with a recordset created in it.
        self.assertEqual(charts(self.ok("POST", SEARCH, condition(method="eByRecordsetCreatedTime"))),
                         ["K0001", "K0002"])
        body = condition()
        del body["doctors"]["select"]
        self.assertEqual(len(charts(self.ok("POST", SEARCH, body))), 3)
        for bad in (dict(condition(), numItems=-1), dict(condition(), doctors={"select": "eNobody"}),
                    dict(condition(select="eDoctorAccountName", name=""))):
            with self.subTest(bad=bad):
                self.fails("POST", SEARCH, bad)
        body = condition()
        body["search"]["recordsetCreatedTimeTo"] = "yesterday"
        self.fails("POST", SEARCH, body)

    def test_recent_lists(self):
        pair = {"DoctorNameAccountTypePair": {"first": ""}, "pageNum": 0, "numItems": 15}
        viewed = self.ok("POST", "/api/v1/x9ds/patientsbynumlistforrecentlyviewed", pair)
        self.assertEqual(charts(viewed)[0], "K0001")
        # By each patient's latest appointment, latest first.
        listed = self.ok("GET", "/api/v1/zezedor/schedulesr3/starttimestamp/2000-01-01T00:00:00"
                                "/endtimestamp/2999-01-01T00:00:00")["schedules"]
        latest = {}
        for s in listed:
            if s["chartNo"]:
                latest[s["chartNo"]] = max(latest.get(s["chartNo"], ""), s["startTimestamp"])
        self.assertEqual(charts(self.ok("POST", "/api/v1/x9ds/patientsbynumlistforrecentlyscheduled", pair)),
                         sorted(latest, key=latest.get, reverse=True))
        self.assertEqual(sorted(latest), ["K0001", "K0002", "K0003"])
        self.assertEqual(len(charts(self.ok("POST", "/api/v1/x9ds/patientsbyrecentlyadded", pair))), 3)
        none = {"DoctorNameAccountTypePair": {"first": "", "second": "eDoctorAccountNone"}, "pageNum": 0,
                "numItems": 15}
        self.assertEqual(charts(self.ok("POST", "/api/v1/x9ds/patientsbyrecentlyadded", none)), [])

    def test_last_updated_and_charts(self):
        self.assertTrue(self.ok("GET", "/api/v1/x9ds/patientsforlastupdated/chartno/K0001")["lastUpdated"])
        self.fails("GET", "/api/v1/x9ds/patientsforlastupdated/chartno/" + quote("no/such"), expect=404)
        # The demo clinic's one stored treatment chart of K0001.
        demo = self.ok("GET", "/api/v1/zezedor/patientcharts/chartno/K0001")["patientCharts"]
        self.assertEqual([(c["chartFileName"], c["chartType"]) for c in demo], [("K0001_TreatmentChart_20240201.xml", 0)])
        self.ok("PUT", "/api/v1/zezedor/patientcharts",
                {"chartNo": "K0001", "updatedDateTime": "2024-05-01T10:00:00", "chartFileName": "chart1.xml"})
        got = self.ok("GET", "/api/v1/zezedor/patientcharts/chartno/K0001")["patientCharts"]
        self.assertIn(("chart1.xml", "2024-05-01T10:00:00"),
                      [(c["chartFileName"], c["updatedDateTime"]) for c in got])
        self.fails("PUT", "/api/v1/zezedor/patientcharts",
                   {"chartNo": "K0001", "updatedDateTime": "2024-05-01", "chartFileName": "../x"})

    def test_seeded_chart_images_are_served(self):
        # Every image box of the demo chart names a file of the patient that the server has.
        import xml.etree.ElementTree as ElementTree
        chart = self.call("GET", "/api/v1/fs/filesbytypeandpath/type/CHT/path/K0001_TreatmentChart_20240201.xml").body
        sources = [box.get("Source") for box in ElementTree.fromstring(chart).iter("ImageBox")]
        self.assertTrue(sources)
        for source in sources:
            with self.subTest(source):
                self.assertTrue(self.call("GET", "/api/v1/fs/filesbytypeandpath/type/IMG/path/" + quote(source)).body)

    def test_schedules_and_categories(self):
        reply = self.ok("GET", "/api/v1/zezedor/schedulesr3/starttimestamp/2000-01-01T00:00:00"
                               "/endtimestamp/2999-01-01T00:00:00")
        self.assertEqual(sorted((s["chartNo"], s["patLastName"], s["recurrenceType"]) for s in reply["schedules"]),
                         [("", "", "Weekly"), ("K0001", "Doe", "NoRecurrence")]
                         + [("K0002", "Kim", "NoRecurrence")] * 2 + [("K0003", "Rossi", "NoRecurrence")] * 3)
        tree = self.ok("GET", "/api/v1/zezedor/treatmentcategories")["categories"]
        self.assertEqual(tree[0]["children"][0]["children"][0]["children"], [])
        tree[0]["name"] = "Ortho"
        self.ok("PUT", "/api/v1/zezedor/treatmentcategories", {"categories": tree})
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/treatmentcategories")["categories"], tree)
        deep = {"name": "x", "visible": True, "userAdded": True, "children": []}
        for _ in range(40):
            deep = {"name": "x", "visible": True, "userAdded": True, "children": [deep]}
        self.fails("PUT", "/api/v1/zezedor/treatmentcategories", {"categories": [deep]})
        self.fails("PUT", "/api/v1/zezedor/treatmentcategories", {"categories": [{"name": "", "visible": 1}]})


class PatientRemoved(ServerTestCase):
    """A patient's charts go with the patient: a new patient of the same chart
    number starts without any."""

    def listed(self, chart_no):
        return [c["chartFileName"] for c in
                self.ok("GET", "/api/v1/zezedor/patientcharts/chartno/" + chart_no)["patientCharts"]]

    def test_charts_follow_the_patient(self):
        record = self.ok("GET", "/api/v1/x9ds/patientsbychartnor2/chartno/K0001")["patientInfo"]
        self.assertEqual(self.listed("K0001"), ["K0001_TreatmentChart_20240201.xml"])
        # A new chart number takes the charts along.
        self.ok("PUT", "/api/v1/x9ds/patientsbychartnor2",
                {"strChartNo": "K0001", "sPatientInfo": dict(record, strChartNo="K0001B")})
        self.assertEqual(self.listed("K0001B"), ["K0001_TreatmentChart_20240201.xml"])
        self.ok("DELETE", "/api/v1/fs/patientfilesbychartno/chartno/K0001B")
        self.fails("GET", "/api/v1/fs/filesbytypeandpath/type/CHT/path/K0001_TreatmentChart_20240201.xml",
                   expect=404)
        for chart_no in ("K0001", "K0001B"):
            with self.subTest(chart_no):
                self.ok("POST", "/api/v1/x9ds/patientsr2", dict(record, strChartNo=chart_no))
                self.assertEqual(self.listed(chart_no), [])
