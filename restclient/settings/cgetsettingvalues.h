#pragma once
// The stored setting values of one section.

#include "capibase.h"
#include "ssettingvalue.h"

#include <QVector>

namespace kpquellarclient {
namespace settings {

class CGetSettingValues : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSettingValues(kprestclient::IHttpClient* client);

    // input
    QString section;
    // outputs; appended to by each parse
    int errorCode = 0;
    QVector<SSettingValue> values;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace settings
} // namespace kpquellarclient
