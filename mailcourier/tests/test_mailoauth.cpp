// OAuth 2.0 authorisation of a provider account and the provider's upload,
// against the mail provider stand-in and its test browser.

#include "cmailcourier.h"
#include "crecordinghttpserver.h"
#include "csmtpsendthread.h"
#include "cstringcipherhandle.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "mailstandins.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>
#include <memory>

using Mailcourier::SEMailConnectionInfo;
using Mailcourier::SEmailData;

namespace {

// The provider reports this mixed-case spelling while the account is configured with kConfigured.
// The tests thus pass only if the two addresses are compared without regard to case.
const QString kAccount = QStringLiteral("Clinic.Mail@Example.test");
const QString kConfigured = QStringLiteral("clinic.mail@example.test");
const QString kProduct = QStringLiteral("KalvoraTest");
const QString kSuccessPage = QStringLiteral("Authentication was successful. Please close the web browser and return to KalvoraTest.");
const QString kFailPage = QStringLiteral("Authentication failed. Please log in and allow access to Gmail.");

QString oauthBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velmora/common/oauth");
}

QString tokenFolder()
{
    return oauthBase() + QLatin1Char('/') + kProduct;
}

QString tokenFilePath()
{
    return tokenFolder() + QStringLiteral("/google/oauth.json");
}

// The PKCE S256 transformation, worked out here apart from the library: SHA-256 of the verifier,
// then base64url without padding.
QString s256(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

// All tests share the one CMailcourier of the process and one provider process, so whatever a test
// changes in either lasts until it is put back. init() resets the authorisation and the provider's
// switches before each test and each data row. Signal connections, timers and other environment
// variables are not reset there, so the tests that touch them clean up themselves.
class TestMailOAuth : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the provider, whose files lie in this folder, is
    // stopped before the folder is removed.
    QTemporaryDir m_dir;
    ktest::CTestPki m_pki;
    CMailProviderStandin m_provider;
    QString m_pagesFile;

    SEMailConnectionInfo account() const { return m_provider.connectionInfo(kConfigured); }

    // Fetches the whole log anew on each call and keeps the fields of the events for one endpoint,
    // in log order. Tests take the last entry as the most recent request.
    QList<QJsonObject> events(const QString& endpoint) const
    {
        QList<QJsonObject> out;
        for (const QJsonValue& event : m_provider.events()) {
            if (event.toObject().value("endpoint").toString() == endpoint)
                out.append(event.toObject().value("fields").toObject());
        }
        return out;
    }

    // The file holds one JSON object to a line. Splitting at the newlines leaves an empty piece
    // after the last one, which is skipped.
    QList<QJsonObject> pages() const
    {
        QList<QJsonObject> out;
        QFile file(m_pagesFile);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.trimmed().isEmpty())
                    out.append(QJsonDocument::fromJson(line).object());
            }
        }
        return out;
    }

    // The browser runs on its own; its page arrives shortly after the flow ends.
    QJsonObject lastPage() const
    {
        // Polls up to 100 times at 50 ms, about five seconds in all, and reads the file again each
        // time. Without a page the full time passes and an empty object is returned.
        for (int i = 0; i < 100 && pages().isEmpty(); ++i)
            QTest::qWait(50);
        return pages().isEmpty() ? QJsonObject() : pages().last();
    }

    SEmailData message() const
    {
        SEmailData data;
        data.fromName = QStringLiteral("Clinic Mail");
        data.fromAddress = kConfigured;
        data.subject = QStringLiteral("Befund – Ceph");
        data.body = QStringLiteral("<p>Hallo</p>");
        data.attachments = QStringList {m_dir.filePath(QStringLiteral("note.txt"))};
        // Type 3 is a Bcc recipient: upload() checks that the message does not reveal it,
        // smtpWithAccessToken() that the envelope still includes it.
        data.recipients = {{QStringLiteral("Anna"), QStringLiteral("anna@patients.test"), 1},
                           {QStringLiteral("Archive"), QStringLiteral("archive@clinic.test"), 3}};
        return data;
    }

    // Forces a new browser flow even when the courier is already authorised. A failed check
    // returns from this helper only; the calling test goes on, though it is marked as failed.
    void authorizeFresh()
    {
        QCOMPARE(CMailcourier::GetInstance().Authorize(account(), true), 0);
        QVERIFY(CMailcourier::GetInstance().IsAuthorized());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_pki.create(m_dir.filePath(QStringLiteral("pki"))), qPrintable(m_pki.errorText()));
        QVERIFY(m_pki.trustInDefaultConfiguration());
        QVERIFY2(m_provider.start(m_dir.filePath(QStringLiteral("provider")), m_pki, kAccount),
                 qPrintable(m_provider.errorText()));
        m_pagesFile = m_dir.filePath(QStringLiteral("pages.jsonl"));
        // The browser is a separate process, so it gets its CA file and its page file through the
        // environment.
        qputenv("KALVORA_BROWSER", QFile::encodeName(ktest::CTestEnvironment::sourceDir()
                                                     + QStringLiteral("/standins/mailprovider/browser.py")));
        qputenv("MAILPROVIDER_CA_FILE", QFile::encodeName(m_pki.caCertificatePath()));
        qputenv("MAILPROVIDER_BROWSER_PAGE", QFile::encodeName(m_pagesFile));
        qputenv("KALVORA_WAIT_MAILBROWSER", "20000");
        QFile note(m_dir.filePath(QStringLiteral("note.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("ceph note\n");
        note.close();

        CMailcourier& courier = CMailcourier::GetInstance();
        QCOMPARE(&CMailcourier::GetInstance(), &courier);
        courier.SetProductName(kProduct);
        // This thread object is never started. Its setters pass the texts on to the shared
        // courier, so they remain in force after it is gone.
        CSmtpSendThread thread;
        thread.SetAuthSuccessMessage(kSuccessPage);
        thread.SetAuthFailMessage(kFailPage);
    }

    void init()
    {
        // Clearing comes first, so no test starts with the tokens or the token folder of the one
        // before.
        CMailcourier::GetInstance().ClearAuthorization();
        // Names each switch that a test changes, because the provider process keeps running from
        // test to test.
        QVERIFY(m_provider.control({{"authorize", "grant"}, {"omit_send_scope", false}, {"upload_status", 200},
                                    {"expires_in", 3600}, {"email", kAccount}, {"access_token", ""}}));
        // lastPage() is content with any page in the file, so one left by an earlier test would be
        // taken for the new one.
        QFile::remove(m_pagesFile);
        // browserAnswers() and unansweredCheckThroughThread() shorten this wait; the next test
        // needs the long one again.
        qputenv("KALVORA_WAIT_MAILBROWSER", "20000");
    }

    // The browser flow: PKCE S256 and a state out, the matching verifier to the
    // token endpoint, the success page back, the refresh token stored enciphered.
    void browserFlow()
    {
        CMailcourier& courier = CMailcourier::GetInstance();
        QSignalSpy authorized(&courier, &CMailcourier::SignalSMTPAuthorized);
        QCOMPARE(courier.Authorize(account(), false), 0);
        QCOMPARE(authorized.count(), 1);
        QVERIFY(courier.IsAuthorized());
        // The address is kept in the provider's spelling, not in the configured lower-case one.
        QCOMPARE(courier.GetAuthorizedUserAddr(), kAccount);

        const QList<QJsonObject> asked = events("authorize");
        // Exactly one event fits only while no earlier flow is in the provider's log. The later
        // tests compare with a count taken beforehand or look at the last entries.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().value("code_challenge_method").toString(), QStringLiteral("S256"));
        const QString challenge = asked.first().value("code_challenge").toString();
        // SHA-256 gives 32 bytes, which make 44 base64 characters including one padding sign;
        // without it 43 remain.
        QCOMPARE(challenge.size(), 43);
        QVERIFY(asked.first().value("state").toString().size() >= 16);
        // connectionInfo() puts blanks around the send scope, so this exact text, with one blank
        // between the scopes, shows that they were trimmed before being joined.
        QCOMPARE(asked.first().value("scope").toString(),
                 m_provider.baseUrl() + "/auth/userinfo.email " + m_provider.baseUrl() + "/auth/gmail.send");
        const QList<QJsonObject> tokens = events("token");
        QCOMPARE(tokens.size(), 1);
        QCOMPARE(tokens.first().value("grant_type").toString(), QStringLiteral("authorization_code"));
        // The token request carries the verifier itself. Hashing it must give the challenge sent
        // earlier, which ties the two requests to the same flow.
        QCOMPARE(s256(tokens.first().value("code_verifier").toString()), challenge);
        QCOMPARE(lastPage().value("page").toString(), kSuccessPage);

        QFile file(tokenFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The line break and four blanks are the indented layout of QJsonDocument, so the file
        // stays readable as text.
        QVERIFY(text.contains("\n    \"RefreshToken\": \""));
        const QJsonObject stored = QJsonDocument::fromJson(text).object();
        // Nothing but the refresh token may reach the disk, neither the access token nor the
        // account address.
        QCOMPARE(stored.keys(), QStringList {QStringLiteral("RefreshToken")});
        QString plain;
        QCOMPARE(kalvora::decipherStoredValue(stored.value("RefreshToken").toString(), plain),
                 int(kalvora::CStringCipherHandle::eSuccess));
        QVERIFY(plain.startsWith(QLatin1String("rt-")));
        // Neither group nor others may read the file or enter the folders.
        const auto groupOrOthers = [](const QString& path) { return int(QFile(path).permissions() & 0x0077); };
        // In Qt's permission flags the two low hex digits stand for group and others. A file only
        // its owner can read and write gives 0; a group read right would leave 0x40, shown as 64.
        QCOMPARE(groupOrOthers(tokenFilePath()), 0);
        QCOMPARE(groupOrOthers(tokenFolder()), 0);
        QCOMPARE(groupOrOthers(tokenFolder() + QStringLiteral("/google")), 0);

        // The same account again: no traffic at all.
        const int before = m_provider.events().size();
        // Without force, an account that is already authorised returns at once. The event count
        // covers all endpoints, and the signal count stays at 1 because nothing was newly
        // authorised.
        QCOMPARE(courier.Authorize(account(), false), 0);
        QCOMPARE(m_provider.events().size(), before);
        QCOMPARE(authorized.count(), 1);
    }

    // Every flow has its own state and verifier.
    void freshStatePerFlow()
    {
        authorizeFresh();
        authorizeFresh();
        const QList<QJsonObject> asked = events("authorize");
        // The log may hold flows of earlier tests, so only the last two entries are compared;
        // these are the two flows just made.
        QVERIFY(asked.size() >= 2);
        QVERIFY(asked.at(asked.size() - 1).value("state") != asked.at(asked.size() - 2).value("state"));
        QVERIFY(asked.at(asked.size() - 1).value("code_challenge") != asked.at(asked.size() - 2).value("code_challenge"));
    }

    // A later start refreshes from the token file without the browser; an
    // undecipherable token falls back to the browser.
    void storedToken_data()
    {
        QTest::addColumn<bool>("spoil");
        QTest::newRow("refresh from the file") << false;
        QTest::newRow("undecipherable token") << true;
    }
    void storedToken()
    {
        QFETCH(bool, spoil);
        authorizeFresh();
        QFile file(tokenFilePath());
        // The content is kept in memory because ClearAuthorization() below deletes the folder with
        // the file in it.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray kept = file.readAll();
        file.close();
        // The replacement is still valid JSON with the right key, so reading the file succeeds and
        // only deciphering the value can fail.
        if (spoil)
            kept = QJsonDocument(QJsonObject {{"RefreshToken", "bm90IGEgY2lwaGVy"}}).toJson();

        CMailcourier& courier = CMailcourier::GetInstance();
        // Clearing and then putting the file back imitates a new program start: nothing in memory,
        // a token on disk.
        courier.ClearAuthorization();
        QVERIFY(!QFileInfo::exists(tokenFolder()));
        QVERIFY(!courier.IsAuthorized());
        // The folders went with the file, and QFile::open() creates no missing folders.
        QVERIFY(QDir().mkpath(QFileInfo(tokenFilePath()).path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
        file.close();

        // Counted after the first authorisation, so that its own requests do not enter the
        // differences below.
        const int authorizeBefore = events("authorize").size();
        const int tokenBefore = events("token").size();
        QCOMPARE(courier.Authorize(account(), false), 0);
        QCOMPARE(courier.GetAuthorizedUserAddr(), kAccount);
        const QList<QJsonObject> tokens = events("token");
        // A spoilt token must cost exactly one browser flow. An intact one must cost no flow and
        // exactly one token request, made with the refresh grant.
        if (spoil) {
            QCOMPARE(events("authorize").size(), authorizeBefore + 1);
            QCOMPARE(tokens.last().value("grant_type").toString(), QStringLiteral("authorization_code"));
        } else {
            QCOMPARE(events("authorize").size(), authorizeBefore);
            QCOMPARE(tokens.size(), tokenBefore + 1);
            QCOMPARE(tokens.last().value("grant_type").toString(), QStringLiteral("refresh_token"));
        }
    }

    // The grant must come from the configured account and allow sending.
    void grantChecks_data()
    {
        QTest::addColumn<QJsonObject>("switches");
        QTest::addColumn<int>("expected");
        // The provider itself grants both of these; it is the courier that has to refuse them
        // after looking at the account and the scopes.
        QTest::newRow("another account") << QJsonObject {{"email", "someone.else@example.test"}} << int(CMailcourier::eAccountMismatch);
        QTest::newRow("no send scope") << QJsonObject {{"omit_send_scope", true}} << int(CMailcourier::eSendNotAllowed);
    }
    void grantChecks()
    {
        QFETCH(QJsonObject, switches);
        QFETCH(int, expected);
        QVERIFY(m_provider.control(switches));
        CMailcourier& courier = CMailcourier::GetInstance();
        QCOMPARE(courier.Authorize(account(), false), expected);
        QVERIFY(!courier.IsAuthorized());
        // init() removed the folder, so its absence shows that a refused grant was not stored, not
        // even for a moment longer than the call.
        QVERIFY(!QFileInfo::exists(tokenFolder()));
    }

    // Denied, forged and unanswered grants end in -1 with their reason.
    void browserAnswers_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("page");
        // The error is compared by its beginning only, so details may follow it. An empty page
        // text means that no result page is expected.
        QTest::newRow("denied") << "deny" << "OAuth2 authorization was denied." << kFailPage;
        QTest::newRow("foreign state") << "bad_state" << "OAuth2 failed to complete." << kFailPage;
        QTest::newRow("no answer") << "silent" << "No response from the browser." << QString();
    }
    void browserAnswers()
    {
        QFETCH(QString, mode);
        QFETCH(QString, error);
        QFETCH(QString, page);
        QVERIFY(m_provider.control({{"authorize", mode}}));
        // The silent row has to sit out the whole wait, so it is shortened here; init() restores
        // it.
        qputenv("KALVORA_WAIT_MAILBROWSER", "1500");
        const int tokensBefore = events("token").size();
        CMailcourier& courier = CMailcourier::GetInstance();
        QCOMPARE(courier.Authorize(account(), false), -1);
        QVERIFY2(courier.GetLastErrorMessage().startsWith(error), qPrintable(courier.GetLastErrorMessage()));
        QVERIFY(!courier.IsAuthorized());
        // No token request may follow any of these answers. For the foreign state this means that
        // the code which came with it was never redeemed.
        QCOMPARE(events("token").size(), tokensBefore);
        // With no page written, lastPage() polls for its full five seconds before it returns the
        // empty object, so a late page would still be noticed.
        if (!page.isEmpty())
            QCOMPARE(lastPage().value("page").toString(), page);
        else
            QVERIFY(!lastPage().contains("page"));
    }

    // The check of an account the user never answers for, through the thread.
    void unansweredCheckThroughThread()
    {
        QVERIFY(m_provider.control({{"authorize", "silent"}}));
        qputenv("KALVORA_WAIT_MAILBROWSER", "1000");
        CSmtpSendThread thread;
        QSignalSpy done(&thread, &CSmtpSendThread::SignalDone);
        thread.StartSMTPConnectionCheck(account(), QThread::NormalPriority);
        // QSignalSpy records the signal directly in the emitting thread, so no event loop is
        // needed here. Once wait() returns, run() is over and the entry is complete.
        QVERIFY(thread.wait(30000));
        QCOMPARE(done.count(), 1);
        // The connection check reports the failed authorisation as eLoginFailed, whereas
        // Authorize() itself returns -1 for it; the text is the same.
        QCOMPARE(done.first().at(0).toInt(), int(CMailcourier::eLoginFailed));
        QCOMPARE(done.first().at(1).toString(), QStringLiteral("No response from the browser."));
    }

    // The upload: gzip-compressed message/rfc822 with the bearer token; 401 and
    // 403 forget the authorisation, other failures keep it.
    void upload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("kept");
        // The last column tells whether the authorisation and its token file survive the answer.
        QTest::newRow("200") << 200 << 0 << true;
        QTest::newRow("403") << 403 << int(CMailcourier::eSendNotAllowed) << false;
        QTest::newRow("401") << 401 << int(CMailcourier::eSendFailed) << false;
        QTest::newRow("500") << 500 << int(CMailcourier::eSendFailed) << true;
    }
    void upload()
    {
        QFETCH(int, status);
        QFETCH(int, expected);
        QFETCH(bool, kept);
        // Authorised before the status is switched, so the upload is the only step that can fail.
        authorizeFresh();
        QVERIFY(m_provider.control({{"upload_status", status}}));
        const int uploadsBefore = m_provider.uploads().size();
        CMailcourier& courier = CMailcourier::GetInstance();
        QCOMPARE(courier.SendEmail(account(), message()), expected);
        QCOMPARE(courier.IsAuthorized(), kept);
        // Memory and disk have to agree: a forgotten authorisation also loses its token file, or
        // the next start would take it up again.
        QCOMPARE(QFileInfo::exists(tokenFilePath()), kept);

        // The provider logs the request whatever status it answers with, so the header checks
        // apply to all rows.
        const QJsonObject sent = events("upload").last();
        QCOMPARE(sent.value("contentType").toString(), QStringLiteral("message/rfc822"));
        QCOMPARE(sent.value("contentEncoding").toString(), QStringLiteral("gzip"));
        QCOMPARE(sent.value("query").toString(), QStringLiteral("uploadType=media"));
        QVERIFY(sent.value("authorization").toString().startsWith(QLatin1String("Bearer at-")));
        // Only the accepted upload is checked for its recorded message.
        if (status != 200)
            return;
        const QList<QJsonObject> uploads = m_provider.uploads();
        QCOMPARE(uploads.size(), uploadsBefore + 1);
        const QJsonObject mail = uploads.last().value("message").toObject();
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Befund – Ceph"));
        // message() does have a Bcc recipient, so this checks that the uploaded headers leave it
        // out.
        QCOMPARE(mail.value("hasBcc").toBool(), false);
        QCOMPARE(mail.value("html").toString(), QStringLiteral("<p>Hallo</p>"));
        QCOMPARE(mail.value("attachments").toArray().first().toObject().value("filename").toString(), QStringLiteral("note.txt"));
    }

    // No answer at all from the upload host: -110254, the authorisation stays.
    void uploadWithoutAnswer()
    {
        authorizeFresh();
        // Listening on port 0 gets a free port from the system. Closing the server again leaves a
        // port where a connection is refused at once, without a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const int port = closed.serverPort();
        closed.close();
        SEMailConnectionInfo info = account();
        info.upload.url = QStringLiteral("https://127.0.0.1:%1/upload/gmail/v1/users/me/messages/send?uploadType=media").arg(port);
        CLogCapture log({QStringLiteral("SMTPSender")});
        QCOMPARE(CMailcourier::GetInstance().SendEmail(info, message()), int(CMailcourier::eSendFailed));
        // Without an HTTP answer there is no status code, and -1 is logged in its place.
        QVERIFY(log.contains(QStringLiteral("Send Email Result Status Code: (-1)")));
        QVERIFY(CMailcourier::GetInstance().IsAuthorized());
    }

    // An upload answer past its bound is refused as it arrives, not read
    // whole into memory (and into the error text); a compressed body is not
    // asked for.
    void uploadAnswerTooLarge()
    {
        authorizeFresh();
        ktest::CRecordingHttpServer host;
        QVERIFY(host.startTls(m_pki.serverCertificatePath(), m_pki.serverKeyPath()));
        // Six MiB of blanks under status 200: the status alone would count as success, so the
        // failure can only come from the size.
        host.enqueueBytes(200, QByteArray(6 * 1024 * 1024, ' '), "application/json");
        SEMailConnectionInfo info = account();
        info.upload.url = host.baseUrl() + QStringLiteral("/upload/gmail/v1/users/me/messages/send?uploadType=media");
        CMailcourier& courier = CMailcourier::GetInstance();
        QCOMPARE(courier.SendEmail(info, message()), int(CMailcourier::eSendFailed));
        QCOMPARE(host.last().header("Accept-Encoding"), QByteArray("identity"));
        // The failure text is cut to 200 characters, as it might otherwise contain the whole
        // answer.
        QVERIFY2(courier.GetLastErrorMessage().contains(QStringLiteral("larger than")), qPrintable(courier.GetLastErrorMessage().left(200)));
        QVERIFY(courier.IsAuthorized());
    }

    // The refresh is scheduled a minute before the token expires; a token
    // that lives less than that schedules nothing.
    void refreshTimer()
    {
        CMailcourier& courier = CMailcourier::GetInstance();
        QTimer* timer = courier.findChild<QTimer*>();
        QVERIFY(timer);
        authorizeFresh();
        CLogCapture log({QStringLiteral("SMTPSender")});
        courier.StartTokenRefreshTimer();
        // A lifetime of 3600 s gives 3600000 ms, less the margin of 60000 ms.
        QVERIFY(log.contains(QStringLiteral("Set Refresh Token Timer, Interval: 3540000")));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 3540000);

        // A lifetime of 30 s gives 30000 - 60000 = -30000 ms. The timer was still running from the
        // first half, so it has to be stopped here and not merely left unstarted.
        QVERIFY(m_provider.control({{"expires_in", 30}}));
        authorizeFresh();
        courier.StartTokenRefreshTimer();
        QVERIFY(log.contains(QStringLiteral("Set Refresh Token Timer, Interval: -30000")));
        QVERIFY(!timer->isActive());
    }

    // The chain as the main program closes it: every success schedules the next.
    void refreshChain()
    {
        CMailcourier& courier = CMailcourier::GetInstance();
        // 61 s less the one-minute margin leaves 1000 ms, so two refreshes fit well into the ten
        // seconds allowed below.
        QVERIFY(m_provider.control({{"expires_in", 61}}));
        // Connected before authorizeFresh(), whose success signal then starts the first timer.
        const QMetaObject::Connection chain = connect(&courier, &CMailcourier::SignalSMTPAuthorized, &courier,
                                                      &CMailcourier::StartTokenRefreshTimer);
        CLogCapture log({QStringLiteral("SMTPSender")});
        authorizeFresh();
        const int before = events("token").size();
        // The macro keeps the event loop running, which lets the timer fire. The second refresh is
        // the telling one: it is scheduled only by the success of the first.
        QTRY_VERIFY_WITH_TIMEOUT(events("token").size() >= before + 2, 10000);
        // The courier outlives the test, so a connection left in place would start refresh timers
        // in the tests that follow.
        disconnect(chain);
        QVERIFY(log.contains(QStringLiteral("Success to Refresh token")));
        QCOMPARE(events("token").last().value("grant_type").toString(), QStringLiteral("refresh_token"));
        QVERIFY(courier.IsAuthorized());
        courier.findChild<QTimer*>()->stop();
    }

    // Timed refreshes on this thread while a worker sends: every send finds a
    // whole token and the authorisation holds throughout.
    void refreshDuringSends()
    {
        CMailcourier& courier = CMailcourier::GetInstance();
        // With a margin of 950 ms, a lifetime of 1 s leaves 50 ms between refreshes, so they fall
        // among the sends.
        qputenv("KALVORA_WAIT_MAILREFRESHMARGIN", "950");
        QVERIFY(m_provider.control({{"expires_in", 1}}));
        const QMetaObject::Connection chain = connect(&courier, &CMailcourier::SignalSMTPAuthorized, &courier,
                                                      &CMailcourier::StartTokenRefreshTimer);
        authorizeFresh();
        const int refreshesBefore = events("token").size();
        // Sends go on until two refreshes have come between them (a send
        // takes a few milliseconds, a refresh comes every fifty or so).
        std::atomic<int> refreshed {0};
        // Connected after authorizeFresh(), so only the refreshes are counted. With this object as
        // context the lambda runs on the test's thread while the worker reads the counter, hence
        // the atomic.
        const QMetaObject::Connection counter =
            connect(&courier, &CMailcourier::SignalSMTPAuthorized, this, [&refreshed] { ++refreshed; });
        // Written by the worker alone and read here only after it has finished, so it needs no
        // lock.
        QVector<int> results;
        std::unique_ptr<QThread> worker(QThread::create([&]() {
            // At least 12 sends, and more until two refreshes have come. The bound of 2000 ends
            // the loop even if no refresh ever arrives.
            while ((results.size() < 12 || refreshed < 2) && results.size() < 2000)
                results << courier.SendEmail(account(), message());
        }));
        worker->start();
        // Waiting by the event loop is essential: a blocking wait() would keep the timer on this
        // thread from firing, and no refresh would happen.
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 60000);
        disconnect(counter);
        disconnect(chain);
        courier.findChild<QTimer*>()->stop();
        qunsetenv("KALVORA_WAIT_MAILREFRESHMARGIN");
        QVERIFY(refreshed >= 2);
        // Compared with as many zeros as there were sends, so a failure names the index and the
        // code of the first send that went wrong.
        QCOMPARE(results, QVector<int>(results.size(), 0));
        QVERIFY(events("token").size() > refreshesBefore + 1);
        QVERIFY(courier.IsAuthorized());
    }

    // SMTP with the account's access token (XOAUTH2) in place of a password.
    void smtpWithAccessToken()
    {
        QVERIFY(m_provider.control({{"access_token", "at-fixed-smtp-token"}}));
        authorizeFresh();
        QTemporaryDir folder;
        CSmtpStandin smtp;
        // start() already passes a --user of its own; this later one names the account that the
        // token belongs to.
        QVERIFY2(smtp.start(folder.path(), m_pki, QStringLiteral("starttls"),
                            {QStringLiteral("--user"), kConfigured, QStringLiteral("--oauth-token"),
                             QStringLiteral("at-fixed-smtp-token")}),
                 qPrintable(smtp.errorText()));
        SEMailConnectionInfo info = account();
        // Only the way of sending changes to SMTP; authMode stays 2 from account(), so the access
        // token serves as the login.
        info.sendMode = 1;
        info.smtp.server = QStringLiteral("127.0.0.1");
        info.smtp.port = smtp.port();
        info.smtp.security = 3;
        info.smtp.password = QStringLiteral("not used");
        QCOMPARE(CMailcourier::GetInstance().SendEmail(info, message()), 0);
        const QList<QJsonObject> records = smtp.records();
        QCOMPARE(records.size(), 1);
        // The envelope lists the Bcc recipient beside the To recipient, since that is the only way
        // the server learns of it.
        QCOMPARE(records.first().value("rcptTos").toArray(), QJsonArray({"anna@patients.test", "archive@clinic.test"}));
    }

    // A token folder that leads out of the oauth base is not emptied.
    void clearStaysUnderTheBase()
    {
        QTemporaryDir outside;
        QFile keep(outside.filePath(QStringLiteral("keep.txt")));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        QVERIFY(QDir().mkpath(oauthBase()));
        QVERIFY(!QFileInfo::exists(tokenFolder()));
        // The link takes the exact place of the token folder, so its path looks right and only
        // resolving it shows that it leads outside.
        QVERIFY(QFile::link(outside.path(), tokenFolder()));
        CMailcourier::GetInstance().ClearAuthorization();
        QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("keep.txt"))));
        // QFile::remove() deletes the link, not its target. That it succeeds also shows that
        // clearing left the link where it was.
        QVERIFY(QFile::remove(tokenFolder()));
    }

    // A product name that is not a plain name makes no token folder anywhere.
    void unsafeProductName()
    {
        CMailcourier& courier = CMailcourier::GetInstance();
        courier.SetProductName(QStringLiteral("../escape"));
        // Forced, so that the call cannot end early on an existing authorisation and has to deal
        // with the name.
        QCOMPARE(courier.Authorize(account(), true), -1);
        // Joined to the base, the name would lead to a folder beside "oauth", that is
        // ".../velmora/common/escape".
        QVERIFY(!QFileInfo::exists(oauthBase() + QStringLiteral("/../escape")));
        // Clearing under the bad name has to be harmless as well. The proper name is then put
        // back, as the shared courier would otherwise keep the bad one.
        courier.ClearAuthorization();
        courier.SetProductName(kProduct);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestMailOAuth)
#include "test_mailoauth.moc"
