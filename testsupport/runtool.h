#pragma once
// Runs a command-line tool to its end, for tests that check with real tools.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace ktest {

// The tool's merged output, trimmed; `ok` says whether it ended by itself
// within `ms` with exit code 0 (a tool still running is killed).
inline QString runTool(const QString& program, const QStringList& arguments, bool* ok, int ms = 30000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    *ok = process.waitForFinished(ms) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
    return QString::fromLocal8Bit(process.readAll()).trimmed();
}

} // namespace ktest
