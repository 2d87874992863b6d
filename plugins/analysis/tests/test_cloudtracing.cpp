// Cloud tracing: the sign-in dialog, and the workflow against the cloud
// tracing stand-in and the object storage stand-in (log-in, upload, tracing
// request, log-out, the result file), with the service's refusals, a stalled
// service, a cancelled and a stalled upload.

#include "otherwindow.h"
#include "analysis/canalysisdata.h"
#include "cdovidadatracingnimbrel.h"
#include "cimagingserverstandin.h"
#include "ccipherkeystore.h"
#include "chttpclient.h"
#include "cnimbrelsignindialog.h"
#include "cobjectstorestandin.h"
#include "cpythonstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "ctracingwithnimbrel.h"
#include "folders/appfolders.h"
#include "login/clinicvaluekey.h"
#include "hub/ccommonstore.h"
#include "modaldriver.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "settingfile.h"
#include "settingshare.h"
#include "transfer/cfiletransferhelper.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QCryptographicHash>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

const QString kEmail = QStringLiteral("demo@cloud.test");
const QString kPassword = QStringLiteral("tr4ce-demo");

// The landmark reply given to the registry. "Twin" repeats the bitmask 1001 of "S", and "Soft" has
// the type "SL" instead of "HL". The result checks expect only A, B, N and S, so these two entries
// show that a repeated bitmask and a landmark of another type add no key to the result.
QJsonObject definitions()
{
    QJsonArray landmarks;
    const QList<QPair<QString, int>> points {{"S", 1001}, {"N", 1002}, {"A", 1007}, {"Twin", 1001}, {"B", 1008}};
    for (const auto& p : points)
        landmarks.append(QJsonObject {{"name", p.first}, {"label", p.first}, {"type", "HL"}, {"bitmask", p.second}});
    landmarks.append(QJsonObject {{"name", "Soft"}, {"label", "Soft"}, {"type", "SL"}, {"bitmask", 1013}});
    return QJsonObject {{"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"landmarks", landmarks}}}}};
}

// Fills and confirms the sign-in dialog.
std::function<bool(QWidget*)> signIn(const QString& id, const QString& password, bool remember, bool* seen)
{
    // Everything is captured by value, but `seen` is a pointer, so the caller's bool has to
    // outlive the driver that holds this function. It is only ever set to true; a caller that
    // reuses the bool must clear it first. A widget of another class is left untouched and
    // answered with false.
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<CNimbrelSigninDialog*>(widget);
        if (!dialog)
            return false;
        *seen = true;
        // The fields are found by object name and used without a null check, so renaming one in
        // the dialog's form crashes here instead of failing a comparison.
        dialog->findChild<QLineEdit*>("edtNimbrelSigninID")->setText(id);
        dialog->findChild<QLineEdit*>("edtNimbrelSigninPassword")->setText(password);
        dialog->findChild<QCheckBox*>("chkNimbrelUserRemeber")->setChecked(remember);
        // Clicking the real OK button takes the dialog's own accept path, so what run() receives
        // is what the dialog read from its fields.
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        return true;
    };
}

// The counterpart of signIn: it closes the dialog without an account. It also serves as a trap in
// the cases that expect no dialog: should one appear, it is dismissed, the test does not hang, and
// `seen` tells that it came.
std::function<bool(QWidget*)> cancelSignIn(bool* seen)
{
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<CNimbrelSigninDialog*>(widget);
        if (!dialog)
            return false;
        *seen = true;
        dialog->reject();
        return true;
    };
}

} // namespace

class TestCloudTracing : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ktest::CTestPki m_pki;
    ktest::CObjectStoreStandin m_store;
    std::unique_ptr<ktest::CPythonStandin> m_cloud;
    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_serverClient;
    QString m_cloudLog;
    // The common store is handed bare pointers to this object and to the settings below. Ownership
    // stays here, and cleanupTestCase takes the pointers back before the members are destroyed.
    std::unique_ptr<CAnalysisData> m_registry;
    std::unique_ptr<CSettingData> m_settings;
    QString m_image;
    QString m_output;

    bool startCloud(const QStringList& switches)
    {
        m_cloud = std::make_unique<ktest::CPythonStandin>();
        // The log is named after the data row: row "10" gives cloud-10.log, and a case without
        // rows gives cloud-.log. A case may start the cloud twice within one row, as signingIn
        // does, so the old log is removed; otherwise the second run's three paths would follow the
        // first run's.
        m_cloudLog = m_dir.filePath(QStringLiteral("cloud-%1.log").arg(QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(m_cloudLog);
        const QString portFile = m_dir.filePath("cloud-port.json");
        QFile::remove(portFile);
        QStringList args {"--account-file", m_dir.filePath("account.json"), "--store", m_store.root(), "--tls-cert",
                          m_pki.serverCertificatePath(), "--tls-key", m_pki.serverKeyPath(), "--port-file", portFile,
                          "--request-log", m_cloudLog};
        if (!m_cloud->start("cloudtracing", args + switches, portFile, "cloud tracing stand-in", 30000))
            return false;
        m_settings->getLocalSettingData()->setNimbrelApiAddress(
            QStringLiteral("127.0.0.1:%1").arg(m_cloud->portInfo().value("port").toInt()));
        return true;
    }
    // The request paths in the order the log holds them, which lets a comparison check the
    // sequence of the workflow as well as its calls.
    QStringList cloudPaths() const
    {
        QStringList paths;
        for (const QJsonObject& o : ktest::readJsonLines(m_cloudLog))
            paths << o.value("path").toString();
        return paths;
    }
    CSharingSettingData::CService* service() { return m_settings->getSharingSettingData()->getService(); }
    void storeAccount(const QString& id, const QString& password)
    {
        service()->setNIMBRELId(id);
        service()->setNIMBRELPassword(password);
    }
    // The result is named after the whole image file name with ".json" added, so ceph.bmp gives
    // ceph.bmp.json and not ceph.json.
    QString resultPath() const { return m_output + QStringLiteral("/ceph.bmp.json"); }
    QString sharingFile() const { return getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml"); }
    // A file that is missing or cannot be opened gives the same empty array as an empty file.
    // Callers that need the file to exist have to check for content.
    QByteArray fileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The server's copy of the sharing setting file, empty when it has none.
    QByteArray serverSharingFile()
    {
        // The folder is emptied before each download, so a copy from an earlier call cannot pass
        // for the server's present one. The downloaded file stays there afterwards, and
        // rememberedAfterAnotherWorkstation reads it by its path.
        const QString folder = m_dir.filePath("server-copy");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (CFileTransferHelper::downloadSystemFileFromServer(&m_serverClient, 11, QStringLiteral("KalvoraSharingSetting.xml"),
                                                              folder)
            != 0)
            return QByteArray();
        return fileBytes(folder + QStringLiteral("/KalvoraSharingSetting.xml"));
    }
    // The objects left in the bucket under the tracing prefix.
    QStringList bucketObjects() const { return QDir(m_store.bucketFolder() + "/ceph").entryList(QDir::Files); }
    // The hash of the object each tracing request named, as the service read it.
    QStringList tracedObjectHashes() const
    {
        // The object is gone from the bucket when run() returns, so its content can no longer be
        // read there. The hash in the service's log is what still shows which bytes it was given;
        // other requests are passed over.
        QStringList hashes;
        for (const QJsonObject& o : ktest::readJsonLines(m_cloudLog))
            if (o.value("path").toString() == QLatin1String("/v1/lumitrace/request"))
                hashes << o.value("objectSha256").toString();
        return hashes;
    }
    QString imageHash() const
    {
        // toHex() writes lower-case digits, and the comparison with the service's hash is an exact
        // text comparison.
        return QString::fromLatin1(QCryptographicHash::hash(fileBytes(m_image), QCryptographicHash::Sha256).toHex());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_pki.create(m_dir.filePath("pki")));
        QVERIFY(m_pki.trustInDefaultConfiguration());
        QVERIFY2(m_store.start(m_dir.filePath("store"), &m_pki), qPrintable(m_store.errorText()));
        QFile account(m_dir.filePath("account.json"));
        QVERIFY(account.open(QIODevice::WriteOnly));
        account.write(QJsonDocument(QJsonObject {{"email", kEmail}, {"password", kPassword}}).toJson());
        account.close();
        // The workstation's imaging server, which keeps the copy of the sharing settings.
        QVERIFY2(m_server.start(m_dir.filePath("server")), qPrintable(m_server.errorText()));
        // The signed-in user's token, as the program holds it.
        const QString token = m_server.requestUserToken();
        QVERIFY(!token.isEmpty());
        m_serverClient.setBaseUrl(m_server.baseUrl());
        m_serverClient.setBearerToken(token);
        CCommonstore::getInstance().setHttpClient(&m_serverClient);
        // The clinic's key of shared secrets, as the log-in takes it.
        QCOMPARE(loadClinicValueKey(&m_serverClient), 0);
        // The registry has to know the landmarks before a tracing runs, because the bitmasks in
        // the service's answer become names such as "S" through these definitions.
        m_registry = std::make_unique<CAnalysisData>(nullptr);
        m_registry->takeLandmarksReply(definitions());
        // The program's own defaults, as a fresh installation has them.
        m_settings = std::make_unique<CSettingData>(nullptr);
        m_settings->setDefaultSharingSettings();
        m_settings->setDefaultLocalSettings();
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
        CCommonstore::getInstance().setSettingData(m_settings.get());
        CLocalSettingData* local = m_settings->getLocalSettingData();
        local->setS3Address(m_store.address());
        local->setS3BucketName(m_store.bucket());
        local->setS3Region(m_store.region());
        local->setS3AccessKey(m_store.accessKeyId());
        local->setS3SecretKey(m_store.secretAccessKey());
        local->setS3BucketPrefix(QStringLiteral("ceph"));
        // Kept short because the "stalled upload" row of afterLogIn has nobody to cancel it and
        // waits for this time-out to end the upload.
        local->setS3TransferTimeoutInterval(2);
        // signinDialog expects the link built from this address, so the two texts have to change
        // together.
        local->setNimbrelWebAddress(QStringLiteral("sign-up.cloud.test"));
        // This computer hosts the server: saved shared settings go there too.
        local->setServerIPAddress(QStringLiteral("127.0.0.1"));
        m_image = m_dir.filePath("ceph.bmp");
        // BMP pixels are stored uncompressed: 480 by 480 pixels at three bytes each are 691,200
        // bytes before headers, which leaves an upload that can be interrupted on its way.
        QImage image(480, 480, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QVERIFY(image.save(m_image, "BMP"));
        m_output = m_dir.filePath("Nimbrel");
    }
    // The tracing object with the cloud back-end: the same signals as the
    // local engine, right after the workflow; a failed workflow answers nothing.
    void tracingObject()
    {
        QVERIFY(QDir().mkpath(getSettingFolder()));
        // This file selects the back-end. It is written and closed before backend() is asked, and
        // removed at the end so that the choice does not reach beyond this case.
        QFile ini(getSettingFolder() + QStringLiteral("/DoviDadaConfig.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[tracing]\nbackend=cloud\n");
        ini.close();
        // The tracing object is given only an image, no output folder. It puts its result under
        // this location, in appdata/Nimbrel, so the checks below look there and not at
        // resultPath().
        CCommonstore::getInstance().setAppDataLocation(m_dir.filePath("appdata"));
        QCOMPARE(CTracingWithNIMBREL::backend(), CTracingWithNIMBREL::eCloudBackend);
        storeAccount(kEmail, kPassword);
        QWidget workspace;
        CTracingWithNIMBREL tracing(&workspace);
        QSignalSpy complete(&tracing, &CTracingWithNIMBREL::signalCompleteTracing);
        QSignalSpy failed(&tracing, &CTracingWithNIMBREL::signalFailedTracing);

        QVERIFY2(startCloud({}), qPrintable(m_cloud->errorText()));
        tracing.start(m_image);
        // The count is checked as soon as start() returns, with no wait. The whole workflow must
        // therefore finish, and its signal be emitted, inside start().
        QCOMPARE(complete.count(), 1);
        QStringList names;
        for (const viewdeck::SOverlayInfo& o : complete.first().first().value<QVector<viewdeck::SOverlayInfo>>())
            names << o.strName;
        QCOMPARE(names, (QStringList {"A", "B", "N", "S"}));
        QVERIFY(QFile::exists(m_dir.filePath("appdata/Nimbrel/ceph.bmp.json")));

        // The second run uses the same tracing object and the same spies, so the counts are
        // totals: one completed tracing stays one after a refusal. The first run left a result
        // file, and its absence at the end shows that a refused tracing does not leave the earlier
        // result standing as its own.
        QVERIFY2(startCloud({"--refuse-tracing"}), qPrintable(m_cloud->errorText()));
        CModalDriver driver;
        driver.expectMessage();
        tracing.start(m_image);
        QCOMPARE(driver.messageTexts(), QStringList {"NIMBREL is unable to trace this image."});
        QCOMPARE(complete.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(!QFile::exists(m_dir.filePath("appdata/Nimbrel/ceph.bmp.json")));
        QFile::remove(getSettingFolder() + QStringLiteral("/DoviDadaConfig.ini"));
    }

    // The common store lets go of its pointers while the objects are still alive. The client is
    // withdrawn before the imaging server stops, so nothing can reach for a server that is gone.
    void cleanupTestCase()
    {
        m_cloud.reset();
        CCommonstore::getInstance().setAnalysisData(nullptr);
        CCommonstore::getInstance().setSettingData(nullptr);
        CCommonstore::getInstance().setHttpClient(nullptr);
        m_server.stop();
    }

    void signinDialog()
    {
        CNimbrelSigninDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("CNimbrelSigninDialog"));
        // Equal minimum and maximum widths mean that the dialog cannot be resized sideways.
        QCOMPARE(dialog.minimumWidth(), 414);
        QCOMPARE(dialog.maximumWidth(), 414);
        auto* password = dialog.findChild<QLineEdit*>("edtNimbrelSigninPassword");
        auto* id = dialog.findChild<QLineEdit*>("edtNimbrelSigninID");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->maxLength(), 256);
        QCOMPARE(id->maxLength(), 256);
        // Empty, the password field draws nothing that looks typed.
        QCOMPARE(password->placeholderText(), QString());
        QCOMPARE(id->placeholderText(), QStringLiteral(" ID"));
        QVERIFY(!dialog.isRemembered());
        QCOMPARE(dialog.findChild<QLabel*>("lblNimbrelSigninURL")->text(),
                 QStringLiteral("<a href=\"https://sign-up.cloud.test/\">sign-up.cloud.test</a>"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("SIGN-IN"));
        // Nothing validated: OK with empty fields accepts.
        QTimer::singleShot(0, &dialog, [&] {
            // exec() blocks, so the click is queued beforehand with a zero timer and is delivered
            // by the event loop that exec() starts. The same dialog object is then shown a second
            // time for Cancel, which also shows that an accepted dialog can be used again.
            dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.getID(), QString());
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void linkText_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        // Only a plain host, with or without a port, becomes a link. Other text comes back
        // escaped, so the label shows it as typed: in the "markup" row the quote turns into &quot;
        // and each angle bracket into &lt; or &gt;. The "path" row has nothing to escape, but its
        // slash and question mark keep it from becoming a link.
        QTest::newRow("host") << "web.cloud.test" << "<a href=\"https://web.cloud.test/\">web.cloud.test</a>";
        QTest::newRow("host and port") << "127.0.0.1:8443" << "<a href=\"https://127.0.0.1:8443/\">127.0.0.1:8443</a>";
        QTest::newRow("markup") << "x\"><b>y</b>" << "x&quot;&gt;&lt;b&gt;y&lt;/b&gt;";
        QTest::newRow("path") << "evil.test/a?b" << "evil.test/a?b";
        QTest::newRow("empty") << "" << "";
    }
    void linkText()
    {
        QFETCH(QString, address);
        QFETCH(QString, text);
        QCOMPARE(CNimbrelSigninDialog::linkText(address), text);
    }

    // The stored account: log-in, upload, tracing request, log-out; the
    // object under "<prefix>/<session>_<file>" with the image's bytes; the
    // point landmarks by bitmask in the result file.
    void tracing()
    {
        QVERIFY2(startCloud({}), qPrintable(m_cloud->errorText()));
        storeAccount(kEmail, kPassword);
        // Objects of earlier cases are cleared, so the later check of the bucket speaks for this
        // run alone.
        QDir(m_store.bucketFolder() + "/ceph").removeRecursively();
        QDir(m_output).removeRecursively();
        QDir().mkpath(m_output);
        // An older result with S at [1, 1] is planted on purpose. The checks below find S at [170,
        // 195] and four names, which is possible only if the workflow replaced the file.
        QFile stale(resultPath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("{\"S\": [1, 1]}");
        stale.close();
        // No message is expected of this driver, so its list must still be empty after the run.
        CModalDriver driver;
        CDoviDadaTracingNimbrel workflow(nullptr);
        QCOMPARE(workflow.run(m_image, m_output), 0);
        // The log-out may reach the log a moment after run() has returned, so the comparison is
        // retried for a while. It also guarantees three entries, which the at(1) lookups below
        // rely on to find the tracing request.
        QTRY_COMPARE(cloudPaths(), (QStringList {"/v1/auth/login", "/v1/lumitrace/request", "/v1/auth/logout"}));
        QVERIFY(driver.messages().isEmpty());

        // The service traced an object with the image's bytes under
        // "<prefix>/<session>_<file>"; once traced it is gone from the bucket.
        const QVector<QJsonObject> requests = ktest::readJsonLines(m_cloudLog);
        QCOMPARE(requests.at(1).value("body").toObject().value("bucket").toString(), m_store.bucket());
        QVERIFY(requests.at(1).value("body").toObject().value("keyname").toString().startsWith("ceph/"));
        QVERIFY(requests.at(1).value("body").toObject().value("keyname").toString().endsWith("_ceph.bmp"));
        QCOMPARE(tracedObjectHashes(), QStringList {imageHash()});
        QCOMPARE(bucketObjects(), QStringList());

        QFile result(resultPath());
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QJsonObject traced = QJsonDocument::fromJson(result.readAll()).object();
        // keys() returns the names sorted. "Twin" is absent because "S" comes first with the same
        // bitmask 1001, and "Soft" because it is no "HL" landmark.
        QCOMPARE(traced.keys(), (QStringList {"A", "B", "N", "S"}));
        QCOMPARE(traced.value("S").toArray(), (QJsonArray {170.0, 195.0}));
        // Secrets never reach the log.
        QFile log(m_cloudLog);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(!log.readAll().contains(kPassword.toUtf8()));
    }

    // A refused stored account: the service's message, then the sign-in
    // dialog; cancelled ends the tracing without a log-out.
    void refusedLogIn_data()
    {
        // Codes 10, 11 and 12 have a text of their own. Code 7, code -1 and the HTTP status 401
        // share the general one, so the rows cover both a refusal in the answer's content and one
        // by status. A stall is told apart from these by its time-out text.
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QString>("message");
        QTest::newRow("10") << QStringList {"--login-error", "10"} << "ID or password does not match.";
        QTest::newRow("11") << QStringList {"--login-error", "11"} << "NIMBREL is not yet available in your region.";
        QTest::newRow("12") << QStringList {"--login-error", "12"}
                            << "This account is currently being used from another location.\nPlease note that NIMBREL "
                               "Web does not allow concurrent access.";
        QTest::newRow("7") << QStringList {"--login-error", "7"} << "Failed to connect to NIMBREL Web.";
        QTest::newRow("-1") << QStringList {"--login-error", "-1"} << "Failed to connect to NIMBREL Web.";
        QTest::newRow("401") << QStringList {"--login-status", "401"} << "Failed to connect to NIMBREL Web.";
        QTest::newRow("stalled") << QStringList {"--stall", "/v1/auth/login"}
                                 << "Your connection to NIMBREL Web has timed out.Please try again.";
        // The request's own time-out ends before the caller's wait, as with the program's waits.
        QTest::newRow("stalled, request's time-out") << QStringList {"--stall", "/v1/auth/login", "request time-out"}
                                                     << "Your connection to NIMBREL Web has timed out.Please try again.";
    }
    void refusedLogIn()
    {
        QFETCH(QStringList, switches);
        QFETCH(QString, message);
        const bool requestTimeout = switches.removeAll(QStringLiteral("request time-out")) > 0;
        const QByteArray formerWait = qgetenv("KALVORA_WAIT_REQUEST");
        if (requestTimeout)
            qputenv("KALVORA_WAIT_REQUEST", "1000");
        QVERIFY2(startCloud(switches), qPrintable(m_cloud->errorText()));
        storeAccount(kEmail, kPassword);
        bool dialog = false;
        CModalDriver driver;
        // The expectations follow the order of events: the refusal's message first, then the
        // dialog, which is cancelled.
        driver.expectMessage();
        driver.expect(cancelSignIn(&dialog));
        CDoviDadaTracingNimbrel workflow(nullptr);
        const int result = workflow.run(m_image, m_output);
        // Put back before the first comparison, because a failing QCOMPARE leaves the function at
        // once and would carry the shortened wait into later cases.
        qputenv("KALVORA_WAIT_REQUEST", formerWait);
        QCOMPARE(result, -1);
        QCOMPARE(driver.messageTexts(), QStringList {message});
        QVERIFY(dialog);
        // The log-in is the only request. Without a session nothing is traced, and there is
        // nothing to log out from.
        QCOMPARE(cloudPaths(), QStringList {"/v1/auth/login"});
    }

    // No account stored (the default settings' placeholder ID, or no
    // password): the sign-in dialog comes first, with no refusal before it.
    // "Remember me" keeps the account in the sharing setting file, the
    // password enciphered, and on the server; read back at the next start,
    // it signs in without asking. Not remembered, nothing is stored.
    void signingIn_data()
    {
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<bool>("remember");
        // Each row stores something that does not count as an account. The last has a real ID
        // without a password, which shows that the ID alone is not enough to try a log-in.
        QTest::newRow("placeholder, remembered") << CSharingSettingData::CService::placeholderNIMBRELId() << "" << true;
        QTest::newRow("placeholder, not remembered") << CSharingSettingData::CService::placeholderNIMBRELId() << ""
                                                     << false;
        QTest::newRow("nothing stored") << "" << "" << false;
        QTest::newRow("no password stored") << kEmail << "" << false;
    }
    void signingIn()
    {
        QFETCH(QString, storedId);
        QFETCH(QString, storedPassword);
        QFETCH(bool, remember);
        QVERIFY2(startCloud({}), qPrintable(m_cloud->errorText()));
        storeAccount(storedId, storedPassword);
        // With the local file removed and the server's bytes noted, any writing by the workflow
        // shows: the file would exist again, or the server's copy would differ.
        QFile::remove(sharingFile());
        const QByteArray serverBefore = serverSharingFile();
        bool dialog = false;
        CMessageBoxWatcher answers;
        CModalDriver driver;
        driver.expect(signIn(kEmail, kPassword, remember, &dialog));
        CDoviDadaTracingNimbrel workflow(nullptr);
        QCOMPARE(workflow.run(m_image, m_output), 0);
        QVERIFY(dialog);
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('\n'))));
        QTRY_COMPARE(cloudPaths(), (QStringList {"/v1/auth/login", "/v1/lumitrace/request", "/v1/auth/logout"}));
        // Signing in for one tracing must not alter the settings in memory. Without "Remember me"
        // they still hold what the row stored, for instance the placeholder ID and an empty
        // password.
        QCOMPARE(service()->getNIMBRELId(), remember ? kEmail : storedId);
        QCOMPARE(service()->getNIMBRELPassword(), remember ? kPassword : storedPassword);
        if (!remember) {
            QVERIFY(!QFile::exists(sharingFile()));
            QCOMPARE(serverSharingFile(), serverBefore);
            return;
        }

        const QByteArray written = fileBytes(sharingFile());
        QVERIFY(written.contains("<ID>" + kEmail.toUtf8() + "</ID>"));
        QVERIFY(!written.contains(kPassword.toUtf8()));
        // The server's copy must equal the local file byte for byte, not merely hold the same
        // values.
        QCOMPARE(serverSharingFile(), written);
        // The next start reads the file: the kept account signs in, nobody is asked.
        CSettingData restarted(nullptr);
        restarted.setDefaultSharingSettings();
        QVERIFY(readSettingDocument(sharingFile(), &restarted));
        QCOMPARE(restarted.getSharingSettingData()->getService()->getNIMBRELId(), kEmail);
        QCOMPARE(restarted.getSharingSettingData()->getService()->getNIMBRELPassword(), kPassword);
        // Starting the cloud again empties its log, so the three paths expected below belong to
        // the second run only. It also writes a new address into m_settings, which is why the
        // local settings are copied to `restarted` after this call and not before.
        QVERIFY2(startCloud({}), qPrintable(m_cloud->errorText()));
        *restarted.getLocalSettingData() = *m_settings->getLocalSettingData();
        CCommonstore::getInstance().setSettingData(&restarted);
        bool askedAgain = false;
        CMessageBoxWatcher answersAgain;
        CModalDriver again;
        // The dialog is not supposed to come. If it did, it would be cancelled, and both
        // askedAgain and the result of the run would show it.
        again.expect(cancelSignIn(&askedAgain));
        CDoviDadaTracingNimbrel restartedWorkflow(nullptr);
        const int rerun = restartedWorkflow.run(m_image, m_output);
        // `restarted` lives on this function's stack, so the common store gets the lasting
        // settings back before any check that could end the case.
        CCommonstore::getInstance().setSettingData(m_settings.get());
        QCOMPARE(rerun, 0);
        QVERIFY(!askedAgain);
        QVERIFY2(answersAgain.texts.isEmpty(), qPrintable(answersAgain.texts.join(QLatin1Char('\n'))));
        QTRY_COMPARE(cloudPaths(), (QStringList {"/v1/auth/login", "/v1/lumitrace/request", "/v1/auth/logout"}));
        QFile::remove(sharingFile());
    }

    // Another workstation changed the race after this one read the shared
    // settings; then "Remember me" keeps the account here. The server holds
    // both, and nobody is asked.
    void rememberedAfterAnotherWorkstation()
    {
        const CSettingData kept(nullptr, *m_settings);
        // Undoes the case on every way out, including a failed check. The settings are restored by
        // assignment into the same object, so the pointer held by the common store remains valid.
        auto restore = qScopeGuard([&] {
            *m_settings = kept;
            QFile::remove(sharingFile());
        });
        const QByteArray served = serverSharingFile();
        QVERIFY(!served.isEmpty());
        // Both workstations start with the server's copy as their sharing file.
        QVERIFY(QDir().mkpath(getSettingFolder()));
        QFile file(sharingFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(served), qint64(served.size()));
        file.close();
        // The clinic's copy as both workstations read it keeps no account.
        CSettingData clinic(nullptr);
        QVERIFY(loadSettingDocumentOrDefaults(sharingFile(), &clinic, true));
        clinic.getSharingSettingData()->getService()->setNIMBRELId(CSharingSettingData::CService::placeholderNIMBRELId());
        clinic.getSharingSettingData()->getService()->setNIMBRELPassword(QString());
        QCOMPARE(storeSharingSettings(&clinic), 0);
        // Both sides load the same copy before either changes it. From here m_settings is the
        // workstation that does not know of the other's later change.
        QVERIFY(loadSettingDocumentOrDefaults(sharingFile(), m_settings.get(), true));
        CSettingData other(nullptr);
        QVERIFY(loadSettingDocumentOrDefaults(sharingFile(), &other, true));
        QVERIFY(!service()->hasNIMBRELAccount());
        const QString race = m_settings->getSharingSettingData()->getEnvironment()->getRace();
        // Whatever the present race is, the new one differs from it: "African" becomes
        // "Caucasian", and anything else becomes "African". Without a real difference the final
        // checks would prove nothing.
        const QString theirs = race == QLatin1String("African") ? QStringLiteral("Caucasian") : QStringLiteral("African");
        other.getSharingSettingData()->getEnvironment()->setRace(theirs);
        QCOMPARE(storeSharingSettings(&other), 0);

        QVERIFY2(startCloud({}), qPrintable(m_cloud->errorText()));
        bool dialog = false;
        CMessageBoxWatcher answers;
        CModalDriver driver;
        driver.expect(signIn(kEmail, kPassword, true, &dialog));
        CDoviDadaTracingNimbrel workflow(nullptr);
        QCOMPARE(workflow.run(m_image, m_output), 0);
        QVERIFY(dialog);
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('\n'))));

        const QString copy = m_dir.filePath("server-copy/KalvoraSharingSetting.xml");
        // This call must come before the read below, since it is what downloads the file that
        // `copy` names.
        QVERIFY(!serverSharingFile().isEmpty());
        CSettingData stored(nullptr);
        QVERIFY(readSettingDocument(copy, &stored));
        QCOMPARE(stored.getSharingSettingData()->getService()->getNIMBRELId(), kEmail);
        QCOMPARE(stored.getSharingSettingData()->getService()->getNIMBRELPassword(), kPassword);
        // m_settings still held the old race when it stored the account. Finding the other
        // workstation's value on the server means that the account was added to the current copy
        // instead of the whole older copy being written over it; the next check shows that
        // m_settings took over the change too.
        QCOMPARE(stored.getSharingSettingData()->getEnvironment()->getRace(), theirs);
        QCOMPARE(m_settings->getSharingSettingData()->getEnvironment()->getRace(), theirs);
    }

    // Two workstations of one clinic, each with its own computer's key (its
    // own configuration folder) and the clinic's key from the server. A keeps
    // the cloud account; B presses OK in the Settings, with and without a
    // change of its own. The server's password text stays byte for byte what
    // A wrote; B signs in with the kept account, and so does A after it.
    void accountKeptAcrossWorkstations_data()
    {
        QTest::addColumn<bool>("ownChange");
        QTest::newRow("B changed nothing") << false;
        QTest::newRow("B changed the race") << true;
    }
    void accountKeptAcrossWorkstations()
    {
        QFETCH(bool, ownChange);
        const CSettingData kept(nullptr, *m_settings);
        const QByteArray keyFile = qgetenv("KALVORA_CIPHER_KEY_FILE");
        // Switches the process to another workstation by pointing the key file variable at a path
        // of its own under the temporary folder. It has to be called before the settings of that
        // workstation are loaded or stored.
        const auto useKeysOf = [this](const char* workstation) {
            qputenv("KALVORA_CIPHER_KEY_FILE",
                    m_dir.filePath(QStringLiteral("%1/Velmora/Kalvora/cipherkeys.conf").arg(QLatin1String(workstation)))
                        .toUtf8());
        };
        // qgetenv gives an empty value for a variable that is not set, so in that case it is unset
        // again instead of being left defined but empty.
        auto restore = qScopeGuard([&] {
            CCommonstore::getInstance().setSettingData(m_settings.get());
            *m_settings = kept;
            QFile::remove(sharingFile());
            if (keyFile.isEmpty())
                qunsetenv("KALVORA_CIPHER_KEY_FILE");
            else
                qputenv("KALVORA_CIPHER_KEY_FILE", keyFile);
        });
        // What a workstation takes at its start: the server's copy as its file.
        const auto start = [this](CSettingData* settings) {
            const QByteArray served = serverSharingFile();
            QFile file(sharingFile());
            if (served.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(served) != served.size())
                return false;
            file.close();
            return loadSettingDocumentOrDefaults(sharingFile(), settings, true);
        };
        // One cloud tracing run; `asked` tells whether the sign-in dialog came.
        const auto trace = [this](bool* asked, QStringList* told) {
            if (!startCloud({}))
                return -2;
            // The stand-in's new address, on whichever workstation traces.
            CCommonstore::getInstance().getSettingData()->getLocalSettingData()->setNimbrelApiAddress(
                m_settings->getLocalSettingData()->getNimbrelApiAddress());
            CMessageBoxWatcher answers;
            CModalDriver driver;
            // If the dialog comes, it is filled in and the tracing goes on, so a result of 0 alone
            // does not prove that the kept account was used. The callers check `asked` for that,
            // and clear it before each run because it is only ever set.
            driver.expect(signIn(kEmail, kPassword, true, asked));
            CDoviDadaTracingNimbrel workflow(nullptr);
            const int result = workflow.run(m_image, m_output);
            *told = answers.texts;
            return result;
        };
        // The search starts at <NIMBREL>, so the password of another section before it is not
        // taken. The opening tag is part of the result: "<NIMBREL><Password>Q1</Password>" gives
        // positions 0, 9 and 21, hence the 12 bytes "<Password>Q1". If a tag is missing the result
        // is empty.
        const auto storedPassword = [this] {
            const QByteArray served = serverSharingFile();
            const int nimbrel = served.indexOf("<NIMBREL>");
            const int from = served.indexOf("<Password>", nimbrel);
            const int to = served.indexOf("</Password>", from);
            return nimbrel < 0 || from < 0 || to < 0 ? QByteArray() : served.mid(from, to - from);
        };
        QVERIFY(QDir().mkpath(getSettingFolder()));

        // A: no account kept yet; signs in and keeps it.
        useKeysOf("a");
        CSettingData clinic(nullptr);
        QVERIFY(start(&clinic));
        // An account kept by an earlier case is wiped from the server first; otherwise A would not
        // be asked and nothing would be stored under A's key.
        clinic.getSharingSettingData()->getService()->setNIMBRELId(CSharingSettingData::CService::placeholderNIMBRELId());
        clinic.getSharingSettingData()->getService()->setNIMBRELPassword(QString());
        QCOMPARE(storeSharingSettings(&clinic), 0);
        QVERIFY(start(m_settings.get()));
        QVERIFY(!service()->hasNIMBRELAccount());
        bool asked = false;
        QStringList told;
        QCOMPARE(trace(&asked, &told), 0);
        QVERIFY(asked);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
        const QByteArray written = storedPassword();
        // storedPassword() includes the opening tag of 10 characters, so only a longer text means
        // that a password is really there.
        QVERIFY(written.size() > int(qstrlen("<Password>")));
        QVERIFY(!written.contains(kPassword.toUtf8()));

        // B, with its own computer's key, presses OK in the Settings.
        useKeysOf("b");
        CSettingData other(nullptr, kept);
        CCommonstore::getInstance().setSettingData(&other);
        QVERIFY(start(&other));
        const QString race = other.getSharingSettingData()->getEnvironment()->getRace();
        const QString theirs = race == QLatin1String("African") ? QStringLiteral("Caucasian") : QStringLiteral("African");
        if (ownChange)
            other.getSharingSettingData()->getEnvironment()->setRace(theirs);
        QCOMPARE(storeSharingSettings(&other), 0);
        // Equal bytes, not just an equal password: storing from B must pass the enciphered text on
        // as it was, even when B changes another value in the same file.
        QCOMPARE(storedPassword(), written);
        CSettingData onServer(nullptr);
        QVERIFY(start(&onServer));
        // The server is read back into fresh settings, so the value comes from the stored file and
        // not from B's memory.
        QCOMPARE(onServer.getSharingSettingData()->getEnvironment()->getRace(), ownChange ? theirs : race);

        // B signs in with the kept account: nobody is asked.
        asked = false;
        QCOMPARE(trace(&asked, &told), 0);
        QVERIFY(!asked);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));

        // A, started again, signs in with it too.
        useKeysOf("a");
        CCommonstore::getInstance().setSettingData(m_settings.get());
        QVERIFY(start(m_settings.get()));
        // The text was last stored by B, and A still reads the plain password from it with its own
        // computer's key in place.
        QCOMPARE(service()->getNIMBRELPassword(), kPassword);
        asked = false;
        QCOMPARE(trace(&asked, &told), 0);
        QVERIFY(!asked);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
        // Two more tracings with the kept account have not rewritten its stored text.
        QCOMPARE(storedPassword(), written);
    }

    // Failures after the log-in always end with the log-out and leave no result.
    void afterLogIn_data()
    {
        // The last two rows stall the store in the same way and differ only in `cancel`: one ends
        // by the transfer time-out, the other by the user, and each has its own message.
        QTest::addColumn<QStringList>("cloudSwitches");
        QTest::addColumn<QStringList>("storeSwitches");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused tracing") << QStringList {"--refuse-tracing"} << QStringList() << false
                                         << "NIMBREL is unable to trace this image.";
        QTest::newRow("stalled tracing") << QStringList {"--stall", "/v1/lumitrace/request"} << QStringList() << false
                                         << "Your connection to NIMBREL Web has timed out.Please try again.";
        // The request's own time-out ends before the caller's wait, as with the program's waits.
        QTest::newRow("stalled tracing, request's time-out")
            << QStringList {"--stall", "/v1/lumitrace/request"} << QStringList {"request time-out"} << false
            << "Your connection to NIMBREL Web has timed out.Please try again.";
        QTest::newRow("stalled upload") << QStringList() << QStringList {"--stall-after", "1000"} << false
                                        << "Failed to upload image.";
        QTest::newRow("cancelled upload") << QStringList() << QStringList {"--stall-after", "1000"} << true
                                          << "Image uploading canceled.";
    }
    void afterLogIn()
    {
        QFETCH(QStringList, cloudSwitches);
        QFETCH(QStringList, storeSwitches);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        // The marker travels in the store's column here. It is removed before the check for an
        // empty list below, so its row does not restart the store.
        const bool requestTimeout = storeSwitches.removeAll(QStringLiteral("request time-out")) > 0;
        const QByteArray formerWait = qgetenv("KALVORA_WAIT_REQUEST");
        if (requestTimeout)
            qputenv("KALVORA_WAIT_REQUEST", "1000");
        if (!storeSwitches.isEmpty()) {
            // Switches apply only at a start, so the store is stopped and started again on the
            // same folder. Its address is then read anew, because a restart may change it.
            m_store.stop();
            QVERIFY2(m_store.start(m_dir.filePath("store"), &m_pki, storeSwitches), qPrintable(m_store.errorText()));
            m_settings->getLocalSettingData()->setS3Address(m_store.address());
        }
        QVERIFY2(startCloud(cloudSwitches), qPrintable(m_cloud->errorText()));
        storeAccount(kEmail, kPassword);
        QFile::remove(resultPath());
        CModalDriver driver;
        driver.expectMessage();
        CDoviDadaTracingNimbrel workflow(nullptr);
        // Cancel once the upload is under way, as its Cancel button does.
        QTimer canceller;
        // progressDialog() is null until the upload has its window, so the timer looks every 50 ms
        // from the event loop that runs inside run(). It stops itself before emitting, which keeps
        // the cancel to a single one.
        connect(&canceller, &QTimer::timeout, &workflow, [&] {
            if (workflow.progressDialog()) {
                canceller.stop();
                emit workflow.progressDialog()->canceled();
            }
        });
        if (cancel)
            canceller.start(50);
        const int result = workflow.run(m_image, m_output);
        qputenv("KALVORA_WAIT_REQUEST", formerWait);
        QCOMPARE(result, -1);
        QCOMPARE(driver.messageTexts(), QStringList {message});
        // Only the last request is compared, because the earlier ones differ by row: a failed
        // upload never gets as far as the tracing request. The retry allows for a log-out that is
        // logged after run() returns.
        QTRY_COMPARE(cloudPaths().last(), QStringLiteral("/v1/auth/logout"));
        QVERIFY(!QFile::exists(resultPath()));
        // Whatever the outcome, no copy of the X-ray stays in the bucket.
        QCOMPARE(bucketObjects(), QStringList());
        // Brings back a store that does not stall, at its new address, for the cases that follow.
        if (!storeSwitches.isEmpty()) {
            m_store.stop();
            QVERIFY2(m_store.start(m_dir.filePath("store"), &m_pki), qPrintable(m_store.errorText()));
            m_settings->getLocalSettingData()->setS3Address(m_store.address());
        }
    }

    // While the image uploads, nothing takes input but its progress window,
    // once that shows by its own rule (a stalled upload never sets a value
    // that shows it): a click on another window is not handled; the window's
    // Cancel ends the upload.
    void uploadTakesOnlyItsCancel()
    {
        m_store.stop();
        QVERIFY2(m_store.start(m_dir.filePath("store"), &m_pki, {QStringLiteral("--stall-after"), QStringLiteral("1000")}),
                 qPrintable(m_store.errorText()));
        m_settings->getLocalSettingData()->setS3Address(m_store.address());
        QVERIFY2(startCloud({}), qPrintable(m_cloud->errorText()));
        storeAccount(kEmail, kPassword);
        ktest::COtherWindow other;
        QVERIFY(other.exposed());
        const auto clickOther = [&other] { other.click(); };
        CModalDriver driver;
        driver.expectMessage();
        CDoviDadaTracingNimbrel workflow(nullptr);
        bool clicked = false;
        QTimer user;
        // The click comes while the progress window exists and before the cancel, so it falls
        // within the upload. The timer is stopped first, so a further tick cannot repeat the steps
        // while these events are handled.
        connect(&user, &QTimer::timeout, &workflow, [&] {
            QProgressDialog* progress = workflow.progressDialog();
            if (!progress)
                return;
            user.stop();
            clickOther();
            clicked = true;
            emit progress->canceled();
        });
        user.start(50);
        const int result = workflow.run(m_image, m_output);
        // The normal store is brought back before the result is checked, so a failed comparison
        // does not leave the stalling one for later.
        m_store.stop();
        QVERIFY2(m_store.start(m_dir.filePath("store"), &m_pki), qPrintable(m_store.errorText()));
        m_settings->getLocalSettingData()->setS3Address(m_store.address());
        QCOMPARE(result, -1);
        // Shows that the click was really attempted; without it, zero clicks on the other window
        // could simply mean that the timer never got there.
        QVERIFY(clicked);
        QCOMPARE(other.clicks(), 0);
        QCOMPARE(driver.messageTexts(), QStringList {"Image uploading canceled."});
        // Once the upload has ended, the other window takes input again.
        clickOther();
        // The same click now counts, which shows that the window can take it and that the zero
        // above came from the upload blocking input.
        QCOMPARE(other.clicks(), 1);
    }
};

// The cases show real widgets, so the main function needs a QApplication. The class is declared in
// this source file, which is why its moc output is included below.
KALVORA_RELOCATED_TEST_MAIN(TestCloudTracing, QApplication)
#include "test_cloudtracing.moc"
