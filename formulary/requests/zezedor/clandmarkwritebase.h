#pragma once
// The body of a landmark create and change.

#include "zezedor/czezedorwritebase.h"

#include <QByteArray>

namespace kpquellarclient {
namespace zezedor {

class CLandmarkWriteBase : public CZezedorWriteBase
{
    Q_OBJECT
public:
    // inputs
    QString name;
    QString label;
    QString shortName;
    QString description;
    QByteArray descriptionImage; // PNG bytes
    int typeIndex = -1;          // of "HL, SL, KO, SO, CL"
    QString formulaName;
    QString params;              // JSON array text
    bool userAdded = false;
    int modalityIndex = -1;

protected:
    CLandmarkWriteBase(kprestclient::IHttpClient* client, EMethod method);
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
