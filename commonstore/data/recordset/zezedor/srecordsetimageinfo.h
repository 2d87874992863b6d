#pragma once
// One image of a recordset as the server lists it.

#include "analysis/zezedor/canalysiscodes.h"
#include "commonstore_global.h"

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

struct SRecordsetImageInfo
{
    int modality = -1; // index in the modality list, -1 when unknown or missing
    QString importedDatetime;
    QString fileName;
    bool isTraced = false;
    QString tracedDateTime;
    QString registeredFileName;

    static SRecordsetImageInfo fromJson(const QJsonObject& object)
    {
        SRecordsetImageInfo info;
        info.registeredFileName = object.value(QStringLiteral("registeredFileName")).toString();
        info.tracedDateTime = object.value(QStringLiteral("tracedDateTime")).toString();
        info.isTraced = object.value(QStringLiteral("isTraced")).toBool(false);
        info.fileName = object.value(QStringLiteral("fileName")).toString();
        info.importedDatetime = object.value(QStringLiteral("importedDatetime")).toString();
        const QJsonValue modality = object.value(QStringLiteral("modality"));
        info.modality = modality.isString() ? CAnalysisCodes::modalityIndex(modality.toString()) : -1;
        return info;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
