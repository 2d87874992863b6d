/*
 * Reads one control point from JSON: the landmark it stands for, the landmark used as rotation
 * centre, and the list of landmarks it affects. The outer fromJson passes each list entry to the
 * inner one, and landmarks are referred to by name throughout.
 */
#pragma once
// One control point of the treatment simulation and the landmarks it moves.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

struct SAffectedLandmarkInfo
{
    QString name;
    int type = 0;
    int part = 0;

    static SAffectedLandmarkInfo fromJson(const QJsonObject& o)
    {
        SAffectedLandmarkInfo info;
        info.name = o.value(QStringLiteral("name")).toString();
        // A missing number reads as 0, so it cannot be told from a 0 that was sent.
        info.type = o.value(QStringLiteral("type")).toInt();
        info.part = o.value(QStringLiteral("part")).toInt();
        return info;
    }
};

struct SVTOSTOControlPointInfo
{
    QString controlPointLandmarkName;
    QString rotateCenterLandmarkName;
    QVector<SAffectedLandmarkInfo> affectedLandmarks;

    static SVTOSTOControlPointInfo fromJson(const QJsonObject& o)
    {
        SVTOSTOControlPointInfo info;
        info.controlPointLandmarkName = o.value(QStringLiteral("controlPointLandmarkName")).toString();
        info.rotateCenterLandmarkName = o.value(QStringLiteral("rotateCenterLandmarkName")).toString();
        // Being const, the array is walked with const iterators and its shared data is not
        // detached.
        const QJsonArray list = o.value(QStringLiteral("affectedLandmarks")).toArray();
        // Order is kept, and an entry that is not an object is added with an empty name and zeros.
        for (const QJsonValue& item : list)
            info.affectedLandmarks.append(SAffectedLandmarkInfo::fromJson(item.toObject()));
        return info;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
