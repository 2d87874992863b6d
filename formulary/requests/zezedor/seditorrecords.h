#pragma once
// Records the analysis editor's requests carry.

#include "zezedor/sanalysisinfo.h"

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

// A measurement's membership of a group.
struct SGroupMeasurement
{
    QString groupName;
    QString measurementName;
};

// A measurement placed in a group (groupName, measurementName, displayedOrder,
// displayInfo) is the shared group record SGroupMeasurementInfo.

// One standard-data record of a measurement as it travels; gender -1 is none.
struct SStandardDataEntry
{
    QString race;
    int dentalAgeType = 0;
    int gender = -1;
    bool userUpdated = false;
    QString mean;
    QString SD;
    QString analysisName;
};

struct SOrthoDataVersion
{
    int number = 0;
    QString date;
    QString description;
    bool migrated = false;
};

} // namespace zezedor
} // namespace kpquellarclient
