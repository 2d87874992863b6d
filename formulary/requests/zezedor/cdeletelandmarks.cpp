/*
 * Addresses a DELETE at one landmark by putting its name and modality into the path; no body is
 * written here.
 */
#include "cdeletelandmarks.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CDeleteLandmarks::CDeleteLandmarks(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, eDelete)
{
}

QString CDeleteLandmarks::urlPath() const
{
    return namedModalityPath(QStringLiteral("/api/v1/zezedor/landmarks/name/"), name, modalityIndex);
}

} // namespace zezedor
} // namespace kpquellarclient
