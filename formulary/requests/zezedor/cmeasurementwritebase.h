#pragma once
// The body of a measurement create and change, standard data included.

#include "zezedor/czezedorwritebase.h"
#include "seditorrecords.h"

#include <QByteArray>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CMeasurementWriteBase : public CZezedorWriteBase
{
    Q_OBJECT
public:
    // inputs
    QString name;
    QString label;
    QString shortName;
    QString description;
    QByteArray descriptionImage; // PNG bytes
    QString formulaName;
    QString params;              // JSON array text
    bool userAdded = false;
    int modalityIndex = -1;
    QVector<SStandardDataEntry> standardData;

protected:
    CMeasurementWriteBase(kprestclient::IHttpClient* client, EMethod method);
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
