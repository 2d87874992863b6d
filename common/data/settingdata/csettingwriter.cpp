#include "csettingwriter.h"

#include "cstringcipherhandle.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "settingkeys.h"
#include "settinggraphic.h"

#include <QCoreApplication>
#include <QIODevice>

namespace kalvora {

using namespace settingkeys;
using CS = CSharingSettingData;

namespace {

using namespace settinggraphic;

class CDocument
{
public:
    explicit CDocument(QXmlStreamWriter& writer) : w(writer) {}

    void start(const QString& name) { w.writeStartElement(name); }
    void end() { w.writeEndElement(); }
    void text(const QString& name, const QString& value) { w.writeTextElement(name, value); }
    void integer(const QString& name, int value) { w.writeTextElement(name, QString::number(value)); }
    void decimal(const QString& name, float value)
    {
        w.writeTextElement(name, QString::number(double(value), 'g', 6));
    }
    void boolean(const QString& name, bool value)
    {
        w.writeTextElement(name, CSettingWriter::boolToString(value));
    }
    void list(const QString& name, const QString& child, const QList<QString>& values)
    {
        start(name);
        for (const QString& value : values)
            text(child, value);
        end();
    }
    // Trimmed and enciphered; empty when empty or when enciphering fails.
    void cipher(const QString& name, const QString& password)
    {
        const QString plain = password.trimmed();
        QString cipherText;
        if (!plain.isEmpty() && encipherStoredValue(plain, cipherText) != CStringCipherHandle::eSuccess)
            cipherText.clear();
        text(name, cipherText);
    }
    void graphicChildren(const CS::CGraphicProps& p, unsigned children)
    {
        if (children & gLineStyle)
            integer(ELE_LINE_STYLE, p.getLineStyle());
        if (children & gSpacing)
            integer(ELE_SPACING, p.getSpacing());
        if (children & gStrokeThickness)
            decimal(ELE_STROKE_THICKNESS, p.getStrokeThickness());
        if (children & gStroke)
            text(ELE_STROKE, p.getStroke());
        if (children & gStrokeOpacity)
            decimal(ELE_STROKE_OPACITY, p.getStrokeOpacity());
        if (children & gFill)
            text(ELE_FILL, p.getFill());
        if (children & gFillColor)
            text(ELE_FILL_COLOR, p.getFillColor());
        if (children & gFillOpacity)
            decimal(ELE_FILL_OPACITY, p.getFillOpacity());
        if (children & gFontSize)
            integer(ELE_FONT_SIZE, p.getFontSize());
    }
    void graphic(const QString& name, const CS::CGraphicProps& p, unsigned children)
    {
        start(name);
        graphicChildren(p, children);
        end();
    }
    void lines(const QString& name, const QList<CS::CLine>& values, const QString& attribute)
    {
        start(name);
        for (const CS::CLine& line : values) {
            start(ELE_LINE);
            w.writeAttribute(attribute, attribute == ATTR_INDEX ? line.getIndex() : line.getName());
            graphicChildren(line, gStrokes);
            end();
        }
        end();
    }
    void root(const QString& name, const CLocalSettingData& local)
    {
        w.writeStartDocument(QStringLiteral("1.0"));
        start(name);
        w.writeAttribute(ATTR_VERSION, local.getVersion());
        w.writeAttribute(ATTR_LOCALE, local.getLocale());
    }
    void finish()
    {
        end();
        w.writeEndDocument();
    }

    QXmlStreamWriter& w;
};

bool writesAnalysisEditPath()
{
    const QString app = QCoreApplication::applicationName();
    return app == QLatin1String("formulary") || app == QLatin1String("Kalvora");
}

} // namespace

CSettingWriter::CSettingWriter(CSettingData* pSettingData)
    : m_pSettingData(pSettingData)
{
    m_xmlWriter.setAutoFormatting(true);
    m_xmlWriter.setAutoFormattingIndent(4);
}

CSettingWriter::~CSettingWriter() = default;

QString CSettingWriter::boolToString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool CSettingWriter::writeSharingSetting(QIODevice* pDevice)
{
    LOGSINK_ASSERT(m_pSettingData);
    LOGSINK_ASSERT(pDevice);
    if (!m_pSettingData || !pDevice)
        return false;

    CSettingData& data = *m_pSettingData;
    CS* sh = data.getSharingSettingData();
    m_xmlWriter.setDevice(pDevice);
    CDocument d(m_xmlWriter);
    d.root(ELE_SHARING_SETTING, data.refLocalSettingData());

    d.start(ELE_GENERAL);
    d.list(ELE_FAVORITE_CAL_DEVICE, ELE_FAVORITE_DEVICE_NAME, sh->getGeneral()->getFavoriteCalDevice());
    d.end();

    const CS::CEnvironment& env = *sh->getEnvironment();
    d.start(ELE_ENVIRONMENT);
    d.text(ELE_LANGUAGE, env.getLanguage());
    d.text(ELE_TOOTH_CODE, getEToothCode(env.getToothCode(), QString()));
    d.text(ELE_FONT, env.getFont());
    d.text(ELE_DOSE, getEDoseUnit(env.getDose(), QString()));
    d.text(ELE_DENTAL_AGE, getEDentalAge(env.getDentalAge(), QString()));
    d.integer(ELE_IMAGE_SCALE, env.getImageScale());
    d.text(ELE_RACE, env.getRace());
    d.boolean(ELE_CHART_NUMBERRING, env.isChartNumbering());
    d.text(ELE_PATIENT_NAME_OPTION, getEPatientName(env.getPatientNameOption(), QString()));
    d.text(ELE_DEFAULT_LIST_TYPE, getERecentPatientList(env.getDefaultListType(), QString()));
    d.integer(ELE_NUMBER_LIST, env.getNumberList());
    d.boolean(ELE_AUTOMATICALLY_SELECT_PATIENT, env.isAutomaticallySelectPatient());
    d.boolean(ELE_AUTOMATICALLY_SHOW_PATIENT_IMAGE, env.isAutomaticallyShowPatientImage());
    d.start(ELE_EMAIL);
    d.text(ELE_ADDRESS, env.getEmailAddress());
    d.text(ELE_PROVIDER, env.getEmailProvider());
    d.cipher(ELE_PASSWORD, env.getEmailPassword());
    d.text(ELE_NAME, env.getEmailName());
    d.text(ELE_USER_SMTP_ADDRESS, env.getUserSMTPAddress());
    d.integer(ELE_USER_SMTP_PORT, env.getUserSMTPPort());
    d.text(ELE_USER_SMTP_SECURITY, getESecurity(env.getUserSMTPSecurity(), QString()));
    d.end();
    d.start(ELE_DEFAULT_LAYOUT);
    d.text(ELE_VIEWER, env.getDefaultLayoutViewer());
    d.start(ELE_PATIENT_CHART);
    d.text(ELE_TREATMENT, env.getDefaultLayoutPatientChartTreatment());
    d.text(ELE_HISTORY, env.getDefaultLayoutPatientChartHistory());
    d.end();
    d.start(ELE_ANALYSIS_CHART);
    d.text(ELE_LATERAL, env.getDefaultLayoutAnalysisChartLateral());
    d.text(ELE_PA, env.getDefaultLayoutAnalysisChartPA());
    d.text(ELE_SMV, env.getDefaultLayoutAnalysisChartSMV());
    d.text(ELE_MODEL, env.getDefaultLayoutAnalysisChartModel());
    d.end();
    d.text(ELE_CONSULT, env.getDefaultLayoutConsult());
    d.end();
    d.list(ELE_FAVORIATE_LAYOUT, ELE_LAYOUT_NAME, env.getFavoriteLayout());
    d.integer(ELE_LOGOUT_OPTION, env.getLogoutOption());
    d.boolean(ELE_LOGIN_OPTION, env.isUseLoginIntro());
    d.integer(ELE_TOKEN_EXPORED_TIME, env.getTokenExpiredTime());
    d.integer(ELE_LANDMARK_DETECT_MAX_SIZE, env.getLandmarkDetectImageMaxSize());
    d.integer(ELE_THREE_D_PHOTO_CREATE_SCALE_DOWN, env.get3DPhotoCreateScaleDown());
    d.integer(ELE_THREE_D_PHOTO_CREATE_SCALE_DOWN_MIN_SIZE, env.get3DPhotoCreateScaleDownMinSize());
    d.end();

    const CS::CView& view = *sh->getView();
    d.start(ELE_VIEW);
    d.start(ELE_WINDOWING);
    d.integer(ELE_TYPE, view.getWindowingType());
    d.integer(ELE_WIDTH, view.getWindowingWidth());
    d.integer(ELE_CENTER, view.getWindowingCenter());
    d.end();
    d.boolean(ELE_PATIENT_INFORMATION_ON, view.isPatientInformationOn());
    d.text(ELE_RATIO_ON_SCREEN, view.getRatioOnScreen());
    d.list(ELE_IMPORTED_IMAGES_FROM_SERVER, ELE_MODALITY, view.getImportedImagesFromServer());
    d.list(ELE_IMAGE_MODALITY_BOX, ELE_MODALITY, view.getImageModalityBox());
    d.start(ELE_DISPLAY_PATIENT_INFO);
    d.boolean(ELE_DISPLAY_PATIENT_NAME, view.isDisplayPatientName());
    d.boolean(ELE_DISPLAY_CHART_NUMBER, view.isDisplayChartNumber());
    d.boolean(ELE_DISPLAY_AGE, view.isDisplayAge());
    d.boolean(ELE_DISPLAY_DATE_OF_BIRTH, view.isDisplayDateOfBirth());
    d.boolean(ELE_DISPLAY_GENDER, view.isDisplayGender());
    d.boolean(ELE_DISPLAY_DOCTOR, view.isDisplayDoctor());
    d.boolean(ELE_DISPLAY_RACE, view.isDisplayRace());
    d.boolean(ELE_DISPLAY_OCCUPATION, view.isDisplayOccupation());
    d.end();
    d.end();

    const CS::CTools& tools = *sh->getTools();
    d.start(ELE_TOOLS);
    d.text(ELE_FAVORITE_TOOLBAR_GROUP, getEFavoriteToolbarGroup(tools.getFavoriteToolbarGroup(), QString()));
    d.text(ELE_MAGNIFY_ENHANCEMENT_TOOL_SIZE,
           getEMagnifierSize(tools.getMagnifyEnhancementToolSize(), QString()));
    d.graphic(ELE_GRID, *tools.getGrid(), gSpacing | gStrokes);
    d.boolean(ELE_SHOW_MEASUREMENT_UNIT, tools.isShowMeasurementUnit());
    d.start(ELE_MEASUREMENT);
    d.graphic(ELE_ANGLE, *tools.getMeasurementAngle(), gLineStyle | gStrokes);
    d.graphic(ELE_LENGTH, *tools.getMeasurementLength(), gLineStyle | gStrokes);
    d.integer(ELE_FONT_SIZE, tools.getMeasurementFontSize());
    d.integer(ELE_PLACE_OF_DECIMAL, tools.getMeasurementPlaceOfDecimal());
    d.end();
    d.graphic(ELE_ANNOTATION, *tools.getAnnotation(), gLineStyle | gStrokes);
    d.graphic(ELE_POINTER, *tools.getPointer(), gStrokes);
    d.start(ELE_MEMO);
    d.graphicChildren(*tools.getMemoGraphicProps(), gLineStyle | gStrokes | gFillColor | gFillOpacity);
    d.boolean(ELE_USE_PRESET, tools.isMemoUsePreset());
    d.start(ELE_PRESET_WORDING);
    for (const CS::CPreset& preset : tools.getMemoPresetWording()) {
        d.start(ELE_PRESET);
        m_xmlWriter.writeAttribute(ATTR_INDEX, preset.getIndex());
        m_xmlWriter.writeCharacters(preset.getPreset());
        d.end();
    }
    d.end();
    d.end();
    d.end();

    const CS::CAnalysis& analysis = *sh->getAnalysis();
    d.start(ELE_ANALYSIS);
    d.start(ELE_TRACING);
    d.graphic(ELE_LAND_MARK, *analysis.getTracingLandmark(), gStrokes | gFontSize);
    d.graphic(ELE_GUIDE_LINE, *analysis.getTracingGuideline(), gStrokes);
    d.graphic(ELE_TOOTH, *analysis.getTracingTooth(), gStrokes | gFill | gFillOpacity);
    d.graphic(ELE_SOFT_TISSUE, *analysis.getTracingSoftTissue(), gStrokes);
    d.graphic(ELE_OUT_LINE, *analysis.getTracingOutline(), gStrokes);
    d.boolean(ELE_TRACING_NAME_SHOW, analysis.getTracingLandmarkNameOnOff());
    d.end();
    d.start(ELE_CHART);
    d.start(ELE_UNDER);
    d.text(ELE_TEXT_COLOR, analysis.getChartUnderTextColor());
    d.end();
    d.start(ELE_MEAN);
    d.text(ELE_TEXT_COLOR, analysis.getChartMeanTextColor());
    d.end();
    d.start(ELE_OVER);
    d.text(ELE_TEXT_COLOR, analysis.getChartOverTextColor());
    d.end();
    d.integer(ELE_FONT_SIZE, analysis.getChartFontSize());
    d.end();
    d.start(ELE_ANALYSIS_REPORT);
    d.integer(ELE_FONT_SIZE, analysis.getAnalysisChartFontSize());
    d.boolean(ELE_IMAGE_ANALYSIS, analysis.getAnalysisChartImageShowAnalysis());
    d.boolean(ELE_IMAGE_XRAY, analysis.getAnalysisChartImageShowXray());
    d.boolean(ELE_IMAGE_OTHERS, analysis.getAnalysisChartImageShowOtherOverlay());
    d.end();
    d.end();

    const CS::CSimulation& simulation = *sh->getSimulation();
    d.start(ELE_SIMULATION);
    d.start(ELE_VTOSTO);
    d.graphic(ELE_HIDDEN, *simulation.getVTOSTOHidden(), gLineStyle | gStrokes | gFill | gFillOpacity);
    d.end();
    d.lines(ELE_SUPERIMPOSITION, simulation.getSuperimposition(), ATTR_INDEX);
    d.lines(ELE_PROFILOGRAM, simulation.getProfilogram(), ATTR_NAME);
    d.end();

    d.start(ELE_SERVICE);
    d.start(ELE_NIMBREL);
    d.text(ELE_ID, sh->getService()->getNIMBRELId());
    d.cipher(ELE_PASSWORD, sh->getService()->getNIMBRELPassword());
    d.end();
    d.end();

    const CS::CPrivacyPolicy& privacy = *sh->getPrivacyPolicy();
    d.start(ELE_PRIVACY_POLICTY);
    d.boolean(ELE_USE_PRIVACY_POLICY_SETTING, privacy.isUsePrivacyPolicySetting());
    d.start(ELE_DISPLAY_ON_SCREEN);
    d.boolean(ELE_ANONYMIZE_NAME, privacy.isUseAnonymizeName());
    d.boolean(ELE_ANONYMIZE_GENDER, privacy.isUseAnonymizeGender());
    d.boolean(ELE_ANONYMIZE_DATE_OF_BIRTH, privacy.isUseAnonymizeDateOfBirth());
    d.boolean(ELE_ANONYMIZE_AGE, privacy.isUseAnonymizeAge());
    d.boolean(ELE_ANONYMIZE_SOCIAL_ID, privacy.isUseAnonymizeSocialID());
    d.boolean(ELE_ANONYMIZE_RACE, privacy.isUseAnonymizeRace());
    d.boolean(ELE_ANONYMIZE_JOB, privacy.isUseAnonymizeJob());
    d.boolean(ELE_ANONYMIZE_MOBILE, privacy.isUseAnonymizeMobile());
    d.boolean(ELE_ANONYMIZE_PHONE, privacy.isUseAnonymizePhone());
    d.boolean(ELE_ANONYMIZE_EMAIL, privacy.isUseAnonymizeEmail());
    d.boolean(ELE_ANONYMIZE_ADDRESS, privacy.isUseAnonymizeAddress());
    d.boolean(ELE_ANONYMIZE_ZIP_CODE, privacy.isUseAnonymizeZipCode());
    d.boolean(ELE_ANONYMIZE_PROFILE_PHOTO, privacy.isUseAnonymizeProfilePhoto());
    d.end();
    d.start(ELE_ANONYMIZE);
    d.boolean(ELE_ANONYMIZE_EXPORT, privacy.isUseAnonymizeExport());
    d.boolean(ELE_ANONYMIZE_SEND_EMAIL, privacy.isUseAnonymizeSendEmail());
    d.boolean(ELE_ANONYMIZE_EXPORT_CHART, privacy.isUseAnonymizeExportChart());
    d.boolean(ELE_ANONYMIZE_PRINT, privacy.isUseAnonymizePrint());
    d.end();
    d.end();

    d.finish();
    return !m_xmlWriter.hasError();
}

bool CSettingWriter::writeLocalSetting(QIODevice* pDevice)
{
    LOGSINK_ASSERT(m_pSettingData);
    LOGSINK_ASSERT(pDevice);
    if (!m_pSettingData || !pDevice)
        return false;

    const CLocalSettingData& local = m_pSettingData->refLocalSettingData();
    m_xmlWriter.setDevice(pDevice);
    CDocument d(m_xmlWriter);
    d.root(ELE_LOCAL_SETTING, local);
    d.text(ELE_SETTING_LOCATION, local.getSettingLocation());
    d.start(ELE_SERVER);
    d.text(ELE_IP_ADDRESS, local.getServerIPAddress());
    d.integer(ELE_PORT, local.getServerPort());
    d.end();
    d.text(ELE_TAB_ORDER, local.getTabOrder());
    d.text(ELE_LAST_SELECTED_PATH, local.getLastSelectedPath());
    d.text(ELE_LAST_SELECTED_ANALYSIS_LATERAL, local.getLastSelectedAnalysisLateral());
    d.text(ELE_LAST_SELECTED_ANALYSIS_PA, local.getLastSelectedAnalysisPA());
    d.text(ELE_LAST_SELECTED_ANALYSIS_SMV, local.getLastSelectedAnalysisSMV());
    d.text(ELE_LAST_SELECTED_ANALYSIS_MODEL, local.getLastSelectedAnalysisModel());
    d.text(ELE_LAST_SELECTED_CALENDAR_TYPE, local.getLastSelectedCalendarType());
    d.text(ELE_PATIENT_THUMBNAIL_ZOOM_VALUE, local.getPatientThumbnailZoomValue());
    d.boolean(ELE_SHOW_MESSAGE_BOX_WHEN_UNCHECK_SHOW_ALL_IMAGE, local.isShowMessageBoxWhenUncheckShowAllImage());
    d.text(ELE_LAST_SELECTED_CAL_EQUIPMENT, local.getLastSelectedCalEquipment());
    d.boolean(ELE_IS_IMPORTED_PATIENT, local.isImportedPatient());
    d.boolean(ELE_IS_IMAGE_PRESENTATION_MODE, local.isImagePresentationMode());
    d.boolean(ELE_IMAGE_IMPORT_FROM_SERVER, local.isImportImageFromServer());
    d.boolean(ELE_HIDE_IMAGE_IN_RECORDSET, local.isHideImageInRecordset());
    d.text(ELE_LAST_SELECTED_IMPORT_IMAGE_PATH, local.getLastImageImportdPath());
    d.boolean(ELE_PRINT_ANALYSIS_WITH_CHART, local.getPrintAnalysisWithChart());
    d.boolean(ELE_PRINT_ANALYSIS_WITH_IMAGE, local.getPrintAnalysisWithImage());
    d.text(ELE_SCAN_IMAGE_VIEWER, local.getScanImageViewer());
    d.text(ELE_SCAN_IMAGE_VIEWER_PATH, local.getScanImageViewerPath());

    const CLocalSettingData::CLocalSelectedPath& path = *local.getLocalSelectedPath();
    d.start(ELE_SELECTED_PATH);
    d.text(ELE_LAST_SELECTED_PATIENT_EXPORT_PATH, path.getLastPatientExportPath());
    d.text(ELE_LAST_SELECTED_PATIENT_IMPORT_PATH, path.getLastPatientImportPath());
    d.text(ELE_LAST_SELECTED_CHART_EXPORT_PATH, path.getLastPDFExportPath());
    d.text(ELE_LAST_SELECTED_CONTENT_PATH, path.getLastContentPath());
    d.text(ELE_LAST_SELECTED_LOCAL_PATH, path.getLastLocalPath());
    // Only the programs that edit this folder write it.
    if (writesAnalysisEditPath())
        d.text(ELE_LAST_SELECTED_ANALYSIS_EDIT_PATH, path.getLastAnalysisEditExImPath());
    d.text(ELE_LAST_SELECTED_VTOSTO_EXPORT_PATH, path.getLastVTOSTOExportVideoPath());
    d.end();

    d.finish();
    return !m_xmlWriter.hasError();
}

} // namespace kalvora
