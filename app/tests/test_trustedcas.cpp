// A clinic CA put into the machine-wide CA folder is trusted by the program's
// TLS connections; a server of another CA still fails, and the system's CAs
// stay trusted without their bundle being parsed into the list.

#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "startup/trustedcas.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int fetch(const QString& url)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(10000);
    const int error = reply->error();
    delete reply;
    return error;
}

} // namespace

class TestTrustedCas : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void clinicCa()
    {
        const QString folder = ktest::environment().xdgConfigDir() + QStringLiteral("/Velmora/ca-certificates");
        QCOMPARE(kalvora::addTrustedCaCertificates(), 0);
        ktest::CTestPki clinic;
        ktest::CTestPki other;
        QVERIFY(clinic.create(m_dir.filePath("clinic")));
        QVERIFY(other.create(m_dir.filePath("other"), QStringLiteral("other")));
        ktest::CRecordingHttpServer server;
        QVERIFY(server.startTls(clinic.serverCertificatePath(), clinic.serverKeyPath()));
        ktest::CRecordingHttpServer stranger;
        QVERIFY(stranger.startTls(other.serverCertificatePath(), other.serverKeyPath()));
        QVERIFY(fetch(server.baseUrl() + "/a") != QNetworkReply::NoError);

        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(clinic.caCertificatePath(), folder + QStringLiteral("/clinic.pem")));
        QFile broken(folder + QStringLiteral("/broken.pem"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a certificate");
        broken.close();
        QCOMPARE(kalvora::trustedCaFolders(), QStringList {folder});
        QCOMPARE(kalvora::addTrustedCaCertificates(), 1);
        // The system's CAs are not listed: they stay loaded on demand.
        QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates(),
                 QSslCertificate::fromPath(clinic.caCertificatePath()));
        QCOMPARE(fetch(server.baseUrl() + "/a"), int(QNetworkReply::NoError));
        QVERIFY(fetch(stranger.baseUrl() + "/a") != QNetworkReply::NoError);
        QCOMPARE(stranger.requestCount(), 0);
    }

    // A server of a system CA and one of the clinic CA both verify. The
    // system's CA folder is replaced, in a private mount namespace of a child
    // run of this test, by one holding a test CA.
    void systemAndClinicCa()
    {
        const QByteArray urls = qgetenv("KALVORA_TEST_CA_URLS");
        if (!urls.isEmpty()) {
            QCOMPARE(kalvora::addTrustedCaCertificates(), 1);
            QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates().size(), 1);
            for (const QByteArray& url : urls.split(' '))
                QCOMPARE(fetch(QString::fromLatin1(url) + "/a"), int(QNetworkReply::NoError));
            return;
        }
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("no private mount namespace here (unshare -rm)");

        ktest::CTestPki system;
        ktest::CTestPki clinic;
        QVERIFY(system.create(m_dir.filePath("system"), QStringLiteral("system")));
        QVERIFY(clinic.create(m_dir.filePath("clinic2"), QStringLiteral("clinic2")));
        const QString certs = m_dir.filePath("system-certs");
        QVERIFY(QDir().mkpath(certs));
        QVERIFY(QFile::copy(system.caCertificatePath(), certs + QStringLiteral("/system-ca.pem")));
        QProcess rehash;
        rehash.start(QStringLiteral("openssl"), {QStringLiteral("rehash"), certs});
        QVERIFY(rehash.waitForFinished(10000) && rehash.exitCode() == 0);
        // The child keeps this process's folders; its CA folder holds the clinic CA alone.
        const QString folder = ktest::environment().xdgConfigDir() + QStringLiteral("/Velmora/ca-certificates");
        QVERIFY(QDir(folder).removeRecursively() && QDir().mkpath(folder));
        QVERIFY(QFile::copy(clinic.caCertificatePath(), folder + QStringLiteral("/clinic.pem")));

        ktest::CRecordingHttpServer systemServer;
        QVERIFY(systemServer.startTls(system.serverCertificatePath(), system.serverKeyPath()));
        ktest::CRecordingHttpServer clinicServer;
        QVERIFY(clinicServer.startTls(clinic.serverCertificatePath(), clinic.serverKeyPath()));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KALVORA_TEST_ROOT"), ktest::environment().root());
        env.insert(QStringLiteral("KALVORA_TEST_CA_URLS"), systemServer.baseUrl() + ' ' + clinicServer.baseUrl());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount --bind \"$0\" /etc/ssl/certs && exec \"$@\""), certs,
                     QCoreApplication::applicationFilePath(), QStringLiteral("systemAndClinicCa")});
        // The servers answer in this thread while the child runs.
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 60000);
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QCOMPARE(systemServer.requestCount(), 1);
        QCOMPARE(clinicServer.requestCount(), 1);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestTrustedCas)
#include "test_trustedcas.moc"
