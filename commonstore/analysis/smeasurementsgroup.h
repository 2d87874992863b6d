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
#ifdef KALVORA_FORMULARY_EDITOR
    // The editor's item: label, user-added flag and the display information
    // exactly as the server sent it.
    QString label;
    bool userAdded = false;
    QJsonObject displayInfo;
#endif

    // Reads "landmarks", "ratio", "offsetX", "offsetY" and "display", keys
    // matched without regard to case; other keys are ignored.
    void readDisplayInfo(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SMeasurementsGroup
{
    QString name;
    QVector<SMeasurementDisplayInfo> measurements;
};

#ifdef KALVORA_FORMULARY_EDITOR
using SMeasurementsGroupItem = SMeasurementDisplayInfo;

// One measurement group as the user arranged it; `displayInfos` is used only
// when it holds one object per name.
struct SEditedMeasurementsGroup
{
    QString name;
    QStringList measurementNames;
    QVector<QJsonObject> displayInfos;
};
#endif

} // namespace kalvora
