"""Fixed vocabularies the web server shares with its clients."""

MODALITIES = (
    "Photo_Lateral, Photo_PA, Photo_A45, Photo_Smile, Photo_3D, Intraoral_Right, "
    "Intraoral_Front, Intraoral_Left, Intraoral_Upper, Intraoral_Lower, Intraoral_Bite, "
    "Cephalo_Lateral, Cephalo_PA, Cephalo_SMV, Panorama, TMJ, Cephalo_Carpus, "
    "Model3D_Upper, Model3D_Lower, ModelPhoto, ModelPhoto_Right, ModelPhoto_Front, "
    "ModelPhoto_Left, ModelPhoto_Upper, ModelPhoto_Lower, Extra1, Extra2, Extra3, Extra4, "
    "Extra5, Extra6, Extra7, Extra8, Extra9, Extra10, Extra11, Extra12, Extra13, Extra14, "
    "Extra15, Captured").split(", ")

assert len(MODALITIES) == 41

# The modalities that take analyses: what the analysis-definition endpoints
# list as analysis types, in this order.
ANALYSIS_MODALITIES = ["Cephalo_Lateral", "Cephalo_PA", "Cephalo_SMV", "ModelPhoto"]


def modality_label(name):
    if name.startswith("Extra"):
        return "Extra " + name[5:]
    return name.replace("_", " ")


# File kinds by position; positions 0-10 are patient files, 11-24 system files.
FILE_KINDS = ["IMG", "THM", "TAG", "OTG", "FFG", "BPT", "OBJ", "CHT", "CHT", "CTH", "PHI",
              "SET", "LVO", "LTO", "LMO", "LMI", "LCO", "LCI", "LPH", "LPT", "LCT", "SCP",
              "STH", "SCU", "UTH"]
PATIENT_FILE_TYPES = frozenset(FILE_KINDS[:11])
SYSTEM_FILE_TYPES = frozenset(FILE_KINDS[11:])
# Analysis-chart PDFs uploaded through the chart endpoint.
CHART_PDF_TYPE = "PDF"

IMAGE_MODALITIES = ["ePanorama", "eCephalo", "eCT", "eIOSensor", "eIOCamera", "eIOXRay",
                    "eDSLR", "eThreeDPhoto", "eImpression", "eIOScanner", "eCapture", "eOther",
                    "eDontCare", "eFile", "eUnknown", "eAnyModality"]
SOURCE_TYPES = ["eUnknownSourceType", "eLinkage_xmlSourceType", "ePollenrySourceType",
                "eBrindellSourceType", "eCorrimoSourceType", "eMirvan_iSourceType",
                "eSolvan_iSourceType", "eSolvanexSourceType", "eMigrationSourceType",
                "eEtcSourceType", "eEndSourceType", "eTavimoSourceType",
                "eDentalServiceWebSourceType", "eKalvoraSourceType",
                "eKalvoraMigrationSourceType", "ePortunaSourceType", "eMirvanWebSourceType",
                "e3rdPartySourceType"]
GROUPING_MODES = ["eUnknownGroupingMode", "eQ5Mode", "eX9Mode"]
SIMULATION_NAMES = ["All", "VTOSTO", "Profilogram"]

CLASSIFICATIONS = ["Class I", "Class II Division 1", "Class II Division 2", "Class III"]
RECORDSET_STAGES = ["Initial", "Progress", "Final", "Retention"]
RACES = [("Caucasian", "Caucasian"), ("Asian", "Asian"), ("African", "African"),
         ("Hispanic", "Hispanic")]

# Output unit kinds of the formula list.
UNIT_NONE, UNIT_LENGTH, UNIT_ANGLE, UNIT_PERCENT, UNIT_AREA = 0, 1, 2, 3, 4
# Parameter kinds of the formula list.
PARAM_LANDMARK, PARAM_MEASUREMENT = 0, 1

# name, number of inputs (without the scale), input kind, output kind, unit, description
_POINT, _NUMBER = PARAM_LANDMARK, PARAM_MEASUREMENT
FORMULAS = [
    ("PtToPt", 2, _POINT, _NUMBER, UNIT_LENGTH, "Distance between two points"),
    ("PtToLine", 3, _POINT, _NUMBER, UNIT_LENGTH, "Distance from point C to line AB"),
    ("PtToLine2", 3, _POINT, _NUMBER, UNIT_LENGTH, "Signed distance from point C to line AB"),
    ("PtToPtPerToLine", 4, _POINT, _NUMBER, UNIT_LENGTH, "Distance of two points across a line"),
    ("PtToPtParalToLine", 4, _POINT, _NUMBER, UNIT_LENGTH, "Distance of two points along a line"),
    ("DifOf2PtPerToLine", 4, _POINT, _NUMBER, UNIT_LENGTH, "Difference of two point-line distances"),
    ("DifOf2PtParalToLine", 4, _POINT, _NUMBER, UNIT_LENGTH, "Offset of two projections on a line"),
    ("AngleABCD", 4, _POINT, _NUMBER, UNIT_ANGLE, "Angle between lines BA and CD"),
    ("AngleABCD2", 4, _POINT, _NUMBER, UNIT_ANGLE, "Signed angle between lines BA and CD"),
    ("AngleABCD3", 4, _POINT, _NUMBER, UNIT_ANGLE, "Signed angle between lines BA and CD"),
    ("Angle90DegABCD", 4, _POINT, _NUMBER, UNIT_ANGLE, "90 degrees minus angle ABCD"),
    ("AngleABCDMinus90Deg", 4, _POINT, _NUMBER, UNIT_ANGLE, "Angle ABCD minus 90 degrees"),
    ("AngleABC", 3, _POINT, _NUMBER, UNIT_ANGLE, "Angle at vertex B"),
    ("AngleABC2", 3, _POINT, _NUMBER, UNIT_ANGLE, "Signed supplement of the angle at C"),
    ("Angle90DegMinusABC", 3, _POINT, _NUMBER, UNIT_ANGLE, "90 degrees minus angle ABC"),
    ("SumAB", 2, _NUMBER, _NUMBER, UNIT_NONE, "a + b"),
    ("SumABC", 3, _NUMBER, _NUMBER, UNIT_NONE, "a + b + c"),
    ("SubAB", 2, _NUMBER, _NUMBER, UNIT_NONE, "a - b"),
    ("DevAByB", 2, _NUMBER, _NUMBER, UNIT_NONE, "a / b"),
    ("PercentAB", 2, _NUMBER, _NUMBER, UNIT_PERCENT, "a / b * 100"),
    ("CalOfExIndex", 4, _NUMBER, _NUMBER, UNIT_NONE, "Extraction index"),
    ("PtFor7Deg", 2, _POINT, _POINT, UNIT_NONE, "B rotated by 7 degrees about A"),
    ("PtToLinePer", 3, _POINT, _POINT, UNIT_NONE, "Foot of the perpendicular from C to AB"),
    ("PerLineLmtPt", 4, _POINT, _POINT, UNIT_NONE, "Perpendicular from C to AB at the height of D"),
    ("InterPt", 4, _POINT, _POINT, UNIT_NONE, "Intersection of lines AB and CD"),
    ("XiPt", 4, _POINT, _POINT, UNIT_NONE, "Centre of the bounding box of four points"),
    ("InterOfAVerLineAndBHorLine", 2, _POINT, _POINT, UNIT_NONE, "Point (A.x, B.y)"),
    ("VLmtOfLine", 3, _POINT, _POINT, UNIT_NONE, "Point of line AB at the height of C"),
    ("HLmtOfLine", 3, _POINT, _POINT, UNIT_NONE, "Point of line AB at the abscissa of C"),
    ("MulAByB", 2, _NUMBER, _NUMBER, UNIT_NONE, "a * b"),
    ("AreaABC", 3, _POINT, _NUMBER, UNIT_AREA, "Triangle area"),
    ("AreaABCD", 4, _POINT, _NUMBER, UNIT_AREA, "Quadrilateral area"),
    ("MidPtAB", 2, _POINT, _POINT, UNIT_NONE, "Midpoint of A and B"),
    ("MidPtABC", 3, _POINT, _POINT, UNIT_NONE, "Centroid of three points"),
    ("MidPtABCD", 4, _POINT, _POINT, UNIT_NONE, "Centroid of four points"),
    ("PtToPtHDist", 2, _POINT, _NUMBER, UNIT_LENGTH, "Horizontal distance (not computed)"),
    ("PtToPtVDist", 2, _POINT, _NUMBER, UNIT_LENGTH, "Vertical distance (not computed)"),
    ("TPt", 8, _POINT, _POINT, UNIT_NONE, "T point of four lines"),
    ("SquareRoot", 1, _NUMBER, _NUMBER, UNIT_NONE, "Square root of a"),
    ("AisGreaterThanB", 3, _NUMBER, _NUMBER, UNIT_NONE, "a when a < b, otherwise c"),
]
FORMULA_NAMES = frozenset(f[0] for f in FORMULAS)


def formulas_json():
    return [{"name": n, "funcName": n, "description": d, "inputNum": k, "inputType": it,
             "outputType": ot, "outputUnitType": u} for (n, k, it, ot, u, d) in FORMULAS]
