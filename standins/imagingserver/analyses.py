"""Cephalometric analysis definitions of the demo clinic (Steiner and Downs).

Landmarks, guidelines and measurements follow the classical textbook
definitions; standard values are the published adult norms, repeated for every
age index (ten chronological, eight Hellman) and both sexes.
"""

from . import catalog

CEPH = "Cephalo_Lateral"
STEINER = "Steiner"
DOWNS = "Downs"

# name, label, short name, type code, formula, parameter landmarks, description
_LANDMARKS = [
    ("S", "Sella", "S", "HL", "", (), "Centre of the sella turcica"),
    ("N", "Nasion", "N", "HL", "", (), "Most anterior point of the frontonasal suture"),
    ("Po", "Porion", "Po", "HL", "", (), "Uppermost point of the external auditory meatus"),
    ("Or", "Orbitale", "Or", "HL", "", (), "Lowest point on the inferior margin of the orbit"),
    ("ANS", "Anterior nasal spine", "ANS", "HL", "", (), "Tip of the anterior nasal spine"),
    ("PNS", "Posterior nasal spine", "PNS", "HL", "", (), "Tip of the posterior nasal spine"),
    ("A", "Point A", "A", "HL", "", (), "Deepest point of the anterior maxillary concavity"),
    ("B", "Point B", "B", "HL", "", (), "Deepest point of the anterior mandibular concavity"),
    ("Pog", "Pogonion", "Pog", "HL", "", (), "Most anterior point of the bony chin"),
    ("Gn", "Gnathion", "Gn", "HL", "", (), "Midpoint between pogonion and menton"),
    ("Me", "Menton", "Me", "HL", "", (), "Lowest point of the mandibular symphysis"),
    ("Go", "Gonion", "Go", "HL", "", (), "Most posterior inferior point of the mandibular angle"),
    ("UIT", "Upper incisor tip", "U1", "HL", "", (), "Incisal edge of the most prominent upper incisor"),
    ("UIA", "Upper incisor apex", "U1A", "HL", "", (), "Root apex of the upper incisor"),
    ("LIT", "Lower incisor tip", "L1", "HL", "", (), "Incisal edge of the most prominent lower incisor"),
    ("LIA", "Lower incisor apex", "L1A", "HL", "", (), "Root apex of the lower incisor"),
    ("UMT", "Upper molar mesial cusp", "U6", "HL", "", (), "Mesial cusp tip of the upper first molar"),
    ("Sn", "Subnasale", "Sn", "SL", "", (), "Junction of the nasal septum and the upper lip"),
    ("Pn", "Pronasale", "Pn", "SL", "", (), "Most prominent point of the nose"),
    ("Ls", "Labrale superius", "Ls", "SL", "", (), "Most anterior point of the upper lip"),
    ("Li", "Labrale inferius", "Li", "SL", "", (), "Most anterior point of the lower lip"),
    ("Pog'", "Soft tissue pogonion", "Pog'", "SL", "", (), "Most anterior point of the soft tissue chin"),
    ("OccI", "Incisal occlusal point", "OcI", "CL", "MidPtAB", ("UIT", "LIT"),
     "Midpoint of the incisal overlap"),
    ("Scl", "S-line point", "Scl", "CL", "MidPtAB", ("Sn", "Pn"),
     "Midpoint of the S-shaped curve between subnasale and pronasale"),
    # The soft-tissue profiles whose key points the soft-tissue landmarks are.
    ("Upper profile", "Upper profile", "UP", "SO", "", ("Pn", "Sn", "Ls"),
     "Soft-tissue profile from pronasale over subnasale to the upper lip"),
    ("Lower profile", "Lower profile", "LP", "SO", "", ("Li", "Pog'"),
     "Soft-tissue profile from the lower lip to the soft tissue chin"),
]

# The profiles are numbered below the others, so the numbers the server hands
# to landmarks added later stay as they were before the profiles.
_BITMASKS = {"Upper profile": 999, "Lower profile": 1000}

# name, label, type, parameter landmarks, starting, ending
_GUIDELINES = [
    ("SN", "S-N line", "L", ("S", "N"), 0.2, 0.8),
    ("FH", "Frankfort horizontal", "L", ("Po", "Or"), 0.4, 0.8),
    ("NA", "N-A line", "L", ("N", "A"), 0.2, 0.6),
    ("NB", "N-B line", "L", ("N", "B"), 0.2, 0.6),
    ("GoGn", "Go-Gn line", "L", ("Go", "Gn"), 0.4, 0.4),
    ("MP", "Mandibular plane", "L", ("Go", "Me"), 0.4, 0.4),
    ("OP", "Occlusal plane", "L", ("UMT", "OccI"), 0.8, 0.8),
    ("FP", "Facial plane", "L", ("N", "Pog"), 0.2, 0.4),
    ("AB", "A-B plane", "L", ("A", "B"), 0.4, 0.4),
    ("YA", "Y-axis", "L", ("S", "Gn"), 0.0, 0.4),
    ("U1", "Upper incisor axis", "L", ("UIA", "UIT"), 0.0, 0.2),
    ("L1", "Lower incisor axis", "L", ("LIA", "LIT"), 0.0, 0.2),
    ("SL", "S-line", "L", ("Pog'", "Scl"), 0.2, 0.2),
    ("APog", "A-Pog line", "L", ("A", "Pog"), 0.2, 0.2),
]

# name, label, formula, params (kind, value), description
_MEASUREMENTS = [
    ("SNA", "SNA", "AngleABC", (("landmark", "S"), ("landmark", "N"), ("landmark", "A")),
     "Angle S-N-A: anteroposterior position of the maxilla"),
    ("SNB", "SNB", "AngleABC", (("landmark", "S"), ("landmark", "N"), ("landmark", "B")),
     "Angle S-N-B: anteroposterior position of the mandible"),
    ("ANB", "ANB", "SubAB", (("measurement", "SNA"), ("measurement", "SNB")),
     "SNA minus SNB: sagittal jaw relation"),
    ("U1-NA", "U1 to NA (angle)", "AngleABCD",
     (("landmark", "UIT"), ("landmark", "UIA"), ("landmark", "N"), ("landmark", "A")),
     "Angle between the upper incisor axis and the N-A line"),
    ("U1-NA mm", "U1 to NA (mm)", "PtToLine2",
     (("landmark", "N"), ("landmark", "A"), ("landmark", "UIT")),
     "Distance of the upper incisor edge in front of the N-A line"),
    ("L1-NB", "L1 to NB (angle)", "AngleABCD",
     (("landmark", "LIT"), ("landmark", "LIA"), ("landmark", "B"), ("landmark", "N")),
     "Angle between the lower incisor axis and the N-B line"),
    ("L1-NB mm", "L1 to NB (mm)", "PtToLine2",
     (("landmark", "N"), ("landmark", "B"), ("landmark", "LIT")),
     "Distance of the lower incisor edge in front of the N-B line"),
    ("U1-L1", "Interincisal angle", "AngleABCD",
     (("landmark", "UIT"), ("landmark", "UIA"), ("landmark", "LIA"), ("landmark", "LIT")),
     "Angle between the long axes of the upper and lower incisors"),
    ("SN-OP", "Occlusal plane to SN", "AngleABCD",
     (("landmark", "N"), ("landmark", "S"), ("landmark", "UMT"), ("landmark", "OccI")),
     "Angle between the occlusal plane and the S-N line"),
    ("SN-GoGn", "GoGn to SN", "AngleABCD",
     (("landmark", "N"), ("landmark", "S"), ("landmark", "Go"), ("landmark", "Gn")),
     "Angle between the Go-Gn line and the S-N line"),
    ("Ls-SL", "Upper lip to S-line", "PtToLine2",
     (("landmark", "Pog'"), ("landmark", "Scl"), ("landmark", "Ls")),
     "Distance of the upper lip in front of the S-line"),
    ("Li-SL", "Lower lip to S-line", "PtToLine2",
     (("landmark", "Pog'"), ("landmark", "Scl"), ("landmark", "Li")),
     "Distance of the lower lip in front of the S-line"),
    ("Facial angle", "Facial angle", "AngleABCD",
     (("landmark", "Po"), ("landmark", "Or"), ("landmark", "N"), ("landmark", "Pog")),
     "Inferior inside angle between the facial plane and Frankfort horizontal"),
    ("Convexity", "Angle of convexity", "AngleABC2",
     (("landmark", "N"), ("landmark", "Pog"), ("landmark", "A")),
     "Angle N-A-Pog: positive when point A lies in front of the facial plane"),
    ("AB-FP", "A-B plane to facial plane", "AngleABCD2",
     (("landmark", "B"), ("landmark", "A"), ("landmark", "N"), ("landmark", "Pog")),
     "Angle between the A-B plane and the facial plane: negative when B lies behind A"),
    ("FMA", "Mandibular plane angle", "AngleABCD",
     (("landmark", "Or"), ("landmark", "Po"), ("landmark", "Go"), ("landmark", "Me")),
     "Angle between the mandibular plane and Frankfort horizontal"),
    ("Y-axis", "Y-axis", "AngleABCD",
     (("landmark", "Or"), ("landmark", "Po"), ("landmark", "S"), ("landmark", "Gn")),
     "Anterior inferior angle between S-Gn and Frankfort horizontal"),
    ("FH-OP", "Cant of occlusal plane", "AngleABCD",
     (("landmark", "Or"), ("landmark", "Po"), ("landmark", "UMT"), ("landmark", "OccI")),
     "Angle between the occlusal plane and Frankfort horizontal"),
    ("L1-OP", "L1 to occlusal plane", "AngleABCDMinus90Deg",
     (("landmark", "LIT"), ("landmark", "LIA"), ("landmark", "OccI"), ("landmark", "UMT")),
     "Angle between the lower incisor axis and the occlusal plane, minus 90 degrees"),
    ("L1-MP", "L1 to mandibular plane", "AngleABCDMinus90Deg",
     (("landmark", "LIT"), ("landmark", "LIA"), ("landmark", "Me"), ("landmark", "Go")),
     "Angle between the lower incisor axis and the mandibular plane, minus 90 degrees"),
    ("U1-APog", "U1 to A-Pog", "PtToLine2",
     (("landmark", "A"), ("landmark", "Pog"), ("landmark", "UIT")),
     "Distance of the upper incisor edge in front of the A-Pog line"),
]

# analysis -> measurement -> (mean, SD)
NORMS = {
    STEINER: {"SNA": (82.0, 2.0), "SNB": (80.0, 2.0), "ANB": (2.0, 2.0),
              "U1-NA": (22.0, 6.0), "U1-NA mm": (4.0, 2.0), "L1-NB": (25.0, 6.0),
              "L1-NB mm": (4.0, 2.0), "U1-L1": (131.0, 6.0), "SN-OP": (14.0, 3.0),
              "SN-GoGn": (32.0, 5.0), "Ls-SL": (0.0, 2.0), "Li-SL": (0.0, 2.0)},
    DOWNS: {"Facial angle": (87.8, 3.6), "Convexity": (0.0, 5.1), "AB-FP": (-4.6, 3.7),
            "FMA": (21.9, 3.2), "Y-axis": (59.4, 3.8), "FH-OP": (9.3, 3.8),
            "U1-L1": (135.4, 5.8), "L1-OP": (14.5, 6.9), "L1-MP": (1.4, 6.1),
            "U1-APog": (2.7, 1.8)},
}

# analysis -> label, groups (name, measurement names), guidelines, landmarks
_ANALYSES = {
    STEINER: ("Steiner Analysis",
              [("Skeletal", ["SNA", "SNB", "ANB", "SN-OP", "SN-GoGn"]),
               ("Dental", ["U1-NA", "U1-NA mm", "L1-NB", "L1-NB mm", "U1-L1"]),
               ("Soft tissue", ["Ls-SL", "Li-SL"])],
              ["SN", "NA", "NB", "GoGn", "OP", "U1", "L1", "SL"],
              ["S", "N", "A", "B", "Gn", "Go", "UIT", "UIA", "LIT", "LIA", "UMT", "Sn", "Pn",
               "Ls", "Li", "Pog'", "OccI", "Scl"]),
    DOWNS: ("Downs Analysis",
            [("Skeletal", ["Facial angle", "Convexity", "AB-FP", "FMA", "Y-axis"]),
             ("Dental", ["FH-OP", "U1-L1", "L1-OP", "L1-MP", "U1-APog"])],
            ["FH", "FP", "AB", "MP", "YA", "OP", "U1", "L1", "APog"],
            ["Po", "Or", "N", "A", "B", "Pog", "Gn", "Me", "Go", "S", "UIT", "UIA", "LIT",
             "LIA", "UMT", "OccI"]),
}

# Landmarks the treatment simulation and the profilogram work with.
SIMULATION_LANDMARKS = {
    "VTOSTO": ["N", "A", "B", "Pog", "Me", "UIT", "LIT", "Sn", "Pn", "Ls", "Li", "Pog'"],
    "Profilogram": ["S", "N", "Po", "Or", "ANS", "PNS", "A", "B", "Pog", "Gn", "Me", "Go"],
}

CHRONOLOGIC_AGE_INDEXES = 10
HELLMAN_AGE_INDEXES = 8
NORM_RACE = "Caucasian"

_LANDMARK_TYPE = {l[0]: l[3] for l in _LANDMARKS}
_LANDMARK_LABEL = {l[0]: l[1] for l in _LANDMARKS}
_GUIDELINE_LABEL = {g[0]: g[1] for g in _GUIDELINES}
_MEASUREMENT_LABEL = {m[0]: m[1] for m in _MEASUREMENTS}


def _using(kind, name):
    names = []
    for analysis, (_, groups, guides, marks) in _ANALYSES.items():
        if (kind == "landmark" and name in marks) or (kind == "guideline" and name in guides) or \
                (kind == "measurement" and any(name in ms for _, ms in groups)):
            names.append(analysis)
    return names


def _number_list(value, count):
    return "|".join(("%g" % value,) * count)


def landmark_objects():
    out = []
    for i, (name, label, short, typ, formula, params, desc) in enumerate(_LANDMARKS):
        out.append({"name": name, "label": label, "shortName": short,
                    "bitmask": _BITMASKS.get(name, 1001 + i),
                    "type": typ, "userAdded": False, "formulaName": formula,
                    "params": [{"landmark": p} for p in params], "description": desc,
                    "descriptionImage": "", "usingAnalysisList": _using("landmark", name)})
    return out


def guideline_objects():
    out = []
    for name, label, typ, params, starting, ending in _GUIDELINES:
        out.append({"name": name, "label": label, "description": label, "descriptionImage": "",
                    "type": typ, "params": [{"landmark": p} for p in params],
                    "starting": starting, "ending": ending, "userAdded": False,
                    "usingAnalysisList": _using("guideline", name)})
    return out


def _standard_data(name):
    entries = []
    for analysis, norms in NORMS.items():
        if name not in norms:
            continue
        mean, sd = norms[name]
        for gender in ("M", "F"):
            for age_type, count in ((0, CHRONOLOGIC_AGE_INDEXES), (1, HELLMAN_AGE_INDEXES)):
                entries.append({"race": NORM_RACE, "dentalAgeType": age_type, "gender": gender,
                                "userUpdated": False, "mean": _number_list(mean, count),
                                "SD": _number_list(sd, count), "analysisName": analysis})
    return entries


def measurement_objects():
    out = []
    for name, label, formula, params, desc in _MEASUREMENTS:
        out.append({"name": name, "label": label, "shortName": name, "description": desc,
                    "descriptionImage": "", "formulaName": formula,
                    "params": [{k: v} for k, v in params], "userAdded": False,
                    "usingAnalysisList": _using("measurement", name),
                    "standardData": _standard_data(name)})
    return out


def _display_landmarks(params):
    marks = [v for k, v in params if k == "landmark"]
    return marks[-1:] if marks else []


def analysis_objects():
    params_of = {m[0]: m[3] for m in _MEASUREMENTS}
    out = []
    for name, (label, groups, guides, marks) in _ANALYSES.items():
        order = 0
        group_objs = []
        for group, names in groups:
            entries = []
            for m in names:
                order += 1
                entries.append({"name": m, "label": _MEASUREMENT_LABEL[m], "userAdded": False,
                                "displayedOrder": order,
                                "displayInfo": {"landmarks": _display_landmarks(params_of[m]),
                                                "ratio": 0.5, "offsetX": 4.0, "offsetY": 0.0,
                                                "display": 1}})
            group_objs.append({"name": group, "measurements": entries})
        out.append({"analysisName": name, "analysisLabel": label, "analysisUserAdded": False,
                    "disused": False, "measurementGroups": group_objs,
                    "guidelines": [{"name": g, "label": _GUIDELINE_LABEL[g], "userAdded": False}
                                   for g in guides],
                    "landmarks": [{"name": l, "label": _LANDMARK_LABEL[l], "userAdded": False,
                                   "type": _LANDMARK_TYPE[l]} for l in marks]})
    return out


class Definitions:
    """All definitions by modality, built once."""

    def __init__(self):
        self.by_modality = {CEPH: {"analyses": analysis_objects(),
                                   "landmarks": landmark_objects(),
                                   "guidelines": guideline_objects(),
                                   "measurements": measurement_objects()}}
        self.formulas = catalog.formulas_json()
        self.simulation = SIMULATION_LANDMARKS

    def items(self, modality, kind):
        return self.by_modality.get(modality, {}).get(kind, [])

    def find(self, modality, kind, name, key="name"):
        for obj in self.items(modality, kind):
            if obj[key] == name:
                return obj
        return None

    def by_all_modalities(self, kind):
        return [{"modality": m, kind: defs[kind]} for m, defs in self.by_modality.items()]

    def simulation_landmarks(self, simulation):
        names = catalog.SIMULATION_NAMES[1:] if simulation == "All" else [simulation]
        out = []
        for sim in names:
            for lm in self.simulation.get(sim, []):
                out.append({"name": lm, "label": _LANDMARK_LABEL[lm], "simulationName": sim})
        return out


# Treatment simulation: the landmarks a dragged control point moves, and how
# far the soft tissue follows it, per skeletal class (textbook VTO ratios).
# Movement kinds: 0 rotation, 1 translation, 2 both.
VTOSTO_CONTROL_POINTS = [
    {"controlPointLandmarkName": "UIT", "rotateCenterLandmarkName": "UIA",
     "affectedLandmarks": [{"name": "UIT", "type": 2, "part": 0}, {"name": "UIA", "type": 1, "part": 0},
                           {"name": "Ls", "type": 1, "part": 0}, {"name": "Sn", "type": 1, "part": 0}]},
    {"controlPointLandmarkName": "LIT", "rotateCenterLandmarkName": "LIA",
     "affectedLandmarks": [{"name": "LIT", "type": 2, "part": 0}, {"name": "LIA", "type": 1, "part": 0},
                           {"name": "Li", "type": 1, "part": 0}]},
    {"controlPointLandmarkName": "Pog", "rotateCenterLandmarkName": "Go",
     "affectedLandmarks": [{"name": "Pog", "type": 2, "part": 0}, {"name": "B", "type": 2, "part": 0},
                           {"name": "Gn", "type": 2, "part": 0}, {"name": "Me", "type": 2, "part": 0},
                           {"name": "LIT", "type": 2, "part": 0}, {"name": "LIA", "type": 2, "part": 0},
                           {"name": "Li", "type": 2, "part": 0}, {"name": "Pog'", "type": 2, "part": 0}]},
]

_VTOSTO_RATIOS = {
    # control point: [(soft-tissue landmark, label, x, y)] per class
    "Class I": {"UIT": [("Ls", "Labrale superius", 0.6, 0.4), ("Sn", "Subnasale", 0.3, 0.2)],
                "LIT": [("Li", "Labrale inferius", 0.7, 0.5)],
                "Pog": [("Pog'", "Soft tissue pogonion", 1.0, 1.0), ("Li", "Labrale inferius", 0.3, 0.4)]},
    "Class II Division 1": {"UIT": [("Ls", "Labrale superius", 0.5, 0.4), ("Sn", "Subnasale", 0.2, 0.2)],
                            "LIT": [("Li", "Labrale inferius", 0.8, 0.5)],
                            "Pog": [("Pog'", "Soft tissue pogonion", 0.9, 1.0), ("Li", "Labrale inferius", 0.4, 0.4)]},
    "Class III": {"UIT": [("Ls", "Labrale superius", 0.7, 0.4), ("Sn", "Subnasale", 0.3, 0.2)],
                  "LIT": [("Li", "Labrale inferius", 0.6, 0.5)],
                  "Pog": [("Pog'", "Soft tissue pogonion", 1.0, 0.9), ("Li", "Labrale inferius", 0.3, 0.3)]},
}

_CONTROL_POINT_LABEL = {"UIT": "Upper incisor tip", "LIT": "Lower incisor tip", "Pog": "Pogonion"}

VTOSTO_SETTINGS = [
    {"raceName": "Caucasian", "raceLabel": "Caucasian", "className": cls, "landmarkName": cp,
     "landmarkLabel": _CONTROL_POINT_LABEL[cp],
     "softTissueLandmarkMovements": [{"name": n, "label": label, "x": x, "y": y, "userUpdated": False}
                                     for n, label, x, y in moves]}
    for cls, points in _VTOSTO_RATIOS.items() for cp, moves in points.items()
]
