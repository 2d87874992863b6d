#pragma once
// Base of the superimposition definition writes (POST and PUT): the nine
// fields of one definition, sent as its JSON object.

#include "czezedorwritebase.h"
#include "ssuperimpositioninfo.h"

namespace kpquellarclient {
namespace zezedor {

class CSuperimpositionWriteBase : public CZezedorWriteBase
{
    Q_OBJECT
public:
    // inputs
    QString name;
    QString label;
    int order = 0;
    QString origin;
    QString pointA;
    QString pointB;
    bool userAdded = false;
    QVector<QString> guidelines;
    QVector<QString> interestingLandmarks;

    // Copies the nine fields of a definition.
    void setSuperimposition(const SSuperimpositionInfo& info);
    SSuperimpositionInfo superimposition() const;

protected:
    CSuperimpositionWriteBase(kprestclient::IHttpClient* client, EMethod method);
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
