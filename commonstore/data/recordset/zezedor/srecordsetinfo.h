/*
 * Holds one entry of the recordset list and builds it from the entry's JSON object. CGetRecordsets
 * has the keys and types of the list checked before it calls fromJson.
 */
#pragma once
// One recordset as the server lists it.

#include "commonstore_global.h"

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

struct SRecordsetInfo
{
    QString stage;
    QString createdDate; // yyyy-MM-dd
    int seqNo = 0;
    int dentalAge = 0;
    QString classification;
    QString description;

    static SRecordsetInfo fromJson(const QJsonObject& object)
    {
        SRecordsetInfo info;
        info.description = object.value(QStringLiteral("description")).toString();
        info.classification = object.value(QStringLiteral("classification")).toString();
        // toInt gives 0 for a number that is not whole: 7.5 is a JSON number like 7, yet reads as
        // 0.
        info.dentalAge = object.value(QStringLiteral("dentalAge")).toInt();
        info.seqNo = object.value(QStringLiteral("seqNo")).toInt();
        info.createdDate = object.value(QStringLiteral("createdDate")).toString();
        info.stage = object.value(QStringLiteral("stage")).toString();
        return info;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
