#pragma once
// The measurement groups of an analysis and the display information that
// places each measurement's value on the image.

#include "commonstore_global.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kalvora {

struct COMMONSTORE_EXPORT SMeasurementDisplayInfo
{
    QString name;
    qint32 displayedOrder = 0;
    QStringList landmarks;
    float ratio = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    qint32 display = 0;

    // Reads "landmarks", "ratio", "offsetX", "offsetY" and "display", keys
    // matched without regard to case; other keys are ignored.
    void readDisplayInfo(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SMeasurementsGroup
{
    QString name;
    QVector<SMeasurementDisplayInfo> measurements;
};

} // namespace kalvora
