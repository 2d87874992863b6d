#include "cobjectstorestandin.h"

#include "crecordinghttpserver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace ktest {

CObjectStoreStandin::~CObjectStoreStandin()
{
    stop();
}

bool CObjectStoreStandin::start(const QString& root, const CTestPki* pki, const QStringList& extraArguments)
{
    m_root = root;
    QDir().mkpath(root);
    // The names are appended to the root, so "/t/store" gives "/t/store.port.json" beside the
    // folder and not among the served files.
    const QString portFile = root + QStringLiteral(".port.json");
    const QString credentials = root + QStringLiteral(".credentials.json");
    m_requestLog = root + QStringLiteral(".requests.jsonl");
    QFile::remove(m_requestLog);
    {
        // The block closes the file, and so writes it out, before the server is started to read
        // it. The permissions are narrowed before the secret goes in.
        QFile file(credentials);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_standin.setErrorText(QStringLiteral("cannot write %1").arg(credentials));
            return false;
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(QJsonDocument(QJsonObject {{"accessKeyId", accessKeyId()},
                                              {"secretAccessKey", secretAccessKey()}}).toJson());
    }
    // Port 0 lets the system pick a free port; the real one is known only from the port file.
    QStringList arguments {QStringLiteral("--root"), root, QStringLiteral("--port"), QStringLiteral("0"),
                           QStringLiteral("--port-file"), portFile, QStringLiteral("--credentials-file"), credentials,
                           QStringLiteral("--region"), region(), QStringLiteral("--bucket"), bucket(),
                           QStringLiteral("--request-log"), m_requestLog};
    if (pki) {
        arguments << QStringLiteral("--tls-cert") << pki->serverCertificatePath()
                  << QStringLiteral("--tls-key") << pki->serverKeyPath();
    }
    arguments << extraArguments;
    if (!m_standin.start(QStringLiteral("objectstore"), arguments, portFile, QStringLiteral("object storage"), 60000))
        return false;
    // The scheme comes from the server's own report, so the address follows whether it was given a
    // certificate.
    const QJsonObject info = m_standin.portInfo();
    m_port = info.value(QStringLiteral("port")).toInt();
    m_address = QStringLiteral("%1://127.0.0.1:%2").arg(info.value(QStringLiteral("scheme")).toString()).arg(m_port);
    return true;
}

void CObjectStoreStandin::stop()
{
    m_standin.stop();
}

QString CObjectStoreStandin::bucketFolder() const
{
    return QDir(m_root).filePath(bucket());
}

QVector<QJsonObject> CObjectStoreStandin::requests() const
{
    return readJsonLines(m_requestLog);
}

} // namespace ktest
