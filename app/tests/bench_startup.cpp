// Start-up time of the main program to a loaded patient: the real program
// against the imaging server stand-in with log-in off, timed from its start
// to the log lines of its phases, beside a bare QMainWindow shown by a
// program of its own (bench_startup_barewindow). The two fixed waits of the
// start-up, 1000 ms before the default patient is asked for and 500 ms
// before the first row of the patient list is chosen, are reported apart.
// Also timed: the start-up to the patient list, its fixed wait out, beside a
// bare Qt Quick window (the same program with --qml; goal 2.5).
//   bench_startup [--runs N]
#include "benchfigure.h"
#include "crecordinghttpserver.h"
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

// The phases in the order their last lines come; the fixed waits are the
// phases that end with the first line after them.
struct SPhase
{
    const char* line = nullptr;
    const char* name = nullptr;
    int fixedWait = 0;
};
const SPhase kPhases[] = {
    {"Kalvora Start.", "program and Qt up to the first log line", 0},
    {"loading plugins", "server checks, log-in setting, settings and analysis data", 0},
    {"setting active plugin", "plug-ins and their tabs", 0},
    {"Kalvora Start finished: Ver. ", "rest of the start-up", 0},
    {"Job processed : (Job:Patient,select_default_patient", "fixed wait before the default patient", 1000},
    {"updatePatientList:", "patient list", 0},
    {"loadPatientFromServer:", "fixed wait before the first row", 500},
    // The end of the input block of the patient's load.
    {"user event enabled", "patient loaded into the tabs", 0},
};
constexpr int kPhaseCount = int(sizeof(kPhases) / sizeof(kPhases[0]));
// The phase that ends with the patient list shown.
constexpr int kPatientList = 5;

// The fixed waits of the phases up to `phase`, that one included.
qint64 fixedWaitsBefore(int phase)
{
    qint64 ms = 0;
    for (int p = 0; p <= phase; ++p)
        ms += kPhases[p].fixedWait;
    return ms;
}
constexpr int kFixedWaits = 1500;
constexpr double kTarget = 850.0;

bool copyInto(const QString& from, const QString& folder)
{
    const QString to = folder + QLatin1Char('/') + QFileInfo(from).fileName();
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Milliseconds from the start of `program` to each of `lines`, each looked
// for after the one before; an empty list when the last did not come.
QVector<qint64> timeLines(const QString& program, const QStringList& arguments, const QList<QByteArray>& lines,
                          QString* output)
{
    QProcess process;
    process.setProcessEnvironment(ktest::environment().processEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray text;
    QVector<qint64> times;
    int from = 0;
    while (clock.elapsed() < 120000 && times.size() < lines.size() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(5);
        text += process.readAll();
        for (int at; times.size() < lines.size() && (at = text.indexOf(lines.at(times.size()), from)) >= 0;) {
            from = at + lines.at(times.size()).size();
            times << clock.elapsed();
        }
    }
    process.kill();
    process.waitForFinished(10000);
    *output = QString::fromUtf8(text + process.readAll());
    if (times.size() < lines.size())
        times.clear();
    return times;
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

    // The program with its libraries, the real plug-ins, copies of the
    // build's run-time folders and the settings of a new installation.
    bool ok = copyInto(build + QStringLiteral("/bin/Kalvora"), bin);
    for (const QString& lib : QDir(build + QStringLiteral("/bin")).entryList({QStringLiteral("*.so*")}, QDir::Files))
        ok = ok && copyInto(build + QStringLiteral("/bin/") + lib, bin);
    for (const QString& plugin : QDir(build + QStringLiteral("/plugin")).entryList({QStringLiteral("*Plugin.so")}, QDir::Files))
        ok = ok && copyInto(build + QStringLiteral("/plugin/") + plugin, env.runtimeFolder(QStringLiteral("plugin")));
    for (const char* sub : {"data", "locale", "resource", "tool"})
        ok = ok && env.installRuntimeFolder(QLatin1String(sub));
    const QString setting = env.runtimeFolder(QStringLiteral("setting"));
    for (const char* name : {"KalvoraSharingSetting.xml", "KalvoraLocalSetting.xml"})
        ok = ok && copyInto(build + QStringLiteral("/defaultsettings/") + QLatin1String(name), setting);
    ok = ok && writeText(bin + QStringLiteral("/Logsink.ini"),
                         "[Logsink]\ntarget=console\nlevel=info\ntimestamp=false\ncomponent=Main,Inputguard\n");
    // A clinic CA in the machine-wide CA folder, as the demo run installs one.
    ktest::CTestPki clinic;
    const QString cas = env.xdgConfigDir() + QStringLiteral("/Velmora/ca-certificates");
    ok = ok && clinic.create(env.root() + QStringLiteral("/pki"), QStringLiteral("clinic")) && QDir().mkpath(cas)
         && copyInto(clinic.caCertificatePath(), cas);
    if (!ok) {
        std::fprintf(stderr, "bench_startup: the program could not be installed\n");
        return 1;
    }

    apptest::CImagingServer server;
    if (!server.start(QStringLiteral("bench"), {QStringLiteral("--no-login")}) || !server.configure()) {
        std::fprintf(stderr, "bench_startup: the imaging server stand-in did not start\n");
        return 1;
    }
    QProcess tool;
    tool.setProcessEnvironment(env.processEnvironment());
    tool.start(build + QStringLiteral("/bin/KalvoraAuthClientSetup"),
               {setting + QStringLiteral("/KalvoraAuthClient.ini"), server.clientId, server.clientSecret});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        std::fprintf(stderr, "bench_startup: KalvoraAuthClientSetup failed\n");
        return 1;
    }

    QList<QByteArray> lines;
    for (const SPhase& phase : kPhases)
        lines << QByteArray(phase.line);
    QVector<qint64> totals, bares, bareQmls;
    QVector<double> listRatios;
    QVector<QVector<qint64>> spans(kPhaseCount);
    const QString bareWindow = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_barewindow");
    for (int i = 0; i < runs; ++i) {
        QString output;
        const QVector<qint64> bare = timeLines(bareWindow, {}, {"bare window painted"}, &output);
        if (bare.isEmpty()) {
            std::fprintf(stderr, "bench_startup: the bare window did not show:\n%s\n", qPrintable(output));
            return 1;
        }
        const QVector<qint64> bareQml = timeLines(bareWindow, {QStringLiteral("--qml")}, {"bare window painted"}, &output);
        if (bareQml.isEmpty()) {
            std::fprintf(stderr, "bench_startup: the bare Qt Quick window did not show:\n%s\n", qPrintable(output));
            return 1;
        }
        const QVector<qint64> times = timeLines(bin + QStringLiteral("/Kalvora"), {}, lines, &output);
        if (times.isEmpty()) {
            std::fprintf(stderr, "bench_startup: Kalvora did not load its first patient:\n%s\n", qPrintable(output));
            return 1;
        }
        for (int p = 0; p < kPhaseCount; ++p)
            spans[p] << times.at(p) - (p ? times.at(p - 1) : 0);
        totals << times.last();
        bares << bare.first();
        bareQmls << bareQml.first();
        listRatios << double(times.at(kPatientList) - fixedWaitsBefore(kPatientList))
                          / double(std::max<qint64>(1, bareQml.first()));
        std::printf("run %d: loaded patient %lld ms (%lld ms without the fixed waits), bare window %lld ms\n", i + 1,
                    static_cast<long long>(times.last()), static_cast<long long>(times.last() - kFixedWaits),
                    static_cast<long long>(bare.first()));
    }
    std::printf("median phases:\n");
    for (int p = 0; p < kPhaseCount; ++p) {
        if (kPhases[p].fixedWait)
            std::printf("  %6.0f ms  %s (%d ms of it fixed)\n", ktest::median(spans.at(p)), kPhases[p].name, kPhases[p].fixedWait);
        else
            std::printf("  %6.0f ms  %s\n", ktest::median(spans.at(p)), kPhases[p].name);
    }
    const double total = ktest::median(totals);
    const double bare = std::max(1.0, ktest::median(bares));
    const double net = total - kFixedWaits;
    std::printf("median start-up to the loaded patient: %.0f ms; bare QMainWindow %.0f ms; ratio %.1f\n", total, bare,
                total / bare);
    std::printf("without the fixed waits (%d ms): %.0f ms, ratio %.1f (goal <= %.0f ms) %s\n", kFixedWaits, net,
                net / bare, kTarget, net <= kTarget ? "ok" : "above the goal");
    // To the patient list, its fixed wait out, beside a bare Qt Quick window.
    std::sort(listRatios.begin(), listRatios.end());
    const int n = listRatios.size();
    const double listRatio = n % 2 ? listRatios.at(n / 2) : (listRatios.at(n / 2 - 1) + listRatios.at(n / 2)) / 2;
    std::printf("bare Qt Quick window: %.0f ms (median)\n", ktest::median(bareQmls));
    std::printf("%s (runs from %.2f to %.2f)\n",
                ktest::figureText("start-up to the patient list without its fixed wait / bare Qt Quick window",
                                  listRatio, 2.5)
                    .c_str(),
                listRatios.first(), listRatios.last());
    return 0;
}
