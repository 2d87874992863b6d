// Analysis charts: template loading, maker, tables, graph, exports and CSV.

#include "analysischartcsv.h"
#include "canalysischartinfo.h"
#include "canalysischartmanager.h"
#include "canalysischartmaker.h"
#include "canalysischartview.h"
#include "cchartitemgraph.h"
#include "cchartitemimagebox.h"
#include "cchartitemlabel.h"
#include "cchartpage.h"
#include "chartlabeltext.h"
#include "cmodelanalyzing.h"

#include "analysis/canalysisdata.h"
#include "appfolders.h"
#include "datetimetext.h"
#include "spatientdisplayinfo.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "logcapture.h"
#include "segmentbox.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"

#include <QCheckBox>
#include <QGraphicsProxyWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <cmath>

using kalvora::SMeasurementValue;
using kalvora::SMeasurementValueList;

namespace {

// The two templates init() copies into the template folder before each test; any other template
// name a test uses must be put there by the test itself or fetched from a server.
const QString kLateral = QStringLiteral("Lateral_Analysis_Chart.xml");
const QString kPa = QStringLiteral("PA_Analysis_Chart.xml");

// Joins the path from KALVORA_TESTDATA_DIR. If the variable is not set, qEnvironmentVariable()
// gives an empty string and the path starts at the file system's root, so the templates are not
// found and the tests that need them fail.
QString templateFixture(const QString& name)
{
    return qEnvironmentVariable("KALVORA_TESTDATA_DIR") + QStringLiteral("/chartfile/templates/") + name;
}

// Sets only the four fields the tests vary; flags such as noNorm and insufficient keep the
// record's defaults, so a test that needs one sets it on the returned copy.
SMeasurementValue value(const QString& name, float v, float mean, float sd)
{
    SMeasurementValue record;
    record.name = name;
    record.value = v;
    record.mean = mean;
    record.sd = sd;
    return record;
}

// Builds a group in the form takeAnalysesReply() is given below. The displayed order counts up
// from 1 in the order of the list, so {"SNA", "SNB"} get 1 and 2.
QJsonObject measurementGroup(const QString& name, const QStringList& measurements)
{
    QJsonArray list;
    int order = 1;
    for (const QString& m : measurements)
        list.append(QJsonObject {{"name", m}, {"displayedOrder", order++}, {"displayInfo", QJsonObject()}});
    return {{"name", name}, {"measurements", list}};
}

// Runs a command line tool and waits up to 30 seconds for it. What it printed to standard output
// comes back even when it failed or could not be started, so a caller either passes ok or relies
// on its own check of the text: pdfPages(), for one, then finds no "Pages:" line.
QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool done = process.waitForFinished(30000) && process.exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the number from pdfinfo's "Pages:" line: the six characters of the caption are cut off and
// the padding trimmed. -1 means the tool gave no such line, so a comparison with an expected count
// fails rather than matching by chance.
int pdfPages(const QString& file)
{
    const QString out = run(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// The labels of a page by their plain text.
QStringList pageTexts(CChartPage* page)
{
    // Equal texts are kept as often as they occur, which the tests that count cells, column
    // headers or "-" rely on.
    QStringList texts;
    for (QGraphicsItem* item : page->items(Qt::AscendingOrder)) {
        if (auto* label = dynamic_cast<CChartItemLabel*>(item))
            texts << label->toPlainText();
    }
    return texts;
}

// The first label in stacking order whose whole text matches, or null. Several labels can share a
// text, for example a mean of 80.00 and a result of 80.00, so a caller that needs a certain one
// depends on which of them lies lowest.
CChartItemLabel* labelWithText(CChartPage* page, const QString& text)
{
    for (QGraphicsItem* item : page->items(Qt::AscendingOrder)) {
        auto* label = dynamic_cast<CChartItemLabel*>(item);
        if (label && label->toPlainText() == text)
            return label;
    }
    return nullptr;
}

// The texts of the checked boxes of a page, in the order they were placed.
QStringList checkedBoxes(CChartPage* page)
{
    // Check boxes are widgets, which a graphics scene holds through proxy items; the box has to be
    // taken out of its proxy, and items that are no proxy or hold another widget are passed over.
    QStringList texts;
    for (QGraphicsItem* item : page->items(Qt::AscendingOrder)) {
        auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
        auto* box = proxy ? qobject_cast<QCheckBox*>(proxy->widget()) : nullptr;
        if (box && box->isChecked())
            texts << box->text();
    }
    return texts;
}

// A sheet of paper at a printer's resolution that draws nothing and keeps
// each text drawn on it (its size on the paper and its glyphs' box) and each
// line, in the sheet's pixels.
class CPaperRecorder : public QPaintDevice
{
public:
    // The sheet's resolution in both directions. An A4 sheet of 210 x 297 mm becomes 9921 x 14031
    // pixels, so rounding to whole pixels moves a text by far less than the tolerances used with
    // it.
    static constexpr int kDpi = 1200;
    // One drawn text. The size is in points on paper after all scaling, the box is in the sheet's
    // pixels and runs from the font's ascent to its descent over the text's advance width, so it
    // may be larger than the ink.
    struct SText
    {
        QString text;
        double points = 0;
        QRectF box;
    };

    explicit CPaperRecorder(const QSizeF& mm)
        : m_mm(mm)
    {
    }
    QList<SText> texts() const { return m_engine.texts; }
    QList<QLineF> lines() const { return m_engine.lines; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // QPainter and the code that draws learn the sheet's size and resolution from here. Width and
    // height must agree with kDpi, and the logical and physical resolutions are the same, or sizes
    // given in points or millimetres would come out at the wrong scale on the sheet.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return qRound(m_mm.width() / 25.4 * kDpi);
        case PdmHeight:
            return qRound(m_mm.height() / 25.4 * kDpi);
        case PdmWidthMM:
            return qRound(m_mm.width());
        case PdmHeightMM:
            return qRound(m_mm.height());
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDpi;
        // Qt expects this ratio multiplied by its fixed scale factor; the factor alone therefore
        // stands for a ratio of 1, one device pixel for each painter pixel.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    // The engine behind the sheet. It holds no state of its own between calls: each draw call asks
    // the painter for its combined transform at that moment, which is why updateState() can stay
    // empty. Clipping is not applied either, so a text drawn outside a clip is still recorded.
    struct SEngine : QPaintEngine
    {
        // All features: nothing is emulated, each text reaches drawTextItem untransformed.
        SEngine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        QList<SText> texts;
        QList<QLineF> lines;
        // QPainter::begin() gives up when the engine's begin() returns false, so both ends report
        // success though there is nothing to open or close.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPath(const QPainterPath& path) override
        {
            // Curves are flattened to polylines, so each outline ends up as straight segments in
            // the list of lines. The polygons go on untransformed, since drawPolygon() maps them;
            // mapping here as well would apply the transform twice.
            for (const QPolygonF& polygon : path.toSubpathPolygons())
                drawPolygon(polygon.constData(), polygon.size(), PolylineMode);
        }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
        {
            // The base engine's line drawing also ends up here or in drawPath(), so both routes
            // fill the same list. A polyline of n points gives n - 1 segments.
            const QTransform transform = painter()->combinedTransform();
            for (int i = 0; i + 1 < count; ++i)
                lines << transform.map(QLineF(points[i], points[i + 1]));
            // A closed polygon has one more edge, from its last point back to its first. Two
            // points need none: it would repeat the only segment.
            if (mode != PolylineMode && count > 2)
                lines << transform.map(QLineF(points[count - 1], points[0]));
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QTransform transform = painter()->combinedTransform();
            // A pixel size is the painter's; a point size is laid out at the
            // screen's resolution, as the scene's text items are.
            const QFont font = item.font();
            // Brings both ways of giving a font size to painter pixels. At a screen resolution of
            // 96 dpi a 12 pt font is 12 * 96 / 72 = 16 pixels; with a scale of 12.5 onto this 1200
            // dpi sheet that is 200 sheet pixels, or 200 * 72 / 1200 = 12 pt on paper.
            const double pixels = font.pixelSize() > 0
                ? font.pixelSize()
                : font.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
            // The length that a vertical unit step has after the transform. Taken this way it
            // stays right for a rotated painter too, where m22 alone would shrink.
            const double scale = std::hypot(transform.m12(), transform.m22());
            // The position given is the left end of the baseline, so the box starts one ascent
            // above it.
            const QRectF glyphs(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            texts.append({item.text(), pixels * scale * 72.0 / kDpi, transform.mapRect(glyphs)});
        }
        Type type() const override { return QPaintEngine::User; }
    };
    QSizeF m_mm;
    // QPaintDevice asks for its engine through a const method, yet drawing changes the engine;
    // without mutable, paintEngine() could not hand it out.
    mutable SEngine m_engine;
};

} // namespace

// QtTest calls the private slots as tests in the order declared, and init() and cleanup() around
// each test and each row of its data. A test therefore starts with a new manager, view, settings,
// analyses and data folder, while the HTTP server, the client and the patient object live for the
// whole run and are only reset. Dialogs are replaced by handlers that read m_saveAnswer and
// m_printAnswer, so a test sets its answers first and then calls the manager.
class TestAnalysisChart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void missingTemplateDownloadedOnce();
    void unsafeTemplateNames_data();
    void unsafeTemplateNames();
    void unreadableTemplateLogged();
    void valuesOfSecondResultOnly();
    void headerLabels();
    void longNameWhole_data();
    void longNameWhole();
    void columnsForResults_data();
    void columnsForResults();
    void cellsStarsAndGaps();
    void pageBreakClosesGraph();
    void headerOnTop();
    void graphScale_data();
    void graphScale();
    void scaleNumberPlaces_data();
    void scaleNumberPlaces();
    void insufficientResultNotDrawn_data();
    void insufficientResultNotDrawn();
    void printedTextsReadOnPaper_data();
    void printedTextsReadOnPaper();
    void printedResultsWhole_data();
    void printedResultsWhole();
    void imageExportNames_data();
    void imageExportNames();
    void landscapeImagesPortraitBox();
    void pdfExport();
    void pdfTextWithoutLigatures();
    void defaultFileInTemp();
    void exportDialogFolder_data();
    void exportDialogFolder();
    void failedExportTold();
    void realSizePrintOnLetter();
    void csvBytes();
    void csvAnonymisedAndQuoted();
    void updateChartImage();
    void demoTemplateFromStandin();
    void modelAnalyses_data();
    void modelAnalyses();
    void modelToothTablesAndArchLength_data();
    void modelToothTablesAndArchLength();

private:
    void makeModelChart(const QVariantMap& widths, int imageScale, const QList<SMeasurementValueList>& lists = {});
    // The manager is given this object's address. As a member declared before m_manager it is
    // destroyed after it, so the address stays valid for as long as the manager exists.
    kalvora::CModelAnalyzing m_model;
    void makeChart(const QString& templateName, const QStringList& titles, int groups = 1, int perGroup = 3);
    // A one-group chart of rows (mean, SD, value of each visit); its graph.
    CChartItemGraph* makeGraphChart(const QList<QList<double>>& rows);
    QString writeImage(const QString& name);

    // Records each request, so that tests can tell whether a template was asked for; init() makes
    // it answer 404.
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    // Replaced before each test, so templates and default exports left by one test are not found
    // by the next.
    std::unique_ptr<QTemporaryDir> m_appData;
    std::unique_ptr<kalvora::CSettingData> m_settings;
    std::unique_ptr<kalvora::CAnalysisData> m_analyses;
    // One object for the whole run, to which the common store points. Tests may change its patient
    // info freely because init() writes all of it that the tests use anew.
    kalvora::CPatientData m_patient {nullptr};
    std::unique_ptr<CAnalysisChartManager> m_manager;
    std::unique_ptr<CAnalysisChartView> m_view;
    std::unique_ptr<CLogCapture> m_log;
    // The texts of the message boxes the code under test would have shown. Empty after an action
    // means the user was told nothing.
    QStringList m_messages;
    // The path the replaced save dialog returns. It is empty at the start of each test, which
    // stands for a cancelled dialog.
    QString m_saveAnswer;
    // The file each save dialog was opened with, in order, recorded even when the dialog is
    // answered as cancelled.
    QStringList m_saveProposals;
    // Takes the place of the print dialog: it may set up the printer as a user would, and returns
    // false for Cancel. With none set, the dialog counts as cancelled.
    std::function<bool(QPrinter*)> m_printAnswer;
};

void TestAnalysisChart::initTestCase()
{
    QVERIFY(m_server.start());
    m_client.setBaseUrl(m_server.baseUrl());
    kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    kalvora::CCommonstore::getInstance().setPatientData(&m_patient);
    // The three handlers capture this object and stay installed for the whole run. The message box
    // handler answers 1 at once, so that no test waits for a click.
    CChartManager::setMessageBoxHandler(
        [this](const QString&, const QString& text, int, const kalvora::MessageButtons&, QWidget*) {
            m_messages << text;
            return 1;
        });
    CAnalysisChartManager::setSaveFileDialog(
        [this](QWidget*, const QString&, const QString& proposal, const QString&) {
            m_saveProposals << proposal;
            return m_saveAnswer;
        });
    CAnalysisChartManager::setPrintDialog([this](QPrinter* printer, QWidget*) {
        return m_printAnswer ? m_printAnswer(printer) : false;
    });
}

// Order matters in here: the data folder must be set before templateFolder() is asked, and the
// store must hold the new settings and analyses before the manager and view are made and may read
// them.
void TestAnalysisChart::init()
{
    m_appData.reset(new QTemporaryDir);
    kalvora::CCommonstore::getInstance().setAppDataLocation(m_appData->path());
    const QString folder = CAnalysisChartManager::templateFolder();
    QDir().mkpath(folder);
    for (const QString& name : {kLateral, kPa})
        QFile::copy(templateFixture(name), folder + QLatin1Char('/') + name);

    m_settings.reset(new kalvora::CSettingData(nullptr));
    auto* analysis = m_settings->getSharingSettingData()->getAnalysis();
    // Three different colours, so that a test can tell from a label's HTML whether a value was
    // taken as below, at or above the norm.
    analysis->setChartUnderTextColor(QStringLiteral("#0000ff"));
    analysis->setChartMeanTextColor(QStringLiteral("#008000"));
    analysis->setChartOverTextColor(QStringLiteral("#ff0000"));
    m_settings->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(false);
    // A fixed font family keeps widths and line breaks from depending on the default font of the
    // machine the tests run on.
    m_settings->getSharingSettingData()->getEnvironment()->setFont(QStringLiteral("DejaVu Sans"));
    kalvora::CCommonstore::getInstance().setSettingData(m_settings.get());

    m_analyses.reset(new kalvora::CAnalysisData(nullptr));
    kalvora::CCommonstore::getInstance().setAnalysisData(m_analyses.get());

    // The same values are expected again in the header labels and in the CSV tests, so a change
    // here must be followed there.
    kalvora::CPatientInfo info;
    info.setChartNo(QStringLiteral("C9"));
    info.setFirstName(QStringLiteral("Anna"));
    info.setLastName(QStringLiteral("Kim"));
    info.setGender(QStringLiteral("F"));
    info.setDateOfBirth(QDate(2011, 2, 3));
    m_patient.setPatientInfo(info);

    m_server.clear();
    // Whatever is not on the disk cannot be fetched either: a template missing from the folder
    // stays missing unless a test sets another client.
    m_server.setResponder([](const ktest::SRecordedRequest&) {
        ktest::SScriptedReply reply;
        reply.status = 404;
        reply.body = "{\"errorCode\":404}";
        return reply;
    });
    m_log.reset(new CLogCapture({QStringLiteral("Analysis"), QStringLiteral("Patient")}));
    m_messages.clear();
    m_saveAnswer.clear();
    m_saveProposals.clear();
    m_printAnswer = nullptr;
    // The view's constructor takes the manager, so the manager comes first; setView() then closes
    // the circle. The log capture above is already running, so what either of them logs while
    // being made is caught too.
    m_manager.reset(new CAnalysisChartManager);
    m_view.reset(new CAnalysisChartView(m_manager.get()));
    m_manager->setView(m_view.get());
}

// The manager goes while its view, the settings and the analyses still exist. The store's pointers
// are cleared last; the settings and analyses objects themselves live until the next init()
// replaces them, when the store no longer points at them.
void TestAnalysisChart::cleanup()
{
    m_manager.reset();
    m_view.reset();
    m_log.reset();
    kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
    kalvora::CCommonstore::getInstance().setSettingData(nullptr);
}

// The handlers hold a pointer to this object and the store holds pointers to its members, so they
// are all taken back before the object goes away.
void TestAnalysisChart::cleanupTestCase()
{
    CChartManager::setMessageBoxHandler({});
    CAnalysisChartManager::setSaveFileDialog({});
    CAnalysisChartManager::setPrintDialog({});
    kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    kalvora::CCommonstore::getInstance().setPatientData(nullptr);
    kalvora::CCommonstore::getInstance().setAppDataLocation(QString());
}

// Makes a Steiner chart with one result for each title. Measurement i of group g is named
// M<g>_<i>, and its value in result t is 80 + t + i against a mean of 80 and an SD of 3.5: in the
// second result M0_2 is 83.00. Only the first measurement of each group in the first result equals
// the mean. With no titles there are no result lists at all.
void TestAnalysisChart::makeChart(const QString& templateName, const QStringList& titles, int groups, int perGroup)
{
    QJsonArray groupList;
    QList<SMeasurementValueList> lists;
    for (int t = 0; t < titles.size(); ++t)
        lists.append(SMeasurementValueList());
    for (int g = 0; g < groups; ++g) {
        QStringList names;
        for (int i = 0; i < perGroup; ++i) {
            const QString name = QStringLiteral("M%1_%2").arg(g).arg(i);
            names << name;
            for (int t = 0; t < titles.size(); ++t)
                lists[t].append(value(name, 80 + t + i, 80, 3.5f));
        }
        groupList.append(measurementGroup(QStringLiteral("Group %1").arg(g), names));
    }
    const QJsonObject analysis {{"analysisName", "Steiner"}, {"analysisLabel", "Steiner Analysis"},
                                {"measurementGroups", groupList}};
    // The analysis must be known before the chart is made, since makeAnalysisChart() is given only
    // the modality and the analysis name and not the groups themselves. The reply is replaced each
    // time, so a second call with other groups takes effect.
    m_analyses->takeAnalysesReply(QJsonObject {
        {"errorCode", 0},
        {"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"analyses", QJsonArray {analysis}}}}}});
    m_manager->makeAnalysisChart(2, templateName, QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"), lists,
                                 titles, QString());
}

// Writes a plain 300 x 200 picture whose file format follows from the name's suffix. The bare name
// is returned, without the folder, because that is how the manager is told of a chart image.
QString TestAnalysisChart::writeImage(const QString& name)
{
    QDir().mkpath(kalvora::getImagesFolder());
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.save(kalvora::getImagesFolder() + QLatin1Char('/') + name);
    return name;
}

void TestAnalysisChart::missingTemplateDownloadedOnce()
{
    makeChart(QStringLiteral("Lateral_Missing.xml"), {QStringLiteral("A")});
    // Only requests that are both for a system file and for this very name count. The server
    // answers each with 404, so a count of one also shows that a failed download is not tried
    // again while the same chart is being made.
    int downloads = 0;
    for (const ktest::SRecordedRequest& request : m_server.requests()) {
        if (request.path.startsWith("/api/v1/fs/sysfilesnoconversionbytypeandpath/type/")
            && request.target.contains("Lateral_Missing.xml"))
            ++downloads;
    }
    QCOMPARE(downloads, 1);
    // Present templates are not asked for.
    m_server.clear();
    // init() has copied this template, so nothing may go out to the file service; other requests
    // are no concern of this test.
    makeChart(kLateral, {QStringLiteral("A")});
    for (const ktest::SRecordedRequest& request : m_server.requests())
        QVERIFY(!request.path.startsWith("/api/v1/fs/"));
}

void TestAnalysisChart::unsafeTemplateNames_data()
{
    // Each name would reach outside the template folder or into another folder if it were simply
    // appended to the path; the backslash and the drive letter do so on Windows, and are refused
    // on each platform.
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << QStringLiteral("../Lateral.xml");
    QTest::newRow("separator") << QStringLiteral("sub/Lateral.xml");
    QTest::newRow("backslash") << QStringLiteral("sub\\Lateral.xml");
    QTest::newRow("drive") << QStringLiteral("C:Lateral.xml");
    QTest::newRow("absolute") << QStringLiteral("/etc/Lateral.xml");
    QTest::newRow("dots") << QStringLiteral("..");
}

void TestAnalysisChart::unsafeTemplateNames()
{
    QFETCH(QString, name);
    QVERIFY(!CAnalysisChartManager::isSafeTemplateName(name));
    // The chart is asked for with the refused name as well: the name must stop both the download
    // and the load. An empty name in the chart info shows that no template was read.
    makeChart(name, {QStringLiteral("A")});
    for (const ktest::SRecordedRequest& request : m_server.requests())
        QVERIFY(!request.path.startsWith("/api/v1/fs/"));
    QVERIFY(m_manager->analysisChartInfo()->getName().isEmpty());
}

void TestAnalysisChart::unreadableTemplateLogged()
{
    QFile broken(CAnalysisChartManager::templateFolder() + QStringLiteral("/Lateral_Broken.xml"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The elements are left open, so the file exists and can be opened but is not well-formed XML.
    // That separates this case from a missing template: the failure is logged with the file's
    // name, and the chart still gets one page.
    broken.write("<AnalysisChart><Header>");
    broken.close();
    makeChart(QStringLiteral("Lateral_Broken.xml"), {QStringLiteral("A")});
    QVERIFY(m_log->contains(QStringLiteral("Analysis Chart template load failed(Lateral_Broken.xml)")));
    QCOMPARE(m_manager->pageCount(), 1);
}

void TestAnalysisChart::valuesOfSecondResultOnly()
{
    // SNA is only in the first result and SNB only in the second. The analysis name None has not
    // been registered, so the lookup by measurement name works from the lists alone.
    QList<SMeasurementValueList> lists {{value(QStringLiteral("SNA"), 1, 2, 3)}, {value(QStringLiteral("SNB"), 4, 5, 6)}};
    m_manager->makeAnalysisChart(2, kLateral, QStringLiteral("Cephalo_Lateral"), QStringLiteral("None"), lists,
                                 {QStringLiteral("A"), QStringLiteral("B")}, QString());
    QList<SMeasurementValue> out;
    QVERIFY(m_manager->getMeasurementValues(QStringLiteral("SNB"), out));
    // Two results still give three places. Place 0 belongs to the first result, which lacks SNB,
    // and is a nameless record marked noNorm; place 1 holds the second result's 4; place 2 has no
    // result behind it and is nameless too. The gap keeps each value in its own result's column.
    QCOMPARE(out.size(), 3);
    QVERIFY(out.at(0).name.isEmpty());
    QVERIFY(out.at(0).noNorm);
    QCOMPARE(out.at(1).value, 4.0f);
    QVERIFY(out.at(2).name.isEmpty());
    // The list is emptied so that the failed lookup starts from nothing; a name in none of the
    // results gives false.
    out.clear();
    QVERIFY(!m_manager->getMeasurementValues(QStringLiteral("ANB"), out));
}

void TestAnalysisChart::headerLabels()
{
    makeChart(kLateral, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    CChartPage* page = m_manager->page(0);
    // The titles of all the results are joined into one label, each in its own brackets.
    const QStringList texts = pageTexts(page);
    QVERIFY(texts.contains(QStringLiteral("[A] [B] [C]")));
    CChartItemLabel* title = labelWithText(page, QStringLiteral("Steiner Analysis"));
    QVERIFY(title);
    // "4mm" in the template.
    QVERIFY(qAbs(title->getFontPointSize() - 11.3386) < 0.001);
    QCOMPARE(title->getSection(), 0);
    QVERIFY(!(title->flags() & QGraphicsItem::ItemIsSelectable));
    // The value label starts right after its caption and its text.
    CChartItemLabel* caption = labelWithText(page, QStringLiteral("Patient Name:"));
    CChartItemLabel* name = labelWithText(page, QStringLiteral("Kim Anna"));
    // Which of the two names comes first depends on the name format in force, so either order is
    // accepted.
    if (!name)
        name = labelWithText(page, QStringLiteral("Anna Kim"));
    QVERIFY(caption);
    QVERIFY(name);
    QFont font(caption->getFontFamily());
    font.setPointSizeF(caption->getFontPointSize());
    // The width is measured with the caption's own font on "Patient Name : ", with a blank on both
    // sides of the colon, although the label itself reads "Patient Name:". The value starts after
    // the wider text, so that is what must be measured here.
    const double w = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Patient Name : "));
    QVERIFY(qAbs(name->getRect().left() - (caption->getRect().left() + w)) < 0.01);
    // Footer: page number and count, the rule line.
    QVERIFY(texts.contains(QStringLiteral("C9")));
    QVERIFY(texts.contains(QStringLiteral("1")));
}

void TestAnalysisChart::longNameWhole_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<int>("lines");
    // The last column is the number of lines the name may take, so the rows also fix where
    // wrapping starts: the second name must still fit on one line, the third must not.
    QTest::newRow("short") << QStringLiteral("Anna") << QStringLiteral("Kim") << 1;
    QTest::newRow("46 characters") << QStringLiteral("Maximiliana") << QStringLiteral("Vandenberghe-Oosterhuis de la Croix") << 1;
    QTest::newRow("67 characters") << QStringLiteral("Maximiliano Alejandro")
                                   << QStringLiteral("Vandenberghe-Oosterhuis de la Croix-Castellano") << 2;
}

// The header's patient name is carried whole: on one line where it fits, on
// two where it does not, inside its box, at a readable size and apart from
// every other label.
void TestAnalysisChart::longNameWhole()
{
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QFETCH(int, lines);
    // The patient has to be changed before the chart is made, because the header labels get their
    // texts while the page is built. init() restores the name for the next row.
    kalvora::CPatientInfo info = m_patient.getPatientInfo();
    info.setFirstName(firstName);
    info.setLastName(lastName);
    m_patient.setPatientInfo(info);
    makeChart(kLateral, {QStringLiteral("A")});
    CChartPage* page = m_manager->page(0);
    CChartItemLabel* name = nullptr;
    QList<CChartItemLabel*> others;
    for (QGraphicsItem* item : page->items()) {
        if (auto* label = dynamic_cast<CChartItemLabel*>(item)) {
            // The name is found by its label type, since its text depends on the name format.
            // Blank labels are left out of the others: they show nothing that could collide.
            if (label->labelType() == CChartItemLabel::ePatientName)
                name = label;
            else if (!label->toPlainText().trimmed().isEmpty())
                others << label;
        }
    }
    QVERIFY(name);
    const QString shown = name->toPlainText();
    QVERIFY2(shown.contains(firstName) && shown.contains(lastName), qPrintable(shown));
    // Lines are counted through the layout of each text block, so the count is right whether the
    // text was wrapped by the layout or split into blocks.
    int count = 0;
    for (QTextBlock block = name->document()->begin(); block.isValid(); block = block.next())
        count += block.layout()->lineCount();
    QCOMPARE(count, lines);
    QVERIFY(name->getFontPointSize() >= CChartItemLabel::kSmallestFitPoints);
    const QRectF text = ktest::chartLabelTextRect(name);
    // The text may stand out of its box by 1.5 scene units, which leaves room for rounding and the
    // fonts' own margins but not for a further line.
    QVERIFY2(name->getRect().adjusted(-1.5, -1.5, 1.5, 1.5).contains(text), qPrintable(shown));
    for (CChartItemLabel* other : qAsConst(others))
        QVERIFY2(!ktest::chartLabelTextRect(other).intersects(text), qPrintable(other->toPlainText()));
}

void TestAnalysisChart::columnsForResults_data()
{
    QTest::addColumn<int>("results");
    QTest::addColumn<int>("valueCells");
    // Three measurements for each result, so the cells are three times the results.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 3;
    QTest::newRow("two") << 2 << 6;
    QTest::newRow("three") << 3 << 9;
}

void TestAnalysisChart::columnsForResults()
{
    QFETCH(int, results);
    QFETCH(int, valueCells);
    QStringList titles;
    for (int i = 0; i < results; ++i)
        titles << QStringLiteral("T%1").arg(i + 1);
    makeChart(kLateral, titles);
    CChartPage* page = m_manager->page(0);
    // Columns in millimetres: from the mean column's left (40) to a blank of
    // 1.5 before the graph's left (100), half a share for the mean; more where
    // its widest text needs it, never so little that it wraps.
    const double c = (100.0 - 1.5 - 40.0) / (qMax(1, results) + 1);
    // With results the mean column reads 80.00, without any it reads "-". The first result's first
    // value is 80.00 as well, so this relies on labelWithText() returning the lowest of the equal
    // labels. Half a share is 58.5 / 2 / 2 = 14.6 mm with one result and 58.5 / 4 / 2 = 7.3 mm
    // with three; no results are laid out like one.
    CChartItemLabel* mean = labelWithText(page, results ? QStringLiteral("80.00") : QStringLiteral("-"));
    QVERIFY(mean);
    // Despite its name this rectangle is in scene units; dividing by pxPerMm turns its width into
    // millimetres.
    const QRectF mm = QRectF(mean->getRect().left() - page->pageRect().left(), 0, mean->getRect().width(), 0);
    const double pxPerMm = page->dpiX() / 25.4;
    QVERIFY(mm.width() / pxPerMm > c / 2 - 0.01);
    QVERIFY(mean->document()->idealWidth() <= mean->getRect().width());
    QCOMPARE(mean->document()->lineCount(), 1);
    // The exact half share is only asked for where the text fits it with a millimetre to spare. A
    // wider text may widen the column, and then only the lower limit above applies.
    if (mean->document()->idealWidth() + pxPerMm < c / 2 * pxPerMm)
        QVERIFY(qAbs(mm.width() / pxPerMm - c / 2) < 0.01);
    // Cells that read 80.00 cannot be told from the mean column and are not counted, so the count
    // stays below the full number. With two results the values are 80, 81, 82 and 81, 82, 83: five
    // are counted against a limit of six.
    int cells = 0;
    for (const QString& text : pageTexts(page))
        cells += text.startsWith(QLatin1String("8")) && text != QLatin1String("80.00") ? 1 : 0;
    // Value cells read 80.00, 81.00, ... ; the mean column adds one "80.00" per row.
    QVERIFY(cells <= valueCells);
    int headers = 0;
    for (const QString& text : pageTexts(page))
        headers += text.startsWith(QLatin1String("T")) ? 1 : 0;
    QCOMPARE(headers, results);
}

void TestAnalysisChart::cellsStarsAndGaps()
{
    // The stars follow the distance from the mean in whole SDs, at most three: U is 2.5 SDs below
    // and gets two, O is 7 above and still gets three. With an SD of 0 no such ratio exists, and
    // the difference itself decides: 0.004 earns no star, 0.025 earns two.
    SMeasurementValue under = value(QStringLiteral("U"), 80 - 2.5f * 2, 80, 2);
    SMeasurementValue over = value(QStringLiteral("O"), 80 + 7 * 2, 80, 2);
    SMeasurementValue zeroSdSmall = value(QStringLiteral("Z1"), 80.004f, 80, 0);
    SMeasurementValue zeroSdLarge = value(QStringLiteral("Z2"), 80.025f, 80, 0);
    SMeasurementValue secondOnly = value(QStringLiteral("S"), 5, 1, 1);
    QList<SMeasurementValueList> lists {{under, over, zeroSdSmall, zeroSdLarge}, {secondOnly}};
    const QJsonObject analysis {{"analysisName", "Stars"}, {"analysisLabel", "Stars"},
                                {"measurementGroups", QJsonArray {measurementGroup(QStringLiteral("G"),
                                                                                   {"U", "O", "Z1", "Z2", "S"})}}};
    m_analyses->takeAnalysesReply(QJsonObject {
        {"errorCode", 0},
        {"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"analyses", QJsonArray {analysis}}}}}});
    m_manager->makeAnalysisChart(2, kLateral, QStringLiteral("Cephalo_Lateral"), QStringLiteral("Stars"), lists,
                                 {QStringLiteral("First"), QStringLiteral("Second")}, QString());
    CChartPage* page = m_manager->page(0);
    const QStringList texts = pageTexts(page);
    QVERIFY(texts.contains(QStringLiteral("75.00 **")));
    QVERIFY(texts.contains(QStringLiteral("94.00 ***")));
    QVERIFY(texts.contains(QStringLiteral("80.00")));
    // 80.025 has no exact float value, so the rounding to two places may go either way.
    QVERIFY(texts.contains(QStringLiteral("80.03 **")) || texts.contains(QStringLiteral("80.02 **")));
    // Only the second result has S: value 1 "Insufficient", value 2 shown, mean and SD "-".
    QVERIFY(texts.contains(QStringLiteral("Insufficient")));
    QVERIFY(texts.contains(QStringLiteral("5.00 ***")));
    // Exactly two, both in the row of S. The mean and SD cells follow the first result, which
    // lacks S, even though the second result's record carries a norm. The rows with an SD of 0
    // must not show "-" there.
    QCOMPARE(texts.count(QStringLiteral("-")), 2);
    // The stars of a value below the mean take the under colour.
    for (QGraphicsItem* item : page->items()) {
        auto* label = dynamic_cast<CChartItemLabel*>(item);
        if (label && label->toPlainText() == QLatin1String("75.00 **"))
            QVERIFY(label->toHtml().contains(QStringLiteral("#0000ff")));
        if (label && label->toPlainText() == QLatin1String("94.00 ***"))
            QVERIFY(label->toHtml().contains(QStringLiteral("#ff0000")));
        // Starred or not, a result stands at the right of its column, as the template says.
        if (label && (label->toPlainText().endsWith(QLatin1Char('*')) || label->toPlainText() == QLatin1String("80.00")))
            QVERIFY2(label->document()->begin().blockFormat().alignment() & Qt::AlignRight,
                     qPrintable(label->toPlainText()));
    }
}

void TestAnalysisChart::pageBreakClosesGraph()
{
    // 75 rows cannot fit on one page. Each page then has graphs of its own for the rows that stand
    // on it.
    makeChart(kLateral, {QStringLiteral("A")}, 3, 25);
    QVERIFY(m_manager->pageCount() >= 2);
    int rowsInGraphs = 0;
    for (int p = 0; p < m_manager->pageCount(); ++p) {
        CChartPage* page = m_manager->page(p);
        // The lower limit for rows, 24 mm above the page's bottom edge in scene units; at 96 dpi
        // that is 24 * 96 / 25.4 = 90.7 units. Graphs must end there, with one unit for rounding,
        // and labels of the table section must start above it.
        const double footerTop = page->pageRect().bottom() - (10 + 14) * page->dpiY() / 25.4;
        for (QGraphicsItem* item : page->items()) {
            if (auto* graph = dynamic_cast<CChartItemGraph*>(item)) {
                rowsInGraphs += graph->rows().size();
                QVERIFY(graph->getRect().bottom() <= footerTop + 1);
            }
            if (auto* label = dynamic_cast<CChartItemLabel*>(item)) {
                if (label->getSection() == 3)
                    QVERIFY(label->getRect().top() < footerTop);
            }
        }
    }
    // The sum over all pages shows that no row was dropped or drawn twice at a page break.
    QCOMPARE(rowsInGraphs, 75);
    // The continuation page has no header labels.
    QVERIFY(!labelWithText(m_manager->page(1), QStringLiteral("Steiner Analysis")));
    QVERIFY(labelWithText(m_manager->page(1), QStringLiteral("2")));
    // Every page's footer counts all pages, the first one's too.
    for (int p = 0; p < m_manager->pageCount(); ++p) {
        // Comparing a whole list also checks that each page has exactly one page count label. The
        // total is known only once the last page exists, so the earlier pages have to be filled in
        // afterwards.
        QStringList counts;
        for (QGraphicsItem* item : m_manager->page(p)->items())
            if (auto* label = dynamic_cast<CChartItemLabel*>(item); label && label->labelType() == CChartItemLabel::ePageCount)
                counts << label->toPlainText();
        QCOMPARE(counts, QStringList {QString::number(m_manager->pageCount())});
    }
}

void TestAnalysisChart::headerOnTop()
{
    makeChart(kPa, {QStringLiteral("A")}, 2, 2);
    CChartPage* page = m_manager->page(0);
    int headers = 0;
    // This template puts the column headers once above all groups, the lateral one repeats them
    // for each group; with two groups that gives one and two.
    for (const QString& text : pageTexts(page))
        headers += text == QLatin1String("Measure Name") ? 1 : 0;
    QCOMPARE(headers, 1);
    // The same manager makes the second chart. A count of exactly two on page 0 also shows that
    // the first chart's pages were replaced and not added to.
    makeChart(kLateral, {QStringLiteral("A")}, 2, 2);
    headers = 0;
    for (const QString& text : pageTexts(m_manager->page(0)))
        headers += text == QLatin1String("Measure Name") ? 1 : 0;
    QCOMPARE(headers, 2);
}

void TestAnalysisChart::graphScale_data()
{
    QTest::addColumn<float>("sd");
    QTest::addColumn<bool>("noNorm");
    QTest::addColumn<int>("increment");
    // The increment is the value between two ticks, taken from the leading digit of the SD: 3.4
    // gives 3, 0.5 gives 5 from its first decimal, 25 gives 2 tens, so 20. An SD with nothing
    // before its second decimal falls back to 1, and without a norm the SD is not looked at.
    QTest::newRow("3.4") << 3.4f << false << 3;
    QTest::newRow("0.5") << 0.5f << false << 5;
    QTest::newRow("25") << 25.0f << false << 20;
    QTest::newRow("0.004") << 0.004f << false << 1;
    QTest::newRow("no norm") << 3.4f << true << 1;
}

void TestAnalysisChart::graphScale()
{
    QFETCH(float, sd);
    QFETCH(bool, noNorm);
    QFETCH(int, increment);
    SMeasurementValue record = value(QStringLiteral("X"), 80, 80, sd);
    record.noNorm = noNorm;
    float step = 0;
    int k = 0;
    // The 12 is the distance between two ticks, and step is the length of one unit of measurement
    // within it: with an increment of 3 a unit is 4 long, with 20 it is 0.6.
    CChartItemGraph::computeScale(record, 12.0f, &step, &k);
    QCOMPARE(k, increment);
    QCOMPARE(step, 12.0f / float(increment));
}

void TestAnalysisChart::scaleNumberPlaces_data()
{
    // Ticks 10 apart, so a number moves at most 2 off its tick; the numbers'
    // widths in a graph 80 wide, a blank of 2; results' upright lines at the
    // given x.
    QTest::addColumn<QVector<double>>("ticks");
    QTest::addColumn<QVector<double>>("widths");
    QTest::addColumn<QVector<double>>("results");
    QTest::addColumn<QVector<int>>("shown");
    QTest::addColumn<QVector<double>>("lefts");
    const QVector<double> ten {10, 20, 30, 40, 50, 60, 70};
    // A centred number starts half its width left of its tick: 20 - 10 / 2 = 15, and 60 - 6 / 2 =
    // 57.
    QTest::newRow("centred on their ticks") << QVector<double> {20, 40, 60} << QVector<double> {10, 10, 6}
                                            << QVector<double> {} << QVector<int> {0, 1, 2}
                                            << QVector<double> {15, 35, 57};
    // Centred on 4, a number 10 wide would start at -1. It is pushed to 0, a move of 1 and so
    // within the 2 allowed.
    QTest::newRow("at the left edge, moved less than a fifth")
        << QVector<double> {4, 16} << QVector<double> {10, 4} << QVector<double> {} << QVector<int> {0, 1}
        << QVector<double> {0, 14};
    // On tick 2 the same number would start at -3 and would need a move of 3, so it is dropped;
    // the others keep their places.
    QTest::newRow("past the left edge: left out")
        << QVector<double> {2, 12, 22} << QVector<double> {10, 4, 4} << QVector<double> {} << QVector<int> {1, 2}
        << QVector<double> {10, 20};
    // The number 12 wide would start at 34, only 1 after its neighbour's end at 33, so it moves to
    // 35 and ends at 47. The next one then moves from 47 to 49, its full 2, and ends at 55, which
    // leaves the one after it in place at 57.
    QTest::newRow("neighbours a little too close: each moves its fifth")
        << ten << QVector<double> {6, 6, 6, 12, 6, 6, 6} << QVector<double> {} << QVector<int> {0, 1, 2, 3, 4, 5, 6}
        << QVector<double> {7, 17, 27, 35, 49, 57, 67};
    // Numbers 9 wide with a blank of 2 need 11 each where the ticks give 10, so each would stand
    // one further off than the last. Seven in a row need shifts that span 6, but from -2 to 2
    // there are only 4.
    QTest::newRow("no room for all: every second, through the middle")
        << ten << QVector<double> {9, 9, 9, 9, 9, 9, 9} << QVector<double> {} << QVector<int> {1, 3, 5}
        << QVector<double> {15.5, 35.5, 55.5};
    // Every second tick gives 20, and a number with its blank needs 26. The ends are pushed in
    // from -2 to 0 and from 58 to 56 to stay inside the width of 80, each by the full 2.
    QTest::newRow("no room for every second: the ends and the middle")
        << ten << QVector<double> {24, 24, 24, 24, 24, 24, 24} << QVector<double> {} << QVector<int> {0, 3, 6}
        << QVector<double> {0, 28, 56};
    // Centred, the middle number covers 37 to 43, and the margin of 1 in the blocked test reaches
    // the result at 44. At 36.875 that margin ends at 43.875, just short of it.
    QTest::newRow("a result beside a number: it moves aside")
        << QVector<double> {20, 40, 60} << QVector<double> {6, 6, 6} << QVector<double> {44} << QVector<int> {0, 1, 2}
        << QVector<double> {17, 36.875, 57};
    // The middle number covers 35 to 45. Even moved left by the full 2 its margin ends at 44, on
    // the result, so there is no free place for it.
    QTest::newRow("a result on a number: left out")
        << QVector<double> {20, 40, 60} << QVector<double> {10, 10, 10} << QVector<double> {44} << QVector<int> {0, 2}
        << QVector<double> {15, 55};
    // The result at 5 blocks tick 0 and the one at 40 blocks the middle tick wherever they are
    // moved. On the left the next candidate is tick 1, which spans 8 to 32 and is free; on the
    // right the last tick can stay.
    QTest::newRow("the ends and the middle in results' way: the outermost free one each side")
        << ten << QVector<double> {24, 24, 24, 24, 24, 24, 24} << QVector<double> {5, 40} << QVector<int> {1, 6}
        << QVector<double> {8, 56};
    QTest::newRow("none") << QVector<double> {} << QVector<double> {} << QVector<double> {} << QVector<int> {}
                          << QVector<double> {};
}

// Each number stands within a fifth of a tick of its tick, or is not shown:
// fewer numbers where the graph has no room, none over a result.
void TestAnalysisChart::scaleNumberPlaces()
{
    QFETCH(QVector<double>, ticks);
    QFETCH(QVector<double>, widths);
    QFETCH(QVector<double>, results);
    QFETCH(QVector<int>, shown);
    QFETCH(QVector<double>, lefts);
    // A place is blocked when a result's line runs through the number or within 1 of it on either
    // side; the limits themselves count as blocked.
    const CChartItemGraph::FBlocked blocked = [&results](double left, double width) {
        return std::any_of(results.begin(), results.end(),
                           [&](double x) { return left - 1 <= x && left + width + 1 >= x; });
    };
    const QVector<CChartItemGraph::SNumberPlace> places = CChartItemGraph::placeNumbers(ticks, widths, 80, 2, 10, blocked);
    QVector<int> ticksShown;
    QVector<double> placed;
    for (const CChartItemGraph::SNumberPlace& place : places) {
        ticksShown << place.tick;
        placed << place.left;
        // Checked for each placed number apart from the expected places: the number's centre may
        // be at most 2, a fifth of the 10 between ticks, from its tick. The tiny addition is for
        // rounding.
        QVERIFY(qAbs(place.left + widths.at(place.tick) / 2 - ticks.at(place.tick)) <= 2 + 1e-9);
    }
    QCOMPARE(ticksShown, shown);
    QCOMPARE(placed.size(), lefts.size());
    for (int i = 0; i < placed.size(); ++i)
        QVERIFY2(qAbs(placed.at(i) - lefts.at(i)) < 1e-9, qPrintable(QStringLiteral("%1: %2").arg(i).arg(placed.at(i))));
}

void TestAnalysisChart::printedTextsReadOnPaper_data()
{
    // Rows of (mean, SD, value of each visit).
    QTest::addColumn<QList<QList<double>>>("rows");
    // The demo clinic's Steiner norms: SDs equal to the tick increment put
    // the band's edges on the ticks next to the mean; three-digit numbers.
    const QList<QList<double>> steiner {{82, 2, 79.5, 84.1, 82},  {80, 2, 76.4, 80, 81.9}, {2, 2, 3.1, 4.1, 0.1},
                                        {14, 3, 17.2, 14, 11},   {32, 5, 38.4, 27.9, 32}, {22, 6, 27.3, 16, 22.1},
                                        {4, 2, 6.2, 2.1, 4},     {25, 6, 31.5, 25, 19.2}, {4, 2, 1.1, 4.2, 8.4},
                                        {131, 6, 124.9, 137, 131}, {0, 2, -2.1, 2, 0.2}, {0, 2, 1.9, -4, 0}};
    QList<QList<double>> one, two;
    for (const QList<double>& row : steiner) {
        // A row is mean, SD and then the visits, so three entries are one visit and four are two.
        one << row.mid(0, 3);
        two << row.mid(0, 4);
    }
    QTest::newRow("Steiner, one visit") << one;
    QTest::newRow("Steiner, two visits") << two;
    // Downs: decimal and negative means, values on the scale's numbers.
    QTest::newRow("Downs, two visits") << QList<QList<double>> {
        {87.8, 3.6, 84.8, 90.8}, {0, 5.1, -10, 5},     {-4.6, 3.7, -7.6, -1.6}, {21.9, 3.2, 18.9, 27.9},
        {59.4, 3.8, 56.4, 62.4}, {9.3, 3.8, 6.3, 12.3}, {135.4, 5.8, 130, 140},  {14.5, 6.9, 8.5, 20.5},
        {1.4, 6.1, -4.6, 7.4},   {2.7, 1.8, 1.7, 3.7}};
}

// Every text of a printed chart page reads at 6 pt or more on the paper, the
// result graph's scale numbers too; each graph row shows the number of every
// tick of its scale, left to right, on the row's own line of print (centred
// on its axis, inside the row and the graph), each crossed by no line and
// apart from every other text.
void TestAnalysisChart::printedTextsReadOnPaper()
{
    QFETCH(QList<QList<double>>, rows);
    CChartItemGraph* graph = makeGraphChart(rows);
    QVERIFY(graph);
    CChartPage* page = m_manager->page(0);

    // Printed as the print command prints, onto the recording sheet.
    CPaperRecorder paper(m_manager->currentPaperSizeMm());
    // printPages() wants a printer as well as a painter, but the pages are drawn with the painter,
    // and that one is open on the recording sheet. So nothing goes to a real printer.
    QPrinter printer;
    QPainter painter(&paper);
    QVERIFY(m_manager->printPages(&printer, &painter, 0, 1));
    painter.end();
    const QList<CPaperRecorder::SText> texts = paper.texts();
    // Each row has at least a name, a mean, an SD and a value. This also keeps the loop that
    // follows from passing on an empty list.
    QVERIFY(texts.size() > rows.size() * 4);
    // A hundredth of a point for the sheet's whole pixels.
    for (const CPaperRecorder::SText& text : texts)
        QVERIFY2(text.points >= 6.0 - 0.01,
                 qPrintable(QStringLiteral("\"%1\" at %2 pt").arg(text.text).arg(text.points, 0, 'f', 2)));

    // The sheet's pixels of a scene point: the page's paper fills the sheet.
    const QRectF sheet = page->pageRect();
    // One factor serves both directions, since the sheet has the proportions of the page.
    const double scale = paper.width() / sheet.width();
    const auto toSheet = [&](const QPointF& p) { return (p - sheet.topLeft()) * scale; };
    const QRectF box = graph->getRect();
    const double h = box.height() / rows.size();
    const QRectF graphOnSheet(toSheet(box.topLeft()), toSheet(box.bottomRight()));
    // Half a point around the glyphs.
    const double clear = 0.5 * CPaperRecorder::kDpi / 72.0;
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    // The whole numbers on the graph, by the row whose band holds their middle.
    QVector<QList<CPaperRecorder::SText>> byRow(rows.size());
    // The cells of the table carry two decimals and so do not match the pattern; a whole number
    // outside the graph, such as the page number, fails the second test. What is left are the
    // scale's numbers, including one that sticks out of the graph, which the next check then
    // reports.
    for (int i = 0; i < texts.size(); ++i) {
        const QRectF glyphs = texts.at(i).box;
        if (!whole.match(texts.at(i).text).hasMatch() || !graphOnSheet.adjusted(-clear, -clear, clear, clear).intersects(glyphs))
            continue;
        QVERIFY2(graphOnSheet.adjusted(-1, -1, 1, 1).contains(glyphs),
                 qPrintable(QStringLiteral("\"%1\" leaves the graph").arg(texts.at(i).text)));
        const QRectF around = glyphs.adjusted(-clear, -clear, clear, clear);
        for (const QLineF& line : paper.lines())
            QVERIFY2(!kalvora::segmentCrossesBox(line, around), qPrintable(QStringLiteral("\"%1\" is crossed by a line").arg(texts.at(i).text)));
        for (int j = 0; j < texts.size(); ++j)
            QVERIFY2(j == i || !texts.at(j).box.intersects(around),
                     qPrintable(QStringLiteral("\"%1\" touches \"%2\"").arg(texts.at(i).text, texts.at(j).text)));
        // The middle of the number picks the row; the bound covers a middle that falls on the
        // graph's lower edge, where the division would give one row too many.
        const int row = qBound(0, int((glyphs.center().y() - graphOnSheet.top()) / (h * scale)), rows.size() - 1);
        byRow[row].append(texts.at(i));
    }

    // Each row's numbers: every tick's, in order, inside the row, centred on its axis.
    for (int r = 0; r < rows.size(); ++r) {
        const SMeasurementValue first = graph->rows().at(r).value(0);
        float step = 0;
        int k = 1;
        CChartItemGraph::computeScale(first, float(box.width()) * 0.125f, &step, &k);
        // The ticks stand on multiples of the increment, so the mean is rest units to the right of
        // one. For a mean of 131 and an SD of 6 the increment is 6 and the rest 5; eight ticks
        // then run from 131 - 5 - 18 = 108 to 150. For 82 and 2 they start at 76, and the eighth,
        // 90, lies on the right edge and is dropped.
        const float rest = std::fmod(first.mean, float(k));
        QStringList ticks;
        for (int i = 0; i < 8; ++i) {
            const float x = float(box.width()) * 0.5f - step * rest - 3 * float(box.width()) * 0.125f
                + float(i) * float(box.width()) * 0.125f;
            if (x > 0 && x < float(box.width()))
                ticks << QString::number(int(std::trunc(first.mean - rest - 3 * k + i * k)));
        }
        QList<CPaperRecorder::SText> shown = byRow.at(r);
        // The order of drawing need not be the order on the paper, so the numbers are sorted by
        // their left edges before they are read.
        std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
        QStringList read;
        const double axis = graphOnSheet.top() + (r + 0.5) * h * scale;
        const QRectF band(graphOnSheet.left(), graphOnSheet.top() + r * h * scale, graphOnSheet.width(), h * scale);
        for (const CPaperRecorder::SText& text : shown) {
            read << text.text;
            QVERIFY2(band.adjusted(-1, -1, 1, 1).contains(text.box) && qAbs(text.box.center().y() - axis) < clear,
                     qPrintable(QStringLiteral("row %1: \"%2\" off its line").arg(r).arg(text.text)));
        }
        // Some may be left out (no room, or a result there), never out of order.
        QVERIFY2(!read.isEmpty(), qPrintable(QStringLiteral("row %1 has no numbers").arg(r)));
        // The numbers read must be a subsequence of the ticks. The position only moves forward and
        // passes each match, so with ticks 76 78 80 82 the reading 76 80 is accepted, while 80 76
        // or 80 80 runs off the end and fails.
        int at = 0;
        for (const QString& number : qAsConst(read)) {
            while (at < ticks.size() && ticks.at(at) != number)
                ++at;
            QVERIFY2(at < ticks.size(), qPrintable(QStringLiteral("row %1: %2 of %3").arg(r).arg(read.join(QLatin1Char(' ')), ticks.join(QLatin1Char(' ')))));
            ++at;
        }
    }
}

CChartItemGraph* TestAnalysisChart::makeGraphChart(const QList<QList<double>>& rows)
{
    // The first row decides the number of visits, so the list must not be empty and all rows must
    // be at least as long. The month in the title is v + 3 behind a fixed 0, which makes a valid
    // date for up to seven visits.
    const int visits = rows.first().size() - 2;
    QList<SMeasurementValueList> lists;
    QStringList titles;
    for (int v = 0; v < visits; ++v) {
        lists.append(SMeasurementValueList());
        titles << QStringLiteral("2024-0%1-05").arg(v + 3);
    }
    QStringList names;
    for (int i = 0; i < rows.size(); ++i) {
        names << QStringLiteral("M0_%1").arg(i);
        for (int v = 0; v < visits; ++v)
            lists[v].append(value(names.last(), float(rows[i][2 + v]), float(rows[i][0]), float(rows[i][1])));
    }
    const QJsonObject analysis {{"analysisName", "Steiner"}, {"analysisLabel", "Steiner Analysis"},
                                {"measurementGroups", QJsonArray {measurementGroup(QStringLiteral("Group 0"), names)}}};
    m_analyses->takeAnalysesReply(QJsonObject {
        {"errorCode", 0},
        {"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"analyses", QJsonArray {analysis}}}}}});
    m_manager->makeAnalysisChart(2, kLateral, QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"), lists,
                                 titles, QString());
    // The callers look at page 0 only, so a chart that needed a second page is refused here, and
    // so is a graph that does not hold all the rows. Callers must check for null.
    if (m_manager->pageCount() != 1)
        return nullptr;
    CChartItemGraph* graph = nullptr;
    for (QGraphicsItem* item : m_manager->page(0)->items())
        if (auto* found = dynamic_cast<CChartItemGraph*>(item))
            graph = found;
    return graph && graph->rows().size() == rows.size() ? graph : nullptr;
}

namespace {

// The norms and results of three analyses as a clinic's charts hold them:
// rows of (mean, SD, visit 1, visit 2, visit 3), values on ticks, on the
// mean, beyond the graph and beside the band's edges among them.
QList<QList<double>> steinerRows()
{
    return {{82, 2, 79.5, 84.1, 82},  {80, 2, 80, 76.4, 81.9},   {2, 2, 3.1, 4.1, 0.1},    {14, 3, 17.2, 14, 11},
            {32, 5, 38.4, 27.9, 32},  {22, 6, 27.3, 16, 22.1},   {4, 2, 6.2, 2.1, 4},      {25, 6, 31.5, 25, 19.2},
            {4, 2, 1.1, 4.2, 8.4},    {131, 6, 108, 137, 131},   {0, 2, -2.1, 2, 0.2},     {0, 2, 1.9, -4, 0}};
}

QList<QList<double>> downsRows()
{
    return {{87.8, 3.6, 84.8, 90.8, 87.8}, {0, 5.1, -10, 5, 0},        {-4.6, 3.7, -7.6, -1.6, -4},
            {21.9, 3.2, 18.9, 27.9, 22},   {59.4, 3.8, 56.4, 62.4, 60}, {9.3, 3.8, 6.3, 12.3, 9.3},
            {135.4, 5.8, 130, 140, 120},   {14.5, 6.9, 8.5, 20.5, 12},  {1.4, 6.1, -4.6, 7.4, 1.4},
            {2.7, 1.8, 1.7, 3.7, 2.7}};
}

QList<QList<double>> rickettsRows()
{
    return {{90, 3.5, 86.5, 90, 93.5},   {87, 3, 84, 87.5, 90},       {26, 4.5, 30.5, 26, 21.5}, {47, 4, 43, 47, 51},
            {26, 4, 22, 26.5, 30},      {2, 2, 4, 2, 0},             {1, 2.3, 3.3, 1, -1.3},    {15, 3, 12, 15, 18},
            {22, 4, 26, 22, 18},        {130, 6, 124, 130, 136},     {-2, 2, 0, -2, -4}};
}

// A PDF's words with their boxes in points, from its text layer.
struct SWord
{
    QString text;
    QRectF box;
};

// Reads the first page only. The boxes are in points from the page's top left corner, y growing
// downwards, which is also how the scene is laid out. Texts stay escaped as HTML, which makes no
// difference to numbers. If the tool fails the list is empty.
QList<SWord> pdfWords(const QString& file)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("1"), file, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QList<SWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The first page's width and height in points, or an invalid size, which isEmpty() reports, when
// the tool gave no such line.
QSizeF pdfPagePoints(const QString& file)
{
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const QRegularExpressionMatch m = size.match(run(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace

void TestAnalysisChart::printedResultsWhole_data()
{
    QTest::addColumn<QList<QList<double>>>("rows");
    QTest::addColumn<int>("visits");
    const QList<QPair<const char*, QList<QList<double>>>> analyses {
        {"Steiner", steinerRows()}, {"Downs", downsRows()}, {"Ricketts", rickettsRows()}};
    for (const auto& analysis : analyses) {
        for (const int visits : {1, 3}) {
            // The row lists hold three visits; the first 2 + visits entries keep the norm and as
            // many results as wanted. That gives six data rows, each analysis with one visit and
            // with three.
            QList<QList<double>> rows;
            for (const QList<double>& row : analysis.second)
                rows << row.mid(0, 2 + visits);
            QTest::addRow("%s, %d visit%s", analysis.first, visits, visits > 1 ? "s" : "") << rows << visits;
        }
    }
}

// Read back from the printed PDF against the graph's own arithmetic: every
// result line, from the top centre through each row's point to the bottom
// centre, shows whole in its colour on the page, no number's box lies on
// one, and every number stands within a fifth of a tick of its tick.
void TestAnalysisChart::printedResultsWhole()
{
    QFETCH(QList<QList<double>>, rows);
    QFETCH(int, visits);
    CChartItemGraph* graph = makeGraphChart(rows);
    QVERIFY(graph);
    const QRectF sheet = m_manager->page(0)->pageRect();
    const QRectF box = graph->getRect();
    QTemporaryDir out;
    m_saveAnswer = out.filePath(QStringLiteral("graph.pdf"));
    QVERIFY(m_manager->exportChart(true, false, QString()));
    const QSizeF points = pdfPagePoints(m_saveAnswer);
    QVERIFY(!points.isEmpty());
    const double toPoints = points.width() / sheet.width();
    // The lines and boxes below are mapped with the one factor taken from the widths, which is
    // only right if the PDF page has the same proportions as the scene's page. One percent is
    // allowed for the rounding of the paper size.
    QVERIFY(qAbs(points.height() / sheet.height() - toPoints) < 0.01 * toPoints);
    const auto onPaper = [&](const QPointF& p) { return (p - sheet.topLeft()) * toPoints; };

    // The graph's scale by its own arithmetic, in scene units from the box.
    const double W = box.width();
    const double h = box.height() / rows.size();
    const double u = W / 8;
    const double c = W / 2;
    // Repeats the scale in double and without calling computeScale(), so a mistake in the drawing
    // code is not carried into the expected lines. Tens are tried first, then units, then tenths:
    // an SD of 25 gives 20, one of 4.5 gives 4, and a unit is then an eighth of the width divided
    // by 4.
    const auto stepOf = [&](double sd) {
        int k = 1;
        if (std::trunc(sd / 10) > 0)
            k = int(std::trunc(sd / 10)) * 10;
        else if (std::trunc(sd) > 0)
            k = int(std::trunc(sd)) % 10;
        else if (std::trunc(sd * 10) > 0)
            k = int(std::trunc(sd * 10)) % 10;
        return std::make_pair(k, u / k);
    };
    QVector<QLineF> results[3];
    for (int v = 0; v < visits; ++v) {
        QPointF last(c, 0);
        for (int r = 0; r < rows.size(); ++r) {
            // A result beyond the scale is held at the graph's edge, so its line must still be
            // visible there. In the Steiner row of mean 131 and SD 6 the value 108 lies 23 units
            // left, at 0.5 - 23 / 48 = 0.02 of the width, just inside.
            const double x = qBound(0.0, c + (rows[r][2 + v] - rows[r][0]) * stepOf(rows[r][1]).second, W);
            const QPointF point(x, (r + 0.5) * h);
            results[v] << QLineF(last, point);
            last = point;
        }
        // The line to the bottom centre makes one segment more than there are rows: twelve rows
        // give thirteen.
        results[v] << QLineF(last, QPointF(c, rows.size() * h));
        // The points so far are measured from the graph's corner; they are moved to the scene and
        // then to points on the paper, where both the pixels and the words are compared with them.
        for (QLineF& line : results[v])
            line = QLineF(onPaper(line.p1() + box.topLeft()), onPaper(line.p2() + box.topLeft()));
    }

    // Pixels: at 288 dpi, four to a point.
    constexpr double kDpi = 288;
    bool ok = false;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), m_saveAnswer,
                                     out.filePath(QStringLiteral("page"))},
        &ok);
    QVERIFY(ok);
    // The tool adds the page number to the name it is given, and how it pads it is not relied on,
    // so the file is looked up by pattern.
    const QStringList pngs = QDir(out.path()).entryList({QStringLiteral("page*.png")});
    QCOMPARE(pngs.size(), 1);
    const QImage page = QImage(out.filePath(pngs.first())).convertToFormat(QImage::Format_RGB32);
    const double perPoint = kDpi / 72.0;
    // A result's colour (blue, green or red, whichever lies on top) within a pixel of the line.
    const auto coloured = [&](const QPointF& p) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint at = (p * perPoint).toPoint() + QPoint(dx, dy);
                if (!page.rect().contains(at))
                    continue;
                const QColor pixel = page.pixelColor(at);
                // Grey, black and white have nearly equal red, green and blue, while a pure colour
                // has a wide spread. A spread of more than 90 still accepts pixels that are mixed
                // with the white around them at a line's edge.
                const int high = qMax(pixel.red(), qMax(pixel.green(), pixel.blue()));
                const int low = qMin(pixel.red(), qMin(pixel.green(), pixel.blue()));
                if (high - low > 90)
                    return true;
            }
        }
        return false;
    };
    for (int v = 0; v < visits; ++v) {
        for (int i = 0; i < results[v].size(); ++i) {
            const QLineF line = results[v].at(i);
            // About one sample for each pixel along the line, so a gap as wide as a few pixels
            // cannot fall between two samples.
            const int samples = qMax(2, int(line.length() * perPoint));
            int hidden = 0;
            QPointF first;
            for (int s = 0; s <= samples; ++s) {
                const QPointF p = line.pointAt(double(s) / samples);
                if (!coloured(p)) {
                    // Only the first hidden point is kept, while the count goes on, so the message
                    // tells both where a gap starts and how large it is.
                    if (hidden++ == 0)
                        first = p;
                }
            }
            QVERIFY2(hidden == 0, qPrintable(QStringLiteral("visit %1, line %2: %3 of %4 samples hidden, first at (%5, %6) pt")
                                                 .arg(v + 1).arg(i).arg(hidden).arg(samples + 1)
                                                 .arg(first.x(), 0, 'f', 1).arg(first.y(), 0, 'f', 1)));
        }
    }

    // Numbers: each within a fifth of a tick of the tick of its value, on no result.
    const QRectF graphOnPaper(onPaper(box.topLeft()), onPaper(box.bottomRight()));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    int numbers = 0;
    for (const SWord& word : pdfWords(m_saveAnswer)) {
        if (!whole.match(word.text).hasMatch() || !graphOnPaper.contains(word.box.center()))
            continue;
        ++numbers;
        const int r = qBound(0, int((word.box.center().y() - graphOnPaper.top()) / (h * toPoints)), rows.size() - 1);
        const auto [k, step] = stepOf(rows[r][1]);
        const double mean = rows[r][0];
        const double rest = std::fmod(mean, double(k));
        bool found = false;
        // Looks for the tick whose value reads like the word. Mean less rest is a multiple of the
        // increment, so the eight values are whole and differ from one another and at most one can
        // match. A word that matches none is reported as no tick's number.
        for (int i = 0; i < 8; ++i) {
            if (QString::number(int(std::trunc(mean - rest - 3 * k + i * k))) != word.text)
                continue;
            found = true;
            const double tick = graphOnPaper.left() + (c - step * rest - 3 * u + i * u) * toPoints;
            // A fifth of a tick, and the 0.2 pt by which the text layer reads right of the drawing.
            const double off = qAbs(word.box.center().x() - tick) / (u * toPoints);
            QVERIFY2(off * u * toPoints <= 0.2 * u * toPoints + 0.3,
                     qPrintable(QStringLiteral("row %1: \"%2\" %3 of a tick off").arg(r).arg(word.text).arg(off, 0, 'f', 2)));
        }
        QVERIFY2(found, qPrintable(QStringLiteral("row %1: \"%2\" is no tick's").arg(r).arg(word.text)));
        // The box is drawn in by 0.2 pt on each side, so a line that only touches the edge of the
        // box does not count as running through the number.
        const QRectF inner = word.box.adjusted(0.2, 0.2, -0.2, -0.2);
        for (int v = 0; v < visits; ++v)
            for (const QLineF& line : qAsConst(results[v]))
                QVERIFY2(!kalvora::segmentCrossesBox(line, inner),
                         qPrintable(QStringLiteral("row %1: \"%2\" on visit %3").arg(r).arg(word.text).arg(v + 1)));
    }
    // At least as many numbers as rows on the whole graph. It also makes the test fail when no
    // words could be read from the PDF, since the loop above would then have checked nothing.
    QVERIFY2(numbers >= rows.size(), qPrintable(QString::number(numbers)));
}

void TestAnalysisChart::insufficientResultNotDrawn_data()
{
    // Which rows of the second visit have no value (three rows).
    QTest::addColumn<QList<bool>>("missing");
    QTest::addColumn<bool>("secondDrawn");
    QTest::newRow("visit without values") << QList<bool> {true, true, true} << false;
    QTest::newRow("one value missing") << QList<bool> {false, true, false} << true;
}

// Two visits compared in the chart, the second lacking values: a missing
// value has no point in the graph, neither at the mean nor joined to its
// neighbours; the first visit's line is drawn whole.
void TestAnalysisChart::insufficientResultNotDrawn()
{
    QFETCH(QList<bool>, missing);
    QFETCH(bool, secondDrawn);
    QList<SMeasurementValueList> lists {{}, {}};
    QStringList names;
    for (int i = 0; i < missing.size(); ++i) {
        const QString name = QStringLiteral("M0_%1").arg(i);
        names << name;
        // The first visit is above the mean and the second below it, so their lines take different
        // sides and do not cover each other.
        lists[0].append(value(name, 84, 80, 3.5f));
        SMeasurementValue second = value(name, 77, 80, 3.5f);
        if (missing.at(i)) {
            // The value is set to 0 as well as marked. If only the number were looked at, the
            // point would lie 80 units left of the mean, at the graph's edge, and its pixels would
            // be found below.
            second.value = 0;
            second.insufficient = true;
        }
        lists[1].append(second);
    }
    const QJsonObject analysis {{"analysisName", "Steiner"}, {"analysisLabel", "Steiner Analysis"},
                                {"measurementGroups", QJsonArray {measurementGroup(QStringLiteral("Group 0"), names)}}};
    m_analyses->takeAnalysesReply(QJsonObject {
        {"errorCode", 0},
        {"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"analyses", QJsonArray {analysis}}}}}});
    m_manager->makeAnalysisChart(2, kLateral, QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"), lists,
                                 {QStringLiteral("2024-03-05"), QStringLiteral("2024-09-10")}, QString());
    CChartItemGraph* graph = nullptr;
    for (QGraphicsItem* item : m_manager->page(0)->items())
        if (auto* found = dynamic_cast<CChartItemGraph*>(item))
            graph = found;
    QVERIFY(graph);
    const QStringList colours = graph->colours();
    // The visits are told apart by their pixels' colours, so the rest means nothing unless the two
    // differ.
    QVERIFY(colours.at(0) != colours.at(1));

    QImage picture(graph->boundingRect().size().toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The graph is painted straight into a picture of its own size, without the scene, so nothing
    // but the graph is in it.
    graph->paint(&painter, nullptr, nullptr);
    painter.end();
    // The second visit's pixels by row (a third of the height each).
    QList<int> first {0, 0, 0};
    QList<int> second {0, 0, 0};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            const int row = qMin(2, y * 3 / picture.height());
            // Only exact colours count. Pixels blended at a line's edge match neither visit, which
            // is why the checks ask for more than none and not for a certain number.
            if (pixel == QColor(colours.at(0)))
                ++first[row];
            else if (pixel == QColor(colours.at(1)))
                ++second[row];
        }
    QVERIFY2(first.at(0) > 0 && first.at(1) > 0 && first.at(2) > 0,
             qPrintable(QStringLiteral("%1 %2 %3").arg(first.at(0)).arg(first.at(1)).arg(first.at(2))));
    // The upper half of a missing value's row, where a line to its point
    // would run, holds nothing of its visit.
    for (int r = 0; r < missing.size(); ++r) {
        if (!missing.at(r))
            continue;
        const int top = r * picture.height() / 3;
        const int middle = top + picture.height() / 6 - 1;
        int upper = 0;
        for (int y = top; y < middle; ++y)
            for (int x = 0; x < picture.width(); ++x)
                upper += picture.pixelColor(x, y) == QColor(colours.at(1)) ? 1 : 0;
        QVERIFY2(upper == 0, qPrintable(QStringLiteral("row %1: %2 pixels of the missing value").arg(r).arg(upper)));
    }
    // With all values missing, the second visit may leave no pixel at all, not even a line from
    // the top centre to the bottom centre.
    QCOMPARE(second.at(0) + second.at(1) + second.at(2) > 0, secondDrawn);
}

void TestAnalysisChart::imageExportNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("withChart");
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<QStringList>("written");
    // A number goes before the suffix only when more than one picture is written. The chart image
    // counts as one more after the pages, so one page and an image give _1 and _2, while the image
    // alone keeps the chosen name however many pages the chart has. The base name ends at its
    // first dot: report.final.png becomes report_1.png.
    QTest::newRow("three pages") << "chart.png" << 3 << true << false
                                 << QStringList {"chart_1.png", "chart_2.png", "chart_3.png"};
    QTest::newRow("one page") << "chart.png" << 1 << true << false << QStringList {"chart.png"};
    QTest::newRow("one page and image") << "chart.png" << 1 << true << true
                                        << QStringList {"chart_1.png", "chart_2.png"};
    QTest::newRow("image only") << "chart.jpg" << 2 << false << true << QStringList {"chart.jpg"};
    QTest::newRow("two dots") << "report.final.png" << 2 << true << false
                              << QStringList {"report_1.png", "report_2.png"};
}

void TestAnalysisChart::imageExportNames()
{
    QFETCH(QString, file);
    QFETCH(int, pages);
    QFETCH(bool, withChart);
    QFETCH(bool, withImage);
    QFETCH(QStringList, written);
    makeChart(kLateral, {QStringLiteral("A")});
    // The chart itself has one page here; blank pages are added until the wanted number is there.
    while (m_manager->pageCount() < pages)
        m_manager->createPage();
    const QString image = withImage ? writeImage(QStringLiteral("photo.png")) : QString();
    QTemporaryDir out;
    m_saveAnswer = out.filePath(file);
    QVERIFY(m_manager->exportChart(withChart, withImage, image));
    // The folder is new and empty, so the list is exactly what the export wrote, and a stray extra
    // file would show as well.
    QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, written);
    if (withChart) {
        const QImage first(out.filePath(written.first()));
        // A4 at 300 dpi: 210 / 25.4 * 300 = 2480 and 297 / 25.4 * 300 = 3508, with a pixel for
        // rounding.
        QVERIFY(qAbs(first.width() - 2480) <= 1);
        QVERIFY(qAbs(first.height() - 3507) <= 1);
    }
    QVERIFY(m_messages.isEmpty());
    // A successful export stores the chosen folder, which the next save dialog starts from.
    QCOMPARE(m_settings->getLocalSettingData()->getLocalSelectedPath()->getLastPDFExportPath(), out.path());
}

void TestAnalysisChart::landscapeImagesPortraitBox()
{
    QFile source(templateFixture(kLateral));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray xml = source.readAll();
    // If the fixture did not hold this attribute, the text would stay as it is and the chart would
    // come out upright, which the last check would notice.
    xml.replace("Orientation=\"Portrait\"", "Orientation=\"Landscape\"");
    QFile landscape(CAnalysisChartManager::templateFolder() + QStringLiteral("/Lateral_Landscape.xml"));
    QVERIFY(landscape.open(QIODevice::WriteOnly));
    landscape.write(xml);
    landscape.close();
    makeChart(QStringLiteral("Lateral_Landscape.xml"), {QStringLiteral("A")});
    QTemporaryDir out;
    m_saveAnswer = out.filePath(QStringLiteral("wide.png"));
    QVERIFY(m_manager->exportChart(true, false, QString()));
    const QImage image(out.filePath(QStringLiteral("wide.png")));
    // The picture of a landscape page is as wide as that of a portrait page, not as wide as the
    // long side of the paper; only its height shrinks.
    QVERIFY(qAbs(image.width() - 2480) <= 1);
    QVERIFY(image.height() < image.width());
}

void TestAnalysisChart::pdfExport()
{
    makeChart(kLateral, {QStringLiteral("A")});
    m_manager->createPage();
    const QString image = writeImage(QStringLiteral("photo.png"));
    QTemporaryDir out;
    // The odd spelling of the first suffix shows that the file type is found without regard to
    // case. Two chart pages and the image make three pages. After the loop m_saveAnswer names the
    // second file, which the checks below read.
    for (const QString& name : {QStringLiteral("chart.Pdf"), QStringLiteral("chart2.pdf")}) {
        m_saveAnswer = out.filePath(name);
        QVERIFY(m_manager->exportChart(true, true, image));
        QCOMPARE(pdfPages(m_saveAnswer), 3);
    }
    const QString info = run(QStringLiteral("pdfinfo"), {m_saveAnswer});
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const QString text = run(QStringLiteral("pdftotext"), {m_saveAnswer, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Steiner Analysis")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("M0_1")));
    // The first result's M0_1 is 80 + 0 + 1, as makeChart() builds it.
    QVERIFY(text.contains(QStringLiteral("81.00")));

    // The first PDF page looks like the page rendered directly.
    bool ok = false;
    // At 30 dpi the small differences in how the two renderers draw glyphs mostly even out, and
    // what is left is the layout of the page.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), m_saveAnswer,
                                     out.filePath(QStringLiteral("ppm"))},
        &ok);
    QVERIFY(ok);
    const QStringList pngs = QDir(out.path()).entryList({QStringLiteral("ppm*.png")});
    QCOMPARE(pngs.size(), 1);
    const QImage fromPdf = QImage(out.filePath(pngs.first())).convertToFormat(QImage::Format_RGB32);
    // Scaled once more to the exact size of the other picture, since the pixels are compared one
    // by one.
    const QImage direct =
        m_manager->renderPage(0, fromPdf.size(), true).toImage().convertToFormat(QImage::Format_RGB32).scaled(
            fromPdf.size());
    qint64 difference = 0;
    for (int y = 0; y < fromPdf.height(); ++y) {
        for (int x = 0; x < fromPdf.width(); ++x)
            difference += qAbs(qGray(fromPdf.pixel(x, y)) - qGray(direct.pixel(x, y)));
    }
    // The average difference in grey for a pixel, on a scale of 0 to 255. It is low when both
    // pages are laid out alike; its size does not depend on the size of the page.
    const double mean = double(difference) / (fromPdf.width() * fromPdf.height());
    QVERIFY2(mean < 12, qPrintable(QString::number(mean)));
}

// The chart's texts reach the PDF's text layer as written: "fi" and "fl"
// stay two letters, so a search for "Profile" finds it.
void TestAnalysisChart::pdfTextWithoutLigatures()
{
    // The names and the label between them hold both letter pairs, "fi" in Profile and fit and
    // "fl" in flow.
    const QStringList names {QStringLiteral("Profile fit"), QStringLiteral("Soft-tissue flow")};
    const QJsonObject analysis {{"analysisName", "Steiner"}, {"analysisLabel", "Profile Analysis"},
                                {"measurementGroups", QJsonArray {measurementGroup(QStringLiteral("Profile"), names)}}};
    m_analyses->takeAnalysesReply(QJsonObject {
        {"errorCode", 0},
        {"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"analyses", QJsonArray {analysis}}}}}});
    QList<SMeasurementValueList> lists {{value(names.at(0), 81, 80, 3.5f), value(names.at(1), 79, 80, 3.5f)}};
    m_manager->makeAnalysisChart(2, kLateral, QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"), lists,
                                 {QStringLiteral("2024-03-05")}, QString());
    QTemporaryDir out;
    m_saveAnswer = out.filePath(QStringLiteral("profile.pdf"));
    QVERIFY(m_manager->exportChart(true, false, QString()));
    const QString text = run(QStringLiteral("pdftotext"), {m_saveAnswer, QStringLiteral("-")});
    for (const QString& written : {QStringLiteral("Profile Analysis"), names.at(0), names.at(1)})
        QVERIFY2(text.contains(written), qPrintable(written + QStringLiteral(" in: ") + text));
    // The two characters are the single code points for the fi and fl ligatures. Text readers may
    // or may not split them, so their absence is checked besides the plain words.
    QVERIFY(!text.contains(QChar(0xFB01)) && !text.contains(QChar(0xFB02)));
}

void TestAnalysisChart::defaultFileInTemp()
{
    makeChart(kLateral, {QStringLiteral("A")});
    QString path;
    QVERIFY(m_manager->exportChartToDefaultFile(true, false, path, QString()));
    QVERIFY(path.startsWith(m_appData->path() + QStringLiteral("/temp/")));
    QVERIFY(path.endsWith(QStringLiteral(".pdf")));
    QCOMPARE(pdfPages(path), 1);
    // Exporting to the default file uses the remembered folder but does not set it: it is still
    // empty after the temporary folder was used.
    QVERIFY(m_settings->getLocalSettingData()->getLocalSelectedPath()->getLastPDFExportPath().isEmpty());

    QTemporaryDir chosen;
    m_settings->getLocalSettingData()->getLocalSelectedPath()->setLastPDFExportPath(chosen.path());
    QVERIFY(m_manager->exportChartToDefaultFile(true, false, path, QString()));
    QVERIFY(path.startsWith(chosen.path()));
}

void TestAnalysisChart::exportDialogFolder_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("pdf, first time") << false << false;
    QTest::newRow("pdf, folder used before") << false << true;
    QTest::newRow("csv, first time") << true << false;
    QTest::newRow("csv, folder used before") << true << true;
}

// The save dialog opens in the folder used last, else in the user's documents
// folder, never in the program's folder.
void TestAnalysisChart::exportDialogFolder()
{
    QFETCH(bool, csv);
    QFETCH(bool, remembered);
    makeChart(kLateral, {QStringLiteral("A")});
    QTemporaryDir used;
    if (remembered)
        m_settings->getLocalSettingData()->getLocalSelectedPath()->setLastPDFExportPath(used.path());
    // m_saveAnswer is still empty, so the dialog is answered as cancelled and both exports return
    // false. What the dialog was opened with has been recorded all the same. The CSV export shares
    // the remembered folder with the PDF export.
    QVERIFY(!(csv ? m_manager->exportToCSV() : m_manager->exportChart(true, false, QString())));
    QCOMPARE(m_saveProposals.size(), 1);
    const QString expected =
        remembered ? used.path() : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(!expected.isEmpty());
    // The proposal is a file and the expected value a folder, so the proposal's parent folder is
    // compared with the folder's own path, both made absolute.
    QCOMPARE(QFileInfo(m_saveProposals.first()).absolutePath(), QFileInfo(expected).absoluteFilePath());
    QVERIFY(m_saveProposals.first().endsWith(csv ? QLatin1String(".csv") : QLatin1String(".pdf")));
}

void TestAnalysisChart::failedExportTold()
{
    makeChart(kLateral, {QStringLiteral("A")});
    QTemporaryDir out;
    // The suffix is neither PDF nor a picture format, so the capture of page 0 fails, is logged
    // with the page's index, and the user gets one message.
    m_saveAnswer = out.filePath(QStringLiteral("chart.pdfx"));
    QVERIFY(!m_manager->exportChart(true, false, QString()));
    QVERIFY(m_log->contains(QStringLiteral("page capture failed :0")));
    QCOMPARE(m_messages.size(), 1);

    m_messages.clear();
    // Here the suffix is fine but the folder does not exist, so the failure comes from writing the
    // file; again there is exactly one message and not one for each page.
    m_saveAnswer = out.filePath(QStringLiteral("missing/folder/chart.pdf"));
    QVERIFY(!m_manager->exportChart(true, false, QString()));
    QCOMPARE(m_messages.size(), 1);

    // A cancelled dialog is no failure to report.
    m_messages.clear();
    m_saveAnswer.clear();
    QVERIFY(!m_manager->exportChart(true, false, QString()));
    QVERIFY(m_messages.isEmpty());
}

void TestAnalysisChart::realSizePrintOnLetter()
{
    makeChart(kLateral, {QStringLiteral("A")});
    const QString image = writeImage(QStringLiteral("photo.png"));
    QTemporaryDir out;
    const QString letter = out.filePath(QStringLiteral("letter.pdf"));
    // Does what a user would do in the dialog: prints to a PDF file and changes the paper to
    // Letter. The manager sees the change only after the dialog has returned.
    m_printAnswer = [&](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(letter);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        return true;
    };
    SImagePrintSize size {true, 100, 80};
    QVERIFY(m_manager->printChart(true, true, size, image));
    QCOMPARE(m_messages, QStringList {QStringLiteral("Please use A4 paper to print the real size image")});
    // On the wrong paper the image page is left out and the chart page is still printed, so
    // printing counts as done.
    QCOMPARE(pdfPages(letter), 1);

    m_messages.clear();
    const QString a4 = out.filePath(QStringLiteral("a4.pdf"));
    // The page size is left as the manager handed the printer over. No message and a second page
    // show that it was A4.
    m_printAnswer = [&](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(a4);
        return true;
    };
    QVERIFY(m_manager->printChart(true, true, size, image));
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(pdfPages(a4), 2);

    // A cancelled dialog prints nothing.
    m_printAnswer = [](QPrinter*) { return false; };
    QVERIFY(!m_manager->printChart(true, false, size, QString()));
}

void TestAnalysisChart::csvBytes()
{
    QList<SMeasurementValueList> lists {{value(QStringLiteral("SNA"), 81.2f, 82, 3.5f), value(QStringLiteral("SNB"), 79, 80, 3)},
                                        {value(QStringLiteral("SNA"), 83, 82, 3.5f)}};
    // A value without a norm: its mean and SD become "-" in the file while the value itself is
    // written.
    lists[0][1].noNorm = true;
    const QJsonObject analysis {{"analysisName", "Steiner"}, {"analysisLabel", "Steiner Analysis"},
                                {"measurementGroups", QJsonArray {measurementGroup(QStringLiteral("Skeletal"), {"SNA", "SNB", "ANB"})}}};
    m_analyses->takeAnalysesReply(QJsonObject {
        {"errorCode", 0},
        {"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"analyses", QJsonArray {analysis}}}}}});
    m_manager->makeAnalysisChart(2, kLateral, QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"), lists,
                                 {QStringLiteral("2024-01-02"), QStringLiteral("2024-06-01")}, QString());
    m_manager->setDentalAgeText(QStringLiteral("12Y"));
    QTemporaryDir out;
    m_saveAnswer = out.filePath(QStringLiteral("values.csv"));
    // Stated here so that the names are written in full and the bytes can be compared.
    m_manager->setAnonymize(false);
    QVERIFY(m_manager->exportToCSV());
    QFile file(m_saveAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString name = kalvora::formatPatientName(QStringLiteral("Anna"), QStringLiteral("Kim"));
    // The file starts with the UTF-8 byte order mark. ANB is in the group but has no value, so it
    // gets no line at all, and the SNB line simply ends after the one visit that has it. Both
    // names are filled in by a single arg() call, so a % in the patient's name would not be taken
    // for a place marker.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") + QStringLiteral(
        "Analysis,,Steiner Analysis\n"
        "\n"
        "Chart No.,C9,,Gender,F\n"
        "Patient Name,%1,,Date of Birth,%2\n"
        "Recrodset Data,2024-01-02/2024-06-01,,Dental Age,12Y\n"
        "\n"
        "Skeletal\n"
        "Measurement Name,Mean,SD,2024-01-02,2024-06-01,\n"
        "SNA,82.00,3.50,81.20,83.00\n"
        "SNB,-,-,79.00\n"
        "\n").arg(name, kalvora::dateToString(QDate(2011, 2, 3), kalvora::getDateFormat())).toUtf8();
    QCOMPARE(bytes, expected);
}

void TestAnalysisChart::csvAnonymisedAndQuoted()
{
    kalvora::CPatientInfo info = m_patient.getPatientInfo();
    info.setFirstName(QStringLiteral("Anna, Jr"));
    m_patient.setPatientInfo(info);
    QList<SMeasurementValueList> lists {{value(QStringLiteral("Go \"angle\""), 1, 2, 3)}};
    const QJsonObject analysis {{"analysisName", "A"}, {"analysisLabel", "Label, with comma"},
                                {"measurementGroups", QJsonArray {measurementGroup(QStringLiteral("G"), {"Go \"angle\""})}}};
    m_analyses->takeAnalysesReply(QJsonObject {
        {"errorCode", 0},
        {"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"analyses", QJsonArray {analysis}}}}}});
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("a.csv"));
    // Called directly and not through the manager, with the last argument set to anonymise.
    QVERIFY(kalvora::writeAnalysisChartCSV(file, QStringLiteral("9Y"), lists, {QStringLiteral("T")},
                                           m_analyses->getAnalysisByModalityAndName(QStringLiteral("Cephalo_Lateral"),
                                                                                    QStringLiteral("A")),
                                           true));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the mark are cut off first, or they would become part of the first field.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("Analysis,,\"Label, with comma\""));
    // Anonymising puts one star for each character, so F becomes * and 9Y becomes **. The chart
    // number stays readable.
    QCOMPARE(lines.at(2), QStringLiteral("Chart No.,C9,,Gender,*"));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("Patient Name,")));
    QVERIFY(!lines.at(3).contains(QStringLiteral("Anna")));
    QVERIFY(lines.at(3).endsWith(QStringLiteral(",,Date of Birth,**********")) || lines.at(3).contains(QStringLiteral("Date of Birth,*")));
    QCOMPARE(lines.at(4), QStringLiteral("Recrodset Data,T,,Dental Age,**"));
    QCOMPARE(lines.at(8), QStringLiteral("\"Go \"\"angle\"\"\",2.00,3.00,1.00"));
    // Nothing is left under the name of a file that cannot be written.
    QVERIFY(!kalvora::writeAnalysisChartCSV(out.filePath(QStringLiteral("no/such/dir.csv")), QString(), lists, {},
                                            nullptr, false));
}

void TestAnalysisChart::updateChartImage()
{
    QList<SMeasurementValueList> lists {{value(QStringLiteral("M0_0"), 1, 2, 3)}};
    // This first chart is made only to register the Steiner analysis; the chart with the image
    // replaces it below.
    makeChart(kLateral, {QStringLiteral("A")});
    writeImage(QStringLiteral("chart_20240101.BMP"));
    writeImage(QStringLiteral("CHART_new.bmp"));
    m_manager->makeAnalysisChart(2, kLateral, QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"), lists,
                                 {QStringLiteral("A")}, QStringLiteral("chart_20240101.BMP"));
    CChartItemImageBox* box = nullptr;
    for (QGraphicsItem* item : m_manager->page(0)->items()) {
        if (auto* found = dynamic_cast<CChartItemImageBox*>(item))
            box = found;
    }
    QVERIFY(box);
    QCOMPARE(box->getImagePath(), QStringLiteral("chart_20240101.BMP"));
    // The box found before is used again after the update, so the update has to change the
    // existing item and must not build the page anew.
    m_manager->updateChartImage(QStringLiteral("CHART_new.bmp"));
    QCOMPARE(box->getImagePath(), QStringLiteral("CHART_new.bmp"));
    QVERIFY(m_log->contains(QStringLiteral("Update chart image (CHART_new.bmp)")));
}

void TestAnalysisChart::demoTemplateFromStandin()
{
    ktest::CImagingServerStandin server;
    QVERIFY2(server.start(ktest::environment().root() + QStringLiteral("/standin")), qPrintable(server.errorText()));
    const QString token = server.requestClientToken();
    QVERIFY(!token.isEmpty());
    kprestclient::CHttpClient client;
    client.setBaseUrl(server.baseUrl());
    client.setBearerToken(token);
    // The client is a local variable, so the store must point back to m_client before this
    // function returns. No check that could leave the function early stands between the two calls,
    // which would let the store keep the address of a client that is gone.
    kalvora::CCommonstore::getInstance().setHttpClient(&client);
    makeChart(QStringLiteral("Lateral_Basic.xml"), {QStringLiteral("A")});
    kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    QCOMPARE(m_manager->analysisChartInfo()->getName(), QStringLiteral("Lateral Analysis Chart"));
    // The downloaded template was also saved in the template folder, where the next chart finds it
    // without asking the server.
    QVERIFY(QFile::exists(CAnalysisChartManager::templateFolder() + QStringLiteral("/Lateral_Basic.xml")));
    QVERIFY(labelWithText(m_manager->page(0), QStringLiteral("Steiner Analysis")));
    server.stop();
}

void TestAnalysisChart::makeModelChart(const QVariantMap& widths, int imageScale,
                                       const QList<SMeasurementValueList>& lists)
{
    // init() does not copy this template. QFile::copy() does not replace a file that exists, which
    // does not matter as the folder is new for each test.
    const QString folder = CAnalysisChartManager::templateFolder();
    QFile::copy(templateFixture(QStringLiteral("Model_Analysis_Chart.xml")),
                folder + QStringLiteral("/Model_Analysis_Chart.xml"));
    // The image scale in percent has to be in the settings before the chart is made, because the
    // lengths are scaled while the labels are filled.
    m_settings->getSharingSettingData()->getEnvironment()->setImageScale(imageScale);
    // The model object is shared by all the data rows; without clearing it, widths from an earlier
    // row would be added to this one.
    m_model.clear();
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        m_model.setValue(it.key(), it.value().toFloat());
    m_manager->makeModelAnalysisChart(2, QStringLiteral("Model_Analysis_Chart.xml"), QStringLiteral("ModelPhoto"),
                                      QStringLiteral("Model Analysis"), lists, {QStringLiteral("Cast")}, &m_model);
}

// The worked numbers of the Bolton, Howes, Seldon and Carey blocks on the
// second page: result texts and the checked boxes in their order.
void TestAnalysisChart::modelAnalyses_data()
{
    QTest::addColumn<QVariantMap>("widths");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("checked");
    // Texts the page must not show: values that cannot be computed.
    QTest::addColumn<QStringList>("absent");

    // Anterior 36 / 46 mm, no premolars or molars: the overall sums are the same.
    QVariantMap anterior;
    // The sums are 2 x (8.5 + 6.5 + 8) = 46 above and 2 x (6 + 6 + 6) = 36 below, a ratio of 78.26
    // %.
    for (const char* side : {"Left", "Right"}) {
        const QString s = QString::fromLatin1(side);
        anterior[QStringLiteral("Maxillar %1 Central Incisor").arg(s)] = 8.5;
        anterior[QStringLiteral("Maxillar %1 Lateral Incisor").arg(s)] = 6.5;
        anterior[QStringLiteral("Maxillar %1 Canine").arg(s)] = 8.0;
        anterior[QStringLiteral("Mandible %1 Central Incisor").arg(s)] = 6.0;
        anterior[QStringLiteral("Mandible %1 Lateral Incisor").arg(s)] = 6.0;
        anterior[QStringLiteral("Mandible %1 Canine").arg(s)] = 6.0;
    }
    // Carey: tooth material 2 x 6 + 24 = 36 against no available space.
    QTest::newRow("bolton 36/46") << anterior << 100
                                  << QStringList {"78.26 %", "0.49", "6.57", "36.00 mm", "46.00 mm", "=   -36.00  mm"}
                                  << QStringList {"Mx", "Excess", "Mn", "Excess", "Lower -5.0mm extraction",
                                                  "Lower -5.0mm extraction"} << QStringList {};
    // Two mandibular canines of 5 bring the lower sum to 34 and the ratio to 73.91 %. The second
    // pair of boxes turns from Mn to Mx, so the excess is now in the upper jaw in both
    // comparisons.
    QVariantMap excessMaxilla = anterior;
    for (const char* side : {"Left", "Right"})
        excessMaxilla[QStringLiteral("Mandible %1 Canine").arg(QString::fromLatin1(side))] = 5.0;
    QTest::newRow("bolton 34/46") << excessMaxilla << 100 << QStringList {"73.91 %", "1.96"}
                                  << QStringList {"Mx", "Excess", "Mx", "Excess", "Lower -5.0mm extraction",
                                                  "Lower -5.0mm extraction"} << QStringList {};
    QVariantMap doubled = anterior;
    // The same widths at twice the scale: lengths and discrepancies double, 36 to 72 and 0.49 to
    // 0.98, while the ratio and the boxes stay as they were.
    QTest::newRow("bolton scale 200") << doubled << 200 << QStringList {"78.26 %", "0.98", "72.00 mm", "92.00 mm"}
                                      << QStringList {"Mx", "Excess", "Mn", "Excess", "Lower -5.0mm extraction",
                                                      "Lower -5.0mm extraction"} << QStringList {};
    QVariantMap maxillaOnly;
    maxillaOnly[QStringLiteral("Maxillar Left Central Incisor")] = 46.0;
    // A ratio against nothing and a difference of the whole 46 must not be shown as if they were
    // results.
    QTest::newRow("bolton mandible missing") << maxillaOnly << 100 << QStringList {"Insufficient"}
                                             << QStringList {} << QStringList {"46.00", "-46.00"};

    // With tooth material of 100 the percentage equals the width given, so the rows can be aimed
    // straight at the limits.
    auto howes = [](double pmbaw) {
        QVariantMap map;
        map[QStringLiteral("Maxillar Left Central Incisor")] = 100.0;
        map[QStringLiteral("PMBAW")] = pmbaw;
        return map;
    };
    // Both limits, 37 and 44, belong to the borderline class; a hundredth beyond either gives the
    // next class.
    QTest::newRow("howes 44") << howes(44) << 100 << QStringList {"44.00 %"} << QStringList {"37 ~ 44% borderline"} << QStringList {};
    QTest::newRow("howes 37") << howes(37) << 100 << QStringList {"37.00 %"} << QStringList {"37 ~ 44% borderline"} << QStringList {};
    QTest::newRow("howes 36.99") << howes(36.99) << 100 << QStringList {"36.99 %"}
                                 << QStringList {"Lower - 37% extraction"} << QStringList {};
    // 36.996 is below 37 but reads 37.00 on the page. The class follows the rounded number, so
    // text and box agree.
    QTest::newRow("howes rounded first") << howes(36.996) << 100 << QStringList {"37.00 %"}
                                         << QStringList {"37 ~ 44% borderline"} << QStringList {};
    QTest::newRow("howes 44.01") << howes(44.01) << 100 << QStringList {"44.01 %"}
                                 << QStringList {"Higher - 44% non extraction"} << QStringList {};
    QVariantMap noPmbaw;
    noPmbaw[QStringLiteral("Maxillar Left Central Incisor")] = 100.0;
    QTest::newRow("howes missing") << noPmbaw << 100 << QStringList {"0.00 mm", "Insufficient"} << QStringList {}
                                   << QStringList {"100.00", "-100.00"};

    // Seldon: L = 20 (one mandibular width, which Carey also counts), d = 10 - W.
    auto seldon = [](double width) {
        QVariantMap map;
        map[QStringLiteral("Mandible Left Central Incisor")] = 20.0;
        map[QStringLiteral("Lower Intermolar Width")] = width;
        return map;
    };
    const QString careyFor20 = QStringLiteral("Lower -5.0mm extraction");
    QTest::newRow("seldon -3") << seldon(13) << 100 << QStringList {"-3.00 mm"}
                               << QStringList {"-8 ~ -3 non extraction", careyFor20, careyFor20} << QStringList {};
    // The classes leave gaps between them. A value such as -2 or 9 ticks no Seldon box, and only
    // Carey's two remain, which come from 20 of tooth material against no space at all.
    QTest::newRow("seldon -2 gap") << seldon(12) << 100 << QStringList {"-2.00 mm"}
                                   << QStringList {careyFor20, careyFor20} << QStringList {};
    QTest::newRow("seldon 1") << seldon(9) << 100 << QStringList {"1.00 mm"}
                              << QStringList {"-1 ~ +1 borderline", careyFor20, careyFor20} << QStringList {};
    QTest::newRow("seldon 3") << seldon(7) << 100 << QStringList {"3.00 mm"}
                              << QStringList {"+3 ~ +8 extraction", careyFor20, careyFor20} << QStringList {};
    QTest::newRow("seldon 9 gap") << seldon(1) << 100 << QStringList {"9.00 mm"}
                                  << QStringList {careyFor20, careyFor20} << QStringList {};

    // Carey: C = D = 2 x 10 = 20 from the right canine.
    auto carey = [](double space, double molarSpace) {
        QVariantMap map;
        map[QStringLiteral("Mandible Right Canine")] = 10.0;
        map[QStringLiteral("Mandible Available Space")] = space;
        map[QStringLiteral("Mandible Available Space 1st Molar")] = molarSpace;
        return map;
    };
    // Space less tooth material: 17.5 - 20 = -2.5 and 15 - 20 = -5. Both limits belong to the
    // borderline class, and the next row goes a hundredth past each.
    QTest::newRow("carey -2.5 and -5.0") << carey(17.5, 15.0) << 100
                                         << QStringList {"=   -2.50  mm", "=   -5.00  mm"}
                                         << QStringList {"-2.5 ~ -5.0 borderline", "-2.5 ~ -5.0 borderline"} << QStringList {};
    QTest::newRow("carey -5.01 and -2.49") << carey(14.99, 17.51) << 100
                                           << QStringList {"=   -5.01  mm", "=   -2.49  mm"}
                                           << QStringList {"Lower -5.0mm extraction",
                                                           "Higher -2.5mm non extraction"} << QStringList {};
    // The scale is applied before the class is chosen: -2.5 becomes -1.25 and leaves the
    // borderline class, -5 becomes -2.5 and stays in it.
    QTest::newRow("carey halved") << carey(17.5, 15.0) << 50 << QStringList {"=   -1.25  mm", "=   -2.50  mm"}
                                  << QStringList {"Higher -2.5mm non extraction", "-2.5 ~ -5.0 borderline"} << QStringList {};
    QTest::newRow("nothing") << QVariantMap() << 100 << QStringList {"=   Insufficient"} << QStringList {} << QStringList {"0.00"};
}

void TestAnalysisChart::modelAnalyses()
{
    QFETCH(QVariantMap, widths);
    QFETCH(int, scale);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, absent);
    makeModelChart(widths, scale);
    QCOMPARE(m_manager->pageCount(), 2);
    // The tooth tables are on the first page, the named analyses on the second.
    CChartPage* page = m_manager->page(1);
    const QStringList found = pageTexts(page);
    for (const QString& text : texts)
        QVERIFY2(found.contains(text), qPrintable(text + QStringLiteral(" not in ") + found.join(QLatin1Char('|'))));
    for (const QString& text : absent)
        QVERIFY2(!found.contains(text), qPrintable(text + QStringLiteral(" in ") + found.join(QLatin1Char('|'))));
    // The whole list is compared in order, so a box ticked too many fails the test as well as a
    // missing one.
    QCOMPARE(checkedBoxes(page), checked);
    QVERIFY(found.contains(QStringLiteral("Bolton Analysis")));
    QVERIFY(found.contains(QStringLiteral("Carey's Analysis")));
    // The Bolton discrepancies before their " mm" read as plainly as the text
    // around them: 4.5 : 1 against the white page at least.
    auto luminance = [](const QColor& colour) {
        auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    int amounts = 0;
    for (QGraphicsItem* item : page->items(Qt::AscendingOrder)) {
        auto* unit = dynamic_cast<CChartItemLabel*>(item);
        if (!unit || unit->toPlainText() != QLatin1String(" mm"))
            continue;
        for (QGraphicsItem* other : page->items(Qt::AscendingOrder)) {
            auto* amount = dynamic_cast<CChartItemLabel*>(other);
            // The amount is a label of its own. It is recognised by its place: on the same line as
            // the unit and ending at most 8 scene units from where the unit starts.
            if (!amount || qAbs(amount->getRect().top() - unit->getRect().top()) > 0.5
                || qAbs(amount->getRect().right() - unit->getRect().left()) > 8)
                continue;
            QTextCursor cursor(amount->document());
            // The format at the end of the text is that of its last characters. A format without a
            // brush means the default text colour, taken as black.
            cursor.movePosition(QTextCursor::End);
            const QBrush brush = cursor.charFormat().foreground();
            const QColor colour = brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
            const double ratio = 1.05 / (luminance(colour) + 0.05);
            QVERIFY2(ratio >= 4.5, qPrintable(amount->toPlainText() + QLatin1Char(' ') + colour.name()));
            ++amounts;
        }
    }
    // Makes sure the contrast was really measured; had no label matched by place, the loops would
    // have passed without a check.
    QVERIFY(amounts >= 2);
    // The second page repeats the footer, not the header.
    QVERIFY(!found.contains(QStringLiteral("Model Analysis")));
}

// The side tables show the manager's values as they are; the arch length is
// scaled and its discrepancy coloured by its sign.
void TestAnalysisChart::modelToothTablesAndArchLength_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("required");
    QTest::addColumn<QString>("molarDiscrepancy");
    QTest::addColumn<QString>("premolarDiscrepancy");
    // The tooth widths, at the scale of the arch lengths they add up to.
    QTest::addColumn<QStringList>("widths");
    // 32.5 of tooth width against 30 of space to the molars leaves -2.50, and against 32.5 to the
    // premolars 0.00.
    QTest::newRow("full size") << 100 << QStringLiteral("32.50 mm") << QStringLiteral("-2.50 mm")
                               << QStringLiteral("0.00 mm") << QStringList {QStringLiteral("32.50"), QStringLiteral("7.25")};
    QTest::newRow("scale 200") << 200 << QStringLiteral("65.00 mm") << QStringLiteral("-5.00 mm")
                               << QStringLiteral("0.00 mm") << QStringList {QStringLiteral("65.00"), QStringLiteral("14.50")};
    // A scale of 0 is what unset settings give; it has to act like 100 and not turn the lengths to
    // zero.
    QTest::newRow("scale not stored") << 0 << QStringLiteral("32.50 mm") << QStringLiteral("-2.50 mm")
                                      << QStringLiteral("0.00 mm")
                                      << QStringList {QStringLiteral("32.50"), QStringLiteral("7.25")};
}

void TestAnalysisChart::modelToothTablesAndArchLength()
{
    QFETCH(int, scale);
    QFETCH(QString, required);
    QFETCH(QString, molarDiscrepancy);
    QFETCH(QString, premolarDiscrepancy);
    QFETCH(QStringList, widths);
    QVariantMap measured;
    measured[QStringLiteral("Maxillar Left Central Incisor")] = 32.5;
    measured[QStringLiteral("Maxillar Available Space")] = 32.5;
    measured[QStringLiteral("Maxillar Available Space 1st Molar")] = 30.0;
    // The mandible has this space but no tooth widths, so the whole of it is left over: 4.00, or
    // 8.00 at a scale of 200.
    measured[QStringLiteral("Mandible Available Space 1st Molar")] = 4.0;
    SMeasurementValue incisor = value(QStringLiteral("Maxillar Left Central Incisor"), 32.5f, 8.5f, 0.5f);
    SMeasurementValue noNorm = value(QStringLiteral("Maxillar Right Canine"), 7.25f, 0, 0);
    noNorm.noNorm = true;
    makeModelChart(measured, scale, {{incisor, noNorm}});

    CChartPage* page = m_manager->page(0);
    const QStringList texts = pageTexts(page);
    for (const QString& width : qAsConst(widths))
        QVERIFY2(texts.contains(width), qPrintable(width));
    // The norm stays unscaled: the mean reads 8.50 at each scale, while the measured widths beside
    // it are scaled.
    QVERIFY(texts.contains(QStringLiteral("8.50")));
    // 24 tooth rows, 22 without a value, and the mandible's missing space; the
    // no-norm canine and the missing rows show "-" for mean and SD.
    QCOMPARE(texts.count(QStringLiteral("Insufficient")), 22 + 1);
    QCOMPARE(texts.count(QStringLiteral("-")), 2 * 23);
    QVERIFY(texts.contains(required));
    QVERIFY(texts.contains(QStringLiteral("Maxillar")));
    QVERIFY(texts.contains(QStringLiteral("Mandible")));

    // Joins the HTML of all the labels with this text, so a check passes when at least one of them
    // has the colour.
    auto colourOf = [page](const QString& text) {
        QString html;
        for (QGraphicsItem* item : page->items()) {
            auto* label = dynamic_cast<CChartItemLabel*>(item);
            if (label && label->toPlainText() == text)
                html += label->toHtml();
        }
        return html;
    };
    QVERIFY(colourOf(molarDiscrepancy).contains(QStringLiteral("#0000ff")));
    // A discrepancy of zero is black and not the mean colour, which init() sets to green.
    QVERIFY(colourOf(premolarDiscrepancy).contains(QStringLiteral("#000000")));
    // The mandible has spare space to the molars: the over colour.
    const QString spare = scale == 200 ? QStringLiteral("8.00 mm") : QStringLiteral("4.00 mm");
    QVERIFY(colourOf(spare).contains(QStringLiteral("#ff0000")));

    // Left and right tables start on one line; the arch length follows the right table.
    CChartItemLabel* left = labelWithText(page, QStringLiteral("Left"));
    CChartItemLabel* right = labelWithText(page, QStringLiteral("Right"));
    QVERIFY(left && right);
    QCOMPARE(left->getRect().top(), right->getRect().top());
    CChartItemLabel* archLength = labelWithText(page, QStringLiteral("Arch Length"));
    QVERIFY(archLength && archLength->getRect().top() > right->getRect().bottom());
}

KALVORA_TEST_MAIN(TestAnalysisChart)
#include "test_analysischart.moc"
