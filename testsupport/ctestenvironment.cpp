/*
 * Lays out a throwaway folder tree with a home, XDG folders and a program folder, and points
 * processes at it through environment variables. environment() holds the one instance of a
 * process. runFromProgramFolder() copies the running test into the tree's bin and starts it there;
 * the child finds the root in a variable and uses the same tree, while the first process waits and
 * keeps ownership. processEnvironment() serves child processes, and apply() sets nearly the same
 * values in the current one.
 */
#include "ctestenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdlib>

namespace ktest {

namespace {
const char* const kRuntimeFolders[] = {"bin", "plugin", "setting", "data", "locale",
                                       "log", "resource", "resource/theme", "tool"};
// Set for a test run again from its program folder: the root of its first
// process, which removes it, and the mark of the copy.
const char* const kRootVariable = "KALVORA_TEST_ROOT";
const char* const kRelocatedVariable = "KALVORA_TEST_RELOCATED";
}

CTestEnvironment::CTestEnvironment()
{
    const QString handedDown = qEnvironmentVariable(kRootVariable);
    if (!handedDown.isEmpty() && QFileInfo(handedDown).isDir()) {
        // m_dir stays null here, so this process never removes a tree that belongs to its parent.
        // A value that names no existing folder is ignored and a new tree is made.
        m_root = handedDown;
        return;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kalvora-test-XXXXXX"));
    if (!m_dir->isValid())
        return;
    m_root = m_dir->path();
    // Only the presence of the variable counts, so even an empty value keeps the tree for a look
    // afterwards.
    if (qEnvironmentVariableIsSet("KALVORA_KEEP_TEST_ROOT"))
        m_dir->setAutoRemove(false);
    QDir root(m_root);
    for (const QString& sub : {QStringLiteral("home"), QStringLiteral("xdg/data"),
                               QStringLiteral("xdg/config"), QStringLiteral("xdg/cache"),
                               QStringLiteral("xdg/datadirs"), QStringLiteral("xdg/configdirs"),
                               QStringLiteral("xdg/runtime"), QStringLiteral("tmp")})
        root.mkpath(sub);
    // The XDG base directory specification wants the runtime folder open to its owner alone, and
    // programs may refuse or warn about another mode.
    QFile::setPermissions(m_root + QStringLiteral("/xdg/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* sub : kRuntimeFolders)
        root.mkpath(QStringLiteral("program/") + QLatin1String(sub));
}

CTestEnvironment::~CTestEnvironment() = default;

QString CTestEnvironment::home() const { return root() + QStringLiteral("/home"); }
QString CTestEnvironment::xdgDataHome() const { return root() + QStringLiteral("/xdg/data"); }
QString CTestEnvironment::xdgConfigHome() const { return root() + QStringLiteral("/xdg/config"); }
QString CTestEnvironment::xdgDataDir() const { return root() + QStringLiteral("/xdg/datadirs"); }
QString CTestEnvironment::xdgConfigDir() const { return root() + QStringLiteral("/xdg/configdirs"); }
QString CTestEnvironment::programRoot() const { return root() + QStringLiteral("/program"); }
QString CTestEnvironment::programFolder() const { return programRoot() + QStringLiteral("/bin"); }

QString CTestEnvironment::runtimeFolder(const QString& name) const
{
    return programRoot() + QLatin1Char('/') + name;
}

QString CTestEnvironment::installFile(const QString& builtPath, const QString& subFolder) const
{
    const QString target = runtimeFolder(subFolder) + QLatin1Char('/') + QFileInfo(builtPath).fileName();
    // QFile::copy() does not overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    if (!QFile::copy(builtPath, target))
        return QString();
    // A program folder's bin holds the picture decode helper, as an
    // installation's does: every program there decodes through it.
    const QString helper = buildDir() + QStringLiteral("/bin/kalvora-decode");
    const QString helperCopy = runtimeFolder(QStringLiteral("bin")) + QStringLiteral("/kalvora-decode");
    // The helper is copied once and only along with a program for bin. A build without it is no
    // failure, but a copy that fails is, and gives an empty path.
    if (subFolder == QLatin1String("bin") && QFileInfo::exists(helper) && !QFileInfo::exists(helperCopy)
        && !QFile::copy(helper, helperCopy))
        return QString();
    return target;
}

// Replaces the folder as a whole, so files from an earlier install do not linger. The tests run in
// order and stop at the first that applies, so nothing is removed unless the build's folder exists
// and differs from the target. A failure while copying leaves the target partly filled.
bool CTestEnvironment::installRuntimeFolder(const QString& name) const
{
    const QDir built(buildDir() + QLatin1Char('/') + name);
    const QString target = runtimeFolder(name);
    // The test's own program folder only: never the build's folder it copies.
    if (!built.exists() || QFileInfo(target).canonicalFilePath() == QFileInfo(built.path()).canonicalFilePath()
        || !QDir(target).removeRecursively() || !QDir().mkpath(target))
        return false;
    QDirIterator it(built.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString copy = target + QLatin1Char('/') + built.relativeFilePath(entry.filePath());
        // Links are tested first because isDir() follows them and would turn a link to a folder
        // into a plain folder. symLinkTarget() is absolute, so a copied link points at the
        // original target and not into the copy. QFile::copy() makes no folders, so this relies on
        // the iterator giving a folder before its contents.
        const bool done = entry.isSymLink() ? QFile::link(entry.symLinkTarget(), copy)
                          : entry.isDir()   ? QDir().mkpath(copy)
                                            : QFile::copy(entry.filePath(), copy);
        if (!done)
            return false;
    }
    return true;
}

QProcessEnvironment CTestEnvironment::processEnvironment() const
{
    // Starts from the caller's environment, so PATH and the like survive; only the entries below
    // are replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), xdgConfigHome());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root() + QStringLiteral("/xdg/cache"));
    // The isolated machine-wide folder comes first; the system's shared data
    // (MIME database, fonts) stays visible after it.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), xdgDataDir() + QStringLiteral(":/usr/local/share:/usr/share"));
    // Unlike the data folders, no system path follows, so the machine's own settings stay out of
    // the test.
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), xdgConfigDir());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root() + QStringLiteral("/xdg/runtime"));
    env.insert(QStringLiteral("TMPDIR"), root() + QStringLiteral("/tmp"));
    return env;
}

void CTestEnvironment::apply() const
{
    const QProcessEnvironment env = processEnvironment();
    // A variable added to processEnvironment() reaches this process only if it is named here too.
    for (const QString& key : {QStringLiteral("HOME"), QStringLiteral("XDG_DATA_HOME"),
                               QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_CACHE_HOME"),
                               QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("XDG_CONFIG_DIRS"),
                               QStringLiteral("XDG_RUNTIME_DIR")})
        qputenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit());
    // TMPDIR is left alone for this process: its own temporary root lives there.
}

QString CTestEnvironment::sourceDir()
{
    // The variable wins over the path compiled in. Set but empty, it still counts as set and gives
    // an empty path.
    return qEnvironmentVariable("KALVORA_SOURCE_DIR", QStringLiteral(KALVORA_SOURCE_DIR_DEFAULT));
}

QString CTestEnvironment::buildDir()
{
    return qEnvironmentVariable("KALVORA_BUILD_DIR", QStringLiteral(KALVORA_BUILD_DIR_DEFAULT));
}

QString CTestEnvironment::testDataDir()
{
    // Falls back on sourceDir(), so redirecting the source folder moves the test data along with
    // it.
    return qEnvironmentVariable("KALVORA_TESTDATA_DIR", sourceDir() + QStringLiteral("/testdata"));
}

QString CTestEnvironment::builtProgram(const QString& name)
{
    return buildDir() + QStringLiteral("/bin/") + name;
}

CTestEnvironment& environment()
{
    // Made at the first call and destroyed at normal exit, which also removes a tree this process
    // owns. The root variable is read just once, at that first call.
    static CTestEnvironment env;
    return env;
}

// Returns -1 in the relocated child, meaning the caller should go on and run its tests; any other
// value is the exit code to pass on. 2 means the copy could not be made or started, 3 that the
// child crashed or could not be waited for.
int runFromProgramFolder(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kRelocatedVariable))
        return -1;
    // QCoreApplication holds its argc by reference and may change it. The relocated child has
    // returned before this point, so it can still make its own application object.
    int probeArgc = argc;
    QCoreApplication probe(probeArgc, argv);
    const CTestEnvironment& env = environment();
    // The kernel's link names the running binary whatever argv[0] or the working folder say.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QString copy = env.installFile(self);
    if (copy.isEmpty()) {
        qCritical("cannot copy %s into the program folder", qPrintable(self));
        return 2;
    }
    QProcessEnvironment childEnv = env.processEnvironment();
    childEnv.insert(QLatin1String(kRootVariable), env.root());
    childEnv.insert(QLatin1String(kRelocatedVariable), QStringLiteral("1"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QProcess child;
    child.setProcessEnvironment(childEnv);
    // The child's output goes straight to this process's streams, so it shows at once and no pipe
    // has to be read.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(copy, arguments);
    if (!child.waitForStarted(-1)) {
        qCritical("cannot start %s: %s", qPrintable(copy), qPrintable(child.errorString()));
        return 2;
    }
    // Waits without a limit: this process must outlive the child, whose files lie in the tree it
    // will remove.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return 3;
    return child.exitCode();
}

} // namespace ktest
