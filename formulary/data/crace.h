#pragma once
// The races under which measurements keep their standard values; loaded
// from the server when created.

#include "data/adata.h"
#include "zezedor/sraceinfo.h"

#include <QVector>

namespace kalvora {

using SRaceInfo = kpquellarclient::zezedor::SRaceInfo;

class CRace : public AData
{
    Q_OBJECT
public:
    explicit CRace(kprestclient::CHttpClient* client);
    ~CRace() override;

    // Each waits for the server; 0 or -1. A failed load keeps the list.
    int loadDataFromServer();
    QVector<SRaceInfo> getRaceList() const { return m_raceList; }
    // `attemptId`: the add's create identity (kpquellarclient::CCreateBase), kept by its save.
    int postRaceToServer(const SRaceInfo& race, const QString& attemptId = QString());
    int deleteRaceFromServer(const QString& name);

private:
    QVector<SRaceInfo> m_raceList;
};

} // namespace kalvora
