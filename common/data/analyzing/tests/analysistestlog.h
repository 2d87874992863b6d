#pragma once
// Sends the logger's "common" and "Analysis" lines to a file of the test's
// own environment, so tests can read what was reported.

#include "ctestenvironment.h"
#include "logsink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace analyzingtest {

inline QString logPath()
{
    return ktest::environment().root() + QStringLiteral("/analyzing.log");
}

inline bool routeLog()
{
    const QString ini = ktest::environment().root() + QStringLiteral("/Logsink.ini");
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString relative = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(logPath());
    QTextStream out(&file);
    out << "[Logsink]\n"
        << "target=file\n"
        << "file=" << relative << "\n"
        << "component=common,Analysis\n"
        << "level=trace\n";
    out.flush();
    file.close();
    return Logsink::GetInstance().LoadConfig(ini.toUtf8().constData()) == 0;
}

// The lines written since the last call.
inline QString takeLog()
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadWrite))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    file.resize(0);
    return text;
}

} // namespace analyzingtest
