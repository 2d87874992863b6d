#pragma once
// The Windows version query of the patient search. There is no Windows here:
// the query succeeds with the version from which the on-screen keyboard is
// supported, so callers that compare it with 6.1 go on.

#include <QtGlobal>

namespace kalvora {

struct SWindowsVersion
{
    quint32 major = 0;
    quint32 minor = 0;
};

// 0 with the record filled, -1 with the record untouched.
int queryWindowsVersion(SWindowsVersion* version);

} // namespace kalvora
