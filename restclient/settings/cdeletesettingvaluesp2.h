#pragma once
// Deletes one stored setting value.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace settings {

class CDeleteSettingValuesP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteSettingValuesP2(kprestclient::IHttpClient* client);

    // inputs
    QString section;
    QString key;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace settings
} // namespace kpquellarclient
