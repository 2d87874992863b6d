#include "csettingreader.h"

#include "cstringcipherhandle.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "settingkeys.h"
#include "settinggraphic.h"
#include "translation.h"

#include <QIODevice>

namespace kalvora {

using namespace settingkeys;
using CS = CSharingSettingData;

namespace {

using namespace settinggraphic;

enum class ECipherFallback { eEmpty, eAsWritten };

QString decipherPassword(const QString& text, ECipherFallback fallback)
{
    const QString cipherText = text.trimmed();
    if (cipherText.isEmpty())
        return QString();
    QString plain;
    if (decipherStoredValue(cipherText, plain) != CStringCipherHandle::eSuccess)
        return fallback == ECipherFallback::eAsWritten ? cipherText : QString();
    return plain;
}

} // namespace

CSettingReader::CSettingReader(CSettingData* pSettingData)
    : m_pSettingData(pSettingData)
{
}

CSettingReader::~CSettingReader() = default;

bool CSettingReader::read(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pSettingData);
    if (!pDevice || !m_pSettingData)
        return false;

    m_xmlReader.setDevice(pDevice);
    if (!m_xmlReader.readNextStartElement())
        return false;

    const QStringRef root = m_xmlReader.name();
    if (root == ELE_SHARING_SETTING) {
        readSharingSetting();
    } else if (root == ELE_LOCAL_SETTING) {
        readLocalSetting();
    } else {
        m_xmlReader.raiseError(translate("messages", "Invalid Kalvora Setting format"));
        return false;
    }
    // Anything after the root must still be well-formed.
    while (!m_xmlReader.atEnd())
        m_xmlReader.readNext();
    return !m_xmlReader.hasError();
}

bool CSettingReader::readAnalysisEditExpImpPath(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pSettingData);
    if (!pDevice || !m_pSettingData)
        return false;

    m_xmlReader.setDevice(pDevice);
    if (!m_xmlReader.readNextStartElement())
        return false;
    if (m_xmlReader.name() != ELE_LOCAL_SETTING) {
        m_xmlReader.raiseError(
            translate("messages", "Invalid Kalvora Local Setting format"));
        return false;
    }
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() != ELE_SELECTED_PATH) {
            m_xmlReader.skipCurrentElement();
            continue;
        }
        while (m_xmlReader.readNextStartElement()) {
            if (m_xmlReader.name() == ELE_LAST_SELECTED_ANALYSIS_EDIT_PATH) {
                const QString path = readText();
                if (!m_xmlReader.hasError())
                    m_pSettingData->getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath(path);
                return !m_xmlReader.hasError();
            }
            m_xmlReader.skipCurrentElement();
        }
        break;
    }
    return !m_xmlReader.hasError();
}

void CSettingReader::expectElement(const QString& name)
{
    LOGSINK_ASSERT_MSG(m_xmlReader.isStartElement() && m_xmlReader.name() == name, "%s",
                       qPrintable(name));
}

QString CSettingReader::readText()
{
    return m_xmlReader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
}

int CSettingReader::readInteger()
{
    return readText().toInt();
}

float CSettingReader::readDecimal()
{
    return readText().toFloat();
}

bool CSettingReader::readBoolean()
{
    return readText().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QList<QString> CSettingReader::readList(const QString& child)
{
    QList<QString> list;
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == child)
            list.append(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
    return list;
}

bool CSettingReader::readGraphicChild(CGraphicProps* props, unsigned children)
{
    const QStringRef name = m_xmlReader.name();
    if ((children & gSpacing) && name == ELE_SPACING)
        props->setSpacing(readInteger());
    else if ((children & gLineStyle) && name == ELE_LINE_STYLE)
        props->setLineStyle(readInteger());
    else if ((children & gStrokeThickness) && name == ELE_STROKE_THICKNESS)
        props->setStrokeThickness(readDecimal());
    else if ((children & gStroke) && name == ELE_STROKE)
        props->setStroke(readText());
    else if ((children & gStrokeOpacity) && name == ELE_STROKE_OPACITY)
        props->setStrokeOpacity(readDecimal());
    else if ((children & gFillColor) && name == ELE_FILL_COLOR)
        props->setFillColor(readText());
    else if ((children & gFill) && name == ELE_FILL)
        props->setFill(readText());
    else if ((children & gFillOpacity) && name == ELE_FILL_OPACITY)
        props->setFillOpacity(readDecimal());
    else if ((children & gFontSize) && name == ELE_FONT_SIZE)
        props->setFontSize(readInteger());
    else
        return false;
    return true;
}

void CSettingReader::readGraphicProps(CGraphicProps* props, unsigned children)
{
    while (m_xmlReader.readNextStartElement()) {
        if (!readGraphicChild(props, children))
            m_xmlReader.skipCurrentElement();
    }
}

// ---- sharing document -------------------------------------------------------

void CSettingReader::readSharingSetting()
{
    expectElement(ELE_SHARING_SETTING);
    CS* sh = m_pSettingData->getSharingSettingData();
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    sh->setVersion(attributes.value(ATTR_VERSION).toString());
    sh->setLocale(attributes.value(ATTR_LOCALE).toString());
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_GENERAL)
            readGeneral();
        else if (name == ELE_ENVIRONMENT)
            readEnvironment();
        else if (name == ELE_VIEW)
            readView();
        else if (name == ELE_TOOLS)
            readTools();
        else if (name == ELE_ANALYSIS)
            readAnalysis();
        else if (name == ELE_SIMULATION)
            readSimulation();
        else if (name == ELE_SERVICE)
            readService();
        else if (name == ELE_PRIVACY_POLICTY)
            readPrivacyPolicy();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readGeneral()
{
    expectElement(ELE_GENERAL);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_FAVORITE_CAL_DEVICE)
            readFavoriteCalDevice();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readFavoriteCalDevice()
{
    expectElement(ELE_FAVORITE_CAL_DEVICE);
    m_pSettingData->getSharingSettingData()->getGeneral()->setFavoriteCalDevice(
        readList(ELE_FAVORITE_DEVICE_NAME));
}

void CSettingReader::readEnvironment()
{
    expectElement(ELE_ENVIRONMENT);
    CS::CEnvironment* env = m_pSettingData->getSharingSettingData()->getEnvironment();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LANGUAGE)
            env->setLanguage(readText());
        else if (name == ELE_TOOTH_CODE)
            env->setToothCode(getEToothCode(readText(), eToothCodeFDI));
        else if (name == ELE_FONT)
            env->setFont(readText());
        else if (name == ELE_DOSE)
            env->setDose(getEDoseUnit(readText(), eDoseDGycm2));
        else if (name == ELE_DENTAL_AGE)
            env->setDentalAge(getEDentalAge(readText(), eChronologicAge));
        else if (name == ELE_IMAGE_SCALE)
            env->setImageScale(readInteger());
        else if (name == ELE_RACE)
            env->setRace(readText());
        else if (name == ELE_CHART_NUMBERRING)
            env->setChartNumbering(readBoolean());
        else if (name == ELE_PATIENT_NAME_OPTION)
            env->setPatientNameOption(getEPatientName(readText(), eLastNameFirstName));
        else if (name == ELE_DEFAULT_LIST_TYPE)
            env->setDefaultListType(getERecentPatientList(readText(), static_cast<ERecentPatientList>(0)));
        else if (name == ELE_NUMBER_LIST)
            env->setNumberList(readInteger());
        else if (name == ELE_AUTOMATICALLY_SELECT_PATIENT)
            env->setAutomaticallySelectPatient(readBoolean());
        else if (name == ELE_AUTOMATICALLY_SHOW_PATIENT_IMAGE)
            env->setAutomaticallyShowPatientImage(readBoolean());
        else if (name == ELE_EMAIL)
            readEmail();
        else if (name == ELE_DEFAULT_LAYOUT)
            readDefaultLayout();
        else if (name == ELE_FAVORIATE_LAYOUT)
            readFavoriteLayout();
        else if (name == ELE_LOGOUT_OPTION)
            env->setLogoutOption(readInteger());
        else if (name == ELE_LOGIN_OPTION)
            env->setUseLoginIntro(readBoolean());
        else if (name == ELE_TOKEN_EXPORED_TIME)
            env->setTokenExpiredTime(readInteger());
        else if (name == ELE_LANDMARK_DETECT_MAX_SIZE)
            env->setLandMarkDetectImageMaxSize(readInteger());
        else if (name == ELE_THREE_D_PHOTO_CREATE_SCALE_DOWN)
            env->set3DPhotoCreateScaleDown(readInteger());
        else if (name == ELE_THREE_D_PHOTO_CREATE_SCALE_DOWN_MIN_SIZE)
            env->set3DPhotoCreateScaleDownMinSize(readInteger());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readEmail()
{
    expectElement(ELE_EMAIL);
    CS::CEnvironment* env = m_pSettingData->getSharingSettingData()->getEnvironment();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_ADDRESS)
            env->setEmailAddress(readText());
        else if (name == ELE_PROVIDER)
            env->setEmailProvider(readText());
        else if (name == ELE_PASSWORD)
            env->setEmailPassword(decipherPassword(readText(), ECipherFallback::eEmpty));
        else if (name == ELE_NAME)
            env->setEmailName(readText());
        else if (name == ELE_USER_SMTP_ADDRESS)
            env->setUserSMTPAddress(readText());
        else if (name == ELE_USER_SMTP_PORT)
            env->setUserSMTPPort(readInteger());
        else if (name == ELE_USER_SMTP_SECURITY)
            env->setUserSMTPSecurity(getESecurity(readText(), eSecurityNone));
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readDefaultLayout()
{
    expectElement(ELE_DEFAULT_LAYOUT);
    CS::CEnvironment* env = m_pSettingData->getSharingSettingData()->getEnvironment();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_VIEWER)
            env->setDefaultLayoutViewer(readText());
        else if (name == ELE_PATIENT_CHART)
            readPatientChart();
        else if (name == ELE_ANALYSIS_CHART)
            readAnalysisChart();
        else if (name == ELE_CONSULT)
            env->setDefaultLayoutConsult(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readPatientChart()
{
    expectElement(ELE_PATIENT_CHART);
    CS::CEnvironment* env = m_pSettingData->getSharingSettingData()->getEnvironment();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_TREATMENT)
            env->setDefaultLayoutPatientChartTreatment(readText());
        else if (name == ELE_HISTORY)
            env->setDefaultLayoutPatientChartHistory(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readAnalysisChart()
{
    expectElement(ELE_ANALYSIS_CHART);
    CS::CEnvironment* env = m_pSettingData->getSharingSettingData()->getEnvironment();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LATERAL)
            env->setDefaultLayoutAnalysisChartLateral(readText());
        else if (name == ELE_PA)
            env->setDefaultLayoutAnalysisChartPA(readText());
        else if (name == ELE_SMV)
            env->setDefaultLayoutAnalysisChartSMV(readText());
        else if (name == ELE_MODEL)
            env->setDefaultLayoutAnalysisChartModel(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readFavoriteLayout()
{
    expectElement(ELE_FAVORIATE_LAYOUT);
    m_pSettingData->getSharingSettingData()->getEnvironment()->setFavoriteLayout(readList(ELE_LAYOUT_NAME));
}

void CSettingReader::readView()
{
    expectElement(ELE_VIEW);
    CS::CView* view = m_pSettingData->getSharingSettingData()->getView();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_WINDOWING)
            readWindowing();
        else if (name == ELE_PATIENT_INFORMATION_ON)
            view->setPatientInformationOn(readBoolean());
        else if (name == ELE_RATIO_ON_SCREEN)
            view->setRatioOnScreen(readText());
        else if (name == ELE_IMPORTED_IMAGES_FROM_SERVER)
            readImportedImagesFromServer();
        else if (name == ELE_IMAGE_MODALITY_BOX)
            readImageModalityBox();
        else if (name == ELE_DISPLAY_PATIENT_INFO)
            readDisplayPatientInfo();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readWindowing()
{
    expectElement(ELE_WINDOWING);
    CS::CView* view = m_pSettingData->getSharingSettingData()->getView();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_TYPE)
            view->setWindowingType(readInteger());
        else if (name == ELE_WIDTH)
            view->setWindowingWidth(readInteger());
        else if (name == ELE_CENTER)
            view->setWindowingCenter(readInteger());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readImportedImagesFromServer()
{
    expectElement(ELE_IMPORTED_IMAGES_FROM_SERVER);
    m_pSettingData->getSharingSettingData()->getView()->setImportedImagesFromServer(readList(ELE_MODALITY));
}

void CSettingReader::readImageModalityBox()
{
    expectElement(ELE_IMAGE_MODALITY_BOX);
    m_pSettingData->getSharingSettingData()->getView()->setImageModalityBox(readList(ELE_MODALITY));
}

void CSettingReader::readDisplayPatientInfo()
{
    expectElement(ELE_DISPLAY_PATIENT_INFO);
    CS::CView* view = m_pSettingData->getSharingSettingData()->getView();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_DISPLAY_PATIENT_NAME)
            view->setDisplayPatientName(readBoolean());
        else if (name == ELE_DISPLAY_CHART_NUMBER)
            view->setDisplayChartNumber(readBoolean());
        else if (name == ELE_DISPLAY_AGE)
            view->setDisplayAge(readBoolean());
        else if (name == ELE_DISPLAY_DATE_OF_BIRTH)
            view->setDisplayDateOfBirth(readBoolean());
        else if (name == ELE_DISPLAY_GENDER)
            view->setDisplayGender(readBoolean());
        else if (name == ELE_DISPLAY_DOCTOR)
            view->setDisplayDoctor(readBoolean());
        else if (name == ELE_DISPLAY_RACE)
            view->setDisplayRace(readBoolean());
        else if (name == ELE_DISPLAY_OCCUPATION)
            view->setDisplayOccupation(readBoolean());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readTools()
{
    expectElement(ELE_TOOLS);
    CS::CTools* tools = m_pSettingData->getSharingSettingData()->getTools();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_FAVORITE_TOOLBAR_GROUP)
            tools->setFavoriteToolbarGroup(getEFavoriteToolbarGroup(readText(), eToolbarGroupNone));
        else if (name == ELE_MAGNIFY_ENHANCEMENT_TOOL_SIZE)
            tools->setMagnifyEnhancementToolSize(getEMagnifierSize(readText(), eMagnifier200));
        else if (name == ELE_GRID)
            readGrid();
        else if (name == ELE_SHOW_MEASUREMENT_UNIT)
            tools->setShowMeasurementUnit(readBoolean());
        else if (name == ELE_MEASUREMENT)
            readMeasurement();
        else if (name == ELE_ANNOTATION)
            readAnnotation();
        else if (name == ELE_POINTER)
            readPointer();
        else if (name == ELE_MEMO)
            readMemo();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readGrid()
{
    expectElement(ELE_GRID);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getTools()->getGrid(), gSpacing | gStrokes);
}

void CSettingReader::readMeasurement()
{
    expectElement(ELE_MEASUREMENT);
    CS::CTools* tools = m_pSettingData->getSharingSettingData()->getTools();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_ANGLE)
            readMeasurementAngle();
        else if (name == ELE_LENGTH)
            readMeasurementLength();
        else if (name == ELE_FONT_SIZE)
            tools->setMeasurementFontSize(readInteger());
        else if (name == ELE_PLACE_OF_DECIMAL)
            tools->setMeasurementPlaceOfDecimal(readInteger());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readMeasurementAngle()
{
    expectElement(ELE_ANGLE);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getTools()->getMeasurementAngle(),
                     gLineStyle | gStrokes);
}

void CSettingReader::readMeasurementLength()
{
    expectElement(ELE_LENGTH);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getTools()->getMeasurementLength(),
                     gLineStyle | gStrokes);
}

void CSettingReader::readAnnotation()
{
    expectElement(ELE_ANNOTATION);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getTools()->getAnnotation(),
                     gLineStyle | gStrokes);
}

void CSettingReader::readPointer()
{
    expectElement(ELE_POINTER);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getTools()->getPointer(), gStrokes);
}

void CSettingReader::readMemo()
{
    expectElement(ELE_MEMO);
    CS::CTools* tools = m_pSettingData->getSharingSettingData()->getTools();
    const unsigned children = gLineStyle | gStrokes | gFillColor | gFillOpacity;
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (readGraphicChild(tools->getMemoGraphicProps(), children))
            continue;
        if (name == ELE_USE_PRESET)
            tools->setMemoUsePreset(readBoolean());
        else if (name == ELE_PRESET_WORDING)
            readPresetWording();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readPresetWording()
{
    expectElement(ELE_PRESET_WORDING);
    QList<CS::CPreset> list;
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_PRESET)
            readPreset(list);
        else
            m_xmlReader.skipCurrentElement();
    }
    m_pSettingData->getSharingSettingData()->getTools()->setMemoPresetWording(list);
}

void CSettingReader::readPreset(QList<CS::CPreset>& list)
{
    expectElement(ELE_PRESET);
    CS::CPreset preset;
    preset.setIndex(m_xmlReader.attributes().value(ATTR_INDEX).toString());
    preset.setPreset(readText());
    list.append(preset);
}

void CSettingReader::readAnalysis()
{
    expectElement(ELE_ANALYSIS);
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_TRACING)
            readTracing();
        else if (name == ELE_CHART)
            readChart();
        else if (name == ELE_ANALYSIS_REPORT)
            readAnalysisReport();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readTracing()
{
    expectElement(ELE_TRACING);
    CS::CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LAND_MARK)
            readLandmark();
        else if (name == ELE_GUIDE_LINE)
            readGuideline();
        else if (name == ELE_TOOTH)
            readTooth();
        else if (name == ELE_SOFT_TISSUE)
            readSoftTissue();
        else if (name == ELE_OUT_LINE)
            readOutline();
        else if (name == ELE_TRACING_NAME_SHOW)
            analysis->setTracingLandmarkNameOnOff(readBoolean());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readLandmark()
{
    expectElement(ELE_LAND_MARK);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getAnalysis()->getTracingLandmark(),
                     gStrokes | gFontSize);
}

void CSettingReader::readGuideline()
{
    expectElement(ELE_GUIDE_LINE);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getAnalysis()->getTracingGuideline(), gStrokes);
}

void CSettingReader::readTooth()
{
    expectElement(ELE_TOOTH);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getAnalysis()->getTracingTooth(),
                     gStrokes | gFill | gFillOpacity);
}

void CSettingReader::readSoftTissue()
{
    expectElement(ELE_SOFT_TISSUE);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getAnalysis()->getTracingSoftTissue(), gStrokes);
}

void CSettingReader::readOutline()
{
    expectElement(ELE_OUT_LINE);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getAnalysis()->getTracingOutline(), gStrokes);
}

void CSettingReader::readChart()
{
    expectElement(ELE_CHART);
    CS::CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_UNDER)
            readUnder();
        else if (name == ELE_MEAN)
            readMean();
        else if (name == ELE_OVER)
            readOver();
        else if (name == ELE_FONT_SIZE)
            analysis->setChartFontSize(readInteger());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readChartBand(const QString& element,
                                  void (CSharingSettingData::CAnalysis::*setColor)(const QString&))
{
    expectElement(element);
    CS::CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_TEXT_COLOR)
            (analysis->*setColor)(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readUnder() { readChartBand(ELE_UNDER, &CS::CAnalysis::setChartUnderTextColor); }

void CSettingReader::readMean() { readChartBand(ELE_MEAN, &CS::CAnalysis::setChartMeanTextColor); }

void CSettingReader::readOver() { readChartBand(ELE_OVER, &CS::CAnalysis::setChartOverTextColor); }

void CSettingReader::readAnalysisReport()
{
    expectElement(ELE_ANALYSIS_REPORT);
    CS::CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_FONT_SIZE)
            analysis->setAnalysisChartFontSize(readInteger());
        else if (name == ELE_IMAGE_ANALYSIS)
            analysis->setAnalysisChartImageShowAnalysis(readBoolean());
        else if (name == ELE_IMAGE_XRAY)
            analysis->setAnalysisChartImageShowXray(readBoolean());
        else if (name == ELE_IMAGE_OTHERS)
            analysis->setAnalysisChartImageShowOtherOverlay(readBoolean());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readSimulation()
{
    expectElement(ELE_SIMULATION);
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_VTOSTO)
            readVTOSTO();
        else if (name == ELE_SUPERIMPOSITION)
            readSuperimposition();
        else if (name == ELE_PROFILOGRAM)
            readProfilogram();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readVTOSTO()
{
    expectElement(ELE_VTOSTO);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_HIDDEN)
            readHidden();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readHidden()
{
    expectElement(ELE_HIDDEN);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getSimulation()->getVTOSTOHidden(),
                     gLineStyle | gStrokes | gFill | gFillOpacity);
}

void CSettingReader::readSuperimposition()
{
    expectElement(ELE_SUPERIMPOSITION);
    QList<CS::CLine> list;
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_LINE)
            readLine(list);
        else
            m_xmlReader.skipCurrentElement();
    }
    m_pSettingData->getSharingSettingData()->getSimulation()->setSuperimposition(list);
}

void CSettingReader::readProfilogram()
{
    expectElement(ELE_PROFILOGRAM);
    QList<CS::CLine> list;
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_LINE)
            readLine(list);
        else
            m_xmlReader.skipCurrentElement();
    }
    m_pSettingData->getSharingSettingData()->getSimulation()->setProfilogram(list);
}

void CSettingReader::readLine(QList<CS::CLine>& list)
{
    expectElement(ELE_LINE);
    CS::CLine line;
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    line.setIndex(attributes.value(ATTR_INDEX).toString());
    line.setName(attributes.value(ATTR_NAME).toString());
    readGraphicProps(&line, gStrokes);
    list.append(line);
}

void CSettingReader::readService()
{
    expectElement(ELE_SERVICE);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_NIMBREL)
            readNIMBREL();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readNIMBREL()
{
    expectElement(ELE_NIMBREL);
    CS::CService* service = m_pSettingData->getSharingSettingData()->getService();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_ID)
            service->setNIMBRELId(readText());
        else if (name == ELE_PASSWORD)
            // Older files hold this password as plain text.
            service->setNIMBRELPassword(decipherPassword(readText(), ECipherFallback::eAsWritten));
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readPrivacyPolicy()
{
    expectElement(ELE_PRIVACY_POLICTY);
    CS::CPrivacyPolicy* privacy = m_pSettingData->getSharingSettingData()->getPrivacyPolicy();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_USE_PRIVACY_POLICY_SETTING)
            privacy->setUsePrivacyPolicySetting(readBoolean());
        else if (name == ELE_DISPLAY_ON_SCREEN)
            readDisplayOnScreen();
        else if (name == ELE_ANONYMIZE)
            readAnonymize();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readDisplayOnScreen()
{
    expectElement(ELE_DISPLAY_ON_SCREEN);
    CS::CPrivacyPolicy* privacy = m_pSettingData->getSharingSettingData()->getPrivacyPolicy();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_ANONYMIZE_NAME)
            privacy->setUseAnonymizeName(readBoolean());
        else if (name == ELE_ANONYMIZE_GENDER)
            privacy->setUseAnonymizeGender(readBoolean());
        else if (name == ELE_ANONYMIZE_DATE_OF_BIRTH)
            privacy->setUseAnonymizeDateOfBirth(readBoolean());
        else if (name == ELE_ANONYMIZE_AGE)
            privacy->setUseAnonymizeAge(readBoolean());
        else if (name == ELE_ANONYMIZE_SOCIAL_ID)
            privacy->setUseAnonymizeSocialID(readBoolean());
        else if (name == ELE_ANONYMIZE_RACE)
            privacy->setUseAnonymizeRace(readBoolean());
        else if (name == ELE_ANONYMIZE_JOB)
            privacy->setUseAnonymizeJob(readBoolean());
        else if (name == ELE_ANONYMIZE_MOBILE)
            privacy->setUseAnonymizeMobile(readBoolean());
        else if (name == ELE_ANONYMIZE_PHONE)
            privacy->setUseAnonymizePhone(readBoolean());
        else if (name == ELE_ANONYMIZE_EMAIL)
            privacy->setUseAnonymizeEmail(readBoolean());
        else if (name == ELE_ANONYMIZE_ADDRESS)
            privacy->setUseAnonymizeAddress(readBoolean());
        else if (name == ELE_ANONYMIZE_ZIP_CODE)
            privacy->setUseAnonymizeZipCode(readBoolean());
        else if (name == ELE_ANONYMIZE_PROFILE_PHOTO)
            privacy->setUseAnonymizeProfilePhoto(readBoolean());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readAnonymize()
{
    expectElement(ELE_ANONYMIZE);
    CS::CPrivacyPolicy* privacy = m_pSettingData->getSharingSettingData()->getPrivacyPolicy();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_ANONYMIZE_EXPORT)
            privacy->setUseAnonymizeExport(readBoolean());
        else if (name == ELE_ANONYMIZE_SEND_EMAIL)
            privacy->setUseAnonymizeSendEmail(readBoolean());
        else if (name == ELE_ANONYMIZE_EXPORT_CHART)
            privacy->setUseAnonymizeExportChart(readBoolean());
        else if (name == ELE_ANONYMIZE_PRINT)
            privacy->setUseAnonymizePrint(readBoolean());
        else
            m_xmlReader.skipCurrentElement();
    }
}

// ---- local document ---------------------------------------------------------

void CSettingReader::readLocalSetting()
{
    expectElement(ELE_LOCAL_SETTING);
    CLocalSettingData* local = m_pSettingData->getLocalSettingData();
    const QXmlStreamAttributes attributes = m_xmlReader.attributes();
    local->setVersion(attributes.value(ATTR_VERSION).toString());
    local->setLocale(attributes.value(ATTR_LOCALE).toString());
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_SETTING_LOCATION)
            local->setSettingLocation(readText());
        else if (name == ELE_SERVER)
            readServer();
        else if (name == ELE_TAB_ORDER)
            local->setTabOrder(readText());
        else if (name == ELE_LAST_SELECTED_PATH)
            local->setLastSelectedPath(readText());
        else if (name == ELE_LAST_SELECTED_ANALYSIS_LATERAL)
            local->setLastSelectedAnalysisLateral(readText());
        else if (name == ELE_LAST_SELECTED_ANALYSIS_PA)
            local->setLastSelectedAnalysisPA(readText());
        else if (name == ELE_LAST_SELECTED_ANALYSIS_SMV)
            local->setLastSelectedAnalysisSMV(readText());
        else if (name == ELE_LAST_SELECTED_ANALYSIS_MODEL)
            local->setLastSelectedAnalysisModel(readText());
        else if (name == ELE_LAST_SELECTED_CALENDAR_TYPE)
            local->setLastSelectedCalendarType(readText());
        else if (name == ELE_PATIENT_THUMBNAIL_ZOOM_VALUE)
            local->setPatientThumbnailZoomValue(readText());
        else if (name == ELE_SHOW_MESSAGE_BOX_WHEN_UNCHECK_SHOW_ALL_IMAGE)
            local->setShowMessageBoxWhenUncheckShowAllImage(readBoolean());
        else if (name == ELE_LAST_SELECTED_CAL_EQUIPMENT)
            local->setLastSelectedCalEquipment(readText());
        else if (name == ELE_IS_IMPORTED_PATIENT)
            local->setImportedPatient(readBoolean());
        else if (name == ELE_IS_IMAGE_PRESENTATION_MODE)
            local->setImagePresentationMode(readBoolean());
        else if (name == ELE_IMAGE_IMPORT_FROM_SERVER)
            local->setImportImageFromServer(readBoolean());
        else if (name == ELE_HIDE_IMAGE_IN_RECORDSET)
            local->setHideImageInRecordset(readBoolean());
        else if (name == ELE_LAST_SELECTED_IMPORT_IMAGE_PATH)
            local->setLastImageImportdPath(readText());
        else if (name == ELE_PRINT_ANALYSIS_WITH_CHART)
            local->setPrintAnalysisWithChart(readBoolean());
        else if (name == ELE_PRINT_ANALYSIS_WITH_IMAGE)
            local->setPrintAnalysisWithImage(readBoolean());
        else if (name == ELE_SCAN_IMAGE_VIEWER)
            local->setScanImageViewer(readText());
        else if (name == ELE_SCAN_IMAGE_VIEWER_PATH)
            local->setScanImageViewerPath(readText());
        else if (name == ELE_SELECTED_PATH)
            readSelectedPath();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readServer()
{
    expectElement(ELE_SERVER);
    CLocalSettingData* local = m_pSettingData->getLocalSettingData();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_IP_ADDRESS)
            local->setServerIPAddress(readText());
        else if (name == ELE_PORT)
            local->setServerPort(readInteger());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readSelectedPath()
{
    expectElement(ELE_SELECTED_PATH);
    CLocalSettingData::CLocalSelectedPath* path = m_pSettingData->getLocalSettingData()->getLocalSelectedPath();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LAST_SELECTED_PATIENT_EXPORT_PATH)
            path->setLastPatientExportPath(readText());
        else if (name == ELE_LAST_SELECTED_PATIENT_IMPORT_PATH)
            path->setLastPatientImportPath(readText());
        else if (name == ELE_LAST_SELECTED_CHART_EXPORT_PATH)
            path->setLastPDFExportPath(readText());
        else if (name == ELE_LAST_SELECTED_CONTENT_PATH)
            path->setLastContentPath(readText());
        else if (name == ELE_LAST_SELECTED_LOCAL_PATH)
            path->setLastLocalPath(readText());
        else if (name == ELE_LAST_SELECTED_ANALYSIS_EDIT_PATH)
            path->setLastAnalysisEditExImPath(readText());
        else if (name == ELE_LAST_SELECTED_VTOSTO_EXPORT_PATH)
            path->setLastVTOSTOExportVideoPath(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

} // namespace kalvora
