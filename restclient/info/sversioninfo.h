/*
 * Holds one version entry as three plain strings and decodes it from a JSON object.
 */
#pragma once
// One program version the web server knows.

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace info {

struct SVersionInfo
{
    QString name;
    QString url;
    QString supportStatus;

    // Cannot report failure: a key that is absent or not a string leaves its field empty, so
    // callers must check the fields themselves.
    static SVersionInfo fromJson(const QJsonObject& object)
    {
        SVersionInfo info;
        info.name = object.value(QStringLiteral("name")).toString();
        info.url = object.value(QStringLiteral("url")).toString();
        info.supportStatus = object.value(QStringLiteral("supportStatus")).toString();
        return info;
    }
};

} // namespace info
} // namespace kpquellarclient
