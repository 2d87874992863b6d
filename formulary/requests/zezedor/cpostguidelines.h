#pragma once
// Creates a guideline definition.

#include "cguidelinewritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostGuidelines : public CGuidelineWriteBase
{
    Q_OBJECT
public:
    explicit CPostGuidelines(kprestclient::IHttpClient* client);

protected:
    // The definition of its name and modality: its first attempt.
    QString lookupPath() const override;
    // definitionOwner(): a press with changed fields settles an unsettled one.
    CCreateOwner ownerKey() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
