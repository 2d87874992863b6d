#pragma once
// Creates a measurement definition with its standard data.

#include "cmeasurementwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostMeasurements : public CMeasurementWriteBase
{
    Q_OBJECT
public:
    explicit CPostMeasurements(kprestclient::IHttpClient* client);

protected:
    // The definition of its name and modality: its first attempt.
    QString lookupPath() const override;
    // definitionOwner(): a press with changed fields settles an unsettled one.
    CCreateOwner ownerKey() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
