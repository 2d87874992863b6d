"""The served analysis definitions are complete and give textbook values on a typical face."""

import math

from imagingserver import catalog, profilogramdemo, seed
from .support import ServerTestCase


def direction(v):
    x, y = v
    if x == 0:
        return 90.0 if y > 0 else 270.0 if y < 0 else 0.0
    if y == 0:
        return 0.0 if x > 0 else 180.0
    t = math.degrees(math.atan(abs(y / x)))
    return t if x > 0 and y > 0 else 180 - t if x < 0 < y else 180 + t if x < 0 else 360 - t


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def angle_at(p, v, q):
    if p == v or v == q or p == q:
        return 0.0
    d = abs(direction(sub(p, v)) - direction(sub(q, v)))
    return d if d <= 180 else 360 - d


def line(l1, l2):
    k = (l2[1] - l1[1]) / (l2[0] - l1[0])
    return k, l1[1] - l1[0] * k


def foot(l1, l2, c):
    k, b = line(l1, l2)
    t = c[0] / k + c[1] - b
    x = t / (1 / k + k)
    return (x, x * k + b)


def signed_distance(l1, l2, c):
    f = foot(l1, l2, c)
    d = math.hypot(c[0] - f[0], c[1] - f[1])
    k, b = line(l1, l2)
    return -d if (f[1] - b) / k > c[0] else d


def angle_abcd(a, b, c, d):
    return angle_at(a, b, (d[0] - (c[0] - b[0]), d[1] - (c[1] - b[1])))


def angle_abc2(a, b, c):
    phi = 180 - angle_at(a, c, b)
    k, off = line(a, b)
    return -phi if (c[1] - off) / k > c[0] else phi


FORMULAS = {
    "AngleABC": lambda a, b, c: angle_at(a, b, c),
    "AngleABC2": angle_abc2,
    "AngleABCD": angle_abcd,
    "AngleABCD2": lambda a, b, c, d: -angle_abcd(a, b, c, d)
    if signed_distance(a, b, d) > signed_distance(a, b, c) else angle_abcd(a, b, c, d),
    "AngleABCDMinus90Deg": lambda a, b, c, d: angle_abcd(a, b, c, d) - 90,
    "PtToLine2": signed_distance,
    "SubAB": lambda a, b: a - b,
    "MidPtAB": lambda a, b: ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2),
}


class AnalysisDefinitions(ServerTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.defs = {}

    def all_of(self, kind, modality="Cephalo_Lateral"):
        reply = self.ok("GET", "/api/v1/zezedor/%sbyallmodalities" % kind)
        self.assertEqual([m["modality"] for m in reply["modalities"]], ["Cephalo_Lateral", "ModelPhoto"])
        return next(m for m in reply["modalities"] if m["modality"] == modality)[kind]

    def test_model_photo_measurements_are_the_model_items(self):
        # The model-analysis item keys, in the items' order.
        teeth = ["Central Incisor", "Lateral Incisor", "Canine", "1st Premolar", "2nd Premolar", "1st Molar"]
        keys = ["%s %s" % (p, t) for p in ("Maxillar Left", "Maxillar Right", "Mandible Left", "Mandible Right")
                for t in teeth]
        keys += ["Maxillar Available Space", "Mandible Available Space", "PMBAW", "Lower Intermolar Width",
                 "Maxillar Available Space 1st Molar", "Mandible Available Space 1st Molar"]
        self.assertEqual([m["name"] for m in self.all_of("measurements", "ModelPhoto")], keys)
        self.assertEqual(self.all_of("landmarks", "ModelPhoto"), [])
        # K0002's model visit holds the calibrated model photo.
        images = self.ok("GET", "/api/v1/zezedor/recordsetimages/chartno/K0002/createddate/2024-06-18/seqno/1")
        self.assertEqual([(i["fileName"], i["modality"]) for i in images["recordsetImages"]],
                         [("20240618_0001.jpg", "ModelPhoto")])

    def test_definitions_are_complete_and_consistent(self):
        landmarks = {l["name"]: l for l in self.all_of("landmarks")}
        guidelines = {g["name"]: g for g in self.all_of("guidelines")}
        measurements = {m["name"]: m for m in self.all_of("measurements")}
        analyses = self.all_of("analyses")
        formulas = {f["name"]: f for f in self.ok("GET", "/api/v1/zezedor/formulas")["formulas"]}
        self.assertEqual(len(formulas), 40)
        self.assertEqual({a["analysisName"] for a in analyses}, {"Steiner", "Downs", "Ricketts"})
        self.assertEqual(len({l["bitmask"] for l in landmarks.values()}), len(landmarks))

        for lm in landmarks.values():
            self.assertIn(lm["type"], ("HL", "SL", "KO", "SO", "CL"))
            if lm["type"] == "CL":
                self.assertEqual(formulas[lm["formulaName"]]["outputType"], 0, lm["name"])
                for p in lm["params"]:
                    self.assertIn(p["landmark"], landmarks)
        for g in guidelines.values():
            self.assertEqual([list(p) for p in g["params"]], [["landmark"], ["landmark"]])
            self.assertTrue(all(p["landmark"] in landmarks for p in g["params"]))
        for m in measurements.values():
            f = formulas[m["formulaName"]]
            self.assertEqual(len(m["params"]), f["inputNum"], m["name"])
            for p in m["params"]:
                ((kind, value),) = p.items()
                self.assertIn(value, landmarks if kind == "landmark" else measurements)
            for sd in m["standardData"]:
                count = 10 if sd["dentalAgeType"] == 0 else 8
                self.assertEqual(len(sd["mean"].split("|")), count)
                self.assertEqual(len(sd["SD"].split("|")), count)
                self.assertIn(sd["gender"], ("M", "F"))
        for a in analyses:
            names = [m["name"] for g in a["measurementGroups"] for m in g["measurements"]]
            self.assertTrue(names)
            for n in names:
                self.assertTrue(any(sd["analysisName"] == a["analysisName"]
                                    for sd in measurements[n]["standardData"]), n)
                # Every landmark a measurement needs is listed in the analysis.
                needed = [v for p in measurements[n]["params"] for k, v in p.items()
                          if k == "landmark"]
                listed = {l["name"] for l in a["landmarks"]}
                self.assertTrue(set(needed) <= listed, (a["analysisName"], n))
            self.assertTrue({g["name"] for g in a["guidelines"]} <= set(guidelines))

        one = self.ok("GET", "/api/v1/zezedor/measurements/name/%s/modality/Cephalo_Lateral"
                      % "U1-NA%20mm")["measurementInfo"]
        self.assertEqual(one["name"], "U1-NA mm")
        listing = self.ok("GET", "/api/v1/zezedor/measurementsp2/modality/Cephalo_Lateral"
                          "/searchjson/false")["measurements"]
        self.assertTrue(next(m for m in listing if m["name"] == "ANB")["isCalculation"])
        sims = self.ok("GET", "/api/v1/zezedor/landmarksp4/simulationname/All")["landmarks"]
        self.assertEqual({s["simulationName"] for s in sims}, {"VTOSTO", "Profilogram"})
        self.assertEqual(self.ok("GET", "/api/v1/zezedor/analysesp2/modality/Photo_PA")
                         ["analyses"], [])

    def test_typical_face_lies_within_the_norms(self):
        landmarks = {l["name"]: l for l in self.all_of("landmarks")}
        measurements = {m["name"]: m for m in self.all_of("measurements")}
        points = dict(seed.TYPICAL_FACE)
        # The profilogram's landmarks, traced on the same face.
        points.update(profilogramdemo.TRACED_MM)
        for lm in landmarks.values():
            if lm["type"] == "CL":
                points[lm["name"]] = FORMULAS[lm["formulaName"]](
                    *[points[p["landmark"]] for p in lm["params"]])
        values = {}

        def value(name):
            if name not in values:
                m = measurements[name]
                args = [points[v] if k == "landmark" else value(v)
                        for p in m["params"] for k, v in p.items()]
                values[name] = FORMULAS[m["formulaName"]](*args)
            return values[name]

        for m in measurements.values():
            for sd in m["standardData"]:
                mean, dev = float(sd["mean"].split("|")[0]), float(sd["SD"].split("|")[0])
                with self.subTest(measurement=m["name"], analysis=sd["analysisName"]):
                    self.assertLessEqual(abs(value(m["name"]) - mean), 2 * dev,
                                         "%s = %.2f" % (m["name"], value(m["name"])))
        self.assertIn("AngleABC", catalog.FORMULA_NAMES)
