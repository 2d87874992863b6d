#pragma once
// The versions of the orthodontic data and whether each has been migrated.

#include "capibase.h"
#include "seditorrecords.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetOrthoDataVersion : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetOrthoDataVersion(kprestclient::IHttpClient* client);

    // outputs
    int errorCode = 0;
    QVector<SOrthoDataVersion> orthoDataVersions;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
