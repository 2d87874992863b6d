#pragma once
// Base of the practice and schedule writes: a path, an optional JSON body,
// and a reply of "errorCode" and "errorMessage".

#include "capibase.h"

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

class CZezedorWriteBase : public CApiBase
{
    Q_OBJECT
public:
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    CZezedorWriteBase(kprestclient::IHttpClient* client, int method);
    void buildRequest() final;
    void parseReply() override;

    virtual QString urlPath() const = 0;
    // False: no body is sent.
    virtual bool writeBody(QJsonObject& body) const;
};

} // namespace zezedor
} // namespace kpquellarclient
