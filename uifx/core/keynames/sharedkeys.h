#pragma once
// Shared lists and names: system-file type codes, modality lists, tooth
// landmark and figure names, the soft-tissue simulation vocabulary,
// anatomical structures and the mail provider's scopes. The order of a list
// is part of its value.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kalvora {

// System-file type codes; the position is the type number ("CHT" is 7 and 8).
extern const QStringList SYSTEM_FILE_TYPE_CODES;

// Modalities the analysis tab traces.
extern const QStringList TRACING_MODALITY_NAMES;
// X-ray modality numbers.
extern const QVector<int> XRAY_MODALITY_NUMBERS;
// The modality name at position 11 of the modality name list.
extern const QString MODALITY_CEPHALO_LATERAL;

// Landmarks whose moves redraw the tooth figures.
extern const QStringList TOOTH_LANDMARK_NAMES;

// Tooth outline figures: incisor 1 and first molar 6, plain, left (fl) and right (fr).
extern const QString TOOTH_FIGURE_FL_MANDIBLE_1;
extern const QString TOOTH_FIGURE_FL_MANDIBLE_6;
extern const QString TOOTH_FIGURE_FL_MAXILLA_1;
extern const QString TOOTH_FIGURE_FL_MAXILLA_6;
extern const QString TOOTH_FIGURE_FR_MANDIBLE_1;
extern const QString TOOTH_FIGURE_FR_MANDIBLE_6;
extern const QString TOOTH_FIGURE_FR_MAXILLA_1;
extern const QString TOOTH_FIGURE_FR_MAXILLA_6;
extern const QString TOOTH_FIGURE_MANDIBLE_1;
extern const QString TOOTH_FIGURE_MANDIBLE_6;
extern const QString TOOTH_FIGURE_MAXILLA_1;
extern const QString TOOTH_FIGURE_MAXILLA_6;

// Soft-tissue simulation: measurement names.
extern const QString SIM_MEASUREMENT_INTERINCISAL_ANGLE_DG;
extern const QString SIM_MEASUREMENT_MD1_INCLINATION_DG;
extern const QString SIM_MEASUREMENT_MD1_TO_A_POG_MM;
extern const QString SIM_MEASUREMENT_CANT_OF_OCCLUSAL_PLANE_DG;
// Soft-tissue simulation: analysis, landmark, outline and structure names.
extern const QString SIM_RICKETTS;
extern const QString SIM_ANTERIOR_NASAL_SPINE;
extern const QString SIM_A_POINT;
extern const QString SIM_ARTICULARE;
extern const QString SIM_B_POINT;
extern const QString SIM_CERVICAL_POINT;
extern const QString SIM_COLUMELLA_POINT;
extern const QString SIM_CONDYLION;
extern const QString SIM_CONSTRUCTED_GNATHION;
extern const QString SIM_CORPUS_LEFT;
extern const QString SIM_DC_POINT;
extern const QString SIM_DORSUM_OF_NOSE;
extern const QString SIM_D_POINT;
extern const QString SIM_GLABELLA;
extern const QString SIM_LABRALE_INFERIUS;
extern const QString SIM_LABRALE_SUPERIOR;
extern const QString SIM_LOWER_EMBRASURE;
extern const QString SIM_LOWER_LIP;
extern const QString SIM_LOWER_PROFILE;
extern const QString SIM_MANDIBLE_1_CROWN;
extern const QString SIM_MANDIBLE_1_ROOT;
extern const QString SIM_MANDIBLE_6_DISTAL;
extern const QString SIM_MANDIBLE_6_ROOT;
extern const QString SIM_MANDIBLE;
extern const QString SIM_MAXILLA_1_CROWN;
extern const QString SIM_MAXILLA_1_ROOT;
extern const QString SIM_MAXILLA_6_DISTAL;
extern const QString SIM_MAXILLA_6_ROOT;
extern const QString SIM_MAXILLA;
extern const QString SIM_MENTOLABIAL_SULCUS;
extern const QString SIM_MENTON;
extern const QString SIM_PM;
extern const QString SIM_POGONION;
extern const QString SIM_POINT_1;
extern const QString SIM_POINT_2;
extern const QString SIM_POINT_3;
extern const QString SIM_POINT_4;
extern const QString SIM_POSTERIOR_NASAL_SPINE;
extern const QString SIM_PRONASALE;
extern const QString SIM_R1;
extern const QString SIM_R3;
extern const QString SIM_RAMUS_DOWN;
extern const QString SIM_SOFT_MENTON;
extern const QString SIM_SOFT_TISSUE_A_POINT;
extern const QString SIM_SOFT_TISSUE_B_POINT;
extern const QString SIM_SOFT_TISSUE_GNATHION;
extern const QString SIM_SOFT_TISSUE_NASION;
extern const QString SIM_SOFT_TISSUE_POGONION;
extern const QString SIM_STOMION_INFERIUS;
extern const QString SIM_STOMION_SUPERIUS;
extern const QString SIM_SUBNASALE;
extern const QString SIM_SYMPHYSIS;
extern const QString SIM_UPPER_EMBRASURE;
extern const QString SIM_UPPER_LIP;
extern const QString SIM_UPPER_PROFILE;
extern const QString SIM_VTOSTO;
extern const QString SIM_XI_POINT;
extern const QString SIM_ANTERIOR_PALATAL_OCCLUSAL;
// Soft-tissue simulation: overlay layer names.
extern const QString LAYER_CEPHALO_BACKGROUND;
extern const QString LAYER_CEPHALO_FOREGROUND;
extern const QString LAYER_ORIGINAL_PHOTO;
extern const QString LAYER_WAPPING_TARGET;

// Anatomical structures the tracing control panel lists.
extern const QStringList ANATOMICAL_STRUCTURE_NAMES;

// Mail provider scopes: 0 reads the user's address, 1 sends mail.
extern const QHash<int, QString> MAIL_PROVIDER_SCOPES;

} // namespace kalvora
