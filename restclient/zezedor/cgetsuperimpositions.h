#pragma once
// One superimposition definition by name.

#include "capibase.h"
#include "ssuperimpositioninfo.h"

#include <QString>

namespace kpquellarclient {
namespace zezedor {

class CGetSuperimpositions : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSuperimpositions(kprestclient::IHttpClient* client);

    // input
    QString name;
    // outputs
    int errorCode = 0;
    SSuperimpositionInfo superimposition;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
