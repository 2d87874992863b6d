/*
 * Declares the read of a patient's recordsets by chart number; parseReply fills the list only
 * after its shape and length have passed the checks, and otherwise adds nothing and sets errorCode
 * to -1.
 */
#pragma once
// The recordsets of a patient.

#include "capibase.h"
#include "commonstore_global.h"
#include "data/recordset/zezedor/srecordsetinfo.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetRecordsets : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetRecordsets(kprestclient::IHttpClient* client);
    ~CGetRecordsets() override;

    // input
    QString chartNo;
    // outputs
    int errorCode = 0;
    QVector<SRecordsetInfo> recordsets;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
