#pragma once
// Deletes one image of a patient.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace x9ds {

class CDeleteImagesByFileAndChartNo : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteImagesByFileAndChartNo(kprestclient::IHttpClient* client);

    // inputs
    QString fileName;
    QString chartNo;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
