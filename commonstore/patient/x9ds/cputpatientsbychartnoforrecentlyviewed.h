#pragma once
// Puts a patient on the server's list of recently viewed patients.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>

namespace kpquellarclient {
namespace x9ds {

class COMMONSTORE_EXPORT CPutPatientsByChartNoForRecentlyViewed : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutPatientsByChartNoForRecentlyViewed(kprestclient::IHttpClient* client);
    ~CPutPatientsByChartNoForRecentlyViewed() override;

    // input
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
