#pragma once
// The body of a guideline create and change.

#include "zezedor/czezedorwritebase.h"

#include <QByteArray>

namespace kpquellarclient {
namespace zezedor {

class CGuidelineWriteBase : public CZezedorWriteBase
{
    Q_OBJECT
public:
    // inputs
    QString name;
    QString label;
    QString description;
    QByteArray descriptionImage; // PNG bytes
    int typeIndex = -1;          // of "L, A"
    double starting = 0.0;
    double ending = 0.0;
    QString params;              // JSON array text
    bool userAdded = false;
    int modalityIndex = -1;

protected:
    CGuidelineWriteBase(kprestclient::IHttpClient* client, EMethod method);
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
