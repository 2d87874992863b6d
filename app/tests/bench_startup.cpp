// Start-up time of the main program: the real program against the imaging
// server stand-in with log-in off, timed from its start to the log lines of
// its phases, beside a bare QMainWindow and a bare Qt Quick window shown by a
// program of its own (bench_startup_barewindow, plain and with --qml), the
// three started one after the other in each run. Two clocks: to the patient
// list filled with input taken again (its input block ended), beside the bare
// Qt Quick window (goal 1.5); and to the first patient shown (the first row's
// load ended) beside the bare main window (goal 3). The start-up's two fixed
// waits, 1000 ms from the start-up's end to the default patient and 500 ms
// from the filled list to its first row, are the program's to keep; each
// clock is printed with and without them, with the lowest and highest run.
// The pages built when the program is idle after the list are built one a
// pass of the event loop: the longest of them is printed (what holds input
// after the list), and a run whose idle pages did not end is refused.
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
#include <QRegularExpression>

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
    {"updatePatientList:", "patient list asked for and answered", 0},
    // The end of the input block the list is filled in.
    {"user event enabled", "patient list filled", 0},
    {"loadPatientFromServer:", "fixed wait before the first row", 500},
    // The end of the input block of the patient's load.
    {"user event enabled", "first patient loaded into the tabs", 0},
};
constexpr int kPhaseCount = int(sizeof(kPhases) / sizeof(kPhases[0]));
// The phase that ends with the patient list filled.
constexpr int kPatientList = 6;

// The fixed waits of the phases up to `phase`, that one included.
qint64 fixedWaitsBefore(int phase)
{
    qint64 ms = 0;
    for (int p = 0; p <= phase; ++p)
        ms += kPhases[p].fixedWait;
    return ms;
}
constexpr int kFixedWaits = 1500;
constexpr double kListGoal = 1.5;
constexpr double kPatientGoal = 3.0;

// The longest idle page build the program logged ("idle page built: [name] N
// ms"), its name in `page`; -1 when the idle pages did not all end.
qint64 longestIdlePage(const QString& output, QString* page)
{
    if (!output.contains(QLatin1String("idle pages built")))
        return -1;
    qint64 longest = 0;
    static const QRegularExpression line(QStringLiteral("idle page built: \\[([^\\]]*)\\] (\\d+) ms"));
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(2).toLongLong() > longest) {
            longest = match.captured(2).toLongLong();
            *page = match.captured(1);
        }
    }
    return longest;
}

void printRatio(const char* label, QVector<double> ratios, double goal)
{
    std::sort(ratios.begin(), ratios.end());
    const int n = ratios.size();
    const double median = n % 2 ? ratios.at(n / 2) : (ratios.at(n / 2 - 1) + ratios.at(n / 2)) / 2;
    std::printf("%s (%d runs, from %.2f to %.2f)\n", ktest::judgedFigureText(label, median, goal).c_str(), n, ratios.first(),
                ratios.last());
}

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
                          QString* output, const QByteArray& after = QByteArray())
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
    // Read on, untimed, to a line that may come after the last one.
    while (!after.isEmpty() && times.size() == lines.size() && !text.contains(after) && clock.elapsed() < 120000
           && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(20);
        text += process.readAll();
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
    QVector<qint64> totals, bares, bareQmls, idleSteps;
    QVector<double> listRatios, listNetRatios, patientRatios, patientNetRatios;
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
        const QVector<qint64> times = timeLines(bin + QStringLiteral("/Kalvora"), {}, lines, &output, "idle pages built");
        if (times.isEmpty()) {
            std::fprintf(stderr, "bench_startup: Kalvora did not load its first patient:\n%s\n", qPrintable(output));
            return 1;
        }
        QString idlePage;
        const qint64 idleStep = longestIdlePage(output, &idlePage);
        if (idleStep < 0) {
            std::fprintf(stderr, "bench_startup: the pages built when idle did not end:\n%s\n", qPrintable(output));
            return 1;
        }
        idleSteps << idleStep;
        for (int p = 0; p < kPhaseCount; ++p)
            spans[p] << times.at(p) - (p ? times.at(p - 1) : 0);
        totals << times.last();
        bares << bare.first();
        bareQmls << bareQml.first();
        const double bareQmlMs = double(std::max<qint64>(1, bareQml.first()));
        const double bareMs = double(std::max<qint64>(1, bare.first()));
        listRatios << double(times.at(kPatientList)) / bareQmlMs;
        listNetRatios << double(times.at(kPatientList) - fixedWaitsBefore(kPatientList)) / bareQmlMs;
        patientRatios << double(times.last()) / bareMs;
        patientNetRatios << double(times.last() - kFixedWaits) / bareMs;
        std::printf("run %d: list filled %lld ms, first patient %lld ms (%lld and %lld ms without the fixed waits); "
                    "bare Qt Quick window %lld ms, bare window %lld ms; longest idle page after the list %lld ms (%s)\n",
                    i + 1, static_cast<long long>(times.at(kPatientList)), static_cast<long long>(times.last()),
                    static_cast<long long>(times.at(kPatientList) - fixedWaitsBefore(kPatientList)),
                    static_cast<long long>(times.last() - kFixedWaits), static_cast<long long>(bareQml.first()),
                    static_cast<long long>(bare.first()), static_cast<long long>(idleStep), qPrintable(idlePage));
        std::fflush(stdout);
    }
    std::printf("median phases:\n");
    for (int p = 0; p < kPhaseCount; ++p) {
        if (kPhases[p].fixedWait)
            std::printf("  %6.0f ms  %s (%d ms of it fixed)\n", ktest::median(spans.at(p)), kPhases[p].name, kPhases[p].fixedWait);
        else
            std::printf("  %6.0f ms  %s\n", ktest::median(spans.at(p)), kPhases[p].name);
    }
    std::printf("median start-up to the first patient: %.0f ms; bare QMainWindow %.0f ms; bare Qt Quick window %.0f ms\n",
                ktest::median(totals), ktest::median(bares), ktest::median(bareQmls));
    std::printf("longest idle page after the list: %.0f ms (median of the runs)\n", ktest::median(idleSteps));
    printRatio("start-up to the filled patient list / bare Qt Quick window", listRatios, -1);
    printRatio("start-up to the filled patient list without the 1000 ms fixed wait / bare Qt Quick window",
               listNetRatios, kListGoal);
    printRatio("start-up to the first patient shown / bare QMainWindow", patientRatios, -1);
    printRatio("start-up to the first patient shown without the 1500 ms of fixed waits / bare QMainWindow",
               patientNetRatios, kPatientGoal);
    // A full run fails when a ratio misses its goal; the smoke pass does not judge.
    return ktest::goalExitCode();
}
