/*
 * Adds to the shared landmark body the POST method and the lookup and owner key, both built from
 * name and modality, identifying an earlier create.
 */
#include "cpostlandmarks.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CPostLandmarks::CPostLandmarks(kprestclient::IHttpClient* client)
    : CLandmarkWriteBase(client, ePost)
{
}

QString CPostLandmarks::lookupPath() const
{
    return namedModalityPath(QStringLiteral("/api/v1/zezedor/landmarks/name/"), name, modalityIndex);
}

CCreateOwner CPostLandmarks::ownerKey() const { return definitionOwner(name, modalityIndex); }

} // namespace zezedor
} // namespace kpquellarclient
