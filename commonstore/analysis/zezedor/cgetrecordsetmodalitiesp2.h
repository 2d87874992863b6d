#pragma once
// The modality list the analysis definitions are filed by.

#include "capibase.h"
#include "commonstore_global.h"
#include "zezedor/srecordsetmodality.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetRecordsetModalitiesP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetRecordsetModalitiesP2(kprestclient::IHttpClient* client);
    ~CGetRecordsetModalitiesP2() override;

    // outputs
    qint32 errorCode = 0;
    QVector<SRecordsetModality> modalities;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
