/*
 * Declares string constants in one namespace per document type, with a single definition of each
 * in patientkeys.cpp. The namespaces let different documents use the same constant name, so refer
 * to them with a qualifier or alias where more than one is needed. A new name needs a line in both
 * files: a declaration alone compiles but fails to link once it is used.
 */
#pragma once
// Names of the documents that only the patient plug-in reads and writes:
// the patient export package, the history and treatment chart items and the
// hand-over file of the linked aligner program. The chart files' shared names
// are in chartkeys.h.

#include <QString>

namespace kalvora {
namespace patientkeys {

// Patient export package.
namespace exportkeys {
// Name of the package's XML file, not of anything inside it.
extern const QString FILE_NAME;
extern const QString FIELD_MODALITY;
extern const QString FIELD_ADDRESS;
// The spelling of "DateTime" in the text varies between the date fields, so use the constants and
// do not build such a name by hand.
extern const QString FIELD_ANALYZEDDATETIME;
extern const QString FIELD_CHARTNO;
extern const QString FIELD_CHARTTYPE;
extern const QString FIELD_CLASSIFICATION;
extern const QString FIELD_CREATEDDATE;
extern const QString FIELD_CREATEDDATETIME;
extern const QString FIELD_DATA;
extern const QString FIELD_DENTALAGE;
extern const QString FIELD_DESCRIPTION;
extern const QString FIELD_DOB;
extern const QString FIELD_DOCTOR;
extern const QString FIELD_DOCTORS;
extern const QString FIELD_EMAIL;
extern const QString FIELD_FILENAME;
extern const QString FIELD_FIRSTNAME;
extern const QString FIELD_GENDER;
extern const QString FIELD_IMAGE;
extern const QString FIELD_IMAGES;
extern const QString FIELD_IMPORTEDDATETIME;
extern const QString FIELD_ISANALYZED;
extern const QString FIELD_JOB;
extern const QString FIELD_LASTNAME;
extern const QString FIELD_MOBILE;
// FIELD_NAME and ELE_NAME stand for the same text, so comparing against one also matches the
// other.
extern const QString FIELD_NAME;
extern const QString FIELD_PHONE;
extern const QString FIELD_PHOTOID;
extern const QString FIELD_RACE;
extern const QString FIELD_REGISTEREDIMAGEFILENAME;
extern const QString FIELD_SEQNO;
extern const QString FIELD_SOCIALID;
extern const QString FIELD_STAGE;
extern const QString FIELD_UPDATEDDATETIME;
extern const QString FIELD_VTOSTO;
extern const QString FIELD_ZIP;
extern const QString ELE_LOCALE;
extern const QString ELE_NAME;
extern const QString ELE_VERSION;
extern const QString ELE_CHART;
extern const QString ELE_CHARTS;
extern const QString ELE_PATIENT;
extern const QString ELE_PATIENTINFO;
extern const QString ELE_RECORDSET;
extern const QString ELE_RECORDSETS;
} // namespace exportkeys

// History chart items.
namespace historykeys {
// ATTR_ names are attributes and ELE_ names are elements; the writer passes them to writeAttribute
// and to the element calls respectively.
extern const QString ATTR_GROUPNAME;
extern const QString ATTR_ISCHECKED;
extern const QString ATTR_NAME;
extern const QString ATTR_ISVISIBLE;
extern const QString ELE_BLOCK;
extern const QString ELE_BUTTON;
extern const QString ELE_CHECKBOX;
extern const QString ELE_COMBOBOX;
extern const QString ELE_COMBOBOXITEM;
extern const QString ELE_IMAGE;
extern const QString ELE_LINES;
// Separates pages and does not wrap them, so a document with a single page has none.
extern const QString ELE_PAGEBREAK;
extern const QString ELE_POINTS;
extern const QString ELE_RADIOBUTTON;
extern const QString ELE_TEXTBOX;
} // namespace historykeys

// Treatment chart items.
namespace treatmentkeys {
// Used for the image box, while the history writer spells the same attribute name as a literal.
extern const QString ATTR_SOURCE;
extern const QString ATTR_PLACEHOLDERTEXT;
extern const QString ELE_ANNOTATIONS;
// Three fixed elements, each filling its own field of a treatment category box; a fourth level
// would need a new field and a new branch in the reader.
extern const QString ELE_CATEGORY1;
extern const QString ELE_CATEGORY2;
extern const QString ELE_CATEGORY3;
extern const QString ELE_ELLIPSE;
extern const QString ELE_IMAGEBOX;
// Declared in historykeys too, as is ELE_TEXTBOX, which is why the treatment reader works through
// a namespace alias.
extern const QString ELE_LINES;
extern const QString ELE_RECTANGLE;
extern const QString ELE_SELECTEDOCCLUSIONTOOTHCODE;
extern const QString ELE_SELECTEDTOOTHCODE;
extern const QString ELE_TEXTBOX;
extern const QString ELE_TOOTHBOX;
extern const QString ELE_TREATMENTCATEGORY;
} // namespace treatmentkeys

// Hand-over file of the linked aligner program.
namespace linkagekeys {
// Section names include their brackets and key names their trailing equals sign, so neither is to
// be added again when a line is built or compared.
extern const QString SECTION_PATIENTINFO;
extern const QString KEY_PID;
extern const QString KEY_NAME;
extern const QString KEY_GENDER;
extern const QString KEY_BIRTHDAY;
extern const QString KEY_CLASSIFICATION;
extern const QString KEY_CLINICNAME;
extern const QString KEY_DOCTOR;
extern const QString KEY_ADDRESS;
extern const QString KEY_MOBILE;
extern const QString KEY_PHONE;
extern const QString SECTION_SCANINFO;
// The constant's name says more than its text, which is plain "Date=".
extern const QString KEY_SCANDATE;
extern const QString KEY_SCANMX;
extern const QString KEY_SCANMD;
} // namespace linkagekeys

} // namespace patientkeys
} // namespace kalvora
