#pragma once
// Creates a category; the record is sent whole. Its name, made free before
// the first send, is its identity: the first attempt is the category of that
// name under the same parent, of the same type, whose id is not a known one.

#include "ccreatebase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPostCategories : public CCreateBase
{
    Q_OBJECT
public:
    explicit CPostCategories(kprestclient::IHttpClient* client);

    // inputs
    SConsultCategory category;
    // The name the user asked for, before it was made free ("name(1)"): with
    // the parent and the type, the owner every later create of it settles first.
    QString askedName;
    // outputs
    int errorCode = 0;
    QString errorMessage;
    // The id of the category found as the first attempt; 0 otherwise (this reply names none).
    int foundId = 0;

protected:
    void buildRequest() override;
    void parseReply() override;
    CApiBase* newLookup() override;
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    QJsonObject attemptContent() const override;
    CCreateOwner ownerKey() const override;

public:
    // The owner of a category asked under that name.
    static QString ownerOf(const SConsultCategory& category, const QString& askedName);
};

} // namespace consultds
} // namespace kpquellarclient
