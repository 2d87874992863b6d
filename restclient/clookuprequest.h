#pragma once
// A GET whose JSON answer a create reads to find its first attempt (see
// CCreateBase): the path as given, the answer kept as it came.

#include "capibase.h"

#include <QJsonObject>
#include <QStringList>

namespace kpquellarclient {

class CLookupRequest : public CApiBase
{
    Q_OBJECT
public:
    CLookupRequest(kprestclient::IHttpClient* client, QString urlPath);

    // output
    QJsonObject reply;

    // True when `reply` holds, as a member or inside a list member, a record
    // whose `key` is `name`.
    bool holdsRecordNamed(const QString& name, const QString& key = QStringLiteral("name")) const;
    // The `key` of every record `reply` holds that way.
    QStringList recordNames(const QString& key = QStringLiteral("name")) const;

protected:
    void buildRequest() override;
    void parseReply() override;

private:
    const QString m_urlPath;
};

} // namespace kpquellarclient
