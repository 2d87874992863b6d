/*
 * Works out a wait at each call from the environment: a positive value set for that name wins
 * outright, then a usable scale on the default, else the default itself.
 */
#include "cwaits.h"

#include <QByteArray>

#include <cmath>

namespace kalvora {

int CWaits::get(const char* name, int defaultMs)
{
    bool ok = false;
    const int exact = qEnvironmentVariableIntValue((QByteArray("KALVORA_WAIT_") + name).constData(), &ok);
    if (ok && exact > 0)
        return exact;
    const QByteArray scaleText = qgetenv("KALVORA_WAIT_SCALE");
    if (!scaleText.isEmpty()) {
        const double scale = scaleText.toDouble(&ok);
        // A default of 30 scaled by 0.01 rounds to 0 and is raised to 1.
        if (ok && scale > 0.0 && std::isfinite(scale))
            return qMax(1, static_cast<int>(std::lround(defaultMs * scale)));
    }
    return defaultMs;
}

} // namespace kalvora
