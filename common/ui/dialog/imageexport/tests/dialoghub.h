/*
 * Starts a local imaging server process, points an HTTP client at it and registers that client,
 * the settings, the patient data and the account in the process-wide common store, where the code
 * under test can pick them up. Call start() first and use the rest only if it returned true; the
 * setters then change the registered objects in place. Picture helpers put input files in the
 * images folder. The log and event readers look at what the server wrote to disk, so they show
 * what really arrived there.
 */
#pragma once
// The data hub of the image dialog tests: settings, the current patient, an
// account with every right and the HTTP client, talking to the imaging
// server stand-in, which logs each request and keeps the audit events.

#include "account/caccountinfo.h"
#include "appfolders.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"

#include <QTest>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using kalvora::CSettingData;

namespace dialogtest {

// Keep one instance alive at a time: the common store is a singleton, and destroying a second hub
// would null the pointers the first one registered.
class CDialogHub
{
public:
    CDialogHub()
        : m_settings(&m_client)
        , m_patients(&m_client)
        , m_account(&m_client)
    {
    }
    // The store outlives this object and holds raw pointers to its members, so they are cleared
    // here, before the members are destroyed.
    ~CDialogHub()
    {
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        hub.setHttpClient(nullptr);
        hub.setSettingData(nullptr);
        hub.setPatientData(nullptr);
        hub.setAccountInfo(nullptr);
    }

    // On a server failure this returns false before anything is registered in the store. Otherwise
    // the result tells whether the images folder exists or could be created.
    bool start()
    {
        const QString root = ktest::environment().root();
        m_requestLog = root + QStringLiteral("/requests.log");
        m_dataDir = root + QStringLiteral("/server");
        if (!m_server.start(m_dataDir, {QStringLiteral("--request-log"), m_requestLog})) {
            qWarning("stand-in: %s", qPrintable(m_server.errorText()));
            return false;
        }
        // The base URL and the token both come from the running server, so these lines must follow
        // its start.
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        hub.setHttpClient(&m_client);
        hub.setSettingData(&m_settings);
        hub.setPatientData(&m_patients);
        hub.setAccountInfo(&m_account);

        kalvora::CPatientInfo patient;
        patient.setChartNo(QStringLiteral("C100"));
        patient.setFirstName(QStringLiteral("John"));
        patient.setLastName(QStringLiteral("Doe"));
        patient.setGender(QStringLiteral("M"));
        patient.setDateOfBirth(QDate(1980, 1, 2));
        patient.setAge(44);
        m_patients.setPatientInfo(patient);
        setExportRight(true);
        setPrivacy(false, false);
        return QDir().mkpath(kalvora::getImagesFolder());
    }

    // Replaces the whole logged-in user, so other account fields fall back to their defaults on
    // each call.
    void setExportRight(bool allowed)
    {
        kpquellarclient::x9ds::SAccountInfo user;
        user.bDataExport = allowed;
        user.strAccountName = QStringLiteral("clerk");
        m_account.setLoginedUser(user);
    }
    void setPrivacy(bool inUse, bool anonymizeExport)
    {
        auto* policy = m_settings.getSharingSettingData()->getPrivacyPolicy();
        policy->setUsePrivacyPolicySetting(inUse);
        policy->setUseAnonymizeExport(anonymizeExport);
    }
    CSettingData& settings() { return m_settings; }

    // A file in the images folder and its recordset image record.
    kalvora::CRecordsetImage addPicture(const QString& fileName, const QString& modality, const char* format = "PNG",
                                        QSize size = QSize(20, 10))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(40, 90, 160));
        // The explicit format decides the encoding, not the file suffix: "a.jpg" with the default
        // argument holds PNG data.
        picture.save(kalvora::getImagesFolder() + QLatin1Char('/') + fileName, format);
        return image(fileName, modality);
    }
    // Builds only the record and creates no file, so it can also describe a picture missing from
    // the folder. The fixed time keeps results repeatable.
    kalvora::CRecordsetImage image(const QString& fileName, const QString& modality) const
    {
        return kalvora::CRecordsetImage(modality, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), fileName, false,
                                        QDateTime(), QString());
    }

    // "METHOD path" of every request the stand-in logged.
    QStringList loggedRequests() const
    {
        QStringList lines;
        QFile file(m_requestLog);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        // Each log line is one JSON object. The empty piece after the last newline parses to an
        // empty object and is skipped.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (!o.isEmpty())
                lines << o.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + o.value(QStringLiteral("path")).toString();
        }
        return lines;
    }
    int auditPosts() const { return loggedRequests().count(QStringLiteral("POST /api/v1/analytics/eventsr2")); }
    // The count once an audit event sent earlier (they go without a wait)
    // has arrived: unchanged for 300 ms.
    int settledAuditPosts() const
    {
        // Counts of 1, 2, 2 return 2 after two waits. The loop ends after 20 rounds, about 6
        // seconds, with the latest count even if it is still rising.
        int count = auditPosts();
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(300);
            const int now = auditPosts();
            if (now == count)
                break;
            count = now;
        }
        return count;
    }
    // The audit events the stand-in stored, as "TYPE|message".
    QStringList auditEvents() const
    {
        QProcess python;
        // The database path arrives as sys.argv[1], and rowid order lists events as they were
        // inserted. If Python cannot run, the output and so the list are empty.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3,sys\n"
                                     "db=sqlite3.connect(sys.argv[1])\n"
                                     "for t,m in db.execute('SELECT event_type,message FROM events ORDER BY rowid'):\n"
                                     "    print(t+'|'+m)\n"),
                      m_dataDir + QStringLiteral("/store.sqlite3")});
        python.waitForFinished(30000);
        return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    // Declaration order matters: the client is built before the three objects that take its
    // address and destroyed after them, and the server goes last.
    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;
    CSettingData m_settings;
    kalvora::CPatientData m_patients;
    kalvora::CAccountInfo m_account;
    QString m_requestLog;
    QString m_dataDir;
};

} // namespace dialogtest
