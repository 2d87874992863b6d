#pragma once
// The shape a read's parse requires of a reply before it says "found".

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <initializer_list>

namespace kprestclient {

// Checks of a reply's shape for the parse of a read: a member that is there
// must have the type the record needs; an absent one reads as empty.
struct SMemberType
{
    const char* name = nullptr;
    QJsonValue::Type type = QJsonValue::Undefined;
};

inline bool hasMemberTypes(const QJsonObject& object, std::initializer_list<SMemberType> members)
{
    for (const SMemberType& member : members) {
        const QJsonValue value = object.value(QLatin1String(member.name));
        if (!value.isUndefined() && value.type() != member.type)
            return false;
    }
    return true;
}

// A list that is there, holding only objects each of the member types.
inline bool isListOf(const QJsonValue& list, std::initializer_list<SMemberType> members)
{
    if (!list.isArray())
        return false;
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject() || !hasMemberTypes(entry.toObject(), members))
            return false;
    }
    return true;
}

} // namespace kprestclient
