#pragma once
// The process's peak resident size (VmHWM), to bound what a case holds as
// the machine sees it: reset the peak, run the case, read it. Tests and the
// probe tools print it in KiB (divided by 1024).

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace ktest {

// The peak resident size since the last resetPeakResident(), in bytes; -1 when unknown.
inline qint64 peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmHWM:"))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kib * 1024 : -1;
    }
    return -1;
}

// Sets the peak to the present resident size; false when the kernel does not let it.
inline bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace ktest
