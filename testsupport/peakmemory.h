#pragma once
// The most this process has held resident (VmHWM), for tests that bound what
// outside data may make the program hold.

#include <QFile>
#include <QList>
#include <QtGlobal>

namespace ktest {

// In KiB; -1 where the system does not tell.
inline qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmHWM:"))
            continue;
        bool ok = false;
        const qint64 value = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? value : -1;
    }
    return -1;
}

// Starts the peak again from what the process holds now; false where the
// system does not let it.
inline bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace ktest
