#pragma once
// The setting values of one section, read without a bearer token.

#include "capibase.h"
#include "ssettingvalue.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace settings {

class CGetSettingValuesNoAuth : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSettingValuesNoAuth(kprestclient::IHttpClient* client);
    ~CGetSettingValuesNoAuth() override;

    // inputs
    QString section;

    // outputs; lists are appended to by each parse
    int errorCode = 0;
    QVector<SSettingValue> values;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace settings
} // namespace kpquellarclient
