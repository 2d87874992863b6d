#pragma once
// One setting value by section and key, read without a bearer token.

#include "capibase.h"
#include "ssettingvalue.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace settings {

class CGetSettingValuesNoAuthP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSettingValuesNoAuthP2(kprestclient::IHttpClient* client);
    ~CGetSettingValuesNoAuthP2() override;

    // inputs
    QString section;
    QString key;

    // outputs; lists are appended to by each parse
    int errorCode = 0;
    QVector<SSettingValue> values;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace settings
} // namespace kpquellarclient
