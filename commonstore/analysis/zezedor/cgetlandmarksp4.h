/*
 * Declares a request with one input, a simulation name that starts at -1, outside the named enum
 * values, so an unset name maps to an empty text.
 */
#pragma once
// The landmark lists of the treatment simulations.

#include "capibase.h"
#include "commonstore_global.h"
#include "sanalysisinfo.h"
#include "canalysiscodes.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetLandmarksP4 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetLandmarksP4(kprestclient::IHttpClient* client);
    ~CGetLandmarksP4() override;

    // inputs
    ESimulationName simulationName = ESimulationName(-1);

    // outputs
    qint32 errorCode = 0;
    // Filled by appending, so a reused object keeps its earlier entries.
    QVector<SSimulationLandmarkItem> landmarks;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
