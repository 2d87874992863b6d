#include "ctestenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace ktest {

namespace {
const char* const kRuntimeFolders[] = {"bin", "plugin", "setting", "data", "locale",
                                       "log", "resource", "resource/theme", "tool"};
}

CTestEnvironment::CTestEnvironment()
    : m_dir(QDir::tempPath() + QStringLiteral("/kalvora-test-XXXXXX"))
{
    if (qEnvironmentVariableIsSet("KALVORA_KEEP_TEST_ROOT"))
        m_dir.setAutoRemove(false);
    QDir root(m_dir.path());
    for (const QString& sub : {QStringLiteral("home"), QStringLiteral("xdg/data"),
                               QStringLiteral("xdg/config"), QStringLiteral("xdg/cache"),
                               QStringLiteral("xdg/datadirs"), QStringLiteral("xdg/configdirs"),
                               QStringLiteral("xdg/runtime"), QStringLiteral("tmp")})
        root.mkpath(sub);
    QFile::setPermissions(m_dir.path() + QStringLiteral("/xdg/runtime"),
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
    QFile::remove(target);
    if (!QFile::copy(builtPath, target))
        return QString();
    return target;
}

QProcessEnvironment CTestEnvironment::processEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), xdgConfigHome());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root() + QStringLiteral("/xdg/cache"));
    // The isolated machine-wide folder comes first; the system's shared data
    // (MIME database, fonts) stays visible after it.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), xdgDataDir() + QStringLiteral(":/usr/local/share:/usr/share"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), xdgConfigDir());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root() + QStringLiteral("/xdg/runtime"));
    env.insert(QStringLiteral("TMPDIR"), root() + QStringLiteral("/tmp"));
    return env;
}

void CTestEnvironment::apply() const
{
    const QProcessEnvironment env = processEnvironment();
    for (const QString& key : {QStringLiteral("HOME"), QStringLiteral("XDG_DATA_HOME"),
                               QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_CACHE_HOME"),
                               QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("XDG_CONFIG_DIRS"),
                               QStringLiteral("XDG_RUNTIME_DIR")})
        qputenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit());
    // TMPDIR is left alone for this process: its own temporary root lives there.
}

QString CTestEnvironment::sourceDir()
{
    return qEnvironmentVariable("KALVORA_SOURCE_DIR", QStringLiteral(KALVORA_SOURCE_DIR_DEFAULT));
}

QString CTestEnvironment::buildDir()
{
    return qEnvironmentVariable("KALVORA_BUILD_DIR", QStringLiteral(KALVORA_BUILD_DIR_DEFAULT));
}

QString CTestEnvironment::testDataDir()
{
    return qEnvironmentVariable("KALVORA_TESTDATA_DIR", sourceDir() + QStringLiteral("/testdata"));
}

QString CTestEnvironment::builtProgram(const QString& name)
{
    return buildDir() + QStringLiteral("/bin/") + name;
}

CTestEnvironment& environment()
{
    static CTestEnvironment env;
    return env;
}

} // namespace ktest
