#include "csettingwriter.h"

#include "cstringcipherhandle.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "settingxmlnames.h"

#include <QCoreApplication>
#include <QIODevice>

namespace kalvora {

using namespace settingxml;
using CS = CSharingSettingData;

namespace {

// Children of a drawing style, in writing order.
enum EGraphic : unsigned {
    gLineStyle = 1u << 0,
    gSpacing = 1u << 1,
    gStrokeThickness = 1u << 2,
    gStroke = 1u << 3,
    gStrokeOpacity = 1u << 4,
    gFill = 1u << 5,
    gFillColor = 1u << 6,
    gFillOpacity = 1u << 7,
    gFontSize = 1u << 8,
};
constexpr unsigned gStrokes = gStrokeThickness | gStroke | gStrokeOpacity;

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
            integer(ELE_LINESTYLE, p.getLineStyle());
        if (children & gSpacing)
            integer(ELE_SPACING, p.getSpacing());
        if (children & gStrokeThickness)
            decimal(ELE_STROKETHICKNESS, p.getStrokeThickness());
        if (children & gStroke)
            text(ELE_STROKE, p.getStroke());
        if (children & gStrokeOpacity)
            decimal(ELE_STROKEOPACITY, p.getStrokeOpacity());
        if (children & gFill)
            text(ELE_FILL, p.getFill());
        if (children & gFillColor)
            text(ELE_FILLCOLOR, p.getFillColor());
        if (children & gFillOpacity)
            decimal(ELE_FILLOPACITY, p.getFillOpacity());
        if (children & gFontSize)
            integer(ELE_FONTSIZE, p.getFontSize());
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
            w.writeAttribute(attribute, attribute == ATT_INDEX ? line.getIndex() : line.getName());
            graphicChildren(line, gStrokes);
            end();
        }
        end();
    }
    void root(const QString& name, const CLocalSettingData& local)
    {
        w.writeStartDocument(QStringLiteral("1.0"));
        start(name);
        w.writeAttribute(ATT_VERSION, local.getVersion());
        w.writeAttribute(ATT_LOCALE, local.getLocale());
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
    d.list(ELE_FAVORITECALDEVICE, ELE_FAVORITEDEVICENAME, sh->getGeneral()->getFavoriteCalDevice());
    d.end();

    const CS::CEnvironment& env = *sh->getEnvironment();
    d.start(ELE_ENVIRONMENT);
    d.text(ELE_LANGUAGE, env.getLanguage());
    d.text(ELE_TOOTHCODE, getEToothCode(env.getToothCode(), QString()));
    d.text(ELE_FONT, env.getFont());
    d.text(ELE_DOSE, getEDoseUnit(env.getDose(), QString()));
    d.text(ELE_DENTALAGE, getEDentalAge(env.getDentalAge(), QString()));
    d.integer(ELE_IMAGESCALE, env.getImageScale());
    d.text(ELE_RACE, env.getRace());
    d.boolean(ELE_CHARTNUMBERRING, env.isChartNumbering());
    d.text(ELE_PATIENTNAMEOPTION, getEPatientName(env.getPatientNameOption(), QString()));
    d.text(ELE_DEFAULTLISTTYPE, getERecentPatientList(env.getDefaultListType(), QString()));
    d.integer(ELE_NUMBERLIST, env.getNumberList());
    d.boolean(ELE_AUTOMATICALLYSELECTPATIENT, env.isAutomaticallySelectPatient());
    d.boolean(ELE_AUTOMATICALLYSHOWPATIENTIMAGE, env.isAutomaticallyShowPatientImage());
    d.start(ELE_EMAIL);
    d.text(ELE_ADDRESS, env.getEmailAddress());
    d.text(ELE_PROVIDER, env.getEmailProvider());
    d.cipher(ELE_PASSWORD, env.getEmailPassword());
    d.text(ELE_NAME, env.getEmailName());
    d.text(ELE_USERSMTPADDRESS, env.getUserSMTPAddress());
    d.integer(ELE_USERSMTPPORT, env.getUserSMTPPort());
    d.text(ELE_USERSMTPSECURITY, getESecurity(env.getUserSMTPSecurity(), QString()));
    d.end();
    d.start(ELE_DEFAULTLAYOUT);
    d.text(ELE_VIEWER, env.getDefaultLayoutViewer());
    d.start(ELE_PATIENTCHART);
    d.text(ELE_TREATMENT, env.getDefaultLayoutPatientChartTreatment());
    d.text(ELE_HISTORY, env.getDefaultLayoutPatientChartHistory());
    d.end();
    d.start(ELE_ANALYSISCHART);
    d.text(ELE_LATERAL, env.getDefaultLayoutAnalysisChartLateral());
    d.text(ELE_PA, env.getDefaultLayoutAnalysisChartPA());
    d.text(ELE_SMV, env.getDefaultLayoutAnalysisChartSMV());
    d.text(ELE_MODEL, env.getDefaultLayoutAnalysisChartModel());
    d.end();
    d.text(ELE_CONSULT, env.getDefaultLayoutConsult());
    d.end();
    d.list(ELE_FAVORITELAYOUT, ELE_LAYOUTNAME, env.getFavoriteLayout());
    d.integer(ELE_LOGOUTOPTION, env.getLogoutOption());
    d.boolean(ELE_LOGINOPTION, env.isUseLoginIntro());
    d.integer(ELE_TOKENEXPOREDTIME, env.getTokenExpiredTime());
    d.integer(ELE_LANDMARKDETECTMAXSIZE, env.getLandmarkDetectImageMaxSize());
    d.integer(ELE_THREEDPHOTOCREATESCALEDOWN, env.get3DPhotoCreateScaleDown());
    d.integer(ELE_THREEDPHOTOCREATESCALEDOWNMINSIZE, env.get3DPhotoCreateScaleDownMinSize());
    d.end();

    const CS::CView& view = *sh->getView();
    d.start(ELE_VIEW);
    d.start(ELE_WINDOWING);
    d.integer(ELE_TYPE, view.getWindowingType());
    d.integer(ELE_WIDTH, view.getWindowingWidth());
    d.integer(ELE_CENTER, view.getWindowingCenter());
    d.end();
    d.boolean(ELE_PATIENTINFORMATIONON, view.isPatientInformationOn());
    d.text(ELE_RATIOONSCREEN, view.getRatioOnScreen());
    d.list(ELE_IMPORTEDIMAGESFROMSERVER, ELE_MODALITY, view.getImportedImagesFromServer());
    d.list(ELE_IMAGEMODALITYBOX, ELE_MODALITY, view.getImageModalityBox());
    d.start(ELE_DISPLAYPATIENTINFO);
    d.boolean(ELE_DISPLAYPATIENTNAME, view.isDisplayPatientName());
    d.boolean(ELE_DISPLAYCHARTNUMBER, view.isDisplayChartNumber());
    d.boolean(ELE_DISPLAYAGE, view.isDisplayAge());
    d.boolean(ELE_DISPLAYDATEOFBIRTH, view.isDisplayDateOfBirth());
    d.boolean(ELE_DISPLAYGENDER, view.isDisplayGender());
    d.boolean(ELE_DISPLAYDOCTOR, view.isDisplayDoctor());
    d.boolean(ELE_DISPLAYRACE, view.isDisplayRace());
    d.boolean(ELE_DISPLAYOCCUPATION, view.isDisplayOccupation());
    d.end();
    d.end();

    const CS::CTools& tools = *sh->getTools();
    d.start(ELE_TOOLS);
    d.text(ELE_FAVORITETOOLBARGROUP, getEFavoriteToolbarGroup(tools.getFavoriteToolbarGroup(), QString()));
    d.text(ELE_MAGNIFYENHANCEMENTTOOLSIZE,
           getEMagnifierSize(tools.getMagnifyEnhancementToolSize(), QString()));
    d.graphic(ELE_GRID, *tools.getGrid(), gSpacing | gStrokes);
    d.boolean(ELE_SHOWMEASUREMENTUNIT, tools.isShowMeasurementUnit());
    d.start(ELE_MEASUREMENT);
    d.graphic(ELE_ANGLE, *tools.getMeasurementAngle(), gLineStyle | gStrokes);
    d.graphic(ELE_LENGTH, *tools.getMeasurementLength(), gLineStyle | gStrokes);
    d.integer(ELE_FONTSIZE, tools.getMeasurementFontSize());
    d.integer(ELE_PLACEOFDECIMAL, tools.getMeasurementPlaceOfDecimal());
    d.end();
    d.graphic(ELE_ANNOTATION, *tools.getAnnotation(), gLineStyle | gStrokes);
    d.graphic(ELE_POINTER, *tools.getPointer(), gStrokes);
    d.start(ELE_MEMO);
    d.graphicChildren(*tools.getMemoGraphicProps(), gLineStyle | gStrokes | gFillColor | gFillOpacity);
    d.boolean(ELE_USEPRESET, tools.isMemoUsePreset());
    d.start(ELE_PRESETWORDING);
    for (const CS::CPreset& preset : tools.getMemoPresetWording()) {
        d.start(ELE_PRESET);
        m_xmlWriter.writeAttribute(ATT_INDEX, preset.getIndex());
        m_xmlWriter.writeCharacters(preset.getPreset());
        d.end();
    }
    d.end();
    d.end();
    d.end();

    const CS::CAnalysis& analysis = *sh->getAnalysis();
    d.start(ELE_ANALYSIS);
    d.start(ELE_TRACING);
    d.graphic(ELE_LANDMARK, *analysis.getTracingLandmark(), gStrokes | gFontSize);
    d.graphic(ELE_GUIDELINE, *analysis.getTracingGuideline(), gStrokes);
    d.graphic(ELE_TOOTH, *analysis.getTracingTooth(), gStrokes | gFill | gFillOpacity);
    d.graphic(ELE_SOFTTISSUE, *analysis.getTracingSoftTissue(), gStrokes);
    d.graphic(ELE_OUTLINE, *analysis.getTracingOutline(), gStrokes);
    d.boolean(ELE_TRACINGNAMESHOW, analysis.getTracingLandmarkNameOnOff());
    d.end();
    d.start(ELE_CHART);
    d.start(ELE_UNDER);
    d.text(ELE_TEXTCOLOR, analysis.getChartUnderTextColor());
    d.end();
    d.start(ELE_MEAN);
    d.text(ELE_TEXTCOLOR, analysis.getChartMeanTextColor());
    d.end();
    d.start(ELE_OVER);
    d.text(ELE_TEXTCOLOR, analysis.getChartOverTextColor());
    d.end();
    d.integer(ELE_FONTSIZE, analysis.getChartFontSize());
    d.end();
    d.start(ELE_ANALYSISREPORT);
    d.integer(ELE_FONTSIZE, analysis.getAnalysisChartFontSize());
    d.boolean(ELE_IMAGEANALYSIS, analysis.getAnalysisChartImageShowAnalysis());
    d.boolean(ELE_IMAGEXRAY, analysis.getAnalysisChartImageShowXray());
    d.boolean(ELE_IMAGEOTHERS, analysis.getAnalysisChartImageShowOtherOverlay());
    d.end();
    d.end();

    const CS::CSimulation& simulation = *sh->getSimulation();
    d.start(ELE_SIMULATION);
    d.start(ELE_VTOSTO);
    d.graphic(ELE_HIDDEN, *simulation.getVTOSTOHidden(), gLineStyle | gStrokes | gFill | gFillOpacity);
    d.end();
    d.lines(ELE_SUPERIMPOSITION, simulation.getSuperimposition(), ATT_INDEX);
    d.lines(ELE_PROFILOGRAM, simulation.getProfilogram(), ATT_NAME);
    d.end();

    d.start(ELE_SERVICE);
    d.start(ELE_NIMBREL);
    d.text(ELE_ID, sh->getService()->getNIMBRELId());
    d.cipher(ELE_PASSWORD, sh->getService()->getNIMBRELPassword());
    d.end();
    d.end();

    const CS::CPrivacyPolicy& privacy = *sh->getPrivacyPolicy();
    d.start(ELE_PRIVACYPOLICY);
    d.boolean(ELE_USEPRIVACYPOLICYSETTING, privacy.isUsePrivacyPolicySetting());
    d.start(ELE_DISPLAYONSCREEN);
    d.boolean(ELE_ANONYMIZENAME, privacy.isUseAnonymizeName());
    d.boolean(ELE_ANONYMIZEGENDER, privacy.isUseAnonymizeGender());
    d.boolean(ELE_ANONYMIZEDATEOFBIRTH, privacy.isUseAnonymizeDateOfBirth());
    d.boolean(ELE_ANONYMIZEAGE, privacy.isUseAnonymizeAge());
    d.boolean(ELE_ANONYMIZESOCIALID, privacy.isUseAnonymizeSocialID());
    d.boolean(ELE_ANONYMIZERACE, privacy.isUseAnonymizeRace());
    d.boolean(ELE_ANONYMIZEJOB, privacy.isUseAnonymizeJob());
    d.boolean(ELE_ANONYMIZEMOBILE, privacy.isUseAnonymizeMobile());
    d.boolean(ELE_ANONYMIZEPHONE, privacy.isUseAnonymizePhone());
    d.boolean(ELE_ANONYMIZEEMAIL, privacy.isUseAnonymizeEmail());
    d.boolean(ELE_ANONYMIZEADDRESS, privacy.isUseAnonymizeAddress());
    d.boolean(ELE_ANONYMIZEZIPCODE, privacy.isUseAnonymizeZipCode());
    d.boolean(ELE_ANONYMIZEPROFILEPHOTO, privacy.isUseAnonymizeProfilePhoto());
    d.end();
    d.start(ELE_ANONYMIZE);
    d.boolean(ELE_ANONYMIZEEXPORT, privacy.isUseAnonymizeExport());
    d.boolean(ELE_ANONYMIZESENDEMAIL, privacy.isUseAnonymizeSendEmail());
    d.boolean(ELE_ANONYMIZEEXPORTCHART, privacy.isUseAnonymizeExportChart());
    d.boolean(ELE_ANONYMIZEPRINT, privacy.isUseAnonymizePrint());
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
    d.text(ELE_SETTINGLOCATION, local.getSettingLocation());
    d.start(ELE_SERVER);
    d.text(ELE_IPADDRESS, local.getServerIPAddress());
    d.integer(ELE_PORT, local.getServerPort());
    d.end();
    d.text(ELE_TABORDER, local.getTabOrder());
    d.text(ELE_LASTSELECTEDPATH, local.getLastSelectedPath());
    d.text(ELE_LASTSELECTEDANALYSISLATERAL, local.getLastSelectedAnalysisLateral());
    d.text(ELE_LASTSELECTEDANALYSISPA, local.getLastSelectedAnalysisPA());
    d.text(ELE_LASTSELECTEDANALYSISSMV, local.getLastSelectedAnalysisSMV());
    d.text(ELE_LASTSELECTEDANALYSISMODEL, local.getLastSelectedAnalysisModel());
    d.text(ELE_LASTSELECTEDCALENDARTYPE, local.getLastSelectedCalendarType());
    d.text(ELE_PATIENTTHUMBNAILZOOMVALUE, local.getPatientThumbnailZoomValue());
    d.boolean(ELE_SHOWMESSAGEBOXWHENUNCHECKSHOWALLIMAGE, local.isShowMessageBoxWhenUncheckShowAllImage());
    d.text(ELE_LASTSELECTEDCALEQUIPMENT, local.getLastSelectedCalEquipment());
    d.boolean(ELE_ISIMPORTEDPATIENT, local.isImportedPatient());
    d.boolean(ELE_ISIMAGEPRESENTATIONMODE, local.isImagePresentationMode());
    d.boolean(ELE_IMAGEIMPORTFROMSERVER, local.isImportImageFromServer());
    d.boolean(ELE_HIDEIMAGEINRECORDSET, local.isHideImageInRecordset());
    d.text(ELE_LASTSELECTEDIMPORTIMAGEPATH, local.getLastImageImportdPath());
    d.boolean(ELE_PRINTANALYSISWITHCHART, local.getPrintAnalysisWithChart());
    d.boolean(ELE_PRINTANALYSISWITHIMAGE, local.getPrintAnalysisWithImage());
    d.text(ELE_SCANIMAGEVIEWER, local.getScanImageViewer());
    d.text(ELE_SCANIMAGEVIEWERPATH, local.getScanImageViewerPath());

    const CLocalSettingData::CLocalSelectedPath& path = *local.getLocalSelectedPath();
    d.start(ELE_SELECTEDPATH);
    d.text(ELE_LASTSELECTEDPATIENTEXPORTPATH, path.getLastPatientExportPath());
    d.text(ELE_LASTSELECTEDPATIENTIMPORTPATH, path.getLastPatientImportPath());
    d.text(ELE_LASTSELECTEDCHARTEXPORTPATH, path.getLastPDFExportPath());
    d.text(ELE_LASTSELECTEDCONTENTPATH, path.getLastContentPath());
    d.text(ELE_LASTSELECTEDLOCALPATH, path.getLastLocalPath());
    // Only the programs that edit this folder write it.
    if (writesAnalysisEditPath())
        d.text(ELE_LASTSELECTEDANALYSISEDITPATH, path.getLastAnalysisEditExImPath());
    d.text(ELE_LASTSELECTEDVTOSTOEXPORTPATH, path.getLastVTOSTOExportVideoPath());
    d.end();

    d.finish();
    return !m_xmlWriter.hasError();
}

} // namespace kalvora
