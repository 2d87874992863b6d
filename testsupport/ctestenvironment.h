#pragma once
// An isolated environment for one test process: a private temporary root with
// its own HOME, XDG folders, TMPDIR and a program folder tree
// (bin, plugin, setting, data, locale, log, resource, tool), so no test touches
// the real home, the build's run-time folders or another test's files.

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ktest {

class CTestEnvironment
{
public:
    CTestEnvironment();
    ~CTestEnvironment();
    CTestEnvironment(const CTestEnvironment&) = delete;
    CTestEnvironment& operator=(const CTestEnvironment&) = delete;

    bool isValid() const { return !m_root.isEmpty(); }
    QString root() const { return m_root; }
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

    // Copies the build's run-time folder `name` ("data", "resource", ...) into
    // the program root, links in it made again as links: the program reads
    // what the build made and writes only into its copy.
    bool installRuntimeFolder(const QString& name) const;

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
    std::unique_ptr<QTemporaryDir> m_dir; // none when the root was handed down
    QString m_root;
};

// The environment of the running test process, created on first use. A test
// run again from its program folder (below) keeps the environment of its
// first process.
CTestEnvironment& environment();

// Runs this test program again as a copy in the program folder of its
// environment, so that the folders beside the program ("../setting",
// "../data", "../resource", ...) are the test's own and not the build's.
// Returns -1 inside that copy, where the test goes on; otherwise the copy's
// exit code.
int runFromProgramFolder(int argc, char** argv);

} // namespace ktest

#define KALVORA_TEST_RUN(TestObject, AppClass)                        \
    ktest::environment().apply();                                     \
    AppClass app(argc, argv);                                         \
    app.setAttribute(Qt::AA_Use96Dpi, true);                          \
    TestObject tc;                                                    \
    QTEST_SET_MAIN_SOURCE_PATH                                        \
    return QTest::qExec(&tc, argc, argv);

// Like QTEST_MAIN, but isolates the process first.
#define KALVORA_TEST_MAIN_IMPL(TestObject, AppClass)                  \
    int main(int argc, char** argv)                                   \
    {                                                                 \
        KALVORA_TEST_RUN(TestObject, AppClass)                        \
    }

#define KALVORA_TEST_MAIN(TestObject) KALVORA_TEST_MAIN_IMPL(TestObject, QApplication)
#define KALVORA_TEST_GUILESS_MAIN(TestObject) KALVORA_TEST_MAIN_IMPL(TestObject, QCoreApplication)

// For tests of code that finds its folders beside the program: the test runs
// from its own program folder (runFromProgramFolder).
#define KALVORA_RELOCATED_TEST_MAIN(TestObject, AppClass)             \
    int main(int argc, char** argv)                                   \
    {                                                                 \
        const int relocated = ktest::runFromProgramFolder(argc, argv); \
        if (relocated >= 0)                                           \
            return relocated;                                         \
        KALVORA_TEST_RUN(TestObject, AppClass)                        \
    }
