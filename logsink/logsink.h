/*
 * Declares the singleton through which threads log by component and level to the console, a file
 * or both. Callers reach it through GetInstance and use Log, Assert or the macros below; the
 * constructor loads the configuration, so no setup call is needed. The protected setters change
 * state that Log reads, and run under the mutex as part of LoadConfigLocked. Log returns a
 * ReturnCode as an int, so a caller can tell a filtered line from an accepted one.
 */
#pragma once
// Process-wide component logger of every Kalvora deliverable.

#include <QtCore/qglobal.h>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

#if defined(LOGSINK_LIBRARY)
#define LOGSINK_EXPORT Q_DECL_EXPORT
#else
#define LOGSINK_EXPORT Q_DECL_IMPORT
#endif

class QMutex;
class KpFileWatcher;

// The thread-context record an assertion captures. On Windows this is the
// platform's CONTEXT; this build has none, so it stays opaque and the
// assertion macro passes a null pointer. The logger never reads it.
struct LogsinkThreadContext;
typedef LogsinkThreadContext CONTEXT;

class LOGSINK_EXPORT Logsink
{
public:
    // The values index the level letters and the configuration's level names, so order and numbers
    // must stay in step with both arrays.
    enum Level { Trace = 0, Debug = 1, Info = 2, Warning = 3, Critical = 4 };
    // Bits that are combined in m_targets; both together give 3.
    enum Target { Console = 1, File = 2 };

    enum ReturnCode {
        Success = 0,
        ConfigNotFound = 101,
        LogFileNotOpened = 102,
        ComponentUnknown = 103,
        ComponentDisabled = 104,
        LevelInvalid = 105,
        LevelBelowMinimum = 106
    };

    static Logsink& GetInstance();

    // The attribute counts the implicit this as argument 1, so the format is 4 and its values
    // start at 5.
    int Log(const char* component, Level level, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 4, 5)))
#endif
        ;
    int Log(const char* component, Level level, const std::string& message);
    int Log(const char* component, Level level, const QString& message);

    int Assert(const char* expression, CONTEXT* context, const char* function,
               const char* file, int line, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 7, 8)))
#endif
        ;
    int Assert(const char* expression, CONTEXT* context, const char* function,
               const char* file, int line, const std::string& message);
    int Assert(const char* expression, CONTEXT* context, const char* function,
               const char* file, int line, const QString& message);

    // Null reads the remembered path again. Must not be called with the mutex held, since it locks
    // it.
    int LoadConfig(const char* path);

protected:
    Logsink();
    ~Logsink();
    Logsink(const Logsink&) = delete;
    Logsink& operator=(const Logsink&) = delete;

    static QMutex& GetMutex();

    int CheckComponentLevel(const char* component, Level level) const;
    int ConfigMaxFileSize(const QString& text);
    int ConfigBackupFilePreserveDuration(const QString& text);
    int AutoBackup();
    int AutoDeleteBackupFile();

    int EnableComponent(const std::string& name, bool enabled);
    int EnableTarget(Target target, bool enabled);
    int EnableTimeStamp(bool enabled);
    int SetLogFile(const std::string& path);
    int SetMinLevel(Level level);

    // Loads the configuration; the caller holds the mutex.
    int LoadConfigLocked(const char* path);
    // Writes one line; the caller holds the mutex.
    int LogLocked(const char* component, int level, const char* message, size_t length);

    bool m_timeStamp = true;
    Level m_minLevel = Trace;
    int m_targets = 0;
    // A name that is absent counts as unknown, one mapped to false as disabled.
    std::map<std::string, bool> m_components;
    int m_componentWidth = 0;
    std::string m_programFolder;
    // Remembered so that a reload can pass null.
    std::string m_configPath;
    std::string m_logFilePath;
    KpFileWatcher* m_watcher = nullptr;
    // Kept in 64 bits: "5000mb" must not wrap.
    std::uint64_t m_maxFileSize = 0;
    // Number of units a backup is kept; 0 turns deletion off.
    int m_preserveCount = 0;
    // 1 is day, 2 week, 3 month and 4 year; with another value nothing is deleted.
    int m_preserveUnit = 0;
};

// Asserts through the logger; execution continues after a failed assertion.
#define LOGSINK_ASSERT(cond)                                                        \
    do {                                                                            \
        if (!(cond)) {                                                              \
            Logsink::GetInstance().Assert(#cond, nullptr, Q_FUNC_INFO, __FILE__,    \
                                          __LINE__, static_cast<const char*>(nullptr)); \
        }                                                                           \
    } while (0)

// The arguments after cond pick the Assert overload: a printf format with its values, or one
// std::string or QString. They are evaluated only when cond is false.
#define LOGSINK_ASSERT_MSG(cond, ...)                                               \
    do {                                                                            \
        if (!(cond)) {                                                              \
            Logsink::GetInstance().Assert(#cond, nullptr, Q_FUNC_INFO, __FILE__,    \
                                          __LINE__, __VA_ARGS__);                   \
        }                                                                           \
    } while (0)
