#pragma once
// The modalities a recordset image can have.

#include "capibase.h"
#include "srecordsetmodality.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetRecordsetModalities : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetRecordsetModalities(kprestclient::IHttpClient* client);
    ~CGetRecordsetModalities() override;

    // outputs; lists are appended to by each parse
    int errorCode = 0;
    QVector<SRecordsetModality> modalities;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
