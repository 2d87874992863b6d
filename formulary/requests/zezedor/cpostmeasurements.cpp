/*
 * Adds to the shared measurement body the POST method and the lookup and owner key, both built
 * from name and modality, that identify an earlier create.
 */
#include "cpostmeasurements.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CPostMeasurements::CPostMeasurements(kprestclient::IHttpClient* client)
    : CMeasurementWriteBase(client, ePost)
{
}

QString CPostMeasurements::lookupPath() const
{
    return namedModalityPath(QStringLiteral("/api/v1/zezedor/measurements/name/"), name, modalityIndex);
}

CCreateOwner CPostMeasurements::ownerKey() const { return definitionOwner(name, modalityIndex); }

} // namespace zezedor
} // namespace kpquellarclient
