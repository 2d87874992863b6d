/*
 * Reads the short form of a superimposition from JSON, without its geometry or lists; the
 * conversion goes one way only.
 */
#pragma once
// One entry of the superimposition list.

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

struct SSuperimpositionItemInfo
{
    QString name;
    QString label;
    bool userAdded = false;

    static SSuperimpositionItemInfo fromJson(const QJsonObject& o)
    {
        SSuperimpositionItemInfo info;
        info.name = o.value(QStringLiteral("name")).toString();
        info.label = o.value(QStringLiteral("label")).toString();
        // Only a JSON true sets the flag; a missing value counts as not user-added.
        info.userAdded = o.value(QStringLiteral("userAdded")).toBool();
        return info;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
