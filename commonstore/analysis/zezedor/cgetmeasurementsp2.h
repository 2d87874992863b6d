/*
 * Declares a list request with two inputs, a modality index and a flag, both of which become part
 * of the path.
 */
#pragma once
// The measurements of one modality, listed.

#include "capibase.h"
#include "commonstore_global.h"
#include "sanalysisinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetMeasurementsP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetMeasurementsP2(kprestclient::IHttpClient* client);
    ~CGetMeasurementsP2() override;

    // inputs
    qint32 modalityIndex = -1;
    // May stay at its default, unlike modalityIndex, whose -1 stands for no modality.
    bool searchJson = false;

    // outputs
    qint32 errorCode = 0;
    QVector<SMeasurementItem> measurements;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
