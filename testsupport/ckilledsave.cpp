#include "ckilledsave.h"

#include "cpythonstandin.h"
#include "ctestenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <functional>

#include <signal.h>

namespace ktest {

namespace {

// Whether `condition` held within `timeoutMs`, the event loop running meanwhile.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is tried before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // QProcess notices a child's end through the event loop, so a condition that asks for its
        // state needs this call; the sleep keeps the loop from spinning when no events wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// The lines of a request or status log that `held` names.
int linesNaming(const QString& log, const CKilledSave::SHeld& held)
{
    // The whole log is read again on each call, so a caller may poll while the server still
    // appends; a log not yet made counts as 0.
    int found = 0;
    for (const QJsonObject& line : readJsonLines(log))
        found += held.names(line.value(QStringLiteral("method")).toString(), line.value(QStringLiteral("path")).toString())
                     ? 1
                     : 0;
    return found;
}

} // namespace

CKilledSave::CKilledSave(CImagingServerStandin& server, const char* roleVariable)
    : m_server(server)
    , m_roleVariable(QLatin1String(roleVariable))
    , m_requestLog(ktest::environment().root() + QStringLiteral("/requests.jsonl"))
{
}

// The old server goes down before the log is removed, so requests() counts from zero for the new
// one. A starter set by the test gets the same arguments and takes over the start.
bool CKilledSave::startServer(const QStringList& extra)
{
    m_server.stop();
    QFile::remove(m_requestLog);
    const QStringList arguments = m_serverArguments + QStringList {QStringLiteral("--request-log"), m_requestLog} + extra;
    if (m_starter ? m_starter(arguments)
                  : m_server.start(ktest::environment().root() + QLatin1Char('/') + m_serverData, arguments)) {
        if (m_started)
            m_started();
        return true;
    }
    m_error = m_server.errorText();
    return false;
}

bool CKilledSave::SHeld::names(const QString& requestMethod, const QString& requestPath) const
{
    // With nth 0, the path "/a/files" also names "/a/files/7"; with nth 2 only "/a/files" itself
    // counts, since an order among requests means something only on one path.
    return requestMethod == method && (nth > 0 ? requestPath == path : requestPath.startsWith(path));
}

int CKilledSave::requests(const SHeld& held) const { return linesNaming(m_requestLog, held); }

int CKilledSave::requests(const QString& method, const QString& prefix) const
{
    return requests(SHeld {method, prefix, 0, {}});
}

QProcessEnvironment CKilledSave::environment(const QString& role) const
{
    QProcessEnvironment env = ktest::environment().processEnvironment();
    env.insert(QStringLiteral("KALVORA_TEST_ROOT"), ktest::environment().root());
    env.insert(m_roleVariable, role);
    env.insert(QStringLiteral("KALVORA_KILLED_URL"), m_server.baseUrl());
    env.insert(QStringLiteral("KALVORA_KILLED_TOKEN"),
               m_token == EToken::eClient ? m_server.requestClientToken() : m_server.requestUserToken());
    // Inserted last, so a variable set by the test wins over one of the same name above.
    for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

QString CKilledSave::killWhileHeld(const QString& role, const QString& method, const QString& prefix, bool carriedOut)
{
    return killWhileHeld(role, SHeld {method, prefix, 0, {}}, carriedOut);
}

QString CKilledSave::killWhileHeld(const QString& role, const SHeld& held, bool carriedOut)
{
    const QString root = ktest::environment().root();
    const QString hold = root + QStringLiteral("/hold");
    const QString faults = root + QStringLiteral("/faults.jsonl");
    const QString statuses = root + QStringLiteral("/statuses.jsonl");
    // Lines left from an earlier run would be counted as this run's held requests and answers, and
    // end the waits too soon.
    QFile::remove(faults);
    QFile::remove(statuses);
    {
        // The hold file has to exist before the server starts, as its removal is what lets the
        // request go on. The block closes it at once; its content stays empty.
        QFile file(hold);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("the hold file cannot be made");
    }
    const QString passed = root + QStringLiteral("/hold-passed");
    QStringList holding = held.nth > 0 ? QStringList {QStringLiteral("--hold-nth"), held.method, held.path,
                                                      QString::number(held.nth), hold}
                                       : QStringList {QStringLiteral("--hold-request"), held.method, held.path, hold};
    // The earlier request gets a hold file of its own, so it can be released while the later one
    // stays held.
    if (!held.passedPath.isEmpty()) {
        QFile file(passed);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("the hold file cannot be made");
        holding << QStringLiteral("--hold-request") << held.passedMethod << held.passedPath << passed;
    }
    if (!startServer(holding + held.with
                     + QStringList {QStringLiteral("--fault-log"), faults, QStringLiteral("--status-log"), statuses}))
        return m_error;
    // Started after the server, because environment() asks it for address and token. The child is
    // this same test binary without arguments; the role variable alone tells it what to do. Its
    // standard output is kept for the message of an early end, while its errors go straight to the
    // test's.
    QProcess child;
    child.setProcessEnvironment(environment(role));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForStarted(10000))
        return QStringLiteral("the child did not start");
    // Once the stand-in holds the `count`th request (its other faults, a
    // refusal, are no hold): false when the child ended first.
    const auto holds = [&](int count) {
        // Counts over the whole run, so a request released in the meantime still counts: the
        // earlier hold is number 1 and the one to kill at is number 2.
        const auto heldSoFar = [&] {
            int found = 0;
            for (const QJsonObject& line : readJsonLines(faults))
                found += line.value(QStringLiteral("fault")).toString() == QLatin1String("held") ? 1 : 0;
            return found;
        };
        waitFor([&] { return heldSoFar() >= count || child.state() == QProcess::NotRunning; }, 60000);
        return child.state() == QProcess::Running;
    };
    const auto endedEarly = [&] {
        return QStringLiteral("the save ended before its held step: %1 %2")
            .arg(child.exitCode())
            .arg(QString::fromUtf8(child.readAllStandardOutput()));
    };
    int heldRequests = 1;
    if (!held.passedPath.isEmpty()) {
        if (!holds(1))
            return endedEarly();
        // The child is waiting for an answer here, so its folders can be changed between the
        // sending of the request and whatever it does after the answer. The hold file goes away
        // even when the change failed.
        const QString changed = held.whilePassed ? held.whilePassed() : QString();
        QFile::remove(passed);
        if (!changed.isEmpty())
            return changed;
        heldRequests = 2;
    }
    // Killed once the stand-in holds the step.
    if (!holds(heldRequests))
        return endedEarly();
    // SIGKILL cannot be caught, so the child runs no destructors and flushes nothing. CrashExit
    // confirms that the signal ended it and not a normal exit just before.
    if (::kill(pid_t(child.processId()), SIGKILL) != 0 || !child.waitForFinished(10000)
        || child.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("the child could not be killed");
    // The held one is the last the form names.
    const int heldOne = held.nth > 0 ? held.nth : 1;
    // Shows that the kill fell on the intended step: with nth 3 exactly three such requests must
    // have arrived, without nth exactly one. Another count means the save took other steps than
    // the test assumes.
    if (requests(held) != heldOne)
        return QStringLiteral("%1 requests of %2 %3, not %4").arg(requests(held)).arg(held.method, held.path).arg(heldOne);
    if (carriedOut) {
        // The server goes on with the request the killed program sent.
        QFile::remove(hold);
        // The answer has to be in the status log before the server is stopped below, or the
        // request could be cut off halfway. With nth 3 this waits for three lines, the two earlier
        // answers included.
        if (!waitFor([&] { return linesNaming(statuses, held) >= heldOne; }, 10000))
            return QStringLiteral("the held request was not carried out");
    } else if (::kill(pid_t(m_server.processId()), SIGKILL) != 0) {
        // The server goes down with the request held: it never carries it out.
        return QStringLiteral("the stand-in could not be killed");
    }
    // The stop comes before the hold file is removed: a server that is to lose the request must be
    // gone by then, or it would go on with it.
    m_server.stop();
    QFile::remove(hold);
    return QString();
}

CKilledSave::SEnd CKilledSave::run(const QString& role, int timeoutMs) const
{
    QProcess child;
    child.setProcessEnvironment(environment(role));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    SEnd end;
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(5000);
        return end;
    }
    end.said = child.readAllStandardOutput();
    end.normal = child.exitStatus() == QProcess::NormalExit;
    end.exitCode = child.exitCode();
    return end;
}

QString CKilledSave::killThenRestart(const QString& role, const QString& method, const QString& prefix,
                                     bool carriedOut, SEnd* restart, int timeoutMs)
{
    return killThenRestart(role, SHeld {method, prefix, 0, {}}, carriedOut, restart, timeoutMs);
}

QString CKilledSave::killThenRestart(const QString& role, const SHeld& held, bool carriedOut, SEnd* restart,
                                     int timeoutMs)
{
    const QString killed = killWhileHeld(role, held, carriedOut);
    if (!killed.isEmpty())
        return killed;
    return restartAfterKill(restart, timeoutMs);
}

// Started without extra arguments, the server holds and refuses nothing that the killed run had
// asked for, and its request log begins anew, so requests() afterwards counts the restart's alone.
// The result is stored before it is judged: a child that ended with 10 from tell() gives an error
// text here, yet its words can still be read from `restart`.
QString CKilledSave::restartAfterKill(SEnd* restart, int timeoutMs)
{
    if (!startServer())
        return m_error;
    *restart = run(QStringLiteral("restart"), timeoutMs);
    if (!restart->normal || restart->exitCode != 0)
        return QStringLiteral("the restart ended with %1: %2")
            .arg(restart->normal ? QString::number(restart->exitCode) : QStringLiteral("a crash or no end"),
                 QString::fromUtf8(restart->said));
    return QString();
}

QString CKilledSave::killWithNoteLostThenRestart(const QString& role, SHeld held, const QString& passedMethod,
                                                 const QString& passedPath, const QString& marks, SEnd* restart)
{
    // Filled in by the callback while killWhileHeld() runs and used again after the kill, which is
    // why it is captured by reference.
    QString mark;
    held.passedMethod = passedMethod;
    held.passedPath = passedPath;
    held.whilePassed = [&] {
        const QStringList kept = QDir(marks).entryList({QStringLiteral("*.json")}, QDir::Files);
        // With no mark or several, it would be unclear which note is to be lost, so the run ends
        // there.
        if (kept.size() != 1)
            return QStringLiteral("%1 marks in %2, not one").arg(kept.size()).arg(marks);
        mark = QDir(marks).filePath(kept.first());
        // For a mark "a.json" the file moves to "a.json.aside" and an empty folder takes the name
        // "a.json". Neither opening that name for writing nor renaming a file onto it can succeed.
        return QDir().rename(mark, mark + QStringLiteral(".aside")) && QDir().mkdir(mark)
                   ? QString()
                   : QStringLiteral("the mark %1 cannot be set aside").arg(mark);
    };
    const QString killed = killWhileHeld(role, held, false);
    if (!killed.isEmpty())
        return killed;
    // rmdir takes only an empty folder, so this fails if the child put something inside it. The
    // mark then returns with the content it had before the answer.
    if (!QDir().rmdir(mark) || !QDir().rename(mark + QStringLiteral(".aside"), mark))
        return QStringLiteral("the mark %1 cannot be put back").arg(mark);
    return restartAfterKill(restart, 60000);
}

QStringList CKilledSave::SEnd::words(const char* which) const
{
    // Output that is not one JSON object gives an empty list, the same as a missing key, so an
    // empty result alone does not prove that tell() ran.
    QStringList found;
    for (const QJsonValue& one : QJsonDocument::fromJson(said).object().value(QLatin1String(which)).toArray())
        found << one.toString();
    return found;
}

int CKilledSave::tell(const QStringList& finished, const QStringList& waiting, const QStringList& refused)
{
    // The reader parses the child's whole standard output as one document, so a restart child must
    // print nothing else there.
    const QJsonObject told {{QStringLiteral("finished"), QJsonArray::fromStringList(finished)},
                            {QStringLiteral("waiting"), QJsonArray::fromStringList(waiting)},
                            {QStringLiteral("refused"), QJsonArray::fromStringList(refused)}};
    std::fputs(QJsonDocument(told).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fflush(stdout);
    // The 10 sets "something still waits" apart from 0, and killThenRestart() reports it as a
    // failure; refused entries do not change the code.
    return waiting.isEmpty() ? 0 : 10;
}

} // namespace ktest
