// A captured picture stored as a "Captured" image of demo patient K0001's
// recordset of 2024-02-01, against the imaging server stand-in: files, upload,
// registration, tags, messages and log lines, and every way it stops early.
#include "appfolders.h"
#include "ccapturehelper.h"
#include "cimagingserverstandin.h"
#include "cpythonstandin.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetimage.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "layout/tile.h"
#include "recordsetinfo.h"
#include "transfer/cfiletransferhelper.h"
#include "view/cview.h"
#include "controller/cviewcontroller.h"
#include "information/informationmodel.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

using namespace kalvora;

namespace {

// The recordset the tests store into; it has to exist in the demo data, since registration_failure
// cases use a different key.
const SRecordsetKey kVisit(QDate(2024, 2, 1), 1);
const QString kComponent = QStringLiteral("CaptureTest");

// A line of the capture starting with the text.
bool hasLine(const CLogCapture& log, const QString& start)
{
    const QStringList lines = log.lines();
    for (const QString& line : lines) {
        // The "] " ends the prefix of a log line, so the text has to start the message itself.
        // What follows it, such as a file name with a time stamp, is left open.
        if (line.contains(QLatin1String("] ") + start))
            return true;
    }
    return false;
}

QImage picture()
{
    // Twice as wide as high, so a thumbnail that lost the shape would show: 600 x 300 scaled by
    // 256/600 gives 256 x 128.
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    return image;
}

} // namespace

// Runs CCaptureHelper against one server and one hub that all the tests share. Images stored by
// one test stay for the next, so counts are compared with a value taken before the capture. Tests
// that change the hub's client or the common store put them back, since later tests use the same
// ones.
class TestCaptureHelper : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Made in initTestCase, because it needs the address and a user token of the running server.
    std::unique_ptr<CHubFixture> m_hub;
    QString m_requestLog;

    // The image uploads found in the server's request log. Other requests, such as the side files
    // and the recordset row, use other paths and are not counted.
    QStringList uploads() const
    {
        QStringList paths;
        for (const QJsonObject& line : ktest::readJsonLines(m_requestLog)) {
            const QString path = line.value(QStringLiteral("path")).toString();
            if (line.value(QStringLiteral("method")).toString() == QLatin1String("POST") && path == QLatin1String("/api/v1/fs/filesbychartnor2"))
                paths << path;
        }
        return paths;
    }
    // Loads the list from the server before filtering, so the result shows what was registered
    // there and not what the hub held from an earlier load.
    QVector<CRecordsetImage> captured()
    {
        m_hub->recordsets()->loadRecordsetImagesFromServer(kVisit);
        QVector<CRecordsetImage> found;
        for (const CRecordsetImage& image : m_hub->recordsets()->getRecordsetImages(kVisit)) {
            if (image.getModality() == QLatin1String("Captured"))
                found << image;
        }
        return found;
    }
    // A folder that does not exist also gives an empty list.
    static QStringList tempFiles() { return QDir(getTempFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

private slots:
    // The order matters: the server has to run before the hub can take its address and token, and
    // the chart number has to be set before the recordsets are loaded for it.
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        m_hub.reset(new CHubFixture(m_server.baseUrl(), m_server.requestUserToken()));
        QCOMPARE(m_hub->patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        m_hub->recordsets()->setChartNo(QStringLiteral("K0001"));
        m_hub->recordsets()->loadRecordsetsFromServer();
    }
    // Qt Test runs this before each test function and each data row, so uploads() counts the
    // requests of the current one alone.
    void init() { QFile::remove(m_requestLog); }
    void cleanupTestCase()
    {
        // The hub goes first, while the server its client talks to is still running.
        m_hub.reset();
        m_server.stop();
    }

    // The complete path: one upload, one new recordset row, a thumbnail, the full picture and the
    // tags, with no temporary file left behind.
    void storesTheCaptureInTheRecordset()
    {
        CLogCapture log({kComponent});
        CMessageBoxWatcher boxes;
        CCaptureHelper helper(nullptr);
        helper.setOwner("CaptureTest");
        helper.setRecordsetKey(kVisit);
        const int before = captured().size();
        helper.saveCapture(picture());

        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Storing files on the server...")});
        QCOMPARE(uploads().size(), 1);
        // Group 1 is the folder, group 2 the time stamp, such as 20240201_093005, and group 3 the
        // name the server gave the file. The last one identifies the new row further down.
        QRegularExpression line(QStringLiteral("Success to upload image file: (.*)/(\\d{8}_\\d{6})\\.jpg - serverFileName: "
                                               "(\\S+) - chart no: K0001"));
        QRegularExpressionMatch match;
        // Keeps the first match; later log lines would otherwise overwrite it with a failed one.
        for (const QString& text : log.lines())
            match = match.hasMatch() ? match : line.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(log.lines().join('\n')));
        QCOMPARE(match.captured(1), getTempFolder());
        QVERIFY(tempFiles().isEmpty());

        const QVector<CRecordsetImage> images = captured();
        QCOMPARE(images.size(), before + 1);
        CRecordsetImage stored;
        // If no row has the uploaded name, stored stays a default image and the comparison after
        // the loop fails.
        for (const CRecordsetImage& image : images) {
            if (image.getFileName() == match.captured(3))
                stored = image;
        }
        QCOMPARE(stored.getFileName(), match.captured(3));
        // Ten minutes of difference are allowed in either direction, so a slow run or slightly
        // different clocks do not fail the test.
        QVERIFY(qAbs(stored.getImportedDateTime().secsTo(QDateTime::currentDateTime())) < 600);
        // The thumbnail fits 256 x 256 and keeps the shape.
        QCOMPARE(stored.getThumbnailImage().size(), QSize(256, 128));
        QCOMPARE(stored.getImage(true).size(), QSize(600, 300));
        // Its tags were made: the imaging-family tag on the server and the tag info.
        QVERIFY(stored.getX9Tag(true));
        QVERIFY(stored.getKVATag(kVisit, true));
    }

    // Each row trips one check of saveCapture. The null image comes with a valid key, and the
    // invalid key with a real picture, so the other check cannot be the one that stopped it. Only
    // the invalid key is also told to the user, hence 0 and 1 messages.
    void stopsEarly_data()
    {
        QTest::addColumn<bool>("nullImage");
        QTest::addColumn<bool>("validKey");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<int>("messages");
        QTest::newRow("null image") << true << true << "Capture image null" << 0;
        // Checked before anything is uploaded.
        QTest::newRow("invalid key") << false << false << "addRecordsetImageOnServer : recordset key is invalid" << 1;
    }

    void stopsEarly()
    {
        QFETCH(bool, nullImage);
        QFETCH(bool, validKey);
        QFETCH(QString, logLine);
        QFETCH(int, messages);
        CLogCapture log({kComponent});
        CMessageBoxWatcher boxes;
        CCaptureHelper helper(nullptr);
        helper.setOwner("CaptureTest");
        helper.setRecordsetKey(validKey ? kVisit : SRecordsetKey());
        helper.saveCapture(nullImage ? QImage() : picture());
        QVERIFY(log.contains(logLine));
        QCOMPARE(boxes.texts.size(), messages);
        QVERIFY(uploads().isEmpty());
        QVERIFY(tempFiles().isEmpty());

        // Without a view widget the frame slot grabs nothing.
        log.clear();
        // The slot is private, so it is called by name through the meta-object. No view widget was
        // set on this helper, and the slot has to return without even the null image warning.
        QVERIFY(QMetaObject::invokeMethod(&helper, "slotCaptureViewFrame"));
        QVERIFY(log.lines().isEmpty());
    }

    // The key is well formed, so it passes the check in saveCapture and the upload takes place;
    // the failure comes only when the row is registered. The lists taken before the capture show
    // whether the clean-up removed everything again.
    void registrationFailureIsShown()
    {
        CLogCapture log({kComponent});
        CMessageBoxWatcher boxes;
        CCaptureHelper helper(nullptr);
        helper.setOwner("CaptureTest");
        helper.setRecordsetKey(SRecordsetKey(QDate(2031, 5, 5), 7)); // no such recordset
        QVector<kpquellarclient::x9ds::SImageInfo> before;
        QCOMPARE(CFileTransferHelper::getPatientImageList(&m_hub->client(), QStringLiteral("K0001"), &before), 0);
        const QMap<QString, QByteArray> files = ktest::filesUnder(ktest::environment().root() + QStringLiteral("/server/files"));
        helper.saveCapture(picture());
        QCOMPARE(uploads().size(), 1);
        // What was uploaded is taken off the server again.
        QVector<kpquellarclient::x9ds::SImageInfo> after;
        QCOMPARE(CFileTransferHelper::getPatientImageList(&m_hub->client(), QStringLiteral("K0001"), &after), 0);
        QCOMPARE(after.size(), before.size());
        // Compares the paths of the files and not their contents, so a leftover image or thumbnail
        // would appear as an extra key.
        QCOMPARE(ktest::filesUnder(ktest::environment().root() + QStringLiteral("/server/files")).keys(), files.keys());
        QVERIFY2(hasLine(log, QStringLiteral("Failed to register image to recordset: ")),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(!boxes.texts.contains(QStringLiteral("Storing files on the server...")));
        QVERIFY(tempFiles().isEmpty());
    }

    // Two ways an upload can fail, an address where no server answers and a missing client, have
    // to end in the same message.
    void uploadFailureSaysConnectionError()
    {
        CLogCapture log({kComponent});
        CMessageBoxWatcher boxes;
        CCaptureHelper helper(nullptr);
        helper.setOwner("CaptureTest");
        helper.setRecordsetKey(kVisit);
        m_hub->client().setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        helper.saveCapture(picture());
        // Put back before any check, because a failing QCOMPARE or QVERIFY leaves the function at
        // once and later tests would inherit the broken client.
        m_hub->client().setBaseUrl(m_server.baseUrl());
        // No client at all: the same.
        CCommonstore::getInstance().setHttpClient(nullptr);
        helper.saveCapture(picture());
        CCommonstore::getInstance().setHttpClient(&m_hub->client());
        QCOMPARE(boxes.texts, (QStringList{QStringLiteral("Connection Error"), QStringLiteral("Connection Error")}));
        QVERIFY2(hasLine(log, QStringLiteral("Failed to upload image file: ") + getTempFolder()),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(tempFiles().isEmpty());
    }

    // Covers setViewRecordsetInfo: a null view is accepted, missing recordset data leaves the line
    // hidden and empty, and with the data present the line shows the recordset's text.
    void recordsetLineOfAView()
    {
        setViewRecordsetInfo(nullptr, kVisit); // nothing to write on
        viewdeck::CWidget widget;
        widget.resize(500, 300);
        widget.show();
        // The window has to be on screen before its first view and that view's controller are
        // used.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        viewdeck::CView* view = widget.views().first();
        auto* info = qobject_cast<viewdeck::CViewController*>(view->layoutTile()->controller())->topRightInfo();
        CCommonstore::getInstance().setRecordsetData(nullptr);
        setViewRecordsetInfo(view, kVisit);
        // The shared recordset data returns before the checks, so a failure here does not leave
        // the store without it.
        CCommonstore::getInstance().setRecordsetData(m_hub->recordsets());
        QVERIFY(!info->visible());
        QVERIFY(info->text().isEmpty());

        setViewRecordsetInfo(view, kVisit);
        QCOMPARE(info->text(), m_hub->recordsets()->getRecordset(kVisit).toString(1));
        QVERIFY(!info->text().isEmpty());
        QVERIFY(info->visible());
        QCOMPARE(info->color(), QStringLiteral("#ffff00"));
        QVERIFY(info->textBold());
    }

    // The write fails before the upload step, so the user gets one message and the server sees no
    // upload.
    void failedWriteLeavesNothing()
    {
        CLogCapture log({kComponent});
        CMessageBoxWatcher boxes;
        CCaptureHelper helper(nullptr);
        helper.setOwner("CaptureTest");
        helper.setRecordsetKey(kVisit);
        // A file where the folder should be: nothing can be written.
        QDir(getTempFolder()).removeRecursively();
        // An empty file takes the name of the folder, so mkpath cannot create it and the JPEG has
        // nowhere to go.
        QFile blocker(getTempFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        helper.saveCapture(picture());
        // Removed before the checks, so that a failing one does not leave the temporary folder
        // blocked.
        QFile::remove(getTempFolder());
        QVERIFY2(hasLine(log, QStringLiteral("Failed to write capture image file: ") + getTempFolder()),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(uploads().isEmpty());
    }
};

KALVORA_TEST_MAIN(TestCaptureHelper)
#include "test_capturehelper.moc"
