/*
 * Holds one superimposition definition and converts it between struct and JSON. fromJson falls
 * back to empty values for absent members, while toJson writes all keys even when they are empty,
 * so a definition survives the round trip. CSuperimpositionWriteBase sends the result of toJson as
 * its entire body.
 */
#pragma once
// One superimposition definition: reference line, origin and shown items.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

struct SSuperimpositionInfo
{
    QString name;
    QString label;
    int order = 0;
    // The origin and both points are kept as strings, not as coordinates.
    QString origin;
    QString pointA;
    QString pointB;
    bool userAdded = false;
    QVector<QString> guidelines;
    QVector<QString> interestingLandmarks;

    // Values of another type are not converted: the string "3" as order gives 0, and the number 1
    // as userAdded gives false.
    static SSuperimpositionInfo fromJson(const QJsonObject& o)
    {
        SSuperimpositionInfo info;
        info.name = o.value(QStringLiteral("name")).toString();
        info.label = o.value(QStringLiteral("label")).toString();
        info.order = o.value(QStringLiteral("order")).toInt();
        info.origin = o.value(QStringLiteral("origin")).toString();
        info.pointA = o.value(QStringLiteral("pointA")).toString();
        info.pointB = o.value(QStringLiteral("pointB")).toString();
        info.userAdded = o.value(QStringLiteral("userAdded")).toBool();
        // toArray returns by value and the loop keeps that temporary alive. A missing list means
        // no passes; an item that is not a string is kept as an empty entry, so the count and
        // positions stay the same.
        for (const QJsonValue& item : o.value(QStringLiteral("guidelines")).toArray())
            info.guidelines.append(item.toString());
        for (const QJsonValue& item : o.value(QStringLiteral("interestingLandmarks")).toArray())
            info.interestingLandmarks.append(item.toString());
        return info;
    }

    // The nine keys, the lists as arrays of strings in list order.
    QJsonObject toJson() const
    {
        QJsonArray guidelineArray;
        for (const QString& item : guidelines)
            guidelineArray.append(item);
        QJsonArray interestingArray;
        for (const QString& item : interestingLandmarks)
            interestingArray.append(item);
        // The keys must match those read in fromJson. An empty list goes out as [], and guidelines
        // holding "A" then "B" as ["A","B"].
        return QJsonObject{{QStringLiteral("name"), name},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("order"), order},
                           {QStringLiteral("origin"), origin},
                           {QStringLiteral("pointA"), pointA},
                           {QStringLiteral("pointB"), pointB},
                           {QStringLiteral("userAdded"), userAdded},
                           {QStringLiteral("guidelines"), guidelineArray},
                           {QStringLiteral("interestingLandmarks"), interestingArray}};
    }
};

} // namespace zezedor
} // namespace kpquellarclient
