/*
 * Copies, compares and fills with installation defaults the holder of the shared and local
 * settings. setDefaultSharingSettings hands nested groups of the shared settings to helpers in an
 * unnamed namespace, which write through the pointers they get, so nothing has to be set back
 * afterwards. KALVORA_FORMULARY_EDITOR chooses between two sets of defaults at compile time, so a
 * binary holds only one of them. The two snapshots, m_storedLocalSettingData and m_sharingBase,
 * travel with copies and assignments but are left alone by the default methods; defaults set after
 * a snapshot was taken therefore count as changes against it wherever the values differ.
 */
#include "csettingdata.h"

namespace kalvora {

namespace {

using CGraphicProps = CSharingSettingData::CGraphicProps;
using CLine = CSharingSettingData::CLine;

void setStroke(CGraphicProps* props, float thickness, const char* stroke, float opacity)
{
    props->setStrokeThickness(thickness);
    props->setStroke(QString::fromLatin1(stroke));
    props->setStrokeOpacity(opacity);
}

// Gives an opaque line of thickness 1 with neither index nor name. The caller adds what tells its
// lines apart: superimposition lines get an index, profilogram lines a name.
CLine makeLine(const char* stroke)
{
    CLine line;
    line.setStroke(QString::fromLatin1(stroke));
    line.setStrokeOpacity(1.0f);
    line.setStrokeThickness(1.0f);
    return line;
}

} // namespace

// Sets no installation defaults; a caller that wants them calls the two setDefault methods.
// m_sharingBase starts empty, so sharingBase() gives null until setSharingBase or an assignment
// fills it.
CSettingData::CSettingData(kprestclient::CHttpClient* client)
    : AData(client)
{
}

// Takes the settings and both snapshots from other but builds the AData part from the client
// passed in. operator= differs in this: it assigns the AData part of other as well.
CSettingData::CSettingData(kprestclient::CHttpClient* client, const CSettingData& other)
    : AData(client)
    , m_sharingSettingData(other.m_sharingSettingData)
    , m_localSettingData(other.m_localSettingData)
    , m_storedLocalSettingData(other.m_storedLocalSettingData)
    , m_sharingBase(other.m_sharingBase)
{
}

CSettingData::~CSettingData() = default;

CSettingData& CSettingData::operator=(const CSettingData& other)
{
    if (this != &other) {
        AData::operator=(other);
        m_sharingSettingData = other.m_sharingSettingData;
        m_localSettingData = other.m_localSettingData;
        m_storedLocalSettingData = other.m_storedLocalSettingData;
        // Emptiness is carried over too: if other has no base, this holder loses the one it had.
        m_sharingBase = other.m_sharingBase;
    }
    return *this;
}

CSettingData& CSettingData::operator=(CSettingData&& other)
{
    if (this != &other) {
        // other has a name and is therefore an lvalue here, so the AData part is copied, not
        // moved.
        AData::operator=(other);
        m_sharingSettingData = std::move(other.m_sharingSettingData);
        m_localSettingData = std::move(other.m_localSettingData);
        m_storedLocalSettingData = std::move(other.m_storedLocalSettingData);
        // A moved-from std::optional that held a value still holds one, so sharingBase() of the
        // source does not turn null. Assign to the source again before reading its settings.
        m_sharingBase = std::move(other.m_sharingBase);
    }
    return *this;
}

// The sharing base takes no part either: two holders with the same settings are equal even if only
// one of them has a base. The shared half is compared through CSharingSettingData::doCompare and
// so reaches the nested groups.
bool CSettingData::operator==(const CSettingData& other) const
{
    return m_sharingSettingData == other.m_sharingSettingData
           && m_localSettingData == other.m_localSettingData;
}

namespace {

// Only the e-mail account values depend on the build; everything outside the #ifdef, including the
// SMTP port and security, is the same in both. Port 25 is the standard SMTP port.
void setDefaultEnvironment(CSharingSettingData::CEnvironment* env)
{
    env->setLanguage(QStringLiteral("C"));
    env->setToothCode(eToothCodeFDI);
    env->setFont(QStringLiteral("Segoe UI"));
    env->setDose(eDoseDGycm2);
    env->setDentalAge(eHellmanAge);
    env->setImageScale(100);
    env->setRace(QStringLiteral("Asian"));
    env->setChartNumbering(true);
    env->setPatientNameOption(eLastNameFirstName);
    env->setDefaultListType(eRecentlyViewed);
    env->setNumberList(15);
    env->setAutomaticallySelectPatient(true);
    env->setAutomaticallyShowPatientImage(true);
#ifdef KALVORA_FORMULARY_EDITOR
    // The analysis editor's placeholders; no password is built in.
    env->setEmailAddress(QStringLiteral("sender@example.invalid"));
    env->setEmailName(QStringLiteral("test"));
    env->setEmailPassword(QString());
    env->setEmailProvider(QStringLiteral("example.invalid"));
    env->setUserSMTPAddress(QStringLiteral("192.168.0.1"));
#else
    env->setEmailAddress(QString());
    env->setEmailName(QString());
    env->setEmailPassword(QString());
    env->setEmailProvider(QString());
    env->setUserSMTPAddress(QString());
#endif
    env->setUserSMTPPort(25);
    env->setUserSMTPSecurity(eSecurityAuto);
    env->setDefaultLayoutViewer(QStringLiteral("VWR_Frame1x2.lay"));
    env->setDefaultLayoutPatientChartTreatment(QStringLiteral("TreatmentChart.tpl"));
    env->setDefaultLayoutPatientChartHistory(QStringLiteral("HistoryChart.tpl"));
    env->setDefaultLayoutAnalysisChartLateral(QStringLiteral("Lateral Polygonal All Group.tpl"));
    env->setDefaultLayoutAnalysisChartPA(QStringLiteral("PA Polygonal All Group.tpl"));
    env->setDefaultLayoutAnalysisChartSMV(QStringLiteral("SMV Template.tpl"));
    env->setDefaultLayoutAnalysisChartModel(QStringLiteral("Model Analysis Template.tpl"));
    env->setDefaultLayoutConsult(QStringLiteral("CST_Frame2x2.lay"));
    // The second favourite is also the default viewer layout set above, so renaming that layout
    // means changing both strings.
    env->setFavoriteLayout({QStringLiteral("VWR_Frame1x1.lay"), QStringLiteral("VWR_Frame1x2.lay")});
    env->setLogoutOption(30);
    env->setUseLoginIntro(false);
    env->setTokenExpiredTime(3600000);
    env->setLandMarkDetectImageMaxSize(128);
    env->set3DPhotoCreateScaleDown(50);
    env->set3DPhotoCreateScaleDownMinSize(1024);
}

void setDefaultView(CSharingSettingData::CView* view)
{
    view->setWindowingType(0);
    view->setWindowingWidth(0);
    view->setWindowingCenter(0);
    view->setPatientInformationOn(true);
    view->setRatioOnScreen(QStringLiteral("Fit"));
    view->setDisplayPatientName(true);
    view->setDisplayChartNumber(true);
    view->setDisplayAge(true);
    view->setDisplayGender(true);
    view->setDisplayRace(true);
    view->setDisplayDateOfBirth(false);
    view->setDisplayDoctor(false);
    view->setDisplayOccupation(false);
    view->setImportedImagesFromServer(
        {QStringLiteral("Panorama"), QStringLiteral("Cephalo"), QStringLiteral("DSLR")});
    // The list has 25 entries here in both builds, with "Captured" last. The 3D photo has to be
    // spelled "3D_Photo": correctImageModalityBoxForCompatibility turns "Photo_3D" into this form.
    view->setImageModalityBox({QStringLiteral("Cephalo_Lateral"),  QStringLiteral("Photo_Lateral"),
                               QStringLiteral("Cephalo_PA"),       QStringLiteral("Photo_PA"),
                               QStringLiteral("ModelPhoto"),       QStringLiteral("Cephalo_SMV"),
                               QStringLiteral("3D_Photo"),         QStringLiteral("Panorama"),
                               QStringLiteral("TMJ"),              QStringLiteral("Photo_A45"),
                               QStringLiteral("Photo_Smile"),      QStringLiteral("Intraoral_Right"),
                               QStringLiteral("Intraoral_Front"),  QStringLiteral("Intraoral_Left"),
                               QStringLiteral("Intraoral_Upper"),  QStringLiteral("Intraoral_Lower"),
                               QStringLiteral("Intraoral_Bite"),   QStringLiteral("ModelPhoto_Right"),
                               QStringLiteral("ModelPhoto_Front"), QStringLiteral("ModelPhoto_Left"),
                               QStringLiteral("ModelPhoto_Upper"), QStringLiteral("ModelPhoto_Lower"),
                               QStringLiteral("Cephalo_Carpus"),   QStringLiteral("Extra1"),
                               QStringLiteral("Captured")});
#ifdef KALVORA_FORMULARY_EDITOR
    // Reads the list back and drops "Captured", which leaves 24 entries. Filtering after the
    // common call keeps a single list for both builds, so a new modality is added in one place.
    QStringList modalityBox = view->getImageModalityBox();
    modalityBox.removeAll(QStringLiteral("Captured"));
    view->setImageModalityBox(modalityBox);
#endif
}

// Fills the group's own values first and then its nested graphic properties. Each line style needs
// its own call because setStroke does not touch it; the grid and the pointer get none here and
// keep what they had.
void setDefaultTools(CSharingSettingData::CTools* tools)
{
    tools->setFavoriteToolbarGroup(eToolbarGroupView);
    tools->setMagnifyEnhancementToolSize(eMagnifier300);
    tools->setShowMeasurementUnit(true);
#ifdef KALVORA_FORMULARY_EDITOR
    tools->setMeasurementFontSize(12);
#else
    tools->setMeasurementFontSize(14);
#endif
    tools->setMeasurementPlaceOfDecimal(2);
    tools->setMemoUsePreset(true);
    tools->setMemoPresetWording({});
    setStroke(tools->getGrid(), 1.0f, "#808080", 0.7f);
    tools->getGrid()->setSpacing(10);
    tools->getMeasurementAngle()->setLineStyle(1);
    setStroke(tools->getMeasurementAngle(), 1.0f, "#33dbff", 1.0f);
    tools->getMeasurementLength()->setLineStyle(1);
    setStroke(tools->getMeasurementLength(), 1.0f, "#33dbff", 1.0f);
    tools->getAnnotation()->setLineStyle(1);
    setStroke(tools->getAnnotation(), 1.0f, "#ffc000", 1.0f);
#ifdef KALVORA_FORMULARY_EDITOR
    const float pointerThickness = 1.0f;
    const int memoLineStyle = 1;
    const float memoFillOpacity = 0.6f;
#else
    const float pointerThickness = 2.0f;
    const int memoLineStyle = 4;
    const float memoFillOpacity = 0.4f;
#endif
    // Both builds share the calls from here on; the switch above only picks their numbers. The
    // pointer is 1.0 thick in the editor and 2.0 otherwise, and the memo fill has opacity 0.6
    // against 0.4.
    setStroke(tools->getPointer(), pointerThickness, "#ffc000", 1.0f);
    CGraphicProps* memo = tools->getMemoGraphicProps();
    memo->setLineStyle(memoLineStyle);
    setStroke(memo, 1.0f, "#00eaff", 1.0f);
    memo->setFillColor(QStringLiteral("#f2f2f2"));
    memo->setFillOpacity(memoFillOpacity);
}

// Of the tracing properties, only the tooth gets a fill: white, and nearly transparent at 0.1 in
// the editor or 0.2 otherwise. Likewise only the landmark gets a font size.
void setDefaultAnalysis(CSharingSettingData::CAnalysis* analysis)
{
#ifdef KALVORA_FORMULARY_EDITOR
    const float toothFillOpacity = 0.1f;
#else
    const float toothFillOpacity = 0.2f;
#endif
    setStroke(analysis->getTracingLandmark(), 1.0f, "#0066ff", 1.0f);
    analysis->getTracingLandmark()->setFontSize(14);
    setStroke(analysis->getTracingGuideline(), 1.0f, "#00ffc0", 1.0f);
    setStroke(analysis->getTracingTooth(), 1.0f, "#000000", 1.0f);
    analysis->getTracingTooth()->setFill(QStringLiteral("#ffffff"));
    analysis->getTracingTooth()->setFillOpacity(toothFillOpacity);
    setStroke(analysis->getTracingSoftTissue(), 1.0f, "#ff0000", 1.0f);
    setStroke(analysis->getTracingOutline(), 1.0f, "#6f0fff", 1.0f);
    analysis->setTracingLandmarkNameOnOff(false);
    analysis->setChartUnderTextColor(QStringLiteral("#0000ff"));
    analysis->setChartMeanTextColor(QStringLiteral("#008000"));
    analysis->setChartOverTextColor(QStringLiteral("#ff0000"));
    analysis->setChartFontSize(12);
    analysis->setAnalysisChartFontSize(9);
}

// The two stroke lists differ in their first and third entries. A stroke's position decides the
// index its line gets, so reordering a list gives existing indexes other colours.
void setDefaultSimulation(CSharingSettingData::CSimulation* simulation)
{
#ifdef KALVORA_FORMULARY_EDITOR
    static const char* const superimpositionStrokes[] = {"#0cff00", "#6f0fff", "#ff0000",
                                                         "#ff7200", "#00e4ff", "#ffff00",
                                                         "#ff2bff", "#008c44", "#984c00"};
#else
    static const char* const superimpositionStrokes[] = {"#ff0000", "#6f0fff", "#0cf000",
                                                         "#ff7200", "#00e4ff", "#ffff00",
                                                         "#ff2bff", "#008c44", "#984c00"};
#endif
    CGraphicProps* hidden = simulation->getVTOSTOHidden();
    hidden->setLineStyle(2);
    setStroke(hidden, 1.0f, "#6f0fff", 1.0f);
    hidden->setFill(QStringLiteral("#ffffff"));
    hidden->setFillOpacity(1.0f);
    QList<CLine> superimposition;
    // Indexes count from 1 and are stored as text: the nine strokes give "1" to "9", and
    // "#ff7200", fourth in both lists, gets "4". The list is built from empty and handed over
    // whole, so setting the defaults twice does not gather 18 lines.
    int index = 1;
    for (const char* stroke : superimpositionStrokes) {
        CLine line = makeLine(stroke);
        line.setIndex(QString::number(index++));
        superimposition.append(line);
    }
    simulation->setSuperimposition(superimposition);
    CLine average = makeLine("#6f0fff");
    average.setName(QStringLiteral("Average"));
    CLine patient = makeLine("#ff0000");
    patient.setName(QStringLiteral("Patient"));
    simulation->setProfilogram({average, patient});
}

// One flag drives the main switch and the anonymizing of each personal field: on in the editor,
// off otherwise. A new field that should follow the build takes the flag as well.
void setDefaultPrivacyPolicy(CSharingSettingData::CPrivacyPolicy* privacy)
{
#ifdef KALVORA_FORMULARY_EDITOR
    const bool anonymize = true;
#else
    const bool anonymize = false;
#endif
    privacy->setUsePrivacyPolicySetting(anonymize);
    privacy->setUseAnonymizeName(anonymize);
    privacy->setUseAnonymizeGender(anonymize);
    privacy->setUseAnonymizeDateOfBirth(anonymize);
    privacy->setUseAnonymizeAge(anonymize);
    privacy->setUseAnonymizeSocialID(anonymize);
    privacy->setUseAnonymizeRace(anonymize);
    privacy->setUseAnonymizeJob(anonymize);
    privacy->setUseAnonymizeMobile(anonymize);
    privacy->setUseAnonymizePhone(anonymize);
    privacy->setUseAnonymizeEmail(anonymize);
    privacy->setUseAnonymizeAddress(anonymize);
    privacy->setUseAnonymizeZipCode(anonymize);
    privacy->setUseAnonymizeProfilePhoto(anonymize);
    // Exporting, e-mailing and printing start out anonymized in both builds, so these four do not
    // use the flag.
    privacy->setUseAnonymizeExport(true);
    privacy->setUseAnonymizeSendEmail(true);
    privacy->setUseAnonymizeExportChart(true);
    privacy->setUseAnonymizePrint(true);
}

} // namespace

// Replaces the listed values in place, whatever was loaded before. The order of the groups does
// not matter, as each helper writes to its own group. The general group gets no defaults here.
// m_sharingBase is not renewed, so a later comparison with it shows these defaults as this
// holder's changes.
void CSettingData::setDefaultSharingSettings()
{
    setDefaultEnvironment(m_sharingSettingData.getEnvironment());
    setDefaultView(m_sharingSettingData.getView());
    setDefaultTools(m_sharingSettingData.getTools());
    setDefaultAnalysis(m_sharingSettingData.getAnalysis());
    setDefaultSimulation(m_sharingSettingData.getSimulation());

    // No password is built in: the installation or the user enters it.
    CSharingSettingData::CService* service = m_sharingSettingData.getService();
    service->setNIMBRELId(CSharingSettingData::CService::placeholderNIMBRELId());
    service->setNIMBRELPassword(QString());

    setDefaultPrivacyPolicy(m_sharingSettingData.getPrivacyPolicy());
}

// Writes to the live local settings only. m_storedLocalSettingData keeps what the document held,
// so a later write can still see which values the defaults changed.
void CSettingData::setDefaultLocalSettings()
{
    CLocalSettingData& local = m_localSettingData;
    local.setSettingLocation(QStringLiteral("Server"));
    local.setServerIPAddress(QString());
    // All tab names travel as one string joined by "|", so a tab name cannot contain that
    // character itself.
    local.setTabOrder(
        QStringLiteral("Patient|Viewer|Analysis|VTOSTO|Superimposition|Profilogram|Consult|Practice"));
#ifdef KALVORA_FORMULARY_EDITOR
    // The analysis editor's own port; the last-selected analyses stay unset.
    local.setServerPort(55005);
#else
    local.setServerPort(43112);
    local.setLastSelectedAnalysisLateral(QStringLiteral("None"));
    local.setLastSelectedAnalysisPA(QStringLiteral("None"));
    local.setLastSelectedAnalysisSMV(QStringLiteral("None"));
    local.setLastSelectedAnalysisModel(QStringLiteral("None"));
    local.setImportedPatient(false);
#endif
    local.setImagePresentationMode(false);
}

} // namespace kalvora
