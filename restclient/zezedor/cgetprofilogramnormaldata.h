#pragma once
// The normal landmark positions of the profilogram for every sex and age group.

#include "capibase.h"
#include "sprofilogramnormaldata.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetProfilogramNormalData : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetProfilogramNormalData(kprestclient::IHttpClient* client);
    ~CGetProfilogramNormalData() override;

    // In the reply's order, duplicates kept; appended to by each parse.
    QVector<SProfilogramNormalData> getNormalData() const { return m_normalData; }
    int errorCode() const { return m_errorCode; }

protected:
    void buildRequest() override;
    void parseReply() override;

private:
    int m_errorCode = 0;
    QVector<SProfilogramNormalData> m_normalData;
};

} // namespace zezedor
} // namespace kpquellarclient
