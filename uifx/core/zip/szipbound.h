#pragma once
// The bound of one zip extraction, apart from the zip helper, so that the
// code stating a kind's bound needs no minizip.

#include <QtGlobal>

namespace kalvora {

// What one extraction may write: in all, for any one entry, and how many
// entries its zip may list. Each kind of package states its own beside the
// code that unpacks it; there is no default, so no caller can forget it.
struct SZipBound
{
    quint64 totalBytes;
    quint64 entryBytes;
    quint64 entries;
};

} // namespace kalvora
