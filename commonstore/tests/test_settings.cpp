// The settings groups, their fallbacks and defaults, and the holder.
#include "ctestenvironment.h"
#include "settings/csettingdata.h"

#include <QtTest>

using namespace kalvora;
using CS = CSharingSettingData;
using CL = CLocalSettingData;

namespace {
// Packs a row of flags into one text, one character per flag in list order, so a single table row
// can check many booleans: {true, false, true} becomes "101". An empty list gives an empty text.
// On a mismatch the position of the differing character tells which flag is off, so the caller's
// list order is part of the expected value.
QVariant bits(const QList<bool>& values)
{
    QString text;
    for (bool value : values)
        text += value ? QLatin1Char('1') : QLatin1Char('0');
    // The QString converts implicitly to the QVariant return type, so the result compares equal to
    // a variant built from a string literal such as "11111000".
    return text;
}
} // namespace

// Qt Test runs each private slot as a test, in declaration order, and treats a slot whose name
// ends in _data as the table for the slot with the same name without that ending. A table function
// runs in full before the first of its rows is checked. A renamed test needs its _data partner
// renamed too, or the pairing is lost and the QFETCH calls find no data.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    // Pins the literal text of the key constants. A group files its values under these texts, so
    // after a change to one of them a value stored under the old text is no longer found and the
    // getter falls back without any error. This table is where such a change shows up. A new key
    // constant needs a row here to be covered.
    void keyTexts_data()
    {
        // The columns are filled by position: the first value streamed into a row is the constant,
        // the second the literal it has to equal. Both are QString, and the QFETCH calls in
        // keyTexts() have to use the same names and the same type.
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("text");
        // The row tag repeats the qualified C++ name because several constants share one text.
        // "Locale" and "Version" exist in both the shared and the local settings, and "Index" in
        // both CLine and CPreset, so the text alone would not tell which row failed.
        QTest::newRow("CS::KEY_LOCALE") << CS::KEY_LOCALE << QStringLiteral("Locale");
        QTest::newRow("CS::KEY_VERSION") << CS::KEY_VERSION << QStringLiteral("Version");
        QTest::newRow("CS::CGeneral::KEY_FAVORITE_CAL_DEVICE") << CS::CGeneral::KEY_FAVORITE_CAL_DEVICE << QStringLiteral("FavoriteCalDevice");
        QTest::newRow("CS::CEnvironment::KEY_AUTOMATICALLY_SELECT_PATIENT") << CS::CEnvironment::KEY_AUTOMATICALLY_SELECT_PATIENT << QStringLiteral("AutomaticallySelectPatient");
        QTest::newRow("CS::CEnvironment::KEY_AUTOMATICALLY_SHOW_PATIENT_IMAGE") << CS::CEnvironment::KEY_AUTOMATICALLY_SHOW_PATIENT_IMAGE << QStringLiteral("AutomaticallyShowPatientImage");
        // The text has a double r where the constant's name has one. The comparison is exact, so
        // the spelling in the literal is the one that counts, here and in code that looks the
        // value up.
        QTest::newRow("CS::CEnvironment::KEY_CHART_NUMBERING") << CS::CEnvironment::KEY_CHART_NUMBERING << QStringLiteral("ChartNumberring");
        // The dotted path is part of the key text and is missing from the constant's name.
        // KEY_LATERAL, KEY_MODEL, KEY_PA and KEY_SMV share the prefix
        // "DefaultLayout.AnalysisChart.", while the consult and viewer keys sit directly below
        // "DefaultLayout.".
        QTest::newRow("CS::CEnvironment::KEY_LATERAL") << CS::CEnvironment::KEY_LATERAL << QStringLiteral("DefaultLayout.AnalysisChart.Lateral");
        QTest::newRow("CS::CEnvironment::KEY_MODEL") << CS::CEnvironment::KEY_MODEL << QStringLiteral("DefaultLayout.AnalysisChart.Model");
        QTest::newRow("CS::CEnvironment::KEY_PA") << CS::CEnvironment::KEY_PA << QStringLiteral("DefaultLayout.AnalysisChart.PA");
        QTest::newRow("CS::CEnvironment::KEY_SMV") << CS::CEnvironment::KEY_SMV << QStringLiteral("DefaultLayout.AnalysisChart.SMV");
        QTest::newRow("CS::CEnvironment::KEY_CONSULT") << CS::CEnvironment::KEY_CONSULT << QStringLiteral("DefaultLayout.Consult");
        QTest::newRow("CS::CEnvironment::KEY_HISTORY") << CS::CEnvironment::KEY_HISTORY << QStringLiteral("DefaultLayout.PatientChart.History");
        QTest::newRow("CS::CEnvironment::KEY_TREATMENT") << CS::CEnvironment::KEY_TREATMENT << QStringLiteral("DefaultLayout.PatientChart.Treatment");
        QTest::newRow("CS::CEnvironment::KEY_VIEWER") << CS::CEnvironment::KEY_VIEWER << QStringLiteral("DefaultLayout.Viewer");
        QTest::newRow("CS::CEnvironment::KEY_DEFAULT_LIST_TYPE") << CS::CEnvironment::KEY_DEFAULT_LIST_TYPE << QStringLiteral("DefaultListType");
        QTest::newRow("CS::CEnvironment::KEY_DENTAL_AGE") << CS::CEnvironment::KEY_DENTAL_AGE << QStringLiteral("DentalAge");
        QTest::newRow("CS::CEnvironment::KEY_DOSE") << CS::CEnvironment::KEY_DOSE << QStringLiteral("Dose");
        // The mail keys have general names such as KEY_ADDRESS and KEY_NAME; what ties them to
        // mail is the "Email." prefix in the text. CService has a KEY_PASSWORD of its own with a
        // different text, so the class qualifier matters when one of these is used.
        QTest::newRow("CS::CEnvironment::KEY_ADDRESS") << CS::CEnvironment::KEY_ADDRESS << QStringLiteral("Email.Address");
        QTest::newRow("CS::CEnvironment::KEY_NAME") << CS::CEnvironment::KEY_NAME << QStringLiteral("Email.Name");
        QTest::newRow("CS::CEnvironment::KEY_PASSWORD") << CS::CEnvironment::KEY_PASSWORD << QStringLiteral("Email.Password");
        QTest::newRow("CS::CEnvironment::KEY_PROVIDER") << CS::CEnvironment::KEY_PROVIDER << QStringLiteral("Email.Provider");
        QTest::newRow("CS::CEnvironment::KEY_USER_SMTP_ADDRESS") << CS::CEnvironment::KEY_USER_SMTP_ADDRESS << QStringLiteral("Email.UserSMTPAddress");
        QTest::newRow("CS::CEnvironment::KEY_USER_SMTP_PORT") << CS::CEnvironment::KEY_USER_SMTP_PORT << QStringLiteral("Email.UserSMTPPort");
        QTest::newRow("CS::CEnvironment::KEY_USER_SMTP_SECURITY") << CS::CEnvironment::KEY_USER_SMTP_SECURITY << QStringLiteral("Email.UserSMTPSecurity");
        // Here the constant and the text are spelled differently, FAVORIATE against
        // "FavoriteLayout". Code has to use the first spelling, stored data the second.
        QTest::newRow("CS::CEnvironment::KEY_FAVORIATE_LAYOUT") << CS::CEnvironment::KEY_FAVORIATE_LAYOUT << QStringLiteral("FavoriteLayout");
        QTest::newRow("CS::CEnvironment::KEY_FONT") << CS::CEnvironment::KEY_FONT << QStringLiteral("Font");
        QTest::newRow("CS::CEnvironment::KEY_IMAGE_SCALE") << CS::CEnvironment::KEY_IMAGE_SCALE << QStringLiteral("ImageScale");
        QTest::newRow("CS::CEnvironment::KEY_LANDMARK_DETECT_MAX_SIZE") << CS::CEnvironment::KEY_LANDMARK_DETECT_MAX_SIZE << QStringLiteral("LandmarkDetectMaxSize");
        QTest::newRow("CS::CEnvironment::KEY_LANGUAGE") << CS::CEnvironment::KEY_LANGUAGE << QStringLiteral("Language");
        QTest::newRow("CS::CEnvironment::KEY_LOGIN_OPTION") << CS::CEnvironment::KEY_LOGIN_OPTION << QStringLiteral("LoginOption");
        QTest::newRow("CS::CEnvironment::KEY_LOGOUT_OPTION") << CS::CEnvironment::KEY_LOGOUT_OPTION << QStringLiteral("LogoutOption");
        QTest::newRow("CS::CEnvironment::KEY_NUMBER_LIST") << CS::CEnvironment::KEY_NUMBER_LIST << QStringLiteral("NumberList");
        QTest::newRow("CS::CEnvironment::KEY_PATIENT_NAME_OPTION") << CS::CEnvironment::KEY_PATIENT_NAME_OPTION << QStringLiteral("PatientNameOption");
        QTest::newRow("CS::CEnvironment::KEY_RACE") << CS::CEnvironment::KEY_RACE << QStringLiteral("Race");
        // The letters "Donw" in this text differ from the "Down" in the key of the next row. The
        // two keys hold separate values, a minimum size and a scale, and each literal is compared
        // letter by letter.
        QTest::newRow("CS::CEnvironment::KEY_3DPHOTO_CREATE_SCALEDOWN_MIN_SIZE") << CS::CEnvironment::KEY_3DPHOTO_CREATE_SCALEDOWN_MIN_SIZE << QStringLiteral("ThreeDPhotoCreateScaleDonwMinSize");
        QTest::newRow("CS::CEnvironment::KEY_3DPHOTO_CREATE_SCALEDOWN") << CS::CEnvironment::KEY_3DPHOTO_CREATE_SCALEDOWN << QStringLiteral("ThreeDPhotoCreateScaleDown");
        QTest::newRow("CS::CEnvironment::KEY_TOKEN_EXPIRED_TIME") << CS::CEnvironment::KEY_TOKEN_EXPIRED_TIME << QStringLiteral("TokenExpiredTime");
        QTest::newRow("CS::CEnvironment::KEY_TOOTH_CODE") << CS::CEnvironment::KEY_TOOTH_CODE << QStringLiteral("ToothCode");
        // The display switches turn the word order around: the constant ends in DISPLAY, while the
        // text starts with "Display.". KEY_AGE_DISPLAY therefore stands for "Display.Age".
        QTest::newRow("CS::CView::KEY_AGE_DISPLAY") << CS::CView::KEY_AGE_DISPLAY << QStringLiteral("Display.Age");
        QTest::newRow("CS::CView::KEY_CHART_NUMBER_DISPLAY") << CS::CView::KEY_CHART_NUMBER_DISPLAY << QStringLiteral("Display.ChartNumber");
        QTest::newRow("CS::CView::KEY_DATE_OF_BIRTH_DISPLAY") << CS::CView::KEY_DATE_OF_BIRTH_DISPLAY << QStringLiteral("Display.DateOfBirth");
        QTest::newRow("CS::CView::KEY_DOCTOR_DISPLAY") << CS::CView::KEY_DOCTOR_DISPLAY << QStringLiteral("Display.Doctor");
        QTest::newRow("CS::CView::KEY_GENDER_DISPLAY") << CS::CView::KEY_GENDER_DISPLAY << QStringLiteral("Display.Gender");
        QTest::newRow("CS::CView::KEY_OCCUPATION_DISPLAY") << CS::CView::KEY_OCCUPATION_DISPLAY << QStringLiteral("Display.Occupation");
        QTest::newRow("CS::CView::KEY_PATIENT_NAME_DISPLAY") << CS::CView::KEY_PATIENT_NAME_DISPLAY << QStringLiteral("Display.PatientName");
        QTest::newRow("CS::CView::KEY_RACE_DISPLAY") << CS::CView::KEY_RACE_DISPLAY << QStringLiteral("Display.Race");
        QTest::newRow("CS::CView::KEY_IMAGE_MODALITY_BOX") << CS::CView::KEY_IMAGE_MODALITY_BOX << QStringLiteral("ImageModalityBox");
        QTest::newRow("CS::CView::KEY_IMPORTED_IMAGES_FROM_SERVER") << CS::CView::KEY_IMPORTED_IMAGES_FROM_SERVER << QStringLiteral("ImportedImagesFromServer");
        QTest::newRow("CS::CView::KEY_PATIENT_INFORMATION_ON") << CS::CView::KEY_PATIENT_INFORMATION_ON << QStringLiteral("PatientInformationOn");
        QTest::newRow("CS::CView::KEY_RATIO_ON_SCREEN") << CS::CView::KEY_RATIO_ON_SCREEN << QStringLiteral("RatioOnScreen");
        // KEY_CENTER, KEY_TYPE and KEY_WIDTH belong together through the "Windowing." prefix,
        // which again appears in the text and not in the constant.
        QTest::newRow("CS::CView::KEY_CENTER") << CS::CView::KEY_CENTER << QStringLiteral("Windowing.Center");
        QTest::newRow("CS::CView::KEY_TYPE") << CS::CView::KEY_TYPE << QStringLiteral("Windowing.Type");
        QTest::newRow("CS::CView::KEY_WIDTH") << CS::CView::KEY_WIDTH << QStringLiteral("Windowing.Width");
        QTest::newRow("CS::CTools::KEY_FAVORITE_TOOLBAR_GROUP") << CS::CTools::KEY_FAVORITE_TOOLBAR_GROUP << QStringLiteral("FavoriteToolbarGroup");
        // CGraphicProps has a key with the same text "FontSize". The two do not clash, because the
        // tools group and each drawing style keep their own values: after the installation
        // defaults the tools group holds 14 under this text while the grid style has no such key.
        QTest::newRow("CS::CTools::KEY_FONT_SIZE") << CS::CTools::KEY_FONT_SIZE << QStringLiteral("FontSize");
        QTest::newRow("CS::CTools::KEY_MAGNIFY_ENHANCEMENT_TOOL_SIZE") << CS::CTools::KEY_MAGNIFY_ENHANCEMENT_TOOL_SIZE << QStringLiteral("MagnifyEnhancementToolSize");
        QTest::newRow("CS::CTools::KEY_PLACE_OF_DECIMAL") << CS::CTools::KEY_PLACE_OF_DECIMAL << QStringLiteral("PlaceOfDecimal");
        QTest::newRow("CS::CTools::KEY_SHOW_MEASUREMENT_UNIT") << CS::CTools::KEY_SHOW_MEASUREMENT_UNIT << QStringLiteral("ShowMeasurementUnit");
        QTest::newRow("CS::CTools::KEY_USE_PRESET") << CS::CTools::KEY_USE_PRESET << QStringLiteral("UsePreset");
        QTest::newRow("CS::CTools::KEY_ANGLE") << CS::CTools::KEY_ANGLE << QStringLiteral("Angle");
        QTest::newRow("CS::CTools::KEY_ANNOTATION") << CS::CTools::KEY_ANNOTATION << QStringLiteral("Annotation");
        QTest::newRow("CS::CTools::KEY_GRID") << CS::CTools::KEY_GRID << QStringLiteral("Grid");
        QTest::newRow("CS::CTools::KEY_LENGTH") << CS::CTools::KEY_LENGTH << QStringLiteral("Length");
        QTest::newRow("CS::CTools::KEY_MEASUREMENT") << CS::CTools::KEY_MEASUREMENT << QStringLiteral("Measurement");
        QTest::newRow("CS::CTools::KEY_MEMO") << CS::CTools::KEY_MEMO << QStringLiteral("Memo");
        QTest::newRow("CS::CTools::KEY_POINTER") << CS::CTools::KEY_POINTER << QStringLiteral("Pointer");
        QTest::newRow("CS::CTools::KEY_PRESET") << CS::CTools::KEY_PRESET << QStringLiteral("Preset");
        QTest::newRow("CS::CTools::KEY_PRESET_WORDING") << CS::CTools::KEY_PRESET_WORDING << QStringLiteral("PresetWording");
        QTest::newRow("CS::CTools::KEY_TOOLS") << CS::CTools::KEY_TOOLS << QStringLiteral("Tools");
        QTest::newRow("CS::CGraphicProps::KEY_FILL") << CS::CGraphicProps::KEY_FILL << QStringLiteral("Fill");
        QTest::newRow("CS::CGraphicProps::KEY_FILL_COLOR") << CS::CGraphicProps::KEY_FILL_COLOR << QStringLiteral("FillColor");
        QTest::newRow("CS::CGraphicProps::KEY_FILL_OPACITY") << CS::CGraphicProps::KEY_FILL_OPACITY << QStringLiteral("FillOpacity");
        QTest::newRow("CS::CGraphicProps::KEY_FONT_SIZE") << CS::CGraphicProps::KEY_FONT_SIZE << QStringLiteral("FontSize");
        QTest::newRow("CS::CGraphicProps::KEY_LINE_STYLE") << CS::CGraphicProps::KEY_LINE_STYLE << QStringLiteral("LineStyle");
        QTest::newRow("CS::CGraphicProps::KEY_SPACING") << CS::CGraphicProps::KEY_SPACING << QStringLiteral("Spacing");
        QTest::newRow("CS::CGraphicProps::KEY_STROKE") << CS::CGraphicProps::KEY_STROKE << QStringLiteral("Stroke");
        QTest::newRow("CS::CGraphicProps::KEY_STROKE_OPACITY") << CS::CGraphicProps::KEY_STROKE_OPACITY << QStringLiteral("StrokeOpacity");
        QTest::newRow("CS::CGraphicProps::KEY_STROKE_THICKNESS") << CS::CGraphicProps::KEY_STROKE_THICKNESS << QStringLiteral("StrokeThickness");
        QTest::newRow("CS::CLine::KEY_INDEX") << CS::CLine::KEY_INDEX << QStringLiteral("Index");
        QTest::newRow("CS::CLine::KEY_NAME") << CS::CLine::KEY_NAME << QStringLiteral("Name");
        QTest::newRow("CS::CPreset::KEY_INDEX") << CS::CPreset::KEY_INDEX << QStringLiteral("Index");
        QTest::newRow("CS::CPreset::KEY_PRESET") << CS::CPreset::KEY_PRESET << QStringLiteral("Preset");
        // The prefix of the two service keys is spelled differently from the getters that read
        // them, getNIMBRELId() and getNIMBRELPassword(). As with the other rows, the literal is
        // what a stored value is found by.
        QTest::newRow("CS::CService::KEY_ID") << CS::CService::KEY_ID << QStringLiteral("Nimbrex.ID");
        QTest::newRow("CS::CService::KEY_PASSWORD") << CS::CService::KEY_PASSWORD << QStringLiteral("Nimbrex.Password");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_ADDRESS") << CS::CPrivacyPolicy::KEY_ANONYMIZE_ADDRESS << QStringLiteral("AnonymizeAddress");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_AGE") << CS::CPrivacyPolicy::KEY_ANONYMIZE_AGE << QStringLiteral("AnonymizeAge");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_DATE_OF_BIRTH") << CS::CPrivacyPolicy::KEY_ANONYMIZE_DATE_OF_BIRTH << QStringLiteral("AnonymizeDateOfBirth");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_EMAIL") << CS::CPrivacyPolicy::KEY_ANONYMIZE_EMAIL << QStringLiteral("AnonymizeEmail");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_EXPORT") << CS::CPrivacyPolicy::KEY_ANONYMIZE_EXPORT << QStringLiteral("AnonymizeExport");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_EXPORT_CHART") << CS::CPrivacyPolicy::KEY_ANONYMIZE_EXPORT_CHART << QStringLiteral("AnonymizeExportChart");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_GENDER") << CS::CPrivacyPolicy::KEY_ANONYMIZE_GENDER << QStringLiteral("AnonymizeGender");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_JOB") << CS::CPrivacyPolicy::KEY_ANONYMIZE_JOB << QStringLiteral("AnonymizeJob");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_MOBILE") << CS::CPrivacyPolicy::KEY_ANONYMIZE_MOBILE << QStringLiteral("AnonymizeMobile");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_NAME") << CS::CPrivacyPolicy::KEY_ANONYMIZE_NAME << QStringLiteral("AnonymizeName");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_PHONE") << CS::CPrivacyPolicy::KEY_ANONYMIZE_PHONE << QStringLiteral("AnonymizePhone");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_PRINT") << CS::CPrivacyPolicy::KEY_ANONYMIZE_PRINT << QStringLiteral("AnonymizePrint");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_PROFILE_PHOTO") << CS::CPrivacyPolicy::KEY_ANONYMIZE_PROFILE_PHOTO << QStringLiteral("AnonymizeProfilePhoto");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_RACE") << CS::CPrivacyPolicy::KEY_ANONYMIZE_RACE << QStringLiteral("AnonymizeRace");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_SEND_EMAIL") << CS::CPrivacyPolicy::KEY_ANONYMIZE_SEND_EMAIL << QStringLiteral("AnonymizeSendEmail");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_SOCIAL_ID") << CS::CPrivacyPolicy::KEY_ANONYMIZE_SOCIAL_ID << QStringLiteral("AnonymizeSocialID");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE_ZIPCODE") << CS::CPrivacyPolicy::KEY_ANONYMIZE_ZIPCODE << QStringLiteral("AnonymizeZipCode");
        QTest::newRow("CS::CPrivacyPolicy::KEY_USE_PRIVACY_POLICY_SETTING") << CS::CPrivacyPolicy::KEY_USE_PRIVACY_POLICY_SETTING << QStringLiteral("UsePrivacyPolicySetting");
        QTest::newRow("CS::CPrivacyPolicy::KEY_ANONYMIZE") << CS::CPrivacyPolicy::KEY_ANONYMIZE << QStringLiteral("Anonymize");
        QTest::newRow("CS::CPrivacyPolicy::KEY_DISPLAY_ON_SCREEN") << CS::CPrivacyPolicy::KEY_DISPLAY_ON_SCREEN << QStringLiteral("DisplayOnScreen");
        // Some local constants carry a MANAGE_RECSET part that their text leaves out, so the text
        // cannot be worked out from the constant's name.
        QTest::newRow("CL::KEY_MANAGE_RECSET_HIDE_IMAGE_IN_RECSET") << CL::KEY_MANAGE_RECSET_HIDE_IMAGE_IN_RECSET << QStringLiteral("HideImageInRecordset");
        QTest::newRow("CL::KEY_IP_ADDRESS") << CL::KEY_IP_ADDRESS << QStringLiteral("IPAddress");
        QTest::newRow("CL::KEY_MANAGE_RECSET_IMPORT_FROM_SERVER") << CL::KEY_MANAGE_RECSET_IMPORT_FROM_SERVER << QStringLiteral("ImageImportFromServer");
        QTest::newRow("CL::KEY_IS_IMAGE_PRESENTATIONMODE") << CL::KEY_IS_IMAGE_PRESENTATIONMODE << QStringLiteral("IsImagePresentationMode");
        QTest::newRow("CL::KEY_IS_IMPORTED_PATIENT") << CL::KEY_IS_IMPORTED_PATIENT << QStringLiteral("IsImportedPatient");
        QTest::newRow("CL::KEY_LAST_SELECTED_ANALYSIS_LATERAL") << CL::KEY_LAST_SELECTED_ANALYSIS_LATERAL << QStringLiteral("LastSelectedAnalysisLateral");
        QTest::newRow("CL::KEY_LAST_SELECTED_ANALYSIS_MODEL") << CL::KEY_LAST_SELECTED_ANALYSIS_MODEL << QStringLiteral("LastSelectedAnalysisModel");
        QTest::newRow("CL::KEY_LAST_SELECTED_ANALYSIS_PA") << CL::KEY_LAST_SELECTED_ANALYSIS_PA << QStringLiteral("LastSelectedAnalysisPA");
        QTest::newRow("CL::KEY_LAST_SELECTED_ANALYSIS_SMV") << CL::KEY_LAST_SELECTED_ANALYSIS_SMV << QStringLiteral("LastSelectedAnalysisSMV");
        QTest::newRow("CL::KEY_LAST_SELECTED_CAL_EQUIPMENT") << CL::KEY_LAST_SELECTED_CAL_EQUIPMENT << QStringLiteral("LastSelectedCalEquipment");
        QTest::newRow("CL::KEY_LAST_SELECTED_CALENDAR_TYPE") << CL::KEY_LAST_SELECTED_CALENDAR_TYPE << QStringLiteral("LastSelectedCalendarType");
        // This is a different key from the one in the next row. "LastSelectedImportImagePath" and
        // "LastSelectedPath" are stored side by side in the local settings, and the constants
        // differ just by the MANAGE_RECSET part.
        QTest::newRow("CL::KEY_MANAGE_RECSET_LAST_SELECTED_PATH") << CL::KEY_MANAGE_RECSET_LAST_SELECTED_PATH << QStringLiteral("LastSelectedImportImagePath");
        QTest::newRow("CL::KEY_LAST_SELECTED_PATH") << CL::KEY_LAST_SELECTED_PATH << QStringLiteral("LastSelectedPath");
        QTest::newRow("CL::KEY_LOCALE") << CL::KEY_LOCALE << QStringLiteral("Locale");
        QTest::newRow("CL::KEY_PATIENT_THUMBNAIL_ZOOM_VALUE") << CL::KEY_PATIENT_THUMBNAIL_ZOOM_VALUE << QStringLiteral("PatientThumbnailZoomValue");
        QTest::newRow("CL::KEY_PORT") << CL::KEY_PORT << QStringLiteral("Port");
        QTest::newRow("CL::KEY_PRINT_ANALYSIS_WITH_CHART") << CL::KEY_PRINT_ANALYSIS_WITH_CHART << QStringLiteral("PrintAnalysisWithChart");
        QTest::newRow("CL::KEY_PRINT_ANALYSIS_WITH_IMAGE") << CL::KEY_PRINT_ANALYSIS_WITH_IMAGE << QStringLiteral("PrintAnalysisWithImage");
        QTest::newRow("CL::KEY_SCAN_IMAGE_VIEWER") << CL::KEY_SCAN_IMAGE_VIEWER << QStringLiteral("ScanImageViewer");
        QTest::newRow("CL::KEY_SCAN_IMAGE_VIEWER_PATH") << CL::KEY_SCAN_IMAGE_VIEWER_PATH << QStringLiteral("ScanImageViewerPath");
        QTest::newRow("CL::KEY_SETTING_LOCATION") << CL::KEY_SETTING_LOCATION << QStringLiteral("SettingLocation");
        QTest::newRow("CL::KEY_SHOW_MESSAGEBOX_WHEN_UNCHECK_SHOW_ALL_IMAGE") << CL::KEY_SHOW_MESSAGEBOX_WHEN_UNCHECK_SHOW_ALL_IMAGE << QStringLiteral("ShowMessageBoxWhenUncheckShowAllImage");
        QTest::newRow("CL::KEY_TAB_ORDER") << CL::KEY_TAB_ORDER << QStringLiteral("TabOrder");
        QTest::newRow("CL::KEY_VERSION") << CL::KEY_VERSION << QStringLiteral("Version");
        // From here to the transfer timeout the texts are lower case with underscores, unlike the
        // capitalised words above. QString comparison is case sensitive, so the style of each text
        // has to be kept as it is.
        QTest::newRow("CL::KEY_NIMBREL_API_ADDRESS") << CL::KEY_NIMBREL_API_ADDRESS << QStringLiteral("nimbrel_api_address");
        QTest::newRow("CL::KEY_NIMBREL_WEB_ADDRESS") << CL::KEY_NIMBREL_WEB_ADDRESS << QStringLiteral("nimbrel_web_address");
        QTest::newRow("CL::KEY_S3_ACCESSKEY") << CL::KEY_S3_ACCESSKEY << QStringLiteral("s3_accesskey");
        QTest::newRow("CL::KEY_S3_ADDRESS") << CL::KEY_S3_ADDRESS << QStringLiteral("s3_address");
        // Note the uneven underscores: "s3_bucket_name" splits the last word off, while
        // "s3_bucketprefix" in the next row does not.
        QTest::newRow("CL::KEY_S3_BUCKETNAME") << CL::KEY_S3_BUCKETNAME << QStringLiteral("s3_bucket_name");
        QTest::newRow("CL::KEY_S3_BUCKETPREFIX") << CL::KEY_S3_BUCKETPREFIX << QStringLiteral("s3_bucketprefix");
        QTest::newRow("CL::KEY_S3_REGION") << CL::KEY_S3_REGION << QStringLiteral("s3_region");
        QTest::newRow("CL::KEY_S3_SECRETKEY") << CL::KEY_S3_SECRETKEY << QStringLiteral("s3_secretkey");
        QTest::newRow("CL::KEY_S3_TRANSFER_TIMEOUT_INTERVAL") << CL::KEY_S3_TRANSFER_TIMEOUT_INTERVAL << QStringLiteral("s3_transfer_timeout_interval");
        QTest::newRow("CL::KEY_SELECTED_PATH") << CL::KEY_SELECTED_PATH << QStringLiteral("SelectedPath");
        QTest::newRow("CL::KEY_SERVER") << CL::KEY_SERVER << QStringLiteral("Server");
        // These texts start with a small letter, unlike "LastSelectedPath" above. The constants
        // are declared in the local settings class, but the installation defaults table uses
        // KEY_LAST_SELECTED_PATH_LOCAL on the nested group returned by getLocalSelectedPath().
        QTest::newRow("CL::KEY_LAST_SELECTED_PATH_ANALYSISEDIT") << CL::KEY_LAST_SELECTED_PATH_ANALYSISEDIT << QStringLiteral("lastSelectedAnalysisEditPath");
        QTest::newRow("CL::KEY_LAST_SELECTED_PATH_CHART_PDF_EXPORT") << CL::KEY_LAST_SELECTED_PATH_CHART_PDF_EXPORT << QStringLiteral("lastSelectedChartExportPath");
        QTest::newRow("CL::KEY_LAST_SELECTED_PATH_CONTENT") << CL::KEY_LAST_SELECTED_PATH_CONTENT << QStringLiteral("lastSelectedContentPath");
        QTest::newRow("CL::KEY_LAST_SELECTED_PATH_LOCAL") << CL::KEY_LAST_SELECTED_PATH_LOCAL << QStringLiteral("lastSelectedLocalPath");
        QTest::newRow("CL::KEY_LAST_SELECTED_PATH_PATIENT_EXPORT") << CL::KEY_LAST_SELECTED_PATH_PATIENT_EXPORT << QStringLiteral("lastSelectedPatientExportPath");
        QTest::newRow("CL::KEY_LAST_SELECTED_PATH_PATIENT_IMPORT") << CL::KEY_LAST_SELECTED_PATH_PATIENT_IMPORT << QStringLiteral("lastSelectedPatientImportPath");
        QTest::newRow("CL::KEY_LAST_SELECTED_PATH_VTOSTO_EXPORT") << CL::KEY_LAST_SELECTED_PATH_VTOSTO_EXPORT << QStringLiteral("lastSelectedVTOSTOExportPath");
    }
    // Runs once for each row of keyTexts_data(). A failing row does not stop the others, so one
    // run reports every key text that has changed.
    void keyTexts()
    {
        QFETCH(QString, constant);
        QFETCH(QString, text);
        QCOMPARE(constant, text);
    }

    // Lists what each getter returns when nothing has been stored. These are the fallbacks built
    // into the getters, and they are not the same as the values written by
    // setDefaultSharingSettings() and setDefaultLocalSettings(); the measurement font size, for
    // example, falls back to 12 here but is 14 after the installation defaults.
    void fallbacksOfAFreshHolder_data()
    {
        // Both columns are QVariant so that texts, numbers, flags and lists fit into one table.
        // The price is that each value has to be wrapped by hand, with the same kind of content on
        // both sides.
        QTest::addColumn<QVariant>("actual");
        QTest::addColumn<QVariant>("expected");
        // The holder lives only as long as this function. That is enough, because the getters are
        // called while the table is being built and the rows keep the returned values, not
        // pointers into the holder.
        CSettingData holder(nullptr);
        CS* sh = holder.getSharingSettingData();
        CL* lo = holder.getLocalSettingData();
        // A fresh holder contains no lines and no presets, as the last two rows of this table
        // check, so the fallbacks of these two types have to be read from objects created on their
        // own.
        CS::CLine line;
        CS::CPreset preset;
        QTest::newRow("CSharingSettingData::getLocale") << QVariant(sh->getLocale()) << QVariant(QString());
        QTest::newRow("CSharingSettingData::getVersion") << QVariant(sh->getVersion()) << QVariant(QString());
        // The explicit QStringList on both sides makes the two variants hold the same list type.
        // Lists that were never stored come back empty, and the caller needs no separate check for
        // a missing key.
        QTest::newRow("CGeneral::getFavoriteCalDevice") << QVariant(QStringList(sh->getGeneral()->getFavoriteCalDevice())) << QVariant(QStringList());
        // Several switches are on when nothing is stored. Code that wants such a feature off has
        // to store false; leaving the key out or losing it turns the feature on.
        QTest::newRow("CEnvironment::isAutomaticallySelectPatient") << QVariant(sh->getEnvironment()->isAutomaticallySelectPatient()) << QVariant(bool(true));
        QTest::newRow("CEnvironment::isAutomaticallyShowPatientImage") << QVariant(sh->getEnvironment()->isAutomaticallyShowPatientImage()) << QVariant(bool(true));
        QTest::newRow("CEnvironment::isChartNumbering") << QVariant(sh->getEnvironment()->isChartNumbering()) << QVariant(bool(true));
        QTest::newRow("CEnvironment::getDefaultLayoutAnalysisChartLateral") << QVariant(sh->getEnvironment()->getDefaultLayoutAnalysisChartLateral()) << QVariant(QString());
        QTest::newRow("CEnvironment::getDefaultLayoutAnalysisChartModel") << QVariant(sh->getEnvironment()->getDefaultLayoutAnalysisChartModel()) << QVariant(QString());
        QTest::newRow("CEnvironment::getDefaultLayoutAnalysisChartPA") << QVariant(sh->getEnvironment()->getDefaultLayoutAnalysisChartPA()) << QVariant(QString());
        QTest::newRow("CEnvironment::getDefaultLayoutAnalysisChartSMV") << QVariant(sh->getEnvironment()->getDefaultLayoutAnalysisChartSMV()) << QVariant(QString());
        QTest::newRow("CEnvironment::getDefaultLayoutConsult") << QVariant(sh->getEnvironment()->getDefaultLayoutConsult()) << QVariant(QString());
        QTest::newRow("CEnvironment::getDefaultLayoutPatientChartHistory") << QVariant(sh->getEnvironment()->getDefaultLayoutPatientChartHistory()) << QVariant(QString());
        QTest::newRow("CEnvironment::getDefaultLayoutPatientChartTreatment") << QVariant(sh->getEnvironment()->getDefaultLayoutPatientChartTreatment()) << QVariant(QString());
        QTest::newRow("CEnvironment::getDefaultLayoutViewer") << QVariant(sh->getEnvironment()->getDefaultLayoutViewer()) << QVariant(QString());
        // Enum results are cast to int, which lets QVariant hold and print them without
        // registering each enum type. A missing word gives 0 here, and for this list type 0 is a
        // value without a word of its own, as valuesToWords() shows.
        QTest::newRow("CEnvironment::getDefaultListType") << QVariant(int(sh->getEnvironment()->getDefaultListType())) << QVariant(int(0));
        QTest::newRow("CEnvironment::getDentalAge") << QVariant(int(sh->getEnvironment()->getDentalAge())) << QVariant(int(0));
        QTest::newRow("CEnvironment::getDose") << QVariant(int(sh->getEnvironment()->getDose())) << QVariant(int(0));
        QTest::newRow("CEnvironment::getEmailAddress") << QVariant(sh->getEnvironment()->getEmailAddress()) << QVariant(QString());
        QTest::newRow("CEnvironment::getEmailName") << QVariant(sh->getEnvironment()->getEmailName()) << QVariant(QString());
        QTest::newRow("CEnvironment::getEmailPassword") << QVariant(sh->getEnvironment()->getEmailPassword()) << QVariant(QString());
        QTest::newRow("CEnvironment::getEmailProvider") << QVariant(sh->getEnvironment()->getEmailProvider()) << QVariant(QString());
        QTest::newRow("CEnvironment::getUserSMTPAddress") << QVariant(sh->getEnvironment()->getUserSMTPAddress()) << QVariant(QString());
        // The fallback port is 0, whereas the installation defaults store 25. Code that reads the
        // port from a group without defaults has to expect 0.
        QTest::newRow("CEnvironment::getUserSMTPPort") << QVariant(sh->getEnvironment()->getUserSMTPPort()) << QVariant(int(0));
        QTest::newRow("CEnvironment::getUserSMTPSecurity") << QVariant(int(sh->getEnvironment()->getUserSMTPSecurity())) << QVariant(int(0));
        QTest::newRow("CEnvironment::getFavoriteLayout") << QVariant(QStringList(sh->getEnvironment()->getFavoriteLayout())) << QVariant(QStringList());
        QTest::newRow("CEnvironment::getFont") << QVariant(sh->getEnvironment()->getFont()) << QVariant(QString());
        // The scale also falls back to 0, not to the 100 of the installation defaults, so a
        // calculation that divides by it cannot rely on the getter alone.
        QTest::newRow("CEnvironment::getImageScale") << QVariant(sh->getEnvironment()->getImageScale()) << QVariant(int(0));
        // For this size, as for the two photo scaling values and the token time below, the
        // fallback equals the installation default. Callers read the same number whether or not
        // the defaults have been applied.
        QTest::newRow("CEnvironment::getLandmarkDetectImageMaxSize") << QVariant(sh->getEnvironment()->getLandmarkDetectImageMaxSize()) << QVariant(int(128));
        QTest::newRow("CEnvironment::getLanguage") << QVariant(sh->getEnvironment()->getLanguage()) << QVariant(QString());
        QTest::newRow("CEnvironment::isUseLoginIntro") << QVariant(sh->getEnvironment()->isUseLoginIntro()) << QVariant(bool(false));
        QTest::newRow("CEnvironment::getLogoutOption") << QVariant(sh->getEnvironment()->getLogoutOption()) << QVariant(int(0));
        QTest::newRow("CEnvironment::getNumberList") << QVariant(sh->getEnvironment()->getNumberList()) << QVariant(int(0));
        QTest::newRow("CEnvironment::getPatientNameOption") << QVariant(int(sh->getEnvironment()->getPatientNameOption())) << QVariant(int(0));
        QTest::newRow("CEnvironment::getRace") << QVariant(sh->getEnvironment()->getRace()) << QVariant(QString());
        QTest::newRow("CEnvironment::get3DPhotoCreateScaleDownMinSize") << QVariant(sh->getEnvironment()->get3DPhotoCreateScaleDownMinSize()) << QVariant(int(1024));
        QTest::newRow("CEnvironment::get3DPhotoCreateScaleDown") << QVariant(sh->getEnvironment()->get3DPhotoCreateScaleDown()) << QVariant(int(50));
        QTest::newRow("CEnvironment::getTokenExpiredTime") << QVariant(sh->getEnvironment()->getTokenExpiredTime()) << QVariant(int(3600000));
        QTest::newRow("CEnvironment::getToothCode") << QVariant(int(sh->getEnvironment()->getToothCode())) << QVariant(int(0));
        // Of the eight display switches, date of birth, doctor and occupation fall back to off and
        // the other five to on. That is the same pattern the installation defaults give, written
        // there as "11111000".
        QTest::newRow("CView::isDisplayAge") << QVariant(sh->getView()->isDisplayAge()) << QVariant(bool(true));
        QTest::newRow("CView::isDisplayChartNumber") << QVariant(sh->getView()->isDisplayChartNumber()) << QVariant(bool(true));
        QTest::newRow("CView::isDisplayDateOfBirth") << QVariant(sh->getView()->isDisplayDateOfBirth()) << QVariant(bool(false));
        QTest::newRow("CView::isDisplayDoctor") << QVariant(sh->getView()->isDisplayDoctor()) << QVariant(bool(false));
        QTest::newRow("CView::isDisplayGender") << QVariant(sh->getView()->isDisplayGender()) << QVariant(bool(true));
        QTest::newRow("CView::isDisplayOccupation") << QVariant(sh->getView()->isDisplayOccupation()) << QVariant(bool(false));
        QTest::newRow("CView::isDisplayPatientName") << QVariant(sh->getView()->isDisplayPatientName()) << QVariant(bool(true));
        QTest::newRow("CView::isDisplayRace") << QVariant(sh->getView()->isDisplayRace()) << QVariant(bool(true));
        QTest::newRow("CView::getImageModalityBox") << QVariant(QStringList(sh->getView()->getImageModalityBox())) << QVariant(QStringList());
        QTest::newRow("CView::getImportedImagesFromServer") << QVariant(QStringList(sh->getView()->getImportedImagesFromServer())) << QVariant(QStringList());
        QTest::newRow("CView::isPatientInformationOn") << QVariant(sh->getView()->isPatientInformationOn()) << QVariant(bool(true));
        QTest::newRow("CView::getRatioOnScreen") << QVariant(sh->getView()->getRatioOnScreen()) << QVariant(QString());
        QTest::newRow("CView::getWindowingCenter") << QVariant(sh->getView()->getWindowingCenter()) << QVariant(int(0));
        QTest::newRow("CView::getWindowingType") << QVariant(sh->getView()->getWindowingType()) << QVariant(int(0));
        QTest::newRow("CView::getWindowingWidth") << QVariant(sh->getView()->getWindowingWidth()) << QVariant(int(0));
        QTest::newRow("CTools::getFavoriteToolbarGroup") << QVariant(int(sh->getTools()->getFavoriteToolbarGroup())) << QVariant(int(0));
        // The measurement fallbacks differ from the installed values: 12 against 14 for the font
        // size, 1 against 2 for the decimal places, and a hidden against a shown unit. Both sets
        // are intended to be checked, so a change to one is not a reason to change the other
        // table.
        QTest::newRow("CTools::getMeasurementFontSize") << QVariant(sh->getTools()->getMeasurementFontSize()) << QVariant(int(12));
        QTest::newRow("CTools::getMagnifyEnhancementToolSize") << QVariant(int(sh->getTools()->getMagnifyEnhancementToolSize())) << QVariant(int(0));
        QTest::newRow("CTools::getMeasurementPlaceOfDecimal") << QVariant(sh->getTools()->getMeasurementPlaceOfDecimal()) << QVariant(int(1));
        QTest::newRow("CTools::isShowMeasurementUnit") << QVariant(sh->getTools()->isShowMeasurementUnit()) << QVariant(bool(false));
        QTest::newRow("CTools::isMemoUsePreset") << QVariant(sh->getTools()->isMemoUsePreset()) << QVariant(bool(true));
        // The grid serves as the sample for the full set of style getters. The loop further down
        // checks the thickness of the other styles as well.
        QTest::newRow("CGraphicProps::getFill") << QVariant(sh->getTools()->getGrid()->getFill()) << QVariant(QString());
        QTest::newRow("CGraphicProps::getFillColor") << QVariant(sh->getTools()->getGrid()->getFillColor()) << QVariant(QString());
        // The expected value is written as a float because the getter returns one; opacity and
        // thickness fall back to 1, so a style without stored values is opaque and one unit thick.
        QTest::newRow("CGraphicProps::getFillOpacity") << QVariant(sh->getTools()->getGrid()->getFillOpacity()) << QVariant(float(1));
        QTest::newRow("CGraphicProps::getFontSize") << QVariant(sh->getTools()->getGrid()->getFontSize()) << QVariant(int(12));
        QTest::newRow("CGraphicProps::getLineStyle") << QVariant(sh->getTools()->getGrid()->getLineStyle()) << QVariant(int(0));
        QTest::newRow("CGraphicProps::getSpacing") << QVariant(sh->getTools()->getGrid()->getSpacing()) << QVariant(int(0));
        QTest::newRow("CGraphicProps::getStroke") << QVariant(sh->getTools()->getGrid()->getStroke()) << QVariant(QString());
        QTest::newRow("CGraphicProps::getStrokeOpacity") << QVariant(sh->getTools()->getGrid()->getStrokeOpacity()) << QVariant(float(1));
        QTest::newRow("CGraphicProps::getStrokeThickness") << QVariant(sh->getTools()->getGrid()->getStrokeThickness()) << QVariant(float(1));
        QTest::newRow("CLine::getIndex") << QVariant((&line)->getIndex()) << QVariant(QString());
        QTest::newRow("CLine::getName") << QVariant((&line)->getName()) << QVariant(QString());
        QTest::newRow("CPreset::getIndex") << QVariant((&preset)->getIndex()) << QVariant(QString());
        QTest::newRow("CPreset::getPreset") << QVariant((&preset)->getPreset()) << QVariant(QString());
        // Both analysis font sizes fall back to 9. The installation defaults keep 9 for this one
        // but store 12 for the chart font size.
        QTest::newRow("CAnalysis::getAnalysisChartFontSize") << QVariant(sh->getAnalysis()->getAnalysisChartFontSize()) << QVariant(int(9));
        QTest::newRow("CAnalysis::getAnalysisChartImageShowAnalysis") << QVariant(sh->getAnalysis()->getAnalysisChartImageShowAnalysis()) << QVariant(bool(true));
        QTest::newRow("CAnalysis::getAnalysisChartImageShowOtherOverlay") << QVariant(sh->getAnalysis()->getAnalysisChartImageShowOtherOverlay()) << QVariant(bool(true));
        QTest::newRow("CAnalysis::getAnalysisChartImageShowXray") << QVariant(sh->getAnalysis()->getAnalysisChartImageShowXray()) << QVariant(bool(true));
        QTest::newRow("CAnalysis::getChartFontSize") << QVariant(sh->getAnalysis()->getChartFontSize()) << QVariant(int(9));
        QTest::newRow("CAnalysis::getChartMeanTextColor") << QVariant(sh->getAnalysis()->getChartMeanTextColor()) << QVariant(QString());
        QTest::newRow("CAnalysis::getChartOverTextColor") << QVariant(sh->getAnalysis()->getChartOverTextColor()) << QVariant(QString());
        QTest::newRow("CAnalysis::getChartUnderTextColor") << QVariant(sh->getAnalysis()->getChartUnderTextColor()) << QVariant(QString());
        QTest::newRow("CAnalysis::getTracingLandmarkNameOnOff") << QVariant(sh->getAnalysis()->getTracingLandmarkNameOnOff()) << QVariant(bool(false));
        QTest::newRow("CService::getNIMBRELId") << QVariant(sh->getService()->getNIMBRELId()) << QVariant(QString());
        QTest::newRow("CService::getNIMBRELPassword") << QVariant(sh->getService()->getNIMBRELPassword()) << QVariant(QString());
        // In the privacy group each of these switches falls back to on, so a missing key leads to
        // more anonymising rather than less. The installation defaults write an explicit false for
        // fourteen of them, which is why removing a stored false changes what the user sees.
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeAddress") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeAddress()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeAge") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeAge()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeDateOfBirth") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeDateOfBirth()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeEmail") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeEmail()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeExport") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeExport()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeExportChart") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeExportChart()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeGender") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeGender()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeJob") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeJob()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeMobile") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeMobile()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeName") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeName()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizePhone") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizePhone()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizePrint") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizePrint()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeProfilePhoto") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeProfilePhoto()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeRace") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeRace()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeSendEmail") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeSendEmail()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeSocialID") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeSocialID()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUseAnonymizeZipCode") << QVariant(sh->getPrivacyPolicy()->isUseAnonymizeZipCode()) << QVariant(bool(true));
        QTest::newRow("CPrivacyPolicy::isUsePrivacyPolicySetting") << QVariant(sh->getPrivacyPolicy()->isUsePrivacyPolicySetting()) << QVariant(bool(true));
        QTest::newRow("CLocalSettingData::isHideImageInRecordset") << QVariant(lo->isHideImageInRecordset()) << QVariant(bool(false));
        QTest::newRow("CLocalSettingData::getServerIPAddress") << QVariant(lo->getServerIPAddress()) << QVariant(QString());
        // Importing from the server is on without a stored value, unlike the switches around it,
        // which start as off.
        QTest::newRow("CLocalSettingData::isImportImageFromServer") << QVariant(lo->isImportImageFromServer()) << QVariant(bool(true));
        QTest::newRow("CLocalSettingData::isImagePresentationMode") << QVariant(lo->isImagePresentationMode()) << QVariant(bool(false));
        QTest::newRow("CLocalSettingData::isImportedPatient") << QVariant(lo->isImportedPatient()) << QVariant(bool(false));
        QTest::newRow("CLocalSettingData::getLastSelectedAnalysisLateral") << QVariant(lo->getLastSelectedAnalysisLateral()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getLastSelectedAnalysisModel") << QVariant(lo->getLastSelectedAnalysisModel()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getLastSelectedAnalysisPA") << QVariant(lo->getLastSelectedAnalysisPA()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getLastSelectedAnalysisSMV") << QVariant(lo->getLastSelectedAnalysisSMV()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getLastSelectedCalEquipment") << QVariant(lo->getLastSelectedCalEquipment()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getLastSelectedCalendarType") << QVariant(lo->getLastSelectedCalendarType()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getLastImageImportdPath") << QVariant(lo->getLastImageImportdPath()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getLastSelectedPath") << QVariant(lo->getLastSelectedPath()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getLocale") << QVariant(lo->getLocale()) << QVariant(QString());
        // The zoom value is kept as text, and its fallback is the text "1.0". A number would not
        // do here, since 1.0 turned into text by QString::number would read "1".
        QTest::newRow("CLocalSettingData::getPatientThumbnailZoomValue") << QVariant(lo->getPatientThumbnailZoomValue()) << QVariant(QString("1.0"));
        // An unset server port reads as 0, while the installation defaults store 43112. The
        // address has no such difference: it is empty in both cases.
        QTest::newRow("CLocalSettingData::getServerPort") << QVariant(lo->getServerPort()) << QVariant(int(0));
        QTest::newRow("CLocalSettingData::getPrintAnalysisWithChart") << QVariant(lo->getPrintAnalysisWithChart()) << QVariant(bool(true));
        QTest::newRow("CLocalSettingData::getPrintAnalysisWithImage") << QVariant(lo->getPrintAnalysisWithImage()) << QVariant(bool(false));
        QTest::newRow("CLocalSettingData::getScanImageViewer") << QVariant(lo->getScanImageViewer()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getScanImageViewerPath") << QVariant(lo->getScanImageViewerPath()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getSettingLocation") << QVariant(lo->getSettingLocation()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::isShowMessageBoxWhenUncheckShowAllImage") << QVariant(lo->isShowMessageBoxWhenUncheckShowAllImage()) << QVariant(bool(true));
        QTest::newRow("CLocalSettingData::getTabOrder") << QVariant(lo->getTabOrder()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getVersion") << QVariant(lo->getVersion()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getNimbrelApiAddress") << QVariant(lo->getNimbrelApiAddress()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getNimbrelWebAddress") << QVariant(lo->getNimbrelWebAddress()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getS3AccessKey") << QVariant(lo->getS3AccessKey()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getS3Address") << QVariant(lo->getS3Address()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getS3BucketName") << QVariant(lo->getS3BucketName()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getS3BucketPrefix") << QVariant(lo->getS3BucketPrefix()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getS3Region") << QVariant(lo->getS3Region()) << QVariant(QString());
        QTest::newRow("CLocalSettingData::getS3SecretKey") << QVariant(lo->getS3SecretKey()) << QVariant(QString());
        // Unlike the other S3 values, which fall back to empty texts, the transfer timeout has a
        // number to fall back to.
        QTest::newRow("CLocalSettingData::getS3TransferTimeoutInterval") << QVariant(lo->getS3TransferTimeoutInterval()) << QVariant(int(5));
        // The remembered folders live in a nested group of their own. They are empty at first and
        // stay without stored values after the installation defaults, which the last rows of
        // installationDefaults_data() confirm.
        QTest::newRow("CLocalSelectedPath::getLastAnalysisEditExImPath") << QVariant(lo->getLocalSelectedPath()->getLastAnalysisEditExImPath()) << QVariant(QString());
        QTest::newRow("CLocalSelectedPath::getLastPDFExportPath") << QVariant(lo->getLocalSelectedPath()->getLastPDFExportPath()) << QVariant(QString());
        QTest::newRow("CLocalSelectedPath::getLastContentPath") << QVariant(lo->getLocalSelectedPath()->getLastContentPath()) << QVariant(QString());
        QTest::newRow("CLocalSelectedPath::getLastLocalPath") << QVariant(lo->getLocalSelectedPath()->getLastLocalPath()) << QVariant(QString());
        QTest::newRow("CLocalSelectedPath::getLastPatientExportPath") << QVariant(lo->getLocalSelectedPath()->getLastPatientExportPath()) << QVariant(QString());
        QTest::newRow("CLocalSelectedPath::getLastPatientImportPath") << QVariant(lo->getLocalSelectedPath()->getLastPatientImportPath()) << QVariant(QString());
        QTest::newRow("CLocalSelectedPath::getLastVTOSTOExportVideoPath") << QVariant(lo->getLocalSelectedPath()->getLastVTOSTOExportVideoPath()) << QVariant(QString());
        // Every drawing style starts from the same fallbacks.
        const QList<CS::CGraphicProps*> styles = {
            sh->getTools()->getGrid(), sh->getTools()->getMeasurementAngle(),
            sh->getTools()->getMeasurementLength(), sh->getTools()->getAnnotation(),
            sh->getTools()->getPointer(), sh->getTools()->getMemoGraphicProps(),
            sh->getAnalysis()->getTracingLandmark(), sh->getAnalysis()->getTracingGuideline(),
            sh->getAnalysis()->getTracingTooth(), sh->getAnalysis()->getTracingSoftTissue(),
            sh->getAnalysis()->getTracingOutline(), sh->getSimulation()->getVTOSTOHidden()};
        // The index in the row name is the position in the list above, counted from 0: "style 0"
        // is the grid, "style 8" the tooth and "style 11" the hidden style of the simulation.
        // Adding a style at the end keeps the existing names; inserting one shifts them.
        for (int i = 0; i < styles.size(); ++i) {
            // qPrintable() points into a temporary byte array that lives until the end of this
            // statement, so the name has to be built inside the call and not kept in a variable
            // for later.
            QTest::newRow(qPrintable(QStringLiteral("style %1 thickness").arg(i)))
                << QVariant(styles.at(i)->getStrokeThickness()) << QVariant(1.0f);
        }
        // The size may have a wider integer type than the plain 0. QVariant compares integers of
        // different types by value, so no cast is needed.
        QTest::newRow("no superimposition lines") << QVariant(sh->getSimulation()->getSuperimposition().size()) << QVariant(0);
        QTest::newRow("no presets") << QVariant(sh->getTools()->getMemoPresetWording().size()) << QVariant(0);
    }
    // Compares the two variants of one row. The getters have already run in the table function, so
    // a crash inside a getter appears there and not under the name of a row.
    void fallbacksOfAFreshHolder()
    {
        QFETCH(QVariant, actual);
        QFETCH(QVariant, expected);
        QCOMPARE(actual, expected);
    }

    // Declared here so that the slot is known to Qt's meta-object system; the long body follows
    // after the class. The name has to stay the same as that of the test below plus _data.
    void installationDefaults_data();
    void installationDefaults()
    {
        QFETCH(QVariant, actual);
        QFETCH(QVariant, expected);
        QCOMPARE(actual, expected);
    }

    // Checks two promises of the default setters: keys they have no default for keep the user's
    // value, and applying them a second time changes nothing. Both matter for a caller that
    // applies the defaults to settings already in use.
    void defaultsKeepUnlistedKeysAndAreIdempotent()
    {
        CSettingData holder(nullptr);
        // The three values are stored before the defaults are applied. In the other order the test
        // would just read back its own writes and say nothing about what the setters leave alone.
        holder.getSharingSettingData()->setLocale(QStringLiteral("ko_KR"));
        holder.getSharingSettingData()->getGeneral()->setFavoriteCalDevice({QStringLiteral("Ruler")});
        holder.getLocalSettingData()->setLastSelectedCalendarType(QStringLiteral("Week"));
        holder.setDefaultSharingSettings();
        holder.setDefaultLocalSettings();
        // The values are read partly through the ref accessors and partly through the get
        // accessors. Both have to show the same data, since the writes above went through the
        // pointers.
        QCOMPARE(holder.refSharingSettingData().getLocale(), QStringLiteral("ko_KR"));
        QCOMPARE(holder.getSharingSettingData()->getGeneral()->getFavoriteCalDevice(),
                 QStringList {QStringLiteral("Ruler")});
        QCOMPARE(holder.refLocalSettingData().getLastSelectedCalendarType(), QStringLiteral("Week"));

        // The copy starts with the defaults and the three user values already in place. Applying
        // the defaults once more must leave it equal to the original, so a setter that appended to
        // a list instead of replacing it would be caught here.
        CSettingData twice(nullptr, holder);
        twice.setDefaultSharingSettings();
        twice.setDefaultLocalSettings();
        QVERIFY(twice == holder);
    }

    // Covers the typed access that the settings groups share. The type of the fallback argument
    // selects the conversion, so the same stored value can be read as a number, a flag or a text.
    // A failed check ends the function, so the later checks are not reached.
    void baseConversions()
    {
        CSettingDataBase base;
        // For a missing key the fallback comes back unchanged. The form without a fallback is the
        // one for lists, and its answer for a missing key is an empty list.
        QCOMPARE(base.getValue(QStringLiteral("absent"), 7), 7);
        QCOMPARE(base.getValue(QStringLiteral("absent")), QList<QString>());
        QCOMPARE(base.getValue(QStringLiteral("absent"), QStringLiteral("x")), QStringLiteral("x"));
        QVERIFY(base == CSettingDataBase()); // reads insert nothing

        // A number stored as text can be read as an int. The fallback 0 differs from 42, so the
        // check cannot pass by falling back.
        base.setValue(QStringLiteral("n"), QStringLiteral("42"));
        QCOMPARE(base.getValue(QStringLiteral("n"), 0), 42);
        // "true" is read with the fallback false, and "false" below with the fallback true. Each
        // answer therefore has to come from the stored text. The second case also shows that any
        // non-empty text is not simply taken as true.
        base.setValue(QStringLiteral("b"), QStringLiteral("true"));
        QCOMPARE(base.getValue(QStringLiteral("b"), false), true);
        base.setValue(QStringLiteral("b"), QStringLiteral("false"));
        QCOMPARE(base.getValue(QStringLiteral("b"), true), false);
        // 0.25 is a power of two and has an exact binary form, so the value is not changed by
        // rounding on its way through the store.
        base.setValue(QStringLiteral("f"), 0.25f);
        QCOMPARE(base.getValue(QStringLiteral("f"), 0.0f), 0.25f);
        base.setValue(QStringLiteral("l"), QList<QString> {QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(base.getValue(QStringLiteral("l")).size(), 2);
        // In C++ a string literal converts to bool more readily than to QString, because pointer
        // to bool is a built-in conversion and QString needs a constructor. Without an overload
        // that takes the literal as text, true would be stored here. The read below passes a
        // literal as the fallback and checks the same thing for getValue().
        base.setValue(QStringLiteral("t"), "literal"); // a text, not a truth value
        QCOMPARE(base.getValue(QStringLiteral("t"), "fallback"), QStringLiteral("literal"));
    }

    // Turns words into enum values through the getE... functions. The conversions run while the
    // table is built, and both sides are plain ints, which makes the numeric value of each
    // enumerator part of what is checked; reordering an enum breaks rows here.
    void words_data()
    {
        QTest::addColumn<int>("fromWord");
        QTest::addColumn<int>("expected");
        // 0 belongs to no word of this enum. Used as the default, it cannot be mistaken for a
        // successful conversion: "rEcEnTlY vIeWeD" has to give 1, and a failed lookup would give
        // 0.
        const ERecentPatientList noValue = static_cast<ERecentPatientList>(0);
        QTest::newRow("mixed case") << int(getERecentPatientList(QStringLiteral("rEcEnTlY vIeWeD"), noValue)) << 1;
        QTest::newRow("last word") << int(getERecentPatientList(QStringLiteral("HIDE"), noValue)) << 4;
        // An empty word and an unknown one both return the passed default, eRecentHide as 4 and
        // eRecentlyAdded as 3. The unknown word "Recent" is the beginning of known words, so the
        // row also shows that a partial match does not count.
        QTest::newRow("empty gives default") << int(getERecentPatientList(QString(), eRecentHide)) << 4;
        QTest::newRow("unknown gives default") << int(getERecentPatientList(QStringLiteral("Recent"), eRecentlyAdded)) << 3;
        // In this and the rows that follow, the default passed in differs from the expected value.
        // Here the default is the universal system with value 1 and the answer has to be 0, so
        // falling back would fail the row.
        QTest::newRow("tooth lower") << int(getEToothCode(QStringLiteral("fdi system"), eToothCodeUniversal)) << 0;
        QTest::newRow("tooth upper") << int(getEToothCode(QStringLiteral("UNIVERSAL"), eToothCodeFDI)) << 1;
        QTest::newRow("dose") << int(getEDoseUnit(QStringLiteral("ugym^2"), eDoseDGycm2)) << 3;
        // The word is given with a small x, while the reverse function writes "300X300" with a
        // capital one. Matching without regard to case lets both forms be read.
        QTest::newRow("magnifier") << int(getEMagnifierSize(QStringLiteral("400x400"), eMagnifier200)) << 2;
        QTest::newRow("patient name") << int(getEPatientName(QStringLiteral("lastname,firstname"), eFullName)) << 2;
        QTest::newRow("line type") << int(getELineType(QStringLiteral("dashline"), eNoLine)) << 5;
        QTest::newRow("info off") << int(getEPatientInformationOnOff(QStringLiteral("Patient Information Off"), ePatientInformationOn)) << 1;
        QTest::newRow("security") << int(getESecurity(QStringLiteral("tls"), eSecurityNone)) << 3;
        QTest::newRow("image option") << int(getEImageOption(QStringLiteral("user define"), eImageOptionDicomTag)) << 1;
        QTest::newRow("toolbar") << int(getEFavoriteToolbarGroup(QStringLiteral("etc"), eToolbarGroupNone)) << 5;
        QTest::newRow("dental age") << int(getEDentalAge(QStringLiteral("hellman age"), eChronologicAge)) << 1;
        QTest::newRow("auto select") << int(getEAutomaticallySelectPatient(QStringLiteral("disable"), eAutoSelectEnable)) << 1;
        QTest::newRow("auto show") << int(getEAutomaticallyShowPatientImage(QStringLiteral("hide"), eAutoShowImageShow)) << 1;
        // The same word can mean different numbers in different enums: "HIDE" is 1 here and 4 for
        // the recent patient list above. A word can only be converted with the function of its own
        // enum.
        QTest::newRow("unit") << int(getEMeasurementUnit(QStringLiteral("HIDE"), eMeasurementUnitShow)) << 1;
    }
    void words()
    {
        QFETCH(int, fromWord);
        QFETCH(int, expected);
        QCOMPARE(fromWord, expected);
    }

    // Checks the opposite direction, from enum value to word, and then the two directions together
    // through an environment group. The words are compared exactly here, because this spelling is
    // what gets written to the settings.
    void valuesToWords()
    {
        const QString fallback = QStringLiteral("fallback");
        // A value outside the enum's words returns the fallback given by the caller. The 0 for the
        // patient list and the 9 for the dose unit test this below and above the known range.
        QCOMPARE(getERecentPatientList(static_cast<ERecentPatientList>(0), fallback), fallback);
        QCOMPARE(getERecentPatientList(eRecentlyScheduled, fallback), QStringLiteral("Recently Scheduled"));
        QCOMPARE(getEDoseUnit(static_cast<EDoseUnit>(9), fallback), fallback);
        QCOMPARE(getEDoseUnit(eDoseMGym2, fallback), QStringLiteral("mGym^2"));
        QCOMPARE(getEPatientName(eLastNameCommaFirstName, fallback), QStringLiteral("LastName,FirstName"));
        QCOMPARE(getEMagnifierSize(eMagnifier300, fallback), QStringLiteral("300X300"));

        // A value without a word is stored as an empty text and reads as 0.
        CS::CEnvironment env;
        env.setDefaultListType(static_cast<ERecentPatientList>(0));
        // The fallback "x" would come back if the key were missing. The empty result therefore
        // shows that the setter did store something, an empty text. An existing empty value and an
        // absent key are different states, and the installation defaults rely on that too.
        QCOMPARE(env.getValue(CS::CEnvironment::KEY_DEFAULT_LIST_TYPE, QStringLiteral("x")), QString());
        QCOMPARE(int(env.getDefaultListType()), 0);
        // Writes the raw text past the typed setter, as a settings source with different capitals
        // might supply it. The typed getter still has to recognise the word.
        env.setValue(CS::CEnvironment::KEY_TOOTH_CODE, QStringLiteral("fdi SYSTEM"));
        QCOMPARE(env.getToothCode(), eToothCodeFDI);
        env.setValue(CS::CEnvironment::KEY_TOOTH_CODE, QStringLiteral("UNIVERSAL"));
        QCOMPARE(env.getToothCode(), eToothCodeUniversal);
    }

    // Spot checks on the list of file kind codes. The tests address codes by position, so the
    // order is fixed: inserting a code in the middle shifts those behind it and breaks the checks
    // below. With 25 entries the last valid index is 24.
    void fileKinds()
    {
        QCOMPARE(fileKindCodes().size(), 25);
        QCOMPARE(fileKindCodes().at(0), QStringLiteral("IMG"));
        QCOMPARE(fileKindCodes().at(3), QStringLiteral("OTG"));
        // Positions 7 and 8 hold the same code. A search by code can therefore not tell the two
        // apart, and removing the repeat would move the later positions.
        QCOMPARE(fileKindCodes().at(7), fileKindCodes().at(8));
        QCOMPARE(fileKindCodes().at(11), QStringLiteral("SET"));
        QCOMPARE(fileKindCodes().at(24), QStringLiteral("UTH"));
    }

    // Input and result lists for the clean-up of image modality lists. Taken together the rows
    // show the rules: "Photo_3D" is renamed to "3D_Photo", "Captured" and the two "Model3D_" names
    // are dropped, repeats are removed, and the remaining entries keep their order.
    void modalityBoxFixUp_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        // Traced by hand: "Photo_3D" becomes "3D_Photo" at the front, "Cephalo_PA" stays, the
        // original "3D_Photo" is now a repeat and goes, and the last two entries are dropped. The
        // renamed entry keeps the earlier place, which is why "3D_Photo" comes first in the
        // result.
        QTest::newRow("all rules")
            << QStringList {"Photo_3D", "Cephalo_PA", "3D_Photo", "Captured", "Model3D_Upper"}
            << QStringList {"3D_Photo", "Cephalo_PA"};
        QTest::newRow("untouched") << QStringList {"Panorama", "TMJ"} << QStringList {"Panorama", "TMJ"};
        // Here "3D_Photo" appears twice and its old name once between them. After renaming there
        // are three equal entries, of which one is left behind "TMJ". Repeats are found even when
        // other rules have removed their neighbours.
        QTest::newRow("lower model and repeats")
            << QStringList {"Model3D_Lower", "TMJ", "Captured", "3D_Photo", "Photo_3D", "3D_Photo"}
            << QStringList {"TMJ", "3D_Photo"};
        QTest::newRow("empty") << QStringList() << QStringList();
    }
    void modalityBoxFixUp()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        // The function changes the list it is given and returns nothing that the test uses. The
        // test therefore hands it a separate list and compares that list afterwards.
        QList<QString> list = input;
        CS::CView::correctImageModalityBoxForCompatibility(list);
        QCOMPARE(QStringList(list), expected);
    }

    // Two groups are equal when they hold the same values, whatever the order of the setter calls.
    // A difference in one key is enough to make them unequal.
    void groupEquality()
    {
        CS::CView a;
        CS::CView b;
        a.setDisplayAge(true);
        a.setRatioOnScreen(QStringLiteral("Fit"));
        b.setRatioOnScreen(QStringLiteral("Fit"));
        b.setDisplayAge(true);
        QVERIFY(a == b); // insertion order does not matter
        // Stores a key that the first group does not have, so the check below covers a missing key
        // as well as a differing value.
        b.setWindowingType(1);
        QVERIFY(!(a == b));

        // A copied group must be independent. If both objects shared one store, switching the age
        // off in the copy would switch it off in the original, and the last check would fail.
        CS::CView copy = a;
        copy.setDisplayAge(false);
        QCOMPARE(a.isDisplayAge(), true);
    }

    // Each row picks one change that holderEquality() makes to a copy. The numbers match the case
    // labels of the switch there, so a new row needs a new case: a number without one falls into
    // the default branch, changes nothing and leaves the holders equal.
    void holderEquality_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("equal");
        QTest::newRow("no change") << 0 << true;
        QTest::newRow("shared locale") << 1 << false;
        QTest::newRow("environment font") << 2 << false;
        QTest::newRow("grid style") << 3 << false;
        QTest::newRow("profilogram line colour") << 4 << false;
        QTest::newRow("memo presets") << 5 << false;
        QTest::newRow("local tab order") << 6 << false;
        QTest::newRow("local selected folder") << 7 << false;
        QTest::newRow("tracing style") << 8 << false;
        QTest::newRow("superimposition list length") << 9 << false;
        QTest::newRow("privacy switch") << 10 << false;
    }
    // Changes one setting at a different depth of the holder each time and expects the comparison
    // to notice. A group that the equality operator forgot would make its row fail, because the
    // two holders would still be reported as equal.
    void holderEquality()
    {
        QFETCH(int, change);
        QFETCH(bool, equal);
        CSettingData live(nullptr);
        live.setDefaultSharingSettings();
        live.setDefaultLocalSettings();
        // Starting from a copy of a filled holder means that the chosen change is the only
        // difference. Row 0 makes no change and shows that the copy begins as an equal.
        CSettingData copy(nullptr, live);
        CS* sh = copy.getSharingSettingData();
        switch (change) {
        case 1: sh->setLocale(QStringLiteral("de_DE")); break;
        case 2: sh->getEnvironment()->setFont(QStringLiteral("Arial")); break;
        // The grid spacing is 10 after the defaults, so 20 is a real change. The other cases also
        // have to use values that differ from the defaults, or the row would compare equals.
        case 3: sh->getTools()->getGrid()->setSpacing(20); break;
        case 4: {
            // The getter hands out a copy of the list. Entry 1 is the "Patient" line, whose
            // default colour is "#ff0000".
            QList<CS::CLine> lines = sh->getSimulation()->getProfilogram();
            lines[1].setStroke(QStringLiteral("#00ff00"));
            // Between the edit and the setter call the stored line still has its old colour. This
            // shows that the edit reached just the local list; without the setProfilogram() call
            // below the change would be lost.
            QCOMPARE(sh->getSimulation()->getProfilogram().at(1).getStroke(), QStringLiteral("#ff0000"));
            sh->getSimulation()->setProfilogram(lines);
            break;
        }
        case 5: {
            CS::CPreset preset;
            preset.setIndex(QStringLiteral("1"));
            preset.setPreset(QStringLiteral("Recall in 6 months"));
            sh->getTools()->setMemoPresetWording({preset});
            break;
        }
        case 6: copy.getLocalSettingData()->setTabOrder(QStringLiteral("Viewer|Patient")); break;
        // The defaults store nothing in the folder group, so this adds a key where the other
        // holder has none. It also checks that the comparison goes down into the nested group of
        // the local settings.
        case 7: copy.getLocalSettingData()->getLocalSelectedPath()->setLastPatientExportPath(QStringLiteral("/tmp/x")); break;
        case 8: sh->getAnalysis()->getTracingTooth()->setFillOpacity(0.5f); break;
        // Removes the last of the nine default lines and leaves the other eight untouched. A
        // comparison that looked just at the entries both lists have would call them equal.
        case 9: {
            QList<CS::CLine> lines = sh->getSimulation()->getSuperimposition();
            lines.removeLast();
            sh->getSimulation()->setSuperimposition(lines);
            break;
        }
        // The installation defaults store false for this switch, so true is a change, even though
        // true is also what the getter returns when the key is missing.
        case 10: sh->getPrivacyPolicy()->setUsePrivacyPolicySetting(true); break;
        default: break;
        }
        // Both directions are compared, because an operator that walks through the keys of one
        // side could miss keys that exist on the other side alone.
        QCOMPARE(copy == live, equal);
        QCOMPARE(live == copy, equal);
    }

    // Sets out what travels with a holder. Copying with a client given takes the settings but not
    // the client or the load state; assignment takes all three. Equality looks at the settings and
    // ignores the other two.
    void holderCopyAndAssignment()
    {
        // The test needs two distinct pointer values to see which client a holder has, and it
        // compares them for identity. The two ints are declared before the holders and are
        // therefore destroyed after them.
        int clientA = 0;
        int clientB = 0;
        auto* a = reinterpret_cast<kprestclient::CHttpClient*>(&clientA);
        auto* b = reinterpret_cast<kprestclient::CHttpClient*>(&clientB);
        CSettingData source(a);
        // Moves the source away from the state a new copy reports. Otherwise the checks below
        // could not tell a state that was copied from one that was reset.
        source.setState(AData::eLoaded, false);
        source.getLocalSettingData()->getLocalSelectedPath()->setLastContentPath(QStringLiteral("/c"));
        source.getSharingSettingData()->getTools()->getPointer()->setStroke(QStringLiteral("#123456"));

        // The copy gets client b and the state eNotLoaded, although the source has client a and is
        // loaded. It still compares equal to the source, which shows that client and state do not
        // count as settings.
        CSettingData copy(b, source);
        QCOMPARE(copy.getHttpClient(), b);
        QCOMPARE(copy.getState(), AData::eNotLoaded);
        QVERIFY(copy == source);
        QCOMPARE(copy.refLocalSettingData().getLocalSelectedPath()->getLastContentPath(), QStringLiteral("/c"));

        // The target starts with client b on purpose, so that finding a afterwards proves that the
        // assignment replaced it.
        CSettingData target(b);
        // The spy has to exist before the assignment, since it records only signals sent after it
        // was connected. A count of 0 below means that assigning a holder does not notify
        // listeners, even though the state changes to eLoaded.
        QSignalSpy spy(&target, &AData::signalNotify);
        target = source;
        QCOMPARE(target.getHttpClient(), a);
        QCOMPARE(target.getState(), AData::eLoaded);
        QVERIFY(target == source);
        QCOMPARE(spy.count(), 0);

        // Changes through the nested pointers reach the holder; list copies do not.
        target.getSharingSettingData()->getTools()->getGrid()->setStroke(QStringLiteral("#abcdef"));
        QCOMPARE(target.getSharingSettingData()->getTools()->getGrid()->getStroke(), QStringLiteral("#abcdef"));
        // The change to the target must not appear in the source. If the assignment had shared the
        // nested groups instead of copying their values, both holders would show the new colour
        // and still be equal.
        QVERIFY(!(target == source));
        QList<CS::CLine> lines = target.getSharingSettingData()->getSimulation()->getProfilogram();
        // The list is a copy, so appending to it leaves the holder's own list at size 0. It is
        // empty to begin with because no defaults were applied to the source.
        lines.append(CS::CLine());
        QCOMPARE(target.getSharingSettingData()->getSimulation()->getProfilogram().size(), 0);

        CSettingData moved(nullptr);
        // After the move the new holder has the client and the changed grid colour of the target.
        // Nothing reads the target from here on, as its content after a move is not part of what
        // is checked.
        moved = std::move(target);
        QCOMPARE(moved.getHttpClient(), a);
        QCOMPARE(moved.getSharingSettingData()->getTools()->getGrid()->getStroke(), QStringLiteral("#abcdef"));
    }
};

// Lists the values a holder has after both default setters have run on an empty one. The expected
// literals are written out in full instead of being taken from the code under test, so a changed
// default has to be changed here as well. The rows again keep values, and the holder may end with
// the function.
void TestSettings::installationDefaults_data()
{
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
    CSettingData holder(nullptr);
    // The two setters fill separate parts of the holder. Leaving one out would make the rows of
    // that part show the getters' fallbacks.
    holder.setDefaultSharingSettings();
    holder.setDefaultLocalSettings();
    CS* sh = holder.getSharingSettingData();
    CL* lo = holder.getLocalSettingData();
    CS::CEnvironment* env = sh->getEnvironment();
    // Reads the stored text directly and bypasses the typed getter. The marker "<absent>" appears
    // when the key was not stored, which a typed getter would hide behind its fallback. This is
    // how the rows tell an empty stored text from a missing key.
    auto word = [](const CSettingDataBase* group, const QString& key) {
        return QVariant(group->getValue(key, QStringLiteral("<absent>")));
    };
    QTest::newRow("Language") << QVariant(env->getLanguage()) << QVariant("C");
    // Enum settings are stored as words, so this row checks the exact word. The getter would
    // return 0 both for this word and for a missing key and could not show the difference.
    QTest::newRow("ToothCode") << word(env, CS::CEnvironment::KEY_TOOTH_CODE) << QVariant("FDI System");
    QTest::newRow("Font") << QVariant(env->getFont()) << QVariant("Segoe UI");
    QTest::newRow("Dose") << word(env, CS::CEnvironment::KEY_DOSE) << QVariant("dGycm^2");
    // Dental age is checked twice, as the stored word and in the next row as the number the getter
    // makes of it. Together the rows show that the default setter writes a word the getter can
    // read; a misspelled one would come back as a fallback. The default list type below is handled
    // the same way.
    QTest::newRow("DentalAge") << word(env, CS::CEnvironment::KEY_DENTAL_AGE) << QVariant("Hellman Age");
    QTest::newRow("DentalAge value") << QVariant(int(env->getDentalAge())) << QVariant(1);
    QTest::newRow("ImageScale") << QVariant(env->getImageScale()) << QVariant(100);
    QTest::newRow("Race") << QVariant(env->getRace()) << QVariant("Asian");
    QTest::newRow("ChartNumberring") << QVariant(env->isChartNumbering()) << QVariant(true);
    QTest::newRow("PatientNameOption") << word(env, CS::CEnvironment::KEY_PATIENT_NAME_OPTION) << QVariant("LastName FirstName");
    QTest::newRow("DefaultListType") << word(env, CS::CEnvironment::KEY_DEFAULT_LIST_TYPE) << QVariant("Recently Viewed");
    QTest::newRow("DefaultListType value") << QVariant(int(env->getDefaultListType())) << QVariant(1);
    QTest::newRow("NumberList") << QVariant(env->getNumberList()) << QVariant(15);
    QTest::newRow("AutomaticallySelectPatient") << QVariant(env->isAutomaticallySelectPatient()) << QVariant(true);
    QTest::newRow("AutomaticallyShowPatientImage") << QVariant(env->isAutomaticallyShowPatientImage()) << QVariant(true);
    // The mail texts are stored as empty and are not left out. Through the getters both cases look
    // alike, so the raw text is read; a missing key would show as "<absent>" and fail the row.
    QTest::newRow("Email.Address") << word(env, CS::CEnvironment::KEY_ADDRESS) << QVariant("");
    QTest::newRow("Email.Name") << word(env, CS::CEnvironment::KEY_NAME) << QVariant("");
    QTest::newRow("Email.Password") << word(env, CS::CEnvironment::KEY_PASSWORD) << QVariant("");
    QTest::newRow("Email.Provider") << word(env, CS::CEnvironment::KEY_PROVIDER) << QVariant("");
    QTest::newRow("Email.UserSMTPAddress") << word(env, CS::CEnvironment::KEY_USER_SMTP_ADDRESS) << QVariant("");
    QTest::newRow("Email.UserSMTPPort") << QVariant(env->getUserSMTPPort()) << QVariant(25);
    QTest::newRow("Email.UserSMTPSecurity") << word(env, CS::CEnvironment::KEY_USER_SMTP_SECURITY) << QVariant("Auto");
    // This layout is also the second entry of the favourite layouts further down. Renaming the
    // file means changing both defaults.
    QTest::newRow("DefaultLayout.Viewer") << QVariant(env->getDefaultLayoutViewer()) << QVariant("VWR_Frame1x2.lay");
    QTest::newRow("Treatment") << QVariant(env->getDefaultLayoutPatientChartTreatment()) << QVariant("TreatmentChart.tpl");
    QTest::newRow("History") << QVariant(env->getDefaultLayoutPatientChartHistory()) << QVariant("HistoryChart.tpl");
    QTest::newRow("Lateral") << QVariant(env->getDefaultLayoutAnalysisChartLateral()) << QVariant("Lateral Polygonal All Group.tpl");
    QTest::newRow("PA") << QVariant(env->getDefaultLayoutAnalysisChartPA()) << QVariant("PA Polygonal All Group.tpl");
    QTest::newRow("SMV") << QVariant(env->getDefaultLayoutAnalysisChartSMV()) << QVariant("SMV Template.tpl");
    QTest::newRow("Model") << QVariant(env->getDefaultLayoutAnalysisChartModel()) << QVariant("Model Analysis Template.tpl");
    QTest::newRow("Consult") << QVariant(env->getDefaultLayoutConsult()) << QVariant("CST_Frame2x2.lay");
    QTest::newRow("FavoriteLayout") << QVariant(QStringList(env->getFavoriteLayout()))
                                    << QVariant(QStringList {"VWR_Frame1x1.lay", "VWR_Frame1x2.lay"});
    // Stored as 30, whereas a group without defaults reads 0.
    QTest::newRow("LogoutOption") << QVariant(env->getLogoutOption()) << QVariant(30);
    QTest::newRow("LoginOption") << QVariant(env->isUseLoginIntro()) << QVariant(false);
    QTest::newRow("TokenExpiredTime") << QVariant(env->getTokenExpiredTime()) << QVariant(3600000);
    QTest::newRow("LandmarkDetectMaxSize") << QVariant(env->getLandmarkDetectImageMaxSize()) << QVariant(128);
    QTest::newRow("ThreeDPhotoCreateScaleDown") << QVariant(env->get3DPhotoCreateScaleDown()) << QVariant(50);
    QTest::newRow("ThreeDPhotoCreateScaleDonwMinSize") << QVariant(env->get3DPhotoCreateScaleDownMinSize()) << QVariant(1024);

    CS::CView* view = sh->getView();
    // The three windowing numbers are read as text, because the getters return 0 for a missing key
    // as well. The result "0" shows that the value was really stored.
    QTest::newRow("Windowing.Type") << word(view, CS::CView::KEY_TYPE) << QVariant("0");
    QTest::newRow("Windowing.Width") << word(view, CS::CView::KEY_WIDTH) << QVariant("0");
    QTest::newRow("Windowing.Center") << word(view, CS::CView::KEY_CENTER) << QVariant("0");
    QTest::newRow("PatientInformationOn") << QVariant(view->isPatientInformationOn()) << QVariant(true);
    QTest::newRow("RatioOnScreen") << QVariant(view->getRatioOnScreen()) << QVariant("Fit");
    // The order of this list decides what each character of the expected text means: name, chart
    // number, age, gender and race are the five ones, date of birth, doctor and occupation the
    // three zeros.
    const QList<bool> display = {view->isDisplayPatientName(), view->isDisplayChartNumber(), view->isDisplayAge(),
                                 view->isDisplayGender(), view->isDisplayRace(), view->isDisplayDateOfBirth(),
                                 view->isDisplayDoctor(), view->isDisplayOccupation()};
    QTest::newRow("Display.*") << bits(display)
                               << QVariant("11111000");
    QTest::newRow("ImportedImagesFromServer") << QVariant(QStringList(view->getImportedImagesFromServer()))
                                              << QVariant(QStringList {"Panorama", "Cephalo", "DSLR"});
    // A copy of the stored list, which is changed a few lines further down. The rows for its size,
    // first, seventh and last entry have to come before that, while the list still is as the
    // defaults wrote it.
    QList<QString> boxes = view->getImageModalityBox();
    QTest::newRow("ImageModalityBox size") << QVariant(boxes.size()) << QVariant(25);
    QTest::newRow("ImageModalityBox first") << QVariant(boxes.first()) << QVariant("Cephalo_Lateral");
    QTest::newRow("ImageModalityBox 3D") << QVariant(boxes.at(6)) << QVariant("3D_Photo");
    QTest::newRow("ImageModalityBox last") << QVariant(boxes.last()) << QVariant("Captured");
    // Applies the same clean-up that modalityBoxFixUp() tests, this time to the default list. It
    // works on the local copy, so the holder keeps its 25 entries.
    CS::CView::correctImageModalityBoxForCompatibility(boxes);
    // One entry fewer than before: the list ends with "Captured", which the clean-up drops. The
    // "3D_Photo" entry already has the new name and stays.
    QTest::newRow("ImageModalityBox fixed up") << QVariant(boxes.size()) << QVariant(24);

    CS::CTools* tools = sh->getTools();
    QTest::newRow("FavoriteToolbarGroup") << word(tools, CS::CTools::KEY_FAVORITE_TOOLBAR_GROUP) << QVariant("View");
    // Written with a capital X, the form that the enum-to-word function produces. The typed getter
    // would accept either form, so the raw text is compared.
    QTest::newRow("MagnifyEnhancementToolSize") << word(tools, CS::CTools::KEY_MAGNIFY_ENHANCEMENT_TOOL_SIZE) << QVariant("300X300");
    QTest::newRow("ShowMeasurementUnit") << QVariant(tools->isShowMeasurementUnit()) << QVariant(true);
    QTest::newRow("FontSize") << QVariant(tools->getMeasurementFontSize()) << QVariant(14);
    QTest::newRow("PlaceOfDecimal") << QVariant(tools->getMeasurementPlaceOfDecimal()) << QVariant(2);
    QTest::newRow("UsePreset") << QVariant(tools->isMemoUsePreset()) << QVariant(true);

    // Styles as (line style, thickness, stroke, opacity, spacing, fill, fill colour, fill opacity, font size);
    // "-" marks a key that the defaults do not set.
    auto style = [](const CS::CGraphicProps* p) {
        // Returns the formatted value if the key is stored and "-" if not. The value is passed in
        // ready made, so the typed getter has already run by then, and its fallback is thrown away
        // when the key is missing. A stored text that is itself "-" would count as missing.
        auto part = [p](const QString& key, const QString& value) {
            return p->getValue(key, QStringLiteral("-")) == QLatin1String("-") ? QStringLiteral("-") : value;
        };
        using G = CS::CGraphicProps;
        // The nine parts are always present and always in the order given above, so a position in
        // the joined text can be read without names. Opacities are floats, and 0.7 as a float is
        // slightly below 0.7; six significant digits round it back to "0.7".
        return QVariant(QStringList {part(G::KEY_LINE_STYLE, QString::number(p->getLineStyle())),
                                     part(G::KEY_STROKE_THICKNESS, QString::number(p->getStrokeThickness())),
                                     part(G::KEY_STROKE, p->getStroke()),
                                     part(G::KEY_STROKE_OPACITY, QString::number(p->getStrokeOpacity(), 'g', 6)),
                                     part(G::KEY_SPACING, QString::number(p->getSpacing())),
                                     part(G::KEY_FILL, p->getFill()),
                                     part(G::KEY_FILL_COLOR, p->getFillColor()),
                                     part(G::KEY_FILL_OPACITY, QString::number(p->getFillOpacity(), 'g', 6)),
                                     part(G::KEY_FONT_SIZE, QString::number(p->getFontSize()))}
                            .join(QLatin1Char(' ')));
    };
    // Read from the left: no line style, thickness 1, grey stroke, opacity 0.7, spacing 10, and no
    // fill, fill colour, fill opacity or font size. Of the styles listed here, the grid is the one
    // with a stored spacing.
    QTest::newRow("grid") << style(tools->getGrid()) << QVariant("- 1 #808080 0.7 10 - - - -");
    QTest::newRow("angle") << style(tools->getMeasurementAngle()) << QVariant("1 1 #33dbff 1 - - - - -");
    QTest::newRow("length") << style(tools->getMeasurementLength()) << QVariant("1 1 #33dbff 1 - - - - -");
    QTest::newRow("annotation") << style(tools->getAnnotation()) << QVariant("1 1 #ffc000 1 - - - - -");
    // The pointer differs from the annotation in two places: it has no stored line style, and its
    // thickness is 2 instead of 1. The colour is the same.
    QTest::newRow("pointer") << style(tools->getPointer()) << QVariant("- 2 #ffc000 1 - - - - -");
    // The memo stores its background under the fill colour key, seventh position, and leaves the
    // fill key in sixth position unset. The tooth and hidden styles below do it the other way
    // round, so code that paints a background has to know which of the two keys its style uses.
    QTest::newRow("memo") << style(tools->getMemoGraphicProps()) << QVariant("4 1 #00eaff 1 - - #f2f2f2 0.4 -");
    CS::CAnalysis* analysis = sh->getAnalysis();
    // The 14 in the last position is the font size. This is the one style in the table for which
    // the defaults store it; the others read the fallback of 12.
    QTest::newRow("landmark") << style(analysis->getTracingLandmark()) << QVariant("- 1 #0066ff 1 - - - - 14");
    QTest::newRow("guideline") << style(analysis->getTracingGuideline()) << QVariant("- 1 #00ffc0 1 - - - - -");
    QTest::newRow("tooth") << style(analysis->getTracingTooth()) << QVariant("- 1 #000000 1 - #ffffff - 0.2 -");
    QTest::newRow("soft tissue") << style(analysis->getTracingSoftTissue()) << QVariant("- 1 #ff0000 1 - - - - -");
    QTest::newRow("outline") << style(analysis->getTracingOutline()) << QVariant("- 1 #6f0fff 1 - - - - -");
    // Full fill opacity is stored explicitly as 1, although the getter would return 1 anyway. With
    // the key missing, the eighth position would show "-".
    QTest::newRow("hidden") << style(sh->getSimulation()->getVTOSTOHidden()) << QVariant("2 1 #6f0fff 1 - #ffffff - 1 -");
    QTest::newRow("Tracing.LandmarkName.OnOff") << QVariant(analysis->getTracingLandmarkNameOnOff()) << QVariant(false);
    QTest::newRow("Chart.Under.TextColor") << QVariant(analysis->getChartUnderTextColor()) << QVariant("#0000ff");
    QTest::newRow("Chart.Mean.TextColor") << QVariant(analysis->getChartMeanTextColor()) << QVariant("#008000");
    QTest::newRow("Chart.Over.TextColor") << QVariant(analysis->getChartOverTextColor()) << QVariant("#ff0000");
    // Here the chart font size is 12 and the analysis chart font size 9. Both getters fall back to
    // 9, so mixing up the two keys shows up as a swapped or equal pair.
    QTest::newRow("Chart.FontSize") << QVariant(analysis->getChartFontSize()) << QVariant(12);
    QTest::newRow("AnalysisChart.FontSize") << QVariant(analysis->getAnalysisChartFontSize()) << QVariant(9);

    // Each line is flattened to index, colour, thickness and opacity joined by colons, so the
    // first one reads "1:#ff0000:1:1". Comparing the list of texts checks number, order and
    // content of the lines in one row.
    QStringList superimposition;
    for (const CS::CLine& line : sh->getSimulation()->getSuperimposition())
        superimposition << line.getIndex() + QLatin1Char(':') + line.getStroke() + QLatin1Char(':')
                               + QString::number(line.getStrokeThickness()) + QLatin1Char(':')
                               + QString::number(line.getStrokeOpacity());
    QTest::newRow("superimposition") << QVariant(superimposition)
                                     << QVariant(QStringList {"1:#ff0000:1:1", "2:#6f0fff:1:1", "3:#0cf000:1:1",
                                                              "4:#ff7200:1:1", "5:#00e4ff:1:1", "6:#ffff00:1:1",
                                                              "7:#ff2bff:1:1", "8:#008c44:1:1", "9:#984c00:1:1"});
    // The same flattening, but with the name in first place, as the two profilogram lines are
    // checked by name and the superimposition lines by index.
    QStringList profilogram;
    for (const CS::CLine& line : sh->getSimulation()->getProfilogram())
        profilogram << line.getName() + QLatin1Char(':') + line.getStroke() + QLatin1Char(':')
                           + QString::number(line.getStrokeThickness()) + QLatin1Char(':')
                           + QString::number(line.getStrokeOpacity());
    // "Patient" has to be the second entry with the colour "#ff0000": holderEquality() changes the
    // line at position 1 and first checks that very colour.
    QTest::newRow("profilogram") << QVariant(profilogram)
                                 << QVariant(QStringList {"Average:#6f0fff:1:1", "Patient:#ff0000:1:1"});

    QTest::newRow("Nimbrex.ID") << QVariant(sh->getService()->getNIMBRELId()) << QVariant("nimbrel.id");
    // The password key is stored with an empty text. Reading it raw keeps this apart from a key
    // that was never written.
    QTest::newRow("Nimbrex.Password") << word(sh->getService(), CS::CService::KEY_PASSWORD) << QVariant("");

    CS::CPrivacyPolicy* privacy = sh->getPrivacyPolicy();
    // Eighteen switches, starting with the main one. The four about export, mail, chart export and
    // print stand together at the end, and the expected list depends on that order; a switch
    // inserted in the middle needs a matching entry below.
    const QList<bool> privacyValues = {
        privacy->isUsePrivacyPolicySetting(), privacy->isUseAnonymizeName(), privacy->isUseAnonymizeGender(),
        privacy->isUseAnonymizeDateOfBirth(), privacy->isUseAnonymizeAge(), privacy->isUseAnonymizeSocialID(),
        privacy->isUseAnonymizeRace(), privacy->isUseAnonymizeJob(), privacy->isUseAnonymizeMobile(),
        privacy->isUseAnonymizePhone(), privacy->isUseAnonymizeEmail(), privacy->isUseAnonymizeAddress(),
        privacy->isUseAnonymizeZipCode(), privacy->isUseAnonymizeProfilePhoto(), privacy->isUseAnonymizeExport(),
        privacy->isUseAnonymizeSendEmail(), privacy->isUseAnonymizeExportChart(), privacy->isUseAnonymizePrint()};
    // Fourteen times false followed by four times true gives "000000000000001111". So the defaults
    // switch off the main setting and the single patient fields, while the four output switches
    // stay on.
    QList<bool> privacyExpected;
    for (int i = 0; i < 14; ++i)
        privacyExpected << false;
    privacyExpected << true << true << true << true;
    QTest::newRow("privacy") << bits(privacyValues) << bits(privacyExpected);
    // The getter for this key falls back to true, so a false has to be stored to take effect. The
    // row reads the raw text and shows that a flag is readable as the word "false".
    QTest::newRow("privacy keys set") << QVariant(privacy->getValue(CS::CPrivacyPolicy::KEY_ANONYMIZE_NAME, QStringLiteral("-")))
                                      << QVariant("false");

    QTest::newRow("SettingLocation") << QVariant(lo->getSettingLocation()) << QVariant("Server");
    QTest::newRow("IPAddress") << word(lo, CL::KEY_IP_ADDRESS) << QVariant("");
    // The stored port replaces the fallback 0, which is also why the typed getter is enough here:
    // a missing key would not give 43112.
    QTest::newRow("Port") << QVariant(lo->getServerPort()) << QVariant(43112);
    // The eight tab names form one text separated by "|", and their order is the setting itself.
    // holderEquality() uses the same form with just two names.
    QTest::newRow("TabOrder") << QVariant(lo->getTabOrder())
                              << QVariant("Patient|Viewer|Analysis|VTOSTO|Superimposition|Profilogram|Consult|Practice");
    // The four analysis selections start with the word "None" and not with an empty text. Code
    // that tests for no selection has to handle both, because a holder without defaults returns an
    // empty text.
    QTest::newRow("LastSelectedAnalysisLateral") << QVariant(lo->getLastSelectedAnalysisLateral()) << QVariant("None");
    QTest::newRow("LastSelectedAnalysisPA") << QVariant(lo->getLastSelectedAnalysisPA()) << QVariant("None");
    QTest::newRow("LastSelectedAnalysisSMV") << QVariant(lo->getLastSelectedAnalysisSMV()) << QVariant("None");
    QTest::newRow("LastSelectedAnalysisModel") << QVariant(lo->getLastSelectedAnalysisModel()) << QVariant("None");
    // Read as raw text because the getter falls back to false too. "false" in place of "<absent>"
    // shows that the defaults wrote the key, and the next row does the same for the presentation
    // mode.
    QTest::newRow("IsImportedPatient") << word(lo, CL::KEY_IS_IMPORTED_PATIENT) << QVariant("false");
    QTest::newRow("IsImagePresentationMode") << word(lo, CL::KEY_IS_IMAGE_PRESENTATIONMODE) << QVariant("false");
    // Uses a key constant of the local settings class on the nested folder group, where these
    // values are kept. "<absent>" is the expected result: the default setter leaves remembered
    // folders alone, so folders a user has already chosen survive it.
    QTest::newRow("selected folders get no defaults") << word(lo->getLocalSelectedPath(), CL::KEY_LAST_SELECTED_PATH_LOCAL)
                                                      << QVariant("<absent>");
    // The key read here is the S3 region. It is expected to be missing after the defaults, so the
    // getter's empty fallback is what callers see until a value is stored.
    QTest::newRow("tracing keys get no defaults") << word(lo, CL::KEY_S3_REGION) << QVariant("<absent>");
}

// Supplies the program's entry point for this test class. The include after it brings in the code
// that Qt's moc generates for a Q_OBJECT class defined in a .cpp file; it has to follow the class
// definition, and without it the meta-object symbols are missing at link time.
KALVORA_TEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
