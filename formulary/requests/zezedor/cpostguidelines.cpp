/*
 * Adds to the shared guideline body the POST method and the lookup and owner key, both built from
 * name and modality, that identify an earlier create.
 */
#include "cpostguidelines.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CPostGuidelines::CPostGuidelines(kprestclient::IHttpClient* client)
    : CGuidelineWriteBase(client, ePost)
{
}

QString CPostGuidelines::lookupPath() const
{
    return namedModalityPath(QStringLiteral("/api/v1/zezedor/guidelines/name/"), name, modalityIndex);
}

CCreateOwner CPostGuidelines::ownerKey() const { return definitionOwner(name, modalityIndex); }

} // namespace zezedor
} // namespace kpquellarclient
