/*
 * Supplies a main() that starts the test a second time from a copy of its own executable. The
 * first process only makes the copy, marks the child's environment, waits and passes on the exit
 * code. The marked child skips that branch and runs the test object inside the given application
 * class. Both processes apply the test environment before anything else.
 */
#pragma once
// Runs a test executable from the isolated program folder, so that the
// folders beside the program ("../setting", ...) are the test's own and not
// the build tree's, which every test shares.

#include "ctestenvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

// The probe application exists because applicationFilePath() and arguments() need one. It stays
// inside the branch, which always returns, so AppClass is the only application object in the
// child. mid(1) drops the program name, which start() supplies itself: "test -v2" hands on just
// "-v2". The marker goes into the child's environment alone. Exit code 2 means that the copy
// failed, 3 that the child did not start or crashed; otherwise the child's code is returned as it
// is.
#define KALVORA_RELOCATED_TEST_MAIN(TestObject, AppClass)                                              \
    int main(int argc, char** argv)                                                                    \
    {                                                                                                  \
        ktest::environment().apply();                                                                  \
        if (!qEnvironmentVariableIsSet("KALVORA_TEST_RELOCATED")) {                                    \
            QCoreApplication probe(argc, argv);                                                        \
            const QString copy = ktest::environment().installFile(QCoreApplication::applicationFilePath()); \
            if (copy.isEmpty())                                                                        \
                return 2;                                                                              \
            QProcessEnvironment env = ktest::environment().processEnvironment();                       \
            env.insert(QStringLiteral("KALVORA_TEST_RELOCATED"), QStringLiteral("1"));                 \
            QProcess child;                                                                            \
            child.setProcessEnvironment(env);                                                          \
            child.setProcessChannelMode(QProcess::ForwardedChannels);                                  \
            child.start(copy, probe.arguments().mid(1));                                               \
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)              \
                return 3;                                                                              \
            return child.exitCode();                                                                   \
        }                                                                                              \
        AppClass app(argc, argv);                                                                      \
        TestObject tc;                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                          \
    }
