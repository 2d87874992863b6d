/*
 * Defines, once for the whole plug-in, the strings declared in patientkeys.h. Including that
 * header matters: a const object at namespace scope is local to its source file unless an extern
 * declaration has been seen first, so without it other files would fail to link. The strings are
 * matched against or written into documents, so changing one changes the file format, not just a
 * label. They are built during static initialisation, whose order across source files is not
 * fixed, so static objects elsewhere should not copy them.
 */
#include "patientkeys.h"

namespace kalvora {
namespace patientkeys {

namespace exportkeys {
// A file name, unlike the rest of this group, which holds field and element names.
const QString FILE_NAME = QStringLiteral("patientExport.xml");
const QString FIELD_MODALITY = QStringLiteral("Modality");
const QString FIELD_ADDRESS = QStringLiteral("Address");
// Spelled with a capital T in "Time", whereas the created, imported and updated fields end in
// "Datetime". XML names are case-sensitive, so the difference has to stay.
const QString FIELD_ANALYZEDDATETIME = QStringLiteral("AnalyzedDateTime");
const QString FIELD_CHARTNO = QStringLiteral("ChartNo");
const QString FIELD_CHARTTYPE = QStringLiteral("ChartType");
const QString FIELD_CLASSIFICATION = QStringLiteral("Classification");
// A separate name from "CreatedDatetime" on the next line, not a short form of it; a lookup of one
// does not find the other.
const QString FIELD_CREATEDDATE = QStringLiteral("CreatedDate");
const QString FIELD_CREATEDDATETIME = QStringLiteral("CreatedDatetime");
const QString FIELD_DATA = QStringLiteral("Data");
const QString FIELD_DENTALAGE = QStringLiteral("DentalAge");
const QString FIELD_DESCRIPTION = QStringLiteral("Description");
const QString FIELD_DOB = QStringLiteral("DOB");
const QString FIELD_DOCTOR = QStringLiteral("Doctor");
const QString FIELD_DOCTORS = QStringLiteral("Doctors");
const QString FIELD_EMAIL = QStringLiteral("Email");
const QString FIELD_FILENAME = QStringLiteral("FileName");
const QString FIELD_FIRSTNAME = QStringLiteral("FirstName");
const QString FIELD_GENDER = QStringLiteral("Gender");
const QString FIELD_IMAGE = QStringLiteral("Image");
const QString FIELD_IMAGES = QStringLiteral("Images");
const QString FIELD_IMPORTEDDATETIME = QStringLiteral("ImportedDatetime");
const QString FIELD_ISANALYZED = QStringLiteral("IsAnalyzed");
const QString FIELD_JOB = QStringLiteral("Job");
const QString FIELD_LASTNAME = QStringLiteral("LastName");
const QString FIELD_MOBILE = QStringLiteral("Mobile");
// Has the same text as ELE_NAME below; the prefix tells the two uses apart in code, not in the
// document.
const QString FIELD_NAME = QStringLiteral("Name");
const QString FIELD_PHONE = QStringLiteral("Phone");
// Ends in "Id", while the social number field ends in "ID"; both spellings are part of the format.
const QString FIELD_PHOTOID = QStringLiteral("PhotoId");
const QString FIELD_RACE = QStringLiteral("Race");
const QString FIELD_REGISTEREDIMAGEFILENAME = QStringLiteral("RegisteredImageFileName");
const QString FIELD_SEQNO = QStringLiteral("SeqNo");
const QString FIELD_SOCIALID = QStringLiteral("SocialID");
const QString FIELD_STAGE = QStringLiteral("Stage");
const QString FIELD_UPDATEDDATETIME = QStringLiteral("UpdatedDatetime");
const QString FIELD_VTOSTO = QStringLiteral("VTOSTO");
const QString FIELD_ZIP = QStringLiteral("Zip");
const QString ELE_LOCALE = QStringLiteral("Locale");
const QString ELE_NAME = QStringLiteral("Name");
const QString ELE_VERSION = QStringLiteral("Version");
const QString ELE_CHART = QStringLiteral("Chart");
const QString ELE_CHARTS = QStringLiteral("Charts");
const QString ELE_PATIENT = QStringLiteral("Patient");
const QString ELE_PATIENTINFO = QStringLiteral("PatientInfo");
const QString ELE_RECORDSET = QStringLiteral("Recordset");
const QString ELE_RECORDSETS = QStringLiteral("Recordsets");
} // namespace exportkeys

namespace historykeys {
// CHistoryInfoWriter puts this on radio buttons only.
const QString ATTR_GROUPNAME = QStringLiteral("GroupName");
const QString ATTR_ISCHECKED = QStringLiteral("IsChecked");
const QString ATTR_NAME = QStringLiteral("Name");
const QString ATTR_ISVISIBLE = QStringLiteral("IsVisible");
const QString ELE_BLOCK = QStringLiteral("Block");
// "Button" is also the tail of "RadioButton", so element names have to be compared whole and not
// by their ending.
const QString ELE_BUTTON = QStringLiteral("Button");
const QString ELE_CHECKBOX = QStringLiteral("CheckBox");
const QString ELE_COMBOBOX = QStringLiteral("ComboBox");
// Child of a ComboBox element, one for each entry of its list.
const QString ELE_COMBOBOXITEM = QStringLiteral("ComboBoxItem");
const QString ELE_IMAGE = QStringLiteral("Image");
const QString ELE_LINES = QStringLiteral("Lines");
// An empty divider between two pages; it encloses nothing.
const QString ELE_PAGEBREAK = QStringLiteral("PageBreak");
// Holds points as one text separated by spaces, under both Lines and FreeDraw. The name "FreeDraw"
// has no constant in this group and is a literal in the writer.
const QString ELE_POINTS = QStringLiteral("Points");
const QString ELE_RADIOBUTTON = QStringLiteral("RadioButton");
const QString ELE_TEXTBOX = QStringLiteral("TextBox");
} // namespace historykeys

namespace treatmentkeys {
const QString ATTR_SOURCE = QStringLiteral("Source");
const QString ATTR_PLACEHOLDERTEXT = QStringLiteral("PlaceholderText");
// This name, the box names and the shape names also exist as constants of CTreatmentInfoReader
// with their own literals. A changed spelling has to be made in both places, or the reader would
// skip the element as unknown.
const QString ELE_ANNOTATIONS = QStringLiteral("Annotations");
const QString ELE_CATEGORY1 = QStringLiteral("Category1");
const QString ELE_CATEGORY2 = QStringLiteral("Category2");
const QString ELE_CATEGORY3 = QStringLiteral("Category3");
const QString ELE_ELLIPSE = QStringLiteral("Ellipse");
const QString ELE_IMAGEBOX = QStringLiteral("ImageBox");
// Same constant name and text as in historykeys, as is ELE_TEXTBOX. A file that opens both
// namespaces with using directives gets an ambiguity error on either name.
const QString ELE_LINES = QStringLiteral("Lines");
const QString ELE_RECTANGLE = QStringLiteral("Rectangle");
// Differs from the next name only by "Occlusion"; the reader keeps these codes as text and the
// others as numbers.
const QString ELE_SELECTEDOCCLUSIONTOOTHCODE = QStringLiteral("SelectedOcclusionToothCode");
const QString ELE_SELECTEDTOOTHCODE = QStringLiteral("SelectedToothCode");
const QString ELE_TEXTBOX = QStringLiteral("TextBox");
const QString ELE_TOOTHBOX = QStringLiteral("ToothBox");
const QString ELE_TREATMENTCATEGORY = QStringLiteral("TreatmentCategory");
} // namespace treatmentkeys

namespace linkagekeys {
// The brackets belong to the string, so it stands for a complete section line.
const QString SECTION_PATIENTINFO = QStringLiteral("[PatientInfo]");
// The equals sign is part of each key. The value is what follows it: in "PID=123", dropping the
// four characters of the key leaves "123".
const QString KEY_PID = QStringLiteral("PID=");
// Also occurs inside "ClinicName=", so a match must be tied to the start of the line; a search
// anywhere in it would take a clinic name for this key.
const QString KEY_NAME = QStringLiteral("Name=");
const QString KEY_GENDER = QStringLiteral("Gender=");
const QString KEY_BIRTHDAY = QStringLiteral("BirthDay=");
const QString KEY_CLASSIFICATION = QStringLiteral("Classification=");
const QString KEY_CLINICNAME = QStringLiteral("ClinicName=");
const QString KEY_DOCTOR = QStringLiteral("Doctor=");
const QString KEY_ADDRESS = QStringLiteral("Address=");
const QString KEY_MOBILE = QStringLiteral("Mobile=");
const QString KEY_PHONE = QStringLiteral("Phone=");
const QString SECTION_SCANINFO = QStringLiteral("[ScanInfo]");
// The text is only "Date=", without "Scan"; the section name is what gives it its context.
const QString KEY_SCANDATE = QStringLiteral("Date=");
const QString KEY_SCANMX = QStringLiteral("Mx=");
const QString KEY_SCANMD = QStringLiteral("Md=");
} // namespace linkagekeys

} // namespace patientkeys
} // namespace kalvora
