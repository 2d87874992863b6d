#include "crace.h"

#include "cblockingrequest.h"
#include "chttpclient.h"
#include "zezedor/cdeleteraces.h"
#include "zezedor/cgetraces.h"
#include "zezedor/cpostraces.h"
#include "unsettleddefinitions.h"

namespace kalvora {

using namespace kpquellarclient::zezedor;

CRace::CRace(kprestclient::CHttpClient* client)
    : AData(client)
{
    loadDataFromServer();
}

CRace::~CRace() = default;

int CRace::loadDataFromServer()
{
    auto* request = new CGetRaces(getHttpClient());
    return runBlockingRequest(QStringLiteral("CGetRaces"), request, QString(), false,
                              [this, request] { m_raceList = request->races; });
}

int CRace::postRaceToServer(const SRaceInfo& race, const QString& attemptId)
{
    auto* request = new CPostRaces(getHttpClient());
    if (!attemptId.isEmpty())
        request->setAttemptId(attemptId);
    request->name = race.name;
    request->label = race.label;
    request->userAdded = true;
    return runDefinitionCreate(QStringLiteral("CPostRaces"), request, QStringLiteral(" : Race set complete."));
}

int CRace::deleteRaceFromServer(const QString& name)
{
    auto* request = new CDeleteRaces(getHttpClient());
    request->name = name;
    return runBlockingRequest(QStringLiteral("CDeleteRaces"), request, QStringLiteral(" : Race delete complete."));
}

} // namespace kalvora
