#pragma once
// Starts the imaging web server stand-in (standins/imagingserver) for a test:
// its own data folder, an ephemeral loopback port, a known account and client.

#include "cpythonstandin.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace ktest {

class CImagingServerStandin
{
public:
    CImagingServerStandin() = default;
    ~CImagingServerStandin();
    CImagingServerStandin(const CImagingServerStandin&) = delete;
    CImagingServerStandin& operator=(const CImagingServerStandin&) = delete;

    // Starts the server with its data in `dataDir` (kept across restarts);
    // `extraArguments` go to the server's command line. False when it did not start.
    bool start(const QString& dataDir, const QStringList& extraArguments = {}, bool tls = false);
    void stop();
    // Takes a stand-in another process started: its address and the
    // credentials file it was started with. False when the file cannot be read.
    bool attach(const QString& baseUrl, const QString& credentialsFile);
    bool isRunning() const { return m_standin.isRunning(); }
    // The server process's id, 0 when it is not running (or was attached).
    qint64 processId() { return m_standin.process().processId(); }
    QString errorText() const { return m_standin.errorText(); }

    QString baseUrl() const { return m_baseUrl; } // "http://127.0.0.1:<port>"
    int port() const { return m_port; }
    int tlsPort() const { return m_tlsPort; }
    QString caCertificate() const { return m_caCert; }

    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString clientId() const { return m_clientId; }
    QString clientSecret() const { return m_clientSecret; }

    // An access token from the client-credentials grant, empty on failure.
    QString requestClientToken() const;
    // The account's access token (authorisation code with PKCE, the log-in
    // form posted without a browser), empty on failure.
    QString requestUserToken() const;
    // The same for another account of the stand-in.
    QString requestUserToken(const QString& user, const QString& password) const;
    // A GET of `path` with `token`, its JSON answer (empty on failure).
    QJsonObject getJson(const QString& token, const QString& path) const;
    // The patient's record as the server keeps it ("patientInfo" of its GET
    // answer, asked with `token`); empty when there is none.
    QJsonObject patientRecord(const QString& token, const QString& chartNo) const;
    // The seeded account without the right to edit shared contents (the admin's password).
    QString viewerUser() const { return QStringLiteral("viewer"); }

private:
    CPythonStandin m_standin;
    QString m_baseUrl;
    QString m_caCert;
    int m_port = 0;
    int m_tlsPort = 0;
    QString m_user = QStringLiteral("admin");
    QString m_password = QStringLiteral("demo-password");
    QString m_clientId = QStringLiteral("kalvora");
    QString m_clientSecret = QStringLiteral("demo-client-secret");
};

// The keys whose values differ between two records (either may lack one), sorted.
QStringList changedKeys(const QJsonObject& before, const QJsonObject& after);

} // namespace ktest
