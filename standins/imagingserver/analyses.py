"""Cephalometric analysis definitions of the demo clinic (Steiner and Downs).

Landmarks, guidelines and measurements follow the classical textbook
definitions; standard values are the published adult norms, repeated for every
age index (ten chronological, eight Hellman) and both sexes.
"""

from . import catalog
from . import demomodelphoto

CEPH = "Cephalo_Lateral"
STEINER = "Steiner"
DOWNS = "Downs"

# The demo's incisor and soft-tissue landmark names, used all through below.
UPPER_INCISOR, UPPER_APEX = "Maxilla 1 crown", "Maxilla 1 root"
LOWER_INCISOR, LOWER_APEX = "Mandible 1 crown", "Mandible 1 root"
SUBNASALE, PRONASALE, SOFT_POGONION = "Subnasale", "Pronasale", "Soft tissue pogonion"
UPPER_LIP, LOWER_LIP = "Labrale superior", "Labrale inferius"
ANS, PNS = "Anterior Nasal Spine", "Posterior Nasal Spine"
A_POINT, B_POINT, POGONION = "A-Point", "B-Point", "Pogonion"

# The soft-tissue profiles' key points, in tracing order.
UPPER_PROFILE = ("Glabella", "Point 1", "Soft tissue nasion", "Point 2", "Dorsum of nose", "Pronasale",
                 "Columella point", "Subnasale", "Soft tissue A-point", "Labrale superior", "Upper lip",
                 "Stomion superius", "Upper embrasure")
LOWER_PROFILE = ("Lower embrasure", "Stomion inferius", "Lower lip", "Labrale inferius", "Point 3",
                 "Soft tissue B-point", "Mentolabial sulcus", "Soft tissue pogonion", "Soft tissue gnathion",
                 "Soft Menton", "Point 4", "Cervical point")

# name, label, short name, type code, formula, parameter landmarks, description
_LANDMARKS = [
    ("S", "Sella", "S", "HL", "", (), "Centre of the sella turcica"),
    ("N", "Nasion", "N", "HL", "", (), "Most anterior point of the frontonasal suture"),
    ("Po", "Porion", "Po", "HL", "", (), "Uppermost point of the external auditory meatus"),
    ("Or", "Orbitale", "Or", "HL", "", (), "Lowest point on the inferior margin of the orbit"),
    (ANS, "Anterior nasal spine", "ANS", "HL", "", (), "Tip of the anterior nasal spine"),
    (PNS, "Posterior nasal spine", "PNS", "HL", "", (), "Tip of the posterior nasal spine"),
    (A_POINT, "Point A", "A", "HL", "", (), "Deepest point of the anterior maxillary concavity"),
    (B_POINT, "Point B", "B", "HL", "", (), "Deepest point of the anterior mandibular concavity"),
    (POGONION, "Pogonion", "Pog", "HL", "", (), "Most anterior point of the bony chin"),
    ("Gn", "Gnathion", "Gn", "HL", "", (), "Midpoint between pogonion and menton"),
    ("Me", "Menton", "Me", "HL", "", (), "Lowest point of the mandibular symphysis"),
    ("Go", "Gonion", "Go", "HL", "", (), "Most posterior inferior point of the mandibular angle"),
    ("Maxilla 1 crown", "Upper incisor tip", "U1", "HL", "", (),
     "Incisal edge of the most prominent upper incisor"),
    ("Maxilla 1 root", "Upper incisor apex", "U1A", "HL", "", (), "Root apex of the upper incisor"),
    ("Mandible 1 crown", "Lower incisor tip", "L1", "HL", "", (),
     "Incisal edge of the most prominent lower incisor"),
    ("Mandible 1 root", "Lower incisor apex", "L1A", "HL", "", (), "Root apex of the lower incisor"),
    ("UMT", "Upper molar mesial cusp", "U6", "HL", "", (), "Mesial cusp tip of the upper first molar"),
    ("Subnasale", "Subnasale", "Sn", "SL", "", (), "Junction of the nasal septum and the upper lip"),
    ("Pronasale", "Pronasale", "Pn", "SL", "", (), "Most prominent point of the nose"),
    ("Labrale superior", "Labrale superius", "Ls", "SL", "", (), "Most anterior point of the upper lip"),
    ("Labrale inferius", "Labrale inferius", "Li", "SL", "", (), "Most anterior point of the lower lip"),
    ("Soft tissue pogonion", "Soft tissue pogonion", "Pog'", "SL", "", (),
     "Most anterior point of the soft tissue chin"),
    ("OccI", "Incisal occlusal point", "OcI", "CL", "MidPtAB", (UPPER_INCISOR, LOWER_INCISOR),
     "Midpoint of the incisal overlap"),
    ("Scl", "S-line point", "Scl", "CL", "MidPtAB", (SUBNASALE, PRONASALE),
     "Midpoint of the S-shaped curve between subnasale and pronasale"),
    # The soft-tissue profiles whose key points the soft-tissue landmarks are.
    ("Upper profile", "Upper profile", "UP", "SO", "", UPPER_PROFILE,
     "Soft-tissue profile from the glabella over the nose to the upper lip"),
    ("Lower profile", "Lower profile", "LP", "SO", "", LOWER_PROFILE,
     "Soft-tissue profile from the lower lip over the chin to the throat"),
    # Added after the profiles, so the numbers of the landmarks above stay.
    ("Maxilla 6 root", "Upper first molar root", "U6R", "HL", "", (), "Root apex of the upper first molar"),
    ("Maxilla 6 distal", "Upper first molar distal", "U6D", "HL", "", (),
     "Distal contact point of the upper first molar crown"),
    ("Mandible 6 root", "Lower first molar root", "L6R", "HL", "", (), "Root apex of the lower first molar"),
    ("Mandible 6 distal", "Lower first molar distal", "L6D", "HL", "", (),
     "Distal contact point of the lower first molar crown"),
    ("Maxilla", "Maxilla", "Mx", "KO", "", (), "Outline of the maxilla from the nasal floor to the palate"),
    ("Mandible", "Mandible", "Md", "KO", "", (), "Lower border of the mandibular body"),
    ("Symphysis", "Symphysis", "Sy", "KO", "", (), "Outline of the mandibular symphysis"),
] + [(name, name, short, "SL", "", (), desc) for name, short, desc in (
    ("Glabella", "G'", "Most prominent point of the soft-tissue forehead"),
    ("Point 1", "P1", "Profile point between glabella and soft tissue nasion"),
    ("Soft tissue nasion", "N'", "Deepest point of the soft tissue between forehead and nose"),
    ("Point 2", "P2", "Profile point between soft tissue nasion and the dorsum of the nose"),
    ("Dorsum of nose", "DN", "Midpoint of the nasal dorsum"),
    ("Columella point", "Cm", "Most anterior point of the columella"),
    ("Soft tissue A-point", "A'", "Deepest point of the upper lip concavity"),
    ("Upper lip", "UL", "Lower part of the upper lip's vermilion"),
    ("Stomion superius", "Sts", "Lowest point of the upper lip"),
    ("Upper embrasure", "UE", "Upper lip's end at the lip embrasure"),
    ("Lower embrasure", "LE", "Lower lip's end at the lip embrasure"),
    ("Stomion inferius", "Sti", "Highest point of the lower lip"),
    ("Lower lip", "LL", "Upper part of the lower lip's vermilion"),
    ("Point 3", "P3", "Profile point between the lower lip and soft tissue B-point"),
    ("Soft tissue B-point", "B'", "Deepest point of the lower lip concavity"),
    ("Mentolabial sulcus", "Ms", "Fold between the lower lip and the chin"),
    ("Soft tissue gnathion", "Gn'", "Midpoint between soft tissue pogonion and soft menton"),
    ("Soft Menton", "Me'", "Lowest point of the soft-tissue chin"),
    ("Point 4", "P4", "Profile point between soft menton and the cervical point"),
    ("Cervical point", "C", "Junction of the submental area and the neck"))]

# The profiles and everything after them are numbered below the others,
# counting down, so the numbers the server hands to landmarks added later
# stay as they were before them.
_BITMASKS = {"Upper profile": 999, "Lower profile": 1000}
_AFTER_PROFILES = [l[0] for l in _LANDMARKS].index("Lower profile") + 1
_BITMASKS.update({l[0]: 998 - i for i, l in enumerate(_LANDMARKS[_AFTER_PROFILES:])})

# name, label, type, parameter landmarks, starting, ending
_GUIDELINES = [
    ("SN", "S-N line", "L", ("S", "N"), 0.2, 0.8),
    ("FH", "Frankfort horizontal", "L", ("Po", "Or"), 0.4, 0.8),
    ("NA", "N-A line", "L", ("N", A_POINT), 0.2, 0.6),
    ("NB", "N-B line", "L", ("N", B_POINT), 0.2, 0.6),
    ("GoGn", "Go-Gn line", "L", ("Go", "Gn"), 0.4, 0.4),
    ("MP", "Mandibular plane", "L", ("Go", "Me"), 0.4, 0.4),
    ("OP", "Occlusal plane", "L", ("UMT", "OccI"), 0.8, 0.8),
    ("FP", "Facial plane", "L", ("N", POGONION), 0.2, 0.4),
    ("AB", "A-B plane", "L", (A_POINT, B_POINT), 0.4, 0.4),
    ("YA", "Y-axis", "L", ("S", "Gn"), 0.0, 0.4),
    ("U1", "Upper incisor axis", "L", (UPPER_APEX, UPPER_INCISOR), 0.0, 0.2),
    ("L1", "Lower incisor axis", "L", (LOWER_APEX, LOWER_INCISOR), 0.0, 0.2),
    ("SL", "S-line", "L", (SOFT_POGONION, "Scl"), 0.2, 0.2),
    ("APog", "A-Pog line", "L", (A_POINT, POGONION), 0.2, 0.2),
]

# name, label, formula, params (kind, value), description
_MEASUREMENTS = [
    ("SNA", "SNA", "AngleABC", (("landmark", "S"), ("landmark", "N"), ("landmark", A_POINT)),
     "Angle S-N-A: anteroposterior position of the maxilla"),
    ("SNB", "SNB", "AngleABC", (("landmark", "S"), ("landmark", "N"), ("landmark", B_POINT)),
     "Angle S-N-B: anteroposterior position of the mandible"),
    ("ANB", "ANB", "SubAB", (("measurement", "SNA"), ("measurement", "SNB")),
     "SNA minus SNB: sagittal jaw relation"),
    ("U1-NA", "U1 to NA (angle)", "AngleABCD",
     (("landmark", UPPER_INCISOR), ("landmark", UPPER_APEX), ("landmark", "N"), ("landmark", A_POINT)),
     "Angle between the upper incisor axis and the N-A line"),
    ("U1-NA mm", "U1 to NA (mm)", "PtToLine2",
     (("landmark", "N"), ("landmark", A_POINT), ("landmark", UPPER_INCISOR)),
     "Distance of the upper incisor edge in front of the N-A line"),
    ("L1-NB", "L1 to NB (angle)", "AngleABCD",
     (("landmark", LOWER_INCISOR), ("landmark", LOWER_APEX), ("landmark", B_POINT), ("landmark", "N")),
     "Angle between the lower incisor axis and the N-B line"),
    ("L1-NB mm", "L1 to NB (mm)", "PtToLine2",
     (("landmark", "N"), ("landmark", B_POINT), ("landmark", LOWER_INCISOR)),
     "Distance of the lower incisor edge in front of the N-B line"),
    ("U1-L1", "Interincisal angle", "AngleABCD",
     (("landmark", UPPER_INCISOR), ("landmark", UPPER_APEX), ("landmark", LOWER_APEX),
      ("landmark", LOWER_INCISOR)),
     "Angle between the long axes of the upper and lower incisors"),
    ("SN-OP", "Occlusal plane to SN", "AngleABCD",
     (("landmark", "N"), ("landmark", "S"), ("landmark", "UMT"), ("landmark", "OccI")),
     "Angle between the occlusal plane and the S-N line"),
    ("SN-GoGn", "GoGn to SN", "AngleABCD",
     (("landmark", "N"), ("landmark", "S"), ("landmark", "Go"), ("landmark", "Gn")),
     "Angle between the Go-Gn line and the S-N line"),
    ("Ls-SL", "Upper lip to S-line", "PtToLine2",
     (("landmark", SOFT_POGONION), ("landmark", "Scl"), ("landmark", UPPER_LIP)),
     "Distance of the upper lip in front of the S-line"),
    ("Li-SL", "Lower lip to S-line", "PtToLine2",
     (("landmark", SOFT_POGONION), ("landmark", "Scl"), ("landmark", LOWER_LIP)),
     "Distance of the lower lip in front of the S-line"),
    ("Facial angle", "Facial angle", "AngleABCD",
     (("landmark", "Po"), ("landmark", "Or"), ("landmark", "N"), ("landmark", POGONION)),
     "Inferior inside angle between the facial plane and Frankfort horizontal"),
    ("Convexity", "Angle of convexity", "AngleABC2",
     (("landmark", "N"), ("landmark", POGONION), ("landmark", A_POINT)),
     "Angle N-A-Pog: positive when point A lies in front of the facial plane"),
    ("AB-FP", "A-B plane to facial plane", "AngleABCD2",
     (("landmark", B_POINT), ("landmark", A_POINT), ("landmark", "N"), ("landmark", POGONION)),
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
     (("landmark", LOWER_INCISOR), ("landmark", LOWER_APEX), ("landmark", "OccI"), ("landmark", "UMT")),
     "Angle between the lower incisor axis and the occlusal plane, minus 90 degrees"),
    ("L1-MP", "L1 to mandibular plane", "AngleABCDMinus90Deg",
     (("landmark", LOWER_INCISOR), ("landmark", LOWER_APEX), ("landmark", "Me"), ("landmark", "Go")),
     "Angle between the lower incisor axis and the mandibular plane, minus 90 degrees"),
    ("U1-APog", "U1 to A-Pog", "PtToLine2",
     (("landmark", A_POINT), ("landmark", POGONION), ("landmark", UPPER_INCISOR)),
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
              ["S", "N", A_POINT, B_POINT, "Gn", "Go", UPPER_INCISOR, UPPER_APEX, LOWER_INCISOR, LOWER_APEX, "UMT",
               SUBNASALE, PRONASALE, UPPER_LIP, LOWER_LIP, SOFT_POGONION, "OccI", "Scl"]),
    DOWNS: ("Downs Analysis",
            [("Skeletal", ["Facial angle", "Convexity", "AB-FP", "FMA", "Y-axis"]),
             ("Dental", ["FH-OP", "U1-L1", "L1-OP", "L1-MP", "U1-APog"])],
            ["FH", "FP", "AB", "MP", "YA", "OP", "U1", "L1", "APog"],
            ["Po", "Or", "N", A_POINT, B_POINT, POGONION, "Gn", "Me", "Go", "S", UPPER_INCISOR, UPPER_APEX,
             LOWER_INCISOR, LOWER_APEX, "UMT", "OccI"]),
}

# Landmarks the treatment simulation and the profilogram work with.
SIMULATION_LANDMARKS = {
    "VTOSTO": ["N", A_POINT, B_POINT, POGONION, "Me", UPPER_INCISOR, LOWER_INCISOR, SUBNASALE, PRONASALE,
               UPPER_LIP, LOWER_LIP, SOFT_POGONION],
    "Profilogram": ["S", "N", "Po", "Or", ANS, PNS, A_POINT, B_POINT, POGONION, "Gn", "Me", "Go"],
}

CHRONOLOGIC_AGE_INDEXES = 10
HELLMAN_AGE_INDEXES = 8
# The demo patients' races, each with the same norms.
NORM_RACES = ("Caucasian", "Asian")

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
        for race in NORM_RACES:
            for gender in ("M", "F"):
                for age_type, count in ((0, CHRONOLOGIC_AGE_INDEXES), (1, HELLMAN_AGE_INDEXES)):
                    entries.append({"race": race, "dentalAgeType": age_type, "gender": gender,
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
                                   "measurements": measurement_objects()},
                            demomodelphoto.MODALITY: {"measurements": demomodelphoto.measurement_objects()}}
        self.formulas = catalog.formulas_json()
        self.simulation = SIMULATION_LANDMARKS

    def items(self, modality, kind):
        return self.by_modality.get(modality, {}).get(kind, [])

    def find(self, modality, kind, name, key="name"):
        for obj in self.items(modality, kind):
            if obj[key] == name:
                return obj
        return None

    def by_all_modalities(self, kind, doubled=None):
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
    {"controlPointLandmarkName": UPPER_INCISOR, "rotateCenterLandmarkName": UPPER_APEX,
     "affectedLandmarks": [{"name": UPPER_INCISOR, "type": 2, "part": 0}, {"name": UPPER_APEX, "type": 1, "part": 0},
                           {"name": UPPER_LIP, "type": 1, "part": 0}, {"name": SUBNASALE, "type": 1, "part": 0}]},
    {"controlPointLandmarkName": LOWER_INCISOR, "rotateCenterLandmarkName": LOWER_APEX,
     "affectedLandmarks": [{"name": LOWER_INCISOR, "type": 2, "part": 0}, {"name": LOWER_APEX, "type": 1, "part": 0},
                           {"name": LOWER_LIP, "type": 1, "part": 0}]},
    {"controlPointLandmarkName": POGONION, "rotateCenterLandmarkName": "Go",
     "affectedLandmarks": [{"name": POGONION, "type": 2, "part": 0}, {"name": B_POINT, "type": 2, "part": 0},
                           {"name": "Gn", "type": 2, "part": 0}, {"name": "Me", "type": 2, "part": 0},
                           {"name": LOWER_INCISOR, "type": 2, "part": 0}, {"name": LOWER_APEX, "type": 2, "part": 0},
                           {"name": LOWER_LIP, "type": 2, "part": 0}, {"name": SOFT_POGONION, "type": 2, "part": 0}]},
]

_VTOSTO_RATIOS = {
    # control point: [(soft-tissue landmark, x, y)] per class
    "Class I": {UPPER_INCISOR: [(UPPER_LIP, 0.6, 0.4), (SUBNASALE, 0.3, 0.2)],
                LOWER_INCISOR: [(LOWER_LIP, 0.7, 0.5)],
                POGONION: [(SOFT_POGONION, 1.0, 1.0), (LOWER_LIP, 0.3, 0.4)]},
    "Class II Division 1": {UPPER_INCISOR: [(UPPER_LIP, 0.5, 0.4), (SUBNASALE, 0.2, 0.2)],
                            LOWER_INCISOR: [(LOWER_LIP, 0.8, 0.5)],
                            POGONION: [(SOFT_POGONION, 0.9, 1.0), (LOWER_LIP, 0.4, 0.4)]},
    "Class III": {UPPER_INCISOR: [(UPPER_LIP, 0.7, 0.4), (SUBNASALE, 0.3, 0.2)],
                  LOWER_INCISOR: [(LOWER_LIP, 0.6, 0.5)],
                  POGONION: [(SOFT_POGONION, 1.0, 0.9), (LOWER_LIP, 0.3, 0.3)]},
}

_CONTROL_POINT_LABEL = {UPPER_INCISOR: "Upper incisor tip", LOWER_INCISOR: "Lower incisor tip", POGONION: "Pogonion"}

VTOSTO_SETTINGS = [
    {"raceName": "Caucasian", "raceLabel": "Caucasian", "className": cls, "landmarkName": cp,
     "landmarkLabel": _CONTROL_POINT_LABEL[cp],
     "softTissueLandmarkMovements": [{"name": n, "label": _LANDMARK_LABEL[n], "x": x, "y": y,
                                      "userUpdated": False} for n, x, y in moves]}
    for cls, points in _VTOSTO_RATIOS.items() for cp, moves in points.items()
]
