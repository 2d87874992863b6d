#pragma once
// One stored setting value by section and key.

#include "capibase.h"
#include "ssettingvalue.h"

#include <QVector>

namespace kpquellarclient {
namespace settings {

class CGetSettingValuesP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSettingValuesP2(kprestclient::IHttpClient* client);

    // inputs
    QString section;
    QString key;
    // outputs; appended to by each parse
    int errorCode = 0;
    QVector<SSettingValue> values;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace settings
} // namespace kpquellarclient
