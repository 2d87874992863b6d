/*
 * Addresses a DELETE at one guideline by putting its name and modality into the path; no body is
 * written here.
 */
#include "cdeleteguidelines.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CDeleteGuidelines::CDeleteGuidelines(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, eDelete)
{
}

QString CDeleteGuidelines::urlPath() const
{
    return namedModalityPath(QStringLiteral("/api/v1/zezedor/guidelines/name/"), name, modalityIndex);
}

} // namespace zezedor
} // namespace kpquellarclient
