#pragma once
// Creates an analysis with its measurement groups and guidelines.

#include "zezedor/czezedorwritebase.h"
#include "smeasurementsgroup.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CPostAnalyses : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPostAnalyses(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    QString label;
    QVector<kalvora::SMeasurementsGroup> measurementGroups;
    QVector<QString> guidelineNames;
    bool userAdded = false;
    int modalityIndex = -1;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
    // The definition of its name and modality: its first attempt.
    QString lookupPath() const override;
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    // The modality and the name: a later add of that name, whatever its
    // fields, settles a lost one first.
    CCreateOwner ownerKey() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
