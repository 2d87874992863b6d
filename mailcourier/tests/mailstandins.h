#pragma once
// Starters for the mail tests' peers: the SMTP stand-in (aiosmtpd, under
// Debian's /usr/bin/python3) and the mail provider stand-in, both on
// 127.0.0.1 with ephemeral ports and certificates of the test CA.

#include "cpythonstandin.h"
#include "mailcourierrecords.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ktest {
class CTestPki;
}

class CStandinProcess
{
public:
    ~CStandinProcess() { stop(); }
    bool start(const QString& module, const QString& folder, const QStringList& arguments);
    void stop();
    int port() const { return m_port; }
    QString errorText() const { return m_standin.errorText(); }

private:
    ktest::CPythonStandin m_standin;
    int m_port = 0;
};

class CSmtpStandin
{
public:
    // security: "none", "starttls" or "tls".
    bool start(const QString& folder, const ktest::CTestPki& pki, const QString& security,
               const QStringList& extra = {});
    int port() const { return m_process.port(); }
    QString errorText() const { return m_process.errorText(); }
    // The recorded sessions, oldest first.
    QList<QJsonObject> records() const;

    static QString user() { return QStringLiteral("sender@clinic.test"); }
    static QString password() { return QStringLiteral("smtp-test-password"); }

private:
    CStandinProcess m_process;
    QString m_folder;
};

class CMailProviderStandin
{
public:
    bool start(const QString& folder, const ktest::CTestPki& pki, const QString& email);
    int port() const { return m_process.port(); }
    QString errorText() const { return m_process.errorText(); }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }

    bool control(const QJsonObject& switches) const;
    QJsonArray events() const;
    QList<QJsonObject> uploads() const;
    // An OAuth 2.0 account of the provider (auth and send mode 2) for `user`.
    Mailcourier::SEMailConnectionInfo connectionInfo(const QString& user) const;

    static QString clientId() { return QStringLiteral("mail-test-client"); }
    static QString clientSecret() { return QStringLiteral("mail-test-secret"); }

private:
    CStandinProcess m_process;
    QString m_folder;
};

// The JSON records a stand-in wrote into `folder` (NNNN.json), oldest first.
QList<QJsonObject> readRecords(const QString& folder);
