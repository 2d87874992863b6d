/*
 * Filters, formats and writes log lines, and applies the ini file that controls this. The public
 * Log forms prepare the text, take the mutex and call LogLocked, which checks component and level,
 * writes to the enabled targets and lets AutoBackup rename a log that has reached its size limit.
 * LoadConfig applies settings under the same mutex, at construction and again when the watcher
 * reports a change. The mutex is not recursive, so code running under it must not call Log;
 * configuration warnings are queued and written after its release. Old backups are deleted once,
 * in the constructor.
 */
#include "logsink.h"

#include "kpfilewatcher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <vector>

namespace {

// Indexed by the Level value: 0 gives T and 4 gives C, so the order must match the enum.
const char* const kLevelLetters = "TDIWC";
const char* const kOwnComponent = "Logsink";
constexpr size_t kFormatBuffer = 4096;

// Warnings found while the configuration is applied; written once the
// mutex has been released.
std::vector<std::string>& pendingWarnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

void reloadConfiguration(const QString&)
{
    // Null makes LoadConfig read the remembered path again and keep the watcher, whose callback is
    // still running at this point.
    Logsink::GetInstance().LoadConfig(nullptr);
}

// The result ends in a slash, so callers append a bare file name.
std::string applicationFolder()
{
    QString dir;
    if (QCoreApplication::instance()) {
        dir = QCoreApplication::applicationDirPath();
    } else {
        // Before the application object exists Qt cannot tell; ask the system.
        dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    }
    return dir.toUtf8().toStdString() + "/";
}

// Splits "10MB" into 10 and "MB": the number is the text before the first
// letter, the unit the rest. Without a letter the number is 0 and the unit empty.
void splitValue(const QString& raw, qint64* number, QString* unit)
{
    const QString text = raw.trimmed();
    int letter = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isLetter()) {
            letter = i;
            break;
        }
    }
    *number = 0;
    unit->clear();
    // Has to stop here: left(-1) would return the whole text, and "10" would then yield 10 instead
    // of 0.
    if (letter < 0)
        return;
    bool ok = false;
    // The text before the unit must be a whole number: "10 MB" gives 10, while "1.5mb" fails to
    // parse and gives 0.
    const qint64 n = text.left(letter).trimmed().toLongLong(&ok, 10);
    *number = ok ? n : 0;
    *unit = text.mid(letter);
}

} // namespace

Logsink& Logsink::GetInstance()
{
    // Built on the first call. The constructor runs inside this initialization, so code it reaches
    // works on its own object; calling GetInstance from there would re-enter the unfinished
    // static.
    static Logsink instance;
    return instance;
}

QMutex& Logsink::GetMutex()
{
    // First used while the Logsink instance is being constructed, so it is complete before the
    // instance and destroyed after it.
    static QMutex mutex;
    return mutex;
}

Logsink::Logsink()
{
    m_programFolder = applicationFolder();
    // Set before the configuration is loaded, because a usable "file" entry there replaces this
    // default.
    m_logFilePath = m_programFolder + "Logsink.log";
    const std::string config = m_programFolder + "Logsink.ini";
    LoadConfig(config.c_str());
    // Comes after LoadConfig, which settles the log folder and the preserve duration used here.
    // The mutex is free at this point, as the removal messages go through Log.
    AutoDeleteBackupFile();
}

Logsink::~Logsink()
{
    delete m_watcher;
    m_watcher = nullptr;
}

// Reads settings shared between threads, so LogLocked calls it with the mutex held. The component
// is judged before the level: an unknown component with level 9 returns ComponentUnknown, not
// LevelInvalid.
int Logsink::CheckComponentLevel(const char* component, Level level) const
{
    if (!component)
        return ComponentUnknown;
    const auto it = m_components.find(component);
    if (it == m_components.end())
        return ComponentUnknown;
    if (!it->second)
        return ComponentDisabled;
    if (static_cast<int>(level) > Critical)
        return LevelInvalid;
    // Also stops negative levels, as the minimum is at least Trace (0). LogLocked relies on this
    // when it indexes the level letters.
    if (static_cast<int>(level) < static_cast<int>(m_minLevel))
        return LevelBelowMinimum;
    return Success;
}

int Logsink::LogLocked(const char* component, int level, const char* message, size_t length)
{
    const int check = CheckComponentLevel(component, static_cast<Level>(level));
    if (check != Success)
        return check;

    std::ostringstream line;
    if (m_timeStamp) {
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d]",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour, local.tm_min, local.tm_sec);
        line << stamp;
    }
    line << '[' << kLevelLetters[level] << ']';
    const size_t nameLength = std::strlen(component);
    line << '[' << component;
    // Pads inside the brackets to the longest enabled name, so that messages line up: with a width
    // of 7, "Main" is followed by 3 spaces.
    if (static_cast<size_t>(m_componentWidth) > nameLength)
        line << std::string(m_componentWidth - nameLength, ' ');
    line << ']' << ' ';
    line.write(message, static_cast<std::streamsize>(length));
    const std::string text = line.str();

    // An installed Qt message handler runs here with the mutex held, so it must not log through
    // Logsink itself.
    if (m_targets & Console)
        QMessageLogger().debug().noquote() << QString::fromUtf8(text.data(), static_cast<int>(text.size()));

    if (m_targets & File) {
        // Opened and closed for each line, so AutoBackup renames a closed file and the next line's
        // append creates a new one. A failure is returned even if the console already showed the
        // line.
        std::FILE* file = std::fopen(m_logFilePath.c_str(), "a");
        if (!file)
            return LogFileNotOpened;
        std::fwrite(text.data(), 1, text.size(), file);
        std::fputc('\n', file);
        std::fclose(file);
        AutoBackup();
    }
    return Success;
}

int Logsink::Log(const char* component, Level level, const char* format, ...)
{
    char buffer[kFormatBuffer];
    std::memset(buffer, 0, sizeof buffer);
    // A null format logs an empty message. Otherwise at most 4095 bytes are kept and the rest is
    // cut. Formatting comes before the lock, so threads wait for each other only while writing.
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
    }
    QMutexLocker lock(&GetMutex());
    return LogLocked(component, level, buffer, std::strlen(buffer));
}

int Logsink::Log(const char* component, Level level, const std::string& message)
{
    // The message ends at its first NUL.
    const size_t length = std::strlen(message.c_str());
    QMutexLocker lock(&GetMutex());
    return LogLocked(component, level, message.c_str(), length);
}

int Logsink::Log(const char* component, Level level, const QString& message)
{
    // Goes through the string form, so a '%' in the message is plain text and the format buffer
    // does not limit its length.
    return Log(component, level, message.toUtf8().toStdString());
}

namespace {
const char* const kAssertFormat =
    "Assertion Failed: %s\n\tExpression: '%s'\n\tFile: %s\n\tFunction: %s\n\tLine: %d\n";

void copyMessage(char* buffer, const std::string& message)
{
    // 4096 - 2 allows 4094 bytes, the same limit that vsnprintf gets in the printf form of Assert.
    // The caller's zeroed buffer supplies the terminator.
    const size_t n = std::min(std::strlen(message.c_str()), kFormatBuffer - 2);
    std::memcpy(buffer, message.c_str(), n);
}
} // namespace

int Logsink::Assert(const char* expression, CONTEXT*, const char* function, const char* file,
                    int line, const char* format, ...)
{
    char buffer[kFormatBuffer];
    std::memset(buffer, 0, sizeof buffer);
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, kFormatBuffer - 1, format, args);
        va_end(args);
    }
    // Reported under the component "common", so the line appears only if the configuration enables
    // that name. The result of Log is not passed on.
    Log("common", Critical, kAssertFormat, buffer, expression ? expression : "",
        file ? file : "", function ? function : "", line);
    return Success;
}

int Logsink::Assert(const char* expression, CONTEXT*, const char* function, const char* file,
                    int line, const std::string& message)
{
    char buffer[kFormatBuffer];
    std::memset(buffer, 0, sizeof buffer);
    copyMessage(buffer, message);
    Log("common", Critical, kAssertFormat, buffer, expression ? expression : "",
        file ? file : "", function ? function : "", line);
    return Success;
}

int Logsink::Assert(const char* expression, CONTEXT* context, const char* function,
                    const char* file, int line, const QString& message)
{
    return Assert(expression, context, function, file, line, message.toUtf8().toStdString());
}

int Logsink::LoadConfig(const char* path)
{
    int result;
    std::vector<std::string> warnings;
    {
        QMutexLocker lock(&GetMutex());
        result = LoadConfigLocked(path);
        // Swapping under the lock also empties the queue for the next load. The lock must end
        // before the loop below, since Log takes the same mutex and would deadlock.
        warnings.swap(pendingWarnings());
    }
    for (const std::string& warning : warnings)
        Log(kOwnComponent, Warning, warning);
    return result;
}

int Logsink::LoadConfigLocked(const char* path)
{
    // A new path drops the old watcher so that its replacement follows the new file. A null path
    // keeps it: a reload runs inside the watcher's own callback, and deleting it would destroy an
    // object still in use.
    if (path) {
        m_configPath = path;
        delete m_watcher;
        m_watcher = nullptr;
    }
    const QString configPath = QString::fromUtf8(m_configPath.c_str());
    // Returning here leaves the settings in force, so a file that briefly vanishes while being
    // replaced does not reset the logger. It also ensures that the file exists when the watcher is
    // created; a missing path cannot be watched.
    if (m_configPath.empty() || !QFileInfo::exists(configPath))
        return ConfigNotFound;
    if (!m_watcher)
        m_watcher = new KpFileWatcher(configPath, &reloadConfiguration);

    QSettings settings(configPath, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Logsink"));
    const QString timestamp = settings.value(QStringLiteral("timestamp"), QStringLiteral("off")).toString();
    const QString file = settings.value(QStringLiteral("file")).toString();
    const QString maxSize = settings.value(QStringLiteral("max_size")).toString();
    const QString preserve = settings.value(QStringLiteral("preserve_duration")).toString();
    const QStringList targets = settings.value(QStringLiteral("target")).toStringList();
    const QStringList components = settings.value(QStringLiteral("component")).toStringList();
    const QString level = settings.value(QStringLiteral("level"), QStringLiteral("critical")).toString();
    settings.endGroup();

    // The match is exact, so "ON" counts as off, as does a missing entry.
    EnableTimeStamp(timestamp == QLatin1String("on"));
    // Both are cleared first so that a reload drops a target that is no longer listed.
    EnableTarget(Console, false);
    EnableTarget(File, false);

    // Only names relative to the program folder are taken: "my.log" is appended to it. For other
    // values, or none, the current path stays, even on a reload.
    if (!file.isEmpty() && !file.contains(QLatin1Char(':')) && !file.startsWith(QLatin1Char('/'))
        && !file.startsWith(QLatin1Char('\\'))) {
        SetLogFile(m_programFolder + file.toUtf8().toStdString());
    }

    for (const QString& target : targets) {
        if (target == QLatin1String("console"))
            EnableTarget(Console, true);
        else if (target == QLatin1String("file"))
            EnableTarget(File, true);
    }

    m_components.clear();
    QStringList names = components;
    // The logger's own component is enabled on every load, so its warnings and removal notes are
    // not rejected as unknown. The minimum level still applies to them.
    names.append(QString::fromLatin1(kOwnComponent));
    m_componentWidth = 0;
    for (const QString& name : names) {
        // A name with a leading '-' is left out of the map, so logging under it returns
        // ComponentUnknown.
        if (name.isEmpty() || name.startsWith(QLatin1Char('-')))
            continue;
        // The width counts UTF-8 bytes, the same measure strlen gives in LogLocked.
        const std::string bytes = name.toUtf8().toStdString();
        EnableComponent(bytes, true);
        m_componentWidth = std::max(m_componentWidth, static_cast<int>(bytes.size()));
    }

    static const char* const kLevels[] = {"trace", "debug", "info", "warning", "critical"};
    // Stays critical if no name matches. The array index equals the Level value: "info" at index 2
    // becomes Info.
    Level minLevel = Critical;
    for (int i = 0; i < 5; ++i) {
        if (level == QLatin1String(kLevels[i]))
            minLevel = static_cast<Level>(i);
    }
    SetMinLevel(minLevel);

    ConfigMaxFileSize(maxSize);
    ConfigBackupFilePreserveDuration(preserve);
    return Success;
}

int Logsink::ConfigMaxFileSize(const QString& text)
{
    qint64 number = 0;
    QString unit;
    splitValue(text, &number, &unit);
    // Zero means no limit. It stays for a missing value, a number below 1, a bare number such as
    // "10" or an unknown unit.
    m_maxFileSize = 0;
    if (number < 1)
        return Success;
    std::uint64_t multiplier = 0;
    if (unit.compare(QLatin1String("byte"), Qt::CaseInsensitive) == 0)
        multiplier = 1;
    else if (unit.compare(QLatin1String("kb"), Qt::CaseInsensitive) == 0)
        multiplier = 1000;
    else if (unit.compare(QLatin1String("mb"), Qt::CaseInsensitive) == 0)
        multiplier = 1000000;
    if (multiplier == 0) {
        pendingWarnings().push_back(
            QStringLiteral("WARNING: Unrecognized file size unit '%1'").arg(unit).toUtf8().toStdString());
        return Success;
    }
    // Units are decimal: "10MB" gives 10 * 1000000 = 10000000 bytes.
    m_maxFileSize = static_cast<std::uint64_t>(number) * multiplier;
    return Success;
}

int Logsink::ConfigBackupFilePreserveDuration(const QString& text)
{
    qint64 number = 0;
    QString unit;
    splitValue(text, &number, &unit);
    // 99 years applies unless a known unit is found below.
    m_preserveCount = 99;
    m_preserveUnit = 4;
    if (unit.isEmpty())
        return Success;
    static const char* const kUnits[] = {"day", "week", "month", "year"};
    for (int i = 0; i < 4; ++i) {
        if (unit.compare(QLatin1String(kUnits[i]), Qt::CaseInsensitive) == 0) {
            // "7day" gives count 7 and unit 1. A negative number becomes 0, which turns deletion
            // off, and the cap keeps the value within int.
            m_preserveCount = number < 0 ? 0 : static_cast<int>(std::min<qint64>(number, 1000000));
            m_preserveUnit = i + 1;
            return Success;
        }
    }
    pendingWarnings().push_back(
        QStringLiteral("WARNING: Unrecognized duration unit '%1'").arg(unit).toUtf8().toStdString());
    return Success;
}

int Logsink::AutoBackup()
{
    if (m_maxFileSize == 0)
        return Success;
    const QString logPath = QString::fromUtf8(m_logFilePath.c_str());
    const QFileInfo info(logPath);
    // With a limit of 1000, a file of 999 bytes stays and one of 1000 is renamed.
    if (static_cast<std::uint64_t>(info.size()) < m_maxFileSize)
        return Success;

    const QString stamp = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd_hhmmss"));
    const QString folder = info.absolutePath();
    QString candidate;
    // Backups made within the same second would share a name, so _1, _2 and so on are tried until
    // one is free. Date and time must stay the second and third fields, where AutoDeleteBackupFile
    // parses them.
    for (int k = 0;; ++k) {
        candidate = folder + QDir::separator() + QStringLiteral("Logsink_") + stamp
                    + (k > 0 ? QStringLiteral("_%1").arg(k) : QString()) + QStringLiteral(".log");
        if (!QFileInfo::exists(candidate))
            break;
    }
    // If the rename fails, the log keeps growing and the next written line tries again. Log cannot
    // report this, as the caller holds the mutex.
    if (QFile::rename(logPath, candidate))
        qDebug() << "Auto renamed -" << logPath << "to" << candidate;
    return Success;
}

int Logsink::AutoDeleteBackupFile()
{
    // Zero keeps all backups. It is also the initial value, so nothing is deleted if no
    // configuration was found.
    if (m_preserveCount == 0)
        return Success;
    QDateTime threshold = QDateTime::currentDateTime();
    switch (m_preserveUnit) {
    case 1: threshold = threshold.addDays(-m_preserveCount); break;
    case 2: threshold = threshold.addDays(-7LL * m_preserveCount); break;
    case 3: threshold = threshold.addMonths(-m_preserveCount); break;
    case 4: threshold = threshold.addYears(-m_preserveCount); break;
    default: return Success;
    }

    const QFileInfo logInfo(QString::fromUtf8(m_logFilePath.c_str()));
    const QDir folder(logInfo.absolutePath());
    const QFileInfoList entries =
        folder.entryInfoList(QStringList {QStringLiteral("Logsink_*.log")}, QDir::Files);
    for (const QFileInfo& entry : entries) {
        const QStringList parts = entry.baseName().split(QLatin1Char('_'), Qt::KeepEmptyParts);
        // A backup name splits into prefix, date, time and perhaps a counter, which is ignored.
        // The size test also keeps at(2) below in range.
        if (parts.size() < 3 || parts.at(0).compare(QLatin1String(kOwnComponent), Qt::CaseInsensitive) != 0)
            continue;
        const QDate date = QDate::fromString(parts.at(1), QStringLiteral("yyyyMMdd"));
        const QTime time = QTime::fromString(parts.at(2), QStringLiteral("hhmmss"));
        // A name that does not carry a valid time is kept: nothing is deleted on a guess.
        if (!date.isValid() || !time.isValid())
            continue;
        // With "2week", a backup stamped exactly 14 days ago is kept and one a second older is
        // removed.
        if (QDateTime(date, time) >= threshold)
            continue;
        const QString path = entry.absoluteFilePath();
        if (QFile::remove(path))
            Log(kOwnComponent, Info, (QStringLiteral("Log file ") + path + QStringLiteral(" removed.")));
        else
            Log(kOwnComponent, Warning, QStringLiteral("WARNING: failed to remove log file - ") + path);
    }
    return Success;
}

int Logsink::EnableComponent(const std::string& name, bool enabled)
{
    m_components[name] = enabled;
    return Success;
}

int Logsink::EnableTarget(Target target, bool enabled)
{
    if (enabled)
        m_targets |= target;
    else
        m_targets &= ~static_cast<int>(target);
    return Success;
}

int Logsink::EnableTimeStamp(bool enabled)
{
    m_timeStamp = enabled;
    return Success;
}

int Logsink::SetLogFile(const std::string& path)
{
    m_logFilePath = path;
    return Success;
}

int Logsink::SetMinLevel(Level level)
{
    m_minLevel = level;
    return Success;
}
