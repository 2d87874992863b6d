// A default may be written only on the server's "none". The sound shape
// compiles; each planted shape (KALVORA_PLANT=<n>) must fail to compile,
// with the compiler's reason given after "// plant <n>:".
#include "creadresult.h"

using kprestclient::CReadResult;
using kprestclient::CReadState;
using kprestclient::CServerNone;
using kprestclient::ERead;

int writeDefault(const CServerNone& none);

int sound(const CReadResult<int>& read)
{
    int result = -1;
    read.ifNone([&](const CServerNone& none) { result = writeDefault(none); });
    return result;
}

#if KALVORA_PLANT == 1
// plant 1: private
int planted(const CReadResult<int>& read)
{
    // A reply that could not be read taken for the server's "none".
    return read.isUnreadable() ? writeDefault(CServerNone()) : 0;
}
#elif KALVORA_PLANT == 2
// plant 2: private
int planted(const CReadResult<int>& read)
{
    return read.isFound() ? 0 : writeDefault(CServerNone {});
}
#elif KALVORA_PLANT == 3
// plant 3: private
int planted(const CReadResult<int>& read)
{
    // The state made by hand instead of by the request.
    const CReadResult<int> none(CReadState(ERead::eNone), 0);
    return read.isUnreadable() ? sound(none) : 0;
}
#elif KALVORA_PLANT == 4
// plant 4: deleted
int planted(const CReadResult<int>& read, const CReadResult<int>& later)
{
    // The word of one read kept for another.
    static CServerNone* kept = nullptr;
    read.ifNone([&](const CServerNone& none) { static CServerNone copy(none); kept = &copy; });
    return later.isUnreadable() && kept ? writeDefault(*kept) : 0;
}
#endif
