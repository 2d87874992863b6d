// A clinic CA put into the machine-wide CA folder is trusted by the program's
// TLS connections; a server of another CA still fails, and the system's CAs stay.

#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "startup/trustedcas.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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
        const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        QCOMPARE(kalvora::trustedCaFolders(), QStringList {folder});
        QCOMPARE(kalvora::addTrustedCaCertificates(), 1);
        const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
        QVERIFY(trusted.contains(QSslCertificate::fromPath(clinic.caCertificatePath()).value(0)));
        for (const QSslCertificate& certificate : system.mid(0, 5))
            QVERIFY(trusted.contains(certificate));
        QCOMPARE(fetch(server.baseUrl() + "/a"), int(QNetworkReply::NoError));
        QVERIFY(fetch(stranger.baseUrl() + "/a") != QNetworkReply::NoError);
        QCOMPARE(stranger.requestCount(), 0);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestTrustedCas)
#include "test_trustedcas.moc"
