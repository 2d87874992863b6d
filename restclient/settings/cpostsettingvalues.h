/*
 * Carries any number of settings to the server in one request: the caller fills entries before
 * sending, and reads errorCode and errorMessage once the reply has been parsed.
 */
#pragma once
// Stores setting values.

#include "capibase.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace settings {

class CPostSettingValues : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostSettingValues(kprestclient::IHttpClient* client);

    struct SEntry
    {
        QString section;
        QString key;
        QString value;
        QString comment;
    };

    // input
    QVector<SEntry> entries;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace settings
} // namespace kpquellarclient
