#include "csettingreader.h"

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

// Children a drawing style element may carry.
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
        m_xmlReader.raiseError(QCoreApplication::translate("CSettingReader", "Invalid Kalvora Setting format"));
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
            QCoreApplication::translate("CSettingReader", "Invalid Kalvora Local Setting format"));
        return false;
    }
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() != ELE_SELECTEDPATH) {
            m_xmlReader.skipCurrentElement();
            continue;
        }
        while (m_xmlReader.readNextStartElement()) {
            if (m_xmlReader.name() == ELE_LASTSELECTEDANALYSISEDITPATH) {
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
    else if ((children & gLineStyle) && name == ELE_LINESTYLE)
        props->setLineStyle(readInteger());
    else if ((children & gStrokeThickness) && name == ELE_STROKETHICKNESS)
        props->setStrokeThickness(readDecimal());
    else if ((children & gStroke) && name == ELE_STROKE)
        props->setStroke(readText());
    else if ((children & gStrokeOpacity) && name == ELE_STROKEOPACITY)
        props->setStrokeOpacity(readDecimal());
    else if ((children & gFillColor) && name == ELE_FILLCOLOR)
        props->setFillColor(readText());
    else if ((children & gFill) && name == ELE_FILL)
        props->setFill(readText());
    else if ((children & gFillOpacity) && name == ELE_FILLOPACITY)
        props->setFillOpacity(readDecimal());
    else if ((children & gFontSize) && name == ELE_FONTSIZE)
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
    sh->setVersion(attributes.value(ATT_VERSION).toString());
    sh->setLocale(attributes.value(ATT_LOCALE).toString());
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
        else if (name == ELE_PRIVACYPOLICY)
            readPrivacyPolicy();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readGeneral()
{
    expectElement(ELE_GENERAL);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_FAVORITECALDEVICE)
            readFavoriteCalDevice();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readFavoriteCalDevice()
{
    expectElement(ELE_FAVORITECALDEVICE);
    m_pSettingData->getSharingSettingData()->getGeneral()->setFavoriteCalDevice(
        readList(ELE_FAVORITEDEVICENAME));
}

void CSettingReader::readEnvironment()
{
    expectElement(ELE_ENVIRONMENT);
    CS::CEnvironment* env = m_pSettingData->getSharingSettingData()->getEnvironment();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LANGUAGE)
            env->setLanguage(readText());
        else if (name == ELE_TOOTHCODE)
            env->setToothCode(getEToothCode(readText(), eToothCodeFDI));
        else if (name == ELE_FONT)
            env->setFont(readText());
        else if (name == ELE_DOSE)
            env->setDose(getEDoseUnit(readText(), eDoseDGycm2));
        else if (name == ELE_DENTALAGE)
            env->setDentalAge(getEDentalAge(readText(), eChronologicAge));
        else if (name == ELE_IMAGESCALE)
            env->setImageScale(readInteger());
        else if (name == ELE_RACE)
            env->setRace(readText());
        else if (name == ELE_CHARTNUMBERRING)
            env->setChartNumbering(readBoolean());
        else if (name == ELE_PATIENTNAMEOPTION)
            env->setPatientNameOption(getEPatientName(readText(), eLastNameFirstName));
        else if (name == ELE_DEFAULTLISTTYPE)
            env->setDefaultListType(getERecentPatientList(readText(), static_cast<ERecentPatientList>(0)));
        else if (name == ELE_NUMBERLIST)
            env->setNumberList(readInteger());
        else if (name == ELE_AUTOMATICALLYSELECTPATIENT)
            env->setAutomaticallySelectPatient(readBoolean());
        else if (name == ELE_AUTOMATICALLYSHOWPATIENTIMAGE)
            env->setAutomaticallyShowPatientImage(readBoolean());
        else if (name == ELE_EMAIL)
            readEmail();
        else if (name == ELE_DEFAULTLAYOUT)
            readDefaultLayout();
        else if (name == ELE_FAVORITELAYOUT)
            readFavoriteLayout();
        else if (name == ELE_LOGOUTOPTION)
            env->setLogoutOption(readInteger());
        else if (name == ELE_LOGINOPTION)
            env->setUseLoginIntro(readBoolean());
        else if (name == ELE_TOKENEXPOREDTIME)
            env->setTokenExpiredTime(readInteger());
        else if (name == ELE_LANDMARKDETECTMAXSIZE)
            env->setLandMarkDetectImageMaxSize(readInteger());
        else if (name == ELE_THREEDPHOTOCREATESCALEDOWN)
            env->set3DPhotoCreateScaleDown(readInteger());
        else if (name == ELE_THREEDPHOTOCREATESCALEDOWNMINSIZE)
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
        else if (name == ELE_USERSMTPADDRESS)
            env->setUserSMTPAddress(readText());
        else if (name == ELE_USERSMTPPORT)
            env->setUserSMTPPort(readInteger());
        else if (name == ELE_USERSMTPSECURITY)
            env->setUserSMTPSecurity(getESecurity(readText(), eSecurityNone));
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readDefaultLayout()
{
    expectElement(ELE_DEFAULTLAYOUT);
    CS::CEnvironment* env = m_pSettingData->getSharingSettingData()->getEnvironment();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_VIEWER)
            env->setDefaultLayoutViewer(readText());
        else if (name == ELE_PATIENTCHART)
            readPatientChart();
        else if (name == ELE_ANALYSISCHART)
            readAnalysisChart();
        else if (name == ELE_CONSULT)
            env->setDefaultLayoutConsult(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readPatientChart()
{
    expectElement(ELE_PATIENTCHART);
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
    expectElement(ELE_ANALYSISCHART);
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
    expectElement(ELE_FAVORITELAYOUT);
    m_pSettingData->getSharingSettingData()->getEnvironment()->setFavoriteLayout(readList(ELE_LAYOUTNAME));
}

void CSettingReader::readView()
{
    expectElement(ELE_VIEW);
    CS::CView* view = m_pSettingData->getSharingSettingData()->getView();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_WINDOWING)
            readWindowing();
        else if (name == ELE_PATIENTINFORMATIONON)
            view->setPatientInformationOn(readBoolean());
        else if (name == ELE_RATIOONSCREEN)
            view->setRatioOnScreen(readText());
        else if (name == ELE_IMPORTEDIMAGESFROMSERVER)
            readImportedImagesFromServer();
        else if (name == ELE_IMAGEMODALITYBOX)
            readImageModalityBox();
        else if (name == ELE_DISPLAYPATIENTINFO)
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
    expectElement(ELE_IMPORTEDIMAGESFROMSERVER);
    m_pSettingData->getSharingSettingData()->getView()->setImportedImagesFromServer(readList(ELE_MODALITY));
}

void CSettingReader::readImageModalityBox()
{
    expectElement(ELE_IMAGEMODALITYBOX);
    m_pSettingData->getSharingSettingData()->getView()->setImageModalityBox(readList(ELE_MODALITY));
}

void CSettingReader::readDisplayPatientInfo()
{
    expectElement(ELE_DISPLAYPATIENTINFO);
    CS::CView* view = m_pSettingData->getSharingSettingData()->getView();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_DISPLAYPATIENTNAME)
            view->setDisplayPatientName(readBoolean());
        else if (name == ELE_DISPLAYCHARTNUMBER)
            view->setDisplayChartNumber(readBoolean());
        else if (name == ELE_DISPLAYAGE)
            view->setDisplayAge(readBoolean());
        else if (name == ELE_DISPLAYDATEOFBIRTH)
            view->setDisplayDateOfBirth(readBoolean());
        else if (name == ELE_DISPLAYGENDER)
            view->setDisplayGender(readBoolean());
        else if (name == ELE_DISPLAYDOCTOR)
            view->setDisplayDoctor(readBoolean());
        else if (name == ELE_DISPLAYRACE)
            view->setDisplayRace(readBoolean());
        else if (name == ELE_DISPLAYOCCUPATION)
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
        if (name == ELE_FAVORITETOOLBARGROUP)
            tools->setFavoriteToolbarGroup(getEFavoriteToolbarGroup(readText(), eToolbarGroupNone));
        else if (name == ELE_MAGNIFYENHANCEMENTTOOLSIZE)
            tools->setMagnifyEnhancementToolSize(getEMagnifierSize(readText(), eMagnifier200));
        else if (name == ELE_GRID)
            readGrid();
        else if (name == ELE_SHOWMEASUREMENTUNIT)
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
        else if (name == ELE_FONTSIZE)
            tools->setMeasurementFontSize(readInteger());
        else if (name == ELE_PLACEOFDECIMAL)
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
        if (name == ELE_USEPRESET)
            tools->setMemoUsePreset(readBoolean());
        else if (name == ELE_PRESETWORDING)
            readPresetWording();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readPresetWording()
{
    expectElement(ELE_PRESETWORDING);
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
    preset.setIndex(m_xmlReader.attributes().value(ATT_INDEX).toString());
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
        else if (name == ELE_ANALYSISREPORT)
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
        if (name == ELE_LANDMARK)
            readLandmark();
        else if (name == ELE_GUIDELINE)
            readGuideline();
        else if (name == ELE_TOOTH)
            readTooth();
        else if (name == ELE_SOFTTISSUE)
            readSoftTissue();
        else if (name == ELE_OUTLINE)
            readOutline();
        else if (name == ELE_TRACINGNAMESHOW)
            analysis->setTracingLandmarkNameOnOff(readBoolean());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readLandmark()
{
    expectElement(ELE_LANDMARK);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getAnalysis()->getTracingLandmark(),
                     gStrokes | gFontSize);
}

void CSettingReader::readGuideline()
{
    expectElement(ELE_GUIDELINE);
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
    expectElement(ELE_SOFTTISSUE);
    readGraphicProps(m_pSettingData->getSharingSettingData()->getAnalysis()->getTracingSoftTissue(), gStrokes);
}

void CSettingReader::readOutline()
{
    expectElement(ELE_OUTLINE);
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
        else if (name == ELE_FONTSIZE)
            analysis->setChartFontSize(readInteger());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readUnder()
{
    expectElement(ELE_UNDER);
    CS::CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_TEXTCOLOR)
            analysis->setChartUnderTextColor(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readMean()
{
    expectElement(ELE_MEAN);
    CS::CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_TEXTCOLOR)
            analysis->setChartMeanTextColor(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readOver()
{
    expectElement(ELE_OVER);
    CS::CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == ELE_TEXTCOLOR)
            analysis->setChartOverTextColor(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readAnalysisReport()
{
    expectElement(ELE_ANALYSISREPORT);
    CS::CAnalysis* analysis = m_pSettingData->getSharingSettingData()->getAnalysis();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_FONTSIZE)
            analysis->setAnalysisChartFontSize(readInteger());
        else if (name == ELE_IMAGEANALYSIS)
            analysis->setAnalysisChartImageShowAnalysis(readBoolean());
        else if (name == ELE_IMAGEXRAY)
            analysis->setAnalysisChartImageShowXray(readBoolean());
        else if (name == ELE_IMAGEOTHERS)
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
    line.setIndex(attributes.value(ATT_INDEX).toString());
    line.setName(attributes.value(ATT_NAME).toString());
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
    expectElement(ELE_PRIVACYPOLICY);
    CS::CPrivacyPolicy* privacy = m_pSettingData->getSharingSettingData()->getPrivacyPolicy();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_USEPRIVACYPOLICYSETTING)
            privacy->setUsePrivacyPolicySetting(readBoolean());
        else if (name == ELE_DISPLAYONSCREEN)
            readDisplayOnScreen();
        else if (name == ELE_ANONYMIZE)
            readAnonymize();
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readDisplayOnScreen()
{
    expectElement(ELE_DISPLAYONSCREEN);
    CS::CPrivacyPolicy* privacy = m_pSettingData->getSharingSettingData()->getPrivacyPolicy();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_ANONYMIZENAME)
            privacy->setUseAnonymizeName(readBoolean());
        else if (name == ELE_ANONYMIZEGENDER)
            privacy->setUseAnonymizeGender(readBoolean());
        else if (name == ELE_ANONYMIZEDATEOFBIRTH)
            privacy->setUseAnonymizeDateOfBirth(readBoolean());
        else if (name == ELE_ANONYMIZEAGE)
            privacy->setUseAnonymizeAge(readBoolean());
        else if (name == ELE_ANONYMIZESOCIALID)
            privacy->setUseAnonymizeSocialID(readBoolean());
        else if (name == ELE_ANONYMIZERACE)
            privacy->setUseAnonymizeRace(readBoolean());
        else if (name == ELE_ANONYMIZEJOB)
            privacy->setUseAnonymizeJob(readBoolean());
        else if (name == ELE_ANONYMIZEMOBILE)
            privacy->setUseAnonymizeMobile(readBoolean());
        else if (name == ELE_ANONYMIZEPHONE)
            privacy->setUseAnonymizePhone(readBoolean());
        else if (name == ELE_ANONYMIZEEMAIL)
            privacy->setUseAnonymizeEmail(readBoolean());
        else if (name == ELE_ANONYMIZEADDRESS)
            privacy->setUseAnonymizeAddress(readBoolean());
        else if (name == ELE_ANONYMIZEZIPCODE)
            privacy->setUseAnonymizeZipCode(readBoolean());
        else if (name == ELE_ANONYMIZEPROFILEPHOTO)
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
        if (name == ELE_ANONYMIZEEXPORT)
            privacy->setUseAnonymizeExport(readBoolean());
        else if (name == ELE_ANONYMIZESENDEMAIL)
            privacy->setUseAnonymizeSendEmail(readBoolean());
        else if (name == ELE_ANONYMIZEEXPORTCHART)
            privacy->setUseAnonymizeExportChart(readBoolean());
        else if (name == ELE_ANONYMIZEPRINT)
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
    local->setVersion(attributes.value(ATT_VERSION).toString());
    local->setLocale(attributes.value(ATT_LOCALE).toString());
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_SETTINGLOCATION)
            local->setSettingLocation(readText());
        else if (name == ELE_SERVER)
            readServer();
        else if (name == ELE_TABORDER)
            local->setTabOrder(readText());
        else if (name == ELE_LASTSELECTEDPATH)
            local->setLastSelectedPath(readText());
        else if (name == ELE_LASTSELECTEDANALYSISLATERAL)
            local->setLastSelectedAnalysisLateral(readText());
        else if (name == ELE_LASTSELECTEDANALYSISPA)
            local->setLastSelectedAnalysisPA(readText());
        else if (name == ELE_LASTSELECTEDANALYSISSMV)
            local->setLastSelectedAnalysisSMV(readText());
        else if (name == ELE_LASTSELECTEDANALYSISMODEL)
            local->setLastSelectedAnalysisModel(readText());
        else if (name == ELE_LASTSELECTEDCALENDARTYPE)
            local->setLastSelectedCalendarType(readText());
        else if (name == ELE_PATIENTTHUMBNAILZOOMVALUE)
            local->setPatientThumbnailZoomValue(readText());
        else if (name == ELE_SHOWMESSAGEBOXWHENUNCHECKSHOWALLIMAGE)
            local->setShowMessageBoxWhenUncheckShowAllImage(readBoolean());
        else if (name == ELE_LASTSELECTEDCALEQUIPMENT)
            local->setLastSelectedCalEquipment(readText());
        else if (name == ELE_ISIMPORTEDPATIENT)
            local->setImportedPatient(readBoolean());
        else if (name == ELE_ISIMAGEPRESENTATIONMODE)
            local->setImagePresentationMode(readBoolean());
        else if (name == ELE_IMAGEIMPORTFROMSERVER)
            local->setImportImageFromServer(readBoolean());
        else if (name == ELE_HIDEIMAGEINRECORDSET)
            local->setHideImageInRecordset(readBoolean());
        else if (name == ELE_LASTSELECTEDIMPORTIMAGEPATH)
            local->setLastImageImportdPath(readText());
        else if (name == ELE_PRINTANALYSISWITHCHART)
            local->setPrintAnalysisWithChart(readBoolean());
        else if (name == ELE_PRINTANALYSISWITHIMAGE)
            local->setPrintAnalysisWithImage(readBoolean());
        else if (name == ELE_SCANIMAGEVIEWER)
            local->setScanImageViewer(readText());
        else if (name == ELE_SCANIMAGEVIEWERPATH)
            local->setScanImageViewerPath(readText());
        else if (name == ELE_SELECTEDPATH)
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
        if (name == ELE_IPADDRESS)
            local->setServerIPAddress(readText());
        else if (name == ELE_PORT)
            local->setServerPort(readInteger());
        else
            m_xmlReader.skipCurrentElement();
    }
}

void CSettingReader::readSelectedPath()
{
    expectElement(ELE_SELECTEDPATH);
    CLocalSettingData::CLocalSelectedPath* path = m_pSettingData->getLocalSettingData()->getLocalSelectedPath();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == ELE_LASTSELECTEDPATIENTEXPORTPATH)
            path->setLastPatientExportPath(readText());
        else if (name == ELE_LASTSELECTEDPATIENTIMPORTPATH)
            path->setLastPatientImportPath(readText());
        else if (name == ELE_LASTSELECTEDCHARTEXPORTPATH)
            path->setLastPDFExportPath(readText());
        else if (name == ELE_LASTSELECTEDCONTENTPATH)
            path->setLastContentPath(readText());
        else if (name == ELE_LASTSELECTEDLOCALPATH)
            path->setLastLocalPath(readText());
        else if (name == ELE_LASTSELECTEDANALYSISEDITPATH)
            path->setLastAnalysisEditExImPath(readText());
        else if (name == ELE_LASTSELECTEDVTOSTOEXPORTPATH)
            path->setLastVTOSTOExportVideoPath(readText());
        else
            m_xmlReader.skipCurrentElement();
    }
}

} // namespace kalvora
