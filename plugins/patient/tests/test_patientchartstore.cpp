// Charts between the server, the disk and documents.

#include "cchartmanager.h"
#include "cchartpage.h"
#include "cchartview.h"
#include "cpatientchartmaker.h"

#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "fulldisk.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "logcapture.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "zezedor/cgetpatientcharts.h"
#include "transfer/cfiletransferhelper.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

class CTestPatientManager : public CChartManager
{
public:
    // The info stays with the caller: tests pass the address of a local declared before the
    // manager, so it outlives it.
    CTestPatientManager(int type, CPatientChartInfo* info)
    {
        setChartType(type);
        setChartInfo(info);
    }
    // The page is built on whatever view() returns at that moment, so the tests that make a chart
    // call setView() before makeChart().
    CChartPage* createPage() override
    {
        auto* page = new CChartPage(this, view());
        appendPage(page);
        return page;
    }
};

} // namespace

// QtTest calls the private slots by name: initTestCase() once, init() before each test and each
// data row, and a slot ending in _data to supply the rows of its namesake.
class TestPatientChartStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void againstStandin();
    void presentTemplateReadLocally();
    void templateOnFullDiskIsFetchedOnceSpaceReturns();
    void brokenCachedTemplateIsFetchedAgain_data();
    void brokenCachedTemplateIsFetchedAgain();
    void brokenChartIsNoChart();
    void refusedChangeReportFailsSave();

private:
    int chartsOf(kprestclient::CHttpClient* client, QStringList* names);
    ktest::CImagingServerStandin m_standin;
    kprestclient::CHttpClient m_standinClient;
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    CSettingData m_settings {nullptr};
    CPatientData m_patient {nullptr};
    // Held by pointer so that init() can swap in a new folder for each test.
    std::unique_ptr<QTemporaryDir> m_appData;
};

void TestPatientChartStore::initTestCase()
{
    QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/standin")),
             qPrintable(m_standin.errorText()));
    const QString token = m_standin.requestClientToken();
    QVERIFY(!token.isEmpty());
    m_standinClient.setBaseUrl(m_standin.baseUrl());
    m_standinClient.setBearerToken(token);
    QVERIFY(m_server.start());
    m_client.setBaseUrl(m_server.baseUrl());
    CPatientInfo info;
    // The same chart number is asked for in chartsOf(), so charts stored for this patient show up
    // in its count.
    info.setChartNo(QStringLiteral("K0001"));
    m_patient.setPatientInfo(info);
    // The singleton gets plain addresses of fixture members, which cleanupTestCase() takes back.
    CCommonstore::getInstance().setPatientData(&m_patient);
    CCommonstore::getInstance().setSettingData(&m_settings);
}

void TestPatientChartStore::init()
{
    // A new empty folder for every test and data row; dropping the old QTemporaryDir deletes its
    // contents. A template cached by one test therefore can't satisfy the next.
    m_appData.reset(new QTemporaryDir);
    CCommonstore::getInstance().setAppDataLocation(m_appData->path());
    // presentTemplateReadLocally() expects an empty request list, so nothing recorded earlier may
    // remain.
    m_server.clear();
}

// The singleton would otherwise keep pointers to members that are destroyed with the fixture.
void TestPatientChartStore::cleanupTestCase()
{
    CCommonstore::getInstance().setHttpClient(nullptr);
    CCommonstore::getInstance().setPatientData(nullptr);
    CCommonstore::getInstance().setSettingData(nullptr);
    CCommonstore::getInstance().setAppDataLocation(QString());
    m_standin.stop();
}

// Returns the number of charts listed for K0001 and puts their file names in names. If sending
// fails or no finish signal comes within five seconds it returns -1 and leaves names untouched, so
// a failure can't pass for an empty list.
int TestPatientChartStore::chartsOf(kprestclient::CHttpClient* client, QStringList* names)
{
    kpquellarclient::zezedor::CGetPatientCharts request(client);
    request.chartNo = QStringLiteral("K0001");
    // The spy is connected before send(), and its wait() runs the event loop that lets the reply
    // arrive.
    QSignalSpy finished(&request, SIGNAL(signalFinished(bool)));
    if (request.send() != 0 || !finished.wait(5000))
        return -1;
    names->clear();
    for (const auto& chart : request.patientCharts)
        *names << chart.chartFileName;
    return names->size();
}

void TestPatientChartStore::againstStandin()
{
    CCommonstore::getInstance().setHttpClient(&m_standinClient);
    // The template comes from the server's system files once.
    CTreatmentInfo templateInfo;
    CTestPatientManager manager(eTreatmentChart, &templateInfo);
    CChartView view;
    manager.setView(&view);
    CPatientChartMaker maker(&manager);
    QVERIFY(maker.readTemplate(eTreatmentChart, &templateInfo));
    // The data folder started empty, so the file can only be there because readTemplate() put it
    // there.
    QVERIFY(QFile::exists(m_appData->path() + QStringLiteral("/Layouts/TreatmentChart/TreatmentChart.tpl")));
    QCOMPARE(templateInfo.getContent()->m_vecToothBox.size(), 1);

    // The demo chart of K0001 opens.
    std::unique_ptr<CPatientChartInfo> demo(maker.fetchChart(eTreatmentChart, QStringLiteral("K0001_TreatmentChart_20240201.xml")));
    // Checks two things at once: a chart came back, and its concrete type fits the requested chart
    // type.
    QVERIFY(dynamic_cast<CTreatmentInfo*>(demo.get()));
    QVERIFY(QFile::exists(m_appData->path() + QStringLiteral("/Charts/K0001_TreatmentChart_20240201.xml")));

    // A new chart: one upload, then the server's name plus ".xml"; saving again replaces it.
    QStringList before;
    // Later checks are relative to this count: if it is 1, the first save must give 2 and the
    // second save must still give 2.
    const int count = chartsOf(&m_standinClient, &before);
    QVERIFY(count >= 1);
    maker.makeChart(&templateInfo, true);
    // takeChartInfo() hands the made chart over, so it is owned here and passed to storeChart() as
    // a plain pointer.
    std::unique_ptr<CPatientChartInfo> document(maker.takeChartInfo());
    QString name;
    // The name works both ways: empty here, it comes back filled in; passed again below, it
    // selects the chart to replace and must stay unchanged.
    QVERIFY(maker.storeChart(eTreatmentChart, document.get(), name));
    QVERIFY(name.endsWith(QLatin1String(".xml")));
    QStringList after;
    QCOMPARE(chartsOf(&m_standinClient, &after), count + 1);
    QVERIFY(after.contains(name));
    const QString stored = name;
    QVERIFY(maker.storeChart(eTreatmentChart, document.get(), name));
    QCOMPARE(name, stored);
    QCOMPARE(chartsOf(&m_standinClient, &after), count + 1);
    // The thumbnail is a JPEG within 160 x 160, named after the chart.
    const QString thumbs = m_appData->path() + QStringLiteral("/thumbs");
    QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_standinClient, 9,
                                                                QFileInfo(name).completeBaseName() + ".jpg", thumbs),
             0);
    const QImage thumbnail(thumbs + QLatin1Char('/') + QFileInfo(name).completeBaseName() + ".jpg", "JPG");
    QVERIFY(!thumbnail.isNull());
    QVERIFY(thumbnail.width() <= 160 && thumbnail.height() <= 160);
    // Together with the upper bound this requires the longer side to fill the box: 160 x 113
    // passes, 80 x 57 does not.
    QVERIFY(thumbnail.width() == 160 || thumbnail.height() == 160);
    // And the stored chart reads back.
    std::unique_ptr<CPatientChartInfo> back(maker.fetchChart(eTreatmentChart, name));
    QVERIFY(back);
    QCOMPARE(static_cast<CTreatmentInfo*>(back.get())->getContent()->m_vecToothBox.size(), 1);
    // Names from the server are bare file names only.
    QVERIFY(!maker.fetchChart(eTreatmentChart, QStringLiteral("../escape.xml")));
}

void TestPatientChartStore::presentTemplateReadLocally()
{
    // The recording server is used so that any request made while reading the template would be
    // seen.
    CCommonstore::getInstance().setHttpClient(&m_client);
    const QString folder = m_appData->path() + QStringLiteral("/Layouts/HistoryChart");
    // QFile::copy() does not create missing folders, so the target folder has to exist first.
    QDir().mkpath(folder);
    QFile::copy(qEnvironmentVariable("KALVORA_TESTDATA_DIR") + QStringLiteral("/patientchart/HistoryChart.tpl"),
                folder + QStringLiteral("/HistoryChart.tpl"));
    CHistoryInfo info;
    CTestPatientManager manager(eHistoryChart, &info);
    CPatientChartMaker maker(&manager);
    QVERIFY(maker.readTemplate(eHistoryChart, &info));
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(info.getContent()->m_vecPage.size(), 2);
}

namespace {

QByteArray serverTemplate()
{
    QFile file(qEnvironmentVariable("KALVORA_TESTDATA_DIR")
               + QStringLiteral("/../standins/imagingserver/democharts/TreatmentChart.tpl"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A template downloaded onto a full disk is a failed download: nothing is
// left under its name and the log does not call it downloaded; once space
// returns the next chart reads it without a restart and without a hand.
void TestPatientChartStore::templateOnFullDiskIsFetchedOnceSpaceReturns()
{
    CCommonstore::getInstance().setHttpClient(&m_standinClient);
    const QString layouts = m_appData->path() + QStringLiteral("/Layouts");
    const QString path = layouts + QStringLiteral("/TreatmentChart/TreatmentChart.tpl");
    // The small file system sits on the Layouts folder alone, so only writes below it run out of
    // space.
    ktest::CFullDisk disk(layouts);
    if (!disk.mounted())
        QSKIP("no rights to mount a small file system");
    QVERIFY(disk.filled());
    {
        // Both categories are captured from before the read, and the inner block ends the capture
        // before the second attempt.
        CLogCapture log({QStringLiteral("Main"), QStringLiteral("Patient")});
        CTreatmentInfo info;
        CTestPatientManager manager(eTreatmentChart, &info);
        CPatientChartMaker maker(&manager);
        QVERIFY(!maker.readTemplate(eTreatmentChart, &info));
        QVERIFY(!QFile::exists(path));
        // Hidden files are listed too, so a leftover partial file under another name would also
        // fail the test.
        QVERIFY(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        bool toldDownloaded = false;
        bool toldNotKept = false;
        for (const QString& line : log.lines()) {
            toldDownloaded = toldDownloaded || line.contains(QLatin1String("A system file has been downloaded"));
            toldNotKept = toldNotKept || line.contains(QLatin1String("the download is not kept"));
        }
        QVERIFY(!toldDownloaded);
        QVERIFY(toldNotKept);
    }
    QVERIFY(disk.free());
    // Fresh info, manager and maker, so the tooth box counted below can't come from the failed
    // attempt.
    CTreatmentInfo info;
    CTestPatientManager manager(eTreatmentChart, &info);
    CPatientChartMaker maker(&manager);
    QVERIFY(maker.readTemplate(eTreatmentChart, &info));
    QCOMPARE(info.getContent()->m_vecToothBox.size(), 1);
    QFile stored(path);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), serverTemplate());
}

void TestPatientChartStore::brokenCachedTemplateIsFetchedAgain_data()
{
    QTest::addColumn<QByteArray>("cached");
    const QByteArray whole = serverTemplate();
    // Without this check an unreadable template would make the "cut" row identical to the "empty"
    // row.
    QVERIFY(!whole.isEmpty());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut") << whole.left(whole.size() / 2);
    QTest::newRow("not a template") << QByteArray("<html>Service unavailable</html>");
}

// A cached template that does not read as one is fetched again, never taken
// as present by its name.
void TestPatientChartStore::brokenCachedTemplateIsFetchedAgain()
{
    QFETCH(QByteArray, cached);
    CCommonstore::getInstance().setHttpClient(&m_standinClient);
    const QString folder = m_appData->path() + QStringLiteral("/Layouts/TreatmentChart");
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/TreatmentChart.tpl"));
    // Comparing the written count with the size also suits the "empty" row, where write() returns
    // 0 and the size is 0.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(cached) == cached.size());
    // Closing flushes the bytes before the maker reads the file, and lets the same object be
    // opened again for reading below.
    file.close();
    CTreatmentInfo info;
    CTestPatientManager manager(eTreatmentChart, &info);
    CPatientChartMaker maker(&manager);
    QVERIFY(maker.readTemplate(eTreatmentChart, &info));
    QCOMPARE(info.getContent()->m_vecToothBox.size(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reading succeeded in memory already; this shows that the broken copy on disk was replaced as
    // well.
    QCOMPARE(file.readAll(), serverTemplate());
}

void TestPatientChartStore::brokenChartIsNoChart()
{
    CCommonstore::getInstance().setHttpClient(&m_client);
    m_server.setResponder([](const ktest::SRecordedRequest&) {
        ktest::SScriptedReply reply;
        reply.contentType = "application/octet-stream";
        // Well-formed XML without chart content, so the transfer works and the failure has to come
        // from reading the file.
        reply.body = "<historychart>not ours</historychart>";
        return reply;
    });
    CLogCapture log({QStringLiteral("Patient")});
    CHistoryInfo info;
    CTestPatientManager manager(eHistoryChart, &info);
    CPatientChartMaker maker(&manager);
    QVERIFY(!maker.fetchChart(eHistoryChart, QStringLiteral("broken.xml")));
    // The log line ties the null result to the reading step and not to the download.
    QVERIFY(log.contains(QStringLiteral("Chart file read failed broken.xml")));
}

void TestPatientChartStore::refusedChangeReportFailsSave()
{
    CCommonstore::getInstance().setHttpClient(&m_client);
    m_server.setResponder([](const ktest::SRecordedRequest& request) {
        ktest::SScriptedReply reply;
        // Only this report is refused; every other request gets the default reply, so the save can
        // get as far as the report.
        if (request.method == "PUT" && request.path == "/api/v1/zezedor/patientcharts") {
            reply.status = 500;
            reply.body = "{\"errorCode\":500}";
        }
        return reply;
    });
    CTreatmentInfo info;
    CTestPatientManager manager(eTreatmentChart, &info);
    CChartView view;
    manager.setView(&view);
    CPatientChartMaker maker(&manager);
    maker.makeChart(&info, true);
    std::unique_ptr<CPatientChartInfo> document(maker.takeChartInfo());
    // A name that is already set makes this a save over an existing chart, like the second
    // storeChart() in againstStandin().
    QString name = QStringLiteral("CHART_K0001_1.xml");
    CLogCapture log({QStringLiteral("Patient")});
    QVERIFY(!maker.storeChart(eTreatmentChart, document.get(), name));
    // The thumbnail is not replaced after the refused report.
    int thumbnailUploads = 0;
    for (const ktest::SRecordedRequest& request : m_server.requests()) {
        // Uploads to this path are told apart by their body; only those containing this marker
        // count as thumbnails.
        if (request.path == "/api/v1/fs/filesforupdate" && request.body.contains("CTH"))
            ++thumbnailUploads;
    }
    QCOMPARE(thumbnailUploads, 0);
    // Collected only for the failure message, as entries like "PUT /api/v1/zezedor/patientcharts",
    // to show how far the save got.
    QStringList paths;
    for (const ktest::SRecordedRequest& request : m_server.requests())
        paths << QString::fromLatin1(request.method + " " + request.path);
    bool logged = false;
    for (const QString& line : log.lines())
        logged = logged || line.contains(QLatin1String("updatePatientChart failed CHART_K0001_1.xml : "));
    QVERIFY2(logged, qPrintable(paths.join(", ")));
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
KALVORA_TEST_MAIN(TestPatientChartStore)
#include "test_patientchartstore.moc"
