#pragma once
// Mutations of a file's bytes, for tests that hand a reader what a damaged
// disk, a cut transfer or a careless writer leaves: flipped bytes, a field set
// to a huge value, a cut, bytes inserted, a run copied over another, a run
// zeroed. One seed gives one mutation on every machine, and what was done is
// told for the test's table.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>

namespace ktest {

struct SMutation
{
    QByteArray bytes;
    QString how;
};

class CMutator
{
public:
    explicit CMutator(quint32 seed) : m_state(seed * 2654435761u + 12345u) {}

    // A mutation of `source` at or after byte `from` (a header to keep, such
    // as the DICOM preamble); half of the offsets fall in the first kilobyte
    // after it, where the structure is.
    SMutation mutate(const QByteArray& source, int from = 0)
    {
        SMutation out{source, QString()};
        QByteArray& bytes = out.bytes;
        from = std::min(from, int(bytes.size()));
        if (bytes.size() - from < 8) {
            bytes.append(QByteArray(8, '\xff'));
            out.how = QStringLiteral("8 bytes 0xff appended");
            return out;
        }
        const int at = offset(bytes.size(), from, 1);
        switch (below(6)) {
        case 0: {
            const int count = 1 + below(8);
            for (int i = 0; i < count; ++i) {
                const int where = offset(bytes.size(), from, 1);
                bytes[where] = char(uchar(bytes.at(where)) ^ uchar(1 + below(255)));
            }
            out.how = QStringLiteral("%1 bytes flipped from byte %2").arg(count).arg(at);
            break;
        }
        case 1: {
            static const quint32 huge[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x0000FFFFu, 0xFFFF0000u, 0x80000000u};
            const quint32 value = huge[below(5)];
            const int where = offset(bytes.size() - 3, from, 1);
            for (int i = 0; i < 4; ++i)
                bytes[where + i] = char((value >> (8 * i)) & 0xFF);
            out.how = QStringLiteral("0x%1 written at byte %2").arg(value, 8, 16, QLatin1Char('0')).arg(where);
            break;
        }
        case 2:
            bytes.truncate(at);
            out.how = QStringLiteral("cut at byte %1 of %2").arg(at).arg(source.size());
            break;
        case 3: {
            QByteArray chunk(1 + below(64), '\0');
            for (char& c : chunk)
                c = char(below(256));
            bytes.insert(at, chunk);
            out.how = QStringLiteral("%1 bytes inserted at byte %2").arg(chunk.size()).arg(at);
            break;
        }
        case 4: {
            const int length = 1 + below(256);
            const int origin = offset(bytes.size(), from, 1);
            const int count = std::min({length, int(bytes.size()) - origin, int(bytes.size()) - at});
            const QByteArray run = bytes.mid(origin, count);
            bytes.replace(at, run.size(), run);
            out.how = QStringLiteral("%1 bytes from byte %2 copied over byte %3").arg(run.size()).arg(origin).arg(at);
            break;
        }
        default: {
            const int count = std::min(1 + below(32), int(bytes.size()) - at);
            bytes.replace(at, count, QByteArray(count, '\0'));
            out.how = QStringLiteral("%1 bytes zeroed at byte %2").arg(count).arg(at);
            break;
        }
        }
        return out;
    }

private:
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    int below(int n) { return n > 0 ? int(next() % quint32(n)) : 0; }
    // An offset in [from, end - tail]: half of them within a kilobyte of `from`.
    int offset(int end, int from, int tail)
    {
        const int span = std::max(1, end - tail + 1 - from);
        return from + below(below(2) == 0 ? std::min(span, 1024) : span);
    }

    quint32 m_state;
};

} // namespace ktest
