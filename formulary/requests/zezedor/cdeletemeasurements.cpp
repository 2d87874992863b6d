/*
 * Addresses a DELETE at one measurement by putting its name and modality into the path; no body is
 * written here.
 */
#include "cdeletemeasurements.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CDeleteMeasurements::CDeleteMeasurements(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, eDelete)
{
}

QString CDeleteMeasurements::urlPath() const
{
    return namedModalityPath(QStringLiteral("/api/v1/zezedor/measurements/name/"), name, modalityIndex);
}

} // namespace zezedor
} // namespace kpquellarclient
