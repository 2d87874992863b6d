/*
 * Defines the shared lists and names as plain data, with no functions. The header has to be
 * included here: a const at namespace scope is private to its source file unless an extern
 * declaration came first, and other files could not link to it. The lists and the hash are filled
 * during start-up, so static initialisers in other source files must not rely on them. Several
 * texts stand both in a list and in a constant of their own, and a change has to reach each copy.
 */
#include "sharedkeys.h"

namespace kalvora {

// Counting starts at 0, so "IMG" is 0, "CTH" is 9 and "UTH" is 24. Removing the second "CHT" would
// shift each later code down by one, "CTH" to 8 for example. A search by text stops at the first
// match: indexOf("CHT") gives 7, so type 8 cannot be found back from its code.
const QStringList SYSTEM_FILE_TYPE_CODES = {
    QStringLiteral("IMG"),
    QStringLiteral("THM"),
    QStringLiteral("TAG"),
    QStringLiteral("OTG"),
    QStringLiteral("FFG"),
    QStringLiteral("BPT"),
    QStringLiteral("OBJ"),
    QStringLiteral("CHT"),
    QStringLiteral("CHT"),
    QStringLiteral("CTH"),
    QStringLiteral("PHI"),
    QStringLiteral("SET"),
    QStringLiteral("LVO"),
    QStringLiteral("LTO"),
    QStringLiteral("LMO"),
    QStringLiteral("LMI"),
    QStringLiteral("LCO"),
    QStringLiteral("LCI"),
    QStringLiteral("LPH"),
    QStringLiteral("LPT"),
    QStringLiteral("LCT"),
    QStringLiteral("SCP"),
    QStringLiteral("STH"),
    QStringLiteral("SCU"),
    QStringLiteral("UTH")};

// The first entry has the same text as MODALITY_CEPHALO_LATERAL below but is written out
// separately, so the two have to be changed together.
const QStringList TRACING_MODALITY_NAMES = {
    QStringLiteral("Cephalo_Lateral"),
    QStringLiteral("Cephalo_PA"),
    QStringLiteral("Cephalo_SMV"),
    QStringLiteral("ModelPhoto")};
// Not in ascending order: 16 stands at position 3, before 14 and 15. Sorting the list would change
// which number a position gives, and a binary search would not work on it.
const QVector<int> XRAY_MODALITY_NUMBERS = {11, 12, 13, 16, 14, 15};
const QString MODALITY_CEPHALO_LATERAL = QStringLiteral("Cephalo_Lateral");

// Three groups of eight: positions 0 to 7 name no side, 8 to 15 are right and 16 to 23 left. Root
// comes first in each pair. The groups are ordered differently inside: the first goes tooth by
// tooth, the others jaw by jaw, so position 4 is "Maxilla 6 root" while 8 + 4 = 12 is "Right
// Mandibular 1 Root". An offset therefore does not carry over from the first group to the others.
const QStringList TOOTH_LANDMARK_NAMES = {
    QStringLiteral("Maxilla 1 root"),
    QStringLiteral("Maxilla 1 crown"),
    QStringLiteral("Mandible 1 root"),
    QStringLiteral("Mandible 1 crown"),
    QStringLiteral("Maxilla 6 root"),
    QStringLiteral("Maxilla 6 distal"),
    QStringLiteral("Mandible 6 root"),
    QStringLiteral("Mandible 6 distal"),
    QStringLiteral("Right Maxillary 1 Root"),
    QStringLiteral("Right Maxillary 1 Crown"),
    QStringLiteral("Right Maxillary 6 Root"),
    QStringLiteral("Right Maxillary 6 Buccal"),
    QStringLiteral("Right Mandibular 1 Root"),
    QStringLiteral("Right Mandibular 1 Crown"),
    QStringLiteral("Right Mandibular 6 Root"),
    QStringLiteral("Right Mandibular 6 Buccal"),
    QStringLiteral("Left Maxillary 1 Root"),
    QStringLiteral("Left Maxillary 1 Crown"),
    QStringLiteral("Left Maxillary 6 Root"),
    QStringLiteral("Left Maxillary 6 Buccal"),
    QStringLiteral("Left Mandibular 1 Root"),
    QStringLiteral("Left Mandibular 1 Crown"),
    QStringLiteral("Left Mandibular 6 Root"),
    QStringLiteral("Left Mandibular 6 Buccal")};

// Keys are built as tooth.figure, then fl or fr if the figure has a side, then jaw and tooth
// number. Three side forms, two jaws and two teeth make the 12 keys.
const QString TOOTH_FIGURE_FL_MANDIBLE_1 = QStringLiteral("tooth.figure.fl.mandible.1");
const QString TOOTH_FIGURE_FL_MANDIBLE_6 = QStringLiteral("tooth.figure.fl.mandible.6");
const QString TOOTH_FIGURE_FL_MAXILLA_1 = QStringLiteral("tooth.figure.fl.maxilla.1");
const QString TOOTH_FIGURE_FL_MAXILLA_6 = QStringLiteral("tooth.figure.fl.maxilla.6");
const QString TOOTH_FIGURE_FR_MANDIBLE_1 = QStringLiteral("tooth.figure.fr.mandible.1");
const QString TOOTH_FIGURE_FR_MANDIBLE_6 = QStringLiteral("tooth.figure.fr.mandible.6");
const QString TOOTH_FIGURE_FR_MAXILLA_1 = QStringLiteral("tooth.figure.fr.maxilla.1");
const QString TOOTH_FIGURE_FR_MAXILLA_6 = QStringLiteral("tooth.figure.fr.maxilla.6");
const QString TOOTH_FIGURE_MANDIBLE_1 = QStringLiteral("tooth.figure.mandible.1");
const QString TOOTH_FIGURE_MANDIBLE_6 = QStringLiteral("tooth.figure.mandible.6");
const QString TOOTH_FIGURE_MAXILLA_1 = QStringLiteral("tooth.figure.maxilla.1");
const QString TOOTH_FIGURE_MAXILLA_6 = QStringLiteral("tooth.figure.maxilla.6");

// The unit in brackets is part of the name, so a lookup without "(dg)" or "(mm)" finds nothing.
const QString SIM_MEASUREMENT_INTERINCISAL_ANGLE_DG = QStringLiteral("Interincisal Angle (dg)");
const QString SIM_MEASUREMENT_MD1_INCLINATION_DG = QStringLiteral("Md1 Inclination (dg)");
const QString SIM_MEASUREMENT_MD1_TO_A_POG_MM = QStringLiteral("Md1 to A-Pog (mm)");
const QString SIM_MEASUREMENT_CANT_OF_OCCLUSAL_PLANE_DG = QStringLiteral("Cant of Occlusal Plane (dg)");
const QString SIM_RICKETTS = QStringLiteral("Ricketts");
const QString SIM_ANTERIOR_NASAL_SPINE = QStringLiteral("Anterior Nasal Spine");
// Capitals vary between names, as in "A-Point" here and "Soft tissue A-point" further down.
// QString's == is case-sensitive, so use the constants instead of retyping the text.
const QString SIM_A_POINT = QStringLiteral("A-Point");
const QString SIM_ARTICULARE = QStringLiteral("Articulare");
const QString SIM_B_POINT = QStringLiteral("B-Point");
const QString SIM_CERVICAL_POINT = QStringLiteral("Cervical point");
const QString SIM_COLUMELLA_POINT = QStringLiteral("Columella point");
const QString SIM_CONDYLION = QStringLiteral("Condylion");
const QString SIM_CONSTRUCTED_GNATHION = QStringLiteral("Constructed Gnathion");
const QString SIM_CORPUS_LEFT = QStringLiteral("Corpus Left");
const QString SIM_DC_POINT = QStringLiteral("DC-point");
const QString SIM_DORSUM_OF_NOSE = QStringLiteral("Dorsum of nose");
const QString SIM_D_POINT = QStringLiteral("D-Point");
const QString SIM_GLABELLA = QStringLiteral("Glabella");
const QString SIM_LABRALE_INFERIUS = QStringLiteral("Labrale inferius");
const QString SIM_LABRALE_SUPERIOR = QStringLiteral("Labrale superior");
const QString SIM_LOWER_EMBRASURE = QStringLiteral("Lower embrasure");
const QString SIM_LOWER_LIP = QStringLiteral("Lower lip");
const QString SIM_LOWER_PROFILE = QStringLiteral("Lower profile");
// This and the other Mandible and Maxilla names with a tooth number repeat the first eight entries
// of TOOTH_LANDMARK_NAMES.
const QString SIM_MANDIBLE_1_CROWN = QStringLiteral("Mandible 1 crown");
const QString SIM_MANDIBLE_1_ROOT = QStringLiteral("Mandible 1 root");
const QString SIM_MANDIBLE_6_DISTAL = QStringLiteral("Mandible 6 distal");
const QString SIM_MANDIBLE_6_ROOT = QStringLiteral("Mandible 6 root");
const QString SIM_MANDIBLE = QStringLiteral("Mandible");
const QString SIM_MAXILLA_1_CROWN = QStringLiteral("Maxilla 1 crown");
const QString SIM_MAXILLA_1_ROOT = QStringLiteral("Maxilla 1 root");
const QString SIM_MAXILLA_6_DISTAL = QStringLiteral("Maxilla 6 distal");
const QString SIM_MAXILLA_6_ROOT = QStringLiteral("Maxilla 6 root");
const QString SIM_MAXILLA = QStringLiteral("Maxilla");
const QString SIM_MENTOLABIAL_SULCUS = QStringLiteral("Mentolabial sulcus");
const QString SIM_MENTON = QStringLiteral("Menton");
const QString SIM_PM = QStringLiteral("PM");
const QString SIM_POGONION = QStringLiteral("Pogonion");
const QString SIM_POINT_1 = QStringLiteral("Point 1");
const QString SIM_POINT_2 = QStringLiteral("Point 2");
const QString SIM_POINT_3 = QStringLiteral("Point 3");
const QString SIM_POINT_4 = QStringLiteral("Point 4");
const QString SIM_POSTERIOR_NASAL_SPINE = QStringLiteral("Posterior Nasal Spine");
const QString SIM_PRONASALE = QStringLiteral("Pronasale");
const QString SIM_R1 = QStringLiteral("R1");
const QString SIM_R3 = QStringLiteral("R3");
const QString SIM_RAMUS_DOWN = QStringLiteral("Ramus Down");
const QString SIM_SOFT_MENTON = QStringLiteral("Soft Menton");
const QString SIM_SOFT_TISSUE_A_POINT = QStringLiteral("Soft tissue A-point");
const QString SIM_SOFT_TISSUE_B_POINT = QStringLiteral("Soft tissue B-point");
const QString SIM_SOFT_TISSUE_GNATHION = QStringLiteral("Soft tissue gnathion");
const QString SIM_SOFT_TISSUE_NASION = QStringLiteral("Soft tissue nasion");
const QString SIM_SOFT_TISSUE_POGONION = QStringLiteral("Soft tissue pogonion");
const QString SIM_STOMION_INFERIUS = QStringLiteral("Stomion inferius");
const QString SIM_STOMION_SUPERIUS = QStringLiteral("Stomion superius");
const QString SIM_SUBNASALE = QStringLiteral("Subnasale");
const QString SIM_SYMPHYSIS = QStringLiteral("Symphysis");
const QString SIM_UPPER_EMBRASURE = QStringLiteral("Upper embrasure");
const QString SIM_UPPER_LIP = QStringLiteral("Upper lip");
const QString SIM_UPPER_PROFILE = QStringLiteral("Upper profile");
const QString SIM_VTOSTO = QStringLiteral("VTOSTO");
const QString SIM_XI_POINT = QStringLiteral("Xi-point");
const QString SIM_ANTERIOR_PALATAL_OCCLUSAL = QStringLiteral("Anterior Palatal Occlusal");
// The text of a layer name is the constant's own identifier, but renaming the constant leaves the
// text as it was.
const QString LAYER_CEPHALO_BACKGROUND = QStringLiteral("LAYER_CEPHALO_BACKGROUND");
const QString LAYER_CEPHALO_FOREGROUND = QStringLiteral("LAYER_CEPHALO_FOREGROUND");
const QString LAYER_ORIGINAL_PHOTO = QStringLiteral("LAYER_ORIGINAL_PHOTO");
const QString LAYER_WAPPING_TARGET = QStringLiteral("LAYER_WAPPING_TARGET");

// The first three entries match SIM_MAXILLA, SIM_SYMPHYSIS and SIM_MANDIBLE. "Extra1" to "Extra3"
// take positions 7 to 9, so a structure inserted before them moves their numbers.
const QStringList ANATOMICAL_STRUCTURE_NAMES = {
    QStringLiteral("Maxilla"),
    QStringLiteral("Symphysis"),
    QStringLiteral("Mandible"),
    QStringLiteral("Cranial Fossa"),
    QStringLiteral("Nasal Bone"),
    QStringLiteral("Orbit"),
    QStringLiteral("Pterygomaxillary Fissure"),
    QStringLiteral("Extra1"),
    QStringLiteral("Extra2"),
    QStringLiteral("Extra3")};

// Look scopes up by key, since a QHash has no fixed iteration order. value() with a key other than
// 0 or 1 returns an empty string, not an error.
const QHash<int, QString> MAIL_PROVIDER_SCOPES = {
    {0, QStringLiteral("https://www.googleapis.com/auth/userinfo.email")},
    {1, QStringLiteral("https://www.googleapis.com/auth/gmail.send")}};

} // namespace kalvora
