#pragma once
// Typed reads from a reply's JSON: a missing key or a value of another type
// gives the default (0, false, empty).

#include "commonstore_global.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CReplyJson
{
public:
    // A whole number within the 32-bit range, else 0.
    static qint32 toInt(const QJsonValue& value);
    // A whole number within the 53 bits a JSON number holds exactly, else 0.
    static qint64 toInt64(const QJsonValue& value);
    static QString toString(const QJsonValue& value) { return value.toString(); }
    static bool toBool(const QJsonValue& value) { return value.toBool(false); }
    static double toDouble(const QJsonValue& value) { return value.isDouble() ? value.toDouble() : 0.0; }
    static QJsonArray toArray(const QJsonValue& value) { return value.toArray(); }
    static QJsonObject toObject(const QJsonValue& value) { return value.toObject(); }
    // Base64 text decoded; nothing for a missing or non-string value.
    static QByteArray toBase64Bytes(const QJsonValue& value);
    // Each element's text (a non-string element gives an empty text).
    static QStringList toStringList(const QJsonValue& value);
    // A digest of a definition's record as the server holds it, without the
    // list of analyses using it (which changes with other definitions).
    static QByteArray recordDigest(QJsonObject record);

    static QJsonValue at(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)); }

    // Reads "key", target pairs from `object`, each with the read of the
    // target's type (QByteArray from base64, a QVector as records).
    template <typename Target, typename... Rest>
    static void readFields(const QJsonObject& object, const char* key, Target& target, Rest&... rest)
    {
        read(at(object, key), target);
        if constexpr (sizeof...(Rest) > 0)
            readFields(object, rest...);
    }
    static void read(const QJsonValue& value, QString& target) { target = toString(value); }
    static void read(const QJsonValue& value, bool& target) { target = toBool(value); }
    static void read(const QJsonValue& value, qint32& target) { target = toInt(value); }
    static void read(const QJsonValue& value, qint64& target) { target = toInt64(value); }
    static void read(const QJsonValue& value, double& target) { target = toDouble(value); }
    static void read(const QJsonValue& value, QJsonArray& target) { target = toArray(value); }
    static void read(const QJsonValue& value, QJsonObject& target) { target = toObject(value); }
    static void read(const QJsonValue& value, QByteArray& target) { target = toBase64Bytes(value); }
    static void read(const QJsonValue& value, QStringList& target) { target = toStringList(value); }
    template <typename T>
    static void read(const QJsonValue& value, QVector<T>& target)
    {
        target = records<T>(value);
    }

    // The records of an array of objects, in array order.
    template <typename T>
    static QVector<T> records(const QJsonValue& array)
    {
        QVector<T> result;
        const QJsonArray items = array.toArray();
        result.reserve(items.size());
        for (const QJsonValue& item : items)
            result.append(T::fromJson(item.toObject()));
        return result;
    }

    // Whether a by-all-modalities reply holds what it must: "modalities" a
    // list of objects, each with its "modality" text and a <listKey> list of
    // objects. Without it the definitions could not be read; an empty list
    // is the server's word that it holds none.
    static bool byAllModalitiesReads(const QJsonObject& root, const QString& listKey)
    {
        const QJsonValue modalities = root.value(QStringLiteral("modalities"));
        if (!modalities.isArray())
            return false;
        for (const QJsonValue& entry : modalities.toArray()) {
            const QJsonObject object = entry.toObject();
            if (!entry.isObject() || !object.value(QStringLiteral("modality")).isString()
                || !object.value(listKey).isArray())
                return false;
            for (const QJsonValue& item : object.value(listKey).toArray()) {
                if (!item.isObject())
                    return false;
            }
        }
        return true;
    }
    // A by-all-modalities reply: "modalities" holds {"modality", <listKey>: [...]};
    // every definition yields one pair of the modality text and its record.
    template <typename T>
    static QVector<QPair<QString, T>> byAllModalities(const QJsonObject& root, const QString& listKey)
    {
        QVector<QPair<QString, T>> result;
        const QJsonArray modalities = root.value(QStringLiteral("modalities")).toArray();
        for (const QJsonValue& entry : modalities) {
            const QJsonObject object = entry.toObject();
            const QString modality = object.value(QStringLiteral("modality")).toString();
            const QJsonArray items = object.value(listKey).toArray();
            for (const QJsonValue& item : items)
                result.append(qMakePair(modality, T::fromJson(item.toObject())));
        }
        return result;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
