#include "merge/recordmerge.h"

#include "translation.h"

namespace kalvora {

QString fieldWords(const char* words) { return msg(words); }

} // namespace kalvora
