#pragma once
// The reads of a patient switch, sent together while the client's reply
// share is open, so that the loads that make the patient current take their
// answers from it: the patient's record, its recordsets, image list and the
// coming appointments (the doctors and the patient's charts beside them),
// then the images and simulation entries of every recordset; the thumbnails
// of those images this workstation does not have yet are then sent for
// without waiting.

#include "x9ds/simageinfo.h"

#include <QString>
#include <QVector>

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

class CPatientPreload
{
public:
    // True when every read was answered within `waitMs` for each round;
    // otherwise `failed` names the first read that was not ("not responding"
    // after a time-out, "not reachable" when the connection failed). `patientImages`
    // gets the patient's image list (a POST read the reply share does not keep).
    static bool run(kprestclient::CHttpClient* client, const QString& chartNo, int waitMs, QString* failed,
                    QVector<kpquellarclient::x9ds::SImageInfo>* patientImages);
};

} // namespace kalvora
