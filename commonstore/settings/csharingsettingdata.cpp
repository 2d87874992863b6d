/*
 * Defines the key texts of the shared settings and the code that merges and compares the whole
 * tree of groups. Each group keeps its plain values in the map of CSettingDataBase, while nested
 * groups and lists are separate members that the map does not know of. For this reason
 * takeSharingChanges and doCompare at the top go down through the groups member by member. Merging
 * uses differently named methods, since takeChanges is not virtual; comparing relies on the
 * virtual doCompare, which operator== calls. A new nested member has to be added to both paths, or
 * its changes are neither merged nor noticed.
 */
#include "csharingsettingdata.h"

namespace kalvora {

using CS = CSharingSettingData;

// Keys are looked up by their exact text, and a missing key silently yields the default. Changing
// a text here therefore makes values saved under the old one unreachable. These are objects with
// dynamic initialization, so static initializers in other source files must not count on them
// being ready.
const QString CS::KEY_LOCALE = QStringLiteral("Locale");
const QString CS::KEY_VERSION = QStringLiteral("Version");
const QString CS::CGeneral::KEY_FAVORITE_CAL_DEVICE = QStringLiteral("FavoriteCalDevice");
const QString CS::CEnvironment::KEY_AUTOMATICALLY_SELECT_PATIENT = QStringLiteral("AutomaticallySelectPatient");
const QString CS::CEnvironment::KEY_AUTOMATICALLY_SHOW_PATIENT_IMAGE = QStringLiteral("AutomaticallyShowPatientImage");
// The doubled r belongs to the key. Code and stored data have to agree on this spelling, so it
// cannot be corrected on one side alone.
const QString CS::CEnvironment::KEY_CHART_NUMBERING = QStringLiteral("ChartNumberring");
// For the map the dots are ordinary characters: "DefaultLayout.AnalysisChart.Lateral" is one flat
// key, and no lookup by the prefix alone would find it.
const QString CS::CEnvironment::KEY_LATERAL = QStringLiteral("DefaultLayout.AnalysisChart.Lateral");
const QString CS::CEnvironment::KEY_MODEL = QStringLiteral("DefaultLayout.AnalysisChart.Model");
const QString CS::CEnvironment::KEY_PA = QStringLiteral("DefaultLayout.AnalysisChart.PA");
const QString CS::CEnvironment::KEY_SMV = QStringLiteral("DefaultLayout.AnalysisChart.SMV");
const QString CS::CEnvironment::KEY_CONSULT = QStringLiteral("DefaultLayout.Consult");
const QString CS::CEnvironment::KEY_HISTORY = QStringLiteral("DefaultLayout.PatientChart.History");
const QString CS::CEnvironment::KEY_TREATMENT = QStringLiteral("DefaultLayout.PatientChart.Treatment");
const QString CS::CEnvironment::KEY_VIEWER = QStringLiteral("DefaultLayout.Viewer");
const QString CS::CEnvironment::KEY_DEFAULT_LIST_TYPE = QStringLiteral("DefaultListType");
const QString CS::CEnvironment::KEY_DENTAL_AGE = QStringLiteral("DentalAge");
const QString CS::CEnvironment::KEY_DOSE = QStringLiteral("Dose");
const QString CS::CEnvironment::KEY_ADDRESS = QStringLiteral("Email.Address");
const QString CS::CEnvironment::KEY_NAME = QStringLiteral("Email.Name");
const QString CS::CEnvironment::KEY_PASSWORD = QStringLiteral("Email.Password");
const QString CS::CEnvironment::KEY_PROVIDER = QStringLiteral("Email.Provider");
const QString CS::CEnvironment::KEY_USER_SMTP_ADDRESS = QStringLiteral("Email.UserSMTPAddress");
const QString CS::CEnvironment::KEY_USER_SMTP_PORT = QStringLiteral("Email.UserSMTPPort");
const QString CS::CEnvironment::KEY_USER_SMTP_SECURITY = QStringLiteral("Email.UserSMTPSecurity");
const QString CS::CEnvironment::KEY_FAVORIATE_LAYOUT = QStringLiteral("FavoriteLayout");
const QString CS::CEnvironment::KEY_FONT = QStringLiteral("Font");
const QString CS::CEnvironment::KEY_IMAGE_SCALE = QStringLiteral("ImageScale");
const QString CS::CEnvironment::KEY_LANDMARK_DETECT_MAX_SIZE = QStringLiteral("LandmarkDetectMaxSize");
const QString CS::CEnvironment::KEY_LANGUAGE = QStringLiteral("Language");
const QString CS::CEnvironment::KEY_LOGIN_OPTION = QStringLiteral("LoginOption");
const QString CS::CEnvironment::KEY_LOGOUT_OPTION = QStringLiteral("LogoutOption");
const QString CS::CEnvironment::KEY_NUMBER_LIST = QStringLiteral("NumberList");
const QString CS::CEnvironment::KEY_PATIENT_NAME_OPTION = QStringLiteral("PatientNameOption");
const QString CS::CEnvironment::KEY_RACE = QStringLiteral("Race");
// "Donw" is part of the key text and must match exactly, although the next key spells the word
// differently.
const QString CS::CEnvironment::KEY_3DPHOTO_CREATE_SCALEDOWN_MIN_SIZE = QStringLiteral("ThreeDPhotoCreateScaleDonwMinSize");
const QString CS::CEnvironment::KEY_3DPHOTO_CREATE_SCALEDOWN = QStringLiteral("ThreeDPhotoCreateScaleDown");
const QString CS::CEnvironment::KEY_TOKEN_EXPIRED_TIME = QStringLiteral("TokenExpiredTime");
const QString CS::CEnvironment::KEY_TOOTH_CODE = QStringLiteral("ToothCode");
const QString CS::CView::KEY_AGE_DISPLAY = QStringLiteral("Display.Age");
const QString CS::CView::KEY_CHART_NUMBER_DISPLAY = QStringLiteral("Display.ChartNumber");
const QString CS::CView::KEY_DATE_OF_BIRTH_DISPLAY = QStringLiteral("Display.DateOfBirth");
const QString CS::CView::KEY_DOCTOR_DISPLAY = QStringLiteral("Display.Doctor");
const QString CS::CView::KEY_GENDER_DISPLAY = QStringLiteral("Display.Gender");
const QString CS::CView::KEY_OCCUPATION_DISPLAY = QStringLiteral("Display.Occupation");
const QString CS::CView::KEY_PATIENT_NAME_DISPLAY = QStringLiteral("Display.PatientName");
const QString CS::CView::KEY_RACE_DISPLAY = QStringLiteral("Display.Race");
const QString CS::CView::KEY_IMAGE_MODALITY_BOX = QStringLiteral("ImageModalityBox");
const QString CS::CView::KEY_IMPORTED_IMAGES_FROM_SERVER = QStringLiteral("ImportedImagesFromServer");
const QString CS::CView::KEY_PATIENT_INFORMATION_ON = QStringLiteral("PatientInformationOn");
const QString CS::CView::KEY_RATIO_ON_SCREEN = QStringLiteral("RatioOnScreen");
const QString CS::CView::KEY_CENTER = QStringLiteral("Windowing.Center");
const QString CS::CView::KEY_TYPE = QStringLiteral("Windowing.Type");
const QString CS::CView::KEY_WIDTH = QStringLiteral("Windowing.Width");
const QString CS::CTools::KEY_FAVORITE_TOOLBAR_GROUP = QStringLiteral("FavoriteToolbarGroup");
const QString CS::CTools::KEY_FONT_SIZE = QStringLiteral("FontSize");
const QString CS::CTools::KEY_MAGNIFY_ENHANCEMENT_TOOL_SIZE = QStringLiteral("MagnifyEnhancementToolSize");
const QString CS::CTools::KEY_PLACE_OF_DECIMAL = QStringLiteral("PlaceOfDecimal");
const QString CS::CTools::KEY_SHOW_MEASUREMENT_UNIT = QStringLiteral("ShowMeasurementUnit");
const QString CS::CTools::KEY_USE_PRESET = QStringLiteral("UsePreset");
const QString CS::CTools::KEY_ANGLE = QStringLiteral("Angle");
const QString CS::CTools::KEY_ANNOTATION = QStringLiteral("Annotation");
const QString CS::CTools::KEY_GRID = QStringLiteral("Grid");
const QString CS::CTools::KEY_LENGTH = QStringLiteral("Length");
const QString CS::CTools::KEY_MEASUREMENT = QStringLiteral("Measurement");
const QString CS::CTools::KEY_MEMO = QStringLiteral("Memo");
const QString CS::CTools::KEY_POINTER = QStringLiteral("Pointer");
const QString CS::CTools::KEY_PRESET = QStringLiteral("Preset");
const QString CS::CTools::KEY_PRESET_WORDING = QStringLiteral("PresetWording");
const QString CS::CTools::KEY_TOOLS = QStringLiteral("Tools");
const QString CS::CGraphicProps::KEY_FILL = QStringLiteral("Fill");
const QString CS::CGraphicProps::KEY_FILL_COLOR = QStringLiteral("FillColor");
const QString CS::CGraphicProps::KEY_FILL_OPACITY = QStringLiteral("FillOpacity");
// The same text as the tools group's font size key. The two do not clash because every group
// object has its own map.
const QString CS::CGraphicProps::KEY_FONT_SIZE = QStringLiteral("FontSize");
const QString CS::CGraphicProps::KEY_LINE_STYLE = QStringLiteral("LineStyle");
const QString CS::CGraphicProps::KEY_SPACING = QStringLiteral("Spacing");
const QString CS::CGraphicProps::KEY_STROKE = QStringLiteral("Stroke");
const QString CS::CGraphicProps::KEY_STROKE_OPACITY = QStringLiteral("StrokeOpacity");
const QString CS::CGraphicProps::KEY_STROKE_THICKNESS = QStringLiteral("StrokeThickness");
const QString CS::CLine::KEY_INDEX = QStringLiteral("Index");
const QString CS::CLine::KEY_NAME = QStringLiteral("Name");
const QString CS::CPreset::KEY_INDEX = QStringLiteral("Index");
const QString CS::CPreset::KEY_PRESET = QStringLiteral("Preset");
// Distinct from "Chart.FontSize" below: the prefixes make two independent settings, and changing
// one leaves the other as it was.
const QString CS::CAnalysis::KEY_ANALYSISCHART_FONT_SIZE = QStringLiteral("AnalysisChart.FontSize");
const QString CS::CAnalysis::KEY_ANALYSISCHART_IMAGE_SHOW_ANALYSIS = QStringLiteral("AnalysisChart.ImageShowAnalysis");
const QString CS::CAnalysis::KEY_ANALYSISCHART_IMAGE_SHOW_OTHEROVERLAY = QStringLiteral("AnalysisChart.ImageShowOtherOverlay");
const QString CS::CAnalysis::KEY_ANALYSISCHART_IMAGE_SHOW_XRAY = QStringLiteral("AnalysisChart.ImageShowXray");
const QString CS::CAnalysis::KEY_CHART_FONT_SIZE = QStringLiteral("Chart.FontSize");
const QString CS::CAnalysis::KEY_CHART_MEAN_TEXTCOLOR = QStringLiteral("Chart.Mean.TextColor");
const QString CS::CAnalysis::KEY_CHART_OVER_TEXTCOLOR = QStringLiteral("Chart.Over.TextColor");
const QString CS::CAnalysis::KEY_CHART_UNDER_TEXTCOLOR = QStringLiteral("Chart.Under.TextColor");
const QString CS::CAnalysis::KEY_TRACING_LANDMARK_NAME_ONOFF = QStringLiteral("Tracing.LandmarkName.OnOff");
const QString CS::CService::KEY_ID = QStringLiteral("Nimbrex.ID");
const QString CS::CService::KEY_PASSWORD = QStringLiteral("Nimbrex.Password");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_ADDRESS = QStringLiteral("AnonymizeAddress");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_AGE = QStringLiteral("AnonymizeAge");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_DATE_OF_BIRTH = QStringLiteral("AnonymizeDateOfBirth");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_EMAIL = QStringLiteral("AnonymizeEmail");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_EXPORT = QStringLiteral("AnonymizeExport");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_EXPORT_CHART = QStringLiteral("AnonymizeExportChart");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_GENDER = QStringLiteral("AnonymizeGender");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_JOB = QStringLiteral("AnonymizeJob");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_MOBILE = QStringLiteral("AnonymizeMobile");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_NAME = QStringLiteral("AnonymizeName");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_PHONE = QStringLiteral("AnonymizePhone");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_PRINT = QStringLiteral("AnonymizePrint");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_PROFILE_PHOTO = QStringLiteral("AnonymizeProfilePhoto");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_RACE = QStringLiteral("AnonymizeRace");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_SEND_EMAIL = QStringLiteral("AnonymizeSendEmail");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_SOCIAL_ID = QStringLiteral("AnonymizeSocialID");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE_ZIPCODE = QStringLiteral("AnonymizeZipCode");
const QString CS::CPrivacyPolicy::KEY_USE_PRIVACY_POLICY_SETTING = QStringLiteral("UsePrivacyPolicySetting");
const QString CS::CPrivacyPolicy::KEY_ANONYMIZE = QStringLiteral("Anonymize");
const QString CS::CPrivacyPolicy::KEY_DISPLAY_ON_SCREEN = QStringLiteral("DisplayOnScreen");

// Brings a modality list of an older form to the present one, in place. It drops three entries,
// renames "Photo_3D" and keeps one 3D photo. For example, Photo_3D, TMJ, 3D_Photo, Captured
// becomes 3D_Photo, TMJ, 3D_Photo after removal and renaming, and ends as 3D_Photo, TMJ. An empty
// list stays empty, and a second run changes nothing.
void CS::CView::correctImageModalityBoxForCompatibility(QList<QString>& list)
{
    list.removeAll(QStringLiteral("Captured"));
    list.removeAll(QStringLiteral("Model3D_Upper"));
    list.removeAll(QStringLiteral("Model3D_Lower"));
    const QString photo3D = QStringLiteral("3D_Photo");
    // Renaming has to come before the search for duplicates, since a list holding both spellings
    // only then shows two equal entries.
    for (QString& entry : list) {
        if (entry == QLatin1String("Photo_3D"))
            entry = photo3D;
    }
    // The first occurrence keeps its place in the order; indexOf gives -1 when there is no 3D
    // photo, and then nothing is left to do.
    const int first = list.indexOf(photo3D);
    if (first >= 0) {
        // Runs from the end because removeAt shifts the later entries down; going forward, the
        // entry after a removed one would be skipped. Stopping above first keeps that one entry.
        for (int i = list.size() - 1; i > first; --i) {
            if (list.at(i) == photo3D)
                list.removeAt(i);
        }
    }
}

// Merges the group's own map and then each nested graphic group, key by key. If current changed
// only the grid spacing, this group keeps its own grid stroke and all its other values. The three
// arguments of each line must name the same member, as all of them have the same type and a mix-up
// would still compile.
void CS::CTools::takeToolChanges(const CTools& current, const CTools& stored)
{
    takeChanges(current, stored);
    m_grid.takeChanges(current.m_grid, stored.m_grid);
    m_measurementAngle.takeChanges(current.m_measurementAngle, stored.m_measurementAngle);
    m_measurementLength.takeChanges(current.m_measurementLength, stored.m_measurementLength);
    m_annotation.takeChanges(current.m_annotation, stored.m_annotation);
    m_pointer.takeChanges(current.m_pointer, stored.m_pointer);
    m_memo.takeChanges(current.m_memo, stored.m_memo);
    // The wordings are taken as a whole, not entry by entry. Once current differs from stored in a
    // single wording, its complete list replaces the one here, including wordings that only this
    // group had.
    if (current.m_memoPresetWording != stored.m_memoPresetWording)
        m_memoPresetWording = current.m_memoPresetWording;
}

// Here all nested members are graphic groups, so everything merges key by key: a new landmark
// colour in current does not disturb a landmark font size that only this group has.
void CS::CAnalysis::takeAnalysisChanges(const CAnalysis& current, const CAnalysis& stored)
{
    takeChanges(current, stored);
    m_tracingLandmark.takeChanges(current.m_tracingLandmark, stored.m_tracingLandmark);
    m_tracingGuideline.takeChanges(current.m_tracingGuideline, stored.m_tracingGuideline);
    m_tracingTooth.takeChanges(current.m_tracingTooth, stored.m_tracingTooth);
    m_tracingSoftTissue.takeChanges(current.m_tracingSoftTissue, stored.m_tracingSoftTissue);
    m_tracingOutline.takeChanges(current.m_tracingOutline, stored.m_tracingOutline);
}

// The hidden-line properties merge key by key, but the two line lists are replaced whole, each on
// its own. A changed superimposition thus leaves the profilogram of this group alone.
void CS::CSimulation::takeSimulationChanges(const CSimulation& current, const CSimulation& stored)
{
    takeChanges(current, stored);
    m_vtostoHidden.takeChanges(current.m_vtostoHidden, stored.m_vtostoHidden);
    // Lists compare in order, so the same lines in another sequence count as a change as well.
    if (current.m_superimposition != stored.m_superimposition)
        m_superimposition = current.m_superimposition;
    if (current.m_profilogram != stored.m_profilogram)
        m_profilogram = current.m_profilogram;
}

CS::CSharingSettingData() = default;
// Memberwise copying takes the nested groups and lists along. The copy is independent, so one kept
// as a sharing base does not follow later edits of the original.
CS::CSharingSettingData(const CSharingSettingData& other) = default;
CSharingSettingData& CS::operator=(const CSharingSettingData& other) = default;
CS::~CSharingSettingData() = default;

// A three-way merge: this object holds the values to build on, current the edited ones and stored
// the state the edits began from. If stored has race "Asian" and image scale 100, current has
// scale 120 and this object another race, the result is scale 120 with that other race. Where both
// sides changed the same key, current wins. Neither argument is altered.
void CS::takeSharingChanges(const CSharingSettingData& current, const CSharingSettingData& stored)
{
    // Covers only the values kept directly in this object's own map; the groups follow below.
    takeChanges(current, stored);
    m_general.takeChanges(current.m_general, stored.m_general);
    m_environment.takeChanges(current.m_environment, stored.m_environment);
    m_view.takeChanges(current.m_view, stored.m_view);
    // The tools, analysis and simulation groups need their own methods. A plain takeChanges would
    // compile here too, but would merge their maps alone and leave out the nested members.
    m_tools.takeToolChanges(current.m_tools, stored.m_tools);
    m_analysis.takeAnalysisChanges(current.m_analysis, stored.m_analysis);
    m_simulation.takeSimulationChanges(current.m_simulation, stored.m_simulation);
    m_service.takeChanges(current.m_service, stored.m_service);
    m_privacyPolicy.takeChanges(current.m_privacyPolicy, stored.m_privacyPolicy);
}

// Runs from CSettingDataBase::operator== once the maps have proved equal, so only the members
// outside the map remain to be checked. The parameter has the base type because of the override,
// hence the cast to reach them.
bool CS::CTools::doCompare(const CSettingDataBase& other) const
{
    const auto* tools = dynamic_cast<const CTools*>(&other);
    if (!tools)
        return true;
    // The preset wordings count too, so a change to them alone is not lost.
    return m_grid == tools->m_grid && m_measurementAngle == tools->m_measurementAngle
           && m_measurementLength == tools->m_measurementLength && m_annotation == tools->m_annotation
           && m_pointer == tools->m_pointer && m_memo == tools->m_memo
           && m_memoPresetWording == tools->m_memoPresetWording;
}

// The five tracing groups are compared by their own operator==. They are the same members that
// takeAnalysisChanges merges, and the two lists should stay in step.
bool CS::CAnalysis::doCompare(const CSettingDataBase& other) const
{
    const auto* analysis = dynamic_cast<const CAnalysis*>(&other);
    if (!analysis)
        return true;
    return m_tracingLandmark == analysis->m_tracingLandmark
           && m_tracingGuideline == analysis->m_tracingGuideline
           && m_tracingTooth == analysis->m_tracingTooth
           && m_tracingSoftTissue == analysis->m_tracingSoftTissue
           && m_tracingOutline == analysis->m_tracingOutline;
}

// Checks the line lists as well as the hidden-line properties, since neither list is in the map
// that operator== has already compared.
bool CS::CSimulation::doCompare(const CSettingDataBase& other) const
{
    const auto* simulation = dynamic_cast<const CSimulation*>(&other);
    if (!simulation)
        return true;
    return m_vtostoHidden == simulation->m_vtostoHidden
           && m_superimposition == simulation->m_superimposition
           && m_profilogram == simulation->m_profilogram;
}

// Top of the comparison: every == below runs the same two steps again, first the group's map and
// then its own doCompare, so a changed grid colour deep in the tools makes the whole settings
// unequal. The chain stops at the first group that differs.
bool CS::doCompare(const CSettingDataBase& other) const
{
    const auto* sharing = dynamic_cast<const CSharingSettingData*>(&other);
    if (!sharing)
        return true;
    return m_general == sharing->m_general && m_environment == sharing->m_environment
           && m_view == sharing->m_view && m_tools == sharing->m_tools
           && m_analysis == sharing->m_analysis && m_simulation == sharing->m_simulation
           && m_service == sharing->m_service && m_privacyPolicy == sharing->m_privacyPolicy;
}

} // namespace kalvora
