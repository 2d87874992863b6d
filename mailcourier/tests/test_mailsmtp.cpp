// Sending and checking over SMTP against the aiosmtpd stand-in, and the
// send thread that carries both.

#include "cmailcourier.h"
#include "crecordinghttpserver.h"
#include "csmtpsendthread.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "mailstandins.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using Mailcourier::SEMailConnectionInfo;
using Mailcourier::SEmailData;

namespace {

// Accents, CJK characters, a dash and a check mark cannot travel in a plain ASCII header, and the
// length makes the encoded form span several lines. sendOverSmtp compares the decoded subject with
// this string, so a character split or a blank lost at a fold shows up.
const QString kSubject = QStringLiteral("Röntgenbilder für Frau Müller – 矯正 ✓ and a long tail to make the encoder fold the header");
const QString kBody = QStringLiteral("<html><body><p>Grüße,</p><p>the images are attached.</p></body></html>");

SEMailConnectionInfo smtpAccount(int port, int security, const QString& password = CSmtpStandin::password())
{
    SEMailConnectionInfo info;
    info.smtp.server = QStringLiteral("127.0.0.1");
    info.smtp.port = port;
    info.smtp.security = security;
    info.smtp.user = CSmtpStandin::user();
    info.smtp.password = password;
    return info;
}

// Byte i is seed + 7 * i, cut to eight bits: seed 1 gives 1, 8, 15 and so on, and i = 37 gives
// 260, which becomes 4. Since 7 is odd, 256 bytes in a row hold every value once, among them NUL,
// CR and LF, which a transfer without proper encoding would damage. The same size and seed give
// the same bytes, so a test can rebuild the expected content.
QByteArray fileContent(int size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(seed + i * 7);
    return data;
}

} // namespace

class TestMailSmtp : public QObject
{
    Q_OBJECT

private:
    // Holds the certificates and both attachments, and deletes them when the test object goes, so
    // they last through every test.
    QTemporaryDir m_dir;
    ktest::CTestPki m_pki;
    QString m_firstAttachment;
    QString m_secondAttachment;

    // The attachments are paths and are not looked at here, which lets missingAttachment pass one
    // that does not exist.
    SEmailData message(const QStringList& attachments) const
    {
        SEmailData data;
        data.fromName = QStringLiteral("Praxis Dr. Weiß");
        data.fromAddress = CSmtpStandin::user();
        data.subject = kSubject;
        data.body = kBody;
        data.attachments = attachments;
        // The last number is the recipient type: 1 is To, 2 is Cc and 3 is Bcc. Types 0 and 4 lie
        // just outside that range, and sendOverSmtp expects them to be left out altogether. The
        // quotes in "Bob" need escaping in the header.
        data.recipients = {{QStringLiteral("Anna Müller"), QStringLiteral("anna@patients.test"), 1},
                           {QStringLiteral("Dr. \"Bob\" Lab"), QStringLiteral("lab@partner.test"), 2},
                           {QStringLiteral("Hidden Copy"), QStringLiteral("archive@clinic.test"), 3},
                           {QStringLiteral("Nobody"), QStringLiteral("type0@nowhere.test"), 0},
                           {QStringLiteral("Nobody Either"), QStringLiteral("type4@nowhere.test"), 4}};
        return data;
    }

    // Returns the code carried by the signal, or 1 if the thread does not end within a minute or
    // the signal does not come exactly once. A caller that expects 0 or -1 therefore cannot pass
    // by accident.
    int runCheck(const SEMailConnectionInfo& info)
    {
        CSmtpSendThread thread;
        // The spy has to be connected before the start, or a quick result would be missed.
        QSignalSpy done(&thread, &CSmtpSendThread::SignalDone);
        thread.StartSMTPConnectionCheck(info, QThread::NormalPriority);
        // The spy hears the signal on the worker thread, possibly before any wait could start.
        if (!thread.wait(60000) || done.count() != 1)
            return 1;
        // The thread has ended by now, so nothing can still be adding to the spy. The first
        // argument is the code, the second the message text.
        return done.first().first().toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_pki.create(m_dir.filePath(QStringLiteral("pki"))), qPrintable(m_pki.errorText()));
        // This has to come before the first TLS connection. Only this CA is added, which is what
        // untrustedCertificate relies on.
        QVERIFY(m_pki.trustInDefaultConfiguration());
        m_firstAttachment = m_dir.filePath(QStringLiteral("ceph_lateral.dcm"));
        // Blanks and a non-ASCII dash force the file name to be encoded in the attachment's
        // header. The content is no real JPEG, so the image/jpeg expected later has to come from
        // the extension.
        m_secondAttachment = m_dir.filePath(QStringLiteral("Fotos Gesicht – vorne.jpg"));
        for (const auto& [path, content] : {std::pair {m_firstAttachment, fileContent(70000, 1)},
                                            std::pair {m_secondAttachment, fileContent(1234, 9)}}) {
            // The file is closed at the end of each round, which flushes the content to disk
            // before any test reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }

    // One message reaches the server once: all of To, Cc and Bcc in the
    // envelope, To and Cc headers only, and everything decodes to what was given.
    void sendOverSmtp_data()
    {
        QTest::addColumn<QString>("serverSecurity");
        QTest::addColumn<int>("security");
        QTest::newRow("STARTTLS required") << "starttls" << 3;
        QTest::newRow("implicit TLS") << "tls" << 2;
        QTest::newRow("auto takes the offered STARTTLS") << "starttls" << 1;
    }
    void sendOverSmtp()
    {
        QFETCH(QString, serverSecurity);
        QFETCH(int, security);
        QTemporaryDir folder;
        CSmtpStandin server;
        QVERIFY2(server.start(folder.path(), m_pki, serverSecurity), qPrintable(server.errorText()));

        CSmtpSendThread thread;
        // -1 means that no run has finished yet; a successful one turns it into 0.
        QCOMPARE(thread.GetLastResult(), -1);
        QSignalSpy done(&thread, &CSmtpSendThread::SignalDone);
        {
            // The thread keeps copies; the caller's records go at once.
            const SEMailConnectionInfo info = smtpAccount(server.port(), security);
            const SEmailData data = message({m_firstAttachment, m_secondAttachment});
            thread.StartSendEmail(info, data, QThread::NormalPriority);
        }
        QVERIFY(thread.wait(60000));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), 0);
        QCOMPARE(thread.GetLastResult(), 0);

        const QList<QJsonObject> records = server.records();
        QCOMPARE(records.size(), 1);
        const QJsonObject record = records.first();
        QCOMPARE(record.value("mailFrom").toString(), CSmtpStandin::user());
        // The envelope keeps the order of the recipient list, with the Bcc address in it and types
        // 0 and 4 gone.
        QCOMPARE(record.value("rcptTos").toArray(),
                 QJsonArray({"anna@patients.test", "lab@partner.test", "archive@clinic.test"}));
        const QJsonObject mail = record.value("message").toObject();
        QCOMPARE(mail.value("defects").toArray(), QJsonArray());
        QCOMPARE(mail.value("subject").toString(), kSubject);
        const auto mailbox = [](const QString& name, const QString& address) {
            return QJsonObject {{"name", name}, {"address", address}};
        };
        QCOMPARE(mail.value("from").toArray(), QJsonArray({mailbox(QStringLiteral("Praxis Dr. Weiß"), CSmtpStandin::user())}));
        QCOMPARE(mail.value("to").toArray(), QJsonArray({mailbox(QStringLiteral("Anna Müller"), "anna@patients.test")}));
        QCOMPARE(mail.value("cc").toArray(), QJsonArray({mailbox(QStringLiteral("Dr. \"Bob\" Lab"), "lab@partner.test")}));
        QCOMPARE(mail.value("hasBcc").toBool(), false);
        QCOMPARE(mail.value("html").toString(), kBody);
        const QJsonArray attachments = mail.value("attachments").toArray();
        QCOMPARE(attachments.size(), 2);
        QCOMPARE(attachments.at(0).toObject().value("filename").toString(), QStringLiteral("ceph_lateral.dcm"));
        // This base64 is how the record carries bytes in JSON. The encoding used in the mail
        // itself has already been undone by then.
        QCOMPARE(QByteArray::fromBase64(attachments.at(0).toObject().value("content").toString().toLatin1()),
                 fileContent(70000, 1));
        QCOMPARE(attachments.at(1).toObject().value("filename").toString(), QStringLiteral("Fotos Gesicht – vorne.jpg"));
        QCOMPARE(attachments.at(1).toObject().value("contentType").toString(), QStringLiteral("image/jpeg"));
        QCOMPARE(QByteArray::fromBase64(attachments.at(1).toObject().value("content").toString().toLatin1()),
                 fileContent(1234, 9));

        // The record names a file with the message as received. Searching its bytes finds a leaked
        // address anywhere in the text, not just in the headers checked above.
        QFile raw(record.value("raw").toString());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray text = raw.readAll();
        QVERIFY(!text.contains("archive@clinic.test"));
        QVERIFY(!text.contains("type0@") && !text.contains("type4@"));
    }

    // A missing second attachment fails before any connection: nothing is sent.
    void missingAttachment()
    {
        QTemporaryDir folder;
        CSmtpStandin server;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("starttls")), qPrintable(server.errorText()));
        CMailcourier& courier = CMailcourier::GetInstance();
        // The first attachment exists, so the failure comes when part of the list is already good.
        const int result = courier.SendEmail(smtpAccount(server.port(), 3),
                                             message({m_firstAttachment, m_dir.filePath(QStringLiteral("gone.png"))}));
        QCOMPARE(result, int(CMailcourier::eAttachFailed));
        QVERIFY(courier.GetLastErrorMessage().contains(QStringLiteral("gone.png")));
        // A message sent by mistake could be recorded a little late; without this pause, zero
        // records would prove little.
        QTest::qWait(300);
        QCOMPARE(server.records().size(), 0);
    }

    // The check logs in but never sends; each failure has its own code, and a
    // refused log-in keeps it when sending.
    void connectionCheck()
    {
        QTemporaryDir folder;
        CSmtpStandin server;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("starttls")), qPrintable(server.errorText()));
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // The port must be read before close(), as a closed server reports 0. Afterwards nobody
        // listens there.
        const int closedPort = closed.serverPort();
        closed.close();

        QCOMPARE(runCheck(smtpAccount(server.port(), 3)), 0);
        QCOMPARE(runCheck(smtpAccount(server.port(), 1)), 0);
        QCOMPARE(runCheck(smtpAccount(server.port(), 3, QStringLiteral("wrong"))), int(CMailcourier::eLoginFailed));
        // The error text is shared by all callers of the singleton, so it must be read before the
        // next call. 535 is the SMTP reply for failed authentication.
        QVERIFY(CMailcourier::GetInstance().GetLastErrorMessage().contains(QStringLiteral("535")));
        // Sending with that account is refused with the same code.
        QCOMPARE(CMailcourier::GetInstance().SendEmail(smtpAccount(server.port(), 3, QStringLiteral("wrong")), message({})),
                 int(CMailcourier::eLoginFailed));
        QVERIFY(CMailcourier::GetInstance().GetLastErrorMessage().contains(QStringLiteral("535")));
        QCOMPARE(runCheck(smtpAccount(closedPort, 3)), int(CMailcourier::eConnectionFailed));
        SEMailConnectionInfo unknown = smtpAccount(server.port(), 3);
        // Everything else in this account is valid, so the -1 can only come from the unknown mode.
        unknown.authMode = 7;
        QCOMPARE(runCheck(unknown), -1);
        QCOMPARE(server.records().size(), 0);
    }

    // Sending to a server that refuses the connection says so, with the
    // check's code, not the generic failure of sending.
    void sendConnectionRefused_data()
    {
        QTest::addColumn<int>("security");
        QTest::newRow("STARTTLS") << 3;
        QTest::newRow("implicit TLS") << 2;
        QTest::newRow("plain") << 0;
    }
    void sendConnectionRefused()
    {
        QFETCH(int, security);
        // A port bound but never listening: connections are refused, and no
        // other test's server running beside this one can take it meanwhile.
        QTcpSocket holder;
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
        CSmtpSendThread thread;
        QSignalSpy done(&thread, &CSmtpSendThread::SignalDone);
        // The attachment exists, so the connection is the only thing left to fail.
        thread.StartSendEmail(smtpAccount(holder.localPort(), security), message({m_firstAttachment}),
                              QThread::NormalPriority);
        QVERIFY(thread.wait(60000));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(CMailcourier::eConnectionFailed));
        QVERIFY2(done.first().at(1).toString().contains(QString::number(holder.localPort())),
                 qPrintable(done.first().at(1).toString()));
    }

    // Security 3 needs STARTTLS: a server without it gets neither the
    // password nor the message.
    void startTlsRequired()
    {
        QTemporaryDir folder;
        CSmtpStandin server;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("none")), qPrintable(server.errorText()));
        QCOMPARE(runCheck(smtpAccount(server.port(), 3)), int(CMailcourier::eConnectionFailed));
        QVERIFY(CMailcourier::GetInstance().GetLastErrorMessage().contains(QStringLiteral("STARTTLS")));
        // Sending fails as the check does.
        QCOMPARE(CMailcourier::GetInstance().SendEmail(smtpAccount(server.port(), 3), message({})),
                 int(CMailcourier::eConnectionFailed));
        QCOMPARE(server.records().size(), 0);
        // Without TLS asked for, the plain server takes the message.
        SEMailConnectionInfo plain = smtpAccount(server.port(), 0);
        QCOMPARE(CMailcourier::GetInstance().SendEmail(plain, message({})), 0);
        QCOMPARE(server.records().size(), 1);
    }

    // A certificate from an unknown CA ends the connection before log-in.
    void untrustedCertificate()
    {
        QTemporaryDir folder;
        // A second CA that is never added to the trusted ones, while the server's certificate
        // comes from it.
        ktest::CTestPki stranger;
        QVERIFY2(stranger.create(folder.filePath(QStringLiteral("stranger")), QStringLiteral("stranger")),
                 qPrintable(stranger.errorText()));
        CSmtpStandin server;
        QVERIFY2(server.start(folder.path(), stranger, QStringLiteral("tls")), qPrintable(server.errorText()));
        QCOMPARE(runCheck(smtpAccount(server.port(), 2)), int(CMailcourier::eConnectionFailed));
    }

    // The message was taken; a QUIT that goes wrong is a warning, not a failure.
    void closeFailureAfterSend()
    {
        QTemporaryDir folder;
        CSmtpStandin server;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("starttls"), {QStringLiteral("--bad-quit")}),
                 qPrintable(server.errorText()));
        // The capture has to be in place before sending, or the warning would pass unseen.
        CLogCapture log({QStringLiteral("SMTPSender")});
        QCOMPARE(CMailcourier::GetInstance().SendEmail(smtpAccount(server.port(), 3), message({m_firstAttachment})), 0);
        QCOMPARE(server.records().size(), 1);
        bool warned = false;
        for (const QString& line : log.lines())
            warned = warned || (line.startsWith(QLatin1String("[W]")) && line.contains(QLatin1String("Fail to Close SMTP Connection: (")));
        QVERIFY2(warned, qPrintable(log.lines().join('\n')));
    }

    // SignalDone comes queued on the receiver's thread, with the failure's text.
    void doneSignalOnReceiverThread()
    {
        QTemporaryDir folder;
        CSmtpStandin server;
        QVERIFY2(server.start(folder.path(), m_pki, QStringLiteral("starttls")), qPrintable(server.errorText()));
        CSmtpSendThread thread;
        QThread* receivedOn = nullptr;
        int code = 0;
        QString text;
        QObject receiver;
        // Passing the receiver as context makes the call queued, since the signal is emitted on
        // another thread. The lambda then runs on the test's thread, so it can write these locals
        // without a lock.
        connect(&thread, &CSmtpSendThread::SignalDone, &receiver, [&](int result, const QString& message) {
            receivedOn = QThread::currentThread();
            code = result;
            text = message;
        });
        QSignalSpy finished(&thread, &QThread::finished);
        thread.StartSMTPConnectionCheck(smtpAccount(server.port(), 3, QStringLiteral("nope")), QThread::NormalPriority);
        // This wait runs the event loop, which delivers the queued call. A plain thread.wait()
        // would block it and receivedOn would stay null.
        QTRY_VERIFY_WITH_TIMEOUT(receivedOn != nullptr, 60000);
        QCOMPARE(receivedOn, QThread::currentThread());
        QCOMPARE(code, int(CMailcourier::eLoginFailed));
        QVERIFY(!text.isEmpty());
        QCOMPARE(thread.GetLastResult(), int(CMailcourier::eLoginFailed));
        QCOMPARE(thread.GetConnectionInfo().smtp.password, QStringLiteral("nope"));
        // The thread may have finished already, and finished.wait() only notices a further signal,
        // so the count is checked first. The thread must have ended before its object is
        // destroyed, because Qt aborts on a running one.
        QVERIFY(finished.count() == 1 || finished.wait(5000));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it for the
// signals and slots to link.
KALVORA_TEST_GUILESS_MAIN(TestMailSmtp)
#include "test_mailsmtp.moc"
