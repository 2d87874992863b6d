/*
 * Registers the key type under its qualified and short names, so queued signals can use either.
 */
#include "srecordsetkey.h"

namespace kalvora {

int SRecordsetKey::registerMetaType()
{
    qRegisterMetaType<kalvora::SRecordsetKey>();
    return qRegisterMetaType<kalvora::SRecordsetKey>("SRecordsetKey");
}

namespace {
const int kRecordsetKeyType = SRecordsetKey::registerMetaType();
} // namespace

} // namespace kalvora
