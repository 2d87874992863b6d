// Start-up time of the analysis editor beside the main program's: both run as
// real programs against the imaging server stand-in with log-in off, each
// timed from its start to its start-up's last log line ("Formulary Start
// finished." and "Kalvora Start finished: Ver. ..."). Prints the medians and
// their ratio (target: the editor takes at most the main program's time).
//   bench_formulary_startup [--runs N]
#include "ctestenvironment.h"
#include "standins.h"
#include "timedrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

// QFile::copy refuses to overwrite, so an earlier copy is removed first. The result of the removal
// is ignored because normally there is nothing to remove.
bool copyInto(const QString& from, const QString& folder)
{
    const QString to = folder + QLatin1Char('/') + QFileInfo(from).fileName();
    QFile::remove(to);
    return QFile::copy(from, to);
}

// A short write counts as a failure too, not just a file that does not open.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Milliseconds from the start to the line, -1 when it did not come.
qint64 timeStart(const QString& program, const QString& line, QString* output)
{
    QProcess process;
    process.setProcessEnvironment(ktest::environment().processEnvironment());
    // One stream for both outputs, so it does not matter on which of them the program logs the
    // line.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    // Started before the process, so that creating it and loading its libraries are part of the
    // time.
    clock.start();
    process.start(program, QStringList());
    // Everything read so far is kept, because the line can arrive split over two reads and would
    // be missed if each piece were searched alone.
    QByteArray text;
    qint64 elapsed = -1;
    // Gives up after 120 s, or at once when the program ends or cannot be started; elapsed then
    // stays -1.
    while (clock.elapsed() < 120000 && process.state() != QProcess::NotRunning) {
        // No event loop runs here, so this call is what drives the process. It returns as soon as
        // output arrives, and after 20 ms otherwise so that the conditions are checked again.
        process.waitForReadyRead(20);
        text += process.readAll();
        if (text.contains(line.toUtf8())) {
            elapsed = clock.elapsed();
            break;
        }
    }
    // The programs do not end by themselves after start-up. Waiting for the end keeps a dying
    // process from slowing the next one that is timed.
    process.kill();
    process.waitForFinished(10000);
    *output = QString::fromUtf8(text + process.readAll());
    return elapsed;
}

} // namespace

int main(int argc, char* argv[])
{
    ktest::environment().apply();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int runs = ktest::runCount(args);
    ktest::CTestEnvironment& env = ktest::environment();
    const QString build = ktest::CTestEnvironment::buildDir();
    const QString bin = env.programFolder();

    // The two programs with their libraries, the real plug-ins, and copies of
    // the build's run-time folders.
    bool ok = copyInto(build + QStringLiteral("/bin/Kalvora"), bin) && copyInto(build + QStringLiteral("/bin/formulary"), bin);
    // Once ok is false the && skips the remaining copies, here and in the next loops, and the one
    // check below reports it.
    for (const QString& lib : QDir(build + QStringLiteral("/bin")).entryList({QStringLiteral("*.so*")}, QDir::Files))
        ok = ok && copyInto(build + QStringLiteral("/bin/") + lib, bin);
    for (const QString& plugin : QDir(build + QStringLiteral("/plugin")).entryList({QStringLiteral("*Plugin.so")}, QDir::Files))
        ok = ok && copyInto(build + QStringLiteral("/plugin/") + plugin, env.runtimeFolder(QStringLiteral("plugin")));
    for (const char* sub : {"data", "locale", "resource", "tool"})
        ok = ok && env.installRuntimeFolder(QLatin1String(sub));
    // The console target is essential: timeStart sees only what the program prints, and would wait
    // its full 120 s if the lines went elsewhere.
    ok = ok && writeText(bin + QStringLiteral("/Logsink.ini"),
                         "[Logsink]\ntarget=console\nlevel=info\ntimestamp=false\ncomponent=Main,Formulary\n");
    if (!ok) {
        std::fprintf(stderr, "bench_formulary_startup: the programs could not be installed\n");
        return 1;
    }

    apptest::CImagingServer server;
    if (!server.start(QStringLiteral("bench"), {QStringLiteral("--no-login")}) || !server.configure()) {
        std::fprintf(stderr, "bench_formulary_startup: the imaging server stand-in did not start\n");
        return 1;
    }
    // The settings the demo clinic starts with, and both programs' clients.
    const QString setting = env.runtimeFolder(QStringLiteral("setting"));
    writeText(setting + QStringLiteral("/KalvoraSharingSetting.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KalvoraSharingSetting Version=\"\" Locale=\"\"/>\n");
    writeText(setting + QStringLiteral("/KalvoraLocalSetting.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KalvoraLocalSetting Version=\"\" Locale=\"\">\n"
              "    <SettingLocation>Server</SettingLocation>\n</KalvoraLocalSetting>\n");
    const QString clientFile = setting + QStringLiteral("/KalvoraAuthClient.ini");
    const QString setup = build + QStringLiteral("/bin/KalvoraAuthClientSetup");
    // The tool runs twice on the same client file, first with the id and secret alone, then with
    // two more arguments for the editor.
    for (const QStringList& extra : {QStringList(), QStringList {QStringLiteral("openid"), QStringLiteral("Formulary")}}) {
        QProcess tool;
        tool.setProcessEnvironment(env.processEnvironment());
        tool.start(setup, QStringList {clientFile, server.clientId, server.clientSecret} + extra);
        // False also when the tool could not be started or is still running after 30 s, so
        // exitCode is only read from a finished run.
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
            std::fprintf(stderr, "bench_formulary_startup: %s failed\n", qPrintable(setup));
            return 1;
        }
    }

    // The local name main hides the function's inside this scope; it holds the main program's
    // times in milliseconds.
    QVector<qint64> editor, main;
    // The programs take turns within each run, so a machine that gets slower or faster meanwhile
    // affects both lists.
    for (int i = 0; i < runs; ++i) {
        QString output;
        // The version that follows varies, so only the fixed beginning of the line is searched.
        const qint64 k = timeStart(bin + QStringLiteral("/Kalvora"), QStringLiteral("Kalvora Start finished: Ver. "), &output);
        if (k < 0) {
            std::fprintf(stderr, "bench_formulary_startup: Kalvora did not finish its start-up:\n%s\n", qPrintable(output));
            return 1;
        }
        const qint64 f = timeStart(bin + QStringLiteral("/formulary"), QStringLiteral("Formulary Start finished."), &output);
        if (f < 0) {
            std::fprintf(stderr, "bench_formulary_startup: formulary did not finish its start-up:\n%s\n", qPrintable(output));
            return 1;
        }
        main << k;
        editor << f;
        std::printf("run %d: Kalvora %lld ms, formulary %lld ms\n", i + 1, static_cast<long long>(k), static_cast<long long>(f));
    }
    // Medians keep one slow run from deciding: 900, 1000 and 1400 ms give 1000. An editor median
    // of 800 ms beside it makes the ratio 0.800. The lower bound of 1.0 avoids a division by zero.
    const double ratio = ktest::median(editor) / std::max(1.0, ktest::median(main));
    std::printf("median start-up: Kalvora %.0f ms, formulary %.0f ms\n", ktest::median(main), ktest::median(editor));
    std::printf("formulary / Kalvora start-up: %.3f (target <= 1.00) %s\n", ratio, ratio <= 1.0 ? "ok" : "MISSED");
    // As with the import benchmark, a missed target does not change the exit code.
    return 0;
}
