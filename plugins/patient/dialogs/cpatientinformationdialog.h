#pragma once
// The patient information dialog. So far only its server look-ups, which the
// patient tab's information frame shares: the patient's photo as a local file,
// the clinic's race list and the patient's attending doctors.

#include <QMap>
#include <QString>
#include <QStringList>

namespace kalvora {

class CPatientInformationDialog
{
public:
    enum EMode { eAdd = 0, eEdit, eView };

    // "<app data>/Images/<photo name>", downloaded once; empty when the name is
    // not a bare file name or the download failed.
    static QString getPhotoFilePath(const QString& photoName);
    // Race name to label; read from the server once per process (an empty map
    // after a failure, which a later call tries again).
    static QMap<QString, QString> getRaceList();
    // The doctors the server lists for the chart number; empty on failure.
    static QStringList getAttendingDoctors(const QString& chartNo);
};

} // namespace kalvora
