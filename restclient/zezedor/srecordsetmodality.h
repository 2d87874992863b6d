#pragma once
// One modality a recordset image can have: the key stored with images and
// the text shown.

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

struct SRecordsetModality
{
    QString name;
    QString label;

    static SRecordsetModality fromJson(const QJsonObject& object)
    {
        SRecordsetModality modality;
        modality.name = object.value(QStringLiteral("name")).toString();
        modality.label = object.value(QStringLiteral("label")).toString();
        return modality;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
