#pragma once
// Identifies a recordset of the current patient: its created date and its
// number among the recordsets of that date.

#include "commonstore_global.h"

#include <QDate>
#include <QMetaType>

namespace kalvora {

struct COMMONSTORE_EXPORT SRecordsetKey
{
    QDate createdDate; // the server's "createdDate"
    int number = 0;    // the server's "seqNo"

    SRecordsetKey() = default;
    SRecordsetKey(const QDate& date, int seqNo)
        : createdDate(date)
        , number(seqNo)
    {
    }

    bool isValid() const { return createdDate.isValid(); }

    bool operator==(const SRecordsetKey& other) const
    {
        return createdDate == other.createdDate && number == other.number;
    }
    bool operator!=(const SRecordsetKey& other) const { return !(*this == other); }
    // By created date, then by number.
    bool operator<(const SRecordsetKey& other) const
    {
        return createdDate != other.createdDate ? createdDate < other.createdDate : number < other.number;
    }

    // Registers the type under "SRecordsetKey" (also done when the library loads).
    static int registerMetaType();
};

} // namespace kalvora

Q_DECLARE_METATYPE(kalvora::SRecordsetKey)
