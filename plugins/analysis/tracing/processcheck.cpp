#include "processcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace kalvora {

namespace {

// The kernel's command name is cut to 15 bytes.
constexpr int kCommLength = 15;
// A bound on the entries looked at, so a flood of processes cannot stall the GUI.
constexpr int kMaxProcesses = 65536;

QString readComm(const QString& pidFolder)
{
    QFile file(pidFolder + QStringLiteral("/comm"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace

bool isProcessRunning(const QString& imageName)
{
    if (imageName.isEmpty())
        return false;
    const QByteArray wanted = imageName.toUtf8();
    // A command name of 15 bytes may be the cut form of a longer one.
    const bool truncated = wanted.size() >= kCommLength;
    const QString commName = truncated ? QString::fromUtf8(wanted.left(kCommLength)) : imageName;
    QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int looked = 0;
    for (const QString& entry : entries) {
        if (++looked > kMaxProcesses)
            break;
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QString folder = proc.filePath(entry);
        if (readComm(folder) != commName)
            continue;
        if (!truncated)
            return true;
        // A long name: the executable's base name must match in full.
        const QString exe = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
        if (!exe.isEmpty() && QFileInfo(exe).fileName() == imageName)
            return true;
        // A script's interpreter is the executable; its first argument names the script.
        QFile cmdline(folder + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> args = cmdline.read(4096).split('\0');
            for (int i = 0; i < qMin(2, args.size()); ++i) {
                if (QFileInfo(QString::fromUtf8(args.at(i))).fileName() == imageName)
                    return true;
            }
        }
    }
    return false;
}

bool startDetachedProgram(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isExecutable())
        return false;
    QProcess process;
    process.setProgram(path);
    process.setArguments({});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace kalvora
