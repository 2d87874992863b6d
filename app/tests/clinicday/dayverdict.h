#pragma once
// A scenario driver's proof that it ran: "<run folder>/scenario-<name>.verdict"
// holds the scenario's name and its Qt Test result; runscenario.py requires it.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace clinicday {

inline int reportVerdict(const QByteArray& scenario, int result)
{
    const QString run = qEnvironmentVariable("KALVORA_RUN_FOLDER");
    QFile file(run + QStringLiteral("/scenario-") + QString::fromUtf8(scenario) + QStringLiteral(".verdict"));
    if (run.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return result == 0 ? 1 : result;
    file.write(scenario + ' ' + QByteArray::number(result) + '\n');
    return result;
}

} // namespace clinicday
