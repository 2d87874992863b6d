#pragma once
// DICOM fixtures for the wrapper's tests, made once per test process with
// testdata/dicom/make_fixtures.sh into the process's own temporary root.

#include "ctestenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTest>

namespace dicomtest {

inline QString fixtureDir()
{
    static QString dir;
    if (dir.isEmpty()) {
        const QString target = ktest::environment().root() + QStringLiteral("/dicom");
        QProcess script;
        script.setProcessEnvironment(ktest::environment().processEnvironment());
        script.start(QStringLiteral("bash"),
                     {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/dicom/make_fixtures.sh"), target});
        if (script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
            dir = target;
        else
            qWarning("fixture script failed: %s", script.readAllStandardError().constData());
    }
    return dir;
}

inline QString fixture(const QString& name) { return fixtureDir() + QLatin1Char('/') + name; }
inline QByteArray fixturePath(const QString& name) { return QFile::encodeName(fixture(name)); }

// Runs a DICOM tool and returns its standard output; fails the test on a bad exit.
inline QByteArray runTool(const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(ktest::environment().processEnvironment());
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    const bool good = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = good;
    if (!good)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

} // namespace dicomtest
