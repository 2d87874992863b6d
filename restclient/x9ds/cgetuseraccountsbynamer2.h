#pragma once
// The account of one user, by account name.

#include "capibase.h"
#include "saccountinfo.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace x9ds {

class CGetUserAccountsByNameR2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetUserAccountsByNameR2(kprestclient::IHttpClient* client);
    ~CGetUserAccountsByNameR2() override;

    // inputs
    QString accountName;

    // outputs; lists are appended to by each parse
    int errorCode = 0;
    SAccountInfo account; // never holds the server's password field

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
