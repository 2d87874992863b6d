/*
 * Turns JSON objects into plain value structs. SVTOSTOSettingInfo::fromJson() reads the names and
 * labels of one setting and hands each entry of its movement array to
 * SSoftTissueMovementInfo::fromJson(), keeping the array's order. Neither reader reports an error:
 * a missing key or a value of the wrong type becomes an empty string, 0.0, false or an empty list.
 */
#pragma once
// The soft-tissue response to one hard-tissue landmark for one race and class.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

struct SSoftTissueMovementInfo
{
    QString name;
    QString label;
    double x = 0.0;
    double y = 0.0;
    bool userUpdated = true; // a missing "userUpdated" still reads false

    static SSoftTissueMovementInfo fromJson(const QJsonObject& o)
    {
        SSoftTissueMovementInfo info;
        info.name = o.value(QStringLiteral("name")).toString();
        info.label = o.value(QStringLiteral("label")).toString();
        info.x = o.value(QStringLiteral("x")).toDouble();
        info.y = o.value(QStringLiteral("y")).toDouble();
        info.userUpdated = o.value(QStringLiteral("userUpdated")).toBool();
        return info;
    }
};

struct SVTOSTOSettingInfo
{
    QString raceName;
    QString raceLabel;
    QString className;
    QString landmarkName;
    QString landmarkLabel;
    QVector<SSoftTissueMovementInfo> softTissueLandmarkMovements;

    static SVTOSTOSettingInfo fromJson(const QJsonObject& o)
    {
        SVTOSTOSettingInfo info;
        info.raceName = o.value(QStringLiteral("raceName")).toString();
        info.raceLabel = o.value(QStringLiteral("raceLabel")).toString();
        info.className = o.value(QStringLiteral("className")).toString();
        info.landmarkName = o.value(QStringLiteral("landmarkName")).toString();
        info.landmarkLabel = o.value(QStringLiteral("landmarkLabel")).toString();
        const QJsonArray list = o.value(QStringLiteral("softTissueLandmarkMovements")).toArray();
        // An entry that is not an object still adds an item, with empty texts and zero offsets, so
        // the list is as long as the array.
        for (const QJsonValue& item : list)
            info.softTissueLandmarkMovements.append(SSoftTissueMovementInfo::fromJson(item.toObject()));
        return info;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
