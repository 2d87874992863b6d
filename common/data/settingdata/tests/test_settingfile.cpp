// The setting documents: what the writer puts in them, what the reader takes
// from them, and the files on disk.
#include "ccipherkeystore.h"
#include "csettingreader.h"
#include "csettingwriter.h"
#include "ctestenvironment.h"
#include "cstringcipherhandle.h"
#include "logcapture.h"
#include "settingfile.h"
#include "settingfields.h"
#include "settings/csettingdata.h"

#include <QDomDocument>
#include <QtTest>

#include <functional>

using namespace kalvora;
using CS = CSharingSettingData;
using CL = CLocalSettingData;

namespace {

// A password as another installation enciphers it, with a key this one never holds.
QString foreignCipherText(const QString& plain, quint64 key)
{
    // The key is set on this handle alone. The clinic key that init() puts into CCipherKeyStore
    // plays no part, so the result reads here like a password of a foreign installation.
    CStringCipherHandle handle;
    handle.setKey(key);
    QString cipherText;
    handle.encipherText(plain, cipherText);
    return cipherText;
}

// A sharing file as another installation wrote it: its own number forms,
// character references, attribute order, an element this one does not know,
// passwords under its own key.
QByteArray foreignSharingFile()
{
    // Built once and then kept, so each call returns the same bytes. The data function cuts cipher
    // texts out of one call's result and the test looks for them in another's, which would not
    // hold if the passwords were enciphered anew and came out different.
    static const QByteArray file = [] {
    const QByteArray foreignPassword = foreignCipherText(QStringLiteral("tr4ce"), 0x5eed0fa11u).toLatin1();
    const QByteArray foreignMail = foreignCipherText(QStringLiteral("m4il"), 0x5eed0fa11u).toLatin1();
    // The value forms differ from those CSettingWriter produces: it writes 2 for 2.0 and "true"
    // for a flag, with Version before Locale in the root. A value that was needlessly rewritten
    // therefore shows up as a byte difference. The line ends are CRLF for the same effect, so the
    // file must be written and read in binary mode.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")
           + 
           "<KalvoraSharingSetting Locale=\"en_US\" Version=\"2.1\">\r\n"
           "  <Environment>\r\n"
           "    <Race>&#65;sian</Race>\r\n"
           "    <Font><![CDATA[Noto Sans]]></Font>\r\n"
           "    <ImageScale>+130</ImageScale>\r\n"
           "    <ChartNumberring>True</ChartNumberring>\r\n"
           "    <NumberList>15</NumberList>\r\n"
           "    <Email><Password> " + foreignMail + " </Password></Email>\r\n"
           "    <FavoriteLayout><LayoutName>Ceph</LayoutName><LayoutName/></FavoriteLayout>\r\n"
           "    <Future kind=\"new\">kept</Future>\r\n"
           "  </Environment>\r\n"
           "  <View><Windowing><Width>0400</Width></Windowing></View>\r\n"
           "  <Tools>\r\n"
           "    <Grid><Spacing>10</Spacing><StrokeThickness>1.50</StrokeThickness></Grid>\r\n"
           "    <Pointer><StrokeThickness>2.0</StrokeThickness><Stroke>#FF0000</Stroke><StrokeOpacity>1.0</StrokeOpacity></Pointer>\r\n"
           "  </Tools>\r\n"
           "  <Simulation><Superimposition><Line Name=\"S-N\" Index=\"1\"><Stroke>#fff</Stroke></Line></Superimposition></Simulation>\r\n"
           "  <Service><NIMBREL><ID>kept@clinic.test</ID><Password>" + foreignPassword + "</Password></NIMBREL></Service>\r\n"
           "</KalvoraSharingSetting>\r\n";
    }();
    return file;
}

// Writes into memory, so most tests need no file. A failed write gives an empty array, which has
// no root element, so a check of its content fails as well.
QByteArray writeDocument(CSettingData& data, bool sharing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CSettingWriter writer(&data);
    const bool written = sharing ? writer.writeSharingSetting(&buffer) : writer.writeLocalSetting(&buffer);
    return written ? buffer.data() : QByteArray();
}

// Reads into the holder as it stands, without resetting it first, so two documents can be read
// into one holder one after the other. `error` is filled after a successful read too; the return
// value alone tells whether the read worked.
bool readDocument(CSettingData& data, const QByteArray& document, QString* error = nullptr)
{
    QBuffer buffer;
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    CSettingReader reader(&data);
    const bool read = reader.read(&buffer);
    if (error)
        *error = reader.errorString();
    return read;
}

// "A/B[1]/C" names an element (the n-th of its name), "...@Name" an attribute;
// a null text when the path does not exist.
QString textAt(const QDomDocument& document, const QString& path)
{
    // Walks from the root, one path part per level. "Simulation/Profilogram/Line[1]@Name" is split
    // into the attribute "Name" and three element parts, and the last part picks the second Line.
    QString elementPath = path;
    QString attribute;
    // The attribute is cut off before the path is split. "@Version" leaves an empty element path,
    // which gives no parts at all, so the attribute is looked up on the root element.
    const int at = path.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        elementPath = path.left(at);
        attribute = path.mid(at + 1);
    }
    QDomElement element = document.documentElement();
    for (const QString& part : elementPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString name = part;
        int index = 0;
        const int bracket = part.indexOf(QLatin1Char('['));
        if (bracket >= 0) {
            name = part.left(bracket);
            // For "Line[1]" the text after the bracket is "1]"; without its last character it
            // reads as 1. A part without a bracket keeps index 0, the first child of that name.
            index = part.mid(bracket + 1).chopped(1).toInt();
        }
        QDomElement child = element.firstChildElement(name);
        // Only siblings of the same name are counted, so other elements standing between them do
        // not shift the index.
        for (int i = 0; i < index && !child.isNull(); ++i)
            child = child.nextSiblingElement(name);
        if (child.isNull())
            return QString();
        element = child;
    }
    if (!attribute.isEmpty())
        return element.hasAttribute(attribute) ? element.attribute(attribute) : QString();
    // An element that is there but empty gives an empty text that is not null. Callers test
    // isNull() to find a missing path, so the two cases must stay apart.
    return element.text().isNull() ? QStringLiteral("") : element.text();
}

// Every leaf element and attribute of a document as a path of textAt.
void collectPaths(const QDomElement& element, const QString& path, QStringList& paths)
{
    // Walks the tree depth first. Attributes are taken from inner elements too, not just from
    // leaves: Line[0]@Index is listed although the Line has children of its own.
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        paths << path + QLatin1Char('@') + attributes.item(i).nodeName();
    QHash<QString, int> seen;
    bool hasChild = false;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        hasChild = true;
        // Counts the children of each tag name within this one parent, from 0, which is the
        // numbering textAt expects in its brackets.
        const int n = seen[child.tagName()]++;
        // Only the members of lists get an index. Another element written twice under the same
        // parent would give the same path twice, and everyElementIsCovered would then fail on the
        // extra entry. A new kind of list has to be added here.
        static const QStringList listChildren = {QStringLiteral("LayoutName"), QStringLiteral("Modality"),
                                                 QStringLiteral("FavoriteDeviceName"), QStringLiteral("Line"),
                                                 QStringLiteral("Preset")};
        const bool repeated = listChildren.contains(child.tagName());
        const QString name = repeated ? QStringLiteral("%1[%2]").arg(child.tagName()).arg(n) : child.tagName();
        collectPaths(child, path.isEmpty() ? name : path + QLatin1Char('/') + name, paths);
    }
    // A leaf is an element without child elements. The root is left out by its empty path. The
    // check for PresetWording matters only when that list is empty: it would otherwise be taken
    // for a value.
    if (!hasChild && !path.isEmpty() && element.tagName() != QLatin1String("PresetWording"))
        paths << path;
}

void presets(CS* sh)
{
    // Two presets with different indexes and texts, so that a changed order, or an index written
    // beside the wrong text, shows in the rows for Preset[0] and Preset[1].
    CS::CPreset first;
    first.setIndex(QStringLiteral("1"));
    first.setPreset(QStringLiteral("Recall in 6 months"));
    CS::CPreset second;
    second.setIndex(QStringLiteral("2"));
    second.setPreset(QStringLiteral("Bring retainer"));
    sh->getTools()->setMemoPresetWording({first, second});
}

void lines(CS* sh)
{
    // Gives each line values of its own. The superimposition line carries an index and no name,
    // the profilogram lines a name and no index, because the writer keeps just that one attribute
    // for each list; a value in the other one would be lost and roundTripGivesAnEqualHolder would
    // fail.
    CS::CLine superimposition;
    superimposition.setIndex(QStringLiteral("7"));
    superimposition.setName(QString()); // the written list keeps only the index
    superimposition.setStrokeThickness(2.5f);
    superimposition.setStroke(QStringLiteral("#010101"));
    superimposition.setStrokeOpacity(0.5f);
    sh->getSimulation()->setSuperimposition({superimposition});
    CS::CLine average;
    average.setName(QStringLiteral("Average"));
    // The counterpart of the empty name above: a profilogram line is written with its Name only.
    average.setIndex(QString());
    average.setStrokeThickness(3.0f);
    average.setStroke(QStringLiteral("#020202"));
    average.setStrokeOpacity(0.75f);
    CS::CLine patient;
    patient.setName(QStringLiteral("Patient"));
    patient.setIndex(QString());
    patient.setStrokeThickness(1.0f);
    patient.setStroke(QStringLiteral("#030303"));
    patient.setStrokeOpacity(1.0f);
    sh->getSimulation()->setProfilogram({average, patient});
}

// A holder with a value of its own in every setting the documents carry.
void fillEverything(CSettingData& data)
{
    // Sets both parts of the holder. A new setting needs a value here, a row in everyElement_data
    // and a path in everyElementRows; everyElementIsCovered fails when the written elements and
    // the listed paths no longer match.
    CS* sh = data.getSharingSettingData();
    CL* lo = data.getLocalSettingData();
    // Both parts get the same version and locale because both roots are written from the local
    // part. With a different value in the shared part, the copy read back would not equal the
    // source.
    lo->setVersion(QStringLiteral("2.4")); sh->setVersion(QStringLiteral("2.4"));
    lo->setLocale(QStringLiteral("ko_KR")); sh->setLocale(QStringLiteral("ko_KR"));
    sh->getGeneral()->setFavoriteCalDevice({QStringLiteral("Cal A"), QStringLiteral("Cal B")});
    sh->getEnvironment()->setLanguage(QStringLiteral("de_DE"));
    sh->getEnvironment()->setToothCode(kalvora::eToothCodeUniversal);
    sh->getEnvironment()->setFont(QStringLiteral("Noto Sans"));
    sh->getEnvironment()->setDose(kalvora::eDoseUGym2);
    sh->getEnvironment()->setDentalAge(kalvora::eChronologicAge);
    // A negative scale is a value the reader keeps; only a missing, zero or unreadable one is
    // replaced, as imageScaleFromOutside shows.
    sh->getEnvironment()->setImageScale(-75);
    // Contains characters that XML must escape. The parser turns them back, so the table expects
    // the plain text.
    sh->getEnvironment()->setRace(QStringLiteral("Caucasian & <other>"));
    sh->getEnvironment()->setChartNumbering(false);
    sh->getEnvironment()->setPatientNameOption(kalvora::eLastNameCommaFirstName);
    sh->getEnvironment()->setDefaultListType(kalvora::eRecentlyScheduled);
    sh->getEnvironment()->setNumberList(40);
    sh->getEnvironment()->setAutomaticallySelectPatient(false);
    sh->getEnvironment()->setAutomaticallyShowPatientImage(false);
    sh->getEnvironment()->setEmailAddress(QStringLiteral("clinic@example.org"));
    sh->getEnvironment()->setEmailProvider(QStringLiteral("SMTP"));
    sh->getEnvironment()->setEmailName(QStringLiteral("Front Desk"));
    sh->getEnvironment()->setUserSMTPAddress(QStringLiteral("smtp.example.org"));
    sh->getEnvironment()->setUserSMTPPort(587);
    sh->getEnvironment()->setUserSMTPSecurity(kalvora::eSecurityTLS);
    sh->getEnvironment()->setDefaultLayoutViewer(QStringLiteral("VWR_Frame2x2.lay"));
    sh->getEnvironment()->setDefaultLayoutPatientChartTreatment(QStringLiteral("T.tpl"));
    sh->getEnvironment()->setDefaultLayoutPatientChartHistory(QStringLiteral("H.tpl"));
    sh->getEnvironment()->setDefaultLayoutAnalysisChartLateral(QStringLiteral("L.tpl"));
    sh->getEnvironment()->setDefaultLayoutAnalysisChartPA(QStringLiteral("P.tpl"));
    sh->getEnvironment()->setDefaultLayoutAnalysisChartSMV(QStringLiteral("S.tpl"));
    sh->getEnvironment()->setDefaultLayoutAnalysisChartModel(QStringLiteral("M.tpl"));
    sh->getEnvironment()->setDefaultLayoutConsult(QStringLiteral("CST_Frame1x1.lay"));
    sh->getEnvironment()->setFavoriteLayout({QStringLiteral("A.lay")});
    sh->getEnvironment()->setLogoutOption(5);
    sh->getEnvironment()->setUseLoginIntro(true);
    sh->getEnvironment()->setTokenExpiredTime(7200000);
    sh->getEnvironment()->setLandMarkDetectImageMaxSize(256);
    sh->getEnvironment()->set3DPhotoCreateScaleDown(25);
    sh->getEnvironment()->set3DPhotoCreateScaleDownMinSize(2048);
    sh->getView()->setWindowingType(1);
    sh->getView()->setWindowingWidth(4000);
    sh->getView()->setWindowingCenter(-1000);
    sh->getView()->setPatientInformationOn(false);
    sh->getView()->setRatioOnScreen(QStringLiteral("Original"));
    sh->getView()->setImportedImagesFromServer({QStringLiteral("CT")});
    sh->getView()->setImageModalityBox({QStringLiteral("TMJ"), QStringLiteral("Panorama")});
    sh->getView()->setDisplayPatientName(false);
    sh->getView()->setDisplayChartNumber(false);
    sh->getView()->setDisplayAge(false);
    sh->getView()->setDisplayDateOfBirth(true);
    sh->getView()->setDisplayGender(false);
    sh->getView()->setDisplayDoctor(true);
    sh->getView()->setDisplayRace(false);
    sh->getView()->setDisplayOccupation(true);
    sh->getTools()->setFavoriteToolbarGroup(kalvora::eToolbarGroupCapture);
    sh->getTools()->setMagnifyEnhancementToolSize(kalvora::eMagnifier400);
    sh->getTools()->setShowMeasurementUnit(false);
    sh->getTools()->setMeasurementFontSize(18);
    sh->getTools()->setMeasurementPlaceOfDecimal(3);
    sh->getTools()->setMemoUsePreset(false);
    sh->getTools()->getGrid()->setSpacing(1);
    // The drawing values follow a running number n: a thickness is 1.5 + n/1000, a stroke colour
    // is n in hexadecimal and a stroke opacity is 0.25 + n/1000. Grid uses n = 2, 3 and 4, giving
    // 1.502, #000003 and 0.254; the angle style goes on with 6, 7 and 8. A value written into a
    // neighbouring style's element is therefore noticed.
    sh->getTools()->getGrid()->setStrokeThickness(1.502f);
    sh->getTools()->getGrid()->setStroke(QStringLiteral("#000003"));
    sh->getTools()->getGrid()->setStrokeOpacity(0.254f);
    sh->getTools()->getMeasurementAngle()->setLineStyle(5);
    sh->getTools()->getMeasurementAngle()->setStrokeThickness(1.506f);
    sh->getTools()->getMeasurementAngle()->setStroke(QStringLiteral("#000007"));
    sh->getTools()->getMeasurementAngle()->setStrokeOpacity(0.258f);
    sh->getTools()->getMeasurementLength()->setLineStyle(3);
    sh->getTools()->getMeasurementLength()->setStrokeThickness(1.51f);
    sh->getTools()->getMeasurementLength()->setStroke(QStringLiteral("#00000b"));
    sh->getTools()->getMeasurementLength()->setStrokeOpacity(0.262f);
    sh->getTools()->getAnnotation()->setLineStyle(1);
    sh->getTools()->getAnnotation()->setStrokeThickness(1.514f);
    sh->getTools()->getAnnotation()->setStroke(QStringLiteral("#00000f"));
    sh->getTools()->getAnnotation()->setStrokeOpacity(0.266f);
    sh->getTools()->getPointer()->setStrokeThickness(1.517f);
    sh->getTools()->getPointer()->setStroke(QStringLiteral("#000012"));
    sh->getTools()->getPointer()->setStrokeOpacity(0.269f);
    sh->getTools()->getMemoGraphicProps()->setLineStyle(2);
    sh->getTools()->getMemoGraphicProps()->setStrokeThickness(1.521f);
    sh->getTools()->getMemoGraphicProps()->setStroke(QStringLiteral("#000016"));
    sh->getTools()->getMemoGraphicProps()->setStrokeOpacity(0.273f);
    sh->getTools()->getMemoGraphicProps()->setFillColor(QStringLiteral("#000018"));
    sh->getTools()->getMemoGraphicProps()->setFillOpacity(0.15f);
    presets(sh);
    sh->getAnalysis()->getTracingLandmark()->setStrokeThickness(1.526f);
    sh->getAnalysis()->getTracingLandmark()->setStroke(QStringLiteral("#00001b"));
    sh->getAnalysis()->getTracingLandmark()->setStrokeOpacity(0.278f);
    sh->getAnalysis()->getTracingLandmark()->setFontSize(29);
    sh->getAnalysis()->getTracingGuideline()->setStrokeThickness(1.53f);
    sh->getAnalysis()->getTracingGuideline()->setStroke(QStringLiteral("#00001f"));
    sh->getAnalysis()->getTracingGuideline()->setStrokeOpacity(0.282f);
    sh->getAnalysis()->getTracingTooth()->setStrokeThickness(1.533f);
    sh->getAnalysis()->getTracingTooth()->setStroke(QStringLiteral("#000022"));
    sh->getAnalysis()->getTracingTooth()->setStrokeOpacity(0.285f);
    sh->getAnalysis()->getTracingTooth()->setFill(QStringLiteral("#000024"));
    sh->getAnalysis()->getTracingTooth()->setFillOpacity(0.162f);
    sh->getAnalysis()->getTracingSoftTissue()->setStrokeThickness(1.538f);
    sh->getAnalysis()->getTracingSoftTissue()->setStroke(QStringLiteral("#000027"));
    sh->getAnalysis()->getTracingSoftTissue()->setStrokeOpacity(0.29f);
    sh->getAnalysis()->getTracingOutline()->setStrokeThickness(1.541f);
    sh->getAnalysis()->getTracingOutline()->setStroke(QStringLiteral("#00002a"));
    sh->getAnalysis()->getTracingOutline()->setStrokeOpacity(0.293f);
    sh->getAnalysis()->setTracingLandmarkNameOnOff(true);
    sh->getAnalysis()->setChartUnderTextColor(QStringLiteral("#000001"));
    sh->getAnalysis()->setChartMeanTextColor(QStringLiteral("#000002"));
    sh->getAnalysis()->setChartOverTextColor(QStringLiteral("#000003"));
    sh->getAnalysis()->setChartFontSize(11);
    sh->getAnalysis()->setAnalysisChartFontSize(13);
    sh->getAnalysis()->setAnalysisChartImageShowAnalysis(false);
    sh->getAnalysis()->setAnalysisChartImageShowXray(false);
    sh->getAnalysis()->setAnalysisChartImageShowOtherOverlay(true);
    sh->getSimulation()->getVTOSTOHidden()->setLineStyle(2);
    sh->getSimulation()->getVTOSTOHidden()->setStrokeThickness(1.545f);
    sh->getSimulation()->getVTOSTOHidden()->setStroke(QStringLiteral("#00002e"));
    sh->getSimulation()->getVTOSTOHidden()->setStrokeOpacity(0.297f);
    sh->getSimulation()->getVTOSTOHidden()->setFill(QStringLiteral("#000030"));
    sh->getSimulation()->getVTOSTOHidden()->setFillOpacity(0.174f);
    lines(sh);
    sh->getService()->setNIMBRELId(QStringLiteral("tracer"));
    // The blanks around the password are there to be dropped: everyElement deciphers the written
    // text to "s3cret-tracing". The blank inside the mail password below has to stay.
    sh->getService()->setNIMBRELPassword(QStringLiteral("  s3cret-tracing "));
    sh->getEnvironment()->setEmailPassword(QStringLiteral("\tmail pw "));
    sh->getPrivacyPolicy()->setUsePrivacyPolicySetting(true);
    // From here on the flags alternate between true and false, so swapping two neighbouring
    // elements changes both of their rows.
    sh->getPrivacyPolicy()->setUseAnonymizeName(true);
    sh->getPrivacyPolicy()->setUseAnonymizeGender(false);
    sh->getPrivacyPolicy()->setUseAnonymizeDateOfBirth(true);
    sh->getPrivacyPolicy()->setUseAnonymizeAge(false);
    sh->getPrivacyPolicy()->setUseAnonymizeSocialID(true);
    sh->getPrivacyPolicy()->setUseAnonymizeRace(false);
    sh->getPrivacyPolicy()->setUseAnonymizeJob(true);
    sh->getPrivacyPolicy()->setUseAnonymizeMobile(false);
    sh->getPrivacyPolicy()->setUseAnonymizePhone(true);
    sh->getPrivacyPolicy()->setUseAnonymizeEmail(false);
    sh->getPrivacyPolicy()->setUseAnonymizeAddress(true);
    sh->getPrivacyPolicy()->setUseAnonymizeZipCode(false);
    sh->getPrivacyPolicy()->setUseAnonymizeProfilePhoto(true);
    sh->getPrivacyPolicy()->setUseAnonymizeExport(false);
    sh->getPrivacyPolicy()->setUseAnonymizeSendEmail(true);
    sh->getPrivacyPolicy()->setUseAnonymizeExportChart(false);
    sh->getPrivacyPolicy()->setUseAnonymizePrint(true);
    lo->setSettingLocation(QStringLiteral("Local"));
    lo->setServerIPAddress(QStringLiteral("192.168.10.5"));
    lo->setServerPort(8443);
    lo->setTabOrder(QStringLiteral("Viewer|Patient"));
    lo->setLastSelectedPath(QStringLiteral("/p"));
    lo->setLastSelectedAnalysisLateral(QStringLiteral("Ricketts"));
    lo->setLastSelectedAnalysisPA(QStringLiteral("PA1"));
    lo->setLastSelectedAnalysisSMV(QStringLiteral("SMV1"));
    lo->setLastSelectedAnalysisModel(QStringLiteral("Bolton"));
    lo->setLastSelectedCalendarType(QStringLiteral("Week"));
    lo->setPatientThumbnailZoomValue(QStringLiteral("1.5"));
    lo->setShowMessageBoxWhenUncheckShowAllImage(false);
    lo->setLastSelectedCalEquipment(QStringLiteral("Ruler 50"));
    lo->setImportedPatient(true);
    lo->setImagePresentationMode(true);
    lo->setImportImageFromServer(false);
    lo->setHideImageInRecordset(true);
    lo->setLastImageImportdPath(QStringLiteral("/import"));
    lo->setPrintAnalysisWithChart(false);
    lo->setPrintAnalysisWithImage(true);
    lo->setScanImageViewer(QStringLiteral("Viewer X"));
    lo->setScanImageViewerPath(QStringLiteral("/opt/x"));
    // Each path repeats the name of the element it is written to, which makes the expected value
    // of a row easy to check. The setter's name can differ from it: setLastPDFExportPath ends in
    // lastSelectedChartExportPath.
    lo->getLocalSelectedPath()->setLastPatientExportPath(QStringLiteral("/lastSelectedPatientExportPath"));
    lo->getLocalSelectedPath()->setLastPatientImportPath(QStringLiteral("/lastSelectedPatientImportPath"));
    lo->getLocalSelectedPath()->setLastPDFExportPath(QStringLiteral("/lastSelectedChartExportPath"));
    lo->getLocalSelectedPath()->setLastContentPath(QStringLiteral("/lastSelectedContentPath"));
    lo->getLocalSelectedPath()->setLastLocalPath(QStringLiteral("/lastSelectedLocalPath"));
    // This one reaches the document only under certain application names, which is why init() sets
    // the name before each test.
    lo->getLocalSelectedPath()->setLastAnalysisEditExImPath(QStringLiteral("/lastSelectedAnalysisEditPath"));
    lo->getLocalSelectedPath()->setLastVTOSTOExportVideoPath(QStringLiteral("/lastSelectedVTOSTOExportPath"));
}

// Deciphers with the clinic's key. The result code is not looked at; the marker text set
// beforehand makes a call that leaves its output alone fail the comparison with a readable
// message.
QString decipher(const QString& cipherText)
{
    QString plain = QStringLiteral("<not deciphered>");
    decipherClinicValue(cipherText, plain);
    return plain;
}

// Opening of the small sharing documents that tests build by hand. sharingDocument() puts the
// children of the root between this head and the closing tag, so a test row holds only the
// elements it is about.
const QByteArray kSharingHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KalvoraSharingSetting Version=\"\" Locale=\"\">\n";

QByteArray sharingDocument(const QByteArray& body)
{
    return kSharingHead + body + "\n</KalvoraSharingSetting>\n";
}

// The index of the array is the sharing flag: rows[1] lists the shared document, rows[0] the local
// one. The order within a list does not matter, because both sides are sorted before they are
// compared.
void everyElementRows(QStringList rows[2])
{
    rows[1] << QStringLiteral("@Version");
    rows[1] << QStringLiteral("@Locale");
    rows[1] << QStringLiteral("General/FavoriteCalDevice/FavoriteDeviceName[0]");
    rows[1] << QStringLiteral("General/FavoriteCalDevice/FavoriteDeviceName[1]");
    rows[1] << QStringLiteral("Environment/Language");
    rows[1] << QStringLiteral("Environment/ToothCode");
    rows[1] << QStringLiteral("Environment/Font");
    rows[1] << QStringLiteral("Environment/Dose");
    rows[1] << QStringLiteral("Environment/DentalAge");
    rows[1] << QStringLiteral("Environment/ImageScale");
    rows[1] << QStringLiteral("Environment/Race");
    // Element names are matched as text, so their spelling is part of the file format. A name
    // spelled otherwise would be an unknown element to the reader and would be skipped.
    rows[1] << QStringLiteral("Environment/ChartNumberring");
    rows[1] << QStringLiteral("Environment/PatientNameOption");
    rows[1] << QStringLiteral("Environment/DefaultListType");
    rows[1] << QStringLiteral("Environment/NumberList");
    rows[1] << QStringLiteral("Environment/AutomaticallySelectPatient");
    rows[1] << QStringLiteral("Environment/AutomaticallyShowPatientImage");
    rows[1] << QStringLiteral("Environment/Email/Address");
    rows[1] << QStringLiteral("Environment/Email/Provider");
    rows[1] << QStringLiteral("Environment/Email/Name");
    rows[1] << QStringLiteral("Environment/Email/UserSMTPAddress");
    rows[1] << QStringLiteral("Environment/Email/UserSMTPPort");
    rows[1] << QStringLiteral("Environment/Email/UserSMTPSecurity");
    rows[1] << QStringLiteral("Environment/DefaultLayout/Viewer");
    rows[1] << QStringLiteral("Environment/DefaultLayout/PatientChart/Treatment");
    rows[1] << QStringLiteral("Environment/DefaultLayout/PatientChart/History");
    rows[1] << QStringLiteral("Environment/DefaultLayout/AnalysisChart/Lateral");
    rows[1] << QStringLiteral("Environment/DefaultLayout/AnalysisChart/PA");
    rows[1] << QStringLiteral("Environment/DefaultLayout/AnalysisChart/SMV");
    rows[1] << QStringLiteral("Environment/DefaultLayout/AnalysisChart/Model");
    rows[1] << QStringLiteral("Environment/DefaultLayout/Consult");
    rows[1] << QStringLiteral("Environment/FavoriteLayout/LayoutName[0]");
    rows[1] << QStringLiteral("Environment/LogoutOption");
    // The paths use the names in the file, which are not always those of the setters: the value of
    // setUseLoginIntro is found under LoginOption.
    rows[1] << QStringLiteral("Environment/LoginOption");
    rows[1] << QStringLiteral("Environment/TokenExporedTime");
    rows[1] << QStringLiteral("Environment/LandmarkDetectMaxSize");
    rows[1] << QStringLiteral("Environment/ThreeDPhotoCreateScaleDown");
    rows[1] << QStringLiteral("Environment/ThreeDPhotoCreateScaleDownMinSize");
    rows[1] << QStringLiteral("View/Windowing/Type");
    rows[1] << QStringLiteral("View/Windowing/Width");
    rows[1] << QStringLiteral("View/Windowing/Center");
    rows[1] << QStringLiteral("View/PatientInformationOn");
    rows[1] << QStringLiteral("View/RatioOnScreen");
    rows[1] << QStringLiteral("View/ImportedImagesFromServer/Modality[0]");
    rows[1] << QStringLiteral("View/ImageModalityBox/Modality[0]");
    rows[1] << QStringLiteral("View/ImageModalityBox/Modality[1]");
    rows[1] << QStringLiteral("View/DisplayPatientInfo/DisplayPatientName");
    rows[1] << QStringLiteral("View/DisplayPatientInfo/DisplayChartNumber");
    rows[1] << QStringLiteral("View/DisplayPatientInfo/DisplayAge");
    rows[1] << QStringLiteral("View/DisplayPatientInfo/DisplayDateOfBirth");
    rows[1] << QStringLiteral("View/DisplayPatientInfo/DisplayGender");
    rows[1] << QStringLiteral("View/DisplayPatientInfo/DisplayDoctor");
    rows[1] << QStringLiteral("View/DisplayPatientInfo/DisplayRace");
    rows[1] << QStringLiteral("View/DisplayPatientInfo/DisplayOccupation");
    rows[1] << QStringLiteral("Tools/FavoriteToolbarGroup");
    rows[1] << QStringLiteral("Tools/MagnifyEnhancementToolSize");
    rows[1] << QStringLiteral("Tools/ShowMeasurementUnit");
    // Measurement mixes plain values, here the font size and the number of decimals, with the two
    // nested styles Angle and Length listed further down.
    rows[1] << QStringLiteral("Tools/Measurement/FontSize");
    rows[1] << QStringLiteral("Tools/Measurement/PlaceOfDecimal");
    rows[1] << QStringLiteral("Tools/Memo/UsePreset");
    rows[1] << QStringLiteral("Tools/Grid/Spacing");
    rows[1] << QStringLiteral("Tools/Grid/StrokeThickness");
    rows[1] << QStringLiteral("Tools/Grid/Stroke");
    rows[1] << QStringLiteral("Tools/Grid/StrokeOpacity");
    rows[1] << QStringLiteral("Tools/Measurement/Angle/LineStyle");
    rows[1] << QStringLiteral("Tools/Measurement/Angle/StrokeThickness");
    rows[1] << QStringLiteral("Tools/Measurement/Angle/Stroke");
    rows[1] << QStringLiteral("Tools/Measurement/Angle/StrokeOpacity");
    rows[1] << QStringLiteral("Tools/Measurement/Length/LineStyle");
    rows[1] << QStringLiteral("Tools/Measurement/Length/StrokeThickness");
    rows[1] << QStringLiteral("Tools/Measurement/Length/Stroke");
    rows[1] << QStringLiteral("Tools/Measurement/Length/StrokeOpacity");
    rows[1] << QStringLiteral("Tools/Annotation/LineStyle");
    rows[1] << QStringLiteral("Tools/Annotation/StrokeThickness");
    rows[1] << QStringLiteral("Tools/Annotation/Stroke");
    rows[1] << QStringLiteral("Tools/Annotation/StrokeOpacity");
    rows[1] << QStringLiteral("Tools/Pointer/StrokeThickness");
    rows[1] << QStringLiteral("Tools/Pointer/Stroke");
    rows[1] << QStringLiteral("Tools/Pointer/StrokeOpacity");
    rows[1] << QStringLiteral("Tools/Memo/LineStyle");
    rows[1] << QStringLiteral("Tools/Memo/StrokeThickness");
    rows[1] << QStringLiteral("Tools/Memo/Stroke");
    rows[1] << QStringLiteral("Tools/Memo/StrokeOpacity");
    rows[1] << QStringLiteral("Tools/Memo/FillColor");
    rows[1] << QStringLiteral("Tools/Memo/FillOpacity");
    rows[1] << QStringLiteral("Tools/Memo/PresetWording/Preset[0]");
    // The index is an attribute and so has a path of its own beside the text of the same Preset.
    rows[1] << QStringLiteral("Tools/Memo/PresetWording/Preset[0]@Index");
    rows[1] << QStringLiteral("Tools/Memo/PresetWording/Preset[1]");
    rows[1] << QStringLiteral("Tools/Memo/PresetWording/Preset[1]@Index");
    rows[1] << QStringLiteral("Analysis/Tracing/LandMark/StrokeThickness");
    rows[1] << QStringLiteral("Analysis/Tracing/LandMark/Stroke");
    rows[1] << QStringLiteral("Analysis/Tracing/LandMark/StrokeOpacity");
    rows[1] << QStringLiteral("Analysis/Tracing/LandMark/FontSize");
    rows[1] << QStringLiteral("Analysis/Tracing/GuideLine/StrokeThickness");
    rows[1] << QStringLiteral("Analysis/Tracing/GuideLine/Stroke");
    rows[1] << QStringLiteral("Analysis/Tracing/GuideLine/StrokeOpacity");
    rows[1] << QStringLiteral("Analysis/Tracing/Tooth/StrokeThickness");
    rows[1] << QStringLiteral("Analysis/Tracing/Tooth/Stroke");
    rows[1] << QStringLiteral("Analysis/Tracing/Tooth/StrokeOpacity");
    rows[1] << QStringLiteral("Analysis/Tracing/Tooth/Fill");
    rows[1] << QStringLiteral("Analysis/Tracing/Tooth/FillOpacity");
    rows[1] << QStringLiteral("Analysis/Tracing/SoftTissue/StrokeThickness");
    rows[1] << QStringLiteral("Analysis/Tracing/SoftTissue/Stroke");
    rows[1] << QStringLiteral("Analysis/Tracing/SoftTissue/StrokeOpacity");
    rows[1] << QStringLiteral("Analysis/Tracing/OutLine/StrokeThickness");
    rows[1] << QStringLiteral("Analysis/Tracing/OutLine/Stroke");
    rows[1] << QStringLiteral("Analysis/Tracing/OutLine/StrokeOpacity");
    rows[1] << QStringLiteral("Analysis/Tracing/TracingNameShow");
    rows[1] << QStringLiteral("Analysis/Chart/Under/TextColor");
    rows[1] << QStringLiteral("Analysis/Chart/Mean/TextColor");
    rows[1] << QStringLiteral("Analysis/Chart/Over/TextColor");
    rows[1] << QStringLiteral("Analysis/Chart/FontSize");
    rows[1] << QStringLiteral("Analysis/AnalysisReport/FontSize");
    rows[1] << QStringLiteral("Analysis/AnalysisReport/ImageAnalysis");
    rows[1] << QStringLiteral("Analysis/AnalysisReport/ImageXray");
    rows[1] << QStringLiteral("Analysis/AnalysisReport/ImageOthers");
    rows[1] << QStringLiteral("Simulation/VTOSTO/Hidden/LineStyle");
    rows[1] << QStringLiteral("Simulation/VTOSTO/Hidden/StrokeThickness");
    rows[1] << QStringLiteral("Simulation/VTOSTO/Hidden/Stroke");
    rows[1] << QStringLiteral("Simulation/VTOSTO/Hidden/StrokeOpacity");
    rows[1] << QStringLiteral("Simulation/VTOSTO/Hidden/Fill");
    rows[1] << QStringLiteral("Simulation/VTOSTO/Hidden/FillOpacity");
    // No Name is listed for this line and no Index for the profilogram lines below. If the writer
    // began to write the second attribute, even an empty one, the comparison would show an
    // additional path.
    rows[1] << QStringLiteral("Simulation/Superimposition/Line[0]@Index");
    rows[1] << QStringLiteral("Simulation/Superimposition/Line[0]/StrokeThickness");
    rows[1] << QStringLiteral("Simulation/Superimposition/Line[0]/Stroke");
    rows[1] << QStringLiteral("Simulation/Superimposition/Line[0]/StrokeOpacity");
    rows[1] << QStringLiteral("Simulation/Profilogram/Line[0]@Name");
    rows[1] << QStringLiteral("Simulation/Profilogram/Line[0]/StrokeThickness");
    rows[1] << QStringLiteral("Simulation/Profilogram/Line[0]/Stroke");
    rows[1] << QStringLiteral("Simulation/Profilogram/Line[0]/StrokeOpacity");
    rows[1] << QStringLiteral("Simulation/Profilogram/Line[1]@Name");
    rows[1] << QStringLiteral("Simulation/Profilogram/Line[1]/StrokeThickness");
    rows[1] << QStringLiteral("Simulation/Profilogram/Line[1]/Stroke");
    rows[1] << QStringLiteral("Simulation/Profilogram/Line[1]/StrokeOpacity");
    rows[1] << QStringLiteral("Service/NIMBREL/ID");
    rows[1] << QStringLiteral("Service/NIMBREL/Password");
    // The path says where the element is in the document, not where it stands in this list: the
    // mail password belongs to the Email group above.
    rows[1] << QStringLiteral("Environment/Email/Password");
    rows[1] << QStringLiteral("PrivacyPolicy/UsePrivacyPolicySetting");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeName");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeGender");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeDateOfBirth");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeAge");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeSocialID");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeRace");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeJob");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeMobile");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizePhone");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeEmail");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeAddress");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeZipCode");
    rows[1] << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeProfilePhoto");
    rows[1] << QStringLiteral("PrivacyPolicy/Anonymize/AnonymizeExport");
    rows[1] << QStringLiteral("PrivacyPolicy/Anonymize/AnonymizeSendEmail");
    rows[1] << QStringLiteral("PrivacyPolicy/Anonymize/AnonymizeExportChart");
    rows[1] << QStringLiteral("PrivacyPolicy/Anonymize/AnonymizePrint");
    // The local document starts here. It has version and locale attributes of its own on its root.
    rows[0] << QStringLiteral("@Version");
    rows[0] << QStringLiteral("@Locale");
    rows[0] << QStringLiteral("SettingLocation");
    rows[0] << QStringLiteral("Server/IPAddress");
    rows[0] << QStringLiteral("Server/Port");
    rows[0] << QStringLiteral("TabOrder");
    rows[0] << QStringLiteral("LastSelectedPath");
    rows[0] << QStringLiteral("LastSelectedAnalysisLateral");
    rows[0] << QStringLiteral("LastSelectedAnalysisPA");
    rows[0] << QStringLiteral("LastSelectedAnalysisSMV");
    rows[0] << QStringLiteral("LastSelectedAnalysisModel");
    rows[0] << QStringLiteral("LastSelectedCalendarType");
    rows[0] << QStringLiteral("PatientThumbnailZoomValue");
    rows[0] << QStringLiteral("ShowMessageBoxWhenUncheckShowAllImage");
    rows[0] << QStringLiteral("LastSelectedCalEquipment");
    rows[0] << QStringLiteral("IsImportedPatient");
    rows[0] << QStringLiteral("IsImagePresentationMode");
    rows[0] << QStringLiteral("ImageImportFromServer");
    rows[0] << QStringLiteral("HideImageInRecordset");
    rows[0] << QStringLiteral("LastSelectedImportImagePath");
    rows[0] << QStringLiteral("PrintAnalysisWithChart");
    rows[0] << QStringLiteral("PrintAnalysisWithImage");
    rows[0] << QStringLiteral("ScanImageViewer");
    rows[0] << QStringLiteral("ScanImageViewerPath");
    rows[0] << QStringLiteral("SelectedPath/lastSelectedPatientExportPath");
    rows[0] << QStringLiteral("SelectedPath/lastSelectedPatientImportPath");
    rows[0] << QStringLiteral("SelectedPath/lastSelectedChartExportPath");
    rows[0] << QStringLiteral("SelectedPath/lastSelectedContentPath");
    rows[0] << QStringLiteral("SelectedPath/lastSelectedLocalPath");
    // Present only because init() names the application "Kalvora"; under another program's name
    // the writer leaves this element out and the list would be one path too long.
    rows[0] << QStringLiteral("SelectedPath/lastSelectedAnalysisEditPath");
    rows[0] << QStringLiteral("SelectedPath/lastSelectedVTOSTOExportPath");
}

} // namespace

// Each slot is a test, and a slot with the suffix _data fills the table whose rows the test of the
// same name runs through. The tests share process-wide state, namely the application name, the
// clinic's key and the files in the "setting" runtime folder. The first two are reset by init(); a
// test that needs a clean file has to remove or overwrite it itself.
class TestSettingFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and again before each row of a table. Tests that change
    // the application name or the clinic's key therefore need not put them back.
    void init()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));
        // As a logged-in workstation holds it.
        CCipherKeyStore::setClinicValueKey(0xc11a1c0de5u);
    }

    // Both fixtures hold the complete document that a new installation writes.
    void newFilesMatchTheInstallationDocuments_data()
    {
        QTest::addColumn<bool>("sharing");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("sharing") << true << QStringLiteral("new-sharing.xml");
        QTest::newRow("local") << false << QStringLiteral("new-local.xml");
    }
    // Pins the default documents as a whole. A changed default, a new element or a different order
    // of elements fails here, and the fixture then has to be changed along with the code.
    void newFilesMatchTheInstallationDocuments()
    {
        QFETCH(bool, sharing);
        QFETCH(QString, fixture);
        QFile file(ktest::CTestEnvironment::testDataDir() + QStringLiteral("/settingdata/") + fixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected = file.readAll();
        CSettingData data(nullptr);
        data.setDefaultSharingSettings();
        // Both parts get their defaults even when only one is written, since the root attributes
        // of the shared document come from the local part.
        data.setDefaultLocalSettings();
        const QByteArray written = writeDocument(data, sharing);
        // Checked on the raw bytes: the document begins with the declaration itself, with nothing
        // before it, and the line ends in a single newline.
        QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(expected));
    }

    // One row for each leaf element and attribute, with the text that fillEverything's value must
    // have in the document. The row's name begins with the part and ends with the path, so a
    // failure names the element.
    void everyElement_data()
    {
        QTest::addColumn<bool>("sharing");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Attributes of the root have no element part in their path; textAt reads them from the
        // document element.
        QTest::newRow("sharing:@Version") << true << QStringLiteral("@Version") << QStringLiteral("2.4");
        QTest::newRow("sharing:@Locale") << true << QStringLiteral("@Locale") << QStringLiteral("ko_KR");
        QTest::newRow("sharing:General/FavoriteCalDevice/FavoriteDeviceName[0]") << true << QStringLiteral("General/FavoriteCalDevice/FavoriteDeviceName[0]") << QStringLiteral("Cal A");
        QTest::newRow("sharing:General/FavoriteCalDevice/FavoriteDeviceName[1]") << true << QStringLiteral("General/FavoriteCalDevice/FavoriteDeviceName[1]") << QStringLiteral("Cal B");
        QTest::newRow("sharing:Environment/Language") << true << QStringLiteral("Environment/Language") << QStringLiteral("de_DE");
        // Enumerated settings are written as words, not as numbers: eToothCodeUniversal appears as
        // "Universal". The words are part of the file format, so renumbering the enumeration must
        // not change them.
        QTest::newRow("sharing:Environment/ToothCode") << true << QStringLiteral("Environment/ToothCode") << QStringLiteral("Universal");
        QTest::newRow("sharing:Environment/Font") << true << QStringLiteral("Environment/Font") << QStringLiteral("Noto Sans");
        QTest::newRow("sharing:Environment/Dose") << true << QStringLiteral("Environment/Dose") << QStringLiteral("uGym^2");
        QTest::newRow("sharing:Environment/DentalAge") << true << QStringLiteral("Environment/DentalAge") << QStringLiteral("Chronologic Age");
        QTest::newRow("sharing:Environment/ImageScale") << true << QStringLiteral("Environment/ImageScale") << QStringLiteral("-75");
        // The expected text is what the parser gives back; in the file itself the ampersand and
        // the angle brackets are escaped.
        QTest::newRow("sharing:Environment/Race") << true << QStringLiteral("Environment/Race") << QStringLiteral("Caucasian & <other>");
        QTest::newRow("sharing:Environment/ChartNumberring") << true << QStringLiteral("Environment/ChartNumberring") << QStringLiteral("false");
        // The comma is part of the word for this name order and has no blank after it.
        QTest::newRow("sharing:Environment/PatientNameOption") << true << QStringLiteral("Environment/PatientNameOption") << QStringLiteral("LastName,FirstName");
        QTest::newRow("sharing:Environment/DefaultListType") << true << QStringLiteral("Environment/DefaultListType") << QStringLiteral("Recently Scheduled");
        QTest::newRow("sharing:Environment/NumberList") << true << QStringLiteral("Environment/NumberList") << QStringLiteral("40");
        QTest::newRow("sharing:Environment/AutomaticallySelectPatient") << true << QStringLiteral("Environment/AutomaticallySelectPatient") << QStringLiteral("false");
        QTest::newRow("sharing:Environment/AutomaticallyShowPatientImage") << true << QStringLiteral("Environment/AutomaticallyShowPatientImage") << QStringLiteral("false");
        QTest::newRow("sharing:Environment/Email/Address") << true << QStringLiteral("Environment/Email/Address") << QStringLiteral("clinic@example.org");
        QTest::newRow("sharing:Environment/Email/Provider") << true << QStringLiteral("Environment/Email/Provider") << QStringLiteral("SMTP");
        QTest::newRow("sharing:Environment/Email/Name") << true << QStringLiteral("Environment/Email/Name") << QStringLiteral("Front Desk");
        QTest::newRow("sharing:Environment/Email/UserSMTPAddress") << true << QStringLiteral("Environment/Email/UserSMTPAddress") << QStringLiteral("smtp.example.org");
        // Numbers are written without grouping, as plain digits, with a leading minus where
        // needed; the windowing centre below is -1000.
        QTest::newRow("sharing:Environment/Email/UserSMTPPort") << true << QStringLiteral("Environment/Email/UserSMTPPort") << QStringLiteral("587");
        QTest::newRow("sharing:Environment/Email/UserSMTPSecurity") << true << QStringLiteral("Environment/Email/UserSMTPSecurity") << QStringLiteral("TLS");
        QTest::newRow("sharing:Environment/DefaultLayout/Viewer") << true << QStringLiteral("Environment/DefaultLayout/Viewer") << QStringLiteral("VWR_Frame2x2.lay");
        QTest::newRow("sharing:Environment/DefaultLayout/PatientChart/Treatment") << true << QStringLiteral("Environment/DefaultLayout/PatientChart/Treatment") << QStringLiteral("T.tpl");
        QTest::newRow("sharing:Environment/DefaultLayout/PatientChart/History") << true << QStringLiteral("Environment/DefaultLayout/PatientChart/History") << QStringLiteral("H.tpl");
        QTest::newRow("sharing:Environment/DefaultLayout/AnalysisChart/Lateral") << true << QStringLiteral("Environment/DefaultLayout/AnalysisChart/Lateral") << QStringLiteral("L.tpl");
        QTest::newRow("sharing:Environment/DefaultLayout/AnalysisChart/PA") << true << QStringLiteral("Environment/DefaultLayout/AnalysisChart/PA") << QStringLiteral("P.tpl");
        QTest::newRow("sharing:Environment/DefaultLayout/AnalysisChart/SMV") << true << QStringLiteral("Environment/DefaultLayout/AnalysisChart/SMV") << QStringLiteral("S.tpl");
        QTest::newRow("sharing:Environment/DefaultLayout/AnalysisChart/Model") << true << QStringLiteral("Environment/DefaultLayout/AnalysisChart/Model") << QStringLiteral("M.tpl");
        QTest::newRow("sharing:Environment/DefaultLayout/Consult") << true << QStringLiteral("Environment/DefaultLayout/Consult") << QStringLiteral("CST_Frame1x1.lay");
        // A list gives one element per entry, and the index in the path counts them from 0.
        QTest::newRow("sharing:Environment/FavoriteLayout/LayoutName[0]") << true << QStringLiteral("Environment/FavoriteLayout/LayoutName[0]") << QStringLiteral("A.lay");
        QTest::newRow("sharing:Environment/LogoutOption") << true << QStringLiteral("Environment/LogoutOption") << QStringLiteral("5");
        QTest::newRow("sharing:Environment/LoginOption") << true << QStringLiteral("Environment/LoginOption") << QStringLiteral("true");
        QTest::newRow("sharing:Environment/TokenExporedTime") << true << QStringLiteral("Environment/TokenExporedTime") << QStringLiteral("7200000");
        QTest::newRow("sharing:Environment/LandmarkDetectMaxSize") << true << QStringLiteral("Environment/LandmarkDetectMaxSize") << QStringLiteral("256");
        QTest::newRow("sharing:Environment/ThreeDPhotoCreateScaleDown") << true << QStringLiteral("Environment/ThreeDPhotoCreateScaleDown") << QStringLiteral("25");
        QTest::newRow("sharing:Environment/ThreeDPhotoCreateScaleDownMinSize") << true << QStringLiteral("Environment/ThreeDPhotoCreateScaleDownMinSize") << QStringLiteral("2048");
        QTest::newRow("sharing:View/Windowing/Type") << true << QStringLiteral("View/Windowing/Type") << QStringLiteral("1");
        QTest::newRow("sharing:View/Windowing/Width") << true << QStringLiteral("View/Windowing/Width") << QStringLiteral("4000");
        QTest::newRow("sharing:View/Windowing/Center") << true << QStringLiteral("View/Windowing/Center") << QStringLiteral("-1000");
        QTest::newRow("sharing:View/PatientInformationOn") << true << QStringLiteral("View/PatientInformationOn") << QStringLiteral("false");
        QTest::newRow("sharing:View/RatioOnScreen") << true << QStringLiteral("View/RatioOnScreen") << QStringLiteral("Original");
        QTest::newRow("sharing:View/ImportedImagesFromServer/Modality[0]") << true << QStringLiteral("View/ImportedImagesFromServer/Modality[0]") << QStringLiteral("CT");
        QTest::newRow("sharing:View/ImageModalityBox/Modality[0]") << true << QStringLiteral("View/ImageModalityBox/Modality[0]") << QStringLiteral("TMJ");
        QTest::newRow("sharing:View/ImageModalityBox/Modality[1]") << true << QStringLiteral("View/ImageModalityBox/Modality[1]") << QStringLiteral("Panorama");
        QTest::newRow("sharing:View/DisplayPatientInfo/DisplayPatientName") << true << QStringLiteral("View/DisplayPatientInfo/DisplayPatientName") << QStringLiteral("false");
        QTest::newRow("sharing:View/DisplayPatientInfo/DisplayChartNumber") << true << QStringLiteral("View/DisplayPatientInfo/DisplayChartNumber") << QStringLiteral("false");
        QTest::newRow("sharing:View/DisplayPatientInfo/DisplayAge") << true << QStringLiteral("View/DisplayPatientInfo/DisplayAge") << QStringLiteral("false");
        // The display flags were set to a mixture of true and false, so an element that took its
        // neighbour's value would in several places be noticed.
        QTest::newRow("sharing:View/DisplayPatientInfo/DisplayDateOfBirth") << true << QStringLiteral("View/DisplayPatientInfo/DisplayDateOfBirth") << QStringLiteral("true");
        QTest::newRow("sharing:View/DisplayPatientInfo/DisplayGender") << true << QStringLiteral("View/DisplayPatientInfo/DisplayGender") << QStringLiteral("false");
        QTest::newRow("sharing:View/DisplayPatientInfo/DisplayDoctor") << true << QStringLiteral("View/DisplayPatientInfo/DisplayDoctor") << QStringLiteral("true");
        QTest::newRow("sharing:View/DisplayPatientInfo/DisplayRace") << true << QStringLiteral("View/DisplayPatientInfo/DisplayRace") << QStringLiteral("false");
        QTest::newRow("sharing:View/DisplayPatientInfo/DisplayOccupation") << true << QStringLiteral("View/DisplayPatientInfo/DisplayOccupation") << QStringLiteral("true");
        QTest::newRow("sharing:Tools/FavoriteToolbarGroup") << true << QStringLiteral("Tools/FavoriteToolbarGroup") << QStringLiteral("Capture");
        // The word for eMagnifier400 names both sides of the magnifier.
        QTest::newRow("sharing:Tools/MagnifyEnhancementToolSize") << true << QStringLiteral("Tools/MagnifyEnhancementToolSize") << QStringLiteral("400X400");
        QTest::newRow("sharing:Tools/ShowMeasurementUnit") << true << QStringLiteral("Tools/ShowMeasurementUnit") << QStringLiteral("false");
        QTest::newRow("sharing:Tools/Measurement/FontSize") << true << QStringLiteral("Tools/Measurement/FontSize") << QStringLiteral("18");
        QTest::newRow("sharing:Tools/Measurement/PlaceOfDecimal") << true << QStringLiteral("Tools/Measurement/PlaceOfDecimal") << QStringLiteral("3");
        QTest::newRow("sharing:Tools/Memo/UsePreset") << true << QStringLiteral("Tools/Memo/UsePreset") << QStringLiteral("false");
        QTest::newRow("sharing:Tools/Grid/Spacing") << true << QStringLiteral("Tools/Grid/Spacing") << QStringLiteral("1");
        // A float is written with the digits a person would type. 1.502 has no exact binary form,
        // and the digits that come from its inexact storage must not reach the file.
        QTest::newRow("sharing:Tools/Grid/StrokeThickness") << true << QStringLiteral("Tools/Grid/StrokeThickness") << QStringLiteral("1.502");
        QTest::newRow("sharing:Tools/Grid/Stroke") << true << QStringLiteral("Tools/Grid/Stroke") << QStringLiteral("#000003");
        QTest::newRow("sharing:Tools/Grid/StrokeOpacity") << true << QStringLiteral("Tools/Grid/StrokeOpacity") << QStringLiteral("0.254");
        QTest::newRow("sharing:Tools/Measurement/Angle/LineStyle") << true << QStringLiteral("Tools/Measurement/Angle/LineStyle") << QStringLiteral("5");
        QTest::newRow("sharing:Tools/Measurement/Angle/StrokeThickness") << true << QStringLiteral("Tools/Measurement/Angle/StrokeThickness") << QStringLiteral("1.506");
        QTest::newRow("sharing:Tools/Measurement/Angle/Stroke") << true << QStringLiteral("Tools/Measurement/Angle/Stroke") << QStringLiteral("#000007");
        QTest::newRow("sharing:Tools/Measurement/Angle/StrokeOpacity") << true << QStringLiteral("Tools/Measurement/Angle/StrokeOpacity") << QStringLiteral("0.258");
        QTest::newRow("sharing:Tools/Measurement/Length/LineStyle") << true << QStringLiteral("Tools/Measurement/Length/LineStyle") << QStringLiteral("3");
        // No zeros are added to fill up to a fixed number of decimals: 1.51 stays at two, while
        // the neighbouring values have three.
        QTest::newRow("sharing:Tools/Measurement/Length/StrokeThickness") << true << QStringLiteral("Tools/Measurement/Length/StrokeThickness") << QStringLiteral("1.51");
        QTest::newRow("sharing:Tools/Measurement/Length/Stroke") << true << QStringLiteral("Tools/Measurement/Length/Stroke") << QStringLiteral("#00000b");
        QTest::newRow("sharing:Tools/Measurement/Length/StrokeOpacity") << true << QStringLiteral("Tools/Measurement/Length/StrokeOpacity") << QStringLiteral("0.262");
        QTest::newRow("sharing:Tools/Annotation/LineStyle") << true << QStringLiteral("Tools/Annotation/LineStyle") << QStringLiteral("1");
        QTest::newRow("sharing:Tools/Annotation/StrokeThickness") << true << QStringLiteral("Tools/Annotation/StrokeThickness") << QStringLiteral("1.514");
        QTest::newRow("sharing:Tools/Annotation/Stroke") << true << QStringLiteral("Tools/Annotation/Stroke") << QStringLiteral("#00000f");
        QTest::newRow("sharing:Tools/Annotation/StrokeOpacity") << true << QStringLiteral("Tools/Annotation/StrokeOpacity") << QStringLiteral("0.266");
        QTest::newRow("sharing:Tools/Pointer/StrokeThickness") << true << QStringLiteral("Tools/Pointer/StrokeThickness") << QStringLiteral("1.517");
        QTest::newRow("sharing:Tools/Pointer/Stroke") << true << QStringLiteral("Tools/Pointer/Stroke") << QStringLiteral("#000012");
        QTest::newRow("sharing:Tools/Pointer/StrokeOpacity") << true << QStringLiteral("Tools/Pointer/StrokeOpacity") << QStringLiteral("0.269");
        QTest::newRow("sharing:Tools/Memo/LineStyle") << true << QStringLiteral("Tools/Memo/LineStyle") << QStringLiteral("2");
        QTest::newRow("sharing:Tools/Memo/StrokeThickness") << true << QStringLiteral("Tools/Memo/StrokeThickness") << QStringLiteral("1.521");
        QTest::newRow("sharing:Tools/Memo/Stroke") << true << QStringLiteral("Tools/Memo/Stroke") << QStringLiteral("#000016");
        QTest::newRow("sharing:Tools/Memo/StrokeOpacity") << true << QStringLiteral("Tools/Memo/StrokeOpacity") << QStringLiteral("0.273");
        QTest::newRow("sharing:Tools/Memo/FillColor") << true << QStringLiteral("Tools/Memo/FillColor") << QStringLiteral("#000018");
        QTest::newRow("sharing:Tools/Memo/FillOpacity") << true << QStringLiteral("Tools/Memo/FillOpacity") << QStringLiteral("0.15");
        QTest::newRow("sharing:Tools/Memo/PresetWording/Preset[0]") << true << QStringLiteral("Tools/Memo/PresetWording/Preset[0]") << QStringLiteral("Recall in 6 months");
        // The attribute and the text of the same Preset have separate rows, so a failure tells
        // which of the two is wrong.
        QTest::newRow("sharing:Tools/Memo/PresetWording/Preset[0]@Index") << true << QStringLiteral("Tools/Memo/PresetWording/Preset[0]@Index") << QStringLiteral("1");
        QTest::newRow("sharing:Tools/Memo/PresetWording/Preset[1]") << true << QStringLiteral("Tools/Memo/PresetWording/Preset[1]") << QStringLiteral("Bring retainer");
        QTest::newRow("sharing:Tools/Memo/PresetWording/Preset[1]@Index") << true << QStringLiteral("Tools/Memo/PresetWording/Preset[1]@Index") << QStringLiteral("2");
        QTest::newRow("sharing:Analysis/Tracing/LandMark/StrokeThickness") << true << QStringLiteral("Analysis/Tracing/LandMark/StrokeThickness") << QStringLiteral("1.526");
        QTest::newRow("sharing:Analysis/Tracing/LandMark/Stroke") << true << QStringLiteral("Analysis/Tracing/LandMark/Stroke") << QStringLiteral("#00001b");
        QTest::newRow("sharing:Analysis/Tracing/LandMark/StrokeOpacity") << true << QStringLiteral("Analysis/Tracing/LandMark/StrokeOpacity") << QStringLiteral("0.278");
        QTest::newRow("sharing:Analysis/Tracing/LandMark/FontSize") << true << QStringLiteral("Analysis/Tracing/LandMark/FontSize") << QStringLiteral("29");
        QTest::newRow("sharing:Analysis/Tracing/GuideLine/StrokeThickness") << true << QStringLiteral("Analysis/Tracing/GuideLine/StrokeThickness") << QStringLiteral("1.53");
        QTest::newRow("sharing:Analysis/Tracing/GuideLine/Stroke") << true << QStringLiteral("Analysis/Tracing/GuideLine/Stroke") << QStringLiteral("#00001f");
        QTest::newRow("sharing:Analysis/Tracing/GuideLine/StrokeOpacity") << true << QStringLiteral("Analysis/Tracing/GuideLine/StrokeOpacity") << QStringLiteral("0.282");
        QTest::newRow("sharing:Analysis/Tracing/Tooth/StrokeThickness") << true << QStringLiteral("Analysis/Tracing/Tooth/StrokeThickness") << QStringLiteral("1.533");
        QTest::newRow("sharing:Analysis/Tracing/Tooth/Stroke") << true << QStringLiteral("Analysis/Tracing/Tooth/Stroke") << QStringLiteral("#000022");
        QTest::newRow("sharing:Analysis/Tracing/Tooth/StrokeOpacity") << true << QStringLiteral("Analysis/Tracing/Tooth/StrokeOpacity") << QStringLiteral("0.285");
        QTest::newRow("sharing:Analysis/Tracing/Tooth/Fill") << true << QStringLiteral("Analysis/Tracing/Tooth/Fill") << QStringLiteral("#000024");
        QTest::newRow("sharing:Analysis/Tracing/Tooth/FillOpacity") << true << QStringLiteral("Analysis/Tracing/Tooth/FillOpacity") << QStringLiteral("0.162");
        QTest::newRow("sharing:Analysis/Tracing/SoftTissue/StrokeThickness") << true << QStringLiteral("Analysis/Tracing/SoftTissue/StrokeThickness") << QStringLiteral("1.538");
        QTest::newRow("sharing:Analysis/Tracing/SoftTissue/Stroke") << true << QStringLiteral("Analysis/Tracing/SoftTissue/Stroke") << QStringLiteral("#000027");
        QTest::newRow("sharing:Analysis/Tracing/SoftTissue/StrokeOpacity") << true << QStringLiteral("Analysis/Tracing/SoftTissue/StrokeOpacity") << QStringLiteral("0.29");
        QTest::newRow("sharing:Analysis/Tracing/OutLine/StrokeThickness") << true << QStringLiteral("Analysis/Tracing/OutLine/StrokeThickness") << QStringLiteral("1.541");
        QTest::newRow("sharing:Analysis/Tracing/OutLine/Stroke") << true << QStringLiteral("Analysis/Tracing/OutLine/Stroke") << QStringLiteral("#00002a");
        QTest::newRow("sharing:Analysis/Tracing/OutLine/StrokeOpacity") << true << QStringLiteral("Analysis/Tracing/OutLine/StrokeOpacity") << QStringLiteral("0.293");
        QTest::newRow("sharing:Analysis/Tracing/TracingNameShow") << true << QStringLiteral("Analysis/Tracing/TracingNameShow") << QStringLiteral("true");
        QTest::newRow("sharing:Analysis/Chart/Under/TextColor") << true << QStringLiteral("Analysis/Chart/Under/TextColor") << QStringLiteral("#000001");
        QTest::newRow("sharing:Analysis/Chart/Mean/TextColor") << true << QStringLiteral("Analysis/Chart/Mean/TextColor") << QStringLiteral("#000002");
        QTest::newRow("sharing:Analysis/Chart/Over/TextColor") << true << QStringLiteral("Analysis/Chart/Over/TextColor") << QStringLiteral("#000003");
        QTest::newRow("sharing:Analysis/Chart/FontSize") << true << QStringLiteral("Analysis/Chart/FontSize") << QStringLiteral("11");
        QTest::newRow("sharing:Analysis/AnalysisReport/FontSize") << true << QStringLiteral("Analysis/AnalysisReport/FontSize") << QStringLiteral("13");
        QTest::newRow("sharing:Analysis/AnalysisReport/ImageAnalysis") << true << QStringLiteral("Analysis/AnalysisReport/ImageAnalysis") << QStringLiteral("false");
        QTest::newRow("sharing:Analysis/AnalysisReport/ImageXray") << true << QStringLiteral("Analysis/AnalysisReport/ImageXray") << QStringLiteral("false");
        QTest::newRow("sharing:Analysis/AnalysisReport/ImageOthers") << true << QStringLiteral("Analysis/AnalysisReport/ImageOthers") << QStringLiteral("true");
        QTest::newRow("sharing:Simulation/VTOSTO/Hidden/LineStyle") << true << QStringLiteral("Simulation/VTOSTO/Hidden/LineStyle") << QStringLiteral("2");
        QTest::newRow("sharing:Simulation/VTOSTO/Hidden/StrokeThickness") << true << QStringLiteral("Simulation/VTOSTO/Hidden/StrokeThickness") << QStringLiteral("1.545");
        QTest::newRow("sharing:Simulation/VTOSTO/Hidden/Stroke") << true << QStringLiteral("Simulation/VTOSTO/Hidden/Stroke") << QStringLiteral("#00002e");
        QTest::newRow("sharing:Simulation/VTOSTO/Hidden/StrokeOpacity") << true << QStringLiteral("Simulation/VTOSTO/Hidden/StrokeOpacity") << QStringLiteral("0.297");
        QTest::newRow("sharing:Simulation/VTOSTO/Hidden/Fill") << true << QStringLiteral("Simulation/VTOSTO/Hidden/Fill") << QStringLiteral("#000030");
        QTest::newRow("sharing:Simulation/VTOSTO/Hidden/FillOpacity") << true << QStringLiteral("Simulation/VTOSTO/Hidden/FillOpacity") << QStringLiteral("0.174");
        // The superimposition line is known by its index, the profilogram lines below by their
        // names.
        QTest::newRow("sharing:Simulation/Superimposition/Line[0]@Index") << true << QStringLiteral("Simulation/Superimposition/Line[0]@Index") << QStringLiteral("7");
        QTest::newRow("sharing:Simulation/Superimposition/Line[0]/StrokeThickness") << true << QStringLiteral("Simulation/Superimposition/Line[0]/StrokeThickness") << QStringLiteral("2.5");
        QTest::newRow("sharing:Simulation/Superimposition/Line[0]/Stroke") << true << QStringLiteral("Simulation/Superimposition/Line[0]/Stroke") << QStringLiteral("#010101");
        QTest::newRow("sharing:Simulation/Superimposition/Line[0]/StrokeOpacity") << true << QStringLiteral("Simulation/Superimposition/Line[0]/StrokeOpacity") << QStringLiteral("0.5");
        QTest::newRow("sharing:Simulation/Profilogram/Line[0]@Name") << true << QStringLiteral("Simulation/Profilogram/Line[0]@Name") << QStringLiteral("Average");
        // A whole number loses its decimal point altogether: 3.0f is written as "3".
        QTest::newRow("sharing:Simulation/Profilogram/Line[0]/StrokeThickness") << true << QStringLiteral("Simulation/Profilogram/Line[0]/StrokeThickness") << QStringLiteral("3");
        QTest::newRow("sharing:Simulation/Profilogram/Line[0]/Stroke") << true << QStringLiteral("Simulation/Profilogram/Line[0]/Stroke") << QStringLiteral("#020202");
        QTest::newRow("sharing:Simulation/Profilogram/Line[0]/StrokeOpacity") << true << QStringLiteral("Simulation/Profilogram/Line[0]/StrokeOpacity") << QStringLiteral("0.75");
        QTest::newRow("sharing:Simulation/Profilogram/Line[1]@Name") << true << QStringLiteral("Simulation/Profilogram/Line[1]@Name") << QStringLiteral("Patient");
        QTest::newRow("sharing:Simulation/Profilogram/Line[1]/StrokeThickness") << true << QStringLiteral("Simulation/Profilogram/Line[1]/StrokeThickness") << QStringLiteral("1");
        QTest::newRow("sharing:Simulation/Profilogram/Line[1]/Stroke") << true << QStringLiteral("Simulation/Profilogram/Line[1]/Stroke") << QStringLiteral("#030303");
        QTest::newRow("sharing:Simulation/Profilogram/Line[1]/StrokeOpacity") << true << QStringLiteral("Simulation/Profilogram/Line[1]/StrokeOpacity") << QStringLiteral("1");
        QTest::newRow("sharing:Service/NIMBREL/ID") << true << QStringLiteral("Service/NIMBREL/ID") << QStringLiteral("tracer");
        // The prefix "cipher:" is a mark for the test and not part of the document. The text after
        // it is the clear password without its surrounding blanks, which the test compares after
        // deciphering.
        QTest::newRow("sharing:Service/NIMBREL/Password") << true << QStringLiteral("Service/NIMBREL/Password") << QStringLiteral("cipher:" "s3cret-tracing");
        QTest::newRow("sharing:Environment/Email/Password") << true << QStringLiteral("Environment/Email/Password") << QStringLiteral("cipher:" "mail pw");
        QTest::newRow("sharing:PrivacyPolicy/UsePrivacyPolicySetting") << true << QStringLiteral("PrivacyPolicy/UsePrivacyPolicySetting") << QStringLiteral("true");
        // These values alternate as fillEverything sets them, which makes a shift by one element
        // visible in each row that follows it.
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeName") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeName") << QStringLiteral("true");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeGender") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeGender") << QStringLiteral("false");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeDateOfBirth") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeDateOfBirth") << QStringLiteral("true");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeAge") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeAge") << QStringLiteral("false");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeSocialID") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeSocialID") << QStringLiteral("true");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeRace") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeRace") << QStringLiteral("false");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeJob") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeJob") << QStringLiteral("true");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeMobile") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeMobile") << QStringLiteral("false");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizePhone") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizePhone") << QStringLiteral("true");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeEmail") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeEmail") << QStringLiteral("false");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeAddress") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeAddress") << QStringLiteral("true");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeZipCode") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeZipCode") << QStringLiteral("false");
        QTest::newRow("sharing:PrivacyPolicy/DisplayOnScreen/AnonymizeProfilePhoto") << true << QStringLiteral("PrivacyPolicy/DisplayOnScreen/AnonymizeProfilePhoto") << QStringLiteral("true");
        QTest::newRow("sharing:PrivacyPolicy/Anonymize/AnonymizeExport") << true << QStringLiteral("PrivacyPolicy/Anonymize/AnonymizeExport") << QStringLiteral("false");
        QTest::newRow("sharing:PrivacyPolicy/Anonymize/AnonymizeSendEmail") << true << QStringLiteral("PrivacyPolicy/Anonymize/AnonymizeSendEmail") << QStringLiteral("true");
        QTest::newRow("sharing:PrivacyPolicy/Anonymize/AnonymizeExportChart") << true << QStringLiteral("PrivacyPolicy/Anonymize/AnonymizeExportChart") << QStringLiteral("false");
        QTest::newRow("sharing:PrivacyPolicy/Anonymize/AnonymizePrint") << true << QStringLiteral("PrivacyPolicy/Anonymize/AnonymizePrint") << QStringLiteral("true");
        // Rows of the local document. The flag in the second place picks the part to be written,
        // and the test is otherwise the same.
        QTest::newRow("local:@Version") << false << QStringLiteral("@Version") << QStringLiteral("2.4");
        QTest::newRow("local:@Locale") << false << QStringLiteral("@Locale") << QStringLiteral("ko_KR");
        QTest::newRow("local:SettingLocation") << false << QStringLiteral("SettingLocation") << QStringLiteral("Local");
        QTest::newRow("local:Server/IPAddress") << false << QStringLiteral("Server/IPAddress") << QStringLiteral("192.168.10.5");
        QTest::newRow("local:Server/Port") << false << QStringLiteral("Server/Port") << QStringLiteral("8443");
        // The bar is an ordinary character of one text value; the tab order is not split into
        // elements.
        QTest::newRow("local:TabOrder") << false << QStringLiteral("TabOrder") << QStringLiteral("Viewer|Patient");
        QTest::newRow("local:LastSelectedPath") << false << QStringLiteral("LastSelectedPath") << QStringLiteral("/p");
        QTest::newRow("local:LastSelectedAnalysisLateral") << false << QStringLiteral("LastSelectedAnalysisLateral") << QStringLiteral("Ricketts");
        QTest::newRow("local:LastSelectedAnalysisPA") << false << QStringLiteral("LastSelectedAnalysisPA") << QStringLiteral("PA1");
        QTest::newRow("local:LastSelectedAnalysisSMV") << false << QStringLiteral("LastSelectedAnalysisSMV") << QStringLiteral("SMV1");
        QTest::newRow("local:LastSelectedAnalysisModel") << false << QStringLiteral("LastSelectedAnalysisModel") << QStringLiteral("Bolton");
        QTest::newRow("local:LastSelectedCalendarType") << false << QStringLiteral("LastSelectedCalendarType") << QStringLiteral("Week");
        // Held and written as text, so no number formatting takes part in it.
        QTest::newRow("local:PatientThumbnailZoomValue") << false << QStringLiteral("PatientThumbnailZoomValue") << QStringLiteral("1.5");
        QTest::newRow("local:ShowMessageBoxWhenUncheckShowAllImage") << false << QStringLiteral("ShowMessageBoxWhenUncheckShowAllImage") << QStringLiteral("false");
        QTest::newRow("local:LastSelectedCalEquipment") << false << QStringLiteral("LastSelectedCalEquipment") << QStringLiteral("Ruler 50");
        QTest::newRow("local:IsImportedPatient") << false << QStringLiteral("IsImportedPatient") << QStringLiteral("true");
        QTest::newRow("local:IsImagePresentationMode") << false << QStringLiteral("IsImagePresentationMode") << QStringLiteral("true");
        QTest::newRow("local:ImageImportFromServer") << false << QStringLiteral("ImageImportFromServer") << QStringLiteral("false");
        QTest::newRow("local:HideImageInRecordset") << false << QStringLiteral("HideImageInRecordset") << QStringLiteral("true");
        QTest::newRow("local:LastSelectedImportImagePath") << false << QStringLiteral("LastSelectedImportImagePath") << QStringLiteral("/import");
        QTest::newRow("local:PrintAnalysisWithChart") << false << QStringLiteral("PrintAnalysisWithChart") << QStringLiteral("false");
        QTest::newRow("local:PrintAnalysisWithImage") << false << QStringLiteral("PrintAnalysisWithImage") << QStringLiteral("true");
        QTest::newRow("local:ScanImageViewer") << false << QStringLiteral("ScanImageViewer") << QStringLiteral("Viewer X");
        QTest::newRow("local:ScanImageViewerPath") << false << QStringLiteral("ScanImageViewerPath") << QStringLiteral("/opt/x");
        // The value repeats the element's name after a slash, so a path that ends in the wrong
        // element shows in the message.
        QTest::newRow("local:SelectedPath/lastSelectedPatientExportPath") << false << QStringLiteral("SelectedPath/lastSelectedPatientExportPath") << QStringLiteral("/lastSelectedPatientExportPath");
        QTest::newRow("local:SelectedPath/lastSelectedPatientImportPath") << false << QStringLiteral("SelectedPath/lastSelectedPatientImportPath") << QStringLiteral("/lastSelectedPatientImportPath");
        QTest::newRow("local:SelectedPath/lastSelectedChartExportPath") << false << QStringLiteral("SelectedPath/lastSelectedChartExportPath") << QStringLiteral("/lastSelectedChartExportPath");
        QTest::newRow("local:SelectedPath/lastSelectedContentPath") << false << QStringLiteral("SelectedPath/lastSelectedContentPath") << QStringLiteral("/lastSelectedContentPath");
        QTest::newRow("local:SelectedPath/lastSelectedLocalPath") << false << QStringLiteral("SelectedPath/lastSelectedLocalPath") << QStringLiteral("/lastSelectedLocalPath");
        QTest::newRow("local:SelectedPath/lastSelectedAnalysisEditPath") << false << QStringLiteral("SelectedPath/lastSelectedAnalysisEditPath") << QStringLiteral("/lastSelectedAnalysisEditPath");
        QTest::newRow("local:SelectedPath/lastSelectedVTOSTOExportPath") << false << QStringLiteral("SelectedPath/lastSelectedVTOSTOExportPath") << QStringLiteral("/lastSelectedVTOSTOExportPath");
    }
    // Writes the complete document for each row and looks up one path in it. The text is found
    // with QDomDocument and not with CSettingReader, so a mistake that reader and writer have in
    // common cannot cancel itself out.
    void everyElement()
    {
        QFETCH(bool, sharing);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        CSettingData data(nullptr);
        fillEverything(data);
        QDomDocument document;
        QVERIFY(document.setContent(writeDocument(data, sharing)));
        const QString text = textAt(document, path);
        // Fails for a path that is not in the document, with the path as its message. An element
        // that exists but is empty passes here and is judged by the comparison below.
        QVERIFY2(!text.isNull(), qPrintable(path));
        // A password cannot be compared with a fixed text, so the row gives the clear one. The
        // prefix has seven characters, hence the 7 below.
        if (expected.startsWith(QLatin1String("cipher:"))) {
            const QString plain = expected.mid(7);
            // First the clear password must not appear in the written text, then deciphering with
            // the clinic's key must give it back.
            QVERIFY(!text.contains(plain));
            QCOMPARE(decipher(text), plain);
        } else {
            QCOMPARE(text, expected);
        }
    }

    // The table above names every leaf element and attribute the writer writes.
    void everyElementIsCovered()
    {
        // Index 0 collects the paths of the local document and index 1 those of the shared one,
        // the same layout that everyElementRows fills.
        QStringList covered[2];
        CSettingData data(nullptr);
        fillEverything(data);
        for (int sharing = 0; sharing < 2; ++sharing) {
            QDomDocument document;
            QVERIFY(document.setContent(writeDocument(data, sharing == 1)));
            collectPaths(document.documentElement(), QString(), covered[sharing]);
        }
        QStringList rows[2];
        everyElementRows(rows);
        for (int sharing = 0; sharing < 2; ++sharing) {
            // Sorting keeps duplicates. An element written twice, or a path listed twice, makes
            // the lists differ in length and fails the comparison.
            covered[sharing].sort();
            rows[sharing].sort();
            QCOMPARE(covered[sharing], rows[sharing]);
        }
    }

    // Writes both documents, reads them into one empty holder and expects it to equal the source.
    // This covers what the table of single elements does not: that the reader takes each written
    // value back into the right setting.
    void roundTripGivesAnEqualHolder()
    {
        CSettingData source(nullptr);
        fillEverything(source);
        const QByteArray sharing = writeDocument(source, true);
        const QByteArray local = writeDocument(source, false);

        CSettingData copy(nullptr);
        // Each document fills only its own part, so reading the second one does not disturb what
        // the first one brought.
        QVERIFY(readDocument(copy, sharing));
        QVERIFY(readDocument(copy, local));
        // Passwords come back without their surrounding blanks.
        QCOMPARE(copy.refSharingSettingData().getService()->getNIMBRELPassword(), QStringLiteral("s3cret-tracing"));
        QCOMPARE(copy.getSharingSettingData()->getEnvironment()->getEmailPassword(), QStringLiteral("mail pw"));
        // The source still has its passwords with the surrounding blanks. They are set to the
        // trimmed form first, because the comparison of the whole holders would otherwise fail on
        // them alone.
        source.getSharingSettingData()->getService()->setNIMBRELPassword(QStringLiteral("s3cret-tracing"));
        source.getSharingSettingData()->getEnvironment()->setEmailPassword(QStringLiteral("mail pw"));
        QVERIFY(copy == source);
        // Writing the copy again must give the same bytes, so a value cannot change a little with
        // each load and store.
        QCOMPARE(writeDocument(copy, false), local);

        // The defaults survive a round trip as well.
        CSettingData defaults(nullptr);
        defaults.setDefaultSharingSettings();
        defaults.setDefaultLocalSettings();
        // An empty holder, not one with defaults: a default that the document failed to carry
        // would be missing from it afterwards.
        CSettingData reread(nullptr);
        QVERIFY(readDocument(reread, writeDocument(defaults, true)));
        QVERIFY(readDocument(reread, writeDocument(defaults, false)));
        QCOMPARE(writeDocument(reread, true), writeDocument(defaults, true));
        // The default port has to come through the file; the empty holder did not have the local
        // defaults applied.
        QCOMPARE(reread.refLocalSettingData().getServerPort(), 43112);
    }

    // Each row gives the children of a shared root, the name of a value to look at and the text
    // expected for it. The probe names are known only to the chain of comparisons in the test.
    void readingValueForms_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        // A flag is trimmed and compared without regard to case before it is judged.
        QTest::newRow("bool padded TRUE") << QByteArray("<Environment><ChartNumberring> TRUE\n</ChartNumberring></Environment>") << "chartNumbering" << "true";
        // Only the word "true" counts as true. "1", "yes" and an empty element all read as false
        // and do not leave the earlier value in place.
        QTest::newRow("bool 1") << QByteArray("<Environment><ChartNumberring>1</ChartNumberring></Environment>") << "chartNumbering" << "false";
        QTest::newRow("bool yes") << QByteArray("<Environment><ChartNumberring>yes</ChartNumberring></Environment>") << "chartNumbering" << "false";
        QTest::newRow("bool empty") << QByteArray("<Environment><ChartNumberring/></Environment>") << "chartNumbering" << "false";
        // A text that is not a whole number reads as 0. "12.5" is not cut down to 12, and the
        // default is not kept either.
        QTest::newRow("int decimal") << QByteArray("<Environment><NumberList>12.5</NumberList></Environment>") << "numberList" << "0";
        QTest::newRow("int empty") << QByteArray("<Environment><NumberList></NumberList></Environment>") << "numberList" << "0";
        // The sign is accepted and no lower limit is applied while reading.
        QTest::newRow("int negative") << QByteArray("<Environment><NumberList>-3</NumberList></Environment>") << "numberList" << "-3";
        // Decimals use a point whatever the computer's language. "0,7" is not a number in that
        // form and reads as 0.
        QTest::newRow("decimal comma") << QByteArray("<Tools><Grid><StrokeOpacity>0,7</StrokeOpacity></Grid></Tools>") << "gridOpacity" << "0";
        QTest::newRow("decimal point") << QByteArray("<Tools><Grid><StrokeOpacity>0.7</StrokeOpacity></Grid></Tools>") << "gridOpacity" << "0.7";
        // Ordinary text keeps its blanks, unlike flags and passwords, which are trimmed.
        QTest::newRow("text keeps blanks") << QByteArray("<Environment><Race>  Asian </Race></Environment>") << "race" << "  Asian ";
        // An unknown word is not kept: what is written back is the word of a known unit. The list
        // type two rows further down behaves differently and is written as an empty text.
        QTest::newRow("unknown dose word") << QByteArray("<Environment><Dose>Sv</Dose></Environment>") << "doseWritten" << "dGycm^2";
        QTest::newRow("word ignores case") << QByteArray("<Environment><Dose>MGYCM^2</Dose></Environment>") << "doseWritten" << "mGycm^2";
        QTest::newRow("unknown list type word") << QByteArray("<Environment><DefaultListType>Sometimes</DefaultListType></Environment>") << "listTypeWritten" << "";
        // The reader looks each child up by name, so the order in the file need not be the
        // writer's.
        QTest::newRow("shuffled children") << QByteArray("<Environment><Font>Arial</Font><Language>fr_FR</Language></Environment>") << "fontAndLanguage" << "Arial fr_FR";
        // "B" is the second Font. The "C" after it is the default language, which this document
        // does not mention.
        QTest::newRow("last occurrence wins") << QByteArray("<Environment><Font>A</Font><Font>B</Font></Environment>") << "fontAndLanguage" << "B C";
        // The second FavoriteLayout replaces the entries of the first instead of adding to them.
        // Within it the unknown element is skipped and the names on both sides of it are taken,
        // giving "b|c".
        QTest::newRow("repeated list replaces") << QByteArray("<Environment><FavoriteLayout><LayoutName>a</LayoutName></FavoriteLayout><FavoriteLayout><LayoutName>b</LayoutName><Other>x</Other><LayoutName>c</LayoutName></FavoriteLayout></Environment>") << "favoriteLayout" << "b|c";
        // An empty list element and a missing one differ: the first clears the list, the second
        // leaves the default layouts as they are, as the next row shows.
        QTest::newRow("empty list empties") << QByteArray("<Environment><FavoriteLayout/></Environment>") << "favoriteLayout" << "";
        QTest::newRow("absent list kept") << QByteArray("<Environment/>") << "favoriteLayout" << "VWR_Frame1x1.lay|VWR_Frame1x2.lay";
        // The part before the arrow is what the holder took, the part after it what the writer
        // makes of it. The name is read and held, but only the index is written again.
        QTest::newRow("name on superimposition line") << QByteArray("<Simulation><Superimposition><Line Index=\"3\" Name=\"Extra\"><Stroke>#111111</Stroke></Line></Superimposition></Simulation>") << "superimposition" << "3/Extra/#111111 -> Index=\"3\"";
        // The reverse of the row above: the index is held, and only the name is written.
        QTest::newRow("index on profilogram line") << QByteArray("<Simulation><Profilogram><Line Index=\"4\" Name=\"Patient\"/></Profilogram></Simulation>") << "profilogram" << "4/Patient -> Name=\"Patient\"";
        // A drawing style takes only the children that belong to it. "-" stands for a key that was
        // never set, so Fill was skipped, and 7 shows that reading went on properly after it.
        QTest::newRow("fill inside grid skipped") << QByteArray("<Tools><Grid><Fill>#123456</Fill><Spacing>7</Spacing></Grid></Tools>") << "gridFillAndSpacing" << "- 7";
        // FontSize is a child of the landmark style but not of the guideline style, so here it
        // counts as unknown.
        QTest::newRow("font size inside guideline skipped") << QByteArray("<Analysis><Tracing><GuideLine><FontSize>30</FontSize></GuideLine></Tracing></Analysis>") << "guidelineFontSize" << "-";
        // An unknown element is skipped with everything inside it. The Font elements within Future
        // and Nested must not be mistaken for the setting, so only "Y" is taken.
        QTest::newRow("unknown elements skipped") << QByteArray("<Future><Font>x</Font></Future><Environment><Font>Y</Font><Nested><Font>Z</Font></Nested></Environment>") << "fontAndLanguage" << "Y C";
        QTest::newRow("escaped text") << QByteArray("<Environment><Race>a &amp; &lt;b&gt;</Race></Environment>") << "race" << "a & <b>";
        // The missing attribute reads as an empty index and the preset itself is still kept, hence
        // nothing before the slash.
        QTest::newRow("preset without index") << QByteArray("<Tools><Memo><PresetWording><Preset>Hello</Preset></PresetWording></Memo></Tools>") << "presets" << "/Hello";
    }
    void readingValueForms()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        CSettingData data(nullptr);
        // Starts from the defaults, so a row can also show which values its document leaves alone.
        data.setDefaultSharingSettings();
        QVERIFY(readDocument(data, sharingDocument(body)));
        CS* sh = data.getSharingSettingData();
        QString actual;
        // Each probe name used in the table needs a branch here. Without one `actual` stays null,
        // which compares as equal to an empty expected text.
        if (probe == QLatin1String("chartNumbering"))
            actual = CSettingWriter::boolToString(sh->getEnvironment()->isChartNumbering());
        else if (probe == QLatin1String("numberList"))
            actual = QString::number(sh->getEnvironment()->getNumberList());
        else if (probe == QLatin1String("gridOpacity"))
            actual = QString::number(sh->getTools()->getGrid()->getStrokeOpacity(), 'g', 6);
        else if (probe == QLatin1String("race"))
            actual = sh->getEnvironment()->getRace();
        else if (probe == QLatin1String("doseWritten") || probe == QLatin1String("listTypeWritten")) {
            // For settings held as enumerations the row compares the word written back, so it
            // tests both directions: the word's reading and the word chosen for the result.
            QDomDocument document;
            QVERIFY(document.setContent(writeDocument(data, true)));
            actual = textAt(document, probe == QLatin1String("doseWritten") ? QStringLiteral("Environment/Dose")
                                                                             : QStringLiteral("Environment/DefaultListType"));
        } else if (probe == QLatin1String("fontAndLanguage"))
            actual = sh->getEnvironment()->getFont() + QLatin1Char(' ') + sh->getEnvironment()->getLanguage();
        else if (probe == QLatin1String("favoriteLayout"))
            actual = QStringList(sh->getEnvironment()->getFavoriteLayout()).join(QLatin1Char('|'));
        else if (probe == QLatin1String("superimposition") || probe == QLatin1String("profilogram")) {
            // Both lists consist of the same kind of line, so they share this branch; the stroke
            // is added for the superimposition only, as the profilogram row gives none.
            const bool super = probe == QLatin1String("superimposition");
            const QList<CS::CLine> list = super ? sh->getSimulation()->getSuperimposition() : sh->getSimulation()->getProfilogram();
            QCOMPARE(list.size(), 1);
            actual = list.first().getIndex() + QLatin1Char('/') + list.first().getName();
            if (super)
                actual += QLatin1Char('/') + list.first().getStroke();
            const QByteArray written = writeDocument(data, true);
            // The search for the line begins at the opening tag of its own list, because both
            // lists use elements of the same name.
            const int start = written.indexOf(super ? "<Superimposition>" : "<Profilogram>");
            const int line = written.indexOf("<Line ", start);
            // Cuts out the attributes. "<Line " has six characters, so for <Line Index="3"> the
            // closing bracket is at offset 15 and the nine characters from offset 6 remain:
            // Index="3".
            actual += QStringLiteral(" -> ") + QString::fromUtf8(written.mid(line + 6, written.indexOf('>', line) - line - 6));
        } else if (probe == QLatin1String("gridFillAndSpacing"))
            actual = sh->getTools()->getGrid()->getValue(CS::CGraphicProps::KEY_FILL, QStringLiteral("-")) + QLatin1Char(' ')
                     + QString::number(sh->getTools()->getGrid()->getSpacing());
        else if (probe == QLatin1String("guidelineFontSize"))
            actual = sh->getAnalysis()->getTracingGuideline()->getValue(CS::CGraphicProps::KEY_FONT_SIZE, QStringLiteral("-"));
        else if (probe == QLatin1String("presets")) {
            const QList<CS::CPreset> list = sh->getTools()->getMemoPresetWording();
            QCOMPARE(list.size(), 1);
            actual = list.first().getIndex() + QLatin1Char('/') + list.first().getPreset();
        }
        QCOMPARE(actual, expected);
    }

    // The last column gives the race the holder has after the failed read. "Asian" is the default
    // and means that nothing was taken; another value shows how far the reader came before the
    // error.
    void readerErrors_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("raceAfter");
        // An empty error text means that the message is not compared. Only the messages for a
        // document of the wrong kind are fixed by these rows.
        QTest::newRow("empty file") << QByteArray() << QString() << "Asian";
        QTest::newRow("not xml") << QByteArray("Language=C\n") << QString() << "Asian";
        // The root is checked before its children are looked at, so the race inside it is not
        // taken although its path is a known one.
        QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?><Settings><Environment><Race>X</Race></Environment></Settings>")
                                    << "Invalid Kalvora Setting format" << "Asian";
        // The document ends before its elements are closed. What was read up to then stays in the
        // holder, so the race is "X"; callers that need complete settings must look at the return
        // value.
        QTest::newRow("premature end") << QByteArray("<KalvoraSharingSetting><Environment><Race>X</Race><Font>Y</Font>")
                                       << QString() << "X";
        // A setting's value must be plain text. The child element inside Font ends the reading
        // with an error, after the race before it has been taken.
        QTest::newRow("element inside a value") << QByteArray("<KalvoraSharingSetting><Environment><Race>Z</Race><Font>a<b/></Font></Environment></KalvoraSharingSetting>")
                                                << QString() << "Z";
        // Refused before any value is read.
        QTest::newRow("nested too deep")
            << QByteArray("<KalvoraSharingSetting><Environment><Race>D</Race></Environment>")
                   + QByteArray("<Unknown>").repeated(300) + QByteArray("</Unknown>").repeated(300)
                   + QByteArray("</KalvoraSharingSetting>")
            << "Invalid Kalvora Setting format" << "Asian";
        // Nothing may follow the closed root. The first root has been read by then, so its value
        // stays, but the document as a whole is refused.
        QTest::newRow("second root") << QByteArray("<KalvoraSharingSetting><Environment><Race>W</Race></Environment></KalvoraSharingSetting><KalvoraSharingSetting/>")
                                     << QString() << "W";
    }
    void readerErrors()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, error);
        QFETCH(QString, raceAfter);
        CSettingData data(nullptr);
        data.setDefaultSharingSettings();
        QString message;
        // The read has to fail in each row; the message and what remains in the holder are checked
        // afterwards.
        QVERIFY(!readDocument(data, document, &message));
        if (!error.isEmpty())
            QCOMPARE(message, error);
        QCOMPARE(data.refSharingSettingData().getEnvironment()->getRace(), raceAfter);
    }

    // The last column tells whether a warning about the scale is expected in the log.
    void imageScaleFromOutside_data()
    {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("warned");
        QTest::newRow("absent") << QByteArray("<Environment><Race>Asian</Race></Environment>") << 100 << true;
        // A zero is treated like a missing element, since multiplying by it would turn each length
        // into 0.
        QTest::newRow("zero") << QByteArray("<Environment><ImageScale>0</ImageScale></Environment>") << 100 << true;
        // As a whole number "12.5" reads as 0, so this row takes the same way as the zero above.
        QTest::newRow("unreadable") << QByteArray("<Environment><ImageScale>12.5</ImageScale></Environment>") << 100 << true;
        // Only 0 is replaced. A negative scale is passed on as stored, and without a warning.
        QTest::newRow("negative kept") << QByteArray("<Environment><ImageScale>-5</ImageScale></Environment>") << -5 << false;
        QTest::newRow("stored") << QByteArray("<Environment><ImageScale>80</ImageScale></Environment>") << 80 << false;
    }

    // Every length is multiplied by the scale: a file without one reads as a
    // new installation's 100, with a warning, never as 0.
    void imageScaleFromOutside()
    {
        QFETCH(QByteArray, environment);
        QFETCH(int, scale);
        QFETCH(bool, warned);
        // Has to exist before the read, because the warning is logged while reading.
        CLogCapture log({QStringLiteral("CommonModule")});
        // No defaults are applied here. The scale of an empty holder is 0, so a result of 100 can
        // only come from the reader.
        CSettingData data(nullptr);
        QVERIFY(readDocument(data, "<KalvoraSharingSetting Version=\"\" Locale=\"\">" + environment
                                       + "</KalvoraSharingSetting>"));
        QCOMPARE(data.refSharingSettingData().getEnvironment()->getImageScale(), scale);
        // Compares in both directions: a missing warning fails the first three rows, an unneeded
        // one the last two.
        QCOMPARE(!log.lines().filter(QStringLiteral("no image scale")).isEmpty(), warned);

        // A local document leaves the shared part alone.
        CSettingData local(nullptr);
        QVERIFY(readDocument(local, "<KalvoraLocalSetting><TabOrder>Patient</TabOrder></KalvoraLocalSetting>"));
        // The replacement of a missing scale belongs to the shared document. After a local one the
        // scale is still the 0 of an empty holder.
        QCOMPARE(local.refSharingSettingData().getEnvironment()->getImageScale(), 0);
    }

    // The line style and the stroke colour are looked at separately, and a warning is expected as
    // soon as one of them is missing.
    void annotationLineFromOutside_data()
    {
        QTest::addColumn<QByteArray>("tools");
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<QString>("stroke");
        QTest::addColumn<bool>("warned");
        // Without the Tools element both values are filled in, style 1 and colour #ffc000.
        QTest::newRow("no tools") << QByteArray() << 1 << "#ffc000" << true;
        // Only the missing half is filled in: the stored colour stays beside the line style 1.
        QTest::newRow("no line") << QByteArray("<Tools><Annotation><Stroke>#123456</Stroke></Annotation></Tools>") << 1
                                 << "#123456" << true;
        // The other half: the stored line style 3 stays and the colour is filled in.
        QTest::newRow("no colour") << QByteArray("<Tools><Annotation><LineStyle>3</LineStyle></Annotation></Tools>")
                                   << 3 << "#ffc000" << true;
        // With both values present nothing is replaced and nothing is logged.
        QTest::newRow("stored") << QByteArray("<Tools><Annotation><LineStyle>2</LineStyle><Stroke>#123456</Stroke>"
                                              "</Annotation></Tools>")
                                << 2 << "#123456" << false;
    }

    // Free draw, line, rectangle and ellipse draw with the annotation line: a
    // file without it takes a new installation's, with a warning, and never
    // leaves them drawing nothing.
    void annotationLineFromOutside()
    {
        QFETCH(QByteArray, tools);
        QFETCH(int, lineStyle);
        QFETCH(QString, stroke);
        QFETCH(bool, warned);
        CLogCapture log({QStringLiteral("CommonModule")});
        // Starts empty, without defaults, so the values found afterwards come from the document or
        // from the reader's replacement.
        CSettingData data(nullptr);
        QVERIFY(readDocument(data, "<KalvoraSharingSetting Version=\"\" Locale=\"\">" + tools
                                       + "</KalvoraSharingSetting>"));
        // Looked at through the read-only access to the shared settings, which is how drawing code
        // that changes nothing can reach the style.
        const CSharingSettingData::CGraphicProps* annotation = data.refSharingSettingData().getTools()->getAnnotation();
        QCOMPARE(annotation->getLineStyle(), lineStyle);
        QCOMPARE(annotation->getStroke(), stroke);
        QCOMPARE(!log.lines().filter(QStringLiteral("no annotation line")).isEmpty(), warned);
    }

    // The two parts of the holder are separate when reading but not when writing: reading touches
    // only the part named by the root, while both roots are written with the version and locale of
    // the local part.
    void documentsFillOnlyTheirOwnPart()
    {
        CSettingData source(nullptr);
        fillEverything(source);
        CSettingData data(nullptr);
        data.setDefaultSharingSettings();
        data.setDefaultLocalSettings();
        // A copy taken before the read. It has to be made here, since the comparison below is
        // about what the read did to the shared part.
        CSettingData before(nullptr, data);
        QVERIFY(readDocument(data, writeDocument(source, false)));
        QVERIFY(data.refSharingSettingData() == before.refSharingSettingData());
        // Shows that the local document was really read; without this check a reader that did
        // nothing would pass as well.
        QCOMPARE(data.refLocalSettingData().getTabOrder(), QStringLiteral("Viewer|Patient"));

        // Both roots take Version and Locale from the local part.
        CSettingData other(nullptr, source);
        // Only the local part is changed. The shared one still has 2.4 and ko_KR from the source,
        // so the text in the root shows which of the two was used.
        other.getLocalSettingData()->setVersion(QStringLiteral("9"));
        other.getLocalSettingData()->setLocale(QStringLiteral("ja_JP"));
        QDomDocument document;
        QVERIFY(document.setContent(writeDocument(other, true)));
        QCOMPARE(textAt(document, QStringLiteral("@Version")), QStringLiteral("9"));
        QCOMPARE(textAt(document, QStringLiteral("@Locale")), QStringLiteral("ja_JP"));
        // Checked once more as raw text, because a parsed document does not tell the order of the
        // attributes.
        QVERIFY(writeDocument(other, true).contains("<KalvoraSharingSetting Version=\"9\" Locale=\"ja_JP\">"));
    }

    // The same text is put into both password elements, and the two expected columns show where
    // they are treated differently.
    void passwords_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("service");
        // A text that is no cipher text counts as not set for the mail account but is taken as a
        // plain password for the service.
        QTest::newRow("plain text") << QByteArray("not-a-cipher") << "" << "not-a-cipher";
        // Blanks alone are trimmed away, so they mean the same as an empty element.
        QTest::newRow("blank") << QByteArray("   ") << "" << "";
        QTest::newRow("empty") << QByteArray("") << "" << "";
        QString cipherText;
        // The cipher text is made while the table is filled, with this installation's own key
        // rather than the clinic's. Checking the result here keeps a failed call from turning into
        // a row with an empty password.
        QCOMPARE(encipherStoredValue(QStringLiteral("pa ss"), cipherText), int(CStringCipherHandle::eSuccess));
        // The blank and the newline around the cipher text are dropped before it is deciphered;
        // the blank inside "pa ss" belongs to the password and comes back.
        QTest::newRow("cipher text padded") << (" " + cipherText.toLatin1() + "\n") << "pa ss" << "pa ss";
    }
    void passwords()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, email);
        QFETCH(QString, service);
        CSettingData data(nullptr);
        // An earlier password is put in first. The rows that expect an empty one then prove that
        // reading replaces it and does not just leave an empty holder empty.
        data.getSharingSettingData()->getEnvironment()->setEmailPassword(QStringLiteral("old"));
        QVERIFY(readDocument(data, sharingDocument("<Environment><Email><Password>" + element + "</Password></Email></Environment>"
                                                   "<Service><NIMBREL><Password>" + element + "</Password></NIMBREL></Service>")));
        QCOMPARE(data.refSharingSettingData().getEnvironment()->getEmailPassword(), email);
        QCOMPARE(data.refSharingSettingData().getService()->getNIMBRELPassword(), service);

        // Written again, neither password appears in clear.
        const QByteArray written = writeDocument(data, true);
        // The empty password is left out of this check, since an empty text is contained in every
        // document.
        if (!service.isEmpty())
            QVERIFY(!written.contains(service.toUtf8()));
    }

    // A file another installation wrote: a change of one value writes that
    // value alone; every field this one did not change keeps its stored text
    // byte for byte, whatever its kind, and a password this one cannot
    // decipher reads as not set and goes back as it was stored.
    void untouchedFieldsKeepTheirStoredText_data()
    {
        // An empty path means that the row is only about the stored bytes and that no value is
        // looked up.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("stored"); // the element as the file holds it
        QTest::addColumn<QString>("read");      // the value as read here
        const QByteArray file = foreignSharingFile();
        // From `start` (after `after`) through `end`.
        const auto element = [&file](const QByteArray& after, const QByteArray& start, const QByteArray& end) {
            const int from = file.indexOf(start, file.indexOf(after));
            return file.mid(from, file.indexOf(end, from) + end.size() - from);
        };
        // Written back by the writer, this race would be the plain word "Asian". The character
        // reference survives only if the element is not touched at all.
        QTest::newRow("text, character reference") << "Environment/Race" << QByteArray("<Race>&#65;sian</Race>") << "Asian";
        QTest::newRow("text, CDATA") << "Environment/Font" << QByteArray("<Font><![CDATA[Noto Sans]]></Font>")
                                     << "Noto Sans";
        // Reads as the number 130 and would be written without the plus sign.
        QTest::newRow("number with a sign") << "Environment/ImageScale" << QByteArray("<ImageScale>+130</ImageScale>")
                                            << "130";
        QTest::newRow("number with a zero") << "View/Windowing/Width" << QByteArray("<Width>0400</Width>") << "400";
        QTest::newRow("flag") << "Environment/ChartNumberring" << QByteArray("<ChartNumberring>True</ChartNumberring>")
                              << "true";
        // The cipher text is not known beforehand, so it is cut out of the file instead of being
        // spelled out here.
        QTest::newRow("cipher of another installation") << "Service/NIMBREL/Password"
                                                        << element("<NIMBREL>", "<Password>", "</Password>")
                                                        << "";
        QTest::newRow("cipher padded") << "Environment/Email/Password"
                                       << element("<Email>", "<Password>", "</Password>")
                                       << "";
        // The list has an empty second entry, which must stay as well. The value's text is not
        // compared in this row, as its last column is empty.
        QTest::newRow("list") << "Environment/FavoriteLayout"
                              << QByteArray("<FavoriteLayout><LayoutName>Ceph</LayoutName><LayoutName/></FavoriteLayout>")
                              << "";
        // The stored text is the whole Pointer element, while the value looked up is one of its
        // children. A style therefore has to stay complete when none of its values changed.
        QTest::newRow("graphic") << "Tools/Pointer/StrokeThickness"
                                 << QByteArray("<Pointer><StrokeThickness>2.0</StrokeThickness><Stroke>#FF0000</Stroke>"
                                               "<StrokeOpacity>1.0</StrokeOpacity></Pointer>")
                                 << "2";
        QTest::newRow("graphic decimal") << "Tools/Grid/StrokeThickness"
                                         << QByteArray("<StrokeThickness>1.50</StrokeThickness>") << "1.5";
        // Here the Name comes before the Index. The writer would keep the Index only, so rewriting
        // this list would lose the name.
        QTest::newRow("lines, attribute order") << "Simulation/Superimposition"
                                                << element("<Simulation>", "<Superimposition>", "</Superimposition>")
                                                << "";
        // No row of the setting tables knows this element, so it can survive only as bytes of the
        // stored file.
        QTest::newRow("unknown element") << "" << QByteArray("<Future kind=\"new\">kept</Future>") << "";
        // The root's attributes stand in the opposite order to the one the writer uses, and must
        // not be brought into line.
        QTest::newRow("root") << "" << QByteArray("<KalvoraSharingSetting Locale=\"en_US\" Version=\"2.1\">") << "";
    }
    void untouchedFieldsKeepTheirStoredText()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, stored);
        QFETCH(QString, read);
        const QByteArray file = foreignSharingFile();
        // Guards the table itself: a row whose text is no longer found in the foreign file would
        // otherwise fail later with a misleading message.
        QVERIFY(file.contains(stored));
        const QString folder = ktest::environment().runtimeFolder(QStringLiteral("setting"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/KalvoraSharingSetting.xml");
        {
            // The block closes the file before it is loaded, so the bytes are on disk by then. It
            // is opened without Text, which keeps the CRLF line ends as given.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(out.write(file), qint64(file.size()));
        }
        CSettingData here(nullptr);
        // Loading through this function also records the sharing base. The store compares against
        // it where the file has no element for a value.
        QVERIFY(loadSettingDocumentOrDefaults(path, &here, true));
        if (!field.isEmpty() && !read.isEmpty())
            QCOMPARE(settingfields::sharingFieldValue(here.refSharingSettingData(), field), read);
        // Not deciphered here: not set, never the cipher text.
        QCOMPARE(here.refSharingSettingData().getService()->getNIMBRELPassword(), QString());
        QCOMPARE(here.refSharingSettingData().getEnvironment()->getEmailPassword(), QString());

        // The only change made. The file has 15, so exactly one value differs when the store
        // compares.
        here.getSharingSettingData()->getEnvironment()->setNumberList(42);
        bool written = false;
        QVERIFY(storeSharingSettingDocument(path, &here, &written));
        QVERIFY(written);
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray after = in.readAll();
        // Checked before the complete comparison, so that a failure names the field of the row and
        // prints the file.
        QVERIFY2(after.contains(stored), after.constData());
        // The one change, and nothing else.
        QByteArray expected = file;
        // Builds the expected file by replacing the one number in the original bytes; unknown
        // elements, number forms and line ends are all covered by the comparison that follows.
        expected.replace("<NumberList>15</NumberList>", "<NumberList>42</NumberList>");
        QCOMPARE(after, expected);

        // Stored again with no change: the file keeps its bytes.
        QVERIFY(storeSharingSettingDocument(path, &here, &written));
        // The variable was true after the first store, so this also shows that the call resets it
        // when there is nothing to write.
        QVERIFY(!written);
    }

    // The shared settings' secrets are the clinic's: enciphered with the
    // clinic's key, so another workstation with it reads them; without the
    // key a secret reads as not set; one of an older file enciphered with
    // this installation's own key, or kept in plain text, still reads.
    void secretsUseTheClinicKey()
    {
        // Another key than the one init() sets, chosen here so that the same number can be given
        // to a separate handle below.
        CCipherKeyStore::setClinicValueKey(0x0c11a1c0ffeeu);
        CSettingData data(nullptr);
        data.getSharingSettingData()->getService()->setNIMBRELPassword(QStringLiteral("tr4ce"));
        QDomDocument document;
        QVERIFY(document.setContent(writeDocument(data, true)));
        // Read with the DOM rather than with the setting reader, which would decipher the password
        // on the way.
        const QString cipherText = textAt(document, QStringLiteral("Service/NIMBREL/Password"));
        QVERIFY(!cipherText.isEmpty() && cipherText != QLatin1String("tr4ce"));
        QString plain;
        // Deciphering with this installation's own key must fail. If it worked, the password would
        // have been enciphered with the wrong key and other workstations could not read it.
        QVERIFY(decipherStoredValue(cipherText, plain) != CStringCipherHandle::eSuccess);
        CStringCipherHandle clinic;
        // A bare handle that knows nothing but the clinic's key deciphers the text, so nothing
        // else from this computer went into it.
        clinic.setKey(0x0c11a1c0ffeeu);
        QCOMPARE(clinic.decipherText(cipherText, plain), int(CStringCipherHandle::eSuccess));
        QCOMPARE(plain, QStringLiteral("tr4ce"));

        // The same element is read twice below, first with the clinic's key held and then without
        // it.
        const QByteArray service = "<Service><NIMBREL><Password>" + cipherText.toLatin1() + "</Password></NIMBREL></Service>";
        CSettingData other(nullptr);
        QVERIFY(readDocument(other, sharingDocument(service)));
        QCOMPARE(other.refSharingSettingData().getService()->getNIMBRELPassword(), QStringLiteral("tr4ce"));
        // From here on the clinic's key is not held, and it stays so for the rest of the test;
        // init() sets it again before the next one.
        CCipherKeyStore::setClinicValueKey(0);
        CSettingData keyless(nullptr);
        QVERIFY(readDocument(keyless, sharingDocument(service)));
        // Not set, rather than the cipher text. A cipher text shown as a password could be used or
        // stored as if someone had typed it.
        QCOMPARE(keyless.refSharingSettingData().getService()->getNIMBRELPassword(), QString());

        QString own;
        QCOMPARE(encipherStoredValue(QStringLiteral("older"), own), int(CStringCipherHandle::eSuccess));
        // Both older forms are read while the clinic's key is missing, so neither depends on it.
        // The first was enciphered with the installation's own key, the second is plain text.
        for (const auto& [text, value] : {std::pair {own.toLatin1(), "older"}, std::pair {QByteArray("plain"), "plain"}}) {
            CSettingData older(nullptr);
            QVERIFY(readDocument(older, sharingDocument("<Service><NIMBREL><Password>" + text
                                                        + "</Password></NIMBREL></Service>")));
            QCOMPARE(older.refSharingSettingData().getService()->getNIMBRELPassword(), QString::fromLatin1(value));
        }
    }

    // Covers the shortest written form of a float: no decimals for whole numbers, no added digits,
    // and the sign in front.
    void decimalsAndBooleansAsWritten_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.0") << 2.0f << "2";
        QTest::newRow("0.25") << 0.25f << "0.25";
        // 0.7 has no exact float, so this row would fail if the stored value were printed with all
        // its digits.
        QTest::newRow("0.7") << 0.7f << "0.7";
        QTest::newRow("1234567") << 1234567.0f << "1234567"; // never cut to six digits
        QTest::newRow("negative") << -1.5f << "-1.5";
    }
    void decimalsAndBooleansAsWritten()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        CSettingData data(nullptr);
        // The pointer's thickness stands for the float settings in general; the table in
        // everyElement covers the other elements.
        data.getSharingSettingData()->getTools()->getPointer()->setStrokeThickness(value);
        QDomDocument document;
        QVERIFY(document.setContent(writeDocument(data, true)));
        QCOMPARE(textAt(document, QStringLiteral("Tools/Pointer/StrokeThickness")), text);
        QCOMPARE(CSettingWriter::boolToString(true), QStringLiteral("true"));
        QCOMPARE(CSettingWriter::boolToString(false), QStringLiteral("false"));
    }

    // One local value depends on the running program, known by its application name. The last
    // column tells whether the writer puts the element into the document.
    void analysisEditPathFollowsTheProgram_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<bool>("written");
        QTest::newRow("Kalvora") << "Kalvora" << true;
        QTest::newRow("formulary") << "formulary" << true;
        // The name is compared with regard to case, so "kalvora" is another program.
        QTest::newRow("lower case") << "kalvora" << false;
        QTest::newRow("other program") << "test_settingfile" << false;
    }
    void analysisEditPathFollowsTheProgram()
    {
        QFETCH(QString, application);
        QFETCH(bool, written);
        // Replaces the name given by init(), which sets it again before the next row.
        QCoreApplication::setApplicationName(application);
        CSettingData source(nullptr);
        fillEverything(source);
        const QByteArray local = writeDocument(source, false);
        QCOMPARE(local.contains("<lastSelectedAnalysisEditPath>"), written);
        // The neighbouring path is written in each row, so what is left out is the one element and
        // not the end of the group.
        QVERIFY(local.contains("<lastSelectedVTOSTOExportPath>/lastSelectedVTOSTOExportPath</lastSelectedVTOSTOExportPath>"));

        // Reading a file without it keeps the folder the holder had.
        CSettingData target(nullptr);
        // A value of its own that the document does not contain, so the check below can tell a
        // kept folder from one that was read or cleared.
        target.getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath(QStringLiteral("/kept"));
        QVERIFY(readDocument(target, local));
        QCOMPARE(target.refLocalSettingData().getLocalSelectedPath()->getLastAnalysisEditExImPath(),
                 written ? QStringLiteral("/lastSelectedAnalysisEditPath") : QStringLiteral("/kept"));
    }

    // For the function that reads this single path from a local document. The second column is its
    // result, the third the path the holder has afterwards; "/before" is the value put in by the
    // test.
    void analysisEditPathAlone_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("path");
        // The tab order in the head is bait: it must not reach the holder, as only one value is
        // asked for.
        const QByteArray head = "<KalvoraLocalSetting><TabOrder>X</TabOrder>";
        // The element is found after another child of the same group, so it need not come first.
        QTest::newRow("found") << QByteArray(head + "<SelectedPath><lastSelectedLocalPath>/l</lastSelectedLocalPath><lastSelectedAnalysisEditPath>/edit</lastSelectedAnalysisEditPath></SelectedPath></KalvoraLocalSetting>") << true << "/edit";
        // Only the first SelectedPath is looked at. It lacks the element, so the path in the
        // second group is not taken, yet the call succeeds.
        QTest::newRow("missing child") << QByteArray(head + "<SelectedPath><lastSelectedLocalPath>/l</lastSelectedLocalPath></SelectedPath><SelectedPath><lastSelectedAnalysisEditPath>/late</lastSelectedAnalysisEditPath></SelectedPath></KalvoraLocalSetting>") << true << "/before";
        // Reading ends with the value, so the broken markup behind it is not seen and the call
        // still succeeds.
        QTest::newRow("stops after the value") << QByteArray(head + "<SelectedPath><lastSelectedAnalysisEditPath>/e</lastSelectedAnalysisEditPath><broken") << true << "/e";
        // The value comes before the deeply nested part and is still not taken: unlike broken
        // markup, too deep a nesting makes the whole document be refused.
        QTest::newRow("nested too deep")
            << QByteArray(head + "<SelectedPath><lastSelectedAnalysisEditPath>/deep</lastSelectedAnalysisEditPath></SelectedPath>"
                          + QByteArray("<Unknown>").repeated(300) + QByteArray("</Unknown>").repeated(300)
                          + "</KalvoraLocalSetting>")
            << false << "/before";
        // A document without the group is valid. The call succeeds and the holder keeps its path.
        QTest::newRow("no selected path") << QByteArray(head + "</KalvoraLocalSetting>") << true << "/before";
        // The other kind of setting document has no such value, so its root is an error and not
        // just a missing element.
        QTest::newRow("sharing root") << QByteArray("<KalvoraSharingSetting/>") << false << "/before";
        QTest::newRow("empty") << QByteArray() << false << "/before";
    }
    void analysisEditPathAlone()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, ok);
        QFETCH(QString, path);
        CSettingData data(nullptr);
        data.getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath(QStringLiteral("/before"));
        data.getLocalSettingData()->setTabOrder(QStringLiteral("Patient"));
        // The buffer works on the fetched array itself, so `document` has to outlive the reading.
        QBuffer buffer(&document);
        buffer.open(QIODevice::ReadOnly);
        CSettingReader reader(&data);
        QCOMPARE(reader.readAnalysisEditExpImpPath(&buffer), ok);
        // The current tag is a plain character pointer. Comparing it with a QByteArray compares
        // the texts; two pointers would compare addresses.
        if (QTest::currentDataTag() == QByteArray("sharing root"))
            QCOMPARE(reader.errorString(), QStringLiteral("Invalid Kalvora Local Setting format"));
        QCOMPARE(data.refLocalSettingData().getLocalSelectedPath()->getLastAnalysisEditExImPath(), path);
        // Neither the "X" in the document's head nor a failed read may change the tab order set
        // above.
        QCOMPARE(data.refLocalSettingData().getTabOrder(), QStringLiteral("Patient"));
    }

    // The error is caused by the device and not by the document, so a false result shows that the
    // writer looks at whether its output was accepted.
    void writeErrorsAreReported()
    {
        CSettingData data(nullptr);
        data.setDefaultSharingSettings();
        // On Linux this device opens normally and then refuses each write as if the disk were
        // full. Unbuffered access lets the refusal appear during the write and not only when the
        // file is closed.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("/dev/full is not available");
        CSettingWriter writer(&data);
        QVERIFY(!writer.writeSharingSetting(&full));
    }

    // The steps build on each other: each one works with the files the step before left in the
    // folder, so they cannot be reordered or run singly.
    void filesOnDisk()
    {
        const QString folder = ktest::environment().runtimeFolder(QStringLiteral("setting"));
        QDir().mkpath(folder);
        const QString sharingPath = folder + QStringLiteral("/KalvoraSharingSetting.xml");
        const QString localPath = folder + QStringLiteral("/KalvoraLocalSetting.xml");
        // untouchedFieldsKeepTheirStoredText uses the same folder and leaves its shared file
        // there; without removing it this would not be a first start.
        QFile::remove(sharingPath);
        QFile::remove(localPath);

        // A first start creates both files from the defaults.
        CSettingData data(nullptr);
        // The result is false although nothing went wrong, because it tells whether a file was
        // read and there was none.
        QVERIFY(!loadSettingDocumentOrDefaults(sharingPath, &data, true));
        QVERIFY(!loadSettingDocumentOrDefaults(localPath, &data, false));
        // Nothing existed, so nothing was kept aside. An empty ".bad" file would make the name
        // look taken later on.
        QVERIFY(!QFile::exists(sharingPath + unreadableSettingFileSuffix()));
        QCOMPARE(data.refLocalSettingData().getServerPort(), 43112);
        CSettingData again(nullptr);
        // The second load returns true, which proves that the first one wrote files that can be
        // read.
        QVERIFY(loadSettingDocumentOrDefaults(sharingPath, &again, true));
        QVERIFY(loadSettingDocumentOrDefaults(localPath, &again, false));
        QCOMPARE(writeDocument(again, true), writeDocument(data, true));
        QCOMPARE(writeDocument(again, false), writeDocument(data, false));

        // A broken file is kept aside before the defaults replace it.
        const QByteArray broken = "<KalvoraSharingSetting><Environment><Race>Mine</Race>";
        {
            // Closed at the end of the block, so the complete text is on disk when the loader
            // opens the file.
            QFile file(sharingPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(broken);
        }
        CSettingData fresh(nullptr);
        QVERIFY(!loadSettingDocumentOrDefaults(sharingPath, &fresh, true));
        QFile aside(sharingPath + unreadableSettingFileSuffix());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The bytes of the broken file are found under the aside name exactly as they were.
        QCOMPARE(aside.readAll(), broken);
        CSettingData reread(nullptr);
        QVERIFY(readSettingDocument(sharingPath, &reread));
        // The broken file had the race "Mine", and the reader takes values up to the error. The
        // new file has "Asian", so the defaults were applied over what the failed read had left.
        QCOMPARE(reread.refSharingSettingData().getEnvironment()->getRace(), QStringLiteral("Asian"));

        // A second broken file is kept beside the first, which stays as it was.
        const QByteArray brokenAgain = "<KalvoraSharingSetting><View>";
        // ".bad" is taken by the first broken file, so round 1 must end in ".1.bad" and round 2 in
        // ".2.bad". The file is broken anew each time, since the loader has replaced it by
        // readable defaults.
        for (int round = 1; round <= 2; ++round) {
            {
                QFile file(sharingPath);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                // The appended number makes the two contents different, so a copy that was
                // overwritten by the next round would be noticed.
                file.write(brokenAgain + QByteArray::number(round));
            }
            // Captures the lines of the component under which the setting files report; the
            // message has to name the place where the file was kept.
            CLogCapture log({QStringLiteral("CommonModule")});
            CSettingData again(nullptr);
            QVERIFY(!loadSettingDocumentOrDefaults(sharingPath, &again, true));
            // These names presuppose that the folder held no numbered copies when the test began,
            // as the loader takes the first free number.
            const QString numbered = QStringLiteral("%1.%2.bad").arg(sharingPath).arg(round);
            QFile kept(numbered);
            QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(numbered));
            QCOMPARE(kept.readAll(), brokenAgain + QByteArray::number(round));
            QVERIFY(!log.lines().filter(QStringLiteral("kept as %1").arg(numbered)).isEmpty());
        }
        QFile first(sharingPath + unreadableSettingFileSuffix());
        QVERIFY(first.open(QIODevice::ReadOnly));
        // After two more broken files the first kept copy is still the first one.
        QCOMPARE(first.readAll(), broken);

        // A local document in the sharing file fills the local part and stays.
        QVERIFY(QFile::remove(sharingPath) && QFile::copy(localPath, sharingPath));
        CSettingData mixed(nullptr);
        // The root element decides which part is filled, not the file's name and not the sharing
        // flag, so this load counts as successful.
        QVERIFY(loadSettingDocumentOrDefaults(sharingPath, &mixed, true));
        QCOMPARE(mixed.refLocalSettingData().getServerPort(), 43112);
        // The shared part stays empty: a file that was read brings no defaults with it, even when
        // it holds the other part.
        QCOMPARE(mixed.refSharingSettingData().getEnvironment()->getRace(), QString());

        // A write that cannot happen says so and leaves the old file alone.
        QVERIFY(!writeSettingDocument(folder + QStringLiteral("/missing/KalvoraLocalSetting.xml"), &data, false));
        // A missing holder is refused before the file is opened, so the good file at this path is
        // not emptied.
        QVERIFY(!writeSettingDocument(localPath, nullptr, false));
        QVERIFY(!readSettingDocument(folder + QStringLiteral("/absent.xml"), &data));
        // The local file still reads after the refused writes.
        QVERIFY(readSettingDocument(localPath, &data));
    }
};

// Starts the test class without a graphical interface. The moc output is included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
KALVORA_TEST_GUILESS_MAIN(TestSettingFile)
#include "test_settingfile.moc"
