/*
 * Gives the texts under which the workstation's settings are kept, and the operations that treat a
 * settings object as a whole: copying, merging and comparing. Single values sit in the
 * CSettingDataBase part, while the dialog folders sit in a second settings object, m_selectedPath,
 * so each of these operations has to deal with both. The defaulted members do that by themselves;
 * takeLocalChanges and doCompare do it by hand.
 */
#include "clocalsettingdata.h"

namespace kalvora {

// The accessors pass these texts to getValue and setValue, so the text identifies a value, not the
// constant's name. If a text is changed, a value kept under the old one is no longer found and the
// getter falls back to its default. The constants are built during static initialization, so the
// constructor of a static object in another source file can run before they exist and must not use
// them.
const QString CLocalSettingData::KEY_MANAGE_RECSET_HIDE_IMAGE_IN_RECSET = QStringLiteral("HideImageInRecordset");
const QString CLocalSettingData::KEY_IP_ADDRESS = QStringLiteral("IPAddress");
const QString CLocalSettingData::KEY_MANAGE_RECSET_IMPORT_FROM_SERVER = QStringLiteral("ImageImportFromServer");
const QString CLocalSettingData::KEY_IS_IMAGE_PRESENTATIONMODE = QStringLiteral("IsImagePresentationMode");
const QString CLocalSettingData::KEY_IS_IMPORTED_PATIENT = QStringLiteral("IsImportedPatient");
const QString CLocalSettingData::KEY_LAST_SELECTED_ANALYSIS_LATERAL = QStringLiteral("LastSelectedAnalysisLateral");
const QString CLocalSettingData::KEY_LAST_SELECTED_ANALYSIS_MODEL = QStringLiteral("LastSelectedAnalysisModel");
const QString CLocalSettingData::KEY_LAST_SELECTED_ANALYSIS_PA = QStringLiteral("LastSelectedAnalysisPA");
const QString CLocalSettingData::KEY_LAST_SELECTED_ANALYSIS_SMV = QStringLiteral("LastSelectedAnalysisSMV");
const QString CLocalSettingData::KEY_LAST_SELECTED_CAL_EQUIPMENT = QStringLiteral("LastSelectedCalEquipment");
const QString CLocalSettingData::KEY_LAST_SELECTED_CALENDAR_TYPE = QStringLiteral("LastSelectedCalendarType");
const QString CLocalSettingData::KEY_MANAGE_RECSET_LAST_SELECTED_PATH = QStringLiteral("LastSelectedImportImagePath");
const QString CLocalSettingData::KEY_LAST_SELECTED_PATH = QStringLiteral("LastSelectedPath");
const QString CLocalSettingData::KEY_LOCALE = QStringLiteral("Locale");
const QString CLocalSettingData::KEY_PATIENT_THUMBNAIL_ZOOM_VALUE = QStringLiteral("PatientThumbnailZoomValue");
const QString CLocalSettingData::KEY_PORT = QStringLiteral("Port");
const QString CLocalSettingData::KEY_PRINT_ANALYSIS_WITH_CHART = QStringLiteral("PrintAnalysisWithChart");
const QString CLocalSettingData::KEY_PRINT_ANALYSIS_WITH_IMAGE = QStringLiteral("PrintAnalysisWithImage");
const QString CLocalSettingData::KEY_SCAN_IMAGE_VIEWER = QStringLiteral("ScanImageViewer");
const QString CLocalSettingData::KEY_SCAN_IMAGE_VIEWER_PATH = QStringLiteral("ScanImageViewerPath");
const QString CLocalSettingData::KEY_SETTING_LOCATION = QStringLiteral("SettingLocation");
const QString CLocalSettingData::KEY_SHOW_MESSAGEBOX_WHEN_UNCHECK_SHOW_ALL_IMAGE = QStringLiteral("ShowMessageBoxWhenUncheckShowAllImage");
const QString CLocalSettingData::KEY_TAB_ORDER = QStringLiteral("TabOrder");
const QString CLocalSettingData::KEY_VERSION = QStringLiteral("Version");
const QString CLocalSettingData::KEY_NIMBREL_API_ADDRESS = QStringLiteral("nimbrel_api_address");
const QString CLocalSettingData::KEY_NIMBREL_WEB_ADDRESS = QStringLiteral("nimbrel_web_address");
const QString CLocalSettingData::KEY_S3_ACCESSKEY = QStringLiteral("s3_accesskey");
const QString CLocalSettingData::KEY_S3_ADDRESS = QStringLiteral("s3_address");
// Written with an underscore before "name", unlike s3_bucketprefix below; the spelling has to stay
// as it is.
const QString CLocalSettingData::KEY_S3_BUCKETNAME = QStringLiteral("s3_bucket_name");
const QString CLocalSettingData::KEY_S3_BUCKETPREFIX = QStringLiteral("s3_bucketprefix");
const QString CLocalSettingData::KEY_S3_REGION = QStringLiteral("s3_region");
const QString CLocalSettingData::KEY_S3_SECRETKEY = QStringLiteral("s3_secretkey");
const QString CLocalSettingData::KEY_S3_TRANSFER_TIMEOUT_INTERVAL = QStringLiteral("s3_transfer_timeout_interval");
const QString CLocalSettingData::KEY_SELECTED_PATH = QStringLiteral("SelectedPath");
const QString CLocalSettingData::KEY_SERVER = QStringLiteral("Server");
// From here to the end the texts are used by CLocalSelectedPath, so their values are found in
// m_selectedPath and not among the outer object's own.
const QString CLocalSettingData::KEY_LAST_SELECTED_PATH_ANALYSISEDIT = QStringLiteral("lastSelectedAnalysisEditPath");
const QString CLocalSettingData::KEY_LAST_SELECTED_PATH_CHART_PDF_EXPORT = QStringLiteral("lastSelectedChartExportPath");
const QString CLocalSettingData::KEY_LAST_SELECTED_PATH_CONTENT = QStringLiteral("lastSelectedContentPath");
const QString CLocalSettingData::KEY_LAST_SELECTED_PATH_LOCAL = QStringLiteral("lastSelectedLocalPath");
const QString CLocalSettingData::KEY_LAST_SELECTED_PATH_PATIENT_EXPORT = QStringLiteral("lastSelectedPatientExportPath");
const QString CLocalSettingData::KEY_LAST_SELECTED_PATH_PATIENT_IMPORT = QStringLiteral("lastSelectedPatientImportPath");
const QString CLocalSettingData::KEY_LAST_SELECTED_PATH_VTOSTO_EXPORT = QStringLiteral("lastSelectedVTOSTOExportPath");

// The defaulted copies take the base part and m_selectedPath member by member. A member added
// later is copied without a change here, but has to be added to takeLocalChanges and doCompare by
// hand.
CLocalSettingData::CLocalSettingData() = default;
CLocalSettingData::CLocalSettingData(const CLocalSettingData& other) = default;
CLocalSettingData& CLocalSettingData::operator=(const CLocalSettingData& other) = default;
CLocalSettingData::~CLocalSettingData() = default;

void CLocalSettingData::takeLocalChanges(const CLocalSettingData& current, const CLocalSettingData& stored)
{
    // Merges the outer object's own values: with a stored locale of "en" and a current one of
    // "de", this object gets "de".
    takeChanges(current, stored);
    // The folders are a settings object of their own, so they are merged against their own
    // counterparts in both arguments.
    m_selectedPath.takeChanges(current.m_selectedPath, stored.m_selectedPath);
}

bool CLocalSettingData::doCompare(const CSettingDataBase& other) const
{
    // The pointer form of dynamic_cast gives null for another kind of settings object instead of
    // throwing.
    const auto* local = dynamic_cast<const CLocalSettingData*>(&other);
    // An object of another kind has no folders to compare, so this step reports no difference.
    if (!local)
        return true;
    // True means alike: if only lastSelectedLocalPath differs between the two objects, the result
    // is false.
    return m_selectedPath == local->m_selectedPath;
}

} // namespace kalvora
