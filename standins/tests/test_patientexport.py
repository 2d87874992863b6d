from .support import ServerTestCase

P2 = "/api/v1/zezedor/patientchartsp2"


def chart(**overrides):
    body = {"chartNo": "K0002", "createdDateTime": "2024-03-05T09:00:00", "updatedDateTime": "2024-03-06T10:00:00",
            "chartFileName": "K0002_history.xml", "chartType": 1}
    body.update(overrides)
    return body


class PatientExport(ServerTestCase):
    def charts(self, chart_no):
        got = self.ok("GET", "/api/v1/zezedor/patientcharts/chartno/" + chart_no)["patientCharts"]
        return sorted((c["chartFileName"], c["chartType"], c["createdDateTime"], c["updatedDateTime"]) for c in got)

    def test_chart_registration_keeps_times_and_type(self):
        self.ok("PUT", P2, chart())
        self.assertIn(("K0002_history.xml", 1, "2024-03-05T09:00:00", "2024-03-06T10:00:00"), self.charts("K0002"))
        # The same name again updates that chart.
        self.ok("PUT", P2, chart(updatedDateTime="2024-04-01T08:00:00", chartType=0))
        listed = [c for c in self.charts("K0002") if c[0] == "K0002_history.xml"]
        self.assertEqual(listed, [("K0002_history.xml", 0, "2024-03-05T09:00:00", "2024-04-01T08:00:00")])

    def test_bad_registrations_are_refused(self):
        for bad in (chart(chartType="1"), chart(chartType=5), chart(chartFileName="../x.xml"),
                    chart(createdDateTime="yesterday"), chart(chartNo="NOPE")):
            with self.subTest(bad=bad):
                self.fails("PUT", P2, bad, expect=404 if bad["chartNo"] == "NOPE" else 400)

    def test_demo_patient_has_a_treatment_chart(self):
        listed = self.charts("K0001")
        self.assertIn("K0001_TreatmentChart_20240201.xml", [c[0] for c in listed])
