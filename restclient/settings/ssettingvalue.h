/*
 * Turns one JSON object of a settings reply into a plain record of strings, of which
 * CGetSettingValuesBase appends one per list item.
 */
#pragma once
// One setting value stored on the server.

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace settings {

struct SSettingValue
{
    QString section;
    QString key;
    QString value;
    QString created;
    QString updated;
    QString comment;

    // Never fails: a member that is missing or not a string becomes an empty string, so "value":5
    // reads as empty. Who must tell these apart has to check the JSON itself.
    static SSettingValue fromJson(const QJsonObject& o)
    {
        SSettingValue entry;
        entry.section = o.value(QStringLiteral("section")).toString();
        entry.key = o.value(QStringLiteral("key")).toString();
        entry.value = o.value(QStringLiteral("value")).toString();
        entry.created = o.value(QStringLiteral("created")).toString();
        entry.updated = o.value(QStringLiteral("updated")).toString();
        entry.comment = o.value(QStringLiteral("comment")).toString();
        return entry;
    }
};

} // namespace settings
} // namespace kpquellarclient
