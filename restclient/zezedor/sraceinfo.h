#pragma once
// One race of the simulation's soft-tissue tables.

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

struct SRaceInfo
{
    QString name;
    QString label;
    bool userAdded = false;

    static SRaceInfo fromJson(const QJsonObject& o)
    {
        SRaceInfo info;
        info.name = o.value(QStringLiteral("name")).toString();
        info.label = o.value(QStringLiteral("label")).toString();
        info.userAdded = o.value(QStringLiteral("userAdded")).toBool();
        return info;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
