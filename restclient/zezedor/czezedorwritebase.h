#pragma once
// Base of the practice and schedule writes: a path, an optional JSON body,
// and a reply of "errorCode" and "errorMessage". A write that makes a record
// names its lookup (see CCreateBase); the others name their record
// themselves, and a repeat replaces it.

#include "ccreatebase.h"

#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

class CZezedorWriteBase : public CCreateBase
{
    Q_OBJECT
public:
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    CZezedorWriteBase(kprestclient::IHttpClient* client, EMethod method);
    void buildRequest() final;
    void parseReply() override;

    virtual QString urlPath() const = 0;
    // False: no body is sent.
    virtual bool writeBody(QJsonObject& body) const;
    // The path whose answer lists this write's record when it makes one by
    // name (the body's "name"); empty, the default: the write names its
    // record and a repeat replaces it.
    virtual QString lookupPath() const;
    CApiBase* newLookup() override;
    // The lookup's answer holds a record of the body's name not in `known`.
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    // A write of a lookupPath(): nameOwner(); the others name their record.
    CCreateOwner ownerKey() const override;
    // The body's name and what the body holds: the server keeps one record of
    // a name, so a press that changed its fields is not the same create (it
    // would find the earlier one and leave its own fields unsent).
    CCreateOwner nameOwner() const;
};

} // namespace zezedor
} // namespace kpquellarclient
