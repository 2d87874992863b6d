#include "cobjectstorestandin.h"

#include "crecordinghttpserver.h"
#include "ctestenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

namespace ktest {

CObjectStoreStandin::~CObjectStoreStandin()
{
    stop();
}

bool CObjectStoreStandin::start(const QString& root, const CTestPki* pki, const QStringList& extraArguments)
{
    m_root = root;
    QDir().mkpath(root);
    const QString portFile = root + QStringLiteral(".port.json");
    const QString credentials = root + QStringLiteral(".credentials.json");
    m_requestLog = root + QStringLiteral(".requests.jsonl");
    QFile::remove(portFile);
    QFile::remove(m_requestLog);
    {
        QFile file(credentials);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = QStringLiteral("cannot write %1").arg(credentials);
            return false;
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(QJsonDocument(QJsonObject {{"accessKeyId", accessKeyId()},
                                              {"secretAccessKey", secretAccessKey()}}).toJson());
    }
    QStringList arguments {QStringLiteral("-m"), QStringLiteral("objectstore"), QStringLiteral("--root"), root,
                           QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                           QStringLiteral("--credentials-file"), credentials, QStringLiteral("--region"), region(),
                           QStringLiteral("--bucket"), bucket(), QStringLiteral("--request-log"), m_requestLog};
    if (pki) {
        arguments << QStringLiteral("--tls-cert") << pki->serverCertificatePath()
                  << QStringLiteral("--tls-key") << pki->serverKeyPath();
    }
    arguments << extraArguments;
    m_process.setWorkingDirectory(CTestEnvironment::sourceDir() + QStringLiteral("/standins"));
    QProcessEnvironment env = environment().processEnvironment();
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("/usr/bin/python3 did not start");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(portFile)) {
        if (m_process.state() != QProcess::Running || timer.elapsed() > 60000) {
            m_error = QStringLiteral("the object storage stand-in did not start");
            stop();
            return false;
        }
        QThread::msleep(30);
    }
    QFile file(portFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1").arg(portFile);
        return false;
    }
    const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();
    m_port = info.value(QStringLiteral("port")).toInt();
    m_address = QStringLiteral("%1://127.0.0.1:%2").arg(info.value(QStringLiteral("scheme")).toString()).arg(m_port);
    return true;
}

void CObjectStoreStandin::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString CObjectStoreStandin::bucketFolder() const
{
    return QDir(m_root).filePath(bucket());
}

QVector<QJsonObject> CObjectStoreStandin::requests() const
{
    QVector<QJsonObject> result;
    QFile file(m_requestLog);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            result.append(QJsonDocument::fromJson(line).object());
    }
    return result;
}

} // namespace ktest
