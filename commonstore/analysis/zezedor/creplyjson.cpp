/*
 * Implements the JSON reads that need more than a plain Qt conversion: range-checked integers,
 * base64, text lists and a record digest.
 */
#include "creplyjson.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace kpquellarclient {
namespace zezedor {

qint32 CReplyJson::toInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range is tested before the cast, as converting an out-of-range double is undefined; 3.0
    // gives 3, while 3.5 and 2147483648 give 0.
    if (std::trunc(number) != number || number < std::numeric_limits<qint32>::min()
        || number > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(number);
}

qint64 CReplyJson::toInt64(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // Beyond this a double skips whole numbers.
    constexpr double limit = 9007199254740992.0; // 2^53
    if (std::trunc(number) != number || number < -limit || number > limit)
        return 0;
    return static_cast<qint64>(number);
}

QByteArray CReplyJson::recordDigest(QJsonObject record)
{
    // Works on the by-value copy, so the caller's record keeps its list.
    record.remove(QStringLiteral("usingAnalysisList"));
    return QCryptographicHash::hash(QJsonDocument(record).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256)
        .toHex();
}

QByteArray CReplyJson::toBase64Bytes(const QJsonValue& value)
{
    if (!value.isString())
        return QByteArray();
    // Without further options, Qt skips characters outside the base64 alphabet.
    return QByteArray::fromBase64(value.toString().toUtf8());
}

QStringList CReplyJson::toStringList(const QJsonValue& value)
{
    QStringList result;
    const QJsonArray items = value.toArray();
    for (const QJsonValue& item : items)
        result.append(item.toString());
    return result;
}

} // namespace zezedor
} // namespace kpquellarclient
