#pragma once
// Creates one superimposition definition. Its name is its identity (the
// server holds one of a name): the first attempt is the definition of that
// name with this one's fields.

#include "csuperimpositionwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostSuperimpositions : public CSuperimpositionWriteBase
{
    Q_OBJECT
public:
    explicit CPostSuperimpositions(kprestclient::IHttpClient* client);

protected:
    CApiBase* newLookup() override;
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    CCreateOwner ownerKey() const override { return nameOwner(); }
};

} // namespace zezedor
} // namespace kpquellarclient
