#pragma once
// An isolated environment for one test process: a private temporary root with
// its own HOME, XDG folders, TMPDIR and a program folder tree
// (bin, plugin, setting, data, locale, log, resource, tool), so no test touches
// the real home or another test's files.

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace ktest {

class CTestEnvironment
{
public:
    CTestEnvironment();
    ~CTestEnvironment();
    CTestEnvironment(const CTestEnvironment&) = delete;
    CTestEnvironment& operator=(const CTestEnvironment&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString home() const;
    QString xdgDataHome() const;
    QString xdgConfigHome() const;
    QString xdgDataDir() const;    // first entry of XDG_DATA_DIRS (machine-wide data)
    QString xdgConfigDir() const;  // first entry of XDG_CONFIG_DIRS
    QString programRoot() const;   // parent of bin, plugin, setting, ...
    QString programFolder() const; // programRoot()/bin
    QString runtimeFolder(const QString& name) const; // programRoot()/name

    // Copies a built program (or library) into the program folder's bin (or
    // into `subFolder` of the program root) and returns its new path.
    QString installFile(const QString& builtPath, const QString& subFolder = QStringLiteral("bin")) const;

    // The environment a child process of this test should run with.
    QProcessEnvironment processEnvironment() const;

    // Points this process's environment at the isolated folders.
    void apply() const;

    // Locations given by the build.
    static QString sourceDir();
    static QString buildDir();
    static QString testDataDir();
    static QString builtProgram(const QString& name); // <build>/bin/<name>

private:
    QTemporaryDir m_dir;
};

// The environment of the running test process, created on first use.
CTestEnvironment& environment();

} // namespace ktest

// Like QTEST_MAIN, but isolates the process first.
#define KALVORA_TEST_MAIN_IMPL(TestObject, AppClass)                  \
    int main(int argc, char** argv)                                   \
    {                                                                 \
        ktest::environment().apply();                                 \
        AppClass app(argc, argv);                                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);                      \
        TestObject tc;                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                    \
        return QTest::qExec(&tc, argc, argv);                         \
    }

#define KALVORA_TEST_MAIN(TestObject) KALVORA_TEST_MAIN_IMPL(TestObject, QApplication)
#define KALVORA_TEST_GUILESS_MAIN(TestObject) KALVORA_TEST_MAIN_IMPL(TestObject, QCoreApplication)
