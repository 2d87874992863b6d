#pragma once
// Creates a landmark definition.

#include "clandmarkwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostLandmarks : public CLandmarkWriteBase
{
    Q_OBJECT
public:
    explicit CPostLandmarks(kprestclient::IHttpClient* client);

protected:
    // The definition of its name and modality: its first attempt.
    QString lookupPath() const override;
    // definitionOwner(): a press with changed fields settles an unsettled one.
    CCreateOwner ownerKey() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
