#pragma once
// The list of superimposition definitions.

#include "capibase.h"
#include "ssuperimpositioniteminfo.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetSuperimpositionsP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSuperimpositionsP2(kprestclient::IHttpClient* client);

    // outputs; appended to by each parse
    int errorCode = 0;
    QVector<SSuperimpositionItemInfo> superimpositions;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
