#pragma once
// The bound of one zip extraction, apart from the zip helper, so that the
// code stating a kind's bound needs no minizip.

#include <QtGlobal>

namespace kalvora {

// What one extraction may write: in all, for any one entry, and how many
// entries its zip may list. Each kind of package states its own beside the
// code that unpacks it; the extraction takes one with no default, so no
// caller can forget it, and a bound left empty admits nothing.
struct SZipBound
{
    quint64 totalBytes = 0;
    quint64 entryBytes = 0;
    quint64 entries = 0;
};

} // namespace kalvora
