/*
 * Declares an API call without inputs: the two protected overrides prepare the request and read
 * its reply, and the results are left in the public fields.
 */
#pragma once
// The recordset classification names.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetClassifications : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetClassifications(kprestclient::IHttpClient* client);
    ~CGetClassifications() override;

    // outputs
    int errorCode = 0;
    QVector<QString> classificationNames;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
