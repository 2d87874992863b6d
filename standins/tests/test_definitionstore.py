"""Analysis definitions in the store: bad input and refusals write nothing, the
fault switch, the start without analyses and the data versions."""

import json
import secrets

from .support import (CLIENT_ID, CLIENT_SECRET, PASSWORD, REDIRECT, ServerTestCase, query_of,
                      quote)

Z = "/api/v1/zezedor/"
CEPH = "Cephalo_Lateral"
LISTS = ["analysesbyallmodalities", "landmarksbyallmodalities", "guidelinesbyallmodalities",
         "measurementsbyallmodalities", "races", "analysesp2/modality/" + CEPH]


class DefinitionWrites(ServerTestCase):
    server_args = ("--fail-request", "POST", Z + "analysesfororder", "2", "503",
                   "--migrated-version", "2")

    def snapshot(self):
        return [self.call("GET", Z + path).body for path in LISTS]

    def test_bad_input_writes_nothing(self):
        before = self.snapshot()
        guideline = {"name": "G1", "label": "G1", "type": "L", "params": [], "modality": CEPH,
                     "starting": 0, "ending": 1, "userAdded": True}
        cases = [
            ("POST", "guidelines", b"{not json", 400),
            ("POST", "guidelines", dict(guideline, name=""), 400),
            ("POST", "guidelines", dict(guideline, modality="Nowhere"), 400),
            ("POST", "guidelines", dict(guideline, type="Q"), 400),
            ("POST", "guidelines", dict(guideline, params="S"), 400),
            ("POST", "guidelines", dict(guideline, name="SN"), 409),
            ("PUT", "guidelines", dict(guideline, name="Unknown"), 404),
            ("POST", "analyses", {"name": "X", "modality": CEPH, "guidelinesNames": ["Nope"]}, 400),
            ("PUT", "analyses", {"name": "Unknown", "modality": CEPH}, 404),
            ("PUT", "analyses", {"name": "Steiner", "modality": CEPH,
                                 "measureGroups": {"addedMeasurements": [
                                     {"groupName": "G", "measurementName": "Nope"}]}}, 400),
            ("POST", "races", {"name": "Asian", "label": "Asian"}, 409),
        ]
        for method, kind, body, status in cases:
            with self.subTest(method=method, kind=kind, body=body):
                headers = {"Content-Type": "application/json"} if isinstance(body, bytes) else None
                self.fails(method, Z + kind, body, status, headers)
        for path, status in [("landmarks/name/S/modality/" + CEPH, 409),
                             ("guidelines/name/SN/modality/" + CEPH, 409),
                             ("measurements/name/SNA/modality/" + CEPH, 409),
                             ("guidelines/name/Nope/modality/" + CEPH, 404),
                             ("analyses/name/X/modality/", 400),
                             ("races/name/" + quote("No such"), 404)]:
            with self.subTest(path=path):
                self.fails("DELETE", Z + path, None, status)
        self.assertEqual(self.snapshot(), before)

    def test_refusals_write_nothing(self):
        before = self.snapshot()
        cc = self.server.token_request({"client_id": CLIENT_ID, "client_secret": CLIENT_SECRET,
                                        "grant_type": "client_credentials"}).json()["access_token"]
        verifier = secrets.token_urlsafe(64)[:100]
        code = query_of(self.server.authorize(verifier, user="viewer", password=PASSWORD)
                        .header("Location"))["code"]
        viewer = self.server.token_request({"grant_type": "authorization_code", "redirect_uri": REDIRECT,
                                            "code_verifier": verifier, "code": code},
                                           basic=(CLIENT_ID, CLIENT_SECRET)).json()["access_token"]
        for token in (cc, viewer):
            for method, path, body in [("POST", "races", {"name": "R", "label": "R"}),
                                       ("DELETE", "races/name/Asian", None),
                                       ("PUT", "analysesp6", {"name": "Steiner", "modality": CEPH,
                                                              "disused": True}),
                                       ("DELETE", "analyses/name/Steiner/modality/" + CEPH, None),
                                       ("POST", "standarddatacopybyrace",
                                        {"sourceRaceName": "Caucasian", "targetRaceName": "Asian"})]:
                reply = self.call(method, Z + path, body, 403, token=token)
                self.assertNotEqual(json.loads(reply.body)["errorCode"], 0)
        self.assertEqual(self.snapshot(), before)

    def test_fault_switch_and_order(self):
        order = {"analysesNames": ["Downs", "Steiner", "Ricketts"], "modality": CEPH}
        self.ok("POST", Z + "analysesfororder", order)
        self.fails("POST", Z + "analysesfororder", dict(order, analysesNames=["Steiner", "Downs", "Ricketts"]), 503)
        names = [a["name"] for a in self.ok("GET", Z + "analysesp2/modality/" + CEPH)["analyses"]]
        self.assertEqual(names, ["Downs", "Steiner", "Ricketts"])
        self.ok("POST", Z + "analysesfororder", dict(order, analysesNames=["Steiner", "Downs", "Ricketts"]))
        names = [a["name"] for a in self.ok("GET", Z + "analysesp2/modality/" + CEPH)["analyses"]]
        self.assertEqual(names, ["Steiner", "Downs", "Ricketts"])

    def test_versions(self):
        versions = self.ok("GET", Z + "orthodataversions")["orthoDataVersions"]
        self.assertEqual([v["migrated"] for v in versions], [False, True])


class WithoutAnalyses(ServerTestCase):
    server_args = ("--no-analyses",)

    def test_start_without_analyses(self):
        modalities = self.ok("GET", Z + "analysesbyallmodalities")["modalities"]
        self.assertEqual([len(m["analyses"]) for m in modalities], [0, 0])
        landmarks = self.ok("GET", Z + "landmarksbyallmodalities")["modalities"][0]["landmarks"]
        self.assertTrue(landmarks)
        self.assertTrue(all(l["usingAnalysisList"] == [] for l in landmarks))
        self.assertTrue(self.ok("GET", Z + "races")["raceList"])
        self.assertTrue(self.ok("GET", Z + "formulas")["formulas"])
        versions = self.ok("GET", Z + "orthodataversions")["orthoDataVersions"]
        self.assertFalse(any(v["migrated"] for v in versions))
