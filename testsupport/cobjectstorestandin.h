#pragma once
// Starts the object storage stand-in (standins/objectstore) for a test: a bucket
// folder, an ephemeral loopback port, HTTPS with a certificate of the test's
// own CA, known keys and region (python3-botocore checks the signatures).

#include "cpythonstandin.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ktest {

class CTestPki;

class CObjectStoreStandin
{
public:
    CObjectStoreStandin() = default;
    ~CObjectStoreStandin();
    CObjectStoreStandin(const CObjectStoreStandin&) = delete;
    CObjectStoreStandin& operator=(const CObjectStoreStandin&) = delete;

    // Serves the bucket `bucket()` from `root`; `extraArguments` go to its
    // command line (--stall-after N, --fail METHOD=STATUS:CODE). Without a
    // certificate it speaks plain HTTP. False when it did not start.
    bool start(const QString& root, const CTestPki* pki, const QStringList& extraArguments = {});
    void stop();
    QString errorText() const { return m_standin.errorText(); }

    QString address() const { return m_address; } // "https://127.0.0.1:<port>"
    int port() const { return m_port; }
    QString root() const { return m_root; }
    QString bucketFolder() const;                  // root()/bucket()

    QString bucket() const { return QStringLiteral("scans"); }
    QString region() const { return QStringLiteral("eu-central-1"); }
    QString accessKeyId() const { return QStringLiteral("AKIATESTSTANDIN"); }
    QString secretAccessKey() const { return QStringLiteral("test/secret+key"); }

    // The requests served so far, one JSON object each (method, path, query,
    // host, style, signedHeaders, payloadHash, status).
    QVector<QJsonObject> requests() const;

private:
    CPythonStandin m_standin;
    QString m_root;
    QString m_requestLog;
    QString m_address;
    int m_port = 0;
};

} // namespace ktest
