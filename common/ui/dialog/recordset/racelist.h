#pragma once
// The races the server knows, for the race choice of the recordset dialogs.

#include "zezedor/sraceinfo.h"

#include <QVector>

namespace kalvora {

// GET "/api/v1/zezedor/races", waiting up to the race wait (90000 ms,
// "RACES"); empty when the list cannot be had. Logs under `component`.
QVector<kpquellarclient::zezedor::SRaceInfo> fetchRaces(const char* component = "CommonModule");

} // namespace kalvora
