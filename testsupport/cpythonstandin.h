#pragma once
// Runs one of the Python stand-ins (standins/<module>) for a test under Debian's
// /usr/bin/python3, which has the packages the stand-ins need (botocore,
// aiosmtpd, grpcio). The stand-in writes its port as JSON to a port file.

#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ktest {

class CPythonStandin
{
public:
    CPythonStandin() = default;
    ~CPythonStandin();
    CPythonStandin(const CPythonStandin&) = delete;
    CPythonStandin& operator=(const CPythonStandin&) = delete;

    // Starts `python3 -m <module> <arguments>` from the stand-ins' folder (its
    // standard output discarded) and waits up to `timeoutMs` for `portFile`.
    // False when it did not start; errorText() names `what`.
    bool start(const QString& module, const QStringList& arguments, const QString& portFile, const QString& what,
               int timeoutMs);
    // Only starts the process, standard output kept for the caller to read.
    bool launch(const QString& module, const QStringList& arguments);
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString errorText() const { return m_error; }
    void setErrorText(const QString& text) { m_error = text; }

    // The port file's object once start() succeeded.
    QJsonObject portInfo() const { return m_portInfo; }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QJsonObject m_portInfo;
    QString m_error;
};

// The JSON object on each non-empty line of `path`, oldest first.
QVector<QJsonObject> readJsonLines(const QString& path);

// How many requests of a stand-in's request log at `path` have that method
// and a path that starts with `prefix`.
int countLoggedRequests(const QString& path, const QString& method, const QString& prefix);

// The imaging server's requests that only read though sent as POST (their
// query in a JSON body), by path.
const QStringList& readingPosts();

// Whether a request of a stand-in's log changes what the server holds: PUT,
// DELETE, PATCH, a body that carries files, or any POST but the reading ones.
bool isStoringRequest(const QJsonObject& entry);

// Every file under `folder` (hidden ones too) with its bytes, by its path
// relative to `folder`.
QMap<QString, QByteArray> filesUnder(const QString& folder);

} // namespace ktest
