#pragma once
// The blocking settings requests of the calibration dialogs: each waits the
// calibration settings wait, logs as these dialogs log, and reports whether
// it went out and whether it succeeded.

#include "settings/ssettingvalue.h"

#include <QString>
#include <QVector>

namespace kalvora {

struct SCalibrationSettingCall
{
    bool sent = false; // false: the request could not go out
    // sent, answered in time, no network error and "errorCode" 0; for a read
    // also a list that reads (found or the server's none), never a reply
    // without it, which would be taken for an empty list
    bool ok = false;
    QVector<kpquellarclient::settings::SSettingValue> values;
};

// Every log line names what the request was for, e.g. "get user calibration"
// gives "Failed to get user calibration." when it cannot be sent.
SCalibrationSettingCall getSettingValues(const QString& section, const QString& purpose);
// notSentText replaces the line of a request that cannot be sent.
SCalibrationSettingCall getSettingValue(const QString& section, const QString& key, const QString& purpose,
                                        const QString& notSentText = QString());
SCalibrationSettingCall postSettingValue(const QString& section, const QString& key, const QString& value,
                                         const QString& comment, const QString& purpose);
SCalibrationSettingCall deleteSettingValue(const QString& section, const QString& key, const QString& purpose);

} // namespace kalvora
