// Setting files at start-up, saving, the server's copy of the sharing file,
// and the tracing and branding ini files.
#include "appfolders.h"
#include "ccipherkeystore.h"
#include "crecordinghttpserver.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "logcapture.h"
#include "ctestenvironment.h"
#include "settingfile.h"
#include "settingfiles/brandingconfig.h"
#include "settingfiles/settingfiles.h"
#include "settings/csettingdata.h"
#include "transfer/coutbox.h"
#include "chttpclient.h"
#include "creadresult.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace kalvora;

namespace {

// A file that cannot be opened reads as "<missing>", which differs from an empty file, so
// comparing an absent file with a real document fails with a readable message. Two absent files
// compare equal, so a case that needs the file to exist has to check that on its own.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QVERIFY and QCOMPARE return from this helper only: a failure marks the test as failed, but the
// calling case still runs on. The file is closed when the helper returns, so the caller can read
// it back or hand it to the loader straight away.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QString sharingPath() { return settingFilePath(QLatin1String(kSharingSettingFileName)); }
QString localPath() { return settingFilePath(QLatin1String(kLocalSettingFileName)); }

// A sharing document that differs from the defaults in the image scale.
QByteArray sharingDocument(int imageScale)
{
    // The document goes through the program's own writer, so its bytes have the form that the
    // loader and the server copy have in use. An empty array means the write failed;
    // downloadFromServer checks for that before it trusts its "complete copy" row.
    CSettingData data(nullptr);
    data.setDefaultSharingSettings();
    data.getSharingSettingData()->getEnvironment()->setImageScale(imageScale);
    const QString path = ktest::environment().root() + QStringLiteral("/doc.xml");
    if (!writeSettingDocument(path, &data, true))
        return QByteArray();
    return readAll(path);
}

// The imaging server stand-in on a free loopback port.
class CStandIn
{
public:
    ~CStandIn()
    {
        // The process gets five seconds to end by itself before it is killed. The last wait lets a
        // killed process be collected before m_process is destroyed; for one that has already
        // finished it returns at once.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Port 0 leaves the choice of a free port to the system, so the number is known only from the
    // port file the process writes. The result is true only if that file holds a JSON object with
    // a port above 0; a missing file reads as "<missing>", parses to an empty object and gives
    // port 0, hence false.
    bool start(const QString& password, const QString& secret)
    {
        const QString root = ktest::environment().root();
        const QString portFile = root + QStringLiteral("/standin.port");
        m_process.setWorkingDirectory(ktest::CTestEnvironment::sourceDir() + QStringLiteral("/standins"));
        m_process.setProcessEnvironment(ktest::environment().processEnvironment());
        m_process.start(QStringLiteral("python3"),
                        {"-m", "imagingserver", "--data", root + "/standin", "--port", "0", "--port-file", portFile,
                         "--user", "admin", "--password", password, "--client-id", "kalvora", "--client-secret",
                         secret});
        // Polls up to 600 times with 50 ms between, about 30 seconds. A process that has ended,
        // for instance because python3 cannot be run, stops the wait early. QTest::qWait keeps the
        // event loop running, which QProcess needs to notice such an end.
        for (int i = 0; i < 600 && !QFile::exists(portFile); ++i) {
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(50);
        }
        const QJsonObject info = QJsonDocument::fromJson(readAll(portFile)).object();
        m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(info.value("port").toInt());
        return info.value("port").toInt() > 0;
    }
    QString baseUrl() const { return m_baseUrl; }

private:
    QProcess m_process;
    QString m_baseUrl;
};

QNetworkReply* waitFor(QNetworkReply* reply)
{
    // The connection is made before isFinished is asked, and the loop is entered only for a reply
    // still under way: a finished one would not emit the signal again, and the loop would sit
    // until the timer. After 10 seconds the reply is returned even if unfinished. The caller owns
    // it and deletes it.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return reply;
}

// Values are percent-encoded before they go into the query because QUrlQuery leaves a plus sign as
// it is, and a form decoder reads a plus as a space: "a+b" must travel as "a%2Bb". Keys are added
// as they stand, so they have to be plain names.
QByteArray formBody(const QList<QPair<QString, QString>>& fields)
{
    QUrlQuery query;
    for (const auto& field : fields)
        query.addQueryItem(field.first, QString::fromLatin1(QUrl::toPercentEncoding(field.second)));
    return query.toString(QUrl::FullyEncoded).toLatin1();
}

// An access token: for the user through the authorisation code with PKCE, or
// for no user through the client-credentials grant.
QString accessToken(const QString& base, const QString& user, const QString& password, const QString& secret)
{
    // Declared before the replies, so the scoped pointers further down delete their replies while
    // the manager still exists. A manager also owns its replies, and the other order would delete
    // them twice.
    QNetworkAccessManager manager;
    QByteArray basic = "Basic " + QByteArray("kalvora:" + secret.toLatin1()).toBase64();
    QNetworkRequest tokenRequest(QUrl(base + "/oauth/token"));
    tokenRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    tokenRequest.setRawHeader("Authorization", basic);
    QByteArray tokenForm;
    // An empty user name selects the client-credentials grant, whose token stands for the client
    // alone. Both grants send the same Basic header with the client's id and secret to the token
    // endpoint.
    if (user.isEmpty()) {
        tokenForm = formBody({{"grant_type", "client_credentials"}});
    } else {
        // PKCE accepts a verifier of 43 to 128 characters from a limited set. The hex form of a
        // SHA-512 digest has exactly 128 characters, all of them allowed.
        const QString verifier = QString::fromLatin1(QCryptographicHash::hash("verifier", QCryptographicHash::Sha512).toHex());
        // The S256 challenge is the SHA-256 digest of the verifier's text, in URL-safe Base64
        // without padding: 32 bytes become 43 characters. The server repeats this with the
        // verifier sent later, so a different alphabet or kept padding would make the code
        // exchange fail.
        const QString challenge = QString::fromLatin1(
            QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        const QString redirect = QStringLiteral("http://127.0.0.1:44201/callback/login");
        QNetworkRequest auth(QUrl(base + "/oauth/auth"));
        auth.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // The authorisation code arrives in the Location header of the redirect. Following the
        // redirect would send a request to the callback address, where this test runs no listener,
        // and the header would be lost.
        auth.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QScopedPointer<QNetworkReply> authorized(waitFor(manager.post(
            auth, formBody({{"client_id", "kalvora"}, {"response_type", "code"}, {"scope", "openid"},
                            {"redirect_uri", redirect}, {"code_challenge_method", "S256"},
                            {"code_challenge", challenge}, {"state", "st"}, {"nonce", "nc"},
                            {"username", user}, {"password", password}}))));
        const QString code = QUrlQuery(QUrl(QString::fromLatin1(authorized->rawHeader("Location"))))
                                 .queryItemValue("code");
        // The redirect address has to equal the one sent with the authorisation request, and the
        // verifier has to match its challenge, or the server gives no token for the code.
        tokenForm = formBody({{"grant_type", "authorization_code"}, {"redirect_uri", redirect},
                              {"code_verifier", verifier}, {"code", code}});
    }
    QScopedPointer<QNetworkReply> token(waitFor(manager.post(tokenRequest, tokenForm)));
    // A refused request, a time-out or an answer that is not JSON ends as an empty string, because
    // a missing value converts to one. Callers test for emptiness rather than for an error code.
    return QJsonDocument::fromJson(token->readAll()).object().value("access_token").toString();
}

ktest::SScriptedReply reply(int status, const QByteArray& body = QByteArrayLiteral("{\"errorCode\":0}"),
                            const QByteArray& type = QByteArrayLiteral("application/json"))
{
    ktest::SScriptedReply r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

} // namespace

// Qt Test calls init before each slot and before each data row, so all rows start from the same
// files, settings and server replies. A case arranges the server by assigning to the reply
// members, runs the setting functions, and then looks at the files, the log and the recorded
// requests.
class TestAppSettingFiles : public QObject
{
    Q_OBJECT
private:
    kprestclient::CHttpClient m_client;
    ktest::CRecordingHttpServer m_server;
    // Owned by this class and replaced for each case; the common store is only handed the pointer.
    // Whoever deletes and recreates the object must call setSettingData again before any setting
    // function runs, or the store goes on pointing at the deleted one.
    CSettingData* m_settings = nullptr;
    // Replies by endpoint.
    ktest::SScriptedReply m_list, m_download, m_upload, m_overwrite;
    // The server stops answering once it got an overwrite.
    bool m_goneAfterWrite = false;

    // Compares the whole path. "/api/v1/fs/sysfiles" is also the beginning of
    // "/api/v1/fs/sysfilesforupdate", so a prefix match would count overwrites as uploads of a new
    // file.
    int countPath(const QByteArray& path) const
    {
        int n = 0;
        for (const auto& request : m_server.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }
    // Returns the first request whose path begins with the prefix, or null if there is none. The
    // pointer leads into the recorded list, so use it before m_server.clear() or further requests.
    const ktest::SRecordedRequest* find(const QByteArray& pathPrefix) const
    {
        for (const auto& request : m_server.requests()) {
            if (request.path.startsWith(pathPrefix))
                return &request;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // The server has to run first, since its base URL carries the port it got at the start.
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        // The responder reads the reply members when a request arrives, not when it is installed.
        // That is why one installation serves every case, and why a case can change an answer
        // between two calls.
        m_server.setResponder([this](const ktest::SRecordedRequest& request) {
            if (request.path.startsWith("/api/v1/fs/sysfilesbytype/"))
                return m_list;
            if (request.path.startsWith("/api/v1/fs/sysfilesnoconversionbytypeandpath/"))
                return m_download;
            if (request.path == "/api/v1/fs/sysfilesforupdate") {
                // The overwrite itself still gets m_overwrite; only the file list fails from then
                // on. A program that asks again after a failed write, to learn whether it took
                // effect, then finds no usable answer.
                if (m_goneAfterWrite)
                    m_list = reply(500, "{\"errorCode\":3}");
                return m_overwrite;
            }
            if (request.path == "/api/v1/fs/sysfiles")
                return m_upload;
            // An endpoint the cases do not expect fails visibly instead of getting a success by
            // accident.
            return reply(404);
        });
        CCommonstore::getInstance().setHttpClient(&m_client);
        // Never the build tree's shared folder.
        QVERIFY(getSettingFolder() != QDir(ktest::CTestEnvironment::buildDir()).absoluteFilePath("setting"));
    }

    void init()
    {
        // Each case a session of its own: what an earlier one read was not seen here.
        m_client.seenRecords()->clear();
        // Removes everything an earlier case left here: both setting files, copies set aside as
        // unreadable, and the ini files for tracing and branding. The folder must exist again
        // before a case plants a file in it.
        QDir folder(getSettingFolder());
        folder.removeRecursively();
        QVERIFY(QDir().mkpath(getSettingFolder()));
        delete m_settings;
        m_settings = new CSettingData(&m_client);
        CCommonstore::getInstance().setSettingData(m_settings);
        m_server.clear();
        // The starting state is a server that answers but holds no sharing file: the list is empty
        // and the download gives 404, while both ways of writing succeed. Cases only state where
        // they differ from this.
        m_list = reply(200, "{\"errorCode\":0,\"fileList\":[]}");
        m_download = reply(404, "{\"errorCode\":1}");
        m_upload = reply(200, "{\"errorCode\":0,\"updatedFileType\":\"SET\",\"updatedFileName\":\"KalvoraSharingSetting.xml\"}");
        m_overwrite = m_upload;
        m_goneAfterWrite = false;
        QFile::remove(getServerConfigFilePath());
        qunsetenv("KALVORA_WAIT_TRANSFER");
        // A change still waiting from an earlier case would count as unsent work, and the start-up
        // would then keep the local sharing file instead of taking the server's.
        COutbox::take(COutbox::eSharingSetting, QLatin1String(kSharingSettingFileName));
    }

    void cleanupTestCase()
    {
        // The store lets go of both pointers before the settings object is deleted and before
        // m_client ends together with this class.
        CCommonstore::getInstance().setSettingData(nullptr);
        CCommonstore::getInstance().setHttpClient(nullptr);
        delete m_settings;
    }

    void firstStartWritesDefaults()
    {
        // Both queries for the sharing file must agree that it is absent, which shows that init
        // really left an empty folder and that the files found below come from loadSettings.
        QVERIFY(!isSharingSettingFileExist());
        QVERIFY(!sharingSettingFileExists());
        loadSettings();
        QVERIFY(isSharingSettingFileExist());
        QVERIFY(QFile::exists(localPath()));

        // Both files hold exactly the defaults' documents.
        CSettingData defaults(nullptr);
        defaults.setDefaultSharingSettings();
        defaults.setDefaultLocalSettings();
        const QString expected = ktest::environment().root() + QStringLiteral("/expected.xml");
        // The last argument chooses the document: true writes the sharing settings, false the
        // local ones. One path serves for both in turn, since each write replaces what the file
        // held before.
        QVERIFY(writeSettingDocument(expected, &defaults, true));
        QCOMPARE(readAll(sharingPath()), readAll(expected));
        QVERIFY(writeSettingDocument(expected, &defaults, false));
        QCOMPARE(readAll(localPath()), readAll(expected));
        QVERIFY(m_settings->refSharingSettingData() == defaults.refSharingSettingData());
    }

    void brokenFileKeptAside()
    {
        // The document breaks off inside the image scale's value, so it is not well-formed XML.
        // Loading has to move these exact bytes to the name with the suffix and leave a readable
        // document under the original name.
        const QByteArray broken("<?xml version=\"1.0\"?><KalvoraSharingSetting><Environment><ImageScale>1");
        writeBytes(sharingPath(), broken);
        loadSharingSettings();
        QCOMPARE(readAll(sharingPath() + unreadableSettingFileSuffix()), broken);
        CSettingData reread(nullptr);
        QVERIFY(readSettingFileTo(sharingPath(), &reread));
    }

    void localDocumentInSharingFileIsKept()
    {
        CSettingData local(nullptr);
        local.setDefaultLocalSettings();
        local.getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        QVERIFY(writeSettingDocument(sharingPath(), &local, false));
        const QByteArray before = readAll(sharingPath());
        // A value set only in memory shows whether loading resets the sharing settings. The
        // planted file is well-formed but holds local settings: its Setting Location is taken into
        // the local part, the 77 stays, and the file is neither rewritten nor set aside.
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(77);
        loadSharingSettings();
        QCOMPARE(readAll(sharingPath()), before);
        QVERIFY(!QFile::exists(sharingPath() + unreadableSettingFileSuffix()));
        QCOMPARE(m_settings->getLocalSettingData()->getSettingLocation(), QStringLiteral("Server"));
        QCOMPARE(m_settings->getSharingSettingData()->getEnvironment()->getImageScale(), 77);
    }

    // The local-only save (Quick Settings, before log-in, no clinic key
    // held): only the value that changed is written anew; comments, an
    // element this program does not know and both kept passwords (cipher
    // text it cannot read without the key) keep every byte.
    void localSaveWritesOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("imageScale"); // 0: nothing changed
        QTest::newRow("one value changed") << 133;
        QTest::newRow("nothing changed") << 0;
    }
    void localSaveWritesOnlyWhatChanged()
    {
        QFETCH(int, imageScale);
        // The key is needed while the document is written, so that the two passwords are stored as
        // cipher text under it. It is cleared further down, before the load, to act as a program
        // without the key.
        CCipherKeyStore::setClinicValueKey(0x0c11a1c0ffeeu);
        // The key belongs to the whole process, not to a settings object. The guard clears it
        // however the case ends; otherwise a failed check would leave it set for the cases that
        // follow.
        auto keyless = qScopeGuard([] { CCipherKeyStore::setClinicValueKey(0); });
        CSettingData clinic(nullptr);
        clinic.setDefaultSharingSettings();
        clinic.getSharingSettingData()->getService()->setNIMBRELPassword(QStringLiteral("tr4ce"));
        clinic.getSharingSettingData()->getEnvironment()->setEmailPassword(QStringLiteral("m4il"));
        clinic.getSharingSettingData()->getEnvironment()->setImageScale(100);
        QVERIFY(writeSettingDocument(sharingPath(), &clinic, true));
        QByteArray planted = readAll(sharingPath());
        // The last "</" in the document begins the root's closing tag, so the text inserted there
        // becomes the last content of the root element.
        const int end = planted.lastIndexOf("</");
        QVERIFY(end > 0);
        planted.insert(end, "<!-- kept by hand -->\n<PlantedUnknown kind=\"x\">kept</PlantedUnknown>\n");
        const int environment = planted.indexOf("<Environment>");
        QVERIFY(environment > 0);
        // Inserted directly behind the opening tag, 13 characters after its start, so that the
        // element whose value changes also holds content the program does not know. The search
        // comes after the first insertion, and the offset is therefore valid for the text as it
        // now stands.
        planted.insert(environment + int(qstrlen("<Environment>")), "<!--env--><PlantedInside>1</PlantedInside>");
        // The expected text below is made by replacing exactly this spelling. If the writer
        // formatted the value differently, that replacement would find nothing and the expectation
        // would be wrong.
        QVERIFY(planted.contains("<ImageScale>100</ImageScale>"));
        writeBytes(sharingPath(), planted);
        CCipherKeyStore::setClinicValueKey(0);

        loadSharingSettings();
        QCOMPARE(readAll(sharingPath()), planted);
        // Without the key the password reads as empty. The save must not take this empty value for
        // a change, or it would overwrite the cipher text in the file.
        QCOMPARE(m_settings->getSharingSettingData()->getService()->getNIMBRELPassword(), QString());
        if (imageScale != 0)
            m_settings->getSharingSettingData()->getEnvironment()->setImageScale(imageScale);
        // The expected file is the planted text with at most one number exchanged, such as 100 by
        // 133. In the row with 0 the save still has to succeed and leave each byte in place.
        QVERIFY(saveSharingSettings());
        QByteArray expected = planted;
        if (imageScale != 0)
            expected.replace("<ImageScale>100</ImageScale>", "<ImageScale>" + QByteArray::number(imageScale) + "</ImageScale>");
        QCOMPARE(readAll(sharingPath()), expected);
        // Both passwords still read with the clinic's key.
        CCipherKeyStore::setClinicValueKey(0x0c11a1c0ffeeu);
        CSettingData reread(nullptr);
        // Comparing bytes shows the cipher text was kept; reading it again with the key shows that
        // it still belongs to the same passwords.
        QVERIFY(readSettingFileTo(sharingPath(), &reread));
        QCOMPARE(reread.getSharingSettingData()->getService()->getNIMBRELPassword(), QStringLiteral("tr4ce"));
        QCOMPARE(reread.getSharingSettingData()->getEnvironment()->getEmailPassword(), QStringLiteral("m4il"));
    }

    void writeFailureIsReported()
    {
        CLogCapture log({QStringLiteral("CommonModule")});
        // Puts a sound sharing file in place first, so that the later comparison can tell whether
        // the failing save still wrote the new image scale.
        QVERIFY(saveSharingSettings());
        const QByteArray before = readAll(sharingPath());
        // A folder under the local file's name cannot be replaced by a file.
        QVERIFY(QDir().mkpath(localPath()));
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(120);
        // The local file cannot be written, so the whole save reports failure. The sharing file is
        // nevertheless stored with the 120, as the comparison below shows: one file's failure does
        // not hold back the other.
        QVERIFY(!saveSettings());
        QVERIFY(!saveLocalSettingFile());
        QVERIFY(readAll(sharingPath()) != before);
        bool logged = false;
        for (const QString& line : log.lines())
            logged = logged || (line.contains("Cannot write setting file") && line.contains(kLocalSettingFileName));
        QVERIFY2(logged, qPrintable(log.lines().join('\n')));
        // With no settings object in the store there is nothing to write, and the writer has to
        // answer false. The pointer is put back right after; init sets a new one for the next
        // case.
        CCommonstore::getInstance().setSettingData(nullptr);
        QVERIFY(!writeSettingFile(QLatin1String(kSharingSettingFileName), true));
        CCommonstore::getInstance().setSettingData(m_settings);
    }

    void analysisEditPath()
    {
        // The analysis editor writes its folder into the local file.
        m_settings->getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath("/from/editor");
        const QString name = QCoreApplication::applicationName();
        // The setting functions look at the application name, so changing it lets this process
        // play the analysis editor for one save. The name is put back before the reload, which is
        // done as the main program.
        QCoreApplication::setApplicationName(QStringLiteral("formulary"));
        QVERIFY(saveLocalSettings());
        QCoreApplication::setApplicationName(name);
        m_settings->getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath("/in/memory");
        m_settings->getLocalSettingData()->setTabOrder("Patient|Analysis");
        // Only the editor's folder is taken from the file. The tab order was changed in memory
        // after the save and must stay, which shows that the reload does not read the whole local
        // document.
        QVERIFY(reloadFormularyPath());
        QCOMPARE(m_settings->getLocalSettingData()->getLocalSelectedPath()->getLastAnalysisEditExImPath(),
                 QStringLiteral("/from/editor"));
        QCOMPARE(m_settings->getLocalSettingData()->getTabOrder(), QStringLiteral("Patient|Analysis"));
        QFile::remove(localPath());
        QVERIFY(!loadAnalysisEditPathFromLocalSetting());
    }

    // Applying the settings dialog's changes writes the local keys it did not
    // change as the file holds them: here the analysis editor's folder, stored
    // by the editor while the program ran.
    void appliedSettingsKeepTheEditorsFolder()
    {
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));
        // The main program reads the files before the editor stores its folder, so the values in
        // memory are older than the file. Reversing the two steps would leave nothing for
        // applySettings to preserve.
        loadSettings();
        // The editor stores its folder as it does: the file read, one key set, written back.
        QCoreApplication::setApplicationName(QStringLiteral("formulary"));
        CSettingData editor(nullptr);
        QVERIFY(readSettingDocument(localPath(), &editor));
        editor.getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath(QStringLiteral("/from/editor"));
        QVERIFY(writeSettingDocument(localPath(), &editor, false));
        const QByteArray stored = readAll(localPath());
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));

        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(130);
        // Only a sharing value was changed, so the local file has to stay byte for byte as the
        // editor left it. The settings in memory also take up the editor's folder, which keeps a
        // later save from writing the old one back.
        QVERIFY(applySettings());
        QCoreApplication::setApplicationName(name);
        QCOMPARE(readAll(localPath()), stored);
        QCOMPARE(m_settings->getLocalSettingData()->getLocalSelectedPath()->getLastAnalysisEditExImPath(),
                 QStringLiteral("/from/editor"));
    }

    // The settings dialog's OK with nothing changed: the dialog sets each key
    // to what it shows, also keys the files do not hold (here the editor's
    // folder, which the installer's files leave out). Neither file is written.
    // With the server on this computer, a sharing file written would also be
    // sent; files whose roots name a version and locale (an installer that
    // writes them) are no different.
    void appliedUnchangedSettingsWriteNothing_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("locale");
        QTest::newRow("installer's files") << QString() << QString();
        QTest::newRow("files naming their version and locale") << "5.2" << "en_US";
        QTest::newRow("files naming a locale") << QString() << "ko_KR";
    }
    void appliedUnchangedSettingsWriteNothing()
    {
        QFETCH(QString, version);
        QFETCH(QString, locale);
        const QString name = QCoreApplication::applicationName();
        const auto restore = qScopeGuard([&] { QCoreApplication::setApplicationName(name); });
        // Under this name the first start writes files without the editor's folder, which a check
        // below confirms. A dialog that sets this key to an empty value then touches something the
        // file does not hold.
        QCoreApplication::setApplicationName(QStringLiteral("installer"));
        loadSettings();
        // For these rows the files are written again with a version or locale, and a new settings
        // object reads them as a fresh start would. The locale is checked afterwards, so that the
        // row really tests files that carry one.
        if (!version.isEmpty() || !locale.isEmpty()) {
            m_settings->getLocalSettingData()->setVersion(version);
            m_settings->getLocalSettingData()->setLocale(locale);
            QVERIFY(writeSettingDocument(sharingPath(), m_settings, true));
            QVERIFY(writeSettingDocument(localPath(), m_settings, false));
            // The next start reads them.
            delete m_settings;
            m_settings = new CSettingData(&m_client);
            CCommonstore::getInstance().setSettingData(m_settings);
            loadSettings();
            QCOMPARE(m_settings->refLocalSettingData().getLocale(), locale);
        }
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        // Naming this computer as the server makes a write of the sharing file visible twice: in
        // the file's bytes and as a request. The count of 0 requests at the end depends on this
        // address.
        QCOMPARE(writeWebServerConfig(conf), 0);
        const QByteArray sharing = readAll(sharingPath());
        const QByteArray local = readAll(localPath());
        QVERIFY(!local.contains("lastSelectedAnalysisEditPath"));
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));
        // The dialog sets values even where nothing was edited: here an empty folder for a key
        // that the file lacks, and below the image scale it already has. Neither may count as a
        // change.
        m_settings->getLocalSettingData()->getLocalSelectedPath()->setLastAnalysisEditExImPath(QString());
        auto* environment = m_settings->getSharingSettingData()->getEnvironment();
        environment->setImageScale(environment->getImageScale());
        QVERIFY(applySettings());
        QCOMPARE(readAll(localPath()), local);
        QCOMPARE(readAll(sharingPath()), sharing);
        QCOMPARE(m_server.requests().size(), 0);
    }

    // The settings dialog's OK stores what the dialog changed; what the
    // session holds (the patient import's switch, the image list's source, the
    // folders last chosen) waits for the exit, which stores it.
    void appliedSettingsStoreOnlyTheDialogsChange()
    {
        loadSettings();
        const QByteArray local = readAll(localPath());
        // The expected file is made by replacing this element, so it has to be present in exactly
        // this form before the dialog changes it.
        QVERIFY(local.contains("<SettingLocation>Server</SettingLocation>"));
        CLocalSettingData* held = m_settings->getLocalSettingData();
        held->setImportedPatient(true);
        held->setImportImageFromServer(false);
        CLocalSettingData::CLocalSelectedPath* folders = held->getLocalSelectedPath();
        folders->setLastPatientExportPath(QStringLiteral("/session/export"));
        folders->setLastPatientImportPath(QStringLiteral("/session/import"));
        folders->setLastPDFExportPath(QStringLiteral("/session/charts"));
        folders->setLastContentPath(QStringLiteral("/session/contents"));
        folders->setLastLocalPath(QStringLiteral("/session/pictures"));
        // As the dialog applies its copy: Setting Location made Local.
        const CLocalSettingData opened = m_settings->refLocalSettingData();
        // The snapshot above is taken after the session's values were set and before the dialog's
        // change. applySettings compares against it: the import switch and the folders are equal
        // in both, so they are left for the exit, while Setting Location differs and is stored.
        CSettingData copy(&m_client, *m_settings);
        copy.getLocalSettingData()->setSettingLocation(QStringLiteral("Local"));
        *m_settings = copy;
        QVERIFY(applySettings(&opened));
        // The bytes are compared as text so that a failure prints readable documents. Only the one
        // element may differ from the file as it was first written.
        QCOMPARE(QString::fromUtf8(readAll(localPath())),
                 QString::fromUtf8(QByteArray(local).replace("<SettingLocation>Server</SettingLocation>",
                                                             "<SettingLocation>Local</SettingLocation>")));
        QVERIFY(m_settings->refLocalSettingData().isImportedPatient());
        QCOMPARE(m_settings->refLocalSettingData().getLocalSelectedPath()->getLastPDFExportPath(),
                 QStringLiteral("/session/charts"));
        // The exit stores the session's values.
        QVERIFY(saveLocalSettingFile());
        CSettingData reread(nullptr);
        QVERIFY(readSettingFileTo(localPath(), &reread));
        QVERIFY(reread.refLocalSettingData().isImportedPatient());
        QVERIFY(!reread.refLocalSettingData().isImportImageFromServer());
        QCOMPARE(reread.refLocalSettingData().getLocalSelectedPath()->getLastLocalPath(),
                 QStringLiteral("/session/pictures"));
        QCOMPARE(reread.refLocalSettingData().getSettingLocation(), QStringLiteral("Local"));
    }

    // Exit after a chart export: the local file, which the installer wrote
    // without the analysis editor's folder, takes the export folder and no
    // empty element for the editor's.
    void exitAfterChartExportAddsNoEmptyElement()
    {
        const QString name = QCoreApplication::applicationName();
        const auto restore = qScopeGuard([&] { QCoreApplication::setApplicationName(name); });
        QCoreApplication::setApplicationName(QStringLiteral("installer"));
        loadSettings();
        const QByteArray local = readAll(localPath());
        // The chart export folder is already in the file as an empty element, so the export can
        // fill it in place. The editor's folder has no element at all, and the exact comparison at
        // the end fails if one is added.
        QVERIFY(local.contains("<lastSelectedChartExportPath></lastSelectedChartExportPath>"));
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));
        m_settings->getLocalSettingData()->getLocalSelectedPath()->setLastPDFExportPath(QStringLiteral("/exports"));
        // Reads the editor's folder from a file that does not hold it, just before the save, as
        // the exit does. The missing value must not come back into the file as an empty element.
        QVERIFY(reloadFormularyPath());
        QVERIFY(saveLocalSettingFile());
        QCOMPARE(QString::fromUtf8(readAll(localPath())),
                 QString::fromUtf8(QByteArray(local).replace("<lastSelectedChartExportPath></lastSelectedChartExportPath>",
                                                             "<lastSelectedChartExportPath>/exports</lastSelectedChartExportPath>")));
    }

    void downloadFromServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("taken");
        // Only this row may replace the local file. The others cover an error status, a document
        // cut off although the status is 200, an empty body, and a server that accepts the request
        // and stays silent.
        QTest::newRow("complete copy") << 200 << sharingDocument(150) << false << true;
        QTest::newRow("server error") << 500 << QByteArray("{\"errorCode\":5}") << false << false;
        QTest::newRow("not found") << 404 << QByteArray("{\"errorCode\":1}") << false << false;
        QTest::newRow("broken copy") << 200 << QByteArray("<?xml version=\"1.0\"?><KalvoraSharingSetting><Env")
                                     << false << false;
        QTest::newRow("empty copy") << 200 << QByteArray() << false << false;
        QTest::newRow("no answer") << 200 << QByteArray() << true << false;
    }
    void downloadFromServer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(bool, taken);
        // The body of the first row is empty if sharingDocument could not write its file. This
        // stops the row with a clear failure instead of testing the download with nothing.
        QVERIFY(!body.isEmpty() || !taken);
        m_settings->setDefaultSharingSettings();
        // Differs from the 150 in the server's copy, so that both the file and the value in memory
        // show which side won: 150 if the copy was taken, 90 if it was turned down.
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(90);
        QVERIFY(saveSharingSettings());
        const QByteArray before = readAll(sharingPath());
        m_download = reply(status, body, "application/octet-stream");
        // A silent reply leaves the program waiting until its own time limit. The environment
        // variable sets that limit low for this row, and init removes it again for the next one.
        m_download.silent = silent;
        if (silent)
            qputenv("KALVORA_WAIT_TRANSFER", "300");

        CLogCapture log({QStringLiteral("CommonModule")});
        QCOMPARE(loadSharingSettingFromServer(), taken);
        const ktest::SRecordedRequest* request = find("/api/v1/fs/sysfilesnoconversionbytypeandpath/");
        QVERIFY(request);
        QCOMPARE(request->method, QByteArray("GET"));
        QCOMPARE(request->target,
                 QByteArray("/api/v1/fs/sysfilesnoconversionbytypeandpath/type/SET/path/KalvoraSharingSetting.xml"
                            "/conversion/false"));
        if (taken) {
            QCOMPARE(readAll(sharingPath()), body);
            QCOMPARE(m_settings->getSharingSettingData()->getEnvironment()->getImageScale(), 150);
            QVERIFY(log.contains("Download sharing setting file on server ret:0"));
        } else {
            QCOMPARE(readAll(sharingPath()), before);
            QCOMPARE(m_settings->getSharingSettingData()->getEnvironment()->getImageScale(), 90);
        }
        // Nothing is left beside the setting files.
        const QStringList left = QDir(getSettingFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, QStringList{QString::fromLatin1(kSharingSettingFileName)});
    }

    void upload_data()
    {
        QTest::addColumn<QByteArray>("listBody");
        QTest::addColumn<int>("listStatus");
        QTest::addColumn<int>("writeStatus");
        QTest::addColumn<QString>("listLine");
        QTest::addColumn<bool>("overwrite");
        // An empty write line stands for a row in which no write may be sent at all; the case uses
        // this to choose its checks.
        QTest::addColumn<QString>("writeLine");
        QTest::newRow("none on server") << QByteArray("{\"errorCode\":0,\"fileList\":[]}") << 200 << 200
                                        << "Get system file list form server ret:0 - listSize:0" << false
                                        << "Upload system file on server ret:0";
        QTest::newRow("two on server")
            << QByteArray("{\"errorCode\":0,\"fileList\":[\"KalvoraSharingSetting.xml\",\"Other.xml\"]}") << 200 << 200
            << "Get system file list form server ret:0 - listSize:2" << true << "Overwrite system file on server ret:0";
        // The list is not empty, yet the sharing file is not in it, so it has to go up as a new
        // file. The choice between upload and overwrite depends on the name, not on the list's
        // length.
        QTest::newRow("only another file on server")
            << QByteArray("{\"errorCode\":0,\"fileList\":[\"KalvoraVisibleLayoutList.xml\"]}") << 200 << 200
            << "Get system file list form server ret:0 - listSize:1" << false << "Upload system file on server ret:0";
        // Not known whether the file is new there: nothing is sent, the save fails.
        QTest::newRow("list fails") << QByteArray("{\"errorCode\":3}") << 500 << 200
                                    << "Get system file list form server ret:-1 - listSize:0" << false << QString();
        QTest::newRow("upload refused") << QByteArray("{\"errorCode\":0,\"fileList\":[]}") << 200 << 403
                                        << "Get system file list form server ret:0 - listSize:0" << false
                                        << "Upload system file on server ret:-1";
        QTest::newRow("overwrite refused")
            << QByteArray("{\"errorCode\":0,\"fileList\":[\"KalvoraSharingSetting.xml\"]}") << 200 << 403
            << "Get system file list form server ret:0 - listSize:1" << true << "Overwrite system file on server ret:-1";
    }
    void upload()
    {
        QFETCH(QByteArray, listBody);
        QFETCH(int, listStatus);
        QFETCH(int, writeStatus);
        QFETCH(QString, listLine);
        QFETCH(bool, overwrite);
        QFETCH(QString, writeLine);
        m_list = reply(listStatus, listBody);
        // Both ways of writing get the same status, because the file list decides which of them is
        // used.
        m_upload.status = writeStatus;
        m_overwrite.status = writeStatus;
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        QCOMPARE(writeWebServerConfig(conf), 0);
        QVERIFY(saveSharingSettings());
        // The file goes up only through the store, with a change to send.
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(150);
        const QString sentPath = ktest::environment().root() + QStringLiteral("/tosend.xml");
        // Written from the same settings before they are stored. These bytes are then compared
        // with the local file and with the body of the request, which have to be identical to
        // them.
        QVERIFY(writeSettingDocument(sentPath, m_settings, true));

        CLogCapture log({QStringLiteral("CommonModule")});
        const int ret = storeSharingSettings(m_settings);
        QVERIFY2(log.contains(listLine), qPrintable(log.lines().join('\n')));
        // A server that does not answer: kept as unsent work, the change in
        // force; one that answers and refuses: not kept.
        QCOMPARE(ret == 0, writeLine.isEmpty() || writeStatus == 200);
        QCOMPARE(sharingSettingsUnsent(), writeLine.isEmpty());
        QCOMPARE(readAll(sharingPath()) == readAll(sentPath), ret == 0);
        // Without a usable list it is unknown whether the server has the file, so neither write
        // endpoint may have been called. The checks below need a request and do not apply.
        if (writeLine.isEmpty()) {
            QCOMPARE(countPath("/api/v1/fs/sysfilesforupdate"), 0);
            QCOMPARE(countPath("/api/v1/fs/sysfiles"), 0);
            return;
        }
        QVERIFY2(log.contains(writeLine), qPrintable(log.lines().join('\n')));
        QCOMPARE(find("/api/v1/fs/sysfilesbytype/")->target, QByteArray("/api/v1/fs/sysfilesbytype/type/SET"));
        QCOMPARE(countPath("/api/v1/fs/sysfilesforupdate"), overwrite ? 1 : 0);
        QCOMPARE(countPath("/api/v1/fs/sysfiles"), overwrite ? 0 : 1);
        // Looks for the whole path, because find would also accept the overwrite endpoint for the
        // shorter upload path.
        const ktest::SRecordedRequest* write = nullptr;
        for (const auto& request : m_server.requests()) {
            if (request.path == (overwrite ? "/api/v1/fs/sysfilesforupdate" : "/api/v1/fs/sysfiles"))
                write = &request;
        }
        QVERIFY(write && write->part("attachedFile"));
        QCOMPARE(write->part("attachedFile")->body, readAll(sentPath));
        QCOMPARE(write->part("type")->body, QByteArray("SET"));
        QCOMPARE(write->part("attachedFileName")->body, QByteArray("KalvoraSharingSetting.xml"));
    }

    // Two workstations read the shared settings (race Asian, display limit
    // 15); the other one stores first. This one's change goes onto the
    // server's copy as the exchange reads it: a value changed on one side
    // only takes that side's, one changed on both to different values is the
    // user's choice (`clash`: both outcomes offered). A value the pages showed
    // corrected (the image scale) and nobody changed stays as read.
    void changeGoesOntoTheServersCopy_data()
    {
        // An empty race or a limit of 0 means that side left the value alone. In "both
        // differently, another one here" the race clashes, so the two outcomes hold African and
        // Caucasian, while the limit of 30 was changed only here and appears in both.
        QTest::addColumn<QString>("hereRace");
        QTest::addColumn<int>("hereLimit");
        QTest::addColumn<QString>("thereRace");
        QTest::addColumn<int>("thereLimit");
        QTest::addColumn<bool>("clash");
        QTest::addColumn<QString>("race");       // as kept when this workstation's value wins
        QTest::addColumn<QString>("theirsRace"); // as kept when the other's does
        QTest::addColumn<int>("limit");
        const QString none;
        QTest::newRow("changed only here") << "African" << 0 << none << 0 << false << "African" << "African" << 15;
        QTest::newRow("changed only there") << none << 0 << "African" << 20 << false << "African" << "African" << 20;
        QTest::newRow("one value each") << "African" << 0 << none << 20 << false << "African" << "African" << 20;
        QTest::newRow("both the same") << "African" << 20 << "African" << 0 << false << "African" << "African" << 20;
        QTest::newRow("both differently") << "African" << 0 << "Caucasian" << 0 << true << "African" << "Caucasian"
                                          << 15;
        QTest::newRow("both differently, another one here")
            << "African" << 30 << "Caucasian" << 0 << true << "African" << "Caucasian" << 30;
        QTest::newRow("both differently, another one there")
            << "African" << 0 << "Caucasian" << 20 << true << "African" << "Caucasian" << 20;
    }
    void changeGoesOntoTheServersCopy()
    {
        QFETCH(QString, hereRace);
        QFETCH(int, hereLimit);
        QFETCH(QString, thereRace);
        QFETCH(int, thereLimit);
        QFETCH(bool, clash);
        QFETCH(QString, race);
        QFETCH(QString, theirsRace);
        QFETCH(int, limit);
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        QCOMPARE(writeWebServerConfig(conf), 0);
        // As both workstations read the file.
        m_settings->setDefaultSharingSettings();
        auto* environment = m_settings->getSharingSettingData()->getEnvironment();
        environment->setRace(QStringLiteral("Asian"));
        environment->setNumberList(15);
        environment->setImageScale(130);
        // The settings are saved and read back, so the common starting point holds the values as
        // the file gives them and not merely as they were set in memory.
        QVERIFY(saveSharingSettings());
        CSettingData asRead(nullptr);
        QVERIFY(readSettingFileTo(sharingPath(), &asRead));
        const CSharingSettingData read = asRead.refSharingSettingData();

        // The other workstation's file as the server holds it now.
        CSettingData there(nullptr);
        *there.getSharingSettingData() = read;
        if (!thereRace.isEmpty())
            there.getSharingSettingData()->getEnvironment()->setRace(thereRace);
        if (thereLimit)
            there.getSharingSettingData()->getEnvironment()->setNumberList(thereLimit);
        const QString therePath = ktest::environment().root() + QStringLiteral("/there.xml");
        QVERIFY(writeSettingDocument(therePath, &there, true));
        m_list = reply(200, "{\"errorCode\":0,\"fileList\":[\"KalvoraVisibleLayoutList.xml\",\"KalvoraSharingSetting.xml\"]}");
        m_download = reply(200, readAll(therePath), "application/octet-stream");

        // This dialog's pages and change.
        CSharingSettingData shown = read;
        // The pages show 125 where the file holds 130, and the edited copy starts from the shown
        // values. The merge has to compare the edited copy with the shown one: both hold 125, so
        // this is no change and the result keeps 130. Compared with the file, it would look like
        // an edit.
        shown.getEnvironment()->setImageScale(125);
        CSharingSettingData edited = shown;
        if (!hereRace.isEmpty())
            edited.getEnvironment()->setRace(hereRace);
        if (hereLimit)
            edited.getEnvironment()->setNumberList(hereLimit);

        CSharingSettingData onServer = read;
        kprestclient::CReadState onServerRead;
        QCOMPARE(readSharingSettingsOnServer(&onServer, &onServerRead), 0);
        QVERIFY(onServerRead.isFound());
        // The server's copy equals the starting point exactly when the other workstation changed
        // nothing, which shows that the exchange itself alters no value.
        QCOMPARE(onServer == read, thereRace.isEmpty() && !thereLimit);
        const SSharingMerge merged = mergeSharingSettings(read, shown, edited, onServer);
        QCOMPARE(merged.clash, clash);
        // Both outcomes are checked in each row. Where nothing clashes they have the same race;
        // limit and image scale are the same in both even when the race does clash.
        for (const auto& [kept, keptRace] : {std::pair {&merged.mine, race}, std::pair {&merged.theirs, theirsRace}}) {
            QCOMPARE(kept->getEnvironment()->getRace(), keptRace);
            QCOMPARE(kept->getEnvironment()->getNumberList(), limit);
            QCOMPARE(kept->getEnvironment()->getImageScale(), 130);
        }

        // Stored: the server is sent the merged file, nothing else of it changed.
        *m_settings->getSharingSettingData() = merged.mine;
        QVERIFY(applySettings());
        const ktest::SRecordedRequest* write = find("/api/v1/fs/sysfilesforupdate");
        QVERIFY(write && write->part("attachedFile"));
        const QString sentPath = ktest::environment().root() + QStringLiteral("/sent.xml");
        writeBytes(sentPath, write->part("attachedFile")->body);
        CSettingData sent(nullptr);
        QVERIFY(readSettingFileTo(sentPath, &sent));
        // The uploaded bytes are read back through the loader, so the comparison covers all the
        // sharing settings and not only the three values checked above.
        QVERIFY(sent.refSharingSettingData() == merged.mine);
    }

    void serversCopyUnknownOrMissing()
    {
        CSharingSettingData onServer;
        kprestclient::CReadState read;
        QCOMPARE(readSharingSettingsOnServer(&onServer, &read), 0);
        // A list that answers without the file is a definite result: there is none, the call
        // succeeds and no download is tried. A failing list, or a listed file that cannot be
        // fetched, leaves the server's copy unknown and has to be reported as an error, or a
        // caller could take it for absent.
        QVERIFY(read.isNone());
        QCOMPARE(countPath("/api/v1/fs/sysfilesnoconversionbytypeandpath/type/SET/path/KalvoraSharingSetting.xml/conversion/false"), 0);
        m_list = reply(500, "{\"errorCode\":3}");
        QVERIFY(readSharingSettingsOnServer(&onServer, &read) != 0);
        QVERIFY(read.isUnreadable());
        m_list = reply(200, "{\"errorCode\":0,\"fileList\":[\"KalvoraSharingSetting.xml\"]}");
        m_download = reply(500, "{\"errorCode\":5}");
        QVERIFY(readSharingSettingsOnServer(&onServer, &read) != 0);
        QVERIFY(read.isUnreadable());
    }

    void applyUploadsOnlyOnTheServerComputer_data()
    {
        // The first column goes into the server configuration file, the second into the local
        // settings. The address in the local settings counts only if there is no configuration, as
        // the last row shows with two addresses that disagree.
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("uploads");
        QTest::newRow("loopback") << "127.0.0.1" << QString() << true;
        QTest::newRow("own address") << localIPv4Address() << QString() << true;
        QTest::newRow("other computer") << "192.0.2.77" << QString() << false;
        QTest::newRow("no config, local loopback") << QString() << "127.0.0.1" << true;
        QTest::newRow("no config, other computer") << QString() << "192.0.2.78" << false;
        QTest::newRow("config wins over local") << "192.0.2.79" << "127.0.0.1" << false;
    }
    void applyUploadsOnlyOnTheServerComputer()
    {
        QFETCH(QString, configured);
        QFETCH(QString, local);
        QFETCH(bool, uploads);
        // With an empty address no configuration file is written, and init removed any earlier
        // one, so the address in the local settings decides.
        if (!configured.isEmpty()) {
            SServerConf conf;
            conf.strIPAddress = configured;
            conf.nPort = 443;
            conf.nSearchPort = 444;
            QCOMPARE(writeWebServerConfig(conf), 0);
        }
        m_settings->getLocalSettingData()->setServerIPAddress(local);
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(130);
        QSignalSpy notified(m_settings, &AData::signalNotify);
        // Applying and storing one after the other may announce the change only once, which the
        // signal count below checks. The file has to hold the 130 in each row, whether or not this
        // computer also uploads it.
        QVERIFY(applySettings());
        QVERIFY(storeSettings());
        QCOMPARE(m_server.requestCount() > 0, uploads);
        QCOMPARE(notified.count(), 1);
        QCOMPARE(m_settings->getState(), AData::eLoaded);
        CSettingData reread(nullptr);
        QVERIFY(readSettingFileTo(sharingPath(), &reread));
        QCOMPARE(reread.getSharingSettingData()->getEnvironment()->getImageScale(), 130);
    }

    void applyReportsRefusedUpload()
    {
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        QCOMPARE(writeWebServerConfig(conf), 0);
        // The workstation's file as it was before the change.
        QVERIFY(saveSharingSettings());
        const QByteArray former = readAll(sharingPath());
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(140);
        QSignalSpy notified(m_settings, &AData::signalNotify);
        // The file list is empty by default, so the change goes out through the upload of a new
        // file, and that is the reply that has to refuse.
        m_upload.status = 403;
        QVERIFY(!applySettings());
        // Refused: the file keeps what the server keeps, and nothing is announced.
        QCOMPARE(notified.count(), 0);
        QVERIFY(isSharingSettingFileExist());
        QCOMPARE(readAll(sharingPath()), former);
        // Nothing has written the local file in this case, so its absence shows that applySettings
        // stops at the refusal and does not go on to store the local settings.
        QVERIFY(!QFile::exists(localPath()));
        QVERIFY(!sharingSettingsUnsent());
    }

    // A change the server did not take is kept with the server's copy it
    // was put onto: the settings and the file hold it, and the start-up
    // does not take the server's copy over it. After a restart the outbox
    // puts only this change onto the server's copy as it is then (another
    // workstation's display limit and comment stay byte for byte); a copy
    // that holds the change already (the killed send had been carried out)
    // is not sent again.
    void keptChangeSentAfterRestart_data()
    {
        QTest::addColumn<bool>("landed");
        QTest::newRow("another workstation stored since") << false;
        QTest::newRow("the kept change stored already") << true;
    }
    void keptChangeSentAfterRestart()
    {
        QFETCH(bool, landed);
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        QCOMPARE(writeWebServerConfig(conf), 0);
        // The server's copy as this workstation read it.
        m_settings->setDefaultSharingSettings();
        m_settings->getSharingSettingData()->getEnvironment()->setRace(QStringLiteral("Asian"));
        m_settings->getSharingSettingData()->getEnvironment()->setNumberList(15);
        QVERIFY(saveSharingSettings());
        const QByteArray read = readAll(sharingPath());
        CSettingData asRead(nullptr);
        QVERIFY(readSettingFileTo(sharingPath(), &asRead));
        // Records the server's copy that the coming edit builds on. The kept change is later
        // worked out against this base, so that the race alone is seen as changed here.
        m_settings->setSharingBase(asRead.refSharingSettingData());
        m_list = reply(200, "{\"errorCode\":0,\"fileList\":[\"KalvoraSharingSetting.xml\"]}");
        m_download = reply(200, read, "application/octet-stream");

        m_settings->getSharingSettingData()->getEnvironment()->setRace(QStringLiteral("African"));
        // The server goes away while the change is on its way.
        m_overwrite.status = 500;
        m_goneAfterWrite = true;
        QSignalSpy notified(m_settings, &AData::signalNotify);
        QVERIFY(applySettings());
        QCOMPARE(notified.count(), 1);
        QVERIFY(sharingSettingsUnsent());
        QVERIFY(COutbox::holds(COutbox::eSharingSetting, QLatin1String(kSharingSettingFileName)));
        const QByteArray kept = readAll(sharingPath());
        QVERIFY(kept != read);
        const QList<QByteArray> keptLines = kept.split('\n');
        const QList<QByteArray> readLines = read.split('\n');
        // The document is laid out in lines, and changing one value must not add or remove any.
        // The line-by-line comparison near the end relies on this.
        QCOMPARE(keptLines.size(), readLines.size());

        // Meanwhile the server's copy: another workstation's limit and
        // comment, or this change itself.
        QByteArray theirs = read;
        // In this row the server already holds exactly the kept file, as if the overwrite had been
        // carried out and only its answer had been lost.
        if (landed) {
            theirs = kept;
        } else {
            CSettingData there(nullptr);
            QVERIFY(readSettingFileTo(sharingPath(), &there));
            *there.getSharingSettingData() = asRead.refSharingSettingData();
            // The race goes back to Asian from the first reading, and only the limit becomes 20.
            // The server's copy thus holds one change of its own and lacks the one still waiting
            // here.
            there.getSharingSettingData()->getEnvironment()->setNumberList(20);
            const QString therePath = ktest::environment().root() + QStringLiteral("/there.xml");
            QVERIFY(writeSettingDocument(therePath, &there, true));
            theirs = readAll(therePath);
            // The comment goes in behind the document's first line. It is not part of any setting,
            // so it can survive only if the change is put into the server's text instead of the
            // document being written anew from the settings.
            const int line = theirs.indexOf('\n') + 1;
            theirs.insert(line, "<!-- stored by workstation B -->\n");
        }
        m_download = reply(200, theirs, "application/octet-stream");
        m_overwrite.status = 200;
        m_goneAfterWrite = false;
        m_list = reply(200, "{\"errorCode\":0,\"fileList\":[\"KalvoraSharingSetting.xml\"]}");

        // A restart: the start-up keeps the kept change, the outbox sends it.
        delete m_settings;
        // A new settings object knows nothing of the earlier session. What survives the restart is
        // what lies on disk: the sharing file and the outbox with its entry.
        m_settings = new CSettingData(&m_client);
        CCommonstore::getInstance().setSettingData(m_settings);
        loadSharingSettings();
        // The server answers again with its own copy, but taking it now would lose the waiting
        // change. The local file must therefore stay as it was kept.
        QCOMPARE(takeSharingSettingsFromServer(), EServerSharing::eKeptUnsent);
        QCOMPARE(readAll(sharingPath()), kept);
        // Forgets the requests of the first attempt, so that a write found below can only come
        // from the outbox.
        m_server.clear();
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::eSharingSetting, QLatin1String(kSharingSettingFileName), &item));
        QCOMPARE(COutbox::send(item), 0);
        QVERIFY(!sharingSettingsUnsent());
        // The base copy lies beside the sharing file only while a change waits. Once the change
        // has been sent, or found to be there already, it has to be gone.
        QVERIFY(!QFile::exists(sharingPath() + QStringLiteral(".base")));
        const ktest::SRecordedRequest* write = find("/api/v1/fs/sysfilesforupdate");
        QCOMPARE(write != nullptr, !landed);
        QCOMPARE(countPath("/api/v1/fs/sysfiles"), 0);
        // If the change had landed already, no write is expected and the server's copy is the
        // final file. Otherwise the check above has made sure there is a request, and its body is
        // the final file.
        const QByteArray stored = landed ? theirs : write->part("attachedFile")->body;
        QCOMPARE(readAll(sharingPath()), stored);
        // The server's copy with the race line alone changed.
        const QList<QByteArray> before = theirs.split('\n');
        const QList<QByteArray> after = stored.split('\n');
        QCOMPARE(after.size(), before.size());
        QStringList changed;
        for (int i = 0; i < after.size(); ++i)
            if (after.at(i) != before.at(i))
                changed << QString::fromUtf8(before.at(i) + " -> " + after.at(i));
        // With the same number of lines on both sides, the lines can be compared one to one. Only
        // the race line may differ, from Asian to African; the other workstation's limit of 20 and
        // its comment must come through untouched.
        QCOMPARE(changed.size(), landed ? 0 : 1);
        if (!landed)
            QVERIFY2(changed.first().contains("Asian") && changed.first().contains("African"), qPrintable(changed.first()));
        QCOMPARE(m_settings->refSharingSettingData().getEnvironment()->getRace(), QStringLiteral("African"));
        QCOMPARE(m_settings->refSharingSettingData().getEnvironment()->getNumberList(), landed ? 15 : 20);
        // Sent once: nothing waits.
        QVERIFY(!COutbox::find(COutbox::eSharingSetting, QLatin1String(kSharingSettingFileName), &item));
    }

    // The whole round with the imaging server stand-in: the administrator's
    // settings overwrite the demo practice's file; another workstation takes
    // them; a token without the right to change shared data is refused.
    void roundTripWithImagingServer()
    {
        // The password and secret are made from the current time, so each run starts the imaging
        // server with its own and nothing depends on fixed ones.
        const QString password = QStringLiteral("pw-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        const QString secret = QStringLiteral("secret-") + password;
        CStandIn standIn;
        QVERIFY(standIn.start(password, secret));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standIn.baseUrl());
        const QString admin = accessToken(standIn.baseUrl(), "admin", password, secret);
        QVERIFY(!admin.isEmpty());
        client.setBearerToken(admin);
        // The setting functions take the client from the store, so it has to be this one, with the
        // administrator's token, for the whole case. It lives only in this function, and m_client
        // goes back into the store at the end.
        CCommonstore::getInstance().setHttpClient(&client);
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        QCOMPARE(writeWebServerConfig(conf), 0);

        CLogCapture log({QStringLiteral("CommonModule")});
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(111);
        QVERIFY(applySettings());
        // The imaging server already holds a sharing file when it starts, so even the first change
        // goes out as an overwrite and not as a new file.
        QVERIFY(log.contains("Overwrite system file on server ret:0"));
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(122);
        QVERIFY(applySettings());
        // The settings type holds more than the sharing settings (layout list, calibration presets).
        QVERIFY(!log.lines().filter(QRegularExpression(QStringLiteral("Get system file list form server ret:0 - listSize:[2-9]$"))).isEmpty());
        QVERIFY(log.contains("Overwrite system file on server ret:0"));
        const QByteArray uploaded = readAll(sharingPath());

        // Another workstation with its own local copy takes the server's.
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(50);
        QVERIFY(saveSharingSettings());
        QVERIFY(loadSharingSettingsFromServer());
        QCOMPARE(readAll(sharingPath()), uploaded);
        QCOMPARE(m_settings->getSharingSettingData()->getEnvironment()->getImageScale(), 122);

        // Without an account holding the right the server refuses the write.
        client.setBearerToken(accessToken(standIn.baseUrl(), QString(), QString(), secret));
        // The server knows this token but gives it no right to change shared data. The refusal has
        // to leave the local file as uploaded, and the reload below replaces the 133 still in
        // memory by the 122.
        m_settings->getSharingSettingData()->getEnvironment()->setImageScale(133);
        QVERIFY(!applySettings());
        QVERIFY(log.contains("Overwrite system file on server ret:-1"));
        QCOMPARE(readAll(sharingPath()), uploaded);
        client.setBearerToken(admin);
        QVERIFY(loadSharingSettingsFromServer());
        QCOMPARE(m_settings->getSharingSettingData()->getEnvironment()->getImageScale(), 122);
        CCommonstore::getInstance().setHttpClient(&m_client);
    }

    void tracingConfig_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("texts"); // web, api, s3, bucket, region, access, secret, prefix
        QTest::addColumn<int>("timeout");
        // A key that the ini does not give reads as "r", and the time-out as 0. This holds for a
        // missing file, for a file without the section and for single missing keys, like the
        // region in the third row.
        const QStringList allAbsent{"r", "r", "r", "r", "r", "r", "r", "r"};
        QTest::newRow("no file") << QByteArray() << allAbsent << 0;
        QTest::newRow("other section only") << QByteArray("[Other]\nregion=eu\n") << allAbsent << 0;
        QTest::newRow("without region")
            << QByteArray("[NIMBREL]\nnimbrel_web_address=https://web.example\nnimbrel_api_address=https://api.example\n"
                          "s3_address=https://s3.example\nbucket_name=bucket\ntransfer_timeout_interval=45\n"
                          "accesskey=AK1\nsecretkey=Sx+/k3y\nbucketprefix=pre/\n")
            << QStringList{"https://web.example", "https://api.example", "https://s3.example", "bucket", "r", "AK1",
                           "Sx+/k3y", "pre/"}
            << 45;
        QTest::newRow("time-out not a number") << QByteArray("[NIMBREL]\ntransfer_timeout_interval=soon\n")
                                                << allAbsent << 0;
    }
    void tracingConfig()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, texts);
        QFETCH(int, timeout);
        const QString path = settingFilePath(QLatin1String(kDoviDadaConfigFileName));
        if (!ini.isEmpty())
            writeBytes(path, ini);
        // A value set beforehand shows that loading really sets the time-out: if it were left
        // alone where the ini has none, 99 would remain instead of 0.
        m_settings->getLocalSettingData()->setS3TransferTimeoutInterval(99);
        CLogCapture log({QStringLiteral("Main"), QStringLiteral("CommonModule"), QStringLiteral("common")});
        loadSettings();
        const CLocalSettingData& local = m_settings->refLocalSettingData();
        const QStringList got{local.getNimbrelWebAddress(), local.getNimbrelApiAddress(), local.getS3Address(),
                              local.getS3BucketName(),      local.getS3Region(),         local.getS3AccessKey(),
                              local.getS3SecretKey(),       local.getS3BucketPrefix()};
        QCOMPARE(got, texts);
        QCOMPARE(local.getS3TransferTimeoutInterval(), timeout);
        // The storage keys never reach the log or the local setting file.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(texts.at(6)) || texts.at(6) == "r", qPrintable(line));
        // Checked in each row, though only the third one plants this key. The loaded settings are
        // in memory when loadSettings writes the local file, so the writer has to leave the key
        // out.
        QVERIFY(!readAll(localPath()).contains("Sx+/k3y"));
    }

    void branding_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("info"); // full, code, publisher, domain, version, legal, id
        const QString legal = QStringLiteral("Copyright (C) VELMORA Co., Ltd. All rights reserved.");
        const QStringList defaults{"Kalvora", "KAVR", "r", "VELMORA Co., Ltd.", "1.3.2", legal, ""};
        // Copies the defaults and replaces the one entry at the given index, so that each row
        // names only what its ini changes and still checks that the other six stay as they are.
        auto with = [&](int i, const QString& v) { QStringList l = defaults; l[i] = v; return l; };
        QTest::newRow("no file") << QByteArray() << defaults;
        // The version is brought to three numbers: 4.1 becomes 4.1.0 and 2 becomes 2.0.0, a fourth
        // number is dropped, and text without a number gives 0.0.0.
        QTest::newRow("version 4.1") << QByteArray("[Product]\nKALVORA_OEM_VERSION=4.1\n") << with(4, "4.1.0");
        QTest::newRow("version 2") << QByteArray("[Product]\nKALVORA_OEM_VERSION=2\n") << with(4, "2.0.0");
        QTest::newRow("version 1.3.2.7") << QByteArray("[Product]\nKALVORA_OEM_VERSION=1.3.2.7\n") << with(4, "1.3.2");
        QTest::newRow("version text") << QByteArray("[Product]\nKALVORA_OEM_VERSION=beta\n") << with(4, "0.0.0");
        // An unquoted comma makes QSettings read an ini value as a list, and a list of several
        // entries converts to an empty string. That is why the name is lost here and the publisher
        // in the last row, while the quoted name below is kept whole.
        QTest::newRow("full name split") << QByteArray("[Product]\nKALVORA_OEM_PRODUCT_FULL_NAME=Kalvora, Pro\n")
                                         << with(0, "");
        QTest::newRow("full name quoted") << QByteArray("[Product]\nKALVORA_OEM_PRODUCT_FULL_NAME=\"Kalvora, Pro\"\n")
                                          << with(0, "Kalvora, Pro");
        QTest::newRow("domain unquoted")
            << QByteArray("[Product]\nKALVORA_OEM_PUBLISHER_DOMAIN=VELMORA Co., Ltd.\n") << defaults;
        // The legal notice is put together again from the list: the parts are trimmed and joined
        // with a comma and one space, so uneven spacing in the ini comes out as "(C) A, B, C".
        QTest::newRow("legal joined")
            << QByteArray("[Product]\nKALVORA_OEM_LEGAL_COPYRIGHT=(C) A,B ,  C\n") << with(5, "(C) A, B, C");
        QTest::newRow("product id") << QByteArray("[Product]\nKALVORA_OEM_PRODUCT_ID=KV-77\n") << with(6, "KV-77");
        QTest::newRow("publisher split") << QByteArray("[Product]\nKALVORA_OEM_PUBLISHER=A,B\n") << with(2, "");
    }
    void branding()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, info);
        if (!ini.isEmpty())
            writeBytes(settingFilePath(QLatin1String(kOemConfigFileName)), ini);
        loadSettings();
        SOemInfo oem;
        getOemInfo(oem);
        const QStringList got{oem.strProductFullName, oem.strProductCodeName, oem.strPublisher, oem.strPublisherDomain,
                              oem.strVersion,         oem.strLegalNotice,     oem.strProductId};
        QCOMPARE(got, info);
        // The version can be asked for on its own as well, and both ways have to give the same
        // three numbers.
        QCOMPARE(getProductVersion(), info.at(4));
    }
};

// The test class is declared in this source file and not in a header, so the moc output has to be
// included at its end for the signals and slots to link.
KALVORA_RELOCATED_TEST_MAIN(TestAppSettingFiles, QCoreApplication)
#include "test_settingfiles.moc"
