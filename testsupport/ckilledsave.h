#pragma once
// A save of several steps killed for real: the test binary started again as
// a child (an environment variable names its role) takes the save's steps
// against the imaging server stand-in, which holds one request
// (--hold-request); the child is killed with SIGKILL while it waits, the
// held request is then carried out (the hold file removed) or lost (the
// stand-in killed), and a second child on the same folders runs the
// program's restart and writes what it told the user.
#include "cimagingserverstandin.h"

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace ktest {

class CKilledSave
{
public:
    // `roleVariable`: the variable naming a child's role.
    CKilledSave(CImagingServerStandin& server, const char* roleVariable);

    // The stand-in's data folder below the test root ("server" unless set)
    // and the arguments it is always started with.
    void setServerData(const QString& folder, const QStringList& arguments = {})
    {
        m_serverData = folder;
        m_serverArguments = arguments;
    }
    // The token a child is given: a logged-in user's (unless set) or the
    // client credentials' one.
    enum class EToken { eUser, eClient };
    void setToken(EToken token) { m_token = token; }
    // Who starts the stand-in with the arguments given, in place of this
    // runner (a test's own client that follows its address and token).
    void setStarter(std::function<bool(const QStringList& arguments)> starter) { m_starter = std::move(starter); }
    // Called each time the stand-in has started (a test's own client takes
    // its new address and token).
    void setStarted(std::function<void()> started) { m_started = std::move(started); }

    // Starts (again) the stand-in with its request log and `extra` arguments.
    bool startServer(const QStringList& extra = {});
    QString errorText() const { return m_error; }
    // The stand-in's request log since it last started.
    QString requestLog() const { return m_requestLog; }
    // The requests of `method` on paths beginning with `prefix` since the stand-in started.
    int requests(const QString& method, const QString& prefix) const;

    // A variable every child is given beside its role, the stand-in's address
    // (KALVORA_KILLED_URL) and the account's token (KALVORA_KILLED_TOKEN).
    void setVariable(const QString& name, const QString& value) { m_variables.insert(name, value); }
    QProcessEnvironment environment(const QString& role) const;

    // The request a killed run's stand-in holds: the first of `method` on a
    // path beginning with `path` or, with an `nth`, the nth of `method` on
    // `path` itself (side files all sent to one path, told apart by their
    // order); `with`: the stand-in's other switches for that run (a refusal
    // of an earlier step).
    struct SHeld
    {
        QString method;
        QString path;
        int nth = 0;
        QStringList with;
        // A request held before this one (the first of `passedMethod` on a
        // path beginning with `passedPath`), empty for none: once the
        // stand-in holds it, `whilePassed` runs (it changes what the killed
        // program's folders hold; empty when it could, else what failed),
        // then that request goes on.
        QString passedMethod = {};
        QString passedPath = {};
        std::function<QString()> whilePassed = {};
        // Whether a request of `method` on `path` is one this form names.
        bool names(const QString& requestMethod, const QString& requestPath) const;
    };
    // The requests `held` names since the stand-in started.
    int requests(const SHeld& held) const;

    // The child `role` run against the stand-in holding `method` on `prefix`,
    // killed once the stand-in holds it; then the held request carried out
    // or never (the stand-in goes down with it). The stand-in is stopped
    // after: startServer() starts it again. Empty when so, else what failed.
    QString killWhileHeld(const QString& role, const QString& method, const QString& prefix, bool carriedOut);
    QString killWhileHeld(const QString& role, const SHeld& held, bool carriedOut);

    // A child `role` run to its end: how it ended and what it wrote.
    struct SEnd
    {
        bool normal = false;
        int exitCode = -1;
        QByteArray said;
        // The restart's words, as tell() wrote them.
        QStringList finished() const { return words("finished"); }
        QStringList waiting() const { return words("waiting"); }
        QStringList refused() const { return words("refused"); }
        QStringList words(const char* which) const;
    };
    SEnd run(const QString& role, int timeoutMs = 60000) const;

    // killWhileHeld(), then the stand-in started again and the child
    // "restart" run to its end on the same folders into `restart`. Empty
    // when that child ended normally with 0, else what failed.
    QString killThenRestart(const QString& role, const QString& method, const QString& prefix, bool carriedOut,
                            SEnd* restart, int timeoutMs = 60000);
    QString killThenRestart(const QString& role, const SHeld& held, bool carriedOut, SEnd* restart,
                            int timeoutMs = 60000);

    // killThenRestart() at `held`, the answer of the first `passedMethod` on
    // `passedPath` never noted on disk: while the stand-in holds that request,
    // the one mark (*.json) in the folder `marks` is set aside with a folder in
    // its place, so the note after the answer is not written, and it is put
    // back after the kill. The restart runs on the folders as a kill right
    // after that answer leaves them.
    QString killWithNoteLostThenRestart(const QString& role, SHeld held, const QString& passedMethod,
                                        const QString& passedPath, const QString& marks, SEnd* restart);

    // In a restart child: writes what the first pass finished and what waits
    // for the test to read; the child's exit code (10 while anything waits).
    // `refused`: what the server refused for good (read as words("refused")).
    static int tell(const QStringList& finished, const QStringList& waiting, const QStringList& refused = {});

private:
    // The stand-in started again and the child "restart" run to its end.
    QString restartAfterKill(SEnd* restart, int timeoutMs);

    CImagingServerStandin& m_server;
    QString m_roleVariable;
    QString m_requestLog;
    QMap<QString, QString> m_variables;
    QString m_serverData = QStringLiteral("server");
    QStringList m_serverArguments;
    EToken m_token = EToken::eUser;
    std::function<bool(const QStringList&)> m_starter;
    std::function<void()> m_started;
    QString m_error;
};

} // namespace ktest
