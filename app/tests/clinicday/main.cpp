// The clinic's day: each scenario is a test function, run by runscenario.py
// through the run script, so the program folder, settings, registry and the
// stand-ins are exactly those of scripts/run. The driver builds the main
// window with its plug-ins as the program does, clicks through it by object
// names and judges by what the imaging server stored.

#include "clinicday.h"
#include "dayverdict.h"
#include "edittour.h"
#include "startup/programsetup.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>

// Set up as the program's own entry sets itself up, then the scenario named
// on the command line runs on the window; its verdict goes into the run folder.
int main(int argc, char* argv[])
{
    // The program sees no argument, as scripts/run starts it: a first
    // argument would name a patient to open. The scenario's name goes to Qt Test.
    int programArgc = 1;
    QApplication app(programArgc, argv);
    // "--edit-tour-parts <group> <part>..." ...: the tours' parts against those registered.
    if (argc > 1 && QByteArray(argv[1]) == "--edit-tour-parts") {
        QStringList registered;
        for (int i = 2; i < argc; ++i)
            registered << QString::fromLocal8Bit(argv[i]);
        const QString differ = clinicday::partsDiffer(registered);
        if (!differ.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(differ));
        return differ.isEmpty() ? 0 : 1;
    }
    kalvora::prepareProgram();
    for (int i = 1; i < argc; ++i) {
        const QByteArray name = QByteArray(argv[i]).split(':').first();
        const QByteArray wanted = name + "()";
        for (const clinicday::ScenarioClass& scenario : clinicday::scenarioClasses())
            if (scenario.meta->indexOfMethod(wanted.constData()) >= 0) {
                std::unique_ptr<QObject> day = scenario.make();
                return clinicday::reportVerdict(name, QTest::qExec(day.get(), argc, argv));
            }
    }
    std::fprintf(stderr, "no scenario named on the command line\n");
    return 2;
}
