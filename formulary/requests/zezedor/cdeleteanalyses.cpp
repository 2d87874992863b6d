/*
 * Addresses a DELETE at one analysis by putting its name and modality into the path; no body is
 * written here.
 */
#include "cdeleteanalyses.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CDeleteAnalyses::CDeleteAnalyses(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, eDelete)
{
}

QString CDeleteAnalyses::urlPath() const
{
    return namedModalityPath(QStringLiteral("/api/v1/zezedor/analyses/name/"), name, modalityIndex);
}

} // namespace zezedor
} // namespace kpquellarclient
