#pragma once
// The recordset key and recordset data of the shared library, as the plug-in
// base passes them on. Until the shared library provides the key, a plain
// record of the same fields stands in.

#if __has_include("data/recordset/srecordsetkey.h")
#include "data/recordset/srecordsetkey.h"
#elif __has_include("data/recordset/crecordset.h")
#include "data/recordset/crecordset.h"
#else
#define KALVORA_UIFX_OWN_RECORDSETKEY 1
#include <QDate>
#include <QMetaType>

namespace kalvora {

struct SRecordsetKey
{
    QDate createdDate;
    int seqNo = 0;

    bool operator==(const SRecordsetKey& other) const
    {
        return createdDate == other.createdDate && seqNo == other.seqNo;
    }
    bool operator!=(const SRecordsetKey& other) const { return !(*this == other); }
};

} // namespace kalvora

Q_DECLARE_METATYPE(kalvora::SRecordsetKey)
#endif

#if __has_include("data/recordset/crecordsetdata.h")
#define KALVORA_UIFX_HAS_RECORDSETDATA 1
#endif
